// Angle normalisations, vector helpers and matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr float k2Pi = kTwoPiF;

struct FixCase {
  float start, end;
  float wantStart, wantEnd;
};

class FixAngsTable : public testing::TestWithParam<FixCase> {};

TEST_P(FixAngsTable, BringsStartIntoATurnAndEndAboveIt) {
  const FixCase& c = GetParam();
  float s = c.start, e = c.end;
  FixAngs(s, e);
  EXPECT_NEAR(s, c.wantStart, 1e-5);
  EXPECT_NEAR(e, c.wantEnd, 1e-5);
  EXPECT_GE(s, 0.0f);
  EXPECT_LT(s, k2Pi);
  EXPECT_GT(e, s);
  EXPECT_LE(e, s + k2Pi + 1e-5f);

  double s64 = c.start, e64 = c.end;
  FixAngs64(s64, e64);
  EXPECT_NEAR(s64, c.wantStart, 1e-5);
  EXPECT_NEAR(e64, c.wantEnd, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, FixAngsTable,
    testing::Values(FixCase{0.5f, 1.5f, 0.5f, 1.5f},                       // already normal
                    FixCase{-std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 2, 3 * std::numbers::pi_v<float> / 2, 5 * std::numbers::pi_v<float> / 2},  // start below 0
                    FixCase{1.0f, 1.0f, 1.0f, 1.0f + k2Pi},                // equal: full circle
                    FixCase{3 * std::numbers::pi_v<float>, 0.5f, std::numbers::pi_v<float>, 0.5f + k2Pi},              // start above a turn
                    FixCase{1.0f, 0.5f, 1.0f, 0.5f + k2Pi},                // end below start
                    FixCase{0.0f, k2Pi, 0.0f, k2Pi},                       // full turn kept
                    FixCase{-5 * k2Pi - 1.0f, -5 * k2Pi + 1.0f, k2Pi - 1.0f, k2Pi + 1.0f}));

TEST(FixAngs, ValuesThatAreNoNumbersBecomeZero) {
  float s = std::numeric_limits<float>::quiet_NaN(), e = 1.0f;
  FixAngs(s, e);
  EXPECT_EQ(s, 0.0f);
  EXPECT_FLOAT_EQ(e, 1.0f);
  s = 1.0f, e = std::numeric_limits<float>::infinity();
  FixAngs(s, e);
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FLOAT_EQ(e, k2Pi);
  float big = 1e9f, big2 = 1e9f + 1000.0f;
  FixAngs(big, big2);  // bounded steps for huge values
  EXPECT_GE(big, 0.0f);
  EXPECT_LT(big, k2Pi);
  EXPECT_GT(big2, big);
}

struct BetweenCase {
  float angle, start, end;
  bool inside;
};

class BetweenAngleTable : public testing::TestWithParam<BetweenCase> {};

TEST_P(BetweenAngleTable, CounterClockwiseArcFromStartToEnd) {
  const BetweenCase& c = GetParam();
  EXPECT_EQ(BetweenAngle(c.angle, c.start, c.end), c.inside)
      << c.angle << " in " << c.start << ".." << c.end;
}

INSTANTIATE_TEST_SUITE_P(
    Angles, BetweenAngleTable,
    testing::Values(BetweenCase{1.0f, 0.5f, 1.5f, true}, BetweenCase{2.0f, 0.5f, 1.5f, false},
                    BetweenCase{0.5f, 0.5f, 1.5f, true},          // at the start
                    BetweenCase{1.5f, 0.5f, 1.5f, true},          // at the end
                    BetweenCase{0.1f, 6.0f, 0.5f, true},          // across 0
                    BetweenCase{3.0f, 6.0f, 0.5f, false},
                    BetweenCase{-0.1f, 6.0f, 0.5f, true},         // negative angle brought in
                    BetweenCase{1.0f + k2Pi, 0.5f, 1.5f, true},   // above a turn
                    BetweenCase{4.0f, 2.0f, 2.0f + 1e-6f, true},  // ends closer than 2e-6: full circle
                    BetweenCase{4.0f, 2.0f, 2.0f + 1e-3f, false},
                    BetweenCase{3.0f, 0.0f, k2Pi, true}));        // 0..2pi is the full circle

TEST(AngleHelpers, ArcSinClampsAndArcTan2KeepsQuadrants) {
  EXPECT_DOUBLE_EQ(ArcSin(1.0), kPiD / 2);
  EXPECT_DOUBLE_EQ(ArcSin(1.5), kPiD / 2);
  EXPECT_DOUBLE_EQ(ArcSin(-3.0), -kPiD / 2);
  EXPECT_NEAR(ArcSin(0.5), kPiD / 6, 1e-12);
  EXPECT_NEAR(ArcCos(0.5), kPiD / 3, 1e-12);
  EXPECT_NEAR(ArcCos(-1.0), kPiD, 1e-12);
  EXPECT_NEAR(ArcTan2(1, -1), 3 * kPiD / 4, 1e-12);
  EXPECT_NEAR(ArcTan2(-1, -1), -3 * kPiD / 4, 1e-12);
  EXPECT_EQ(ArcTan2(0, 0), 0.0);
  EXPECT_NEAR(Angle(TVec3{1, 1, 0}, TVec3{1, 3, 9}), std::numbers::pi_v<float> / 2, 1e-6);
  EXPECT_NEAR(AngleOfXY(-1, 0), std::numbers::pi_v<float>, 1e-6);
  float x, y;
  SinCos(x, y, std::numbers::pi_v<float> / 2, 2.0f);
  EXPECT_NEAR(x, 0.0f, 1e-6);
  EXPECT_NEAR(y, 2.0f, 1e-6);
  PolarOffset(TVec3{10, 20, 0}, 5.0f, std::numbers::pi_v<float>, x, y);
  EXPECT_NEAR(x, 5.0f, 1e-5);
  EXPECT_NEAR(y, 20.0f, 1e-5);
}

TEST(AngleHelpers, AngRangeFixMakesAnEmptyRangeTheFullCircle) {
  float s = 1.0f, e = 1.0f;
  AngRangeFix(s, e);
  EXPECT_EQ(s, 0.0f);
  EXPECT_FLOAT_EQ(e, k2Pi);
  s = 0.0f, e = k2Pi;  // the same direction across the turn
  AngRangeFix(s, e);
  EXPECT_FLOAT_EQ(e, k2Pi);
  s = 1.0f, e = 2.0f;
  AngRangeFix(s, e);
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FLOAT_EQ(e, 2.0f);
}

TEST(AngleHelpers, SphericalAndCylindricalRoundTrip) {
  const TVec3 pts[] = {{3, 4, 5}, {-1, 2, -7}, {0, 0, -4}, {0, 0, 0}, {2, 0, 0}};
  for (const TVec3& p : pts) {
    TVec3 s, q, c;
    CartToSph(p, s);
    SphToCart(s, q);
    EXPECT_NEAR(q.x, p.x, 1e-5);
    EXPECT_NEAR(q.y, p.y, 1e-5);
    EXPECT_NEAR(q.z, p.z, 1e-5);
    CartToCyl(p, c);
    CylToCart(c, q);
    EXPECT_NEAR(q.x, p.x, 1e-5);
    EXPECT_NEAR(q.y, p.y, 1e-5);
    EXPECT_EQ(q.z, p.z);
  }
}

TEST(Vectors, NormalizeAndSetLenGiveTheZeroVectorForTinyVectors) {
  TVec3 out;
  VectorNormalize(TVec3{1e-6f, 0, 0}, out);
  EXPECT_EQ(out.x, 0.0f);
  VectorNormalize(TVec3{3, 0, 4}, out);
  EXPECT_FLOAT_EQ(out.x, 0.6f);
  EXPECT_FLOAT_EQ(out.z, 0.8f);
  VectorSetLen(TVec3{0, 5e-7f, 0}, 10.0f, out);
  EXPECT_EQ(out.y, 0.0f);
  VectorSetLen(TVec3{0, 2, 0}, 10.0f, out);
  EXPECT_FLOAT_EQ(out.y, 10.0f);
}

TEST(Vectors, CrossZIsPositiveForALeftTurn) {
  EXPECT_GT(CrossZ(TVec3{0, 0, 0}, TVec3{1, 0, 0}, TVec3{1, 1, 0}), 0.0f);
  EXPECT_LT(CrossZ(TVec3{0, 0, 0}, TVec3{1, 0, 0}, TVec3{1, -1, 0}), 0.0f);
  EXPECT_EQ(CrossZ(TVec3{0, 0, 0}, TVec3{1, 0, 0}, TVec3{2, 0, 0}), 0.0f);
  TVec3 n;
  CrossProd(TVec3{0, 0, 0}, TVec3{1, 0, 0}, TVec3{1, 1, 0}, n);
  EXPECT_FLOAT_EQ(n.z, 1.0f);
  EXPECT_FLOAT_EQ(Det3x3(TVec3{1, 0, 0}, TVec3{0, 2, 0}, TVec3{0, 0, 3}), 6.0f);
  EXPECT_FLOAT_EQ(RelDot2D(TVec3{1, 1, 0}, TVec3{3, 1, 0}, TVec3{2, 5, 0}), 2.0f);
}

TEST(Vectors, OrthoBasisIsRightHandedAndOrthonormal) {
  const TVec3 dirs[] = {{0, 0, 1}, {0, 0, -2}, {1, 1, 1}, {0.001f, 0, 1}, {1, 0, 0}};
  for (const TVec3& d : dirs) {
    TVec3 ax, ay, az, c;
    OrthoBasis(d, ax, ay, az);
    EXPECT_NEAR(VectorLen(ax), 1.0f, 1e-5);
    EXPECT_NEAR(VectorLen(ay), 1.0f, 1e-5);
    EXPECT_NEAR(VectorDot(ax, ay), 0.0f, 1e-5);
    EXPECT_NEAR(VectorDot(ax, az), 0.0f, 1e-5);
    VectorCross(ax, ay, c);
    EXPECT_NEAR(VectorDot(c, az), 1.0f, 1e-5);
  }
  TVec3 ax, ay, az;
  OrthoBasis(TVec3{0, 0, 1}, ax, ay, az);  // the plan axes for the z direction
  EXPECT_NEAR(ax.x, 1.0f, 1e-6);
  EXPECT_NEAR(ay.y, 1.0f, 1e-6);
}

TEST(Scalars, RoundingAndOrdering) {
  EXPECT_EQ(RoundToShort(2.5f), 3);
  EXPECT_EQ(RoundToShort(-2.5f), -3);
  EXPECT_EQ(RoundToShort(1e9f), 32767);
  EXPECT_EQ(RoundToShort(-1e9f), -32767);
  EXPECT_EQ(RoundToLong(1e20), 2147483647);
  EXPECT_EQ(RoundToLong(std::nan("")), 0);
  float a = 1, b = 2;
  MaxMin(a, b);
  EXPECT_EQ(a, 2.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(SignTol(1e-7f, 1e-6f), 0);
  EXPECT_EQ(SignTol(-1.0f, 1e-6f), -1);
  TVec3 lo{5, 0, 1}, hi{1, 3, 0};
  EXPECT_TRUE(BoxNormalize(lo, hi));
  EXPECT_EQ(lo.x, 1.0f);
  EXPECT_EQ(hi.x, 5.0f);
  EXPECT_EQ(lo.z, 0.0f);
  TVec3 p{1, 1, 0}, q{1, 9, 0};
  EXPECT_FALSE(BoxNormalize(p, q));  // no width in x
  EXPECT_NEAR(PowerScaleFactor(-1.0f), -1.515f, 1e-6);
  EXPECT_NEAR(PowerScaleFactor(2.0f) * 2.0f, 1.515 * std::pow(2.0, 0.6442), 1e-5);
  EXPECT_EQ(PowerScaleFactor(0.0f), 0.0f);
}

// ---- Matrices -------------------------------------------------------------------------

void ExpectPoint(const TVec3& p, float x, float y, float z) {
  EXPECT_NEAR(p.x, x, 1e-5);
  EXPECT_NEAR(p.y, y, 1e-5);
  EXPECT_NEAR(p.z, z, 1e-5);
}

TEST(Matrices, RotationsAreCounterClockwiseAboutEachAxis) {
  TMat4 m;
  TVec3 out;
  MatrixSetRotate(m, 2, std::numbers::pi_v<float> / 2);
  MatrixTransform(TVec3{1, 0, 0}, m, out);
  ExpectPoint(out, 0, 1, 0);
  MatrixSetRotate(m, 0, std::numbers::pi_v<float> / 2);
  MatrixTransform(TVec3{0, 1, 0}, m, out);
  ExpectPoint(out, 0, 0, 1);
  MatrixSetRotate(m, 1, std::numbers::pi_v<float> / 2);
  MatrixTransform(TVec3{0, 0, 1}, m, out);
  ExpectPoint(out, 1, 0, 0);
  MatrixSetRotate(m, 7, 1.0f);  // another code: the cleared matrix with m15 = 1
  for (int i = 0; i < 15; ++i) EXPECT_EQ(m.m[i], 0.0f);
  EXPECT_EQ(m.m[15], 1.0f);
}

TEST(Matrices, CatAppliesStepsInCallOrder) {
  TMat4 m;
  MatrixSetTrans(m, 10, 0, 0);
  MatrixCatRotate(m, 2, std::numbers::pi_v<float> / 2);  // first translate, then rotate
  MatrixCatScale(m, 2, 2, 2);
  TVec3 out;
  MatrixTransform(TVec3{1, 0, 0}, m, out);
  ExpectPoint(out, 0, 22, 0);
  TMat4 about;
  MatrixSetRotateAbout(about, TVec3{5, 5, 0}, 2, std::numbers::pi_v<float>);
  MatrixTransform(TVec3{6, 5, 3}, about, out);
  ExpectPoint(out, 4, 5, 3);
  MatrixSetScaleAbout(about, TVec3{1, 1, 1}, 3, 3, 3);
  MatrixTransform(TVec3{2, 1, 1}, about, out);
  ExpectPoint(out, 4, 1, 1);
}

TEST(Matrices, InverseUndoesATransformAndLeavesASingularTargetAlone) {
  TMat4 m, inv, prod;
  MatrixSetRotate(m, 0, 0.3f);
  MatrixCatScale(m, 2, 3, 4);
  MatrixCatTrans(m, 7, -8, 9);
  MatrixSetInverse(inv, m);
  MatrixMultiply(m, inv, prod);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(prod.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5) << i;

  TMat4 singular;
  MatrixSetScale(singular, 1, 0, 1);
  TMat4 target;
  MatrixSetTrans(target, 1, 2, 3);
  const TMat4 before = target;
  MatrixSetInverse(target, singular);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(target.m[i], before.m[i]);

  bool sing = true;
  TMat4 lu = m;
  double det = MatrixInvert(lu, sing);
  EXPECT_FALSE(sing);
  EXPECT_NEAR(det, 24.0, 1e-4);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(lu.m[i], inv.m[i], 1e-5);
  TMat4 s2 = singular;
  MatrixInvert(s2, sing);
  EXPECT_TRUE(sing);
}

TEST(Matrices, TransformVariantsWriteOnlyTheirCoordinates) {
  TMat4 m;
  MatrixSetTrans(m, 1, 2, 3);
  TVec3 out{-1, -1, -1};
  MatrixTransformTo2D(TVec3{1, 1, 1}, m, out);
  ExpectPoint(out, 2, 3, -1);
  out = TVec3{-1, -1, -1};
  MatrixTransformPoint2D(TVec3{1, 1, 100}, out, m);  // z taken as 0
  ExpectPoint(out, 2, 3, -1);
  out = TVec3{-1, -1, -1};
  MatrixTransformZOnly(TVec3{1, 1, 1}, m, out);
  ExpectPoint(out, -1, -1, 4);
  TVec3 p{1, 1, 1};
  MatrixTransformKeepZ(p, m);
  ExpectPoint(p, 2, 3, 1);
  MatrixTransformCopy(p, m);
  ExpectPoint(p, 3, 5, 4);
  float w;
  MatrixTransform4(TVec3{1, 1, 1}, 0.0f, m, out, w);  // a direction: no translation
  ExpectPoint(out, 1, 1, 1);
  EXPECT_EQ(w, 0.0f);
  TMat4 persp;
  MatrixUnit(persp);
  MatrixCatPerspective(persp, 100.0f);
  MatrixTransform4(TVec3{0, 0, -50}, 1.0f, persp, out, w);
  EXPECT_FLOAT_EQ(w, 1.5f);
}

TEST(Matrices, QueriesAndScrub) {
  TMat4 m;
  MatrixSetScale(m, -2, 2, 1);
  EXPECT_TRUE(MatrixMirrorsPlan(m));
  EXPECT_FLOAT_EQ(MatrixScaleX(m), 2.0f);
  EXPECT_NEAR(MatrixScaleFactor(m, false), 2.0f, 1e-6);
  EXPECT_FALSE(MatrixTiltsPlane(m));
  MatrixSetRotate(m, 0, 0.5f);
  EXPECT_TRUE(MatrixTiltsPlane(m));
  TVec3 z;
  MatrixZAxis(m, z);
  EXPECT_NEAR(z.y, -std::sin(0.5f), 1e-6);

  MatrixUnit(m);
  m.m[1] = 1e-9f;
  m.m[2] = std::numeric_limits<float>::infinity();
  m.m[3] = std::numeric_limits<float>::quiet_NaN();
  m.m[4] = 3e12f;
  m.m[12] = 1e-7f;
  MatrixScrub(m);
  EXPECT_EQ(m.m[1], 0.0f);
  EXPECT_EQ(m.m[2], 0.0f);
  EXPECT_EQ(m.m[3], 0.0f);
  EXPECT_EQ(m.m[4], 0.0f);
  EXPECT_FLOAT_EQ(m.m[12], 1e-7f);
  EXPECT_EQ(m.m[0], 1.0f);
}

}  // namespace
