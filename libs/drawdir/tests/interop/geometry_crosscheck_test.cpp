// The library's geometry entries (VX*) and the drawing program's (kernel
// names) on the same inputs: where the two agree they give the same values
// and error codes; where their rules differ, each keeps its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"
#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/interop/kernel_walls.h"

namespace {

void ExpectSame(const TVec3& a, const TVec3& b) {
  EXPECT_FLOAT_EQ(a.x, b.x);
  EXPECT_FLOAT_EQ(a.y, b.y);
  EXPECT_FLOAT_EQ(a.z, b.z);
}

void ExpectSame(const TMat4& a, const TMat4& b) {
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a.m[i], b.m[i]) << "element " << i;
}

void ClearErrors() {
  VXWaCoGetErr();
  kernelwalls::GetErr();
}

TWaCo Wall(bool arc, float nx, float ny, float axis, float back, float front) {
  TWaCo w;
  WaCoInitDefault(w);
  w.IsArc = arc ? 1 : 0;
  w.Nx = nx, w.Ny = ny;
  w.Axis = axis;
  w.Width = 24;
  w.Back = back, w.Front = front;
  w.Base = 10, w.Hite = 250;
  w.Hinge = 2;
  return w;
}

// Walls users draw: a slanted straight wall, arcs both ways round, a wall
// around the half turn, a thin wall.
const TWaCo kWalls[] = {
    Wall(false, 0.6f, 0.8f, 5, -3, 1200),
    Wall(true, 10, -4, 500, 0, 400),
    Wall(true, -250, 80, -300, -200, 50),
    Wall(true, 0, 0, 100, 100 * 2.8f, 100 * 3.5f),
};
const TVec3 kPoints[] = {{0, 0, 0}, {120, -35, 7}, {-800.5f, 310.25f, 250}, {1e4f, 1e4f, -3}};

TEST(GeometryCrossCheck, WallConversionsAndQueriesAgree) {
  for (const TWaCo& w : kWalls) {
    ClearErrors();
    for (const TVec3& p : kPoints) {
      TVec3 q = VXWrld2WaCo(w, p);
      ExpectSame(q, kernelwalls::Wrld2WaCo(w, p));
      ExpectSame(VXWaCo2Wrld(w, q), kernelwalls::WaCo2Wrld(w, q));
      EXPECT_FLOAT_EQ(VXWaCoGetEnding(w, q), kernelwalls::GetEnding(w, q));
      ExpectSame(VXWaCoNormal(w, p), kernelwalls::Normal(w, p));
      ExpectSame(VXWaCoDirection(w, p), kernelwalls::Direction(w, p));
      TWaCo h = w;
      VXWaCoSetHinge(&h, q.x, q.y);
      EXPECT_EQ(h.Hinge, kernelwalls::SetHinge(w, q.x, q.y));
    }
    ExpectSame(VXWaCoGetPoint(w, TVec3{0.5f, -0.25f, 0.75f}), kernelwalls::GetPoint(w, 0.5f, -0.25f, 0.75f));
    ExpectSame(VXWaCoGetHinge(w, TVec3{3, 40, 0.5f}), kernelwalls::GetHinge(w, 3, 40, 0.5f));
    for (float len : {0.0f, 35.0f, -120.0f, 900.0f}) {
      EXPECT_FLOAT_EQ(VXWaCoLen2Sek(w, len), kernelwalls::Len2Sek(w, len));
      EXPECT_FLOAT_EQ(VXWaCoSek2Len(w, len), kernelwalls::Sek2Len(w, len));
    }
    for (float c : {0.0f, 0.5f, -0.8f}) {
      TWaCoBox a = VXWaCoCutBox(w, c, -c);
      geo::TWaCoBox b = kernelwalls::CutBox(w, c, -c);
      // Both boxes open with the same eight lengths.
      float la[8], ka[8];
      std::memcpy(la, &a, sizeof la);
      std::memcpy(ka, &b, sizeof ka);
      for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(la[i], ka[i]) << "length " << i;
      EXPECT_EQ(a.flags[5], b.FaceTop ? 1 : 0);
    }
    // The same faults give the same codes (chords beyond the diameter on arcs).
    EXPECT_EQ(VXWaCoGetErr(), kernelwalls::GetErr());
  }
}

