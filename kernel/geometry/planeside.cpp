// Plane helpers of the cutting and roof code.
#include "kernel/geometry/planeside.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/vecmath.h"

namespace {

// The view's resolution as a length. Squared distances are compared with ViewScaleSquared itself,
// plain ones with this.
float Tol() { return std::sqrt(ViewScaleSquared()); }

TVec3 Cross(const TVec3& u, const TVec3& v) {
  return TVec3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
float Dot(const TVec3& u, const TVec3& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

}  // namespace

// Unit plane through three points, with a x + b y + c z + d = 0. The normal points to the side
// from which p1, p2, p3 appear clockwise: (1,0,0), (0,0,0), (0,1,0) give +z.
bool PlaneFrom3PointsUnit(const TVec3& p1, const TVec3& p2, const TVec3& p3, float plane[4]) {
  const TVec3 n = Cross(TVec3{p1.x - p2.x, p1.y - p2.y, p1.z - p2.z}, TVec3{p3.x - p2.x, p3.y - p2.y, p3.z - p2.z});
  const float len = VectorLenB(n);
  // Coinciding or collinear points span no area and give the zero plane. The separate test for 0
  // matters when the view tolerance is itself 0.
  if (!(len >= Tol()) || len == 0) {
    plane[0] = plane[1] = plane[2] = plane[3] = 0;
    return false;
  }
  plane[0] = n.x / len, plane[1] = n.y / len, plane[2] = n.z / len;
  // Taking d at the centroid spreads the rounding over the three points instead of favouring one.
  const TVec3 c{(p1.x + p2.x + p3.x) / 3, (p1.y + p2.y + p3.y) / 3, (p1.z + p2.z + p3.z) / 3};
  plane[3] = -(plane[0] * c.x + plane[1] * c.y + plane[2] * c.z);
  return true;
}

// The band of PointOnPlane is tested first, so 1 and -1 mean clearly on the normal's side or
// clearly behind it.
int16_t PointPlaneSide(const TVec3& p, const float plane[4]) {
  if (PointOnPlane(p, plane)) return 0;
  return plane[0] * double(p.x) + plane[1] * double(p.y) + plane[2] * double(p.z) + plane[3] > 0 ? 1 : -1;
}

bool LinePlaneIntersectView(const TVec3& a, const TVec3& b, const float plane[4], TVec3& out) {
  // On failure the caller gets the start point. Since this is written before b is read, out must
  // not be the same object as b.
  out = a;
  if (PointsNear(a, b, Tol())) return false;
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
  const double nn = std::sqrt(double(plane[0]) * plane[0] + double(plane[1]) * plane[1] + double(plane[2]) * plane[2]);
  const double den = plane[0] * dx + plane[1] * dy + plane[2] * dz;
  // den is the normal's length times the line's length times the sine of the angle between line
  // and plane, so lines closer to parallel than 1e-4 are refused whatever the scale.
  if (!(std::fabs(den) > 1e-4 * nn * std::sqrt(dx * dx + dy * dy + dz * dz))) return false;
  // s is not limited to 0..1, so the hit may lie beyond either point. For the plane z = 5 and a
  // line from z 0 to z 10, s is 0.5.
  const double s = (-double(plane[3]) - (double(plane[0]) * a.x + double(plane[1]) * a.y + double(plane[2]) * a.z)) / den;
  out = TVec3{float(a.x + s * dx), float(a.y + s * dy), float(a.z + s * dz)};
  return true;
}

void PointProjectToPlane(const TVec3& p, const float plane[4], TVec3& out) {
  const float nn = plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2];
  if (nn == 0) {
    out = p;
    return;
  }
  // Dividing by the squared length lets the normal have any length. Plane (0, 0, 2, -10) and a
  // point at z 9 give v 2, and z becomes 9 - 2 * 2 = 5.
  const float v = (plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3]) / nn;
  out = TVec3{p.x - v * plane[0], p.y - v * plane[1], p.z - v * plane[2]};
}

// Only the normal decides the lean, so the plane's offset is passed as 0.
bool PlaneNearVertical(float a, float b, float c, float angle) {
  const float plane[4] = {a, b, c, 0};
  return PlaneNearVertical(plane, angle);
}

