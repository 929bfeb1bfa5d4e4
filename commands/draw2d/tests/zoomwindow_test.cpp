// Zooming to a box: the step choice and the free zoom, the refused boxes,
// the box projection, and the zoom window driven through the input gate.
#include "commands/draw2d/views/zoomwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "shell/globalescape.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "commands/view3d/viewcompass.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/tests/zoom_steps.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"

namespace {

class ZoomWindowTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterGlobalEscape();
    RegisterPolylineAndZoomCommands();
    ZoomWindowSwitches() = TZoomWindowSwitches{};
    SetFourZoomSteps();
    TWindowRec& w = Dwg()->window;
    ViewSetZoom(1.0f, 2);
    w.values[0].set(0);
    w.values[1].set(0);
    w.historyCount.set(0);
  }
  void TearDown() override {
    WorkingViewReset();
    WorkViewPortRemove();
    SessionFixture::TearDown();
  }
  static void ExpectCentre(float x, float y) {
    float cx, cy;
    ViewCentre(cx, cy);
    EXPECT_NEAR(cx, x, 1e-2);
    EXPECT_NEAR(cy, y, 1e-2);
  }
  ScriptedSession s;
};

TEST_F(ZoomWindowTest, AFreeZoomFitsTheBoxAndAStepZoomTakesTheStepThatHoldsIt) {
  // 500 x 100 at zoom 1 in an 800 x 600 window: the exact fit is zoom 1.6.
  ZoomToBox({100, 100, 0}, {600, 200, 0}, false);
  EXPECT_EQ(ViewZoomStep(), 0);
  EXPECT_FLOAT_EQ(ViewZoom(), 1.6f);
  ExpectCentre(350, 150);
  // The old view (a step) went to the history.
  int16_t step;
  float x, y;
  ASSERT_TRUE(PopViewHistory(step, x, y));
  EXPECT_EQ(step, 2);

  // Steps only: a box whose exact fit is 1.5 takes zoom 1, the step below
  // the closest one that still zooms in more.
  ZoomWindowSwitches().stepsOnly = 1;
  ViewSetZoom(1.0f, 2);
  ZoomToBox({0, 0, 0}, {800 / 1.5f, 10, 0}, false);
  EXPECT_EQ(ViewZoomStep(), 2);
  EXPECT_FLOAT_EQ(ViewZoom(), 1.0f);
  // An exact fit of a step takes that step also without the switch.
  ZoomWindowSwitches().stepsOnly = 0;
  ZoomToBox({0, 0, 0}, {400, 10, 0}, false);
  EXPECT_EQ(ViewZoomStep(), 3);
}

TEST_F(ZoomWindowTest, ATinyBoxIsCutToTheLargestZoomAndAnEmptyBoxChangesNothing) {
  ZoomToBox({10, 10, 0}, {10.001f, 10.001f, 0}, false);
  EXPECT_FLOAT_EQ(ViewZoom(), 200.0f);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2174));
  ViewSetZoom(1.0f, 2);
  ZoomToBox({10, 10, 0}, {10, 10, 0}, false);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(294));
  EXPECT_EQ(ViewZoomStep(), 2);
  // No height: the routine zooms, command 511 refuses.
  ZoomToBox({0, 50, 0}, {400, 50, 0}, false);
  EXPECT_FLOAT_EQ(ViewZoom(), 2.0f);
  ViewSetZoom(1.0f, 2);
  TZoomArgRec rec{{0, 50, 0}, {400, 50, 0}, 0};
  s.Start(511, &rec);
  s.Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(294));
  EXPECT_FLOAT_EQ(ViewZoom(), 1.0f);
}

TEST_F(ZoomWindowTest, BoxCornersAndThePerspectiveProjection) {
  TVec3 c[8];
  BoxCorners({0, 0, 0}, {1, 2, 3}, c);
  EXPECT_EQ(c[0].x, 0); EXPECT_EQ(c[2].x, 1); EXPECT_EQ(c[5].x, 0); EXPECT_EQ(c[6].x, 1);
  EXPECT_EQ(c[0].y, 0); EXPECT_EQ(c[1].y, 2); EXPECT_EQ(c[7].y, 0); EXPECT_EQ(c[6].y, 2);
  EXPECT_EQ(c[3].z, 0); EXPECT_EQ(c[4].z, 3);

  // A perspective view looking down -z: only points below the eye show.
  WorkViewPortInstall();
  TWorkingView& w = WorkingView();
  w.kind = 3;
  MatrixUnit(w.active);
  MatrixUnit(w.M2);
  TVec3 mn{10, 10, -20}, mx{20, 30, -10};
  ASSERT_TRUE(ProjectBoxExtents(mn, mx));
  EXPECT_GT(mn.x, 0) << "the extents do not reach back to the origin";
  EXPECT_GT(mn.y, 0);
  // A box behind the eye: refused with message 294 and the view kept.
  ZoomToBox({10, 10, 5}, {20, 20, 10}, true);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(294));
  EXPECT_EQ(ViewZoomStep(), 2);
}

