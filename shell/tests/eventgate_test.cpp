// Tests of the input gate: the event ring, key conversion and the delivery
// of keys, characters and clicks through a scripted pump.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "shell/eventgate.h"
#include "kernel/base/eventqueue.h"
#include "shell/keyconv.h"
#include "shell/tests/shell_support.h"

namespace {

// A message loop that dispatches scripted messages, one per wait; an empty
// script is the quit message.
class ScriptPump : public IGatePump {
 public:
  // Steps run in order, one for each wait or peek, normally calling the gate as a window procedure
  // would.
  std::deque<std::function<void()>> script;
  int waits = 0;
  bool WaitAndDispatch() override {
    ++waits;
    if (script.empty()) return false;
    auto f = script.front();
    // The step is copied and removed before it runs, because it may itself wait and so re-enter
    // this method. Left in the queue, it would be run again by the inner wait.
    script.pop_front();
    f();
    return true;
  }
  // A peek also uses up a step and raises the wait count, and it returns false once the script is
  // empty.
  bool PeekAndDispatch() override { return WaitAndDispatch(); }
};

// Modifier state for calls that ask the keyboard itself. It is independent of the shift bits the
// tests pass to KeyDown, so setting one does not set the other.
class FakeKeyboard : public IKeyboardState {
 public:
  bool shift = false, ctrl = false, alt = false, num = false;
  bool ShiftDown() override { return shift; }
  bool CtrlDown() override { return ctrl; }
  bool AltDown() override { return alt; }
  bool ScrollLock() override { return false; }
  bool NumLock() override { return num; }
  bool CapsLock() override { return false; }
};

class ShellGate : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyConversionDefaults();
    // The input queue is global, so events left by an earlier test are dropped here.
    EventQueueClear(InputEventQueue());
    gate.SetPump(&pump);
    gate.SetKeyboard(&kbd);
    gate.SetWindowHeight(600);
  }
  // Empties the whole queue and throws away events that are not keys. Check the queue's count
  // before calling this, not after.
  std::vector<int16_t> QueuedKeys() {
    std::vector<int16_t> keys;
    TInputEvent e;
    while (EventQueueGet(InputEventQueue(), e))
      if (e.kind == kEvKey) keys.push_back(e.Word(1));
    return keys;
  }
  shelltest::KernelEnv env;
  // The gate holds pointers to the pump and the keyboard. Declared before it, they are destroyed
  // after it.
  ScriptPump pump;
  FakeKeyboard kbd;
  TEventGate gate;
};

TEST_F(ShellGate, KeysAreQueuedWhileDelivered) {
  // The key arrives from inside the wait, which ends it: the script has no second step, yet
  // Delivered reports the key class and the gate no longer waits.
  pump.script = {[&] { gate.KeyDown(kVkF10, kShiftShift); }};
  gate.WaitEvents(kIcKeys, 0);
  EXPECT_EQ(gate.Delivered(), kIcKeys);
  TInputEvent e;
  ASSERT_TRUE(EventQueueGet(InputEventQueue(), e));
  EXPECT_EQ(e.kind, kEvKey);
  EXPECT_EQ(e.Word(0), 2);  // Shift
  EXPECT_EQ(e.Word(1), 349);
  EXPECT_FALSE(gate.Waiting());
}

TEST_F(ShellGate, CharacterAfterConvertedKeyIsDropped) {
  gate.WaitEvents(kIcAll, 0);  // sets the deliver set; the empty script quits
  // F1 is converted to 315 and queued at once, so the character that follows would be a second key
  // for one press. The suppression lasts for one character only, as the later 'a' shows.
  gate.KeyDown(kVkF1, 0);
  gate.KeyPress('x');  // the character Windows would derive: dropped
  gate.KeyDown('A', 0);  // no table entry: the character goes through
  gate.KeyPress('a');
  EXPECT_EQ(QueuedKeys(), (std::vector<int16_t>{315, 'a'}));
}

TEST_F(ShellGate, InterruptKeyEmptiesTheQueueFirst) {
  gate.WaitEvents(kIcAll, 0);
  gate.PutKeyCode('a');
  gate.MouseMove(0, 10, 10);
  // The end key drops the waiting 'a' and the mouse move before its own code 335 goes in, so the
  // count is 1 and not 3.
  gate.KeyDown(kVkEndKey, 0);
  EXPECT_EQ(InputEventQueue().count, 1);
  EXPECT_EQ(QueuedKeys(), (std::vector<int16_t>{335}));
}

