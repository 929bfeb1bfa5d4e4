// The sample drawing of the text and double-line commands, opened again
// after saving and drawn into the work window, checked against a reviewed
// picture: the wall with its cut-out, window and door, the two text lines
// and the leader with its arrowhead.
#include "shell/workwin.h"
#include "commands/draw2d/tests/sample_drawing.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/text/stroketext.h"
#include "kernel/expansion/redraw/workview.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"

#include "testing/imagecompare.h"

namespace {

constexpr int kW = 360, kH = 240;

class SampleDrawingShotTest : public SampleDrawingTest {
 protected:
  void TearDown() override {
    shot_.Stop();
    SampleDrawingTest::TearDown();
  }
  QImage Shot() { return shot_.Shot(); }
  TWorkShot shot_;
};

TEST_F(SampleDrawingShotTest, TheReopenedDrawingLooksAsReviewed) {
  DrawSample();
  SaveAndReopen();
  ASSERT_TRUE(shot_.Start(kW, kH));
  TextExpandInstall();
  // The drawing from (-128, -512) to (2752, 1408): 8 units a pixel.
  SetWorldWindow(-128, -512, -128 + 8 * (kW - 1), -512 + 8 * (kH - 1));
  SetScreenViewport(0, 0, kW - 1, kH - 1);
  // The plan view of that window (what texts are culled against).
  WorkingViewReset();
  WorkingView().winMin = TVec3{-128, -512, 0};
  WorkingView().winMax = TVec3{-128 + 8 * (kW - 1), -512 + 8 * (kH - 1), 0};
  WorkingView().pixelX = WorkingView().pixelY = 8;
  for (TEntRec& e : Ents()) DrawEntPlain(e, 1);
  EXPECT_TRUE(testimage::ImageMatchesReference(Shot(), (std::string(AD_TEST_DATA_DIR) + "/sample_drawing.png")));
}

}  // namespace
