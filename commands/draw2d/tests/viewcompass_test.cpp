// The view compass and the 3D view menu (1001): the compass hit, the view
// matrices against hand-computed ones, and a session that switches to the
// isometric view, turns the view by the compass and returns to the plan.
#include "commands/view3d/viewcompass.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw2d/tests/curve_ents.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectImage(const TMat4& m, TVec3 p, float x, float y, float z, const char* what) {
  MatrixTransformCopy(p, m);
  EXPECT_NEAR(p.x, x, 1e-4) << what;
  EXPECT_NEAR(p.y, y, 1e-4) << what;
  EXPECT_NEAR(p.z, z, 1e-4) << what;
}

class CompassTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    Compass() = TCompassState{};
    // The session's screen: 12800 by 9600 units about the origin.
    TWorkingView& w = WorkingView();
    w.winMin = {-6400, -4800, 0};
    w.winMax = {6400, 4800, 0};
    w.altWindow = 0;
    KernelGlobals->PixelSize = 16;
  }
  // The compass: centre (-6400 + 12800 * 0.175, -4800 + 9600 * 0.8), radius 1536.
  TVec3 Centre() const { return {-4160, 2880, 0}; }
  // The working view is the kernel's own: back to the plan for the tests after.
  void TearDown() override {
    WorkingViewReset();
    TextSessionTest::TearDown();
  }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(CompassTest, TheCompassGivesTheTiltByTheDistanceFromItsCentre) {
  struct Case {
    const char* name;
    float dx, dy;
    bool inside;
    float angle, tilt;
  } cases[] = {
      {"the centre: from above", 0, 0, true, 0, 0},
      {"the inner circle: horizontal", 768, 0, true, 0, float(-kPi / 2)},
      {"between the circles: from below", 0, 1152, true, float(kPi / 2), float(-3 * kPi / 4)},
      {"on the rim: outside", -1536, 0, false, 0, 0},
      {"beyond the rim", 2000, 2000, false, 0, 0},
  };
  TVec3 c;
  float r = 0;
  CompassGeometry(c, r);
  EXPECT_NEAR(c.x, Centre().x, 1e-2);
  EXPECT_NEAR(c.y, Centre().y, 1e-2);
  EXPECT_NEAR(r, 1536, 1e-2);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    float angle = 9, tilt = 9;
    ASSERT_EQ(CompassHit({c.x + k.dx, c.y + k.dy, 0}, angle, tilt), k.inside);
    if (!k.inside) continue;
    EXPECT_NEAR(angle, k.angle, 1e-5);
    EXPECT_NEAR(tilt, k.tilt, 1e-5);
  }
}

TEST_F(CompassTest, ViewMatricesAgreeWithHandComputedOnes) {
  const double s2 = std::sqrt(0.5), c = std::cos(0.9553166), s = std::sin(0.9553166);
  TMat4 m;
  IsometricMatrix({0, 0, 0}, m);
  // x goes right and up, y left and up, z straight up on the screen.
  ExpectImage(m, {1, 0, 0}, float(s2), float(s2 * c), float(-s2 * s), "x axis");
  ExpectImage(m, {0, 1, 0}, float(-s2), float(s2 * c), float(-s2 * s), "y axis");
  ExpectImage(m, {0, 0, 1}, 0, float(s), float(c), "z axis");
  // About a centre: the centre stays where it is.
  IsometricMatrix({100, 200, 50}, m);
  ExpectImage(m, {100, 200, 50}, 100, 200, 50, "the centre");

  // The compass centre (angle 0, tilt 0): a turn of 3 pi / 2 about z only.
  CompassViewMatrix({0, 0, 0}, 0, 0, m);
  ExpectImage(m, {1, 0, 0}, 0, -1, 0, "x turned");
  ExpectImage(m, {0, 0, 1}, 0, 0, 1, "z looks at the viewer");
  // The inner circle at angle pi/2: the view is horizontal, z lies in the screen.
  CompassViewMatrix({0, 0, 0}, float(-kPi / 2), float(kPi / 2), m);
  ExpectImage(m, {0, 0, 1}, 0, 1, 0, "z up on the screen");
  ExpectImage(m, {1, 0, 0}, -1, 0, 0, "seen from the north, x to the left");
}

