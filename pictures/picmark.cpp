// The mark box of a picture slot.

#include "pictures/picmark.h"

#include <cmath>

#include "kernel/expansion/redraw/screenport.h"

namespace {

// The box about the centre, and whether all its edges lie strictly inside
// the drawing area.
bool Box(IScreenPort& port, float sx, float sy, int& x1, int& y1, int& x2, int& y2) {
  const int cx = int(std::lround(sx)), cy = int(std::lround(sy));
  x1 = cx - 4, x2 = cx + 4, y1 = cy - 4, y2 = cy + 4;
  int16_t w = 0, h = 0;
  port.AreaSize(w, h);
  return x1 > 0 && y1 > 0 && x2 < w - 1 && y2 < h - 1;
}

}  // namespace

void SetPictureMark(const TVec3& p, PictureSlots& t, int n) {
  PictureSlot* s = t.At(n);
  if (!s) return;
  s->markPoint = p;
  s->markShown = true;
  s->markSaved = false;
}

void DrawPictureMark(IScreenPort& port, PictureSlots& t, int n, float sx, float sy, int16_t colour) {
  PictureSlot* s = t.At(n);
  int x1, y1, x2, y2;
  if (!s || !s->markShown || !Box(port, sx, sy, x1, y1, x2, y2)) return;
  if (!s->markSaved) {
    for (int r = 0; r < 9; ++r)
      port.GetBits(int16_t(x1), int16_t(y2 - r), int16_t(x2), int16_t(y2 - r), s->markPixels + r * 9);
    s->markSaved = true;
  }
  for (int inset = 0; inset < 2; ++inset) {
    const int16_t a = int16_t(x1 + inset), b = int16_t(y1 + inset), c = int16_t(x2 - inset), d = int16_t(y2 - inset);
    port.Bar(a, b, c, b, colour);
    port.Bar(a, d, c, d, colour);
    port.Bar(a, b, a, d, colour);
    port.Bar(c, b, c, d, colour);
  }
}

void RemovePictureMark(IScreenPort& port, PictureSlots& t, int n, float sx, float sy) {
  PictureSlot* s = t.At(n);
  if (!s || !s->markShown) return;
  int x1, y1, x2, y2;
  if (s->markSaved && Box(port, sx, sy, x1, y1, x2, y2))
    for (int r = 0; r < 9; ++r)
      port.PutBits(int16_t(x1), int16_t(y2 - r), int16_t(x2), int16_t(y2 - r), s->markPixels + r * 9);
  s->markSaved = false;
  s->markShown = false;
}

int32_t PictureDragWidth(int32_t width) {
  const int32_t r = width % 4;
  return r == 3 ? width + 1 : width - r;
}
