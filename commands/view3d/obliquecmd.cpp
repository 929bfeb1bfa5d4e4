// The oblique view command (1005): a parallel projection with depth drawn
// slanted, either the plan turned about the drawing's centre with heights
// drawn up the screen (method 0), or the elevation along a picked line with
// its depth drawn at the oblique angle less 90 degrees (method 1).
#include "commands/view3d/obliquecmd.h"

#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"

namespace {

// Runs the prompts for the oblique view and builds its matrix. Show asks for what the current
// state needs and ObliqueStep takes the answer on the next call, passing menu keys to MenuKey and
// line points to LineStep. Method, angle and factor live in ObliqueSettings and outlast the
// command, while the picked line belongs to the command's state. Changes reach the screen through
// Apply, which calls ObliqueView; that in turn gets its matrix from ObliqueMatrix.
constexpr double kPi = std::numbers::pi;
constexpr int16_t kCmdOblique = 1005, kMenuName = -52;

enum : int32_t { kMenu = 1, kAngle = 2, kFactor = 3, kLine1 = 4, kLine2 = 5, kAngleKeep = 6, kFactorKeep = 7, kZoom = 8 };

struct TObliqueState {
  int32_t state, returnState;
  TVec3 p1, p2;
  // 1 until a line has been picked in this run of the command; until then p1 and p2 hold no line.
  uint8_t linePending;
  // Copies edited by the menu's prompts, so that ObliqueStep can compare them with the settings
  // and redraw only on a real change.
  float factorInput, angleInput;
  union {
    TPointArgRec point;
    TAngleKeysArgRec angle;
    TRealKeysArgRec real;
  } arg;
};

// The middle of the drawing window, with altXMax as its right edge while altWindow is set.
TVec3 WindowCentre() {
  const TWorkingView& w = WorkingView();
  const float r = w.altWindow ? w.altXMax : w.winMax.x;
  return {(w.winMin.x + r) / 2, (w.winMin.y + w.winMax.y) / 2, 0};
}

void Apply(const TObliqueState& s) {
  const TObliqueSettings& k = ObliqueSettings();
  ObliqueView(k.method, s.p1, s.p2, k.angle, k.factor);
}

void MenuKeys(const TObliqueState& s) {
  const TObliqueSettings& k = ObliqueSettings();
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 3710, k.method == 0, true);
  SetToggleKeyMsg(2, 3711, k.method == 1, true);
  // Key 4 picks another line, so it appears only once there is one; before that key 2 asks for the
  // first line.
  if (!s.linePending) SetFunctionKeyMsg(4, 4586, true);
  SetFunctionKeyMsg(6, 3712, true);
  SetFunctionKeyMsg(7, 3713, true);
  SetFunctionKeyMsg(19, 3282, true);
  SetExitKey();
  RedrawFunctionKeys();
}

