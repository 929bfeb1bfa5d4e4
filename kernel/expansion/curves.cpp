// Curves, arcs, polylines and curved surfaces as segments and marked points.

#include "kernel/expansion/curves.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <numbers>

#include "kernel/base/keys.h"
#include "kernel/database/entities.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/areas/plinepoints.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Turns circles, arcs, ellipses, polylines, Bezier and B-spline curves, tori, domes, Bezier
// patches and surfaces of revolution into straight segments and marked points, handed to the
// caller's procedures one at a time. An expander fetches the entity's pen, picks a chord step or
// division count and sends its output through a small bundle of options, pen and matrix. The
// solids and the surface of revolution build rings around an axis, and each ring is held until the
// next one so that meridians can join the two. The drawing options are shared state: the nesting
// counter raised for a solid must be lowered again, and a user break recorded there ends the
// longer loops early. A table at the end ties entity kinds to these routines for the dispatch
// table.
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kMaxVertices = 1 << 22;
// Chords of one arc at most: a huge radius at a fine pixel size would ask
// for more than any screen or plot can show.
constexpr int kMaxArcChords = 4096;

// The small amount taken off before rounding up keeps a quotient such as 36.00001 from costing a
// 37th chord. A sweep of 90 degrees at a step of 20 gives 4.5 and so 5 chords.
int ChordCount(float sweep, float step) {
  const double n = std::ceil(double(sweep) / double(step) - 1e-4);
  // The negated test also catches NaN, so a zero sweep, an infinite step or an undefined quotient
  // still yields one chord and callers can divide by the result. The cap is tested before the
  // conversion because a huge double does not fit an int.
  return !(n >= 1) ? 1 : n > kMaxArcChords ? kMaxArcChords : int(n);
}

// The step of a division count: 2 pi / d with d clamped to 36; 0 or below
// gives an infinite step (one segment per range).
double DivStep(int d) {
  if (d <= 0) return HUGE_VAL;
  // A division of 12 gives 30 degrees; 100 is cut to 36 and gives 10 degrees, which keeps a full
  // ring within the ring buffers.
  return kTwoPi / double(std::min(d, kCurveRingMax));
}

// Holds the options and the matrix by reference, so both must outlive it. The pen is a copy and
// starts empty until DrawGetPen fills it.
struct TOut {
  TDrawOpts& o;
  int16_t value;
  TLineAttr pen;
  const TMat4& m;
  TExpLineProc line;
  TExpPointProc point;
  void Seg(const TVec3& a, const TVec3& b) { line(o, a, b, value, pen, m); }
  void Mark(const TVec3& p, int16_t kind) { point(o, p, kind, value, pen, m); }
  bool Broken() {
    // The result is latched: once it is nonzero the user is not asked again, and a break recorded
    // earlier in the options counts even when polling is off.
    if (o.pollBreak && o.breakResult == 0) o.breakResult = CheckUserBreak();
    return o.breakResult != 0;
  }
};

// One ring after another, each joined to the one before by meridians.
struct TRings {
  // Rings keeps a reference to the output, so the output must be declared before the rings and
  // outlive them.
  TOut& out;
  // Room for 38 points: the loop in Ring stops after at most 37, and the end point is added behind
  // it.
  TVec3 prev[kCurveRingMax + 2]{};
  // A ring has at least two points, so a count of 0 matches none and no meridians are drawn from
  // the empty buffer.
  int prevN = 0;
  explicit TRings(TOut& o) : out(o) {}

  // Points of radius r at height z from a0, turned by the step while below
  // a1 - step, and a last one at a1.
  void Ring(double r, double z, double a0, double a1, double step, bool meridians) {
    TVec3 cur[kCurveRingMax + 2];
    int n = 0;
    // The cosine of an infinite step would be NaN. The identity rotation stands in for it, and the
    // loop then ends after its first point because the angle itself becomes infinite.
    const double c = std::isfinite(step) ? std::cos(step) : 1, s = std::isfinite(step) ? std::sin(step) : 0;
    double x = r * std::cos(a0), y = r * std::sin(a0);
    // The first point is taken unconditionally, later ones only while a whole step still fits
    // before a1. From 0 to 90 degrees at a step of 40 the points lie at 0, 40 and 90, so the last
    // segment may be longer than a step. The tolerance keeps the point at 350 degrees of a full
    // turn of 36 steps.
    for (double a = a0; (n == 0 || a < a1 - step + 1e-6) && n <= kCurveRingMax; a += step) {
      cur[n++] = TVec3{float(x), float(y), float(z)};
      // Turning the previous point by the step needs no sine or cosine per point; x must stay
      // unchanged until y has used it.
      const double nx = x * c - y * s;
      y = x * s + y * c;
      x = nx;
    }
    // The end point is computed from a1 itself, so the error gathered by the repeated rotation
    // does not reach it.
    cur[n++] = TVec3{float(r * std::cos(a1)), float(r * std::sin(a1)), float(z)};
    for (int i = 0; i + 1 < n; ++i) out.Seg(cur[i], cur[i + 1]);
    // Points are joined by index, which makes sense only between rings of equal count; otherwise
    // the meridians are left out.
    if (meridians && prevN == n)
      for (int i = 0; i < n; ++i) out.Seg(prev[i], cur[i]);
    std::copy(cur, cur + n, prev);
    prevN = n;
  }
  // Every point of the held ring as the given point.
  void FillWith(const TVec3& p, int n) {
    // Gives the next ring something to join to when the surface starts in a pole; the count must
    // equal that ring's count or its meridians are skipped.
    prevN = std::min(n, kCurveRingMax + 1);
    std::fill(prev, prev + prevN, p);
  }
};

