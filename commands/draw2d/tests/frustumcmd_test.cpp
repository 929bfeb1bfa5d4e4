// The cone frustum command (1019) through the input gate: a skewed frustum
// on a circle, a vertical one, a zero top radius refused, the division count
// clamped, undo back to the start, and the frustum drawn at its place.
#include "commands/draw2d/shapes3d/frustumcmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "commands/draw2d/shapes3d/arc3dcmd.h"
#include "commands/draw2d/shapes3d/skewboxcmd.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/tests/line_sink.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// The settings accessors return references to state that outlives a test, so SetUp resets it: the
// clamp test ends with 24 divisions, while the skewed test expects the 16 set here.
class FrustumTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    FrustumSettings() = TFrustumSettings{};
    CurveDivisions() = 16;
    SkewBoxSettings() = TSkewBoxSettings{};
    // Base at 128 and top at 1152. The entity keeps the base height in its placement matrix and
    // only the difference, 1024, in cent.z.
    KernelGlobals->CurBase = 128;
    KernelGlobals->CurHite = 128 + 1024;
  }
  // The base circle by its centre and a point (F5 of the arc input).
  void BaseCircle(float x, float y, float r) { s.Key(kKeyF1 + 4).Click(x, y).Click(x + r, y); }
  ScriptedSession s{-6400, -4800, 16};
};

// A plain TEST without the fixture: building and checking the record needs no session or drawing.
TEST(FrustumBuildTest, TheEntityAndItsChecks) {
  struct Case {
    const char* name;
    float r1, r2, start, end;
    bool valid;
    // These are checked for the refused rows too: FrustumBuild fills in the angles whatever the
    // radii, and FrustumValid judges the record afterwards. Equal angles, 1 and 1, become 0 to a
    // full turn, not an empty sector.
    float wantStart, wantEnd;
  } cases[] = {
      {"a full frustum", 100, 50, 0, kTwoPi, true, 0, kTwoPi},
      {"equal angles: the full circle", 100, 50, 1, 1, true, 0, kTwoPi},
      {"a sector", 100, 100, 0, 1.5f, true, 0, 1.5f},
      {"no base radius", 0, 50, 0, kTwoPi, false, 0, kTwoPi},
      {"no top radius", 100, 0, 0, kTwoPi, false, 0, kTwoPi},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TEntRec e{};
    FrustumBuild({10, 20, 0}, 5, {3, 4, 7}, k.r1, k.r2, k.start, k.end, e);
    EXPECT_EQ(e.kind, 24);
    EXPECT_EQ(FrustumValid(e), k.valid);
    EXPECT_NEAR(e.sol.bang, k.wantStart, 1e-5);
    EXPECT_NEAR(e.sol.eang, k.wantEnd, 1e-5);
    // Sending the local origin through modmat reads out where the solid is placed.
    TVec3 o{0, 0, 0};
    MatrixTransformCopy(o, e.sol.modmat);
    EXPECT_FLOAT_EQ(o.x, 10);
    EXPECT_FLOAT_EQ(o.y, 20);
    EXPECT_FLOAT_EQ(o.z, 5) << "placed at the base height";
    EXPECT_FLOAT_EQ(e.sol.cent.z, 7);
  }
}

TEST_F(FrustumTest, ASkewedFrustumOnACircleAndUndo) {
  const int steps = UndoStepCount();
  s.Start(1019);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4371, 8));
  BaseCircle(640, 384, 1280);
  s.Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5113));
  // The top centre is stored relative to the base centre, so this click gives cent (256, 128).
  s.Click(640 + 256, 384 + 128).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5327));
  // The top radius is measured from the top centre, not the base centre: 640 along x from there
  // gives rad2 640.
  s.Click(640 + 256 + 640, 384 + 128).Run();
  const auto cones = Ents(24);
  ASSERT_EQ(cones.size(), 1u);
  const TEntRec& e = cones[0];
  TVec3 o{0, 0, 0};
  MatrixTransformCopy(o, e.sol.modmat);
  EXPECT_NEAR(o.x, 640, 1e-2) << "placed at the base centre";
  EXPECT_NEAR(o.y, 384, 1e-2);
  EXPECT_NEAR(o.z, 128, 1e-2) << "at the base height";
  EXPECT_NEAR(e.sol.rad1, 1280, 1e-2);
  EXPECT_NEAR(e.sol.rad2, 640, 1e-2);
  EXPECT_NEAR(e.sol.cent.x, 256, 1e-2);
  EXPECT_NEAR(e.sol.cent.y, 128, 1e-2);
  EXPECT_NEAR(e.sol.cent.z, 1024, 1e-2) << "top height less base height";
  // Only the sweep is compared, so the test does not depend on the angle at which the full circle
  // starts.
  EXPECT_NEAR(e.sol.eang - e.sol.bang, kTwoPi, 1e-4);
  EXPECT_EQ(e.sol.division, 16);
  EXPECT_EQ(e.sol.clos, 1);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  TVec3 mn, mx, c;
  DwgExtents(mn, mx, c, 0);
  // The base alone sets these limits: it spans -640 to 1920 in x, while the top circle spans 256
  // to 1536.
  EXPECT_NEAR(mn.x, 640 - 1280, 1) << "the drawing's extents hold the base circle";
  EXPECT_NEAR(mx.x, 640 + 1280, 1);
  EXPECT_NEAR(mn.y, 384 - 1280, 1);
  s.Key(kKeyShiftF10).Run();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Ents(24).empty()) << "undo takes the frustum away";
}

