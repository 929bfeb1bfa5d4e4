// Corner (543): two lines, circles or arcs joined at their intersection.
#include <cmath>
#include <new>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/trim/cornergeom.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "commands/draw2d/hoststep.h"
#include "kernel/base/keys.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/dwgcheck.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {
// Picks two entities, finds the crossing that suits the picks and moves or cuts both so that they
// meet there. CornerSecond guards the second pick and owns the undo step; CornerOfTwo chooses a
// join by the two kinds, where 1 is a line, 2 a circle and 4 an arc. The Corner functions with
// curves compute the meeting point, and LineEndToPoint, ArcEndToPoint and CircleToArc then change
// the stored entities, reading them again first. Angles are radians; on arcs they are lifted by
// full turns above the start angle so that they can be compared in order. Picking the same arc
// twice closes it into a circle.
constexpr float kTwoPi = float(2 * std::numbers::pi);
constexpr int16_t kMsgNoCorner = 451, kMsgSame = 776, kMsgCornerMade = 2895, kMsgClosed = 2896;
constexpr int16_t kMsgKeyInfo = 482, kMsgWrongKind = 447, kMsgSeries = 2245;
constexpr int16_t kMenuCorner = 398, kPromptFirst = 935, kPromptSecond = 936, kLabelCorner = 3645;
constexpr int16_t kKeyExitCode = 349;
constexpr int16_t kSetHighlight = 10;

float Dir(const TVec3& c, const TVec3& p) { return DirAngle(p.x - c.x, p.y - c.y); }

// Takes the stored record in place of the one in hand; when it cannot be read, e stays as it was.
void Reread(TEntRec& e) {
  TEntRec fresh{};
  if (EntGet(fresh, e.own)) e = fresh;
}

// The two crossings of two circles as directions on each: on1[0] = g + t1,
// on1[1] = g - t1, on2[0] = h + t2, on2[1] = h - t2.
bool CircleCrossAngles(const TEntRec& e1, const TEntRec& e2, float on1[2], float on2[2]) {
  TVec3 o1{}, o2{};
  if (CircleCircleIntersect(e1.arc.Center, e2.arc.Center, o1, e1.arc.Radius, e2.arc.Radius, o2) == 0) {
    EditInfo(kMsgNoCorner);
    return false;
  }
  const double r1 = e1.arc.Radius, r2 = e2.arc.Radius;
  const double d = std::sqrt(double(DistanceSquared2D(e1.arc.Center, e2.arc.Center)));
  // Rounding can push the cosine of touching circles slightly past 1, where acos would give no
  // number, so it is clamped.
  auto acosClamped = [](double k) { return float(std::acos(k < -1 ? -1 : k > 1 ? 1 : k)); };
  // The law of cosines in the triangle of the two centres and a crossing. Radii 3 and 4 with
  // centres 5 apart give cosines of 0.6 and 0.8, so t1 is about 53.1 degrees and t2 about 36.9.
  const float t1 = acosClamped((d * d + r1 * r1 - r2 * r2) / (2 * r1 * d));
  const float t2 = acosClamped((d * d + r2 * r2 - r1 * r1) / (2 * r2 * d));
  // g and h point in opposite directions, so equal indexes are not the same point: on1[0] is the
  // crossing on2[1], and on1[1] is on2[0].
  const float g = Dir(e1.arc.Center, e2.arc.Center), h = Dir(e2.arc.Center, e1.arc.Center);
  on1[0] = AngleReduce2Pi(g + t1);
  on1[1] = AngleReduce2Pi(g - t1);
  on2[0] = AngleReduce2Pi(h + t2);
  on2[1] = AngleReduce2Pi(h - t2);
  return true;
}

TVec3 OnCircle(const TEntRec& e, float a) {
  return {e.arc.Center.x + e.arc.Radius * std::cos(a), e.arc.Center.y + e.arc.Radius * std::sin(a), 0};
}

// The line's extension cut with the circle: X the crossing nearer the
// reference pick; angles b and a of the two crossings (-1 when touching).
bool CornerLineCircle(const TEntRec& C, const TEntRec& L, const TVec3& P, int16_t selector, TVec3& X, float& b,
                      float& a, const TVec3& Q) {
  TVec3 y1{}, y2{};
  const int16_t n = LineCircleIntersect(C.arc.Center, L.lin.pt1, L.lin.pt2, C.arc.Radius, y1, y2, false);
  if (n == 0) {
    EditInfo(kMsgNoCorner);
    return false;
  }
  if (n == 1) {
    X = y1;
    // Directions of -1 tell CornerOfTwo that the line only touches; the circle is then left whole,
    // as there are not two points to cut it at.
    a = b = -1;
    return true;
  }
  b = Dir(C.arc.Center, y1);
  a = Dir(C.arc.Center, y2);
  // CornerOfTwo passes the selector so that the reference is the first pick whichever entity came
  // first: Q when the line was picked first, P when the circle was.
  const TVec3& ref = selector == 1 ? P : Q;
  X = DistanceSquared2D(y2, ref) < DistanceSquared2D(y1, ref) ? y2 : y1;
  return true;
}

