// Flag-word bits, word sets, rectangles and the logical-address tests.

#include "kernel/base/bits.h"

#include <gtest/gtest.h>

namespace {

// Checks the bit, set and rectangle helpers on values small enough to work out by hand; the tests
// share no state and can run in any order. Bits count from 0 at the low end, and numbers outside a
// word or set are ignored instead of wrapping. TRect32 holds a corner and a size while TRect16
// holds two corners, but in both the far edge belongs to the rectangle. A strip of size 9
// therefore covers ten rows or columns.
TEST(Bits, LogicalAddressNil) {
  EXPECT_TRUE(IsNil(TLglAddr{0xFFFF, 64}));
  EXPECT_FALSE(IsNil(TLglAddr{0, 32}));
  EXPECT_TRUE(IsNil(TLglAddr{0, 0}));
  TLglAddr a{3, 96};
  SetNil(a);
  EXPECT_TRUE(IsNil(a));
  EXPECT_EQ(a.offset, 0);
  EXPECT_TRUE(LglAddrEqual(TLglAddr{1, 2}, TLglAddr{1, 2}));
  EXPECT_FALSE(LglAddrEqual(TLglAddr{1, 2}, TLglAddr{1, 3}));
}

TEST(Bits, FlagWords) {
  EXPECT_EQ(SetBit(0, 0), 1);
  EXPECT_EQ(SetBit(0, 15), 0x8000);
  // Bit 4 is 0x0010, and 0xFFFF without it is 0xFFEF. The changed word is the return value; the
  // argument here is a constant.
  EXPECT_EQ(ClearBit(0xFFFF, 4), 0xFFEF);
  EXPECT_TRUE(TestBit(0x8000, 15));
  EXPECT_FALSE(TestBit(0x8000, 14));
  EXPECT_TRUE(TestBit32(0x80000000u, 31));
  EXPECT_FALSE(TestBit32(0x80000000u, 30));
  // Bit numbers outside the word name no bit.
  EXPECT_EQ(SetBit(5, 16), 5);
  EXPECT_EQ(ClearBit(5, -1), 5);
  EXPECT_FALSE(TestBit(0xFFFF, 16));
  // C++ leaves a shift of a 32-bit value by 32 undefined, so the number has to be checked before
  // any shift.
  EXPECT_FALSE(TestBit32(0xFFFFFFFFu, 32));
}

// A mask with several bits gives -1. An empty mask gives 0, the same as mask 1, so a caller that
// must tell them apart has to test for zero first.
TEST(Bits, BitNumber) {
  struct Case {
    uint16_t mask;
    int want;
  } cases[] = {{0x0010, 4}, {0x8000, 15}, {0x0011, -1}, {0, 0}, {1, 0}, {0xFFFF, -1}, {0x4000, 14}};
  for (const auto& c : cases) EXPECT_EQ(BitNumber(c.mask), c.want) << c.mask;
}

TEST(Bits, WordSets) {
  TWordSet s;
  WordSetClear(s);
  WordSetAdd(s, 256);
  WordSetAdd(s, -1);
  // With all words still zero, 256 has not wrapped to element 0 nor -1 to element 255.
  for (uint16_t w : s.w) EXPECT_EQ(w, 0);
  WordSetAdd(s, 17);
  EXPECT_TRUE(WordSetHas(s, 17));
  EXPECT_EQ(s.w[1], 2);  // bit 1 of word 1
  WordSetAdd(s, 0);
  WordSetAdd(s, 255);
  EXPECT_TRUE(WordSetHas(s, 0));
  EXPECT_TRUE(WordSetHas(s, 255));
  // Element 255 is bit 15 of word 15, since 255 = 15 * 16 + 15.
  EXPECT_EQ(s.w[15], 0x8000);
  EXPECT_FALSE(WordSetHas(s, 16));
  EXPECT_FALSE(WordSetHas(s, 256));
  EXPECT_FALSE(WordSetHas(s, -1));
  WordSetClear(s);
  EXPECT_FALSE(WordSetHas(s, 17));
}

TEST(Bits, Rect32) {
  TRect32 r;
  RectSet(r, 10, 20, 5, 3);
  int32_t x1, y1, x2, y2;
  RectCorners(r, x1, y1, x2, y2);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(y1, 20);
  // The last column is 10 + 5 - 1 = 14 and the last row 20 + 3 - 1 = 22.
  EXPECT_EQ(x2, 14);
  EXPECT_EQ(y2, 22);
  EXPECT_TRUE(RectContains(r, 10, 20));
  EXPECT_TRUE(RectContains(r, 14, 22));
  EXPECT_FALSE(RectContains(r, 15, 22));
  EXPECT_FALSE(RectContains(r, 14, 23));
  EXPECT_FALSE(RectContains(r, 9, 20));
  RectSet(r, 2147483600, 0, 100, 1);  // end beyond the 32-bit range does not wrap
  EXPECT_TRUE(RectContains(r, 2147483647, 0));
  RectClear(r);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.height, 0);
  // A zero size leaves no point inside, not even the rectangle's own corner.
  EXPECT_FALSE(RectContains(r, 0, 0));
}

