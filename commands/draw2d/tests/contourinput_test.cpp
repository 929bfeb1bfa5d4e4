// Contour input as a command that needs a boundary uses it: points, arcs,
// a rectangle and the finishing keys through the input gate, with the
// vertex list left in the drawing for the caller.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/callstubs.h"
#include "commands/draw2d/input/contourinput.h"
#include "commands/draw2d/hoststep.h"
#include "shell/dispatch.h"
#include "shell/globalescape.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "commands/draw2d/tests/vertex_list.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/base/messages.h"
#include "platform/text/codepage.h"
#include "testing/czechwords.h"

namespace {

// A caller of the contour input: asks once, then keeps the answer.
struct TCallerState {
  int16_t result;
  int32_t step;
};
struct TCaller {
  TContourArgRec rec{};
  TLglAddr first = kNilAddr, last = kNilAddr;
  uint8_t newContour = 1, closed = 0;
  int16_t restartKind = 0;
  int16_t prompt = 0;
  bool answered = false;
} g_caller;

constexpr int16_t kCallerCommand = 1998;

int16_t Caller(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TCallerState));
  auto& s = *static_cast<TCallerState*>(state);
  if (mode == kModeEnter) {
    CallGetPoint3(g_caller.prompt, 5, 1, 1, &g_caller.newContour, &g_caller.closed, &g_caller.first, &g_caller.last,
                  g_caller.rec, s.result);
    g_caller.rec.restartKind = g_caller.restartKind;
    return s.result;
  }
  g_caller.answered = true;
  return kResultDone;
}

class ContourInputTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterGlobalEscape();
    RegisterContourInput();
    RegisterCommand(kCallerCommand, Caller);
    g_caller = TCaller{};
  }
  std::vector<TPolyvertRec> Vertices() { return VertexList(g_caller.first); }
  ScriptedSession s;
};

TEST_F(ContourInputTest, PointsMakeAnOpenContourThatTheExitKeyFinishes) {
  s.Start(kCallerCommand);
  s.Click(0, 0).Click(512, 0).Click(512, 256).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1551));
  s.Key(kKeyShiftF10).Run();
  ASSERT_TRUE(g_caller.answered);
  EXPECT_EQ(g_caller.rec.status, 0);
  EXPECT_EQ(g_caller.closed, 0);
  const auto v = Vertices();
  ASSERT_EQ(v.size(), 3u);
  ExpectAt(v[1].point, 512, 0);
  ExpectAt(v[2].point, 512, 256);
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(5895)), std::string::npos);
}

// The step's text comes first and the caller's prompt after it, on one
// line that reads as Czech: with no point yet "Obrys, první bod.", then
// "Obrys, další bod.", each followed by what the caller's points make.
TEST_F(ContourInputTest, TheStepsTextIsFollowedByTheCallersPrompt) {
  const auto raw = [](int16_t n) {
    Str255 t;
    GetMsgText(n, t, 255);
    return t.str();
  };
  // The callers' prompts: the polyline's and the outlines' (a sentence),
  // the hatch boundary's (a name, one in brackets), the profile's; none.
  for (const int16_t prompt : {int16_t(1577), int16_t(1678), int16_t(5969), int16_t(5717), int16_t(0)}) {
    SCOPED_TRACE(prompt);
    g_caller = TCaller{};
    g_caller.prompt = prompt;
    const std::string caller = prompt ? ScriptedSession::Msg(prompt) : std::string();
    s.Start(kCallerCommand);
    ASSERT_TRUE(s.Run());
    int x = 0;
    for (const int16_t step : {int16_t(1550), int16_t(1551)}) {
      const std::string line = prompt ? raw(step) + caller : ScriptedSession::Msg(step);
      EXPECT_EQ(s.Prompt(), line);
      const std::string utf8 = plat::OemToUtf8(line);
      EXPECT_EQ(czech_words::StrayWords(utf8), "") << utf8;
      EXPECT_EQ(czech_words::WhyForeign(utf8), "") << utf8;
      s.Click(x, 0).Run();
      x += 512;
    }
    s.Key(kKeyShiftF10).Run();
    ASSERT_TRUE(g_caller.answered);
  }
}

TEST_F(ContourInputTest, TheExitKeyWithOnePointDeletesItAndGoesOn) {
  s.Start(kCallerCommand);
  s.Click(128, 128).Key(kKeyShiftF10).Run();
  EXPECT_FALSE(g_caller.answered);
  EXPECT_TRUE(Vertices().empty());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1550));
  // With no point the exit key ends the input with the key.
  s.Key(kKeyShiftF10).Run();
  ASSERT_TRUE(g_caller.answered);
  EXPECT_EQ(g_caller.rec.status, 2);
  EXPECT_EQ(g_caller.rec.endKey, kKeyShiftF10);
}

