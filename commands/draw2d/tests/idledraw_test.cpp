// The idle drawing of the menu wait in the drawing's double-line mode,
// through the input gate: centred chains mitred at their corners, figures
// closed when they come back to their start (collinear first and last
// lines merged), one-sided segments towards the figure's side point, the second pen's
// side, and the open ends capped or joined into a crossing line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "commands/draw2d/text/draw2dsettings.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/layers.h"
#include "libs/vxformat/settings.h"

namespace {

using TLines = std::vector<std::pair<TVec3, TVec3>>;

// Empties the current layer for the next case.
bool ClearLayer() {
  TEntScan scan{};
  ScanInit(scan);
  std::vector<TLglAddr> all;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) return false;
    all.push_back(a);
  }
  for (const TLglAddr& a : all)
    if (!EntGet(e, a) || !EntDelete(e)) return false;
  return CurrentLayerLines().empty();
}

class IdleDoubleLineTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    Dwg()->SnapAperture = 10;
    Dwg()->doubleLineMode = 1;
    Dwg()->doubleLineWidth = 100;
    const int16_t aperture = 8;
    std::memcpy(Dwg()->settings + kS1PickAperture, &aperture, 2);
    DoubleLineSettings() = TDoubleLineSettings{};
    DoubleLineSettings().centred = 1;
  }
  void TearDown() override {
    DoubleLineSettings() = TDoubleLineSettings{};
    SessionFixture::TearDown();
  }

  // Whether a stored line runs between the two points (either way round).
  static bool HasLine(const TLines& lines, float x1, float y1, float x2, float y2) {
    auto at = [](const TVec3& p, float x, float y) { return std::fabs(p.x - x) < 0.05f && std::fabs(p.y - y) < 0.05f; };
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
      return (at(l.first, x1, y1) && at(l.second, x2, y2)) || (at(l.first, x2, y2) && at(l.second, x1, y1));
    });
  }
};

TEST_F(IdleDoubleLineTest, ACentredChainIsMitredAtItsCornersAndShiftF10EndsIt) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Click(0, 0).Click(1024, 0).Click(1024, 1024).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(547));
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(546));
  EXPECT_EQ(KernelGlobals->RootIdle, 1);
  const TLines lines = CurrentLayerLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(HasLine(lines, 0, 50, 974, 50));      // inner side, up to the mitre
  EXPECT_TRUE(HasLine(lines, 974, 50, 974, 1024));
  EXPECT_TRUE(HasLine(lines, 0, -50, 1074, -50));   // outer side
  EXPECT_TRUE(HasLine(lines, 1074, -50, 1074, 1024));
}

TEST_F(IdleDoubleLineTest, AFigureClosesAtItsStartAndCollinearEndLinesMerge) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> points;
    std::vector<std::array<float, 4>> expected;
  } cases[] = {
      // Started at a corner: the last segment is mitred with the first.
      {"corner start",
       {{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}, {0, 0}},
       {{50, 50, 974, 50}, {-50, -50, 1074, -50}, {50, 974, 50, 50}, {-50, 1074, -50, -50}}},
      // Started in the middle of a side: the first lines go, the last ones
      // run on over them.
      {"side start",
       {{512, 0}, {1024, 0}, {1024, 1024}, {0, 1024}, {0, 0}, {512, 0}},
       {{50, 50, 974, 50}, {-50, -50, 1074, -50}, {50, 974, 50, 50}, {974, 50, 974, 974}}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ClearLayer()) << c.what;
    ScriptedSession s;
    s.Start(kCmdRoot);
    for (const auto& [x, y] : c.points) s.Click(x, y);
    s.Run();
    // Closed: the chain has ended, the next click starts a new one.
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(546)) << c.what;
    EXPECT_EQ(KernelGlobals->RootIdle, 1) << c.what;
    const TLines lines = CurrentLayerLines();
    EXPECT_EQ(lines.size(), 8u) << c.what;
    for (const auto& e : c.expected) EXPECT_TRUE(HasLine(lines, e[0], e[1], e[2], e[3])) << c.what << " " << e[0];
  }
}

// The side point is asked for the figure's first segment; the next ones
// lie on the same side of their direction.
TEST_F(IdleDoubleLineTest, OneSidedSegmentsLieTowardsTheFiguresSidePoint) {
  DoubleLineSettings().centred = 0;
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Click(0, 0).Click(1024, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(520));  // the side point
  s.Click(512, 300).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(547));
  s.Click(1024, 1024).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(547));  // no side point asked again
  s.Key(kKeyShiftF10).Run();
  const TLines lines = CurrentLayerLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(HasLine(lines, 0, 100, 924, 100));  // moved to the left, mitred
  EXPECT_TRUE(HasLine(lines, 0, 0, 1024, 0));     // the clicked line itself
  EXPECT_TRUE(HasLine(lines, 1024, 0, 1024, 1024));
  EXPECT_TRUE(HasLine(lines, 924, 100, 924, 1024));
}

