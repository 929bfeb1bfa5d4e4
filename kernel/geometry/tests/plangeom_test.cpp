// Plan distances, point classification, line and segment intersections and
// their view tolerance; line, circle and arc intersections.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/base/globals.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

class ViewTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    SetPixelSize(0.01f);  // view tolerance 0.01 drawing units
  }
  void TearDown() override { KernelGlobalsFree(); }
};

void ExpectXY(const TVec3& p, float x, float y, float tol = 1e-4f) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

// ---- View tolerance -------------------------------------------------------------------

TEST_F(ViewTest, ViewScaleSquaredIsThePixelSquaredCappedAtOne) {
  EXPECT_FLOAT_EQ(ViewScaleSquared(), 1e-4f);
  SetPixelSize(0.5f);
  EXPECT_FLOAT_EQ(ViewScaleSquared(), 0.25f);
  SetPixelSize(1.0f);
  EXPECT_FLOAT_EQ(ViewScaleSquared(), 1.0f);
  SetPixelSize(40.0f);
  float v = 0;
  GetViewScaleSquared(v);
  EXPECT_FLOAT_EQ(v, 1.0f);
  EXPECT_FLOAT_EQ(PixelSize(), 40.0f);
  GetEpsilon(v);
  EXPECT_FLOAT_EQ(v, 0.0001f);
}

TEST(ViewScale, WithoutKernelStateTheToleranceIsZero) {
  KernelGlobalsFree();
  EXPECT_EQ(PixelSize(), 0.0f);
  EXPECT_EQ(ViewScaleSquared(), 0.0f);
}

// ---- Distances ----------------------------------------------------------------------

TEST_F(ViewTest, SquaredDistances) {
  const TVec3 a{0, 0, 0}, b{10, 0, 0};
  EXPECT_FLOAT_EQ(DistanceSquared2D(TVec3{3, 4, 100}, a), 25.0f);
  EXPECT_FLOAT_EQ(DistanceSquared3D(TVec3{1, 2, 2}, a), 9.0f);
  EXPECT_FLOAT_EQ(DistanceSquaredToLine2D(a, b, TVec3{-5, 3, 0}), 9.0f);
  EXPECT_FLOAT_EQ(DistanceSquaredToSegment2D(a, b, TVec3{-4, 3, 0}), 25.0f);  // clamped to a
  EXPECT_FLOAT_EQ(DistanceSquaredToSegment2D(a, b, TVec3{5, -2, 0}), 4.0f);
  // A line without length counts as its first point.
  EXPECT_FLOAT_EQ(DistanceSquaredToLine2D(a, a, TVec3{3, 4, 0}), 25.0f);
  EXPECT_FLOAT_EQ(DistanceSquaredToSegment2D(b, b, TVec3{13, 4, 0}), 25.0f);
  // Arc of radius 5 about the origin from 0 to pi/2.
  EXPECT_NEAR(DistSqToArc(a, TVec3{7, 7, 0}, 0.0f, kHalfPiF, 5.0f), std::pow(std::sqrt(98.0) - 5, 2), 1e-3);
  EXPECT_NEAR(DistSqToArc(a, TVec3{0, -3, 0}, 0.0f, kHalfPiF, 5.0f), 25.0f + 9.0f, 1e-3);  // nearer end (5, 0)
}

TEST_F(ViewTest, FeetAndTowards) {
  TVec3 f;
  PerpFoot(TVec3{0, 0, 0}, TVec3{10, 10, 0}, TVec3{10, 0, 7}, f);
  ExpectXY(f, 5, 5);
  EXPECT_EQ(f.z, 7.0f);
  TVec3 p{3, 9, 2};
  PerpFootInPlace(p, TVec3{0, 1, 0}, TVec3{0, 1, 0});  // coinciding line points
  ExpectXY(p, 0, 1);
  EXPECT_EQ(p.z, 2.0f);
  PointTowards(TVec3{0, 0, 0}, TVec3{0, 10, 0}, 4.0f, f);
  ExpectXY(f, 0, 4);
  PointTowards(TVec3{1, 1, 1}, TVec3{1, 1, 1}, 4.0f, f);
  ExpectXY(f, 1, 1);
  EXPECT_TRUE(PointsNear2D(TVec3{0, 0, 0}, TVec3{0.009f, -0.009f, 5}, 0.01f));
  EXPECT_FALSE(PointsNear(TVec3{0, 0, 0}, TVec3{0.009f, -0.009f, 5}, 0.01f));
  EXPECT_FALSE(PointsNear2D(TVec3{0, 0, 0}, TVec3{0.01f, 0, 0}, 0.01f));  // strict
  // The point of a circle towards a point, inside or outside; the centre gives angle 0.
  PointOnCircle(TVec3{10, 10, 3}, 5, TVec3{10, 30, 9}, f);
  ExpectXY(f, 10, 15);
  EXPECT_EQ(f.z, 3.0f);
  PointOnCircle(TVec3{0, 0, 0}, -2, TVec3{-1, 0, 0}, f);
  ExpectXY(f, -2, 0);
  PointOnCircle(TVec3{1, 1, 0}, 2, TVec3{1, 1, 0}, f);
  ExpectXY(f, 3, 1);
}

