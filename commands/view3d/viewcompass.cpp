// The view compass, the views it sets, the isometric view and the 3D view
// menu (command 1001).
#include "commands/view3d/viewcompass.h"

#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"

// Turns clicks on a screen-fixed compass into view matrices and runs the menu around it. One
// shared state holds the placement and the marks as window fractions, which are converted to
// window coordinates when drawing or testing a click. In the menu a click passes through
// CompassHit to an angle and a tilt, then through ViewFromCompass or PerspectiveFromCompass to
// ViewApply, and the menu is shown again. The figure is drawn in exclusive-or, so code that moves
// the compass, stores a mark or switches the view kind hides it first.
void WindowBounds(float& l, float& r, float& b, float& t) {
  const TWorkingView& w = WorkingView();
  l = w.winMin.x;
  r = w.altWindow ? w.altXMax : w.winMax.x;
  b = w.winMin.y;
  t = w.winMax.y;
}

namespace {
constexpr double kPi = std::numbers::pi;
constexpr float kIsometricTilt = -0.9553166f;  // arctan sqrt 2
constexpr int kCircleSteps = 20;


// Twenty chords starting at angle 0; the last step reaches 2 pi and closes the ring. The points
// depend on centre and radius alone, so a second call with the same values retraces the same
// strokes and erases them.
void Circle(const TVec3& c, float r) {
  TVec3 prev{c.x + r, c.y, 0};
  for (int i = 1; i <= kCircleSteps; ++i) {
    const double a = 2 * kPi * i / kCircleSteps;
    const TVec3 p{float(c.x + r * std::cos(a)), float(c.y + r * std::sin(a)), 0};
    DrawRubberLine(prev, p);
    prev = p;
  }
}

void Cross(const TVec3& c, float h) {
  DrawRubberLine({c.x - h, c.y, 0}, {c.x + h, c.y, 0});
  DrawRubberLine({c.x, c.y - h, 0}, {c.x, c.y + h, 0});
}

// The mark of a view kind, following the compass from its stored offset.
bool MarkOf(int16_t kind, TVec3& mark) {
  TCompassState& s = Compass();
  const bool parallel = IsViewKindOne(kind);
  if (!parallel && kind != 3) return false;
  const TVec3& m = parallel ? s.parallelMark : s.perspMark;
  if (m.x <= 0) return false;
  const TVec3& off = parallel ? s.parallelOffset : s.perspOffset;
  const float r = parallel ? s.parallelRadius : s.perspRadius;
  // The offset scales with the compass: a mark set 0.06 from the centre at radius 0.12 sits 0.12
  // away once the radius is 0.24, still on the inner circle. A stored radius of 0 leaves the
  // offset unscaled.
  const float k = r > 0 ? s.fr / r : 1;
  mark = {s.fx + off.x * k, s.fy + off.y * k, 0};
  return true;
}

// Keeps the offset and the radius of the moment beside the mark, because MarkOf needs both to
// carry the mark along when the compass is moved or resized later.
void StoreMark(int16_t kind, const TVec3& p) {
  TCompassState& s = Compass();
  TVec3 f;
  WindowFractions(p, f);
  const bool parallel = kind != 3;
  (parallel ? s.parallelMark : s.perspMark) = f;
  (parallel ? s.parallelOffset : s.perspOffset) = TVec3{f.x - s.fx, f.y - s.fy, 0};
  (parallel ? s.parallelRadius : s.perspRadius) = s.fr;
}

// The depth step comes first because it changes both the matrix and the view's target; the matrix
// stored and the view applied must already contain that shift.
void ApplyParallel(TViewRec& v, TMat4& m) {
  DepthToLayerReference(v, m);
  ViewSetMatrix(v, m);
  ViewApply(v, true);
}

}  // namespace

TCompassState& Compass() {
  static TCompassState s;
  return s;
}

