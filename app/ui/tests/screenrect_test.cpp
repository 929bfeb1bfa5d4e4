// Screen rectangles of the work window with the real graphics driver on a
// headless window: saving and restoring the pixels under a rectangle (in
// memory and through an off-screen bitmap), reading a rectangle into a
// bitmap with its colour mappings, the clipboard image and the printout.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/gdtcall.h"
#include "app/ui/screenrect.h"
#include "app/ui/tests/screendevice_fixture.h"
#include "shell/tests/shell_support.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "drivers/include/prnout.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "testing/infopanels.h"

namespace {

class ScreenRect : public ScreenDeviceTest {
 protected:
  // The palette index of the memory image at (x, y), y upwards.
  int At(int x, int y) {
    uint8_t b[4] = {};
    GdtGetBits(int16_t(x), int16_t(y), int16_t(x), int16_t(y), b);
    return b[0];
  }
  std::string Msg(int n) {
    Str255 m;
    GetMsgText(n, m, Str255::cap);
    return StrStd(m);
  }
  // Overdraws a wide area with colour 9.
  void Overdraw() { w->Bar(0, 0, 100, 100, 9); }
};

TEST_F(ScreenRect, SavedPixelsComeBackWithTheirMargin) {
  ASSERT_EQ(ScreenSaveRect(40, 40, 22, 25), 0);  // corners in any order
  Overdraw();
  ASSERT_EQ(At(30, 30), 9);
  EXPECT_EQ(ScreenRestoreRect(22, 25, 40, 40), 0);
  EXPECT_EQ(At(30, 30), 4);
  EXPECT_EQ(At(20, 23), 4);  // inside the 2-pixel margin
  EXPECT_EQ(At(42, 42), 4);
  EXPECT_EQ(At(19, 30), 9);  // outside it
  EXPECT_EQ(At(43, 30), 9);
  // The buffer is freed by the restore.
  EXPECT_EQ(ScreenRestoreRect(22, 25, 40, 40), -1);
}

TEST_F(ScreenRect, SaveAndRestoreRefusals) {
  EXPECT_EQ(ScreenSaveRect(10, 10, 10, 30), -2);
  EXPECT_EQ(ScreenSaveRect(10, 10, 30, 10), -2);
  EXPECT_EQ(ScreenSaveRect(-30000, -30000, 30000, 30000), -1);
  EXPECT_EQ(ScreenRestoreRect(10, 10, 30, 30), -1);  // nothing saved
  ASSERT_EQ(ScreenSaveRect(10, 10, 30, 30), 0);
  EXPECT_EQ(ScreenRestoreRect(10, 10, 10, 30), -1);  // no size
  // A second save replaces the first.
  ASSERT_EQ(ScreenSaveRect(70, 70, 80, 80), 0);
  Overdraw();
  EXPECT_EQ(ScreenRestoreRect(70, 70, 80, 80), 0);
  EXPECT_EQ(At(75, 75), 0);
  EXPECT_EQ(At(25, 25), 9);
}

TEST_F(ScreenRect, BitmapSaveThroughTheDriver) {
  ASSERT_TRUE(GdtHasStretchBlt());
  ASSERT_NE(ScreenSaveRectBitmap(22, 25, 40, 40), 0);
  Overdraw();
  EXPECT_NE(ScreenRestoreRectBitmap(22, 25, 40, 40), 0);
  EXPECT_EQ(At(30, 30), 4);
  EXPECT_EQ(At(20, 23), 4);
  EXPECT_EQ(At(42, 42), 4);
  EXPECT_EQ(At(19, 30), 9);
  EXPECT_EQ(At(30, 43), 9);
  EXPECT_EQ(ScreenRestoreRectBitmap(22, 25, 40, 40), 0);
  EXPECT_EQ(ScreenSaveRectBitmap(5, 5, 5, 9), 0);
}

TEST_F(ScreenRect, RectangleIntoABitmapTopRowFirst) {
  gdi::HBITMAP b = gdi::CreateCompatibleBitmap(nullptr, 20, 10);
  // x 50..69, y 40..49: the block's corner lies at (59, 49).
  ASSERT_TRUE(ScreenToBitmap(69, 40, 50, 49, b));
  std::vector<uint32_t> px;
  ASSERT_TRUE(gdi::GetBitmapPixels(b, &px));
  EXPECT_EQ(px[0], Rgb(4));            // (50, 49)
  EXPECT_EQ(px[9], Rgb(4));            // (59, 49)
  EXPECT_EQ(px[10], Rgb(0));           // (60, 49)
  EXPECT_EQ(px[9 * 20 + 0], Rgb(4));   // (50, 40)

  struct TMapCase {
    bool invert, two;
    uint32_t block, ground;
  } cases[] = {{true, false, Rgb(4) ^ 0xFFFFFFu, 0xFFFFFFu},
               {false, true, 0x000000u, 0xFFFFFFu},
               {true, true, 0xFFFFFFu, 0x000000u}};
  for (const TMapCase& c : cases) {
    ASSERT_TRUE(ScreenToBitmapMapped(50, 40, 69, b, c.invert, c.two, 49));
    ASSERT_TRUE(gdi::GetBitmapPixels(b, &px));
    EXPECT_EQ(px[0], c.block);
    EXPECT_EQ(px[10], c.ground);
  }
  gdi::DeleteObject(b);

  gdi::HBITMAP small = gdi::CreateCompatibleBitmap(nullptr, 5, 5);
  EXPECT_FALSE(ScreenToBitmap(50, 40, 69, 49, small));
  EXPECT_FALSE(ScreenToBitmap(50, 40, 69, 49, nullptr));
  gdi::DeleteObject(small);
}

TEST_F(ScreenRect, RectangleToTheClipboard) {
  gdi::EnsureApplication();
  ASSERT_EQ(ScreenRectToClipboard(10, 10, 29, false, 29), 0);
  ASSERT_FALSE(info.info.empty());
  EXPECT_EQ(info.info.back(), Msg(6662));
  EXPECT_EQ(Msg(6662).substr(0, 3), "Kop");
  QImage image = QGuiApplication::clipboard()->image();
  ASSERT_EQ(image.width(), 20);
  ASSERT_EQ(image.height(), 20);
  EXPECT_EQ(image.pixel(15, 5) & 0xFFFFFFu, Rgb(4));  // (25, 24)
  EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFFu, Rgb(0));   // (15, 24)
  ASSERT_EQ(ScreenRectToClipboard(10, 10, 29, true, 29), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->image().pixel(15, 5) & 0xFFFFFFu, Rgb(4) ^ 0xFFFFFFu);
}

TEST_F(ScreenRect, RectanglePrintedIntoTheRunningJob) {
  EXPECT_EQ(ScreenRectPrint(10, 10, 29, false, false, 1, 100, 29), -1);  // no job
  TempDir dir;
  std::string name = "\x05shots", folder = std::string(1, char(dir.dir().size())) + dir.dir();
  char device[256] = "PDF";
  int16_t status = -1;
  StartPrintingEx(nullptr, 10, 10, 1016, reinterpret_cast<const uint8_t*>(name.data()),
                  reinterpret_cast<const uint8_t*>(folder.data()), device, "FILE:", 1, 9, 0, 0, 1, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ScreenRectPrint(29, 29, 10, true, false, 1, 100, 10), 0);
  EXPECT_EQ(ScreenRectPrint(10, 10, 29, false, true, 0, 100, 29), 0);
  EndPrinting(0);
  EXPECT_EQ(info.info.back(), Msg(6663));
  EXPECT_EQ(Msg(6663).substr(0, 6), "Tisknu");
  const std::string pdf = dir.file("shots.pdf");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 100u);
}

}  // namespace
