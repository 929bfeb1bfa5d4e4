// The 3D point mark (command 1064): a point mark at an entered point, at
// the base height, the top height or the height typed with the point.
#include "commands/model3d/pointmarks.h"

#include "commands/model3d/lineplane.h"
#include "commands/view3d/view3dkit.h"

#include <cstring>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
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
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "libs/vxformat/le.h"

namespace {
// View settings byte: the two-lines construction works in the view's plane.
constexpr int kVsTwoLinesInView = 194;
}  // namespace

// Modes 0 and 1 overwrite p.z before p is taken back through the view, so in the flat views the
// height is measured in the view's own coordinates and not along the model's z. p is a copy, so
// the caller's point stays as it was. Without a drawing or the kernel globals nothing is made.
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
  // Ending the layer's last group before and after the store makes the mark a group by itself;
  // without the first call it could join the entities before it, without the second the next ones
  // could join it.
  LyrEndLastGroup(DwgCurLayer());
  StoreNewEntity(e, Dwg()->pen);
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kMarkUndoLabel);
}

namespace {

// ShowMenuName is given message numbers less 3247, so message 4582 becomes 1335.
constexpr int16_t kCmdMark = 1064, kMenuName = 4582 - 3247;
// Byte offset in the drawing's view settings; the mode is kept there as two bytes, little endian,
// and so outlives the command.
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
  // Mode 2 needs a z of its own, so it asks for coordinates. Both inputs leave their answer in
  // s.point, which the resumed command reads.
  if (mode == 2) CallCoordInput(s.point, result);
  else CallGetPoint(4, s.point, result);
  return result;
}

int16_t OnKey(TMarkState& s, int16_t key) {
  switch (FnKeyIndex(key)) {
    case 1:
      PutLeI16(Dwg()->view + kVsHeightMode, 0);
      ShowValueInfo(5304, KernelGlobals->CurBase, false);
      break;
    case 2:
      PutLeI16(Dwg()->view + kVsHeightMode, 1);
      ShowValueInfo(5305, KernelGlobals->CurHite, false);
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
      // Returning kCmdView hands control to the 3D view menu; with a step other than kStepPoint
      // the resumed command asks again instead of reading an old s.point.
      s.step = kStepView;
      return kCmdView;
    case 20: s.step = kStepEnd; return kResultDone;
    default: break;
  }
  return Show(s);
}

