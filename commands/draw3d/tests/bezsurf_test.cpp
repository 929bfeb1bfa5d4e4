// The Bezier surface command: the control points of the rectangle and
// four-point builders, the three ways of giving the points through the
// input gate (from the 3D entity menu to the stored surface and its undo),
// and the 3D settings menu that flips the net switch and clamps its counts.
#include <gtest/gtest.h>

#include "commands/draw3d/bezsurf.h"
#include "commands/draw3d/create3d.h"
#include "commands/view3d/hiddenline.h"
#include "commands/draw3d/tests/draw3d_session.h"
#include "kernel/base/globals.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/display3d.h"

namespace {

constexpr int16_t kF1 = 315, kSF1 = 340, kSF10 = 349;

void ExpectPoint(const TVec3& p, float x, float y, float z, const char* what, int k) {
  EXPECT_NEAR(p.x, x, 1e-3) << what << " " << k;
  EXPECT_NEAR(p.y, y, 1e-3) << what << " " << k;
  EXPECT_NEAR(p.z, z, 1e-3) << what << " " << k;
}

TEST(BezSurfBuild, RectangleGivesAThirdStepGridInEitherCornerOrder) {
  const TVec3 corners[][2] = {{{0, 0, 0}, {300, 600, 0}}, {{300, 600, 0}, {0, 0, 0}}, {{0, 600, 0}, {300, 0, 0}}};
  for (const auto& c : corners) {
    TEntRec e{};
    ASSERT_TRUE(BezSurfFromRect(c[0], c[1], 25, 6, 9, e));
    EXPECT_EQ(e.kind, VXEntSrf);
    EXPECT_EQ(e.srf.sdiv, 6);
    EXPECT_EQ(e.srf.tdiv, 9);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) ExpectPoint(e.srf.bez[i * 4 + j], 100.0f * i, 200.0f * j, 25, "grid", i * 4 + j);
  }
  // Corners closer than 1e-6 in x or in y make nothing.
  const TVec3 flat[][2] = {{{0, 0, 0}, {0, 600, 0}}, {{0, 5, 0}, {300, 5, 0}}, {{1, 1, 0}, {1, 1, 0}}};
  for (const auto& c : flat) {
    TEntRec e{};
    e.kind = 0;
    EXPECT_FALSE(BezSurfFromRect(c[0], c[1], 0, 8, 8, e));
    EXPECT_EQ(e.kind, 0);
  }
}

TEST(BezSurfBuild, FourPlanPointsGiveARuledSurfaceByHeightColumns) {
  const TVec3 plan[4] = {{0, 0, 99}, {10, 0, 99}, {20, 5, 99}, {30, 0, 99}};
  const float h[4] = {0, 40, 80, 300};
  TEntRec e{};
  BezSurfFromPlanPoints(plan, h, 8, 8, e);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) ExpectPoint(e.srf.bez[i * 4 + j], plan[i].x, plan[i].y, h[j], "ruled", i * 4 + j);
}

TEST(BezSurfBuild, HeightSourceSelectsBaseFreeOrTop) {
  const float want[4] = {1, 2, 3, 4};
  for (int16_t s = 0; s < 4; ++s) EXPECT_EQ(HeightOfSource(s, 1, 2, 3, 4), want[s]);
}

class BezSurfSessionTest : public Draw3DSessionTest {
 protected:
  void SetUp() override {
    Draw3DSessionTest::SetUp();
    if (HasFatalFailure()) return;
    KernelGlobals->CurBase = 0;
  }
  std::vector<TEntRec> Surfaces() { return OfKind(VXEntSrf); }
};

TEST_F(BezSurfSessionTest, RectangleAndFourPointsFromTheEntityMenu) {
  ScriptedSession s;
  s.Start(1008);
  ASSERT_TRUE(s.Run());
  s.Key(kSF1 + 4).Run();  // Shift+F5: the surfaces
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(4457, 8));
  // Shift+F4: from the top height; F1 the rectangle.
  s.Key(kSF1 + 3).Key(kF1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5024));
  s.Click(0, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5025));
  s.Click(300, 600).Run();
  std::vector<TEntRec> surf = Surfaces();
  ASSERT_EQ(surf.size(), 1u);
  ExpectPoint(surf[0].srf.bez[15], 300, 600, 300, "rect corner", 15);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5024)) << "ready for the next rectangle";
  // Shift+F10 back to the single points, F2 the four-point mode: the
  // columns stand at the base, the free heights and the top.
  Create3DSettings().free1 = 40;
  Create3DSettings().free2 = 80;
  s.Key(kSF10).Key(kF1 + 1).Run();
  s.Click(0, 0).Click(100, 0).Click(200, 50).Click(300, 0).Run();
  surf = Surfaces();
  ASSERT_EQ(surf.size(), 2u);
  ExpectPoint(surf[1].srf.bez[2 * 4 + 1], 200, 50, 40, "ruled", 9);
  ExpectPoint(surf[1].srf.bez[3 * 4 + 3], 300, 0, 300, "ruled", 15);
  EXPECT_EQ(UndoStepCount(), 2) << "one undo step per surface";
  s.Key(kSF10).Key(kSF10).Run();  // out of the four points, then of the command
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(BezSurfSessionTest, SixteenPointsRowByRowWithTakeBackAndHeightStep) {
  ScriptedSession s;
  s.Start(1022);
  ASSERT_TRUE(s.Run());
  EXPECT_NE(s.Prompt().find("[1,1]."), std::string::npos) << s.Prompt();
  // F9 raises the base height (the height source) by the height step.
  BezSurfSettings().heightStep = 5;
  s.Key(kF1 + 8).Run();
  EXPECT_FLOAT_EQ(KernelGlobals->CurBase, 5);
  s.Click(999, 999).Run();
  EXPECT_NE(s.Prompt().find("[1,2]."), std::string::npos);
  s.Key(kSF1 + 7).Run();  // Shift+F8 takes the stray point back
  EXPECT_NE(s.Prompt().find("[1,1]."), std::string::npos);
  for (int c = 0; c < 16; ++c) s.Click(float(10 * (c / 4)), float(10 * (c % 4)));
  s.Run();
  const std::vector<TEntRec> surf = Surfaces();
  ASSERT_EQ(surf.size(), 1u);
  for (int c = 0; c < 16; ++c) ExpectPoint(surf[0].srf.bez[c], 10.0f * (c / 4), 10.0f * (c % 4), 5, "point", c);
  EXPECT_EQ(surf[0].srf.sdiv, 8);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

}  // namespace

namespace {

TEST_F(BezSurfSessionTest, SettingsMenuFlipsTheNetAndTakesTheShared3DValues) {
  ScriptedSession s;
  s.Start(1024);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5716));
  s.Key(kF1 + 5).Run();
  EXPECT_EQ(Display3DSwitches().showNet, 0);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5185));
  // Shift+F3: segment count 1, brought into 3 .. 36.
  s.Key(kSF1 + 2).Line("99").Run();
  EXPECT_EQ(Create3DSettings().segments, 36);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5716));
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

}  // namespace
