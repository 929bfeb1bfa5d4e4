// The 3D arc command (1013): each arc or circle of the arc input becomes a
// 3D arc at the base or the top height; in a 3D parallel view it lies in
// the plane of the view. The command repeats until Shift+F10.
#include "commands/draw2d/shapes3d/arc3dcmd.h"

#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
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

namespace {

// Repeats the arc input and stores each result as one 3D arc entity. Show starts the input for the
// current state, and the step function either builds an arc through Make or passes a key to OnKey,
// which changes a setting or moves to a side state. Side states remember where they came from in
// returnState and lead back there. The settings and the division count live in static storage, so
// they outlast a single run of the command.
constexpr int16_t kCmdArc3D = 1013, kMenuName = -53, kUndoLabel = 4381;
constexpr int16_t kLabelArcSwitch = 8400, kLabelVertical = 8401;

enum : int32_t { kArc = 1, kViewMenu = 2, kDivisions = 3, kVertical = 4 };

// Kept between the calls of the command; returnState is the state to resume after the view menu,
// the two-point arc or the division question.
struct TArc3DState {
  int32_t state, returnState;
  uint8_t firstUse;
  TVec3 centre;
  float radius, start, end;
  int16_t divisionInput;
  TArcInputArgRec arc;
  TIntegerKeysArgRec integer;
};

// Rebuilt at each showing of the arc input, so the toggle marks follow a setting that OnKey has
// just changed.
void Keys() {
  const TArc3DSettings& k = Arc3DSettings();
  ClearFunctionKeys();
  SetToggleKeyMsg(9, kLabelArcSwitch, k.arcSwitch != 0, true);
  SetToggleKeyMsg(11, 4435, k.heightMode == 1, true);
  SetToggleKeyMsg(12, 4436, k.heightMode == 2, true);
  SetFunctionKeyMsg(14, kLabelVertical, true);
  SetFunctionKeyMsg(17, 4734, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetExitKey();
  ShowMenuName(kMenuName);
}

// Pushes a command from the arc input's state, or tells that this build has none.
bool Push(TArc3DState& s, int32_t state, int16_t command) {
  if (!CommandBuilt(command)) {
    ShowCommandUnavailable(command);
    return false;
  }
  // Save the old state before overwriting it, or the way back is lost. When the command is not
  // built, neither field changes and the arc input continues.
  s.returnState = s.state;
  s.state = state;
  return true;
}

int16_t Show(TArc3DState& s) {
  int16_t result = 0;
  switch (s.state) {
    case kArc:
      SetViewKind(4);
      Keys();
      s.arc = TArcInputArgRec{};
      s.arc.promptTail = 91;
      // The record is cleared at each showing, so the pointer to the flag has to be set again each
      // time.
      s.arc.firstUse = &s.firstUse;
      CallCmd1037(s.arc, result);
      return result;
    // This and the next case start no input of their own: they return a command number as the
    // result.
    case kViewMenu: return kCmdView;
    case kVertical: return kCmdArcTwoPointsBuild;
    case kDivisions:
      ShowMenuName(kMenuName);
      PromptMsg(5011);
      // The question edits a copy; the shared count changes only after the answer has been clamped
      // in the step function.
      s.divisionInput = CurveDivisions();
      s.integer = TIntegerKeysArgRec{};
      CallGetIntegerKeys(0, &s.divisionInput, 4, 0, s.integer, result);
      return result;
    default: return kResultDone;
  }
}

void HeightInfo(int16_t mode) {
  ShortStr<255> t;
  MsgSet(t, 255, mode == 1 ? 5744 : 5745);
  MsgAddDis(t, 255, mode == 1 ? KernelGlobals->CurBase : KernelGlobals->CurHite);
  ShowInfoText(t);
}

void Make(const TArc3DState& s) {
  const TArc3DSettings& k = Arc3DSettings();
  // Only mode 1 takes the base height; any other value takes the top height.
  const float z = k.heightMode == 1 ? KernelGlobals->CurBase : KernelGlobals->CurHite;
  const bool turned = IsViewKindOne(CurrentViewKind());
  TEntRec e{};
  Arc3DBuild(s.centre, z, s.radius, s.start, s.end, turned ? &WorkingView().inverse : nullptr, e);
  // Set after Arc3DBuild, because that call initialises the whole entity.
  e.sol.clos = k.arcSwitch;
  // An arc that fails the test is reported and dropped before anything is stored, and the input
  // then repeats.
  if (!Arc3DValid(e)) {
    InfoMsg(5546);
    return;
  }
  // The call stands on both sides of the store, to keep the arc apart from what was stored before
  // it and what comes after.
  LyrEndLastGroup(DwgCurLayer());
  StoreNewEntity(e, Dwg()->pen);
  LyrEndLastGroup(DwgCurLayer());
}

int16_t OnKey(TArc3DState& s, int16_t key) {
  TArc3DSettings& k = Arc3DSettings();
  switch (FnKeyIndex(key)) {
    case 9: ToggleSwitchMsg(k.arcSwitch, 578, 579); break;
    case 11: k.heightMode = 1; HeightInfo(1); break;
    case 12: k.heightMode = 2; HeightInfo(2); break;
    case 14: Push(s, kVertical, kCmdArcTwoPointsBuild); break;
    case 17: s.returnState = s.state; s.state = kDivisions; break;
    case 19: Push(s, kViewMenu, kCmdView); break;
    case 20: return kResultDone;
    default: break;
  }
  return Show(s);
}

int16_t CmdArc3D(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<TArc3DState, TStatePlace::kAligned> kFrame{
      [](TArc3DState& s, void*) -> int16_t {
        s = TArc3DState{};
        s.firstUse = 1;
        s.state = kArc;
        return Show(s);
      },
      [](TArc3DState& s, void*) -> int16_t {
        switch (s.state) {
          case kArc:
            // A nonzero kind means that the input ended with a key, so the arc fields are used
            // only when it is 0.
            if (s.arc.resultKind != 0) return OnKey(s, s.arc.key);
            s.firstUse = 1;
            s.centre = s.arc.centre;
            s.radius = s.arc.radius;
            s.start = s.arc.startAngle;
            s.end = s.arc.endAngle;
            // Each arc gets an undo step of its own, so arcs drawn in one run can be taken back
            // one by one.
            UndoBeginStep();
            Make(s);
            UndoEndStep(kUndoLabel);
            return Show(s);
          case kDivisions:
            ClampCount36(s.divisionInput);
            CurveDivisions() = s.divisionInput;
            s.state = s.returnState;
            return Show(s);
          default: s.state = s.returnState; return Show(s);
        }
      },
      [](TArc3DState& s, void*) -> int16_t {
        s.state = 0;
        return kResultDone;
      },
      CmdDrawingOpen, true};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

}  // namespace

// Returns a reference, so the division question writes through it and Arc3DBuild reads the same
// count. It starts at 16.
int16_t& CurveDivisions() {
  static int16_t n = 16;
  return n;
}

TArc3DSettings& Arc3DSettings() {
  static TArc3DSettings k;
  return k;
}

// The translation to centre.x, centre.y and z is set first and the view matrix joined to it
// afterwards; swapping the two would lose the view. centre.z is not used. With a null view only
// the translation applies.
void Arc3DBuild(const TVec3& centre, float z, float radius, float start, float end, const TMat4* view,
                TEntRec& e) {
  EntInit(e, 13);
  MatrixSetTrans(e.sol.modmat, centre.x, centre.y, z);
  if (view) MatrixConcat(e.sol.modmat, *view);
  e.sol.division = CurveDivisions();
  e.sol.rad = radius;
  e.sol.bang = start;
  e.sol.eang = end;
}

// Needs a positive radius, two different angles and at least 4 divisions. Angles 0 and 90 pass, 30
// and 30 fail; a NaN radius or angle fails too, since its comparison is false.
bool Arc3DValid(const TEntRec& e) {
  return e.sol.rad > 0 && std::fabs(e.sol.eang - e.sol.bang) > 0 && e.sol.division > 3;
}

void RegisterArc3DCommand() { RegisterCommand(kCmdArc3D, CmdArc3D); }
