// Tests of the OEM and ANSI code pages and their conversions.
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Checks the code page conversions against a table of known byte and character pairs, then through
// whole-range round trips, best-fit replacements, letter case and malformed UTF input. The OEM and
// ANSI pages are settings shared by the tests in this process, and several tests rely on them
// being 852 and 1250. The test that changes them therefore puts both back before it ends.
struct CpCase {
  int cp;
  unsigned char byte;
  char16_t unicode;
};

// Czech letters, German umlauts, signs and box-drawing characters.
const CpCase kCases[] = {
    {852, 0xFD, u'ř'}, {852, 0xFC, u'Ř'}, {852, 0xA7, u'ž'}, {852, 0xA6, u'Ž'}, {852, 0x9C, u'ť'},
    {852, 0x9B, u'Ť'}, {852, 0x9F, u'č'}, {852, 0xAC, u'Č'}, {852, 0xE7, u'š'}, {852, 0xE6, u'Š'},
    {852, 0xEC, u'ý'}, {852, 0xED, u'Ý'}, {852, 0x85, u'ů'}, {852, 0xDE, u'Ů'}, {852, 0xD8, u'ě'},
    {852, 0xB7, u'Ě'}, {852, 0xD4, u'ď'}, {852, 0xD2, u'Ď'}, {852, 0xE5, u'ň'}, {852, 0xD5, u'Ň'},
    {852, 0xA0, u'á'}, {852, 0xB5, u'Á'}, {852, 0x82, u'é'}, {852, 0x90, u'É'}, {852, 0xA1, u'í'},
    {852, 0xD6, u'Í'}, {852, 0xA2, u'ó'}, {852, 0xE0, u'Ó'}, {852, 0xA3, u'ú'}, {852, 0xE9, u'Ú'},
    {852, 0x84, u'ä'}, {852, 0x8E, u'Ä'}, {852, 0x94, u'ö'}, {852, 0x99, u'Ö'}, {852, 0x81, u'ü'},
    {852, 0x9A, u'Ü'}, {852, 0xF8, u'°'}, {852, 0xF5, u'§'}, {852, 0xC4, u'─'}, {852, 0xB3, u'│'},
    {852, 0xDA, u'┌'}, {852, 0xBF, u'┐'}, {852, 0xC0, u'└'}, {852, 0xD9, u'┘'}, {852, 0xC5, u'┼'},
    {852, 0xCD, u'═'}, {852, 0xBA, u'║'}, {852, 0xC9, u'╔'}, {852, 0xBC, u'╝'}, {852, 0xB0, u'░'},
    {852, 0xDB, u'█'}, {852, 0xFF, u'\u00A0'},
    {437, 0x81, u'ü'}, {437, 0x84, u'ä'}, {437, 0x9A, u'Ü'}, {437, 0xE1, u'ß'}, {437, 0xF8, u'°'},
    {437, 0xE3, u'π'}, {437, 0x9C, u'£'}, {437, 0xC4, u'─'}, {437, 0xDA, u'┌'}, {437, 0xC9, u'╔'},
    {437, 0xCE, u'╬'}, {437, 0xB1, u'▒'}, {437, 0xFB, u'√'},
    {1250, 0xF8, u'ř'}, {1250, 0xD8, u'Ř'}, {1250, 0x9E, u'ž'}, {1250, 0x8E, u'Ž'}, {1250, 0x9D, u'ť'},
    {1250, 0x8D, u'Ť'}, {1250, 0xE8, u'č'}, {1250, 0xC8, u'Č'}, {1250, 0x9A, u'š'}, {1250, 0x8A, u'Š'},
    {1250, 0xFD, u'ý'}, {1250, 0xF9, u'ů'}, {1250, 0xD9, u'Ů'}, {1250, 0xEC, u'ě'}, {1250, 0xCC, u'Ě'},
    {1250, 0xEF, u'ď'}, {1250, 0xF2, u'ň'}, {1250, 0xE1, u'á'}, {1250, 0xED, u'í'}, {1250, 0xE9, u'é'},
    {1250, 0xFA, u'ú'}, {1250, 0xE4, u'ä'}, {1250, 0x80, u'€'}, {1250, 0x84, u'„'}, {1250, 0x93, u'“'},
    {1250, 0x81, u'\u0081'},
    {1252, 0x80, u'€'}, {1252, 0xE4, u'ä'}, {1252, 0xDF, u'ß'}, {1252, 0x8A, u'Š'}, {1252, 0x9F, u'Ÿ'},
    {1252, 0xE9, u'é'}, {1252, 0x96, u'–'},
};

TEST(PlatCodePage, KnownCharactersBothWays) {
  for (const CpCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "cp " << c.cp << " byte " << int(c.byte));
    EXPECT_EQ(ByteToUnicode(c.cp, c.byte), c.unicode);
    // Zero is no byte of the table, so a conversion that leaves b unwritten fails the comparison
    // below.
    unsigned char b = 0;
    EXPECT_TRUE(UnicodeToByte(c.cp, c.unicode, &b));
    EXPECT_EQ(b, c.byte);
  }
}

