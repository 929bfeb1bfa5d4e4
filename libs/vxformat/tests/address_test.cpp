// Logical addresses: the three "no address" tests, packing and text form.
#include <gtest/gtest.h>

#include "libs/vxformat/le.h"
#include "libs/vxformat/lgladdr.h"

namespace {

struct NilCase {
  uint16_t page, offset;
  bool isNil, isNilExact, endsChain;
};

// The kernel's test, the drawing-file library's test and the chain end
// agree on what writers produce and differ only on damaged values.
const NilCase kNilCases[] = {
    {0xFFFF, 0x0000, true, true, true},     // written nil
    {0x0000, 0x0000, true, true, true},     // all-zero address
    {0xFFFF, 0x0020, true, false, true},    // page 0xFFFF with an offset
    {0x0000, 0x0020, false, false, false},  // chunk 1 of page 0: a real address
    {0x0005, 0x0000, false, false, true},   // a page header: ends a chain only
    {0x0005, 0x0fe0, false, false, false},  // last chunk of page 5
};

TEST(LglAddr, NilRules) {
  for (const auto& c : kNilCases) {
    TLglAddr a{c.page, c.offset};
    SCOPED_TRACE(testing::Message() << std::hex << c.page << ":" << c.offset);
    EXPECT_EQ(IsNil(a), c.isNil);
    EXPECT_EQ(IsNilExact(a), c.isNilExact);
    EXPECT_EQ(LglAddrEndsChain(a), c.endsChain);
  }
  TLglAddr a{7, 64};
  SetNil(a);
  EXPECT_TRUE(LglAddrEqual(a, kNilAddr));
  EXPECT_EQ(a.page, 0xFFFF);
  EXPECT_EQ(a.offset, 0);
}

TEST(LglAddr, PageIsTheLowHalfAndComesFirstOnFile) {
  TLglAddr a = MakeLglAddr(0x0012, 0x0340);
  EXPECT_EQ(LglAddrToU32(a), 0x03400012u);
  EXPECT_TRUE(LglAddrEqual(LglAddrFromU32(0x03400012u), a));
  uint8_t b[4];
  PutLeAddr(b, a);
  EXPECT_EQ(b[0], 0x12);
  EXPECT_EQ(b[1], 0x00);
  EXPECT_EQ(b[2], 0x40);
  EXPECT_EQ(b[3], 0x03);
  uint8_t nil[4];
  PutLeAddr(nil, kNilAddr);
  EXPECT_EQ(GetLeU32(nil), 0x0000FFFFu);
}

TEST(LglAddr, TextForm) {
  char buf[kLglAddrTextSize];
  EXPECT_STREQ(LglAddrText(TLglAddr{3, 0x40}, buf), "0003:0040");
  EXPECT_STREQ(LglAddrText(kNilAddr, buf), "ffff:0000");
  TLglAddr a{1, 1};
  EXPECT_TRUE(LglAddrParse("0abc:0FE0", a));
  EXPECT_EQ(a.page, 0x0abc);
  EXPECT_EQ(a.offset, 0x0fe0);
  for (const char* bad : {"", "0003", "0003:004", "0003-0040", "0003:00400", "000g:0040"}) {
    TLglAddr b{9, 9};
    EXPECT_FALSE(LglAddrParse(bad, b)) << bad;
    EXPECT_EQ(b.page, 9);
  }
}

TEST(LglAddr, InRange) {
  EXPECT_TRUE(LglAddrInRange(TLglAddr{0, 0}, 1));
  EXPECT_TRUE(LglAddrInRange(TLglAddr{4, 4064}, 5));
  EXPECT_FALSE(LglAddrInRange(TLglAddr{5, 32}, 5));    // page at the count
  EXPECT_FALSE(LglAddrInRange(TLglAddr{1, 33}, 5));    // not a multiple of 32
  EXPECT_FALSE(LglAddrInRange(TLglAddr{1, 4096}, 5));  // past the page
}

TEST(LittleEndian, FieldsKeepFileByteOrder) {
  LeI16 a;
  a.set(-2);
  EXPECT_EQ(a.b[0], 0xFE);
  EXPECT_EQ(a.b[1], 0xFF);
  LeF32 f;
  f.set(1.0f);
  EXPECT_EQ(GetLeU32(f.b), 0x3F800000u);
  EXPECT_EQ(f.b[3], 0x3F);
  LeF64 d;
  d.set(-2.5);
  EXPECT_EQ(d.get(), -2.5);
  EXPECT_EQ(d.b[7], 0xC0);
}

TEST(LittleEndian, BlankPadding) {
  uint8_t f[8];
  PutBlankPadded(f, 8, "WALLS", 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(f), 8), "WALLS   ");
  EXPECT_EQ(BlankPaddedLen(f, 8), 5);
  PutBlankPadded(f, 8, "LONGLAYERNAME", 13);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(f), 8), "LONGLAYE");
}

}  // namespace