void PolygonPlaneCoeffs(const TEntRec& poly, float& a, float& b, float& c, float& d) {
  TVec3 n{0, 0, 0};
  float dd = 0;
  // The stored count is held within 0 and the array's size, so a damaged record cannot lead the
  // loop outside the corners.
  const int count = poly.ply.npnts < 0 ? 0 : std::min<int>(poly.ply.npnts, kPolyMaxPoints);
  PolygonPlane(poly.ply.poly, count, n, dd);
  a = n.x, b = n.y, c = n.z, d = dd;
}

int16_t PolygonPointClass(const TEntRec& poly, const TVec3& p) {
  if (poly.kind != VXEntPly && poly.kind != VXEntSlb) return -2;
  TVec3 on;
  const int16_t r = PolygonPointInside(poly, p, on);
  // Here -2 is kept for an entity that is not a face, so the same code from the inner routine is
  // turned into -1.
  return r == -2 ? -1 : r;
}

// Sums the signed roots of the corner coordinates. Apart from rounding, the sum does not depend on
// the starting corner or the direction of travel; equal sums alone do not prove equal faces.
void PolygonSignature(const TEntRec& face, TVec3& out) {
  out = TVec3{0, 0, 0};
  const int n = face.ply.npnts < 0 ? 0 : std::min<int>(face.ply.npnts, kPolyMaxPoints);
  const float t = Tol() / 10;
  for (int i = 0; i < n; ++i) {
    const TVec3& p = face.ply.poly[i];
    const TVec3& q = face.ply.poly[(i + 1) % n];
    // A corner that coincides with its successor is left out, so doubled points do not change the
    // sum. A lone point is its own successor and must still count.
    if (n > 1 && std::fabs(p.x - q.x) < t && std::fabs(p.y - q.y) < t && std::fabs(p.z - q.z) < t) continue;
    out.x += SignedSqrt(p.x), out.y += SignedSqrt(p.y), out.z += SignedSqrt(p.z);
  }
}

float SignedSqrt(float x) { return x < 0 ? -std::sqrt(-x) : std::sqrt(x); }

float VectorLenB(const TVec3& v) { return std::sqrt(Dot(v, v)); }

bool SameDirection(const TVec3& u, const TVec3& v) {
  // A vector no longer than the view resolution has no usable direction and matches nothing.
  const float lu = VectorLenB(u), lv = VectorLenB(v), t = Tol();
  if (!(lu > t) || !(lv > t)) return false;
  // The cross product limits the sine of the angle to 1e-4; the dot product then rules out
  // opposite directions.
  return VectorLenB(Cross(u, v)) * 1e4f < lu * lv && Dot(u, v) > 0;
}

TLglAddr LglAddrOrCurrentLyr(const TLglAddr& layer) { return LglAddrValid(layer) ? layer : DwgCurLayer(); }

bool LyrIsOnAt(const TLglAddr& layer) {
  // The layer is read first, so one that cannot be read counts as not on.
  TLyrRec l;
  return GetLyr(layer, l) && LyrIsOn(layer);
}

// ---- Scalars and vectors ---------------------------------------------------------------