// Number of points a ring over a0..a1 at the step has.
int RingPoints(double a0, double a1, double step) {
  int n = 0;
  // The loop condition must stay the same as in Ring, since a different count would suppress the
  // meridians from a pole. A full turn at 10 degrees gives 36 here and 37 with the end point.
  for (double a = a0; (n == 0 || a < a1 - step + 1e-6) && n <= kCurveRingMax; a += step) ++n;
  return n + 1;
}

// Angles that are not finite become a full turn. An end above the start is left as it is; an end
// at or below it, equal angles included, goes through FixAngs64.
void Range(double& a, double& b) {
  if (!std::isfinite(a) || !std::isfinite(b)) a = 0, b = kTwoPi;
  if (b <= a) {
    double s = a, e = b;
    FixAngs64(s, e);
    a = s, b = e;
  }
}

// The callers pass the solid's combined matrix, so a tilt in the solid's own placement also rules
// the simplified plan out.
bool PlanSimplified(const TDrawOpts& o, const TMat4& m) {
  return o.planSimplify && o.viewKind == 0 && !MatrixTiltsPlane(m);
}

// The solid's frame under the caller's matrix, with the nesting counter
// raised. Its points come in the solid's own coordinates, so the plan must
// apply the matrix too.
struct TSolidFrame {
  TDrawOpts& o;
  TMat4 M;
  int16_t entMatrix;
  // The former switch value is saved so that the destructor can put it back, whatever it was, when
  // solids are expanded inside other expansions.
  TSolidFrame(TDrawOpts& opts, const TEntRec& e, const TMat4& m) : o(opts), entMatrix(opts.entMatrixSwitch) {
    // The solid's own matrix comes first and the caller's second, taking points from the solid's
    // coordinates through its placement into the caller's.
    MatrixMultiply(e.sol.modmat, m, M);
    ++o.matNesting;
    o.entMatrixSwitch = 1;
  }
  // Runs on every way out of an expander, including the early return on a user break, so the
  // counter and the switch stay balanced.
  ~TSolidFrame() {
    --o.matNesting;
    o.entMatrixSwitch = entMatrix;
  }
};

// A solid's output: its frame and the procedures with its pen.
struct TSolidOut {
  // Must be declared before the output, which keeps a reference to this frame's matrix; members
  // are initialised in order of declaration.
  TSolidFrame frame;
  TOut out;
  TSolidOut(TDrawOpts& o, TEntRec& e, const TMat4& m, int16_t value, TExpLineProc line, TExpPointProc point)
      : frame(o, e, m), out{o, value, {}, frame.M, line, point} {
    DrawGetPen(o, out.pen, e);
  }
};

TPageFile* FileOf(const TEntRec& e) { return e.file ? e.file : CurDwgFile(); }

}  // namespace

float ArcStep(const TDrawOpts& o, float r) {
  // The options' own resolution wins over the display settings, and those over the tolerance.
  // Fixed divisions of 24 give a step of 15 degrees whatever the radius.
  if (o.useFixedDiv && o.fixedDiv > 0) return float(kTwoPi / o.fixedDiv);
  // The lower limit of 1 keeps a division count of zero from dividing by zero.
  if (DisplaySettings().fixedCircleRes) return float(kTwoPi / std::max<int>(1, DisplaySettings().circleDivs));
  const float s = ArcStepTol(r, o);
  // A tolerance step that is zero, negative or NaN is replaced by 10 degrees, 36 chords to the
  // full circle.
  return s > 0 ? s : float(kTwoPi / 36);
}

// ---- Circles and arcs ----------------------------------------------------------------

