// The arc input sub-command: its seven constructions, keys, prompts and the
// preview of the arc being built.
#include "commands/draw2d/curves/arcinput.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/entstore.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Collects the two or three points of a circle or arc and turns them into centre, radius and
// angles in the caller's argument record. One state number holds both the construction and the
// step within it. AskPoint sets up prompt and drag for that state and starts a nested point input,
// whose answer comes back through CmdArcInput to Point or Key. Those return -1 to have an input
// asked again, or a result that ends the command. Before the last point is asked, AskPoint copies
// what is known so far into gPreview, which the drag routine reads while the cursor moves.
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int16_t kDragArc = 25;
constexpr int16_t kMsgCollinear = 5123, kMsgNoArc = 5546, kMsgCcwOn = 5567, kMsgCcwOff = 5690;
constexpr int16_t kLabelDirection = 4600;
constexpr int16_t kKeyExitMenu = 349;  // Shift+F10

struct TMethod {
  int16_t first, last;       // states
  int16_t label;             // key label message
  int16_t prompts[3];        // prompt messages (n + 5000)
  int16_t preview;           // preview kind of the last state
};
// States run from 1 to 19 without gaps, so a state alone tells method and step: 11 lies in 10..12,
// which is method 3, step 1, prompt 115, point P2. The preview kinds do not follow the method
// order and must agree with the switch in DragArcInput. The third prompt of a two-point method
// stays 0 and is not reached, as its last state comes one step earlier.
constexpr TMethod kMethods[7] = {
    {1, 3, 3288, {110, 111, 112}, 1}, {4, 6, 3289, {120, 121, 122}, 4}, {7, 9, 3565, {127, 128, 129}, 7},
    {10, 12, 4524, {114, 115, 116}, 5}, {13, 14, 3293, {110, 119, 0}, 3}, {15, 16, 3294, {117, 118, 0}, 2},
    {17, 19, 3295, {124, 125, 126}, 6},
};

struct TArcPreview {
  int16_t kind;
  uint8_t ccw;
  TVec3 p1, p2, centre;
  float start, radius;
};
TArcPreview gPreview{};  // read by the drag-mode routine while the preview runs

// The state is 0 once the command has ended. previous keeps the state in which the current answer
// was asked, and method is the index into kMethods that the state must belong to.
struct TArcInputState {
  int32_t state, previous;
  TPointArgRec input;
  int16_t method;
};

TOpenDrawing& D() { return *Dwg(); }

int MethodOf(int32_t state) {
  for (int m = 0; m < 7; ++m)
    if (state >= kMethods[m].first && state <= kMethods[m].last) return m;
  return -1;
}

TVec3 Plan(const TVec3& p) { return TVec3{p.x, p.y, 0}; }