TEST_F(ShellGate, ReadKeyStopsWithoutQueueing) {
  struct Case {
    std::function<void(TEventGate&)> feed;
    int16_t key;
  } cases[] = {
      {[](TEventGate& g) { g.KeyDown(kVkF1, 0); }, 315},
      {[](TEventGate& g) { g.KeyDown(kVkUp, 0); }, 328},
      {[](TEventGate& g) { g.KeyDown(kVkDelete, 0); }, 339},
      {[](TEventGate& g) { g.PutChar('q'); }, 'q'},
  };
  for (const Case& c : cases) {
    // A mouse move comes first to show that it neither ends the read nor stays in the queue. The
    // key is returned directly and is not queued either.
    pump.script = {[&] { gate.MouseMove(0, 5, 5); }, [&] { c.feed(gate); }};
    EXPECT_EQ(gate.ReadKey(), c.key);
    EXPECT_EQ(InputEventQueue().count, 0);
  }
  pump.script.clear();
  EXPECT_EQ(gate.ReadKey(), 0);  // quit: nothing arrived
}

TEST_F(ShellGate, CheckBreak) {
  pump.script = {[&] { gate.KeyDown(kVkEndKey, 0); }};
  EXPECT_EQ(gate.CheckBreak(), 1);
  pump.script = {[&] { gate.KeyDown(kVkDelete, 0); }};
  EXPECT_EQ(gate.CheckBreak(), 2);
  pump.script = {[&] { gate.KeyDown(kVkDown, 0); }};
  EXPECT_EQ(gate.CheckBreak(), 3);
  pump.script = {[&] { gate.KeyDown(kVkF1, 0); }};
  EXPECT_EQ(gate.CheckBreak(), 0);
  // The end key's 335 is no longer queued at this point, while the codes of the other three are
  // still there in the order they came.
  EXPECT_EQ(QueuedKeys(), (std::vector<int16_t>{339, 336, 315}));
}

TEST_F(ShellGate, AltNumpadCharacter) {
  gate.WaitEvents(kIcAll, 0);
  gate.KeyDown(kVkMenu, kShiftAlt);
  // The keypad digits arrive as navigation keys: end, down and up stand for 1, 2 and 8, which
  // together give character 128 when Alt is released.
  gate.KeyDown(kVkEndKey, kShiftAlt);  // keypad 1
  gate.KeyDown(kVkDown, kShiftAlt);    // keypad 2
  gate.KeyDown(kVkUp, kShiftAlt);      // keypad 8
  gate.KeyUp(kVkMenu, 0);
  // Each key also gives its Alt code; the character follows on the release.
  const std::vector<int16_t> keys = QueuedKeys();
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0], 415);
  EXPECT_EQ(keys[1], 416);
  EXPECT_EQ(keys[2], 408);
  EXPECT_EQ(keys[3], CharToKey(128));

  // In raw mode the number is queued as it is, 128, instead of passing through CharToKey.
  gate.SetAltNumRaw(true);
  gate.WaitEvents(kIcAll, 0);
  gate.KeyDown(kVkMenu, kShiftAlt);
  for (uint16_t vk : {kVkEndKey, kVkDown, kVkUp}) gate.KeyDown(vk, kShiftAlt);
  gate.KeyUp(kVkMenu, 0);
  EXPECT_EQ(QueuedKeys().back(), 128);

  gate.KeyDown(kVkMenu, kShiftAlt);
  gate.KeyDown(kVkEndKey, kShiftAlt);
  gate.KeyDown(kVkDown, kShiftAlt);
  // A character needs three digits; after only 1 and 2 the release reports false.
  EXPECT_FALSE(gate.AltReleased(kVkMenu));  // two digits give nothing
}

