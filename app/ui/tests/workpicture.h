#pragma once
// The work window's picture for the rendered tests: the graphics driver
// bound at a size and started with the test palette, colours set from
// palette index 9 on, the screen sink installed and the drawing window
// mapped onto the picture at a number of drawing units a pixel.

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <vector>

#include "shell/gdtcall.h"
#include "shell/screensink.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "kernel/base/globals.h"
#include "platform/gdi/gdi_qt.h"

class TWorkPicture {
 public:
  void Start(int width, int height, float unitsPerPixel, const std::vector<std::array<int, 3>>& colours) {
    w_ = width, h_ = height;
    gdi::SetDesktopSize(width > 640 ? width + 100 : 640, 480);
    dev = GdtBindMainDevices("gfxdrv", "", width, height);
    ASSERT_TRUE(dev.driverBound);
    ASSERT_GT(StartTestDevice(dev.workWindow, width, height), 0);
    for (size_t i = 0; i < colours.size(); ++i)
      dev.workWindow->SetPaletteRgb(int16_t(9 + i), int16_t(colours[i][0]), int16_t(colours[i][1]),
                                    int16_t(colours[i][2]));
    dev.workWindow->RealizePalette();
    ScreenSinkInstall();
    KernelGlobals->GraphicsReady = 1;
    SetWorldWindow(0, 0, unitsPerPixel * float(width - 1), unitsPerPixel * float(height - 1));
    SetScreenViewport(0, 0, float(width - 1), float(height - 1));
  }
  void Stop() {
    ScreenSinkRemove();
    SetCurrentDevice(nullptr);
  }
  // Clears the picture to colour 0.
  void Clear() { dev.workWindow->Bar(0, 0, int16_t(w_), int16_t(h_), 0); }
  QImage Picture() const {
    const QImage* img = gdi::WindowImage(dev.workWindow->Window());
    return img ? img->copy(0, 0, w_, h_) : QImage();
  }

  TMainDevices dev;

 private:
  int w_ = 0, h_ = 0;
};
