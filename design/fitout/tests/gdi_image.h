// A drawing on a white memory bitmap of the platform's GDI layer, handed
// back as an image for comparison with a reference. Tests only.
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

template <class Draw>
QImage GdiBild(int32_t w, int32_t h, Draw draw) {
  using namespace gdi;
  EnsureApplication();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = SelectObject(dc, bmp);
  const RECT all{0, 0, w, h};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  draw(dc);
  SelectObject(dc, old);
  std::vector<uint32_t> pixels;
  GetBitmapPixels(bmp, &pixels);
  QImage img(w, h, QImage::Format_RGB32);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) img.setPixel(x, y, 0xff000000u | pixels[size_t(y * w + x)]);
  DeleteObject(bmp);
  DeleteDC(dc);
  return img;
}
