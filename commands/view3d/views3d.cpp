// The plan view (1002) and the 3D parallel view (1003): the view compass,
// the isometric and the plan presets, the 3D reference point, and the keys
// that hand over to the other 3D view commands.
#include "commands/view3d/views3d.h"

#include <cstring>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/view3d/viewcompass.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"

// Runs commands 1002 and 1003 as step machines. Each hands RunCmdPrompts a start routine and a
// resume routine; the menu functions label the keys, set the step and return the wait, and the
// resume routine switches on that step when the answer or a pushed command comes back. A step must
// therefore be set before its result is returned. The state struct is zeroed at each start, while
// the reference point here is a function static and outlives a command run.
TVec3& View3DReferencePoint() {
  static TVec3 p{};
  return p;
}

// Does nothing without a drawing. While the flag for slot 1 is set, the target moves to the middle
// of the extents; otherwise the target read from the working view stays, so a repeated call keeps
// the user's place.
void SetPlanView3D() {
  if (!Dwg()) return;
  if (CurrentViewKind() != 1) ViewSwitchKind(1, false);
  TViewRec v{};
  ViewGetWorking(v);
  v.kind = 1;
  if (ViewSlotFlag(Dwg()->viewSlotFlag, 1)) {
    TVec3 mn, mx, centre;
    DwgExtents(mn, mx, centre, 0);
    v.target = centre;
  }
  ViewTakeZoom(v);
  TMat4 unit;
  MatrixUnit(unit);
  // WalkSetView fills M4 with the inverse of M1. The unit matrix is its own inverse, so setting
  // the four alike keeps that relation.
  v.M1 = v.M2 = v.M3 = v.M4 = unit;
  ViewSetMatrix(v, unit);
  ViewApply(v, true);
}

namespace {

struct TViewCmdState {
  int16_t step, prev;
  uint8_t savedSnap;
  TPointArgRec point;
  TEscapeArgRec escape;
};

int16_t WaitKeys(TViewCmdState& s) { return AskMenuPoint(s.point); }

// A pushed command, or "not available" and the same step again.
int16_t Push(TViewCmdState& s, int16_t step, int16_t command, int16_t (*again)(TViewCmdState&)) {
  // The check comes before the step changes. With an unbuilt command nothing would come back to
  // answer the new step, so the menu is put up again instead.
  if (!CommandBuilt(command)) {
    ShowCommandUnavailable(command);
    return again(s);
  }
  // The step tells the resume routine what has returned. Slot 2 of command 1003, for example, sets
  // step 6 and returns 1060; when 1060 ends, step 6 falls to the default case and the menu is
  // drawn again.
  s.prev = s.step;
  s.step = step;
  return command;
}

// ---- 1002 ----

int16_t PlanMenu(TViewCmdState& s) {
  s.step = 1;
  ShowMenuName(-86);
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 4463, true);
  SetFunctionKeyMsg(19, 3282, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  ShowPromptMsg(26);
  return WaitKeys(s);
}

// ---- 1003 ----

constexpr int16_t kParallelMenu = -51;

// Entered at the start and again after keys, points and pushed commands, so it sets up step,
// labels, snap and compass afresh each time.
int16_t ParallelMenu(TViewCmdState& s) {
  s.step = 1;
  ShowMenuName(kParallelMenu);
  ClearFunctionKeys();
  struct TKey {
    int16_t slot, label;
  };
  // Slots 9 and 18 carry the same label and push the same command, 1062. A slot added here also
  // needs a case in ParallelKey, or pressing it just redraws the menu.
  static constexpr TKey kKeys[] = {{1, 3695},  {2, 4571},  {3, 4569},  {4, 4570},  {5, 4463},  {7, 3739},
                                   {8, 4488},  {9, 4362},  {15, 3283}, {16, 4493}, {17, 4468}, {18, 4362},
                                   {19, 3282}, {20, 3480}};
  for (const TKey& k : kKeys) SetFunctionKeyMsg(k.slot, k.label, true);
  RedrawFunctionKeys();
  ShowPromptMsg(179);
  // Paired with the call with true that step 1 makes once the wait is answered. Keys, pushed
  // commands and the reference step thus run after the second call, and each way back through this
  // menu makes the first one again.
  LayerSnapSwap(false, s.savedSnap);
  CompassShow(true);
  // A pushed command may have left another kind of view current; the compass menu goes back to
  // kind 1 before it waits.
  if (Dwg() && !ViewSlotFlag(Dwg()->viewSlotFlag, 1) && !IsViewKindOne(CurrentViewKind())) SetViewKind(1);
  return WaitKeys(s);
}

// The compass is hidden because a point given now is the reference point, not a compass hit. Slot
// 1 takes the middle of the extents instead, slot 20 goes back with the old point kept, and other
// keys ask again.
int16_t ReferenceStep(TViewCmdState& s) {
  s.step = 8;
  CompassShow(false);
  ShowMenuName(kParallelMenu);
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 4762, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  ShowPromptMsg(557);
  return WaitKeys(s);
}

// Cases that leave the menu hide the compass first, and ParallelMenu shows it again. Slot 8 skips
// this because ReferenceStep hides it itself.
int16_t ParallelKey(TViewCmdState& s, int16_t key) {
  const int16_t slot = FnKeyIndex(key);
  auto off = [] { CompassShow(false); };
  switch (slot) {
    case 1:
      off();
      IsometricView();
      ShowInfoMsg(271);
      return ParallelMenu(s);
    case 2: off(); return Push(s, 6, 1060, ParallelMenu);
    case 3: off(); return Push(s, 7, 1061, ParallelMenu);
    case 4: off(); return Push(s, 5, 1059, ParallelMenu);
    case 5: off(); return Push(s, 2, 1018, ParallelMenu);
    case 7:
      off();
      SetPlanView3D();
      ShowInfoMsg(560);
      return ParallelMenu(s);
    case 8: return ReferenceStep(s);
    case 9:
    case 18: off(); return Push(s, 9, 1062, ParallelMenu);
    case 15: off(); return Push(s, 11, 1006, ParallelMenu);
    case 16: off(); return Push(s, 12, 1007, ParallelMenu);
    case 17: off(); return Push(s, 13, 1042, ParallelMenu);
    case 19: off(); return Push(s, 10, 512, ParallelMenu);
    case 20:
      off();
      s.step = 0;
      return kResultDone;
    default:
      break;
  }
  // A function key without a case, such as slot 6, just redraws the menu. What is left after this
  // line is not a function key and goes to the global escape; step 4 then leads back to the menu
  // through the default case.
  if (slot > 0) return ParallelMenu(s);
  off();
  s.prev = 1;
  s.step = 4;
  int16_t result = 0;
  CallGlobalEscape(key, s.escape, result);
  return result;
}

}  // namespace

