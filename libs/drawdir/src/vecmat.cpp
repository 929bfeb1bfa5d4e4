// Vectors, 4x4 matrices, tolerances, and the point and angle helpers.
//
// Matrices are row by row with points as row vectors (p' = p * M, the
// translation in row 3); the Cat routines multiply on the right, so the new
// operation acts after those already in the matrix.
#include <cmath>
#include <cstdio>

#include "libs/drawdir/src/internal.h"

namespace {

float g_epsilon = 0.0001f;
float g_angleEpsilon = 0.0001f;

constexpr float kPi = 3.1415925f;
constexpr float kTurn = 6.283185f;

float& At(TMat4& m, int i, int j) { return m.m[i * 4 + j]; }
float At(const TMat4& m, int i, int j) { return m.m[i * 4 + j]; }

void Unit(TMat4& m) {
  for (int i = 0; i < 16; ++i) m.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Multiply(const TMat4& a, const TMat4& b, TMat4& c) {
  TMat4 t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += At(a, i, k) * At(b, k, j);
      At(t, i, j) = s;
    }
  c = t;
}

void Cat(TMat4* m, const TMat4& op) {
  if (m) Multiply(*m, op, *m);
}

// The homogeneous divide of both transforms.
void Divide(float& x, float& y, float& z, float w) {
  if (std::fabs(std::fabs(w) - 1.0f) > 1e-5f && std::fabs(w) > 1e-5f) {
    x /= w;
    y /= w;
    z /= w;
  }
}

}  // namespace

