// View steps of the plan view on an open drawing: pan keys, the zoom-step
// walk keeping the window centre, clamping at the table's ends and the view
// history.
#include "kernel/expansion/redraw/viewsteps.h"

#include <gtest/gtest.h>

#include "kernel/base/globals.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/tests/zoom_steps.h"
#include "testing/infopanels.h"

namespace {

// Drives the plan view's zoom and pan functions against a four-step table and reads the outcome
// back from the drawing's window record, which holds pan, zoom step and history. Steps count from
// 1, and step 0 marks a free zoom off the table. Set-up leaves step 2, factor 1 and pan (0, 0), so
// expected pans can be worked out by hand. A zoom from a table step pushes the old view, which the
// tests pop again.
class ViewSteps : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg",
                                 DwgTexts({{kMsgZoomBeyondLast, "last step"}, {kMsgZoomBeforeFirst, "first step"}}),
                                 5100));
    ASSERT_EQ(Open("STEPS"), 0);
    SetInfoPromptPort(&info);
    SetFourZoomSteps();
    TWindowRec& w = Dwg()->window;
    ViewSetZoom(1.0f, 2);
    w.values[0].set(0);
    w.values[1].set(0);
  }
  void TearDown() override {
    // The port points at a member of this fixture, so it is cleared before the fixture is
    // destroyed.
    SetInfoPromptPort(nullptr);
    DrawingDbTest::TearDown();
  }
  static float PanX() { return Dwg()->window.values[0].get(); }
  static float PanY() { return Dwg()->window.values[1].get(); }
  static int16_t Step() { return Dwg()->window.zoomStep.get(); }
  static void Centre(float& x, float& y) { ViewCentre(x, y); }
  InfoPanelsDouble info;
};

TEST_F(ViewSteps, ZoomStepsKeepTheCentreAndLeaveTheOldViewInTheHistory) {
  float cx0, cy0;
  Centre(cx0, cy0);
  ZoomByStep(1, false);
  EXPECT_EQ(Step(), 3);
  EXPECT_FLOAT_EQ(ViewZoom(), 2.0f);
  float cx, cy;
  Centre(cx, cy);
  // The centre is the pan plus half the window divided by the zoom: 800 by 600 at factor 1 centres
  // on (400, 300), so factor 2 needs a pan of (200, 150).
  EXPECT_NEAR(cx, cx0, 1e-3);
  EXPECT_NEAR(cy, cy0, 1e-3);
  int16_t step;
  float x, y;
  ASSERT_TRUE(PopViewHistory(step, x, y));
  EXPECT_EQ(step, 2);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 0);
  EXPECT_FALSE(PopViewHistory(step, x, y));
}

TEST_F(ViewSteps, AFreeZoomStartsFromTheNearestStep) {
  // A table that zooms out step by step (4, 2, 1, 0.5): a free zoom of 1.5
  // lies between steps 2 and 3; the step to start from is 3.
  for (int i = 0; i < 4; ++i) Dwg()->window.zoomFactors[i].set(4.0f / float(1 << i));
  ViewSetZoom(1.5f, 0);
  EXPECT_EQ(NearestZoomStep(), 3);
  // Adding 1 to step 3 would skip factor 1 and land on 0.5. Taking step 3 itself gives the next
  // factor below 1.5, while -1 gives step 2, the next above.
  ZoomByStep(1, false);  // +1 goes to that step without adding
  EXPECT_EQ(Step(), 3);
  int16_t step;
  float x, y;
  EXPECT_FALSE(PopViewHistory(step, x, y)) << "a free zoom leaves no history entry";
  ViewSetZoom(1.5f, 0);
  ZoomByStep(-1, false);  // -1 is added to it
  EXPECT_EQ(Step(), 2);
}

TEST_F(ViewSteps, StepsBeyondTheTableAreClampedWithoutPanning) {
  struct Case {
    int16_t from, delta, step;
    float zoom;
    const char* message;
  } cases[] = {{4, 1, 4, 4.0f, "last step"}, {1, -1, 1, 0.5f, "first step"}};
  for (const Case& c : cases) {
    ViewSetZoom(Dwg()->window.zoomFactors[c.from - 1].get(), c.from);
    Dwg()->window.values[0].set(10);
    info.info.clear();
    ZoomByStep(c.delta, false);
    EXPECT_EQ(Step(), c.step);
    EXPECT_FLOAT_EQ(ViewZoom(), c.zoom);
    EXPECT_FLOAT_EQ(PanX(), 10) << "no pan";
    ASSERT_FALSE(info.info.empty());
    EXPECT_EQ(info.info.back(), c.message);
  }
  // The last case leaves step 1 current, so this call does change the step, to the table's end,
  // and still keeps the pan.
  GoToZoomStep(9);
  EXPECT_EQ(Step(), 4);
  EXPECT_FLOAT_EQ(PanX(), 10);
}

TEST_F(ViewSteps, PanKeysMoveByThePanFractionAndHomeCentresOnTheCursor) {
  Dwg()->PanFraction = 0.5f;
  // Half of the 800 by 600 window at factor 1 is 400 across and 300 up; 999 is no pan key and must
  // leave both at 0.
  struct Case {
    int16_t key;
    float x, y;
  } cases[] = {{328, 0, 300}, {336, 0, -300}, {331, -400, 0}, {333, 400, 0}, {999, 0, 0}};
  for (const Case& c : cases) {
    Dwg()->window.values[0].set(0);
    Dwg()->window.values[1].set(0);
    PanByKey(c.key, false);
    EXPECT_FLOAT_EQ(PanX(), c.x) << c.key;
    EXPECT_FLOAT_EQ(PanY(), c.y) << c.key;
  }
  KernelGlobals->CursorRaw[0] = 1000;
  KernelGlobals->CursorRaw[1] = 2000;
  PanByKey(327, false);
  float cx, cy;
  Centre(cx, cy);
  EXPECT_FLOAT_EQ(cx, 1000);
  EXPECT_FLOAT_EQ(cy, 2000);
  // Over the symbol page nothing moves.
  KernelGlobals->SymPageFlag = 1;
  PanByKey(333, false);
  // Centring on 1000 left the pan at 600; a move to the right would have made it 1000.
  EXPECT_FLOAT_EQ(PanX(), 1000 - 400);
  KernelGlobals->SymPageFlag = 0;
}

TEST_F(ViewSteps, TheHistoryKeepsTheFiveNewestViews) {
  // Six pushes into five places drop view 1, so the pops give 6 down to 2.
  for (int16_t i = 1; i <= 6; ++i) PushViewHistory(i, float(i), float(-i));
  PushViewHistory(0, 1, 1);  // no step: not remembered
  EXPECT_EQ(Dwg()->window.historyCount.get(), 5);
  int16_t step;
  float x, y;
  for (int16_t want = 6; want >= 2; --want) {
    ASSERT_TRUE(PopViewHistory(step, x, y));
    EXPECT_EQ(step, want);
    EXPECT_FLOAT_EQ(y, -want);
  }
  EXPECT_FALSE(PopViewHistory(step, x, y));
}

TEST(ViewChangeCodes, NavigationCodesChangeTheViewOthersDoNot) {
  for (int16_t c : {27, 327, 328, 329, 331, 333, 336, 337, 514, 530, 577, 556, 565}) EXPECT_TRUE(IsViewChangeCode(c)) << c;
  // 555 and 566 lie just outside 556 and 565, which catches a range that is one too wide.
  for (int16_t c : {0, 13, 315, 555, 566, 517}) EXPECT_FALSE(IsViewChangeCode(c)) << c;
}

}  // namespace
