#pragma once
// A recording draw sink for tests: every screen line with its colour and
// mode, and the count of draw brackets; the view is the unit matrix over a
// window that takes in any test drawing, markers and layers go nowhere.

#include <vector>

#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/geometry/matrix.h"

struct TRecLine {
  int16_t colour, mode;
  float x1, y1, x2, y2;
};

class TLineRecorder : public IDrawSink {
 public:
  std::vector<TRecLine> lines;
  int begins = 0, ends = 0;
  void ScreenLine(int16_t c, int16_t mode, float x1, float y1, float x2, float y2) override {
    lines.push_back({c, mode, x1, y1, x2, y2});
  }
  void ScreenMarker(int16_t, int16_t, int16_t, float, float) override {}
  void BeginDraw() override { ++begins; }
  void EndDraw() override { ++ends; }
  void DplStartLayer(int32_t) override {}
  void DplStopLayer() override {}
  void DrawOptsInitView(TDrawOpts& o) override {
    DrawOptsDefaults(o);
    o.winMin = TVec3{-1e6f, -1e6f, 0};
    o.winMax = TVec3{1e6f, 1e6f, 0};
  }
  void ViewMatrix(TMat4& m) override { MatrixUnit(m); }
  void ActiveMatrix(TMat4& m) override { MatrixUnit(m); }
};