void LineKeys() {
  ShowMenuName(464);
  ClearFunctionKeys();
  SetFunctionKeyMsg(14, 3712, true);
  SetFunctionKeyMsg(15, 3713, true);
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t Show(TObliqueState& s) {
  TObliqueSettings& k = ObliqueSettings();
  int16_t result = 0;
  s.arg.point = TPointArgRec{};
  switch (s.state) {
    case kMenu:
      MenuKeys(s);
      PromptMsg(5078);
      CallGetPoint(2, s.arg.point, result);
      return result;
    case kAngle:
    case kAngleKeep:
      ShowMenuName(kMenuName);
      PromptMsg(5079);
      // From the menu a copy is edited and compared afterwards. From the line prompts (kAngleKeep)
      // the setting itself is edited and nothing is redrawn yet; the new angle shows when the line
      // is finished. The factor below works the same way.
      CallGetAngleKeys(0, s.state == kAngle ? &s.angleInput : &k.angle, 0, s.arg.angle, result);
      return result;
    case kFactor:
    case kFactorKeep:
      ShowMenuName(kMenuName);
      PromptMsg(5080);
      CallGetRealKeys(0, 8, s.state == kFactor ? &s.factorInput : &k.factor, 0, s.arg.real, result);
      return result;
    case kLine1:
    case kLine2:
      LineKeys();
      PromptMsg(s.state == kLine1 ? 5246 : 5248);
      if (s.state == kLine2) {
        // The rubber line starts at the first point. It is set on each showing of this prompt
        // because LineStep switches it off at every answer.
        DragState().DragBase = KernelGlobals->RefPoint = s.p1;
        DragState().DragRubberLine = 1;
      }
      CallGetPoint(0, s.arg.point, result);
      return result;
    case kZoom: return 512;
    default: return kResultDone;
  }
}

int16_t MenuKey(TObliqueState& s, int16_t key) {
  TObliqueSettings& k = ObliqueSettings();
  switch (FnKeyIndex(key)) {
    case 1:
      if (k.method != 0) {
        k.method = 0;
        Apply(s);
      }
      break;
    case 2:
      // Without a line method 1 cannot be drawn, so the line is asked first and LineStep sets the
      // method when it is complete. Leaving the line early thus keeps the old method. With a line
      // already picked, the switch reuses it.
      if (s.linePending) {
        s.state = kLine1;
      } else if (k.method == 0) {
        k.method = 1;
        Apply(s);
      }
      break;
    case 4:
      if (!s.linePending) s.state = kLine1;
      break;
    case 6:
      s.returnState = s.state;
      s.angleInput = k.angle;
      s.state = kAngle;
      break;
    case 7:
      s.returnState = s.state;
      s.factorInput = k.factor;
      s.state = kFactor;
      break;
    case 19:
      s.returnState = s.state;
      s.state = kZoom;
      break;
    case 20: return kResultDone;
    default: break;
  }
  return Show(s);
}

// Handles the answers to both line prompts. Angle and factor keys come back to the same point,
// exit at the first point ends the command, exit at the second returns to the first, and other
// keys lead to the menu.
int16_t LineStep(TObliqueState& s) {
  DragState().DragRubberLine = 0;
  if (s.arg.point.resultKind != 0) {
    switch (FnKeyIndex(s.arg.point.keyCode)) {
      case 14: s.returnState = s.state; s.state = kAngleKeep; break;
      case 15: s.returnState = s.state; s.state = kFactorKeep; break;
      case 20:
        if (s.state == kLine1) return kResultDone;
        s.state = kLine1;
        break;
      default: s.state = kMenu; break;
    }
    return Show(s);
  }
  if (s.state == kLine1) {
    s.p1 = s.arg.point.point;
    s.state = kLine2;
    return Show(s);
  }
  // The limit applies to the squared distance, so it means about 0.000001 units. The first point
  // is kept and only the second is asked again.
  if (DistanceSquared2D(s.p1, s.arg.point.point) <= 1e-12f) {
    InfoMsg(599);
    return Show(s);
  }
  s.p2 = s.arg.point.point;
  // From here on the line counts as picked, and method 1 is set before Apply so that the view is
  // drawn along it.
  s.linePending = 0;
  ObliqueSettings().method = 1;
  Apply(s);
  s.state = kMenu;
  return Show(s);
}

int16_t ObliqueStep(TObliqueState& s) {
  TObliqueSettings& k = ObliqueSettings();
  switch (s.state) {
    case kMenu:
      // In the menu only keys matter; a picked point just shows the menu again.
      if (s.arg.point.resultKind != 0) return MenuKey(s, s.arg.point.keyCode);
      return Show(s);
    case kAngle:
      if (s.angleInput != k.angle) {
        k.angle = s.angleInput;
        Apply(s);
      }
      s.state = s.returnState;
      return Show(s);
    case kFactor:
      if (s.factorInput != k.factor) {
        // A factor of 0 would flatten every depth: it becomes 1.
        k.factor = s.factorInput == 0 ? 1.0f : s.factorInput;
        Apply(s);
      }
      s.state = s.returnState;
      return Show(s);
    // Nothing is applied here: the line prompts continue and draw with the new values once the
    // line is complete.
    case kAngleKeep:
    case kFactorKeep:
    case kZoom: s.state = s.returnState; return Show(s);
    case kLine1:
    case kLine2: return LineStep(s);
    default: return kResultDone;
  }
}

int16_t CmdObliqueView(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TObliqueState, TStatePlace::kAligned> kPrompts{
      [](TObliqueState& s, void*) -> int16_t {
        s.linePending = 1;
        s.state = kMenu;
        // The flag is set while the oblique view is still undefined. Method 0 is chosen then
        // because it needs no line, so there is a view to show behind the menu.
        if (ViewSlotFlag(Dwg()->viewSlotFlag, 2)) {
          ObliqueSettings().method = 0;
          Apply(s);
        }
        return Show(s);
      },
      ObliqueStep,
      [](TObliqueState& s) {
        DragState().DragRubberLine = 0;
        s.state = 0;
      },
      CmdDrawingOpen, false, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

// One record for the whole program, so the values of one run are the starting values of the next.
TObliqueSettings& ObliqueSettings() {
  static TObliqueSettings k;
  return k;
}

// Angles are in radians. In method 0 `angle` turns the plan about `centre` and p1, p2 and
// midHeight are not used; in method 1 it sets the slant of the depth instead.
void ObliqueMatrix(int16_t method, const TVec3& p1, const TVec3& p2, float angle, float factor, const TVec3& centre,
                   const TVec3& window, float midHeight, TMat4& m) {
  if (method == 0) {
    MatrixSetRotateAbout(m, centre, 2, angle);
    // The slant direction is fixed at 90 degrees, straight up the screen, whatever the plan's own
    // turn.
    MatrixCatOblique(m, float(kPi / 2), factor);
    MatrixCatTrans(m, -(centre.x - window.x), -(centre.y - window.y), -(centre.z - window.z));
    return;
  }
  // The line's start at middle height is the point that goes to the window's centre: with base 0
  // and top 96 that is a height of 48.
  const TVec3 c{p1.x, p1.y, midHeight};
  const double a = kPi / 2 - std::atan2(double(p2.y) - p1.y, double(p2.x) - p1.x);
  MatrixSetTrans(m, -c.x, -c.y, -c.z);
  MatrixCatRotate(m, 2, float(a));
  MatrixCatRotate(m, 0, float(-kPi / 2));
  MatrixCatTrans(m, c.x, c.y, c.z);
  // Together with the move before it this shifts the origin to `window`, so the line's start ends
  // up there.
  MatrixCatTrans(m, -(c.x - window.x), -(c.y - window.y), -(c.z - window.z));
  // An angle of 135 degrees gives a slant direction of 45 degrees, up and to the right; 90 degrees
  // gives 0, straight to the right.
  MatrixCatOblique(m, float(angle - kPi / 2), factor);
}

void ObliqueView(int16_t method, const TVec3& p1, const TVec3& p2, float angle, float factor) {
  if (!Dwg()) return;
  // Read before the switch of view below, so that it tells whether the slot was undefined on
  // entry.
  const bool undefined = ViewSlotFlag(Dwg()->viewSlotFlag, 2) != 0;
  if (CurrentViewKind() != 2) ViewSwitchKind(2, false);
  TViewRec v{};
  ViewGetWorking(v);
  v.kind = 2;
  // The zoom is taken over only for a first oblique view; a later call keeps the zoom the view
  // already has.
  if (undefined) ViewTakeZoom(v);
  TVec3 mn, mx, c;
  DwgExtents(mn, mx, c, 0);
  // The centre of the drawing's extents becomes the view's target and, in method 0, also the point
  // the plan turns about.
  v.target = c;
  TMat4 m;
  ObliqueMatrix(method, p1, p2, angle, factor, c, WindowCentre(), (KernelGlobals->CurBase + KernelGlobals->CurHite) / 2,
                m);
  ViewSetMatrix(v, m);
  ViewApply(v, true);
}

void RegisterObliqueViewCommand() { RegisterCommand(kCmdOblique, CmdObliqueView); }
