// Vectors, 4x4 matrices, tolerances, and the point and angle helpers: the
// library's entries over the geometry core shared with the drawing program.
//
// Matrices are row by row with points as row vectors (p' = p * M, the
// translation in row 3); the Cat routines multiply on the right, so the new
// operation acts after those already in the matrix. The library's own rules
// stay here: its pi and full turn, the adjustable point tolerance, the
// homogeneous divide, what a short vector or an angle that is no number gives.
#include <cmath>
#include <cstdio>

#include "libs/drawdir/src/internal.h"
#include "libs/geomcore/vecmat.h"

namespace {

float g_epsilon = 0.0001f;
float g_angleEpsilon = 0.0001f;

// The library's angle constants are fixed by the drawing format, not taken
// from std::numbers: pi as the float 3.1415925 (one step below
// std::numbers::pi_v<float>) and a full turn as twice that, so degree
// conversions give the values other readers of the format give.
constexpr float kFormatPi = 3.1415925f;
constexpr float kTurn = 6.283185f;

// The homogeneous divide of both transforms.
void Divide(TVec3& p, float w) {
  if (std::fabs(std::fabs(w) - 1.0f) > 1e-5f && std::fabs(w) > 1e-5f) p = TVec3{p.x / w, p.y / w, p.z / w};
}

// A matrix routine of the core on a matrix the caller may not have given.
template <class Op, class... Args>
void On(TMat4* m, Op op, Args... args) {
  if (m) op(*m, args...);
}

// A point routine of the core whose output the entry returns.
template <class Op, class... Args>
TVec3 Result(Op op, const Args&... args) {
  TVec3 r;
  op(args..., r);
  return r;
}

// Angles that are no numbers are left alone (they cannot be brought into a
// turn); the others are first reduced by the remainder of a turn.
bool Reduce(float& a1, float& a2) {
  if (!std::isfinite(a1) || !std::isfinite(a2)) return false;
  a1 = std::fmod(a1, kTurn);
  a2 = std::fmod(a2, kTurn);
  return true;
}

}  // namespace

