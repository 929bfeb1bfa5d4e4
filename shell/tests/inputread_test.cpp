// The event reader's wait: Enter as a click or as a key, clicks made of a
// press and a release, the right click as the exit key, keys typed ahead.
#include "shell/inputread.h"

#include <gtest/gtest.h>

#include "shell/eventgate.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"

namespace {

class InputReadTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    EventQueueClear(InputEventQueue());
    SetInputReaderGate(nullptr);
  }
  void TearDown() override {
    EventQueueClear(InputEventQueue());
    KernelGlobalsFree();
  }
  void Key(int16_t code) {
    TInputEvent e;
    EventInit(e, kEvKey, 1);
    e.SetWord(1, code);
    EventQueuePut(InputEventQueue(), e);
  }
  void Button(int16_t code, int16_t button, int16_t x, int16_t y) {
    TInputEvent e;
    EventInit(e, kEvButton, code);
    e.SetWord(1, button);
    e.SetWord(2, x);
    e.SetWord(3, y);
    EventQueuePut(InputEventQueue(), e);
  }
  struct Result {
    int16_t kind, key, x, y, button;
  };
  Result Wait(uint8_t keysOnly) {
    Result r{};
    r.kind = WaitInputEvent(r.key, r.x, r.y, r.button, keysOnly, 1);
    return r;
  }
};

TEST_F(InputReadTest, EnterIsAClickUnlessOnlyKeysAreAsked) {
  Key(13);
  Result r = Wait(0);
  EXPECT_EQ(r.kind, 1);
  EXPECT_EQ(r.key, 0);
  Key(13);
  r = Wait(1);
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(r.key, 13);
}

TEST_F(InputReadTest, AClickIsAPressAndAReleaseAndTheRightClickIsTheExitKey) {
  Button(2, 1, 40, 30);
  Button(1, 1, 41, 30);
  Result r = Wait(0);
  EXPECT_EQ(r.kind, 1);
  EXPECT_EQ(r.button, 1);
  EXPECT_EQ(r.x, 41);
  EXPECT_FLOAT_EQ(KernelGlobals->LastInputPoint.x, KernelGlobals->CursorPoint.x);
  Button(2, 3, 5, 5);
  Button(1, 3, 5, 5);
  r = Wait(0);
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(r.key, 349);
}

// A menu item types its whole path of keys at once: each wait takes one.
TEST_F(InputReadTest, KeysQueuedTogetherComeOnePerWaitInTheirOrder) {
  for (int16_t k : {349, 3, 349, 347, 315}) Key(k);
  for (int16_t k : {349, 3, 349, 347, 315}) {
    const Result r = Wait(1);
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.key, k);
  }
  EXPECT_TRUE(EventQueueEmpty(InputEventQueue()));
  // A click queued behind a key waits for its own input too.
  Key(13);
  Button(2, 1, 40, 30);
  Button(1, 1, 40, 30);
  EXPECT_EQ(Wait(1).key, 13);
  const Result click = Wait(0);
  EXPECT_EQ(click.kind, 1);
  EXPECT_EQ(click.button, 1);
}

TEST_F(InputReadTest, KeysTypedAheadComeOnePerWaitAndNoInputEndsWithTheBreakKey) {
  KeyBufPut(65);
  KeyBufPut(66);
  EXPECT_EQ(Wait(1).key, 65);
  EXPECT_EQ(Wait(1).key, 66);
  // Nothing queued and no gate to wait on: the break key.
  EXPECT_EQ(Wait(1).key, 3);
}

}  // namespace
