// Auxiliary geometry of the picture commands.

#include <gtest/gtest.h>

#include "kernel/expansion/auxgeom.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/tests/fake_store.h"

namespace {

// Calls that add auxiliary points, lines, outlines, arcs, slabs and symbols run against an
// in-memory store and are judged by what it recorded: entities, draw calls, set entries, group
// ends and messages. The fixture installs the store with one layer made current, and the tests
// read entities back by kind or by walking that layer from its first entity. Counts are running
// totals within a test, so each expectation includes what earlier calls added. The plain TEST
// cases check arc validity and frame mathematics and need no store.
struct AuxTest : ::testing::Test {
  TFakeStore s;
  TLglAddr layer;
  void SetUp() override {
    EntStoreSet(&s);
    layer = s.AddLayer("PHOTO   ");
    s.current = layer;
  }
  // The store is a member that dies with the fixture, so its pointer must be taken out. The
  // switches outlive a test as well, and a bandJustify or arcDivision left behind would change the
  // next one.
  void TearDown() override {
    EntStoreSet(nullptr);
    ExpandSwitches() = TExpandSwitches{};
  }
  int Count(int16_t kind) {
    int n = 0;
    for (const auto& [k, e] : s.ents) n += e.kind == kind;
    return n;
  }
  // Points lie on the parabola y = x * x, so no three are collinear. The invalid index counts from
  // 0 while the calls number points from 1: Row(5, 2) makes point 3 invalid, and -1 leaves all of
  // them valid.
  TPointRow Row(int points, int invalid = -1) {
    TPointRow r{};
    for (int i = 0; i < points; ++i) {
      r.pts[i] = TVec3{float(i), float(i * i), 0};
      r.valid[i] = i != invalid;
    }
    return r;
  }
};

TEST_F(AuxTest, PointsAreAddedDrawnAndPutIntoTheSet) {
  AuxPointAdd(TVec3{1, 2, 3}, layer, 4, 7);
  AuxPointAddNoSet(TVec3{5, 5, 5}, layer, 2);
  ASSERT_EQ(Count(VXEntMrk), 2);
  EXPECT_EQ(s.drawn.size(), 2u);
  EXPECT_EQ(s.drawn[0].color, 4);
  ASSERT_EQ(s.sets.size(), 1u);
  EXPECT_EQ(s.sets[0].second, 7);
  // From here the store refuses to add, and the refusal must be reported exactly once.
  s.failAdd = true;
  AuxPointAdd(TVec3{0, 0, 0}, layer, 1, 0);
  EXPECT_EQ(s.addFailedReports, 1);
}

TEST_F(AuxTest, PointDeletionMatchesExactlyAndHonoursTheSetTest) {
  AuxPointAdd(TVec3{1, 1, 1}, layer, 1, -1);
  // As a float this is the next value above 1, so a comparison with even the smallest tolerance
  // would take it for the point at 1.
  AuxPointAdd(TVec3{1, 1, 1.0000001f}, layer, 1, -1);
  AuxPointAdd(TVec3{1, 1, 1}, layer, 1, -1);
  // Put the last into set 3.
  s.ents[TFakeStore::K(s.layers[TFakeStore::K(layer)].lastEnt)].ss = 1 << 3;
  EXPECT_TRUE(AuxPointExistsAt(TVec3{1, 1, 1}, layer, 3));
  // This literal rounds to the second float above 1 and therefore equals none of the stored
  // points.
  EXPECT_FALSE(AuxPointExistsAt(TVec3{1, 1, 1.0000002f}, layer, kAuxAllSets));
  // Three points are stored and two match by position, but only the last is in set 3, so two
  // remain.
  AuxPointsDeleteAt(TVec3{1, 1, 1}, layer, 3);
  EXPECT_EQ(Count(VXEntMrk), 2);
  AuxPointsDeleteAt(TVec3{1, 1, 1}, layer, kAuxAllSets);
  EXPECT_EQ(Count(VXEntMrk), 1);  // only the one 1e-7 away is left
}

TEST_F(AuxTest, LinesAndTheirDeletion) {
  // A first argument of 1 makes a plan line (VXEntLin) and 0 a 3D line (VXEntLn3), which gives the
  // counts of 2 and 1 below.
  AuxLineAdd(1, TVec3{0, 0, 0}, TVec3{1, 0, 0}, layer, -1);
  AuxLineAddNoSet(0, TVec3{0, 0, 0}, TVec3{1, 1, 1}, layer);
  TEntRec rec;
  AuxLineAddRec(1, TVec3{2, 0, 0}, TVec3{3, 0, 0}, layer, 2, rec);
  EXPECT_EQ(rec.kind, VXEntLin);
  // The record comes back with its address filled in, so a caller can go on working with the
  // stored line.
  EXPECT_FALSE(IsNil(rec.own));
  EXPECT_EQ(Count(VXEntLin), 2);
  EXPECT_EQ(Count(VXEntLn3), 1);
  AuxLinesDelete(layer, 2);
  EXPECT_EQ(Count(VXEntLin), 1);
  AuxLinesDelete(layer, kAuxAllSets);
  EXPECT_EQ(Count(VXEntLin) + Count(VXEntLn3), 0);
}

TEST_F(AuxTest, ColumnsAndPairs) {
  const TPointRow rows[3] = {Row(4), Row(4, 1), Row(4)};
  // Column c joins point c - 1 to point c in each row, so column 1 has no predecessor to start
  // from.
  AuxLinesAddColumn(3, 1, rows, -1);
  EXPECT_EQ(Count(VXEntLin), 0);  // column 1 adds nothing
  AuxLinesAddColumn(3, 2, rows, -1);
  EXPECT_EQ(Count(VXEntLin), 2);  // the row with point 2 invalid is left out
  AuxPointsAddColumn(TVec3{9, 9, 9}, 3, 2, rows);
  EXPECT_EQ(Count(VXEntMrk), 3);
  AuxLinesAddPairs(3, rows, TVec3{0, 0, 0}, TVec3{0, 0, 5});
  EXPECT_EQ(Count(VXEntLn3), 1);
  EXPECT_EQ(Count(VXEntLin), 4);
  EXPECT_EQ(s.groupEnds, 2);
}

TEST_F(AuxTest, RowsOutlineUsesPolygonsOrValidNeighbours) {
  const TPointRow rows[2] = {Row(5), Row(5, 2)};
  // The count passed is one more than the number of the last point: 6 for points 1 to 5. The row
  // without gaps becomes a polygon, the other one separate lines.
  AuxRowsOutline(2, 6, rows);
  EXPECT_EQ(Count(VXEntPly), 1);
  // Points 1..5 with point 3 invalid: lines 1-2, 4-5 and the closing 5-1.
  EXPECT_EQ(Count(VXEntLin), 3);
}

TEST_F(AuxTest, OutlineModes) {
  const TPointRow rows[1] = {Row(5)};
  // The last point repeats the first, so five entries describe a square of four corners.
  const TVec3 pts[5] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
  EXPECT_EQ(AuxOutlineAdd(0, 3, 3, rows, pts), kAuxDone);
  EXPECT_TRUE(s.ents.empty());
  EXPECT_EQ(s.groupEnds, 1);  // the group is ended all the same
  EXPECT_EQ(AuxOutlineAdd(0, 1, 5, rows, pts), kAuxDone);
  EXPECT_EQ(Count(VXEntPly), 2);  // the outline and the row's polygon
  EXPECT_EQ(AuxOutlineAdd(2, 0, 5, rows, pts), kAuxDone);
  EXPECT_EQ(Count(VXEntLn3), 4);
  // Mode 1 needs the picture solver: without one it says so instead of failing hard.
  EXPECT_EQ(AuxOutlineAdd(1, 1, 5, rows, pts), kAuxNoSolver);
  // The call is repeated with only this flag changed, so the different result comes from the
  // solver alone.
  s.solver = true;
  EXPECT_EQ(AuxOutlineAdd(1, 1, 5, rows, pts), kAuxDone);
  EXPECT_EQ(s.solverCalls, 2);
}

TEST_F(AuxTest, OutlineModeThreeRegistersTheRowsForTriangles) {
  TPointRow rows[2] = {Row(5), Row(5, 2)};
  const TVec3 pts[5] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
  // Must run before AuxTriangleRows, which is given no rows and works on those registered here.
  // The missing solver does not prevent the registration.
  EXPECT_EQ(AuxOutlineAdd(3, 2, 5, rows, pts), kAuxNoSolver);
  // Point numbers start at 1. In the second row point 3 is invalid, so edges 2-3 and 3-1 drop out
  // whatever their flags say.
  const int16_t tri[3] = {1, 2, 3};
  const uint8_t flags[3] = {1, 1, 0};
  AuxTriangleRows(tri, flags);
  EXPECT_EQ(Count(VXEntPly), 1);  // the first row has all three points
  EXPECT_EQ(Count(VXEntLin), 1);  // the second: only edge 1-2 is flagged with valid points
}

TEST_F(AuxTest, BandCornersByJustification) {
  // The band is 2 wide and runs along +x: 0 centres it (y from -1 to 1), 1 puts it wholly to the
  // left (0 to 2) and 3 wholly to the right (-2 to 0). The corners go round it: c1 and c2 at the
  // start, c3 beside c2 and c4 beside c1 at the far end.
  struct {
    int16_t just;
    TVec3 c1, c2;
  } const cases[] = {{0, {0, -1, 0}, {0, 1, 0}}, {1, {0, 0, 0}, {0, 2, 0}}, {3, {0, -2, 0}, {0, 0, 0}}};
  for (const auto& c : cases) {
    ExpandSwitches().bandJustify = c.just;
    TVec3 c1, c2, c3, c4;
    BandCorners(TVec3{0, 0, 0}, TVec3{10, 0, 0}, c1, 2, c2, c3, c4);
    EXPECT_TRUE(Near(c1, c.c1)) << c.just;
    EXPECT_TRUE(Near(c2, c.c2)) << c.just;
    EXPECT_TRUE(Near(c3, TVec3{10, c.c2.y, 0})) << c.just;
    EXPECT_TRUE(Near(c4, TVec3{10, c.c1.y, 0})) << c.just;
  }
}

TEST_F(AuxTest, SlabsInTheirModes) {
  const TVec3 pts[5] = {{0, 0, 3}, {10, 0, 3}, {10, 10, 3}, {0, 10, 3}, {0, 0, 3}};
  EXPECT_EQ(AuxSlabAdd(0, 5, 0, 0, TVec3{}, 5, pts), kAuxDone);
  EXPECT_TRUE(s.ents.empty());
  EXPECT_EQ(AuxSlabAdd(0, 6, 0, 0, TVec3{0, 0, 8}, 5, pts), kAuxDone);
  EXPECT_EQ(AuxSlabAdd(0, 60, 1, 4, TVec3{}, 5, pts), kAuxDone);
  // With the solver flag and no solver the slab is still added.
  EXPECT_EQ(AuxSlabAdd(1, 6, 0, 0, TVec3{0, 0, 8}, 5, pts), kAuxNoSolver);
  ASSERT_EQ(Count(VXEntSlb), 3);
  TLglAddr at = s.layers[TFakeStore::K(layer)].firstEnt;
  TEntRec first = s.ents[TFakeStore::K(at)];
  // Five points went in, the last equal to the first, and the slab keeps the four distinct
  // corners.
  EXPECT_EQ(first.ply.npnts, 4);
  EXPECT_EQ(first.ply.slab, 1);
  EXPECT_EQ(first.ply.convex, 0);
  EXPECT_TRUE(Near(first.ply.thick, TVec3{0, 0, 8}));
  TEntRec second = s.ents[TFakeStore::K(first.next)];
  // Width 4 gives half a width of 2, and left of the direction +x is +y, so (0,0,3) moves to
  // (0,2,3).
  EXPECT_TRUE(Near(second.ply.thick, TVec3{0, 2, 3}));  // left edge of the centred band
}

TEST_F(AuxTest, TextOnTheCurrentLayer) {
  // The first byte is the length, followed by the characters without a terminator.
  const unsigned char txt[] = {3, 'a', 'b', 'c'};
  AuxTextAdd(txt, TVec3{1, 2, 0});
  ASSERT_EQ(Count(VXEntTxt), 1);
  const TEntRec& t = s.ents.begin()->second;
  EXPECT_EQ(t.text.txt[0], 3);
  EXPECT_EQ(t.attr, 8);
  EXPECT_EQ(s.groupEnds, 1);
}

TEST(ExpansionAux, Arc3DValid) {
  TEntRec a = Solid(VXEntAr3);
  a.sol.rad = 1;
  a.sol.bang = 0;
  a.sol.eang = 1;
  a.sol.division = 4;
  EXPECT_TRUE(Arc3DValid(a, VXEntAr3));
  EXPECT_FALSE(Arc3DValid(a, VXEntCyl));
  a.sol.division = 3;
  EXPECT_FALSE(Arc3DValid(a, VXEntAr3));
  // Back to an accepted division, so the refusal that follows is due to the empty sweep alone.
  a.sol.division = 8;
  a.sol.eang = 0;
  EXPECT_FALSE(Arc3DValid(a, VXEntAr3));
}

}  // namespace