// Finds where a line meets an arc or the arc's extension; P is the pick on the arc, Q the one on
// the line. With selector 1 (line picked first) the crossing nearer Q wins. Otherwise the arc
// decides: if a crossing lies on it, the one nearer P is taken, and if none does, the arc is
// extended from the end nearer the pick to the first crossing on that way.
bool CornerLineArc(const TEntRec& A, const TEntRec& L, const TVec3& P, int16_t selector, TVec3& X, const TVec3& Q) {
  const float start = A.arc.Startang;
  float end = A.arc.Endang;
  AngleLiftAbove(end, start);
  float w = Dir(A.arc.Center, P);
  AngleLiftAbove(w, start);
  TVec3 y1{}, y2{};
  const int16_t n = LineCircleIntersect(A.arc.Center, L.lin.pt1, L.lin.pt2, A.arc.Radius, y1, y2, false);
  if (n == 0) {
    EditInfo(kMsgNoCorner);
    return false;
  }
  if (n == 1) {
    X = y1;
    return true;
  }
  auto nearer = [&](const TVec3& ref) { return DistanceSquared2D(y2, ref) < DistanceSquared2D(y1, ref) ? y2 : y1; };
  if (selector == 1) {
    X = nearer(Q);
    return true;
  }
  float a1 = Dir(A.arc.Center, y1), a2 = Dir(A.arc.Center, y2);
  AngleLiftAboveLoose(a1, start);
  AngleLiftAboveLoose(a2, start);
  if (a1 < end || a2 < end) {
    X = nearer(P);
  } else if (!(std::abs(w - start) < std::abs(w - end))) {
    AngleLiftAbove(a1, end);
    AngleLiftAbove(a2, end);
    X = a2 < a1 ? y2 : y1;
  } else {
    X = a2 > a1 ? y2 : y1;
  }
  return true;
}

struct TCircleCorner {
  float on1[2], on2[2];
  TVec3 X;
};

// X is the crossing nearer the first pick. It serves an arc of the pair; a circle is cut at both
// of its directions instead.
bool CornerCircleCircle(const TEntRec& e1, const TEntRec& e2, const TVec3& pick1, TCircleCorner& out) {
  if (!CircleCrossAngles(e1, e2, out.on1, out.on2)) return false;
  const TVec3 q1 = OnCircle(e1, out.on1[0]), q2 = OnCircle(e1, out.on1[1]);
  out.X = DistanceSquared2D(q2, pick1) < DistanceSquared2D(q1, pick1) ? q2 : q1;
  return true;
}

// ArcEndToPoint runs next on the same entity: it reads the stored circle and leaves its angles
// alone, since the kind is no longer 4.
void MakeFullCircle(TEntRec& arc) {
  arc.kind = 2;
  if (EntCheck(arc) == 0) StoreChangedEnt(arc);
}

