// A roof outline's attributes read into the slope table: thickness, eave
// bottom, single slopes, keyed step tables and the levelling of the eaves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commands/model3d/roofwork.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/layers.h"
#include "commands/model3d/tests/roof_outline_fixture.h"
#include "testing/infopanels.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Pairs the outline with a freshly initialised slope table. The tests that only read attributes
// add no vertices; those that mark or check the outline need them.
class RoofAttrsTest : public RoofOutlineTest {
 protected:
  void SetUp() override {
    RoofOutlineTest::SetUp();
    work_ = std::make_unique<TRoofWork>();
    RoofSlopeTableInit(*work_, 3, 100);
  }
  void AddInt(const std::string& name, int16_t v) {
    TAtrRec a;
    AtrInit(a, 0);
    AtrSetName(a, name.data(), int(name.size()));
    a.ival = v;
    Add(a);
  }
  void AddTable(const std::string& name, int16_t count, float angle0, float height0) {
    // Layout: a two-byte count, low byte first, nine angles from byte 2 and nine heights from byte
    // 38, 74 bytes in all. All nine slots are filled whatever the count, so a reader that ignored
    // the count would show up in the later steps.
    std::vector<uint8_t> b(74, 0);
    b[0] = uint8_t(count), b[1] = uint8_t(count >> 8);
    for (int k = 0; k < 9; ++k) Put(b, 2 + 4 * k, angle0 + 0.1f * k), Put(b, 38 + 4 * k, height0 + 10 * k);
    AddPacked(name, b);
  }
  void AddVertices(int count) {
    // Points on a circle of radius 100. A second call appends to the vertices already there and
    // does not replace them.
    for (int i = 0; i < count; ++i)
      AddVertex(float(100 * std::cos(i * 6.283f / count)), float(100 * std::sin(i * 6.283f / count)));
    SetClosed(true);
  }
  std::unique_ptr<TRoofWork> work_;
};

TEST_F(RoofAttrsTest, WithoutEdgeAttributesTheDefaultsStay) {
  // The result is 1 when no edge attribute was found and 0 once some were read.
  EXPECT_EQ(RoofReadEdgeAttrs(outline_, *work_), 1);
  EXPECT_FLOAT_EQ(work_->step[2][10].angle, 1.0f);
  EXPECT_FLOAT_EQ(work_->step[2][11].angle, 0.0f);
  EXPECT_TRUE(work_->step[2][1].defined);
  EXPECT_FALSE(work_->step[2][2].defined);
  EXPECT_FALSE(RoofEaveBottom(outline_));
  EXPECT_FLOAT_EQ(RoofThickness(outline_), 0);
}

TEST_F(RoofAttrsTest, ThicknessAndEaveBottomAdjustHeights) {
  AddReal("@ThickRoof", -20);
  AddInt("@EaveBot", 1);
  EXPECT_FLOAT_EQ(RoofThickness(outline_), 20);
  EXPECT_TRUE(RoofEaveBottom(outline_));
  work_->thickness = 20, work_->eaveBottom = true;
  // The sign of the stored -20 is dropped. Measured along the vertical, a thickness of 20 at 45
  // degrees is 20 / cos 45 = 28.2843, which is added to the height.
  EXPECT_NEAR(EaveHeightAdjust(*work_, Radians(45), 100), 100 + 28.2843f, 1e-3);
  // A vertical slope has a cosine of zero, so its height must come back unchanged.
  EXPECT_FLOAT_EQ(EaveHeightAdjust(*work_, kHalfPiF, 100), 100);
  work_->eaveBottom = false;
  EXPECT_FLOAT_EQ(EaveHeightAdjust(*work_, Radians(45), 100), 100);
}

TEST_F(RoofAttrsTest, HugeThicknessCountsAsNone) {
  AddReal("@ThickRoof", 2e15f);
  EXPECT_FLOAT_EQ(RoofThickness(outline_), 0);
}

