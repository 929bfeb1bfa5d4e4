// Planes, points against lines, segments and planes, and planar faces with
// their holes, at a view tolerance of 0.01 units.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "kernel/database/entities.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/tests/dwg_fixture.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Single precision, so angles below are compared to within 1e-5 or with a float comparison.
constexpr float kPi = 3.14159265f;

class PlaneGeomTest : public DwgTest {
 protected:
  void SetUp() override {
    DwgTest::SetUp();
    // The pixel size is part of the kernel state, so it is set after the base fixture's set-up.
    // Distances such as 0.005 then count as touching and 0.02 would not.
    SetPixelSize(0.01f);
  }
};

// Builds a face in memory only, with no file behind it. A test that adds holes must first give it
// a file and a block chain, as the hole test does.
TEntRec Face(int16_t kind, std::initializer_list<TVec3> pts) {
  TEntRec e{};
  e.kind = uint8_t(kind);
  e.ply.npnts = int16_t(pts.size());
  int i = 0;
  for (const TVec3& p : pts) e.ply.poly[i++] = p;
  // The hole chain starts nil, so the face has no holes until one is added.
  SetNil(e.ply.firstHole), SetNil(e.ply.lastHole);
  e.file = nullptr;
  return e;
}

TEST_F(PlaneGeomTest, PlanesNormaliseAndComeFromThreePoints) {
  float in[4] = {0, 0, 2, -4}, out[4];
  ASSERT_TRUE(PlaneNormalize(out, in));
  // Dividing by the normal's length 2 gives (0, 0, 1, -2); d is negative, so all four values
  // change sign to (0, 0, -1, 2).
  EXPECT_FLOAT_EQ(out[2], -1);
  EXPECT_FLOAT_EQ(out[3], 2);  // turned so that d >= 0
  // A plane without a normal is refused and the output stays untouched, hence the sentinel 7s.
  float zero[4] = {0, 0, 0, 5}, kept[4] = {7, 7, 7, 7};
  EXPECT_FALSE(PlaneNormalize(kept, zero));
  EXPECT_FLOAT_EQ(kept[0], 7);

  float pl[4];
  ASSERT_TRUE(PlaneFrom3PointsUnit({1, 0, 0}, {0, 0, 0}, {0, 1, 0}, pl));
  EXPECT_FLOAT_EQ(pl[2], 1);  // (p1 - p2) x (p3 - p2)
  EXPECT_FLOAT_EQ(pl[3], 0);
  // Collinear points have no normal. Here the output is cleared: the plane left from the call
  // before would sum to 1.
  EXPECT_FALSE(PlaneFrom3PointsUnit({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, pl));
  EXPECT_FLOAT_EQ(pl[0] + pl[1] + pl[2] + pl[3], 0);

  // Both describe z = 2, so equality must ignore the scale and sign of the coefficients.
  float a[4] = {0, 0, 2, -4}, b[4] = {0, 0, -1, 2};
  EXPECT_TRUE(PlanesEqual(a, b));
  b[3] = 3;
  EXPECT_FALSE(PlanesEqual(a, b));
}

TEST_F(PlaneGeomTest, LinesMeetPlanesOrKeepTheirFirstPoint) {
  const float ground[4] = {0, 0, 1, -10};  // z = 10
  TVec3 x;
  ASSERT_TRUE(LinePlaneIntersectView({1, 2, 0}, {1, 2, 5}, ground, x));
  EXPECT_FLOAT_EQ(x.z, 10);  // beyond the segment: the line meets it
  EXPECT_FALSE(LinePlaneIntersectView({1, 2, 0}, {5, 2, 0}, ground, x));  // parallel
  EXPECT_FLOAT_EQ(x.x, 1);
  // The length 0.001 is below the view tolerance of 0.01, so the line has no direction although it
  // is not parallel.
  EXPECT_FALSE(LinePlaneIntersectView({1, 2, 0}, {1, 2, 0.001f}, ground, x));  // no length
  // On failure this form gives a zero point, not the line's first point with x = 1.
  EXPECT_FALSE(LinePlaneIntersectChecked({1, 2, 0}, {5, 2, 0}, ground, x));
  EXPECT_FLOAT_EQ(x.x, 0);

  EXPECT_EQ(PointPlaneSide({0, 0, 10.005f}, ground), 0);
  EXPECT_EQ(PointPlaneSide({0, 0, 11}, ground), 1);
  EXPECT_EQ(PointPlaneSide({0, 0, 9}, ground), -1);
  const float scaled[4] = {0, 0, 100, -1000};  // the tolerance follows the normal's length
  // The raw plane value is 100 * 10.005 - 1000 = 0.5; only after division by the normal's length
  // 100 does 0.005 fall within the tolerance.
  EXPECT_TRUE(PointOnPlane({0, 0, 10.005f}, scaled));
  TVec3 f;
  PointProjectToPlane({3, 4, 0}, scaled, f);
  EXPECT_FLOAT_EQ(f.z, 10);
  EXPECT_TRUE(PlaneNearHorizontal(ground, FixedEpsilon()));
  const float wallPlane[4] = {1, 0, 0, -3};
  EXPECT_TRUE(PlaneNearVertical(wallPlane, 0.1f));
}

TEST_F(PlaneGeomTest, VertexAnglesAndSegmentClasses) {
  const TVec3 up{0, 0, 1};
  // The angle is measured on the left of the path, seen against the up vector: pi less a left
  // turn, plus a right turn. Turning back gives a full turn, not 0, and so does an edge without
  // length.
  EXPECT_NEAR(VertexAngle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, up), kPi, 1e-5);
  EXPECT_NEAR(VertexAngle({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, up), 2 * kPi, 1e-5);  // turns back
  EXPECT_NEAR(VertexAngle({0, 0, 0}, {0, 0, 0}, {2, 0, 0}, up), 2 * kPi, 1e-5);  // no length
  EXPECT_NEAR(VertexAngle({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, up), kPi / 2, 1e-5);  // left turn
  EXPECT_NEAR(VertexAngle({0, 0, 0}, {1, 0, 0}, {1, -1, 0}, up), 3 * kPi / 2, 1e-5);

  const TVec3 a{0, 0, 0}, b{10, 0, 10};
  // The class depends on the position along the segment, not the distance from it: (5, 100, 5) is
  // still between, and (0, 3, 0) counts as at a because its foot is a.
  struct Case { TVec3 p; int16_t want; } cases[] = {
      {{20, 0, 20}, -2}, {{-5, 0, -5}, -1}, {{5, 100, 5}, 0}, {{0, 3, 0}, 1}, {{10, -3, 10}, 2}};
  for (const Case& c : cases) EXPECT_EQ(ClassifyPointOnSegment3D(a, b, c.p, 0.01f), c.want) << c.p.x;
  EXPECT_EQ(ClassifyPointOnSegment3D(a, a, {1, 0, 0}, 0.01f), -3);

  EXPECT_TRUE(PointInsideSegment(a, b, {5, 0, 5}));
  EXPECT_FALSE(PointInsideSegment(a, b, a));
  EXPECT_FALSE(PointInsideSegment(a, b, {5, 0, 6}));
  EXPECT_TRUE(SegmentsMatch(a, b, b, a, 0.01f));
  // The ends coincide, but the proper form refuses segments without length.
  EXPECT_FALSE(SegmentsMatchProper(a, a, a, a, 0.01f));
  EXPECT_TRUE(PointOnPlanSegment({0, 0, 0}, {10, 0, 0}, {10, 0, 0}));
  EXPECT_FALSE(PointOnPlanSegment({0, 0, 0}, {10, 0, 0}, {11, 0, 0}));
}

TEST_F(PlaneGeomTest, VectorAndScalarRules) {
  EXPECT_EQ(ParallelSense({1, 0, 0}, {2, 0, 0}, 1e-4f), 1);
  EXPECT_EQ(ParallelSense({1, 0, 0}, {-2, 0, 0}, 1e-4f), -1);
  EXPECT_EQ(ParallelSense({1, 0, 0}, {0, 1, 0}, 1e-4f), 0);
  // Two zero vectors answer -1, not 0, so a caller that needs a real direction must rule them out
  // first.
  EXPECT_EQ(ParallelSense({0, 0, 0}, {0, 0, 0}, 1e-4f), -1);
  EXPECT_TRUE(SameDirection({1, 1, 0}, {2, 2, 0}));
  EXPECT_FALSE(SameDirection({1, 1, 0}, {-2, -2, 0}));
  // Only x and y count. Two vectors without plan length are parallel; one alone is not.
  EXPECT_TRUE(PlanParallel({0, 0, 5}, {0, 0, 1}));
  EXPECT_FALSE(PlanParallel({0, 0, 5}, {1, 0, 0}));
  EXPECT_TRUE(PlanParallel({1, 2, 0}, {-2, -4, 9}));
  // On a straight run the last argument decides the answer.
  EXPECT_TRUE(TurnSide({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, true));
  EXPECT_FALSE(TurnSide({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, false));
  const float pl[4] = {0.2f, -0.9f, 0.9f, 0};
  EXPECT_EQ(DominantAxis(pl), 2);  // a tie keeps the earlier axis
  TVec3 d;
  // The remaining coordinates move down: without x, y and z become x and y.
  PointDropAxis({1, 2, 3}, 1, d);
  EXPECT_FLOAT_EQ(d.x, 2);
  EXPECT_FLOAT_EQ(d.y, 3);
  // The plan length is 5, so x and y double to (6, 8); z is not kept.
  PlanSetLen({3, 4, 7}, d, 10);
  EXPECT_FLOAT_EQ(d.x, 6);
  EXPECT_FLOAT_EQ(d.z, 0);
  EXPECT_TRUE(CoordInRange(5e11f));
  EXPECT_FALSE(CoordInRange(6e11f));
  EXPECT_TRUE(AngleNearVertical(kPi / 2 + 0.01f));
  EXPECT_FALSE(AngleNearVertical(kPi / 2 + 0.02f));
  EXPECT_FLOAT_EQ(SignedSqrt(-9), -3);
  EXPECT_TRUE(VectorPerpToAxis({1, 0, 0}, 3));
  EXPECT_FALSE(VectorPerpToAxis({1, 0, 0}, 4));
}

TEST_F(PlaneGeomTest, FacesFitTheirPlaneAndSlope) {
  TEntRec ccw = Face(VXEntPly, {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}});
  float pl[4];
  // Result codes: 0 fits, 1 not planar, 2 collinear, 3 fewer than three points. The normal follows
  // the vertex order, so d may be negative here.
  ASSERT_EQ(PolygonPlaneFit(ccw, pl), 0);
  EXPECT_FLOAT_EQ(pl[2], 1);
  EXPECT_FLOAT_EQ(pl[3], -5);
  float z;
  ASSERT_TRUE(PolygonZAt(ccw, {3, 3, 0}, z));
  EXPECT_FLOAT_EQ(z, 5);
  TEntRec cw = Face(VXEntSlb, {{0, 0, 5}, {0, 10, 5}, {10, 10, 5}, {10, 0, 5}});
  // Starts at 1 so that a result of 0 proves it was written.
  float angle = 1;
  ASSERT_TRUE(PolygonSlopeAngle(cw, angle));
  EXPECT_FLOAT_EQ(angle, 0);  // the normal points down, the face is still flat
  TEntRec wall = Face(VXEntPly, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  ASSERT_TRUE(PolygonSlopeAngle(wall, angle));
  EXPECT_FLOAT_EQ(angle, kPi / 2);
  // A vertical face has no single height over a plan point.
  EXPECT_FALSE(PolygonZAt(wall, {1, 0, 0}, z));
  EXPECT_TRUE(PolygonNearVertical(wall, 0.01f));
  TEntRec bent = Face(VXEntPly, {{0, 0, 0}, {10, 0, 0}, {10, 10, 3}, {0, 10, 0}});
  EXPECT_EQ(PolygonPlaneFit(bent, pl), 1);
  TEntRec line = Face(VXEntPly, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  EXPECT_EQ(PolygonPlaneFit(line, pl), 2);
  TEntRec two = Face(VXEntPly, {{0, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(PolygonPlaneFit(two, pl), 3);
  // Same vertices, but the kind is neither polygon nor slab, so it is refused.
  TEntRec other = ccw;
  other.kind = VXEntLin;
  EXPECT_FALSE(PolygonSlopeAngle(other, angle));

  TVec3 s1, s2;
  // The same square begun at its third corner; the signature must not depend on the starting
  // vertex.
  TEntRec shifted = Face(VXEntPly, {{10, 10, 5}, {0, 10, 5}, {0, 0, 5}, {10, 0, 5}});
  PolygonSignature(ccw, s1);
  PolygonSignature(shifted, s2);
  EXPECT_TRUE(PointsNear(s1, s2, 0.001f));

  TVec3 top, bottom;
  const float cut[4] = {1, 0, 0, -5};  // x = 5
  ASSERT_TRUE(PolygonCutZRange(wall, cut, top, bottom));
  EXPECT_FLOAT_EQ(top.z, 10);
  EXPECT_FLOAT_EQ(bottom.z, 0);
}

TEST_F(PlaneGeomTest, PointsInFacesAndHoles) {
  TEntRec sq = Face(VXEntSlb, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  struct Case { TVec3 p; int16_t want; } cases[] = {
      {{5, 5, 0}, 1}, {{0, 0, 0}, 0}, {{5, 0, 0}, 0}, {{15, 5, 0}, -1}, {{-1, -1, 0}, -1}};
  for (const Case& c : cases) EXPECT_EQ(PointInPolygonAxis(sq, c.p, 3), c.want) << c.p.x << "," << c.p.y;
  EXPECT_EQ(PointInPolygonAxis(Face(VXEntPly, {}), {0, 0, 0}, 3), -1);
  // Axes run from 1 to 3; a bad axis gives -2, distinct from -1 for outside.
  EXPECT_EQ(PolygonContainsPoint(sq, {5, 5, 0}, true, 4), -2);

  // The face needs its file, an allocated chain and a written record before a hole can be linked
  // to it.
  sq.file = file_;
  TLglAddr own = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, own, int16_t(EntChunkCount(sq)), true));
  sq.own = own;
  ASSERT_TRUE(EntChainWrite(sq));
  TEntRec hole;
  DwgEntInit(hole, VXEntVod);
  hole.ply.npnts = 4;
  hole.ply.poly[0] = {4, 4, 0}, hole.ply.poly[1] = {6, 4, 0}, hole.ply.poly[2] = {6, 6, 0}, hole.ply.poly[3] = {4, 6, 0};
  ASSERT_TRUE(HoleAddTo(sq, hole));
  // With holes counted, a point in the hole is outside the face and one on the hole's edge is on
  // the boundary; with the flag off the hole is ignored.
  EXPECT_EQ(PolygonContainsPoint(sq, {5, 5, 0}, true, 3), -1);
  EXPECT_EQ(PolygonContainsPoint(sq, {5, 5, 0}, false, 3), 1);
  EXPECT_EQ(PolygonContainsPoint(sq, {4, 5, 0}, true, 3), 0);
  EXPECT_EQ(PolygonContainsPoint(sq, {2, 2, 0}, true, 3), 1);

  TVec3 hit;
  EXPECT_TRUE(SegmentHitsPolygon(sq, {2, 2, -5}, {2, 2, 5}, 0, hit));
  EXPECT_FLOAT_EQ(hit.z, 0);
  EXPECT_FALSE(SegmentHitsPolygon(sq, {5, 5, -5}, {5, 5, 5}, 0, hit));  // through the hole
  EXPECT_FALSE(SegmentHitsPolygon(sq, {2, 2, 1}, {2, 2, 5}, 0, hit));   // stops short
  // The same two points as above, but the line runs on past its ends and reaches z = 0.
  EXPECT_TRUE(LineHitsPolygon(sq, {2, 2, 1}, {2, 2, 5}, 0, hit));

  TEntRec small = Face(VXEntPly, {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}});
  EXPECT_TRUE(PolygonOnPolygon(sq, small, 0.01f, 1e-4f));
  // Parallel and inside in plan, but 1 unit above, far over the 0.01 distance allowed.
  TEntRec lifted = Face(VXEntPly, {{1, 1, 1}, {3, 1, 1}, {3, 3, 1}});
  EXPECT_FALSE(PolygonOnPolygon(sq, lifted, 0.01f, 1e-4f));
}

}  // namespace
