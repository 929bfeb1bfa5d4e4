// The sheet's outline on the real work window: placing the sheet with a
// click takes the old outline off without taking pixels of the drawing's
// lines with it, and leaving the plot command leaves the drawing whole.

#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/plotdev.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/redraw.h"
#include "output/plotcmd.h"
#include "output/plotsheet.h"
#include "output/plotvalues.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"

namespace {

constexpr int kW = 400, kH = 300;

class PlotSheetShotTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shot_.Start(kW, kH));
    ASSERT_TRUE(ViewSetZoom(1.0f, 9));  // one window pixel a drawing unit
    Dwg()->window.values[0].set(0);
    Dwg()->window.values[1].set(0);  // the drawing's origin at the window's corner
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    l.snapgrid = 0;  // clicks land where they are given
    ASSERT_TRUE(PutLyr(l));
    RegisterPlotCommands();
    PlotValuesDefaults(PlotValues());
    // The A4 sheet (297 x 210 mm) at a quarter: 93.5 x 66 units.
    SetScaleEntry(1, 4.0f);
    PlotValues().scaleIndex = 1;
    PlotValues().centreX = 200;
    PlotValues().centreY = 100;
    PlotSettingsReset();
    TPlotSettings& s = PlotSettings();
    s.oldStyle = true;
    s.current = 1;
    s.plotter[0].name = "HPGL2D  ";
    s.plotter[0].port = 3;
    s.plotter[0].usable = true;
    s.activePort = 3;
    shot_.Clear();
  }
  void TearDown() override {
    PlotSettingsReset();
    shot_.Stop();
    SessionFixture::TearDown();
  }
  void Line(float x1, float y1, float x2, float y2) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    TLineAttr pen = Dwg()->pen;
    pen.color = 1;
    ASSERT_TRUE(EntAdd(e, pen, DwgCurLayer()));
  }
  static constexpr QRgb kBlack = qRgb(0, 0, 0);
  // The window's row of drawing y (the origin at the lower left corner).
  static int Row(int y) { return kH - y; }
  // The pixels in which two shots differ, outside the outline of the
  // sheet at (cx, cy) and its neighbourhood (half sizes 46.8 and 33, two
  // pixels either side of each edge).
  static int Differing(const QImage& a, const QImage& b, int cx, int cy) {
    int n = 0;
    for (int r = 0; r < kH; ++r)
      for (int x = 0; x < kW; ++x) {
        const int y = kH - r;
        const int dx = std::abs(x - cx), dy = std::abs(y - cy);
        const bool edge = (dx <= 49 && dy <= 35) && (dx >= 45 || dy >= 31);
        if (!edge && a.pixel(x, r) != b.pixel(x, r)) ++n;
      }
    return n;
  }
  TWorkShot shot_;
};

TEST_F(PlotSheetShotTest, PlacingTheSheetLeavesTheLinesItCrossed) {
  // A line across the window at y 100 and one up it at x 200: the sheet
  // around (200, 100) crosses each of them twice.
  Line(0, 100, kW - 1, 100);
  Line(200, 0, 200, kH - 1);
  RedrawFast();
  const QImage base = shot_.Shot();
  ASSERT_NE(base.pixel(100, Row(100)), kBlack) << "the lines are not drawn";
  ASSERT_NE(base.pixel(200, Row(50)), kBlack) << "the lines are not drawn";

  ScriptedSession s;
  s.Start(330);
  s.Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));
  // The outline is shown around (200, 100): 93.5 x 66 units.
  EXPECT_EQ(Differing(shot_.Shot(), base, 200, 100), 0);
  EXPECT_GT(Differing(shot_.Shot(), base, -1000, -1000), 250);

  s.Key(323).Run();  // F9: the sheet's position
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(165));
  s.Move(300, 150).Move(100, 220).Click(100, 220).Run();  // the band follows, the click places it
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(169));
  EXPECT_NEAR(PlotValues().centreX, 100, 1.5);
  EXPECT_NEAR(PlotValues().centreY, 220, 1.5);
  // Away from the new outline the window is as the drawing alone left it:
  // every pixel of both lines, also where the old outline crossed them,
  // and no old outline or rubber band left over; the new one is drawn.
  const QImage placed = shot_.Shot();
  EXPECT_EQ(Differing(placed, base, 100, 220), 0);
  EXPECT_GT(Differing(placed, base, -1000, -1000), 250);

  s.Key(349);  // the plot command left: the outline taken off, the lines whole
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(Differing(shot_.Shot(), base, -1000, -1000), 0);
}

}  // namespace