TEST_F(RoofAttrsTest, EdgeNumbersAndStepNames) {
  // Only digits count and at most five are taken, which keeps the number within 16 bits. A name
  // without digits gives 0, the same as "~0".
  struct { const char* name; int16_t edge; } edges[] = {{"~12", 12}, {"~1a2", 12}, {"~0", 0}, {"~", 0}, {"~123456", 12345}};
  for (auto& c : edges) EXPECT_EQ(EdgeNumberFromName(ShortStr<12>(c.name)), c.edge) << c.name;
  // The key matches in either case but must match whole, so "%AB" is not taken for "A". A suffix
  // must be a number above 0; without one the block is 0.
  struct { const char* name; bool match; int16_t block; } steps[] = {
      {"%A", true, 0}, {"%a.3", true, 3}, {"%A.0", false, 0}, {"%AB", false, 0}, {"%A.x", false, 0}, {"A", false, 0}};
  for (auto& c : steps) {
    int16_t block = -1;
    EXPECT_EQ(StepAttrNameMatch(ShortStr<12>(c.name), ShortStr<12>("A"), block), c.match) << c.name;
    if (c.match) {
      EXPECT_EQ(block, c.block) << c.name;
    }
  }
}

TEST_F(RoofAttrsTest, KeyedStepTablesFillTheirBlocks) {
  AddKeyedEdge(2, "A");
  AddTable("%A.3", 2, 0.5f, 300);
  AddTable("%A", 2, 0.7f, 100);
  AddTable("%AB", 2, 0.9f, 900);
  AddTable("%A.0", 2, 0.9f, 900);
  // Each block holds nine steps, so block b begins at step 9b + 1: "%A.3" fills from step 28 and
  // plain "%A" from step 1. With a count of 2, step 30 stays undefined although the table's third
  // slot holds 0.7.
  ASSERT_EQ(RoofReadEdgeAttrs(outline_, *work_), 0);
  EXPECT_EQ(work_->source[2], kRoofSlopeTable);
  EXPECT_FLOAT_EQ(work_->step[2][28].angle, 0.5f);
  EXPECT_FLOAT_EQ(work_->step[2][29].angle, 0.6f);
  EXPECT_FLOAT_EQ(work_->step[2][29].height, 310);
  EXPECT_TRUE(work_->step[2][29].defined);
  EXPECT_FALSE(work_->step[2][30].defined);
  EXPECT_FLOAT_EQ(work_->step[2][1].angle, 0.7f);
  EXPECT_FLOAT_EQ(work_->step[2][2].angle, 0.8f);
  EXPECT_FLOAT_EQ(work_->step[2][3].angle, 1.0f);  // the default, AB and A.0 not taken
}

TEST_F(RoofAttrsTest, EavesAreLevelledToTheLowest) {
  AddEdge(1, 0.5f, 100);
  AddEdge(2, 0.5f, 100);
  AddEdge(3, 0.6f, 250);
  // The lowest eave is at 100. Edge 3 starts at 250, so it gets a vertical first step at 100 and
  // its own slope moves up to step 2; edges 1 and 2 already lie at 100 and keep their slope in
  // step 1.
  ASSERT_EQ(RoofReadEdgeAttrs(outline_, *work_), 0);
  for (int e : {1, 2}) {
    EXPECT_FLOAT_EQ(work_->step[e][1].height, 100);
    EXPECT_FALSE(work_->step[e][1].defined);
    EXPECT_FALSE(work_->verticalFirst[e]);
  }
  EXPECT_TRUE(work_->verticalFirst[3]);
  EXPECT_FLOAT_EQ(work_->step[3][1].angle, kHalfPiF);
  EXPECT_FLOAT_EQ(work_->step[3][1].height, 100);
  EXPECT_FLOAT_EQ(work_->step[3][2].angle, 0.6f);
  EXPECT_FLOAT_EQ(work_->step[3][2].height, 250);
}

TEST_F(RoofAttrsTest, TheRawReadingNeitherAdjustsNorLevels) {
  AddEdge(1, 0.5f, 100);
  AddEdge(3, 0.6f, 250);
  // With these settings an adjusted height for edge 3 would be 250 + 20 / cos 0.6, about 274.2,
  // and levelling would put a vertical step first. The raw reading must show neither.
  work_->thickness = 20, work_->eaveBottom = true;
  EXPECT_EQ(RoofReadEdgeAttrsRaw(outline_, *work_), 0);
  EXPECT_FLOAT_EQ(work_->step[3][1].height, 250);
  EXPECT_FALSE(work_->verticalFirst[3]);
}

