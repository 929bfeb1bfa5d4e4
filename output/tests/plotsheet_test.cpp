// The plot sheet on the drawing: command 337 places the sheet with a point,
// the exit key keeps it where it was, and the outline's corners turn with
// the layout.

#include <cmath>

#include "app/shell/plotdev.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "output/plotcmd.h"
#include "output/plotsheet.h"
#include "output/plotvalues.h"

namespace {

class PlotSheetTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterPlotCommands();
    PlotValuesDefaults(PlotValues());
    PlotValues().centreX = 100;
    PlotValues().centreY = 50;
    PlotSettingsReset();
    TPlotSettings& s = PlotSettings();
    s.oldStyle = true;
    s.current = 1;
    s.plotter[0].name = "HPGL2D  ";
    s.plotter[0].port = 3;
    s.plotter[0].usable = true;
    s.activePort = 3;
  }
  void TearDown() override {
    PlotSettingsReset();
    SessionFixture::TearDown();
  }
};

TEST_F(PlotSheetTest, APointMovesTheSheetAndTheExitKeyKeepsIt) {
  ScriptedSession s;
  s.Start(330);
  s.Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));
  s.Key(323).Run();  // F9: the sheet's position
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(165));
  s.Key(349).Run();  // the exit key: no point given
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));
  EXPECT_FLOAT_EQ(PlotValues().centreX, 100);
  EXPECT_FLOAT_EQ(PlotValues().centreY, 50);

  s.Key(323).Run();
  s.Move(512, 256).Click(512, 256).Run();  // on the snap grid
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));  // back in the plot menu
  EXPECT_NEAR(PlotValues().centreX, 512, 1.5);
  EXPECT_NEAR(PlotValues().centreY, 256, 1.5);
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

TEST_F(PlotSheetTest, LeavingTheTilingMenuAfterNewTileCountsShowsTheSheetFirst) {
  ScriptedSession s;
  s.Start(330);
  s.Run();
  s.Key(324).Run();  // F10: tiling
  s.Key(315).Run();  // F1: tile counts
  s.Line("3").Run();
  s.Line("2").Run();
  EXPECT_EQ(int(PlotValues().tilesX), 3);
  EXPECT_EQ(int(PlotValues().tilesY), 2);
  s.Key(349).Run();  // leaving the tiling menu
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(165));  // the sheet is shown to be placed
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));
}

TEST(PlotSheetCorners, TheOutlineTurnsCounterClockwiseByTheStoredAngleNegated) {
  // A stored angle of -pi/6 turns the sheet by +30 degrees.
  const float a = 2, b = 1, t = float(M_PI / 6);
  TVec3 k[4];
  SheetCorners(TVec3{10, 20, 0}, a, b, std::cos(t), std::sin(t), k);
  // The lower right corner (a, -b) turned by 30 degrees about the centre.
  EXPECT_NEAR(k[1].x, 10 + a * std::cos(t) + b * std::sin(t), 1e-5);
  EXPECT_NEAR(k[1].y, 20 + a * std::sin(t) - b * std::cos(t), 1e-5);
  // Unturned: the corners in order lower left, lower right, upper right, upper left.
  SheetCorners(TVec3{0, 0, 0}, a, b, 1, 0, k);
  const float want[4][2] = {{-2, -1}, {2, -1}, {2, 1}, {-2, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(k[i].x, want[i][0]);
    EXPECT_FLOAT_EQ(k[i].y, want[i][1]);
  }
}

}  // namespace
