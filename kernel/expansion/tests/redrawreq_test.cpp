// Redraw requests by flag bits, with a counting screen.
#include "kernel/expansion/redraw/redrawreq.h"

#include <gtest/gtest.h>

#include "kernel/base/globals.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

struct CountingScreen : TNullScreenPort {
  int clears = 0, zoomNames = 0;
  int16_t& area = area_;
  void ClearDrawArea() override { ++clears; }
  void ShowZoomName() override { ++zoomNames; }
};

int g_keyBar = 0, g_panel = 0;

TEST(RedrawRequest, BitsRunTheirActions) {
  KernelGlobalsAlloc();
  CountingScreen screen;
  ScreenPortSet(&screen);
  RedrawServices() = TRedrawServices{};
  RedrawServices().rebuildKeyBarIfMarked = [] { ++g_keyBar; };
  RedrawServices().quickViewShown = [] { return true; };
  RedrawServices().viewButtonsPaint = [] { ++g_panel; };
  OverviewRefreshRequest() = 0;

  RequestRedraw(kRedrawScreenMap);  // alone: nothing
  EXPECT_EQ(screen.zoomNames, 0);
  EXPECT_EQ(screen.clears, 0);
  RequestRedraw(kRedrawOverview);  // alone: nothing
  EXPECT_EQ(OverviewRefreshRequest(), 0);
  RequestRedraw(kRedrawOverview | kRedrawNoteA);  // no bird's-eye record: request 3
  EXPECT_EQ(OverviewRefreshRequest(), 3);

  RequestRedraw(kRedrawScreenMap | kRedrawWindow);
  EXPECT_EQ(screen.zoomNames, 1);
  EXPECT_GT(screen.clears, 0);  // the window was cleared for the redraw
  RequestRedraw(kRedrawKeyBar | kRedrawQuickView);
  EXPECT_EQ(g_keyBar, 1);
  EXPECT_EQ(g_panel, 1);
  // The symbol page is not shown: area 1 is selected.
  screen.area = 3;
  RequestRedraw(kRedrawSymPage);
  EXPECT_EQ(screen.area, 1);

  // Redraw clears first; under the quick-redraw switch it regenerates only.
  screen.clears = 0;
  Redraw();
  EXPECT_EQ(screen.clears, 1);
  DisplaySettings().quickRedraw = 1;
  Redraw();
  EXPECT_EQ(screen.clears, 1);
  DisplaySettings() = TDisplaySettings{};

  RedrawServices() = TRedrawServices{};
  ScreenPortSet(nullptr);
  KernelGlobalsFree();
}

}  // namespace
