// Points, vectors, 4x4 matrices and angle helpers (row vectors, translation
// in the fourth row).
#include "libs/geomcore/vecmat.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace geo {

namespace {

// The limit is absolute, not relative to the size of the elements: a uniform scale of 1e-5 has
// determinant 1e-15 and already counts as singular.
constexpr double kSingularDet = 1e-12;

void Clear(TMat4& m) { std::memset(m.m, 0, sizeof m.m); }

// Element of row r, column c.
inline float& At(TMat4& m, int r, int c) { return m.m[4 * r + c]; }
inline float At(const TMat4& m, int r, int c) { return m.m[4 * r + c]; }

// Inverse by Gauss-Jordan elimination with partial pivoting in double; gives
// the determinant (0 when a pivot vanishes).
double InvertInto(const TMat4& src, double inv[16]) {
  double a[16];
  // In a 4x4 stored row by row the diagonal sits at 0, 5, 10 and 15, so i % 5 picks it and inv
  // starts as the unit matrix.
  for (int i = 0; i < 16; ++i) a[i] = src.m[i], inv[i] = (i % 5 == 0) ? 1.0 : 0.0;
  double det = 1.0;
  for (int col = 0; col < 4; ++col) {
    // Taking the largest remaining element of the column as pivot limits rounding error, and it
    // lets a matrix with a zero on its diagonal still be inverted through a row swap.
    int piv = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[4 * r + col]) > std::fabs(a[4 * piv + col])) piv = r;
    double p = a[4 * piv + col];
    // At this exit inv is only partly reduced and must not be read. Both callers test the
    // determinant first, and 0 fails their test.
    if (p == 0.0 || !std::isfinite(p)) return 0.0;
    if (piv != col) {
      for (int c = 0; c < 4; ++c) {
        std::swap(a[4 * piv + c], a[4 * col + c]);
        std::swap(inv[4 * piv + c], inv[4 * col + c]);
      }
      // Swapping two rows changes the sign of the determinant.
      det = -det;
    }
    // The determinant is the product of the pivots, so the pivot goes in before its row is divided
    // down to 1.
    det *= p;
    for (int c = 0; c < 4; ++c) a[4 * col + c] /= p, inv[4 * col + c] /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // The factor has to be saved first, because the loop below overwrites a[4 * r + col] when c
      // reaches col.
      double f = a[4 * r + col];
      if (f == 0.0) continue;
      for (int c = 0; c < 4; ++c) {
        a[4 * r + c] -= f * a[4 * col + c];
        inv[4 * r + c] -= f * inv[4 * col + c];
      }
    }
  }
  return det;
}

}  // namespace

// ---- Points and vectors ---------------------------------------------------------------

