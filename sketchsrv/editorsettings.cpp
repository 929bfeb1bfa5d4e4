// Applying the editor's settings to the drawing and the command units.
#include "sketchsrv/editorsettings.h"

#include <cmath>

#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/trim/cornergeom.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "sketchsrv/bridge.h"
#include "sketchsrv/drawingsettings.h"
#include "kernel/expansion/redraw/workview.h"
#include "sketchsrv/kernelsetup.h"
#include "sketchsrv/screenout.h"

namespace sketch {
namespace {
// A colour the picture can show: colour 0 is the background's.
bool PaletteColour(int16_t c) { return c >= 1 && c <= 255; }
bool Positive(double v) { return std::isfinite(v) && v > 0 && v < 1e30; }
bool NotNegative(double v) { return std::isfinite(v) && v >= 0 && v < 1e30; }

TEditorIniValues& Held() {
  static TEditorIniValues v;
  return v;
}
}  // namespace

TEditorIniValues SettingsRead(const std::string& fileName) {
  const TEditorIniValues v = EditorIniRead(fileName);
  Held() = v;
  if (EditorKernelStarted()) {
    TLyrRec l{};
    if (GetCurrentLyr(l)) {
      l.snapgrid = v.snapGrid ? 1 : 0;
      l.lyrFlagB = v.showGrid ? 1 : 0;
      const float d = float(v.snapDivs);
      if (Positive(v.snapDivs)) l.snapdivs.x = l.snapdivs.y = l.showdivs.x = l.showdivs.y = d;
      if (v.numDivs >= 1 && v.numDivs <= 72) l.lyrCount = v.numDivs;
      PutLyr(l);
    }
    TOpenDrawing& dwg = *Dwg();
    dwg.oMode = v.orthMode ? 1 : 0;
    if (v.lineType >= 1 && v.lineType <= 4 + (KernelGlobals ? KernelGlobals->LineTypeCount : 0))
      dwg.pen.linetype = v.lineType;
    if (Positive(v.factor)) dwg.pen.spacing = float(v.factor);
    TTrimSettings ts = TrimSettingsGet();
    if (NotNegative(v.filletRadius)) ts.filletRadius = float(v.filletRadius);
    if (NotNegative(v.chamferDistance)) ts.chamfer1 = ts.chamfer2 = float(v.chamferDistance);
    TrimSettingsPut(ts);
    if (v.divisions >= 1) {
      TConstructSettings cs = ConstructSettingsGet();
      cs.divisions = v.divisions;
      ConstructSettingsPut(cs);
    }
    TEditSettings es = EditSettingsGet();
    const TEditSettings before = es;
    es.selMode = v.select;
    es.rotAngle = float(v.rotAng);
    es.rotCopy = v.rotCopy;
    es.rotDynamic = v.dynamRot;
    es.mirCopy = v.mirCopy;
    es.stretchWindow = v.stretchType;
    EditSettingsPutIfChanged(before, es);
    if (v.select > 1) DrawingSettings().SetSelectionMode(v.select);
  }
  DrawingSettings().MoveCopySet(v.movCopy);
  DrawingSettings().RotaClockwiseSet(v.rotClockwise);
  TCommandBridge& b = CommandBridge();
  b.MoveDragSet(v.movDrag);
  b.ErasModeSet(v.erase);
  b.TrimModeSet(v.trim);
  b.HatchSelTypeSet(v.hatchSelect, v.hatchType);
  b.ElementClockwiseSet(v.elementClockwise);
  return v;
}

void DisplaySettingsApply(int16_t scaleType, int16_t gridColour, int16_t bigCursor, int16_t cursorColour,
                          int16_t inputStyle) {
  if (!EditorKernelStarted()) return;
  if (KernelGlobals && scaleType >= 0 && scaleType <= 10) KernelGlobals->UnitFormat = scaleType;
  if (TOpenDrawing* d = Dwg(); d && inputStyle >= 0 && inputStyle <= 3) d->coordMode = inputStyle;
  if (PaletteColour(gridColour)) DisplaySettings().gridDotColour = gridColour;
  // The arms reach across the whole window from the next cursor move on.
  if (KernelGlobals) KernelGlobals->LongCursor = bigCursor == 1 ? 1 : 0;
  // The switches the editor starts with, whatever the drawing program left:
  // - picks look only at the current layer: the pick layer-search switch
  //   that key 571 toggles and reports with messages 542 / 543 is off;
  // - snaps search every layer that is on: the snap layer-search switch,
  //   which the 3D settings menu toggles and reports with messages 468 / 469
  //   of its own numbering (5468 / 5469), is on.
  if (KernelGlobals) KernelGlobals->PickAllLayers = 0;
  if (TOpenDrawing* d = Dwg()) d->SnapAllLayers = 1;
  // Three further fixed values are left as the drawing has them, because no
  // field of our settings can be shown to be theirs:
  // - "the switch that range check 50 covers" (on) and "the word with the
  //   range 0 to 2, range check 237" (1): the drawing-file checks number
  //   their fields by label messages, and neither number names one that
  //   fits: label 50 is no settings field, label 237 is the view record's
  //   left window bound (a float), and the 50th and 237th checks of the
  //   settings blocks in table order are ARROWSIZE (a float) and INCLMODE
  //   (range 0 to 1). The words of range 0 to 2 (STRTYPE, DIMTIC, WALLCLN,
  //   ARRTYPE, MULTIPEN, REGEN_ORDER, FREEHANDTYP, EDGEMODE, ROTMODE,
  //   MARKMODE, REVTYPE, HIDEMODE, CUBEMODE, CONTMODE, STRMODE, HOLEMODE,
  //   LIGHTTYPE) are too many to pick one by guess;
  // - "one more switch (on in a new drawing)" (off) and the switch of the
  //   view-state record that is cleared: the only switch a new drawing sets
  //   on beside the snap switches is the arc direction (ArcCcw), which
  //   belongs to the arc input, not to this group, and clearing it would
  //   turn every arc the editor draws; no view-state switch is named.
  TLyrRec l{};
  if (GetCurrentLyr(l)) {
    // The current layer's colour is the cursor's. The word that follows the
    // two grid switches the editor keeps (snap grid, shown grid) is the
    // layer's second grid: it is cleared.
    if (PaletteColour(cursorColour)) l.color = cursorColour;
    l.lyrFlagC = 0;
    PutLyr(l);
  }
  EditorScreenRedraw();
}

int16_t EditorCursorColour() {
  TLyrRec l{};
  if (EditorKernelStarted() && GetCurrentLyr(l)) return l.color;
  return Dwg() ? Dwg()->pen.color : 0;
}

TEditorIniValues SettingsCollect(int16_t view, int16_t symbol, int16_t auxlines, int32_t button) {
  TEditorIniValues v = Held();
  v.view = view;
  v.symbol = symbol;
  v.auxlines = auxlines;
  v.button = button;
  if (EditorKernelStarted()) {
    TLyrRec l{};
    if (GetCurrentLyr(l)) {
      v.snapGrid = l.snapgrid != 0;
      v.showGrid = l.lyrFlagB != 0;
      v.snapDivs = l.showdivs.x;
      v.numDivs = l.lyrCount;
    }
    const TOpenDrawing& dwg = *Dwg();
    v.orthMode = dwg.oMode != 0;
    v.lineType = dwg.pen.linetype;
    v.factor = dwg.pen.spacing;
    const TTrimSettings ts = TrimSettingsGet();
    v.filletRadius = ts.filletRadius;
    v.chamferDistance = ts.chamfer1;
    v.divisions = ConstructSettingsGet().divisions;
    const TEditSettings es = EditSettingsGet();
    v.select = es.selMode;
    v.rotAng = es.rotAngle;
    v.rotCopy = es.rotCopy;
    v.dynamRot = es.rotDynamic;
    v.mirCopy = es.mirCopy;
    v.stretchType = es.stretchWindow;
  }
  v.movCopy = DrawingSettings().MoveCopy();
  v.rotClockwise = DrawingSettings().RotaClockwise();
  TCommandBridge& b = CommandBridge();
  v.movDrag = b.MoveDragGet();
  v.erase = b.ErasModeGet();
  v.trim = b.TrimModeGet();
  v.hatchSelect = b.HatchSelTypeGet();
  v.hatchType = b.HatchTypeGet();
  v.elementClockwise = b.ElementClockwiseGet();
  return v;
}

}  // namespace sketch