extern "C" {

void VXVectorSubtract(TVec3 a, TVec3 b, TVec3* out) {
  if (out) *out = TVec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
void VXVectorAdd(TVec3 a, TVec3 b, TVec3* out) {
  if (out) *out = TVec3{a.x + b.x, a.y + b.y, a.z + b.z};
}
void VXVectorCross(TVec3 a, TVec3 b, TVec3* out) {
  if (out) *out = TVec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float VXVectorDot(TVec3 a, TVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float VXVectorLen(TVec3 a) { return std::sqrt(VXVectorDot(a, a)); }
void VXVectorScale(TVec3 a, float f, TVec3* out) {
  if (out) *out = TVec3{a.x * f, a.y * f, a.z * f};
}
float VXVectorNormalize(TVec3* v) {
  if (!v) return 0.0f;
  float l = VXVectorLen(*v);
  if (std::fabs(l) < 1e-5f) return 0.0f;
  *v = TVec3{v->x / l, v->y / l, v->z / l};
  return l;
}
VXBool VXVectorEqual(TVec3 a, TVec3 b) {
  return std::fabs(a.x - b.x) < g_epsilon && std::fabs(a.y - b.y) < g_epsilon &&
                 std::fabs(a.z - b.z) < g_epsilon
             ? 1
             : 0;
}

void VXMatrixUnit(TMat4* m) {
  if (m) Unit(*m);
}
void VXMatrixAssign(TMat4* dst, const TMat4* src) {
  if (dst && src) *dst = *src;
}
void VXMatrixTranspose(TMat4* dst, const TMat4* src) {
  if (!dst || !src) return;
  TMat4 t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) At(t, i, j) = At(*src, j, i);
  *dst = t;
}
void VXMatrixMultiply(const TMat4* a, const TMat4* b, TMat4* c) {
  if (a && b && c) Multiply(*a, *b, *c);
}
void VXMatrixSetScale(TMat4* m, float sx, float sy, float sz) {
  if (!m) return;
  Unit(*m);
  At(*m, 0, 0) = sx;
  At(*m, 1, 1) = sy;
  At(*m, 2, 2) = sz;
}
void VXMatrixSetTrans(TMat4* m, float tx, float ty, float tz) {
  if (!m) return;
  Unit(*m);
  At(*m, 3, 0) = tx;
  At(*m, 3, 1) = ty;
  At(*m, 3, 2) = tz;
}
void VXMatrixSetRotateX(TMat4* m, float a) {
  if (!m) return;
  Unit(*m);
  float c = std::cos(a), s = std::sin(a);
  At(*m, 1, 1) = c;
  At(*m, 1, 2) = s;
  At(*m, 2, 1) = -s;
  At(*m, 2, 2) = c;
}
void VXMatrixSetRotateY(TMat4* m, float a) {
  if (!m) return;
  Unit(*m);
  float c = std::cos(a), s = std::sin(a);
  At(*m, 0, 0) = c;
  At(*m, 0, 2) = -s;
  At(*m, 2, 0) = s;
  At(*m, 2, 2) = c;
}
void VXMatrixSetRotateZ(TMat4* m, float a) {
  if (!m) return;
  Unit(*m);
  float c = std::cos(a), s = std::sin(a);
  At(*m, 0, 0) = c;
  At(*m, 0, 1) = s;
  At(*m, 1, 0) = -s;
  At(*m, 1, 1) = c;
}
void VXMatrixCatScale(TMat4* m, float sx, float sy, float sz) {
  TMat4 t;
  VXMatrixSetScale(&t, sx, sy, sz);
  Cat(m, t);
}
void VXMatrixCatTrans(TMat4* m, float tx, float ty, float tz) {
  TMat4 t;
  VXMatrixSetTrans(&t, tx, ty, tz);
  Cat(m, t);
}
void VXMatrixCatRotateX(TMat4* m, float a) {
  TMat4 t;
  VXMatrixSetRotateX(&t, a);
  Cat(m, t);
}
void VXMatrixCatRotateY(TMat4* m, float a) {
  TMat4 t;
  VXMatrixSetRotateY(&t, a);
  Cat(m, t);
}
void VXMatrixCatRotateZ(TMat4* m, float a) {
  TMat4 t;
  VXMatrixSetRotateZ(&t, a);
  Cat(m, t);
}

void VXMatrixTransformT(TVec3* p, const TMat4* m) {
  if (!p || !m) return;
  float x = p->x, y = p->y, z = p->z;
  float r[4];
  for (int j = 0; j < 4; ++j) r[j] = x * At(*m, 0, j) + y * At(*m, 1, j) + z * At(*m, 2, j) + At(*m, 3, j);
  Divide(r[0], r[1], r[2], r[3]);
  *p = TVec3{r[0], r[1], r[2]};
}

void VXMatrixTransformT2D(TVec3* p, const TMat4* m) {
  if (!p || !m) return;
  float x = p->x, y = p->y, z = p->z;
  p->x = x * At(*m, 0, 0) + y * At(*m, 1, 0) + z * At(*m, 2, 0) + At(*m, 3, 0);
  p->y = x * At(*m, 0, 1) + y * At(*m, 1, 1) + z * At(*m, 2, 1) + At(*m, 3, 1);
}

void VXMatrixTransform(const TMat4* m, TVec3* p) {
  if (!p || !m) return;
  float x = p->x, y = p->y, z = p->z;
  float r[4];
  for (int i = 0; i < 4; ++i) r[i] = At(*m, i, 0) * x + At(*m, i, 1) * y + At(*m, i, 2) * z + At(*m, i, 3);
  Divide(r[0], r[1], r[2], r[3]);
  *p = TVec3{r[0], r[1], r[2]};
}

void VXMatrixPrint(const TMat4* m) {
  if (!m) return;
  for (int j = 0; j < 4; ++j) {
    std::printf("(");
    for (int i = 0; i < 4; ++i) std::printf("%12.4f ", double(At(*m, i, j)));
    std::printf(")\n");
  }
}

float VXCalcDet2x2(const float a[2], const float b[2]) { return a[0] * b[1] - a[1] * b[0]; }

float VXCalcDet3x3(const float a[3], const float b[3], const float c[3]) {
  return a[0] * VXCalcDet2x2(b + 1, c + 1) - b[0] * VXCalcDet2x2(a + 1, c + 1) +
         c[0] * VXCalcDet2x2(a + 1, b + 1);
}

float VXCalcDet4x4(const float a[4], const float b[4], const float c[4], const float d[4]) {
  return a[0] * VXCalcDet3x3(b + 1, c + 1, d + 1) - b[0] * VXCalcDet3x3(a + 1, c + 1, d + 1) +
         c[0] * VXCalcDet3x3(a + 1, b + 1, d + 1) - d[0] * VXCalcDet3x3(a + 1, b + 1, c + 1);
}

float VXCalcMatrixDet(const TMat4* m) {
  if (!m) return 0.0f;
  TMat4 t = *m;
  return VXCalcDet4x4(t.m, t.m + 4, t.m + 8, t.m + 12);
}

void VXSetEpsilon(float eps) { g_epsilon = eps; }
float VXEpsilon(void) { return g_epsilon; }
void VXSetAngleEpsilon(float eps) { g_angleEpsilon = eps; }
float VXAngleEpsilon(void) { return g_angleEpsilon; }

// ---- Points and angles ----------------------------------------------------------

void VXFixAngs(float* a1, float* a2) {
  if (!a1 || !a2) return;
  // Non-finite angles cannot be brought into a turn; they are left alone
  // rather than looped on for ever.
  if (!std::isfinite(*a1) || !std::isfinite(*a2)) return;
  *a1 = std::fmod(*a1, kTurn);
  *a2 = std::fmod(*a2, kTurn);
  while (*a1 < 0) *a1 += kTurn;
  while (*a2 < 0) *a2 += kTurn;
  while (*a1 >= kTurn) *a1 -= kTurn;
  while (*a2 > kTurn) *a2 -= kTurn;
  while (*a1 >= *a2) *a2 += kTurn;
}

float VXDegrees(float r) { return r * 180.0f / kPi; }
float VXRadians(float d) { return d * kPi / 180.0f; }
TVec3 VXSetPoint(float v) { return TVec3{v, v, v}; }
TVec3 VXAddPoint(TVec3 a, TVec3 b) { return TVec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
TVec3 VXSubPoint(TVec3 a, TVec3 b) { return TVec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
TVec3 VXMulPoint(TVec3 a, float f) { return TVec3{a.x * f, a.y * f, a.z * f}; }
TVec3 VXMidPoint(TVec3 a, TVec3 b) { return VXMulPoint(VXAddPoint(a, b), 0.5f); }

TVec3 VXCrossProd(TVec3 p0, TVec3 p1, TVec3 p2) {
  TVec3 r;
  VXVectorCross(VXSubPoint(p1, p0), VXSubPoint(p2, p1), &r);
  return r;
}

float VXCrossZ(TVec3 p0, TVec3 p1, TVec3 p2) {
  TVec3 u = VXSubPoint(p1, p0), v = VXSubPoint(p2, p1);
  return u.x * v.y - u.y * v.x;
}

float VXDotProd(TVec3 p0, TVec3 p1, TVec3 p2) {
  return VXVectorDot(VXSubPoint(p1, p0), VXSubPoint(p2, p1));
}

float VXAngle(TVec3 p0, TVec3 p1) { return std::atan2(p1.y - p0.y, p1.x - p0.x); }

float VXDistance(TVec3 p0, TVec3 p1) {
  float dx = p1.x - p0.x, dy = p1.y - p0.y;
  return std::sqrt(dx * dx + dy * dy);
}

float VXLineLen3(TVec3 p0, TVec3 p1) {
  float dx = p1.x - p0.x, dy = p1.y - p0.y, dz = p1.z - p0.z;
  return dx * dx + dy * dy + dz * dz;
}

void VXSinCos(float r, float a, float* x, float* y) {
  if (x) *x = r * std::cos(a);
  if (y) *y = r * std::sin(a);
}

TVec3 VXPolar(TVec3 p, float a, float r) {
  return TVec3{p.x + r * std::cos(a), p.y + r * std::sin(a), p.z};
}

TVec3 VXProject(TVec3 p, TVec3 a, TVec3 b) {
  float ax = a.x - p.x, ay = a.y - p.y;
  float q = ax * ax + ay * ay;
  if (q < 1e-24f) return TVec3{p.x, p.y, b.z};
  float t = (ax * (b.x - p.x) + ay * (b.y - p.y)) / q;
  return TVec3{p.x + ax * t, p.y + ay * t, b.z};
}

VXBool VXBetweenAngle(float a, float a1, float a2) {
  VXFixAngs(&a1, &a2);
  if (std::fabs(a1 - a2) < 0.001f) return 1;
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, kTurn);
  while (a > 0) a -= kTurn;
  while (a < a1) a += kTurn;
  return a1 <= a && a <= a2 ? 1 : 0;
}

}  // extern "C"
