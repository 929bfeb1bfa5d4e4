#pragma once
// A drawing area of W x H pixels for tests: it keeps what the screen port is
// asked to draw (bars and spans; -1 where nothing was drawn). The port's y
// counts up from the lower edge, as the graphics driver's bars do; the
// pixels are kept top row first, as a picture is.

#include <vector>

#include "kernel/expansion/redraw/screenport.h"

template <int16_t W, int16_t H>
struct PictureScreen : TNullScreenPort {
  std::vector<int16_t> px = std::vector<int16_t>(W * H, -1);
  void AreaSize(int16_t& w, int16_t& h) override { w = W, h = H; }
  void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) override {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (x >= 0 && x < W && y >= 0 && y < H) px[size_t((H - 1 - y) * W + x)] = colour;
  }
  // The pixel at x, y counted up from the lower edge.
  int16_t At(int x, int y) const { return px[size_t((H - 1 - y) * W + x)]; }
  int Drawn() const {
    int n = 0;
    for (int16_t c : px) n += c >= 0;
    return n;
  }
};
