// Key ring, break poll, keyboard filter, panels and clock, with a recording
// input gate and main window in place of the shell's.

#include "kernel/base/keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "kernel/base/globals.h"

namespace {

struct FakeGate : TKernelInputGate {
  std::deque<int16_t> keys;  // what ReadKey gives
  int breakAnswer = 0;
  struct Sent {
    uint16_t vk;
    uint8_t shift;
    bool up;
  };
  std::vector<Sent> sent;
  bool KeyPressed() override { return !keys.empty(); }
  int16_t ReadKey() override {
    const int16_t k = keys.front();
    keys.pop_front();
    return k;
  }
  int PollBreak() override { return breakAnswer; }
  void KeyDown(uint16_t vk, uint8_t shift) override { sent.push_back({vk, shift, false}); }
  void KeyUp(uint16_t vk, uint8_t shift) override { sent.push_back({vk, shift, true}); }
};

struct FakeWindow : TKernelMainWindow {
  bool hasInput = true, hasTools = true;
  std::string input = "12.5", tool = "POLYLINE-LONG";
  std::vector<std::string> calls;
  bool InputText(std::string& t) override {
    t = input;
    return hasInput;
  }
  bool ToolName(std::string& n) override {
    n = tool;
    return hasTools;
  }
  void CrtClearScreen() override { calls.push_back("clear"); }
  void CrtSetColorScheme(int s) override { calls.push_back("scheme " + std::to_string(s)); }
  void CrtGotoRowCol(int r, int c) override {
    calls.push_back("goto " + std::to_string(r) + "," + std::to_string(c));
  }
  void SaveConfiguration() override { calls.push_back("save"); }
};

int32_t gFakeNow = 0;
int32_t FakeClock() { return gFakeNow; }
int32_t gTick = 0;
int32_t TickingClock() {  // advances one millisecond per reading, through midnight
  const int32_t t = gTick;
  gTick = (gTick + 1) % kMsecPerDay;
  return t;
}

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    SetKernelInputGate(&gate);
    SetKernelMainWindow(&win);
    KbdHookRemove();
  }
  void TearDown() override {
    SetKernelInputGate(nullptr);
    SetKernelMainWindow(nullptr);
    SetMsecClock(nullptr);
    KbdHookRemove();
    KernelGlobalsFree();
  }
  FakeGate gate;
  FakeWindow win;
};

