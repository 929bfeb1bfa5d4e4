// Point-in-outline tests by winding: against closed polylines with arcs
// and inner polylines, and against plane polygons and slabs.
#include "kernel/geometry/pointinpline.h"

#include <cmath>
#include <numbers>

#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Limits a walk to 1048576 records, so a chain that loops still ends.
constexpr int kGuard = 1 << 20;

// The tolerance follows the view scale, so whether a point counts as on an outline can change with
// the view.
float Tol() { return std::sqrt(ViewScaleSquared()); }
bool Near(const TVec3& a, const TVec3& b) { return PointsNear2D(a, b, Tol()); }
TPageFile* FileOf(const TEntRec& e) { return e.file ? e.file : DwgPortFile(); }

template <class F>
bool AnyVertex(TPageFile* file, const TLglAddr& first, F f) {
  // Stops at the first vertex for which f returns true. A callback that always returns false turns
  // this into a plain walk over the list, as WindingLoop uses it.
  TPolyvertRec v;
  int n = 0;
  for (TLglAddr a = first; !IsNil(a) && n++ < kGuard && PolyvertGetFrom(v, a, first, file); a = v.next)
    if (f(v)) return true;
  return false;
}

bool OnLoop(TPageFile* file, const TLglAddr& first, const TVec3& P) {
  const float t = Tol();
  return AnyVertex(file, first, [&](const TPolyvertRec& v) {
    if (PolyvertIsArc(v)) {
      TVec3 c;
      float r, s, e;
      bool ccw;
      BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, s, e, ccw);
      // AngleInArc sweeps counter-clockwise from start to end, so a clockwise arc has its ends
      // exchanged first.
      if (!ccw) SwapFloat(s, e);
      const float d = std::sqrt(DistanceSquared2D(P, c));
      if (std::fabs(d - r) >= t) return false;
      float ang = float(ArcTan2(double(P.y) - c.y, double(P.x) - c.x));
      return AngleInArc(ang, s, e);
    }
    if (v.kind != kVertStraight && v.kind != kVertArc) return false;
    if (ClassifyPointOnSegment(v.point, v.nextPoint, P) < 0) return false;
    TSegLine l;
    SegLineCoeffs(v.point, v.nextPoint, l);
    // The left side is the distance from the line times the segment's length, and l.d is the
    // tolerance times that length, so no division is needed. For length 10 and tolerance 0.1, a
    // point 0.05 off gives 0.5 against 1.
    return std::fabs(l.a * P.x + l.b * P.y + l.c) < l.d;
  });
}

bool WindingLoop(TPageFile* file, const TLglAddr& first, const TVec3& P) {
  double sum = 0;
  AnyVertex(file, first, [&](const TPolyvertRec& v) {
    if (v.kind == kVertStraight || v.kind == kVertArc) sum += PolyvertWindingAngle(v, P);
    return false;
  });
  // The angles add up to a full turn of either sign around an inside point and to about 0 around
  // an outside one. The wide margin of 1 radian absorbs rounding. Points on the outline must be
  // sorted out beforehand.
  return std::fabs(std::fabs(sum) - kTwoPi) < 1;
}

}  // namespace

// From (0, 0) to (10, 0) this gives a = 0, b = -10, c = 0 and d = 10 times the tolerance.
void SegLineCoeffs(const TVec3& start, const TVec3& end, TSegLine& line) {
  line.a = end.y - start.y;
  line.b = -(end.x - start.x);
  line.c = -start.x * line.a - start.y * line.b;
  line.d = std::sqrt(line.a * line.a + line.b * line.b) * Tol();
}

void AngleIntoTurn(float& angle) {
  if (!std::isfinite(angle)) {
    angle = 0;
    return;
  }
  if (angle < 0 || angle > kTwoPi) {
    // fmod keeps the sign of its argument, so a negative remainder is lifted by one turn: -90
    // degrees becomes 270.
    double a = std::fmod(double(angle), kTwoPi);
    if (a < 0) a += kTwoPi;
    angle = float(a);
  }
}