TEST(GeometryCrossCheck, WallRulesThatDifferStayEachSidesOwn) {
  ClearErrors();
  // A wall without length: the library gives its back end, the program 0.
  TWaCo empty = Wall(false, 1, 0, 0, 5, 5);
  EXPECT_FLOAT_EQ(VXWaCoGetEnding(empty, TVec3{0, 7, 0}), -1.0f);
  EXPECT_FLOAT_EQ(kernelwalls::GetEnding(empty, TVec3{0, 7, 0}), 0.0f);

  // A radius of 1e-13 is none for the library's conversions (its zero is
  // 1e-12); the program's conversions and chords take any radius but 0.
  TWaCo none = Wall(true, 0, 0, 1e-13f, 0, 1e-13f);
  ExpectSame(VXWrld2WaCo(none, TVec3{3, 4, 2}), TVec3{0, 0, 2});
  EXPECT_FLOAT_EQ(kernelwalls::Wrld2WaCo(none, TVec3{3, 4, 2}).x, 5.0f);
  // A radius of 1e-9 is "no radius" (error 5) for the program's normal (its
  // tolerance is 1e-6), a radius for the library's.
  TWaCo tiny = Wall(true, 0, 0, 1e-9f, 0, 1e-9f);
  VXWaCoNormal(tiny, TVec3{3, 4, 0});
  kernelwalls::Normal(tiny, TVec3{3, 4, 0});
  EXPECT_EQ(VXWaCoGetErr(), 0);
  EXPECT_EQ(kernelwalls::GetErr(), 5);

  // A point exactly opposite the middle of an arc: the program rounds the
  // half turn to even, the library up.
  TWaCo arc = Wall(true, 0, 0, 1, 0, 0);
  EXPECT_NEAR(kernelwalls::Wrld2WaCo(arc, TVec3{-1, 0, 0}).y, M_PI, 1e-6);
  EXPECT_NEAR(VXWrld2WaCo(arc, TVec3{-1, 0, 0}).y, -M_PI, 1e-6);

  // An end cut parallel to an arc wall: both report error 10; the program
  // cuts from the floored sine, the library from the cosine.
  TWaCo round = Wall(true, 0, 0, 100, 0, 50);
  TWaCoBox a = VXWaCoCutBox(round, 1.0f, 0);
  geo::TWaCoBox b = kernelwalls::CutBox(round, 1.0f, 0);
  EXPECT_EQ(VXWaCoGetErr(), 10);
  EXPECT_EQ(kernelwalls::GetErr(), 10);
  EXPECT_NE(a.backLeft, b.BackLeft);
}

