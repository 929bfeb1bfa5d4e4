// Wall measures (length, area, angle, arc radius) and the links between a
// wall junction, its own wall and its partner.
#include "kernel/database/walljunc.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "kernel/database/entities.h"

namespace {

// Bounds the walk along a wall's parts, so links that run in a circle cannot hold it forever.
constexpr int kPartWalkLimit = 1 << 16;

}  // namespace

bool WallLength(const TEntRec& e, float& value) {
  // The width cancels out of area / width, so it is only tested for zero. Front 2 and Back 7 give
  // length 5.
  if (e.kind != VXEntWall || e.wall.Bound.Width == 0.0f) return false;
  value = std::fabs(e.wall.Bound.Front - e.wall.Bound.Back);
  return true;
}

bool WallArea(const TEntRec& e, float& value) {
  if (e.kind != VXEntWall) return false;
  // Neither the order of Front and Back nor the sign of the width matters. A wall without width
  // has area 0 here and gives true, unlike in WallLength.
  value = std::fabs(e.wall.Bound.Front - e.wall.Bound.Back) * std::fabs(e.wall.Bound.Width);
  return true;
}

bool WallAngle(const TEntRec& e, float& angle) {
  if (e.kind != VXEntWall || e.wall.Bound.IsArc) return false;
  // Running direction (-Ny, Nx); a line has no sense, so the angle is taken
  // modulo pi.
  double a = std::atan2(double(e.wall.Bound.Nx), double(-e.wall.Bound.Ny));
  // Opposite normals give the same angle: (1, 0) gives pi/2 directly, (-1, 0) gives -pi/2 and is
  // raised to pi/2.
  if (a < 0) a += std::numbers::pi;
  if (a >= std::numbers::pi) a -= std::numbers::pi;
  angle = float(a);
  // A double just below pi can round up to the float value of pi, which would break the range 0 <=
  // angle < pi.
  if (angle >= float(std::numbers::pi)) angle = 0.0f;
  return true;
}

bool WallArcRadius(const TEntRec& e, float& radius) {
  if (e.kind != VXEntWall || !e.wall.Bound.IsArc) return false;
  radius = std::fabs(e.wall.Bound.Axis);
  return true;
}

bool WallJuncGetWall(const TEntRec& junc, TEntRec& wall) {
  // Index 0 stands for a junction that names no wall.
  if (junc.kind != VXEntWallJunc || junc.junc.Index == 0) return false;
  char name[8];
  std::memcpy(name, junc.junc.LyrNm, 8);
  int32_t id = junc.junc.Index;
  return EntFindByLayerCadid(wall, name, id) && wall.kind == VXEntWall;
}

bool WallJuncSetWall(TEntRec& junc, TEntRec& wall) {
  if (junc.kind != VXEntWallJunc || wall.kind != VXEntWall) return false;
  if (wall.index == 0 && !EntAssignCadid(wall)) return false;
  char name[8];
  int32_t id = 0;
  // Name and CADID are fetched into locals first, so a failure leaves the junction's old reference
  // whole.
  if (!EntGetLayerCadid(wall, name, id)) return false;
  std::memcpy(junc.junc.LyrNm, name, 8);
  junc.junc.Index = id;
  return true;
}

bool WallJuncGetPartner(const TEntRec& junc, TEntRec& partner, TEntRec& partnerJunc) {
  if (!WallJuncGetWall(junc, partner)) return false;
  TEntRec own;
  if (!EntGetFrom(own, TLglAddr(junc.junc.wall), junc.file)) return false;
  char ownName[8];
  int32_t ownId = 0;
  if (!EntGetLayerCadid(own, ownName, ownId)) return false;
  // The search is for the reverse reference. If the own wall has CADID 5 and the partner 9, junc
  // holds 9 and the junction wanted among the partner's parts holds 5, with the own wall's layer
  // name.
  TLglAddr at = partner.wall.firstChild;
  for (int g = 0; !IsNil(at) && g < kPartWalkLimit; ++g) {
    // Parts of each kind are read into partnerJunc on the way, so its content counts only when the
    // result is true.
    if (!EntGetFrom(partnerJunc, at, partner.file)) return false;
    if (partnerJunc.kind == VXEntWallJunc && partnerJunc.junc.Index == ownId &&
        std::memcmp(partnerJunc.junc.LyrNm, ownName, 8) == 0)
      return true;
    at = partnerJunc.next;
  }
  return false;
}