// All three arguments are changed: brought into one turn, then raised where the arc crosses zero.
// In degrees, for an arc from 350 to 20, the end becomes 380; angle 10 becomes 370 and is inside,
// angle 30 becomes 390 and is not.
bool AngleInArc(float& angle, float& start, float& end) {
  AngleIntoTurn(angle);
  AngleIntoTurn(start);
  AngleIntoTurn(end);
  // An angle at either end counts as inside, and an arc whose ends coincide is taken as a full
  // circle.
  if (std::fabs(angle - start) < 1e-5f || std::fabs(angle - end) < 1e-5f || std::fabs(start - end) < 1e-5f)
    return true;
  while (end < start) end += float(kTwoPi);
  while (angle < start) angle += float(kTwoPi);
  return angle <= end;
}

// The unsigned angle under which the segment is seen from P. It is 0 where the direction to an end
// is undefined or the segment has no length.
float SegAngleAt(const TPolyvertRec& v, const TVec3& P) {
  if (Near(v.point, v.nextPoint) || Near(v.point, P) || Near(v.nextPoint, P)) return 0;
  const double ux = double(v.point.x) - P.x, uy = double(v.point.y) - P.y;
  const double wx = double(v.nextPoint.x) - P.x, wy = double(v.nextPoint.y) - P.y;
  const double len = std::sqrt(ux * ux + uy * uy) * std::sqrt(wx * wx + wy * wy);
  if (len == 0) return 0;
  return float(ArcCos((ux * wx + uy * wy) / len));
}

// 1 when P lies left of the segment or in line with it, -1 when it lies right. For (0, 0) to (10,
// 0) and P = (5, 5) the product is 50, so 1.
int16_t SegSideAt(const TPolyvertRec& v, const TVec3& P) {
  const double ux = double(v.point.x) - P.x, uy = double(v.point.y) - P.y;
  const double wx = double(v.nextPoint.x) - P.x, wy = double(v.nextPoint.y) - P.y;
  return ux * wy - uy * wx >= 0 ? 1 : -1;
}

float SegSignedAngle(const TPolyvertRec& v, const TVec3& P) { return SegAngleAt(v, P) * SegSideAt(v, P); }

float ArcChordAngle(const TPolyvertRec& v, const TVec3& P) {
  const double a = std::sqrt(double(DistanceSquared2D(v.point, v.nextPoint)));
  const double b = std::sqrt(double(DistanceSquared2D(v.point, P)));
  const double c = std::sqrt(double(DistanceSquared2D(v.nextPoint, P)));
  if (b == 0 || c == 0) return 0;
  // The law of cosines in the triangle of the chord and P.
  return float(ArcCos((b * b + c * c - a * a) / (2 * b * c)));
}

float PolyvertWindingAngle(const TPolyvertRec& v, const TVec3& P) {
  if (PolyvertIsArc(v)) {
    TVec3 c;
    float r, s, e;
    bool ccw;
    BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, s, e, ccw);
    // Only inside the arc's circle can P lie between arc and chord, where the arc passes P on the
    // other side. A counter-clockwise half circle from (0, 0) to (10, 0) seen from (5, -1) turns
    // by 360 - 157.4 = 202.6 degrees, while its chord gives -157.4. Elsewhere both turn alike.
    if (std::sqrt(DistanceSquared2D(P, c)) <= r) {
      const bool side = SegSideAt(v, P) >= 0;
      const float ang = ArcChordAngle(v, P);
      if (ccw) return side ? ang : float(kTwoPi) - std::fabs(ang);
      return side ? std::fabs(ang) - float(kTwoPi) : -ang;
    }
  }
  return SegSignedAngle(v, P);
}

