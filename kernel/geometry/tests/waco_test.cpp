// Wall coordinate systems: conversions, relations, intersections, boxes,
// changes, and the unit's error code.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/waco.h"

namespace {

class WaCoTest : public testing::Test {
 protected:
  void SetUp() override { WaCoClearErr(); }
  void TearDown() override { WaCoClearErr(); }
};

void ExpectVec(const TVec3& p, float x, float y, float z, float tol = 1e-4f) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

// A straight wall from (0, 0) to (100, 0), 20 wide, 0..250 high.
TWaCo StraightWall() {
  TWaCo w;
  WaCoInit(w);
  WaCoSetLine(w, TVec3{0, 0, 0}, TVec3{100, 0, 250});
  w.Width = 20;
  return w;
}

// An arc wall about (10, 20) of radius 50, from angle 0 to pi/2, counter-clockwise.
TWaCo ArcWall(bool ccw = true) {
  TWaCo w;
  WaCoInit(w);
  if (ccw) WaCoSetArc(w, TVec3{10, 20, 5}, 50, 0, kHalfPiF);
  else WaCoSetArc(w, TVec3{10, 20, 5}, 50, kHalfPiF, 0);
  w.Width = 10;
  w.Hite = 300;
  return w;
}

TEST_F(WaCoTest, InitGivesAxisOneNotZero) {
  TWaCo w;
  WaCoInit(w);
  EXPECT_FALSE(w.IsArc);
  EXPECT_EQ(w.Nx, 1.0f);
  EXPECT_EQ(w.Axis, 1.0f);
  EXPECT_EQ(w.Width, 0.0f);
  EXPECT_EQ(w.Front, 1.0f);
  EXPECT_EQ(w.Hite, 1.0f);
  EXPECT_FLOAT_EQ(WaCoEpsilon(), 1e-7f);
}

struct ConvCase {
  const char* what;
  bool arc;
  TVec3 world;
  TVec3 local;
};

class WaCoConversions : public WaCoTest, public testing::WithParamInterface<ConvCase> {};

TEST_P(WaCoConversions, WorldToLocalAndBack) {
  const ConvCase& c = GetParam();
  TWaCo w = c.arc ? ArcWall() : StraightWall();
  TVec3 q, p;
  Wrld2WaCo(w, c.world, q);
  ExpectVec(q, c.local.x, c.local.y, c.local.z);
  WaCo2Wrld(w, c.local, p);
  ExpectVec(p, c.world.x, c.world.y, c.world.z);
  EXPECT_EQ(WaCoGetErr(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Walls, WaCoConversions,
    testing::Values(
        // Straight along +x: the normal points to the right (-y), x grows to the right.
        ConvCase{"start of the axis", false, {0, 0, 0}, {0, 0, 0}},
        ConvCase{"along the axis", false, {60, 0, 7}, {0, 60, 7}},
        ConvCase{"right of the axis", false, {60, -10, 0}, {10, 60, 0}},
        ConvCase{"left of the axis", false, {60, 10, 0}, {-10, 60, 0}},
        // Arc: x is the distance from the centre, y the arc length R * angle.
        ConvCase{"arc start", true, {60, 20, 0}, {50, 0, 0}},
        ConvCase{"arc middle, outside", true, {10 + 60 * 0.70710678f, 20 + 60 * 0.70710678f, 3},
                 {60, 50 * kPiF / 4, 3}},
        ConvCase{"arc end", true, {10, 70, 0}, {50, 50 * kHalfPiF, 0}},
        ConvCase{"before the arc start", true, {10 + 50 * 0.70710678f, 20 - 50 * 0.70710678f, 0},
                 {50, -50 * kPiF / 4, 0}}));

TEST_F(WaCoTest, ClockwiseArcHasANegativeRadius) {
  TWaCo w = ArcWall(false);
  EXPECT_LT(w.Axis, 0.0f);
  TVec3 q;
  Wrld2WaCo(w, TVec3{60, 20, 0}, q);  // angle 0, the arc's end
  EXPECT_NEAR(q.x, -50.0f, 1e-4);     // the axis lies at x = R
  EXPECT_NEAR(q.y, 0.0f, 1e-4);
  TVec3 c;
  float r, s, e;
  bool ccw = true;
  WaCoGetArc(w, c, r, s, e, ccw);
  EXPECT_FALSE(ccw);
  EXPECT_FLOAT_EQ(r, 50.0f);
  EXPECT_NEAR(s, kHalfPiF, 1e-6);
  EXPECT_NEAR(e, 0.0f, 1e-6);
  ExpectVec(c, 10, 20, 5);
}

TEST_F(WaCoTest, PointOppositeTheMiddleGoesToTheTurnRoundedToEven) {
  // Arc from -pi/2 to pi/2: the middle angle 0; the point at angle pi lies half a
  // turn away and is taken in the even turn (k = 0): y = pi * R.
  TWaCo w;
  WaCoInit(w);
  WaCoSetArc(w, TVec3{0, 0, 0}, 1, -kHalfPiF, kHalfPiF);
  TVec3 q;
  Wrld2WaCo(w, TVec3{-1, 0, 0}, q);
  EXPECT_NEAR(q.y, kPiF, 1e-5);
  // With the middle at pi (an arc from pi/2 to 3pi/2), angle -pi... atan2 gives pi:
  // delta 0, no turn.
  WaCoSetArc(w, TVec3{0, 0, 0}, 1, kHalfPiF, 3 * kHalfPiF);
  Wrld2WaCo(w, TVec3{-1, 0, 0}, q);
  EXPECT_NEAR(q.y, kPiF, 1e-5);
  // A point at angle -pi/2 (atan2) is 3pi/2 below the middle pi: taken one turn up.
  Wrld2WaCo(w, TVec3{0, -1, 0}, q);
  EXPECT_NEAR(q.y, 3 * kHalfPiF, 1e-5);
}

TEST_F(WaCoTest, PointsEndingsAndHinges) {
  TWaCo w = StraightWall();
  TVec3 q;
  WaCoGetPoint(w, q, 1, -1, 0.5f);
  ExpectVec(q, 10, 0, 125);
  EXPECT_FLOAT_EQ(WaCoGetEnding(w, TVec3{0, 75, 0}), 0.5f);
  TWaCo flat = w;
  flat.Front = flat.Back;
  EXPECT_EQ(WaCoGetEnding(flat, TVec3{0, 75, 0}), 0.0f);
  w.Hinge = kHingeRight | kHingeFront;
  WaCoGetHinge(w, q, 2, 5, 0);
  ExpectVec(q, 8, 95, 0);
  w.Hinge = 0;
  WaCoGetHinge(w, q, 2, 5, 1);
  ExpectVec(q, -8, 5, 250);
  WaCoSetHinge(w, TVec3{3, 80, 0});
  EXPECT_EQ(w.Hinge, kHingeRight | kHingeFront);
  WaCoSetHinge(w, TVec3{-3, 20, 0});
  EXPECT_EQ(w.Hinge, 0);
  EXPECT_TRUE(WaCoLftSide(w, TVec3{-6, 0, 0}, 5));
  EXPECT_FALSE(WaCoLftSide(w, TVec3{-4, 0, 0}, 5));
}

TEST_F(WaCoTest, RelationsOfTwoSystems) {
  TWaCo a = StraightWall(), b = StraightWall();
  WaCoMoveSidewards(a, b, 30);
  EXPECT_TRUE(WaCoParallel(a, b));
  EXPECT_TRUE(WaCoEqDir(a, b));
  EXPECT_TRUE(WaCoAligned(a, b, 30));
  EXPECT_FALSE(WaCoAligned(a, b, 29));
  EXPECT_TRUE(WaCoNoSection(a, b));
  TWaCo t;
  WaCoTurnDirection(a, t);
  EXPECT_FALSE(WaCoEqDir(a, t));
  EXPECT_TRUE(WaCoAligned(a, t, 1e-6f));
  EXPECT_TRUE(WaCoEqRange(a, t));  // the same wall turned
  TWaCo shorter = a;
  shorter.Front = 90;
  EXPECT_FALSE(WaCoEqRange(a, shorter));

  TWaCo cross;
  WaCoInit(cross);
  WaCoSetLine(cross, TVec3{50, -50, 0}, TVec3{50, 50, 0});
  EXPECT_FALSE(WaCoParallel(a, cross));
  EXPECT_FALSE(WaCoNoSection(a, cross));
  EXPECT_FALSE(WaCoParallel(a, ArcWall()));  // mixed kinds
  // A straight axis missing a circle, and one crossing it.
  TWaCo far;
  WaCoInit(far);
  WaCoSetLine(far, TVec3{-100, 200, 0}, TVec3{100, 200, 0});
  EXPECT_TRUE(WaCoNoSection(far, ArcWall()));
  EXPECT_FALSE(WaCoNoSection(a, ArcWall()));
  EXPECT_EQ(WaCoGetErr(), 0);
}

TEST_F(WaCoTest, CrossingStraightWallsWithTheSideArgument) {
  TWaCo a = StraightWall(), b;
  WaCoInit(b);
  WaCoSetLine(b, TVec3{50, -50, 0}, TVec3{50, 50, 0});
  float sign = WaCoIntrSign(a, b, TVec3{50, 0, 0});
  ASSERT_NE(sign, 0.0f);
  TVec3 p;
  WaCoIntrsPoint(a, b, p, sign > 0 ? 1.0f : -1.0f);  // side agrees with the crossing
  ExpectVec(p, 50, 0, 0);
  EXPECT_EQ(WaCoGetErr(), 0);
  WaCoIntrsPoint(a, b, p, 0.0f);  // the point, with error 3
  ExpectVec(p, 50, 0, 0);
  EXPECT_EQ(WaCoGetErr(), kWaCoErrSide);
  WaCoIntrsPoint(a, b, p, sign > 0 ? -1.0f : 1.0f);
  EXPECT_EQ(WaCoGetErr(), kWaCoErrSide);
  EXPECT_EQ(WaCoGetErr(), 0);  // reading cleared it
}

TEST_F(WaCoTest, ErrorCodeStaysUntilReadOrCleared) {
  TWaCo a = StraightWall(), b = StraightWall();
  TVec3 p;
  WaCoIntrsPoint(a, b, p, 1.0f);  // parallel axes
  TWaCo w = ArcWall();
  TVec3 q;
  Wrld2WaCo(w, TVec3{60, 20, 0}, q);  // a routine that succeeds keeps the code
  EXPECT_EQ(WaCoGetErr(), kWaCoErrNoIntersection);
  WaCoSetErr(kWaCoErrCut);
  WaCoClearErr();
  EXPECT_EQ(WaCoGetErr(), 0);
}

TEST_F(WaCoTest, ArcIntersections) {
  TWaCo arc = ArcWall();  // centre (10, 20), R 50
  TWaCo line;
  WaCoInit(line);
  WaCoSetLine(line, TVec3{10, -100, 0}, TVec3{10, 100, 0});  // x = 10, through the centre
  TVec3 p1, p2;
  WaCoIntrsPoint(arc, line, p1, 1.0f);
  WaCoIntrsPoint(arc, line, p2, -1.0f);
  EXPECT_EQ(WaCoGetErr(), 0);
  EXPECT_NEAR(p1.x, 10.0f, 1e-4);
  EXPECT_NEAR(p2.x, 10.0f, 1e-4);
  EXPECT_NEAR(std::fabs(p1.y - p2.y), 100.0f, 1e-3);  // the two crossings 20 -+ 50
  TVec3 p3;
  WaCoIntrsPoint(line, arc, p3, -1.0f);  // the other order takes the side negated
  ExpectVec(p3, p1.x, p1.y, 0);
  // A line missing the circle: error 4.
  TWaCo far;
  WaCoInit(far);
  WaCoSetLine(far, TVec3{100, -100, 0}, TVec3{100, 100, 0});
  WaCoIntrsPoint(arc, far, p1, 1.0f);
  EXPECT_EQ(WaCoGetErr(), kWaCoErrNoIntersection);

  // Two circles of radius 50 about (0, 0) and (60, 0) meet at (30, +-40).
  TWaCo c1, c2;
  WaCoInit(c1);
  WaCoInit(c2);
  WaCoSetArc(c1, TVec3{0, 0, 0}, 50, 0, kPiF);
  WaCoSetArc(c2, TVec3{60, 0, 0}, 50, 0, kPiF);
  WaCoIntrsPoint(c1, c2, p1, 1.0f);
  WaCoIntrsPoint(c1, c2, p2, -1.0f);
  EXPECT_EQ(WaCoGetErr(), 0);
  ExpectVec(p1, 30, p1.y > 0 ? 40 : -40, 0, 1e-3f);
  ExpectVec(p2, 30, -p1.y, 0, 1e-3f);
  // Concentric arcs: parallel, and no intersection (error 4).
  TWaCo inner;
  WaCoMoveSidewards(arc, inner, -20);
  EXPECT_TRUE(WaCoParallel(arc, inner));
  EXPECT_TRUE(WaCoAligned(arc, inner, 20.001f));
  WaCoIntrsPoint(arc, inner, p1, 1.0f);
  EXPECT_EQ(WaCoGetErr(), kWaCoErrNoIntersection);
  // The crossing measure of concentric circles is undefined (error 6).
  WaCoIntrSign(arc, inner, TVec3{0, 0, 0});
  EXPECT_EQ(WaCoGetErr(), kWaCoErrCrossing);
}

TEST_F(WaCoTest, NormalsAndDirections) {
  TWaCo w = StraightWall();
  TVec3 v;
  WaCoNormal(w, TVec3{5, 5, 0}, v);
  ExpectVec(v, 0, -1, 0);
  WaCoDirection(w, TVec3{5, 5, 0}, v);
  ExpectVec(v, 1, 0, 0);
  TWaCo arc = ArcWall();
  WaCoNormal(arc, TVec3{10, 100, 0}, v);
  ExpectVec(v, 0, 1, 0);
  WaCoNormal(ArcWall(false), TVec3{10, 100, 0}, v);  // clockwise: towards the centre
  ExpectVec(v, 0, -1, 0);
  EXPECT_EQ(WaCoGetErr(), 0);
  WaCoNormal(arc, TVec3{10, 20, 0}, v);  // at the centre
  EXPECT_EQ(WaCoGetErr(), kWaCoErrAtCentre);
  TWaCo flat = arc;
  flat.Axis = 0;
  WaCoNormal(flat, TVec3{10, 30, 0}, v);
  EXPECT_EQ(WaCoGetErr(), kWaCoErrArcRadius);
  TVec3 c;
  float r, s, e;
  bool ccw;
  WaCoGetArc(flat, c, r, s, e, ccw);
  EXPECT_EQ(WaCoGetErr(), kWaCoErrNoRadius);
  EXPECT_EQ(r, 0.0f);
}

TEST_F(WaCoTest, ChordsAndArcLengths) {
  TWaCo arc = ArcWall();
  float quarter = 50 * kHalfPiF;
  EXPECT_NEAR(WaCoLen2Sek(arc, quarter), 50 * std::sqrt(2.0f), 1e-3);
  EXPECT_NEAR(WaCoSek2Len(arc, 50 * std::sqrt(2.0f)), quarter, 1e-3);
  EXPECT_EQ(WaCoGetErr(), 0);
  EXPECT_NEAR(WaCoSek2Len(arc, 150), kPiF * 50, 1e-3);  // longer than the diameter
  EXPECT_EQ(WaCoGetErr(), kWaCoErrChord);
  TWaCo w = StraightWall();
  EXPECT_EQ(WaCoLen2Sek(w, 12), 12.0f);
  EXPECT_EQ(WaCoSek2Len(w, 12), 12.0f);
  EXPECT_FLOAT_EQ(WaCoLength(w), 100.0f);
  WaCoSetLength(w, -40);
  EXPECT_FLOAT_EQ(w.Front, 40.0f);
}

TEST_F(WaCoTest, BoxesAndEndCuts) {
  TWaCo w = StraightWall();
  TWaCoBox b;
  WaCoGetBox(w, b);
  EXPECT_EQ(b.XLeft, -10.0f);
  EXPECT_EQ(b.XRight, 10.0f);
  EXPECT_EQ(b.ZTop, 250.0f);
  EXPECT_EQ(b.BackLeft, 0.0f);
  EXPECT_EQ(b.FrontRight, 100.0f);
  EXPECT_TRUE(b.FaceLeft && b.FaceTop && b.FaceBack);
  // 45-degree cuts: each side moves by dx * c / s = +-10.
  const float c45 = std::sqrt(0.5f);
  WaCoCutBox(w, b, c45, -c45);
  EXPECT_NEAR(b.BackLeft, -10.0f, 1e-4);
  EXPECT_NEAR(b.BackRight, 10.0f, 1e-4);
  EXPECT_NEAR(b.FrontLeft, 110.0f, 1e-4);
  EXPECT_NEAR(b.FrontRight, 90.0f, 1e-4);
  EXPECT_EQ(WaCoGetErr(), 0);
  WaCoCutBox(w, b, 1.0f, 0.0f);  // a cut along the wall
  EXPECT_EQ(WaCoGetErr(), kWaCoErrCut);
  // A square cut on an arc leaves the ranges.
  WaCoCutBox(ArcWall(), b, 0.0f, 0.0f);
  EXPECT_NEAR(b.BackLeft, 0.0f, 1e-4);
  EXPECT_NEAR(b.FrontRight, 50 * kHalfPiF, 1e-3);
  EXPECT_EQ(WaCoGetErr(), 0);
}

TEST_F(WaCoTest, MovesAndTurns) {
  TWaCo w = StraightWall(), m;
  WaCoMove(w, TVec3{5, -7, 10}, m);
  EXPECT_FLOAT_EQ(m.Axis, 7.0f);  // n = (0, -1)
  EXPECT_FLOAT_EQ(m.Back, 5.0f);
  EXPECT_FLOAT_EQ(m.Front, 105.0f);
  EXPECT_FLOAT_EQ(m.Hite, 260.0f);
  WaCoMoveForward(w, m, 3);
  EXPECT_FLOAT_EQ(m.Back, 3.0f);
  TWaCo t, tt;
  w.Hinge = kHingeRight;
  WaCoTurnDirection(w, t);
  EXPECT_EQ(t.Hinge, kHingeFront);
  EXPECT_FLOAT_EQ(t.Back, -100.0f);
  WaCoTurnDirection(t, tt);
  EXPECT_EQ(tt.Hinge, w.Hinge);
  EXPECT_EQ(tt.Nx, w.Nx);
  EXPECT_EQ(tt.Ny, w.Ny);
  EXPECT_EQ(tt.Back, w.Back);
  EXPECT_EQ(tt.Front, w.Front);
  EXPECT_EQ(tt.Axis, w.Axis);
  // The turned wall covers the same points.
  TVec3 p1, p2, q1, q2;
  WaCoGetLine(w, p1, p2);
  WaCoGetLine(t, q1, q2);
  ExpectVec(q1, p2.x, p2.y, q1.z);
  ExpectVec(q2, p1.x, p1.y, q2.z);
  // Same record in and out.
  WaCoTurnDirection(w, w);
  EXPECT_EQ(w.Hinge, kHingeFront);

  TWaCo arc = ArcWall(), out;
  WaCoMoveSidewards(arc, out, 10);
  EXPECT_FLOAT_EQ(out.Axis, 60.0f);
  EXPECT_NEAR(out.Front / out.Axis, kHalfPiF, 1e-6);  // angles kept
  WaCoMoveSidewards(arc, out, -50);  // the radius would vanish
  EXPECT_EQ(WaCoGetErr(), kWaCoErrMoveRadius);
  EXPECT_EQ(out.Axis, arc.Axis);
  WaCoMoveSidewards(arc, out, -80);  // or change its sign
  EXPECT_EQ(WaCoGetErr(), kWaCoErrMoveRadius);
}

TEST_F(WaCoTest, TransformCarriesWalls) {
  // Rotation by a about the arc's centre adds a * R to both ends.
  TWaCo arc = ArcWall(), out;
  TMat4 m;
  MatrixSetRotateAbout(m, TVec3{10, 20, 0}, 2, 0.5f);
  WaCoTransform(arc, m, out);
  EXPECT_NEAR(out.Back, arc.Back + 0.5f * 50, 1e-3);
  EXPECT_NEAR(out.Front, arc.Front + 0.5f * 50, 1e-3);
  EXPECT_NEAR(out.Nx, 10.0f, 1e-4);
  EXPECT_FLOAT_EQ(out.Axis, 50.0f);
  EXPECT_EQ(out.Hinge, arc.Hinge);
  // A mirror reverses the range and keeps the sign of R.
  MatrixSetScale(m, 1, -1, 1);
  WaCoTransform(arc, m, out);
  EXPECT_GT(out.Axis, 0.0f);
  EXPECT_NEAR(out.Front, -arc.Back, 1e-3);
  EXPECT_NEAR(out.Back, -arc.Front, 1e-3);
  EXPECT_EQ(out.Hinge, arc.Hinge ^ kHingeFront);

  // A straight wall moved and turned by a quarter keeps its world end points.
  TWaCo w = StraightWall();
  MatrixSetRotate(m, 2, kHalfPiF);
  MatrixCatTrans(m, 5, 6, 7);
  WaCoTransform(w, m, out);
  TVec3 p1, p2;
  WaCoGetLine(out, p1, p2);
  ExpectVec(p1, 5, 6, 7, 1e-3f);
  ExpectVec(p2, 5, 106, 257, 1e-3f);
  EXPECT_NEAR(out.Width, 20.0f, 1e-4);
  // Mirrored: the same points, hinge xor 2.
  w.Hinge = 0;
  MatrixSetScale(m, 1, -1, 1);
  WaCoTransform(w, m, out);
  EXPECT_EQ(out.Hinge, kHingeFront);
  TVec3 q1, q2;
  WaCoGetLine(out, q1, q2);
  EXPECT_NEAR(std::fmin(q1.x, q2.x), 0.0f, 1e-3);
  EXPECT_NEAR(std::fmax(q1.x, q2.x), 100.0f, 1e-3);
}

}  // namespace
