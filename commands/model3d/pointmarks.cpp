// The 3D point mark (command 1064): a point mark at an entered point, at
// the base height, the top height or the height typed with the point.
#include "commands/model3d/pointmarks.h"

#include <cstring>

#include "app/shell/callstubs.h"
#include "app/shell/cmdstate.h"
#include "app/shell/dispatch.h"
#include "app/shell/fnkeys.h"
#include "app/shell/libstubs.h"
#include "commands/draw2d/curvecmds.h"
#include "commands/draw2d/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "libs/vxformat/le.h"

void PlaceMarkAt(TVec3 p, int16_t heightMode) {
  if (!Dwg() || !KernelGlobals) return;
  if (heightMode == 0) p.z = KernelGlobals->CurBase;
  if (heightMode == 1) p.z = KernelGlobals->CurHite;
  // In the 3D parallel view and the elevations a point lies in the view's plane.
  if (IsViewKindOne(CurrentViewKind()) && heightMode != 2) MatrixTransformCopy(p, WorkingView().inverse);
  TEntRec e{};
  EntInit(e, VXEntMrk);
  e.mrk.mrkpnt = p;
  UndoBeginStep();
  LyrEndLastGroup(DwgCurLayer());
  StoreNewEntity(e, Dwg()->pen);
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kMarkUndoLabel);
}

namespace {

constexpr int16_t kCmdMark = 1064, kMenuName = 4582 - 3247;
constexpr int kVsHeightMode = 164;
enum : int32_t { kStepEnd = 0, kStepPoint = 1, kStepView = 2 };

struct TMarkState {
  int32_t step, savedStep;
  TPointArgRec point;
};

int16_t HeightMode() { return GetLeI16(Dwg()->view + kVsHeightMode); }

int16_t Show(TMarkState& s) {
  s.step = kStepPoint;
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  const int16_t mode = HeightMode();
  SetToggleKeyMsg(1, 4435, mode == 0, true);
  SetToggleKeyMsg(2, 4436, mode == 1, true);
  SetToggleKeyMsg(3, 4499, mode == 2, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  PromptMsg(5576);
  s.point = TPointArgRec{};
  int16_t result = 0;
  if (mode == 2) CallCoordInput(s.point, result);
  else CallGetPoint(4, s.point, result);
  return result;
}

// Info n followed by a height as a distance.
void HeightInfo(int16_t n, float height) {
  Str255 t;
  MsgSet(t, 255, n);
  MsgAddStr(t, 255, ": ");
  MsgAddDis(t, 255, height);
  ShowInfoText(t);
}

int16_t OnKey(TMarkState& s, int16_t key) {
  switch (FnKeyIndex(key)) {
    case 1:
      PutLeI16(Dwg()->view + kVsHeightMode, 0);
      HeightInfo(5304, KernelGlobals->CurBase);
      break;
    case 2:
      PutLeI16(Dwg()->view + kVsHeightMode, 1);
      HeightInfo(5305, KernelGlobals->CurHite);
      break;
    case 3:
      PutLeI16(Dwg()->view + kVsHeightMode, 2);
      InfoMsg(5202);
      break;
    case 19:
      if (!CommandBuilt(kCmdView)) {
        ShowCommandUnavailable(kCmdView);
        break;
      }
      s.savedStep = kStepPoint;
      s.step = kStepView;
      return kCmdView;
    case 20: s.step = kStepEnd; return kResultDone;
    default: break;
  }
  return Show(s);
}

int16_t CmdMark(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return CurveStateSize<TMarkState>();
  auto& s = CurveState<TMarkState>(state);
  if (mode == kModeLeave || !Dwg()) {
    s.step = kStepEnd;
    return kResultDone;
  }
  if (mode == kModeEnter) {
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    return Show(s);
  }
  if (s.step != kStepPoint) return Show(s);  // back from the 3D view menu
  if (s.point.resultKind != 0) return OnKey(s, s.point.keyCode);
  PlaceMarkAt(s.point.point, HeightMode());
  return Show(s);
}

}  // namespace

void RegisterPointMarkCommands() { RegisterCommand(kCmdMark, CmdMark); }