void DepthToLayerReference(TViewRec& v, TMat4& m) {
  TLyrRec l{};
  if (!Dwg() || !GetLyr(DwgCurLayer(), l)) return;
  TVec3 ref = l.refpnt;
  MatrixTransformCopy(ref, m);
  MatrixCatTrans(m, 0, 0, -ref.z);
  // These three elements are the weights of x, y and z in the transformed depth, so they give the
  // view axis in drawing coordinates. The translation just appended does not alter them.
  double d[3] = {m.m[2], m.m[6], m.m[10]};
  const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // A matrix with no usable depth axis keeps the target as it was, though the translation has
  // already been appended.
  if (n < 1e-12) return;
  for (double& c : d) c /= n;
  // t is the target's signed distance from the plane through the reference point. With the axis
  // (0, 0, 1), a target at z 5 and a reference point at z 2, t is 3 and the target drops to z 2,
  // keeping x and y.
  const double t = (double(v.target.x) - l.refpnt.x) * d[0] + (double(v.target.y) - l.refpnt.y) * d[1] +
                   (double(v.target.z) - l.refpnt.z) * d[2];
  v.target = {float(v.target.x - t * d[0]), float(v.target.y - t * d[1]), float(v.target.z - t * d[2])};
}

bool WorkingParallel(TViewRec& v, TVec3& centre) {
  if (CurrentViewKind() != 1) ViewSwitchKind(1, false);
  ViewGetWorking(v);
  v.kind = 1;
  centre = v.target;
  // A set slot flag marks a view that has not been set up yet. Otherwise the stored target stands
  // and false is returned; the centre is filled in both cases, so callers here ignore the result.
  if (!Dwg() || !ViewSlotFlag(Dwg()->viewSlotFlag, 1)) return false;
  TVec3 mn, mx;
  DwgExtents(mn, mx, centre, 0);
  v.target = centre;
  ViewTakeZoom(v);
  return true;
}

void WindowFractions(const TVec3& p, TVec3& f) {
  float l, r, b, t;
  WindowBounds(l, r, b, t);
  // A window without width or height gives 0 instead of a division by zero. In a window from 0 to
  // 200, x 35 becomes 0.175.
  f = {r > l ? (p.x - l) / (r - l) : 0, t > b ? (p.y - b) / (t - b) : 0, 0};
}

void WindowPoint(const TVec3& f, TVec3& p) {
  float l, r, b, t;
  WindowBounds(l, r, b, t);
  p = {l + (r - l) * f.x, b + (t - b) * f.y, 0};
}

void CompassGeometry(TVec3& centre, float& radius) {
  float l, r, b, t;
  WindowBounds(l, r, b, t);
  const TCompassState& s = Compass();
  centre = {l + (r - l) * s.fx, b + (t - b) * s.fy, 0};
  // The radius is measured by the window's width alone, so one value serves both directions and
  // the circle stays round in a window of any shape.
  radius = (r - l) * s.fr;
}

// Ignores its argument, since drawing and erasing are the same strokes. An erase works only while
// the placement, the window, the marks and the view kind are what they were when the figure was
// drawn.
void CompassDraw(int16_t) {
  TVec3 c;
  float r;
  CompassGeometry(c, r);
  Circle(c, r);
  Circle(c, r / 2);
  DrawRubberLine({c.x - 1.1f * r, c.y, 0}, {c.x + 1.1f * r, c.y, 0});
  DrawRubberLine({c.x, c.y - 1.1f * r, 0}, {c.x, c.y + 1.1f * r, 0});
  TVec3 f, p;
  if (MarkOf(CurrentViewKind(), f)) {
    WindowPoint(f, p);
    Cross(p, r / 10);
  }
}

void CompassShow(bool on) {
  TCompassState& s = Compass();
  // Without this test a second request to show the compass would retrace it and wipe it off the
  // screen.
  if (on == (s.shown != 0)) return;
  s.shown = on ? 1 : 0;
  if (on && Dwg()) s.colour = Dwg()->pen.color;
  CompassDraw(on ? 1 : 0);
}