// Chooses the crossing from the first arc alone: its sweep, its pick w and the crossings c1 and
// c2, sorted as they follow its start. The second arc is later brought to the same point. The
// three branches stand for no crossing, one or both on the first arc.
bool CornerArcArc(TEntRec& a1, const TEntRec& a2, const TVec3& pick1, TVec3& X) {
  float on1[2], on2[2];
  if (!CircleCrossAngles(a1, a2, on1, on2)) return false;
  const float start = a1.arc.Startang;
  float end = a1.arc.Endang, w = Dir(a1.arc.Center, pick1), c1 = on1[0], c2 = on1[1];
  AngleLiftAbove(end, start);
  AngleLiftAbove(w, start);
  AngleLiftAbove(c1, start);
  AngleLiftAbove(c2, start);
  if (c2 < c1) std::swap(c1, c2);
  auto dist = [](float x, float y) { return std::abs(x - y); };
  float B = c1;
  bool full = false;
  if (c1 > end && c2 > end) {
    // Both crossings lie beyond the end: a pick nearer the end extends it to c1, the first one
    // met; otherwise the start goes backwards to c2.
    B = !(dist(w, end) < dist(w, start)) ? c2 : c1;
  } else if (c2 > end) {
    B = c1;
    // Only c1 is on the arc. The pick may still ask for an extension to c2 by lying nearer a free
    // end than c1. On an arc from 0 to 90 degrees with crossings at 40 and 200, a pick at 80 takes
    // 200 and a pick at 50 takes 40.
    if ((w > c1 && dist(w, end) < dist(w, c1)) || (w <= c1 && dist(w, start) <= dist(w, c1))) B = c2;
  } else {
    B = c1;
    if (w >= c1) {
      if (w >= c2) {
        // Both crossings are on the arc and the pick is nearer its end than c2. Extended from that
        // end, the arc would run past its own start to reach c1, so it becomes a full circle; the
        // branch for the start below mirrors this.
        if (dist(w, end) < dist(w, c2)) full = true;
        else B = c2;
      } else if (dist(w, c2) < dist(w, c1)) {
        B = c2;
      }
    } else if (dist(w, start) <= dist(w, c1)) {
      B = c2;
      full = true;
    }
  }
  if (full) MakeFullCircle(a1);
  while (B >= kTwoPi) B -= kTwoPi;
  X = OnCircle(a1, B);
  return true;
}

}  // namespace

void TrimFlipLayerSearch() {
  EditToggleLayerSearch();
  // The switch bar is optional; without its port only the search setting changes.
  if (ISwitchBarPort* p = DbSwitchBarPort()) p->ShowSwitches();
}

// Picks one entity on the usable layers and accepts lines, with curves also circles and arcs. With
// onlyThese the scan itself passes over other kinds; without it they can be picked and are refused
// with an alert. e may already hold the refused entity when the result is false.
bool TrimPickEntity(const TVec3& p, TEntRec& e, bool curves, bool onlyThese) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanUsableLayersOnly(scan);
  if (onlyThese) {
    ScanAddType(scan, 1);
    if (curves) {
      ScanAddType(scan, 4);
      ScanAddType(scan, 2);
    }
  }
  if (!EntPick(e, p, scan, true, false)) return false;
  if (e.kind != 1 && !(curves && (e.kind == 2 || e.kind == 4))) {
    SignalAlert(4);
    EditInfo(kMsgWrongKind);
    return false;
  }
  if (e.user0 == 100) {
    EditInfo(kMsgSeries);
    return false;
  }
  return true;
}

// ---- The joins ----------------------------------------------------------------------------

void LineEndToPoint(TEntRec& line, const TVec3& M, const TVec3& T) {
  Reread(line);  // taking the highlights off rewrote it
  EditDraw(line, 0);
  const TEntRec old = line;
  const TVec3 S = line.lin.pt1, E = line.lin.pt2;
  const float v2 = ViewScaleSquared();
  // When the corner is within the view tolerance of either end, the line already reaches it and is
  // not changed.
  if (DistanceSquared2D(T, S) > v2 && DistanceSquared2D(T, E) > v2) {
    // The picked part survives. On a line from x 0 to 10 picked at 3, a corner at 7 or at 12 moves
    // pt2, and a corner at 1 moves pt1.
    TVec3& moved = PointSegmentSide(T, M, E) == 0 || PointSegmentSide(M, E, T) == 0 ? line.lin.pt2 : line.lin.pt1;
    // Only x and y are taken over: the corner is a plan point, and each end keeps its own z.
    moved.x = T.x;
    moved.y = T.y;
    if (EntCheck(line) == 0) StoreChangedEnt(line);
    else line = old;
  }
  EditDraw(line, 1);
}

// Brings one end of the arc to the corner T so that the part at the pick M remains. The points
// come in the opposite order to LineEndToPoint, and as both have the same type a swap would
// compile.
void ArcEndToPoint(TEntRec& arc, const TVec3& T, const TVec3& M) {
  Reread(arc);
  const TVec3 c = arc.arc.Center;
  const float start = arc.arc.Startang;
  float end = arc.arc.Endang, t = AngleReduce2Pi(Dir(c, T)), m = Dir(c, M);
  AngleLiftAbove(end, start);
  AngleLiftAbove(m, start);
  AngleLiftAbove(t, start);
  float ns = start, ne = end;
  bool full = false;
  // The corner is off the arc, so the end nearer the pick is extended. For 0 to 90 degrees, a
  // corner at 300 and a pick at 20, the start becomes 300 and the end is lifted to 450 below.
  if (t > end) {
    if (std::abs(m - start) < std::abs(m - end)) ns = t;
    else ne = t;
  } else if (t <= m) {
    // The corner is on the arc and cuts off the side without the pick: for 0 to 90 degrees and a
    // corner at 30, a pick at 60 keeps 30 to 90 and a pick at 10 keeps 0 to 30.
    ns = t;
    full = t == end;
  } else {
    ne = t;
    full = t == start;
  }
  if (ns > ne) ne += kTwoPi;
  EditDraw(arc, 0);
  if (full) arc.kind = 2;
  if (arc.kind == 4) {
    arc.arc.Startang = ns;
    arc.arc.Endang = ne;
    FixAngs(arc.arc.Startang, arc.arc.Endang);
  }
  if (EntCheck(arc) == 0) StoreChangedEnt(arc);
}

