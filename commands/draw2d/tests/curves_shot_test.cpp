// The drawing of the curve command sessions as the work window shows it:
// circle, arc, ellipse, Bezier curve, the triangle with its centre mark and
// the sketched polyline, drawn by the commands themselves through the input
// gate, checked against a reviewed picture.
#include "app/shell/gdtcall.h"
#include "app/shell/inputread.h"
#include "app/shell/screensink.h"
#include "app/shell/tests/testdevice.h"
#include "app/shell/workwin.h"
#include "commands/draw2d/tests/curve_drawing.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "platform/gdi/gdi.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "commands/draw2d/tests/window_shot.h"

#include "testing/imagecompare.h"

namespace {

// The session's window: 800 x 600 pixels, two drawing units a pixel.
constexpr int kW = ScriptedSession::kWidth, kH = ScriptedSession::kHeight;
constexpr float kUnits = 2;

class CurvesShotTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    gdi::SetDesktopSize(1024, 768);
    dev_ = GdtBindMainDevices("gfxdrv", "", kW, kH);
    ASSERT_TRUE(dev_.driverBound);
    ASSERT_GT(StartTestDevice(dev_.workWindow, kW, kH), 0);
    ScreenSinkInstall();
    KernelGlobals->GraphicsReady = 1;
    SetWorldWindow(-100, -100, -100 + (kW - 1) * kUnits, -100 + (kH - 1) * kUnits);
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
};

TEST_F(CurvesShotTest, TheSessionsDrawingInTheWorkWindow) {
  ScriptedSession s(-100, -100, kUnits);
  DrawOneOfEachKind(s);
  CursorHide();  // the cursor figure is no part of the drawing
  EXPECT_EQ(Entities(CurLayer()).size(), 9u);
  EXPECT_TRUE(testimage::ImageMatchesReference(Shot(), AD_TEST_DATA_DIR "/curves_session.png"));
}

}  // namespace
