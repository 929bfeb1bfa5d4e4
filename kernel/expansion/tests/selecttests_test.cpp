// Point-in-polygon, the pick test procedures and the entity selection
// tests: window, polygon, circle, ellipse ends and the nearest segment.

#include "kernel/expansion/pick/selecttests.h"

#include <gtest/gtest.h>

#include <vector>

#include "kernel/database/entgeom.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/pick/picktests.h"
#include "kernel/expansion/tests/expansion_test_util.h"

namespace {

// One outline with a probe point and the class expected for it: 1 inside, 0 on an edge, -1
// outside.
struct PipCase {
  const char* name;
  std::vector<TVec3> poly;
  TVec3 p;
  int16_t want;
};

class PointInPolygonTable : public testing::TestWithParam<PipCase> {};

// PointInPolygon takes the outline's bounding box from its caller, so the test works it out from
// the vertices first.
TEST_P(PointInPolygonTable, Classifies) {
  const PipCase& c = GetParam();
  // The box starts inside out, so the first vertex sets both corners whatever its coordinates; z
  // stays 0 and takes no part.
  TVec3 mn{1e9f, 1e9f, 0}, mx{-1e9f, -1e9f, 0};
  for (const TVec3& q : c.poly) {
    mn.x = std::fmin(mn.x, q.x), mn.y = std::fmin(mn.y, q.y);
    mx.x = std::fmax(mx.x, q.x), mx.y = std::fmax(mx.y, q.y);
  }
  EXPECT_EQ(PointInPolygon(c.p, c.poly.data(), int16_t(c.poly.size()), mn, mx), c.want);
}

// The last vertex does not repeat the first: the edge from (0, 10) back to (0, 0) is implied.
const std::vector<TVec3> kSquare{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

// The box is tested before the edges: (0, 5) lies on the square's left edge, yet gives -1 because
// it is on the box border. A 0 therefore needs an edge within the box, such as the notch side from
// (14, 10) to (12, 5), whose middle is (13, 7.5). At y = 8 the notch is open from x = 10.8 to
// 13.2, so (12, 8) is outside although the box contains it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointInPolygonTable,
    testing::Values(
        PipCase{"Inside", kSquare, {5, 5, 0}, 1},
        PipCase{"JustInsideAnEdge", kSquare, {5, 0.0001f, 0}, 1},
        PipCase{"OnAnEdge",
                {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {14, 10, 0}, {12, 5, 0}, {10, 10, 0}, {0, 10, 0}},
                {13, 7.5f, 0}, 0},
        PipCase{"OutsideTheBox", kSquare, {15, 5, 0}, -1},
        PipCase{"OnTheBoxBorder", kSquare, {0, 5, 0}, -1},
        // The ray runs through a vertex where the outline passes from below
        // the ray to above it: one crossing.
        PipCase{"ThroughAVertexCountsOnce", {{0, 0, 0}, {20, 0, 0}, {20, 5, 0}, {20, 10, 0}, {0, 10, 0}},
                {2, 5, 0}, 1},
        // The ray only touches a vertex (both neighbours above): no crossing.
        PipCase{"TouchingAVertexCountsNot",
                {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {14, 10, 0}, {12, 5, 0}, {10, 10, 0}, {0, 10, 0}},
                {2, 5, 0}, 1},
        PipCase{"InTheNotchOfAConcaveOutline",
                {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {14, 10, 0}, {12, 5, 0}, {10, 10, 0}, {0, 10, 0}},
                {12, 8, 0}, -1}),
    [](const testing::TestParamInfo<PipCase>& i) { return std::string(i.param.name); });

TEntRec Line(TVec3 a, TVec3 b) {
  TEntRec e = Ent(VXEntLin);
  e.lin.pt1 = a;
  e.lin.pt2 = b;
  return e;
}

// The last argument decides about entities that cross the border: false demands that they lie
// wholly inside, true accepts them as well.
TEST(SelectTests, WindowUsesTheBoxOfALineAndCrossingTheBorder) {
  TEntRec in = Line({2, 2, 0}, {8, 8, 0});
  TEntRec touching = Line({0, 2, 0}, {8, 8, 0});
  TEntRec across = Line({5, 5, 0}, {15, 5, 0});
  TEntRec apart = Line({20, 20, 0}, {30, 30, 0});
  // Corners in either order.
  EXPECT_TRUE(EntInWindow(in, {10, 10, 0}, {0, 0, 0}, false, false));
  // An end exactly on the border, here x = 0, does not count as inside.
  EXPECT_FALSE(EntInWindow(touching, {0, 0, 0}, {10, 10, 0}, false, false));
  EXPECT_FALSE(EntInWindow(across, {0, 0, 0}, {10, 10, 0}, false, false));
  EXPECT_TRUE(EntInWindow(across, {0, 0, 0}, {10, 10, 0}, false, true));
  EXPECT_FALSE(EntInWindow(apart, {0, 0, 0}, {10, 10, 0}, false, true));
  // A line passing through the window with both ends outside.
  TEntRec through = Line({-5, 5, 0}, {15, 5, 0});
  EXPECT_TRUE(EntInWindow(through, {0, 0, 0}, {10, 10, 0}, false, true));
  EXPECT_TRUE(EntCrossesWindow(through, {0, 0, 0}, {10, 10, 0}));
}

TEST(SelectTests, PolygonRejectsALineAcrossAConcaveNotch) {
  // A U: two arms joined at the bottom.
  const std::vector<TVec3> u{{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {20, 30, 0},
                             {20, 10, 0}, {10, 10, 0}, {10, 30, 0}, {0, 30, 0}};
  // The U's bounding box, written out by hand; it must be changed together with the vertices
  // above.
  const TVec3 mn{0, 0, 0}, mx{30, 30, 0};
  TEntRec bridge = Line({5, 20, 0}, {25, 20, 0});  // ends in both arms, crosses the notch
  TEntRec inArm = Line({2, 15, 0}, {8, 25, 0});
  TEntRec outside = Line({40, 5, 0}, {50, 5, 0});
  TEntRec entering = Line({15, 5, 0}, {40, 5, 0});
  const int16_t n = int16_t(u.size());
  // Testing the end points alone would accept this line: both are inside, but between x = 10 and x
  // = 20 it runs through the open notch.
  EXPECT_FALSE(EntInPolygon(bridge, u.data(), n, mn, mx, false));
  EXPECT_TRUE(EntInPolygon(bridge, u.data(), n, mn, mx, true));
  EXPECT_TRUE(EntInPolygon(inArm, u.data(), n, mn, mx, false));
  EXPECT_FALSE(EntInPolygon(outside, u.data(), n, mn, mx, true));
  EXPECT_FALSE(EntInPolygon(entering, u.data(), n, mn, mx, false));
  EXPECT_TRUE(EntInPolygon(entering, u.data(), n, mn, mx, true));
  // A polygon entity crossing the U's edge.
  TEntRec sq = Poly(VXEntPly, {{25, 5, 0}, {35, 5, 0}, {35, 8, 0}, {25, 8, 0}});
  // The square spans x = 25 to 35 and so straddles the U's right side at x = 30.
  EXPECT_TRUE(EntCrossesPolygon(sq, u.data(), n));
  EXPECT_FALSE(EntInPolygon(sq, u.data(), n, mn, mx, false));
}

TEST(SelectTests, CircleNeedsEveryPointAndAtLeastOne) {
  TEntRec l = Line({0, 0, 0}, {3, 4, 0});
  EXPECT_TRUE(EntInCircle(l, {0, 0, 0}, 5));
  EXPECT_FALSE(EntInCircle(l, {0, 0, 0}, 4.9f));
  // With no points to fail the test, "every point is inside" would hold for any circle; at least
  // one point is required so that such an entity is not selected.
  TEntRec none = Ent(VXEntDimLink);  // no characteristic points
  EXPECT_FALSE(EntInCircle(none, {0, 0, 0}, 1e6f));
}

// The ends are centre plus radius along the turned axes: at angle 0 x is 1 + 4 = 5, at half a turn
// 1 - 4 = -3. The expected points have z 0 although the centre is at 7.
TEST(SelectTests, EllipseEndPoints) {
  TEntRec e = Ent(VXEntEll);
  e.ell.cent = {1, 1, 7};
  e.ell.rads = {4, 2, 0};
  e.ell.ang1 = 0;
  e.ell.ang2 = 3.14159265f;
  e.ell.ang3 = 0;
  TVec3 s, t;
  ASSERT_TRUE(EllipseEndPoints(e, s, t));
  EXPECT_TRUE(Near(s, {5, 1, 0}));
  EXPECT_TRUE(Near(t, {-3, 1, 0}, 1e-3f));
  // ang3 turns the whole ellipse, so the start offset (4, 0) becomes (0, 4) and the start moves to
  // (1, 5).
  e.ell.ang3 = 3.14159265f / 2;  // turned a quarter
  ASSERT_TRUE(EllipseEndPoints(e, s, t));
  EXPECT_TRUE(Near(s, {1, 5, 0}, 1e-3f));
  // A full sweep has no ends to report, and the function returns false.
  e.ell.ang2 = 6.2831853f;  // full
  EXPECT_FALSE(EllipseEndPoints(e, s, t));
  e.ell.ang2 = 1;
  e.ell.rads.y = 0;  // degenerate
  EXPECT_FALSE(EllipseEndPoints(e, s, t));
}

// The caller carries best, A, B and first from entity to entity. While first is true nothing has
// been measured and best has no meaning; best is a squared distance, here 2 * 2 = 4 to the side at
// x = 10.
TEST(SelectTests, NearestSegmentOfAnEntity) {
  TEntRec sq = Poly(VXEntPly, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  float best = 0;
  bool first = true;
  TVec3 A, B;
  EntNearestSegment(sq, {12, 5, 0}, best, A, B, first);
  ASSERT_FALSE(first);
  EXPECT_NEAR(best, 4.0f, 1e-4);
  EXPECT_EQ(A.x, 10.0f);
  EXPECT_EQ(B.x, 10.0f);
  // A farther entity does not replace it.
  TEntRec far = Line({50, 0, 0}, {50, 10, 0});
  // This line is 38 away, 1444 squared, so the 4 and its segment stay.
  EntNearestSegment(far, {12, 5, 0}, best, A, B, first);
  EXPECT_EQ(A.x, 10.0f);
}

// SelectTestsInstall changes settings that outlast the test; the two calls with nullptr at the end
// keep them from reaching later tests.
TEST(SelectTests, PicksMeasureTheExpansionAndLeavePointsToTheOutlines) {
  SelectTestsInstall();
  // A polygon picked from its middle: its nearest drawn edge, 5 away.
  TEntRec sq = Poly(VXEntPly, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  // Distances are squared: 5 to the nearest side gives 25, and 3 above the top edge gives 9.
  EXPECT_NEAR(EntDistSq2D({5, 5, 0}, sq), 25.0f, 1e-3f);
  EXPECT_NEAR(EntDistSq2D({5, 13, 0}, sq), 9.0f, 1e-3f);
  // A point mark has no segment: the outline measures it.
  TEntRec mark = Ent(VXEntMrk);
  mark.mrk.mrkpnt = {3, 4, 0};
  TEntOutline o;
  EntPlanOutline(mark, o);
  EXPECT_EQ(EntDistSq2D({0, 0, 0}, mark), OutlineDistSq(o, {0, 0, 0}));
  ScanSetPickDistance(nullptr);
  ScanSetAreaTest(nullptr);
}

// The probe lies on the first segment, which would win with distance 0 if its length were not
// checked. The record stays empty until the segment of length 4 arrives, 5 away.
TEST(PickTests, ShortSegmentsNeverBecomeNearest) {
  TDrawOpts o;
  DrawOptsInitSelect(o);
  o.pixelX = 1;
  TNearSegRec r;
  r.probe = {1, 0, 0};
  o.sink = &r;
  TLineAttr pen{};
  PickNearestSegment(o, {0, 0, 0}, {2, 0, 0}, 1, pen, Unit());  // 2 < 3 pixels
  EXPECT_TRUE(r.empty);
  PickNearestSegment(o, {0, 5, 0}, {4, 5, 0}, 1, pen, Unit());
  EXPECT_FALSE(r.empty);
  EXPECT_NEAR(r.best, 25.0f, 1e-4);
}

// In the every-point mode the result starts at 1 and one point outside clears it. An entity that
// yields no points would leave that 1 standing, so seen records whether a point was tested at all.
TEST(PickTests, BorderPointsAreOutsideAndUnseenRecordsStayUnseen) {
  TDrawOpts o;
  DrawOptsInitSelect(o);
  TAreaTestRec r;
  r.min = {0, 0, 0};
  r.max = {10, 10, 0};
  r.mode = r.result = 1;
  o.sink = &r;
  EXPECT_FALSE(r.seen);
  PickPointInArea(o, {5, 5, 0}, Unit(), 1);
  EXPECT_TRUE(r.result && r.seen);
  // x = 10 equals the area's maximum, and a point on the border counts as outside.
  PickPointInArea(o, {10, 5, 0}, Unit(), 1);
  EXPECT_FALSE(r.result);
  // Any-point mode turns true at the first point inside.
  TAreaTestRec any;
  any.min = {0, 0, 0};
  any.max = {10, 10, 0};
  o.sink = &any;
  PickPointInArea(o, {20, 5, 0}, Unit(), 1);
  EXPECT_FALSE(any.result);
  PickPointInArea(o, {5, 5, 0}, Unit(), 1);
  EXPECT_TRUE(any.result);
}

}  // namespace
