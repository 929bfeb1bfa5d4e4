// Flag-word bits, word sets and small rectangles.

#include "kernel/base/bits.h"

#include <cstring>

uint16_t SetBit(uint16_t v, int n) {
  return (n >= 0 && n < 16) ? uint16_t(v | (1u << n)) : v;
}

uint16_t ClearBit(uint16_t v, int n) {
  return (n >= 0 && n < 16) ? uint16_t(v & ~(1u << n)) : v;
}

bool TestBit(uint16_t v, int n) { return n >= 0 && n < 16 && (v >> n) & 1u; }

bool TestBit32(uint32_t v, int n) { return n >= 0 && n < 32 && (v >> n) & 1u; }

int16_t BitNumber(uint16_t mask) {
  for (int n = 0; n < 16; ++n)
    if ((mask & ~(1u << n)) == 0) return int16_t(n);
  return -1;
}

bool WordSetHas(const TWordSet& set, int n) {
  return n >= 0 && n <= 255 && (set.w[n >> 4] >> (n & 15)) & 1u;
}

void WordSetAdd(TWordSet& set, int n) {
  if (n >= 0 && n <= 255) set.w[n >> 4] = uint16_t(set.w[n >> 4] | (1u << (n & 15)));
}

void WordSetClear(TWordSet& set) { std::memset(set.w, 0, sizeof set.w); }

void RectClear(TRect32& r) { r = TRect32{0, 0, 0, 0}; }

void RectSet(TRect32& r, int32_t x, int32_t y, int32_t width, int32_t height) {
  r = TRect32{x, y, width, height};
}

void RectCorners(const TRect32& r, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  x1 = r.x;
  y1 = r.y;
  x2 = int32_t(int64_t(r.x) + r.width - 1);
  y2 = int32_t(int64_t(r.y) + r.height - 1);
}

bool RectContains(const TRect32& r, int32_t px, int32_t py) {
  // 64-bit sums: a rectangle near the end of the range must not wrap.
  return r.x <= px && int64_t(px) < int64_t(r.x) + r.width && r.y <= py &&
         int64_t(py) < int64_t(r.y) + r.height;
}

void Rect16Shrink(const TRect16& src, int16_t left, int16_t top, int16_t right, int16_t bottom,
                  TRect16& dst) {
  dst = TRect16{int16_t(src.x1 + left), int16_t(src.y1 + top), int16_t(src.x2 - right),
                int16_t(src.y2 - bottom)};
}

void Rect16TopStrip(const TRect16& src, int16_t a, TRect16& dst) {
  dst = TRect16{src.x1, src.y1, src.x2, int16_t(src.y1 + a)};
}

void Rect16BottomStrip(const TRect16& src, int16_t a, TRect16& dst) {
  dst = TRect16{src.x1, int16_t(src.y2 - a), src.x2, src.y2};
}

void Rect16LeftStrip(const TRect16& src, int16_t a, TRect16& dst) {
  dst = TRect16{src.x1, src.y1, int16_t(src.x1 + a), src.y2};
}

void Rect16RightStrip(const TRect16& src, int16_t a, TRect16& dst) {
  dst = TRect16{int16_t(src.x2 - a), src.y1, src.x2, src.y2};
}

void Rect16CutStrip(TRect16& r, TRect16& strip, int16_t a, int16_t side) {
  const int16_t step = int16_t(a + 1);
  switch (side) {
    case kSideLeft:
      Rect16LeftStrip(r, a, strip);
      r.x1 = int16_t(r.x1 + step);
      break;
    case kSideTop:
      Rect16TopStrip(r, a, strip);
      r.y1 = int16_t(r.y1 + step);
      break;
    case kSideRight:
      Rect16RightStrip(r, a, strip);
      r.x2 = int16_t(r.x2 - step);
      break;
    case kSideBottom:
      Rect16BottomStrip(r, a, strip);
      r.y2 = int16_t(r.y2 - step);
      break;
    default:
      break;
  }
}

void Rect16Merge(TRect16& r, const TRect16& s) {
  if (r.y1 == s.y1 && r.y2 == s.y2) {
    if (r.x2 < s.x1)
      r.x2 = s.x2;
    else if (s.x2 < r.x1)
      r.x1 = s.x1;
  } else if (r.x1 == s.x1 && r.x2 == s.x2) {
    if (r.y2 < s.y1)
      r.y2 = s.y2;
    else if (s.y2 < r.y1)
      r.y1 = s.y1;
  }
}

bool PtInRect16(int16_t x, int16_t y, const TRect16& r) {
  return r.x1 != r.x2 && r.y1 != r.y2 && r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2;
}

void PackBoolsToBits(int32_t n, uint8_t* buffer) {
  // Byte i div 8 <= i: every input byte is read before its place is written.
  uint8_t acc = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (buffer[i]) acc = uint8_t(acc | (1u << (i % 8)));
    if (i % 8 == 7 || i == n - 1) {
      buffer[i / 8] = acc;
      acc = 0;
    }
  }
}

void UnpackBitsToBools(int32_t nBytes, bool invert, uint8_t* buffer) {
  for (int32_t i = 8 * nBytes - 1; i >= 0; --i) {
    const bool set = (buffer[i / 8] >> (i % 8)) & 1u;
    buffer[i] = uint8_t(set != invert ? 1 : 0);
  }
}

void ClearTriple(uint32_t rec[3]) { rec[0] = rec[1] = rec[2] = 0; }
void ClearPair(uint32_t rec[2]) { rec[0] = rec[1] = 0; }
