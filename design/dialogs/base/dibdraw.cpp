// A device-independent picture drawn into a device context of the drawing
// layer: its colours row by row, then stretched into the rectangle.
#include <vector>

#include "design/dialogs/base/dib.h"
#include "platform/gdi/gdi.h"

int CDibBitmap::Draw(gdi::HDC dc, int32_t w, int32_t h) const {
  const DibInfoHeader* head = Header();
  if (!dc || !head || w <= 0 || h <= 0) return 0;
  const int32_t width = head->biWidth, height = head->biHeight < 0 ? -head->biHeight : head->biHeight;
  if (width <= 0 || height <= 0 || int64_t(width) * height > (int64_t(1) << 26)) return 0;
  std::vector<uint32_t> rows(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) rows[size_t(y) * size_t(width) + size_t(x)] = Pixel(x, y);
  gdi::HBITMAP b = gdi::CreateBitmapFromPixels(width, height, rows.data());
  if (!b) return 0;
  const bool ok = gdi::StretchBitmap(dc, 0, 0, w, h, b, false);
  gdi::DeleteObject(b);
  return ok ? 1 : 0;
}
