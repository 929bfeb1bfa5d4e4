// Solid splitting into faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "libs/polykern/tests/testutil.h"

using namespace pkt;

namespace {

// Runs a splitting job from end to end: outlines go in as solid and hole blocks,
// QxExplode_calcPartial hands the faces to Collector::proc, and split sorts the collected pieces
// into planes of constant depth and sides. The tests then count and measure those two groups. The
// library keeps the job between calls without a handle, so every test depends on the fixture's
// order of exit, init, blocks, calculation, exit. Depths are compared exactly, which works because
// the values used, such as -100 and 20, are exact in float.
struct Faces {
  std::vector<Piece> planes, sides;
  // One corner's z stands for the whole piece, because split lets only pieces of constant z into
  // planes.
  double planeArea(float z) const {
    double s = 0;
    for (const auto& p : planes)
      if (p.pts[2] == z) s += p.area();
    return s;
  }
  // Counts pieces where planeArea sums them, so a surface delivered in two parts gives 2 here with
  // an unchanged area.
  int planeCount(float z) const {
    return static_cast<int>(std::count_if(planes.begin(), planes.end(), [z](const Piece& p) { return p.pts[2] == z; }));
  }
  // A side counts only if its lowest and highest z are exactly lo and hi. One reaching from -100
  // to 20 is not counted for -100 to 100.
  int sidesSpanning(float lo, float hi) const {
    int n = 0;
    for (const auto& p : sides) {
      float a = 1e30f, b = -1e30f;
      for (int i = 0; i < p.count(); ++i) a = std::min(a, p.pts[3 * i + 2]), b = std::max(b, p.pts[3 * i + 2]);
      n += a == lo && b == hi;
    }
    return n;
  }
  // Every corner has to lie at x, so a long edge face that merely starts or ends there is not
  // counted.
  int sidesAtX(float x) const {
    int n = 0;
    for (const auto& p : sides) {
      bool all = true;
      for (int i = 0; i < p.count(); ++i) all = all && p.pts[3 * i] == x;
      n += all;
    }
    return n;
  }
};

// Copies the pieces, so the result stays valid when a test clears the collector for a second
// calculation.
Faces split(const Collector& c) {
  Faces f;
  for (const auto& p : c.pieces) {
    bool flat = true;
    for (int i = 1; i < p.count(); ++i) flat = flat && p.pts[3 * i + 2] == p.pts[2];
    (flat ? f.planes : f.sides).push_back(p);
  }
  return f;
}

class Splitting : public ::testing::Test {
 protected:
  Collector col;
  void SetUp() override {
    // Drops whatever an earlier test left in the library before a new job starts. TearDown does
    // the same while col still exists, as the library was given its address.
    QxExplodeExit();
    ASSERT_TRUE(QxExplodeInit(&Collector::proc, &col, 0.01f, 0));
  }
  void TearDown() override { QxExplodeExit(); }
  // Depth comes from d4 and d5 alone, since xyz leaves z at 0. The arrays end with this call but
  // calcPartial runs later, so the tests count on the library not needing them any more.
  bool solid(const Poly& p, float d4, float d5) {
    auto v = xyz(p);
    std::vector<uint8_t> f(p.size(), 1);
    return QxExplode_addSolidBlock(v.data(), f.data(), int16_t(p.size()), d4, d5);
  }
  bool hole(const Poly& p, float d4, float d5) {
    auto v = xyz(p);
    std::vector<uint8_t> f(p.size(), 1);
    return QxExplode_addHoleBlock(v.data(), f.data(), int16_t(p.size()), d4, d5);
  }
};

const Poly kWall = rect(0, 0, 3000, 2500);
// Lies clear of all the wall's edges and covers 1e6 of its 7.5e6, which is where the 6.5e6 in the
// tests comes from.
const Poly kOpening = rect(1000, 500, 2000, 1500);

TEST_F(Splitting, PlainSolidGivesTwoSurfacesAndFourSides) {
  ASSERT_TRUE(solid(kWall, -100, 100));
  // All zeros set no limit at either end, so the whole wall is split.
  ASSERT_TRUE(QxExplode_calcPartial(0, 0, 0, 0, 0, 0));
  Faces f = split(col);
  EXPECT_EQ(f.planeCount(-100), 1);
  EXPECT_EQ(f.planeCount(100), 1);
  EXPECT_NEAR(f.planeArea(-100), 7.5e6, 1);
  EXPECT_NEAR(f.planeArea(100), 7.5e6, 1);
  EXPECT_EQ(f.sides.size(), 4u);
  EXPECT_EQ(f.sidesSpanning(-100, 100), 4);
}

TEST_F(Splitting, ThroughOpeningCutsBothSurfacesWithInnerReveals) {
  ASSERT_TRUE(solid(kWall, -100, 100));
  // Reaches 50 beyond the wall on both sides. The reveals are still expected to span only -100 to
  // 100, the wall's own depth.
  ASSERT_TRUE(hole(kOpening, -150, 150));
  ASSERT_TRUE(QxExplode_calcPartial(0, 0, 0, 0, 0, 0));
  Faces f = split(col);
  EXPECT_NEAR(f.planeArea(-100), 6.5e6, 1);
  EXPECT_NEAR(f.planeArea(100), 6.5e6, 1);
  EXPECT_EQ(f.sides.size(), 8u);
  EXPECT_EQ(f.sidesSpanning(-100, 100), 8);
  // The reveals lie on the opening's outline.
  int reveals = 0;
  for (const auto& s : f.sides) {
    bool onOpening = true;
    for (int i = 0; i < s.count(); ++i) {
      float x = s.pts[3 * i], y = s.pts[3 * i + 1];
      // Outer sides fail this test because their corners have x at 0 or 3000 or y at 0 or 2500.
      onOpening = onOpening && x >= 1000 && x <= 2000 && y >= 500 && y <= 1500;
    }
    reveals += onOpening;
  }
  EXPECT_EQ(reveals, 4);
}

TEST_F(Splitting, PocketGivesABottomFaceAndShortReveals) {
  ASSERT_TRUE(solid(kWall, -100, 100));
  // Starts at the surface at -100 and stops halfway through, so a new face appears at depth 0 and
  // the reveals are 100 deep instead of 200.
  ASSERT_TRUE(hole(kOpening, -100, 0));
  ASSERT_TRUE(QxExplode_calcPartial(0, 0, 0, 0, 0, 0));
  Faces f = split(col);
  EXPECT_NEAR(f.planeArea(-100), 6.5e6, 1);  // the open side has the hole
  EXPECT_NEAR(f.planeArea(100), 7.5e6, 1);   // the other side is whole
  EXPECT_NEAR(f.planeArea(0), 1e6, 1);       // the pocket's bottom
  EXPECT_EQ(f.sidesSpanning(-100, 100), 4);
  EXPECT_EQ(f.sidesSpanning(-100, 0), 4);
}

TEST_F(Splitting, CutEdgeFlagDecidesTheEndFace) {
  ASSERT_TRUE(solid(kWall, -100, 100));
  // The stretch starts at x = 1000 and has no upper limit, leaving 2000 of the wall's 3000. The
  // third argument asks for the end face at the cut.
  ASSERT_TRUE(QxExplode_calcPartial(1000, 1, 1, 0, 0, 0));
  Faces f = split(col);
  EXPECT_NEAR(f.planeArea(100), 2000.0 * 2500, 1);
  EXPECT_EQ(f.sidesAtX(1000), 1);

  // The collector only ever appends, so the first run's pieces would be counted again. The solid
  // needs no second call.
  col.pieces.clear();
  ASSERT_TRUE(QxExplode_calcPartial(1000, 1, 0, 2000, 1, 0));
  f = split(col);
  EXPECT_NEAR(f.planeArea(-100), 1000.0 * 2500, 1);
  EXPECT_EQ(f.sidesAtX(1000), 0);
  EXPECT_EQ(f.sidesAtX(2000), 0);
  EXPECT_EQ(f.sides.size(), 2u);  // only the wall's lower and upper edges
}

TEST_F(Splitting, ExtraDepthSplitsEverySideInTwo) {
  ASSERT_TRUE(solid(kWall, -100, 100));
  // Depth 20 lies between -100 and 100, so each of the four sides comes as two bands, 120 and 80
  // deep.
  QxExplode_setExtraDepth(20);
  ASSERT_TRUE(QxExplode_calcPartial(0, 0, 0, 0, 0, 0));
  Faces f = split(col);
  EXPECT_EQ(f.sides.size(), 8u);
  EXPECT_EQ(f.sidesSpanning(-100, 20), 4);
  EXPECT_EQ(f.sidesSpanning(20, 100), 4);
}

TEST_F(Splitting, OpeningAcrossTheStretchEnd) {
  ASSERT_TRUE(solid(kWall, -100, 100));
  ASSERT_TRUE(hole(kOpening, -150, 150));
  ASSERT_TRUE(QxExplode_calcPartial(0, 0, 0, 1500, 1, 1));
  Faces f = split(col);
  // The stretch ends at 1500, halfway across the opening, so only 500 of its width is taken off:
  // 3.75e6 - 0.5e6 = 3.25e6.
  EXPECT_NEAR(f.planeArea(100), 1500.0 * 2500 - 500.0 * 1000, 1);
  EXPECT_NEAR(f.planeArea(-100), 1500.0 * 2500 - 500.0 * 1000, 1);
  // The end face at 1500 leaves the opening out: its area is the wall's
  // height less the opening's, over the whole depth.
  double endArea = 0;
  // Areas are summed rather than pieces counted, because the opening parts the end face into one
  // piece below y = 500 and one above 1500.
  for (const auto& s : f.sides) {
    bool at = true;
    for (int i = 0; i < s.count(); ++i) at = at && s.pts[3 * i] == 1500.0f;
    if (at) endArea += s.area();
  }
  EXPECT_NEAR(endArea, (2500.0 - 1000) * 200, 1);
}

TEST_F(Splitting, DoorOnTheWallsLowerEdge) {
  ASSERT_TRUE(solid(kWall, -100, 100));
  ASSERT_TRUE(hole(rect(1000, 0, 1800, 2000), -150, 150));
  ASSERT_TRUE(QxExplode_calcPartial(0, 0, 0, 0, 0, 0));
  Faces f = split(col);
  EXPECT_NEAR(f.planeArea(-100), 7.5e6 - 1.6e6, 1);
  EXPECT_NEAR(f.planeArea(100), 7.5e6 - 1.6e6, 1);
  EXPECT_EQ(f.sidesSpanning(-100, 100), 8);  // five outer sides, three reveals
  for (const auto& s : f.sides) {
    bool underDoor = true;
    for (int i = 0; i < s.count(); ++i) underDoor = underDoor && s.pts[3 * i + 1] == 0 && s.pts[3 * i] > 1000 && s.pts[3 * i] < 1800;
    EXPECT_FALSE(underDoor);
  }
}

TEST_F(Splitting, OverlappingOpeningsMergeIntoOneHole) {
  ASSERT_TRUE(solid(kWall, -100, 100));
  ASSERT_TRUE(hole(rect(500, 500, 1500, 1500), -150, 150));
  ASSERT_TRUE(hole(rect(1200, 1200, 2200, 2000), -150, 150));
  ASSERT_TRUE(QxExplode_calcPartial(0, 0, 0, 0, 0, 0));
  Faces f = split(col);
  // The openings share the square from 1200 to 1500 in x and y, 300 * 300 = 0.09e6, which must be
  // taken off once only.
  const double open = 1e6 + 0.8e6 - 0.09e6;
  EXPECT_NEAR(f.planeArea(-100), 7.5e6 - open, 1);
  EXPECT_NEAR(f.planeArea(100), 7.5e6 - open, 1);
  // The merged outline has eight edges: each rectangle loses the corner inside the other, leaving
  // 3 + 3, and the two crossings add 2.
  EXPECT_EQ(f.sidesSpanning(-100, 100), 4 + 8);
}

TEST_F(Splitting, RefusedBlockIsNotKept) {
  EXPECT_FALSE(solid({{0, 0}, {100, 0}, {100, 0.001f}}, -100, 100));
  EXPECT_FALSE(solid({{0, 0}, {100, 0}}, -100, 100));
  ASSERT_TRUE(solid(kWall, -100, 100));  // becomes the solid
  ASSERT_TRUE(QxExplode_calcPartial(0, 0, 0, 0, 0, 0));
  // A refused triangle that had been kept would show up as a different number of sides.
  EXPECT_EQ(split(col).sides.size(), 4u);
}

TEST_F(Splitting, BooleanInTheMiddleOfAJobLeavesItsBlocks) {
  ASSERT_TRUE(solid(kWall, -100, 100));
  auto a = xyz(rect(0, 0, 10, 10)), b = xyz(rect(5, 5, 15, 15));
  int16_t code = 1;
  // Runs between adding the wall and splitting it, when the library already holds a job that the
  // boolean must not overwrite.
  ASSERT_TRUE(QxExplode_polyOp(a.data(), 4, b.data(), 4, &code, 0.01f));
  ASSERT_TRUE(QxExplode_calcPartial(0, 0, 0, 0, 0, 0));
  EXPECT_NEAR(split(col).planeArea(100), 7.5e6, 1);
}

TEST_F(Splitting, NothingToSplitIsNoFailure) {
  EXPECT_TRUE(QxExplode_calcPartial(0, 0, 0, 0, 0, 0));
  EXPECT_TRUE(col.pieces.empty());
  ASSERT_TRUE(solid(kWall, -100, 100));
  EXPECT_TRUE(QxExplode_calcPartial(5000, 1, 0, 6000, 1, 0));  // beyond the wall
  EXPECT_TRUE(QxExplode_calcPartial(2000, 1, 0, 1000, 1, 0));  // empty stretch
  // Covers all three calls, as nothing was cleared in between. A true result therefore does not
  // mean that faces were delivered.
  EXPECT_TRUE(col.pieces.empty());
}

TEST_F(Splitting, SidePieceFlagsFollowTheFaceSettings) {
  ASSERT_TRUE(solid(kWall, -100, 100));
  ASSERT_TRUE(QxExplode_calcPartial(0, 0, 0, 0, 0, 0));
  // Binding the loop to a member of the temporary Faces keeps the whole temporary alive until the
  // loop ends. A reference returned by an accessor function would not.
  for (const auto& s : split(col).sides) { EXPECT_EQ(s.flags, (std::vector<uint8_t>{0, 0, 1, 0})); }
  // Without this the sides of the first run, flagged 0, 0, 1, 0, would be checked against the
  // all-ones pattern below.
  col.pieces.clear();
  ASSERT_TRUE(QxExplodeInit(&Collector::proc, &col, 0.01f, 3));
  ASSERT_TRUE(QxExplode_calcPartial(0, 0, 0, 0, 0, 0));
  for (const auto& s : split(col).sides) { EXPECT_EQ(s.flags, (std::vector<uint8_t>{1, 1, 1, 1})); }
}

}  // namespace
