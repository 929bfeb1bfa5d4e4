// Screen set-up: palette files, the device palette and the key grid.
#include "shell/screensetup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "shell/gdtcall.h"
#include "shell/tests/shell_support.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "kernel/base/palette.h"
#include "platform/gdi/gdi.h"
#include "testing/tempdir.h"

namespace {

TEST(ScreenSetup, PaletteFilesAndTheDefaultPalette) {
  shelltest::KernelEnv env;
  ASSERT_TRUE(PaletteAlloc());
  TestTempDir dir("scrsetup");
  const std::string good = dir.path() + "/GOOD.RGB", bad = dir.path() + "/BAD.RGB";
  std::ofstream(good) << "1 2 3\n10 20\n300 40 50\n";
  std::ofstream(bad) << "1 2 3\n4 x 6\n";
  PaletteSetDefault(*Palette);
  const TPaletteEntry one = Palette->c[1];
  LoadPaletteFile(Str255(good));
  EXPECT_EQ(Palette->c[0].red, 1);
  EXPECT_EQ(Palette->c[0].blue, 3);
  EXPECT_EQ(Palette->c[1].red, one.red);  // two fields: colour 1 unchanged
  EXPECT_EQ(Palette->c[2].red, 300 & 0xFF);
  LoadPaletteFile(Str255(bad));  // a field that is not a number: the defaults
  EXPECT_EQ(Palette->c[0].red, 0);
  LoadPaletteFile(Str255(dir.path() + "/MISSING.RGB"));
  EXPECT_EQ(Palette->c[0].red, 0);

  // An empty GRAFICRGB: the default palette, pushed into the device.
  gdi::SetDesktopSize(320, 240);
  TMainDevices dev = GdtBindMainDevices("gfxdrv", "", 160, 120);
  ASSERT_TRUE(dev.driverBound);
  ASSERT_GT(StartTestDevice(dev.workWindow, 160, 120), 0);
  KernelGlobals->GraficRgb = ShortStr<8>("");
  ASSERT_TRUE(ScreenSetupStep());
  int16_t r, g, b;
  GdtGetPaletteRgb(0, r, g, b);
  EXPECT_EQ(r + g + b, 0);
  GdtGetPaletteRgb(1, r, g, b);
  EXPECT_EQ(Palette->c[1].red, uint8_t(r));
  EXPECT_EQ(ScreenSetupState().redrawWordA, 1);
  // The stored areas the input nodes take their places from: the whole work
  // window and its drawing area.
  for (int n : {0, 1}) {
    const TScreenArea& a = KernelGlobals->ScreenAreas[n];
    EXPECT_EQ(a.x1, 0) << n;
    EXPECT_EQ(a.x2, 160) << n;  // as the active rectangle gives them
    EXPECT_EQ(a.y2, 120) << n;
  }
  GdtCallReset();
  PaletteFree();
  ColorMapFree();
}

TEST(ScreenSetup, KeyGridInAColumnAndInARow) {
  TKeyGrid& g = KeyGrid();
  g.charWidth = 8;
  g.charHeight = 16;
  KeyAreaLayout(0, 1000, 700, 0, 0);
  EXPECT_EQ(g.keyHeight, 20);
  EXPECT_EQ(g.pitchY, 20);  // 34 x 20 = 680
  KeyAreaLayout(0, 1000, 900, 0, 0);
  EXPECT_EQ(g.pitchY, 23);
  KeyAreaLayout(1, 1000, 900, 0, 0);
  EXPECT_LE(10 * g.pitchX, 1000);
  EXPECT_EQ(g.keyWidth, 8 * g.chars + 6);
}

}  // namespace
