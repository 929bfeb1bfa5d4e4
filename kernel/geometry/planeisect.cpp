// Line, circle and arc intersections in the plan.
#include "kernel/geometry/planeisect.h"

#include <cmath>

#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr TVec3 kZero{0, 0, 0};

// The tolerance of a size: size / divisor, at least the view resolution.
double SizeTol(double size, double divisor) {
  // The small addend keeps the tolerance above zero for a size of 0. A radius of 1000 with divisor
  // 1e6 gives about 0.001, unless the view is coarser.
  double tol = (std::fabs(size) + 1e-6) / divisor;
  double view = std::sqrt(double(ViewScaleSquared()));
  return view > tol ? view : tol;
}

// The ends are tested with their own margin first, so a point found exactly at an arc's end is not
// lost to rounding in the angle.
bool OnArc(const TVec3& centre, const TVec3& p, float start, float end) {
  float a = Angle(centre, p);
  return AngleNearArcEnds(start, end, a) || BetweenAngle(a, start, end);
}

}  // namespace

int16_t LineCircleIntersect(const TVec3& C, const TVec3& P1, const TVec3& P2, float r, TVec3& out1,
                            TVec3& out2, bool segmentOnly) {
  // The inputs are copied because an output may be one of them, and the outputs are cleared before
  // the inputs are read.
  TVec3 c = C, p1 = P1, p2 = P2;
  out1 = out2 = kZero;
  double dist = std::sqrt(double(DistanceSquaredToLine2D(p1, p2, c)));
  double tol = SizeTol(r, 1e6);
  if (dist > r + tol || r < tol) return 0;
  // Coinciding points give no direction; leaving here also keeps l from being zero in the
  // divisions below.
  if (DistanceSquared2D(p1, p2) <= ViewScaleSquared()) return 0;
  TVec3 f = c;
  PerpFootInPlace(f, p1, p2);
  // Within the tolerance of touching, from inside or outside, the two crossings merge into the
  // foot of the perpendicular.
  if (std::fabs(dist - r) <= tol) {
    if (segmentOnly && ClassifyPointOnSegment(p1, p2, f) < 0) return 0;
    out1 = f;
    return 1;
  }
  double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y;
  double l = std::sqrt(dx * dx + dy * dy);
  // Half the chord by Pythagoras: r 5 and dist 3 give h 4, so the crossings lie 4 to either side
  // of the foot.
  double h2 = double(r) * r - dist * dist;
  double h = h2 > 0 ? std::sqrt(h2) : 0.0;
  double ux = dx / l, uy = dy / l;
  TVec3 a = f, b = f;
  a.x = float(f.x + h * ux), a.y = float(f.y + h * uy);
  b.x = float(f.x - h * ux), b.y = float(f.y - h * uy);
  if (!segmentOnly) {
    out1 = a, out2 = b;
    return 2;
  }
  int16_t n = 0;
  if (ClassifyPointOnSegment(p1, p2, a) >= 0) out1 = a, ++n;
  // When a was dropped, b takes the first output, so a single point is found in out1.
  if (ClassifyPointOnSegment(p1, p2, b) >= 0) (n == 0 ? out1 : out2) = b, ++n;
  return n;
}

int16_t LineArcIntersect(const TVec3& C, const TVec3& P1, const TVec3& P2, float r, float start,
                         float end, TVec3& out1, TVec3& out2, bool segmentOnly) {
  // The filter below needs the centre after the outputs are written, so it works from a copy.
  TVec3 c = C;
  int16_t n = LineCircleIntersect(c, P1, P2, r, out1, out2, segmentOnly);
  ArcKeepPoints(c, n, out1, out2, start, end);
  return n;
}

int16_t CircleCircleIntersect(const TVec3& C1, const TVec3& C2, TVec3& out1, float r1, float r2,
                              TVec3& out2) {
  TVec3 c1 = C1, c2 = C2;
  out1 = out2 = kZero;
  double d = std::sqrt(double(DistanceSquared2D(c1, c2)));
  double tol = SizeTol(double(r1) + r2, 2e6);
  double rd = std::fabs(double(r1) - r2);
  // Near-concentric circles, one circle wholly inside the other, circles too far apart and circles
  // of no size all end here, before anything is divided by d.
  if (d < tol || rd - tol > d || double(r1) + r2 + tol < d || r1 < tol || r2 < tol) return 0;
  double ux = (double(c2.x) - c1.x) / d, uy = (double(c2.y) - c1.y) / d;
  if (std::fabs(d - r1 - r2) <= tol || std::fabs(d - rd) <= tol) {
    double k = r1;
    // When circle 1 touches from inside the larger circle 2, the point lies on the side away from
    // C2. With r1 2, r2 5 and d 3 it is 2 behind C1.
    if (!(double(r1) + r2 - 2 * tol < d) && !(r1 > r2)) k = -k;  // inner tangency
    out1 = TVec3{float(c1.x + k * ux), float(c1.y + k * uy), 0.0f};
    return 1;
  }
  // l runs from C2 back towards C1 to the common chord. Radii 3 and 4 at distance 5 give l 3.2, so
  // the chord crosses 1.8 from C1 and h is 2.4.
  double l = (double(r2) * r2 - double(r1) * r1 + d * d) / (2 * d);
  double fx = c2.x - l * ux, fy = c2.y - l * uy;
  double h = std::sqrt(std::fabs(double(r2) * r2 - l * l));
  out1 = TVec3{float(fx - h * uy), float(fy + h * ux), 0.0f};
  out2 = TVec3{float(fx + h * uy), float(fy - h * ux), 0.0f};
  return 2;
}

