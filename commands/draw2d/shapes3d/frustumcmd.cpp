// The cone frustum command (1019): the base circle or arc from the arc
// input, the centre of the top face (above the base centre when the
// vertical switch is on) and a point on the top rim; the frustum lies
// between the drawing's base height and top height.
#include "commands/draw2d/shapes3d/frustumcmd.h"

#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/shapes3d/arc3dcmd.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/shapes3d/skewboxcmd.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Runs the construction as a resumable state machine: the three handlers in CmdConeFrustum start
// it, resume it with an answer and end it. Show issues the request that belongs to the current
// state; the resume handler reads the answer from the state record, moves the state on and calls
// Show again. The answers collect as centre, offset, angles and two radii, which Make turns into
// one stored entity through FrustumBuild and FrustumValid. The vertical switch and the division
// count are shared with other commands, so a change made here shows there too. After a frustum the
// machine returns to its first state and asks for the next base.
constexpr int16_t kCmdFrustum = 1019, kDragFrustumTop = 24, kMenuName = -43, kUndoLabel = 4371;

enum : int32_t { kBase = 1, kTopCentre = 2, kTopRim = 3, kViewMenu = 4, kDivisions = 5, kEscape = 6 };

struct TPreview {
  TVec3 top;
  float start, end;
};
// Points into the running command's state record, so it must not outlive that record. Show sets it
// for the rim prompt and ClearDrag resets it as soon as the pick returns; while it is null the
// drag routine draws nothing.
TPreview* gPreview = nullptr;

// returnState is the state to resume after the view menu, the division prompt or an escaped key.
// The requests share the storage of arg, so an answer has to be read before the next request
// overwrites it. The z of offset stays 0 here, because Make supplies the height.
struct TFrustumState {
  int32_t state, returnState;
  uint8_t firstUse, outline;
  TVec3 centre, top, offset;
  float topRadius, baseRadius, start, end;
  int16_t divisionInput;
  TPreview preview;
  TArcInputArgRec arc;
  union {
    TPointArgRec point;
    TIntegerKeysArgRec integer;
    TEscapeArgRec escape;
  } arg;
};

// The arc from start to end about c (plan), as XOR lines of the division count.
void RubberArc(const TVec3& c, float r, float start, float end) {
  FixAngs(start, end);
  AngRangeFix(start, end);
  // At least one division keeps the step below finite. With 12 divisions the step is 30 degrees,
  // so an arc from 0 to 75 degrees gets lines ending at 30, 60 and, by the closing line, 75.
  const int n = CurveDivisions() < 1 ? 1 : CurveDivisions();
  const double step = 2 * std::numbers::pi / n;
  const auto at = [&](double a) { return TVec3{float(c.x + r * std::cos(a)), float(c.y + r * std::sin(a)), c.z}; };
  TVec3 prev = at(start);
  // A step that lands within 1e-9 of the end is left to the closing line, which avoids an extra
  // line of almost no length.
  for (double a = start + step; a < end - 1e-9; a += step) {
    const TVec3 p = at(a);
    DrawRubberLine(prev, p);
    prev = p;
  }
  DrawRubberLine(prev, at(end));
}

// Takes the radius as the plan distance from the top centre to the cursor, the same measure the
// final pick uses, so the preview matches the result.
void DragFrustumTop(const TVec3& x, uint8_t) {
  if (!gPreview) return;
  const TPreview& p = *gPreview;
  RubberArc(p.top, std::sqrt(DistanceSquared2D(p.top, x)), p.start, p.end);
}

// The base circle or arc as a 3D arc entity at its centre, drawn (mode 1) or
// erased (mode 0) once each.
void OutlineDraw(TFrustumState& s, int16_t mode) {
  // AskPoint comes here each time a prompt is shown again, after a key or a sub-command, so the
  // flag has to change together with the drawing.
  if ((mode != 0) == (s.outline != 0)) return;
  s.outline = mode != 0 ? 1 : 0;
  TEntRec e{};
  EntInit(e, 13);
  MatrixSetTrans(e.sol.modmat, s.centre.x, s.centre.y, KernelGlobals->CurBase);
  e.sol.rad = s.baseRadius;
  e.sol.bang = s.start;
  e.sol.eang = s.end;
  FixAngs(e.sol.bang, e.sol.eang);
  AngRangeFix(e.sol.bang, e.sol.eang);
  e.sol.division = CurveDivisions();
  DrawEntPlain(e, mode);
}

