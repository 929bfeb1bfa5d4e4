// Plan geometry: distances, point classification, intersections, planes.
#include "kernel/geometry/plangeom.h"

#include <cmath>

#include "kernel/base/globals.h"
#include "kernel/geometry/lengthtol.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Compared with squared lengths, so a segment counts as having no direction below a length of
// 1e-6; PlaneIntersectLine compares it with a dot product instead.
constexpr double kNearZero = 1e-12;

// A coordinate whose binary exponent lies beyond +-40 becomes 0.
float ScrubCoord(float v) {
  // NaN and infinity become 0 as well. Since frexp returns a mantissa in [0.5, 1), the magnitudes
  // kept run from 2^-40 up to, but not including, 2^41.
  if (!std::isfinite(v)) return 0.0f;
  float m = std::fabs(v);
  if (m == 0.0f) return v;
  int e;
  std::frexp(m, &e);
  return (e > 41 || e < -39) ? 0.0f : v;
}

// Parameter of p's projection on a-b and the squared length of a-b.
double Projection(const TVec3& a, const TVec3& b, const TVec3& p, double& len2) {
  // The parameter is 0 at a and 1 at b and is not clamped. A degenerate a-b returns 0, the same as
  // a projection exactly on a, so callers must test len2 to tell them apart.
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  len2 = dx * dx + dy * dy;
  if (len2 < kNearZero) return 0.0;
  return ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2;
}

// tol2 is a squared distance. The ends are tested first, so a point slightly past an end is still
// near it rather than before or beyond. The distance from the line is not tested: with a = (0,0)
// and b = (10,0), the point (5,100) has t = 0.5 and is classed as between.
int16_t Classify(const TVec3& a, const TVec3& b, const TVec3& p, double tol2) {
  if (DistanceSquared2D(p, a) <= tol2) return kSegNearA;
  if (DistanceSquared2D(p, b) <= tol2) return kSegNearB;
  double len2;
  double t = Projection(a, b, p, len2);
  if (len2 < kNearZero) return kSegBefore;  // no direction: nothing lies between
  if (t < 0.0) return kSegBefore;
  if (t > 1.0) return kSegBeyond;
  return kSegBetween;
}

// Crossing of two plan lines; false when |det| <= detTol.
bool CrossLines(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2, double detTol,
                TVec3& out) {
  double ax = double(a2.x) - a1.x, ay = double(a2.y) - a1.y;
  double bx = double(b2.x) - b1.x, by = double(b2.y) - b1.y;
  double det = ax * by - ay * bx;
  // det is the product of both lengths and the sine of the angle between them, so detTol is no
  // pure angle limit. The negated comparison also rejects a NaN.
  if (!(std::fabs(det) > detTol)) return false;
  // t runs along line a. For (0,0)-(4,0) and (1,-1)-(1,1), det = 8 and t = 2 / 8 = 0.25, which
  // gives (1,0).
  double t = ((double(b1.x) - a1.x) * by - (double(b1.y) - a1.y) * bx) / det;
  out = TVec3{float(a1.x + t * ax), float(a1.y + t * ay), 0.0f};
  return true;
}

}  // namespace

// ---- View tolerance -------------------------------------------------------------------

float PixelSize() { return KernelGlobals ? KernelGlobals->PixelSize : 0.0f; }

// Without globals the size is dropped, and PixelSize() reads 0.
void SetPixelSize(float size) {
  if (KernelGlobals) KernelGlobals->PixelSize = size;
}

float ViewScaleSquared() {
  float s = PixelSize();
  // Caps the squared tolerance at 1: a size of 0.5 gives 0.25, a size of 3 gives 1.
  if (s >= 1.0f) return 1.0f;
  return s * s;
}

void GetViewScaleSquared(float& out) { out = ViewScaleSquared(); }
void GetEpsilon(float& out) { out = FixedEpsilon(); }

// ---- Distances and nearness -------------------------------------------------------------

float DistanceSquared2D(const TVec3& p, const TVec3& q) {
  double dx = double(p.x) - q.x, dy = double(p.y) - q.y;
  return float(dx * dx + dy * dy);
}

float DistanceSquared3D(const TVec3& p, const TVec3& q) { return geo::DistanceSquared3D(p, q); }

// t stays unclamped, so the line runs on past a and b. For (0,0)-(10,0) and p = (13,4) the result
// is 16, where DistanceSquaredToSegment2D clamps t from 1.3 to 1 and gives 25.
float DistanceSquaredToLine2D(const TVec3& a, const TVec3& b, const TVec3& p) {
  double len2;
  double t = Projection(a, b, p, len2);
  if (len2 < kNearZero) return DistanceSquared2D(a, p);
  double fx = a.x + t * (double(b.x) - a.x) - p.x, fy = a.y + t * (double(b.y) - a.y) - p.y;
  return float(fx * fx + fy * fy);
}

