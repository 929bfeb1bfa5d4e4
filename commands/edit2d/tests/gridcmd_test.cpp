// The grid menu through the input gate, on the current layer of a session
// drawing: the snap switch, the display grids, spacings from the presets and
// typed, angle divisions clamped, the grid angle reduced to a quarter turn,
// the origin given to every layer, and the base angle kept over the command.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "commands/draw2d/input/coordinput.h"
#include "commands/edit2d/aids/gridcmd.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/database/layers.h"

namespace {

constexpr int16_t kCmdGrid = 507;
constexpr float kPi = std::numbers::pi_v<float>;

class GridCmdTest : public EditFixture {
 protected:
  TLyrRec Cur() {
    TLyrRec l;
    EXPECT_TRUE(GetCurrentLyr(l));
    return l;
  }
  ScriptedSession s;
};

TEST_F(GridCmdTest, SnapSwitchAndDisplayGridsFlip) {
  TLyrRec l = Cur();
  l.snapgrid = 0;
  l.lyrFlagB = 0;
  ASSERT_TRUE(PutLyr(l));
  s.Start(kCmdGrid);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(23 + 3247, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(577));
  ASSERT_TRUE(s.Key(kKeyF1).Run());
  EXPECT_EQ(Cur().snapgrid, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(140));
  ASSERT_TRUE(s.Key(kKeyF1).Run());
  EXPECT_EQ(Cur().snapgrid, 0);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(141));
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());
  EXPECT_EQ(Cur().lyrFlagB, 1);
  EXPECT_TRUE(FnKeyBar().slot[2].on);
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());
  EXPECT_EQ(Cur().lyrFlagB, 0);
  ASSERT_TRUE(s.Click(100, 100).Run());  // a point: the menu again
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(577));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(GridCmdTest, SpacingsFromThePresetsAndTyped) {
  KernelGlobals->PresetLengthCount = 12;
  for (int i = 0; i < 12; ++i) KernelGlobals->PresetLengths[i] = float(100 * (i + 1));
  TLyrRec l = Cur();
  l.showdivs = TVec3{1, 2, 0};
  ASSERT_TRUE(PutLyr(l));
  s.Start(kCmdGrid);
  ASSERT_TRUE(s.Key(kKeyF1 + 4).Run());  // spacings
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1391));
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());  // grid 1 (dots)
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(576));
  EXPECT_NE(s.KeyLabel(12), "");
  EXPECT_EQ(s.KeyLabel(13), "");  // only as many keys as presets
  ASSERT_TRUE(s.Key(kKeyShiftF1).Run());  // Shift+F1: preset 11
  EXPECT_FLOAT_EQ(Cur().showdivs.x, 1100);
  EXPECT_FLOAT_EQ(Cur().showdivs.y, 1100);
  ASSERT_TRUE(s.Key(kKeyShiftF1 + 5).Run());  // Shift+F6: preset 16 is beyond the table
  EXPECT_FLOAT_EQ(Cur().showdivs.x, 1100);
  // Typed: x, then y starts as x.
  ASSERT_TRUE(s.Key(kKeyShiftF1 + 8).Run());
  EXPECT_EQ(s.Prompt().rfind(ScriptedSession::Msg(270), 0), 0u) << s.Prompt();
  ASSERT_TRUE(s.Text("50").Key(13).Run());
  EXPECT_EQ(s.Prompt().rfind(ScriptedSession::Msg(574), 0), 0u) << s.Prompt();
  ASSERT_TRUE(s.Key(13).Run());
  const TVec3 d = Cur().showdivs;
  EXPECT_GT(d.x, 0);
  EXPECT_FLOAT_EQ(d.x, d.y);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1391));  // back at the choice of grid
  EXPECT_FALSE(s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run());
}

TEST_F(GridCmdTest, AngleDivisionsAreClamped) {
  struct Case {
    const char* typed;
    int16_t stored;
    bool warned;
  };
  const Case cases[] = {{"0", 4, false}, {"99", 72, true}, {"8", 8, false}};
  s.Start(kCmdGrid);
  ASSERT_TRUE(s.Run());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(s.Key(kKeyF1 + 9).Run());
    ASSERT_TRUE(s.Key(8).Key(8).Key(8).Text(c.typed).Key(13).Run());
    EXPECT_EQ(Cur().lyrCount, c.stored);
    if (c.warned) EXPECT_EQ(s.Info(), ScriptedSession::Msg(272));
    else EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(273), 0), 0u) << s.Info();
  }
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(GridCmdTest, GridAngleReducedToAQuarterTurnAndBaseAngleKept) {
  KernelGlobals->BaseAngle = 0.5f;
  KernelGlobals->AngleClockwise = 0;
  s.Start(kCmdGrid);
  ASSERT_TRUE(s.Key(kKeyShiftF1).Run());  // the grid angle
  EXPECT_FLOAT_EQ(KernelGlobals->BaseAngle, 0);  // entered absolutely
  ASSERT_TRUE(s.Key(8).Key(8).Key(8).Key(8).Key(8).Key(8).Text("100").Key(13).Run());
  EXPECT_NEAR(Cur().lyrReal, 10 * kPi / 180, 1e-4);
  EXPECT_FLOAT_EQ(KernelGlobals->BaseAngle, 0.5f);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(577));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  EXPECT_FLOAT_EQ(KernelGlobals->BaseAngle, 0.5f);
}

TEST_F(GridCmdTest, OriginToEveryLayerWhenAsked) {
  RegisterCoordInput();
  TLyrRec other;
  ASSERT_EQ(LyrAddNew(-1, other), kLyrAddOk);
  s.Start(kCmdGrid);
  ASSERT_TRUE(s.Key(kKeyShiftF1 + 1).Run());  // the origin
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(253));
  Dwg()->GridOriginAllLayers = 0;
  ASSERT_TRUE(s.Key(kKeyF1).Run());  // to every layer
  EXPECT_EQ(Dwg()->GridOriginAllLayers, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(797));
  ASSERT_TRUE(s.Click(256, 384).Run());
  EXPECT_FLOAT_EQ(Cur().gridorg.x, 256);
  EXPECT_FLOAT_EQ(Cur().gridorg.y, 384);
  TLyrRec o;
  ASSERT_TRUE(GetLyr(other.own, o));
  EXPECT_FLOAT_EQ(o.gridorg.x, 256);
  EXPECT_FLOAT_EQ(o.gridorg.y, 384);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

}  // namespace
