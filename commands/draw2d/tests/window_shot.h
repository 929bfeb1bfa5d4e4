#pragma once
// The work window of a test device as an image (include it after the
// kernel headers: Qt's keyword macros must not reach them).

#include <QImage>

#include "shell/gdtcall.h"
#include "platform/gdi/gdi.h"

inline QImage WorkWindowShot(const TMainDevices& dev, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      gdi::COLORREF c = gdi::WindowPixel(dev.workWindow->Window(), x, y);
      img.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
  return img;
}
