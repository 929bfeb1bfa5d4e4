// The drawing of the curve command sessions as the work window shows it:
// circle, arc, ellipse, Bezier curve, the triangle with its centre mark and
// the sketched polyline, drawn by the commands themselves through the input
// gate, checked against a reviewed picture.
#include "commands/draw2d/tests/curve_drawing.h"
#include "kernel/expansion/redraw/drawprims.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "commands/draw2d/tests/shot_fixture.h"

#include "testing/imagecompare.h"

namespace {

// The session's window: 800 x 600 pixels, two drawing units a pixel.
constexpr float kUnits = 2;

class CurvesShotTest : public WindowShotFixture {
 protected:
  CurvesShotTest() : WindowShotFixture(-100, -100, kUnits) {}
};

TEST_F(CurvesShotTest, TheSessionsDrawingInTheWorkWindow) {
  ScriptedSession s(-100, -100, kUnits);
  DrawOneOfEachKind(s);
  CursorHide();  // the cursor figure is no part of the drawing
  EXPECT_EQ(Entities(CurLayer()).size(), 9u);
  EXPECT_TRUE(testimage::ImageMatchesReference(Shot(), (std::string(AD_TEST_DATA_DIR) + "/curves_session.png")));
}

}  // namespace
