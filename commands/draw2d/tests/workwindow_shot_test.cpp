// The work window while a point is asked for: a few lines of the
// drawing, the rubber band from the last point to the cursor with its arrow,
// and the end-point marker of the snap found, checked against a reviewed
// picture. Erasing the cursor figure gives back the drawing alone.
#include "commands/draw2d/snap/cursorfig.h"
#include "commands/draw2d/snap/snapsearch.h"
#include "commands/draw2d/tests/draw2d_fixture.h"
#include "kernel/expansion/redraw/drawprims.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"

#include "testing/imagecompare.h"

namespace {

constexpr int kW = 240, kH = 160;

class WorkWindowShotTest : public Draw2dTest {
 protected:
  void SetUp() override {
    Draw2dTest::SetUp();
    // One drawing unit a pixel, the origin at the lower left corner.
    ASSERT_TRUE(shot_.Start(kW, kH));
  }
  void TearDown() override {
    shot_.Stop();
    Draw2dTest::TearDown();
  }
  QImage Shot() { return shot_.Shot(); }
  void DrawEntity(const TEntRec& e) {
    TEntRec copy = e;
    DrawEntPlain(copy, 1);
  }
  TWorkShot shot_;
};

TEST_F(WorkWindowShotTest, RubberBandAndSnapMarker) {
  Dwg()->pen.color = 15;
  DrawEntity(Line(30, 30, 200, 60));
  // A small room of four walls' lines.
  DrawEntity(Line(120, 90, 180, 90));
  DrawEntity(Line(180, 90, 180, 140));
  DrawEntity(Line(180, 140, 120, 140));
  DrawEntity(Line(120, 140, 120, 90));
  const QImage drawing = Shot();

  // Snap to the line's end near the cursor and take it as the last point.
  Dwg()->SnapKinds = uint16_t(1u << kSnapEnd);
  TVec3 p{196, 57, 0};
  ASSERT_TRUE(SnapAtPoint(p));
  EXPECT_FLOAT_EQ(p.x, 200);
  KernelGlobals->RefPoint = p;
  KernelGlobals->FangTypAnzeigen = 1;
  KernelGlobals->FangMarkSize = 5;
  KernelSettings->SnapMarkColour = 12;
  // The command asks for the next point: a rubber line from the end point
  // to the cursor, with the axis arrows of the offset.
  DragState().DragBase = p;
  DragState().DragRubberLine = 1;
  DragState().DragMode = 9;
  CursorDraw(kCursorNoMark, 90, 130);
  EXPECT_TRUE(testimage::ImageMatchesReference(Shot(), (std::string(AD_TEST_DATA_DIR) + "/workwindow_rubberband.png")));

  CursorErase(kCursorNoMark, 90, 130);
  EXPECT_TRUE(Shot() == drawing);
}

}  // namespace
