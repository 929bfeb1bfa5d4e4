// The isometric view of a small drawing as the work window shows it: a line
// and a vertical skew box turned by the 3D view menu's isometric view,
// checked against a reviewed picture.
#include "commands/draw2d/shapes3d/skewboxcmd.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "commands/view3d/viewcompass.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "commands/draw2d/tests/shot_fixture.h"

#include "testing/imagecompare.h"

namespace {

class IsometricShotTest : public WindowShotFixture {
 protected:
  IsometricShotTest() : WindowShotFixture(-800, -600, 4) {}
  // The working view is the kernel's own: back to the plan for the tests after.
  void TearDown() override {
    WorkingViewReset();
    WindowShotFixture::TearDown();
  }
};

TEST_F(IsometricShotTest, ALineAndABoxInTheIsometricView) {
  AddLineEnt(-512, 0, 512, 0);
  TEntRec box{};
  EntInit(box, 22);
  box.blk.spnt1 = {0, 128, 0};
  box.blk.spnt2 = {512, 128, 0};
  box.blk.spnt3 = {0, 512, 0};
  box.blk.spnt4 = {0, 128, 384};
  ASSERT_TRUE(SkewBoxValid(box));
  ASSERT_TRUE(EntAdd(box, Dwg()->pen, DwgCurLayer()));
  // The plan shows 3200 by 2400 units about the origin; the isometric view
  // takes its zoom.
  WorkViewSetPanZoom(-1600, -1200, 0.25f, 0);
  ViewSaveWorking();
  IsometricView();
  ASSERT_EQ(CurrentViewKind(), 1);
  Redraw();
  CursorHide();
  EXPECT_TRUE(testimage::ImageMatchesReference(Shot(), (std::string(AD_TEST_DATA_DIR) + "/isometric_box.png")));
}

}  // namespace
