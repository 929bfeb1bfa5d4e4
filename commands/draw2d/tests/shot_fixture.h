#pragma once
// Set-up of the work-window picture tests: the scripted-session fixture
// with the graphics driver bound to a test device of the session's size and
// the world window at a lower left corner and a number of drawing units a
// pixel. Include it after the kernel headers (it brings Qt's image).

#include "shell/gdtcall.h"
#include "shell/inputread.h"
#include "shell/screensink.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "platform/gdi/gdi.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "commands/draw2d/tests/window_shot.h"

class WindowShotFixture : public SessionFixture {
 protected:
  static constexpr int kW = ScriptedSession::kWidth, kH = ScriptedSession::kHeight;
  WindowShotFixture(float left, float bottom, float units) : left_(left), bottom_(bottom), units_(units) {}
  void SetUp() override {
    SessionFixture::SetUp();
    gdi::SetDesktopSize(1024, 768);
    dev_ = GdtBindMainDevices("gfxdrv", "", kW, kH);
    ASSERT_TRUE(dev_.driverBound);
    ASSERT_GT(StartTestDevice(dev_.workWindow, kW, kH), 0);
    ScreenSinkInstall();
    KernelGlobals->GraphicsReady = 1;
    SetWorldWindow(left_, bottom_, left_ + (kW - 1) * units_, bottom_ + (kH - 1) * units_);
    SetScreenViewport(0, 0, kW - 1, kH - 1);
    CursorSetStyle(1);
  }
  void TearDown() override {
    ScreenSinkRemove();
    SetCurrentDevice(nullptr);
    GdtCallReset();
    SessionFixture::TearDown();
  }
  QImage Shot() { return WorkWindowShot(dev_, kW, kH); }
  TMainDevices dev_;
  float left_, bottom_, units_;
};
