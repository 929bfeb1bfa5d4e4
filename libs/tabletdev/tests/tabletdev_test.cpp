// The tablet library over a fake tablet source.

#include "libs/tabletdev/tabletdev.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives the tablet library through its public entries with a source of two plain functions in
// place of a device. The fixture installs that source and a sink that appends each announced
// packet to gMessages; a test pushes packets with tabletPushPacketPD, and Read hands the newest
// message back to QxPD_getEvent to learn which slot it filled. The source starts no thread, so a
// message can be checked right after its push.
struct Message {
  uintptr_t window;
  uint32_t w;
  uintptr_t l;
};
std::vector<Message> gMessages;
int gOpens = 0, gCloses = 0;
int32_t gExt[2] = {2000, 1500};
bool gPresent = true;

int32_t FakeOpen(void*, int32_t* x, int32_t* y) {
  ++gOpens;
  *x = gExt[0], *y = gExt[1];
  // The extents are written even when no device is present; only the returned 1 or 0 tells initPD
  // whether to go on.
  return gPresent;
}
void FakeClose(void*) { ++gCloses; }
const TabletSource kFake{nullptr, &FakeOpen, &FakeClose};

class TabletDevTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gMessages.clear();
    gOpens = gCloses = 0;
    gPresent = true;
    setTabletSourcePD(&kFake);
    // The lambda captures nothing, so it converts to the plain function pointer the sink needs;
    // that is why the messages live in a global.
    setPacketSinkPD([](uintptr_t win, uint32_t w, uintptr_t l) { gMessages.push_back({win, w, l}); });
  }
  void TearDown() override {
    // Closes while the fake source is still installed. After a test that has already called
    // deinitPD this is a repeated call, which must do nothing.
    deinitPD();
    setTabletSourcePD(nullptr);
    setPacketSinkPD(nullptr);
  }
  // Reads the last message; the slot it filled.
  int32_t Read(int32_t* ok = nullptr) {
    int32_t slot = -1;
    // Needs at least one message, so a test must first push a packet while a context is current.
    const Message m = gMessages.back();
    const int32_t r = QxPD_getEvent(&slot, m.w, m.l);
    if (ok) *ok = r;
    return slot;
  }
};

TEST_F(TabletDevTest, PressReleaseAndMove) {
  ASSERT_EQ(initPD(77), 1);
  int32_t ex = 0, ey = 0;
  getOutExtPD(&ex, &ey);
  EXPECT_EQ(ex, 2000);
  EXPECT_EQ(ey, 1500);
  struct Step {
    uint32_t buttons;
    int32_t x, y;
    int32_t button, pressed, down, up;
  } steps[] = {
      {0, 10, 20, 0, 0, 0, 0},        // a move
      {1, 10, 20, 0, 1, 1, 0},        // button 0 pressed
      {1, 30, 40, 0, 0, 0, 0},        // dragged
      {0, 30, 40, 0, 1, 0, 1},        // released
      {4, 50, 60, 2, 1, 1, 0},        // button 2 pressed
  };
  // The rows depend on their order, because each expected edge comes from comparing a mask with
  // the one before: 0 to 1 is a press, 1 to 1 none, 1 to 0 a release, and 0 to 4 sets bit 2, hence
  // button 2.
  for (const Step& s : steps) {
    tabletPushPacketPD(s.buttons, s.x, s.y);
    ASSERT_FALSE(gMessages.empty());
    EXPECT_EQ(gMessages.back().window, 77u);
    int32_t ok = 0;
    const int32_t slot = Read(&ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(QxPD_getXPosition(slot), s.x);
    EXPECT_EQ(QxPD_getYPosition(slot), s.y);
    EXPECT_EQ(QxPD_getZPosition(slot), 0);
    EXPECT_EQ(QxPD_getButtonNumber(slot), s.button);
    EXPECT_EQ(QxPD_isButtonPressed(slot), s.pressed);
    EXPECT_EQ(QxPD_isButtonDown(slot), s.down);
    EXPECT_EQ(QxPD_isButtonUp(slot), s.up);
  }
}

TEST_F(TabletDevTest, FiveRecordsInTurn) {
  ASSERT_EQ(initPD(1), 1);
  // Each initPD adds five records (earlier tests added theirs): the events
  // run through all of them in turn and start again at 0.
  std::vector<int32_t> slots;
  for (int i = 0; i < 60; ++i) {
    tabletPushPacketPD(0, i, i);
    slots.push_back(Read());
  }
  EXPECT_EQ(slots[0], 0);
  // The index at which slot 0 comes round again is the number of records: with 10 records the
  // slots run 0 to 9, find stops at index 10, and 10 % 5 is 0.
  const auto wrap = std::find(slots.begin() + 1, slots.end(), 0) - slots.begin();
  EXPECT_EQ(wrap % 5, 0);
  for (size_t i = 1; i < slots.size(); ++i) EXPECT_EQ(slots[i], (slots[i - 1] + 1) % wrap);
  // A message read twice finds no packet the second time.
  int32_t slot = 0;
  EXPECT_EQ(QxPD_getEvent(&slot, gMessages.back().w, gMessages.back().l), 0);
}

TEST_F(TabletDevTest, ContextsAndTheSystemCursor) {
  ASSERT_EQ(initPD(1), 1);
  switchContextPD(2);
  tabletPushPacketPD(0, 5, 5);
  EXPECT_TRUE(gMessages.empty());
  switchContextPD(1);  // relative: movement since the last packet
  tabletPushPacketPD(0, 100, 50);
  // Gives 110 - 100 = 10 and 45 - 50 = -5. The first packet is never read, so the movement counts
  // from the last packet pushed, not the last one read.
  tabletPushPacketPD(0, 110, 45);
  int32_t slot = Read();
  EXPECT_EQ(QxPD_getXPosition(slot), 10);
  EXPECT_EQ(QxPD_getYPosition(slot), -5);
  switchContextPD(0);
  tabletPushPacketPD(0, 120, 40);
  slot = Read();
  EXPECT_EQ(QxPD_getXPosition(slot), 120);
}

TEST_F(TabletDevTest, DeinitOnceAndNoDevice) {
  deinitPD();  // without initPD: nothing
  EXPECT_EQ(gCloses, 0);
  ASSERT_EQ(initPD(1), 1);
  deinitPD();
  deinitPD();
  EXPECT_EQ(gCloses, 1);
  tabletPushPacketPD(1, 1, 1);
  EXPECT_TRUE(gMessages.empty());
  gPresent = false;
  EXPECT_EQ(initPD(1), 0);
  char text[64];
  lastErrorPD(text, sizeof text);
  EXPECT_STREQ(text, "no tablet device found");
  EXPECT_EQ(openPtDev(), openPtDev());
  closePtDev();
}

}  // namespace