int16_t ArcCircleIntersect(const TVec3& circleCentre, const TVec3& arcCentre, TVec3& out1,
                           float circleRadius, float arcRadius, float arcStart, float arcEnd,
                           TVec3& out2) {
  TVec3 ac = arcCentre;
  int16_t n = CircleCircleIntersect(circleCentre, ac, out1, circleRadius, arcRadius, out2);
  ArcKeepPoints(ac, n, out1, out2, arcStart, arcEnd);
  return n;
}

int16_t ArcArcIntersect(const TVec3& C1, const TVec3& C2, TVec3& out1, float r1, float r2,
                        float start1, float end1, float start2, float end2, TVec3& out2) {
  TVec3 c1 = C1, c2 = C2;
  int16_t n = CircleCircleIntersect(c1, c2, out1, r1, r2, out2);
  ArcKeepPoints(c1, n, out1, out2, start1, end1);
  // The second filter works on the count and order the first one left, so a point must lie on both
  // arcs to stay.
  ArcKeepPoints(c2, n, out1, out2, start2, end2);
  return n;
}

int16_t CircleFrom3Points(const TVec3& P1, const TVec3& P2, const TVec3& P3, float& radius,
                          TVec3& centre) {
  double x1 = P1.x, y1 = P1.y, x2 = P2.x, y2 = P2.y, x3 = P3.x, y3 = P3.y;
  centre = kZero;
  radius = 0;
  // g is twice the signed area of the triangle, hence near 0 for collinear points. The points
  // (0,0), (2,0), (0,2) give g 4, o -2 and q -2: centre (1,1), radius sqrt 2.
  double g = x1 * y2 + x2 * y3 + x3 * y1 - x2 * y1 - y2 * x3 - x1 * y3;
  if (std::fabs(g) < 0.00001) return 0;
  double h1 = x1 * x1 + y1 * y1, h2 = x2 * x2 + y2 * y2, h3 = x3 * x3 + y3 * y3;
  double o = ((y3 - y2) * h1 + (y1 - y3) * h2 + (y2 - y1) * h3) / g;
  double q = (h1 * (x2 - x3) + h2 * (x3 - x1) + h3 * (x1 - x2)) / g;
  double r2 = std::fabs((o * o + q * q) / 4 -
                        (h1 * (y2 * x3 - x2 * y3) + h2 * (x1 * y3 - x3 * y1) + h3 * (x2 * y1 - x1 * y2)) / g);
  // The limits apply to the squared radius; written as a negation, the test also refuses a result
  // that is not a number.
  if (!(r2 > 1e-12 && r2 < 1e16)) return 0;
  centre = TVec3{float(-o / 2), float(-q / 2), 0.0f};
  radius = float(std::sqrt(r2));
  return 1;
}

bool LinesIntersect(TVec3 A1, TVec3 A2, TVec3 B1, TVec3& out, TVec3 B2) {
  return IntersectLines(A1, A2, B1, B2, out);
}

void AngleReduce(float& angle) {
  if (!std::isfinite(angle)) {
    angle = 0;
    return;
  }
  // Far from zero a float may not change when 2 pi is subtracted, so the loops would stall; the
  // remainder is taken first.
  if (std::fabs(angle) > 1e4f) angle = float(std::fmod(double(angle), kTwoPiD));
  while (angle < 0) angle += kTwoPiF;
  while (angle > kTwoPiF) angle -= kTwoPiF;
}

bool AngleNearArcEnds(float a, float b, float angle) {
  AngleReduce(a);
  AngleReduce(b);
  AngleReduce(angle);
  auto near = [](float x, float y) {
    float d = std::fabs(x - y);
    // The second test joins the two sides of zero: 0.0005 and 6.2829 differ by 6.2824, yet lie
    // only about 0.0008 apart around the circle.
    return d < 0.001f || kTwoPiF - d < 0.001f;
  };
  return near(a, angle) || near(b, angle);
}

void ArcKeepPoints(const TVec3& centre, int16_t& count, TVec3& out1, TVec3& out2, float start,
                   float end) {
  bool keep2 = false;
  if (count == 2) {
    // The test of out2 comes first so that its answer is known when out1 is dropped and a
    // replacement is needed.
    keep2 = OnArc(centre, out2, start, end);
    if (!keep2) {
      out2 = kZero;
      count = 1;
    }
  }
  if (count > 0 && !OnArc(centre, out1, start, end)) {
    --count;
    if (keep2) {
      out1 = out2;
      out2 = kZero;
    } else {
      out1 = kZero;
    }
  }
}
