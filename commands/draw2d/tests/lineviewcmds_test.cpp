// The views along a line (1018, 1061): the elevation matrix against
// hand-computed images, a line too short refused, the standard elevations
// from the keys, the eye height and a stored view, and the turn within a
// 3D view with the reset to the plan orientation.
#include "commands/view3d/lineviewcmds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw2d/tests/curve_ents.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "commands/view3d/viewcompass.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"

namespace {

// Checks the views along a line in two stages: first the matrix alone for three directions, then
// commands 1018 and 1061 driven by keys and clicks. Both stages send known points through a
// matrix, with Map or the fixture's Shown, and mostly compare differences between mapped points,
// which a shift of the picture doesn't change. The commands work on the shared working view, so
// SetUp gives it a fixed window and TearDown resets it.
TVec3 Map(const TMat4& m, TVec3 p) {
  MatrixTransformCopy(p, m);
  return p;
}

TEST(ViewAlongLineMatrixTest, LooksAlongTheLineWithItsRightSideToTheRight) {
  struct Case {
    const char* name;
    TVec3 p1, p2;
    // A quarter turn clockwise takes (dx, dy) to (dy, -dx): (-3, -3) gives (-3, 3), which at unit
    // length is (-0.707, 0.707).
    TVec3 right;  // a unit step to the right of the direction in the plan
  } cases[] = {
      {"towards the north", {0, 0, 0}, {0, 10, 0}, {1, 0, 0}},
      {"towards the east", {5, 5, 0}, {20, 5, 0}, {0, -1, 0}},
      {"towards the south-west", {0, 0, 0}, {-3, -3, 0}, {-0.7071068f, 0.7071068f, 0}},
  };
  const TVec3 window{100, 50, 0};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TMat4 m;
    ViewAlongLineMatrix(k.p1, k.p2, window, m);
    const TVec3 o = Map(m, k.p1);
    EXPECT_NEAR(o.x, window.x, 1e-3) << "p1 on the window's centre";
    EXPECT_NEAR(o.y, window.y, 1e-3);
    // One unit of height must come out as exactly one unit up, with no sideways part and no
    // scaling.
    const TVec3 up = Map(m, {k.p1.x, k.p1.y, k.p1.z + 1});
    EXPECT_NEAR(up.x - o.x, 0, 1e-5);
    EXPECT_NEAR(up.y - o.y, 1, 1e-5) << "heights go up the screen";
    const TVec3 r = Map(m, {k.p1.x + k.right.x, k.p1.y + k.right.y, k.p1.z});
    EXPECT_NEAR(r.x - o.x, 1, 1e-5) << "the right side to the right";
    EXPECT_NEAR(r.y - o.y, 0, 1e-5);
    const TVec3 ahead = Map(m, k.p2);
    // Depth falls with distance from the viewer, so the far end has the smaller z.
    EXPECT_LT(ahead.z, o.z) << "p2 lies away from the viewer";
    // Seen end on, the line shrinks to a point, so both ends share the same x.
    EXPECT_NEAR(ahead.x, o.x, 1e-3);
  }
}

class LineViewTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    // Starts from a fresh compass state, so nothing set by an earlier test carries over.
    Compass() = TCompassState{};
    TWorkingView& w = WorkingView();
    w.winMin = {-6400, -4800, 0};
    w.winMax = {6400, 4800, 0};
    w.altWindow = 0;
  }
  void TearDown() override {
    WorkingViewReset();
    TextSessionTest::TearDown();
  }
  // Read straight from the drawing's view block, where the count is a little-endian 16-bit number.
  int16_t ViewCount() const { return GetLeI16(Dwg()->view + kS2ViewCount); }
  // Uses the matrix active at the moment of the call, so call it after the command has set the
  // view.
  static TVec3 Shown(TVec3 p) {
    MatrixTransformCopy(p, WorkingView().active);
    return p;
  }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(LineViewTest, AnElevationAlongAPickedLine) {
  AddLineEnt(0, 0, 1280, 0);
  s.Start(1018);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5595));
  s.Key(kKeyF1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5246));
  // Two clicks on one spot give no direction to look along.
  s.Click(0, 0).Click(0, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(599))) << "a line within a pixel";
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5246)) << "asked again from the first point";
  // From (0, 0) to (0, 1280) is a look to the north, across the drawn line, which therefore shows
  // at full length.
  s.Click(0, 0).Click(0, 1280).Run();
  EXPECT_EQ(CurrentViewKind(), 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5595));
  const TVec3 a = Shown({0, 0, 0}), b = Shown({1280, 0, 0}), up = Shown({0, 0, 1280});
  EXPECT_NEAR(b.x - a.x, 1280, 1e-2) << "looking north, east is to the right";
  EXPECT_NEAR(up.y - a.y, 1280, 1e-2);
  TLyrRec l{};
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  EXPECT_NEAR(l.refpnt.y, 0, 1e-3);
  // The reference point has y = 0 and the look is along y, so the origin lies in the same depth
  // plane.
  EXPECT_NEAR(a.z, 0, 1e-2) << "the layer's reference point at depth 0";
}

TEST_F(LineViewTest, TheKeysShowTheStandardElevationsAndStoreTheView) {
  AddLineEnt(0, 0, 1280, 0);
  s.Start(1018);
  s.Key(kKeyF1 + 3).Run();
  EXPECT_EQ(WorkingView().kind, 8) << "the elevation from the north";
  EXPECT_TRUE(IsViewKindOne(CurrentViewKind()));
  // Compared with the count before, so the test doesn't depend on how many views the drawing
  // already holds.
  const int16_t before = ViewCount();
  s.Key(kKeyShiftF1 + 8).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5436));
  s.Line("SEVER").Run();
  EXPECT_EQ(ViewCount(), before + 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5595));
  s.Key(kKeyShiftF1 + 8).Line("A B").Run();
  EXPECT_EQ(ViewCount(), before + 1) << "a name with a blank is refused";
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5595));
  // F1 of the line states: the eye height, stored in the 3D parallel view.
  s.Key(kKeyF1).Key(kKeyF1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5431));
  s.Line("500").Run();
  // Starts at zero, so a positive height shows that the typed value was stored.
  TVec3 eye{};
  ASSERT_TRUE(ViewEyeGet(1, eye));
  EXPECT_GT(eye.z, 0);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5246)) << "back to the line";
  // Shift+F10 goes back one level at a time: the first press leaves the line input, the second
  // ends the command.
  s.Key(kKeyShiftF10).Run();
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(LineViewTest, TheLineViewTurnsTheViewFurtherAndResetsIt) {
  AddLineEnt(0, 0, 1280, 0);
  s.Start(1061);
  ASSERT_TRUE(s.Run());
  // Command 1061 goes into the 3D view by itself, before a point is given.
  EXPECT_EQ(CurrentViewKind(), 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5029));
  s.Click(0, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5032));
  s.Click(1280, 0).Run();
  // Looking east within the plan-oriented view: north is now to the left.
  const TVec3 a = Shown({0, 0, 0}), n = Shown({0, 1280, 0});
  // Facing east, the right side is south, so a point 1280 to the north shows 1280 to the left.
  EXPECT_NEAR(n.x - a.x, -1280, 1e-2);
  s.Key(kKeyShiftF1 + 7).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(5560)));
  // Three different coordinates: x and y come back unchanged despite the height of 500, as they do
  // only when looking straight down with no turn left.
  const TVec3 p = Shown({300, 400, 500});
  EXPECT_NEAR(p.x, 300, 1e-2);
  EXPECT_NEAR(p.y, 400, 1e-2);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

}  // namespace
