// A user's session through the input gate: the root menu's pages and their
// texts from the program's message file, lines drawn by clicks, points
// picked with each snap kind, a point built from a typed length and angle,
// and menus left with Shift+F10 (key and right click).
#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw2d/snap/snapsearch.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/angletext.h"
#include "kernel/base/lengthinput.h"
#include "kernel/database/entscan.h"

namespace {

class SessionTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    Dwg()->SnapAperture = 10;
  }

  std::vector<std::pair<TVec3, TVec3>> Lines() { return CurrentLayerLines(); }
};

void ExpectPoint(const TVec3& p, float x, float y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-2) << what;
  EXPECT_NEAR(p.y, y, 1e-2) << what;
}

TEST_F(SessionTest, TheRootMenuShowsItsPagesAndShiftF10TurnsThem) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  ASSERT_TRUE(s.Run());
  const std::string page1 = s.MenuName();
  EXPECT_EQ(page1, ScriptedSession::Msg(3261, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(546));
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3269, 8));
  EXPECT_EQ(s.KeyLabel(20), ScriptedSession::Msg(3285, 8));  // the other page's name
  EXPECT_EQ(KernelGlobals->RootIdle, 1);

  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3285, 8));
  EXPECT_EQ(s.KeyLabel(20), page1);
  // Shift+F4 of page 2: the pens of the colours, which the plotting module
  // brings; without it the key does nothing.
  EXPECT_EQ(s.KeyLabel(14), ScriptedSession::Msg(3496, 8));
  s.Key(kKeyShiftF1 + 3).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3285, 8));

  // A right click is the exit key too.
  s.Click(10, 10, kMbRight).Run();
  EXPECT_EQ(s.MenuName(), page1);
  EXPECT_EQ(s.Command(), 3);  // the menu waits in its point input
}

TEST_F(SessionTest, ClicksDrawConnectedLinesAndShiftF10EndsTheChain) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  // The new drawing's layer snaps to its grid of 128 units: clicks near
  // grid points give the grid points.
  s.Click(130, 125).Click(381, 130).Click(385, 250).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(547));
  EXPECT_EQ(KernelGlobals->RootIdle, 0);
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(546));
  EXPECT_EQ(KernelGlobals->RootIdle, 1);
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3261, 8));  // still page 1
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  ExpectPoint(lines[0].first, 128, 128, "first start");
  ExpectPoint(lines[0].second, 384, 128, "first end");
  ExpectPoint(lines[1].second, 384, 256, "second end");
}

TEST_F(SessionTest, PointsArePickedWithEachSnapKind) {
  Dwg()->SnapKinds = uint16_t(1u << kSnapEnd);
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Click(0, 0).Click(512, 0).Key(kKeyShiftF10).Run();  // a line to snap to
  TEntRec circle{};
  EntInit(circle, 2);
  circle.arc.Center = TVec3{256, 384, 0};
  circle.arc.Radius = 128;
  ASSERT_TRUE(EntAdd(circle, Dwg()->pen, CurLayer()));
  struct Case {
    int bit;
    float x, y, ex, ey;
    const char* what;
  } cases[] = {
      // The search starts at the grid point of the cursor.
      {kSnapEnd, 500, 3, 512, 0, "end"},
      {kSnapMid, 240, 4, 256, 0, "mid"},
      {kSnapNearest, 120, 40, 128, 0, "nearest"},
      {kSnapCentre, 380, 390, 256, 384, "centre"},
      {kSnapQuadrant, 250, 505, 256, 512, "quadrant"},
  };
  for (const Case& c : cases) {
    Dwg()->SnapKinds = uint16_t(1u << c.bit);
    // The middle button snaps the first point; a plain click ends the line.
    s.Click(c.x, c.y, kMbMiddle).Click(c.x + 300, 600).Key(kKeyShiftF10).Run();
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    ExpectPoint(lines.back().first, c.ex, c.ey, c.what);
  }
  // The snap letter of message 1140 does the same at the cursor.
  Dwg()->SnapKinds = uint16_t(1u << kSnapEnd);
  const std::string letters = ScriptedSession::Msg(1140);
  ASSERT_GE(letters.size(), 2u);
  s.Move(5, 2).Text(letters.substr(1, 1)).Click(0, 300).Key(kKeyShiftF10).Run();
  ExpectPoint(Lines().back().first, 0, 0, "snap letter");
  // Nothing in reach: the middle click leaves the input waiting.
  const size_t before = Lines().size();
  s.Click(700, 500, kMbMiddle).Run();
  EXPECT_EQ(Lines().size(), before);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(546));
}

TEST_F(SessionTest, ATypedLengthAndAngleGiveThePoint) {
  KernelGlobals->AngleFormat = 3;  // decimal degrees
  ScriptedSession s;
  s.Start(kCmdRoot);
  // The first point by a click, the second typed: space, length, angle.
  s.Click(128, 128).Key(' ').Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(970));
  s.Line("2").Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(971));
  EXPECT_EQ(s.KeyLabel(20), ScriptedSession::Msg(3480, 8));  // the angle keys' exit
  s.Line("90").Key(kKeyShiftF10).Run();
  double length = 0;
  ASSERT_TRUE(StrToDis(Str255("2"), length));
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  ExpectPoint(lines[0].first, 128, 128, "start");
  ExpectPoint(lines[0].second, 128, float(128 + length), "typed end");
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3261, 8));
}

TEST_F(SessionTest, SubCommandsThisBuildLacksSayNotAvailable) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  // Page 2, Shift+F9: the quit question (not in this build) answers
  // nothing, so the root stays on page 2.
  s.Key(kKeyShiftF10).Key(kKeyShiftF1 + 8).Run();
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(6997)), std::string::npos);
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3285, 8));
  EXPECT_TRUE(s.ErrorBoxes().empty());
}

}  // namespace
