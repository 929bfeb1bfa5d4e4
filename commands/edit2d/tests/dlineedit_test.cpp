// Double lines edited: the T junction (547), the L corner (548), closing a
// gap (584), the cross junction (582) and the cut-out between crossings
// (589), driven through the input gate or run on their windows, each
// change one undo step; and the trim menu reaching every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include <numbers>

#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "commands/draw2d/dlines/dlinecmds.h"
#include "commands/edit2d/dlines/dlineedit.h"
#include "commands/edit2d/tests/dline_session.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/undo.h"
#include "testing/packed.h"

namespace {

constexpr int16_t kSF10 = 349, kF6 = 320, kF8 = 322, kF10 = 324;

class DlineTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;  // selections by window
    ASSERT_TRUE(EditSettingsPut(es));
  }
  static std::string Msg(int16_t n) { return ScriptedSession::Msg(n); }
  void Lines(const std::vector<std::vector<float>>& lines) {
    for (const auto& l : lines) Line(l[0], l[1], l[2], l[3]);
  }
  // The command made one undo step; Shift+F10 leaves it, undo gives `before` back.
  void LeaveAfterOneStep(ScriptedSession& s, int steps, const std::string& before) {
    EXPECT_EQ(UndoStepCount(), steps + 1);
    s.Key(kSF10);
    EXPECT_FALSE(s.Run());
    UndoBackTo(steps, before);
  }
  // The run fails with message msg and leaves the drawing and the undo steps as they were.
  void ExpectRefused(const ScriptedSession& s, const std::function<bool()>& run, int16_t msg) {
    const std::string before = Image();
    const int steps = UndoStepCount();
    EXPECT_FALSE(run());
    EXPECT_EQ(s.Info(), Msg(msg));
    EXPECT_EQ(Image(), before);
    EXPECT_EQ(UndoStepCount(), steps);
  }
  // A series member (first user word 100).
  TEntRec SeriesLine(float x1, float y1, float x2, float y2) {
    TEntRec e = Line(x1, y1, x2, y2);
    e.user0 = 100;
    EXPECT_TRUE(EntUpdate(e));
    return e;
  }
};

// ---- T junction ------------------------------------------------------------------------

