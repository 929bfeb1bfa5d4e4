// The kernel commands that the 2D editor's host starts: while the host keeps
// a step they start over where the drawing program's end, they report their
// steps and take the host's options; with no host step they end as before.
#include <gtest/gtest.h>

#include <string>

#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/hoststep.h"
#include "commands/draw2d/measure/measurecmds.h"
#include "commands/edit2d/editorvariant.h"
#include "commands/edit2d/tests/bridge_double.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/measures.h"

namespace {

constexpr int16_t kSF10 = 349;
constexpr int16_t kHostMove = 1, kHostGrid = 7, kHostTrim = 8, kHostElement = 9;

// The host's register and steps as the editor keeps them: the bridge double
// of the editing units and the hooks of the draw commands read the same.
TBridgeDouble g_bridge;
int16_t g_moveDrag = 0;
bool g_clockwise = false;
std::string g_distance;

const THostCommandHooks& Hooks() {
  static const THostCommandHooks hooks = [] {
    THostCommandHooks h;
    h.command = [] { return g_bridge.command; };
    h.step = [] { return g_bridge.BtGetStep(); };
    h.stepSet = [](int16_t step) { g_bridge.BtSetStep(step); };
    h.moveStep = [] { return g_bridge.steps[kHostMove]; };
    h.moveStepSet = [](int16_t step) { g_bridge.steps[kHostMove] = step; };
    h.moveDrag = [] { return g_moveDrag; };
    h.gridStep = [] { return g_bridge.steps[kHostGrid]; };
    h.gridStepSet = [](int16_t step) { g_bridge.steps[kHostGrid] = step; };
    h.trimStep = [] { return g_bridge.steps[kHostTrim]; };
    h.elementClockwise = [] { return g_clockwise; };
    h.showDistance = [](const char* text) { g_distance = text; };
    return h;
  }();
  return hooks;
}

class HostCommandsTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterMoveCommands();
    RegisterCircleCommands();
    RegisterMeasureCommand();
    g_bridge = TBridgeDouble{};
    g_moveDrag = 0;
    g_clockwise = false;
    g_distance.clear();
    EditorBridgeInstall(&g_bridge);
    HostCommandHooksSet(&Hooks());
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;
    EditSettingsPut(es);
  }
  void TearDown() override {
    HostCommandHooksSet(nullptr);
    EditorBridgeInstall(nullptr);
    EditFixture::TearDown();
  }
  void Host(int16_t command, int16_t step) {
    g_bridge.command = command;
    g_bridge.BtSetStep(step);
  }
};

// The exit key at the first prompt or menu: the drawing program's command
// ends; the host's stays and is back at the same prompt.
TEST_F(HostCommandsTest, TheExitKeyEndsACommandOnlyWhenTheHostKeepsNoStep) {
  struct Case {
    int16_t command, host;
    int16_t prompt;  // the first prompt, 0: not compared
  } const cases[] = {
      {kCmdMoveByVector, kHostMove, 361}, {507, kHostGrid, 0},
      {541, kHostTrim, 449},  {542, kHostTrim, 931},  {543, kHostTrim, 935},
      {546, kHostTrim, 937},  {361, kHostElement, 454},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    for (int16_t step : {0, 2}) {
      SCOPED_TRACE(step);
      Host(c.host, step);
      ScriptedSession s;
      s.Start(c.command);
      ASSERT_TRUE(s.Run());
      const std::string first = s.Prompt();
      if (c.prompt) EXPECT_EQ(first, ScriptedSession::Msg(c.prompt));
      s.Key(kSF10);
      EXPECT_EQ(s.Run(), step > 0);
      if (step > 0) {
        EXPECT_EQ(s.Prompt(), first);
        s.Do([] { g_bridge.BtSetStep(0); }).Key(kSF10).Key(kSF10).Key(kSF10);
        EXPECT_FALSE(s.Run());  // with the step cleared it ends as the program's
      }
    }
  }
}

TEST_F(HostCommandsTest, TheHostsMoveStartsOverAtItsSelectionAndReportsItsStep) {
  Host(kHostMove, 1);
  ScriptedSession s;
  s.Start(kCmdMoveSelection);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(BtGetStep(), 2);  // the selection menu
  s.Key(kSF10);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(BtGetStep(), 2);  // handed back (1), started over and shown again (2)
}

TEST_F(HostCommandsTest, TheHostsDragSwitchStartsTheVectorMoveByDragging) {
  Host(kHostMove, 1);
  ScriptedSession plain;
  plain.Start(kCmdMoveByVector);
  ASSERT_TRUE(plain.Run());
  EXPECT_EQ(plain.Prompt(), ScriptedSession::Msg(361));
  plain.Do([] { g_bridge.BtSetStep(0); }).Key(kSF10);
  plain.Run();

  g_moveDrag = 1;
  Host(kHostMove, 1);
  ScriptedSession dragged;
  dragged.Start(kCmdMoveByVector);
  ASSERT_TRUE(dragged.Run());
  EXPECT_NE(dragged.Prompt(), ScriptedSession::Msg(361));  // the selection of the move by dragging
  EXPECT_EQ(BtGetStep(), 2);
}

TEST_F(HostCommandsTest, TheHostsTrimToLineStaysAtItsFirstPointOnlyAtStepOne) {
  Host(kHostTrim, 1);
  ScriptedSession s;
  s.Start(546);
  ASSERT_TRUE(s.Run());
  s.Key(kSF10).Key(kSF10);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(937));
}

TEST_F(HostCommandsTest, TheHostsCircleIgnoresKeysAtItsCentre) {
  for (int16_t step : {0, 1}) {
    SCOPED_TRACE(step);
    Host(kHostElement, step);
    ScriptedSession s;
    s.Start(369);
    ASSERT_TRUE(s.Run());
    s.Key(kSF10);
    EXPECT_EQ(s.Run(), step > 0);
    if (step > 0) EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(464));
  }
}

TEST_F(HostCommandsTest, TheHostsArcIsDraggedInTheHostsDirection) {
  Dwg()->draw.ConstructionDisplay = 1;
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise);
    g_clockwise = clockwise;
    Host(kHostElement, 1);
    ScriptedSession s;
    s.Start(361);
    s.Click(0, 0).Click(50, 0);
    ASSERT_TRUE(s.Run());
    ASSERT_EQ(s.Prompt(), ScriptedSession::Msg(456));
    // F2 shows the direction: on for clockwise.
    EXPECT_EQ(FnKeyBar().slot[2].on, clockwise);
    s.Do([] { g_bridge.BtSetStep(0); }).Key(kSF10).Key(kSF10);
    s.Run();
  }
}

TEST_F(HostCommandsTest, TheQueryGoesToTheDistanceAndTellsItToTheHost) {
  // The drawing program's query shows its menu.
  HostCommandHooksSet(nullptr);
  {
    ScriptedSession s;
    s.Start(kCmdMeasure);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1295));
    s.Key(kSF10);
    EXPECT_FALSE(s.Run());
  }
  HostCommandHooksSet(&Hooks());
  Host(kHostGrid, 1);
  g_bridge.command = 0;  // the distance measure runs beside no other host command
  ScriptedSession s;
  s.Start(kCmdMeasure);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1303));
  s.Key(kSF10);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1303));  // stays at the first point
  s.Click(0, 0);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1304));
  s.Click(30, 40);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1303));
  ShortStr<255> fifty;
  LenToStr(fifty, 50);
  EXPECT_EQ(g_distance, fifty.str());  // in the drawing's length format
}

}  // namespace