namespace {

double Dot64(const TVec3& u, const TVec3& v) {
  return double(u.x) * v.x + double(u.y) * v.y + double(u.z) * v.z;
}
double Len64(const TVec3& v) { return std::sqrt(Dot64(v, v)); }
TVec3 Sub(const TVec3& a, const TVec3& b) { return TVec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
double NormLen(const float plane[4]) {
  return std::sqrt(double(plane[0]) * plane[0] + double(plane[1]) * plane[1] + double(plane[2]) * plane[2]);
}
// The signed distance from the plane multiplied by the normal's length; callers either divide by
// that length or scale their limit with it.
double PlaneValue(const TVec3& p, const float plane[4]) {
  return double(plane[0]) * p.x + double(plane[1]) * p.y + double(plane[2]) * p.z + plane[3];
}
int FaceCount(const TEntRec& face) { return face.ply.npnts < 0 ? 0 : std::min<int>(face.ply.npnts, kPolyMaxPoints); }
bool IsFace(const TEntRec& e) { return e.kind == VXEntPly || e.kind == VXEntSlb; }
// Drawing units per metre: 1 / 0.00079375.
constexpr double kUnitsPerMetre = 1000.0 / 0.79375;

}  // namespace

// A start value for searches of extremes, well beyond the roughly 5e11 units that CoordInRange
// accepts.
float HugeCoord() { return 1e15f; }
bool NearValue(float a, float b, float tol) { return std::fabs(a - b) <= std::fabs(tol); }
// Within one degree of pi/2 or 3 pi/2. The angle is not reduced here, so it must already lie in
// 0..2 pi.
bool AngleNearVertical(float angle) {
  const double deg = kPiD / 180;
  return std::fabs(angle - kPiD / 2) < deg || std::fabs(angle - 3 * kPiD / 2) < deg;
}
void SwapPoint(TVec3& p, TVec3& q) { std::swap(p, q); }
void SwapFloatB(float& a, float& b) { std::swap(a, b); }
float VectorDotB(const TVec3& a, const TVec3& b) { return float(Dot64(a, b)); }
void VectorCrossB(const TVec3& a, const TVec3& b, TVec3& out) {
  out = TVec3{float(double(a.y) * b.z - double(a.z) * b.y), float(double(a.z) * b.x - double(a.x) * b.z),
              float(double(a.x) * b.y - double(a.y) * b.x)};
}
void VectorUnit(const TVec3& v, TVec3& out) {
  const double l = Len64(v);
  out = l > 0 ? TVec3{float(v.x / l), float(v.y / l), float(v.z / l)} : TVec3{0, 0, 0};
}
void CopyPoint(const TVec3& src, TVec3& dst) { dst = src; }
void CopyPlane(const float src[4], float dst[4]) {
  for (int i = 0; i < 4; ++i) dst[i] = src[i];
}
void SetPointXYZB(TVec3& out, float x, float y, float z) { out = TVec3{x, y, z}; }
void SetPlane(float out[4], float a, float b, float c, float d) { out[0] = a, out[1] = b, out[2] = c, out[3] = d; }
// Scales the plan part to len and drops z: (3, 4, 7) with len 10 gives (6, 8, 0). A vector without
// plan length stays zero.
void PlanSetLen(const TVec3& v, TVec3& out, float len) {
  const double l = std::hypot(double(v.x), double(v.y));
  out = TVec3{v.x, v.y, 0};
  if (l > 0) out.x = float(v.x * len / l), out.y = float(v.y * len / l);
}
// The sense is that of turning ray b-a towards ray b-c, not of the path a-b-c. For (0,0), (1,0),
// (1,1) k is -1, so only ccw false accepts it; collinear points give 0 and pass only with ccw
// true.
bool TurnSide(const TVec3& a, const TVec3& b, const TVec3& c, bool ccw) {
  const double ux = double(a.x) - b.x, uy = double(a.y) - b.y, wx = double(c.x) - b.x, wy = double(c.y) - b.y;
  const double k = ux * wy - uy * wx;
  return ccw ? k >= 0 : k < 0;
}
bool PlanLenZero(const TVec3& v) { return std::hypot(double(v.x), double(v.y)) <= Tol(); }
bool PlanParallel(const TVec3& a, const TVec3& b) {
  const double la = double(a.x) * a.x + double(a.y) * a.y, lb = double(b.x) * b.x + double(b.y) * b.y;
  const double v = ViewScaleSquared();
  // Two vectors without plan length count as parallel, one such vector beside a real one does not.
  // Opposite directions pass the sine test below as well.
  const bool za = la <= v, zb = lb <= v;
  if (za && zb) return true;
  if (za || zb) return false;
  return std::fabs(double(b.x) * a.y - double(a.x) * b.y) < 1e-4 * std::sqrt(la) * std::sqrt(lb);
}
// Gives 1 for the same direction, -1 for opposite ones and 0 when the sine of the angle exceeds
// sinTol. A zero vector passes the sine test and gives -1.
int16_t ParallelSense(const TVec3& a, const TVec3& b, float sinTol) {
  TVec3 k;
  VectorCrossB(a, b, k);
  if (Len64(k) > double(sinTol) * Len64(a) * Len64(b)) return 0;
  return VectorDotB(a, b) > 0 ? 1 : -1;
}
bool VectorPerpToAxis(const TVec3& v, int16_t axis) {
  const double l = Len64(v);
  if (!(l > Tol())) return false;
  const float c = axis == 1 ? v.x : axis == 2 ? v.y : axis == 3 ? v.z : 0;
  if (axis < 1 || axis > 3) return false;
  return std::fabs(c / l) < 1e-4;
}
// The axis the normal leans to most, 1 to 3, with ties going to the lower number. Dropping that
// coordinate keeps the face's projection as wide as possible, where another axis could flatten it
// to a line.
int16_t DominantAxis(const float plane[4]) {
  const float a = std::fabs(plane[0]), b = std::fabs(plane[1]), c = std::fabs(plane[2]);
  if (a >= b && a >= c) return 1;
  return b >= c ? 2 : 3;
}
void PointDropAxis(const TVec3& p, int16_t axis, TVec3& out) {
  // The two remaining coordinates move into x and y, so the plan routines work on them. Dropping y
  // mirrors the winding, so users must not rely on its sign.
  out = axis == 1 ? TVec3{p.y, p.z, 0} : axis == 2 ? TVec3{p.x, p.z, 0} : TVec3{p.x, p.y, 0};
}
// The limit is 400 million metres in drawing units, about 5.04e11. Infinite values and values that
// are not numbers fail the comparison.
bool CoordInRange(float x) { return std::fabs(double(x)) <= 400.0 * 100 * 100 * 100 * kUnitsPerMetre; }
bool PointInRange(const TVec3& p) { return CoordInRange(p.x) && CoordInRange(p.y) && CoordInRange(p.z); }

// ---- Planes ----------------------------------------------------------------------------

bool PlaneNormalize(float out[4], const float plane[4]) {
  const double l = NormLen(plane);
  if (!(l > 0)) return false;
  // All four values are computed before any is stored, so out may be the plane itself; on failure
  // out is left untouched.
  double v[4] = {plane[0] / l, plane[1] / l, plane[2] / l, plane[3] / l};
  // Turning d positive gives both facings of a plane one form: (0, 0, 2, -10) and (0, 0, -1, 5)
  // both become (0, 0, -1, 5). A plane through the origin keeps its facing.
  const double sign = v[3] < 0 ? -1 : 1;
  for (int i = 0; i < 4; ++i) out[i] = float(v[i] * sign);
  return true;
}
bool PlanesEqual(const float p[4], const float q[4]) {
  float a[4], b[4];
  if (!PlaneNormalize(a, p) || !PlaneNormalize(b, q)) return false;
  const double dn = std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
  return dn < 3 * 1e-4 && std::fabs(a[3] - b[3]) < ViewScaleSquared();
}
bool PlaneNearHorizontal(const float plane[4], float f) {
  // Compares the sine of the tilt from horizontal with f without dividing, so a zero normal gives
  // false.
  return NormLen(plane) * f > std::hypot(double(plane[0]), double(plane[1]));
}
bool PlaneNearVertical(const float plane[4], float angle) {
  const double l = NormLen(plane);
  // The normal of a vertical plane has no z, so the arc sine of its z share is the plane's lean
  // from the vertical.
  return l > 0 && std::fabs(ArcSin(float(plane[2] / l))) < angle;
}
bool PointOnPlane(const TVec3& p, const float plane[4]) {
  const double l = NormLen(plane);
  // A point exactly on the plane is on it even without a view.
  return l > 0 && std::fabs(PlaneValue(p, plane)) < l * std::fmax(2 * Tol(), 1e-4f);
}
bool SegmentOnPlane(const TVec3& a, const TVec3& b, const float plane[4]) {
  return PointOnPlane(a, plane) && PointOnPlane(b, plane);
}
bool LinePlaneIntersectChecked(const TVec3& p0, const TVec3& p1, const float plane[4], TVec3& out) {
  TVec3 x;
  const bool ok = LinePlaneIntersectView(p0, p1, plane, x);
  // Unlike the routine it calls, a failure gives the zero vector. The local x also lets out be one
  // of the input points.
  out = ok ? x : TVec3{0, 0, 0};
  return ok;
}

// ---- Points, lines and segments ----------------------------------------------------------

bool SegmentsMatch(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2, float tol) {
  // Either direction counts, because neighbouring faces run along a shared edge in opposite
  // senses.
  return (PointsNear(a1, b1, tol) && PointsNear(a2, b2, tol)) || (PointsNear(a1, b2, tol) && PointsNear(a2, b1, tol));
}
bool SegmentsMatchProper(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2, float tol) {
  // A first segment without length is refused, since it could otherwise match another point-like
  // one.
  return !PointsNear(a1, a2, tol) && SegmentsMatch(a1, a2, b1, b2, tol);
}
namespace {
bool FootNear(const TVec3& a, const TVec3& b, const TVec3& p) {
  TVec3 f;
  PerpFoot(a, b, p, f);
  return DistanceSquared2D(f, p) < ViewScaleSquared();
}
}  // namespace
bool PointOnPlanLine(const TVec3& a, const TVec3& b, const TVec3& p) {
  return !PointsNear(a, b, Tol()) && FootNear(a, b, p);
}
// Judges the line's length in the plan, so a vertical line, which has no direction there, is
// refused too.
bool PointOnPlanLine2D(const TVec3& a, const TVec3& b, const TVec3& p) {
  return !PointsNear2D(a, b, Tol()) && FootNear(a, b, p);
}
bool PointOnPlanSegment(const TVec3& a, const TVec3& b, const TVec3& p) {
  return PointOnPlanLine2D(a, b, p) && ClassifyPointOnSegment(a, b, p) >= 0;
}
bool PointInsideSegment(const TVec3& a, const TVec3& b, const TVec3& p) {
  const float t = Tol();
  // A segment without length is treated as a point; for a real segment both ends are excluded
  // below.
  if (PointsNear(a, b, t)) return PointsNear(p, a, t);
  if (!PointOnPlanLine(a, b, p)) return false;
  if (PointsNear(p, a, t) || PointsNear(p, b, t)) return false;
  const TVec3 ab = Sub(b, a);
  const double s = Dot64(Sub(p, a), ab) / Dot64(ab, ab);
  if (!(s > 0 && s < 1)) return false;
  // The plan test ignores height, so the distance is checked again in space. For a (0,0,0), b
  // (10,0,10) and p (5,0,0), s is 0.25 and the foot (2.5, 0, 2.5) is too far from p.
  const TVec3 f{float(a.x + s * ab.x), float(a.y + s * ab.y), float(a.z + s * ab.z)};
  return DistanceSquared3D(f, p) < ViewScaleSquared();
}
// Gives 1 at a, 2 at b, 0 between them, -1 before a and -2 beyond b; -3 means a segment without
// length that p misses. Only the foot of p is judged, so callers must know that p lies on the
// line.
int16_t ClassifyPointOnSegment3D(const TVec3& a, const TVec3& b, const TVec3& p, float tol) {
  if (PointsNear(a, b, tol)) return PointsNear(p, a, tol) ? 0 : -3;
  const TVec3 ab = Sub(b, a);
  const double s = Dot64(Sub(p, a), ab) / Dot64(ab, ab);
  const TVec3 f{float(a.x + s * ab.x), float(a.y + s * ab.y), float(a.z + s * ab.z)};
  if (PointsNear(f, a, tol)) return 1;
  if (PointsNear(f, b, tol)) return 2;
  if (s > 0 && s < 1) return 0;
  return s > 1 ? -2 : -1;
}
// The angle at b from edge a-b to edge b-c, measured on the side ref decides. With a (0,0), b
// (1,0), c (1,1) and ref +z it is pi/2; with ref -z it is 3 pi/2. Edges too short to judge and
// edges folding straight back give 2 pi.
float VertexAngle(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& ref) {
  const TVec3 u = Sub(b, a), w = Sub(c, b);
  TVec3 k;
  VectorCrossB(u, w, k);
  const double lu = Len64(u), lw = Len64(w), t = Tol();
  if (lu <= t || lw <= t) return kTwoPiF;
  // Rounding can lift the ratio just above 1, where the arc sine has no value. The result covers
  // only 0..pi/2, so the sign of uw below picks the right quadrant.
  const double alpha = std::asin(std::fmin(1.0, Len64(k) / (lu * lw)));
  const double uw = Dot64(u, w), kr = Dot64(k, ref);
  if (uw < 0 && std::fabs(alpha) < 1e-4) return kTwoPiF;
  if (uw > 0) return float(kr > 0 ? kPiD - alpha : kPiD + alpha);
  return float(kr > 0 ? alpha : kTwoPiD - alpha);
}

// ---- Faces ----------------------------------------------------------------------------------

int16_t PolygonPlaneFit(const TEntRec& face, float plane[4]) {
  SetPlane(plane, 0, 0, 0, 0);
  const int n = FaceCount(face);
  if (n < 3) return 3;
  const TVec3* v = face.ply.poly;
  const double vs = ViewScaleSquared();
  double N[3] = {0, 0, 0};
  // Sums the cross products of a fan of triangles from corner 0. Triangles at reflex corners
  // subtract, so concave faces keep the right facing. A plan square of side 2 running
  // counter-clockwise gives 4 + 4 along +z, twice its area.
  for (int i = 1; i + 1 < n; ++i) {
    const TVec3 e1 = Sub(v[i], v[0]), e2 = Sub(v[i + 1], v[0]);
    const double l1 = Dot64(e1, e1), l2 = Dot64(e2, e2);
    if (!(l1 > vs && l2 > vs)) continue;
    const double kx = double(e1.y) * e2.z - double(e1.z) * e2.y, ky = double(e1.z) * e2.x - double(e1.x) * e2.z,
                 kz = double(e1.x) * e2.y - double(e1.y) * e2.x;
    // Slivers whose edges from corner 0 are nearly parallel are skipped, as their normals are
    // mostly rounding.
    if (!(std::sqrt(kx * kx + ky * ky + kz * kz) > 1e-4 * std::sqrt(l1 * l2))) continue;
    N[0] += kx, N[1] += ky, N[2] += kz;
  }
  const double l = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
  if (!(l > 0)) return 2;
  const TVec3 nn{float(N[0] / l), float(N[1] / l), float(N[2] / l)};
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += Dot64(nn, v[i]);
  // The offset is averaged over all corners, so none of them fixes the plane alone.
  SetPlane(plane, nn.x, nn.y, nn.z, float(-sum / n));
  for (int i = 0; i < n; ++i)
    if (std::fabs(PlaneValue(v[i], plane)) > 10 * vs) return 1;
  return 0;
}
bool PolygonNearVertical(const TEntRec& face, float angle) {
  float pl[4];
  return PolygonPlaneFit(face, pl) == 0 && PlaneNearVertical(pl, angle);
}
bool PolygonZAt(const TEntRec& face, const TVec3& p, float& z) {
  z = 0;
  float pl[4];
  const int16_t r = PolygonPlaneFit(face, pl);
  // A vertical face has no single height over a plan point, so it is refused and z stays 0.
  // Slightly warped faces are accepted.
  if (r >= 2 || std::fabs(pl[2]) <= 1e-4 * NormLen(pl)) return false;
  z = float(-(double(pl[0]) * p.x + double(pl[1]) * p.y + pl[3]) / pl[2]);
  return true;
}
bool PolygonSlopeAngle(const TEntRec& face, float& angle) {
  angle = 0;
  if (!IsFace(face) || FaceCount(face) < 3) return false;
  float pl[4];
  if (PolygonPlaneFit(face, pl) > 1) return false;
  const double l = NormLen(pl);
  if (!(l > 0)) return false;
  // The angle between normal and +z, so a face looking down gives more than pi/2. Near-vertical
  // snaps to pi/2, and near-level snaps to 0 whichever way the face looks.
  double a = ArcCos(pl[2] / l);
  if (std::fabs(a - kPiD / 2) < 1e-4) a = kPiD / 2;
  else if (std::fabs(a) < 1e-4 || std::fabs(a - kPiD) < 1e-4) a = 0;
  angle = float(a);
  return true;
}
// Gives 1 inside, 0 on the border and -1 outside, after dropping the given axis. The signed angles
// under which q sees the edges add up to a full turn inside and cancel outside.
int16_t PointInPolygonAxis(const TEntRec& face, const TVec3& p, int16_t axis) {
  const int n = FaceCount(face);
  const float t = Tol();
  TVec3 q;
  PointDropAxis(p, axis, q);
  int16_t r = 1;
  double sum = 0;
  for (int i = 0; i < n && r != 0; ++i) {
    TVec3 a, b;
    PointDropAxis(face.ply.poly[i], axis, a);
    PointDropAxis(face.ply.poly[(i + 1) % n], axis, b);
    if (PointsNear2D(q, a, t) || PointsNear2D(q, b, t)) {
      r = 0;
      break;
    }
    const TVec3 u = Sub(a, q), w = Sub(b, q), e = Sub(a, b);
    const double cr = double(u.x) * w.y - double(u.y) * w.x;
    // cr divided by the edge's length is the distance of q from the edge's line. The second test
    // is needed because q may lie on that line beyond the edge.
    if (std::fabs(cr) <= t * std::hypot(double(e.x), double(e.y)) && ClassifyPointOnSegment(a, b, q) >= 0) {
      r = 0;
      break;
    }
    const double lu = std::hypot(double(u.x), double(u.y)), lw = std::hypot(double(w.x), double(w.y));
    if (lu > 0 && lw > 0) {
      const double c = std::clamp((double(u.x) * w.x + double(u.y) * w.y) / (lu * lw), -1.0, 1.0);
      sum += cr >= 0 ? std::acos(c) : -std::acos(c);
    }
  }
  // The sum should be near 0 or near 2 pi, so a margin of 1 radian tells them apart despite
  // rounding. The sign depends on the winding and is ignored.
  if (r == 1 && !(std::fabs(std::fabs(sum) - kTwoPiD) < 1)) r = -1;
  return r;
}
// Walks the hole chain and gives the class of the first hole that contains or touches p, or -1
// when none does.
int16_t PointInPolygonHoles(const TEntRec& face, const TVec3& p, int16_t axis) {
  TEntRec hole;
  TLglAddr at = face.ply.firstHole;
  // A damaged chain must not run for ever: a face holds far fewer holes.
  for (int guard = 0; !IsNil(at) && guard < 10000 && HoleGetFrom(hole, at, face.file); ++guard) {
    if (PointInPolygonAxis(hole, p, axis) >= 0) return PointInPolygonAxis(hole, p, axis);
    at = hole.next;
  }
  return -1;
}
int16_t PolygonContainsPoint(const TEntRec& face, const TVec3& p, bool withHoles, int16_t axis) {
  if (!IsFace(face) || axis < 1 || axis > 3) return -2;
  const int16_t r = PointInPolygonAxis(face, p, axis);
  // Only points strictly inside the outline can be affected by holes. Inside a hole is outside the
  // face, while a hole's edge counts as the face's border.
  if (r == 1 && withHoles && !IsNil(face.ply.firstHole)) {
    const int16_t h = PointInPolygonHoles(face, p, axis);
    if (h == 1) return -1;
    if (h == 0) return 0;
  }
  return r;
}
bool LineHitsPolygon(const TEntRec& face, const TVec3& p0, const TVec3& p1, uint8_t, TVec3& hit) {
  float pl[4];
  // Only a flat face is accepted, since the hit is computed on a single plane. Once the plane is
  // crossed hit is filled even if it misses the outline, so it means something only with true.
  if (PolygonPlaneFit(face, pl) != 0) return false;
  if (!LinePlaneIntersectChecked(p0, p1, pl, hit)) return false;
  return PolygonContainsPoint(face, hit, true, DominantAxis(pl)) >= 0;
}
bool SegmentHitsPolygon(const TEntRec& face, const TVec3& p0, const TVec3& p1, uint8_t flag, TVec3& hit) {
  // The hit already lies on the infinite line, which the classification requires; this step limits
  // it to the stretch p0-p1, ends included.
  return LineHitsPolygon(face, p0, p1, flag, hit) && ClassifyPointOnSegment3D(p0, p1, hit, Tol()) >= 0;
}
bool PolygonCutZRange(const TEntRec& face, const float plane[4], TVec3& top, TVec3& bottom) {
  // The start values lie beyond real coordinates so that the first hit replaces both. Without a
  // hit they remain, and the result is false.
  top = TVec3{0, 0, -HugeCoord()};
  bottom = TVec3{0, 0, HugeCoord()};
  if (!IsFace(face)) return false;
  bool hiSet = false, loSet = false;
  const int n = FaceCount(face);
  for (int i = 0; i < n; ++i) {
    const TVec3& a = face.ply.poly[i];
    const TVec3& b = face.ply.poly[(i + 1) % n];
    TVec3 h;
    // An edge lying in the cutting plane is parallel to it and gives no point itself; its ends are
    // found through the neighbouring edges that cross the plane.
    if (!LinePlaneIntersectChecked(a, b, plane, h) || ClassifyPointOnSegment3D(a, b, h, Tol()) < 0) continue;
    if (h.z > top.z) top = h, hiSet = true;
    if (h.z < bottom.z) bottom = h, loSet = true;
  }
  return hiSet && loSet;
}
bool PolygonOnPolygon(const TEntRec& a, const TEntRec& b, float distTol, float sinTol) {
  float pa[4], pb[4];
  PolygonPlaneFit(a, pa);
  PolygonPlaneFit(b, pb);
  TVec3 na, nb;
  VectorUnit(TVec3{pa[0], pa[1], pa[2]}, na);
  VectorUnit(TVec3{pb[0], pb[1], pb[2]}, nb);
  const int16_t s = ParallelSense(na, nb, sinTol);
  if (s == 0) return false;
  const int16_t axis = DominantAxis(pa);
  // Every corner of b must lie in a or on its border and outside its holes. Both faces are
  // projected along the axis of a so that they stay comparable.
  for (int i = 0; i < FaceCount(b); ++i)
    if (PolygonContainsPoint(a, b.ply.poly[i], true, axis) < 0) return false;
  // For opposite facings the offsets have opposite signs: (0, 0, 1, -5) and (0, 0, -1, 5) are one
  // plane, and their offsets add up to 0.
  return s == 1 ? std::fabs(pa[3] - pb[3]) <= distTol : std::fabs(pa[3] + pb[3]) <= distTol;
}
bool PlineIsClockwise(const TEntRec& polyline) {
  float area = 0;
  // A clockwise outline has a negative signed area; when the measure fails the answer is false.
  return PlineArea(polyline, area, false) && area < 0;
}
int16_t LineEntRangeError(const TEntRec& e) {
  // Other kinds of entity are not checked and give 0; a line with an end out of range gives 12.
  if (e.kind != VXEntLin && e.kind != VXEntLn3 && e.kind != VXEntAuxLine) return 0;
  return PointInRange(e.lin.pt1) && PointInRange(e.lin.pt2) ? 0 : 12;
}

// ---- Sets and entities -------------------------------------------------------------------

namespace {

// Upper limit of edges examined. The pairing compares edges with each other, so its cost grows
// with the square of their number.
constexpr int kClosedSurfaceEdges = 2400;

struct SurfaceEdge {
  TVec3 a, b;
  uint8_t paired;
};

// Calls f for the faces of the set until the scan ends or an entity cannot be read. The scan steps
// on from e, so f must leave it unchanged.
template <class F>
void EachSetFace(int16_t set, F f) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetSelection(scan, set);
  ScanAddType(scan, VXEntPly);
  ScanAddType(scan, VXEntSlb);
  TEntRec e;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at) && EntGet(e, at); at = ScanNext(e, scan)) f(e);
}

}  // namespace