float Dist(const TVec3& a, const TVec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Full circle when start and end lie within 0.01 degree.
void FullIfEqual(float& start, float& end) {
  // The second test catches angles that were already moved a whole turn apart; both cases become
  // exactly 0 to 2 pi instead of an arc of almost no length.
  if (std::fabs(end - start) < float(0.01 * kTwoPi / 360) ||
      std::fabs(std::fabs(end - start) - float(kTwoPi)) < float(0.01 * kTwoPi / 360)) {
    start = 0;
    end = float(kTwoPi);
  }
}

bool CentreStartEnd(const TVec3& c, const TVec3& p1, const TVec3& p2, bool ccw, float& radius, float& start,
                    float& end) {
  // The start point alone fixes the radius; the end point gives just a direction and need not lie
  // on the circle. With centre (0,0), start (2,0) and end (0,5) the result is radius 2 from 0 to
  // 90 degrees.
  radius = Dist(c, p1);
  start = Angle(c, p1);
  end = Angle(c, p2);
  // The angles handed back run counter-clockwise, so a clockwise arc is expressed by exchanging
  // its ends.
  if (!ccw) std::swap(start, end);
  FixAngs(start, end);
  FullIfEqual(start, end);
  return radius > 0;
}

// P1 and P2 are the ends of the arc and P3 is a point it passes through, so the order of the
// arguments matters.
bool ThreePointArc(const TVec3& p1, const TVec3& p2, const TVec3& p3, TVec3& c, float& r, float& start, float& end) {
  if (ArcInputCollinear(p1, p2, p3) || CircleFrom3Points(Plan(p1), Plan(p2), Plan(p3), r, c) != 1) return false;
  start = Angle(c, p1);
  end = Angle(c, p2);
  // When P1, P2, P3 turn left, the way from P1 to P2 over P3 is clockwise, and the ends are
  // exchanged. For (1,0), (0,1), (-1,0) the arc must start at 90 degrees and run over 180 to 360.
  if (CrossZ(p1, p2, p3) > 0) std::swap(start, end);
  FixAngs(start, end);
  AngRangeFix(start, end);
  return true;
}

void ArcPolyline(const TVec3& c, float r, float start, float end, bool ccw) {
  const int n = Dwg() && D().ArcDivisions >= 4 ? D().ArcDivisions : 36;
  double step = kTwoPi / n, e = end;
  // Clockwise drawing goes down to the same end direction one turn lower: from 0 to 90 degrees it
  // runs from 0 to -270, which is 27 steps at 36 divisions.
  if (!ccw) step = -step, e = end - kTwoPi;
  DrawSink().ScreenMarker(1, EntStore() ? EntStore()->CurrentPen().color : 0, -1, c.x, c.y);
  auto at = [&](double a) { return TVec3{float(c.x + r * std::cos(a)), float(c.y + r * std::sin(a)), 0}; };
  TVec3 prev = at(start);
  double a = start + step;
  // The small margin avoids a further point where a step lands on the end, and the guard stops the
  // loop after four turns whatever the angles are.
  for (int guard = 0; guard < 4 * n && (ccw ? a < e - 1e-9 : a > e + 1e-9); ++guard, a += step) {
    TVec3 p = at(a);
    DrawSink().ScreenLine(EntStore() ? EntStore()->CurrentPen().color : 0, -1, prev.x, prev.y, p.x, p.y);
    prev = p;
  }
  // The end is rarely a whole number of steps away, so the last piece goes to the exact end angle.
  TVec3 last = at(e);
  DrawSink().ScreenLine(EntStore() ? EntStore()->CurrentPen().color : 0, -1, prev.x, prev.y, last.x, last.y);
}

void Prompt(const TArcInputArgRec& a, int16_t n) {
  Str255 t;
  MsgClear(t, 255);
  // Messages are passed as negative offsets from 5000: prompt 110 stands for message 5110 and goes
  // in as -110.
  MsgAdd(t, 255, int16_t(-n));
  if (a.promptTail != 0) MsgAdd(t, 255, int16_t(-a.promptTail));
  else StrAppendLong(t, 255, a.promptText.view());
  StrAppendLong(t, 255, ".");
  ShowPromptText(t);
}

// F1 to F8 are the input's; the caller's own keys on F9 and the Shift keys stay.
void Keys(int method) {
  for (int16_t k = 1; k <= 8; ++k) HideFunctionKey(k);
  for (int m = 0; m < 7; ++m) SetToggleKeyMsg(int16_t(m + 1), kMethods[m].label, m == method, true);
  if (method == 0) SetToggleKeyMsg(8, kLabelDirection, !D().ArcCcw, true);
  else HideFunctionKey(8);
  SetExitKey();
  RedrawFunctionKeys();
}

void SetMethod(TArcInputState& s, int16_t method, bool force) {
  // Pressing the key of the method already running changes nothing and keeps the points given so
  // far; another method starts at its own first state.
  if (!force && method == s.method) return;
  s.method = method;
  // The choice is kept in the drawing, and the next first use starts with it.
  D().ArcMethod = method;
  s.state = kMethods[method].first;
}

// The points of the input record by state: the n-th point of the method.
TVec3& PointOf(TArcInputArgRec& a, int index) { return index == 0 ? a.p1 : index == 1 ? a.p2 : a.p3; }

int16_t AskPoint(TArcInputState& s, TArcInputArgRec& a) {
  const TMethod& m = kMethods[s.method];
  const int index = int(s.state - m.first);
  if (index == 0) Keys(s.method);
  Prompt(a, m.prompts[index]);
  TDragState& d = DragState();
  // The rubber line survives just for the middle point of a three-point method, since the last
  // state replaces it with the preview below.
  if (index > 0) {
    d.DragBase = s.method == 0 ? a.centre : a.p1;
    d.DragRubberLine = 1;
  }
  if (s.state == m.last) {
    // Filled anew on each pass, so a direction changed with F8 shows as soon as the point is asked
    // again.
    gPreview = TArcPreview{m.preview, D().ArcCcw, a.p1, a.p2, a.centre, a.startAngle, a.radius};
    d.DragMode = kDragArc;
    d.DragRubberLine = 0;
  }
  int16_t result = 0;
  CallGetPoint(4, s.input, result);
  return result;
}

int16_t Finish(TArcInputState& s, TArcInputArgRec& a) {
  a.resultKind = 0;
  a.key = 0;
  // The final state goes back to the caller; if the record comes in again with firstUse cleared,
  // the input resumes at that step with the points still in the record.
  a.state = int16_t(s.state);
  s.state = 0;
  DragClear();
  return kResultDone;
}

int16_t EndWithKey(TArcInputState& s, TArcInputArgRec& a, int16_t key) {
  a.resultKind = 2;
  a.key = key;
  a.state = int16_t(s.previous);
  s.state = 0;
  DragClear();
  return kResultDone;
}

bool FirstState(int32_t st) {
  for (const TMethod& m : kMethods)
    if (st == m.first) return true;
  return false;
}

// A key ended the point input.
int16_t Key(TArcInputState& s, TArcInputArgRec& a, int16_t key) {
  if (key >= kKeyF1 && key <= kKeyF1 + 6) {
    SetMethod(s, int16_t(key - kKeyF1), false);
    return -1;
  }
  if (key == kKeyF1 + 7) {
    if (s.method == 0) ToggleInfoMsg(D().ArcCcw, int16_t(-(kMsgCcwOn - 5000)), int16_t(-(kMsgCcwOff - 5000)));
    // AskPoint redraws the keys in a first state only, so the changed F8 label has to be shown
    // here for the later steps.
    if (s.method == 0) Keys(0);
    return -1;
  }
  if (key == kKeyExitMenu) {
    if (FirstState(s.state)) return EndWithKey(s, a, key);
    // Forcing is needed because the method stays the same and SetMethod would otherwise leave the
    // state alone.
    SetMethod(s, s.method, true);
    return -1;
  }
  if (key == kKeyF1 + 8 || key == kKeyF1 + 9 || (key >= kKeyShiftF1 && key <= kKeyShiftF1 + 8))
    return EndWithKey(s, a, key);
  return -1;  // other keys are ignored
}

// A point was given in the current state; -1 to ask the next one.
int16_t Point(TArcInputState& s, TArcInputArgRec& a, const TVec3& p) {
  const TMethod& m = kMethods[s.method];
  const int index = int(s.state - m.first);
  // Method 0 takes its centre first, so its later points move down one place: step 1 fills p1 and
  // step 2 fills p2.
  if (s.method == 0 && index == 0) a.centre = p;
  else PointOf(a, s.method == 0 ? index - 1 : index) = p;
  if (KernelGlobals) KernelGlobals->RefPoint = p;
  if (s.state != m.last) {
    ++s.state;
    return -1;
  }
  // The construction works on copies: the record is packed, its reals unaligned.
  bool ok = true;
  TVec3 centre = a.centre;
  float radius = a.radius, start = a.startAngle, end = a.endAngle;
  switch (s.method) {
    case 0: ok = CentreStartEnd(centre, a.p1, a.p2, D().ArcCcw, radius, start, end); break;
    case 1:
      ok = ThreePointArc(a.p1, a.p2, a.p3, centre, radius, start, end);
      if (!ok) SignalAlert(4), InfoMsg(int16_t(-(kMsgCollinear - 5000)));
      break;
    case 2:
      // A line shorter than this has no usable direction to continue, so it is refused before the
      // construction.
      ok = Dist(a.p1, a.p2) >= 1e-6f && ArcTangentFromLine(a.p1, a.p2, a.p3, centre, radius, start, end);
      if (!ok) InfoMsg(int16_t(-(kMsgNoArc - 5000)));
      break;
    case 3:
      ok = ArcTangentToLines(a.p1, a.p2, a.p3, centre, radius, start, end);
      if (!ok) InfoMsg(int16_t(-(kMsgNoArc - 5000)));
      break;
    case 4:
      centre = Plan(a.p1), radius = Dist(a.p1, a.p2), start = 0, end = float(kTwoPi);
      break;
    case 5:
      centre = TVec3{(a.p1.x + a.p2.x) / 2, (a.p1.y + a.p2.y) / 2, 0};
      radius = Dist(a.p1, a.p2) / 2, start = 0, end = float(kTwoPi);
      break;
    case 6: {
      float st = 0, en = 0;
      ok = ThreePointArc(a.p1, a.p2, a.p3, centre, radius, st, en);
      // The ends found by the three-point arc are dropped; centre and radius are all the circle
      // needs.
      if (ok) start = 0, end = float(kTwoPi);
      else SignalAlert(4), InfoMsg(int16_t(-(kMsgCollinear - 5000)));
      break;
    }
  }
  a.centre = centre;
  a.radius = radius, a.startAngle = start, a.endAngle = end;
  // The state has not moved, so AskPoint repeats the last step and the earlier points stay valid.
  if (!ok) return -1;  // the last point is asked again
  return Finish(s, a);
}

}  // namespace

