// Screen hardcopies with the real graphics driver on a headless window: the
// whole screen and the drawing area as bitmap files (colour, two colours,
// inverted, corners in any order, a Czech file name), the printout into a
// PDF file through the print dialog's choice, and the console's screen copy
// through the hook the hardcopy installs.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/crtio.h"
#include "app/ui/print/screenhardcopy.h"
#include "commands/dimsym/screenpicture.h"
#include "testing/imagecompare.h"
#include <QImage>
#include "app/ui/tests/screendevice_fixture.h"
#include "drivers/include/prnout.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "testing/tempdir.h"

namespace {

class ScreenHardcopy : public ScreenDeviceTest {
 protected:
  void SetUp() override {
    ScreenDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    w->Bar(0, 0, kW - 1, kH - 1, 0);
    w->Bar(20, 20, 59, 49, 4);
    KernelGlobals->ScreenAreas[0] = TScreenArea{0, 0, kW - 1, kH - 1};
    KernelGlobals->ScreenAreas[1] = TScreenArea{10, 10, 99, 79};
  }
  // The file's pixel at (x, y) counted from its top-left corner.
  static uint32_t Pixel(const image::TRaster& r, int x, int y) {
    uint8_t cr, cg, cb;
    r.Rgb(x, y, cr, cg, cb);
    return uint32_t(cr) << 16 | uint32_t(cg) << 8 | cb;
  }
  image::TRaster Read(const std::string& file) {
    image::TRaster r;
    EXPECT_EQ(image::ReadImageFile(file, r), image::kOk) << file;
    return r;
  }