extern "C" {

void VXVectorSubtract(TVec3 a, TVec3 b, TVec3* out) { if (out) geo::SubPoint(a, b, *out); }
void VXVectorAdd(TVec3 a, TVec3 b, TVec3* out) { if (out) geo::AddPoint(a, b, *out); }
void VXVectorCross(TVec3 a, TVec3 b, TVec3* out) { if (out) geo::VectorCross(a, b, *out); }
float VXVectorDot(TVec3 a, TVec3 b) { return geo::VectorDot(a, b); }
float VXVectorLen(TVec3 a) { return geo::VectorLen(a); }
void VXVectorScale(TVec3 a, float f, TVec3* out) { if (out) geo::MulPoint(a, f, *out); }
float VXVectorNormalize(TVec3* v) {
  if (!v) return 0.0f;
  float l = geo::VectorLen(*v);
  if (std::fabs(l) < 1e-5f) return 0.0f;  // a short vector stays as it is
  geo::VectorDivide(*v, l, *v);
  return l;
}
VXBool VXVectorEqual(TVec3 a, TVec3 b) {
  return std::fabs(a.x - b.x) < g_epsilon && std::fabs(a.y - b.y) < g_epsilon &&
                 std::fabs(a.z - b.z) < g_epsilon
             ? 1
             : 0;
}

void VXMatrixUnit(TMat4* m) { On(m, geo::MatrixUnit); }
void VXMatrixAssign(TMat4* dst, const TMat4* src) { if (dst && src) *dst = *src; }
void VXMatrixTranspose(TMat4* dst, const TMat4* src) {
  if (!dst || !src) return;
  TMat4 t = *src;
  geo::MatrixTranspose(t);
  *dst = t;
}
void VXMatrixMultiply(const TMat4* a, const TMat4* b, TMat4* c) {
  if (a && b && c) geo::MatrixMultiply(*a, *b, *c);
}
void VXMatrixSetScale(TMat4* m, float sx, float sy, float sz) { On(m, geo::MatrixSetScale, sx, sy, sz); }
void VXMatrixSetTrans(TMat4* m, float tx, float ty, float tz) { On(m, geo::MatrixSetTrans, tx, ty, tz); }
void VXMatrixSetRotateX(TMat4* m, float a) { On(m, geo::MatrixSetRotate, int16_t(0), a); }
void VXMatrixSetRotateY(TMat4* m, float a) { On(m, geo::MatrixSetRotate, int16_t(1), a); }
void VXMatrixSetRotateZ(TMat4* m, float a) { On(m, geo::MatrixSetRotate, int16_t(2), a); }
void VXMatrixCatScale(TMat4* m, float sx, float sy, float sz) { On(m, geo::MatrixCatScale, sx, sy, sz); }
void VXMatrixCatTrans(TMat4* m, float tx, float ty, float tz) { On(m, geo::MatrixCatTrans, tx, ty, tz); }
void VXMatrixCatRotateX(TMat4* m, float a) { On(m, geo::MatrixCatRotate, int16_t(0), a); }
void VXMatrixCatRotateY(TMat4* m, float a) { On(m, geo::MatrixCatRotate, int16_t(1), a); }
void VXMatrixCatRotateZ(TMat4* m, float a) { On(m, geo::MatrixCatRotate, int16_t(2), a); }

void VXMatrixTransformT(TVec3* p, const TMat4* m) {
  if (!p || !m) return;
  float w;
  geo::MatrixTransform4(*p, 1.0f, *m, *p, w);
  Divide(*p, w);
}

void VXMatrixTransformT2D(TVec3* p, const TMat4* m) {
  if (p && m) geo::MatrixTransformKeepZ(*p, *m);
}

void VXMatrixTransform(const TMat4* m, TVec3* p) {
  if (!p || !m) return;
  float w;
  geo::MatrixTransformColumn(*m, *p, *p, w);
  Divide(*p, w);
}

void VXMatrixPrint(const TMat4* m) {
  if (!m) return;
  for (int j = 0; j < 4; ++j) {
    std::printf("(");
    for (int i = 0; i < 4; ++i) std::printf("%12.4f ", double(m->m[i * 4 + j]));
    std::printf(")\n");
  }
}

float VXCalcDet2x2(const float a[2], const float b[2]) { return geo::Det2(a, b); }
float VXCalcDet3x3(const float a[3], const float b[3], const float c[3]) { return geo::Det3(a, b, c); }
float VXCalcDet4x4(const float a[4], const float b[4], const float c[4], const float d[4]) {
  return geo::Det4(a, b, c, d);
}
float VXCalcMatrixDet(const TMat4* m) { return m ? geo::MatrixDet(*m) : 0.0f; }

void VXSetEpsilon(float eps) { g_epsilon = eps; }
float VXEpsilon(void) { return g_epsilon; }
void VXSetAngleEpsilon(float eps) { g_angleEpsilon = eps; }
float VXAngleEpsilon(void) { return g_angleEpsilon; }

// ---- Points and angles ----------------------------------------------------------

void VXFixAngs(float* a1, float* a2) {
  if (a1 && a2 && Reduce(*a1, *a2)) geo::FixAngleRange(*a1, *a2, kTurn);
}

float VXDegrees(float r) { return geo::ToDegrees(r, kFormatPi); }
float VXRadians(float d) { return geo::ToRadians(d, kFormatPi); }
TVec3 VXSetPoint(float v) { return TVec3{v, v, v}; }
TVec3 VXAddPoint(TVec3 a, TVec3 b) { return Result(geo::AddPoint, a, b); }
TVec3 VXSubPoint(TVec3 a, TVec3 b) { return Result(geo::SubPoint, a, b); }
TVec3 VXMulPoint(TVec3 a, float f) { return Result(geo::MulPoint, a, f); }
TVec3 VXMidPoint(TVec3 a, TVec3 b) { return Result(geo::MidPoint, a, b); }

TVec3 VXCrossProd(TVec3 p0, TVec3 p1, TVec3 p2) { return Result(geo::CrossProd, p0, p1, p2); }

float VXCrossZ(TVec3 p0, TVec3 p1, TVec3 p2) { return geo::CrossZ(p0, p1, p2); }

float VXDotProd(TVec3 p0, TVec3 p1, TVec3 p2) {
  TVec3 u, v;
  geo::SubPoint(p1, p0, u);
  geo::SubPoint(p2, p1, v);
  return geo::VectorDot(u, v);
}

float VXAngle(TVec3 p0, TVec3 p1) { return geo::Angle(p0, p1); }
float VXDistance(TVec3 p0, TVec3 p1) { return geo::PlanDistance(p0, p1); }
float VXLineLen3(TVec3 p0, TVec3 p1) { return geo::DistanceSquared3D(p0, p1); }

void VXSinCos(float r, float a, float* x, float* y) {
  float cx, sy;
  geo::SinCos(r, a, cx, sy);
  if (x) *x = cx;
  if (y) *y = sy;
}

TVec3 VXPolar(TVec3 p, float a, float r) {
  geo::PolarOffset(p, r, a, p.x, p.y);
  return p;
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
  // A range this short counts as the full circle.
  if (std::fabs(a1 - a2) < 0.001f) return 1;
  if (a2 - a1 >= kTurn) return 1;  // equal angles made the full turn
  if (!std::isfinite(a)) return 0;
  a = geo::IntoTurn(std::fmod(a, kTurn), kTurn);
  return geo::OnArc(a, a1, geo::IntoTurn(a2, kTurn)) ? 1 : 0;
}

}  // extern "C"
