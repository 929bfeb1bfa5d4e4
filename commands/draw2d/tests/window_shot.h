#pragma once
// The work window of the test device as an image (tests only; include it
// after the kernel headers: Qt's keyword macros must not reach them).

#include <QImage>

#include "platform/gdi/gdi.h"

template <class TWindow>
QImage WorkWindowShot(TWindow* workWindow, int width, int height) {
  QImage img(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      gdi::COLORREF c = gdi::WindowPixel(workWindow->Window(), x, y);
      img.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
  return img;
}
