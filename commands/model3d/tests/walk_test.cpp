// The walk-through (1065): its view matrix puts the eye at the origin and
// the target on the view axis, the moves against their tables, and a
// session that walks, turns and saves the view under a Czech name.
#include "commands/view3d/walk.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/dispatch.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "commands/model3d/menu3d.h"
#include "kernel/base/keys.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"

namespace {

constexpr float kPi = 3.14159265f;

TVec3 Map(const TMat4& m, TVec3 p) {
  MatrixTransformCopy(p, m);
  return p;
}
float Dist(const TVec3& a, const TVec3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
void ExpectPoint(const TVec3& p, float x, float y, float z, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-2) << what;
  EXPECT_NEAR(p.y, y, 1e-2) << what;
  EXPECT_NEAR(p.z, z, 1e-2) << what;
}

TEST(WalkMatrixTest, LevelTiltLooksFromTheEyeAlongTheViewAxis) {
  struct Case {
    const char* name;
    TVec3 a, b;
  } cases[] = {
      {"north, level", {0, 100, 0}, {0, 0, 0}},
      {"east, level, off the origin", {900, 50, 30}, {500, 50, 30}},
      {"south-west, looking down", {-300, -300, 0}, {0, 0, 200}},
      {"up a slope", {10, 20, 400}, {-200, 120, 100}},
  };
  for (const Case& k : cases) {
    TMat4 m;
    WalkViewMatrix(k.a, k.b, -kPi / 2, m);
    const float d3 = Dist(k.a, k.b);
    ExpectPoint(Map(m, k.b), 0, 0, 0, k.name);
    ExpectPoint(Map(m, k.a), 0, 0, -d3, k.name);
  }
  // Tilt 0: the view from above the target.
  TMat4 m;
  WalkViewMatrix({0, 100, 0}, {0, 0, 0}, 0, m);
  ExpectPoint(Map(m, {0, 100, 0}), 0, 0, -100, "the target");
  ExpectPoint(Map(m, {0, 100, 50}), 0, 0, -50, "above the target");
}

TEST(WalkMatrixTest, TheMovesOfTheKeys) {
  TVec3 a{0, 100, 0}, b{0, 0, 0};
  ASSERT_TRUE(WalkForward(a, b, 50));
  ExpectPoint(a, 0, 150, 0, "forward: the target");
  ExpectPoint(b, 0, 50, 0, "forward: the eye");
  WalkTurn(a, b, -kPi / 2);
  ExpectPoint(a, 100, 50, 0, "turned right: the target right of the eye");
  ExpectPoint(b, 0, 50, 0, "turned right: the eye stays");
  ASSERT_TRUE(WalkSide(a, b, 10, true));
  ExpectPoint(a, 100, 40, 0, "a side step right");
  ExpectPoint(b, 0, 40, 0, "a side step right: the eye");
  ASSERT_TRUE(WalkLift(a, b, 25));
  EXPECT_FLOAT_EQ(a.z, 25);
  EXPECT_FLOAT_EQ(b.z, 25);
  const float d3 = Dist(a, b);
  WalkLook(a, b, kPi / 6);
  EXPECT_NEAR(Dist(a, b), d3, 1e-3) << "looking keeps the distance";
  EXPECT_NEAR(a.y, 40, 1e-3) << "and the direction in plan";
  EXPECT_NE(a.z, 25.0f);
  TVec3 same{5, 5, 0}, eye{5, 5, 9};
  EXPECT_FALSE(WalkForward(same, eye, 10)) << "one place in plan";
  EXPECT_FALSE(WalkLift(same, eye, 10));
}

class WalkTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterModelMenuCommands();
    PutLeF32(Dwg()->view + 444, 128);
    PutLeF32(Dwg()->view + 448, kPi / 2);
  }
  void TearDown() override {
    WorkingViewReset();
    SessionFixture::TearDown();
  }
  static std::string Msg(int16_t n, size_t cut = std::string::npos) { return ScriptedSession::Msg(n, cut); }
  static TVec3 Stored(int at) {
    return {GetLeF32(Dwg()->view + at), GetLeF32(Dwg()->view + at + 4), GetLeF32(Dwg()->view + at + 8)};
  }
};

// A view whose eye stands on its target needs the camera placed first: the
// walk hands over to the camera command (1073).
TEST_F(WalkTest, ARepairedViewIsPlacedByTheCameraCommandFirst) {
  ASSERT_TRUE(CommandBuilt(1073));
  ScriptedSession s{-6400, -4800, 16};
  s.Start(1065);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), "Kamera");  // the camera command's, not the walk's
  EXPECT_NE(s.Prompt(), Msg(5756));
  s.Key(kKeyShiftF10).Run();
}

TEST_F(WalkTest, ASessionWalksTurnsAndSavesTheView) {
  // Without the camera command the walk builds the view from the repaired
  // points itself.
  RegisterCommand(1073, nullptr);
  ScriptedSession s{-6400, -4800, 16};
  s.Start(1065);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(CurrentViewKind(), 3);
  EXPECT_EQ(s.MenuName(), Msg(4585, 8));
  EXPECT_EQ(s.Prompt(), Msg(5756));
  EXPECT_EQ(s.KeyLabel(1), Msg(4350, 8));
  EXPECT_EQ(s.KeyLabel(17), Msg(4461, 8));
  // The eye was at the target: it stands 100 units south of it now.
  ExpectPoint(Stored(228), 0, 100, 0, "the repaired eye");
  EXPECT_FLOAT_EQ(GetLeF32(Dwg()->view + 420), 384);
  // F1 walks a step towards the target (from y 100 to y 0: southwards).
  s.Key(kKeyF1).Run();
  ExpectPoint(Stored(216), 0, -128, 0, "the target after a step");
  ExpectPoint(Stored(228), 0, -28, 0, "the eye after a step");
  EXPECT_EQ(s.Info().substr(0, 4), Msg(5686).substr(0, 4));
  // F5 turns right by a quarter: the target west of the eye.
  s.Key(kKeyF1 + 4).Run();
  ExpectPoint(Stored(216), -100, -28, 0, "the target after the turn");
  ExpectPoint(Map(WorkingView().M1, Stored(216)), 0, 0, -100, "the view's target on its axis");
  // Shift+F9: saved under a Czech name; Shift+F10 ends.
  const int16_t count = GetLeI16(Dwg()->view + kS2ViewCount);
  s.Key(kKeyShiftF1 + 8).Line(plat::Utf8ToAnsi("Ďábel")).Run();
  EXPECT_EQ(GetLeI16(Dwg()->view + kS2ViewCount), count + 1);
  TViewRec v;
  EXPECT_TRUE(ViewFindByName(ShortStr<8>(plat::Utf8ToOem("Ďábel   ")), v));
  EXPECT_EQ(s.Prompt(), Msg(5756));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  EXPECT_TRUE(s.ErrorBoxes().empty());
}

}  // namespace
