// The plot sheet on the drawing: command 337 places the sheet with a point,
// the exit key keeps it where it was, and the outline's corners turn with
// the layout.

#include <cmath>

#include "shell/plotdev.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "output/plotcmd.h"
#include "output/plotsheet.h"
#include "output/plotvalues.h"
#include "kernel/base/globals.h"
#include "kernel/database/viewhelp.h"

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

TEST_F(PlotSheetTest, TheSheetCoversThePaperTimesTheScaleOnTheDrawing) {
  // The scale file's values (the scale loader keeps value / 12) at their
  // entries, the sheet in the function-key style's paper sizes.
  const struct {
    float value;
    int16_t entry, paper;
    float wMm, hMm;  // the window on the drawing
  } cases[] = {
      {12, 4, 7, 297, 210},                // 1:1 on A4
      {2.4f, 5, 7, 297 * 5, 210 * 5},      // 1:5 on A4
      {0.24f, 9, 8, 420 * 50, 297 * 50},   // 1:50 on A3
      {0.12f, 10, 10, 841 * 100, 594 * 100},  // 1:100 on A1
      {120, 1, 6, 210 / 10.0f, 148 / 10.0f},  // 10:1 on A5
  };
  for (const auto& c : cases) {
    SetScaleEntry(c.entry, c.value / 12);
    PlotValues().scaleIndex = c.entry;
    PlotValues().paperIndex = c.paper;
    const PlotSheetSizes z = PlotSheetSizesNow();
    const float mm = 25.4f / 32;  // one drawing unit
    EXPECT_NEAR(z.windowW * mm / c.wMm, 1, 1e-4) << c.entry;
    EXPECT_NEAR(z.windowH * mm / c.hMm, 1, 1e-4) << c.entry;
  }
  // A drawing without a plot scale of its own plots at the working scale.
  KernelGlobals->ScaleIndex = 9;
  PlotValues().scaleIndex = 0;
  PlotValues().paperIndex = 7;
  EXPECT_NEAR(PlotSheetSizesNow().windowW * 25.4f / 32, 297 * 50, 1);
  EXPECT_EQ(PlotScaleIndex(), 9);
}

// A new drawing has no plot scale and the kernel no default: the scale
// list's 1:100 serves (a plan's scale), 1:1 only when the list has none.
TEST_F(PlotSheetTest, WithoutAnyPlotScaleTheListsOneToAHundredServes) {
  const float shipped[] = {120, 60, 24, 12, 2.4f, 1.2f, 0.6f, 0.48f, 0.24f, 0.12f, 0.06f};
  for (int16_t n = 1; n <= 18; ++n) SetScaleEntry(n, n <= 11 ? shipped[n - 1] / 12 : 0);
  KernelGlobals->ScaleIndex = 0;
  PlotValues().scaleIndex = 0;
  EXPECT_EQ(PlotScaleIndex(), 10);
  EXPECT_NEAR(PlotScaleFactor(), 3200, 0.5f);
  // The drawing's own scale and the kernel's default still lead.
  PlotValues().scaleIndex = 9;
  EXPECT_EQ(PlotScaleIndex(), 9);
  PlotValues().scaleIndex = 0;
  KernelGlobals->ScaleIndex = 4;
  EXPECT_EQ(PlotScaleIndex(), 4);
  // A list without 1:100: 1:1.
  KernelGlobals->ScaleIndex = 0;
  SetScaleEntry(10, 0.06f / 12);
  EXPECT_EQ(PlotScaleIndex(), 0);
  EXPECT_EQ(PlotScaleFactor(), 32);
}

}  // namespace
