#pragma once
// A screen for benchmarks: counts the segments drawn and draws nothing, as
// a plan view one drawing unit a pixel over the whole drawing.

#include <cstddef>

#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/geometry/matrix.h"

class TCountingScreen : public IDrawSink {
 public:
  size_t lines = 0;
  void ScreenLine(int16_t, int16_t, float, float, float, float) override { ++lines; }
  void ScreenMarker(int16_t, int16_t, int16_t, float, float) override {}
  void BeginDraw() override {}
  void EndDraw() override {}
  void DplStartLayer(int32_t) override {}
  void DplStopLayer() override {}
  void DrawOptsInitView(TDrawOpts& o) override {
    DrawOptsDefaults(o);
    o.winMin = TVec3{-1e7f, -1e7f, 0};
    o.winMax = TVec3{1e7f, 1e7f, 0};
  }
  void ViewMatrix(TMat4& m) override { MatrixUnit(m); }
  void ActiveMatrix(TMat4& m) override { MatrixUnit(m); }
};
