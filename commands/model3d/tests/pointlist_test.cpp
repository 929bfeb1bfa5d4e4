// The point list (1058): ordinal positions, the rules for each new point
// (repeats, crossings, closing with two points or at the 36th), and a
// session through a caller that receives the closed list, with the keys
// that take points back, start again and close.
#include "commands/model3d/pointlist.h"
#include "kernel/expansion/redraw/dragprev.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/dispatch.h"
#include "shell/libstubs.h"
#include "commands/draw2d/hoststep.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/keys.h"

namespace {

TEST(PointListRulesTest, OrdinalPositionsInTheSuffixMessage) {
  const std::pair<int, int> cases[] = {{1, 4},  {2, 7},  {3, 10}, {4, 1},  {11, 1},
                                       {12, 1}, {13, 1}, {21, 4}, {22, 7}, {23, 10}};
  for (const auto& [n, at] : cases) EXPECT_EQ(PointListOrdinalAt(n), at) << n;
}

TEST(PointListRulesTest, EachNewPointIsCheckedAgainstTheList) {
  TVec3 p[kPointListMax];
  int16_t n = 0;
  EXPECT_EQ(PointListAdd(p, n, {0, 0, 0}), kPointAdded);
  EXPECT_EQ(PointListAdd(p, n, {0, 0, 5}), kPointRepeated) << "equal in plan";
  EXPECT_EQ(PointListAdd(p, n, {100, 0, 0}), kPointAdded);
  EXPECT_EQ(PointListAdd(p, n, {100, 0, 0}), kPointRepeated);
  EXPECT_EQ(PointListAdd(p, n, {0, 0, 0}), kPointClosedTwo) << "the third point on the first";
  EXPECT_EQ(n, 2);
  // A bow tie: the fourth point's segment crosses the first.
  n = 0;
  for (TVec3 q : {TVec3{0, 0, 0}, TVec3{100, 100, 0}, TVec3{100, 0, 0}}) ASSERT_EQ(PointListAdd(p, n, q), kPointAdded);
  EXPECT_EQ(PointListAdd(p, n, {0, 100, 0}), kPointCrossing);
  EXPECT_EQ(n, 3) << "a refused point is not kept";
  EXPECT_EQ(PointListAdd(p, n, {200, 50, 0}), kPointAdded);
  EXPECT_FALSE(PointListClosable(p, n)) << "closing would cross (2, 3)";
  // 36 points round a circle: the last one closes the list.
  n = 0;
  TPointListAdd last = kPointAdded;
  for (int i = 0; i < kPointListMax; ++i) {
    const double a = 2 * 3.14159265358979 * i / kPointListMax;
    last = PointListAdd(p, n, {float(1000 * std::cos(a)), float(1000 * std::sin(a)), 0});
    if (i + 1 < kPointListMax) {
      ASSERT_EQ(last, kPointAdded) << i;
    }
  }
  EXPECT_EQ(last, kPointClosedFull);
  EXPECT_EQ(n, kPointListMax);
}

// A caller of the point list, as a 3D command is: it asks once and notes
// what came back.
TPointListArgRec g_list;
uint8_t g_restart = 1;
int g_answers = 0;
int16_t Caller(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode == kModeStep) {
    ++g_answers;
    return kResultDone;
  }
  if (mode != kModeEnter) return kResultDone;
  g_list = TPointListArgRec{};
  int16_t result = 0;
  CallGetPointList(&g_restart, 7, Str255(), g_list, result);
  return result;
}

class PointListTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterPointListCommand();
    RegisterCommand(3998, Caller);
    g_answers = 0;
    g_restart = 1;
  }
  void TearDown() override {
    RegisterCommand(3998, nullptr);
    SessionFixture::TearDown();
  }
  static std::string Msg(int16_t n, size_t cut = std::string::npos) { return ScriptedSession::Msg(n, cut); }
  // The prompt's start for point n ("Zadejte " and the number).
  static std::string Head(int n) { return Msg(5047) + " " + std::to_string(n); }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(PointListTest, ASessionClosesTheListAndTheCallerReadsIt) {
  s.Start(3998);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), Head(1) + ". bod " + Msg(5007) + Msg(5291));
  EXPECT_EQ(s.KeyLabel(20), Msg(3480, 8));
  EXPECT_EQ(g_restart, 0) << "the restart byte is taken";
  s.Click(0, 0).Click(1280, 0).Run();
  EXPECT_EQ(s.Prompt().substr(0, Head(3).size()), Head(3));
  s.Click(1280, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Msg(5042)));
  // Shift+F7 takes the last point back; then two more and a bow-tie point.
  s.Key(kKeyShiftF1 + 6).Click(1280, 0).Click(1280, 1280).Click(0, 1280).Run();
  EXPECT_EQ(s.KeyLabel(20), Msg(3504, 8));
  EXPECT_EQ(s.KeyLabel(18), Msg(3478, 8));
  s.Click(2560, -640).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Msg(5039)));
  EXPECT_EQ(g_answers, 0);
  // Shift+F10 closes the square; the caller reads its four corners.
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(g_answers, 1);
  EXPECT_EQ(g_list.result, 0);
  ASSERT_EQ(g_list.count, 4);
  EXPECT_FLOAT_EQ(g_list.points[2].x, 1280);
  EXPECT_FLOAT_EQ(g_list.points[2].y, 1280);
}