TEST(GeometryCrossCheck, VectorsAndMatricesAgree) {
  TMat4 a, k;
  const float angles[] = {0.0f, 0.3f, -2.5f, 7.0f};
  for (float ang : angles) {
    VXMatrixSetRotateX(&a, ang);
    MatrixSetRotate(k, 0, ang);
    ExpectSame(a, k);
    VXMatrixSetRotateY(&a, ang);
    MatrixSetRotate(k, 1, ang);
    ExpectSame(a, k);
    VXMatrixSetRotateZ(&a, ang);
    MatrixSetRotate(k, 2, ang);
    ExpectSame(a, k);
    VXMatrixCatTrans(&a, 10, -20, 30);
    MatrixCatTrans(k, 10, -20, 30);
    VXMatrixCatScale(&a, 2, 0.5f, -1);
    MatrixCatScale(k, 2, 0.5f, -1);
    ExpectSame(a, k);
    TMat4 pa, pk;
    VXMatrixMultiply(&a, &a, &pa);
    MatrixMultiply(k, k, pk);
    ExpectSame(pa, pk);
    for (const TVec3& p : kPoints) {
      TVec3 q = p, r;
      VXMatrixTransformT(&q, &a);
      MatrixTransform(p, k, r);
      ExpectSame(q, r);
      TVec3 q2 = p, r2 = p;
      VXMatrixTransformT2D(&q2, &a);
      MatrixTransformKeepZ(r2, k);
      ExpectSame(q2, r2);
    }
  }
  const TVec3 u{3, -4, 12}, v{-1.5f, 2, 0.25f};
  EXPECT_FLOAT_EQ(VXVectorLen(u), VectorLen(u));
  EXPECT_FLOAT_EQ(VXVectorDot(u, v), VectorDot(u, v));
  TVec3 ca, ck;
  VXVectorCross(u, v, &ca);
  VectorCross(u, v, ck);
  ExpectSame(ca, ck);
  EXPECT_FLOAT_EQ(VXCrossZ(u, v, TVec3{7, 7, 7}), CrossZ(u, v, TVec3{7, 7, 7}));
  EXPECT_FLOAT_EQ(VXAngle(u, v), Angle(u, v));
  const float r0[3] = {u.x, u.y, u.z}, r1[3] = {v.x, v.y, v.z}, r2[3] = {1, 2, 4};
  EXPECT_FLOAT_EQ(VXCalcDet3x3(r0, r1, r2), Det3x3(u, v, TVec3{1, 2, 4}));
  float sx, sy, kx, ky;
  VXSinCos(12.5f, 0.7f, &sx, &sy);
  SinCos(kx, ky, 0.7f, 12.5f);
  EXPECT_FLOAT_EQ(sx, kx);
  EXPECT_FLOAT_EQ(sy, ky);
  for (float s : {-1.0f, 0.5f, 40.0f}) {
    float a1 = s, a2 = s * 0.3f, k1 = s, k2 = s * 0.3f;
    VXFixAngs(&a1, &a2);
    FixAngs(k1, k2);
    EXPECT_NEAR(a1, k1, 1e-5f);  // the library's full turn is 6.283185, the program's 2 pi
    EXPECT_NEAR(a2, k2, 1e-5f);
  }
}

TEST(GeometryCrossCheck, VectorAndAngleRulesThatDifferStayEachSidesOwn) {
  // A vector of length 5e-6: the library leaves it, the program gives 0.
  TVec3 lib{3e-6f, 4e-6f, 0}, out;
  EXPECT_EQ(VXVectorNormalize(&lib), 0.0f);
  EXPECT_FLOAT_EQ(lib.x, 3e-6f);
  VectorNormalize(TVec3{3e-6f, 4e-6f, 0}, out);
  ExpectSame(out, TVec3{0.6f, 0.8f, 0});
  // pi: 3.1415925 in the library, the full value in the program.
  EXPECT_FLOAT_EQ(VXDegrees(3.1415925f), 180.0f);
  EXPECT_NE(Degrees(3.1415925f), 180.0f);
  // Angles that are no numbers: left by the library, 0 in the program.
  float a1 = NAN, a2 = 1, k1 = NAN, k2 = 1;
  VXFixAngs(&a1, &a2);
  FixAngs(k1, k2);
  EXPECT_TRUE(std::isnan(a1));
  EXPECT_FLOAT_EQ(k1, 0.0f);
  // A range of 0.0005: the full circle for the library (below 0.001), a short
  // arc for the program (full only below 2e-6).
  EXPECT_TRUE(VXBetweenAngle(4, 2, 2.0005f));
  EXPECT_FALSE(BetweenAngle(4, 2, 2.0005f));
  // A fourth column: the library divides by w, the program's transform not.
  TMat4 m;
  MatrixUnit(m);
  m.m[11] = 1;
  TVec3 p{2, 4, 1}, q;
  VXMatrixTransformT(&p, &m);
  MatrixTransform(TVec3{2, 4, 1}, m, q);
  ExpectSame(p, TVec3{1, 2, 0.5f});
  ExpectSame(q, TVec3{2, 4, 1});
}

}  // namespace