void ExpandArc(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point) {
  TOut out{o, value, {}, m, line, point};
  DrawGetPen(o, out.pen, e);
  const TEntArcPart& a = e.arc;
  const float z = a.Center.z;
  const float r = std::fabs(a.Radius);
  // A negative radius is drawn by its size, while a zero, infinite or NaN radius draws nothing,
  // not even the centre mark.
  if (!(r > 0) || !std::isfinite(r)) return;
  // A circle keeps this full turn; just the arc kind reads its stored angles.
  float a0 = 0, a1 = float(kTwoPi);
  if (e.kind == VXEntArc) {
    a0 = a.Startang;
    a1 = a.Endang;
    FixAngs(a0, a1);
  }
  if (o.specialPoints) out.Mark(a.Center, 1);
  auto at = [&](float ang) { return TVec3{a.Center.x + r * std::cos(ang), a.Center.y + r * std::sin(ang), z}; };
  if (o.arcEndPoints && e.kind == VXEntArc) {
    out.Mark(at(a0), 1);
    out.Mark(at(a1), 1);
  }
  const float s = ArcStep(o, r);
  const int steps = ChordCount(a1 - a0, s);
  // The sweep is divided evenly after rounding the count up, so the chords are equal: 90 degrees
  // in 5 chords makes 18 degrees each.
  const float d = (a1 - a0) / float(steps);
  // Chords by rotating the previous point.
  const double c = std::cos(double(d)), sn = std::sin(double(d));
  double x = r * std::cos(double(a0)), y = r * std::sin(double(a0));
  TVec3 prev{float(a.Center.x + x), float(a.Center.y + y), z};
  for (int i = 1; i <= steps; ++i) {
    TVec3 p;
    if (i == steps) {
      // The end is computed from a1 directly, so the arc closes on the same point as the end mark
      // without drift from the rotations.
      p = at(a1);
    } else {
      const double nx = x * c - y * sn;
      y = x * sn + y * c;
      x = nx;
      p = TVec3{float(a.Center.x + x), float(a.Center.y + y), z};
    }
    out.Seg(prev, p);
    prev = p;
  }
}

// ---- Ellipses -------------------------------------------------------------------------

// The ellipse from its start to its end parameter angle: half axes rads.x
// and rads.y, turned by ang3 about its centre, in the plane of its base.
void ExpandEllipse(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                   TExpPointProc point) {
  TOut out{o, value, {}, m, line, point};
  DrawGetPen(o, out.pen, e);
  const TEntEllipsePart& el = e.ell;
  const float rx = std::fabs(el.rads.x), ry = std::fabs(el.rads.y);
  // Both half axes must be positive and finite, otherwise neither the curve nor its centre mark is
  // drawn.
  if (!(rx > 0) || !(ry > 0) || !std::isfinite(rx) || !std::isfinite(ry)) return;
  float a0 = el.ang1, a1 = el.ang2;
  FixAngs(a0, a1);
  const double cr = std::cos(double(el.ang3)), sr = std::sin(double(el.ang3));
  // The angle is the ellipse's parameter, not the direction seen from the centre: the point is
  // scaled by the half axes first and turned by ang3 afterwards.
  auto at = [&](double t) {
    const double x = rx * std::cos(t), y = ry * std::sin(t);
    return TVec3{float(el.cent.x + x * cr - y * sr), float(el.cent.y + x * sr + y * cr), el.base};
  };
  if (o.specialPoints) out.Mark(TVec3{el.cent.x, el.cent.y, el.base}, 1);
  // The larger half axis sets the step for the whole ellipse, as for a circle of that radius; the
  // steps are equal in the parameter, not in length.
  const int steps = ChordCount(a1 - a0, ArcStep(o, rx > ry ? rx : ry));
  TVec3 prev = at(a0);
  for (int i = 1; i <= steps; ++i) {
    // The last point uses a1 itself rather than the interpolated sum, which could miss it by
    // rounding.
    const TVec3 p = at(i == steps ? double(a1) : a0 + double(a1 - a0) * i / steps);
    out.Seg(prev, p);
    prev = p;
  }
}

// ---- Polylines ------------------------------------------------------------------------

namespace {
// Walks the vertex chain and draws the piece from each vertex to the following one. A vertex that
// cannot be read ends this loop; the segments already sent stay.
void PolylineLoop(TOut& out, const TLglAddr& first, TPageFile* file, bool closed) {
  TPolyvertRec v;
  TLglAddr at = first;
  // The count limit makes a chain that runs in a circle end.
  for (int n = 0; n < kMaxVertices && !IsNil(at); ++n) {
    if (!PolyvertGetFrom(v, at, first, file)) return;
    // The last vertex has a piece after it only when the outline is closed.
    if (v.last && !closed) return;
    TVec3 c;
    float r, a0, a1;
    bool ccw;
    // An arc vertex for which BulgeToArc finds no arc is drawn as a straight segment in the other
    // branch.
    if (v.kind == kVertArc && BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, a0, a1, ccw)) {
      const float s = ArcStep(out.o, r);
      // The arc's angles are taken counterclockwise, so a clockwise piece covers the rest of the
      // turn, walked downwards from a0. With a0 at 0 and a1 at 270 degrees it sweeps 90 degrees
      // and ends at -90, the same direction as 270.
      float sweep = ccw ? a1 - a0 : float(kTwoPi) - (a1 - a0);
      const int steps = ChordCount(sweep, s);
      const float d = (ccw ? sweep : -sweep) / float(steps);
      TVec3 prev = v.point;
      for (int i = 1; i < steps; ++i) {
        const float ang = a0 + d * float(i);
        // Height runs evenly from one vertex to the next: four chords between heights 0 and 8 have
        // their inner points at 2, 4 and 6.
        const float t = float(i) / float(steps);
        const TVec3 p{c.x + r * std::cos(ang), c.y + r * std::sin(ang), v.point.z + (v.nextPoint.z - v.point.z) * t};
        out.Seg(prev, p);
        prev = p;
      }
      // Ending on the stored vertex instead of a computed point makes neighbouring pieces meet
      // exactly.
      out.Seg(prev, v.nextPoint);
    } else {
      out.Seg(v.point, v.nextPoint);
    }
    at = v.next;
  }
}