bool ArcInputCollinear(const TVec3& p1, const TVec3& p2, const TVec3& p3) {
  // The limit applies to the cross product, not to a distance, so it depends on the size of the
  // triangle. Coinciding points give zero and count as collinear too.
  return std::fabs(CrossZ(p1, p2, p3)) < 1e-6f;
}

bool ArcTangentFromLine(const TVec3& p1, const TVec3& p2, const TVec3& p3, TVec3& centre, float& radius,
                        float& start, float& end) {
  // The normal through P2 and the perpendicular bisector of P2-P3.
  const TVec3 d{p2.x - p1.x, p2.y - p1.y, 0};
  const TVec3 n{d.y, -d.x, 0};
  const TVec3 m{(p2.x + p3.x) / 2, (p2.y + p3.y) / 2, 0};
  const TVec3 q{p3.x - p2.x, p3.y - p2.y, 0};
  const TVec3 qn{q.y, -q.x, 0};
  TVec3 c;
  // The centre is as far from P2 as from P3 and square to the line at P2. For P1 (-1,0), P2 (0,0),
  // P3 (1,1) it is (0,1) with radius 1. With P3 on the line itself the two lines are parallel and
  // there is no centre.
  if (!IntersectLines(Plan(p2), TVec3{p2.x + n.x, p2.y + n.y, 0}, m, TVec3{m.x + qn.x, m.y + qn.y, 0}, c))
    return false;
  centre = c;
  start = Angle(c, p2);
  end = Angle(c, p3);
  radius = Dist(c, p2);
  // A P3 to the right of the line makes the arc run clockwise from P2, so P3 becomes its start.
  if (CrossZ(p1, p2, p3) < 0) {
    std::swap(start, end);
    end += float(kTwoPi);
  }
  FixAngs(start, end);
  AngRangeFix(start, end);
  return true;
}