bool CompassHit(const TVec3& p, float& angle, float& tilt) {
  TVec3 c;
  float r;
  CompassGeometry(c, r);
  const double g = std::sqrt(double(DistanceSquared2D(c, p)));
  // A point exactly on the outer circle counts as outside, and angle and tilt are then left
  // unwritten. A compass of radius 0 also ends here, before the division by r / 2.
  if (g >= r) return false;
  angle = tilt = 0;
  // At the centre no direction exists, so both values stay 0.
  if (g >= 1e-6) {
    angle = float(std::atan2(double(p.y) - c.y, double(p.x) - c.x));
    // Linear in the distance: with r 100, a click 25 from the centre gives 0.5 * pi/2 - pi/2 =
    // -pi/4.
    tilt = float((r / 2 - g) / (r / 2) * kPi / 2 - kPi / 2);
  }
  return true;
}

void CompassViewMatrix(const TVec3& e, float tilt, float angle, TMat4& m) {
  MatrixSetTrans(m, -e.x, -e.y, -e.z);
  // A click straight below the centre has the angle -pi/2, which makes this a full turn: the
  // drawing keeps its plan orientation and is only tilted.
  MatrixCatRotate(m, 2, float(2 * kPi - angle - kPi / 2));
  MatrixCatRotate(m, 0, tilt);
  MatrixCatTrans(m, e.x, e.y, e.z);
}

void IsometricMatrix(const TVec3& e, TMat4& m) {
  MatrixSetTrans(m, -e.x, -e.y, -e.z);
  MatrixCatRotate(m, 2, float(kPi / 4));
  MatrixCatRotate(m, 0, kIsometricTilt);
  MatrixCatTrans(m, e.x, e.y, e.z);
}

void ViewFromCompass(float tilt, float angle) {
  if (!Dwg()) return;
  TViewRec v{};
  TVec3 e;
  WorkingParallel(v, e);
  TMat4 m;
  CompassViewMatrix(e, tilt, angle, m);
  ApplyParallel(v, m);
}

void IsometricView() {
  if (!Dwg()) return;
  TViewRec v{};
  TVec3 e;
  WorkingParallel(v, e);
  TVec3 mn, mx;
  // Replaces the centre from WorkingParallel, so the turn is about the middle of the extents even
  // when the view was set up earlier with another target.
  DwgExtents(mn, mx, e, 0);
  TMat4 m;
  IsometricMatrix(e, m);
  ApplyParallel(v, m);
}

void PerspectiveFromCompass(const TVec3& T, const TVec3& E, float tilt, float angle) {
  TViewRec v{};
  if (!ViewGetSlot(v, 3)) return;
  // d3 is the true distance from eye to target and d2 its ground projection. For a target 4 away
  // and 3 below the eye they are 5 and 4, and dz is -3.
  const double d3 = std::sqrt(double(DistanceSquared3D(T, E))), d2 = std::sqrt(double(DistanceSquared2D(T, E)));
  const double dz = double(T.z) - E.z;
  float l, r, b, t;
  WindowBounds(l, r, b, t);
  const TVec3 C{(l + r) / 2, (b + t) / 2, T.z};
  const double dir = std::atan2(double(T.y) - E.y, double(T.x) - E.x);
  TMat4 m;
  MatrixSetTrans(m, -T.x, -T.y, -T.z);
  // Turning by pi/2 - dir cancels the heading from eye to target, so the compass angle counts from
  // the present line of sight and not from the drawing's x axis.
  MatrixCatRotate(m, 2, float(kPi / 2 - dir + angle));
  // The slope of the line of sight is taken out before the compass tilt is added; a level one,
  // with dz 0, contributes nothing.
  MatrixCatRotate(m, 0, float(-std::atan2(dz, d2) + tilt));
  MatrixCatTrans(m, 0, 0, float(-d3));
  TMat4 p;
  MatrixSetTrans(p, 0, 0, float(d3));
  MatrixCatPerspective(p, float(d3));
  MatrixCatTrans(p, T.x, T.y, T.z);
  // Together with the line before, this shifts by C in total, whose x and y are the middle of the
  // window.
  MatrixCatTrans(p, C.x - T.x, C.y - T.y, C.z - T.z);
  v.M1 = m;
  v.M2 = p;
  v.target = T;
  v.eye = E;
  v.viewDist = float(d3);
  v.kind = 3;
  ViewApply(v, true);
}