TEST_F(RoofAttrsTest, OutOfTableValuesAreRefusedWithAMessage) {
  AddEdge(201, 0.5f, 100);  // beyond the edge slots
  AddEdge(1, 2000, 100);    // an angle of 1000 or more leaves the edge alone
  AddKeyedEdge(2, "K");
  AddTable("%K.8", 9, 0.5f, 100);  // steps 73.. are beyond step 70
  // The count of 12 exceeds the nine slots, so the whole table is refused rather than cut to nine;
  // step 1 of edge 2 therefore keeps the default 1.0 and not 0.2.
  AddTable("%K", 12, 0.2f, 100);   // more than nine steps
  const size_t before = panels_.info.size();
  // Refused values do not fail the reading: it still returns 0, with at least three messages
  // added.
  ASSERT_EQ(RoofReadEdgeAttrs(outline_, *work_), 0);
  EXPECT_GE(panels_.info.size(), before + 3);
  EXPECT_FLOAT_EQ(work_->step[1][1].angle, 1.0f);
  EXPECT_FLOAT_EQ(work_->step[2][1].angle, 1.0f);  // the over-long table is not taken
  EXPECT_FLOAT_EQ(work_->step[2][70].angle, 0.0f);
}

TEST_F(RoofAttrsTest, MarkingWritesTheIdentityIntoTheOutline) {
  // Both fields are set before AddVertices, whose SetClosed call writes the entity.
  outline_.user0 = kRoofMarkerAlt;
  outline_.index = 0x12345;
  AddVertices(4);
  AddEdge(1, 0.5f, 100);
  ASSERT_EQ(RoofMarkOutline(outline_, kNilAddr, kNilAddr, 0), 0);
  TEntRec back;
  ASSERT_TRUE(EntGetFrom(back, outline_.own, file_));
  EXPECT_EQ(back.user0, kRoofMarkerAlt);
  // The identity keeps only the low 16 bits of the index, so 0x12345 becomes 0x2345.
  EXPECT_EQ(back.user1, 0x2345);
  EXPECT_EQ(back.user2, int16_t(uint16_t(2 * outline_.layer.offset + outline_.layer.page)));
  // With no marker in the entity, the identity falls back to the standard one; an alternative
  // marker already present is kept, as checked above.
  back.user0 = 0;
  EXPECT_EQ(RoofIdentityOf(back).marker, kRoofMarker);
}

// An outline on another station's layer cannot be rewritten: not marked, and
// not reported as marked.
TEST_F(RoofAttrsTest, MarkingAnOutlineThatCannotBeRewrittenFails) {
  // The outline is completed before the layer is claimed, since these helpers rewrite the entity
  // themselves.
  AddVertices(4);
  AddEdge(1, 0.5f, 100);
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  const auto station = KernelGlobals->StationName;
  KernelGlobals->StationName = "ST1";
  ASSERT_TRUE(LyrClaimOwner(l));
  KernelGlobals->StationName = "JINA";
  // The result 1 means the writing failed, as distinct from 2 for an outline with an unsuitable
  // number of vertices.
  EXPECT_EQ(RoofMarkOutline(outline_, kNilAddr, kNilAddr, 0), 1);
  KernelGlobals->StationName = "ST1";
  TEntRec back;
  ASSERT_TRUE(EntGetFrom(back, outline_.own, file_));
  EXPECT_NE(back.user0, kRoofMarker);
  EXPECT_NE(back.user0, kRoofMarkerAlt);
  EXPECT_TRUE(LyrReleaseOwner(l));
  KernelGlobals->StationName = station;
}

TEST_F(RoofAttrsTest, OutlinesOfTooFewOrTooManyVerticesAreRefused) {
  AddVertices(2);
  EXPECT_EQ(RoofMarkOutline(outline_, kNilAddr, kNilAddr, 0), 2);
  // These join the two vertices already present. The limit is 199, so 200 is the first count
  // refused at the upper end.
  AddVertices(198);  // 200 in all
  EXPECT_EQ(RoofMarkOutline(outline_, kNilAddr, kNilAddr, 0), 2);
  TEntRec e;
  int16_t n;
  EXPECT_FALSE(RoofOutlineCheck(outline_, e, n));
  // The count is reported even when the check refuses the outline.
  EXPECT_EQ(n, 200);
}

}  // namespace
