// Applying the editor's settings to the drawing and the command units.
#include "sketchsrv/editorsettings.h"

#include "commands/edit2d/editkit.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "sketchsrv/bridge.h"
#include "sketchsrv/drawingsettings.h"
#include "sketchsrv/kernelsetup.h"

namespace sketch {
namespace {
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
      const float d = float(v.snapDivs);
      l.snapdivs.x = l.snapdivs.y = l.showdivs.x = l.showdivs.y = d;
      PutLyr(l);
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

void DisplaySettingsApply(int16_t scaleType, int16_t, int16_t, int16_t, int16_t inputStyle) {
  if (!EditorKernelStarted()) return;
  if (KernelGlobals && scaleType >= 0 && scaleType <= 10) KernelGlobals->UnitFormat = scaleType;
  if (TOpenDrawing* d = Dwg(); d && inputStyle >= 0 && inputStyle <= 3) d->coordMode = inputStyle;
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
      v.snapDivs = l.showdivs.x;
    }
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