TEST_F(ContourInputTest, AClosedContourReportsItsArea) {
  s.Start(kCallerCommand);
  s.Click(0, 0).Click(512, 0).Click(512, 512).Key(340).Run();
  EXPECT_EQ(g_caller.closed, 1);
  EXPECT_EQ(s.KeyLabel(20), ScriptedSession::Msg(3504, 8));
  s.Key(kKeyShiftF10).Run();
  ASSERT_TRUE(g_caller.answered);
  EXPECT_EQ(g_caller.rec.status, 0);
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(5894)), std::string::npos);
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(6153)), std::string::npos);
}

TEST_F(ContourInputTest, ASegmentAlongAnEarlierOneIsRemovedButTouchingEndsAreAccepted) {
  s.Start(kCallerCommand);
  // The last segment runs back along the first: refused.
  s.Click(0, 0).Click(512, 0).Click(640, 128).Click(768, 0).Click(256, 0).Run();
  EXPECT_EQ(Vertices().size(), 4u);
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(3078)), std::string::npos);
  // A segment across the first one: refused as well.
  s.Click(256, -256).Run();
  EXPECT_EQ(Vertices().size(), 5u);
  s.Click(256, 256).Run();
  EXPECT_EQ(Vertices().size(), 5u);
  // Back to the first point: the segments only share that end.
  s.Click(0, 0).Run();
  EXPECT_EQ(Vertices().size(), 6u);
}

TEST_F(ContourInputTest, ArcsThroughThreePointsAndAroundACentre) {
  s.Start(kCallerCommand);
  s.Click(0, 0).Click(512, 0).Run();
  // F2: arc through a middle point to an end point (a half circle).
  s.Key(kKeyF1 + 1).Click(768, 256).Click(512, 512).Key(kKeyShiftF10).Run();
  auto v = Vertices();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].kind, kVertArc);
  EXPECT_NEAR(std::fabs(v[1].bulge), 1.0f, 1e-3) << "a half circle";
  EXPECT_NEAR(PolyvertDistance(v[1], TVec3{768, 256, 0}), 0, 1e-2) << "the stored arc runs through the middle pick";
  ExpectAt(v[2].point, 512, 512);
  // F1: around a centre; the centre itself as the end gives message 442.
  s.Key(kKeyF1).Click(512, 768).Click(512, 768).Run();
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(442)), std::string::npos);
  EXPECT_EQ(Vertices().size(), 3u);
  s.Click(512, 1024).Run();  // a half circle round (512, 768) to its top
  v = Vertices();
  ASSERT_EQ(v.size(), 4u);
  ExpectAt(v[3].point, 512, 1024);
  EXPECT_EQ(v[2].kind, kVertArc);
}

