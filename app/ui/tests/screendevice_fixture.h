#pragma once
// A work window's graphics device on a headless window, 160 by 120 pixels,
// with the real graphics driver and a block of colour 4 at (20, 20) to
// (59, 49), y upwards: for the tests that read the screen back.
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/gdtcall.h"
#include "shell/tests/shell_support.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "kernel/base/infoprompt.h"
#include "testing/infopanels.h"

class ScreenDeviceTest : public ::testing::Test {
 protected:
  static constexpr int kW = 160, kH = 120;
  void SetUp() override {
    gdi::SetDesktopSize(320, 240);
    KernelSettings->DeviceAspect = 1.0f;
    SetInfoPromptPort(&info);
    w = new TGdtDLL(kW, kH);
    SetCurrentDevice(w);
    ASSERT_TRUE(w->LoadDriver("gfxdrv.dll"));
    ASSERT_GT(StartTestDevice(w, kW, kH), 0);
    w->Bar(20, 20, 59, 49, 4);
  }
  void TearDown() override {
    GdtCallReset();
    SetInfoPromptPort(nullptr);
  }
  // The colour of a palette index as 0xRRGGBB.
  uint32_t Rgb(int index) {
    int16_t r, g, b;
    GdtGetPaletteRgb(int16_t(index), r, g, b);
    return uint32_t(uint8_t(r)) << 16 | uint32_t(uint8_t(g)) << 8 | uint8_t(b);
  }

  shelltest::KernelEnv env;
  InfoPanelsDouble info;
  TGdtDLL* w = nullptr;
};
