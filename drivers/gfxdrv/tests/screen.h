#pragma once
// A window registered in the device table with a driver context on it, for
// the tests of the graphics driver and of the display list.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "devtable.h"
#include "gfxdrv.h"

class Screen : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 120;

  void SetUp() override {
    gdi::SetDesktopSize(320, 240);
    window = gdi::CreateWindow("work", kWidth - 1, kHeight - 1);  // active size 160 x 120
    slot = GDT_setGDTInfo(window, 0);
    ASSERT_GT(slot, 0);
    GDT_setGDTActRect(slot);
    SETDRIVERNUM(slot);
    int32_t err = -1;
    uint8_t flag = 9;
    GINIT(0, 0, 0, 0, 0, &err, &flag);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(flag, 0);
    ini = std::filesystem::temp_directory_path() / ("gfxdrv-" + std::to_string(::getpid()) + ".ini");
    WriteSettings("[GDI]\r\nDLFlush=2\r\n");
    for (int i = 0; i < 16; ++i) SPALRGB(i, i * 16, 255 - i * 16, (i * 40) & 255);
    SPALRGB(0, 0, 0, 0);
    for (int i = 16; i < 272; ++i) SPALRGB(i, i & 255, (i * 3) & 255, (i * 7) & 255);
    REALIZEPAL();
  }

  void TearDown() override {
    SETDRIVERNUM(slot);
    GCLOSE();
    GDT_ReleaseGDTInfo(slot);
    gdi::DestroyWindow(window);
    std::error_code ec;
    std::filesystem::remove(ini, ec);
  }

  void WriteSettings(const std::string& text) {
    std::ofstream(ini, std::ios::binary) << text;
    SETININAME(ini.string().c_str());
  }

  TGdiInfo* Record() { return P_GDIInfo.entries[slot - 1]; }

  // Palette colour of an index as the devices hold it.
  gdi::COLORREF Colour(int index) {
    int32_t r, g, b;
    QPALRGB(index, &r, &g, &b);
    return gdi::RGB(uint8_t(r), uint8_t(g), uint8_t(b));
  }
  // Pixel at (x, y) with y upwards, H = active height.
  gdi::COLORREF Memory(int x, int y, int h = kHeight) { return gdi::GetPixel(Record()->hdcMemory, x, h - 1 - y); }
  gdi::COLORREF Window(int x, int y, int h = kHeight) { return gdi::WindowPixel(window, x, h - 1 - y); }
  int CountMemory(int index) {
    int n = 0;
    gdi::COLORREF c = Colour(index);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += gdi::GetPixel(Record()->hdcMemory, x, y) == c;
    return n;
  }
  void Clear() {
    SETDRAWMODE(DRAW_TO_WINDOW | DRAW_TO_MEMORY);
    BAR(0, 0, kWidth - 1, kHeight - 1, 0);
  }

  gdi::HWND window = nullptr;
  int32_t slot = 0;
  std::filesystem::path ini;
};