// The three-point arc runs from the contour's end through the middle pick
// to the end pick, whichever side of the chord the middle lies on and
// whichever way the chord runs; the prompts ask for the arc's second point
// and then its third. The picks lie on the snap grid, so they stay where given.
TEST_F(ContourInputTest, AThreePointArcRunsThroughItsMiddlePick) {
  struct Case {
    const char* what;
    TVec3 start, middle, end;
  } cases[] = {
      {"chord east, middle above", {0, 0, 0}, {256, 256, 0}, {512, 0, 0}},
      {"chord east, middle below", {0, 0, 0}, {256, -256, 0}, {512, 0, 0}},
      {"chord west, middle above", {512, 0, 0}, {256, 128, 0}, {0, 0, 0}},
      {"chord west, middle below", {512, 0, 0}, {256, -128, 0}, {0, 0, 0}},
      {"chord north, middle west", {0, 0, 0}, {-128, 256, 0}, {0, 512, 0}},
      {"chord south, middle west", {0, 512, 0}, {-128, 256, 0}, {0, 0, 0}},
      {"chord south, middle east", {0, 512, 0}, {384, 256, 0}, {0, 0, 0}},
      {"diagonal, middle below", {0, 0, 0}, {384, 128, 0}, {512, 512, 0}},
      {"diagonal down, middle near the start", {0, 512, 0}, {-128, 384, 0}, {512, 0, 0}},
      {"a major arc, middle beyond the start", {0, 0, 0}, {-128, 128, 0}, {256, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_caller = TCaller{};
    s.Start(kCallerCommand);
    s.Click(c.start.x, c.start.y).Key(kKeyF1 + 1).Run();
    EXPECT_EQ(plat::OemToUtf8(s.Prompt()), "Oblouk, druhý bod:");
    s.Click(c.middle.x, c.middle.y).Run();
    EXPECT_EQ(plat::OemToUtf8(s.Prompt()), "Oblouk, třetí bod:");
    s.Click(c.end.x, c.end.y).Run();
    const auto v = Vertices();
    ASSERT_EQ(v.size(), 2u);
    ASSERT_EQ(v[0].kind, kVertArc);
    ExpectAt(v[0].nextPoint, c.end.x, c.end.y);
    EXPECT_NEAR(PolyvertDistance(v[0], c.middle), 0, 1e-2) << "bulge " << v[0].bulge;
    s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
    ASSERT_TRUE(g_caller.answered);
  }
}

TEST_F(ContourInputTest, AnArcTakenOverBecomesVerticesAndTheDrawingGetsNoCopy) {
  // A quarter arc round (0, 0) from (512, 0) to (0, 512).
  AddArcEnt(0, 0, 512, 0, float(M_PI / 2));
  const size_t before = Entities(CurLayer()).size();
  s.Start(kCallerCommand);
  s.Run();
  // F4: take over an entity; the pick near the arc's start end.
  s.Key(kKeyF1 + 3).Click(510, 40).Key(kKeyShiftF10).Run();
  const auto v = Vertices();
  ASSERT_GE(v.size(), 2u);
  ExpectAt(v.front().point, 512, 0);
  ExpectAt(v.back().point, 0, 512);
  bool arc = false;
  for (const auto& x : v) arc = arc || x.kind == kVertArc;
  EXPECT_TRUE(arc);
  // Only the contour's own polyline is new; the arc is not copied.
  size_t arcs = 0;
  for (const TEntRec& e : Entities(CurLayer())) arcs += e.kind == VXEntArc;
  EXPECT_EQ(arcs, 1u);
  EXPECT_LE(Entities(CurLayer()).size(), before + 1);
}

TEST_F(ContourInputTest, TheRectangleWayStartsAgainWhenTheCallerAsksForIt) {
  g_caller.restartKind = 1;
  s.Start(kCallerCommand);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(444));
  s.Click(128, 128).Click(640, 384).Run();
  ASSERT_TRUE(g_caller.answered);
  EXPECT_EQ(g_caller.rec.status, 0);
  EXPECT_EQ(g_caller.closed, 1);
  const auto v = Vertices();
  ASSERT_EQ(v.size(), 4u);
  ExpectAt(v[1].point, 640, 128);
  ExpectAt(v[2].point, 640, 384);
  ExpectAt(v[3].point, 128, 384);
}

// While a host's command runs the exit key neither ends the input before
// the first point nor leaves a rectangle's first corner, and the input ends
// by itself at the vertex limit; without a host it does all three as before.
TEST_F(ContourInputTest, AHostsCommandKeepsTheInputUntilItsVertexLimit) {
  for (const bool host : {false, true}) {
    SCOPED_TRACE(host);
    g_caller = TCaller{};
    if (host) {
      static THostCommandHooks hooks;
      hooks.step = [] { return int16_t(1); };
      HostCommandHooksSet(&hooks);
      ContourInputVertexLimitSet([] { return int32_t(4); });
    }
    // The rectangle's first corner and the exit key.
    s.Start(kCallerCommand);
    s.Key(kKeyF1).Key(kKeyShiftF10).Run();
    EXPECT_EQ(s.Prompt() == ScriptedSession::Msg(1550), !host);
    if (host) s.Click(0, 0).Click(512, 512).Run();  // the rectangle ends this input
    else s.Key(kKeyShiftF10).Run();
    ASSERT_TRUE(g_caller.answered);
    // The exit key before the first point, then four points.
    g_caller = TCaller{};
    s.Start(kCallerCommand);
    s.Key(kKeyShiftF10).Run();
    EXPECT_EQ(g_caller.answered, !host);
    if (host) {
      s.Click(0, 0).Click(512, 0).Click(512, 512).Click(0, 512).Run();
      ASSERT_TRUE(g_caller.answered);
      EXPECT_EQ(g_caller.rec.status, 0);
      EXPECT_EQ(g_caller.closed, 0);
      EXPECT_EQ(Vertices().size(), 4u);
    } else {
      EXPECT_EQ(g_caller.rec.status, 2);
    }
    HostCommandHooksSet(nullptr);
    ContourInputVertexLimitSet(nullptr);
  }
}

TEST(ContourRectCorners, SidesRunAlongTheAxisDirection) {
  TVec3 b, d;
  ContourRectCorners({0, 0, 0}, {2, 0, 0}, float(M_SQRT1_2), float(M_SQRT1_2), b, d);
  EXPECT_NEAR(b.x, 1, 1e-5);
  EXPECT_NEAR(b.y, 1, 1e-5);
  EXPECT_NEAR(d.x, 1, 1e-5);
  EXPECT_NEAR(d.y, -1, 1e-5);
}

}  // namespace