// A ceiling's outline often runs on the walls' inner faces, where the plan
// shows nothing of it; the plan marks a ceiling's field as Czech plans do,
// with a diagonal across it: here between the two vertices of its outline
// that lie farthest apart (corner to corner in a rectangular room).
void CeilingMark(TOut& out, const TLglAddr& first, TPageFile* file) {
  std::vector<TVec3> pts;
  TPolyvertRec v;
  TLglAddr at = first;
  for (int n = 0; n < kMaxVertices && !IsNil(at); ++n) {
    // On a failed read the mark is chosen from the vertices gathered so far.
    if (!PolyvertGetFrom(v, at, first, file)) break;
    pts.push_back(v.point);
    at = v.next;
  }
  if (pts.size() < 3) return;
  size_t a = 0, b = 0;
  float best = 0;
  // Compares all pairs, so the work grows with the square of the vertex count; 1000 vertices mean
  // 499500 pairs. Bulges are ignored, as only vertices take part.
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j) {
      const float dx = pts[j].x - pts[i].x, dy = pts[j].y - pts[i].y, d = dx * dx + dy * dy;
      // The strict comparison keeps the first of equally long pairs. In a 4 by 3 rectangle both
      // diagonals have the square 25, and the one between vertices 0 and 2 is drawn.
      if (d > best) best = d, a = i, b = j;
    }
  if (best > 0) out.Seg(pts[a], pts[b]);
}
}  // namespace

void ExpandPolyline(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                    TExpPointProc point) {
  TOut out{o, value, {}, m, line, point};
  DrawGetPen(o, out.pen, e);
  TPageFile* file = FileOf(e);
  PolylineLoop(out, e.pln.firstVert, file, e.pln.pclos != 0);
  // Needs the option, view kind 0 and a closed outline of type 2; the inner outlines below get no
  // such mark.
  if (o.ceilingMarks && o.viewKind == 0 && e.pln.Typ == 2 && e.pln.pclos != 0)
    CeilingMark(out, e.pln.firstVert, file);
  TEntRec inner;
  TLglAddr at = e.pln.firstHole;
  for (int n = 0; n < 65536 && !IsNil(at); ++n) {
    if (!EntGetFrom(inner, at, file)) return;
    // Inner outlines are drawn closed whatever their own flag says, and read from the same file as
    // the outer one.
    PolylineLoop(out, inner.pln.firstVert, file, true);
    at = inner.next;
  }
}

// ---- Bezier curves and B-splines --------------------------------------------------------

double Binomial(int16_t i, int16_t n) {
  // Here n counts control points, so the degree is one less.
  const int k = n - 1;
  if (i < 0 || i > k) return 0;
  double c = 1;
  // Multiplying before dividing keeps each intermediate value a whole number. For i = 2 and n = 5
  // the value goes 1, 3, 6.
  for (int j = 1; j <= i; ++j) c = c * double(k - i + j) / double(j);
  return std::round(c);
}

double Bernstein(int16_t i, int16_t n, double t) {
  // The power of 0 to 0 is 1, so at t = 0 just the first control point has weight and at t = 1
  // just the last.
  return Binomial(i, n) * std::pow(t, i) * std::pow(1 - t, n - 1 - i);
}

void BezierPoint(TVec3& out, const TVec3* ctrl, int16_t n, double t) {
  double x = 0, y = 0;
  for (int16_t i = 0; i < n; ++i) {
    const double b = Bernstein(i, n, t);
    x += b * ctrl[i].x;
    y += b * ctrl[i].y;
  }
  out = TVec3{float(x), float(y), 0};
}

// The end knots are repeated so that the curve is tied to its ends. Five points of order 3 have
// the knots 0 0 0 1 2 3 3 3.
double SplineKnot(int16_t j, int16_t n, int16_t k) {
  if (j < k) return 0;
  if (j <= n - 1) return j - k + 1;
  return n - k + 1;
}

namespace {
// All basis values N(i, m)(t), i = 0..n-1, bottom up (Cox-de Boor).
void SplineBases(int16_t n, int16_t k, int16_t m, double t, double* N) {
  const int count = n + k;  // bases of order 1 over the knots 0..n+k-1
  double b[64];
  // The intervals are open at their upper end, so at the last knot itself no basis is 1 and the
  // sums built from them are 0.
  for (int i = 0; i < count - 1 && i < 63; ++i)
    b[i] = SplineKnot(int16_t(i), n, k) <= t && t < SplineKnot(int16_t(i + 1), n, k) ? 1 : 0;
  // Raises the order in place. Going upwards is essential, because b[i + 1] must still hold the
  // lower order when b[i] is computed.
  for (int q = 2; q <= m; ++q)
    for (int i = 0; i + q < count && i < 63; ++i) {
      double v = 0;
      const double ki = SplineKnot(int16_t(i), n, k), kq1 = SplineKnot(int16_t(i + q - 1), n, k);
      const double kq = SplineKnot(int16_t(i + q), n, k), ki1 = SplineKnot(int16_t(i + 1), n, k);
      // Repeated knots make the denominator 0; such a term counts as 0 instead of dividing.
      if (kq1 - ki != 0) v += (t - ki) * b[i] / (kq1 - ki);
      if (kq - ki1 != 0) v += (kq - t) * b[i + 1] / (kq - ki1);
      b[i] = v;
    }
  for (int i = 0; i < n; ++i) N[i] = b[i];
}
}  // namespace