TEST_F(IdleDoubleLineTest, TheSidePointOfTheFirstSegmentChoosesTheSecondPensSide) {
  DoubleLineSettings().secondPen = 1;
  DoubleLineSettings().secondPenColour = 12;
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Click(0, 0).Click(1024, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(520));
  s.Click(512, -300).Key(kKeyShiftF10).Run();  // right of the direction
  TEntScan scan{};
  ScanInit(scan);
  TEntRec e{};
  int seen = 0;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    ASSERT_TRUE(EntGet(e, a));
    if (e.kind != 1) continue;
    ++seen;
    TLineAttr pen{};
    EntGetProps(e, pen);
    const bool right = e.lin.pt1.y < 0;
    EXPECT_EQ(pen.attr, right ? 100 : 5) << e.lin.pt1.y;
    if (right) {
      EXPECT_EQ(pen.color, 12);
    }
  }
  EXPECT_EQ(seen, 2);
}

TEST_F(IdleDoubleLineTest, OpenEndsAreCappedOrJoinedIntoTheCrossingLine) {
  // Capped: the start after the first segment, the far end when the chain ends.
  DoubleLineSettings().openEnd = 2;
  {
    ScriptedSession s;
    s.Start(kCmdRoot);
    s.Click(0, 0).Run();
    EXPECT_EQ(s.Info(), ScriptedSession::Msg(770));
    s.Click(1024, 0).Key(kKeyShiftF10).Run();
  }
  TLines lines = CurrentLayerLines();
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_TRUE(HasLine(lines, 0, 50, 0, -50));
  EXPECT_TRUE(HasLine(lines, 1024, 50, 1024, -50));

  // Joined: a chain started on a line cuts it between its two new lines.
  ASSERT_TRUE(ClearLayer());
  DoubleLineSettings().openEnd = 1;
  TEntRec wall{};
  EntInit(wall, 1);
  wall.lin.pt1 = TVec3{0, -512, 0};
  wall.lin.pt2 = TVec3{0, 512, 0};
  ASSERT_TRUE(EntAdd(wall, Dwg()->pen, CurLayer()));
  {
    ScriptedSession s;
    s.Start(kCmdRoot);
    s.Click(0, 0).Run();
    EXPECT_EQ(s.Info(), ScriptedSession::Msg(578));
    s.Click(1024, 0).Key(kKeyShiftF10).Run();
  }
  lines = CurrentLayerLines();
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_TRUE(HasLine(lines, 0, -512, 0, -50));
  EXPECT_TRUE(HasLine(lines, 0, 50, 0, 512));
  EXPECT_TRUE(HasLine(lines, 0, 50, 1024, 50));
  EXPECT_TRUE(HasLine(lines, 0, -50, 1024, -50));
}

// A figure closes when the chain comes back to its first point, and its
// closing corner is mitred like every other corner: with one-sided lines
// wider than the pick size (which lie beside the points, across the corner
// from each other at the first and the last segment), and with the start's
// cap, which a closed figure no longer has.
TEST_F(IdleDoubleLineTest, AClosedFiguresLastCornerIsMitredLikeTheOthers) {
  const std::vector<std::array<float, 4>> oneSided = {
      {0, 0, 1024, 0},       {1024, 0, 1024, 1024},   {1024, 1024, 0, 1024},   {0, 1024, 0, 0},
      {100, 100, 924, 100},  {924, 100, 924, 924},    {924, 924, 100, 924},    {100, 924, 100, 100}};
  const std::vector<std::array<float, 4>> centred = {
      {50, 50, 974, 50},     {974, 50, 974, 974},     {974, 974, 50, 974},     {50, 974, 50, 50},
      {-50, -50, 1074, -50}, {1074, -50, 1074, 1074}, {1074, 1074, -50, 1074}, {-50, 1074, -50, -50}};
  const struct {
    const char* what;
    uint8_t centred;
    int16_t openEnd;
    const std::vector<std::array<float, 4>>& expected;
  } cases[] = {
      {"one-sided", 0, 0, oneSided},
      {"one-sided, capped", 0, 2, oneSided},
      {"centred, capped", 1, 2, centred},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ClearLayer()) << c.what;
    DoubleLineSettings().centred = c.centred;
    DoubleLineSettings().openEnd = c.openEnd;
    ScriptedSession s;
    s.Start(kCmdRoot);
    s.Click(0, 0).Click(1024, 0);
    if (!c.centred) s.Click(512, 256);  // the side point, inside the square
    s.Click(1024, 1024).Click(0, 1024).Click(0, 0).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(546)) << c.what << ": the figure closed, the chain ended";
    const TLines lines = CurrentLayerLines();
    EXPECT_EQ(lines.size(), 8u) << c.what << ": four corners, no cap";
    for (const auto& e : c.expected)
      EXPECT_TRUE(HasLine(lines, e[0], e[1], e[2], e[3])) << c.what << " " << e[0] << "," << e[1] << " " << e[2] << ","
                                                          << e[3];
  }
}

}  // namespace