namespace {

TEST(ExpansionFrames, ArcThroughThreePointsInATiltedPlane) {
  TMat4 tilt;
  MatrixSetRotate(tilt, 0, 0.7f);
  MatrixCatTrans(tilt, 1, 2, 3);
  TVec3 p[3];
  const float ang[3] = {0.3f, 1.1f, 2.5f};
  for (int i = 0; i < 3; ++i) MatrixTransform(TVec3{5 * std::cos(ang[i]), 5 * std::sin(ang[i]), 0}, tilt, p[i]);
  TVec3 c;
  float r, a0, a1;
  TMat4 frame;
  // The argument order is start, end, through point, unlike AuxArcAdd, which takes the through
  // point second.
  ASSERT_TRUE(Arc3From3Points(p[0], p[2], p[1], c, r, frame, a0, a1));
  EXPECT_TRUE(Near(c, TVec3{1, 2, 3}, 1e-3f));
  EXPECT_NEAR(r, 5, 1e-3f);
  // Angles are measured from the start point: 2.5 - 0.3 = 2.2.
  EXPECT_NEAR(a1, 2.2f, 1e-3f);
  TVec3 end;
  MatrixTransform(TVec3{r * std::cos(a1), r * std::sin(a1), 0}, frame, end);
  EXPECT_TRUE(Near(end, p[2], 1e-3f));
  EXPECT_FALSE(Arc3From3Points(TVec3{0, 0, 0}, TVec3{2, 2, 2}, TVec3{1, 1, 1}, c, r, frame, a0, a1));
}

TEST(ExpansionFrames, MatrixCarriesOneFrameOntoTheOther) {
  const TVec3 a[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const TVec3 b[3] = {{5, 5, 5}, {5, 7, 5}, {5, 5, 9}};
  TMat4 m;
  ASSERT_TRUE(MatrixPlaceBy3Points(a, b, m));
  TVec3 q;
  MatrixTransform(TVec3{1, 0, 0}, m, q);
  // Only the directions of b count, not its lengths: b[1] lies 2 away from b[0], yet the unit
  // vector lands 1 away, at y = 6.
  EXPECT_TRUE(Near(q, TVec3{5, 6, 5}));
  MatrixTransform(TVec3{0, 1, 0}, m, q);
  EXPECT_TRUE(Near(q, TVec3{5, 5, 6}));
  const TVec3 bad[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  EXPECT_FALSE(MatrixPlaceBy3Points(bad, b, m));
}

}  // namespace

TEST_F(AuxTest, ArcsInTheirModes) {
  const TVec3 line[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  AuxArcAdd(4, 0, 0, nullptr, line);
  EXPECT_EQ(s.infos, std::vector<int16_t>{2206});
  EXPECT_TRUE(s.ents.empty());
  const TVec3 pts[3] = {{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}};  // start, through, end
  ExpandSwitches().arcDivision = 8;
  AuxArcAdd(4, 0, 0, nullptr, pts);
  ASSERT_EQ(Count(VXEntAr3), 1);
  const TEntRec& arc = s.ents.begin()->second;
  EXPECT_NEAR(arc.sol.rad, 5, 1e-4f);
  EXPECT_NEAR(arc.sol.eang - arc.sol.bang, 3.14159f, 1e-3f);
  ExpandSwitches().arcDivision = 3;  // too few steps: not a valid 3D arc
  AuxArcAdd(4, 0, 0, nullptr, pts);
  EXPECT_EQ(Count(VXEntAr3), 1);
  EXPECT_EQ(s.infos.back(), 5546);
  ExpandSwitches().arcDivision = 8;
  AuxArcAdd(5, 1, 0, nullptr, pts);  // full circle as one polygon, closed
  ASSERT_EQ(Count(VXEntPly), 1);
  for (const auto& [k, e] : s.ents)
    if (e.kind == VXEntPly) {
      // One corner for each of the 8 steps; the closing edge is visible too, which makes 8 edges.
      EXPECT_EQ(e.ply.npnts, 8);
      EXPECT_EQ(VisibleEdges(e), 8);
    }
  // A chain of 3D lines, and its copy onto a picture slot as plan lines.
  TPointRow row{};
  row.pts[0] = TVec3{0, 0, 0};
  row.pts[1] = TVec3{1, 0, 0};
  row.pts[2] = TVec3{0, 1, 0};
  row.valid[0] = row.valid[1] = row.valid[2] = 1;
  // The slot holds the row's three points shifted by 100 in x, which fixes the transformation for
  // the copy.
  s.slots[1] = {{100, 0, 0}, {101, 0, 0}, {100, 1, 0}};
  AuxArcAdd(4, 2, 1, &row, pts);
  // arcDivision counts steps per full circle, so the half circle takes 4 of the 8 steps.
  EXPECT_EQ(Count(VXEntLn3), 4);  // 5 stepped points, open
  EXPECT_EQ(Count(VXEntLin), 4);
}

TEST_F(AuxTest, SymbolPlacedAndRepeatedPerPicture) {
  TAuxSymbolRef ref{};
  ref.name[0] = 4;
  std::memcpy(ref.name + 1, "DOOR", 4);
  ref.frame[0] = TVec3{0, 0, 0};
  ref.frame[1] = TVec3{1, 0, 0};
  ref.frame[2] = TVec3{0, 1, 0};
  ref.mark = 1;
  // Both directions are 10 long, but the matrix checked below keeps a unit x axis, so the symbol
  // is turned and moved, not scaled.
  const TVec3 place[2] = {{20, 10, 0}, {10, 20, 0}};
  TPointRow rows[2] = {};
  // Only row 1 becomes valid, so there is one repeat. Row i goes with slot i + 1, and slot 2 lifts
  // the frame by 5 in z, which shows up as m[12 + 2] of the second symbol.
  for (int i = 0; i < 3; ++i) rows[1].valid[i] = 1;
  rows[1].pts[1] = TVec3{1, 0, 0};
  rows[1].pts[2] = TVec3{0, 1, 0};
  s.slots[2] = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}};
  AuxSymbolPlace(ref, TVec3{10, 10, 0}, place, 2, rows);
  ASSERT_EQ(Count(VXEntSym), 2);
  const TEntRec& first = s.ents[TFakeStore::K(s.layers[TFakeStore::K(layer)].firstEnt)];
  EXPECT_EQ(first.mark, 255);
  EXPECT_EQ(first.sym.symname[0], 4);
  EXPECT_NEAR(first.sym.modmat.m[12], 10, 1e-5f);
  EXPECT_NEAR(first.sym.modmat.m[0], 1, 1e-5f);  // x stays along +x
  const TEntRec& second = s.ents[TFakeStore::K(first.next)];
  EXPECT_NEAR(second.sym.modmat.m[14], 5, 1e-5f);
  EXPECT_EQ(s.groupEnds, 1);
}