bool PlineOnOutline(const TEntRec& pl, const TVec3& P) { return OnLoop(FileOf(pl), pl.pln.firstVert, P); }
bool PlineWinding(const TEntRec& pl, const TVec3& P) { return WindingLoop(FileOf(pl), pl.pln.firstVert, P); }

int16_t PlineHolesTest(const TEntRec& pl, const TVec3& P) {
  TPageFile* file = FileOf(pl);
  TEntRec in;
  int n = 0;
  for (TLglAddr a = pl.pln.firstHole; n++ < kGuard && PlineGetFrom(in, a, file); a = in.next) {
    // The edge is tested before the winding for each inner polyline, and the first one that holds
    // P decides.
    if (OnLoop(file, in.pln.firstVert, P)) return 0;
    if (WindingLoop(file, in.pln.firstVert, P)) return 1;
  }
  return -1;
}

int16_t PlinePointInside(const TEntRec& pl, const TVec3& P, bool withHoles) {
  if (pl.kind != VXEntPln || !pl.pln.pclos) return -2;
  // The outline comes first, because the winding sum is not reliable for a point on it.
  if (PlineOnOutline(pl, P)) return 0;
  if (!PlineWinding(pl, P)) return -1;
  if (withHoles) {
    const int16_t h = PlineHolesTest(pl, P);
    if (h == 1) return -1;
    if (h == 0) return 0;
  }
  return 1;
}

bool PolygonFitPlane(const TEntRec& poly, float plane[3]) {
  const int n = poly.ply.npnts;
  if (n <= 2 || n > kPolyMaxPoints) return false;
  const TVec3* p = poly.ply.poly;
  double nx = 0, ny = 0, nz = 0;
  for (int k = 1; k + 1 < n; ++k) {
    TVec3 c;
    CrossProd(p[0], p[k], p[k + 1], c);
    // The summed cross products of the triangle fan give a normal that also suits slightly uneven
    // points; d below is averaged over all points for the same reason.
    nx += c.x, ny += c.y, nz += c.z;
  }
  double d = 0;
  for (int i = 0; i < n; ++i) d += nx * p[i].x + ny * p[i].y + nz * p[i].z;
  d = -d / n;
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  // The plane is solved for z by dividing by nz, so upright polygons are refused, as are those
  // with a zero normal.
  if (1e-4 * len >= std::fabs(nz)) return false;
  plane[0] = float(-nx / nz);
  plane[1] = float(-ny / nz);
  plane[2] = float(-d / nz);
  return true;
}

int16_t PolygonPointInside(const TEntRec& poly, const TVec3& P, TVec3& out) {
  float pl[3];
  if ((poly.kind != VXEntPly && poly.kind != VXEntSlb) || !PolygonFitPlane(poly, pl)) return -2;
  // out is written only once the plane is known: P moved vertically onto it. The test itself uses
  // x and y and leaves holes out of account.
  out = P;
  out.z = pl[0] * P.x + pl[1] * P.y + pl[2];
  const float t = Tol();
  const int n = poly.ply.npnts;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const TVec3& a = poly.ply.poly[i];
    const TVec3& b = poly.ply.poly[(i + 1) % n];
    if (Near(P, a) || Near(P, b)) return 0;
    const double ux = double(a.x) - P.x, uy = double(a.y) - P.y;
    const double vx = double(b.x) - P.x, vy = double(b.y) - P.y;
    const double wx = double(a.x) - b.x, wy = double(a.y) - b.y;
    const double x = ux * vy - uy * vx;
    // x is the distance of P from the side's line times the side's length, so the tolerance is
    // scaled by that length too.
    if (std::fabs(x) <= t * std::sqrt(wx * wx + wy * wy) && ClassifyPointOnSegment(a, b, P) >= 0) return 0;
    const double len = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
    if (len == 0) continue;
    const double ang = ArcCos((ux * vx + uy * vy) / len);
    sum += x >= 0 ? ang : -ang;
  }
  return std::fabs(std::fabs(sum) - kTwoPi) < 1 ? 1 : -1;
}
