#pragma once
// Points, vectors, 4x4 matrices and angle helpers, once for the drawing
// program's kernel and for the drawing-file access library.
//
// Conventions: TVec3 and TMat4 are the stored records (libs/vxformat/vec3.h);
// matrices are row by row with points as row vectors (p' = p * M, the
// translation in elements 12 to 14); "Cat" multiplies in place from the
// right (m := m * n), so a chain of Cat calls applies its steps in call
// order. Rotations are counter-clockwise about the axis (0 x, 1 y, 2 z)
// looking from its positive end. Angles are radians, counter-clockwise from
// +x. Intermediate results are formed in double and rounded once; outputs are
// written after every input is read, so an output may be one of the inputs.
//
// Where the two sides' rules differ (the value of pi, the full-turn constant,
// what happens to values that are no numbers) the caller passes its own.

#include <cstdint>

#include "libs/vxformat/vec3.h"

namespace geo {

// ---- Points and vectors ---------------------------------------------------------------

void AddPoint(const TVec3& a, const TVec3& b, TVec3& out);  // a + b
void SubPoint(const TVec3& a, const TVec3& b, TVec3& out);  // a - b
void MulPoint(const TVec3& a, float f, TVec3& out);         // a * f
void SetPoint(TVec3& p, float value);                       // x = y = z = value
void MidPoint(const TVec3& a, const TVec3& b, TVec3& out);  // each (a + b) * 0.5

float VectorLen(const TVec3& v);
float VectorDot(const TVec3& a, const TVec3& b);
void VectorCross(const TVec3& a, const TVec3& b, TVec3& out);
// v / len (len not 0).
void VectorDivide(const TVec3& v, float len, TVec3& out);
// (p2 - p1) x (p3 - p2), and its z alone (positive for a left turn).
void CrossProd(const TVec3& p1, const TVec3& p2, const TVec3& p3, TVec3& out);
float CrossZ(const TVec3& p1, const TVec3& p2, const TVec3& p3);
// Plan distance and squared 3D distance of two points.
float PlanDistance(const TVec3& a, const TVec3& b);
// The crossing of the line through P at angleP with the one through Q at
// angleQ: 1 and the point (z 0), or 0 (and the origin) when they are nearly
// parallel (the sine between them below 0.01).
int16_t LineLineIntersectAng(const TVec3& P, const TVec3& Q, TVec3& out, float angleP, float angleQ);
// The same in double precision on plan coordinates; the output is left as
// it is for nearly parallel lines.
int16_t LineLineIntersectAng(double px, double py, double qx, double qy, double angleP, double angleQ, double& ox,
                             double& oy);
float DistanceSquared3D(const TVec3& a, const TVec3& b);

// Determinants of the matrices whose rows are the arguments.
float Det2(const float a[2], const float b[2]);
float Det3(const float a[3], const float b[3], const float c[3]);
float Det4(const float a[4], const float b[4], const float c[4], const float d[4]);

// ---- Angles ------------------------------------------------------------------------------

// The arc tangent of y / x in the right quadrant, 0 for (0, 0).
double ArcTan2(double y, double x);
// pi/2 for 1 and above, -pi/2 for -1 and below, else atan2(x, sqrt(1 - x^2)).
double ArcSin(double x);
// Degrees and radians with the caller's value of pi.
float ToDegrees(float radians, double pi);
float ToRadians(float degrees, double pi);
// Direction angle from p1 to p2 in the plan.
float Angle(const TVec3& p1, const TVec3& p2);
// x = radius cos(angle), y = radius sin(angle).
void SinCos(float radius, float angle, float& x, float& y);
// base + r (cos angle, sin angle) in x and y.
void PolarOffset(const TVec3& base, float r, float angle, float& x, float& y);
// An arc's start and end angle by whole turns of `turn`: each raised while
// below 0, the start lowered while at or above a turn, the end while above
// one, then the end raised until it exceeds the start. The values must be
// finite and within a few turns (callers reduce them first).
void FixAngleRange(float& start, float& end, float turn);
// The angle by whole turns into 0 <= angle < turn (finite, within a few turns).
float IntoTurn(float angle, float turn);
// For angle, start and end in 0..turn: the angle lies on the counter-
// clockwise arc from start to end (across 0 when end < start).
bool OnArc(float angle, float start, float end);

// ---- Matrices ----------------------------------------------------------------------------

void MatrixUnit(TMat4& m);
void MatrixSetTrans(TMat4& m, float dx, float dy, float dz);
void MatrixCatTrans(TMat4& m, float dx, float dy, float dz);
// The unit matrix with sx, sy, sz on the diagonal.
void MatrixSetScale(TMat4& m, float sx, float sy, float sz);
void MatrixCatScale(TMat4& m, float sx, float sy, float sz);
void MatrixSetScaleAbout(TMat4& m, const TVec3& centre, float sx, float sy, float sz);
void MatrixCatScaleAbout(TMat4& m, const TVec3& centre, float sx, float sy, float sz);
// Rotation about axis 0, 1 or 2; another axis code leaves the cleared matrix
// with its last element 1.
void MatrixSetRotate(TMat4& m, int16_t axis, float angle);
void MatrixCatRotate(TMat4& m, int16_t axis, float angle);
void MatrixSetRotateAbout(TMat4& m, const TVec3& point, int16_t axis, float angle);
void MatrixCatRotateAbout(TMat4& m, const TVec3& point, int16_t axis, float angle);
void MatrixCatPerspective(TMat4& m, float distance);
void MatrixCatOblique(TMat4& m, float angle, float factor);

void MatrixConcat(TMat4& m, const TMat4& n);                      // m := m * n
void MatrixMultiply(const TMat4& a, const TMat4& b, TMat4& out);  // out := a * b
// target := the inverse of source when |det| >= 1e-12; else target is left.
void MatrixSetInverse(TMat4& target, const TMat4& source);
// Inverts m in place and gives its determinant; singular when |det| < 1e-12
// (m is left as it was then).
double MatrixInvert(TMat4& m, bool& singular);
void MatrixTranspose(TMat4& m);
float MatrixDet(const TMat4& m);
// Elements that are not plausible floats (not finite, or 2^41 and above in
// magnitude) or are below 1e-8 in magnitude become 0. Inline: the chunk
// store scrubs stored matrices with it.
inline void MatrixScrub(TMat4& m) {
  for (float& v : m.m) {
    float a = v < 0 ? -v : v;
    if (!(a < 2199023255552.0f) || a < 1e-8f) v = 0.0f;  // 2^41; not-a-number fails too
  }
}

// (p, w) * m, giving x, y, z and w.
void MatrixTransform4(const TVec3& p, float w, const TMat4& m, TVec3& out, float& outW);
// out := p * m (w 1).
void MatrixTransform(const TVec3& p, const TMat4& m, TVec3& out);
// p := p * m in x and y, z kept.
void MatrixTransformKeepZ(TVec3& p, const TMat4& m);
// (m * (p, 1)): the column-vector form, x, y, z and w.
void MatrixTransformColumn(const TMat4& m, const TVec3& p, TVec3& out, float& outW);
// 4-vector times matrix.
void Vec4MulMatrix(const float v[4], const TMat4& m, float out[4]);

}  // namespace geo