TEST_F(FrustumTest, VerticalOpenAndAZeroTopRadiusRefused) {
  s.Start(1019);
  // F10 and F9 together make the frustum vertical and open: the top centre prompt is skipped, and
  // clos ends as 0 where the skewed test got 1.
  s.Key(kKeyF1 + 9).Key(kKeyF1 + 8).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(5460)));
  BaseCircle(0, 0, 640);
  s.Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5327)) << "the top centre is not asked";
  // A click on the centre itself gives a top radius of 0. The command refuses it but keeps
  // running, and starts again from the base circle.
  s.Click(0, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(5563)));
  EXPECT_TRUE(Ents(24).empty());
  BaseCircle(0, 0, 640);
  s.Click(640, 0).Run();
  const auto cones = Ents(24);
  ASSERT_EQ(cones.size(), 1u);
  EXPECT_NEAR(cones[0].sol.rad2, 640, 1e-2) << "equal radii: a cylinder";
  EXPECT_FLOAT_EQ(cones[0].sol.cent.x, 0);
  EXPECT_FLOAT_EQ(cones[0].sol.cent.y, 0);
  EXPECT_EQ(cones[0].sol.clos, 0);
}

// 50 is stored as 36 and 2 as 3, while 24 lies within the limits and is kept.
TEST_F(FrustumTest, TheDivisionCountIsClamped) {
  s.Start(1019);
  struct Case {
    const char* typed;
    int16_t stored;
  } cases[] = {{"50", 36}, {"2", 3}, {"24", 24}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    // The command is started once, so each pass also shows that it takes the key again after the
    // previous answer.
    s.Key(kKeyShiftF1 + 6).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5011));
    s.Line(k.typed).Run();
    EXPECT_EQ(CurveDivisions(), k.stored);
  }
}

}  // namespace
namespace {

// A solid's faces come in its own coordinates: the plan draws them at its placement.
TEST_F(FrustumTest, ThePlanDrawsTheFrustumAtItsPlace) {
  s.Start(1019);
  BaseCircle(640, 384, 1280);
  s.Click(640 + 256, 384 + 128).Click(640 + 256 + 640, 384 + 128).Run();
  const auto cones = Ents(24);
  ASSERT_EQ(cones.size(), 1u);
  // The limits below are plan coordinates, so another kind of view would make them meaningless.
  ASSERT_EQ(CurrentViewKind(), 0);
  TLineRecorder sink;
  DrawSinkSet(&sink);
  TEntRec e = cones[0];
  DrawEnt(e, 1, 0);
  // The sink is a local object, so it is unhooked before the assertion below can return early and
  // leave the drawing code with a dangling pointer.
  DrawSinkSet(nullptr);
  ASSERT_FALSE(sink.lines.empty());
  float lo = 1e9f, hi = -1e9f, bottom = 1e9f;
  for (const TRecLine& l : sink.lines) {
    lo = std::min({lo, l.x1, l.x2});
    hi = std::max({hi, l.x1, l.x2});
    bottom = std::min({bottom, l.y1, l.y2});
  }
  // Drawn in its own coordinates the base would start at -1280; the placement at 640 moves that to
  // -640.
  EXPECT_NEAR(lo, 640 - 1280, 1);
  EXPECT_NEAR(hi, 640 + 1280, 1);
  EXPECT_NEAR(bottom, 384 - 1280, 1);
}

}  // namespace
