// Pixel rows and columns, the extent step and the polygon-set entries (pixelrows.h).

#include "kernel/expansion/redraw/pixelrows.h"

#include <algorithm>
#include <stdexcept>

#include "kernel/expansion/entstore.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/screenport.h"

// Writes and reads single rows and columns of palette bytes through the screen port, widens a
// running box by entity extents, and raises one fixed runtime error for the polygon-set entries.
void PutPixelRow(int16_t x1, int16_t y, int16_t x2, const uint8_t* bytes) { ScreenPort().PutBits(x1, y, x2, y, bytes); }
void PutPixelRow2(int16_t x1, int16_t y, int16_t x2, const uint8_t* bytes) { PutPixelRow(x1, y, x2, bytes); }

// With x1 = 10, skip = 7 and bytes 7 7 3 4 7, the one run found is start = 2, i = 4, put at x
// 12..13. An x2 below x1 puts nothing.
void PutPixelRowSkipping(int16_t x1, int16_t y, int16_t x2, uint8_t skip, const uint8_t* bytes) {
  const int n = x2 - x1 + 1;
  int i = 0;
  while (i < n) {
    while (i < n && bytes[i] == skip) ++i;
    const int start = i;
    while (i < n && bytes[i] != skip) ++i;
    if (i > start) PutPixelRow(int16_t(x1 + start), y, int16_t(x1 + i - 1), bytes + start);
  }
}

void GetPixelLine(bool horizontal, int16_t from, int16_t at, uint8_t* buffer, int16_t to) {
  const int16_t lo = std::min(from, to), hi = std::max(from, to);
  if (horizontal)
    ScreenPort().GetBits(lo, at, hi, at, buffer);
  else
    ScreenPort().GetBits(at, lo, at, hi, buffer);
  // GetBits was given ascending coordinates, so a line from 9 to 5 is turned round here to make
  // buffer[0] pixel 9.
  if (to < from) std::reverse(buffer, buffer + (hi - lo + 1));
}

void GetPixelLine2(bool horizontal, int16_t from, int16_t at, uint8_t* buffer, int16_t to) {
  GetPixelLine(horizontal, from, at, buffer, to);
}

int16_t ExtentUnionStep(TEntRec& e, void* user) {
  TExtentBox& box = *static_cast<TExtentBox*>(user);
  TVec3 mn, mx;
  IEntityStore* s = EntStore();
  // An entity without extents leaves box.first set, so the next one still starts the box.
  if (!s || !s->EntExtent(e, mn, mx)) return 0;
  if (box.first) {
    box.min = mn;
    box.max = mx;
    box.first = 0;
  } else {
    VecMin(mn, box.min);
    VecMax(mx, box.max);
  }
  return 0;
}

void GmSetStub() { throw std::runtime_error("GMset"); }
void RaiseGMsetError(const float*, int32_t, void*) { throw std::runtime_error("GMset"); }
void RaiseGMsetError2() { throw std::runtime_error("GMset"); }