TEST_F(ShellGate, MouseEventsCountFromTheBottom) {
  gate.WaitEvents(kIcAll, 0);
  // Rows are turned round by the window height of 600: y = 0 becomes 600 - 0 = 600, and y = 599
  // becomes 1. A press has event code 2 and a release code 1.
  gate.MouseDown(kMbLeft, 0, 100, 0);
  gate.MouseUp(kMbLeft, 0, 100, 599);
  TInputEvent e;
  ASSERT_TRUE(EventQueueGet(InputEventQueue(), e));
  EXPECT_EQ(e.kind, kEvButton);
  EXPECT_EQ(e.code, 2);
  EXPECT_EQ(e.Word(1), 1);
  EXPECT_EQ(e.Word(2), 100);
  EXPECT_EQ(e.Word(3), 600);
  ASSERT_TRUE(EventQueueGet(InputEventQueue(), e));
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.Word(3), 1);

  // Shift adds 4 to the button's code, so left 1 becomes 5 and right 3 becomes 7. Ctrl turns left
  // into 9 but leaves right at 3, and an unknown button gives 0.
  struct Case {
    int button;
    uint8_t shift;
    int16_t code;
  } cases[] = {{kMbLeft, 0, 1},           {kMbMiddle, 0, 2},         {kMbRight, 0, 3},
               {kMbLeft, kShiftShift, 5}, {kMbRight, kShiftShift, 7}, {kMbLeft, kShiftCtrl, 9},
               {kMbRight, kShiftCtrl, 3}, {8, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(TEventGate::ButtonCode(c.button, c.shift), c.code);

  kbd.shift = true;
  kbd.num = true;
  // Shift contributes 2 and NumLock 32, both taken from the keyboard object.
  EXPECT_EQ(gate.ShiftState(), 2 | 32);
}

TEST_F(ShellGate, TimerTicksCoalesce) {
  gate.WaitEvents(kIcAll, 0);
  // Three ticks leave a single event whose Long(0) reads 2, one less than the number of ticks.
  // Merging keeps a slow reader's queue from filling up with ticks.
  gate.TimerTick(0);
  gate.TimerTick(0);
  gate.TimerTick(0);
  EXPECT_EQ(InputEventQueue().count, 1);
  TInputEvent e;
  EventQueueGet(InputEventQueue(), e);
  EXPECT_EQ(e.kind, kEvTimer);
  EXPECT_EQ(e.Long(0), 2);
  EXPECT_EQ(gate.Delivered(), 0);  // ticks end no wait
}

TEST_F(ShellGate, MenuKeysGoInFrontOfTheRing) {
  KeyBufPut('x');
  KeyBufPut('y');
  // The two arguments are separate sets, the classes to deliver and those that stop the wait. Keys
  // are only in the second here, so the menu's keys are not accepted.
  gate.WaitEvents(0, kIcKeys);  // class 1 not delivered: ignored
  gate.PostMenuKeys(8);
  EXPECT_EQ(KeyBufCount(), 2);
  gate.WaitEvents(kIcAll, 0);
  gate.PostMenuKeys(8);
  std::vector<int16_t> read;
  while (KeyBufWaiting()) read.push_back(KeyBufGet());
  EXPECT_EQ(read, (std::vector<int16_t>{3, 349, 345, 315, 315, 319, 'x', 'y'}));
  // The menu's codes keep their own order and go ahead of what is waiting, so x and y came last
  // above. Here the buffer is empty and only the codes for 2 are read.
  gate.PostMenuKeys(2);
  read.clear();
  while (KeyBufWaiting()) read.push_back(KeyBufGet());
  EXPECT_EQ(read, (std::vector<int16_t>{3, 349, 348, 315, 319}));
}

TEST_F(ShellGate, CommandTextAndResize) {
  // The window class is in the stop set as well, which is why the resize below shows up in Stopped
  // besides being queued.
  gate.WaitEvents(kIcAll, kIcWindow);
  gate.PostCommandText("F1^$");  // "A" goes in front below escape level 2
  std::vector<int16_t> read;
  while (KeyBufWaiting()) read.push_back(KeyBufGet());
  EXPECT_EQ(read, (std::vector<int16_t>{315, 13}));
  gate.PostResize(1567);
  EXPECT_TRUE(gate.Stopped() & kIcWindow);
  TInputEvent e;
  ASSERT_TRUE(EventQueueGet(InputEventQueue(), e));
  EXPECT_EQ(e.kind, kEvWindow);
  EXPECT_EQ(e.code, 10);
  EXPECT_EQ(e.Word(4), 1567);
}

TEST_F(ShellGate, FullQueueDropsButEndsTheWait) {
  TInputEvent e;
  EventInit(e, kEvMove, 1);
  // Fills the queue with 32 events so that the next one finds no room.
  for (int i = 0; i < 32; ++i) EventQueuePut(InputEventQueue(), e);
  pump.script = {[&] { gate.PutKeyCode(65); }, [&] { gate.PutKeyCode(66); }};
  gate.WaitEvents(kIcKeys, 0);
  EXPECT_EQ(gate.Delivered(), kIcKeys);
  // The second step was never run: key 65 ended the wait although it could not be stored. A wait
  // tied to successful queueing would have gone on to 66.
  EXPECT_EQ(pump.script.size(), 1u);
}

TEST_F(ShellGate, NestedWaitOverwritesTheSets) {
  pump.script = {[&] {
                   // A handler that waits for a key of its own.
                   EXPECT_TRUE(gate.Waiting());
                   // This read runs inside the outer wait and takes the next script step, the F1
                   // press, for itself. Both steps are then used up, and the gate must not be left
                   // marked as waiting.
                   EXPECT_EQ(gate.ReadKey(), 315);
                 },
                 [&] { gate.KeyDown(kVkF1, 0); }};
  gate.WaitEvents(kIcAll, 0);
  EXPECT_EQ(pump.script.size(), 0u);
  EXPECT_FALSE(gate.Waiting());
}

}  // namespace
