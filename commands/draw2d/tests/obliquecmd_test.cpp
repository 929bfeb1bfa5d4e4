// The oblique view (1005): its matrices against hand-computed ones, and the
// command through the input gate: the turned plan at once, a line picked
// for the elevation, and a factor of 0 taken as 1.
#include "commands/view3d/obliquecmd.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw2d/tests/curve_ents.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectImage(const TMat4& m, TVec3 p, float x, float y, float z, const char* what) {
  MatrixTransformCopy(p, m);
  EXPECT_NEAR(p.x, x, 1e-3) << what;
  EXPECT_NEAR(p.y, y, 1e-3) << what;
  EXPECT_NEAR(p.z, z, 1e-3) << what;
}

TEST(ObliqueMatrixTest, TheTurnedPlanAndTheElevationAlongALine) {
  TMat4 m;
  // Method 0, no turn, factor 0.5: a height of 10 goes 5 up the screen.
  ObliqueMatrix(0, {}, {}, 0, 0.5f, {0, 0, 0}, {0, 0, 0}, 0, m);
  ExpectImage(m, {3, 4, 10}, 3, 9, 10, "height slanted straight up");
  // Turned by 90 degrees about the centre (10, 0), moved to the window at (0, 0).
  ObliqueMatrix(0, {}, {}, float(kPi / 2), 0.5f, {10, 0, 0}, {0, 0, 0}, 0, m);
  ExpectImage(m, {20, 0, 0}, 0, 10, 0, "x turned to y about the centre");
  // Method 1 along the x axis from the origin, angle 90 degrees, factor 1:
  // x is the depth (slanted by angle - 90 = 0, along the screen's x), z up.
  ObliqueMatrix(1, {0, 0, 0}, {10, 0, 0}, float(kPi / 2), 1, {}, {0, 0, 0}, 0, m);
  ExpectImage(m, {0, 0, 7}, 0, 7, 0, "a height goes up the screen");
  ExpectImage(m, {0, -4, 0}, 4, 0, 0, "looking along the line, its right side to the right");
  ExpectImage(m, {10, 0, 0}, -10, 0, -10, "the depth along the line, slanted by the factor");
}

class ObliqueTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    ObliqueSettings() = TObliqueSettings{};
  }
  // The working view is the kernel's own: back to the plan for the tests after.
  void TearDown() override {
    WorkingViewReset();
    TextSessionTest::TearDown();
  }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(ObliqueTest, EnteringShowsTheTurnedPlanAndALineGivesTheElevation) {
  AddLineEnt(0, 0, 1280, 0);
  Dwg()->viewSlotFlag[2] = 1;  // no oblique view yet
  s.Start(1005);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(CurrentViewKind(), 2);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5078));
  s.Key(kKeyF1 + 1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5246)) << "F2 first asks for the line";
  s.Click(0, 0).Click(0, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(599))) << "a line of no length";
  s.Click(1280, 1280).Run();
  EXPECT_EQ(ObliqueSettings().method, 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5078));
  EXPECT_EQ(s.KeyLabel(4), ScriptedSession::Msg(4586, 8));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(ObliqueTest, AFactorOfZeroBecomesOne) {
  s.Start(1005);
  s.Key(kKeyF1 + 6).Line("0").Run();
  EXPECT_FLOAT_EQ(ObliqueSettings().factor, 1.0f);
}

}  // namespace
