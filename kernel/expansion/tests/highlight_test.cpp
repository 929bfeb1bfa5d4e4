// Highlighting entities of a small open drawing: the highlight set kept in
// step with the drawing, the looks drawn into a recording sink.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/database/selsets.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/tests/line_sink.h"
#include "kernel/geometry/matrix.h"
#include "libs/vxformat/entity.h"

namespace {

// Highlights and restores nine parallel lines and checks two records side by side: the highlight
// set with its bit in each stored entity, and the screen lines the recorder received. SetUp opens
// a drawing, installs the recorder as draw sink and stores the lines, so index i in a test means
// the line at x = i. The tests then call the highlight functions and compare mode and colour,
// where mode 0 is an erased line and mode 1 a drawn one.
class HighlightTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("HILITE"), 0);
    KernelSettings->HiliteColor = 12;
    KernelSettings->HiliteLineType = 1;
    DrawSinkSet(&sink);
    for (int i = 0; i < 9; ++i) {  // more than one block of seven members
      TEntRec e;
      EntInit(e, VXEntLin);
      e.lin.pt1 = TVec3{float(i), 0, 0};
      e.lin.pt2 = TVec3{float(i), 10, 0};
      // Pen colour 4 differs from the highlight colour 12, so a recorded colour tells which look
      // was drawn.
      TLineAttr pen{4, 1, 1, 0, 1.0f, 0.0f};
      ASSERT_TRUE(EntAdd(e, pen, CurLayer()));
      ents.push_back(e.own);
    }
  }
  void TearDown() override {
    // The sink is a member of this fixture, so the global pointer has to go before the fixture
    // does.
    DrawSinkSet(nullptr);
    DrawingDbTest::TearDown();
  }
  TEntRec Read(int i) {
    TEntRec e;
    EXPECT_TRUE(EntGet(e, ents[i]));
    return e;
  }
  // ss holds one bit per selection set; set 3, for example, is bit value 8. The entity is read
  // again, so the stored bit is tested and not a caller's copy.
  bool Highlighted(int i) { return (uint16_t(Read(i).ss) >> kHighlightSetNo) & 1u; }

  TLineRecorder sink;
  std::vector<TLglAddr> ents;
};

TEST_F(HighlightTest, EntityInAndOutOfItsHighlightedLook) {
  TEntRec e = Read(0);
  EntHighlight(true, e, true, true);
  EXPECT_TRUE(Highlighted(0));
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 1);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0].mode, 0);  // the normal look erased
  EXPECT_EQ(sink.lines[0].colour, 4);
  EXPECT_EQ(sink.lines[1].mode, 1);  // the highlighted look drawn
  EXPECT_EQ(sink.lines[1].colour, 12);

  // Highlighting it again changes nothing in the set.
  EntHighlight(true, e, true, true);
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 1);

  sink.lines.clear();
  // With the last argument false the normal look is not drawn back: one erased line, not two.
  EntHighlight(false, e, true, false);
  EXPECT_FALSE(Highlighted(0));
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 0);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].mode, 0);
  EXPECT_EQ(sink.lines[0].colour, 12);
}

TEST_F(HighlightTest, SelectionSetHighlightedAndClearedAgain) {
  for (int i = 0; i < 9; ++i) {
    TEntRec e = Read(i);
    // Membership lives in two places, the set's member list and the entity's bit, so both are
    // written.
    ASSERT_TRUE(SelSetAddMember(3, e.own));
    ASSERT_TRUE(EntSetSelSetBit(e, 3, true));
  }
  HighlightSelSet(3);
  EXPECT_EQ(sink.begins, 1);
  EXPECT_EQ(sink.ends, 1);
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 9);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(Highlighted(i)) << i;
  ASSERT_EQ(sink.lines.size(), 18u);

  // Members already highlighted are drawn highlighted again.
  sink.lines.clear();
  HighlightSelSet(kHighlightSetNo);
  EXPECT_EQ(sink.lines.size(), 18u);
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 9);

  sink.lines.clear();
  HighlightClearAll(true, true);
  // Clearing lines leaves the bracket counts alone, so they add up over the three walks: 1 + 1 +
  // 1.
  EXPECT_EQ(sink.begins, 3);
  EXPECT_EQ(sink.ends, 3);
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 0);
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(Highlighted(i)) << i;
  ASSERT_EQ(sink.lines.size(), 18u);
  for (size_t i = 0; i < sink.lines.size(); i += 2) {
    EXPECT_EQ(sink.lines[i].mode, 0);
    EXPECT_EQ(sink.lines[i].colour, 12);
    EXPECT_EQ(sink.lines[i + 1].mode, 1);
    EXPECT_EQ(sink.lines[i + 1].colour, 4);
  }
  EXPECT_EQ(SelSetCount(3), 9);  // the source set is left as it was
}

TEST_F(HighlightTest, SetEmptiedWithoutDrawing) {
  for (int i = 0; i < 3; ++i) {
    TEntRec e = Read(i);
    EntHighlight(true, e, true, true);
  }
  sink.lines.clear();
  HighlightSetEmpty();
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 0);
  // The bit in the entity must go too, not just the set's count.
  EXPECT_FALSE(Highlighted(1));
}

TEST_F(HighlightTest, WalkWithoutRemovingOnlyRedraws) {
  TEntRec e = Read(2);
  EntHighlight(true, e, true, true);
  sink.lines.clear();
  HighlightClearAll(false, false);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].mode, 0);
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 1);
  EXPECT_TRUE(Highlighted(2));
}

}  // namespace