double SplineBasis(int16_t i, int16_t m, int16_t n, int16_t k, double t) {
  if (n <= 0 || n > 40 || i < 0 || i >= n || m < 1 || m > k) return 0;
  double N[64];
  SplineBases(n, k, m, t, N);
  return N[i];
}

void SplinePoint(TVec3& out, const TVec3* ctrl, int16_t n, int16_t k, double t) {
  double N[64];
  SplineBases(n, k, k, t, N);
  double x = 0, y = 0;
  for (int i = 0; i < n; ++i) {
    x += N[i] * ctrl[i].x;
    y += N[i] * ctrl[i].y;
  }
  out = TVec3{float(x), float(y), 0};
}

void ExpandCurve(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point) {
  TOut out{o, value, {}, m, line, point};
  DrawGetPen(o, out.pen, e);
  const int16_t n = int16_t(std::clamp<int>(e.bez.num, 0, kCurveMaxPoints));
  TVec3 ctrl[kCurveMaxPoints];
  for (int i = 0; i < n; ++i) ctrl[i] = TVec3{e.bez.control[i].x, e.bez.control[i].y, e.bez.base};
  if (o.specialPoints)
    for (int i = 0; i < n; ++i) out.Mark(ctrl[i], 3);
  if (n < 2) return;
  // Two control points give one straight segment for either kind, without sampling.
  if (n == 2) {
    out.Seg(ctrl[0], ctrl[1]);
    return;
  }
  TVec3 prev, p;
  // The curve is sampled at 21 evenly spaced parameters, independent of size and display
  // resolution. BezierPoint leaves z at 0, hence the base height set after each call.
  if (e.kind == VXEntBez) {
    BezierPoint(prev, ctrl, n, 0);
    prev.z = e.bez.base;
    for (int i = 1; i <= 20; ++i) {
      BezierPoint(p, ctrl, n, i / 20.0);
      p.z = e.bez.base;
      out.Seg(prev, p);
      prev = p;
    }
    return;
  }
  // The order lies within 2..n.
  const int16_t k = int16_t(std::clamp<int>(e.bez.ordr, 2, n));
  // The value of the last knot: 5 points of order 3 give 3.
  const double tmax = n - k + 1;
  SplinePoint(prev, ctrl, n, k, 0);
  prev.z = e.bez.base;
  // Sampling stops at 24/25 of the range, since at the last knot the half-open intervals would
  // make the point collapse to the origin. The closing segment goes to the last control point
  // instead.
  for (int i = 1; i <= 24; ++i) {
    SplinePoint(p, ctrl, n, k, i * tmax / 25);
    p.z = e.bez.base;
    out.Seg(prev, p);
    prev = p;
  }
  out.Seg(prev, ctrl[n - 1]);
}

// ---- Torus ----------------------------------------------------------------------------

void ExpandTorus(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point) {
  const TEntSolidPart& s = e.sol;
  TSolidOut so(o, e, m, value, line, point);
  TSolidFrame& frame = so.frame;
  TOut& out = so.out;
  double b1 = s.bang1, e1 = s.eang1, b2 = s.bang2, e2 = s.eang2;
  Range(b1, e1);
  Range(b2, e2);
  // Tube angle 0 is the outer side and 90 degrees the top, so the ranges chosen here lie in the
  // upper half. A tube of 270 degrees or more becomes 0 to 180; an inner half from 90 to 270
  // becomes 90 to 180, and an outer half from 270 to 90 becomes 0 to 90. Other ranges stay as
  // given.
  if (PlanSimplified(o, frame.M)) {
    const double span = e2 - b2;
    auto near = [](double a, double v) { return std::fabs(a - v) < 0.001; };
    if (span >= 1.5 * std::numbers::pi) {
      b2 = 0, e2 = std::numbers::pi;
    } else if (span >= std::numbers::pi / 2 - 0.001) {
      if (near(s.bang2, std::numbers::pi / 2) || near(s.eang2, 1.5 * std::numbers::pi))
        b2 = std::numbers::pi / 2, e2 = std::numbers::pi;
      else if (near(s.eang2, std::numbers::pi / 2) || near(s.bang2, 1.5 * std::numbers::pi))
        b2 = 0, e2 = std::numbers::pi / 2;
    }
  }
  if (o.specialPoints) out.Mark(TVec3{0, 0, 0}, 1);
  if (o.specialPoints || o.arcEndPoints) {
    // These two marks lie on the centre line of the tube, at the ends of the sweep around the
    // axis, not on the surface.
    out.Mark(TVec3{float(s.rad1 * std::cos(b1)), float(s.rad1 * std::sin(b1)), 0}, 1);
    out.Mark(TVec3{float(s.rad1 * std::cos(e1)), float(s.rad1 * std::sin(e1)), 0}, 1);
  }
  int d1 = s.division1, d2 = s.division2;
  if (o.useFixedDiv) {
    d1 = o.fixedDiv;
    // The tube takes half the divisions of the main circle but no fewer than minTubeDiv: 24 gives
    // 12, while 6 with a minimum of 4 gives 4.
    d2 = std::max(o.fixedDiv / 2, int(o.minTubeDiv));
  }
  const double a = DivStep(d1), b = DivStep(d2);
  TRings rings(out);
  bool first = true;
  auto ring = [&](double v) {
    // The tube angle v sets the ring's radius and height. The first ring has none before it to
    // join.
    rings.Ring(s.rad1 + s.rad2 * std::cos(v), s.rad2 * std::sin(v), b1, e1, a, !first);
    first = false;
    return !out.Broken();
  };
  int guard = 0;
  // Steps across the tube as Ring does around it, leaving the end angle to the separate call
  // below. For a full tube that last ring falls on the first and closes the surface.
  for (double v = b2; (guard == 0 || v < e2 - b + 1e-6) && guard <= kCurveRingMax; v += b, ++guard)
    if (!ring(v)) return;
  ring(e2);
}

