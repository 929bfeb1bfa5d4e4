#pragma once
// The kernel's 4 x 4 matrices (TMat4, sixteen 4-byte reals row by row).
//
// Points are row vectors: p' = p * M, the translation sits in elements 12 to
// 14 (the fourth row). "Set" routines make a fresh matrix; "Cat" routines
// multiply in place from the right, m := m * n, so a chain of Cat calls
// applies its steps in call order. Products are computed on copies, so an
// output may be one of the inputs. Rotations are counter-clockwise about the
// axis (0 x, 1 y, 2 z) looking from its positive end.

#include <cstdint>

#include "libs/vxformat/vec3.h"

// ---- Building ------------------------------------------------------------------------

void MatrixUnit(TMat4& m);
void MatrixSetTrans(TMat4& m, float dx, float dy, float dz);
void MatrixCatTrans(TMat4& m, float dx, float dy, float dz);
// Zero matrix with sx, sy, sz and 1 on the diagonal.
void MatrixSetScale(TMat4& m, float sx, float sy, float sz);
void MatrixCatScale(TMat4& m, float sx, float sy, float sz);
// Scaling that keeps the centre fixed.
void MatrixSetScaleAbout(TMat4& m, const TVec3& centre, float sx, float sy, float sz);
void MatrixCatScaleAbout(TMat4& m, const TVec3& centre, float sx, float sy, float sz);
// Rotation about axis 0, 1 or 2; another axis code leaves the cleared matrix
// with its last element 1.
void MatrixSetRotate(TMat4& m, int16_t axis, float angle);
void MatrixCatRotate(TMat4& m, int16_t axis, float angle);
// Rotation about a coordinate axis through a point: translation of the point
// to the origin, rotation, translation back.
void MatrixSetRotateAbout(TMat4& m, const TVec3& point, int16_t axis, float angle);
void MatrixCatRotateAbout(TMat4& m, const TVec3& point, int16_t axis, float angle);
// m := m * P, P the unit matrix with element (row 2, column 3) -1 / distance
// (1 for distance 0).
void MatrixCatPerspective(TMat4& m, float distance);
// m := m * O, O the unit matrix whose z row adds z * factor * (cos angle,
// sin angle) to x and y.
void MatrixCatOblique(TMat4& m, float angle, float factor);

// ---- Products, inverse ------------------------------------------------------------------

// m := m * n.
void MatrixConcat(TMat4& m, const TMat4& n);
// out := a * b.
void MatrixMultiply(const TMat4& a, const TMat4& b, TMat4& out);
// target := the inverse of source when |det| >= 1e-12; else target is left as it was.
void MatrixSetInverse(TMat4& target, const TMat4& source);
// Inverts m in place by an LU decomposition with row pivoting and gives its
// determinant; when |det| < 1e-12, singular is set and m is left as it was.
double MatrixInvert(TMat4& m, bool& singular);
void MatrixTranspose(TMat4& m);
// Elements that are not plausible floats (not finite, or 2^41 and above in
// magnitude) or are below 1e-8 in magnitude become 0. Inline, so that the
// chunk store can scrub stored matrices without linking the geometry.
inline void MatrixScrub(TMat4& m) {
  for (float& v : m.m) {
    float a = v < 0 ? -v : v;
    if (!(a < 2199023255552.0f) || a < 1e-8f) v = 0.0f;  // 2^41; not-a-number fails too
  }
}

// ---- Transforms --------------------------------------------------------------------------

// out := p * m (w 1).
void MatrixTransform(const TVec3& p, const TMat4& m, TVec3& out);
// (p, w) * m, giving x, y, z and w.
void MatrixTransform4(const TVec3& p, float w, const TMat4& m, TVec3& out, float& outW);
// p := p * m.
void MatrixTransformCopy(TVec3& p, const TMat4& m);
// Writes only x and y of p * m into out.
void MatrixTransformTo2D(const TVec3& p, const TMat4& m, TVec3& out);
// The plan point (p.x, p.y, 0) * m; writes only x and y of out.
void MatrixTransformPoint2D(const TVec3& p, TVec3& out, const TMat4& m);
// Writes only z of p * m into out.
void MatrixTransformZOnly(const TVec3& p, const TMat4& m, TVec3& out);
// p := p * m in x and y, z kept.
void MatrixTransformKeepZ(TVec3& p, const TMat4& m);
// 4-vector times matrix.
void Vec4MulMatrix(const float v[4], const TMat4& m, float out[4]);

// ---- Queries -------------------------------------------------------------------------------

// Length of the image of the x unit direction.
float MatrixScaleX(const TMat4& m);
// Distance between the images of the origin and of the unit diagonal
// (1/sqrt 3 each in 3D; 1/sqrt 2 in x and y when threeD is off).
float MatrixScaleFactor(const TMat4& m, bool threeD);
// The plan part mirrors (m0 m5 - m1 m4 < 0).
bool MatrixMirrorsPlan(const TMat4& m);
// The x or y axis gets a z component above 1e-6 in magnitude.
bool MatrixTiltsPlane(const TMat4& m);
// The image of the direction (0, 0, 1) (w 0).
void MatrixZAxis(const TMat4& m, TVec3& out);

// The kernel's start matrix and its constants 0 and 2.
struct TKernelMatrixConsts {
  TMat4 unit;
  float zero;
  float two;
};
const TKernelMatrixConsts& KernelMatrixConstants();
