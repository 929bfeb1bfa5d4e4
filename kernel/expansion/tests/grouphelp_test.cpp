// Circle-line crossings, the nearest of four points, angle wrapping and the
// group and selection-set helpers on a real open drawing.

#include "kernel/expansion/grouphelp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/dbports.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/tests/expansion_test_util.h"

namespace {


// Checks the geometry helpers on hand-made records and the group and set helpers on entities
// stored in an open drawing. Circle and Segment build records that never enter the drawing, which
// is enough for the intersection and nearest-point tests. The group tests add lines whose x tells
// them apart, run a helper and then list a layer to see what was copied or deleted. The working
// layer is global state, so the fixture clears it after a test.
TEntRec Circle(TVec3 c, float r) {
  TEntRec e = Ent(VXEntCrc);
  e.arc.Center = c;
  e.arc.Radius = r;
  return e;
}
TEntRec Segment(TVec3 a, TVec3 b) {
  TEntRec e = Ent(VXEntLin);
  e.lin.pt1 = a;
  e.lin.pt2 = b;
  return e;
}

// The angles are those of the points seen from the centre: (10, 0) has 0 and (-10, 0) has pi, so
// x1 is the point at x = 10 whichever way the segment runs.
TEST(CircleLine, ThroughTheCentreGivesTwoPointsSortedByAngle) {
  TVec3 x1, x2;
  float a1, a2;
  ASSERT_EQ(CircleLineIntersect(Circle({0, 0, 0}, 10), Segment({-20, 0, 0}, {20, 0, 0}), x1, a1, a2, x2), 1);
  EXPECT_NEAR(x1.x, 10, 1e-4);
  EXPECT_NEAR(x2.x, -10, 1e-4);
  EXPECT_NEAR(a1, 0, 1e-5);
  EXPECT_NEAR(a2, std::numbers::pi_v<float>, 1e-5);
  // Given the other way round, the same order.
  ASSERT_EQ(CircleLineIntersect(Circle({0, 0, 0}, 10), Segment({20, 0, 0}, {-20, 0, 0}), x1, a1, a2, x2), 1);
  EXPECT_NEAR(x1.x, 10, 1e-4);
}

TEST(CircleLine, TangentsMissesAndDegenerateInputGiveNothing) {
  TVec3 x1, x2;
  float a1, a2;
  EXPECT_EQ(CircleLineIntersect(Circle({0, 0, 0}, 10), Segment({-20, 10, 0}, {20, 10, 0}), x1, a1, a2, x2), 0);
  EXPECT_EQ(CircleLineIntersect(Circle({0, 0, 0}, 10), Segment({-20, 12, 0}, {20, 12, 0}), x1, a1, a2, x2), 0);
  // The line through these points does cut the circle; the result is 0 because the segment is only
  // 0.01 long.
  EXPECT_EQ(CircleLineIntersect(Circle({0, 0, 0}, 10), Segment({1, 1, 0}, {1.01f, 1, 0}), x1, a1, a2, x2), 0);
  // Likewise the line passes through the centre, and it is the tiny radius that is refused.
  EXPECT_EQ(CircleLineIntersect(Circle({0, 0, 0}, 0.001f), Segment({-1, 0, 0}, {1, 0, 0}), x1, a1, a2, x2), 0);
}

TEST(NearestOfFour, EarlierWinsOnEqualDistances) {
  TEntRec arc = Circle({0, 0, 0}, 10);
  // Circle and arc share the arc fields, so changing the kind and adding two angles is enough.
  arc.kind = VXEntArc;
  arc.arc.Startang = 0;        // (10, 0)
  arc.arc.Endang = std::numbers::pi_v<float> / 2;    // (0, 10)
  int16_t i = 0;
  // The candidates are numbered 1 arc start, 2 arc end, then 3 and 4 for the two points passed.
  // Here (9, 1) lies nearest to the start at (10, 0).
  NearestOfFour(arc, {-10, 0, 0}, {0, -10, 0}, i, {9, 1, 0});
  EXPECT_EQ(i, 1);
  NearestOfFour(arc, {-10, 0, 0}, {0, -10, 0}, i, {1, 9, 0});
  EXPECT_EQ(i, 2);
  NearestOfFour(arc, {-10, 0, 0}, {0, -10, 0}, i, {0, -12, 0});
  EXPECT_EQ(i, 4);
  NearestOfFour(arc, {10, 0, 0}, {0, -10, 0}, i, {10, 0, 0});  // 1 and 3 coincide
  EXPECT_EQ(i, 1);
}

// The angle is moved by whole turns into the turn that begins at the third argument, but only if
// that lies below the second. So 20 with start 1 loses three turns and becomes about 1.15, while 7
// with 1 and 2 stays as it is.
TEST(AngleWrap, OnlyWhenBIsBelowA) {
  float a = -std::numbers::pi_v<float> / 2;
  EXPECT_TRUE(AngleWrapFrom(a, 2 * std::numbers::pi_v<float>, 0));
  EXPECT_NEAR(a, 3 * std::numbers::pi_v<float> / 2, 1e-5);
  a = 7.0f;
  EXPECT_FALSE(AngleWrapFrom(a, 1, 2));
  EXPECT_EQ(a, 7.0f);
  a = 20.0f;
  EXPECT_TRUE(AngleWrapFrom(a, 5, 1));
  EXPECT_GE(a, 1.0f);
  EXPECT_LT(a, 1.0f + 2 * std::numbers::pi_v<float>);
}

class GroupHelpTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("GROUPS"), 0);
    ExpandPortSet(nullptr);
    EntStoreSet(nullptr);
  }
  void TearDown() override {
    // Cleared while the drawing is still open, so that no later test inherits a layer address from
    // this one.
    SetWorkLayer(kNilAddr);
    DrawingDbTest::TearDown();
  }
};