TEST_F(ZoomWindowTest, TheZoomWindowZoomsByTwoCornersUntilTheExitKey) {
  s.Start(512);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(291));
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3691, 8));
  EXPECT_EQ(s.KeyLabel(5), "") << "no pixel-zoom window without pictures";
  EXPECT_EQ(s.KeyLabel(7), "");
  s.Click(128, 128).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(292));
  // The exit key at the second corner goes back to the first.
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(291));
  // 512 x 128: the exact fit is 800 / 512.
  EXPECT_TRUE(s.Click(128, 128).Click(640, 256).Run()) << "the zoom window stays for the next zoom";
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(291));
  EXPECT_FLOAT_EQ(ViewZoom(), 800.0f / 512);
  ExpectCentre(384, 192);
  // F3 switches to zoom steps only.
  s.Key(kKeyF1 + 2).Run();
  EXPECT_EQ(ZoomWindowSwitches().stepsOnly, 1);
  EXPECT_EQ(s.InfoLog().back(), ScriptedSession::Msg(291));
  bool shown = false;
  for (const auto& t : s.InfoLog()) shown = shown || t == ScriptedSession::Msg(2633);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run()) << "the exit key ends it";
  EXPECT_EQ(s.Info(), "") << "the corner hint goes with the window";
}

// The corner hints belong to the window's steps: whichever way the window
// ends, at its first or its second corner, the hint goes with it.
TEST_F(ZoomWindowTest, TheCornerHintGoesWhenTheWindowEnds) {
  const struct {
    const char* what;
    int corners;  // corners given before the window is ended
  } cases[] = {{"at the first corner", 0}, {"at the second corner", 1}};
  for (const auto& c : cases) {
    s.Start(512);
    ASSERT_TRUE(s.Run()) << c.what;
    if (c.corners) s.Click(128, 128).Run();
    EXPECT_FALSE(s.Info().empty()) << c.what;
    // Leaving the window is the break: every command goes and the hint too.
    if (c.corners) {
      s.Key(3);
      s.Run();
    } else {
      s.Key(kKeyShiftF10);
      EXPECT_FALSE(s.Run()) << c.what;
    }
    EXPECT_EQ(s.Info(), "") << c.what;
  }
}

// Zoom all covers every entity in every view: a model of a slab and a tall
// tower on its corner seen in the isometric view; after zoom all, by the zoom window's F1 and by the global key,
// every corner projected through the view lies inside the work window, and
// the model fills it.
TEST_F(ZoomWindowTest, ZoomAllInTheIsometricViewShowsEveryVertexOfTheModel) {
  WorkViewPortInstall();
  const std::pair<TVec3, TVec3> boxes[] = {{{0, 0, 0}, {4000, 3000, 300}}, {{3400, 2400, 300}, {4000, 3000, 9000}}};
  for (const auto& [lo, hi] : boxes) {
    TEntRec e{};
    EntInit(e, 22);
    e.blk.spnt1 = lo;
    e.blk.spnt2 = {hi.x, lo.y, lo.z};
    e.blk.spnt3 = {lo.x, hi.y, lo.z};
    e.blk.spnt4 = {lo.x, lo.y, hi.z};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  }
  const float W = float(KernelGlobals->WorkWidth), H = float(KernelGlobals->WorkHeight);
  auto expectEveryCornerInside = [&](const char* how) {
    TDrawOpts o;
    DrawOptsInitView(o);
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (const auto& [a, b] : boxes) {
      TVec3 c[8];
      BoxCorners(a, b, c);
      for (TVec3 p : c) {
        ASSERT_TRUE(DrawXformPoint(o, p, WorkingView().active, true)) << how;
        float sx, sy;
        WorldToScreen(p.x, p.y, sx, sy);
        EXPECT_TRUE(sx >= 0 && sx <= W - 1 && sy >= 0 && sy <= H - 1)
            << how << ": a corner at " << sx << ", " << sy << " lies outside the " << W << " x " << H << " window";
        lo[0] = std::min(lo[0], sx), lo[1] = std::min(lo[1], sy);
        hi[0] = std::max(hi[0], sx), hi[1] = std::max(hi[1], sy);
      }
    }
    EXPECT_GT(std::max((hi[0] - lo[0]) / W, (hi[1] - lo[1]) / H), 0.8f) << how << ": the model fills the window";
  };
  IsometricView();
  ASSERT_EQ(WorkingView().kind, 1);
  // Zoomed in on a corner: the model cut off.
  ViewSetZoom(4.0f, 0);
  ViewCentreAt(0, 0);
  s.Start(512);
  ASSERT_TRUE(s.Run());
  s.Key(kKeyF1).Run();
  expectEveryCornerInside("F1 of the zoom window");
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  // The global key of zoom all, as a command hands it on.
  ViewSetZoom(4.0f, 0);
  ViewCentreAt(0, 0);
  TEscapeArgRec key{31};
  s.Start(kCmdGlobalEscape, &key);
  s.Run();
  expectEveryCornerInside("the global key");
}

TEST_F(ZoomWindowTest, ThePixelZoomRectangleIsNotAvailable) {
  s.Start(1094);
  s.Run();
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(6997)), std::string::npos);
}

}  // namespace