// Works on whichever layer is current at the call. With no drawing, or a layer that cannot be
// read, neither the layer nor `saved` changes.
void LayerSnapSwap(bool restore, uint8_t& saved) {
  TLyrRec l{};
  if (!Dwg() || !GetLyr(DwgCurLayer(), l)) return;
  if (restore) {
    l.snapgrid = saved;
  } else {
    saved = uint8_t(l.snapgrid);
    l.snapgrid = 0;
  }
  PutLyr(l);
}

// ---- The 3D view menu ---------------------------------------------------------------------

namespace {

constexpr int16_t kMenuName = -49, kPrompt = 5750, kInfoOutside = 599;
constexpr int32_t kStateMenu = 8, kStatePushed = 9, kStateEscape = 10;

// Slot, label and the command it pushes (0: an action of the menu itself).
struct TViewKey {
  int16_t slot, label, command;
};
constexpr TViewKey kKeys[] = {
    {6, 3695, 0},     {7, 4463, 1018},  {8, 4571, 1060},  {9, 4569, 1061},  {10, 4570, 1059},
    {11, 4462, 1073}, {12, 4585, 1065}, {13, 4609, 1005}, {15, 3283, 1006}, {16, 4493, 1007},
    {17, 4468, 1042}, {18, 4362, 1062}, {19, 3282, 512},
};
// The view-kind toggles: slot, label, kind, the command that defines a new one.
struct TKindKey {
  int16_t slot, label, kind, define;
};
// A key whose last value is 0 just switches the view; the others name the command that sets up a
// perspective or an oblique view still lacking one.
constexpr TKindKey kKinds[] = {{1, 4414, 0, 0}, {2, 4754, 1, 0}, {3, 4415, 3, 1073}, {4, 4380, 2, 1005}};

struct TViewMenuState {
  int32_t state, returnState;
  int16_t pendingKey;
  uint8_t savedSnap;
  TPointArgRec point;
  TEscapeArgRec escape;
};

// The view kinds in which the compass is shown and clicks on it count; in the others the menu
// removes it and ignores a point.
bool CompassKind(int16_t kind) { return IsViewKindOne(kind) || kind == 3; }

void ViewMenuKeys() {
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  const int16_t kind = CurrentViewKind();
  for (const TKindKey& k : kKinds)
    SetToggleKeyMsg(k.slot, k.label, k.kind == 1 ? IsViewKindOne(kind) : kind == k.kind, true);
  for (const TViewKey& k : kKeys) {
    SetFunctionKeyMsg(k.slot, k.label, true);
    // The key stays visible but greyed when its command is not registered; Push tests again and
    // reports it.
    if (k.command && !CommandBuilt(k.command)) SetFunctionKeyDisabled(k.slot);
  }
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
}

int16_t ShowMenu(TViewMenuState& s) {
  ViewMenuKeys();
  if (CompassKind(CurrentViewKind())) {
    LayerSnapSwap(false, s.savedSnap);
    CompassShow(true);
  } else {
    LayerSnapSwap(true, s.savedSnap);
    CompassShow(false);
  }
  PromptMsg(kPrompt);
  int16_t result = 0;
  // Starts each request with a fresh record, so the next step cannot mistake an earlier answer for
  // a new one.
  s.point = TPointArgRec{};
  CallGetPoint(5, s.point, result);
  s.point.defaultMode = 0;
  return result;
}

// A pushed command, or "not available" when this build has none.
int16_t Push(TViewMenuState& s, int16_t command) {
  if (!CommandBuilt(command)) {
    ShowCommandUnavailable(command);
    return ShowMenu(s);
  }
  CompassShow(false);
  // The step function sees this state when the pushed command has ended and shows the menu again
  // without reading the old point record.
  s.state = kStatePushed;
  return command;
}

int16_t OnPoint(TViewMenuState& s) {
  LayerSnapSwap(true, s.savedSnap);
  const int16_t kind = CurrentViewKind();
  if (!CompassKind(kind)) return ShowMenu(s);
  float angle = 0, tilt = 0;
  if (!CompassHit(s.point.point, angle, tilt)) {
    SignalAlert(4);
    InfoMsg(kInfoOutside);
    return ShowMenu(s);
  }
  // Must come before StoreMark: the old mark is part of the figure on screen and could not be
  // erased once its position is overwritten.
  CompassShow(false);
  StoreMark(kind, s.point.point);
  if (kind == 3) {
    TViewRec v{};
    // PerspectiveFromCompass adds its angle as it is, so the conversion that CompassViewMatrix
    // makes for itself is done here.
    if (ViewGetSlot(v, 3)) PerspectiveFromCompass(v.target, v.eye, tilt, float(2 * kPi - angle - kPi / 2));
  } else {
    ViewFromCompass(tilt, angle);
  }
  return ShowMenu(s);
}

int16_t OnKey(TViewMenuState& s, int16_t key) {
  const int16_t slot = FnKeyIndex(key);
  if (slot == 20) {
    CompassShow(false);
    LayerSnapSwap(true, s.savedSnap);
    return kResultDone;
  }
  for (const TKindKey& k : kKinds) {
    if (k.slot != slot) continue;
    // The slot flag is set while the view has not been set up, so the key leads to the defining
    // command first; once the view exists, the same key switches to it.
    if (k.define && Dwg() && ViewSlotFlag(Dwg()->viewSlotFlag, k.kind)) return Push(s, k.define);
    CompassShow(false);
    SetViewKind(k.kind);
    return ShowMenu(s);
  }
  if (slot == 6) {
    CompassShow(false);
    IsometricView();
    InfoMsg(5271);
    return ShowMenu(s);
  }
  // Stops the clip box key in the perspective with a message, before the table below would push
  // its command.
  if (slot == 17 && CurrentViewKind() == 3) {
    InfoMsg(5752);
    return ShowMenu(s);
  }
  for (const TViewKey& k : kKeys)
    if (k.slot == slot && k.command) return Push(s, k.command);
  // A function key without an entry only brings the menu back; it does not reach the global keys.
  if (slot > 0) return ShowMenu(s);
  // Any other key: the global keys, then the menu again.
  CompassShow(false);
  s.state = kStateEscape;
  int16_t result = 0;
  CallGlobalEscape(key, s.escape, result);
  return result;
}

}  // namespace

