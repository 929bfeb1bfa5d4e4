// Redraw requests by flag bits, with a counting screen.
#include "kernel/expansion/redrawreq.h"

#include <gtest/gtest.h>

#include "kernel/base/globals.h"
#include "kernel/expansion/screenport.h"

namespace {

struct CountingScreen : IScreenPort {
  int clears = 0, zoomNames = 0, areas = 0;
  int16_t area = 1;
  int16_t SetDrawArea(int16_t n) override {
    ++areas;
    const int16_t old = area;
    area = n;
    return old;
  }
  void AreaSize(int16_t& w, int16_t& h) override { w = 100, h = 100; }
  void ClearDrawArea() override { ++clears; }
  void BeginDraw() override {}
  void Box(int16_t, int16_t, int16_t, int16_t, int16_t) override {}
  void Bar(int16_t, int16_t, int16_t, int16_t, int16_t) override {}
  void LimitTo(int16_t, int16_t, int16_t, int16_t) override {}
  void ResetLimit() override {}
  int16_t DplMode() override { return 0; }
  void SetOutputKind(int16_t) override {}
  void SetDplMode(int16_t) override {}
  void EndDraw() override {}
  void SetWorldWindow(float, float, float, float) override {}
  void SetScreenViewport(float, float, float, float) override {}
  void AreaViewport() override {}
  void GetBits(int16_t, int16_t, int16_t, int16_t, uint8_t*) override {}
  void PutBits(int16_t, int16_t, int16_t, int16_t, const uint8_t*) override {}
  void FillPolygon(int16_t, const float*, int32_t) override {}
  bool DplActive() override { return false; }
  int32_t DplClear(int32_t n) override { return n; }
  void DplSetWinVwp(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
  void DplWinVwpActive(int32_t) override {}
  void DplWinVwpReplay(int32_t) override {}
  void DplSetColor(int32_t) override {}
  void DplStart() override {}
  void DplStop() override {}
  void DplSetPickId(uint32_t) override {}
  void DplDelPickId(uint32_t) override {}
  bool DplHideLayer(int32_t) override { return false; }
  bool DplShowLayer(int32_t) override { return false; }
  void ShowLayerInfo(PCStr) override {}
  void NavBarUpdateView() override {}
  void NavEdgeHint(int16_t) override {}
  void ShowZoomName() override { ++zoomNames; }
  void RedrawPictures() override {}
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

  RedrawServices() = TRedrawServices{};
  ScreenPortSet(nullptr);
  KernelGlobalsFree();
}

}  // namespace