// ---- Place of a point on a segment ---------------------------------------------------------

struct ClassCase {
  const char* what;
  TVec3 p;
  int16_t want;
};

class ClassifyTable : public ViewTest, public testing::WithParamInterface<ClassCase> {};

TEST_P(ClassifyTable, PointAgainstSegmentFromOriginToTen) {
  const ClassCase& c = GetParam();
  EXPECT_EQ(ClassifyPointOnSegment(TVec3{0, 0, 0}, TVec3{10, 0, 0}, c.p), c.want) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Segments, ClassifyTable,
    testing::Values(ClassCase{"between", {5, 3, 0}, kSegBetween},
                    ClassCase{"on a", {0, 0, 0}, kSegNearA},
                    ClassCase{"near a within a pixel", {-0.007f, 0.007f, 0}, kSegNearA},
                    ClassCase{"just past a pixel before a", {-0.011f, 0, 0}, kSegBefore},
                    ClassCase{"near b", {10.005f, 0, 0}, kSegNearB},
                    ClassCase{"beyond b", {10.5f, 0, 0}, kSegBeyond},
                    ClassCase{"before a off the line", {-1, 5, 0}, kSegBefore},
                    ClassCase{"above the middle far away", {5, 1e4f, 0}, kSegBetween}));

TEST_F(ViewTest, ClassifyWithGivenToleranceAndSameSide) {
  const TVec3 a{0, 0, 0}, b{10, 0, 0};
  EXPECT_EQ(ClassifyPointOnSegmentTol(a, b, TVec3{-0.5f, 0, 0}, 1.0f), kSegNearA);
  EXPECT_EQ(ClassifyPointOnSegmentTol(a, b, TVec3{-0.5f, 0, 0}, 0.1f), kSegBefore);
  EXPECT_EQ(SameSide2D(a, b, TVec3{1, 1, 0}, TVec3{5, 3, 0}), 1);
  EXPECT_EQ(SameSide2D(a, b, TVec3{1, 1, 0}, TVec3{5, -3, 0}), -1);
  EXPECT_EQ(SameSide2D(a, b, TVec3{1, 0.005f, 0}, TVec3{5, -3, 0}), 0);  // on the line within a pixel
}

// ---- Line and segment intersections ---------------------------------------------------------

struct IsectCase {
  const char* what;
  TVec3 a1, a2, b1, b2;
  bool lines;     // IntersectLines
  bool segments;  // IntersectSegments
  float x, y;     // the crossing when the lines meet
};

class IntersectTable : public ViewTest, public testing::WithParamInterface<IsectCase> {};