int16_t CmdPlanView1002(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TViewCmdState, TStatePlace::kAligned> kPrompts{
      [](TViewCmdState& s, void*) -> int16_t {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        SetViewKind(0);
        return PlanMenu(s);
      },
      [](TViewCmdState& s) -> int16_t {
        switch (s.step) {
          case 1:
            if (s.point.resultKind != 2) return PlanMenu(s);
            switch (FnKeyIndex(s.point.keyCode)) {
              case 1: return Push(s, 3, 1018, PlanMenu);
              case 19: return Push(s, 2, 512, PlanMenu);
              case 20: return kResultDone;
              default: return PlanMenu(s);
            }
          case 3:
            // Command 1018 may have changed the kind of view. Kind 0 keeps the plan menu going;
            // with another kind current the plan command has nothing left to do and ends.
            if (CurrentViewKind() == 0) return PlanMenu(s);
            return kResultDone;
          default:
            return PlanMenu(s);
        }
      },
      nullptr,
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

int16_t CmdParallelView1003(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TViewCmdState, TStatePlace::kAligned> kPrompts{
      [](TViewCmdState& s, void*) -> int16_t {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        if (!ViewSlotFlag(Dwg()->viewSlotFlag, 1)) SetViewKind(1);
        return ParallelMenu(s);
      },
      [](TViewCmdState& s) -> int16_t {
        switch (s.step) {
          case 1: {
            LayerSnapSwap(true, s.savedSnap);
            if (s.point.resultKind == 2) return ParallelKey(s, s.point.keyCode);
            float angle = 0, tilt = 0;
            // A point off the compass changes no view: the user gets an alert and a message, and
            // the menu waits again.
            if (!CompassHit(s.point.point, angle, tilt)) {
              SignalAlert(4);
              InfoMsg(599);
              return ParallelMenu(s);
            }
            CompassShow(false);
            // Mind the order: CompassHit fills angle before tilt, while this call takes tilt
            // first. Both are floats, so a mix-up would compile.
            ViewFromCompass(tilt, angle);
            return ParallelMenu(s);
          }
          case 2:
            if (IsViewKindOne(CurrentViewKind())) return ParallelMenu(s);
            return kResultDone;
          case 8:
            if (s.point.resultKind == 0) {
              View3DReferencePoint() = s.point.point;
              return ParallelMenu(s);
            }
            switch (FnKeyIndex(s.point.keyCode)) {
              case 1: {
                TVec3 mn, mx, centre;
                DwgExtents(mn, mx, centre, 0);
                View3DReferencePoint() = centre;
                ShowInfoMsg(602);
                return ParallelMenu(s);
              }
              case 20: return ParallelMenu(s);
              default: return ReferenceStep(s);
            }
          default:
            // A pushed command came back.
            return ParallelMenu(s);
        }
      },
      [](TViewCmdState& s) { CompassShow(false); },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}
