// The stair symbol's result record with the test's pens, and a drawing of
// the four symbol types of a stair side by side. Tests only.
#pragma once

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "design/fitout/include/treppe.h"
#include "gdi_image.h"
#include "platform/gdi/gdi.h"

namespace fitout {
namespace {

constexpr int32_t kA = 7, kB = 3;

struct Symbol {
  TREPPE_ERSATZ2D r{};
  Symbol() {
    r.lStiftA = kA;
    r.lStiftB = kB;
  }
  ~Symbol() { TreppeErsatz2D_HeapFree(&r); }
  int32_t Pen(int32_t pen) const {
    int32_t n = 0;
    for (int32_t i = 0; i < r.lLinien; ++i) n += r.pStifte[i] == pen;
    return n;
  }
  const float* Line(int32_t i) const { return r.pKoordinaten + 4 * i; }
};

// Draws the four symbol types of a stair side by side, pen A solid black,
// pen B dashed blue, 1 m of the stair to 35 px.
QImage Zeichnen(TREPPE* t) {
  using namespace gdi;
  const int32_t w = 640, h = 220;
  return GdiBild(w, h, [&](HDC dc) {
    HPEN a = CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), b = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
    for (int32_t typ = 0; typ < 4; ++typ) {
      TreppeErsatz2D_SetTyp(typ, t);
      Symbol s;
      if (!TreppeErsatz2D_Erzeugen(t, &s.r)) continue;
      float lo[2] = {1e30f, 1e30f};
      for (int32_t i = 0; i < s.r.lLinien; ++i)
        for (int k = 0; k < 2; ++k) {
          lo[0] = std::min(lo[0], s.Line(i)[2 * k]);
          lo[1] = std::min(lo[1], s.Line(i)[2 * k + 1]);
        }
      for (int32_t i = 0; i < s.r.lLinien; ++i) {
        SelectObject(dc, s.r.pStifte[i] == kA ? a : b);
        const float* p = s.Line(i);
        auto X = [&](float x) { return static_cast<int32_t>(std::lround(10 + typ * 160 + (x - lo[0]) * 35)); };
        auto Y = [&](float y) { return static_cast<int32_t>(std::lround(h - 10 - (y - lo[1]) * 35)); };
        MoveToEx(dc, X(p[0]), Y(p[1]), nullptr);
        LineTo(dc, X(p[2]), Y(p[3]));
      }
    }
    TreppeErsatz2D_SetTyp(0, t);
    DeleteObject(a);
    DeleteObject(b);
  });
}


}  // namespace
}  // namespace fitout
