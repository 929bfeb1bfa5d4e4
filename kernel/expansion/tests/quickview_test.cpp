// The quick-view panel on a real open drawing: layout, hit codes, switching
// and the views stored under the buttons' names.
#include "kernel/expansion/redraw/quickview.h"

#include <gtest/gtest.h>

#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "testing/infopanels.h"

namespace {

class QuickView : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg",
                                 DwgTexts({{2033, "shading not ready"}, {2120, "VIEW1"}, {2121, "VIEW2"},
                                           {2122, "VIEW3"}, {2123, "VIEW4"}}),
                                 5100));
    ASSERT_EQ(Open("QVIEW"), 0);
    SetInfoPromptPort(&info);
    KernelGlobals->ScreenAreas[1] = TScreenArea{0, 0, 799, 599};
    KernelGlobals->Layout = 1;
    QuickViewState() = TQuickViewState{};
    ASSERT_TRUE(QuickViewAlloc());
    WorkingViewReset();
  }
  void TearDown() override {
    QuickViewFree();
    SetInfoPromptPort(nullptr);
    WorkingViewReset();
    DrawingDbTest::TearDown();
  }
  TQuickView& Q() { return *QuickViewPanel(); }
  InfoPanelsDouble info;
};

TEST_F(QuickView, LayoutSidesAndSwitching) {
  QuickViewState().displayMode = 0;  // no side: inactive although switched on
  ViewPanelCommand(Q(), 6000);
  EXPECT_EQ(QuickViewState().panelFlag, 1);
  EXPECT_EQ(Q().active, 0);
  ViewPanelCommand(Q(), 6000);  // off again
  EXPECT_EQ(QuickViewState().panelFlag, 0);
  EXPECT_EQ(KernelGlobals->ScreenAreas[1].x2, 799);

  QuickViewState().displayMode = 1;  // right
  ViewPanelSwitch(Q(), true);
  ASSERT_EQ(Q().active, 1);
  EXPECT_LT(KernelGlobals->ScreenAreas[1].x2, 799);
  EXPECT_GT(Q().rect.x1, KernelGlobals->ScreenAreas[1].x2);
  // Button 1 at the top end of the panel, four equal parts.
  EXPECT_GT(Q().button[0].frame.y1, Q().button[3].frame.y1);
  // A click into button 3's preview is its plain preview: 6009.
  const TRect16& p = Q().button[2].preview;
  EXPECT_EQ(ViewPanelHitCode(Q(), int16_t((p.x1 + p.x2) / 2), int16_t((p.y1 + p.y2) / 2)), 6009);
  const TMenuButton& s = Q().button[1].small[3];
  EXPECT_EQ(ViewPanelHitCode(Q(), s.x1, s.y1), 6008);
  EXPECT_EQ(ViewPanelHitCode(Q(), 10, 10), 0);
  EXPECT_FALSE(ViewPanelHit(Q(), 10, 10));

  ViewPanelSwitch(Q(), false);
  EXPECT_EQ(KernelGlobals->ScreenAreas[1].x2, 799);
  // With the layout switch clear the panel never shows.
  KernelGlobals->Layout = 0;
  ViewPanelCommand(Q(), 6000);
  EXPECT_EQ(Q().active, 0);
}

TEST_F(QuickView, ButtonsStoreAndRecallTheirViews) {
  ViewPanelSwitch(Q(), true);
  ASSERT_EQ(Q().active, 1);
  // No view yet: recalling does nothing.
  WorkViewSetPanZoom(5, 5, 1, 0);
  ViewPanelCommand(Q(), 6007);
  EXPECT_FLOAT_EQ(ViewOriginX(), 5);
  // Store twice into button 2: one view of that name.
  WorkViewSetPanZoom(100, 50, 1, 0);
  ViewPanelCommand(Q(), 6008);
  WorkViewSetPanZoom(200, 50, 1, 0);
  ViewPanelCommand(Q(), 6008);
  int named = 0;
  TViewRec v;
  for (int16_t n = 1; ViewGetNth(n, v); ++n) named += std::string_view(reinterpret_cast<char*>(v.name + 1), 5) == "VIEW2";
  EXPECT_EQ(named, 1);
  WorkViewSetPanZoom(0, 0, 1, 0);
  ViewPanelCommand(Q(), 6007);  // recall button 2
  EXPECT_FLOAT_EQ(ViewOriginX(), 200);
  // The shaded preview waits for the shaded renderer.
  ViewPanelCommand(Q(), 6006);
  ASSERT_FALSE(info.info.empty());
  EXPECT_EQ(info.info.back(), "shading not ready");
}

}  // namespace
