// The wall junction commands driven by modes over a temporary drawing:
// walls picked with points, joins as undo steps, the menu, and the repair of
// the junctions of a selection set.
#include "commands/building/walls/walljunctions.h"

#include "commands/building/walls/wallcmds.h"

#include "shell/dbstubs.h"
#include "commands/database/tests/misccmds_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"
#include "libs/vxformat/settings.h"
#include "kernel/database/walljunc.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"

namespace {

class WallCmdTest : public DbCmdTest {
 protected:
  // Picks reach 5 drawing units (no view: a pixel is one unit).
  void SetUp() override {
    DbCmdTest::SetUp();
    RegisterWallCommands();  // the junction operations are the wall commands'
    DwgSetI16(kS1PickAperture, 5);
  }
  // A straight wall 100 wide on the current layer, axis from p to q.
  TEntRec Wall(float x1, float y1, float x2, float y2) { return AddWall(Dwg()->pen, x1, y1, x2, y2); }
};

// a along x to (1000, 0), b up from there: the corner at (1000, 0).
TEST_F(WallCmdTest, CornerJoinOfTwoPickedWallsIsOneUndoStep) {
  TEntRec a = Wall(0, 0, 1000, 0), b = Wall(1000, 0, 1000, 1000);
  CmdDriver cmd(1112);
  ASSERT_EQ(cmd.Enter(), 3);
  EXPECT_EQ(cmd.Point(5000, 5000), 3);  // nothing there: asked again
  ASSERT_EQ(cmd.Point(500, 50), 3);      // on a's face
  EXPECT_EQ(cmd.Point(500, 50), 3);      // the same wall again is refused
  EXPECT_TRUE(cmdUi_.Said(kMsgWallSameWall));
  ASSERT_EQ(cmd.Point(1050, 500), 3);    // b: joined, and the first wall is asked for again
  EXPECT_TRUE(cmdUi_.Said(kMsgWallJoinedCorner));
  a = Reread(a), b = Reread(b);
  ASSERT_EQ(Juncs(a).size(), 1u);
  ASSERT_EQ(Juncs(b).size(), 1u);
  EXPECT_EQ(Juncs(a)[0].junc.Kind, 1);
  EXPECT_NEAR(a.wall.Bound.Front, 1050, 1e-3);
  EXPECT_EQ(UndoStepCount(), 1);
  EXPECT_EQ(cmd.PointKey(kKeyExit), kResultDone);

  ASSERT_TRUE(UndoStepGlobal());
  a = Reread(a), b = Reread(b);
  EXPECT_TRUE(Juncs(a).empty());
  EXPECT_TRUE(Juncs(b).empty());
  EXPECT_NEAR(a.wall.Bound.Front, 1000, 1e-3);
  ASSERT_TRUE(RedoStep());
  EXPECT_EQ(Juncs(Reread(a)).size(), 1u);
}

TEST_F(WallCmdTest, TeeAndEndJoinsFollowTheirPicks) {
  TEntRec a = Wall(0, 0, 1000, 0), t = Wall(500, 800, 500, 100);
  CmdDriver tee(1113);
  ASSERT_EQ(tee.Enter(), 3);
  ASSERT_EQ(tee.Point(550, 200), 3);  // t near its end at (500, 100)
  ASSERT_EQ(tee.PointKey(kKeyExit), 3);  // back to the first wall
  ASSERT_EQ(tee.Point(550, 200), 3);
  ASSERT_EQ(tee.Point(300, 50), 3);   // a's side
  t = Reread(t);
  ASSERT_EQ(Juncs(t).size(), 1u);
  EXPECT_EQ(Juncs(t)[0].junc.Kind, 3);
  EXPECT_EQ(Juncs(Reread(a)).size(), 1u);
  EXPECT_EQ(tee.PointKey(kKeyExit), kResultDone);

  // The end join of a free end finds b at a's front end.
  TEntRec b = Wall(1000, 0, 1000, 1000);
  CmdDriver end(1114);
  ASSERT_EQ(end.Enter(), 3);
  ASSERT_EQ(end.Point(900, 50), 3);
  a = Reread(a);
  EXPECT_EQ(Juncs(a).size(), 2u);
  EXPECT_EQ(Juncs(Reread(b)).size(), 1u);
  ASSERT_EQ(end.Point(1050, 900), 3);  // b's other end is free
  EXPECT_TRUE(cmdUi_.Said(kMsgWallEndFree));
  EXPECT_EQ(end.PointKey(kKeyExit), kResultDone);
  EXPECT_EQ(UndoStepCount(), 3);
}

TEST_F(WallCmdTest, FixJunctionsOfASetJoinsItsWallsAgain) {
  TEntRec a = Wall(0, 0, 1000, 0), b = Wall(1000, 0, 1000, 1000);
  ASSERT_TRUE(WallJoinCorner(a, b, TVec3{1000, 0, 0}, false));
  ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
  // b grows wider without its partner following: a's mitred end is stale.
  b = Reread(b);
  b.wall.Bound.Width = 200;
  ASSERT_TRUE(EntUpdate(b));
  a = Reread(a), b = Reread(b);
  ASSERT_TRUE(SelSetAdd(3, a));
  ASSERT_TRUE(SelSetAdd(3, b));
  const float staleFront = a.wall.Bound.Front;

  TSetNumberArgRec set;
  int16_t result = 0;
  CallCmd1117(3, set, result);
  ASSERT_EQ(result, 1117);
  CmdDriver fix(1117);
  EXPECT_EQ(fix.Enter(&set), kResultDone);
  a = Reread(a), b = Reread(b);
  EXPECT_NEAR(a.wall.Bound.Front, 1100, 1e-3);
  EXPECT_NEAR(b.wall.Bound.Back, -50, 1e-3);
  ASSERT_EQ(Juncs(a).size(), 1u);
  ASSERT_EQ(Juncs(b).size(), 1u);
  TEntRec partner, pj;
  ASSERT_TRUE(WallJuncGetPartner(Juncs(a)[0], partner, pj));
  EXPECT_TRUE(LglAddrEqual(partner.own, b.own));
  EXPECT_GT(cmdUi_.redraws, 0);

  EXPECT_EQ(UndoStepCount(), 1);  // one step for the whole set

  // A set number outside 0..15 does nothing.
  b = Reread(b);
  b.wall.Bound.Width = 300;
  ASSERT_TRUE(EntUpdate(b));
  set.set = 16;
  EXPECT_EQ(fix.Enter(&set), kResultDone);
  EXPECT_NEAR(Reread(a).wall.Bound.Front, 1100, 1e-3);
  EXPECT_EQ(UndoStepCount(), 1);

  // Undone, both walls are as they were, junctions included: the junctions
  // made again must not have taken the chunks of the ones they replaced.
  ASSERT_TRUE(UndoStepGlobal());
  a = Reread(a), b = Reread(b);
  EXPECT_FLOAT_EQ(a.wall.Bound.Front, staleFront);
  EXPECT_FLOAT_EQ(b.wall.Bound.Width, 200);
  EXPECT_EQ(Juncs(a).size(), 1u);
  EXPECT_EQ(Juncs(b).size(), 1u);
  EXPECT_TRUE(RedoStep());
  EXPECT_NEAR(Reread(a).wall.Bound.Front, 1100, 1e-3);
}

TEST_F(WallCmdTest, TheMenuStartsItsOperationsAndComesBack) {
  struct Case {
    int16_t key, command;
  } cases[] = {{kKeyF1, 1112},     {kKeyF1 + 1, 1113}, {kKeyF1 + 2, 1114},
               {kKeyF1 + 3, 1115}, {kKeyF1 + 4, 1116}, {kKeyF1 + 5, 1143}};
  CmdDriver menu(1111);
  ASSERT_EQ(menu.Enter(), 11);
  for (const Case& c : cases) {
    EXPECT_NE(FnKeyBar().slot[FnKeyIndex(c.key)].msg, 0);  // hidden: the test has no message texts
    EXPECT_EQ(menu.Key(c.key), c.command);
    EXPECT_EQ(menu.Step(), 11) << c.command;  // the operation returned: the menu again
  }
  EXPECT_EQ(menu.Key(kKeyF1 + 8), 11);
  EXPECT_EQ(menu.Key(kKeyExit), kResultDone);
}

TEST_F(WallCmdTest, FixJunctionsFromASelectionRunsOnItsSet) {
  CmdDriver cmd(1115);
  ASSERT_EQ(cmd.Enter(), 503);
  TSelectMsgArgRec& sel = cmd.Pending<TSelectMsgArgRec>();
  EXPECT_EQ(sel.prompt, kMsgWallFixPrompt);
  sel.resultKind = 0;
  ASSERT_EQ(cmd.Step(), 1117);
  EXPECT_EQ(int16_t(cmd.Pending<TSetNumberArgRec>().set), kWallSelSet);
  ASSERT_EQ(cmd.Step(), 503);  // 1117 returned: the next selection
  TSelectMsgArgRec& again = cmd.Pending<TSelectMsgArgRec>();
  again.resultKind = 2;
  again.key = kKeyExit;
  EXPECT_EQ(cmd.Step(), kResultDone);
}

TEST_F(WallCmdTest, PartnersAndBothEndsOfAPickedWall) {
  TEntRec a = Wall(0, 0, 1000, 0), b = Wall(1000, 0, 1000, 1000), c = Wall(0, 0, 0, 1000);
  ASSERT_TRUE(WallJoinCorner(a, b, TVec3{1000, 0, 0}, false));
  ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
  b = Reread(b);
  b.wall.Bound.Width = 200;
  ASSERT_TRUE(EntUpdate(b));

  CmdDriver partners(1116);
  ASSERT_EQ(partners.Enter(), 3);
  ASSERT_EQ(partners.Point(1100, 500), 3);  // b's face
  EXPECT_TRUE(cmdUi_.Said(kMsgWallPartnersDone));
  EXPECT_NEAR(Reread(a).wall.Bound.Front, 1100, 1e-3);
  EXPECT_EQ(partners.PointKey(kKeyExit), kResultDone);

  CmdDriver both(1143);
  ASSERT_EQ(both.Enter(), 3);
  ASSERT_EQ(both.Point(50, 500), 3);  // c: its back end meets a's back end
  EXPECT_EQ(Juncs(Reread(c)).size(), 1u);
  EXPECT_EQ(both.PointKey(kKeyExit), kResultDone);
  EXPECT_EQ(UndoStepCount(), 2);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Juncs(Reread(c)).empty());
}

}  // namespace
