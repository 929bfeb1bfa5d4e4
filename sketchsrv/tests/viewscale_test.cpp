// The editor's zoom to a window takes the first step of the drawing's zoom
// table that holds the window, by width or height as the window is shaped,
// the last step when none does, and refuses a window without width or
// height.
#include <gtest/gtest.h>

#include "commands/draw2d/views/zoomwindow.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/viewhelp.h"
#include "sketchsrv/tests/workingdrawing.h"
#include "sketchsrv/viewscale.h"

namespace sketch {
namespace {

class ViewScale : public WorkingDrawing {
 protected:
  void SetUp() override {
    WorkingDrawing::SetUp();
    ASSERT_EQ(KernelGlobals->WorkWidth, 400);
    ASSERT_EQ(KernelGlobals->WorkHeight, 300);
    // Four steps, the closest first.
    Dwg()->zoomStepCount = 4;
    const float zooms[] = {4, 2, 1, 0.5f};
    for (int i = 0; i < 4; ++i) Dwg()->window.zoomFactors[i].set(zooms[i]);
  }
};

TEST_F(ViewScale, TheZoomToABoxTakesTheFirstStepThatHoldsIt) {
  struct Case {
    TVec3 a, b;
    int16_t step;
    float zoom;
  } cases[] = {
      {{0, 0, 0}, {300, 10, 0}, 3, 1},       // wide: 400 px show 400 units at step 3
      {{50, 50, 0}, {60, 150, 0}, 2, 2},     // tall: 300 px show 150 units at step 2
      {{0, 0, 0}, {5000, 10, 0}, 4, 0.5f},   // wider than any step: the last
      {{100, 0, 0}, {0, 50, 0}, 2, 2},       // corners in any order
  };
  for (const Case& c : cases) {
    ZoomToBox(c.a, c.b, false);
    EXPECT_EQ(ViewZoomStep(), c.step) << c.b.x;
    EXPECT_FLOAT_EQ(ViewZoom(), c.zoom) << c.b.x;
    // The box's centre is the window's centre.
    EXPECT_FLOAT_EQ(ViewOriginX(), (c.a.x + c.b.x) / 2 - 200 / c.zoom) << c.b.x;
    EXPECT_FLOAT_EQ(ViewOriginY(), (c.a.y + c.b.y) / 2 - 150 / c.zoom) << c.b.x;
  }
}

TEST_F(ViewScale, ABoxWithoutWidthOrHeightChangesNothing) {
  ZoomToBox({0, 0, 0}, {300, 10, 0}, false);
  for (const TVec3& b : {TVec3{10, 500, 0}, TVec3{900, 0.0001f, 0}}) {
    int16_t index = -1;
    float scale = -1, x = -1, y = -1;
    EXPECT_FALSE(ScaleForWindow({10, 0, 0}, b, index, scale, x, y));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(scale, -1);
    ZoomToBox({10, 0, 0}, b, false);
    EXPECT_EQ(ViewZoomStep(), 3);
    EXPECT_FLOAT_EQ(ViewZoom(), 1);
  }
}

TEST_F(ViewScale, TheOriginCentresTheWindowAtAStepOrTheCurrentZoom) {
  ZoomToBox({0, 0, 0}, {300, 10, 0}, false);  // zoom 1
  float scale, x, y;
  ScaleOrigin({1000, 500, 0}, 1, scale, x, y);
  EXPECT_FLOAT_EQ(scale, 4);
  EXPECT_FLOAT_EQ(x, 1000 - 50);
  EXPECT_FLOAT_EQ(y, 500 - 37.5f);
  ScaleOrigin({1000, 500, 0}, 0, scale, x, y);
  EXPECT_FLOAT_EQ(scale, 1);
  EXPECT_FLOAT_EQ(x, 800);
}

}  // namespace
}  // namespace sketch