TEST_P(IntersectTable, LinesAndSegments) {
  const IsectCase& c = GetParam();
  TVec3 out{9, 9, 9};
  EXPECT_EQ(IntersectLines(c.a1, c.a2, c.b1, c.b2, out), c.lines) << c.what;
  if (c.lines) {
    ExpectXY(out, c.x, c.y);
    EXPECT_EQ(out.z, 0.0f);
  }
  EXPECT_EQ(IntersectSegments(c.a1, c.a2, c.b1, c.b2, out), c.segments) << c.what;
  TVec3 o2;
  EXPECT_EQ(LinesIntersect(c.a1, c.a2, c.b1, o2, c.b2), c.lines) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Segments, IntersectTable,
    testing::Values(
        IsectCase{"cross in the middle", {0, 0, 5}, {10, 10, 5}, {0, 10, 0}, {10, 0, 0}, true, true, 5, 5},
        IsectCase{"lines cross outside the segments", {0, 0, 0}, {1, 0, 0}, {5, -1, 0}, {5, 1, 0}, true, false, 5, 0},
        IsectCase{"touch at an end", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, 0}, true, true, 10, 0},
        IsectCase{"miss an end by less than a pixel", {0, 0, 0}, {10, 0, 0}, {10.005f, 0, 0}, {10.005f, 5, 0},
                  true, true, 10.005f, 0},
        IsectCase{"miss an end by more than a pixel", {0, 0, 0}, {10, 0, 0}, {10.05f, 0, 0}, {10.05f, 5, 0},
                  true, false, 10.05f, 0},
        IsectCase{"parallel", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, false, false, 0, 0},
        IsectCase{"coincident segments", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, false, false, 0, 0},
        // det = 10 * 5e-6 = 5e-5, not above the squared view scale 1e-4: parallel.
        IsectCase{"nearly parallel within the view scale", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {1, 1.000005f, 0},
                  false, false, 0, 0},
        IsectCase{"a line without length", {3, 3, 0}, {3, 3, 0}, {0, 0, 0}, {10, 10, 0}, false, false, 0, 0}));

TEST_F(ViewTest, ToleranceFollowsTheZoom) {
  // det 5e-5: parallel at a pixel of 0.01, crossing at a pixel of 0.001.
  const TVec3 a1{0, 0, 0}, a2{10, 0, 0}, b1{0, 1, 0}, b2{1, 1.000005f, 0};
  TVec3 out;
  EXPECT_FALSE(IntersectLines(a1, a2, b1, b2, out));
  SetPixelSize(0.001f);
  EXPECT_TRUE(IntersectLines(a1, a2, b1, b2, out));
  EXPECT_TRUE(IntersectSegmentsTol(TVec3{0, 0, 0}, TVec3{10, 0, 0}, TVec3{10.5f, -1, 0},
                                   TVec3{10.5f, 1, 0}, out, 1.0f));
  EXPECT_FALSE(IntersectSegmentsTol(TVec3{0, 0, 0}, TVec3{10, 0, 0}, TVec3{10.5f, -1, 0},
                                    TVec3{10.5f, 1, 0}, out, 0.1f));
}

TEST_F(ViewTest, LinesParallelComparesTheLineCoefficients) {
  const TVec3 a1{0, 0, 0}, a2{10, 0, 0};
  EXPECT_TRUE(LinesParallel(a1, a2, TVec3{0, 5, 0}, TVec3{-20, 5, 0}, 1e-3f));  // opposite direction
  EXPECT_FALSE(LinesParallel(a1, a2, TVec3{0, 5, 0}, TVec3{20, 5.1f, 0}, 1e-3f));
  // |a1 b2 - b1 a2| = 10 * 0.1 = 1: parallel only with a tolerance above 1.
  EXPECT_TRUE(LinesParallel(a1, a2, TVec3{0, 5, 0}, TVec3{20, 5.1f, 0}, 1.5f));
}

// ---- Planes and polygons --------------------------------------------------------------------------

