// The arc input sub-command driven by hand: points and keys played into its
// point input, the constructions' results, the preview and the messages of
// constructions without a solution.
#include "commands/draw2d/curves/arcinput.h"

#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "shell/cmdstate.h"
#include "commands/draw2d/tests/draw2d_fixture.h"
#include "testing/packed.h"

namespace {


class ArcInputTest : public Draw2dTest {
 protected:
  void SetUp() override {
    Draw2dTest::SetUp();
    RegisterArcInput();
    arg_.promptText = " oblouku";
    first_ = 1;
    arg_.firstUse = &first_;
  }
  int16_t Enter() {
    CmdLoop().pending = nullptr;
    return CmdArcInput(kModeEnter, state_, &arg_);
  }
  TPointArgRec& Input() { return *static_cast<TPointArgRec*>(CmdLoop().pending); }
  int16_t Point(float x, float y) {
    Input().resultKind = 0;
    Input().point = TVec3{x, y, 0};
    return CmdArcInput(kModeStep, state_, &arg_);
  }
  int16_t Key(int16_t key) {
    Input().resultKind = 2;
    Input().keyCode = key;
    return CmdArcInput(kModeStep, state_, &arg_);
  }
  alignas(8) uint8_t state_[1024] = {};
  TArcInputArgRec arg_{};
  uint8_t first_ = 1;
};

TEST_F(ArcInputTest, CentreStartEndAndTheDirectionSwitch) {
  ASSERT_EQ(Enter(), 3);
  EXPECT_EQ(first_, 0);
  EXPECT_EQ(Point(0, 0), 3);
  EXPECT_EQ(Point(10, 0), 3);
  EXPECT_EQ(DragState().DragMode, 25);  // the arc's preview while the end is asked
  EXPECT_EQ(Point(0, 5), kResultDone);
  EXPECT_EQ(Val(arg_.resultKind), 0);
  EXPECT_FLOAT_EQ(arg_.radius, 10);
  EXPECT_NEAR(arg_.startAngle, 0, 1e-5);
  EXPECT_NEAR(arg_.endAngle, std::numbers::pi_v<float> / 2, 1e-5);
  EXPECT_EQ(Val(arg_.state), 3);
  EXPECT_EQ(DragState().DragMode, 0);
  // The end on the start's direction gives the full circle.
  first_ = 1;
  Enter();
  Point(0, 0), Point(10, 0);
  ASSERT_EQ(Point(20, 0), kResultDone);
  EXPECT_FLOAT_EQ(arg_.startAngle, 0);
  EXPECT_NEAR(arg_.endAngle, 2 * std::numbers::pi_v<float>, 1e-5);
  // With the direction switch off the arc runs clockwise: start and end exchange.
  first_ = 1;
  Enter();
  EXPECT_EQ(Key(322), 3);  // F8
  EXPECT_EQ(Dwg()->ArcCcw, 0);
  Point(0, 0), Point(10, 0);
  ASSERT_EQ(Point(0, 5), kResultDone);
  EXPECT_NEAR(arg_.startAngle, std::numbers::pi_v<float> / 2, 1e-5);
  EXPECT_NEAR(arg_.endAngle, 2 * std::numbers::pi_v<float>, 1e-5);
}

TEST_F(ArcInputTest, CirclesByCentreDiameterAndThreePoints) {
  struct Case {
    int16_t key;
    std::vector<TVec3> pts;
    float cx, cy, r;
  } cases[] = {
      {319, {{1, 1, 0}, {4, 5, 0}}, 1, 1, 5},                 // F5 centre and point
      {320, {{0, 0, 0}, {6, 8, 0}}, 3, 4, 5},                 // F6 diameter
      {321, {{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}}, 0, 0, 5},     // F7 three points
  };
  for (const Case& c : cases) {
    first_ = 1;
    Enter();
    ASSERT_EQ(Key(c.key), 3);
    int16_t r = 3;
    for (const TVec3& p : c.pts) r = Point(p.x, p.y);
    ASSERT_EQ(r, kResultDone) << c.key;
    EXPECT_NEAR(arg_.centre.x, c.cx, 1e-4) << c.key;
    EXPECT_NEAR(arg_.centre.y, c.cy, 1e-4) << c.key;
    EXPECT_NEAR(arg_.radius, c.r, 1e-4) << c.key;
    EXPECT_NEAR(arg_.endAngle - arg_.startAngle, 2 * std::numbers::pi_v<float>, 1e-5) << c.key;
  }
}

TEST_F(ArcInputTest, ConstructionsWithoutASolutionAskTheLastPointAgain) {
  Enter();
  Key(316);  // F2: three points
  Point(0, 0), Point(5, 0);
  const size_t said = panels_.info.size();
  EXPECT_EQ(Point(10, 0), 3);  // collinear: the info line says so
  EXPECT_GT(panels_.info.size(), said);
  EXPECT_EQ(Point(5, 5), kResultDone);
  // Tangent continuation with the third point on the tangent: no arc.
  first_ = 1;
  Enter();
  Key(317);
  Point(0, 0), Point(10, 0);
  EXPECT_EQ(Point(20, 0), 3);
  ASSERT_EQ(Point(20, 10), kResultDone);
  // Leaves (10, 0) going +x, turns left to (20, 10): centre (10, 10), quarter circle.
  EXPECT_NEAR(arg_.centre.x, 10, 1e-3);
  EXPECT_NEAR(arg_.centre.y, 10, 1e-3);
  EXPECT_NEAR(arg_.radius, 10, 1e-3);
}

TEST_F(ArcInputTest, KeysEndOrRestartAndTheCallerResumes) {
  Enter();
  Point(0, 0);
  EXPECT_EQ(Key(349), 3);  // Shift+F10 in a later state: the method starts again
  EXPECT_EQ(Key(349), kResultDone);  // in a first state: ends
  EXPECT_EQ(Val(arg_.resultKind), 2);
  EXPECT_EQ(Val(arg_.key), 349);
  // F9 ends with its key in the state reached; entering again resumes there.
  first_ = 1;
  Enter();
  Point(0, 0);
  EXPECT_EQ(Key(323), kResultDone);
  EXPECT_EQ(Val(arg_.key), 323);
  EXPECT_EQ(Val(arg_.state), 2);
  EXPECT_EQ(Enter(), 3);
  EXPECT_EQ(Point(10, 0), 3);
  EXPECT_EQ(Point(0, 10), kResultDone);
  EXPECT_FLOAT_EQ(arg_.radius, 10);
}

TEST_F(ArcInputTest, TangentToTwoLines) {
  TVec3 c;
  float r, s, e;
  // Touching the x axis at (0, 0), the corner at (10, 0), the second line going up.
  ASSERT_TRUE(ArcTangentToLines({0, 0, 0}, {10, 0, 0}, {10, 10, 0}, c, r, s, e));
  EXPECT_NEAR(c.x, 0, 1e-3);
  EXPECT_NEAR(c.y, 10, 1e-3);
  EXPECT_NEAR(r, 10, 1e-3);
  EXPECT_FALSE(ArcTangentToLines({0, 0, 0}, {10, 0, 0}, {20, 0, 0}, c, r, s, e));
  EXPECT_TRUE(ArcInputCollinear({0, 0, 0}, {1, 1, 0}, {2, 2, 0}));
}

TEST_F(ArcInputTest, PreviewDrawsTheArcUnderTheCursor) {
  Enter();
  Point(0, 0), Point(10, 0);
  sink_.lines.clear();
  DragPreview(TVec3{0, 10, 0}, 1);
  EXPECT_GE(sink_.lines.size(), 9u);  // a quarter of a 36-part circle and the last chord
  for (const TRecLine& l : sink_.lines) EXPECT_EQ(l.mode, -1);
}

}  // namespace
