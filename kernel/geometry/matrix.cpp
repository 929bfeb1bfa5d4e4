// The kernel's matrix transforms and queries beyond the shared geometry core
// (row vectors, translation in the fourth row).
#include "kernel/geometry/matrix.h"

#include <cmath>
#include <cstring>
#include <utility>

void MatrixTransformCopy(TVec3& p, const TMat4& m) { MatrixTransform(p, m, p); }

// The result goes through a local so that out keeps the z it had, even when out is p itself.
void MatrixTransformTo2D(const TVec3& p, const TMat4& m, TVec3& out) {
  TVec3 r;
  MatrixTransform(p, m, r);
  out.x = r.x;
  out.y = r.y;
}

void MatrixTransformPoint2D(const TVec3& p, TVec3& out, const TMat4& m) {
  TVec3 r;
  MatrixTransform(TVec3{p.x, p.y, 0.0f}, m, r);
  out.x = r.x;
  out.y = r.y;
}

void MatrixTransformZOnly(const TVec3& p, const TMat4& m, TVec3& out) {
  TVec3 r;
  MatrixTransform(p, m, r);
  out.z = r.z;
}

// ---- Queries -------------------------------------------------------------------------------

float MatrixScaleX(const TMat4& m) {
  return float(std::sqrt(double(m.m[0]) * m.m[0] + double(m.m[1]) * m.m[1] + double(m.m[2]) * m.m[2]));
}

float MatrixScaleFactor(const TMat4& m, bool threeD) {
  // The diagonal has length 1 either way, so a uniform scale of 2 gives 2. Without threeD, a scale
  // of 2 in x alone gives sqrt((4 + 1) / 2), about 1.58.
  const float k = threeD ? float(1.0 / std::sqrt(3.0)) : float(1.0 / std::sqrt(2.0));
  TVec3 o, d;
  MatrixTransform(TVec3{0, 0, 0}, m, o);
  MatrixTransform(TVec3{k, k, threeD ? k : 0.0f}, m, d);
  // Taking off the image of the origin removes the translation, which would otherwise count as
  // size.
  double dx = double(d.x) - o.x, dy = double(d.y) - o.y, dz = double(d.z) - o.z;
  return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}

bool MatrixMirrorsPlan(const TMat4& m) {
  return double(m.m[0]) * m.m[5] - double(m.m[1]) * m.m[4] < 0.0;
}

bool MatrixTiltsPlane(const TMat4& m) {
  // Elements 2 and 6 are the z that a unit step in x and in y receives; a turn about z leaves both
  // at 0.
  return std::fabs(m.m[2]) > 1e-6f || std::fabs(m.m[6]) > 1e-6f;
}

void MatrixZAxis(const TMat4& m, TVec3& out) { out = TVec3{m.m[8], m.m[9], m.m[10]}; }

const TKernelMatrixConsts& KernelMatrixConstants() {
  static const TKernelMatrixConsts k = [] {
    TKernelMatrixConsts c{};
    MatrixUnit(c.unit);
    c.zero = 0.0f;
    c.two = 2.0f;
    return c;
  }();
  return k;
}
