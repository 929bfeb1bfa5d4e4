// Tests of hatch records and hatch lines stored as attributes of their
// bounding entity.
#include "kernel/database/hatchattr.h"

#include <cstring>

#include "open_dwg_fixture.h"
#include "kernel/database/entities.h"

namespace {

// Stores a hatch record and its lines on circles in a test drawing and reads them back from the
// drawing. AddCircle gives a stored entity whose own address is the key for rereading, and Sample
// a record with recognisable values. Entity records in memory are copies, so the tests fetch them
// again with EntGet after a change before they check or reuse them.
class HatchTest : public DwgTest {
 protected:
  TEntRec AddCircle(float r) {
    TEntRec e;
    EntInit(e, 2);
    e.arc.Radius = r;
    TLineAttr pen{};
    pen.linetype = 1;
    EXPECT_TRUE(EntAdd(e, pen, DwgCurLayer()));
    return e;
  }
  static THatch Sample() {
    THatch h;
    HatchInit(h);
    // A length byte, then the text. The literal is split because the hex escape would otherwise
    // take in the B of BRICK.
    std::memcpy(h.Pattern, "\x05" "BRICK", 6);
    h.HatchKind.set(2);
    h.Rotation.set(0.5f);
    h.Origin.x.set(10);
    h.Origin.y.set(-20);
    h.Scale.set(3.0f);
    h.ShowBoundary = 0;
    h.Colour.set(7);
    return h;
  }
};

TEST_F(HatchTest, RecordAndLinesRoundTripThroughTheDrawing) {
  TEntRec e = AddCircle(100);
  THatch h = Sample();
  ASSERT_TRUE(EntPutHatch(e, h));
  THatchLine lines[2];
  // Clears padding and unused dashes too, since the lines are later compared with memcmp.
  std::memset(lines, 0, sizeof lines);
  lines[0].LineAngle.set(0.25f);
  lines[0].DashCount.set(2);
  lines[0].Dashes[1].set(4.0f);
  lines[0].PenDown[0] = 1;
  lines[1].LineOffset.y.set(8.0f);
  lines[1].DashCount.set(9);  // out of range: stored as 0
  for (THatchLine& l : lines) ASSERT_TRUE(EntAddHatchLine(e, l));
  // The correction is made in the caller's line as well, so the memcmp below matches what was
  // stored.
  EXPECT_EQ(lines[1].DashCount.get(), 0);

  TEntRec back;
  ASSERT_TRUE(EntGet(back, e.own));
  EXPECT_TRUE(back.hatched);
  THatch got;
  ASSERT_TRUE(EntFindHatch(back, got));
  EXPECT_EQ(std::memcmp(&got, &h, sizeof h), 0);
  for (int i = 0; i < 2; ++i) {
    THatchLine l;
    ASSERT_TRUE(EntGetHatchLine(back, i, l)) << i;
    EXPECT_EQ(std::memcmp(&l, &lines[i], sizeof l), 0) << i;
  }
  THatchLine none;
  EXPECT_FALSE(EntGetHatchLine(back, 2, none));

  // Rewriting keeps one hatch attribute.
  h.Scale.set(5.0f);
  ASSERT_TRUE(EntPutHatch(back, h));
  ASSERT_TRUE(EntGet(back, e.own));
  ASSERT_TRUE(EntFindHatch(back, got));
  EXPECT_FLOAT_EQ(got.Scale.get(), 5.0f);
  THatchLine first;
  ASSERT_TRUE(EntGetHatchLine(back, 0, first));
  EXPECT_FLOAT_EQ(first.LineAngle.get(), 0.25f);
}

TEST_F(HatchTest, WithoutHatchTheDefaultsAndMenuSaysSo) {
  TEntRec e = AddCircle(5);
  THatch h;
  EXPECT_FALSE(EntFindHatch(e, h));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(h.Pattern + 1), h.Pattern[0]), "Undefine");
  HatchInfoMenu(e);
  ASSERT_EQ(ui_.calls.size(), 1u);
  EXPECT_EQ(ui_.calls[0], "hatch menu none");
}

TEST_F(HatchTest, GroupMemberCarriesTheHatch) {
  TEntRec a = AddCircle(1);
  TEntRec b = AddCircle(2);
  // The address is passed as a copy, because the record holding it is the one being overwritten.
  ASSERT_TRUE(EntGet(a, TLglAddr(a.own)));
  ASSERT_TRUE(EntAddToGroup(b, a));
  ASSERT_TRUE(EntGet(b, TLglAddr(b.own)));
  ASSERT_TRUE(EntPutHatch(b, Sample()));
  ASSERT_TRUE(EntGet(a, TLglAddr(a.own)));
  THatch h;
  // The hatch was put through b, yet it is found through a, the other member of the group.
  ASSERT_TRUE(EntFindHatch(a, h));
  EXPECT_EQ(h.HatchKind.get(), 2);
  HatchInfoMenu(a);
  EXPECT_EQ(ui_.calls.back(), "hatch menu");
}

}  // namespace
