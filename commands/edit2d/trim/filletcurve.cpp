// The fillet of a line with a circle or arc: the circle of the fillet radius
// touching the line and the curve on their picked sides, added as an arc (or
// in circle mode as a whole circle); with trimming on, the line's end and the
// arc's end move to the tangent points.
#include <cmath>
#include <numbers>
#include <utility>

#include "commands/edit2d/trim/cornergeom.h"
#include "commands/edit2d/editkit.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/lineattr.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/dwgcheck.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {
// Builds the arc or whole circle of the set radius that touches a line and a circle or arc.
// FilletLineCurve fills one TFilletCtx, crosses the line with the curve's circle and lets the
// line's pick choose between CaseApart, CaseBeyond and CaseInside. The chosen case finds the
// centre, in circle mode replacing a radius that does not fit, and has Orient set the tangent
// point on the line and the two angles. The new entity is made from that context, and FilletTrim
// reads the same context afterwards, so it may run only after a case has succeeded.
constexpr float kTwoPi = float(2 * std::numbers::pi);

// Fewer than two crossings of the line with the curve's circle is Apart; with two, a pick on the
// chord is Inside and a pick outside it BeyondXf or BeyondXn. The trimming branches on this value
// again.
enum class Case { None, Apart, BeyondXf, BeyondXn, Inside };

struct TFilletCtx {
  float propInside = 0, propBetween = 0;
  bool circleMode = false, trimCurve = false;
  TEntRec line{}, curve{};
  TVec3 firstPick{}, PL{}, PC{};
  float rSigned = 0, r = 0;  // the setting and its magnitude, then the fillet's radius
  // M is the fillet's centre and T its tangent point on the line. Xf and Xn are the line's
  // crossings with the curve's circle, Cf and Cn the candidate centres. J is the crossing an
  // inside fillet faces; in the other cases Q is the reference point, either a crossing or the
  // foot of the curve's centre.
  TVec3 M{}, T{}, J{}, Xf{}, Xn{}, Cf{}, Cn{}, Q{};
  float start = 0, end = 0;
  Case kase = Case::None;
  bool touching = false, tieXf = true;
  // True while start is the angle of the curve's tangent point; after a swap in Orient it is false
  // and end holds that angle.
  bool orient = true;
  float v = 0, sv = 0;
};

float Dot2D(const TVec3& a, const TVec3& b) { return a.x * b.x + a.y * b.y; }
TVec3 Sub2D(const TVec3& a, const TVec3& b) { return {a.x - b.x, a.y - b.y, 0}; }
float Dir(const TVec3& from, const TVec3& to) { return DirAngle(to.x - from.x, to.y - from.y); }
TVec3 Foot(const TVec3& p, const TEntRec& line) {
  TVec3 f = p;
  PerpFootInPlace(f, line.lin.pt1, line.lin.pt2);
  return f;
}
// Returns a reference to a or b itself, so both must outlive the result. Equal distances are
// settled by aOnTie.
const TVec3& Nearer(const TVec3& p, const TVec3& a, const TVec3& b, bool aOnTie) {
  const float da = DistanceSquared2D(p, a), db = DistanceSquared2D(p, b);
  return da < db || (da == db && aOnTie) ? a : b;
}

// The line moved by the fillet radius towards the curve's pick.
bool OffsetLine(const TFilletCtx& c, TVec3& o1, TVec3& o2) {
  const TVec3 T0 = Foot(c.PC, c.line);
  TVec3 w = Sub2D(c.PC, T0);
  const float len = std::sqrt(Dot2D(w, w));
  // A curve pick on the line gives no side to move to, so there is no offset line.
  if (len <= c.sv) return false;
  // Scales the vector from line to pick to the radius: with the line on the x axis, the pick at
  // (3, 4) and radius 2, (0, 4) becomes (0, 2). The signed setting is used, so a negative radius
  // moves the line away from the pick.
  w = {w.x * c.rSigned / len, w.y * c.rSigned / len, 0};
  o1 = {c.line.lin.pt1.x + w.x, c.line.lin.pt1.y + w.y, 0};
  o2 = {c.line.lin.pt2.x + w.x, c.line.lin.pt2.y + w.y, 0};
  return true;
}

// Points on the offset line at `radius` from the curve's centre are centres of circles touching
// both entities: R + r touches the curve from outside, R - r from inside. Gives the number of
// points, or -1 without an offset line, so callers must test for the count they need and not for
// non-zero.
int16_t Candidates(TFilletCtx& c, float radius) {
  TVec3 o1{}, o2{};
  if (!OffsetLine(c, o1, o2)) return -1;
  return LineCircleIntersect(c.curve.arc.Center, o1, o2, radius, c.Cf, c.Cn, false);
}