TEST_F(PointListTest, KeysEndTheListForTheCaller) {
  struct Case {
    const char* name;
    int16_t key;
  } cases[] = {{"Shift+F10 at once", kKeyShiftF10}, {"another function key", kKeyF1 + 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_answers = 0;
    s.Start(3998);
    ASSERT_TRUE(s.Run());
    if (c.key != kKeyShiftF10) s.Click(0, 0);
    s.Key(c.key).Run();
    EXPECT_EQ(g_answers, 1);
    EXPECT_EQ(g_list.result, 2);
    EXPECT_EQ(g_list.key, c.key);
  }
  // Shift+F8 starts again; Shift+F10 with two points empties the list.
  g_answers = 0;
  s.Start(3998);
  s.Click(0, 0).Click(640, 0).Key(kKeyShiftF1 + 7).Run();
  EXPECT_EQ(s.Prompt().substr(0, Head(1).size()), Head(1));
  s.Click(0, 0).Click(640, 0).Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Prompt().substr(0, Head(1).size()), Head(1));
  // Points 1, 2 and 1 again: a closed list of two.
  s.Click(0, 0).Click(640, 0).Click(0, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Msg(5338)));
  EXPECT_EQ(g_list.result, 0);
  EXPECT_EQ(g_list.count, 2);
}

TEST_F(PointListTest, TheRubberBandFollowsTheDrawingsTwoLineSwitch) {
  // Off: one line from the last point. On (from the second point): lines
  // to the first and to the last point.
  struct Case {
    uint8_t twoLines;
    int clicks;
    int16_t mode;
    uint8_t line;
  } cases[] = {{0, 1, 0, 1}, {0, 2, 0, 1}, {1, 1, 0, 1}, {1, 2, 104, 0}, {1, 3, 104, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "switch " << int(c.twoLines) << ", points " << c.clicks);
    Dwg()->settings[684] = c.twoLines;
    s.Start(3998);
    const float x[] = {0, 1280, 1280}, y[] = {0, 0, 1280};
    for (int i = 0; i < c.clicks; ++i) s.Click(x[i], y[i]);
    s.Run();
    EXPECT_EQ(DragState().DragMode, c.mode);
    EXPECT_EQ(DragState().DragRubberLine, c.line);
    if (c.mode == 104) {
      EXPECT_EQ(DragPreviewBlock().p1.x, 0.0f) << "first point";
      EXPECT_EQ(DragPreviewBlock().p2.y, y[c.clicks - 1]) << "last point";
    }
    s.Key(kKeyShiftF1 + 7).Key(kKeyShiftF10).Run();
  }
  Dwg()->settings[684] = 0;
}

}  // namespace

// The editor's host hears where the list stands: 2 with no point, 3 after
// the first point, 4 after the third.
TEST_F(PointListTest, TheEditorsHostHearsTheListsSteps) {
  static int16_t step = 0;
  static THostCommandHooks hooks;  // outlives a failed assertion
  hooks.stepSet = [](int16_t v) { step = v; };
  HostCommandHooksSet(&hooks);
  s.Start(3998);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(step, 2);
  const std::pair<TVec3, int16_t> clicks[] = {
      {{0, 0, 0}, 3}, {{1280, 0, 0}, 3}, {{1280, 1280, 0}, 4}, {{0, 1280, 0}, 4}};
  for (const auto& [at, want] : clicks) {
    s.Click(at.x, at.y).Run();
    EXPECT_EQ(step, want) << at.x << " " << at.y;
  }
  s.Key(kKeyShiftF1 + 7).Run();  // start again
  EXPECT_EQ(step, 2);
  HostCommandHooksSet(nullptr);
}
