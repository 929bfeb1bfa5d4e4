// Line and plane input (1069, 1070) and the construction points (1068):
// Newell planes of rings, a line against a plane, two lines in plan, and a
// session that marks a 3D line's crossing with a plane given by three
// points and the crossing of two lines, with collinear points and parallel
// lines refused.
#include "commands/model3d/lineplane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/draw2d/input/coordinput.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "commands/model3d/pointmarks.h"
#include "commands/model3d/tests/marks.h"
#include "kernel/base/keys.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/workview.h"
#include "libs/vxformat/settings.h"

namespace {

// The sums as the plane input takes them: a ring counter-clockwise in plan
// gives a negative c.
TEST(LinePlaneGeometryTest, NewellPlanesOfRings) {
  struct Case {
    const char* name;
    std::vector<TVec3> ring;
    float a, b, c, d;
  } cases[] = {
      {"a square at height 5, counter-clockwise", {{0, 0, 5}, {2, 0, 5}, {2, 2, 5}, {0, 2, 5}}, 0, 0, -4, 20},
      {"the same clockwise", {{0, 0, 5}, {0, 2, 5}, {2, 2, 5}, {2, 0, 5}}, 0, 0, 4, -20},
      {"a wall in the plane y = 3", {{0, 3, 0}, {4, 3, 0}, {4, 3, 2}, {0, 3, 2}}, 0, 8, 0, -24},
      {"a triangle across the axes", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, -0.5f, -0.5f, -0.5f, 0.5f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    float a, b, c, d;
    PlaneOfRing(k.ring.data(), int(k.ring.size()), a, b, c, d);
    EXPECT_NEAR(a, k.a, 1e-5);
    EXPECT_NEAR(b, k.b, 1e-5);
    EXPECT_NEAR(c, k.c, 1e-5);
    EXPECT_NEAR(d, k.d, 1e-5);
  }
}

TEST(LinePlaneGeometryTest, ALineMeetsAPlaneUnlessParallel) {
  const float floor5[4] = {0, 0, 4, -20};  // z = 5
  struct Case {
    TVec3 p, q;
    bool meets;
    TVec3 at;
  } cases[] = {
      {{1, 2, 0}, {1, 2, 10}, true, {1, 2, 5}},
      {{0, 0, 0}, {2, 2, 1}, true, {10, 10, 5}},  // beyond the two points
      {{0, 0, 7}, {3, 1, 7}, false, {}},           // parallel above
      {{0, 0, 5}, {3, 1, 5}, false, {}},           // in the plane
  };
  for (const Case& k : cases) {
    TVec3 x{};
    ASSERT_EQ(LinePlanePoint(k.p, k.q, floor5, x), k.meets);
    if (!k.meets) continue;
    EXPECT_NEAR(x.x, k.at.x, 1e-4);
    EXPECT_NEAR(x.y, k.at.y, 1e-4);
    EXPECT_NEAR(x.z, k.at.z, 1e-4);
  }
  TLineInputArgRec l1, l2;
  l1.p1 = {0, 0, 3}, l1.p2 = {10, 10, 9};
  l2.p1 = {0, 10, -4}, l2.p2 = {10, 0, 2};
  TVec3 x;
  ASSERT_TRUE(ConstructionPoint(l1, l2, x)) << "two lines that meet only in plan";
  EXPECT_NEAR(x.x, 5, 1e-4);
  EXPECT_NEAR(x.y, 5, 1e-4);
  EXPECT_EQ(x.z, 0);
  l2.p1 = {0, 1, 0}, l2.p2 = {10, 11, 0};
  EXPECT_FALSE(ConstructionPoint(l1, l2, x)) << "parallel in plan";
}

class ConstructTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterPointMarkCommands();
    RegisterCoordInput();
    Dwg()->view[100] = Dwg()->view[102] = 0;
    DwgSetI16(kS1PickAperture, 5);
  }
  void TearDown() override {
    WorkingViewReset();
    SessionFixture::TearDown();
  }
  static std::string Msg(int16_t n, size_t cut = std::string::npos) { return ScriptedSession::Msg(n, cut); }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(ConstructTest, MarksALineThroughAPlaneAndTwoCrossingLines) {
  // A 3D line standing up through the plan at (640, 384).
  TEntRec up{};
  EntInit(up, VXEntLn3);
  up.lin.pt1 = {640, 384, -256};
  up.lin.pt2 = {640, 384, 768};
  ASSERT_TRUE(EntAdd(up, Dwg()->pen, DwgCurLayer()));

  s.Start(1068);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), Msg(3863, 8));
  EXPECT_EQ(s.Prompt(), Msg(5608));
  // F1: the plane by three points; collinear ones are refused first.
  s.Key(kKeyF1).Run();
  EXPECT_EQ(s.Prompt(), Msg(5609) + " " + Msg(5622));
  s.Click(0, 0).Click(128, 128).Click(256, 256).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Msg(5614)));
  EXPECT_EQ(s.Prompt(), Msg(5609) + " " + Msg(5622));
  s.Click(0, 0).Click(1280, 0).Click(0, 1280).Run();
  // Now the line: F3 takes a 3D line entity, which meets the plan at z 0.
  EXPECT_EQ(s.Prompt(), Msg(5612) + " " + Msg(5623));
  s.Key(kKeyF1 + 2).Run();
  EXPECT_EQ(s.Prompt(), Msg(5619) + " " + Msg(5623));
  EXPECT_EQ(Dwg()->view[100], 2) << "the way of input stays";
  s.Click(640, 384).Run();
  std::vector<TVec3> m = Marks();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NEAR(m[0].x, 640, 1e-3);
  EXPECT_NEAR(m[0].y, 384, 1e-3);
  EXPECT_NEAR(m[0].z, 0, 1e-3);
  // A click away from every 3D line finds nothing.
  s.Click(-3000, -3000).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Msg(5130)));
  // Back to the menu; F2: two lines by points (F1 of the line input).
  s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Prompt(), Msg(5608));
  s.Key(kKeyF1 + 1).Key(kKeyF1).Run();
  EXPECT_EQ(s.Prompt(), Msg(5612) + " " + Msg(5624));
  s.Click(0, 0).Click(1280, 1280).Run();
  EXPECT_EQ(s.Prompt(), Msg(5612) + " " + Msg(5625));
  s.Click(0, 1280).Click(1280, 0).Run();
  // A parallel second line: no point.
  s.Click(0, 128).Click(1280, 1408).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Msg(5616)));
  m = Marks();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NEAR(m[1].x, 640, 1e-3);
  EXPECT_NEAR(m[1].y, 640, 1e-3);
  s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run()) << "the exit key ends the command";
  EXPECT_TRUE(s.ErrorBoxes().empty());
}

}  // namespace