void ExpectRect(const TRect16& r, int x1, int y1, int x2, int y2) {
  EXPECT_EQ(r.x1, x1);
  EXPECT_EQ(r.y1, y1);
  EXPECT_EQ(r.x2, x2);
  EXPECT_EQ(r.y2, y2);
}

TEST(Bits, Rect16Strips) {
  const TRect16 src{0, 0, 99, 49};
  TRect16 d;
  Rect16Shrink(src, 1, 2, 3, 4, d);
  // The margins come in the order left, top, right, bottom: 0 + 1, 0 + 2, 99 - 3 and 49 - 4.
  ExpectRect(d, 1, 2, 96, 45);
  Rect16TopStrip(src, 9, d);
  ExpectRect(d, 0, 0, 99, 9);
  Rect16BottomStrip(src, 9, d);
  ExpectRect(d, 0, 40, 99, 49);
  Rect16LeftStrip(src, 9, d);
  ExpectRect(d, 0, 0, 9, 49);
  Rect16RightStrip(src, 9, d);
  ExpectRect(d, 90, 0, 99, 49);
}

// The strip and the rest never share a line: cutting 0..9 off the left leaves 10..99. The strip
// starts out as all sevens so that an untouched result shows for side 4.
TEST(Bits, Rect16CutStrip) {
  struct Case {
    int16_t side;
    TRect16 strip, rest;
  } cases[] = {
      {kSideLeft, {0, 0, 9, 49}, {10, 0, 99, 49}},
      {kSideTop, {0, 0, 99, 9}, {0, 10, 99, 49}},
      {kSideRight, {90, 0, 99, 49}, {0, 0, 89, 49}},
      {kSideBottom, {0, 40, 99, 49}, {0, 0, 99, 39}},
      {4, {7, 7, 7, 7}, {0, 0, 99, 49}},  // other sides do nothing
  };
  for (const auto& c : cases) {
    TRect16 r{0, 0, 99, 49}, strip{7, 7, 7, 7};
    Rect16CutStrip(r, strip, 9, c.side);
    SCOPED_TRACE(c.side);
    ExpectRect(strip, c.strip.x1, c.strip.y1, c.strip.x2, c.strip.y2);
    ExpectRect(r, c.rest.x1, c.rest.y1, c.rest.x2, c.rest.y2);
  }
}

// The ranges across the joining direction must be equal: 0..9 against 1..9 is refused although
// they overlap. A gap does not matter, so columns 0..9 and 20..29 become 0..29.
TEST(Bits, Rect16Merge) {
  struct Case {
    TRect16 r, s, want;
  } cases[] = {
      {{0, 0, 9, 9}, {20, 0, 29, 9}, {0, 0, 29, 9}},     // neighbour to the right
      {{20, 0, 29, 9}, {0, 0, 9, 9}, {0, 0, 29, 9}},     // to the left
      {{0, 0, 9, 9}, {0, 10, 9, 19}, {0, 0, 9, 19}},     // below
      {{0, 10, 9, 19}, {0, 0, 9, 9}, {0, 0, 9, 19}},     // above
      {{0, 0, 9, 9}, {5, 0, 14, 9}, {0, 0, 9, 9}},       // overlapping: unchanged
      {{0, 0, 9, 9}, {20, 1, 29, 9}, {0, 0, 9, 9}},      // no shared range
      {{0, 0, 9, 9}, {0, 0, 9, 9}, {0, 0, 9, 9}},        // itself
  };
  for (const auto& c : cases) {
    TRect16 r = c.r;
    Rect16Merge(r, c.s);
    ExpectRect(r, c.want.x1, c.want.y1, c.want.x2, c.want.y2);
  }
}

TEST(Bits, PtInRect16) {
  // With x1 equal to x2 the rectangle counts as empty, even for points on its own line.
  const TRect16 thin{5, 5, 5, 9};
  for (int y = 4; y <= 10; ++y) EXPECT_FALSE(PtInRect16(5, int16_t(y), thin));
  const TRect16 r{0, 0, 10, 10};
  EXPECT_TRUE(PtInRect16(0, 0, r));
  EXPECT_TRUE(PtInRect16(10, 10, r));  // both corners belong to it
  EXPECT_FALSE(PtInRect16(11, 5, r));
  EXPECT_FALSE(PtInRect16(5, -1, r));
}

}  // namespace

TEST(BitPacking, BoolsPackIntoBitsAndBack) {
  uint8_t b[16] = {1, 0, 0, 0, 0, 0, 0, 1, 1};
  PackBoolsToBits(9, b);
  EXPECT_EQ(b[0], 0x81);
  // Nine flags define just the lowest bit of the second byte, so the others are masked off.
  EXPECT_EQ(b[1] & 1, 1);
  // The count is in bytes here: two bytes unpack in place into 16 flags, which is why b has 16
  // elements.
  UnpackBitsToBools(2, false, b);
  const uint8_t want[9] = {1, 0, 0, 0, 0, 0, 0, 1, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(b[i], want[i]) << i;
  PackBoolsToBits(9, b);
  // With true the flags come out inverted: the first was 1 and becomes 0, the second was 0 and
  // becomes 1.
  UnpackBitsToBools(1, true, b);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 1);
  uint32_t r[3] = {1, 2, 3};
  ClearTriple(r);
  EXPECT_EQ(r[0] | r[1] | r[2], 0u);
}