// A surface is closed when each edge is shared by exactly two faces. A cube has 6 faces with 4
// edges each, so its 24 entries must form 12 pairs.
bool SetIsClosedSurface(int16_t set) {
  std::vector<SurfaceEdge> edges;
  edges.reserve(kClosedSurfaceEdges);
  const float t = Tol();
  int count = 0;
  EachSetFace(set, [&](const TEntRec& e) {
    const int n = FaceCount(e);
    for (int i = 0; i < n; ++i) {
      const TVec3& a = e.ply.poly[i];
      const TVec3& b = e.ply.poly[(i + 1) % n];
      if (PointsNear(a, b, t)) continue;
      // Counting goes on past the limit while storing stops, so an oversized set is recognised
      // afterwards and refused rather than judged on part of its edges.
      if (++count <= kClosedSurfaceEdges) edges.push_back(SurfaceEdge{a, b, 0});
    }
  });
  if (count < 3 || count > kClosedSurfaceEdges) return false;
  for (size_t i = 0; i < edges.size(); ++i) {
    if (edges[i].paired) continue;
    int matches = 0;
    for (size_t j = 0; j < edges.size(); ++j) {
      if (j == i || edges[j].paired) continue;
      if (SegmentsMatch(edges[i].a, edges[i].b, edges[j].a, edges[j].b, t)) {
        ++matches;
        edges[j].paired = 1;
      }
    }
    // No match means an open edge, two or more an edge where more than two faces meet; either way
    // the surface is not closed.
    if (matches != 1) return false;
    edges[i].paired = 1;
  }
  return true;
}

// Clears the mark of the set's entities, whatever their type, since no type filter is added. The
// walk ends early at an entity that cannot be read.
void SetClearMarks(int16_t set) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetSelection(scan, set);
  TEntRec e;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at) && EntGet(e, at); at = ScanNext(e, scan)) EntSetMark(e, false);
}