int16_t Cmd3DViewMenu(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TViewMenuState, TStatePlace::kAligned> kPrompts{
      [](TViewMenuState& s, void*) -> int16_t {
        // Saving and writing back at once changes nothing on the layer but gives savedSnap a real
        // value. ShowMenu restores from it straight away when the view has no compass.
        LayerSnapSwap(false, s.savedSnap);
        LayerSnapSwap(true, s.savedSnap);
        s.state = kStateMenu;
        return ShowMenu(s);
      },
      [](TViewMenuState& s) -> int16_t {
        // Back from a pushed command or a global key: the point record holds no new answer, so the
        // menu is shown and asks again.
        if (s.state != kStateMenu) {
          s.state = kStateMenu;
          return ShowMenu(s);
        }
        if (s.point.resultKind == 0) return OnPoint(s);
        return OnKey(s, s.point.keyCode);
      },
      [](TViewMenuState& s) {
        CompassShow(false);
        LayerSnapSwap(true, s.savedSnap);
        s.state = 0;
      },
      CmdDrawingOpen, false, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- Compass placement (command 1062) --------------------------------------------------------

void CompassReset() {
  // Erases at the old place while the state still describes it; the new values are then drawn
  // afresh. The marks are kept and follow through MarkOf.
  CompassShow(false);
  TCompassState& c = Compass();
  c.fx = 0.175f;
  c.fy = 0.8f;
  c.fr = 0.12f;
  CompassShow(true);
}

bool CompassPlace(const TVec3& f1, const TVec3& f2) {
  const float r = std::sqrt(DistanceSquared2D(f1, f2));
  if (r <= 0.05f) return false;
  CompassShow(false);
  TCompassState& c = Compass();
  c.fx = f1.x;
  c.fy = f1.y;
  c.fr = r;
  CompassShow(true);
  return true;
}

namespace {

constexpr int16_t kDragCompassCircle = 35;

// The compass circle about DragBase through the cursor, with a mark at the centre.
void DragCompassCircle(const TVec3& x, uint8_t) {
  const TVec3 c = DragState().DragBase;
  const double r = std::sqrt(double(DistanceSquared2D(c, x)));
  DrawMarkAt(c, -1, true);
  Circle(c, float(r));
}

// State 1 waits for the centre and state 2 for a point on the circle. p1 and p2 are window points,
// f1 and f2 the same points as fractions.
struct TCompassPlaceState {
  int32_t state;
  TVec3 p1, p2, f1, f2;
  TPointArgRec point;
};

int16_t PlaceShow(TCompassPlaceState& s) {
  ShowMenuName(-34);
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 4758, true);
  SetExitKey();
  RedrawFunctionKeys();
  CompassShow(true);
  PromptMsg(s.state == 1 ? 5558 : 5559);
  if (s.state == 2) {
    // The drag circle's centre must be in window coordinates, so it is worked out from the stored
    // fraction before the drag mode is switched on.
    WindowPoint(s.f1, DragState().DragBase);
    DragState().DragMode = kDragCompassCircle;
  }
  s.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(5, s.point, result);
  return result;
}

// The drag mode is cleared on every call.
int16_t CompassPlaceStep(TCompassPlaceState& s) {
  DragState().DragMode = 0;
  if (s.point.resultKind != 0) {
    const int16_t slot = FnKeyIndex(s.point.keyCode);
    if (slot == 1) {
      CompassReset();
      s.state = 1;
    } else if (slot == 20) {
      // The exit key goes back one step at a time: from the radius to the centre, and from the
      // centre out of the command.
      if (s.state == 1) return kResultDone;
      s.state = 1;
    }
    return PlaceShow(s);
  }
  if (s.state == 1) {
    s.p1 = s.point.point;
    WindowFractions(s.p1, s.f1);
    s.state = 2;
  } else {
    s.p2 = s.point.point;
    WindowFractions(s.p2, s.f2);
    // A radius that is too small leaves the compass where it was, and the command asks for a
    // centre again either way.
    CompassPlace(s.f1, s.f2);
    s.state = 1;
  }
  return PlaceShow(s);
}

int16_t CmdCompassPlace(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TCompassPlaceState, TStatePlace::kAligned> kPrompts{
      [](TCompassPlaceState& s, void*) -> int16_t {
        DragState().DragMode = 0;
        s.state = 1;
        return PlaceShow(s);
      },
      CompassPlaceStep, [](TCompassPlaceState&) { DragState().DragMode = 0; }, CmdDrawingOpen, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void Register3DViewMenu() {
  RegisterCommand(1062, CmdCompassPlace);
  // Ties the drag routine to the number PlaceShow puts into DragMode.
  DragPreviewSetRoutine(kDragCompassCircle, DragCompassCircle);
  // The commands it pushes answer "not available" until their units register them.
  RegisterCommand(kCmdView, Cmd3DViewMenu);
}
