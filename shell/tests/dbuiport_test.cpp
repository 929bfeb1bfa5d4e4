// The drawing database's user-interface port in the shell: texts on the
// panels, the symbol page's strip drawn in its own pixels beside the
// drawing, and the drawing's scale kept in the narrower area.
#include <gtest/gtest.h>

#include "shell/dbuiport.h"
#include "shell/gdtcall.h"
#include "shell/panelport.h"
#include "shell/screenport.h"
#include "shell/screensink.h"
#include "shell/tests/shell_support.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "kernel/database/dbui.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/redraw/screenport.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr int kW = 200, kH = 100;

class DbUiPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::SetDesktopSize(320, 240);
    dev = GdtBindMainDevices("gfxdrv", "", kW, kH);
    ASSERT_TRUE(dev.driverBound);
    ASSERT_GT(StartTestDevice(dev.workWindow, kW, kH), 0);
    ScreenSinkInstall();
    ScreenPortInstall();
    PanelPortInstall();
    DbUiPortInstall();
    KernelGlobals->GraphicsReady = 1;
    KernelGlobals->ScreenAreas[1] = TScreenArea{0, 0, kW - 1, kH - 1};
    SetWorldWindow(0, 0, kW - 1, kH - 1);
    SetScreenViewport(0, 0, kW - 1, kH - 1);
  }
  void TearDown() override {
    DbUiSet(nullptr);
    ScreenSinkRemove();
    SetCurrentDevice(nullptr);
  }
  // Lit pixels of the picture in columns x1..x2.
  int Lit(int x1, int x2) {
    int n = 0;
    const gdi::COLORREF back = gdi::WindowPixel(dev.workWindow->Window(), 0, 0);
    for (int y = 0; y < kH; ++y)
      for (int x = x1; x <= x2; ++x) n += gdi::WindowPixel(dev.workWindow->Window(), x, y) != back ? 1 : 0;
    return n;
  }

  shelltest::KernelEnv env;
  TMainDevices dev;
};

TEST_F(DbUiPortTest, ThePageStripIsDrawnInItsOwnPixelsRightOfTheDrawing) {
  IDbUiPort* ui = DbUi();
  ASSERT_NE(ui, nullptr);
  ui->SelectDrawArea(3);
  const TScreenArea& strip = KernelGlobals->ScreenAreas[3];
  ASSERT_GT(strip.x2, strip.x1) << "the strip was never cut from the window";
  EXPECT_EQ(strip.x2, kW - 1);
  EXPECT_NEAR(strip.x1, kW * 3 / 4, 2);
  // A diagonal across the strip in page coordinates (lower left 0, 0).
  const float w = float(strip.x2 - strip.x1), h = float(strip.y2 - strip.y1);
  DrawSink().ScreenLine(15, 1, 0, 0, w, h);
  ui->SelectDrawArea(2);
  EXPECT_GT(Lit(strip.x1, kW - 1), int(w / 2)) << "the page line is not in the strip";
  EXPECT_EQ(Lit(0, strip.x1 - 2), 0) << "the page line went into the drawing's area";
}

TEST_F(DbUiPortTest, InfoTextsAndQuestionsWithoutAHostAnswerNo) {
  IDbUiPort* ui = DbUi();
  ASSERT_NE(ui, nullptr);
  ui->InfoMsg(2086, ShortStr<40>(" Příliš").b);
  EXPECT_NE(ShellStatus().info.find("Příliš"), std::string::npos) << ShellStatus().info;
  EXPECT_FALSE(ui->AskYesNo(2084, 2085));
}

}  // namespace