// ---- Dome -----------------------------------------------------------------------------

void ExpandDome(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point) {
  const TEntSolidPart& s = e.sol;
  TSolidOut so(o, e, m, value, line, point);
  TSolidFrame& frame = so.frame;
  TOut& out = so.out;
  double b1 = s.bang1, e1 = s.eang1, b2 = s.bang2, e2 = s.eang2;
  Range(b1, e1);
  if (PlanSimplified(o, frame.M)) {
    // Works on copies, so the normalised angles serve the span test alone. A span of 0, 180 or 360
    // degrees is reduced to the upper quarter, 0 to 90.
    double x = b2, y = e2;
    FixAngs64(x, y);
    const double span = y - x;
    if (std::fabs(span - std::numbers::pi) < 0.001 || std::fabs(span) < 0.001 || std::fabs(span - kTwoPi) < 0.001)
      b2 = 0, e2 = std::numbers::pi / 2;
  }
  // Makes the elevation run upwards: 270 to 90 degrees becomes 270 to 450, which is why the north
  // test also accepts a quarter turn plus a full one.
  if (e2 < b2) e2 += kTwoPi;
  const bool south = std::fabs(b2 + std::numbers::pi / 2 - kTwoPi) < 1e-6;
  const bool north = std::fabs(e2 - std::numbers::pi / 2) < 1e-6 || std::fabs(e2 - std::numbers::pi / 2 - kTwoPi) < 1e-6;
  const float R = s.rad;
  if (o.specialPoints) {
    out.Mark(TVec3{0, 0, 0}, 1);
    out.Mark(TVec3{0, 0, float(R * std::sin(b2))}, 1);
    out.Mark(TVec3{0, 0, float(R * std::sin(e2))}, 1);
  }
  if (o.arcEndPoints)
    for (double az : {b1, e1})
      for (double el : {b2, e2}) {
        TVec3 p;
        // The corners are given as radius, azimuth and elevation; the four combinations of start
        // and end are marked.
        SphToCart(TVec3{R, float(az), float(el)}, p);
        out.Mark(p, 1);
      }
  int d1 = s.division1, d2 = s.division2;
  if (o.useFixedDiv) {
    d1 = o.fixedDiv;
    d2 = o.fixedDiv2;
  }
  const double a = DivStep(d1), b = DivStep(d2);
  TRings rings(out);
  bool first = true;
  double el = b2;
  if (south) {
    // A ring of radius 0 is not drawn. The held ring is filled with copies of the pole, and the
    // first real ring, one step higher, draws its meridians down to it. From 270 to 450 degrees at
    // 30 the rings lie at 300, 330, 360, 390 and 420.
    rings.FillWith(TVec3{0, 0, -R}, RingPoints(b1, e1, a));
    first = false;
    el = b2 + b;
  }
  for (int guard = 0; (guard == 0 || el < e2 - b + 1e-6) && guard <= kCurveRingMax; el += b, ++guard) {
    rings.Ring(R * std::cos(el), R * std::sin(el), b1, e1, a, !first);
    first = false;
    if (out.Broken()) return;
  }
  // A range ending in the north pole is closed by lines from the pole to the last ring, otherwise
  // by a ring at the end elevation.
  if (north) {
    const TVec3 pole{0, 0, R};
    for (int i = 0; i < rings.prevN; ++i) out.Seg(pole, rings.prev[i]);
  } else {
    rings.Ring(R * std::cos(e2), R * std::sin(e2), b1, e1, a, !first);
  }
}

// ---- Bezier surface ------------------------------------------------------------------

void BezierBasisInit(double b[4][4]) {
  static const double k[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) b[i][j] = k[i][j];
}

