// Crossings of closed polyline outlines: insertion into both lists, tags,
// reversal, classification, containment, and the clamp of a polyline into a
// wall's thickness, on polylines of a drawing made in the test.
#include "kernel/geometry/plinecross.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/tests/open_drawing.h"
#include "kernel/geometry/tests/pline_support.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallents.h"
#include "testing/packed.h"

namespace {

void ExpectPointNear(const TVec3& p, float x, float y) {
  EXPECT_NEAR(p.x, x, 1e-2) << p.y;
  EXPECT_NEAR(p.y, y, 1e-2) << p.x;
}

class PlineCrossTest : public OpenDrawingTest {
 protected:
  // A closed polyline of straight vertices (bulges per vertex when given).
  TEntRec Pline(const std::vector<TVec3>& pts, const std::vector<float>& bulges = {}) {
    return AddClosedPline(pts, bulges);
  }
  static TEntRec Square(PlineCrossTest& t, float x0, float y0, float s) {
    return t.Pline({{x0, y0, 0}, {x0 + s, y0, 0}, {x0 + s, y0 + s, 0}, {x0, y0 + s, 0}});
  }
  std::vector<TPolyvertRec> Verts(const TEntRec& pl) {
    std::vector<TPolyvertRec> out;
    TPolyvertRec v;
    for (TLglAddr a = pl.pln.firstVert; !IsNil(a) && out.size() < 100 &&
                                        PolyvertGetFrom(v, a, pl.pln.firstVert, pl.file);
         a = v.next)
      out.push_back(v);
    return out;
  }
};

TEST_F(PlineCrossTest, OverlappingSquaresCrossTwiceAndClassify) {
  TEntRec a = Square(*this, 0, 0, 100), b = Square(*this, 50, 50, 100);
  ASSERT_EQ(PlineTagCrossings(a, b), 1);
  ASSERT_TRUE(EntGet(a, a.own) && EntGet(b, b.own));
  auto va = Verts(a), vb = Verts(b);
  EXPECT_EQ(va.size(), 6u);
  EXPECT_EQ(vb.size(), 6u);
  std::vector<int16_t> tags;
  for (const auto& v : va)
    if (v.tag != 0) tags.push_back(v.tag);
  ASSERT_EQ(tags.size(), 2u);
  PlineClassifyCrossings(a, b);
  va = Verts(a);
  int enters = 0, leaves = 0;
  for (const auto& v : va) {
    if (v.tag > 0) {
      ++enters;
      ExpectPointNear(v.point, 100, 50);  // A enters B going up its right side
    }
    if (v.tag < 0) ++leaves;
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(leaves, 1);
  // Partners carry the opposite sign.
  for (const auto& v : va) {
    if (v.tag == 0) continue;
    TPolyvertRec w;
    ASSERT_TRUE(PolyvertFindTag(w, v.tag, b.pln.firstVert, b.file));
    EXPECT_EQ(w.tag, -v.tag);
  }
}

TEST_F(PlineCrossTest, TouchingAtAVertexIsVoidAndCrossingAtAVertexTagsIt) {
  // Two squares meeting at one corner only.
  TEntRec a = Square(*this, 0, 0, 100), b = Square(*this, 100, 100, 100);
  PlineTagCrossings(a, b);
  ASSERT_TRUE(EntGet(a, a.own) && EntGet(b, b.own));
  PlineClassifyCrossings(a, b);
  for (const auto& v : Verts(a)) EXPECT_EQ(v.tag, 0);
  int16_t rel = -1;
  EXPECT_FALSE(PlineContainment(a, b, rel));
  EXPECT_EQ(rel, 0);
  // B's edge runs through A's corner (100, 0): the corner is tagged, not doubled.
  TEntRec c = Square(*this, 0, 0, 100), d = Pline({{50, -50, 0}, {150, 50, 0}, {150, -50, 0}});
  PlineTagCrossings(c, d);
  ASSERT_TRUE(EntGet(c, c.own));
  const auto vc = Verts(c);
  ASSERT_EQ(vc.size(), 4u);
  EXPECT_NE(vc[1].tag, 0);
  ExpectPointNear(vc[1].point, 100, 0);
}

TEST_F(PlineCrossTest, ContainmentAndDegenerateLists) {
  TEntRec outer = Square(*this, 0, 0, 100), inner = Square(*this, 20, 20, 10), far = Square(*this, 500, 0, 10);
  int16_t rel = 0;
  EXPECT_TRUE(PlineContainment(inner, outer, rel));
  EXPECT_EQ(rel, 1);
  EXPECT_TRUE(PlineContainment(outer, inner, rel));
  EXPECT_EQ(rel, 2);
  EXPECT_FALSE(PlineContainment(far, outer, rel));
  TEntRec one = Pline({{10, 10, 0}}), two = Pline({{50, 50, 0}});
  EXPECT_EQ(PlineTagCrossings(one, two), 1);
  ASSERT_TRUE(EntGet(one, one.own));
  EXPECT_EQ(Verts(one).size(), 1u);
}

TEST_F(PlineCrossTest, ReversalKeepsTheShapeAndMakesItCounterClockwise) {
  // Clockwise, with an arc on its first segment.
  TEntRec a = Pline({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}}, {0.3f});
  float before = 0, after = 0;
  ASSERT_TRUE(PlineArea(a, before, false));
  ASSERT_LT(before, 0);
  ASSERT_TRUE(PlineMakeCCW(a));
  ASSERT_TRUE(EntGet(a, a.own));
  ASSERT_TRUE(PlineArea(a, after, false));
  EXPECT_NEAR(after, -before, 1e-2);
  // The arc now sits on the segment from (0, 100) back to (0, 0) with the bulge negated.
  bool found = false;
  for (const auto& v : Verts(a))
    if (PolyvertIsArc(v)) {
      found = true;
      ExpectPointNear(v.point, 0, 100);
      EXPECT_FLOAT_EQ(v.bulge, -0.3f);
    }
  EXPECT_TRUE(found);
}

TEST_F(PlineCrossTest, ArcsCrossingTwiceAreSplitInOrder) {
  // A half-disc (arc on top) and a square whose top edge cuts the arc twice.
  TEntRec a = Pline({{0, 0, 0}, {200, 0, 0}}, {0, 1});
  TEntRec b = Square(*this, 50, 50, 100);
  ASSERT_EQ(PlineTagCrossings(a, b), 1);
  ASSERT_TRUE(EntGet(a, a.own));
  const auto va = Verts(a);
  ASSERT_EQ(va.size(), 4u);  // the arc split twice
  int arcs = 0;
  for (const auto& v : va) arcs += PolyvertIsArc(v) ? 1 : 0;
  EXPECT_EQ(arcs, 3);
  // In order along the arc (it runs from (200, 0) round over the top to (0, 0)).
  EXPECT_GT(Val(va[2].point.x), Val(va[3].point.x));
}

TEST_F(PlineCrossTest, ClampIntoAWallFollowsTheWallSides) {
  TWaCo W;
  WaCoInit(W);
  WaCoSetLine(W, TVec3{0, 0, 0}, TVec3{1000, 0, 0});
  W.Width = 200;
  TEntRec p = Pline({{100, -300, 0}, {300, -300, 0}, {300, 300, 0}, {100, 300, 0}});
  PlineClampToWall(p, W);
  const auto v = Verts(p);
  EXPECT_EQ(v.size(), 8u);  // four crossings inserted
  for (const auto& q : v) EXPECT_LE(std::fabs(q.point.y), 100 + 1e-3);
}

}  // namespace