float DistanceSquaredToSegment2D(const TVec3& a, const TVec3& b, const TVec3& p) {
  double len2;
  double t = Projection(a, b, p, len2);
  if (len2 < kNearZero) return DistanceSquared2D(a, p);
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  double fx = a.x + t * (double(b.x) - a.x) - p.x, fy = a.y + t * (double(b.y) - a.y) - p.y;
  return float(fx * fx + fy * fy);
}

float DistSqToArc(const TVec3& centre, const TVec3& p, float start, float end, float radius) {
  // Within the sweep the nearest arc point lies on the ray from the centre through p, so the
  // radial gap is enough; outside it the nearer arc end decides.
  if (BetweenAngle(Angle(centre, p), start, end)) {
    double d = std::sqrt(double(DistanceSquared2D(centre, p))) - radius;
    return float(d * d);
  }
  TVec3 s = centre, e = centre;
  PolarOffset(centre, radius, start, s.x, s.y);
  PolarOffset(centre, radius, end, e.x, e.y);
  return MinFloat(DistanceSquared2D(p, s), DistanceSquared2D(p, e));
}

bool PointsNear(const TVec3& a, const TVec3& b, float tol) {
  // A box test per axis, not a distance. The comparison is strict, so a tol of 0 rejects even
  // identical points.
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

bool PointsNear2D(const TVec3& a, const TVec3& b, float tol) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}

void PointTowards(const TVec3& p, const TVec3& q, float d, TVec3& out) {
  double dx = double(q.x) - p.x, dy = double(q.y) - p.y, dz = double(q.z) - p.z;
  double l = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Points this close give no usable direction, so q is returned and d is ignored. Otherwise d is
  // not limited to the distance: a larger d passes q, a negative one moves away from it.
  if (!(l > LengthTolerance())) {
    out = q;
    return;
  }
  double f = d / l;
  out = TVec3{float(p.x + dx * f), float(p.y + dy * f), float(p.z + dz * f)};
}

void PointOnCircle(const TVec3& centre, float radius, const TVec3& p, TVec3& out) {
  double dx = double(p.x) - centre.x, dy = double(p.y) - centre.y;
  double l = std::sqrt(dx * dx + dy * dy);
  double r = std::fabs(double(radius));
  // A point at the centre has no direction, so +x is taken and the division by l stays defined.
  if (!(l > LengthTolerance())) {
    dx = 1;
    dy = 0;
    l = 1;
  }
  out = TVec3{float(centre.x + dx / l * r), float(centre.y + dy / l * r), centre.z};
}

void PerpFoot(const TVec3& a, const TVec3& b, const TVec3& p, TVec3& out) {
  double len2;
  double t = Projection(a, b, p, len2);
  // The foot is found in plan only and keeps p's height, also when a and b coincide.
  float z = p.z;
  if (len2 < kNearZero) {
    out = TVec3{a.x, a.y, z};
    return;
  }
  out = TVec3{float(a.x + t * (double(b.x) - a.x)), float(a.y + t * (double(b.y) - a.y)), z};
}

void PerpFootInPlace(TVec3& p, const TVec3& a, const TVec3& b) {
  TVec3 f;
  PerpFoot(a, b, p, f);
  // Scrubbing turns rounding residue such as 1e-13 into a plain 0; p.z is left alone.
  p.x = ScrubCoord(f.x);
  p.y = ScrubCoord(f.y);
}

// ---- Place of a point ----------------------------------------------------------------------

int16_t ClassifyPointOnSegment(const TVec3& a, const TVec3& b, const TVec3& p) {
  return Classify(a, b, p, ViewScaleSquared());
}

int16_t ClassifyPointOnSegmentTol(const TVec3& a, const TVec3& b, const TVec3& p, float tol) {
  // Classify expects a squared tolerance, so tol is squared here, while ViewScaleSquared() already
  // is.
  return Classify(a, b, p, double(tol) * tol);
}