void ClearDrag() {
  TDragState& d = DragState();
  d.DragMode = 0;
  d.DragRubberLine = 0;
  gPreview = nullptr;
}

// The slot numbers here and the key codes in OnKey are two views of the same keys: slot 9 is
// kKeyF1 + 8, slot 17 is kKeyShiftF1 + 6. A key that moves has to move in both places.
void Keys() {
  const TFrustumSettings& k = FrustumSettings();
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  SetToggleKeyMsg(9, 4733, k.closed != 0, true);
  SetToggleKeyMsg(10, 4412, SkewBoxSettings().vertical != 0, true);
  SetFunctionKeyMsg(17, 4734, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetExitKey();
}

int16_t AskPoint(TFrustumState& s, int16_t prompt) {
  if (!IsViewKindOne(CurrentViewKind()) && CurrentViewKind() != 0) SetViewKind(4);
  OutlineDraw(s, 1);
  Keys();
  RedrawFunctionKeys();
  PromptMsg(prompt);
  s.arg.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(4, s.arg.point, result);
  s.arg.point.defaultMode = 0;
  return result;
}

int16_t Show(TFrustumState& s) {
  TDragState& d = DragState();
  int16_t result = 0;
  switch (s.state) {
    case kBase:
      Keys();
      s.arc = TArcInputArgRec{};
      s.arc.promptTail = 213;
      s.arc.firstUse = &s.firstUse;
      CallCmd1037(s.arc, result);
      return result;
    case kTopCentre:
      d.DragRubberLine = 1;
      d.DragBase = s.centre;
      return AskPoint(s, 5113);
    case kTopRim:
      d.DragBase = s.top;
      d.DragRubberLine = 1;
      s.preview = TPreview{s.top, s.start, s.end};
      gPreview = &s.preview;
      d.DragMode = -kDragFrustumTop;
      return AskPoint(s, 5327);
    // Returning a command number hands control to that command; on return the resume handler finds
    // kViewMenu and puts returnState back.
    case kViewMenu: return kCmdView;
    case kDivisions:
      ShowMenuName(kMenuName);
      PromptMsg(5011);
      // The prompt edits a copy, so the shared count changes only after the resume handler has
      // clamped the value.
      s.divisionInput = CurveDivisions();
      CallGetIntegerKeys(0, &s.divisionInput, 4, 0, s.arg.integer, result);
      return result;
    case kEscape:
      CallGlobalEscape(s.arg.escape.key, s.arg.escape, result);
      return result;
    default: return kResultDone;
  }
}

void Make(TFrustumState& s) {
  const TFrustumSettings& k = FrustumSettings();
  TEntRec e{};
  // The height is the difference of the two drawing heights at this moment: base 2 and top 5 give
  // an offset z of 3.
  FrustumBuild(s.centre, KernelGlobals->CurBase,
               {s.offset.x, s.offset.y, KernelGlobals->CurHite - KernelGlobals->CurBase}, s.baseRadius, s.topRadius,
               s.start, s.end, e);
  e.sol.division = CurveDivisions();
  e.sol.clos = k.closed;
  // The turn into the working view's plane has to follow FrustumBuild, which sets the matrix to
  // the base position first.
  if (IsViewKindOne(CurrentViewKind())) MatrixConcat(e.sol.modmat, WorkingView().inverse);
  // A rim picked on the top centre gives a top radius of 0 and ends here with a message; nothing
  // is stored.
  if (!FrustumValid(e)) {
    OutlineDraw(s, 0);
    InfoMsg(5563);
    SignalAlert(4);
    return;
  }
  LyrEndLastGroup(DwgCurLayer());
  if (!StoreNewEntity(e, Dwg()->pen)) OutlineDraw(s, 0);
  LyrEndLastGroup(DwgCurLayer());
}

int16_t OnKey(TFrustumState& s, int16_t key) {
  TFrustumSettings& k = FrustumSettings();
  switch (key) {
    case kKeyF1 + 8: ToggleInfoMsg(k.closed, 5459, 5460); break;
    case kKeyF1 + 9:
      ToggleInfoMsg(SkewBoxSettings().vertical, 5081, 5082);
      // With the switch on, the pending top centre is already known, so the prompt is skipped. In
      // the other states the new setting first counts when the next arc arrives.
      if (SkewBoxSettings().vertical && s.state == kTopCentre) {
        s.top = s.centre;
        s.offset = {};
        s.state = kTopRim;
      }
      break;
    case kKeyShiftF1 + 6: s.returnState = s.state; s.state = kDivisions; break;
    case kKeyShiftF1 + 8: s.returnState = s.state; s.state = kViewMenu; break;
    // Backs out in two stages: from a later prompt to a new base, and from the base prompt out of
    // the command.
    case kKeyShiftF10:
      OutlineDraw(s, 0);
      if (s.state == kBase) return kResultDone;
      s.state = kBase;
      break;
    default:
      // Other keys go to the global escape handling and the prompt then resumes. A function key
      // without a case just shows the prompt again.
      if (!IsFnKey(key)) {
        s.returnState = s.state;
        s.arg.escape.key = key;
        s.state = kEscape;
      }
      break;
  }
  return Show(s);
}

int16_t OnArc(TFrustumState& s) {
  // A nonzero kind means the arc input ended with a key, so its geometry must not be read.
  if (s.arc.resultKind != 0) return OnKey(s, s.arc.key);
  s.firstUse = 1;
  s.centre = s.arc.centre;
  s.baseRadius = s.arc.radius;
  s.start = s.arc.startAngle;
  s.end = s.arc.endAngle;
  s.top = s.centre;
  s.offset = {};
  if (SkewBoxSettings().vertical) {
    KernelGlobals->RefPoint = s.centre;
    s.state = kTopRim;
  } else {
    s.state = kTopCentre;
  }
  return Show(s);
}

int16_t CmdConeFrustum(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<TFrustumState, TStatePlace::kAligned> kFrame{
      [](TFrustumState& s, void*) -> int16_t {
        s = TFrustumState{};
        s.firstUse = 1;
        s.state = kBase;
        return Show(s);
      },
      [](TFrustumState& s, void*) -> int16_t {
        switch (s.state) {
          case kBase: return OnArc(s);
          case kViewMenu:
          case kEscape: s.state = s.returnState; return Show(s);
          case kDivisions:
            ClampCount36(s.divisionInput);
            CurveDivisions() = s.divisionInput;
            s.state = s.returnState;
            return Show(s);
          default: break;
        }
        // Both point prompts switch on drag feedback, so it is dropped before a key or a point can
        // change the state.
        ClearDrag();
        if (s.arg.point.resultKind != 0) return OnKey(s, s.arg.point.keyCode);
        const TVec3 p = s.arg.point.point;
        if (s.state == kTopCentre) {
          s.top = p;
          s.offset = {p.x - s.centre.x, p.y - s.centre.y, 0};
          KernelGlobals->RefPoint = p;
          s.state = kTopRim;
          return Show(s);
        }
        // Only the plan distance counts: a top centre at (0, 0) and a pick at (3, 4) give a radius
        // of 5.
        s.topRadius = std::sqrt(DistanceSquared2D(s.top, p));
        // The outline is erased while the state still holds the base it was drawn from, before the
        // next arc replaces it.
        OutlineDraw(s, 0);
        UndoBeginStep();
        Make(s);
        UndoEndStep(kUndoLabel);
        s.state = kBase;
        return Show(s);
      },
      [](TFrustumState& s, void*) -> int16_t {
        ClearDrag();
        OutlineDraw(s, 0);
        s.state = 0;
        return kResultDone;
      },
      CmdDrawingOpen, true};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

}  // namespace

TFrustumSettings& FrustumSettings() {
  static TFrustumSettings k;
  return k;
}

void FrustumBuild(const TVec3& centre, float base, const TVec3& offset, float baseRadius, float topRadius,
                  float start, float end, TEntRec& e) {
  EntInit(e, 24);
  MatrixSetTrans(e.sol.modmat, centre.x, centre.y, base);
  e.sol.bang = start;
  e.sol.eang = end;
  e.sol.rad1 = baseRadius;
  e.sol.rad2 = topRadius;
  e.sol.cent = offset;
  // Since equal angles become a full circle here, FrustumValid does not refuse a full cone for an
  // empty range.
  FixAngs(e.sol.bang, e.sol.eang);
  AngRangeFix(e.sol.bang, e.sol.eang);
}

bool FrustumValid(const TEntRec& e) {
  return e.kind == 24 && e.sol.rad1 > 0 && e.sol.rad2 > 0 && std::fabs(e.sol.eang - e.sol.bang) > 0;
}

void RegisterConeFrustumCommand() {
  RegisterCommand(kCmdFrustum, CmdConeFrustum);
  // The number must be the one Show puts, negated, into DragMode, or the rim preview would not
  // reach this routine.
  DragPreviewSetRoutine(kDragFrustumTop, DragFrustumTop);
}