TEST_F(DlineTest, TheTJunctionMovesTheFacesOntoThePickedLineAndCutsItOpen) {
  struct Case {
    const char* name;
    float y1, y2;                     // the picked face line from (5, y1) to (5, y2)
    std::vector<Want> want;
  };
  const Case cases[] = {
      {"drawn upwards", -20, 20,
       {{1, -10, 0, 5, 0}, {1, -10, 1, 5, 1}, {1, 5, -20, 5, 0}, {1, 5, 1, 5, 20}}},
      {"drawn downwards", 20, -20,
       {{1, -10, 0, 5, 0}, {1, -10, 1, 5, 1}, {1, 5, 20, 5, 1}, {1, 5, 0, 5, -20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    Line(-10, 0, 4.8f, 0), Line(-10, 1, 4.8f, 1), Line(5, c.y1, 5, c.y2);
    const std::string before = Image();
    const int steps = UndoStepCount();
    ScriptedSession s(-20, -20, 0.1f);
    s.Start(547);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(s.Prompt(), Msg(982));
    s.Click(4.5f, -0.5f).Run();
    EXPECT_EQ(s.Prompt(), Msg(983));
    s.Click(4.9f, 1.5f).Run();
    EXPECT_EQ(s.Prompt(), Msg(1355));
    s.Click(5, 10).Run();
    EXPECT_EQ(s.Prompt(), Msg(982));  // a new window
    // The new piece follows the picked line in its layer's list.
    ExpectDrawing(c.want);
    LeaveAfterOneStep(s, steps, before);
  }
}

TEST_F(DlineTest, TheTJunctionRefusesWrongWindowsAndPicksWithoutAChange) {
  ScriptedSession s(-20, -20, 0.1f);
  struct Case {
    const char* name;
    TVec3 c1, c2, pick;
    float extra[4];  // one more line (none when all are 0)
    int16_t msg;
  };
  const Case cases[] = {
      {"the border through the ends", {4.5f, -0.5f, 0}, {4.8f, 1.5f, 0}, {5, 10, 0}, {}, 989},
      {"both ends of one line", {4.5f, -0.5f, 0}, {4.9f, 1.5f, 0}, {5, 10, 0}, {4.6f, 0.2f, 4.7f, 0.3f}, 988},
      {"three ends", {4.5f, -0.5f, 0}, {4.9f, 1.5f, 0}, {5, 10, 0}, {4.7f, 0.5f, 0, 5}, 990},
      {"nothing picked", {4.5f, -0.5f, 0}, {4.9f, 1.5f, 0}, {30, 30, 0}, {}, 1242},
      {"a parallel line picked", {4.5f, -0.5f, 0}, {4.9f, 1.5f, 0}, {-5, 0, 0}, {}, 992},
      {"a line the faces miss", {4.5f, -0.5f, 0}, {4.9f, 1.5f, 0}, {5, 15, 0}, {}, 992},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    Line(-10, 0, 4.8f, 0), Line(-10, 1, 4.8f, 1);
    // The face the walls would run into, here beyond their reach for the last row.
    if (std::string(c.name) == "a line the faces miss") Line(5, 10, 5, 20);
    else Line(5, -20, 5, 20);
    if (c.extra[0] != 0 || c.extra[2] != 0) Line(c.extra[0], c.extra[1], c.extra[2], c.extra[3]);
    ExpectRefused(s, [&] { return TJunctionRun(c.c1, c.c2, c.pick); }, c.msg);
  }
  // Series members are not taken (and then count as missing ends).
  ClearDrawing();
  Line(-10, 0, 4.8f, 0), SeriesLine(-10, 1, 4.8f, 1), Line(5, -20, 5, 20);
  EXPECT_FALSE(TJunctionRun({4.5f, -0.5f, 0}, {4.9f, 1.5f, 0}, {5, 10, 0}));
  EXPECT_EQ(s.Info(), Msg(989));
  ASSERT_GE(s.InfoLog().size(), 2u);
  EXPECT_EQ(s.InfoLog()[s.InfoLog().size() - 2], Msg(2245));
}

TEST_F(DlineTest, TheWindowCommandsFlipTheLayerSearchAndResumeAfterAGlobalKey) {
  ScriptedSession s(-20, -20, 0.1f);
  s.Start(548);
  ASSERT_TRUE(s.Run());
  const bool was = ScanLayerSearchOn();
  s.Key(kF6).Run();
  EXPECT_NE(ScanLayerSearchOn(), was);
  EXPECT_EQ(s.Info(), Msg(was ? 543 : 542));
  s.Click(1, 1).Key(318).Run();  // a key of the global handler at the second corner
  EXPECT_EQ(s.Prompt(), Msg(985));
  s.Key(kSF10).Run();  // back to the first corner
  EXPECT_EQ(s.Prompt(), Msg(984));
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

// ---- L corner ---------------------------------------------------------------------------

TEST_F(DlineTest, TheLCornerJoinsOuterAndInnerFacesWhicheverWayTheyAreDrawn) {
  struct Case {
    const char* name;
    float lines[4][4];
    TVec3 c1, c2;
    std::vector<Want> want;
  };
  const Case cases[] = {
      {"drawn from the corner",
       {{0, 0.5f, 0, 10}, {1, 1.5f, 1, 10}, {0.5f, 0, 10, 0}, {1.5f, 1, 10, 1}},
       {-0.5f, -0.5f, 0},
       {2, 2, 0},
       {{1, 0, 0, 0, 10}, {1, 1, 1, 1, 10}, {1, 0, 0, 10, 0}, {1, 1, 1, 10, 1}}},
      {"faces of one wall drawn apart",
       {{0, 0.5f, 0, 10}, {1, 10, 1, 1.5f}, {10, 0, 0.5f, 0}, {1.5f, 1, 10, 1}},
       {-0.5f, -0.5f, 0},
       {2, 2, 0},
       {{1, 0, 0, 0, 10}, {1, 1, 10, 1, 1}, {1, 10, 0, 0, 0}, {1, 1, 1, 10, 1}}},
      {"faces beyond the corner",
       {{0, -0.4f, 0, 10}, {1, 0.6f, 1, 10}, {-0.3f, 0, 10, 0}, {0.7f, 1, 10, 1}},
       {-0.5f, -0.5f, 0},
       {2, 2, 0},
       {{1, 0, 0, 0, 10}, {1, 1, 1, 1, 10}, {1, 0, 0, 10, 0}, {1, 1, 1, 10, 1}}},
      // The faces y = 0 and y = 1 lie at the two ends of the half turn
      // (directions pi and just below it): still one wall.
      {"faces at both ends of the half turn",
       {{0, 0.5f, 0, 10}, {1, 1.5f, 1, 10}, {0.5f, 0, 10, 0}, {1.5f, 1, 10, 0.998f}},
       {-0.5f, -0.5f, 0},
       {2, 2, 0},
       {{1, 0, 0, 0, 10}, {1, 1, 1, 1, 10}, {1, 0, 0, 10, 0}, {1, 1, 1, 10, 0.998f}}},
      // Wall B runs off at 30 degrees: its faces through (0, 0) and (-0.5, 0.866).
      {"walls meeting at 60 degrees",
       {{0, 0.5f, 0, 10}, {1, 2.2f, 1, 10}, {0.4330f, 0.25f, 8.6603f, 5}, {1.4053f, 1.9660f, 8.1603f, 5.8660f}},
       {-0.5f, -0.5f, 0},
       {2, 2.5f, 0},
       {{1, 0, 0, 0, 10}, {1, 1, 1.7320f, 1, 10}, {1, 0, 0, 8.6603f, 5}, {1, 1, 1.7320f, 8.1603f, 5.8660f}}},
      {"a corner turning the other way",
       {{0, 0.5f, 0, 10}, {-1, 1.5f, -1, 10}, {-0.5f, 0, -10, 0}, {-1.5f, 1, -10, 1}},
       {-2, -0.5f, 0},
       {0.5f, 2, 0},
       {{1, 0, 0, 0, 10}, {1, -1, 1, -1, 10}, {1, 0, 0, -10, 0}, {1, -1, 1, -10, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    for (const auto& l : c.lines) Line(l[0], l[1], l[2], l[3]);
    const std::string before = Image();
    const int steps = UndoStepCount();
    ScriptedSession s(-20, -20, 0.1f);
    s.Start(548);
    s.Click(c.c1.x, c.c1.y).Click(c.c2.x, c.c2.y).Run();
    EXPECT_EQ(s.Prompt(), Msg(984));
    ExpectDrawing(c.want);
    EXPECT_EQ(UndoStepCount(), steps + 1);
    UndoBackTo(steps, before);
  }
}

TEST_F(DlineTest, TheLCornerRefusesWrongCountsAndParallelFaces) {
  ScriptedSession s(-20, -20, 0.1f);
  struct Case {
    const char* name;
    std::vector<std::vector<float>> lines;
    int16_t msg;
  };
  const Case cases[] = {
      {"three ends", {{0, 0.5f, 0, 10}, {1, 1.5f, 1, 10}, {0.5f, 0, 10, 0}}, 986},
      {"five ends",
       {{0, 0.5f, 0, 10}, {1, 1.5f, 1, 10}, {0.5f, 0, 10, 0}, {1.5f, 1, 10, 1}, {0.2f, 0.2f, -5, -5}},
       987},
      {"two parallel walls", {{0, 0.5f, 0, 10}, {1, 0.5f, 1, 10}, {0.5f, 1.5f, 0.5f, 10}, {1.5f, 1.5f, 1.5f, 10}},
       993},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    Lines(c.lines);
    ExpectRefused(s, [] { return LCornerRun({-0.5f, -0.5f, 0}, {2, 2, 0}); }, c.msg);
  }
}

// ---- Closing a gap -----------------------------------------------------------------------

TEST_F(DlineTest, TheGapClosesIntoTwoLinesAndWithTheFlagTheOpeningGoes) {
  struct Case {
    const char* name;
    uint8_t flag;
    bool door;  // a door symbol's lines wholly inside the window
  };
  const Case cases[] = {{"plain", 0, false}, {"with the opening", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    Line(0, 0, 4, 0), Line(6, 0, 10, 0), Line(0, 1, 4, 1), Line(6, 1, 10, 1);
    if (c.door) Line(4, 0, 4, 1), Line(4.5f, 0.2f, 5.5f, 0.8f), Arc(4, 0, 1, 0, std::numbers::pi_v<float> / 2);
    const std::string before = Image();
    const int steps = UndoStepCount();
    ScriptedSession s(-20, -20, 0.1f);
    TFlagArgRec flag{c.flag};
    s.Start(584, &flag);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(s.Prompt(), Msg(c.flag ? 206 : 167));
    s.Click(3, -1).Click(7, 2).Run();
    EXPECT_EQ(s.Prompt(), Msg(c.flag ? 206 : 167));
    // The jamb at x = 4 reaches into the window but lies wholly inside it.
    ExpectDrawing({{1, 0, 0, 10, 0}, {1, 0, 1, 10, 1}});
    EXPECT_EQ(UndoStepCount(), steps + 1);
    EXPECT_EQ(SelSetCount(9), 0);
    s.Key(kSF10);
    EXPECT_FALSE(s.Run());
    UndoBackTo(steps, before);
    // The entities given back by undo are not marked: a new run finds them.
    for (const TEntRec& e : AllEntities()) EXPECT_EQ(Val(e.mark), 0);
  }
}

TEST_F(DlineTest, TheGapRefusesWindowsThatHoldNoTwoPairs) {
  ScriptedSession s(-20, -20, 0.1f);
  struct Case {
    const char* name;
    std::vector<std::vector<float>> lines;
    TVec3 c1, c2;
    bool flag;
    int16_t msg;
  };
  const std::vector<std::vector<float>> gap = {{0, 0, 4, 0}, {6, 0, 10, 0}, {0, 1, 4, 1}, {6, 1, 10, 1}};
  auto with = [&](std::vector<float> extra) {
    auto l = gap;
    l.push_back(extra);
    return l;
  };
  const Case cases[] = {
      {"a short line inside", with({4.5f, 0.5f, 5.5f, 0.5f}), {3, -1, 0}, {7, 2, 0}, false, 1643},
      {"one face only", gap, {3, -1, 0}, {7, 0.5f, 0}, false, 1642},
      {"faces that do not line up",
       {{0, 0, 4, 0}, {6, 0.5f, 10, 0.5f}, {0, 1, 4, 1}, {6, 1.5f, 10, 1.5f}},
       {3, -1, 0},
       {7, 2, 0},
       true,
       173},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    Lines(c.lines);
    ExpectRefused(
        s,
        [&] {
          UndoBeginStep();
          const bool done = CloseGapRun(c.c1, c.c2, c.flag);
          UndoEndStep(3753);
          return done;
        },
        c.msg);
    EXPECT_EQ(SelSetCount(9), 0);
  }
}

TEST_F(DlineTest, TheGapToleranceGrowsWithTheSizeOfTheLines) {
  ScriptedSession s(-20000, -20000, 100);
  struct Case {
    float k;    // the size of the drawing
    float dev;  // how far the far pieces lie off their faces
    bool joined;
  };
  const Case cases[] = {{1, 1e-4f, true}, {1, 0.05f, false}, {1000, 0.1f, true}, {1000, 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    SCOPED_TRACE(c.dev);
    ClearDrawing();
    const float k = c.k;
    Line(0, 0, 4 * k, 0), Line(6 * k, c.dev, 10 * k, c.dev), Line(0, k, 4 * k, k), Line(6 * k, k + c.dev, 10 * k, k + c.dev);
    UndoBeginStep();
    EXPECT_EQ(CloseGapRun({3 * k, -k, 0}, {7 * k, 2 * k, 0}, false), c.joined);
    UndoEndStep(3753);
    EXPECT_EQ(AllEntities().size(), c.joined ? 2u : 4u);
  }
}

// ---- Cross junction ----------------------------------------------------------------------

TEST_F(DlineTest, TheCrossJunctionCutsEveryFaceBetweenItsTwoCrossings) {
  for (TEntRec l : {Line(-10, 0, 10, 0), Line(-10, 2, 10, 2), Line(0, -10, 0, 10), Line(2, -10, 2, 10)})
    ASSERT_TRUE(EntAssignCadid(l));
  const std::string before = Image();
  const int steps = UndoStepCount();
  ScriptedSession s(-20, -20, 0.1f);
  s.Start(582);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), Msg(1640));
  s.Click(-1, -1).Run();
  EXPECT_EQ(s.Prompt(), Msg(1641));
  s.Click(3, 3).Run();
  EXPECT_EQ(s.Prompt(), Msg(1640));
  ExpectDrawing({{1, -10, 0, 0, 0},
                 {1, 2, 0, 10, 0},
                 {1, -10, 2, 0, 2},
                 {1, 2, 2, 10, 2},
                 {1, 0, -10, 0, 0},
                 {1, 0, 2, 0, 10},
                 {1, 2, -10, 2, 0},
                 {1, 2, 2, 2, 10}});
  // Every new piece carries a CADID taken over from its line.
  for (const TEntRec& e : AllEntities()) EXPECT_NE(EntGetCadid(e), 0);
  LeaveAfterOneStep(s, steps, before);
}

TEST_F(DlineTest, TheCrossJunctionRefusesWrongCountsOfLinesAndCrossings) {
  ScriptedSession s(-20, -20, 0.1f);
  struct Case {
    const char* name;
    std::vector<std::vector<float>> lines;
    TVec3 c1, c2;
    int16_t msg;
  };
  const std::vector<std::vector<float>> cross = {{-10, 0, 10, 0}, {-10, 2, 10, 2}, {0, -10, 0, 10}, {2, -10, 2, 10}};
  auto with = [&](std::vector<float> extra) {
    auto l = cross;
    l.push_back(extra);
    return l;
  };
  const Case cases[] = {
      {"the end of a fifth line", with({1, 1, 15, 15}), {-1, -1, 0}, {3, 3, 0}, 1643},
      {"three lines", {{-10, 0, 10, 0}, {-10, 2, 10, 2}, {0, -10, 0, 10}}, {-1, -1, 0}, {3, 3, 0}, 1642},
      {"two parallel walls", {{-10, 0, 10, 0}, {-10, 2, 10, 2}, {-10, 4, 10, 4}, {-10, 6, 10, 6}}, {-1, -1, 0}, {3, 7, 0}, 1644},
      {"crossings on the border", cross, {0, -1, 0}, {3, 3, 0}, 1644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    Lines(c.lines);
    ExpectRefused(s, [&] { return CrossJunctionRun(c.c1, c.c2); }, c.msg);
  }
}

// ---- Cut out between crossings -------------------------------------------------------------

class CutBetweenTest : public DlineTest {
 protected:
  // Selects everything in the window, then picks at each point, each pick one undo step.
  void CutAt(ScriptedSession& s, const std::vector<TVec3>& picks) {
    s.Start(589);
    ASSERT_TRUE(s.Run());
    s.Click(-15, -15).Click(15, 15).Key(kF8).Run();
    EXPECT_EQ(s.Prompt(), Msg(1895));
    for (const TVec3& p : picks) s.Click(p.x, p.y);
    s.Run();
  }
};

TEST_F(CutBetweenTest, APickRemovesThePieceBetweenTheNearestCrossings) {
  const float a53 = std::atan2(4.f, 3.f);
  struct Case {
    const char* name;
    std::vector<std::vector<float>> lines;
    std::vector<std::vector<float>> curves;  // cx cy r (start end for arcs)
    TVec3 pick;
    std::vector<Want> want;
  };
  const std::vector<std::vector<float>> bars = {{0, 0, 10, 0}, {3, -5, 3, 5}, {7, -5, 7, 5}};
  const Case cases[] = {
      {"between the crossings", bars, {}, {5, 0, 0},
       {{1, 0, 0, 3, 0}, {1, 7, 0, 10, 0}, {1, 3, -5, 3, 5}, {1, 7, -5, 7, 5}}},
      {"after the last crossing", bars, {}, {8, 0, 0},
       {{1, 7, 0, 0, 0}, {1, 3, -5, 3, 5}, {1, 7, -5, 7, 5}}},
      {"before the first crossing", bars, {}, {1, 0, 0},
       {{1, 3, 0, 10, 0}, {1, 3, -5, 3, 5}, {1, 7, -5, 7, 5}}},
      {"a line without crossings", {{0, 0, 10, 0}, {0, 5, 10, 5}}, {}, {5, 0, 0}, {{1, 0, 5, 10, 5}}},
      {"a circle cut on the side of 0", {{3, -10, 3, 10}}, {{0, 0, 5}}, {5, 0, 0},
       {{1, 3, -10, 3, 10}, {4, 0, 0, 5, a53, 2 * std::numbers::pi_v<float> - a53}}},
      {"a circle cut through pi", {{3, -10, 3, 10}}, {{0, 0, 5}}, {-5, 0, 0},
       {{1, 3, -10, 3, 10}, {4, 0, 0, 5, 2 * std::numbers::pi_v<float> - a53, a53}}},
      {"a circle with one crossing", {{0, 0, 10, 0}}, {{0, 0, 5}}, {-5, 0, 0}, {{1, 0, 0, 10, 0}}},
      {"an arc cut at its start", {{0, -10, 0, 10}}, {{0, 0, 5, 0, std::numbers::pi_v<float>}}, {4, 3, 0},
       {{1, 0, -10, 0, 10}, {4, 0, 0, 5, std::numbers::pi_v<float> / 2, std::numbers::pi_v<float>}}},
      {"an arc cut between two crossings", {{3, -10, 3, 10}, {-3, -10, -3, 10}}, {{0, 0, 5, 0, std::numbers::pi_v<float>}}, {0, 5, 0},
       {{1, 3, -10, 3, 10}, {1, -3, -10, -3, 10}, {4, 0, 0, 5, 0, a53}, {4, 0, 0, 5, std::numbers::pi_v<float> - a53, std::numbers::pi_v<float>}}},
      // The piece beyond the second crossing is shorter than the view scale
      // (0.05 against 0.1): it goes, and undo still gives the arc back whole.
      {"an arc piece too short to keep", {{3, -10, 3, 10}, {-4.99975f, -1, -4.99975f, 1}}, {{0, 0, 5, 0, std::numbers::pi_v<float>}},
       {0, 5, 0}, {{1, 3, -10, 3, 10}, {1, -4.99975f, -1, -4.99975f, 1}, {4, 0, 0, 5, 0, a53}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    Lines(c.lines);
    for (const auto& k : c.curves) k.size() == 3 ? Circle(k[0], k[1], k[2]) : Arc(k[0], k[1], k[2], k[3], k[4]);
    const std::string before = Image();
    const int steps = UndoStepCount();
    ScriptedSession s(-20, -20, 0.1f);
    CutAt(s, {c.pick});
    EXPECT_EQ(s.Info(), Msg(2934));
    ExpectDrawing(c.want);
    EXPECT_EQ(UndoStepCount(), steps + 1);
    s.Key(kSF10).Key(kSF10);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(SelSetCount(15), 0);
    UndoBackTo(steps, before);
  }
}

TEST_F(CutBetweenTest, ThePiecesStayInTheWorkingSetForLaterPicks) {
  Line(0, 0, 10, 0), Line(3, -5, 3, 5), Line(7, -5, 7, 5), SeriesLine(0, 2, 10, 2);
  const std::string before = Image();
  const int steps = UndoStepCount();
  ScriptedSession s(-20, -20, 0.1f);
  s.Start(589);
  ASSERT_TRUE(s.Run());
  s.Click(-15, -15).Click(15, 15).Run();
  // The series member stays out of the working set.
  EXPECT_NE(std::find(s.InfoLog().begin(), s.InfoLog().end(), Msg(2245)), s.InfoLog().end());
  EXPECT_EQ(SelSetCount(15), 3);
  // F10 shows the working set highlighted, and again not.
  s.Key(kF10).Run();
  EXPECT_EQ(SelSetCount(10), 3);
  s.Key(kF10).Run();
  EXPECT_EQ(SelSetCount(10), 0);
  // The middle piece goes; then the line x = 3 keeps only its crossing with
  // the left piece at (3, 0): its upper part goes, the rest runs from there.
  s.Key(kF8).Click(5, 0).Click(3, 3).Run();
  ExpectDrawing({{1, 0, 0, 3, 0}, {1, 7, 0, 10, 0}, {1, 3, 0, 3, -5}, {1, 7, -5, 7, 5}, {1, 0, 2, 10, 2}});
  EXPECT_EQ(SelSetCount(15), 4);
  EXPECT_EQ(UndoStepCount(), steps + 2);
  // A pick on the series member changes nothing.
  s.Click(5, 2).Run();
  EXPECT_EQ(UndoStepCount(), steps + 2);
  // Shift+F10 goes back to the selection, a second one leaves with the set emptied.
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(SelSetCount(15), 0);
  UndoBackTo(steps, before);
}

// ---- The trim menu ----------------------------------------------------------------------------

TEST_F(DlineTest, TheTrimMenuStartsEveryDoubleLineCommand) {
  struct Case {
    int16_t key;
    int16_t prompt;
  };
  const Case cases[] = {{324, 982}, {340, 984}, {341, 1640}, {322, 167}};
  ScriptedSession s(-20, -20, 0.1f);
  s.Start(540);
  ASSERT_TRUE(s.Run());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    s.Key(c.key).Run();
    EXPECT_EQ(s.Prompt(), Msg(c.prompt));
    s.Key(kSF10).Run();
    EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3292, 8));  // the trim menu again
  }
  // Shift+F5: the cut-out asks for its working set.
  s.Key(344).Run();
  EXPECT_NE(s.Prompt().find(Msg(1894)), std::string::npos) << s.Prompt();
  s.Key(kSF10).Run();
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3292, 8));
  EXPECT_TRUE(std::none_of(s.InfoLog().begin(), s.InfoLog().end(),
                           [](const std::string& t) { return t.rfind(Msg(6997), 0) == 0; }));
}

// ---- Sessions ---------------------------------------------------------------------------------

// Through the root menu's trim menu: a fillet, a chamfer, a corner, a join,
// a trim and an extension, a T junction, an L corner, a gap, a cross
// junction and three cut-outs, checked field by field; then every step
// undone back to the drawing as it was.
TEST_F(DlineTest, ASessionThroughTheTrimMenuThenUndoGivesTheDrawingBack) {
  dlsession::AddDrawing();
  const int steps = UndoStepCount();
  ScriptedSession s(-20, -20, 0.1f);
  ASSERT_NO_FATAL_FAILURE(OpenTrimMenuFromRoot(s));
  std::vector<std::string> images{Image()};
  dlsession::Edit(s, [&] { images.push_back(Image()); });
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3292, 8));  // the trim menu again
  std::vector<Want> want;
  for (const dlsession::TItem& i : dlsession::Edited()) want.push_back({i.kind, i.a, i.b, i.c, i.d, i.e});
  ExpectDrawing(want);
  ASSERT_EQ(images.size(), 13u);
  EXPECT_EQ(UndoStepCount(), steps + 12);
  s.Key(kSF10).Run();
  for (int i = 11; i >= 0; --i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(UndoStepGlobal());
    EXPECT_EQ(Image(), images[size_t(i)]);
  }
  EXPECT_EQ(UndoStepCount(), steps);
}

// The plain cut-out of the double-line commands closes its opening again
// through the gap command with the flag: the jambs go, the faces join.
TEST_F(DlineTest, TheDoubleLineCutOutClosesItsOpeningAgain) {
  RegisterDoubleLineCommands();
  RegisterDoubleLineEditCommands();
  Line(0, -10, 10, -10), Line(0, -11, 10, -11);
  ScriptedSession s(-20, -20, 0.1f);
  s.Start(kCmdCutOut);
  ASSERT_TRUE(s.Run());
  s.Click(4, -10).Click(6, -10).Run();
  ASSERT_EQ(AllEntities().size(), 6u);  // four pieces and two jambs
  const int steps = UndoStepCount();
  s.Key(347).Run();
  EXPECT_EQ(s.Prompt(), Msg(206));
  s.Click(3, -12).Click(7, -9).Run();
  ExpectDrawing({{1, 0, -10, 10, -10}, {1, 0, -11, 10, -11}});
  EXPECT_EQ(UndoStepCount(), steps + 1);
  s.Key(kSF10).Run();  // back at the cut-out
  EXPECT_EQ(s.Prompt(), Msg(507));
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

}  // namespace
