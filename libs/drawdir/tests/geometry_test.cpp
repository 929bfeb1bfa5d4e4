// Vectors, matrices, point and angle helpers, wall coordinate systems.
#include <cmath>

#include "libs/drawdir/tests/testutil.h"

namespace {

// The library's own angle constants (pi as the float 3.1415925, one step
// below std::numbers::pi_v<float>).
constexpr float kFormatPi = 3.1415925f;
constexpr float kTurn = 6.283185f;

// The tolerance applies to each component on its own, not to the distance between the points. A
// NaN in either vector fails the check.
void ExpectNear(TVec3 a, TVec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(DrawdirVectors, NormalizeEqualAndEpsilon) {
  TVec3 z{0, 0, 0};
  // A zero vector has no direction, so 0 comes back and the vector keeps its value; dividing by
  // the length would give NaN.
  EXPECT_EQ(VXVectorNormalize(&z), 0.0f);
  ExpectNear(z, TVec3{0, 0, 0});
  TVec3 v{3, 4, 0};
  EXPECT_FLOAT_EQ(VXVectorNormalize(&v), 5.0f);
  ExpectNear(v, TVec3{0.6f, 0.8f, 0});
  EXPECT_FLOAT_EQ(VXEpsilon(), 0.0001f);
  EXPECT_TRUE(VXVectorEqual(TVec3{1, 1, 1}, TVec3{1.00005f, 1, 1}));
  // The comparison is strict: a difference of exactly the epsilon already counts as unequal, while
  // 0.00005 above still counts as equal.
  EXPECT_FALSE(VXVectorEqual(TVec3{0, 0, 0}, TVec3{0.0001f, 0, 0}));
  VXSetAngleEpsilon(0.5f);
  EXPECT_EQ(VXAngleEpsilon(), 0.5f);
  // The angle epsilon outlives the call that sets it, so a small value goes back in before other
  // tests of this process run.
  VXSetAngleEpsilon(0.0001f);
  TVec3 c;
  VXVectorCross(TVec3{1, 0, 0}, TVec3{0, 1, 0}, &c);
  ExpectNear(c, TVec3{0, 0, 1});
}

TEST(DrawdirMatrices, RowVectorTransforms) {
  TMat4 m;
  VXMatrixSetRotateZ(&m, kFormatPi / 2);
  TVec3 p{1, 0, 0};
  VXMatrixTransformT(&p, &m);
  ExpectNear(p, TVec3{0, 1, 0});
  // The translation acts after the rotation: (1, 0, 0) turns to (0, 1, 0), then moves to (10, 21,
  // 30). The other order would give (-20, 11, 30).
  VXMatrixCatTrans(&m, 10, 20, 30);
  p = TVec3{1, 0, 0};
  VXMatrixTransformT(&p, &m);
  ExpectNear(p, TVec3{10, 21, 30});
  // The column-vector form with the transposed matrix gives the same.
  TMat4 t;
  VXMatrixTranspose(&t, &m);
  TVec3 q{1, 0, 0};
  VXMatrixTransform(&t, &q);
  ExpectNear(q, TVec3{10, 21, 30});
  // A fourth column (0, 0, 1, 1) divides by z + 1.
  TMat4 w;
  VXMatrixUnit(&w);
  // Element 11 is row 2, column 3 counted from 0, so z enters w: at z = 1 w is 2 and the point is
  // halved.
  w.m[11] = 1;
  TVec3 r{2, 4, 1};
  VXMatrixTransformT(&r, &w);
  ExpectNear(r, TVec3{1, 2, 0.5f});
  TVec3 r2{2, 4, 1};
  VXMatrixTransformT2D(&r2, &w);
  ExpectNear(r2, TVec3{2, 4, 1});
}

TEST(DrawdirMatrices, MultiplyInPlaceAndDeterminants) {
  TMat4 a, b, c;
  VXMatrixSetRotateX(&a, 0.3f);
  VXMatrixCatScale(&a, 2, 3, 4);
  VXMatrixSetRotateY(&b, 1.1f);
  VXMatrixMultiply(&a, &b, &c);
  // The product overwrites one of its own factors, so c has to be computed first, while a is still
  // intact.
  VXMatrixMultiply(&a, &b, &a);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a.m[i], c.m[i]);
  TMat4 u;
  VXMatrixUnit(&u);
  EXPECT_FLOAT_EQ(VXCalcMatrixDet(&u), 1.0f);
  VXMatrixSetScale(&u, 2, 3, 4);
  EXPECT_FLOAT_EQ(VXCalcMatrixDet(&u), 24.0f);
  const float r0[2] = {1, 2}, r1[2] = {3, 4};
  EXPECT_FLOAT_EQ(VXCalcDet2x2(r0, r1), -2.0f);
}

TEST(DrawdirAngles, FixAngs) {
  // The wanted pair has its first angle within one turn from 0 and its second above the first by
  // at most a turn. From -pi/2 and pi/2 come 3pi/2 and, since pi/2 lies below that, 5pi/2; equal
  // angles become a full circle.
  struct Case {
    float a1, a2, w1, w2;
  } cases[] = {{-kFormatPi / 2, kFormatPi / 2, 3 * kFormatPi / 2, 5 * kFormatPi / 2},
               {1, 1, 1, 1 + kTurn},
               {0, kTurn, 0, kTurn},
               {7 * kTurn + 0.5f, -3 * kTurn + 0.25f, 0.5f, 0.25f + kTurn}};
  for (const Case& c : cases) {
    float a1 = c.a1, a2 = c.a2;
    VXFixAngs(&a1, &a2);
    EXPECT_NEAR(a1, c.w1, 1e-4) << c.a1;
    EXPECT_NEAR(a2, c.w2, 1e-4) << c.a2;
  }
  // Infinity less a turn is still infinity, so a loop that subtracts turns until the angle fits
  // would never end.
  float inf1 = INFINITY, inf2 = 1;
  VXFixAngs(&inf1, &inf2);  // returns instead of looping
}

TEST(DrawdirAngles, BetweenAngle) {
  // The range runs from 3pi/2 through 0 to pi/2, so its start is greater than its end: 0 lies
  // inside, pi outside.
  EXPECT_TRUE(VXBetweenAngle(0, 3 * kFormatPi / 2, kFormatPi / 2));
  EXPECT_FALSE(VXBetweenAngle(kFormatPi, 3 * kFormatPi / 2, kFormatPi / 2));
  for (float a : {0.0f, 1.0f, 3.0f, -2.0f}) EXPECT_TRUE(VXBetweenAngle(a, 1.0f, 1.0005f));
}

TEST(DrawdirPoints, Helpers) {
  // The result is the squared length: 1 + 4 + 4 = 9, not 3.
  EXPECT_FLOAT_EQ(VXLineLen3(TVec3{0, 0, 0}, TVec3{1, 2, 2}), 9.0f);
  // The two line points coincide in plan, which leaves no direction to project on; the first
  // point's x and y are used with the third point's z.
  ExpectNear(VXProject(TVec3{1, 1, 0}, TVec3{1, 1, 5}, TVec3{3, 4, 7}), TVec3{1, 1, 7});
  ExpectNear(VXProject(TVec3{0, 0, 0}, TVec3{10, 0, 0}, TVec3{3, 4, 7}), TVec3{3, 0, 7});
  EXPECT_GT(VXCrossZ(TVec3{0, 0, 0}, TVec3{1, 0, 0}, TVec3{1, 1, 0}), 0.0f);
  EXPECT_FLOAT_EQ(VXDistance(TVec3{0, 0, 5}, TVec3{3, 4, -5}), 5.0f);
  EXPECT_NEAR(VXDegrees(kFormatPi), 180.0f, 1e-4);
  ExpectNear(VXPolar(TVec3{1, 1, 3}, kFormatPi / 2, 2), TVec3{1, 3, 3});
  ExpectNear(VXMidPoint(TVec3{0, 0, 0}, TVec3{2, 4, 6}), TVec3{1, 2, 3});
}

TWaCo Straight(float axis) {
  TWaCo w;
  WaCoInitDefault(w);
  w.Axis = axis;
  return w;
}

TWaCo Arc(float axis, float back, float front) {
  TWaCo w;
  WaCoInitDefault(w);
  w.IsArc = 1;
  w.Nx = 0;
  w.Ny = 0;
  w.Axis = axis;
  w.Back = back;
  w.Front = front;
  return w;
}

TEST(DrawdirWalls, Conversions) {
  VXWaCoGetErr();
  TWaCo s = Straight(5);
  ExpectNear(VXWrld2WaCo(s, TVec3{5, 2, 3}), TVec3{5, 2, 3});
  ExpectNear(VXWaCo2Wrld(s, TVec3{5, 2, 3}), TVec3{5, 2, 3});
  TWaCo ccw = Arc(10, 0, 10 * kFormatPi / 2);
  ExpectNear(VXWrld2WaCo(ccw, TVec3{0, 10, 0}), TVec3{10, 5 * kFormatPi, 0}, 1e-3f);
  // A negative axis marks the clockwise arc and carries its sign into both coordinates: angle pi/2
  // times -10 gives y = -5pi.
  TWaCo cw = Arc(-10, -5 * kFormatPi, 0);
  ExpectNear(VXWrld2WaCo(cw, TVec3{0, 10, 0}), TVec3{-10, -5 * kFormatPi, 0}, 1e-3f);
  ExpectNear(VXWaCo2Wrld(ccw, TVec3{10, 5 * kFormatPi, 2}), TVec3{0, 10, 2}, 1e-3f);
  // The turn nearest the middle of a wall around angle pi.
  TWaCo around = Arc(10, 10 * (kFormatPi - 0.5f), 10 * (kFormatPi + 0.5f));
  // The point's angle is -pi + 0.1, which alone would give y near -30.4. One turn more gives about
  // 32.4, inside the wall's range of 26.4 to 36.4.
  TVec3 p{10 * std::cos(-kFormatPi + 0.1f), 10 * std::sin(-kFormatPi + 0.1f), 0};
  EXPECT_NEAR(VXWrld2WaCo(around, p).y, 10 * (kFormatPi + 0.1f), 1e-3);
  EXPECT_EQ(VXWaCoGetErr(), 0);
}

TEST(DrawdirWalls, Queries) {
  TWaCo w = Straight(0);
  w.Width = 2;
  w.Back = 0;
  w.Front = 10;
  EXPECT_FLOAT_EQ(VXWaCoGetSide(w, TVec3{1, 3, 0}), 1.0f);
  EXPECT_FLOAT_EQ(VXWaCoGetSide(w, TVec3{0, 3, 0}), 0.0f);
  // Without a width there is no half width to divide by, so the plain offset of 0.5 comes back.
  w.Width = 0;
  EXPECT_FLOAT_EQ(VXWaCoGetSide(w, TVec3{0.5f, 3, 0}), 0.5f);
  EXPECT_FLOAT_EQ(VXWaCoGetEnding(w, TVec3{0, 0, 0}), -1.0f);
  EXPECT_FLOAT_EQ(VXWaCoGetEnding(w, TVec3{0, 10, 0}), 1.0f);
  TWaCo zero = Straight(0);
  zero.Front = zero.Back;
  EXPECT_TRUE(std::isfinite(VXWaCoGetEnding(zero, TVec3{0, 3, 0})));
  w.Width = 2;
  ExpectNear(VXWaCoGetPoint(w, TVec3{1, -1, 1}), TVec3{1, 0, 1});
  VXWaCoSetHinge(&w, 0.5f, 8);
  EXPECT_EQ(w.Hinge, 3);
  // Offsets count inwards from the hinge corner at (1, 10): 1 - 0.25 = 0.75 and 10 - 1 = 9.
  ExpectNear(VXWaCoGetHinge(w, TVec3{0.25f, 1, 0}), TVec3{0.75f, 9, 0});
  TWaCoBox b = VXWaCoGetBox(w);
  EXPECT_FLOAT_EQ(b.leftX, -1);
  EXPECT_FLOAT_EQ(b.frontRight, 10);
  EXPECT_EQ(b.flags[5], 1);
}

TEST(DrawdirWalls, ErrorCodes) {
  VXWaCoGetErr();
  TWaCo a = Arc(10, 0, 5);
  // A chord of 30 exceeds the diameter of 20, so the half circle's length is returned and code 2
  // is set. Reading the code clears it, as the second read shows.
  EXPECT_NEAR(VXWaCoSek2Len(a, 30), 10 * kFormatPi, 1e-3);
  EXPECT_EQ(VXWaCoGetErr(), 2);
  EXPECT_EQ(VXWaCoGetErr(), 0);
  ExpectNear(VXWaCoNormal(a, TVec3{0, 0, 0}), TVec3{0, 0, 0});
  EXPECT_EQ(VXWaCoGetErr(), 7);
  ExpectNear(VXWaCoNormal(a, TVec3{0, 5, 0}), TVec3{0, 1, 0});
  ExpectNear(VXWaCoDirection(a, TVec3{0, 5, 0}), TVec3{-1, 0, 0});
  VXWaCoCutBox(Straight(0), 1.0f, 0);
  EXPECT_EQ(VXWaCoGetErr(), 10);
  EXPECT_NEAR(VXWaCoLen2Sek(a, VXWaCoSek2Len(a, 12)), 12, 1e-3);
}

}  // namespace
