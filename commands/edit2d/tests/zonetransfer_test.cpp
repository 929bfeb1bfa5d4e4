// Moving and copying into another zone through the input gate: the zone
// chosen by its key, the offset by two points kept in the drawing, the
// entities of other zones transferred in one undo step, the others left.
#include <gtest/gtest.h>

#include "commands/database/dbcmds.h"
#include "commands/edit2d/editcmds.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/database/zones.h"

namespace {

constexpr int16_t kF1 = 315, kF2 = 316, kF9 = 323, kExit = 349;

class ZoneTransferTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDbCommands();
    RegisterEditCommands();
    first = CurLayer();
    TLyrRec l;
    ASSERT_TRUE(ZoneLyrGet(Str255("A"), Str255("CON"), true, l));
    zoneA = l.own;
    ASSERT_TRUE(ZoneLyrGet(Str255("B"), Str255("CON"), true, l));
    zoneB = l.own;
    DwgSetCurLayer(zoneA);
    inA = Line(10, 10, 40, 10, zoneA);
    plain = Line(10, 30, 40, 30, first);
  }
  std::vector<TEntRec> On(const TLglAddr& layer) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (LglAddrEqual(e.layer, layer)) out.push_back(e);
    return out;
  }
  // Zone B (the second key), an offset of 1000 across by two points, then a
  // pick of each line: the one without a zone first (after a transfer the
  // layers outside the current zone are hidden).
  void Session(int16_t command) {
    ScriptedSession s;
    s.Start(command);
    ASSERT_TRUE(s.Run());
    s.Key(kF2).Run();
    s.Key(kF9).Run();
    s.Click(0, 0).Click(1000, 0).Run();
    s.Click(25, 30).Run();
    s.Click(25, 10).Run();
    s.Key(kExit);
    EXPECT_FALSE(s.Run());
  }
  TLglAddr zoneA{}, zoneB{}, first{};
  TEntRec inA{}, plain{};
};

TEST_F(ZoneTransferTest, ACopyGoesToTheOtherZoneShiftedAndIsUndone) {
  const int steps = UndoStepCount();
  Session(kCmdZoneCopy);
  std::vector<TEntRec> b = On(zoneB);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_FLOAT_EQ(b[0].lin.pt1.x, 1010);
  EXPECT_EQ(On(zoneA).size(), 1u);  // the original stays
  EXPECT_GE(UndoStepCount(), steps + 1);
  while (UndoStepCount() > steps) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(On(zoneB).empty());
  EXPECT_EQ(On(zoneA).size(), 1u);
}

TEST_F(ZoneTransferTest, AMoveTakesOnlyEntitiesOfOtherZonesAndTheOffsetIsKept) {
  Session(kCmdZoneMove);
  std::vector<TEntRec> b = On(zoneB);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_FLOAT_EQ(b[0].lin.pt2.x, 1040);
  EXPECT_TRUE(On(zoneA).empty());
  TEntRec p;
  ASSERT_TRUE(EntGet(p, plain.own));
  EXPECT_FLOAT_EQ(p.lin.pt1.x, 10);  // a layer without a zone: left
  // F8 of a later run takes the offset entered last.
  DwgSetCurLayer(zoneA);
  Line(10, 50, 40, 50, zoneA);
  ScriptedSession s;
  s.Start(kCmdZoneMove);
  s.Key(kF2).Run();
  s.Key(322).Run();
  s.Click(25, 50).Run();
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(On(zoneB).size(), 2u);
}

}  // namespace