void BezPatchCoords(const TVec3* ctrl, double out[4][4], int coord) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const TVec3& p = ctrl[i * 4 + j];
      out[i][j] = coord == 0 ? p.x : coord == 1 ? p.y : p.z;
    }
}

void CubicPowers(double out[4], double s) {
  // The highest power comes first, matching the order of rows in the basis matrix.
  out[0] = s * s * s;
  out[1] = s * s;
  out[2] = s;
  out[3] = 1;
}

void ExpandBezSurf(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                   TExpPointProc point) {
  TOut out{o, value, {}, m, line, point};
  DrawGetPen(o, out.pen, e);
  const TVec3* P = e.srf.bez;
  if (o.bezierPoints || o.specialPoints)
    for (int i = 0; i < 16; ++i) out.Mark(P[i], 1);
  // Each pass draws one piece along a row and one along a column, 24 pieces for the whole net.
  if (o.bezierNet || o.specialPoints)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) {
        out.Seg(P[r * 4 + c], P[r * 4 + c + 1]);
        out.Seg(P[c * 4 + r], P[(c + 1) * 4 + r]);
      }
  if (o.surfaceOff) return;
  const int sdiv = std::min<int>(e.srf.sdiv, kCurveRingMax);
  const int tdiv = std::min<int>(e.srf.tdiv, kCurveRingMax);
  // Leaves before the division by sdiv below.
  if (sdiv < 0 || sdiv == 0) return;
  // Per coordinate, the basis times the control points times the transposed basis is computed
  // once, so a surface point later needs just the powers of its two parameters.
  double B[4][4], X[3][4][4];
  BezierBasisInit(B);
  for (int k = 0; k < 3; ++k) {
    double C[4][4], T[4][4];
    BezPatchCoords(P, C, k);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        T[i][j] = 0;
        for (int q = 0; q < 4; ++q) T[i][j] += B[i][q] * C[q][j];
      }
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        X[k][i][j] = 0;
        for (int q = 0; q < 4; ++q) X[k][i][j] += T[i][q] * B[j][q];  // times B transposed
      }
  }
  TVec3 prevRow[kCurveRingMax + 1], row[kCurveRingMax + 1];
  const double ds = 1.0 / sdiv;
  double sv = 0;
  for (int i = 0; i <= sdiv; ++i, sv += ds) {
    if (tdiv > 0) {
      double S[4], Sx[3][4];
      CubicPowers(S, sv);
      // Combines the row's parameter with the matrix into four coefficients per coordinate, used
      // for every point of this row.
      for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 4; ++j) Sx[k][j] = S[0] * X[k][0][j] + S[1] * X[k][1][j] + S[2] * X[k][2][j] + S[3] * X[k][3][j];
      const double dt = 1.0 / tdiv;
      double tv = 0;
      for (int j = 0; j <= tdiv; ++j, tv += dt) {
        double T[4];
        CubicPowers(T, tv);
        double c[3];
        for (int k = 0; k < 3; ++k) c[k] = Sx[k][0] * T[0] + Sx[k][1] * T[1] + Sx[k][2] * T[2] + Sx[k][3] * T[3];
        row[j] = TVec3{float(c[0]), float(c[1]), float(c[2])};
        if (j > 0) out.Seg(row[j - 1], row[j]);
        // Joins the point to its neighbour in the previous row, giving the lines across the rows.
        if (i > 0) out.Seg(prevRow[j], row[j]);
      }
      std::copy(row, row + tdiv + 1, prevRow);
    }
    if (out.Broken()) return;
  }
}

// ---- Surface of revolution --------------------------------------------------------------

void ExpandRevSurf(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                   TExpPointProc point) {
  const TEntRevPart& rv = e.rev;
  TMat4 M;
  MatrixMultiply(rv.modmat, m, M);
  // Raised by hand here and lowered after the loop, so the loop must be left by break or by its
  // condition; a return inside would leave the counter too high.
  ++o.matNesting;
  TOut out{o, value, {}, M, line, point};
  DrawGetPen(o, out.pen, e);
  double b0 = rv.bang, b1 = rv.eang;
  Range(b0, b1);
  const double a = DivStep(rv.division1), b = DivStep(rv.division2);
  TPageFile* file = FileOf(e);
  TRings rings(out);
  TPolyvertRec v;
  TLglAddr at = rv.firstVert;
  for (int n = 0; n < kMaxVertices && !IsNil(at) && o.breakResult == 0; ++n) {
    if (!PolyvertGetFrom(v, at, rv.firstVert, file)) break;
    // In the profile x is the distance from the axis and y the height along it, so the mark lies
    // on the axis at the vertex's height.
    if (o.specialPoints || o.arcEndPoints) out.Mark(TVec3{0, 0, v.point.y}, 1);
    if (n == 0 && !v.last) rings.Ring(v.point.x, v.point.y, b0, b1, a, false);
    // The last vertex is followed by a piece only when the type is 1, which closes the profile.
    if (!(v.last && rv.typ != 1)) {
      TVec3 c;
      float r, p0, p1;
      bool ccw;
      if (v.kind == kVertStraight) {
        rings.Ring(v.nextPoint.x, v.nextPoint.y, b0, b1, a, true);
      } else if (v.kind == kVertArc && BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, p0, p1, ccw)) {
        // As for polylines, a clockwise arc runs downwards from p0 to one full turn below p1.
        const double end = ccw ? p1 : p1 - kTwoPi;
        const double st = ccw ? b : -b;
        int guard = 0;
        // Draws just the rings between the vertices, beginning one step past p0 because the ring
        // at the start is already held. The end ring comes from the stored vertex.
        for (double ang = p0 + st; (ccw ? ang < end - b + 1e-6 : ang > end + b - 1e-6) && guard <= kCurveRingMax;
             ang += st, ++guard)
          rings.Ring(c.x + r * std::cos(ang), c.y + r * std::sin(ang), b0, b1, a, true);
        rings.Ring(v.nextPoint.x, v.nextPoint.y, b0, b1, a, true);
      }
    }
    // The return value is not needed: the call records the break in the options, where the loop
    // condition reads it.
    out.Broken();
    at = v.next;
  }
  --o.matNesting;
}