int16_t CmdMark(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TMarkState, TStatePlace::kAligned> kPrompts{
      [](TMarkState& s, void*) -> int16_t {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        return Show(s);
      },
      [](TMarkState& s) -> int16_t {
        if (s.step != kStepPoint) return Show(s);  // back from the 3D view menu
        if (s.point.resultKind != 0) return OnKey(s, s.point.keyCode);
        PlaceMarkAt(s.point.point, HeightMode());
        return Show(s);
      },
      [](TMarkState& s) { s.step = kStepEnd; },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

// ---- 1068: construction points ---------------------------------------------------------
// Marks where a line meets a plane, or where two lines cross in plan. These
// marks are not noted for undo.

bool ConstructionPoint(const TLineInputArgRec& first, const TLineInputArgRec& second, TVec3& out) {
  TVec3 p[4] = {first.p1, first.p2, second.p1, second.p2};
  const bool flat = IsViewKindOne(CurrentViewKind());
  if (Dwg() && Dwg()->view[kVsTwoLinesInView] && !flat)
    for (TVec3& q : p) MatrixTransformCopy(q, WorkingView().active);
  if (!IntersectLines(p[0], p[1], p[2], p[3], out)) return false;
  // z has to be zeroed before the inverse transform: that puts the crossing on the view's plane,
  // for instance (2,2,0) for the lines (0,0)-(4,4) and (0,4)-(4,0). Zeroing afterwards would press
  // the model point flat.
  out.z = 0;
  if (flat) MatrixTransformCopy(out, WorkingView().inverse);
  return true;
}

namespace {

constexpr int16_t kCmdConstruct = 1068, kInfoNoPoint = 5616;
enum : int32_t { kCStepMenu = 1, kCStepView = 2, kCStepPlane = 3, kCStepPlaneLine = 4, kCStepLine1 = 5, kCStepLine2 = 6 };

// One record serves both constructions. Every line answer arrives in line, so the first of two
// lines has to be copied to first before the second is asked for. The restart flags are raised for
// the next input and cleared once it has been called.
struct TConstructState {
  int32_t step, savedStep;
  TLineInputArgRec first;  // P1, P2 of the two-lines construction
  float plane[4];
  uint8_t lineRestart, planeRestart;
  TLineInputArgRec line;
  TPlaneInputArgRec planeArg;
  TPointArgRec point;
};

void AddConstructedMark(const TVec3& p) {
  TEntRec e{};
  EntInit(e, VXEntMrk);
  e.mrk.mrkpnt = p;
  LyrEndLastGroup(DwgCurLayer());
  // Drawn after it is stored, so a failed add leaves no mark on screen.
  if (EntAdd(e, Dwg()->pen, DwgCurLayer())) DrawEnt(e, 1, 0);
  else ReportAddFailed();
  LyrEndLastGroup(DwgCurLayer());
}

int16_t ShowConstruct(TConstructState& s) {
  int16_t result = 0;
  ClearFunctionKeys();
  // The menu has no use for a point: a click brings the same menu back, and the request serves to
  // catch the keys.
  if (s.step == kCStepMenu) {
    ShowMenuName(3863 - 3247);
    SetFunctionKeyMsg(1, 4594, true);
    SetFunctionKeyMsg(2, 4596, true);
    SetFunctionKeyMsg(19, 4377, true);
    SetExitKey();
    RedrawFunctionKeys();
    PromptMsg(5608);
    s.point = TPointArgRec{};
    CallGetPoint(4, s.point, result);
    return result;
  }
  const bool withPlane = s.step == kCStepPlane || s.step == kCStepPlaneLine;
  ShowMenuName(int16_t((withPlane ? 4594 : 4596) - 3247));
  SetFunctionKeyMsg(19, 4377, true);
  RedrawFunctionKeys();
  if (s.step == kCStepPlane) {
    CallPlaneInput(s.planeRestart, 622, s.planeArg, result);
    // Cleared after the call, so that coming back from the 3D view asks again without a restart.
    s.planeRestart = 0;
    return result;
  }
  const int16_t message = s.step == kCStepPlaneLine ? 623 : s.step == kCStepLine1 ? 624 : 625;
  CallLineInput(s.lineRestart, message, s.line, result);
  s.lineRestart = 0;
  return result;
}

int16_t PushView(TConstructState& s) {
  if (!CommandBuilt(kCmdView)) {
    ShowCommandUnavailable(kCmdView);
    return ShowConstruct(s);
  }
  // A single saved step is enough, since kCStepView is entered from here and left straight to that
  // step when the view returns.
  s.savedStep = s.step;
  s.step = kCStepView;
  return kCmdView;
}

// A line or plane input came back with the key `key` (0: with its answer).
int16_t ConstructAnswer(TConstructState& s, uint8_t given, int16_t key) {
  if (!given) {
    if (FnKeyIndex(key) == 19) return PushView(s);
    if (key != kKeyShiftF10) return ShowConstruct(s);
    // The flag is chosen by the step being left, so this has to come before s.step changes.
    if (s.step == kCStepPlane) s.planeRestart = 1;
    else s.lineRestart = 1;
    // Shift+F10 goes one step back: from the plane's line to the plane, from the second line to
    // the first, and from the plane or the first line to the menu.
    s.step = s.step == kCStepPlaneLine ? kCStepPlane : s.step == kCStepLine2 ? kCStepLine1 : kCStepMenu;
    return ShowConstruct(s);
  }
  TVec3 x{};
  switch (s.step) {
    case kCStepPlane:
      s.plane[0] = s.planeArg.a, s.plane[1] = s.planeArg.b, s.plane[2] = s.planeArg.c, s.plane[3] = s.planeArg.d;
      // Raised for a later return: if the user steps back from the line, the plane input is called
      // with its restart flag set.
      s.planeRestart = 1;
      s.step = kCStepPlaneLine;
      break;
    // The step stays after the mark, so further lines are cut with the same plane until the user
    // steps back; the second line below works the same way against s.first.
    case kCStepPlaneLine:
      s.lineRestart = 1;
      if (LinePlanePoint(s.line.p1, s.line.p2, s.plane, x)) AddConstructedMark(x);
      else InfoMsg(kInfoNoPoint);
      break;
    case kCStepLine1:
      s.first = s.line;
      s.lineRestart = 1;
      s.step = kCStepLine2;
      break;
    default:
      s.lineRestart = 1;
      if (ConstructionPoint(s.first, s.line, x)) AddConstructedMark(x);
      else InfoMsg(kInfoNoPoint);
      break;
  }
  return ShowConstruct(s);
}

int16_t CmdConstruct(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TConstructState, TStatePlace::kAligned> kPrompts{
      [](TConstructState& s, void*) -> int16_t {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        s.step = kCStepMenu;
        s.lineRestart = s.planeRestart = 1;
        return ShowConstruct(s);
      },
      [](TConstructState& s) -> int16_t {
        switch (s.step) {
          case kCStepMenu:
            if (s.point.resultKind == 0) return ShowConstruct(s);
            switch (FnKeyIndex(s.point.keyCode)) {
              case 1: s.step = kCStepPlane; break;
              case 2: s.step = kCStepLine1; break;
              case 19: return PushView(s);
              case 20: s.step = 0; return kResultDone;
              default: break;
            }
            return ShowConstruct(s);
          case kCStepView:
            s.step = s.savedStep;
            return ShowConstruct(s);
          // A result of 0 means the input gave its answer; otherwise the key tells how it ended.
          case kCStepPlane: return ConstructAnswer(s, s.planeArg.result == 0, s.planeArg.key);
          default: return ConstructAnswer(s, s.line.result == 0, s.line.key);
        }
      },
      [](TConstructState& s) { s.step = 0; },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void RegisterPointMarkCommands() {
  RegisterCommand(kCmdMark, CmdMark);
  RegisterCommand(kCmdConstruct, CmdConstruct);
  RegisterLinePlaneInput();
}
