// Points of a wall dimension on its dimensioned side; text angle helpers.
#include "kernel/geometry/walldimgeom.h"

#include <cmath>
#include <numbers>

#include "kernel/geometry/waco.h"

namespace {


float SideX(const TEntRec& dim) {
  const TWaCo& w = dim.wdim.Bound;
  return (dim.wdim.Orientation & 1) ? w.Axis - w.Width / 2 : w.Axis + w.Width / 2;
}

TVec3 World(const TEntRec& dim, float x, float y) {
  TVec3 p;
  WaCo2Wrld(dim.wdim.Bound, TVec3{x, y, dim.wdim.Bound.Base}, p);
  return p;
}

}  // namespace

TVec3 WaCoSidePoint(const TEntRec& dim, float y) { return World(dim, SideX(dim), y); }

// On a straight wall the shift follows Normal in world, so a Normal that is not square to the wall
// also slides the point along it.
TVec3 WaCoSidePointShift(const TEntRec& dim, float x, float y) {
  if (dim.wdim.Bound.IsArc) return World(dim, SideX(dim) + x, y);
  TVec3 p = WaCoSidePoint(dim, y);
  const TVec3& n = dim.wdim.Normal;
  return TVec3{p.x + x * n.x, p.y + x * n.y, p.z};
}

// The side point travels along Normal until it meets the chain line, so a skewed Normal gives a
// travel other than d. With the side along world x from (0, 0), Normal (0.6, 0.8) and d = 10, the
// side point (5, 0) lands on (9.2, 5.6), a travel of 7.
TVec3 WaCoSidePointOffset(const TEntRec& dim, float d, float y) {
  if (dim.wdim.Bound.IsArc) return World(dim, SideX(dim) + d, y);
  const TVec3& n = dim.wdim.Normal;
  const TVec3 p = WaCoSidePoint(dim, y);
  const TVec3 b = WaCoSidePoint(dim, dim.wdim.Bound.Back);
  // The chain line: through b + d n, along n turned by a right angle.
  const double ox = b.x + double(d) * n.x, oy = b.y + double(d) * n.y;
  const double ux = -n.y, uy = n.x;
  const double uu = ux * ux + uy * uy;
  // A Normal with no plan part gives no line to project onto, and uu is the divisor below.
  if (uu <= 0) return TVec3{float(ox), float(oy), p.z};
  const double t = ((p.x - ox) * ux + (p.y - oy) * uy) / uu;
  return TVec3{float(ox + t * ux), float(oy + t * uy), p.z};
}

float WaCoSideLength(const TEntRec& dim, float y1, float y2) {
  const TWaCo& w = dim.wdim.Bound;
  if (w.IsArc) {
    if (w.Axis == 0) return 0;
    // Along-positions are measured on the axis, so the angle is scaled by the side's radius: Axis
    // 100, side at 110, positions 0 and 50 give 0.5 rad and a length of 55.
    return float(std::fabs((double(y1) - y2) / w.Axis) * std::fabs(SideX(dim)));
  }
  const TVec3 a = WaCoSidePoint(dim, y1), b = WaCoSidePoint(dim, y2);
  return float(std::hypot(double(a.x) - b.x, double(a.y) - b.y));
}

float WaCoDirAngle(const TEntRec& dim, float y, float x) {
  const TWaCo& w = dim.wdim.Bound;
  if (w.IsArc) {
    const TVec3 p = World(dim, x, y);
    return float(std::atan2(double(p.y) - w.Ny, double(p.x) - w.Nx) + std::numbers::pi / 2);
  }
  // One direction holds for the whole straight wall, so x and y are not used from here on.
  const TVec3 a = World(dim, w.Axis, w.Back), b = World(dim, w.Axis, w.Front);
  // b onto the line through a along Normal turned by a right angle.
  const TVec3& n = dim.wdim.Normal;
  const double ux = -n.y, uy = n.x, uu = ux * ux + uy * uy;
  double bx = b.x, by = b.y;
  if (uu > 0) {
    const double t = ((b.x - a.x) * ux + (b.y - a.y) * uy) / uu;
    bx = a.x + t * ux, by = a.y + t * uy;
  }
  return float(std::atan2(by - a.y, bx - a.x));
}

void PolarPoint3(const TVec3& P, TVec3& Q, float r, float angle) {
  const float z = P.z;
  Q = TVec3{float(P.x + r * std::cos(double(angle))), float(P.y + r * std::sin(double(angle))), z};
}

float ReadableAngle(float angle) {
  double a = std::fmod(double(angle), 2 * std::numbers::pi);
  if (a < 0) a += 2 * std::numbers::pi;
  const double deg = a * 180 / std::numbers::pi;
  // The one degree of slack leaves a text at 90.5 degrees unturned. The added pi is not wrapped
  // again: 200 degrees comes back as 380.
  if (deg > 91 && deg <= 271) a += std::numbers::pi;
  return float(a);
}

void AddRotatedVector(TVec3& P, const TVec3& v, float angle) {
  const double c = std::cos(double(angle)), s = std::sin(double(angle));
  P.x = float(P.x + v.x * c - v.y * s);
  P.y = float(P.y + v.x * s + v.y * c);
}