// The arc's two angles from the curve-side direction, facing K.
void Orient(TFilletCtx& c, float curveSide, const TVec3& K) {
  c.T = Foot(c.M, c.line);
  c.start = curveSide;
  c.end = Dir(c.M, c.T);
  // Keeps end at or above start, so that the pair describes one counterclockwise sweep.
  if (c.end < c.start) c.end += kTwoPi;
  if (!BetweenAngle(Dir(c.M, K), c.start, c.end)) {
    // The sweep missed K, so the other part of the circle is taken. With the curve side at 90
    // degrees and the line side at 0, the first sweep is 90 to 360; for K at 45 the swap gives 360
    // to 450, the quarter that faces K.
    std::swap(c.start, c.end);
    if (c.end < c.start) c.end += kTwoPi;
    c.orient = false;
  }
}

// Centre on the perpendicular from the line's foot F, at `dist` towards (+1) or away (-1) from the centre.
TVec3 OnPerpendicular(const TFilletCtx& c, const TVec3& F, float dist, float sense) {
  TVec3 u = Sub2D(c.curve.arc.Center, F);
  float len = std::sqrt(Dot2D(u, u));
  // A centre lying on the line gives no direction, so the one from the line to the curve's pick
  // stands in; if that is zero too, F itself is returned.
  if (len <= 0) {
    u = Sub2D(c.PC, Foot(c.PC, c.line));
    len = std::sqrt(Dot2D(u, u));
    if (len <= 0) return F;
  }
  return {F.x + sense * dist * u.x / len, F.y + sense * dist * u.y / len, 0};
}

// Fillet in the gap between the line and the curve. Of two possible centres the one on the line
// pick's side of the perpendicular through the curve's centre is taken.
bool CaseApart(TFilletCtx& c) {
  const TVec3 centre = c.curve.arc.Center;
  const float R = c.curve.arc.Radius;
  if (R + c.r < c.v) return false;
  c.Q = Foot(centre, c.line);
  const int16_t n = Candidates(c, R + c.r);
  if (n == 2) {
    c.M = SameSide2D(centre, c.Q, c.Cf, c.PL) > 0 ? c.Cf : c.Cn;
  } else if (c.circleMode) {
    // The radius does not reach across the gap, so circle mode takes the circle that just fills
    // it. With the centre 10 from the line and R = 4, prop is 3: M lies 3 from the line and 7 = R
    // + r from the centre.
    const float d = std::sqrt(DistanceSquared2D(centre, c.Q));
    const float prop = (d - R) / 2;
    if (!(prop > c.v)) return false;
    c.propBetween = prop;
    c.r = prop;
    c.M = OnPerpendicular(c, c.Q, prop, 1);
  } else {
    return false;
  }
  if (c.r <= c.sv) return false;
  // From outside, the curve's tangent point lies from M towards the curve's centre; facing Q picks
  // the arc that bulges into the gap.
  Orient(c, Dir(c.M, centre), c.Q);
  return true;
}

// Fillet outside the curve, next to the crossing beyond which the line was picked.
bool CaseBeyond(TFilletCtx& c, bool xf) {
  const TVec3 centre = c.curve.arc.Center;
  const float R = c.curve.arc.Radius;
  if (R + c.r < c.v) return false;
  if (Candidates(c, R + c.r) != 2) return false;
  // Relies on LineCircleIntersect giving Cf and Cn in the same order along the line as Xf and Xn;
  // OffsetLine keeps the line's direction for this.
  c.M = xf ? c.Cf : c.Cn;
  c.Q = xf ? c.Xf : c.Xn;
  if (c.r <= c.sv) return false;
  Orient(c, Dir(c.M, centre), Nearer(c.M, c.Xf, c.Xn, xf));
  return true;
}

