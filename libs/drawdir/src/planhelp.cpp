// Double-precision plan helpers of the dimension explosion (planhelp.h).
#include "libs/drawdir/src/planhelp.h"

#include <cmath>

#include "libs/geomcore/vecmat.h"

namespace drawdir {

DPoint DPointOf(const TVec3& p) { return DPoint{p.x, p.y, p.z}; }
// Narrows to float, so digits beyond single precision are lost; keep chained calculations in
// DPoint and convert once at the end.
TVec3 Vec3Of(const DPoint& p) { return TVec3{float(p.x), float(p.y), float(p.z)}; }

double DegToRad(double degrees) { return degrees * 3.1415926 / 180.0; }

void PolarOffset(double length, double angle, double& dx, double& dy) {
  dx = std::cos(angle) * length;
  dy = std::sin(angle) * length;
}

// Distance in x and y only: points that differ just in z are 0 apart.
double PlanDist(const DPoint& a, const DPoint& b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

void PlanMid(const DPoint& a, const DPoint& b, DPoint& out) {
  out.x = (a.x + b.x) / 2;
  out.y = (a.y + b.y) / 2;
}

void PolarPoint(const DPoint& p, double length, double angle, DPoint& out) {
  double dx, dy;
  PolarOffset(length, angle, dx, dy);
  out = DPoint{p.x + dx, p.y + dy, p.z};
}

// t is the position along a-b as a fraction of its length and is not clamped. With a (0,0), b
// (10,0) and p (15,3), t is 150 / 100 = 1.5 and the foot is (15,0), beyond b.
void PerpFoot(const DPoint& a, const DPoint& b, DPoint& p) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double L = std::fabs(dx * dx + dy * dy);
  // L is the squared length, so this limit means a length of 1e-12; it keeps the division below
  // away from zero.
  if (L < 1e-24) {
    p = a;
    return;
  }
  double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / L;
  p.x = a.x + t * dx;
  p.y = a.y + t * dy;
}

int LineIntersect(const DPoint& p1, double a1, const DPoint& p2, double a2, DPoint& out) {
  return geo::LineLineIntersectAng(p1.x, p1.y, p2.x, p2.y, a1, a2, out.x, out.y);
}

}  // namespace drawdir
