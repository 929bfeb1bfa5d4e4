// Fitting dormer outlines to a gable roof: every result the fit gives, the
// fitted corners, the top edge mark, the vertex data and the stored
// profile, and outlines left untouched when a step fails.
#include "commands/model3d/dormerfit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/model3d/tests/dormer_fixture.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/vecmath.h"

namespace {

using XY = std::vector<std::pair<float, float>>;
constexpr float kQuarterPi = 0.78539816f;

const XY kOverFront = {{400, 100}, {600, 100}, {600, 400}, {400, 400}};

TEST_F(RoofDormerTest, AFittedDormerMeetsTheRoofAtItsEavesHeight) {
  GableRoof();
  TEntRec d = Dormer(kOverFront, 200);
  const int steps = UndoStepCount();
  UndoBeginStep();
  ASSERT_EQ(DormerFit(DwgCurLayer(), roof_, d), kDormerFitted);
  UndoEndStep(0);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  const std::vector<TPolyvertRec> v = Vertices(d);
  ASSERT_EQ(v.size(), 4u);
  // The top edge runs from vertex 3 to vertex 4; both slid down their side
  // edges to y = 200, where the front face is at the eaves height.
  const TVec3 expect[4] = {{400, 100, 1}, {600, 100, 2}, {600, 200, 3}, {400, 200, 4}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(+v[size_t(k)].point.x, expect[k].x, 0.01) << k;
    EXPECT_NEAR(+v[size_t(k)].point.y, expect[k].y, 0.01) << k;
    EXPECT_EQ(+v[size_t(k)].point.z, expect[k].z) << k;
    EXPECT_EQ(+v[size_t(k)].bulge, k == 2 ? kDormerTopMark : 0.0f) << k;
  }
  const TEntRec now = Again(d);
  TAtrRec rec;
  ASSERT_TRUE(DormerFindVertexData(now, "~00003", rec));
  const TDormerVertexData data = DormerVertexDataRead(rec);
  EXPECT_EQ(data.name, "#DEF0001");
  EXPECT_NEAR(data.height, 10 + std::tan(0.5f) * 2, 1e-4);  // the stored height kept
  // The profile under the dormer: the front face from the eaves up, then the ridge.
  const std::vector<TDormerProfileEntry> p = DormerProfileRead(now, data.name);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(p[0].height, 200, 0.01);
  EXPECT_NEAR(p[0].angle, 3 * kQuarterPi, 1e-4);
  EXPECT_NEAR(p[1].height, 500, 0.01);
  EXPECT_NEAR(p[1].angle, kQuarterPi, 1e-4);
  EXPECT_EQ(SelSetCount(kDormerFitSet), 0);

  // Undone, the outline has its corners, no mark and no profile.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(UndoStepCount(), steps);
  const std::vector<TPolyvertRec> undone = Vertices(d);
  EXPECT_EQ(+undone[2].point.y, 400);
  EXPECT_EQ(+undone[2].bulge, 0);
  EXPECT_TRUE(DormerProfileRead(Again(d), "#DEF0001").empty());
  ASSERT_TRUE(RedoStep());

  // A second fit takes the next definition name.
  TEntRec again = Again(d);
  EXPECT_EQ(DormerFit(DwgCurLayer(), roof_, again), kDormerFitted);
  ASSERT_TRUE(DormerFindVertexData(Again(d), "~00003", rec));
  EXPECT_EQ(DormerVertexDataRead(rec).name, "#DEF0002");
}

TEST_F(RoofDormerTest, EveryRefusalLeavesTheOutlineAsItWas) {
  GableRoof();
  TEntRec bare = Outline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});  // no identity
  TEntRec gone;
  EntInit(gone, VXEntPln);
  // The front face with a notch under the dormer's middle: the section there
  // crosses the face only above the eaves, so no profile entry is below them.
  struct Case {
    const char* what;
    XY corners;
    float eaves;
    bool data;
    int16_t result;
  };
  const std::vector<Case> cases = {
      {"roof unreadable", kOverFront, 200, true, kDormerNoRoof},
      {"dormer unreadable", kOverFront, 200, true, kDormerNoOutline},
      {"roof without identity", kOverFront, 200, true, kDormerNoRoofFace},
      {"two corners", {{400, 100}, {600, 100}}, 200, true, kDormerCorners},
      {"no eaves height", kOverFront, 1e15f, true, kDormerNoEaves},
      {"beside the roof", {{1400, 100}, {1600, 100}, {1600, 400}, {1400, 400}}, 200, true, kDormerNotOverRoof},
      {"across the ridge", {{400, 400}, {600, 400}, {600, 600}, {400, 600}}, 450, true, kDormerTwoPlanes},
      {"highest corners opposite", {{400, 300}, {500, 100}, {600, 290}, {500, 250}}, 150, true, kDormerNoTopEdge},
      {"eaves above the ridge", kOverFront, 600, true, kDormerCannotMove},
      {"top edge slides past the front", kOverFront, 50, true, kDormerBadOutline},
      {"no vertex data", kOverFront, 200, false, kDormerBadOutline},
  };
  for (const Case& c : cases) {
    TEntRec d = Dormer(c.corners, c.eaves, c.data);
    const std::vector<TPolyvertRec> before = Vertices(d);
    const std::string what = c.what;
    const TEntRec& roof = what == "roof unreadable" ? gone : what == "roof without identity" ? bare : roof_;
    const TEntRec& dormer = what == "dormer unreadable" ? gone : d;
    EXPECT_EQ(DormerFit(DwgCurLayer(), roof, dormer), c.result) << c.what;
    const std::vector<TPolyvertRec> after = Vertices(d);
    ASSERT_EQ(after.size(), before.size()) << c.what;
    for (size_t k = 0; k < after.size(); ++k) {
      EXPECT_EQ(+after[k].point.x, +before[k].point.x) << c.what;
      EXPECT_EQ(+after[k].point.y, +before[k].point.y) << c.what;
      EXPECT_EQ(+after[k].bulge, +before[k].bulge) << c.what;
    }
    EXPECT_EQ(SelSetCount(kDormerFitSet), 0) << c.what;
  }
}