// Fillet inside the curve's circle, in one of the corners between chord and curve. Two centres are
// told apart by the first pick; otherwise circle mode tries a radius of its own, and a single
// centre is the last resort.
bool CaseInside(TFilletCtx& c) {
  const TVec3 centre = c.curve.arc.Center;
  const float R = c.curve.arc.Radius;
  const float reduced = R - c.r;
  // A radius that leaves almost nothing of R has no inner circle, so no candidates are looked for.
  const int16_t n = reduced >= c.sv ? Candidates(c, reduced) : 0;
  if (n == 2) {
    c.M = Nearer(c.firstPick, c.Cf, c.Cn, true);
  } else {
    bool proposed = false;
    if (c.circleMode) {
      const TVec3 F = Foot(centre, c.line);
      const float d = std::sqrt(DistanceSquared2D(centre, F));
      const bool towards = SameSide2D(c.line.lin.pt1, c.line.lin.pt2, c.PC, centre) == 1;
      // The largest circle that fits on the picked side of the chord. With R = 10 and the centre 4
      // from the line, the centre's side gives 7 and the other side 3; both leave M at R - r from
      // the centre.
      const float prop = towards ? (R + d) / 2 : (R - d) / 2;
      if (prop > c.v) {
        c.propInside = prop;
        c.r = prop;
        c.M = OnPerpendicular(c, F, prop, towards ? 1.0f : -1.0f);
        proposed = true;
      }
    }
    if (!proposed) {
      if (n != 1) return false;
      c.M = c.Cf;
      c.touching = true;
      // A single centre lies on the perpendicular through the curve's centre, equally far from
      // both crossings, so the line's pick decides which one the arc faces.
      c.tieXf = SameSide2D(c.Cf, centre, c.Xf, c.PL) > 0;
    }
  }
  if (c.r <= c.sv) return false;
  c.J = Nearer(c.M, c.Xf, c.Xn, c.tieXf);
  // From inside, the curve's tangent point lies beyond M as seen from the centre, the reverse of
  // the outside cases.
  Orient(c, Dir(centre, c.M), c.J);
  return true;
}

// Which end of the line moves to T.
bool LineEndIsSecond(const TFilletCtx& c) {
  const TVec3 p1 = c.line.lin.pt1, p2 = c.line.lin.pt2;
  if (c.kase == Case::Inside) {
    if (c.touching) return !(SameSide2D(c.T, c.curve.arc.Center, p1, c.PL) > 0);
    if (PointsNear2D(c.J, p1, c.sv)) return false;
    if (PointsNear2D(c.J, p2, c.sv)) return true;
    // Compares the ends by their projection on the direction from J to T. With J at 0, T at 3 and
    // ends at -2 and 10, the end at -2 moves; with both ends ahead of J, the one nearer J does.
    const TVec3 t = Sub2D(c.T, c.J);
    const float a = Dot2D(Sub2D(p1, c.J), t), b = Dot2D(Sub2D(p2, c.J), t);
    if (a > 0 && b > 0) return a > b;
    return b < 0;
  }
  const TVec3 t = Sub2D(c.T, c.Q);
  // cc is the projection of T itself, so a and b can be compared with it to tell whether an end
  // lies before or beyond T.
  const float a = Dot2D(Sub2D(p1, c.Q), t), b = Dot2D(Sub2D(p2, c.Q), t), cc = Dot2D(t, t);
  const bool on = ClassifyPointOnSegment(p1, p2, c.T) >= 0;
  if (on) {
    if (a <= 0 && b > 0) return false;
    if (b <= 0 && a > 0) return true;
    return a > b;
  }
  // T is off the segment, so the line is lengthened. With Q at 0 and T at 3, ends at -5 and 2 move
  // the 2 to 3; ends at 5 and 10 move the 5.
  if (a <= 0 && b > 0) return true;
  if (b <= 0 && a > 0) return false;
  if (a < cc && b < cc) return a <= b;
  return a > b;
}

// Works on records read afresh and stops if either is gone. The entities are erased before the
// change and drawn after it, because erasing needs the old geometry.
void FilletTrim(TFilletCtx& c) {
  TEntRec line{}, curve{};
  if (!EntGet(line, c.line.own) || !EntGet(curve, c.curve.own)) return;
  EditDraw(line, 0);
  EditDraw(curve, 0);
  const TVec3 t = c.T;
  // Both ends behind the reference point: the line keeps its length.
  const bool noMove = [&] {
    if (c.kase == Case::Inside) return false;
    const TVec3 tq = Sub2D(t, c.Q);
    return Dot2D(Sub2D(line.lin.pt1, c.Q), tq) <= 0 && Dot2D(Sub2D(line.lin.pt2, c.Q), tq) <= 0;
  }();
  if (!noMove) {
    TVec3& end = LineEndIsSecond(c) ? line.lin.pt2 : line.lin.pt1;
    end.x = t.x;
    end.y = t.y;
  }
  if (c.trimCurve && curve.kind == 4) {
    // The angle of the curve's tangent point, wherever Orient left it; P is that point on the
    // fillet's circle.
    const float a = c.orient ? c.start : c.end;
    const TVec3 P{c.M.x + c.r * std::cos(a), c.M.y + c.r * std::sin(a), 0};
    float ang = Dir(curve.arc.Center, P);
    if (ang < curve.arc.Startang) ang += kTwoPi;
    // Circles touching from outside turn in opposite directions at the tangent point, so a fillet
    // starting there meets the curve's start. Touching from inside they turn the same way, and the
    // fillet's start meets the curve's end.
    bool setStart = c.orient;
    if (c.kase == Case::Inside) {
      setStart = !c.orient;
      if (c.touching && !(SameSide2D(c.T, curve.arc.Center, c.Xf, c.PL) > 0)) setStart = !setStart;
    }
    (setStart ? curve.arc.Startang : curve.arc.Endang) = ang;
    FixAngs(curve.arc.Startang, curve.arc.Endang);
  }
  EntUpdateIfSound(line);
  if (c.trimCurve) EntUpdateIfSound(curve);
  EditDraw(line, 1);
  EditDraw(curve, 1);
}

