// Polyline input as the commands that draw polylines use it: straight
// segments, the three kinds of arc, the closed switch, taking back and
// starting again, and the keys that end it, through the input gate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "shell/globalescape.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "commands/draw2d/tests/vertex_list.h"
#include "kernel/geometry/polyvert.h"

namespace {

struct TCallerState {
  int16_t result;
};
struct TCaller {
  TContourArgRec rec{};
  TLglAddr first = kNilAddr, last = kNilAddr;
  uint8_t restart = 1, closed = 0, closable = 1;
  bool answered = false;
} g_caller;

constexpr int16_t kCallerCommand = 1998;

int16_t Caller(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TCallerState));
  auto& s = *static_cast<TCallerState*>(state);
  if (mode == kModeEnter) {
    CallGetPointEx(0, 5, 1, g_caller.closable, &g_caller.restart, &g_caller.closed, &g_caller.first,
                   &g_caller.last, g_caller.rec, s.result);
    return s.result;
  }
  g_caller.answered = true;
  return kResultDone;
}

class PolyInputTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterGlobalEscape();
    RegisterPolylineAndZoomCommands();
    RegisterCommand(kCallerCommand, Caller);
    g_caller = TCaller{};
  }
  std::vector<TPolyvertRec> Vertices() { return VertexList(g_caller.first); }
  bool Logged(int16_t msg) {
    for (const auto& t : s.InfoLog())
      if (t == ScriptedSession::Msg(msg)) return true;
    return false;
  }
  ScriptedSession s;
};

TEST_F(PolyInputTest, StraightPointsAreFinishedByTheExitKey) {
  s.Start(kCallerCommand);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1550));
  EXPECT_EQ(s.KeyLabel(1), "");
  s.Click(0, 0).Click(512, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1551));
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3288, 8));
  EXPECT_EQ(s.KeyLabel(3), ScriptedSession::Msg(3565, 8));
  s.Click(512, 256).Key(kKeyShiftF10).Run();
  ASSERT_TRUE(g_caller.answered);
  EXPECT_EQ(g_caller.rec.status, 0);
  const auto v = Vertices();
  ASSERT_EQ(v.size(), 3u);
  ExpectAt(v[2].point, 512, 256);
  EXPECT_EQ(v[0].kind, kVertStraight);
  ExpectAt(KernelGlobals->RefPoint, 512, 256);
}

TEST_F(PolyInputTest, TheExitKeyWithOnePointEndsWithTheKeyAndAnEmptyList) {
  s.Start(kCallerCommand);
  s.Click(128, 128).Key(kKeyShiftF10).Run();
  ASSERT_TRUE(g_caller.answered);
  EXPECT_EQ(g_caller.rec.status, 2);
  EXPECT_EQ(g_caller.rec.endKey, kKeyShiftF10);
  EXPECT_EQ(g_caller.rec.endSlot, 20);
  EXPECT_TRUE(IsNil(g_caller.first));
}

TEST_F(PolyInputTest, ArcsThroughAnEndPointAroundACentreAndAlongTheTangent) {
  s.Start(kCallerCommand);
  s.Click(0, 0).Click(512, 0).Run();
  // F2: the end point first, then a point on the arc: a half circle bulging right.
  s.Key(kKeyF1 + 1).Click(512, 512).Click(768, 256).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(458));
  auto v = Vertices();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].kind, kVertArc);
  EXPECT_NEAR(v[1].bulge, 1.0f, 1e-3) << "counter-clockwise half circle";
  ExpectAt(v[2].point, 512, 512);
  // Three points in a line make no arc.
  s.Click(512, 1024).Click(512, 768).Run();
  EXPECT_TRUE(Logged(739));
  EXPECT_EQ(Vertices().size(), 3u);
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1551));
  // F1: around a centre; the centre itself as the end gives 442; F1 there
  // turns the arcs clockwise.
  s.Key(kKeyF1).Click(512, 768).Click(512, 768).Run();
  EXPECT_TRUE(Logged(442));
  s.Key(kKeyF1).Click(512, 1024).Run();
  v = Vertices();
  ASSERT_EQ(v.size(), 4u);
  ExpectAt(v[3].point, 512, 1024);
  EXPECT_NEAR(v[2].bulge, -1.0f, 1e-3) << "clockwise half circle";
  // Back to straight, a line, then a tangent arc: it leaves along the line.
  s.Key(kKeyShiftF10).Click(0, 1024).Run();
  s.Key(kKeyF1 + 2).Click(-256, 768).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(734));
  v = Vertices();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[4].kind, kVertArc);
  EXPECT_NEAR(v[4].bulge, std::tan(M_PI / 8), 1e-3) << "quarter circle turning left";
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1551));
}

TEST_F(PolyInputTest, TheClosedSwitchIsOfferedOnlyWhenTheCallerAsks) {
  s.Start(kCallerCommand);
  s.Click(0, 0).Click(512, 0).Click(512, 512).Key(kKeyF1 + 4).Run();
  EXPECT_EQ(g_caller.closed, 1);
  EXPECT_TRUE(Logged(1553));
  EXPECT_EQ(s.KeyLabel(20), ScriptedSession::Msg(3504, 8));
  s.Key(kKeyF1 + 4).Run();
  EXPECT_EQ(g_caller.closed, 0);
  EXPECT_TRUE(Logged(1554));
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(g_caller.rec.status, 0);

  g_caller = TCaller{};
  g_caller.closable = 0;
  s.Start(kCallerCommand);
  // Not offered, F5 goes to the global keys and the input goes on.
  s.Click(0, 0).Click(512, 0).Key(kKeyF1 + 4).Run();
  EXPECT_FALSE(g_caller.answered);
  EXPECT_EQ(g_caller.closed, 0);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1551));
  // F4 is the caller's: it ends the input with the key.
  s.Key(kKeyF1 + 3).Run();
  ASSERT_TRUE(g_caller.answered);
  EXPECT_EQ(g_caller.rec.status, 2);
  EXPECT_EQ(g_caller.rec.endSlot, 4);
  EXPECT_EQ(g_caller.rec.endKey, kKeyF1 + 3);
  EXPECT_EQ(Vertices().size(), 2u) << "the list stays for the caller";
}

TEST_F(PolyInputTest, TakingBackStartingAgainAndGoingOnWithAList) {
  s.Start(kCallerCommand);
  s.Click(0, 0).Click(512, 0).Click(512, 512).Key(kKeyShiftF1 + 6).Run();
  EXPECT_EQ(Vertices().size(), 2u);
  ExpectAt(KernelGlobals->RefPoint, 512, 0);
  s.Key(kKeyShiftF1 + 7).Run();
  EXPECT_TRUE(IsNil(g_caller.first));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1550));
  s.Click(0, 0).Click(256, 0).Run();
  EXPECT_EQ(Vertices().size(), 2u);
  EXPECT_EQ(s.KeyLabel(20), ScriptedSession::Msg(3480, 8));
  s.Key(kKeyShiftF10).Run();
  ASSERT_TRUE(g_caller.answered);
  // Entered again without the restart byte: the list goes on, and the arc
  // keys are there at once.
  g_caller.answered = false;
  s.Start(kCallerCommand);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(3), ScriptedSession::Msg(3565, 8));
  s.Click(256, 256).Key(kKeyShiftF10).Run();
  ASSERT_TRUE(g_caller.answered);
  EXPECT_EQ(Vertices().size(), 3u);
}

}  // namespace
