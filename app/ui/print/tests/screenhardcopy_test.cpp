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

#include "app/shell/crtio.h"
#include "app/ui/print/screenhardcopy.h"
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