  TempDir dir;
};

TEST_F(ScreenHardcopy, TheWholeScreenAsABitmapFile) {
  const std::string file = dir.file("Příliš žluťoučký kůň.BMP");
  ASSERT_EQ(PrintScreenRect(kHardcopyBitmap, file, PrintModeCode(), false, false, 0, 1, 0), 0);
  image::TRaster r = Read(file);
  ASSERT_EQ(r.width, kW);
  ASSERT_EQ(r.height, kH);
  // Screen row y is file row kH - 1 - y.
  EXPECT_EQ(Pixel(r, 30, kH - 1 - 30), Rgb(4));
  EXPECT_EQ(Pixel(r, 19, kH - 1 - 30), Rgb(0));
  EXPECT_EQ(Pixel(r, 59, kH - 1 - 49), Rgb(4));
  EXPECT_EQ(Pixel(r, 60, kH - 1 - 49), Rgb(0));
  // Corners in any order give the same file.
  const std::string swapped = dir.file("swapped.BMP");
  ASSERT_EQ(ScreenAreaOutput(kHardcopyBitmap, swapped, kW - 1, kH - 1, 0, 0, false, false, 1, 0, kH), 0);
  std::vector<uint8_t> a, b;
  ASSERT_EQ(image::ReadWholeFile(file, a), image::kOk);
  ASSERT_EQ(image::ReadWholeFile(swapped, b), image::kOk);
  EXPECT_EQ(a, b);
}

TEST_F(ScreenHardcopy, TheDrawingAreaInTwoColoursAndInverted) {
  struct Case {
    bool twoColour, invert;
    uint32_t block, background;
  } cases[] = {
      {true, false, 0x000000, 0xFFFFFF},
      {true, true, 0xFFFFFF, 0x000000},
      {false, true, 0, 0},  // the palette's colours inverted
  };
  for (const Case& c : cases) {
    const std::string file = dir.file("area.BMP");
    ASSERT_EQ(PrintDrawArea(kHardcopyBitmap, file, 0, c.twoColour, c.invert, 0, 1, 0), 0);
    image::TRaster r = Read(file);
    ASSERT_EQ(r.width, 90);
    ASSERT_EQ(r.height, 70);
    EXPECT_EQ(r.monochrome, c.twoColour);
    // Area row 0 is screen row 79.
    const uint32_t block = c.twoColour ? c.block : Rgb(4) ^ 0xFFFFFFu;
    const uint32_t back = c.twoColour ? c.background : Rgb(0) ^ 0xFFFFFFu;
    EXPECT_EQ(Pixel(r, 30 - 10, 79 - 30), block) << c.twoColour << c.invert;
    EXPECT_EQ(Pixel(r, 80 - 10, 79 - 30), back) << c.twoColour << c.invert;
  }
  // Relative to the area's top-left corner: the block's top-left pixel.
  const std::string file = dir.file("part.BMP");
  ASSERT_EQ(PrintAreaRelative(kHardcopyBitmap, file, 10, 30, 19, 39, 0, false, false, 0, 1, 0), 0);
  image::TRaster r = Read(file);
  ASSERT_EQ(r.width, 10);
  EXPECT_EQ(Pixel(r, 0, 0), Rgb(4));  // screen (20, 49)
  EXPECT_EQ(Pixel(r, 9, 9), Rgb(4));  // screen (29, 40)
  // A file that cannot be written fails; an unknown mode does nothing.
  EXPECT_EQ(PrintScreenRect(kHardcopyBitmap, dir.file("none/x.BMP"), 0, false, false, 0, 1, 0), -1);
  EXPECT_EQ(PrintScreenRect(3, dir.file("three.BMP"), 0, false, false, 0, 1, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("three.BMP")));
}

// The library page's area and a marked rectangle exist only while they are
// shown or marked; the drawing area gives way to the drawing's part while
// the page is shown; a window rectangle counts from the drawing area's
// lower-left corner.
TEST_F(ScreenHardcopy, PageAreaMarkedRectAndWindowRect) {
  KernelGlobals->ScreenAreas[2] = TScreenArea{0, 0, 99, 119};
  KernelGlobals->ScreenAreas[3] = TScreenArea{100, 0, 159, 119};
  const std::string none = dir.file("none.BMP");
  EXPECT_EQ(PrintViewRect(kHardcopyBitmap, none, 0, false, false, 0, 1, 0), -1);
  EXPECT_EQ(PrintMarkedRect(kHardcopyBitmap, none, 0, false, false, 0, 1, 0), -1);
  EXPECT_FALSE(std::filesystem::exists(none));

  struct Case {
    const char* name;
    int16_t (*print)(int16_t, const std::string&, int32_t, bool, bool, double, int16_t, int16_t);
    int width, height;
  } cases[] = {
      {"page.BMP", &PrintViewRect, 60, 120},
      {"marked.BMP", &PrintMarkedRect, 41, 31},
      {"drawing.BMP", &PrintDrawArea, 100, 120},
  };
  KernelGlobals->SymPageShown = 1;
  KernelGlobals->MarkedRect = TScreenArea{59, 49, 19, 19};
  KernelGlobals->MarkedRectValid = 1;
  for (const Case& c : cases) {
    const std::string file = dir.file(c.name);
    ASSERT_EQ(c.print(kHardcopyBitmap, file, 0, false, false, 0, 1, 0), 0) << c.name;
    image::TRaster r = Read(file);
    EXPECT_EQ(r.width, c.width) << c.name;
    EXPECT_EQ(r.height, c.height) << c.name;
  }
  // The marked rectangle starts one pixel left of and below the block.
  image::TRaster marked = Read(dir.file("marked.BMP"));
  EXPECT_EQ(Pixel(marked, 1, 0), Rgb(4));   // screen (20, 49)
  EXPECT_EQ(Pixel(marked, 0, 0), Rgb(0));   // screen (19, 49)
  EXPECT_EQ(Pixel(marked, 1, 30), Rgb(0));  // screen (20, 19)
  KernelGlobals->SymPageShown = 0;
  KernelGlobals->MarkedRectValid = 0;

  // Area 1 starts at (10, 10): window (10, 10) to (49, 39) is the block.
  const std::string window = dir.file("window.BMP");
  ASSERT_EQ(PrintWindowRect(kHardcopyBitmap, window, 49, 39, 10, 10, 0, false, false, 0, 1, 0), 0);
  image::TRaster r = Read(window);
  ASSERT_EQ(r.width, 40);
  ASSERT_EQ(r.height, 30);
  EXPECT_EQ(Pixel(r, 0, 0), Rgb(4));
  EXPECT_EQ(Pixel(r, 39, 29), Rgb(4));
}

// The screen picture command's window rectangle as a reviewed picture: a
// few colours and lines, the swap and two-colour options each turned on.
TEST_F(ScreenHardcopy, TheScreenPictureMatchesItsReviewedImage) {
  GdtBar(70, 20, 99, 59, 1);
  GdtBar(110, 60, 139, 99, 2);
  GdtLine(10, 100, 150, 10, 15);
  GdtLine(10, 10, 150, 100, 14);
  ScreenHardcopyInstall();
  struct Case {
    const char* name;
    bool swap, twoColour;
  } cases[] = {{"screenpicture_colour", false, false},
               {"screenpicture_swapped", true, false},
               {"screenpicture_twocolour", false, true}};
  for (const Case& c : cases) {
    const std::string file = dir.file(std::string(c.name) + ".BMP");
    // Area 1 starts at (10, 10): the window rectangle covers the screen's
    // (15, 15) to (154, 109).
    const int16_t rect[4] = {5, 5, 144, 99};
    ASSERT_EQ(ScreenPictureOutput()(kPictureAreaWindow, kHardcopyBitmap, file, c.swap, c.twoColour, true, 1, rect), 0);
    QImage image(QString::fromStdString(file));
    ASSERT_FALSE(image.isNull()) << c.name;
    EXPECT_TRUE(testimage::ImageMatchesReference(image.convertToFormat(QImage::Format_RGB32),
                                                 std::string(AD_TEST_DATA_DIR) + "/" + c.name + ".png"));
  }
}

int32_t ChoosePdf(gdi::HWND, TPrnDialogChoice* choice) {
  std::strcpy(choice->printer, "PDF");
  choice->port[0] = 0;
  return 1;
}
int32_t Cancel(gdi::HWND, TPrnDialogChoice*) { return 0; }

TEST_F(ScreenHardcopy, PrintedIntoAPdfOfThePrinterTheDialogChooses) {
  ASSERT_TRUE(PathTablesAlloc());
  SetPath(9, dir.dir());
  PrnoutSetDialogs(&ChoosePdf, nullptr, nullptr);
  EXPECT_EQ(PrintScreenRect(kHardcopyPrint, "", 0, false, false, 0, 10, 1), 0);
  const std::string pdf = dir.file("screen.pdf");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 100u);
  EXPECT_EQ(PrnoutPrintState(), 0);  // the job ended
  // A dialog cancelled: no job, nothing printed.
  std::filesystem::remove(pdf);
  PrnoutSetDialogs(&Cancel, nullptr, nullptr);
  EXPECT_EQ(PrintScreenRect(kHardcopyPrint, "", 0, false, false, 0, 10, 1), -1);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(PrnoutPrintState(), 0);
  PrnoutSetDialogs(nullptr, nullptr, nullptr);
  PathTablesFree();
}

TEST_F(ScreenHardcopy, TheConsoleScreenCopyWritesTheScreenPicture) {
  ScreenHardcopyInstall();
  const std::string old = plat::GetCurrentDirectory();
  ASSERT_TRUE(plat::SetCurrentDirectory(dir.dir()));
  KernelGlobals->CrtHardcopyMode = 1;
  CrtScreenCopy();
  KernelGlobals->CrtHardcopyMode = 0;
  plat::SetCurrentDirectory(old);
  CrtSetScreenPrint(nullptr);
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(dir.dir())) files.push_back(f.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".BMP");
  EXPECT_EQ(files[0].stem().string().size(), 8u);
  image::TRaster r = Read(files[0].string());
  EXPECT_EQ(r.width, kW);
  EXPECT_EQ(Pixel(r, 30, kH - 1 - 30), Rgb(4));
}

}  // namespace