TEST_F(GroupHelpTest, CopiesAGroupOntoTheWorkingLayerOnce) {
  const TLglAddr other = NewLayer("OTHER");
  const TLglAddr work = NewLayer("WORK");
  SetWorkLayer(work);
  // A group of three lines on another layer, then a single line.
  TEntRec a = AddLine(other, 0), b = AddLine(other, 1), c = AddLine(other, 2);
  ASSERT_TRUE(EntGet(c, c.own));
  // Closes the group at the third line, so the fourth falls outside it and must not be copied.
  ASSERT_TRUE(EntEndGroup(c));
  AddLine(other, 3);
  // Starts from the middle member: the helper has to find the whole group, not just what follows.
  ASSERT_TRUE(EntGet(b, b.own));
  EXPECT_TRUE(GroupCopyToLayer(3, b));
  std::vector<TEntRec> copies = Entities(work);
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_TRUE(copies.back().last);
  for (size_t i = 0; i < copies.size(); ++i) {
    EXPECT_EQ(copies[i].lin.pt1.x, float(i));
    TAtrRec atr;
    ASSERT_TRUE(AtrGet(copies[i].firstAtr, atr)) << i;
    // The attribute of kind 6 records the layer the original lies on.
    EXPECT_EQ(atr.kind, 6);
    EXPECT_TRUE(LglAddrEqual(atr.addr, other));
  }
  // The members are in the set now: a second call copies nothing more.
  ASSERT_TRUE(EntGet(a, a.own));
  GroupCopyToLayer(3, a);
  EXPECT_EQ(Entities(work).size(), 3u);
}

TEST_F(GroupHelpTest, WithoutAWorkingLayerCopiesStayOnTheCurrentLayer) {
  const TLglAddr cur = CurLayer();
  TEntRec a = AddLine(cur, 0);
  ASSERT_TRUE(EntGet(a, a.own) && EntEndGroup(a));
  ASSERT_TRUE(EntGet(a, a.own));
  EXPECT_TRUE(GroupCopyToLayer(1, a));
  const std::vector<TEntRec> all = Entities(cur);
  // The original and its copy, both on the one layer.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(IsNil(all[1].firstAtr));  // the original lies on the current layer
}

TEST_F(GroupHelpTest, EraseAllDeletesEveryMemberAndEmptiesTheSet) {
  const TLglAddr layer = CurLayer();
  TEntRec a = AddLine(layer, 0), b = AddLine(layer, 1);
  AddLine(layer, 2);
  ASSERT_TRUE(EntGet(a, a.own) && SelSetAdd(5, a));
  ASSERT_TRUE(EntGet(b, b.own) && SelSetAdd(5, b));
  SetEraseAll(5);
  std::vector<TEntRec> left = Entities(layer);
  // Only the line at x = 2 was never put in set 5.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].lin.pt1.x, 2.0f);
  EXPECT_EQ(SelSetCount(5), 0);
}

}  // namespace
