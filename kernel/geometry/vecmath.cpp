// The kernel's vector helpers beyond the shared geometry core: scalars, the
// kernel's rules for normalising vectors and angles, spherical coordinates.
#include "kernel/geometry/vecmath.h"

#include <cmath>

#include "kernel/geometry/lengthtol.h"

namespace {

// Values beyond this are first reduced by a remainder, so the angle loops
// below take a bounded number of steps.
constexpr double kAngleLoopLimit = 1e4;

double Reduce(double a) {
  if (!std::isfinite(a)) return 0.0;
  if (std::fabs(a) > kAngleLoopLimit) a = std::fmod(a, kTwoPiD);
  return a;
}

float ReduceF(float a) { return float(Reduce(a)); }

}  // namespace

// ---- Points ---------------------------------------------------------------------

void SubPoint2D(const TVec3& a, const TVec3& b, TVec3& out) { out = TVec3{a.x - b.x, a.y - b.y, 0.0f}; }
void SetPointXYZ(TVec3& p, float x, float y, float z) { p = TVec3{x, y, z}; }
float MidValue(float a, float b) { return (a + b) * 0.5f; }

// ---- Scalars ----------------------------------------------------------------------

void SwapFloat(float& a, float& b) {
  float t = a;
  a = b;
  b = t;
}
float MinFloat(float a, float b) { return a < b ? a : b; }
float MaxFloat(float a, float b) { return a > b ? a : b; }
float Max3(float a, float b, float c) { return MaxFloat(MaxFloat(a, b), c); }
void MaxMin(float& a, float& b) {
  if (a < b) SwapFloat(a, b);
}
int16_t SignTol(float v, float tol) {
  if (std::fabs(v) <= tol) return 0;
  return v > 0 ? 1 : -1;
}
float FixedEpsilon() { return 0.0001f; }

int16_t RoundToShort(float x) {
  if (std::isnan(x)) return 0;
  if (x >= 32767.0f) return 32767;
  if (x <= -32767.0f) return -32767;
  return int16_t(std::lround(x));
}

int32_t RoundToLong(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483647.0) return -2147483647;
  return int32_t(std::llround(x));
}

float Factor720PerMm() { return 720.0f / kKernelUnitMm; }

float PowerScaleFactor(float x) {
  if (x == 0.0f || std::isnan(x)) return 0.0f;
  return float(1.515 * std::pow(std::fabs(double(x)), 0.6442) / double(x));
}

// ---- Vectors ------------------------------------------------------------------------

void VectorNormalize(const TVec3& v, TVec3& out) {
  float l = VectorLen(v);
  if (!(l > LengthTolerance())) {
    out = TVec3{0, 0, 0};
    return;
  }
  geo::VectorDivide(v, l, out);
}

void VectorSetLen(const TVec3& v, float length, TVec3& out) {
  float l = VectorLen(v);
  if (!(l >= LengthTolerance())) {
    out = TVec3{0, 0, 0};
    return;
  }
  float f = length / l;
  out = TVec3{v.x * f, v.y * f, v.z * f};
}

float RelDot2D(const TVec3& p1, const TVec3& p2, const TVec3& p3) {
  return (p2.x - p1.x) * (p3.x - p1.x) + (p2.y - p1.y) * (p3.y - p1.y);
}

float Det3x3(const TVec3& r1, const TVec3& r2, const TVec3& r3) {
  const float a[3] = {r1.x, r1.y, r1.z}, b[3] = {r2.x, r2.y, r2.z}, c[3] = {r3.x, r3.y, r3.z};
  return geo::Det3(a, b, c);
}