TEST_F(ViewTest, PlanesAndPolygonNormals) {
  float a, b, c, d;
  ASSERT_TRUE(PlaneFrom3Points(TVec3{0, 0, 2}, TVec3{1, 0, 2}, TVec3{0, 1, 2}, a, b, c, d));
  EXPECT_FLOAT_EQ(c, 1.0f);
  EXPECT_FLOAT_EQ(d, -2.0f);
  const float plane[4] = {a, b, c, d};
  EXPECT_FALSE(PlaneFrom3Points(TVec3{0, 0, 0}, TVec3{1, 1, 1}, TVec3{2, 2, 2}, a, b, c, d));
  TVec3 p{5, 5, 10};
  ASSERT_TRUE(PlaneIntersectLine(p, TVec3{0, 0, 1}, plane));
  EXPECT_FLOAT_EQ(p.z, 2.0f);
  EXPECT_FALSE(PlaneIntersectLine(p, TVec3{1, 0, 0}, plane));

  const TVec3 cw[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  TVec3 n;
  PolygonNormal(cw, 4, n);
  EXPECT_FLOAT_EQ(n.z, -1.0f);
  PolygonNormal(cw, 2, n);
  EXPECT_EQ(n.z, 0.0f);
  const TVec3 tilted[3] = {{0, 0, 3}, {1, 0, 3}, {0, 1, 3}};
  float dd;
  ASSERT_TRUE(PolygonPlane(tilted, 3, n, dd));
  EXPECT_FLOAT_EQ(dd, -3.0f);
}

// ---- Line, circle and arc intersections -------------------------------------------------------

TEST_F(ViewTest, LineCircle) {
  const TVec3 c{0, 0, 4};
  TVec3 o1, o2;
  // A secant: out1 is the point further along P1 -> P2.
  ASSERT_EQ(LineCircleIntersect(c, TVec3{-20, 3, 0}, TVec3{20, 3, 0}, 5, o1, o2, false), 2);
  ExpectXY(o1, 4, 3);
  ExpectXY(o2, -4, 3);
  // A tangent gives the foot of the perpendicular, with the centre's z.
  ASSERT_EQ(LineCircleIntersect(c, TVec3{-20, 5, 0}, TVec3{20, 5, 0}, 5, o1, o2, false), 1);
  ExpectXY(o1, 0, 5);
  EXPECT_EQ(o1.z, 4.0f);
  // Within the view tolerance of the radius counts as tangent.
  EXPECT_EQ(LineCircleIntersect(c, TVec3{-20, 5.005f, 0}, TVec3{20, 5.005f, 0}, 5, o1, o2, false), 1);
  EXPECT_EQ(LineCircleIntersect(c, TVec3{-20, 5.02f, 0}, TVec3{20, 5.02f, 0}, 5, o1, o2, false), 0);
  // A segment ending inside the circle keeps the one crossing, in out1.
  ASSERT_EQ(LineCircleIntersect(c, TVec3{-20, 3, 0}, TVec3{0, 3, 0}, 5, o1, o2, true), 1);
  ExpectXY(o1, -4, 3);
  EXPECT_EQ(o2.x, 0.0f);
  // A tangent point off the segment.
  EXPECT_EQ(LineCircleIntersect(c, TVec3{1, 5, 0}, TVec3{20, 5, 0}, 5, o1, o2, true), 0);
  // A line without length, and a circle without radius.
  EXPECT_EQ(LineCircleIntersect(c, TVec3{1, 1, 0}, TVec3{1, 1, 0}, 5, o1, o2, false), 0);
  EXPECT_EQ(LineCircleIntersect(c, TVec3{-1, 0, 0}, TVec3{1, 0, 0}, 0, o1, o2, false), 0);
}

struct CircleCase {
  const char* what;
  TVec3 c1;
  float r1;
  TVec3 c2;
  float r2;
  int16_t n;
  float x1, y1, x2, y2;
};

class CircleCircleTable : public ViewTest, public testing::WithParamInterface<CircleCase> {};

TEST_P(CircleCircleTable, PointsAndTangents) {
  const CircleCase& c = GetParam();
  TVec3 o1, o2;
  ASSERT_EQ(CircleCircleIntersect(c.c1, c.c2, o1, c.r1, c.r2, o2), c.n) << c.what;
  if (c.n >= 1) ExpectXY(o1, c.x1, c.y1);
  if (c.n == 2) ExpectXY(o2, c.x2, c.y2);
}

INSTANTIATE_TEST_SUITE_P(
    Circles, CircleCircleTable,
    testing::Values(
        CircleCase{"two points, out1 left of c1->c2", {0, 0, 0}, 5, {8, 0, 0}, 5, 2, 4, 3, 4, -3},
        CircleCase{"outer tangency midway", {0, 0, 0}, 10, {20, 0, 0}, 10, 1, 10, 0, 0, 0},
        CircleCase{"inner tangency, small inside large", {0, 0, 0}, 10, {5, 0, 0}, 5, 1, 10, 0, 0, 0},
        CircleCase{"inner tangency, large second", {5, 0, 0}, 5, {0, 0, 0}, 10, 1, 10, 0, 0, 0},
        CircleCase{"concentric, equal radii", {1, 1, 0}, 5, {1, 1, 0}, 5, 0, 0, 0, 0, 0},
        CircleCase{"one inside the other", {0, 0, 0}, 10, {1, 0, 0}, 2, 0, 0, 0, 0, 0},
        CircleCase{"apart", {0, 0, 0}, 1, {5, 0, 0}, 1, 0, 0, 0, 0, 0},
        CircleCase{"touching within a pixel", {0, 0, 0}, 10, {20.005f, 0, 0}, 10, 1, 10, 0, 0, 0}));

TEST_F(ViewTest, ArcsKeepPointsOnTheArcAndNearTheirEnds) {
  const TVec3 c{0, 0, 0};
  TVec3 o1, o2;
  // The horizontal line y = 3 meets the circle of radius 5 at (4, 3) and (-4, 3);
  // the arc 0..pi/2 holds only (4, 3), which moves into out1 when out2 is dropped.
  ASSERT_EQ(LineArcIntersect(c, TVec3{20, 3, 0}, TVec3{-20, 3, 0}, 5, 0, kHalfPiF, o1, o2, false), 1);
  ExpectXY(o1, 4, 3);
  // An arc that ends through the crossing point, and one that ends 0.0005 short.
  float at = std::atan2(3.0f, -4.0f);
  EXPECT_EQ(LineArcIntersect(c, TVec3{20, 3, 0}, TVec3{-20, 3, 0}, 5, 0, at, o1, o2, false), 2);
  EXPECT_EQ(LineArcIntersect(c, TVec3{20, 3, 0}, TVec3{-20, 3, 0}, 5, 0, at - 0.0005f, o1, o2, false), 2);
  EXPECT_EQ(LineArcIntersect(c, TVec3{20, 3, 0}, TVec3{-20, 3, 0}, 5, 0, at - 0.01f, o1, o2, false), 1);
  // An arc across 0 (from 3pi/2 to pi/4) against a circle.
  // Seen from the circle at (8, 0), out1 (4, -3) lies left of the direction to the arc's centre.
  ASSERT_EQ(ArcCircleIntersect(TVec3{8, 0, 0}, c, o1, 5, 5, 3 * kPiF / 2, kPiF / 4, o2), 2);
  ExpectXY(o1, 4, -3);
  ExpectXY(o2, 4, 3);
  ASSERT_EQ(ArcArcIntersect(c, TVec3{8, 0, 0}, o1, 5, 5, 0, kHalfPiF, kHalfPiF, kPiF, o2), 1);
  ExpectXY(o1, 4, 3);
  EXPECT_EQ(ArcArcIntersect(c, TVec3{8, 0, 0}, o1, 5, 5, kPiF, 3 * kHalfPiF, 0, kPiF, o2), 0);
}

TEST(ArcHelpers, AngleReduceAndEnds) {
  float a = -kHalfPiF;
  AngleReduce(a);
  EXPECT_NEAR(a, 3 * kHalfPiF, 1e-6);
  a = 5 * kPiF;
  AngleReduce(a);
  EXPECT_NEAR(a, kPiF, 1e-5);
  EXPECT_TRUE(AngleNearArcEnds(1.0f, 2.0f, 2.0009f));
  EXPECT_FALSE(AngleNearArcEnds(1.0f, 2.0f, 2.002f));
  EXPECT_TRUE(AngleNearArcEnds(0.0f, 2.0f, kTwoPiF - 0.0005f));  // across the turn
}

TEST(CircleFrom3Points, CentreRadiusAndRefusals) {
  TVec3 centre;
  float r;
  ASSERT_EQ(CircleFrom3Points(TVec3{5, 0, 0}, TVec3{0, 5, 0}, TVec3{-5, 0, 0}, r, centre), 1);
  EXPECT_NEAR(r, 5.0f, 1e-5);
  EXPECT_NEAR(centre.x, 0.0f, 1e-5);
  EXPECT_NEAR(centre.y, 0.0f, 1e-5);
  EXPECT_EQ(CircleFrom3Points(TVec3{0, 0, 0}, TVec3{1, 1, 0}, TVec3{2, 2, 0}, r, centre), 0);
  EXPECT_EQ(r, 0.0f);
  // Three points on a circle of radius 2e8: R^2 is above 1e16, no circle.
  EXPECT_EQ(CircleFrom3Points(TVec3{2e8f, 0, 0}, TVec3{0, 2e8f, 0}, TVec3{-2e8f, 0, 0}, r, centre), 0);
}

TEST(LineLineIntersectAng, CrossingAndNearlyParallel) {
  TVec3 out;
  ASSERT_EQ(LineLineIntersectAng(TVec3{0, 0, 0}, TVec3{10, 0, 0}, out, kPiF / 4, 3 * kPiF / 4), 1);
  EXPECT_NEAR(out.x, 5.0f, 1e-4);
  EXPECT_NEAR(out.y, 5.0f, 1e-4);
  EXPECT_EQ(LineLineIntersectAng(TVec3{0, 0, 0}, TVec3{0, 1, 0}, out, 0.0f, 0.005f), 0);
}

}  // namespace
