#pragma once
// The drawing's plot values (scale, sheet, pens, rotation, tiling, copies,
// plot time) and the paper size table that the plot command, the print
// settings and the sheet outline share.
//
// The values travel with the drawing in system block "ID@88" (version 1,
// the packed record below); a drawing without the block keeps the defaults
// of a new drawing.

#include <cstdint>
#include <string>

#include "kernel/database/idblocks.h"
#include "libs/vxformat/vec3.h"

constexpr int kPaperIndexCount = 24;  // 0 custom, 1..23 standard sheets

#pragma pack(push, 1)
// OFFSET SIZE FIELD
//   0  2 scaleIndex     plot scale index (0 .. number of scales)
//   2  8 centre         plot centre x, y (drawing units)
//  10  2 paperIndex     -1 none (printer page), 0 custom sheet, 1..23 standard
//  12  8 customW/H      custom sheet width and height (inches)
//  20  4 jobValue1/2    the two plot job values (job value 2: stroke spacing, 1/100 inch)
//  24  4 colourMode, colourKind (1 or 2), colourOption
//  28  5 rotated, angle (radians, stored negated)
//  33 12 origin
//  45  4 tilesX, tilesY (1..20)
//  49  2 copies
//  51  4 plotSeconds    plot-time total
//  55  1 layerOrder     0 current layer first, 1 last, 2 in list order
struct TPlotValues {
  int16_t scaleIndex;
  float centreX, centreY;
  int16_t paperIndex;
  float customW, customH;
  int16_t jobValue1, jobValue2;
  uint8_t colourMode;
  int16_t colourKind;
  uint8_t colourOption;
  uint8_t rotated;
  float angle;
  TVec3 origin;
  int16_t tilesX, tilesY;
  int16_t copies;
  int32_t plotSeconds;
  uint8_t layerOrder;
};
#pragma pack(pop)
static_assert(sizeof(TPlotValues) == 56, "plot values block is 56 bytes");

// The open drawing's plot values (those of a new drawing until one is read).
TPlotValues& PlotValues();
void PlotValuesDefaults(TPlotValues& v);
// Registers the block with the drawing's kept settings (idempotent).
void PlotValuesRegister();

// Paper size of an index in drawing units (1/32 inch), width first. Index 0
// is the custom size (cw, ch in inches); a negative index the print
// device's page; indices above 23 give A0. The
// dialog style uses the larger US sizes for 1..5.
void PaperSizeOf(int index, float& w, float& h, float cw, float ch, bool dialogStyle);

// The paper-size menu's label of an index (at most 8 characters, the first
// word of its message); empty outside 0..23.
std::string PaperSizeName(int index);

// Paper codes of the print device as one table over millimetre sizes: code
// 9 A4, 8 A3, ... and 256 the user paper. False for a code not in the table.
bool PaperCodeSize(int code, float& wMm, float& hMm);
constexpr int kPaperCodeUser = 256;
