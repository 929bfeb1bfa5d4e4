#pragma once
// Operations on single entity records that need the open drawing but no
// expansion: text measures and text boxes, the current text parameter sets,
// the text of property entities, kind names and kind classes, base and
// height values, numbered series of elements and the pick-cell test of scans.
//
// Text measures read the vector-font metrics (character widths and the upper
// and lower font heights) and the widths of Windows-font texts through the
// font port; the font store installs it. Without a port every font measures
// as empty (widths 0, height counted as 1), so texts have zero width.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/entscan.h"
#include "kernel/database/records.h"

// ---- Font metrics ----------------------------------------------------------------------

struct ITextFontPort {
  virtual ~ITextFontPort() = default;
  // The loaded font's index for a name (lower-cased and cut to 8
  // characters in place), loading it when needed; 0 when it cannot be loaded.
  virtual int16_t FontIndex(PStr name) = 0;
  // The width of every character of a loaded font; false for an index
  // without a font.
  virtual bool FontCharWidths(int16_t font, int16_t widths[256]) = 0;
  // The font's full height (upper + lower) and its upper height.
  virtual bool FontGetHeights(int16_t font, int16_t& height, int16_t& upper) = 0;
  // The width of a Windows-font text (WinFontNum set) in drawing units;
  // negative when it cannot be measured.
  virtual float WinTextWidth(const TEntRec& text) {
    (void)text;
    return -1.0f;
  }
};
void TextFontSetPort(ITextFontPort* port);
ITextFontPort* TextFontPort();

// The width of a text in a vector font: the sum of its characters' widths
// times size, divided by the font's height and by the aspect (aspect 1 when
// its magnitude is at most 1e-6, height 1 when it is 0).
float TextWidth(PCStr text, int16_t font, float aspect, float size);
// The width of a text entity along its base line: its characters' widths
// summed in its font (the Windows-font width for a Windows-font text).
float TextCharWidthSum(const TEntRec& text);

// The four corners of a text entity's box: 0 the insertion point (left end
// of the base line), 1 the right end of the base line, 2 the upper right
// and 3 the upper left corner. The box is the text's width along its angle
// and its size up along the slanted up direction; its z is the text's base.
void EntTextBox(const TEntRec& text, TVec3 corners[4]);
inline void EntTextBoxRangeFwd(const TEntRec& text, TVec3 corners[4]) { EntTextBox(text, corners); }

// ---- Text parameter sets -------------------------------------------------------------

// One set of the drawing's text parameters: kind 0 plain text, 1 dimension
// text, 2 the third style (the third font with the plain text's values).
struct TTextParamSet {
  ShortStr<8> font;  // vector font name
  float size;        // drawing units
  float slant;       // radians
  float aspect;      // width factor
  int16_t weight;    // line-weight passes, 1 normal
};
// The set of a kind (other kinds give set 0); the current text angle is
// shared by all sets.
TTextParamSet& DwgTextParams(int16_t kind);
float& DwgTextAngle();
// Defaults of a new drawing: font KernelGlobals->FontName (or "roman"),
// size 1259.8425 (1 m), slant 0, aspect 1, weight 1, angle 0.
void DwgTextParamsDefaults();

// Fills a text entity from the set of a kind: font name and index, size,
// angle, slant, aspect and weight (the width word). Leading blanks are
// dropped, each moving the insertion point one blank width along the text
// angle; trailing blanks are dropped. Gives the text's width.
float EntTextApplyStyle(TEntRec& text, int16_t kind);

// The text record (kind 7) that shows a property entity (kind 15): its pen,
// its text at its start point, angle and size, in the plain text style's
// font, slant and aspect. False for another kind.
bool PropToTextEnt(const TEntRec& prop, TEntRec& text);

// ---- Kinds ----------------------------------------------------------------------------------

// Kinds whose box the extents compute from the record directly: 1..5, 7..10, 15.
bool EntTypeHasDirectExtent(int16_t kind);
// The kind's name, upper case, as an 8-character blank-padded field.
void EntTypeName8(int16_t kind, char out[8]);

// ---- Base and height ---------------------------------------------------------------------

// The base, the height and the floor offset of an entity by kind, with a
// flag for each telling whether it applies and their count (0 when the kind
// has none; then false). Walls and openings have all three; other kinds with
// elevations base and height.
bool EntGetBaseHite(const TEntRec& e, float& base, float& hite, float& floorOffset, uint8_t flags[3],
                    int16_t& count);

// ---- Numbered series -------------------------------------------------------------------------

constexpr int16_t kSeriesLinkWord = 100;  // user word 0 of a series member
// For a member of a numbered series (user word 0 = 100): raises the series
// counter kept in the group's first entity (its lastWallIndex), writes that
// entity back and gives the new number; 0 for other entities or when the
// first entity cannot be read or written.
int16_t EntNextSeriesNumber(const TEntRec& e);
// The series member nearest to the point among the layers of the default
// scan, within the pick aperture; false when there is none.
bool PickSeriesMember(const TVec3& point, TEntRec& out);

// ---- Pick cells -------------------------------------------------------------------------------

// The screen's pick-cell grid (set by the display list while its cells are valid).
void PickCellsSetActive(bool on);
bool PickCellsActive();
// True when the grid is active and the scan is not over every layer, a
// chain or a selection set (kinds 2, 3 and 4).
bool ScanCanUsePickCells(const TEntScan& scan);
