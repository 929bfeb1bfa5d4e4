// Entities drawn by the kernel reach the work window's picture.
#include <gtest/gtest.h>

#include <vector>

#include "shell/gdtcall.h"
#include "shell/screensink.h"
#include "shell/tests/shell_support.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "platform/gdi/gdi.h"

namespace {

// A 200 x 100 work window with the driver started and the sink installed.
class ScreenSink : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::SetDesktopSize(320, 240);
    dev = GdtBindMainDevices("gfxdrv", "", 200, 100);
    ASSERT_TRUE(dev.driverBound);
    ASSERT_NE(dev.workWindow, nullptr);
    ASSERT_GT(StartTestDevice(dev.workWindow, 200, 100), 0);
    ScreenSinkInstall();
    // A view of 200 x 100 drawing units on the whole window.
    KernelGlobals->GraphicsReady = 1;
    SetWorldWindow(0, 0, 200, 100);
    SetScreenViewport(0, 0, 199, 99);
  }
  void TearDown() override {
    ScreenSinkRemove();
    SetCurrentDevice(nullptr);
  }

  shelltest::KernelEnv env;
  TMainDevices dev;
};

TEST_F(ScreenSink, ALineEntityIsDrawnIntoTheWorkWindow) {
  // Count the lit pixels of the picture before and after drawing a line.
  auto lit = [&] {
    int n = 0;
    const gdi::COLORREF back = gdi::WindowPixel(dev.workWindow->Window(), 0, 0);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) n += gdi::WindowPixel(dev.workWindow->Window(), x, y) != back ? 1 : 0;
    return n;
  };
  const int before = lit();
  TEntRec e{};
  e.kind = VXEntLin;
  e.color = 15;
  e.linetype = 1;
  e.lin.pt1 = TVec3{10, 10, 0};
  e.lin.pt2 = TVec3{150, 60, 0};
  TDrawOpts o;
  DrawSink().DrawOptsInitView(o);
  DrawEntOpts(o, e, 1, 0);
  EXPECT_GT(lit(), before);
}

// A drawing pass sends its lines in batches: the picture is the one drawn
// line by line, and a device call between lines keeps its place (the bar
// drawn after the first lines covers them).
TEST_F(ScreenSink, APassDrawsItsLinesInBatchesInOrder) {
  TGdtDLL* w = dev.workWindow;
  auto picture = [&] {
    std::vector<gdi::COLORREF> v;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) v.push_back(gdi::WindowPixel(w->Window(), x, y));
    return v;
  };
  auto draw = [&](bool pass) {
    GdtBar(0, 0, 200, 100, 0);
    if (pass) DrawSink().BeginDraw();
    TDrawOpts o;
    DrawSink().DrawOptsInitView(o);
    TEntRec e{};
    e.kind = VXEntLin;
    e.linetype = 1;
    for (int i = 0; i < 3000; ++i) {  // more than one batch
      if (i == 40) GdtBar(20, 20, 60, 60, 3);
      e.color = int16_t(1 + i % 15);
      e.lin.pt1 = TVec3{float(i % 190), float(i % 97), 0};
      e.lin.pt2 = TVec3{float(i % 190 + 7 - i % 13), float((i * 7) % 97), 0};
      DrawEntOpts(o, e, 1, 0);
    }
    if (pass) DrawSink().EndDraw();
    return picture();
  };
  const std::vector<gdi::COLORREF> lineByLine = draw(false);
  EXPECT_EQ(draw(true), lineByLine);
}

}  // namespace
