// Tests of the one rule for upper-casing and comparing names, and of the one trim.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/codepage.h"
#include "platform/text/trim.h"

using namespace plat;

namespace {

constexpr const char* kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
constexpr const char* kCzechUpper = "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY";

// Every Czech letter, in both code pages, through the one helper.
TEST(TextCase, CzechNamesInBothCodePages) {
  for (int cp : {852, 1250}) {
    SCOPED_TRACE(cp);
    const std::string lower = Utf8ToSingleByte(cp, kCzech);
    const std::string upper = Utf8ToSingleByte(cp, kCzechUpper);
    EXPECT_EQ(SingleByteToUtf8(cp, UpperText(cp, lower)), kCzechUpper);
    EXPECT_EQ(SingleByteToUtf8(cp, LowerText(cp, upper)), "příliš žluťoučký kůň úpěl ďábelské ódy");
    EXPECT_TRUE(SameText(cp, lower, upper));
    EXPECT_EQ(CompareText(cp, lower, upper), 0);
    EXPECT_FALSE(SameText(cp, lower, upper.substr(0, upper.size() - 1)));
    EXPECT_LT(CompareText(cp, upper.substr(0, 5), upper), 0);
  }
}

// The current code pages: drawing names are OEM, platform texts ANSI.
TEST(TextCase, CurrentCodePages) {
  ASSERT_TRUE(SetOemCodePage(852));
  ASSERT_TRUE(SetAnsiCodePage(1250));
  EXPECT_EQ(OemToUtf8(OemUpper(Utf8ToOem(kCzech))), kCzechUpper);
  EXPECT_EQ(AnsiToUtf8(AnsiUpper(Utf8ToAnsi(kCzech))), kCzechUpper);
  EXPECT_TRUE(OemSameText(Utf8ToOem("Vrstva ŘEZ"), Utf8ToOem("vrstva řez")));
  EXPECT_TRUE(AnsiSameText(Utf8ToAnsi("Výkres.VX6"), Utf8ToAnsi("VÝKRES.vx6")));
  EXPECT_GT(OemCompareText("ABD", "abc"), 0);
  // The same byte is a different letter in the other code page: "ř" in OEM
  // 852 (0xFD) is "ý" in ANSI 1250, so the OEM rule must not be the ANSI one.
  EXPECT_EQ(static_cast<unsigned char>(OemUpper("\xFD")[0]), 0xFC);
  EXPECT_EQ(static_cast<unsigned char>(AnsiUpper("\xFD")[0]), 0xDD);
}

// The ASCII rule of formats whose names are ASCII: letters beyond 'z' stay.
TEST(TextCase, AsciiOnlyFormats) {
  EXPECT_EQ(UpperText(kAsciiCase, "name_1.dbf"), "NAME_1.DBF");
  const std::string r = Utf8ToSingleByte(1250, "ř");
  EXPECT_EQ(UpperText(kAsciiCase, r), r);
  EXPECT_FALSE(SameText(kAsciiCase, r, Utf8ToSingleByte(1250, "Ř")));
  EXPECT_TRUE(SameText(kAsciiCase, "Layer", "LAYER"));
}

TEST(TextTrim, BlanksTabsLineEndsAndPadding) {
  struct Case {
    std::string in, both, left, right;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"\tname\r\n", "name", "name\r\n", "\tname"},
      {std::string("FIELD\0\0", 7), "FIELD", std::string("FIELD\0\0", 7), "FIELD"},
      {" žluťoučký ", "žluťoučký", "žluťoučký ", " žluťoučký"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimText(c.in), c.both);
    EXPECT_EQ(TrimTextLeft(c.in), c.left);
    EXPECT_EQ(TrimTextRight(c.in), c.right);
  }
  // Letters of the upper half are never taken for blanks.
  const std::string oem = Utf8ToSingleByte(852, " ůň ");
  EXPECT_EQ(TrimText(oem), oem.substr(1, 2));
}

// Only the bytes given: the other blanks belong to the text.
TEST(TextTrim, OnlyTheBytesGiven) {
  struct Case {
    std::string in, blanks, both, left, right;
  };
  const Case cases[] = {
      {"", " \t", "", "", ""},
      {" \t ", " \t", "", "", ""},
      {" \tLINE\t ", " \t", "LINE", "LINE\t ", " \tLINE"},
      {"\r name \n", " ", "\r name \n", "\r name \n", "\r name \n"},
      {std::string("AB  \0\0", 6), std::string(" \0", 2), "AB", std::string("AB  \0\0", 6), "AB"},
      {" Příliš žluťoučký kůň ", " ", "Příliš žluťoučký kůň", "Příliš žluťoučký kůň ", " Příliš žluťoučký kůň"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimTextOf(c.in, c.blanks), c.both);
    EXPECT_EQ(TrimTextLeftOf(c.in, c.blanks), c.left);
    EXPECT_EQ(TrimTextRightOf(c.in, c.blanks), c.right);
  }
}

}  // namespace