int16_t SameSide2D(const TVec3& a, const TVec3& b, const TVec3& p, const TVec3& q) {
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  double len = std::sqrt(dx * dx + dy * dy);
  // len is not squared here, hence the root of the limit.
  if (len < std::sqrt(kNearZero)) return 0;
  double tol = std::sqrt(double(ViewScaleSquared()));
  // The cross product over len is the signed distance from the line, positive to the left of a->b.
  // For (0,0)-(10,0), (5,3) gives 3 and (1,-2) gives -2, so the result is -1.
  double sp = (dx * (double(p.y) - a.y) - dy * (double(p.x) - a.x)) / len;
  double sq = (dx * (double(q.y) - a.y) - dy * (double(q.x) - a.x)) / len;
  if (std::fabs(sp) <= tol || std::fabs(sq) <= tol) return 0;
  return (sp > 0) == (sq > 0) ? 1 : -1;
}

// ---- Intersections ---------------------------------------------------------------------------

bool IntersectLines(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2, TVec3& out) {
  return CrossLines(a1, a2, b1, b2, ViewScaleSquared(), out);
}

bool IntersectSegments(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2,
                       TVec3& out) {
  TVec3 x;
  if (!CrossLines(a1, a2, b1, b2, ViewScaleSquared(), x)) return false;
  // Set before the segment test: on false, out holds the crossing of the extended lines, or is
  // untouched if they count as parallel.
  out = x;
  return ClassifyPointOnSegment(a1, a2, x) >= 0 && ClassifyPointOnSegment(b1, b2, x) >= 0;
}

bool IntersectSegmentsTol(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2,
                          TVec3& out, float tol) {
  TVec3 x;
  if (!CrossLines(a1, a2, b1, b2, double(tol) * tol, x)) return false;
  out = x;
  return ClassifyPointOnSegmentTol(a1, a2, x, tol) >= 0 && ClassifyPointOnSegmentTol(b1, b2, x, tol) >= 0;
}

bool LinesParallel(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2, float tol) {
  double aa = double(a2.y) - a1.y, ba = double(a1.x) - a2.x;
  double ab = double(b2.y) - b1.y, bb = double(b1.x) - b2.x;
  // The directions are not normalised, so the limit grows stricter with length. A zero-length line
  // is parallel to any other when tol is positive.
  return std::fabs(aa * bb - ba * ab) < tol;
}

// ---- Planes and polygons ------------------------------------------------------------------------

bool PlaneFrom3Points(const TVec3& p1, const TVec3& p2, const TVec3& p3, float& a, float& b,
                      float& c, float& d) {
  // The normal is (p2 - p1) x (p3 - p1), the opposite sense to PlaneFrom3PointsUnit for the same
  // point order.
  TVec3 u{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z}, v{p3.x - p1.x, p3.y - p1.y, p3.z - p1.z}, n;
  VectorCross(u, v, n);
  VectorNormalize(n, n);
  if (n.x == 0 && n.y == 0 && n.z == 0) {
    a = b = c = d = 0;
    return false;
  }
  float dd = -VectorDot(n, p1);
  a = n.x, b = n.y, c = n.z, d = dd;
  return true;
}

// p is both a point of the line and the result, and it stays unchanged on false. For the plane
// (0,0,1,-5), p = (1,2,0) and dir = (0,0,2), t = 5 / 2 = 2.5 and p becomes (1,2,5).
bool PlaneIntersectLine(TVec3& p, const TVec3& dir, const float plane[4]) {
  double den = double(plane[0]) * dir.x + double(plane[1]) * dir.y + double(plane[2]) * dir.z;
  if (std::fabs(den) < kNearZero) return false;
  double num = double(plane[0]) * p.x + double(plane[1]) * p.y + double(plane[2]) * p.z + plane[3];
  double t = -num / den;
  p = TVec3{float(p.x + t * dir.x), float(p.y + t * dir.y), float(p.z + t * dir.z)};
  return true;
}

void PolygonNormal(const TVec3* pts, int count, TVec3& normal) {
  TVec3 sum{0, 0, 0};
  // Fans triangles out from pts[0], so five points give three. With fewer than three points the
  // loop does not run and the sum stays zero.
  for (int k = 1; k + 1 < count; ++k) {
    TVec3 c;
    CrossProd(pts[0], pts[k], pts[k + 1], c);
    AddPoint(sum, c, sum);
  }
  VectorNormalize(sum, normal);
}

bool PolygonPlane(const TVec3* pts, int count, TVec3& normal, float& d) {
  TVec3 n;
  PolygonNormal(pts, count, n);
  if (n.x == 0 && n.y == 0 && n.z == 0) {
    normal = n;
    d = 0;
    return false;
  }
  double s = 0;
  // Averaging over the corners puts the plane through their centroid, so a slightly warped outline
  // does not depend on one chosen corner.
  for (int i = 0; i < count; ++i) s += VectorDot(n, pts[i]);
  normal = n;
  d = float(-s / count);
  return true;
}
