// The coordinate input as a user drives it: Insert steps the mode, Space
// asks the coordinates of the mode and the caller gets the point they give.
#include "commands/draw2d/input/coordinput.h"

#include <gtest/gtest.h>

#include "testing/packed.h"

#include <cmath>

#include "shell/callstubs.h"
#include "shell/libstubs.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/lengthinput.h"
#include "kernel/database/drawing.h"

namespace {

// A caller that asks for one point through the coordinate input and keeps
// what came back.
TPointArgRec g_answer;
int g_answers = 0;
struct TCallerState {
  int32_t state;
  TPointArgRec rec;
  int16_t result;
};
int16_t Caller(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TCallerState));
  auto& s = StateOf<TCallerState>(state);
  if (mode == kModeLeave) return kResultDone;
  if (mode == kModeEnter) {
    s = TCallerState{};
    s.state = 1;
    CallCoordInput(s.rec, s.result);
    return s.result;
  }
  g_answer = s.rec;
  ++g_answers;
  return kResultDone;
}

class CoordInputTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterCoordInput();
    RegisterCommand(3711, Caller);
    g_answers = 0;
    g_answer = TPointArgRec{};
    SetCoordInputMode(0);
    KernelGlobals->RefPoint = TVec3{100, 200, 0};
  }
  // Starts the caller; the coordinate input waits for a point.
  void StartIn(int16_t mode) {
    SetCoordInputMode(mode);
    s_.Start(3711);
    ASSERT_TRUE(s_.Run());
    ASSERT_TRUE(CoordInputWaiting()) << s_.Command() << " " << s_.Prompt();
  }
  ScriptedSession s_;
};

TEST_F(CoordInputTest, InsertStepsTheModeRoundAndShowsIt) {
  StartIn(0);
  for (int i = 1; i <= 6; ++i) {
    s_.Key(338).Run();
    EXPECT_EQ(CoordInputMode(), i % 6);
    EXPECT_EQ(s_.Info(), ScriptedSession::Msg(int16_t(5640 + i % 6)));
    EXPECT_TRUE(CoordInputWaiting());
  }
  EXPECT_EQ(g_answers, 0);
}

TEST_F(CoordInputTest, TypedCoordinatesInEveryModeGiveThePoint) {
  struct Case {
    int16_t mode;
    std::vector<const char*> typed;
    TVec3 point;
  } cases[] = {
      {0, {"10", "20", "5"}, {110, 220, 5}},
      {1, {"10", "20", "5"}, {10, 20, 5}},
      {2, {"10", "90", "3"}, {100, 210, 3}},
      {3, {"10", "0", "3"}, {10, 0, 3}},
      {4, {"10", "0", "90"}, {100, 200, 10}},
      {5, {"10", "90", "0"}, {0, 10, 0}},
  };
  // Typed lengths are in the display unit.
  double k = 1;
  ASSERT_TRUE(StrToDis(Str255("1"), k));
  for (const Case& c : cases) {
    g_answers = 0;
    StartIn(c.mode);
    s_.Key(32).Run();
    EXPECT_FALSE(CoordInputWaiting()) << c.mode;
    for (const char* t : c.typed) s_.Line(t).Run();
    ASSERT_EQ(g_answers, 1) << c.mode;
    EXPECT_EQ(Val(g_answer.resultKind), 0) << c.mode;
    // The relative modes start at the reference point (100, 200, 0).
    const bool rel = c.mode % 2 == 0;
    const TVec3 base = rel ? TVec3{100, 200, 0} : TVec3{};
    EXPECT_NEAR(Val(g_answer.point.x), base.x + (c.point.x - base.x) * k, 1e-2 * k) << c.mode;
    EXPECT_NEAR(Val(g_answer.point.y), base.y + (c.point.y - base.y) * k, 1e-2 * k) << c.mode;
    EXPECT_NEAR(Val(g_answer.point.z), c.point.z * k, 1e-2 * k) << c.mode;
  }
}

TEST_F(CoordInputTest, TheCylindricalModeFromTheOriginAsksItsThreeValues) {
  StartIn(3);
  s_.Key(32).Run();
  EXPECT_EQ(s_.Prompt(), ScriptedSession::Msg(5651));
  s_.Line("10").Run();
  EXPECT_EQ(s_.Prompt(), ScriptedSession::Msg(5652));
  s_.Line("0").Run();
  EXPECT_EQ(s_.Prompt(), ScriptedSession::Msg(5653));
}

TEST_F(CoordInputTest, AClickGivesThePointAndAnotherKeyGoesBackToTheCaller) {
  Dwg()->oMode = 1;
  StartIn(0);
  EXPECT_EQ(Dwg()->oMode, 0);  // off while the input runs
  s_.Click(300, 150).Run();
  ASSERT_EQ(g_answers, 1);
  EXPECT_EQ(Val(g_answer.resultKind), 0);
  EXPECT_GT(Val(g_answer.point.x), 0);  // the clicked point (on the layer's snap grid)
  EXPECT_EQ(Dwg()->oMode, 1);  // restored at the end
  g_answers = 0;
  StartIn(0);
  s_.Key(315).Run();  // F1
  ASSERT_EQ(g_answers, 1);
  EXPECT_EQ(Val(g_answer.resultKind), 2);
  EXPECT_EQ(Val(g_answer.keyCode), 315);
  EXPECT_FALSE(CoordInputWaiting());
}

}  // namespace