TEST(PlatCodePage, EveryByteRoundTripsThroughUtf8AndUtf16) {
  for (int cp : {437, 852, 1250, 1252}) {
    std::string all;
    // The text holds the zero byte too, so the conversions must go by its length and not stop at a
    // terminator.
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    bool lossy = false;
    EXPECT_EQ(Utf8ToSingleByte(cp, SingleByteToUtf8(cp, all), &lossy), all) << cp;
    EXPECT_FALSE(lossy) << cp;
    EXPECT_EQ(Utf16ToSingleByte(cp, SingleByteToUtf16(cp, all)), all) << cp;
  }
}

TEST(PlatCodePage, ControlCodesStayControlCodes) {
  EXPECT_EQ(ByteToUnicode(437, 0x01), u'\u0001');
  EXPECT_EQ(ByteToUnicode(852, 0x7F), u'\u007F');
  EXPECT_EQ(ByteToUnicode(852, 'A'), u'A');
}

TEST(PlatCodePage, OemAndAnsiConversions) {
  // The expectations below hold only for this pair of pages, so the test stops here when another
  // pair is set.
  ASSERT_EQ(OemCodePage(), 852);
  ASSERT_EQ(AnsiCodePage(), 1250);
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy ŘÍŠŽŤČÝŮÚĚĎÁÉÓŇ";
  std::string oem = Utf8ToOem(czech), ansi = Utf8ToAnsi(czech);
  // Were both texts equal, the OEM and ANSI comparisons below would pass even if nothing were
  // converted.
  EXPECT_NE(oem, ansi);
  EXPECT_EQ(OemToChar(oem), ansi);
  EXPECT_EQ(CharToOem(ansi), oem);
  EXPECT_EQ(OemToUtf8(oem), czech);
  EXPECT_EQ(AnsiToUtf8(ansi), czech);

  std::string buf = oem;
  // Source and target are the same buffer: one byte becomes one byte, so converting in place must
  // work.
  OemToCharBuff(buf.data(), buf.data(), buf.size());
  EXPECT_EQ(buf, ansi);
  CharToOemBuff(buf.data(), buf.data(), buf.size());
  EXPECT_EQ(buf, oem);
}

TEST(PlatCodePage, MissingCharactersTakeBestFitOrDefault) {
  bool lossy = false;
  // Page 437 has neither Ř nor č, so their base letters stand in, and that already counts as
  // lossy.
  EXPECT_EQ(Utf8ToSingleByte(437, "Řeč", &lossy), "Rec");
  EXPECT_TRUE(lossy);
  // OEM box drawing into ANSI: lines and corners.
  EXPECT_EQ(Utf8ToSingleByte(1250, "┌─┐│╔═╗"), "+-+|+-+");
  // Cleared so that the check below proves the next call set it, not the one before.
  lossy = false;
  // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
  // the \x83 escape.
  EXPECT_EQ(Utf8ToAnsi("a\xE2\x98\x83" "b", &lossy), "a?b");  // snowman
  EXPECT_TRUE(lossy);
  unsigned char b;
  EXPECT_FALSE(UnicodeToByte(852, U'\u2603', &b));
  // Even a failed conversion stores the default character, so b is defined after a false result.
  EXPECT_EQ(b, '?');
}

TEST(PlatCodePage, CurrentPagesAreSettings) {
  // An unsupported page is refused and leaves the current one in force.
  EXPECT_FALSE(SetOemCodePage(866));
  EXPECT_EQ(OemCodePage(), 852);
  ASSERT_TRUE(SetOemCodePage(437));
  EXPECT_EQ(OemToUtf8("\x81"), "ü");
  ASSERT_TRUE(SetAnsiCodePage(1252));
  EXPECT_EQ(OemToChar("\x81\x84"), "\xFC\xE4");
  SetOemCodePage(852);
  SetAnsiCodePage(1250);
  EXPECT_EQ(OemToUtf8("\x9F"), "č");
}

TEST(PlatCodePage, LetterCase) {
  EXPECT_EQ(CharUpper(1250, 0xF8), 0xD8);  // ř -> Ř
  EXPECT_EQ(CharLower(1250, 0x8A), 0x9A);  // Š -> š
  EXPECT_EQ(CharUpper(852, 0xFD), 0xFC);   // ř -> Ř
  EXPECT_EQ(CharUpper(852, 0x84), 0x8E);   // ä -> Ä
  // The distance between cases varies in page 852: 0x85 goes to 0xDE, yet 0x84 goes to 0x8E, so no
  // fixed offset would do.
  EXPECT_EQ(CharUpper(852, 0x85), 0xDE);   // ů -> Ů
  EXPECT_EQ(CharUpper(1250, '1'), '1');
  EXPECT_EQ(CharUpper(1250, 0xDF), 0xDF);  // ß has no capital here
  EXPECT_TRUE(AnsiSameText(Utf8ToAnsi("ŘEDITEL"), Utf8ToAnsi("ředitel")));
  EXPECT_FALSE(AnsiSameText("abc", "abd"));
  // By plain byte values "abc" would sort after "ABD", since a is 0x61 and A is 0x41; without
  // case, c comes before D.
  EXPECT_LT(AnsiCompareText("abc", "ABD"), 0);
  EXPECT_EQ(AnsiUpper("velmar32.ini"), "VELMAR32.INI");
}

TEST(PlatCodePage, Utf8AndUtf16) {
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("ž€\xF0\x9F\x98\x80")), "ž€\xF0\x9F\x98\x80");
  // A character beyond U+FFFF takes two UTF-16 units, a surrogate pair.
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80").size(), 2u);
  EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");         // cut sequence
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");  // lone surrogate
}

}  // namespace