bool ArcTangentToLines(const TVec3& p1, const TVec3& p2, const TVec3& p3, TVec3& centre, float& radius,
                       float& start, float& end) {
  if (ArcInputCollinear(p1, p2, p3)) return false;
  const TVec3 d{p2.x - p1.x, p2.y - p1.y, 0};
  const TVec3 n{d.y, -d.x, 0};
  // Both directions point away from P2. At 170 and -170 degrees the plain mean would be 0, the
  // wrong side; the correction below turns -170 into 190 and the mean into 180.
  double a1 = std::atan2(double(p1.y) - p2.y, double(p1.x) - p2.x);
  double a3 = std::atan2(double(p3.y) - p2.y, double(p3.x) - p2.x);
  // The bisector of the angle at P2 (the mean of the two directions, taken the short way).
  if (std::fabs(a3 - a1) > kTwoPi / 2) a3 += a3 < a1 ? kTwoPi : -kTwoPi;
  const double bis = (a1 + a3) / 2;
  const TVec3 b{float(p2.x + std::cos(bis)), float(p2.y + std::sin(bis)), 0};
  TVec3 c;
  if (!IntersectLines(Plan(p1), TVec3{p1.x + n.x, p1.y + n.y, 0}, Plan(p2), b, c)) return false;
  centre = c;
  const float s = Angle(c, p1), e = Angle(c, p2);
  float ds = e - s;
  while (ds > float(kTwoPi / 2)) ds -= float(kTwoPi);
  while (ds < -float(kTwoPi / 2)) ds += float(kTwoPi);
  start = s;
  // The line from the centre to P2 halves the arc, so the second touching point lies twice as far
  // round as P2. For P1 (1,0), P2 (0,0), P3 (0,1) the centre is (1,1); P1 is seen at 270 degrees
  // and P2 at 225, which gives 180, the point (0,1).
  end = s + 2 * ds;
  radius = Dist(c, p1);
  if (CrossZ(p1, p2, p3) < 0) {
    std::swap(start, end);
    end += float(kTwoPi);
  }
  FixAngs(start, end);
  AngRangeFix(start, end);
  return true;
}