TEST_F(Keys, FunctionKeys) {
  struct Case {
    int16_t key, index;
  } cases[] = {{315, 1}, {324, 10}, {340, 11}, {349, 20}, {325, -1}, {339, -1}, {314, -1}, {350, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(FnKeyIndex(c.key), c.index) << c.key;
    EXPECT_EQ(IsFnKey(c.key), c.index > 0) << c.key;
  }
}

TEST_F(Keys, RingPutUngetGet) {
  EXPECT_FALSE(KeyBufWaiting());
  KeyBufPut(1);
  KeyBufPut(2);
  KeyBufPut(3);
  KeyBufUnget(9);
  EXPECT_TRUE(KeyBufWaiting());
  EXPECT_EQ(KeyBufGet(), 9);
  EXPECT_EQ(KeyBufGet(), 1);
  EXPECT_EQ(KeyBufGet(), 2);
  EXPECT_EQ(KeyBufGet(), 3);
  EXPECT_FALSE(KeyBufWaiting());
}

TEST_F(Keys, RingFullRefusesTheNewKey) {
  for (int i = 0; i < 127; ++i) ASSERT_TRUE(KeyBufPut(int16_t(100 + i)));
  EXPECT_EQ(KeyBufCount(), 127);
  EXPECT_FALSE(KeyBufPut(999));    // the 128th key: refused, nothing lost
  EXPECT_FALSE(KeyBufUnget(998));  // no room to put one back either
  EXPECT_TRUE(KeyBufWaiting());
  EXPECT_EQ(KeyBufCount(), 127);
  for (int i = 0; i < 127; ++i) ASSERT_EQ(KeyBufGet(), 100 + i);
  EXPECT_FALSE(KeyBufWaiting());
}

TEST_F(Keys, RingWrapsAndEmptyGetStaysEmpty) {
  // Move the indexes close to the end so that the keys wrap.
  for (int i = 0; i < 120; ++i) KeyBufPut(0);
  KeyBufClear();
  EXPECT_FALSE(KeyBufWaiting());
  for (int i = 0; i < 20; ++i) KeyBufPut(int16_t(i));
  EXPECT_LT(KernelGlobals->KeyWrite, KernelGlobals->KeyRead);  // wrapped
  for (int i = 0; i < 20; ++i) ASSERT_EQ(KeyBufGet(), i);
  EXPECT_EQ(KeyBufGet(), 0);  // empty: no stale slot is read
  EXPECT_FALSE(KeyBufWaiting());
  EXPECT_EQ(KeyBufCount(), 0);
  // Put back at read index 0 wraps to slot 127.
  KeyBufClear();
  KernelGlobals->KeyRead = KernelGlobals->KeyWrite = 0;
  KeyBufUnget(5);
  EXPECT_EQ(KernelGlobals->KeyRead, 127);
  EXPECT_EQ(KeyBufGet(), 5);
}

TEST_F(Keys, AvailableAndWait) {
  EXPECT_FALSE(KeyAvailable());
  KeyBufPut(7);
  EXPECT_TRUE(KeyAvailable());
  KeyBufClear();
  gate.keys = {316};
  EXPECT_TRUE(KeyAvailable());
  EXPECT_EQ(WaitEvent(), 316);

  SetKernelInputGate(nullptr);  // no gate: the ring alone
  EXPECT_FALSE(KeyAvailable());
  EXPECT_EQ(WaitEvent(), 0);
  KeyBufPut(42);
  EXPECT_EQ(WaitEvent(), 42);
  EXPECT_EQ(CheckUserBreak(), 0);
}

TEST_F(Keys, BreakPoll) {
  struct Case {
    int answer;
    int16_t result;
    uint8_t regenAfter;  // marker starts at 1 (a regeneration runs)
  } cases[] = {{0, 0, 1}, {1, 1, 1}, {2, -1, 1}, {3, -1, 2}, {7, 0, 1}};
  for (const auto& c : cases) {
    KernelGlobals->RegenMarker = 1;
    gate.breakAnswer = c.answer;
    EXPECT_EQ(CheckUserBreak(), c.result) << c.answer;
    EXPECT_EQ(KernelGlobals->RegenMarker, c.regenAfter) << c.answer;
  }
  KernelGlobals->RegenMarker = 0;  // idle stays idle
  gate.breakAnswer = 3;
  EXPECT_EQ(CheckUserBreak(), -1);
  EXPECT_EQ(KernelGlobals->RegenMarker, 0);
}

int64_t gSteadyNow = 0;
int64_t FakeSteady() { return gSteadyNow; }

// The throttled poll asks the gate on its first call and then once the
// interval has passed; the calls between give 0 without asking.
TEST_F(Keys, ThrottledBreakPollAsksTheGateOncePerInterval) {
  struct CountingGate : FakeGate {
    int polls = 0;
    int PollBreak() override {
      ++polls;
      return breakAnswer;
    }
  } counting;
  SetKernelInputGate(&counting);
  gSteadyNow = 1000;
  TBreakPoll poll(25, &FakeSteady);
  struct Step {
    int64_t now;
    int answer;
    int16_t result;
    int polls;  // the gate's polls so far
  } steps[] = {{1000, 0, 0, 1}, {1001, 1, 0, 1}, {1024, 1, 0, 1}, {1025, 1, 1, 2},
               {1030, 1, 0, 2}, {1049, 0, 0, 2}, {1050, 2, -1, 3}, {5000, 0, 0, 4}};
  for (const Step& s : steps) {
    gSteadyNow = s.now;
    counting.breakAnswer = s.answer;
    EXPECT_EQ(poll.Poll(), s.result) << s.now;
    EXPECT_EQ(counting.polls, s.polls) << s.now;
  }
  // The system's steady clock: a poll made twice at once asks the gate once.
  TBreakPoll real(kBreakPollMs);
  EXPECT_TRUE(real.Due());
  EXPECT_FALSE(real.Due());
  SetKernelInputGate(&gate);
}

TEST_F(Keys, HookHandsAltCombinationsToTheGate) {
  TKbdHookKey k{'A', false, true, false};
  EXPECT_EQ(KbdHookKey(k), 0);  // not installed
  EXPECT_TRUE(gate.sent.empty());
  KbdHookInstall();
  struct Case {
    uint16_t vk;
    bool up, alt;
    int answer;
  } cases[] = {
      {'A', false, true, 1}, {'Z', true, true, 1}, {'0', false, true, 1}, {kVkBack, false, true, 1},
      {kVkOem2, false, true, 1}, {kVkOem4, true, true, 1}, {'A', false, false, 0}, {112, false, true, 0},
      {kVkEnd, false, true, 0},
  };
  for (const auto& c : cases) {
    gate.sent.clear();
    EXPECT_EQ(KbdHookKey(TKbdHookKey{c.vk, c.up, c.alt, false}), c.answer) << c.vk;
    if (c.answer) {
      ASSERT_EQ(gate.sent.size(), 1u);
      EXPECT_EQ(gate.sent[0].vk, c.vk);
      EXPECT_EQ(gate.sent[0].shift, kShiftAlt);
      EXPECT_EQ(gate.sent[0].up, c.up);
    } else {
      EXPECT_TRUE(gate.sent.empty());
    }
  }
  // After an extended key the next Alt combination is left alone.
  gate.sent.clear();
  EXPECT_EQ(KbdHookKeyData(kVkEnd, 1u << 24), 0);
  EXPECT_EQ(KbdHookKeyData('A', 1u << 29), 0);
  EXPECT_EQ(KbdHookKeyData('A', 1u << 29), 1);
  EXPECT_EQ(KbdHookKeyData('A', (1u << 29) | (1u << 31)), 1);
  ASSERT_EQ(gate.sent.size(), 2u);
  EXPECT_TRUE(gate.sent[1].up);

  // Without a gate the key stays with the user interface.
  SetKernelInputGate(nullptr);
  EXPECT_EQ(KbdHookKey(k), 0);
  KbdHookRemove();
  EXPECT_FALSE(KbdHookInstalled());
}

TEST_F(Keys, HookDecimalAndEndFlags) {
  KbdHookInstall();
  KbdHookKey({kVkDecimal, false, false, false});
  EXPECT_TRUE(NumpadDecimalDown());
  KbdHookKey({kVkDecimal, true, false, false});
  EXPECT_FALSE(NumpadDecimalDown());
  KbdHookKey({kVkDecimal, false, false, false});
  KbdHookKey({'X', false, false, false});  // any other key clears both flags
  EXPECT_FALSE(NumpadDecimalDown());

  KbdHookKey({kVkEnd, true, false, true});
  EXPECT_TRUE(EndKeyTaken());
  EXPECT_FALSE(EndKeyTaken());  // cleared by reading
  KbdHookKey({kVkEnd, true, false, true});
  KbdHookKey({'X', false, false, false});
  EXPECT_FALSE(EndKeyTaken());
  KbdHookKey({kVkEnd, false, false, true});  // pressed, not released
  EXPECT_FALSE(EndKeyTaken());
}

TEST_F(Keys, PanelsConsoleAndSettings) {
  Str255 s = std::string_view("old");
  GetInputText(s);
  EXPECT_EQ(s, "12.5");
  win.hasInput = false;
  s = std::string_view("old");
  GetInputText(s);
  EXPECT_EQ(s, "old");

  char field[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  GetToolName(field);
  EXPECT_EQ(std::string(field, 8), "POLYLINE");
  win.tool = "ARC";
  GetToolName(field);
  EXPECT_EQ(std::string(field, 8), "ARCYLINE");  // only the name's characters are written
  win.hasTools = false;
  std::memset(field, 'q', 8);
  GetToolName(field);
  EXPECT_EQ(std::string(field, 8), "qqqqqqqq");

  CrtReset(2);
  CrtReset(3);
  CrtReset(1);
  CfgSaveAll();
  SignalAlert(5);
  EXPECT_EQ(win.calls, (std::vector<std::string>{"clear", "scheme 0", "goto 0,0", "save"}));

  SetKernelMainWindow(nullptr);
  GetInputText(s);
  CrtReset(2);
  CfgSaveAll();
  EXPECT_EQ(win.calls.size(), 4u);
}

TEST_F(Keys, PendingEvent) {
  SetPendingEvent(4, -7);
  int16_t kind = 0, value = 0;
  EXPECT_EQ(GetPendingEvent(kind, value), -7);
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(value, -7);
}

TEST_F(Keys, ClockElapsed) {
  SetMsecClock(FakeClock);
  gFakeNow = 1000;
  StartTimer();
  EXPECT_EQ(Elapsed(), 0);
  gFakeNow = 1005;
  EXPECT_EQ(Elapsed(), 4);
  gFakeNow = kMsecPerDay - 3;  // across midnight
  StartTimer();
  gFakeNow = 7;
  EXPECT_EQ(Elapsed(), 9);
  EXPECT_EQ(MsecOfDay(), 7);
}

TEST_F(Keys, DelayEndsAfterTheTimeAcrossMidnight) {
  SetMsecClock(TickingClock);
  gTick = kMsecPerDay - 10;
  Delay(25);
  // Delay ends once more than 25 ms count as elapsed (which is one less
  // than the clock difference).
  const int32_t passed = (gTick - (kMsecPerDay - 10) + kMsecPerDay) % kMsecPerDay;
  EXPECT_GE(passed, 27);
  EXPECT_LE(passed, 29);
}

TEST(KeysSystemClock, MsecOfDayIsWithinTheDay) {
  const int32_t t = MsecOfDay();
  EXPECT_GE(t, 0);
  EXPECT_LT(t, kMsecPerDay);
}

}  // namespace