TEST_F(RoofDormerTest, NoProfileBelowTheEavesWritesNothing) {
  Face({{0, 0, 0}, {450, 0, 0}, {450, 300, 300}, {550, 300, 300}, {550, 0, 0}, {1000, 0, 0}, {1000, 500, 500},
        {0, 500, 500}},
       1);
  TEntRec d = Dormer(kOverFront, 200);
  const TEntRec before = Again(d);
  EXPECT_EQ(DormerFit(DwgCurLayer(), roof_, d), kDormerNotWritten);
  const std::vector<TPolyvertRec> v = Vertices(d);
  EXPECT_EQ(+v[2].point.y, 400);
  EXPECT_EQ(+v[2].bulge, 0);
  TAtrRec rec;
  ASSERT_TRUE(DormerFindVertexData(Again(d), "~00003", rec));
  EXPECT_EQ(DormerVertexDataRead(rec).name, "");
  EXPECT_TRUE(LglAddrEqual(Again(d).lastAtr, before.lastAtr));
}

TEST_F(RoofDormerTest, CornersBesideAGableOrOutsideTheOutline) {
  // The front face runs from x = -500, past the outline, to 1000.
  Face({{-500, 0, 0}, {1000, 0, 0}, {1000, 500, 500}, {-500, 500, 500}}, 1);
  struct Case {
    const char* what;
    XY corners;
    int16_t result;
  };
  for (const Case& c : {
           // Corners outside the outline take no part, though the face is under them.
           Case{"outside the outline", {{-300, 100}, {-100, 100}, {-100, 400}, {-300, 400}}, kDormerNotOverRoof},
           Case{"inside the outline", {{100, 100}, {300, 100}, {300, 400}, {100, 400}}, kDormerFitted},
       }) {
    TEntRec d = Dormer(c.corners, 200);
    EXPECT_EQ(DormerFit(DwgCurLayer(), roof_, d), c.result) << c.what;
  }
}

