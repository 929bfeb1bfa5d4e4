// The plane and slab command (1015). Each mode asks its points, previews
// the face while the last one is picked (drag mode 22), builds the face in
// one undo step, reports perimeter and area and starts the next face of the
// same mode. The far edge goes to the top height or rises by a typed slope.
#include "commands/draw2d/shapes3d/planecmd.h"

#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/shapes3d/skewboxcmd.h"
#include "kernel/base/angletext.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/dblinks.h"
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
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/le.h"

namespace {

// Builds flat faces and slabs from picked points with a state machine driven by the kModes table:
// a state number stands for both a construction mode and the point it waits for. AskPoint prompts
// for that point, the resume handler passes the answer to OnPoint or OnKey, and after the last
// point Make turns the picks into corners, then into an entity, and stores it. Sub-commands for
// the height, the slope, the view and escaped keys leave through their own states and come back
// through returnState. The temporary marks depend on the current state and points, so they are
// erased before either changes. The geometry functions at the end use no command state; preview,
// shape check and construction share them.
constexpr int16_t kCmdPlane = 1015, kDragPlane = 22;
constexpr float kPi = std::numbers::pi_v<float>, kDeg = kPi / 180;
constexpr int16_t kKeyEnter = 13;

// Own labels of the slab keys F9 and F10 (4750 and 4751 hold picture messages).
constexpr int16_t kLabelThickVertical = 8402, kLabelThickNormal = 8403;
constexpr int16_t kInfoSlope = 2450, kInfoRise = 2259, kInfoRestart = 2473;

// These numbers lie in the gaps of the construction states, which take 3 to 20 and 25 to 27.
// ModeOf tells the two groups apart by range alone, so a new value must not fall inside a row of
// kModes.
enum : int32_t { kViewMenu = 21, kEscape = 22, kHeight = 24, kSlope = 30 };

// One construction mode: its first state, points, prompts (+ 5000), menu
// name, undo label and the preview of its last point (2 parallelogram, 3
// symmetric trapezoid, 1 two lines to the cursor; 0 none).
struct TModeRow {
  int32_t first;
  int points;
  int16_t prompt[4];
  int16_t menu, label;
  int32_t preview;
};
// The row index is the mode number. Row 2 starts at state 9 with four points, so states 9 to 12
// belong to it and state 12 shows prompt 5062. Marks lists state numbers literally and must follow
// a change of the first states or point counts.
constexpr TModeRow kModes[7] = {
    {3, 3, {59, 60, 61}, -71, 4399, 2},      {6, 3, {59, 60, 61}, -72, 4400, 3},
    {9, 4, {59, 60, 61, 62}, -78, 4406, 1},  {13, 3, {59, 60, 61}, -73, 4401, 1},
    {16, 3, {61, 62, 59}, -74, 4402, 1},     {19, 2, {68, 69}, -76, 4404, 0},
    {25, 3, {605, 606, 607}, -77, 4405, 0},
};

struct TPreview {
  uint8_t rising;
  float slope;
  int32_t kind;
  TVec3 p1, p2, p3;
};
// Refers to the preview inside the running command's state record; ClearDrag must reset it before
// that record goes away.
TPreview* gPreview = nullptr;

// The picks stand in p in the order of their index within the mode. slopeInput and heightInput
// receive typed values, so a value that isn't accepted leaves the slope and the shared height as
// they were.
struct TPlaneState {
  uint8_t savedAngleSwitch, rising, viewTransform;
  float rise, slope, width;
  int32_t state, returnState;
  TVec3 p[4];
  int32_t count;
  float slopeInput, heightInput;
  TPreview preview;
  union {
    TPointArgRec point;
    TGetLengthKeysArgs length;
    TAngleKeysArgRec angle;
    TEscapeArgRec escape;
  } arg;
};

TVec3 Add(const TVec3& a, const TVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TVec3 Sub(const TVec3& a, const TVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float PlanDist(const TVec3& a, const TVec3& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The mode whose states include s, and the index of its point; -1 for the
// states of the sub-commands.
int ModeOf(int32_t s, int* index = nullptr) {
  for (int m = 0; m < 7; ++m)
    if (s >= kModes[m].first && s < kModes[m].first + kModes[m].points) {
      if (index) *index = int(s - kModes[m].first);
      return m;
    }
  return -1;
}

float Base() { return KernelGlobals->CurBase; }
float Top() { return KernelGlobals->CurHite; }

// Reads the drawing heights and the shared box height at the moment of building, so a change made
// between two picks still counts.
TPlaneHeights Heights(const TPlaneState& s) {
  TPlaneHeights h;
  h.base = Base();
  h.top = Top();
  h.rising = s.rising;
  h.slope = s.slope;
  h.height = SkewBoxSettings().boxHeight;
  return h;
}

void AddAngle(ShortStr<255>& t, float a) {
  ShortStr<255> x;
  // The sign is written separately because the formatter gets only the magnitude.
  if (a < 0) MsgAddStr(t, 255, "-");
  FormatAngle(x, 255, true, true, std::fabs(a));
  MsgAddStr(t, 255, x.view());
}

void SlopeInfo(float slope) {
  ShortStr<255> t;
  MsgSet(t, 255, kInfoSlope);
  AddAngle(t, slope);
  ShowInfoText(t);
}

// The slope of the face through P1, P2 (base height) and C (top height), or
// in rising mode 0 the stored slope and the rise it gives C.
void DragPlaneInfo(const TPreview& p, const TVec3& c) {
  ShortStr<255> t;
  float slope = p.slope;
  if (p.rising) {
    // The drawing heights are put on the plan points, and the angle between the face normal and
    // the vertical is the slope. With P1 (0, 0), P2 (1, 0), C (0, 3), base 0 and top 3 the normal
    // is (0, -3, 3), which gives 45 degrees. The absolute value makes the side of the pick
    // irrelevant, and a face without area shows 0.
    const TVec3 a{p.p1.x, p.p1.y, Base()}, b{p.p2.x, p.p2.y, Base()}, q{c.x, c.y, Top()};
    TVec3 n;
    CrossProd(a, b, q, n);
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    slope = len > 0 ? std::acos(std::fabs(n.z) / len) : 0;
  } else {
    MsgSet(t, 255, kInfoRise);
    MsgAddDisSigned(t, 255, true, PlaneRise(p.p1, p.p2, c, p.slope));
    MsgAddStr(t, 255, " ");
  }
  MsgAdd(t, 255, kInfoSlope);
  AddAngle(t, slope);
  ShowInfoText(t);
}

void DragPlane(const TVec3& c, uint8_t) {
  if (!gPreview) return;
  const TPreview& p = *gPreview;
  switch (p.kind) {
    case 1:
      DrawRubberLine(p.p1, c);
      DrawRubberLine(p.p2, c);
      break;
    case 2: {
      // The corner opposite P1 completes the parallelogram: P1 (0, 0), P2 (4, 0) and C (1, 2) give
      // (5, 2).
      const TVec3 f = Sub(Add(p.p2, c), p.p1);
      DrawRubberLine(p.p2, f);
      DrawRubberLine(c, f);
      DrawRubberLine(p.p1, c);
      break;
    }
    case 3: {
      const TVec3 f = PlaneMirror(p.p1, p.p2, c);
      DrawRubberLine(p.p2, f);
      DrawRubberLine(f, c);
      DrawRubberLine(p.p1, c);
      break;
    }
    case 4: {
      TVec3 x;
      // For a moment the cursor may make the leg parallel to the base; the lines then go to P1 so
      // that there is still something to draw.
      if (!PlaneTrapezoidCorner(p.p1, p.p2, p.p3, c, x)) x = p.p1;
      DrawRubberLine(p.p3, x);
      DrawRubberLine(p.p2, x);
      // No rise or slope is shown here, as the third point has already settled both.
      return;
    }
    default: return;
  }
  DragPlaneInfo(p, c);
}

// Mode 1 draws and mode 0 erases what belongs to the current state. A caller that changes the
// state or the points first would leave old marks on the screen.
void Marks(const TPlaneState& s, int16_t mode) {
  switch (s.state) {
    case 5: case 8: case 11: case 15: case 18: DrawLineDefault(s.p[0], s.p[1], mode); break;
    case 12:
      DrawLineDefault(s.p[0], s.p[1], mode);
      DrawLineDefault(s.p[0], s.p[2], mode);
      break;
    case 26: DrawMarkAt(s.p[0], mode, false); break;
    case 27:
      DrawMarkAt(s.p[0], mode, false);
      DrawMarkAt(s.p[1], mode, false);
      break;
    default: break;
  }
}

// The conditions match those in OnKey: thickness directions for slabs only, the height for slabs
// and the strip mode, rising or slope for modes 0 to 4. Change them together, or a shown key would
// do nothing.
void Keys(const TPlaneState& s) {
  const TPlaneSettings& k = PlaneSettings();
  ClearFunctionKeys();
  for (int16_t m = 0; m < 7; ++m) SetToggleKeyMsg(int16_t(m + 1), kModes[m].label, k.mode == m, true);
  const bool slabs = PlaneSurfaceKind() == 2;
  if (slabs) {
    SetToggleKeyMsg(9, kLabelThickVertical, k.thickDir == 0, true);
    SetToggleKeyMsg(10, kLabelThickNormal, k.thickDir == 1, true);
  }
  if (slabs || k.mode == 5) SetFunctionKeyMsg(12, 4708, true);
  if (k.mode <= 4) {
    SetToggleKeyMsg(14, 4498, s.rising == 1, true);
    SetToggleKeyMsg(15, 4266, s.rising == 0, true);
  }
  SetFunctionKeyMsg(19, 4377, true);
  SetExitKey();
  RedrawFunctionKeys();
}

void ClearDrag() {
  TDragState& d = DragState();
  d.DragMode = 0;
  d.DragRubberLine = 0;
  gPreview = nullptr;
}

int16_t AskPoint(TPlaneState& s) {
  int index = 0;
  // The result is used as a table index without a test, so the state must belong to a mode; Show
  // checks this first.
  const int m = ModeOf(s.state, &index);
  const TModeRow& row = kModes[m];
  // Points are picked in the plan or a parallel view: an oblique view or the
  // perspective goes back to the kind before it.
  const int16_t kind = CurrentViewKind();
  if (kind == 2 || kind == 3) SetViewKind(4);
  Keys(s);
  Marks(s, 1);
  ShowMenuName(row.menu);
  PromptMsg(int16_t(5000 + row.prompt[index]));
  TDragState& d = DragState();
  int32_t preview = 0;
  if (index == row.points - 1) preview = row.preview;
  // Mode 2 previews two of its points: plain lines to the cursor for the third, the finished
  // trapezoid for the fourth.
  if (m == 2 && index == 2) preview = 1;
  if (m == 2 && index == 3) preview = 4;
  if (index > 0 && m != 6) {
    // The fourth point of mode 2 is dragged from the third; the other points are dragged from the
    // first.
    d.DragBase = KernelGlobals->RefPoint = m == 2 && index == 3 ? s.p[2] : s.p[0];
    if (preview) {
      // Copies the settings for this prompt. A key that changes them leads back here, which fills
      // the copy again.
      s.preview = TPreview{s.rising, s.rising ? 0.f : s.slope, preview, s.p[0], s.p[1], s.p[2]};
      gPreview = &s.preview;
      d.DragMode = -kDragPlane;
    } else {
      d.DragRubberLine = 1;
    }
  }
  s.arg.point = TPointArgRec{};
  int16_t result = 0;
  // Mode 6 keeps the heights of its points, so it prefers the coordinate input and falls back to
  // the plain point request when that command isn't built.
  if (m == 6 && CommandBuilt(kCmdCoordInput)) CallCoordInput(s.arg.point, result);
  else CallGetPoint(4, s.arg.point, result);
  if (preview) s.arg.point.defaultMode = 0;
  return result;
}

int16_t Show(TPlaneState& s) {
  int16_t result = 0;
  switch (s.state) {
    case kViewMenu: return kCmdView;
    case kEscape:
      CallGlobalEscape(s.arg.point.keyCode, s.arg.escape, result);
      return result;
    case kHeight:
      s.heightInput = SkewBoxSettings().boxHeight;
      CallGetLengthKeys(5177, &s.heightInput, 0, s.arg.length, result);
      return result;
    case kSlope:
      s.slopeInput = s.slope;
      CallGetAngleKeys(6183, &s.slopeInput, 1, s.arg.angle, result);
      return result;
    default:
      // State 0, left by the end handler, belongs to no mode and so finishes the command here.
      if (ModeOf(s.state) < 0) return kResultDone;
      return AskPoint(s);
  }
}

// Stores the face of the picked points in one undo step.
void Make(TPlaneState& s) {
  const TPlaneSettings& k = PlaneSettings();
  const int m = k.mode;
  TVec3 c[4];
  const int n = PlaneCorners(int16_t(m), s.p, Heights(s), c);
  // Leaves before the undo step is opened, so a shape that can't be built adds no empty step.
  if (n == 0) return;
  UndoBeginStep();
  TEntRec e{};
  PlaneEntity(c, n, PlaneSurfaceKind(), k.thickDir, SkewBoxSettings().boxHeight, e);
  if (IsViewKindOne(CurrentViewKind()) && s.viewTransform) {
    for (int i = 0; i < n; ++i) MatrixTransformCopy(e.ply.poly[i], WorkingView().inverse);
    // For slabs the thickness is stored as a point, not as a direction, so it needs the same
    // transformation as the corners.
    MatrixTransformCopy(e.ply.thick, WorkingView().inverse);
  }
  s.viewTransform = 1;
  LyrEndLastGroup(DwgCurLayer());
  // The link has to be in the record before EntAdd stores it.
  if (DbLinkAuto()) EntApplyCurrentDbLink(e);
  // Measuring, drawing and the undo note depend on a stored entity. A failed add is reported, and
  // the undo step is still closed below to match its beginning.
  if (EntAdd(e, Dwg()->pen, DwgCurLayer())) {
    float perimeter = 0, area = 0;
    PolygonPerimeter(e, perimeter, false);
    EntPolygonArea(e, area, false);
    ShortStr<255> t;
    MsgSet(t, 255, 483);
    MsgAddDis(t, 255, perimeter);
    MsgAdd(t, 255, 6153);
    MsgAddArea(t, 255, area);
    ShowInfoText(t);
    DrawEnt(e, 1, 0);
    UndoNoteAdded(e);
  } else {
    ReportAddFailed();
  }
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kModes[m].label);
}

void SetMode(TPlaneState& s, int16_t mode, bool force) {
  TPlaneSettings& k = PlaneSettings();
  // Choosing the active mode again keeps the points picked so far. The start of the command forces
  // the call, because the stored mode would otherwise equal the new one and no state would be set.
  if (!force && mode == k.mode) return;
  Marks(s, 0);
  k.mode = mode;
  s.state = kModes[mode].first;
  s.viewTransform = mode == 6 ? 0 : 1;
}

int16_t OnKey(TPlaneState& s, int16_t key) {
  TPlaneSettings& k = PlaneSettings();
  const bool slabs = PlaneSurfaceKind() == 2;
  const int slot = FnKeyIndex(key);
  switch (slot) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: SetMode(s, int16_t(slot - 1), false); break;
    case 9:
    case 10:
      // A key that isn't offered at the moment can still be pressed; it changes nothing and the
      // prompt is shown again.
      if (!slabs) break;
      k.thickDir = slot == 9 ? 0 : 1;
      InfoMsg(slot == 9 ? 5411 : 5421);
      break;
    case 12:
      if (!slabs && k.mode != 5) break;
      s.returnState = s.state;
      s.state = kHeight;
      break;
    case 14:
      if (k.mode > 4) break;
      s.rising = 1;
      break;
    // Switches to slope mode at once and then asks for the angle, so leaving the prompt without
    // accepting a value keeps the slope mode with the old angle.
    case 15:
      if (k.mode > 4) break;
      s.rising = 0;
      s.returnState = s.state;
      s.state = kSlope;
      break;
    case 19:
      s.returnState = s.state;
      s.state = kViewMenu;
      break;
    case 20:
      // At the first point this key ends the command; later it drops the picks and restarts the
      // same mode.
      if (s.state == kModes[k.mode].first) return kResultDone;
      InfoMsg(kInfoRestart);
      Marks(s, 0);
      s.state = kModes[k.mode].first;
      break;
    default:
      if (slot < 0) {
        s.returnState = s.state;
        s.state = kEscape;
      }
      break;
  }
  return Show(s);
}

// A point of the current mode: stored, checked, and the face made after the last one.
void OnPoint(TPlaneState& s, const TVec3& p) {
  int index = 0;
  const int m = ModeOf(s.state, &index);
  // Two points at the same plan place give no edge direction for the later geometry. The point
  // isn't stored and the state stays, so the same prompt comes again.
  if (index == 1 && PlanDist(s.p[0], p) < 1e-6f) {
    SignalAlert(1);
    return;
  }
  s.p[index] = p;
  if (index < kModes[m].points - 1) {
    // Works because the states of one mode are consecutive.
    ++s.state;
    return;
  }
  // Checks the shape before Make while the state still waits for the last point. A refusal
  // therefore keeps the earlier picks and asks only for this point again.
  if (m == 1 || m == 2) {
    TVec3 corner;
    const bool found = m == 1 ? (corner = PlaneMirror(s.p[0], s.p[1], s.p[2]), true)
                              : PlaneTrapezoidCorner(s.p[0], s.p[1], s.p[2], s.p[3], corner);
    if (!found || PlaneBadShape(s.p[0], s.p[1], s.p[2], corner, s.rising)) {
      if (m == 2) SignalAlert(4);
      return;
    }
  }
  Marks(s, 0);
  Make(s);
  s.state = kModes[m].first;
}

int16_t CmdPlane(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<TPlaneState, TStatePlace::kAligned> kFrame{
      [](TPlaneState& s, void*) -> int16_t {
        s = TPlaneState{};
        s.rising = 1;
        s.viewTransform = 1;
        const int16_t m = PlaneSettings().mode;
        // The mode indexes kModes, so a stored value outside 0 to 6 ends the command before any
        // lookup.
        if (m < 0 || m > 6) return kResultDone;
        SetMode(s, m, true);
        return Show(s);
      },
      [](TPlaneState& s, void*) -> int16_t {
        switch (s.state) {
          case kViewMenu:
          case kEscape: s.state = s.returnState; return Show(s);
          case kHeight:
            // A typed height of practically zero is ignored and the old one stays. Negative
            // heights pass, since only the magnitude is tested.
            if (std::fabs(s.heightInput) > 1e-6f) SkewBoxSettings().boxHeight = s.heightInput;
            s.state = s.returnState;
            return Show(s);
          case kSlope:
            // Only Enter accepts the typed angle; with another key the old slope stays and is the
            // one reported.
            if (s.arg.angle.key == kKeyEnter) s.slope = PlaneClampSlope(s.slopeInput);
            SlopeInfo(s.slope);
            s.state = s.returnState;
            return Show(s);
          default: break;
        }
        // Drag feedback and marks go first, because both the key and the point branch may change
        // the state they were drawn for.
        ClearDrag();
        Marks(s, 0);
        if (s.arg.point.resultKind != 0) return OnKey(s, s.arg.point.keyCode);
        OnPoint(s, s.arg.point.point);
        return Show(s);
      },
      [](TPlaneState& s, void*) -> int16_t {
        Marks(s, 0);
        ClearDrag();
        s.state = 0;
        return kResultDone;
      },
      CmdDrawingOpen, true};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

}  // namespace

TPlaneSettings& PlaneSettings() {
  static TPlaneSettings k;
  return k;
}

// Without an open drawing the answer is 1, plain faces.
int16_t PlaneSurfaceKind() { return Dwg() && GetLeI16(Dwg()->view + kVsObjectMode) == 2 ? 2 : 1; }

float PlaneRise(const TVec3& a, const TVec3& b, const TVec3& c, float slope) {
  const float len = PlanDist(a, b);
  // The cross product divided by the edge length is the signed distance from the line. For a (0,
  // 0), b (4, 0), c (1, 3) it is 12 / 4 = 3, so a slope of 45 degrees rises 3 and one of -45
  // degrees falls 3. Dropping the sign of the width leaves the direction to the slope alone.
  const float width = len > 0 ? ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / len : 0;
  const float cs = std::cos(slope);
  return cs == 0 ? 0 : std::fabs(width) * std::sin(slope) / cs;
}

float PlaneClampSlope(float angle) {
  // Keeps the slope away from the vertical, where the tangent grows without bound: 100 degrees
  // becomes 89, 200 becomes -89 and 300 becomes -60. The ranges are tested upwards, so the last
  // one only sees angles above 271. Negative angles pass unchanged.
  if (angle > 89 * kDeg && angle <= 180 * kDeg) return 89 * kDeg;
  if (angle > 180 * kDeg && angle <= 271 * kDeg) return -89 * kDeg;
  if (angle > 271 * kDeg) return angle - 2 * kPi;
  return angle;
}

TVec3 PlaneMirror(const TVec3& a, const TVec3& b, const TVec3& p) {
  const float len = PlanDist(a, b);
  if (len <= 0) return p;
  const float ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
  // t is the signed distance of p from the middle of a-b, measured along the edge; moving back by
  // twice that mirrors the point. For a (0, 0), b (4, 0), p (1, 2) it is -1, which gives (3, 2).
  // An edge without length has no bisector, so p itself was returned above.
  const float t = (p.x - (a.x + b.x) / 2) * ux + (p.y - (a.y + b.y) / 2) * uy;
  return {p.x - 2 * t * ux, p.y - 2 * t * uy, p.z};
}

bool PlaneTrapezoidCorner(const TVec3& a, const TVec3& b, const TVec3& p, const TVec3& q, TVec3& out) {
  // A second point on the parallel comes from shifting p by the edge. With a (0, 0), b (4, 0), p
  // (1, 2) and q (3, 4) the parallel meets the leg at (3.5, 2).
  const TVec3 p2 = Add(p, Sub(b, a));
  if (!IntersectLines(p, p2, b, q, out)) return false;
  out.z = p.z;
  return true;
}

bool PlaneBadShape(const TVec3& a, const TVec3& b, const TVec3& p, const TVec3& k, uint8_t rising) {
  const float len = PlanDist(a, b);
  const float off = len > 0 ? std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len : PlanDist(a, p);
  // The limit follows the view scale, so how close to the base line a point may lie depends on the
  // zoom. When a and b coincide, the distance from a stands in for the distance from the line.
  if (off <= std::sqrt(ViewScaleSquared())) {
    const bool vertical =
        rising == 1 && ClassifyPointOnSegment(k, b, p) < 0 && ClassifyPointOnSegment(a, b, p) != kSegBeyond;
    if (!vertical) return true;
  }
  TVec3 x;
  // A third point beyond the far end of the base crosses the legs: with a (0, 0), b (4, 0), p (5,
  // 2) the mirrored corner is (-1, 2), and a-p meets b-k at (2, 0.8).
  return IntersectSegments(a, p, b, k, x);
}

int PlaneCorners(int16_t mode, const TVec3* picked, const TPlaneHeights& h, TVec3 out[4]) {
  const TVec3 &p1 = picked[0], &p2 = picked[1], &p3 = picked[2];
  // With the slope in use this reads the third point in every mode, so picked needs at least three
  // entries even where a mode asks for two.
  const float far = h.rising ? h.top : h.base + PlaneRise(p1, p2, p3, h.slope);
  auto at = [](TVec3 v, float z) { return v.z = z, v; };
  switch (mode) {
    // The corners run around the outline, near edge first and then the far edge backwards. The
    // heights set after the switch rely on this order.
    case 0:
      out[0] = p1, out[1] = p2, out[2] = Sub(Add(p2, p3), p1), out[3] = p3;
      break;
    case 1:
      out[0] = p1, out[1] = p2, out[2] = PlaneMirror(p1, p2, p3), out[3] = p3;
      if (PlaneBadShape(p1, p2, p3, out[2], h.rising)) return 0;
      break;
    case 2:
      out[0] = p1, out[1] = p2, out[3] = p3;
      if (!PlaneTrapezoidCorner(p1, p2, p3, picked[3], out[2]) || PlaneBadShape(p1, p2, p3, out[2], h.rising))
        return 0;
      break;
    case 3:
    case 4: {
      const bool inverted = mode == 4;
      out[0] = at(p1, inverted ? h.top : h.base);
      out[1] = at(p2, inverted ? h.top : h.base);
      out[2] = at(p3, inverted ? (h.rising ? h.base : h.base + PlaneRise(p1, p2, p3, h.slope)) : far);
      return 3;
    }
    case 5:
      // The upper edge climbs from the base height at the first point to the top height at the
      // second, and the lower edge runs parallel below it. Base 0, top 3 and height 0.5 give 0, 3,
      // 2.5 and -0.5.
      out[0] = at(p1, h.base), out[1] = at(p2, h.top);
      out[2] = at(p2, h.top - h.height), out[3] = at(p1, h.base - h.height);
      return 4;
    case 6:
      out[0] = p1, out[1] = p2, out[2] = p3;
      return 3;
    default: return 0;
  }
  // Only modes 0 to 2 get here; the others set or keep their own heights and have returned.
  out[0].z = out[1].z = h.base;
  out[2].z = out[3].z = far;
  return 4;
}

void PlaneEntity(const TVec3* corners, int count, int16_t surfaceKind, uint8_t thickDir, float thickness,
                 TEntRec& e) {
  const bool slab = surfaceKind != 1;
  EntInit(e, slab ? VXEntSlb : VXEntPly);
  e.ply.npnts = int16_t(count);
  for (int i = 0; i < count; ++i) {
    e.ply.poly[i] = corners[i];
    e.ply.isln[i] = 1;
  }
  e.ply.slab = slab ? 1 : 0;
  e.ply.thick = TVec3{0, 0, 0};
  if (slab) {
    TVec3 n{0, 0, thickness};
    if (thickDir == 1) {
      // Uses the two neighbours of the first corner, the last corner being the fourth or the
      // third, so the normal comes from two adjacent edges.
      CrossProd(corners[0], corners[1], corners[count == 4 ? 3 : 2], n);
      // Turned upwards so that the order of the picks doesn't decide the side of the slab. For an
      // upright face z is 0 and the pick order still does.
      if (n.z < 0) n = TVec3{-n.x, -n.y, -n.z};
      VectorSetLen(n, thickness, n);
    }
    // Stored as the first corner moved by the thickness, an absolute point. Code that moves the
    // corners has to move this point with them.
    e.ply.thick = Add(corners[0], n);
  }
  SetNil(e.ply.firstHole);
  SetNil(e.ply.lastHole);
}

void RegisterPlaneCommand() {
  RegisterCommand(kCmdPlane, CmdPlane);
  // AskPoint puts this number, negated, into DragMode, so both must use the same constant.
  DragPreviewSetRoutine(kDragPlane, DragPlane);
}
