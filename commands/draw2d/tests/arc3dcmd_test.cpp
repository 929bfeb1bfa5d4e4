// The 3D arc command (1013) through the input gate: a circle at the top
// height, the height keys, the division count clamped and arcs with too
// few divisions refused, and an arc in the plane of a turned view.
#include "commands/draw2d/shapes3d/arc3dcmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "commands/draw2d/tests/text_fixture.h"
#include "commands/view3d/viewcompass.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/expansion/tests/line_sink.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

class Arc3DTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    Arc3DSettings() = TArc3DSettings{};
    CurveDivisions() = 16;
    InfoViewState().MinCount = 3;
    KernelGlobals->CurBase = 128;
    KernelGlobals->CurHite = 1024;
  }
  void TearDown() override {
    WorkingViewReset();
    TextSessionTest::TearDown();
  }
  // A circle by its centre and a point (F5 of the arc input).
  ScriptedSession& Circle(float x, float y, float r) { return s.Key(kKeyF1 + 4).Click(x, y).Click(x + r, y); }
  static TVec3 Placed(const TEntRec& e, TVec3 p) {
    MatrixTransformCopy(p, e.sol.modmat);
    return p;
  }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(Arc3DTest, ACircleAtEitherHeightAndUndo) {
  const int steps = UndoStepCount();
  s.Start(1013);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4381, 8));
  Circle(640, 384, 512).Run();
  s.Key(kKeyShiftF1 + 1).Run();
  Str255 t;
  MsgSet(t, 255, 5745);
  MsgAddDis(t, 255, 1024);
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(t.str())) << "the top height on the info line";
  Circle(0, 0, 256).Run();
  const auto arcs = Ents(13);
  ASSERT_EQ(arcs.size(), 2u);
  struct Want {
    float x, y, z, r;
  } want[] = {{640, 384, 128, 512}, {0, 0, 1024, 256}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TVec3 o = Placed(arcs[i], {0, 0, 0});
    EXPECT_NEAR(o.x, want[i].x, 1e-2);
    EXPECT_NEAR(o.y, want[i].y, 1e-2);
    EXPECT_NEAR(o.z, want[i].z, 1e-2);
    EXPECT_NEAR(arcs[i].sol.rad, want[i].r, 1e-2);
    EXPECT_NEAR(arcs[i].sol.eang - arcs[i].sol.bang, kTwoPi, 1e-4) << "a full circle";
    EXPECT_EQ(arcs[i].sol.division, 16);
    const TVec3 x = Placed(arcs[i], {1, 0, 0});
    EXPECT_NEAR(x.x - o.x, 1, 1e-5) << "in the plan: a pure translation";
    EXPECT_NEAR(x.z - o.z, 0, 1e-5);
  }
  EXPECT_EQ(UndoStepCount(), steps + 2);
  // The plan draws the circle about its centre.
  TLineRecorder sink;
  DrawSinkSet(&sink);
  TEntRec first = arcs[0];
  DrawEnt(first, 1, 0);
  DrawSinkSet(nullptr);
  ASSERT_FALSE(sink.lines.empty());
  float lo = 1e9f, hi = -1e9f;
  for (const TRecLine& l : sink.lines) lo = std::min({lo, l.x1, l.x2}), hi = std::max({hi, l.x1, l.x2});
  EXPECT_NEAR(lo, 640 - 512, 1);
  EXPECT_NEAR(hi, 640 + 512, 1);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Ents(13).empty());
}

TEST_F(Arc3DTest, TheDivisionCountIsClampedAndTooFewRefused) {
  s.Start(1013);
  struct Case {
    const char* typed;
    int16_t stored;
  } cases[] = {{"50", 36}, {"2", 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    s.Key(kKeyShiftF1 + 6).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5011));
    s.Line(k.typed).Run();
    EXPECT_EQ(CurveDivisions(), k.stored);
  }
  Circle(0, 0, 256).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(5546))) << "3 divisions are too few";
  EXPECT_TRUE(Ents(13).empty());
  s.Key(kKeyF1 + 8).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(5578)));
  EXPECT_EQ(Arc3DSettings().arcSwitch, 1);
}

TEST_F(Arc3DTest, InATurnedViewTheArcLiesInThePlaneOfTheView) {
  IsometricView();
  ASSERT_EQ(CurrentViewKind(), 1);
  TEntRec e{};
  const TMat4 inverse = WorkingView().inverse;
  Arc3DBuild({100, 200, 0}, 0, 50, 0, kTwoPi, &inverse, e);
  ASSERT_TRUE(Arc3DValid(e));
  // Points of the arc's plane seen through the view keep one depth.
  TVec3 a = Placed(e, {50, 0, 0}), b = Placed(e, {0, 50, 0}), c = Placed(e, {-50, 0, 0});
  for (TVec3* p : {&a, &b, &c}) MatrixTransformCopy(*p, WorkingView().active);
  EXPECT_NEAR(a.z, b.z, 1e-2);
  EXPECT_NEAR(a.z, c.z, 1e-2);
  EXPECT_NEAR(std::hypot(a.x - c.x, a.y - c.y), 100, 1e-2) << "seen at its true size";
}

}  // namespace