TEST_F(RoofDormerTest, ASideEdgeRunningIntoAGableGivesItsCornerTheEaves) {
  // The front face only from x = 300, closed there by a vertical face of the
  // same eaves edge (its number one round past the outline's four edges).
  Face({{300, 0, 0}, {1000, 0, 0}, {1000, 500, 500}, {300, 500, 500}}, 1);
  // One corner over the face: too few, until the gable gives the two
  // corners left of it the eaves height.
  const XY corners = {{200, 100}, {400, 100}, {200, 400}};
  TEntRec d = Dormer(corners, 200);
  EXPECT_EQ(DormerFit(DwgCurLayer(), roof_, d), kDormerNotOverRoof);
  Face({{300, 0, 0}, {300, 500, 0}, {300, 500, 500}, {300, 0, 500}}, 5);
  // Now all three stand at the eaves height; the first two make the top
  // edge, whose first corner cannot slide onto the face along x = 200.
  EXPECT_EQ(DormerFit(DwgCurLayer(), roof_, d), kDormerCannotMove);
}

TEST_F(RoofDormerTest, ALongProfileIsStoredInChunksOfNine) {
  GableRoof();
  // Ten small sloped faces crossing the section x = 500 behind the dormer.
  for (int k = 0; k < 10; ++k) {
    const float y = 700 + 20 * float(k);
    Face({{450, y, y - 300}, {550, y, y - 300}, {550, y + 10, y - 290}, {450, y + 10, y - 290}}, 1);
  }
  TEntRec d = Dormer(kOverFront, 200);
  ASSERT_EQ(DormerFit(DwgCurLayer(), roof_, d), kDormerFitted);
  const TEntRec now = Again(d);
  TAtrRec chunk;
  EXPECT_TRUE(AtrFindFrom(now.file, now.firstAtr, ShortStr<12>("%#DEF0001").b, chunk));
  EXPECT_TRUE(AtrFindFrom(now.file, now.firstAtr, ShortStr<12>("%#DEF0001.1").b, chunk));
  EXPECT_FALSE(AtrFindFrom(now.file, now.firstAtr, ShortStr<12>("%#DEF0001.2").b, chunk));
  const std::vector<TDormerProfileEntry> p = DormerProfileRead(now, "#DEF0001");
  ASSERT_EQ(p.size(), 12u);
  for (size_t k = 1; k < p.size(); ++k) EXPECT_LE(p[k - 1].height, p[k].height);
}

TEST_F(RoofDormerTest, AHorizontalFaceFacingDownEntersTheProfileAtPi) {
  GableRoof();
  // Clockwise in plan: its normal points down.
  Face({{450, 600, 450}, {450, 700, 450}, {550, 700, 450}, {550, 600, 450}}, 1);
  TEntRec d = Dormer(kOverFront, 200);
  ASSERT_EQ(DormerFit(DwgCurLayer(), roof_, d), kDormerFitted);
  const std::vector<TDormerProfileEntry> p = DormerProfileRead(Again(d), "#DEF0001");
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[1].height, 450, 0.01);
  EXPECT_NEAR(p[1].angle, kPiF, 1e-5);
  EXPECT_NEAR(p[2].height, 500, 0.01);
  EXPECT_NEAR(p[2].angle, 0, 1e-5);  // |pi - pi|
}

TEST_F(RoofDormerTest, VertexKeysAndDataRecords) {
  struct Case {
    float number;
    const char* key;
  };
  for (const Case& c : {Case{12, "~00012"}, Case{2.5f, "~00002"}, Case{3.5f, "~00004"}, Case{123456, "~123456"}})
    EXPECT_EQ(DormerVertexKey(c.number), c.key) << c.number;
  TAtrRec a;
  AtrInit(a, 2);
  a.s.str[0] = 17;
  TDormerVertexData d{0.25f, 100, 40, "#DEF0007"};
  DormerVertexDataWrite(d, a);
  EXPECT_EQ(a.s.str[0], 17);  // the length byte keeps its value
  const TDormerVertexData back = DormerVertexDataRead(a);
  EXPECT_NEAR(back.height, 100, 1e-3);
  EXPECT_EQ(back.name, "#DEF0007");
  // A steep slope stores the height as it is.
  TDormerVertexData steep{Radians(89.95f), 100, 40, ""};
  DormerVertexDataWrite(steep, a);
  float stored;
  std::memcpy(&stored, a.s.str + 5, 4);
  EXPECT_EQ(stored, 100);
}

}  // namespace