void DragArcInput(const TVec3& x, uint8_t) {
  const TArcPreview& p = gPreview;
  TVec3 c;
  float r = 0, s = 0, e = 0;
  switch (p.kind) {
    case 1:
      s = p.start, e = Angle(p.centre, x);
      FixAngs(s, e);
      ArcPolyline(p.centre, p.radius, s, e, p.ccw);
      break;
    case 2:
      ArcPolyline(TVec3{(p.p1.x + x.x) / 2, (p.p1.y + x.y) / 2, 0}, Dist(p.p1, x) / 2, 0, float(kTwoPi), true);
      break;
    case 3: ArcPolyline(p.p1, Dist(p.p1, x), 0, float(kTwoPi), true); break;
    case 4:
    case 6:
      DrawRubberLine(p.p1, p.p2);
      if (ThreePointArc(p.p1, p.p2, x, c, r, s, e)) {
        // Kinds 4 and 6 share the construction; the circle merely replaces the ends by a full
        // turn.
        if (p.kind == 6) s = 0, e = float(kTwoPi);
        ArcPolyline(c, r, s, e, true);
      }
      break;
    case 5:
    case 7:
      DrawRubberLine(p.p1, p.p2);
      if (p.kind == 5 ? ArcTangentToLines(p.p1, p.p2, x, c, r, s, e) : ArcTangentFromLine(p.p1, p.p2, x, c, r, s, e))
        ArcPolyline(c, r, s, e, true);
      break;
    default: break;
  }
}

int16_t CmdArcInput(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TArcInputState> kFrame{
      [](TArcInputState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TArcInputArgRec*>(arg);
        if (a.firstUse && *a.firstUse) {
          *a.firstUse = 0;
          // A stored method outside 0 to 6 falls back to 0, because it is used as an index into
          // kMethods.
          SetMethod(s, D().ArcMethod >= 0 && D().ArcMethod <= 6 ? D().ArcMethod : 0, true);
          a.centre = TVec3{0, 0, 0};
          a.startAngle = a.endAngle = a.radius = 0;
        } else {
          const int16_t given = a.state;  // a copy: the packed field is unaligned
          const int m = MethodOf(given);
          // A resumed input takes its method from the state, not from the drawing. A state that
          // belongs to no method starts method 0 from its first point.
          s.method = int16_t(m < 0 ? 0 : m);
          s.state = m < 0 ? kMethods[0].first : given;
        }
        s.previous = s.state;
        return AskPoint(s, a);
      },
      [](TArcInputState& s, void* arg) -> int16_t {
        // A nested point input returned.
        auto& a = *static_cast<TArcInputArgRec*>(arg);
        // The drag settings of the answered point go first; AskPoint sets up those the next state
        // needs.
        DragClear();
        s.previous = s.state;
        int16_t r = s.input.resultKind == 0 ? Point(s, a, s.input.point) : Key(s, a, s.input.keyCode);
        if (r >= 0) return r;
        return AskPoint(s, a);
      },
      [](TArcInputState& s, void* arg) -> int16_t {
        static_cast<TArcInputArgRec*>(arg)->state = int16_t(s.state);
        s.state = 0;
        DragClear();
        return kResultDone;
      },
      CmdDrawingOpen};
  return RunCmdModes(kFrame, mode, state, arg);
}

void RegisterArcInput() {
  RegisterCommand(kCmdArcInput, CmdArcInput);
  DragPreviewSetRoutine(kDragArc, DragArcInput);
}