void CircleToArc(TEntRec& circle, const TVec3& M, float a, float b) {
  Reread(circle);
  // The circle is noted as deleted while its stored record is still whole; the arc is noted as
  // added once stored. The order must stay, or undo would not get the circle back.
  UndoNoteDeleted(circle);
  const float m = Dir(circle.arc.Center, M);
  float s, e;
  // The two directions split the circle into two arcs, and the one holding the pick is kept, so
  // the order of a and b does not matter. With a at 200 and b at 100 degrees, a pick at 150 keeps
  // 100 to 200 and a pick at 20 keeps 200 to 460.
  if (b <= a) {
    if (m >= b && m <= a) s = b, e = a;
    else s = a, e = b + kTwoPi;
  } else {
    if (m >= a && m <= b) s = a, e = b;
    else s = b, e = a + kTwoPi;
  }
  EditDraw(circle, 0);
  circle.kind = 4;
  circle.arc.Startang = s;
  circle.arc.Endang = e;
  FixAngs(circle.arc.Startang, circle.arc.Endang);
  if (EntCheck(circle) == 0) StoreChangedEnt(circle);
  UndoNoteAdded(circle);
}

void ArcToCircle(TEntRec& arc) {
  // Turned in place, noted as the arc deleted and the circle added (as a
  // circle that becomes an arc), so that undo gives the arc back.
  Reread(arc);
  UndoNoteDeleted(arc);
  EditDraw(arc, 0);
  arc.kind = 2;
  arc.arc.Startang = 0;
  arc.arc.Endang = kTwoPi;
  StoreChangedEnt(arc);
  UndoNoteAdded(arc);
  EditDraw(arc, 1);
}

bool CornerOfTwo(TEntRec& E1, const TVec3& P1, TEntRec& E2, const TVec3& P2) {
  const int16_t k1 = E1.kind, k2 = E2.kind;
  TVec3 X{};
  bool made = false;
  if (k1 == 1 && k2 == 1) {
    TLineCorner c{};
    if (!CornerLineLine(E1, E2, P1, P2, c)) return false;
    // A corner trims whatever the trim switch says, and both lines get the same point.
    CornerTrimLines(E1, E2, c.side1, true, c.corner, c.corner, c.side2);
    return true;
  }
  if (k1 == 1 && k2 == 2) {
    float b = -1, a = -1;
    if (CornerLineCircle(E2, E1, P2, 2, X, b, a, P1)) {
      made = true;
      LineEndToPoint(E1, P1, X);
      if (a >= 0 && b >= 0) CircleToArc(E2, P2, a, b);
    }
  } else if (k1 == 1 && k2 == 4) {
    if (CornerLineArc(E2, E1, P2, 1, X, P1)) {
      made = true;
      LineEndToPoint(E1, P1, X);
      ArcEndToPoint(E2, X, P2);
    }
  } else if (k1 == 2 && k2 == 1) {
    float b = -1, a = -1;
    if (CornerLineCircle(E1, E2, P1, 1, X, b, a, P2)) {
      if (a >= 0 && b >= 0) CircleToArc(E1, P1, a, b);
      LineEndToPoint(E2, P2, X);
    }
  } else if (k1 == 4 && k2 == 1) {
    if (CornerLineArc(E1, E2, P1, 2, X, P2)) {
      ArcEndToPoint(E1, X, P1);
      LineEndToPoint(E2, P2, X);
    }
  } else if (k1 == 4 && k2 == 4) {
    if (CornerArcArc(E1, E2, P1, X)) {
      ArcEndToPoint(E1, X, P1);
      ArcEndToPoint(E2, X, P2);
    }
  } else {
    TCircleCorner c{};
    if (CornerCircleCircle(E1, E2, P1, c)) {
      if (k1 == 2) CircleToArc(E1, P1, c.on1[0], c.on1[1]);
      else ArcEndToPoint(E1, c.X, P1);
      if (k2 == 2) CircleToArc(E2, P2, c.on2[0], c.on2[1]);
      else ArcEndToPoint(E2, c.X, P2);
    }
  }
  // The joins of arcs and circles take the old picture off without drawing the new one, so both
  // entities are read again and drawn here, also when no crossing was found.
  Reread(E1);
  Reread(E2);
  EditDraw(E1, 1);
  EditDraw(E2, 1);
  return made;
}

