// Plane helpers of the cutting and roof code.
#include "kernel/geometry/planeside.h"

#include <cmath>

#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/pointinpline.h"

namespace {

float Tol() { return std::sqrt(ViewScaleSquared()); }

TVec3 Cross(const TVec3& u, const TVec3& v) {
  return TVec3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
float Dot(const TVec3& u, const TVec3& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

}  // namespace

bool PlaneFrom3PointsUnit(const TVec3& p1, const TVec3& p2, const TVec3& p3, float plane[4]) {
  const TVec3 n = Cross(TVec3{p1.x - p2.x, p1.y - p2.y, p1.z - p2.z}, TVec3{p3.x - p2.x, p3.y - p2.y, p3.z - p2.z});
  const float len = VectorLenB(n);
  if (!(len >= Tol()) || len == 0) {
    plane[0] = plane[1] = plane[2] = plane[3] = 0;
    return false;
  }
  plane[0] = n.x / len, plane[1] = n.y / len, plane[2] = n.z / len;
  const TVec3 c{(p1.x + p2.x + p3.x) / 3, (p1.y + p2.y + p3.y) / 3, (p1.z + p2.z + p3.z) / 3};
  plane[3] = -(plane[0] * c.x + plane[1] * c.y + plane[2] * c.z);
  return true;
}

int16_t PointPlaneSide(const TVec3& p, const float plane[4]) {
  const float v = plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
  // A point exactly on the plane is on it even without a view.
  if (std::fabs(v) < std::fmax(2 * Tol(), 1e-4f)) return 0;
  return v > 0 ? 1 : -1;
}

bool LinePlaneIntersectView(const TVec3& a, const TVec3& b, const float plane[4], TVec3& out) {
  const TVec3 d{b.x - a.x, b.y - a.y, b.z - a.z};
  const float t = Tol();
  if (std::fabs(d.x) < t && std::fabs(d.y) < t && std::fabs(d.z) < t) return false;
  const float den = plane[0] * d.x + plane[1] * d.y + plane[2] * d.z;
  if (std::fabs(den) < 1e-9f * VectorLenB(d)) return false;
  const float s = -(plane[0] * a.x + plane[1] * a.y + plane[2] * a.z + plane[3]) / den;
  out = TVec3{a.x + s * d.x, a.y + s * d.y, a.z + s * d.z};
  return true;
}

void PointToPlaneFoot(const TVec3& p, const float plane[4], TVec3& out) {
  const float nn = plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2];
  if (nn == 0) {
    out = p;
    return;
  }
  const float v = (plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3]) / nn;
  out = TVec3{p.x - v * plane[0], p.y - v * plane[1], p.z - v * plane[2]};
}

bool PlaneNearVertical(float a, float b, float c, float angle) {
  const float len = std::sqrt(a * a + b * b + c * c);
  if (len == 0) return false;
  return std::fabs(c) / len <= std::sin(angle);
}

void PolygonPlaneCoeffs(const TEntRec& poly, float& a, float& b, float& c, float& d) {
  TVec3 n{0, 0, 0};
  float dd = 0;
  const int count = poly.ply.npnts < 0 ? 0 : std::min<int>(poly.ply.npnts, kPolyMaxPoints);
  PolygonPlane(poly.ply.poly, count, n, dd);
  a = n.x, b = n.y, c = n.z, d = dd;
}

int16_t PolygonPointClass(const TEntRec& poly, const TVec3& p) {
  if (poly.kind != VXEntPly && poly.kind != VXEntSlb) return -2;
  TVec3 on;
  const int16_t r = PolygonPointInside(poly, p, on);
  return r == -2 ? -1 : r;
}

void PolygonCornerSignature(const TEntRec& face, TVec3& out) {
  out = TVec3{0, 0, 0};
  const int n = face.ply.npnts < 0 ? 0 : std::min<int>(face.ply.npnts, kPolyMaxPoints);
  const float t = Tol() / 10;
  for (int i = 0; i < n; ++i) {
    const TVec3& p = face.ply.poly[i];
    const TVec3& q = face.ply.poly[(i + 1) % n];
    if (n > 1 && std::fabs(p.x - q.x) < t && std::fabs(p.y - q.y) < t && std::fabs(p.z - q.z) < t) continue;
    out.x += SignedSqrt(p.x), out.y += SignedSqrt(p.y), out.z += SignedSqrt(p.z);
  }
}

float SignedSqrt(float x) { return x < 0 ? -std::sqrt(-x) : std::sqrt(x); }

float VectorLenB(const TVec3& v) { return std::sqrt(Dot(v, v)); }

bool VectorsSameDirection(const TVec3& u, const TVec3& v) {
  const float lu = VectorLenB(u), lv = VectorLenB(v), t = Tol();
  if (!(lu > t) || !(lv > t)) return false;
  return VectorLenB(Cross(u, v)) * 1e4f < lu * lv && Dot(u, v) > 0;
}

TLglAddr LyrOrCurrent(const TLglAddr& layer) { return LglAddrValid(layer) ? layer : DwgCurLayer(); }

bool LyrIsOnAt(const TLglAddr& layer) {
  TLyrRec l;
  return GetLyr(layer, l) && LyrIsOn(layer);
}
