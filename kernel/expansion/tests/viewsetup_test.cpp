// Zoom levels and the view set-up on an open drawing's zoom table.
#include "kernel/expansion/redraw/viewsetup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"

namespace {

class ViewSetup : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("VSETUP"), 0);
    KernelGlobals->WorkWidth = 400;
    KernelGlobals->WorkHeight = 200;
    // Level n shows 1 / n pixels per drawing unit.
    for (int n = 1; n <= 18; ++n) Dwg()->window.zoomFactors[n - 1].set(1.0f / float(n));
    Dwg()->zoomStepCount = 18;
    ViewSetZoom(2.0f, 0);
    WorkingViewReset();
    WorkingView().winMin = {0, 0, 0};
    WorkingView().winMax = {400, 200, 0};
  }
  void TearDown() override {
    WorkingViewReset();
    DrawingDbTest::TearDown();
  }
};

TEST_F(ViewSetup, ScaleOriginAndPlanLevels) {
  float x0, f, y0;
  ViewScaleOrigin({1000, 500, 0}, 0, x0, f, y0);  // the current factor
  EXPECT_FLOAT_EQ(f, 2);
  EXPECT_FLOAT_EQ(x0, 1000 - 100);
  EXPECT_FLOAT_EQ(y0, 500 - 50);
  TViewRec v;
  ViewInit(v);
  for (int16_t bad : {int16_t(0), int16_t(19)}) {
    ViewSetPlan(v, {0, 0, 0}, bad);
    EXPECT_EQ(v.zoomLevel, 9);
    EXPECT_FLOAT_EQ(v.zoom, 1.0f / 9);
    EXPECT_FLOAT_EQ(v.panX, -200 * 9);
  }
}

TEST_F(ViewSetup, ZoomLevelThatFitsAWindow) {
  float x0, f, y0;
  int16_t level = -1;
  EXPECT_FALSE(ZoomLevelForWindow({5, 0, 0}, {5, 100, 0}, x0, level, f, y0));
  EXPECT_EQ(level, -1);
  // 1000 x 100 is wider than the screen: by width, 400 / F[i] > 1000 first at i = 3.
  ASSERT_TRUE(ZoomLevelForWindow({0, 0, 0}, {1000, 100, 0}, x0, level, f, y0));
  EXPECT_EQ(level, 3);
  EXPECT_FLOAT_EQ(x0, 500 - 200 * 3);
  // Too large for every level: the last one.
  ASSERT_TRUE(ZoomLevelForWindow({0, 0, 0}, {1e6f, 1e5f, 0}, x0, level, f, y0));
  EXPECT_EQ(level, 18);
}

TEST_F(ViewSetup, ParallelObliqueAndPerspectiveViews) {
  TViewRec v;
  ViewInit(v);
  ViewSetParallel(v, {0, 0, 0}, 1, 0, 3.14159265f / 2);  // looking straight down
  EXPECT_EQ(v.kind, 1);
  TVec3 p;
  MatrixTransform(TVec3{10, 0, 0}, v.M1, p);
  EXPECT_NEAR(std::hypot(p.x, p.y), 10, 1e-4);  // plan lengths stay
  MatrixTransform(TVec3{0, 0, 10}, v.M1, p);
  EXPECT_NEAR(std::hypot(p.x, p.y), 0, 1e-4);   // heights go into the depth
  ViewSetParallel(v, {0, 0, 0}, 1, 0, 0);  // level: heights show on the screen
  MatrixTransform(TVec3{0, 0, 10}, v.M1, p);
  EXPECT_NEAR(std::hypot(p.x, p.y), 10, 1e-4);
  ViewSetOblique(v, {0, 0, 0}, false, 0, 0, 0.5f, 2);
  MatrixTransform(TVec3{0, 0, 10}, v.M1, p);
  EXPECT_NEAR(p.y, 5, 1e-4);  // z goes up the screen at half length
  EXPECT_EQ(v.zoomLevel, 2);

  TViewRec keep = v;
  TVec3 target{0, 0, 0};
  ViewSetPerspective(v, {0, 0, 100}, target, 1.0f, {0, 0, 0}, 1);  // same plan position
  EXPECT_EQ(v.kind, keep.kind);
  TVec3 t2{0, 1000, 0};
  ViewSetPerspective(v, {0, 0, 0}, t2, 1.0f, {0, 0, 0}, 1);
  EXPECT_EQ(v.kind, 3);
  EXPECT_EQ(v.perspFlag, 1);
  // The window of level 1 is 400 units wide: the distance fills a lens of 1 radian.
  EXPECT_NEAR(v.viewDist, 400 / (2 * std::tan(0.5)), 1e-2);
  EXPECT_NEAR(t2.y, v.viewDist, 1e-2);
}

}  // namespace