// ---- 543 ----------------------------------------------------------------------------------

namespace {
struct TCornerState {
  // step is 0 done, 1 first entity, 2 second entity, 3 global key; savedStep is the question to
  // repeat after a global key.
  int16_t step, savedStep;
  TEntRec first;
  TVec3 pick1, pick2;
  uint8_t cornerMade;
  TPointArgRec pt;
  TEscapeArgRec esc;
};

bool PickCornerEnt(const TVec3& p, TEntRec& e) {
  if (!TrimPickEntity(p, e, true, true)) return false;
  EntHighlight(true, e, true, true);
  return true;
}

void CornerSecond(TCornerState& s, const TVec3& p) {
  if (!EntGet(s.first, s.first.own)) return;
  s.pick2 = p;
  TEntRec second{};
  if (!PickCornerEnt(p, second) || !EntStillSame(s.first)) return;
  // The checks that may return lie above; from here each path runs on to UndoEndStep, so the step
  // is closed again.
  UndoBeginStep();
  if (LglAddrEqual(second.own, s.first.own)) {
    // An arc picked twice is closed; a line or a circle picked twice only gives a message.
    if (s.first.kind == 4) {
      HighlightClearAll(true, false);
      ArcToCircle(s.first);
      EditInfo(kMsgClosed);
    } else {
      EditInfo(kMsgSame);
      HighlightClearAll(true, true);
    }
  } else {
    HighlightClearAll(true, false);
    // Circles are noted as deleted and added when they become arcs.
    if (s.first.kind != 2) UndoNoteChanged(s.first);
    if (second.kind != 2) UndoNoteChanged(second);
    s.cornerMade = CornerOfTwo(s.first, s.pick1, second, s.pick2) ? 1 : 0;
    if (s.cornerMade) EditInfo(kMsgCornerMade);
  }
  UndoEndStep(kLabelCorner);
}

void Answer(TCornerState& s) {
  const bool point = s.pt.resultKind == 0;
  const int16_t key = s.pt.keyCode;
  if (s.step == 1) {
    if (point) {
      s.pick1 = s.pt.point;
      if (PickCornerEnt(s.pick1, s.first)) s.step = 2;
    } else {
      EditInfo(kMsgKeyInfo);
      if (key == kKeyF6) TrimFlipLayerSearch();
      else if (key == kKeyExitCode) s.step = 0;
      else s.savedStep = 1, s.step = 3;
    }
  } else if (s.step == 2) {
    if (point) {
      CornerSecond(s, s.pt.point);
      // The next pair begins whether or not the second pick led to a join.
      s.step = 1;
    } else if (key == kKeyF6) {
      TrimFlipLayerSearch();
    } else if (key == kKeyExitCode) {
      // Exit at the second entity only drops the first one; the command ends with Exit at the
      // first.
      HighlightClearAll(true, true);
      s.step = 1;
    } else {
      s.savedStep = 2;
      s.step = 3;
    }
  } else if (s.step == 3) {
    s.step = s.savedStep;
  }
  if (s.step == 0) HostHandOver(s.step, s.savedStep, 1, 3);
}

int16_t Show(TCornerState& s) {
  EditMenuName(kMenuCorner);
  int16_t result = kResultDone;
  if (s.step == 1 || s.step == 2) {
    ClearFunctionKeys();
    SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
    SetExitKey();
    EditPrompt(s.step == 1 ? kPromptFirst : kPromptSecond);
    CallGetPoint(0, s.pt, result);
    s.pt.defaultMode = 0;
    return result;
  }
  if (s.step == 3) {
    CallGlobalEscape(s.pt.keyCode, s.esc, result);
    return result;
  }
  HighlightClearAll(true, true);
  SelSetClear(kSetHighlight);
  return kResultDone;
}
}  // namespace

int16_t CmdCorner(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TCornerState> kSteps{[](TCornerState& s) { s.step = 1; }, Answer, Show,
                                                  [](TCornerState& s) {
                                                    // Left: the end shows as after the last step.
                                                    s.step = 0;
                                                    Show(s);
                                                  }};
  return RunCmdSteps(kSteps, mode, state);
}
