// The 3D point mark (1064) in a user's session: marks at the base and top
// heights whatever z the click had, at the typed height with the
// coordinate input, each mark an undo step of its own that undo takes away,
// and a mark clicked in the 3D parallel view mapped back into the drawing.
#include "commands/model3d/pointmarks.h"

#include <gtest/gtest.h>

#include <vector>

#include "commands/draw2d/input/coordinput.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "commands/view3d/viewcompass.h"
#include "commands/model3d/tests/marks.h"
#include "kernel/base/keys.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "libs/vxformat/le.h"

namespace {

class PointMarkTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    RegisterPointMarkCommands();
    RegisterCoordInput();
    KernelGlobals->CurBase = 32;
    KernelGlobals->CurHite = 960;
    PutLeI16(Dwg()->view + 164, 0);
  }
  void TearDown() override {
    WorkingViewReset();
    TextSessionTest::TearDown();
  }
  static std::string Msg(int16_t n, size_t cut = std::string::npos) { return ScriptedSession::Msg(n, cut); }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(PointMarkTest, MarksAtTheBaseTheTopAndTheTypedHeightEachAnUndoStep) {
  s.Start(1064);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), Msg(4582, 8));
  EXPECT_EQ(s.Prompt(), Msg(5576));
  EXPECT_EQ(s.KeyLabel(1), Msg(4435, 8));
  EXPECT_EQ(s.KeyLabel(3), Msg(4499, 8));
  EXPECT_EQ(s.KeyLabel(19), Msg(4377, 8));
  const int steps = UndoStepCount();
  s.Click(256, 512).Run();
  // F2: the top height, whatever the click.
  s.Key(kKeyF1 + 1).Run();
  EXPECT_EQ(s.Info().substr(0, Msg(5305).size()), Msg(5305));
  EXPECT_EQ(GetLeI16(Dwg()->view + 164), 1);
  s.Click(384, 512).Run();
  std::vector<TVec3> m = Marks();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_FLOAT_EQ(m[0].x, 256);
  EXPECT_FLOAT_EQ(m[0].y, 512);
  EXPECT_FLOAT_EQ(m[0].z, 32) << "the base height";
  EXPECT_FLOAT_EQ(m[1].z, 960) << "the top height";
  EXPECT_EQ(UndoStepCount(), steps + 2) << "one undo step a mark";
  // F3: the coordinate input; a typed point keeps its height.
  s.Key(kKeyF1 + 2).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Msg(5202)));
  EXPECT_EQ(s.Prompt(), Msg(5576));
  // Undo takes the marks away, the last first.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Marks().size(), 1u);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Marks().empty());
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run()) << "the exit key ends the command";
}

TEST_F(PointMarkTest, InTheParallelViewTheClickGoesBackThroughTheView) {
  IsometricView();
  ASSERT_EQ(CurrentViewKind(), 1);
  s.Start(1064);
  ASSERT_TRUE(s.Run());
  s.Click(640, 640).Run();
  std::vector<TVec3> m = Marks();
  ASSERT_EQ(m.size(), 1u);
  // Seen in the view, the mark is where the click was.
  TVec3 seen = m[0];
  MatrixTransformCopy(seen, WorkingView().active);
  EXPECT_NEAR(seen.x, 640, 0.5);
  EXPECT_NEAR(seen.y, 640, 0.5);
}

}  // namespace
