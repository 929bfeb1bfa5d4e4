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

#include "libs/geomcore/vecmat.h"
#include "libs/vxformat/vec3.h"

// The building, product, inverse and transform routines are those of the
// geometry core shared with the drawing-file library.
using geo::MatrixCatOblique;
using geo::MatrixCatPerspective;
using geo::MatrixCatRotate;
using geo::MatrixCatRotateAbout;
using geo::MatrixCatScale;
using geo::MatrixCatScaleAbout;
using geo::MatrixCatTrans;
using geo::MatrixConcat;
using geo::MatrixInvert;
using geo::MatrixMultiply;
using geo::MatrixScrub;
using geo::MatrixSetInverse;
using geo::MatrixSetRotate;
using geo::MatrixSetRotateAbout;
using geo::MatrixSetScale;
using geo::MatrixSetScaleAbout;
using geo::MatrixSetTrans;
using geo::MatrixTransform;
using geo::MatrixTransform4;
using geo::MatrixTransformKeepZ;
using geo::MatrixTranspose;
using geo::MatrixUnit;
using geo::Vec4MulMatrix;

// ---- Transforms --------------------------------------------------------------------------

// p := p * m.
void MatrixTransformCopy(TVec3& p, const TMat4& m);
// Writes only x and y of p * m into out.
void MatrixTransformTo2D(const TVec3& p, const TMat4& m, TVec3& out);
// The plan point (p.x, p.y, 0) * m; writes only x and y of out.
void MatrixTransformPoint2D(const TVec3& p, TVec3& out, const TMat4& m);
// Writes only z of p * m into out.
void MatrixTransformZOnly(const TVec3& p, const TMat4& m, TVec3& out);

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
