// The text and double-line commands' settings of the running program.
#include "commands/draw2d/text/draw2dsettings.h"

#include <cstring>

#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgkept.h"

namespace {
// Keeps the text and double-line settings in two objects that live as long as the program, and
// carries them in and out of the drawing. Commands read and change them in place through the
// accessors. PutKept copies them into two records stored as blocks of the drawing, and GetKept
// reads these back, replacing choices that are out of range. Both are reached through the pair
// that Draw2dSettingsKeep registers, so that call has to come before settings can travel with a
// drawing.
TTextCmdSettings gText;
TDoubleLineSettings gDouble;
}  // namespace

TTextCmdSettings& TextCmdSettings() { return gText; }
TDoubleLineSettings& DoubleLineSettings() { return gDouble; }

// Assigns into the existing objects, so references handed out earlier stay valid. The double-line
// mode and width belong to the open drawing and are not reset here.
void Draw2dSettingsDefaults() {
  gText = TTextCmdSettings{};
  gDouble = TDoubleLineSettings{};
}

// An extension that was set wins, even an empty one. Otherwise message 627 supplies it, less its
// leading dots, stars and blanks and cut to three characters: "*.text" would give "tex".
ShortStr<3> TextImportExtension() {
  if (gText.importExtSet) return gText.importExt;
  Str255 m;
  MsgSet(m, 255, 627);
  std::string t = m.str();
  while (!t.empty() && (t[0] == '.' || t[0] == '*' || t[0] == ' ')) t.erase(0, 1);
  return ShortStr<3>(std::string_view(t).substr(0, 3));
}

namespace {

void PutKept() {
  const TTextCmdSettings& t = gText;
  // The values are matched by position, so their order must be that of the record's fields. The
  // empty braces hold the place of the extension, an array that has to be copied separately.
  TTextCmdKept k{t.justify, t.lineSpacing, t.sizeRelative, t.typeInDrawing, t.textDisplay, t.displayDetail,
                 t.statusDisplay, {}, t.importExtSet, t.arrowStyle, t.arrowSize, t.arrowRatio};
  std::memcpy(k.importExt, t.importExt.b, sizeof k.importExt);
  // The 1 is the version GetKept insists on; a changed record layout needs a new number in both
  // places.
  IdBlockPut(kKeptTextCmdBlock, &k, int(sizeof k), 1);
  const TDoubleLineSettings& d = gDouble;
  const TOpenDrawing* dw = Dwg();
  // Mode and width come from the drawing; with none open, 0 and 128 are stored.
  TDoubleLineKept l{dw ? dw->doubleLineMode : int16_t(0), dw ? dw->doubleLineWidth : 128.0f,
                    d.centred, d.openEnd, d.secondPen, d.secondPenSide, d.secondPenColour, d.secondPenWidth,
                    d.cutLines, d.openingLayerOn, d.openingLayer, d.cutOpening, d.frameLines, d.firstIsEnd,
                    d.marker, d.frameWidth, d.outerProjection, d.innerProjection, d.glassGap, d.sillHeight,
                    d.headHeight, d.swingAngle, d.leafThickness, d.doorHeight, d.doorKind};
  IdBlockPut(kKeptDoubleLineBlock, &l, int(sizeof l), 1);
}

void GetKept() {
  uint8_t version = 0;
  TTextCmdKept k{};
  // If the block can't be read or has another version, the current settings stay as they are. The
  // two blocks are judged separately.
  if (IdBlockGet(kKeptTextCmdBlock, &k, int(sizeof k), version) && version == 1) {
    TTextCmdSettings& t = gText;
    t.justify = k.justify >= 0 && k.justify <= 2 ? k.justify : 0;
    t.lineSpacing = k.lineSpacing;
    t.sizeRelative = k.sizeRelative;
    t.typeInDrawing = k.typeInDrawing;
    t.textDisplay = k.textDisplay;
    t.displayDetail = k.displayDetail;
    t.statusDisplay = k.statusDisplay;
    // Byte 0 is the length of the string. It is cut to 3 before the copy, since a stored 200 would
    // make later readers run past the three characters.
    if (k.importExt[0] > 3) k.importExt[0] = 3;
    std::memcpy(t.importExt.b, k.importExt, sizeof k.importExt);
    t.importExtSet = k.importExtSet;
    t.arrowStyle = k.arrowStyle >= 0 && k.arrowStyle <= 2 ? k.arrowStyle : 0;
    t.arrowSize = k.arrowSize;
    t.arrowRatio = k.arrowRatio;
  }
  TDoubleLineKept l{};
  if (IdBlockGet(kKeptDoubleLineBlock, &l, int(sizeof l), version) && version == 1) {
    TDoubleLineSettings& d = gDouble;
    // Without an open drawing these two values are dropped, and the rest is still taken over.
    if (TOpenDrawing* dw = Dwg()) {
      dw->doubleLineMode = l.mode;
      dw->doubleLineWidth = l.width;
    }
    d.centred = l.centred;
    d.openEnd = l.openEnd;
    d.secondPen = l.secondPen;
    d.secondPenSide = l.side;
    d.secondPenColour = l.colour;
    d.secondPenWidth = l.penWidth;
    d.cutLines = l.cutLines;
    d.openingLayerOn = l.layerOn;
    d.openingLayer = l.layer;
    d.cutOpening = l.cutOpening;
    d.frameLines = l.frameLines;
    d.firstIsEnd = l.firstIsEnd;
    d.marker = l.marker;
    d.frameWidth = l.frameWidth;
    d.outerProjection = l.outer;
    d.innerProjection = l.inner;
    d.glassGap = l.glass;
    d.sillHeight = l.sill;
    d.headHeight = l.head;
    d.swingAngle = l.swing;
    d.leafThickness = l.leaf;
    d.doorHeight = l.doorHeight;
    // Four kinds, 0 to 3; a stored 4 or -1 becomes 0.
    d.doorKind = l.doorKind >= 0 && l.doorKind <= 3 ? l.doorKind : 0;
  }
}

}  // namespace

void Draw2dSettingsKeep() { DwgKeptRegister(&PutKept, &GetKept); }