// ---- Characteristic points ----------------------------------------------------------------

void PointsArc(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  const TEntArcPart& a = e.arc;
  point(o, a.Center, m, value);
  // A circle has no ends, so it gives its centre alone.
  if (e.kind != VXEntArc) return;
  float a0 = a.Startang, a1 = a.Endang;
  FixAngs(a0, a1);
  const float r = std::fabs(a.Radius);
  for (float ang : {a0, a1})
    point(o, TVec3{a.Center.x + r * std::cos(ang), a.Center.y + r * std::sin(ang), a.Center.z}, m, value);
}

namespace {
void LoopVertices(TDrawOpts& o, const TLglAddr& first, TPageFile* file, int16_t value, const TMat4& m,
                  TPointsProc point) {
  TPolyvertRec v;
  TLglAddr at = first;
  for (int n = 0; n < kMaxVertices && !IsNil(at) && PolyvertGetFrom(v, at, first, file); ++n) {
    point(o, v.point, m, value);
    at = v.next;
  }
}
}  // namespace

void PointsPolyline(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  TPageFile* file = FileOf(e);
  LoopVertices(o, e.pln.firstVert, file, value, m, point);
  TEntRec inner;
  TLglAddr at = e.pln.firstHole;
  for (int n = 0; n < 65536 && !IsNil(at) && EntGetFrom(inner, at, file); ++n) {
    LoopVertices(o, inner.pln.firstVert, file, value, m, point);
    at = inner.next;
  }
}

void PointsCurve(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  const int n = std::clamp<int>(e.bez.num, 0, kCurveMaxPoints);
  for (int i = 0; i < n; ++i) point(o, TVec3{e.bez.control[i].x, e.bez.control[i].y, e.bez.base}, m, value);
}

void PointsRevSurf(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  TMat4 M;
  // The points are in profile coordinates, so they are passed on with this combined matrix and not
  // with the caller's.
  MatrixMultiply(e.rev.modmat, m, M);
  TPolyvertRec v;
  TLglAddr at = e.rev.firstVert;
  TPageFile* file = FileOf(e);
  for (int n = 0; n < kMaxVertices && !IsNil(at) && PolyvertGetFrom(v, at, e.rev.firstVert, file); ++n) {
    point(o, TVec3{0, 0, v.point.y}, M, value);
    at = v.next;
  }
}

// ---- Installation ------------------------------------------------------------------------

namespace {
struct TCurveKind {
  int kind;
  TKindRoutines routines;
};
const TCurveKind kCurveKinds[] = {
    {VXEntCrc, {ExpandArc, PointsArc, nullptr}},        {VXEntArc, {ExpandArc, PointsArc, nullptr}},
    {VXEntEll, {ExpandEllipse, nullptr, nullptr}},      {VXEntBez, {ExpandCurve, PointsCurve, nullptr}},
    {VXEntBsp, {ExpandCurve, PointsCurve, nullptr}},    {VXEntPln, {ExpandPolyline, PointsPolyline, nullptr}},
    {VXEntTor, {ExpandTorus, nullptr, nullptr}},        {VXEntDom, {ExpandDome, nullptr, nullptr}},
    {VXEntSrf, {ExpandBezSurf, nullptr, nullptr}},      {VXEntRev, {ExpandRevSurf, PointsRevSurf, nullptr}},
};
}  // namespace

void ExpandCurveBuiltins(TKindRoutines table[kEntKindLast + 1]) {
  for (const TCurveKind& c : kCurveKinds) {
    TKindRoutines& t = table[c.kind];
    // A null entry leaves the table's slot as it was; ellipses, tori, domes and Bezier surfaces
    // bring no points routine and so do not clear one set earlier.
    if (c.routines.expand) t.expand = c.routines.expand;
    if (c.routines.points) t.points = c.routines.points;
  }
}

void ExpandInstallCurveRoutines() {
  for (const TCurveKind& c : kCurveKinds) ExpandSetKindRoutines(c.kind, c.routines);
}