void AddPoint(const TVec3& a, const TVec3& b, TVec3& out) {
  out = TVec3{a.x + b.x, a.y + b.y, a.z + b.z};
}
void SubPoint(const TVec3& a, const TVec3& b, TVec3& out) {
  out = TVec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
void MulPoint(const TVec3& a, float f, TVec3& out) { out = TVec3{a.x * f, a.y * f, a.z * f}; }
void SetPoint(TVec3& p, float value) { p = TVec3{value, value, value}; }
void MidPoint(const TVec3& a, const TVec3& b, TVec3& out) {
  out = TVec3{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}

// The squares are formed in double because they can leave the float range: a component of 1e20
// squares to 1e40, which a float can't hold.
float VectorLen(const TVec3& v) {
  return float(std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z));
}
float VectorDot(const TVec3& a, const TVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
void VectorCross(const TVec3& a, const TVec3& b, TVec3& out) {
  out = TVec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
void VectorDivide(const TVec3& v, float len, TVec3& out) {
  out = TVec3{v.x / len, v.y / len, v.z / len};
}

// The second edge starts at p2, not p1. The product is the same as with p3 - p1, since the part
// along the first edge contributes nothing.
void CrossProd(const TVec3& p1, const TVec3& p2, const TVec3& p3, TVec3& out) {
  TVec3 a{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
  TVec3 b{p3.x - p2.x, p3.y - p2.y, p3.z - p2.z};
  VectorCross(a, b, out);
}

// For (0,0), (1,0), (1,1) this gives 1 * 1 - 0 * 0 = 1, a left turn; three points in line give 0.
float CrossZ(const TVec3& p1, const TVec3& p2, const TVec3& p3) {
  return (p2.x - p1.x) * (p3.y - p2.y) - (p2.y - p1.y) * (p3.x - p2.x);
}

float PlanDistance(const TVec3& a, const TVec3& b) {
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  return float(std::sqrt(dx * dx + dy * dy));
}

float DistanceSquared3D(const TVec3& a, const TVec3& b) {
  double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return float(dx * dx + dy * dy + dz * dz);
}

float Det2(const float a[2], const float b[2]) { return float(double(a[0]) * b[1] - double(a[1]) * b[0]); }

float Det3(const float a[3], const float b[3], const float c[3]) {
  return float(double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
               double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
               double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0]));
}

// Passing b + 1 and so on skips the first element, so Det3 sees the other three columns. The signs
// alternate down the rows.
float Det4(const float a[4], const float b[4], const float c[4], const float d[4]) {
  // Cofactors along the first element of each row.
  return float(double(a[0]) * Det3(b + 1, c + 1, d + 1) - double(b[0]) * Det3(a + 1, c + 1, d + 1) +
               double(c[0]) * Det3(a + 1, b + 1, d + 1) - double(d[0]) * Det3(a + 1, b + 1, c + 1));
}

// ---- Angles ------------------------------------------------------------------------------

double ArcTan2(double y, double x) {
  // The test also catches negative zeros, for which std::atan2 can return pi instead of 0.
  if (x == 0.0 && y == 0.0) return 0.0;
  return std::atan2(y, x);
}

double ArcSin(double x) {
  constexpr double kHalfPi = std::numbers::pi / 2;
  // The ends are handled first so that an argument rounded slightly past 1 doesn't lead to the
  // square root of a negative number.
  if (x >= 1.0) return kHalfPi;
  if (x <= -1.0) return -kHalfPi;
  return std::atan2(x, std::sqrt(1.0 - x * x));
}

float ToDegrees(float radians, double pi) { return float(double(radians) * 180.0 / pi); }
float ToRadians(float degrees, double pi) { return float(double(degrees) * pi / 180.0); }

float Angle(const TVec3& p1, const TVec3& p2) {
  return float(ArcTan2(double(p2.y) - p1.y, double(p2.x) - p1.x));
}

void SinCos(float radius, float angle, float& x, float& y) {
  x = float(radius * std::cos(double(angle)));
  y = float(radius * std::sin(double(angle)));
}

void PolarOffset(const TVec3& base, float r, float angle, float& x, float& y) {
  float bx = base.x, by = base.y;
  x = float(bx + r * std::cos(double(angle)));
  y = float(by + r * std::sin(double(angle)));
}

// With a turn of 360, 350 to 10 becomes 350 to 370, and -10 to 30 becomes 350 to 390. Equal angles
// come out as a full circle: 0 to 0 gives 0 to 360.
void FixAngleRange(float& start, float& end, float turn) {
  float s = start, e = end;
  while (s < 0) s += turn;
  while (e < 0) e += turn;
  while (s >= turn) s -= turn;
  while (e > turn) e -= turn;
  while (e <= s) e += turn;
  start = s;
  end = e;
}

// Lowering comes after raising on purpose: a tiny negative angle plus a turn can round to the turn
// itself, and the second loop then brings it to 0.
float IntoTurn(float angle, float turn) {
  while (angle < 0) angle += turn;
  while (angle >= turn) angle -= turn;
  return angle;
}

bool OnArc(float angle, float start, float end) {
  // Both ends count as on the arc. For an arc from 350 to 10 the second return applies: 355 passes
  // its first test, 5 its second, and 180 neither.
  if (start <= end) return start <= angle && angle <= end;
  return angle >= start || angle <= end;
}

// ---- Matrices ----------------------------------------------------------------------------

void MatrixUnit(TMat4& m) {
  Clear(m);
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
}

void MatrixSetTrans(TMat4& m, float dx, float dy, float dz) {
  MatrixUnit(m);
  m.m[12] = dx;
  m.m[13] = dy;
  m.m[14] = dz;
}

void MatrixCatTrans(TMat4& m, float dx, float dy, float dz) {
  TMat4 t;
  MatrixSetTrans(t, dx, dy, dz);
  MatrixConcat(m, t);
}

void MatrixSetScale(TMat4& m, float sx, float sy, float sz) {
  Clear(m);
  m.m[0] = sx;
  m.m[5] = sy;
  m.m[10] = sz;
  m.m[15] = 1.0f;
}

void MatrixCatScale(TMat4& m, float sx, float sy, float sz) {
  TMat4 s;
  MatrixSetScale(s, sx, sy, sz);
  MatrixConcat(m, s);
}

void MatrixSetScaleAbout(TMat4& m, const TVec3& centre, float sx, float sy, float sz) {
  TVec3 c = centre;
  MatrixSetScale(m, sx, sy, sz);
  // This shift keeps the centre in place, as c * s + (c - c * s) = c. With c.x = 10 and sx = 2 the
  // element is -10, so x = 10 stays and x = 15 goes to 20.
  m.m[12] = c.x - c.x * sx;
  m.m[13] = c.y - c.y * sy;
  m.m[14] = c.z - c.z * sz;
}

void MatrixCatScaleAbout(TMat4& m, const TVec3& centre, float sx, float sy, float sz) {
  TMat4 s;
  MatrixSetScaleAbout(s, centre, sx, sy, sz);
  MatrixConcat(m, s);
}

void MatrixSetRotate(TMat4& m, int16_t axis, float angle) {
  Clear(m);
  m.m[15] = 1.0f;
  float c = float(std::cos(double(angle))), s = float(std::sin(double(angle)));
  switch (axis) {
    case 0:  // y' = y c - z s, z' = y s + z c
      At(m, 0, 0) = 1;
      At(m, 1, 1) = c, At(m, 1, 2) = s;
      At(m, 2, 1) = -s, At(m, 2, 2) = c;
      break;
    case 1:  // z' = z c - x s, x' = z s + x c
      At(m, 1, 1) = 1;
      At(m, 0, 0) = c, At(m, 0, 2) = -s;
      At(m, 2, 0) = s, At(m, 2, 2) = c;
      break;
    case 2:  // x' = x c - y s, y' = x s + y c
      At(m, 2, 2) = 1;
      // Row 0 is the image of the x axis. A quarter turn makes it about (0, 1, 0), so +x goes to
      // +y; swapping the signs of the two s elements would turn the other way.
      At(m, 0, 0) = c, At(m, 0, 1) = s;
      At(m, 1, 0) = -s, At(m, 1, 1) = c;
      break;
    default:
      break;
  }
}

void MatrixCatRotate(TMat4& m, int16_t axis, float angle) {
  TMat4 r;
  MatrixSetRotate(r, axis, angle);
  MatrixConcat(m, r);
}

void MatrixSetRotateAbout(TMat4& m, const TVec3& point, int16_t axis, float angle) {
  TVec3 p = point;
  // The order matters: the point moves to the origin, the rotation happens there, and the last
  // step moves it back. Each Cat call applies after what m already holds.
  MatrixSetTrans(m, -p.x, -p.y, -p.z);
  MatrixCatRotate(m, axis, angle);
  MatrixCatTrans(m, p.x, p.y, p.z);
}

void MatrixCatRotateAbout(TMat4& m, const TVec3& point, int16_t axis, float angle) {
  TMat4 r;
  MatrixSetRotateAbout(r, point, axis, angle);
  MatrixConcat(m, r);
}

void MatrixCatPerspective(TMat4& m, float distance) {
  TMat4 p;
  MatrixUnit(p);
  // This makes w' = w - z / distance. With distance 100, a point at z = 50 gets w = 0.5, and
  // dividing by it doubles x and y. The 1 for distance 0 only avoids dividing by zero.
  At(p, 2, 3) = distance == 0.0f ? 1.0f : -1.0f / distance;
  MatrixConcat(m, p);
}

void MatrixCatOblique(TMat4& m, float angle, float factor) {
  TMat4 o;
  MatrixUnit(o);
  // Row 2 carries z into x and y, so a point shifts in the plan by factor * z in direction angle
  // while its z stays.
  At(o, 2, 0) = float(factor * std::cos(double(angle)));
  At(o, 2, 1) = float(factor * std::sin(double(angle)));
  MatrixConcat(m, o);
}

void MatrixMultiply(const TMat4& a, const TMat4& b, TMat4& out) {
  // The product is built in a local because out may be a or b; MatrixConcat passes m as both the
  // left factor and the result.
  TMat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += double(At(a, i, k)) * At(b, k, j);
      At(r, i, j) = float(s);
    }
  out = r;
}

void MatrixConcat(TMat4& m, const TMat4& n) { MatrixMultiply(m, n, m); }

void MatrixSetInverse(TMat4& target, const TMat4& source) {
  double inv[16];
  double det = InvertInto(source, inv);
  // Written as a negated >= so that a determinant that is not a number is refused too. The caller
  // gets no signal that target was left alone.
  if (!(std::fabs(det) >= kSingularDet)) return;
  for (int i = 0; i < 16; ++i) target.m[i] = float(inv[i]);
}

double MatrixInvert(TMat4& m, bool& singular) {
  double inv[16];
  double det = InvertInto(m, inv);
  singular = !(std::fabs(det) >= kSingularDet);
  if (singular) return det;
  for (int i = 0; i < 16; ++i) m.m[i] = float(inv[i]);
  return det;
}

void MatrixTranspose(TMat4& m) {
  // Starting at r + 1 swaps each pair once; a full loop would swap every pair back.
  for (int r = 0; r < 4; ++r)
    for (int c = r + 1; c < 4; ++c) std::swap(At(m, r, c), At(m, c, r));
}

float MatrixDet(const TMat4& m) { return Det4(m.m, m.m + 4, m.m + 8, m.m + 12); }

void MatrixTransform4(const TVec3& p, float w, const TMat4& m, TVec3& out, float& outW) {
  double v[4] = {p.x, p.y, p.z, w};
  double r[4];
  for (int c = 0; c < 4; ++c)
    r[c] = v[0] * At(m, 0, c) + v[1] * At(m, 1, c) + v[2] * At(m, 2, c) + v[3] * At(m, 3, c);
  out = TVec3{float(r[0]), float(r[1]), float(r[2])};
  outW = float(r[3]);
}

// The resulting w is dropped, not divided out. After MatrixCatPerspective, call MatrixTransform4
// and divide by its w.
void MatrixTransform(const TVec3& p, const TMat4& m, TVec3& out) {
  float w;
  MatrixTransform4(p, 1.0f, m, out, w);
}

// The old z still takes part in the new x and y through row 2; only the new z is discarded.
void MatrixTransformKeepZ(TVec3& p, const TMat4& m) {
  TVec3 r;
  MatrixTransform(p, m, r);
  p.x = r.x;
  p.y = r.y;
}

void MatrixTransformColumn(const TMat4& m, const TVec3& p, TVec3& out, float& outW) {
  // A row vector times the transpose equals the matrix times the column vector, so the copy is
  // transposed and m stays untouched.
  TMat4 t = m;
  MatrixTranspose(t);
  MatrixTransform4(p, 1.0f, t, out, outW);
}

void Vec4MulMatrix(const float v[4], const TMat4& m, float out[4]) {
  double r[4];
  for (int c = 0; c < 4; ++c)
    r[c] = double(v[0]) * At(m, 0, c) + double(v[1]) * At(m, 1, c) + double(v[2]) * At(m, 2, c) +
           double(v[3]) * At(m, 3, c);
  for (int c = 0; c < 4; ++c) out[c] = float(r[c]);
}

int16_t LineLineIntersectAng(double px, double py, double qx, double qy, double angleP, double angleQ, double& ox,
                             double& oy) {
  double cp = std::cos(angleP), sp = std::sin(angleP);
  double cq = std::cos(angleQ), sq = std::sin(angleQ);
  // This is sin(angleQ - angleP), the divisor below, so lines less than about 0.57 degrees apart
  // are refused.
  double m = cp * sq - cq * sp;
  if (std::fabs(m) < 0.01) return 0;
  // t is the distance from P along its line. For P (0,0) at angle 0 and Q (5,-3) at pi/2, m = 1
  // and t = 5, giving (5, 0).
  double t = (sq * (qx - px) + cq * (py - qy)) / m;
  ox = px + t * cp;
  oy = py + t * sp;
  return 1;
}

int16_t LineLineIntersectAng(const TVec3& P, const TVec3& Q, TVec3& out, float angleP, float angleQ) {
  out = TVec3{0, 0, 0};
  double x, y;
  if (!LineLineIntersectAng(P.x, P.y, Q.x, Q.y, angleP, angleQ, x, y)) return 0;
  out = TVec3{float(x), float(y), 0.0f};
  return 1;
}

}  // namespace geo
