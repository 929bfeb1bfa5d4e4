// Line clipping against a window and against the near plane.
#include "kernel/geometry/clip.h"

namespace {

// Each boundary crossing takes at least one end code to zero bits on that
// side, so a segment is settled after at most two steps per boundary; the
// bound guards against values that keep codes from settling (not-a-number).
constexpr int kMaxSteps = 16;

// The crossing of A-B with the plane where coordinate `axis` equals v,
// interpolated from A towards B; `moveZ` says whether z follows.
TVec3 Crossing(const TVec3& a, const TVec3& b, int axis, float v, bool moveZ, float keepZ) {
  const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
  float t = (v - pa[axis]) / (pb[axis] - pa[axis]);
  float r[3];
  for (int k = 0; k < 3; ++k) r[k] = pa[k] + (pb[k] - pa[k]) * t;
  r[axis] = v;
  if (!moveZ && axis != 2) r[2] = keepZ;
  return TVec3{r[0], r[1], r[2]};
}

}  // namespace

uint8_t ClipOutcode(const TVec3& p, const TVec3& wmin, const TVec3& wmax, bool threeD) {
  uint8_t c = 0;
  if (!(p.x >= wmin.x)) c |= kClipLeft;
  else if (p.x > wmax.x) c |= kClipRight;
  if (!(p.y >= wmin.y)) c |= kClipBottom;
  else if (p.y > wmax.y) c |= kClipTop;
  if (threeD) {
    if (!(p.z >= wmin.z)) c |= kClipNear;
    else if (p.z > wmax.z) c |= kClipFar;
  }
  return c;
}

bool ClipLine(TVec3& A, TVec3& B, const TVec3& wmin, bool threeD, const TVec3& wmax) {
  TVec3 lo = wmin, hi = wmax;
  uint8_t ca = ClipOutcode(A, lo, hi, threeD), cb = ClipOutcode(B, lo, hi, threeD);
  for (int step = 0; step < kMaxSteps; ++step) {
    if ((ca | cb) == 0) return true;
    if (ca & cb) return false;
    bool takeA = ca != 0;
    uint8_t code = takeA ? ca : cb;
    TVec3& end = takeA ? A : B;
    int axis;
    float v;
    if (code & kClipLeft) axis = 0, v = lo.x;
    else if (code & kClipRight) axis = 0, v = hi.x;
    else if (code & kClipBottom) axis = 1, v = lo.y;
    else if (code & kClipTop) axis = 1, v = hi.y;
    else if (code & kClipNear) axis = 2, v = lo.z;
    else axis = 2, v = hi.z;
    end = Crossing(A, B, axis, v, threeD, end.z);
    (takeA ? ca : cb) = ClipOutcode(end, lo, hi, threeD);
  }
  return false;
}

int16_t ClipSegNearPlane(TVec3& A, TVec3& B, float& vA, float d, float& vB) {
  bool visA = A.z <= -d, visB = B.z <= -d;
  if (!visA && !visB) return kNearNone;
  if (visA && visB) return kNearInside;
  float t = -(d + A.z) / (B.z - A.z);
  TVec3 x{A.x + t * (B.x - A.x), A.y + t * (B.y - A.y), -d};
  float v = vA + t * (vB - vA);
  if (visA) {
    B = x;
    vB = v;
    return kNearMovedB;
  }
  A = x;
  vA = v;
  return kNearMovedA;
}
