// The wall display command: the flags each key gives with its message, the
// command driven by its keys with the view's flags kept, and the walls menu
// starting it and the 3D layers command.
#include "commands/building/walls/walldisplay.h"

#include "commands/building/walls/wallcmds.h"

#include "shell/dbstubs.h"
#include "commands/database/tests/misccmds_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dwgkept.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/geometry/tests/wall_support.h"
#include "testing/breakgate.h"

namespace {

TEST(WallDisplayKeys, EachKeyFlipsItsFlagAndSaysTheNewState) {
  struct Case {
    int slot;
    uint16_t from, to;
    int16_t info;
  } cases[] = {
      {1, 0, kWallShow3D, 6009},
      {1, kWallShow3D | kWallShowOpenings, kWallShowOpenings, 6010},
      // F2 to F4 work whether or not the 3D drawing is on.
      {2, 0, kWallShowOpenings, 6011},
      {2, kWallShowOpenings, 0, 6012},
      {3, kWallShow3D, kWallShow3D | kWallShowRoofs, 6013},
      {4, kWallShowSplitEdges, 0, 6016},
      // F6: the axis and the walls in full in turn, each clearing the other.
      {6, 0, kWallShowAxis, 6361},
      {6, kWallShowAxis, kWallShowFull, 6362},
      {6, kWallShowFull | kWallShow3D, kWallShowAxis | kWallShow3D, 6361},
  };
  for (const Case& c : cases) {
    uint16_t next = 0xFFFF;
    int16_t info = 0;
    ASSERT_TRUE(WallDisplayKey(c.slot, c.from, next, info)) << c.slot;
    EXPECT_EQ(next, c.to) << c.slot << " from " << c.from;
    EXPECT_EQ(info, c.info) << c.slot << " from " << c.from;
  }
  uint16_t next = 0;
  int16_t info = 0;
  EXPECT_FALSE(WallDisplayKey(5, 0, next, info));
}

class WallDisplayTest : public DbCmdTest {
 protected:
  void SetUp() override {
    DbCmdTest::SetUp();
    RegisterWallCommands();  // the display and the walls menu are the wall commands'
    Dwg()->WallDisplay = 0;
  }
  void TearDown() override {
    Dwg()->WallDisplay = 0;
    DbCmdTest::TearDown();
  }
};

TEST_F(WallDisplayTest, TheKeysSwitchTheViewsFlagsUntilTheExitKey) {
  AddWall(Dwg()->pen, 0, 0, 1000, 0);
  CmdDriver cmd(1140);
  ASSERT_EQ(cmd.Enter(), 3);  // point input for keys
  EXPECT_EQ(cmd.PointKey(kKeyF1), 3);
  EXPECT_EQ(Dwg()->WallDisplay, kWallShow3D);
  // The other slots show while the 3D drawing is on.
  EXPECT_NE(FnKeyBar().slot[FnKeyIndex(kKeyF1 + 1)].msg, 0);
  EXPECT_EQ(cmd.PointKey(kKeyF1 + 5), 3);  // F6
  EXPECT_EQ(Dwg()->WallDisplay, kWallShow3D | kWallShowAxis);
  EXPECT_EQ(cmd.PointKey(kKeyF1), 3);
  EXPECT_EQ(Dwg()->WallDisplay, kWallShowAxis);
  EXPECT_EQ(FnKeyBar().slot[FnKeyIndex(kKeyF1 + 1)].msg, 0);
  EXPECT_EQ(cmd.PointKey(kKeyExit), kResultDone);
}

// The redraw visits every wall once, or stops at the break key; the new
// flags are the view's either way.
TEST_F(WallDisplayTest, TheRedrawStopsAtTheBreakKeyAndKeepsTheNewFlags) {
  for (int i = 0; i < 3; ++i) AddWall(Dwg()->pen, 0, 200.0f * i, 1000, 200.0f * i);
  struct Case {
    int breakAt, polls;
  } cases[] = {{100, 3}, {2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.breakAt);
    Dwg()->WallDisplay = 0;
    BreakGate gate;
    gate.breakAt = c.breakAt;
    SetKernelInputGate(&gate);
    WallsRedraw(0, kWallShow3D | kWallShowOpenings);
    SetKernelInputGate(nullptr);
    EXPECT_EQ(gate.polls, c.polls);
    EXPECT_EQ(Dwg()->WallDisplay, kWallShow3D | kWallShowOpenings);
  }
}

// The flags belong to the drawing's view settings: they are stored with it
// and read back; a drawing stored before they were kept reads them off.
TEST_F(WallDisplayTest, TheFlagsAreKeptWithTheDrawing) {
  CmdDriver cmd(1140);
  ASSERT_EQ(cmd.Enter(), 3);
  EXPECT_EQ(cmd.PointKey(kKeyF1), 3);
  EXPECT_EQ(cmd.PointKey(kKeyF1 + 2), 3);  // F3: walls under their roofs
  EXPECT_EQ(cmd.PointKey(kKeyExit), kResultDone);
  DwgKeptPut(*Dwg());
  Dwg()->WallDisplay = 0;
  DwgKeptGet(*Dwg());
  EXPECT_EQ(Dwg()->WallDisplay, kWallShow3D | kWallShowRoofs);
  // The views block as older drawings hold it: 33 bytes, without the flags.
  uint8_t older[33] = {};
  uint8_t version = 0;
  ASSERT_TRUE(IdBlockGet(kKeptViewsBlock, older, int(sizeof older), version));
  ASSERT_TRUE(IdBlockPut(kKeptViewsBlock, older, int(sizeof older), 1));
  DwgKeptGet(*Dwg());
  EXPECT_EQ(Dwg()->WallDisplay, 0);
}

TEST_F(WallDisplayTest, TheWallsMenuStartsTheDisplayTheCutAndTheLayerCommands) {
  CmdDriver menu(1110);
  ASSERT_EQ(menu.Enter(), 11);
  EXPECT_EQ(menu.Key(kKeyF1 + 1), 1140);
  EXPECT_EQ(menu.Step(), 11);
  EXPECT_EQ(menu.Key(kKeyF1 + 3), 1145);  // F4: the wall cut
  EXPECT_EQ(menu.Step(), 11);
  EXPECT_EQ(menu.Key(341), 1135);  // Shift+F2
  EXPECT_EQ(menu.Step(), 11);
  EXPECT_EQ(menu.Key(342), 1141);  // Shift+F3
  EXPECT_EQ(menu.Step(), 11);
  EXPECT_EQ(menu.Key(kKeyExit), kResultDone);
}

}  // namespace
