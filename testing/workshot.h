#pragma once
// The work window of the graphics driver for picture tests: bound and
// started with the test palette at a given size, one drawing unit a pixel
// with the origin at the lower left corner, the screen sink drawing into it;
// and its picture as a QImage. Include it after the kernel headers (Qt's
// keyword macros must not reach them).

#include <gtest/gtest.h>

#include "shell/gdtcall.h"
#include "shell/screensink.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "kernel/base/globals.h"
#include "platform/gdi/gdi.h"
#include "commands/draw2d/tests/window_shot.h"

class TWorkShot {
 public:
  // Binds and starts the driver; false (with a test failure) when it cannot.
  bool Start(int width, int height) {
    w_ = width, h_ = height;
    gdi::SetDesktopSize(640, 480);
    dev_ = GdtBindMainDevices("gfxdrv", "", width, height);
    EXPECT_TRUE(dev_.driverBound);
    if (!dev_.driverBound) return false;
    EXPECT_GT(StartTestDevice(dev_.workWindow, width, height), 0);
    ScreenSinkInstall();
    KernelGlobals->GraphicsReady = 1;
    SetWorldWindow(0, 0, float(width - 1), float(height - 1));
    SetScreenViewport(0, 0, int16_t(width - 1), int16_t(height - 1));
    return true;
  }
  void Stop() {
    ScreenSinkRemove();
    SetCurrentDevice(nullptr);
    GdtCallReset();
  }
  // Clears the picture to colour 0.
  void Clear() { dev_.workWindow->Bar(0, 0, int16_t(w_), int16_t(h_), 0); }
  QImage Shot() const { return WorkWindowShot(dev_, w_, h_); }

 private:
  TMainDevices dev_{};
  int w_ = 0, h_ = 0;
};