void RedrawBoth(const TEntRec& line, const TEntRec& curve) {
  TEntRec e{};
  if (EntGet(e, line.own)) EditDraw(e, 1);
  if (EntGet(e, curve.own)) EditDraw(e, 1);
}
}  // namespace

// Returns a kFillet code. Line and curve are read again by address, so the caller's records are
// not changed. With `add` the new entity also joins `set`.
int16_t FilletLineCurve(const TEntRec& line, const TEntRec& curve, const TVec3& PL, const TVec3& PC,
                        int16_t whichFirst, bool circleMode, float* proposal, bool add, int16_t set) {
  const TTrimSettings ts = TrimSettingsGet();
  TFilletCtx c;
  c.v = ViewScaleSquared();
  c.sv = std::sqrt(c.v);
  c.rSigned = ts.filletRadius;
  c.r = std::abs(c.rSigned);
  if (c.r > 1e8f) {
    RedrawBoth(line, curve);
    return kFilletTooLarge;
  }
  if (c.v > c.r || c.r == 0) {
    RedrawBoth(line, curve);
    return kFilletTooSmall;
  }
  if (!EntGetChecked(c.line, line.own) || !EntGetChecked(c.curve, curve.own)) return kFilletTooSmall;
  c.circleMode = circleMode;
  c.trimCurve = c.curve.kind == 4;
  c.PL = PL;
  c.PC = PC;
  c.firstPick = whichFirst == 1 ? PL : PC;
  // The line is crossed with the curve's full circle, even if the curve is an arc.
  const int16_t n = LineCircleIntersect(c.curve.arc.Center, c.line.lin.pt1, c.line.lin.pt2, c.curve.arc.Radius,
                                        c.Xf, c.Xn, false);
  bool found = false;
  if (n < 2) {
    c.kase = Case::Apart;
    found = CaseApart(c);
  } else {
    switch (ClassifyPointOnSegment(c.Xf, c.Xn, PL)) {
      case kSegBetween: c.kase = Case::Inside; found = CaseInside(c); break;
      case kSegBefore: c.kase = Case::BeyondXf; found = CaseBeyond(c, true); break;
      case kSegBeyond: c.kase = Case::BeyondXn; found = CaseBeyond(c, false); break;
      default: break;
    }
  }
  // No fillet is no success: the caller reports it as such.
  if (!found) {
    RedrawBoth(line, curve);
    return kFilletTooSmall;
  }
  TEntRec made;
  EntInit(made, circleMode ? 2 : 4);
  made.arc.Center = {c.M.x, c.M.y, 0};
  made.arc.Radius = c.r;
  if (!circleMode) {
    made.arc.Startang = c.start;
    made.arc.Endang = c.end;
    FixAngs(made.arc.Startang, made.arc.Endang);
  }
  // The entity picked first gives the fillet its pen and its hite and base; a line supplies these
  // from the z of its two ends.
  const TEntRec& first = whichFirst == 1 ? c.line : c.curve;
  if (first.kind == 1) {
    made.arc.hite = first.lin.pt1.z;
    made.arc.base = first.lin.pt2.z;
  } else {
    made.arc.hite = first.arc.hite;
    made.arc.base = first.arc.base;
  }
  TLineAttr pen;
  EntPenGet(first, pen);
  int16_t code = kFilletDone;
  bool added = false;
  if (EntCheck(made) != 0) {
    code = kFilletTooSmall;
  } else if (!EntAdd(made, pen, DwgCurLayer())) {
    code = kFilletNotAdded;
  } else {
    added = true;
    if (add) SelSetAdd(set, made);
    UndoNoteAdded(made);
    EditDraw(made, 1);
  }
  if (added && ts.filletTrim && !circleMode) FilletTrim(c);
  else if (ts.filletTrim) RedrawBoth(line, curve);
  if (circleMode && proposal) {
    // The caller's value changes only if circle mode replaced the set radius by one that fits.
    if (c.propInside > c.sv) *proposal = c.propInside;
    else if (c.propBetween > c.sv) *proposal = c.propBetween;
  }
  return code;
}

int16_t FilletLineCircle(const TEntRec& line, const TEntRec& curve, const TVec3& PL, const TVec3& PC,
                         int16_t whichFirst, bool circleMode, float* proposal) {
  return FilletLineCurve(line, curve, PL, PC, whichFirst, circleMode, proposal, false, 0);
}
