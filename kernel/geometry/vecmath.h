#pragma once
// The kernel's vector helpers: points and vectors (TVec3, 4-byte reals), plan
// angles and scalar helpers.
//
// Conventions: plan measures use x and y only; angles are radians, counter-
// clockwise from +x; "squared" helpers give squared lengths. Outputs are
// written after all inputs are read, so an output may be one of the inputs.
// Matrices are in matrix.h, plan distances, tests and intersections in
// plangeom.h.

#include <cstdint>
#include <numbers>

#include "libs/geomcore/vecmat.h"
#include "libs/vxformat/vec3.h"

// Points, vectors and angles that the geometry core shared with the
// drawing-file library holds (libs/geomcore/vecmat.h).
using geo::AddPoint;     // out = a + b
using geo::Angle;        // direction angle from p1 to p2, above -pi up to pi
using geo::ArcSin;       // pi/2 for 1 and above, -pi/2 for -1 and below
using geo::ArcTan2;      // the right quadrant, 0 for (0, 0)
using geo::CrossProd;    // (p2 - p1) x (p3 - p2)
using geo::CrossZ;       // its z: positive for a left (counter-clockwise) turn
using geo::MidPoint;     // each (a + b) * 0.5
using geo::MulPoint;     // out = a * f
using geo::PolarOffset;  // base + r (cos angle, sin angle)
using geo::SetPoint;     // x = y = z = value
using geo::SubPoint;     // out = a - b
using geo::VectorCross;
using geo::VectorDot;
using geo::VectorLen;

constexpr float kPiF = std::numbers::pi_v<float>;
constexpr float kTwoPiF = 2 * std::numbers::pi_v<float>;
constexpr float kHalfPiF = std::numbers::pi_v<float> / 2;
constexpr double kPiD = std::numbers::pi;
constexpr double kTwoPiD = 2.0 * kPiD;
// The kernel's length tolerance is LengthTolerance() (lengthtol.h): one
// value for every length test.
constexpr float kKernelUnitMm = 0.793749988079071f;  // millimetres per drawing unit (1/32 inch)

// ---- Points ---------------------------------------------------------------------

void SubPoint2D(const TVec3& a, const TVec3& b, TVec3& out);  // plan a - b, z 0
void SetPointXYZ(TVec3& p, float x, float y, float z);
float MidValue(float a, float b);                             // (a + b) / 2

// ---- Scalars ----------------------------------------------------------------------

void SwapFloat(float& a, float& b);
float MinFloat(float a, float b);
float MaxFloat(float a, float b);
float Max3(float a, float b, float c);
// Orders two values: a takes the larger, b the smaller.
void MaxMin(float& a, float& b);
// 1 or -1 by sign, 0 when |v| <= tol.
int16_t SignTol(float v, float tol);
// The fixed tolerance 0.0001.
float FixedEpsilon();
// Rounds to the nearest integer (halves away from zero), kept within
// -32767..32767 / -2147483647..2147483647; not-a-number gives 0.
int16_t RoundToShort(float x);
int32_t RoundToLong(double x);
// 720 divided by the millimetres per drawing unit.
float Factor720PerMm();
// 1.515 * |x|^0.6442 / x (the factor that takes x to 1.515 |x|^0.6442); 0 for 0.
float PowerScaleFactor(float x);

// ---- Vectors ------------------------------------------------------------------------

// Unit vector; the zero vector when |v| <= 1e-6.
void VectorNormalize(const TVec3& v, TVec3& out);
// v scaled to the length; the zero vector when |v| < 1e-6.
void VectorSetLen(const TVec3& v, float length, TVec3& out);
// Plan dot product of p2 - p1 and p3 - p1.
float RelDot2D(const TVec3& p1, const TVec3& p2, const TVec3& p3);
// Determinant of the 3 x 3 matrix whose rows are r1, r2, r3.
float Det3x3(const TVec3& r1, const TVec3& r2, const TVec3& r3);
float Dot4(const float a[4], const float b[4]);
// Two unit vectors at right angles to a direction and to each other, and the
// unit direction: ax = Y x d when d is within 1/64 of the z axis in x and y,
// else Z x d; ay = d x ax. A zero direction gives the unit axes.
void OrthoBasis(const TVec3& dir, TVec3& ax, TVec3& ay, TVec3& az);
// Orders two corners component-wise (a minimum, b maximum); true when they
// differ by at least 1e-6 in both x and y.
bool BoxNormalize(TVec3& a, TVec3& b);

// ---- Angles ---------------------------------------------------------------------------

// pi/2 - ArcSin(x).
double ArcCos(double x);
double Tan(double a);
float Radians(float degrees);
float Degrees(float radians);
// Direction angle of the vector (x, y).
float AngleOfXY(float x, float y);
// x = radius * cos(angle), y = radius * sin(angle).
void SinCos(float& x, float& y, float angle, float radius);
// (x, y, z) to (radius, direction angle, z) and back.
void CartToCyl(const TVec3& p, TVec3& cyl);
void CylToCart(const TVec3& cyl, TVec3& p);
// (x, y, z) to (radius, azimuth, elevation above the plan) and back. The
// elevation carries the sign of z, so the two are inverse; a point on the z
// axis (or the origin) gives radius |z|, azimuth 0, elevation +-pi/2.
void CartToSph(const TVec3& p, TVec3& sph);
void SphToCart(const TVec3& sph, TVec3& p);

// An arc's start and end angle: both into 0 <= start < 2 pi and
// start < end <= start + 2 pi (equal angles make the full circle). A value that
// is not a finite number becomes 0.
void FixAngs(float& start, float& end);
void FixAngs64(double& start, double& end);
// Start and end equal within 1e-6 (also across 0 / 2 pi) become 0 and 2 pi.
void AngRangeFix(float& start, float& end);
// True when the angle lies on the counter-clockwise arc from start to end, all
// brought into 0..2 pi; start and end closer than 2e-6 count as the full circle.
bool BetweenAngle(float angle, float start, float end);
// Turns the plan part of dir by the angle, counter-clockwise when side lies
// left of dir (CrossZ-sense cross product >= 0), else clockwise; z kept.
void RotateDirBySide(TVec3& dir, const TVec3& side, float angle);