float Dot4(const float a[4], const float b[4]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

void OrthoBasis(const TVec3& dir, TVec3& ax, TVec3& ay, TVec3& az) {
  TVec3 d;
  VectorNormalize(dir, d);
  if (d.x == 0 && d.y == 0 && d.z == 0) {
    ax = TVec3{1, 0, 0};
    ay = TVec3{0, 1, 0};
    az = TVec3{0, 0, 1};
    return;
  }
  constexpr float kNearAxis = 1.0f / 64.0f;
  TVec3 axis = (std::fabs(d.x) < kNearAxis && std::fabs(d.y) < kNearAxis) ? TVec3{0, 1, 0}
                                                                            : TVec3{0, 0, 1};
  TVec3 u, v;
  VectorCross(axis, d, u);
  VectorNormalize(u, u);
  VectorCross(d, u, v);
  VectorNormalize(v, v);
  ax = u;
  ay = v;
  az = d;
}

bool BoxNormalize(TVec3& a, TVec3& b) {
  MaxMin(b.x, a.x);
  MaxMin(b.y, a.y);
  MaxMin(b.z, a.z);
  return b.x - a.x >= LengthTolerance() && b.y - a.y >= LengthTolerance();
}

// ---- Angles ---------------------------------------------------------------------------

double ArcCos(double x) { return kPiD / 2 - ArcSin(x); }
double Tan(double a) { return std::tan(a); }
float Radians(float degrees) { return geo::ToRadians(degrees, kPiD); }
float Degrees(float radians) { return geo::ToDegrees(radians, kPiD); }

float AngleOfXY(float x, float y) { return float(ArcTan2(y, x)); }

void SinCos(float& x, float& y, float angle, float radius) { geo::SinCos(radius, angle, x, y); }

void CartToCyl(const TVec3& p, TVec3& cyl) {
  float r = float(std::hypot(double(p.x), double(p.y)));
  float a = float(ArcTan2(p.y, p.x));
  cyl = TVec3{r, a, p.z};
}

void CylToCart(const TVec3& cyl, TVec3& p) {
  float x, y;
  SinCos(x, y, cyl.y, cyl.x);
  p = TVec3{x, y, cyl.z};
}

// The elevation is signed: negative below the plan. The written rule gives
// it as the arc cosine of plan length over radius, which is never negative,
// and also calls this the inverse of SphToCart; the two texts cannot both
// hold for a point below the plan, and the macros' A92/A93 pair, the
// coordinate bar and the typed spherical input need the round trip, so the
// inverse is what is kept. On the z axis the elevation is +-half pi by the
// sign of z and the radius is |z| (the written "radius z" would be negative
// below the origin).
void CartToSph(const TVec3& p, TVec3& sph) {
  double plan = std::hypot(double(p.x), double(p.y));
  double r = std::sqrt(plan * plan + double(p.z) * p.z);
  if (plan <= 0.0) {
    sph = TVec3{std::fabs(p.z), 0.0f, p.z < 0 ? -kHalfPiF : kHalfPiF};
    return;
  }
  double el = ArcCos(plan / r);
  if (p.z < 0) el = -el;
  sph = TVec3{float(r), float(ArcTan2(p.y, p.x)), float(el)};
}

void SphToCart(const TVec3& sph, TVec3& p) {
  double r = sph.x, az = sph.y, el = sph.z;
  double plan = r * std::cos(el);
  p = TVec3{float(plan * std::cos(az)), float(plan * std::sin(az)), float(r * std::sin(el))};
}

void FixAngs(float& start, float& end) {
  float s = ReduceF(start), e = ReduceF(end);
  geo::FixAngleRange(s, e, kTwoPiF);
  start = s;
  end = e;
}

void FixAngs64(double& start, double& end) {
  double s = Reduce(start), e = Reduce(end);
  // End follows the turns taken off the start; a range of a full turn (also
  // one written with a 4-byte 2 pi) stays a full turn.
  while (s < 0) s += kTwoPiD, e += kTwoPiD;
  while (s >= kTwoPiD) s -= kTwoPiD, e -= kTwoPiD;
  while (e > s + kTwoPiD + 1e-6) e -= kTwoPiD;
  while (e <= s) e += kTwoPiD;
  start = s;
  end = e;
}

namespace {

float IntoTurn(float a) { return geo::IntoTurn(ReduceF(a), kTwoPiF); }

// Two angles of 0..2 pi closer than tol, also across 0 / 2 pi.
bool AnglesClose(float a, float b, float tol) {
  float d = std::fabs(a - b);
  return d < tol || kTwoPiF - d < tol;
}

}  // namespace

void AngRangeFix(float& start, float& end) {
  if (AnglesClose(IntoTurn(start), IntoTurn(end), LengthTolerance())) {
    start = 0.0f;
    end = kTwoPiF;
  }
}

float& LengthTolerance() {
  static float tol = kLengthTolStart;
  return tol;
}

float LengthToleranceSq() { return LengthTolerance() * LengthTolerance(); }

bool BetweenAngle(float angle, float start, float end) {
  float a = IntoTurn(angle), s = IntoTurn(start), e = IntoTurn(end);
  // Start and end within twice the length tolerance make a full circle.
  if (AnglesClose(s, e, 2.0f * LengthTolerance())) return true;
  return geo::OnArc(a, s, e);
}

void RotateDirBySide(TVec3& dir, const TVec3& side, float angle) {
  float cross = dir.x * side.y - dir.y * side.x;
  double a = cross >= 0 ? angle : -angle;
  double c = std::cos(a), s = std::sin(a);
  float x = float(dir.x * c - dir.y * s);
  float y = float(dir.x * s + dir.y * c);
  dir.x = x;
  dir.y = y;
}
