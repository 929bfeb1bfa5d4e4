// Input event records and their ring queue of 32: initialisation by kind,
// masks, the wrap of slots and access by slot.
#include "kernel/base/eventqueue.h"

#include <gtest/gtest.h>

namespace {

// Checks the event records and their ring, where start is the slot of the oldest event and count
// the number held. Event builds a record and puts a tag in word 0, by which the tests recognise it
// and follow the order in which records leave. Get takes from the front, whereas the slot calls
// reach into the ring by position and refuse slots that hold nothing.
TInputEvent Event(int16_t kind, int16_t code, int16_t tag) {
  TInputEvent e;
  EventInit(e, kind, code);
  e.SetWord(0, tag);
  return e;
}

TEST(EventQueue, HoldsThirtyTwo) {
  TEventQueue q{};
  for (int i = 0; i < 32; ++i) EXPECT_TRUE(EventQueuePut(q, Event(1, 1, int16_t(i))));
  EXPECT_TRUE(EventQueueFull(q));
  EXPECT_FALSE(EventQueuePut(q, Event(1, 1, 99)));  // the 33rd changes nothing
  EXPECT_EQ(q.count, 32);
  TInputEvent e;
  ASSERT_TRUE(EventQueueGet(q, e));
  EXPECT_EQ(e.Word(0), 0);
  EventQueueClear(q);
  EXPECT_TRUE(EventQueueEmpty(q));
  EXPECT_FALSE(EventQueueGet(q, e));
  // A failed get clears the record, so the event fetched earlier does not linger in e.
  EXPECT_EQ(e.kind, 0);
}

TEST(EventQueue, TheRingWrapsAndIsReadBySlot) {
  TEventQueue q{};
  // Starting at 30 makes four events occupy 30, 31, 0 and 1; code 12 is the third, hence slot 0.
  q.start = 30;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(EventQueuePut(q, Event(2, int16_t(10 + i), int16_t(i))));
  for (int16_t s : {30, 31, 0, 1}) EXPECT_TRUE(EventQueueSlotUsed(q, s)) << s;
  for (int16_t s : {2, 29}) EXPECT_FALSE(EventQueueSlotUsed(q, s)) << s;
  int16_t slot = 0;
  ASSERT_TRUE(EventQueueFind(q, 2, 12, slot));
  EXPECT_EQ(slot, 0);
  EXPECT_FALSE(EventQueueFind(q, 2, 99, slot));
  EXPECT_EQ(slot, -1);
  TInputEvent e;
  ASSERT_TRUE(EventQueueGetSlot(q, -1, e));  // slot 31
  EXPECT_EQ(e.Word(0), 1);
  // This overwrites the newest event, tag 3, so the gets below end with 42.
  EXPECT_TRUE(EventQueueSetSlot(q, 33, Event(4, 7, 42)));  // slot 1
  EXPECT_FALSE(EventQueueSetSlot(q, 5, e));
  EXPECT_FALSE(EventQueueGetSlot(q, 5, e));
  EXPECT_EQ(e.kind, 0);
  for (int want : {0, 1, 2, 42}) {
    ASSERT_TRUE(EventQueueGet(q, e));
    EXPECT_EQ(e.Word(0), want);
  }
  // Four gets move start from 30 to 34, which wraps to 2.
  EXPECT_EQ(q.start, 2);
  // In front of the oldest: from start 0 into slot 31.
  EventQueueClear(q);
  ASSERT_TRUE(EventQueuePutFront(q, Event(1, 1, 5)));
  EXPECT_EQ(q.start, 31);
  ASSERT_TRUE(EventQueuePut(q, Event(1, 1, 6)));
  ASSERT_TRUE(EventQueuePutFront(q, Event(1, 1, 4)));
  for (int want : {4, 5, 6}) {
    ASSERT_TRUE(EventQueueGet(q, e));
    EXPECT_EQ(e.Word(0), want);
  }
}

TEST(EventQueue, KindsMasksAndSlotNumbers) {
  TInputEvent e;
  EventInit(e, 3, 5);  // not a kind
  EXPECT_EQ(e.kind, 0);
  EXPECT_EQ(e.code, 0);
  EventInit(e, 32, 1);
  EXPECT_TRUE(EventMatches(e, 32, 1));
  EXPECT_FALSE(EventMatches(e, 32, 2));
  // Kinds are single bits tested against the mask: 0x21 holds 32 and 1 but not 2.
  EXPECT_TRUE(EventInMask(e, 0x21));
  EXPECT_FALSE(EventInMask(e, 0));
  EventInit(e, 1, 1);
  EXPECT_TRUE(EventInMask(e, 0x21));
  EventInit(e, 2, 1);
  EXPECT_FALSE(EventInMask(e, 0x21));
  struct Wrap {
    int16_t in, out;
    // Negative slots count back from 32, down to -32. A refused number such as -33 is left
    // unchanged.
    bool ok;
  } const kWraps[] = {{-1, 31, true}, {40, 8, true}, {-32, 0, true}, {31, 31, true}, {-33, -33, false}};
  for (const Wrap& w : kWraps) {
    int16_t s = w.in;
    EXPECT_EQ(EventSlotWrap(s), w.ok) << w.in;
    EXPECT_EQ(s, w.out) << w.in;
  }
}

}  // namespace
