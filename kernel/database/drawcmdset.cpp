// Settings of the 2D drawing commands in their system block.
#include "kernel/database/drawcmdset.h"

#include <cstring>

#include "kernel/database/attributes.h"

namespace {

#pragma pack(push, 1)
// This is the byte image kept in the drawing, so field order and widths are a stored format.
// Packing lets the 16-bit fields sit at odd offsets such as 3 and 11.
struct TDrawCmdKept {
  uint8_t constructionDisplay;  //  0
  uint8_t curveDisplay;         //  1
  uint8_t collectSelection;     //  2
  int16_t polySides;            //  3
  uint8_t polyPreview;          //  5
  uint8_t polyCentreMark;       //  6
  uint8_t polyVertexOnLine;     //  7
  uint8_t polyCircumscribe;     //  8
  uint8_t polyDiameter;         //  9
  uint8_t polyRectangle;        // 10
  int16_t sketchOutput;         // 11
  int16_t dimOrientation;       // 13
  uint8_t dimFixedDistance;     // 15
};
#pragma pack(pop)
// Ten single bytes and three 16-bit fields give 10 + 6 = 16; without packing, polySides would move
// to offset 4.
static_assert(sizeof(TDrawCmdKept) == 16);

// Folds any nonzero stored byte to 1, so 255 reads as 1.
uint8_t Bit(uint8_t v) { return v ? 1 : 0; }

}  // namespace

void DrawCmdSettingsDefaults(TDrawCmdSettings& s) {
  // Clears everything first, so the switches not named below start at 0.
  s = TDrawCmdSettings{};
  s.ConstructionDisplay = 1;
  s.CurveDisplay = 1;
  s.PolySides = 6;
  s.PolyPreview = 1;
  s.PolyVertexOnLine = 1;
  s.PolyCircumscribe = 1;
  s.ZakAxisFactor = 0.5f;
  s.DimOrientation = 2;
}

void DrawCmdSettingsGet(TDrawCmdSettings& s) {
  TDrawCmdKept k{};
  uint8_t version = 0;
  // With no block or another version, s keeps what it held, so the caller must fill in defaults
  // beforehand.
  if (!IdBlockGet(kDrawCmdSetBlock, &k, int(sizeof k), version) || version != 1) return;
  s.ConstructionDisplay = Bit(k.constructionDisplay);
  s.CurveDisplay = Bit(k.curveDisplay);
  s.CollectSelection = Bit(k.collectSelection);
  // The sign is kept: -6 stays -6, while 2, 0 and 3001 each become 6.
  s.PolySides = k.polySides >= -3000 && k.polySides <= 3000 && (k.polySides >= 3 || k.polySides <= -3) ? k.polySides : 6;
  s.PolyPreview = Bit(k.polyPreview);
  s.PolyCentreMark = Bit(k.polyCentreMark);
  s.PolyVertexOnLine = Bit(k.polyVertexOnLine);
  s.PolyCircumscribe = Bit(k.polyCircumscribe);
  s.PolyDiameter = Bit(k.polyDiameter);
  s.PolyRectangle = Bit(k.polyRectangle);
  s.SketchOutput = k.sketchOutput >= 0 && k.sketchOutput <= 2 ? k.sketchOutput : 0;
  s.DimOrientation = k.dimOrientation >= 0 && k.dimOrientation <= 3 ? k.dimOrientation : 2;
  s.DimFixedDistance = Bit(k.dimFixedDistance);
}

// Values are written unchecked, as the range checks happen on reading; ZakAxisFactor has no field
// here.
void DrawCmdSettingsPut(const TDrawCmdSettings& s) {
  TDrawCmdKept k{};
  k.constructionDisplay = s.ConstructionDisplay;
  k.curveDisplay = s.CurveDisplay;
  k.collectSelection = s.CollectSelection;
  k.polySides = s.PolySides;
  k.polyPreview = s.PolyPreview;
  k.polyCentreMark = s.PolyCentreMark;
  k.polyVertexOnLine = s.PolyVertexOnLine;
  k.polyCircumscribe = s.PolyCircumscribe;
  k.polyDiameter = s.PolyDiameter;
  k.polyRectangle = s.PolyRectangle;
  k.sketchOutput = s.SketchOutput;
  k.dimOrientation = s.DimOrientation;
  k.dimFixedDistance = s.DimFixedDistance;
  // The version written must match the one DrawCmdSettingsGet accepts, or the stored settings are
  // ignored.
  IdBlockPut(kDrawCmdSetBlock, &k, int(sizeof k), 1);
}