TEST_F(CompassTest, TheMenuSwitchesToTheIsometricViewAndBack) {
  AddLineEnt(0, 0, 1280, 0);
  s.Start(kCmdView);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5750));
  EXPECT_EQ(CurrentViewKind(), 0);
  EXPECT_FALSE(Compass().shown) << "no compass in the plan";
  s.Key(kKeyF1 + 5).Run();
  EXPECT_EQ(CurrentViewKind(), 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(5271)));
  EXPECT_TRUE(Compass().shown);
  TMat4 iso;
  TVec3 mn, mx, centre;
  DwgExtents(mn, mx, centre, 0);
  IsometricMatrix(centre, iso);
  TViewRec v{};
  ViewGetWorking(v);
  TVec3 p{1280, 0, 0}, q = p;
  MatrixTransformCopy(p, WorkingView().active);
  MatrixTransformCopy(q, iso);
  EXPECT_NEAR(p.x, q.x, 1e-2) << "the isometric matrix is the view's";
  EXPECT_NEAR(p.y, q.y, 1e-2);

  // A click outside the compass changes nothing; one at its centre looks from above.
  // The session's clicks map onto the screen it was made with.
  WorkingView().winMin = {-6400, -4800, 0};
  WorkingView().winMax = {6400, 4800, 0};
  TVec3 c;
  float r = 0;
  CompassGeometry(c, r);
  s.Click(c.x + r + 256, c.y - r - 256).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(599)));
  s.Do([] { ShowInfoText(Str255("")); }).Click(c.x, c.y).Run();
  EXPECT_EQ(s.Info(), "") << "inside the compass";
  EXPECT_EQ(CurrentViewKind(), 1);
  TVec3 z{0, 0, 1}, o{0, 0, 0};
  MatrixTransformCopy(z, WorkingView().active);
  MatrixTransformCopy(o, WorkingView().active);
  EXPECT_NEAR(z.x - o.x, 0, 1e-4) << "straight from above: z points at the viewer";
  EXPECT_NEAR(z.y - o.y, 0, 1e-4);

  s.Key(kKeyF1).Run();
  EXPECT_EQ(CurrentViewKind(), 0);
  EXPECT_FALSE(Compass().shown);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run()) << "the menu ends";
}

TEST_F(CompassTest, TheCompassIsPlacedByTwoClicksUnlessItWouldBeTooSmall) {
  s.Start(1062);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5558));
  // Centre at the window's middle, rim 2560 to the right: a fifth of the width.
  s.Click(0, 0).Click(2560, 0).Run();
  EXPECT_NEAR(Compass().fx, 0.5f, 1e-3);
  EXPECT_NEAR(Compass().fy, 0.5f, 1e-3);
  EXPECT_NEAR(Compass().fr, 0.2f, 1e-3);
  // A rim within 0.05 of the width: the compass stays.
  s.Click(1280, 1280).Click(1280 + 512, 1280).Run();
  EXPECT_NEAR(Compass().fx, 0.5f, 1e-3);
  EXPECT_NEAR(Compass().fr, 0.2f, 1e-3);
  s.Key(kKeyF1).Run();
  EXPECT_NEAR(Compass().fx, 0.175f, 1e-6);
  EXPECT_NEAR(Compass().fr, 0.12f, 1e-6);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(CompassTest, TheLayersSnapIsSavedAndGivenBack) {
  TLyrRec l{};
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  ASSERT_EQ(l.snapgrid, 1);
  uint8_t saved = 0;
  LayerSnapSwap(false, saved);
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  EXPECT_EQ(l.snapgrid, 0);
  LayerSnapSwap(true, saved);
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  EXPECT_EQ(l.snapgrid, 1);
}

}  // namespace
