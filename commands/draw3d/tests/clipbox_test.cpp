// The clip box command through the input gate: the rectangle and heights
// stored in the view's slot, the switch, a box without extent refused, and
// a box given from a 3D view leaving the plan view's own clip data; and
// the command without steps.
#include <gtest/gtest.h>

#include "commands/view3d/clipbox.h"
#include "commands/view3d/hiddenline.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/draw3d/draw3dcmds.h"
#include "commands/view3d/view3dcmds.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

constexpr int16_t kF1 = 315, kSF10 = 349;

class ClipBoxTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDraw3DCommands();
    RegisterView3DCommands();
  }
  static void ExpectBox(int16_t kind, uint8_t on, TVec3 min, TVec3 max, const char* what) {
    uint8_t o = 9;
    TVec3 a{}, b{};
    ViewGetClip(kind, o, a, b);
    EXPECT_EQ(o, on) << what;
    EXPECT_NEAR(a.x, min.x, 1e-3) << what;
    EXPECT_NEAR(a.y, min.y, 1e-3) << what;
    EXPECT_NEAR(a.z, min.z, 1e-3) << what;
    EXPECT_NEAR(b.x, max.x, 1e-3) << what;
    EXPECT_NEAR(b.y, max.y, 1e-3) << what;
    EXPECT_NEAR(b.z, max.z, 1e-3) << what;
  }
};

TEST_F(ClipBoxTest, TheRectangleHeightsAndSwitchOfThePlan) {
  ScriptedSession s;
  s.Start(1042);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5573));
  // F2: two corners in any order give the box.
  s.Key(kF1 + 1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5161));
  s.Click(100, 80).Click(0, 10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5161)) << "the next rectangle";
  ExpectBox(0, 0, {0, 10, 0}, {100, 80, 0}, "rectangle");
  // Two equal corners leave the box as it was.
  s.Click(50, 50).Click(50, 50).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5410));
  ExpectBox(0, 0, {0, 10, 0}, {100, 80, 0}, "equal corners");
  // F5 and F4: an upper height below the lower one is ordered with it.
  // Typed lengths are in the drawing's unit system.
  s.Key(kF1 + 4).Line("1").Run();
  uint8_t on = 0;
  TVec3 a{}, b{};
  ViewGetClip(0, on, a, b);
  const float one = b.z;
  ASSERT_GT(one, 0);
  s.Key(kF1 + 3).Line("3").Run();
  ExpectBox(0, 0, {0, 10, one}, {100, 80, 3 * one}, "heights");
  EXPECT_NEAR(WorkingView().clipMax.z, 3 * one, 1e-3);
  // Shift+F10 back to the first menu; F1 switches the clip on.
  s.Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5573));
  s.Key(kF1).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5163));
  EXPECT_EQ(WorkingView().clipBox, 1);
  // F7: the redraw switch.
  const uint8_t redraw = ClipBoxSettings().redraw;
  s.Key(kF1 + 6).Run();
  EXPECT_NE(ClipBoxSettings().redraw, redraw);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(CurrentViewKind(), 0);
  ExpectBox(0, 1, {0, 10, one}, {100, 80, 3 * one}, "after the command");
  ClipBoxSettings() = TClipBoxSettings{};
}

TEST_F(ClipBoxTest, TheCommandWithoutStepsEndsAtOnce) {
  ScriptedSession s;
  s.Start(1051);
  EXPECT_FALSE(s.Run());
}

TEST_F(ClipBoxTest, ABoxFromAParallelViewLeavesThePlanAlone) {
  SetViewKind(1);
  ASSERT_EQ(CurrentViewKind(), 1);
  ScriptedSession s;
  s.Start(1042);
  ASSERT_TRUE(s.Run());
  if (s.Info() == ScriptedSession::Msg(5710)) GTEST_SKIP() << "the parallel view is not set up here";
  s.Key(kF1 + 1).Run();
  EXPECT_EQ(CurrentViewKind(), 0) << "the rectangle is given in the plan";
  s.Click(0, 0).Click(40, 30).Run();
  s.Key(kSF10).Run();
  EXPECT_EQ(CurrentViewKind(), 1) << "back in the parallel view";
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(CurrentViewKind(), 1);
  ExpectBox(1, 0, {0, 0, 0}, {40, 30, 0}, "the parallel view's box");
  ExpectBox(0, 0, {0, 0, 0}, {0, 0, 0}, "the plan's own box");
}

}  // namespace
