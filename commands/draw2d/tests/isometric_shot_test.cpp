// The isometric view of a small drawing as the work window shows it: a line
// and a vertical skew box turned by the 3D view menu's isometric view,
// checked against a reviewed picture.
#include "app/shell/gdtcall.h"
#include "app/shell/inputread.h"
#include "app/shell/screensink.h"
#include "app/shell/tests/testdevice.h"
#include "app/shell/workwin.h"
#include "commands/draw2d/skewboxcmd.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "commands/draw2d/viewcompass.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "platform/gdi/gdi.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "commands/draw2d/tests/window_shot.h"

#include "testing/imagecompare.h"

namespace {

constexpr int kW = ScriptedSession::kWidth, kH = ScriptedSession::kHeight;
constexpr float kUnits = 4;

class IsometricShotTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    gdi::SetDesktopSize(1024, 768);
    dev_ = GdtBindMainDevices("gfxdrv", "", kW, kH);
    ASSERT_TRUE(dev_.driverBound);
    ASSERT_GT(StartTestDevice(dev_.workWindow, kW, kH), 0);
    ScreenSinkInstall();
    KernelGlobals->GraphicsReady = 1;
    SetWorldWindow(-800, -600, -800 + (kW - 1) * kUnits, -600 + (kH - 1) * kUnits);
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

TEST_F(IsometricShotTest, ALineAndABoxInTheIsometricView) {
  AddLineEnt(-512, 0, 512, 0);
  TEntRec box{};
  EntInit(box, 22);
  box.blk.spnt1 = {0, 128, 0};
  box.blk.spnt2 = {512, 128, 0};
  box.blk.spnt3 = {0, 512, 0};
  box.blk.spnt4 = {0, 128, 384};
  ASSERT_TRUE(SkewBoxValid(box));
  ASSERT_TRUE(EntAdd(box, Dwg()->pen, DwgCurLayer()));
  // The plan shows 3200 by 2400 units about the origin; the isometric view
  // takes its zoom.
  WorkViewSetPanZoom(-1600, -1200, 0.25f, 0);
  ViewSaveWorking();
  IsometricView();
  ASSERT_EQ(CurrentViewKind(), 1);
  Redraw();
  CursorHide();
  EXPECT_TRUE(testimage::ImageMatchesReference(Shot(), AD_TEST_DATA_DIR "/isometric_box.png"));
}

}  // namespace
