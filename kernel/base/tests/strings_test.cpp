// Short strings, number texts and the dynamic-string helpers.

#include "kernel/base/strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/text/codepage.h"

namespace {

// Pins down the exact results of the string and number helpers, mostly through tables of inputs
// with the expected text, value or return code. S builds the Str255 operands. The short-string
// helpers count positions from 1 and often take the destination's capacity as an argument, so
// small ShortStr types are used to reach that limit. The number tests go both ways, from value to
// text and back. The DynStrings tests cover the helpers on std::string, including the code page
// conversions.
Str255 S(std::string_view t) { return Str255(t); }

// ---- Character helpers and simple operations -------------------------------

TEST(StrChars, CaseAndDigitsTouchOnlyAsciiLetters) {
  EXPECT_TRUE(IsDigit('0'));
  EXPECT_TRUE(IsDigit('9'));
  EXPECT_FALSE(IsDigit('a'));
  EXPECT_EQ(UpChar('a'), 'A');
  EXPECT_EQ(UpChar('z'), 'Z');
  // "{" follows "z" and "@" comes just before "A" in ASCII, so these two catch a range that is one
  // character too wide.
  EXPECT_EQ(UpChar('{'), '{');
  EXPECT_EQ(UpChar(0xE4), 0xE4);
  EXPECT_EQ(LowChar('A'), 'a');
  EXPECT_EQ(LowChar('@'), '@');
  Str255 s = S("Ab1z");
  StrCase(s, true);
  EXPECT_EQ(s, "AB1Z");
  StrCase(s, false);
  EXPECT_EQ(s, "ab1z");
  // These are ä, ö and ü in the OEM code page. StrUpperOem maps them to their capitals and raises
  // plain ASCII letters too, whereas UpChar leaves bytes above 127 alone.
  Str255 oem = S("\x84\x94\x81x");
  StrUpperOem(oem);
  EXPECT_EQ(oem, "\x8E\x99\x9AX");
}

TEST(StrOps, SubStrLimits) {
  struct Case {
    int start, count;
    const char* want;
  } cases[] = {{2, 10, "BC"}, {0, 2, ""}, {4, 1, ""}, {1, 3, "ABC"}, {3, 1, "C"}, {2, 0, ""}, {2, -1, ""}};
  for (const auto& c : cases) {
    // The old content shows that an empty result really overwrites the destination.
    Str255 d = S("junk");
    // A count past the end is cut: from 2, ten characters of "ABC" give "BC". A start outside 1..3
    // or a count below 1 gives an empty text, not an error.
    SubStr(S("ABC"), c.start, c.count, d, 255);
    EXPECT_EQ(d, c.want) << c.start << "," << c.count;
  }
  ShortStr<2> small;
  SubStr(S("ABCDEF"), 2, 4, small, 2);
  EXPECT_EQ(small.view(), "BC");
}

TEST(StrOps, PadAndLength) {
  Str255 s = S("ABCDE");
  // The arguments are capacity, wanted length and fill character. The text is cut as well as
  // filled, so "ABCDE" at length 3 becomes "ABC".
  PadStr(s, 255, 3, ' ');
  EXPECT_EQ(s, "ABC");
  s = "A";
  PadStr(s, 255, 3, '_');
  EXPECT_EQ(s, "A__");
  ShortStr<4> c = std::string_view("A");
  // The wanted length 10 is limited by the capacity 4, which leaves room for three dots.
  PadStr(c, 4, 10, '.');
  EXPECT_EQ(c.view(), "A...");
  s = "ABCDEF";
  SetStrLen(s, 255, 2);
  EXPECT_EQ(s, "AB");
  SetStrLen(s, 255, 5);  // characters are kept beyond the length
  EXPECT_EQ(s, "ABCDE");
  SetStrLen(s, 255, 1000);
  EXPECT_EQ(s.len(), 255);
  SetStrLen(c, 4, 200);
  EXPECT_EQ(c.len(), 4);
}

TEST(StrOps, FieldsAndCTexts) {
  const char field[8] = {'N', 'A', 'M', 'E', ' ', ' ', ' ', ' '};
  Str255 s = S("old");
  // A field length of 0 leaves the destination as it was instead of emptying it.
  CharsToStr(field, s, 255, 0);
  EXPECT_EQ(s, "old");
  // The blanks that fill up the field are dropped, so eight bytes give four characters.
  CharsToStr(field, s, 255, 8);
  EXPECT_EQ(s, "NAME");
  ShortStr<2> c;
  CharsToStr(field, c, 2, 8);
  EXPECT_EQ(c.view(), "NA");

  char out[6];
  // Five bytes are written to a six-byte buffer; the last "x" shows that nothing goes past the
  // field and that no terminator is added.
  std::memset(out, 'x', sizeof out);
  StrToChars(S("AB"), out, 5);
  EXPECT_EQ(std::string(out, 6), "AB   x");
  StrToChars(S("ABCDEFG"), out, 5);
  EXPECT_EQ(std::string(out, 6), "ABCDEx");

  // The limit given to StrToCStr counts characters only, so a limit of 3 needs four bytes with the
  // terminator.
  char z[4];
  StrToCStr(S("ABCDE"), z, 3);
  EXPECT_STREQ(z, "ABC");
  StrToCStr(S("A"), z, 3);
  EXPECT_STREQ(z, "A");

  PCharToShortStr("hello", c, 2);
  EXPECT_EQ(c.view(), "he");
  PCharToShortStr("", s, 255);
  EXPECT_EQ(s, "");
}

TEST(StrOps, AppendAssignConcatCutAtCapacity) {
  ShortStr<5> s = std::string_view("ab");
  StrAppend(s, 5, S("cdefg"));
  EXPECT_EQ(s.view(), "abcde");
  StrAppend(s, 5, S("x"));
  EXPECT_EQ(s.view(), "abcde");
  Str255 l = S(std::string(250, 'a'));
  // Of the 300 characters only five still fit after the 250, so position 255 holds a "b".
  StrAppendLong(l, 255, std::string(300, 'b'));
  EXPECT_EQ(l.len(), 255);
  EXPECT_EQ(l[255], 'b');

  ShortStr<3> d;
  // StrSetMax takes the destination first, StrAssign below takes the source first; both cut at the
  // capacity.
  StrSetMax(d, 3, S("12345"));
  EXPECT_EQ(d.view(), "123");
  StrAssign(S("xy"), d, 3);
  EXPECT_EQ(d.view(), "xy");

  Str255 c;
  StrConcat(S(std::string(200, 'a')), S(std::string(100, 'b')), c);
  // 200 and 100 characters would make 300, so the second text is cut after 55 and begins at
  // position 201.
  EXPECT_EQ(c.len(), 255);
  EXPECT_EQ(c[201], 'b');
  Str255 a = S("ab");
  StrConcat(a, a, a);  // destination may be a source
  EXPECT_EQ(a, "abab");
}

TEST(StrOps, InsertLimits) {
  Str255 s = S(std::string(56, 'x'));
  // An insertion that does not fit is refused as a whole, unlike StrAppend, which cuts. Here 56 +
  // 200 = 256 is one too many; with 55 the result is exactly 255.
  StrInsert(s, 1, S(std::string(200, 'y')));
  EXPECT_EQ(s.len(), 56);  // 256 characters would not fit
  s = std::string(55, 'x');
  StrInsert(s, 1, S(std::string(200, 'y')));
  EXPECT_EQ(s.len(), 255);
  EXPECT_EQ(s[200], 'y');
  EXPECT_EQ(s[201], 'x');

  s = "ACD";
  StrInsert(s, 2, S("B"));
  EXPECT_EQ(s, "ABCD");
  StrInsert(s, 5, S("E"));  // length + 1 appends
  EXPECT_EQ(s, "ABCDE");
  StrInsert(s, 7, S("Z"));  // outside 1..length + 1
  StrInsert(s, 0, S("Z"));
  StrInsert(s, 2, S(""));
  EXPECT_EQ(s, "ABCDE");
  ShortStr<6> c = std::string_view("ABCDE");
  StrInsert(c, 1, S("12"), 6);  // would exceed the capacity
  EXPECT_EQ(c.view(), "ABCDE");
}

TEST(StrOps, ReplaceFirstPosFromTrim) {
  Str255 s = S("a-b-c");
  StrReplaceFirst(s, S("-"), S("+="));
  EXPECT_EQ(s, "a+=b-c");
  // An empty search text and one that does not occur both leave the string unchanged.
  StrReplaceFirst(s, S(""), S("X"));
  StrReplaceFirst(s, S("?"), S("X"));
  EXPECT_EQ(s, "a+=b-c");

  EXPECT_EQ(PosFrom(S("ab"), S("xabyab"), 1), 2);
  // The result counts from the beginning of the text, not from the start position: the search
  // begins at 3 and reports 5.
  EXPECT_EQ(PosFrom(S("ab"), S("xabyab"), 3), 5);
  EXPECT_EQ(PosFrom(S("ab"), S("xabyab"), 6), 0);
  EXPECT_EQ(PosFrom(S("q"), S("xabyab"), 1), 0);

  s = "AB  ";
  TrimTrailingBlanks(s);
  EXPECT_EQ(s, "AB");
  s = "   ";
  TrimTrailingBlanks(s);
  EXPECT_EQ(s, "");
}

TEST(StrOps, TrailingNumber) {
  // The plain form keeps the width and loses the carry, the growing form inserts it. For "Z999"
  // the digits turn to "000" with a carry left over, giving "Z000" or "Z1000". Without trailing
  // digits only the growing form adds a "1", and an empty text stays empty in both.
  struct Case {
    const char* in;
    const char* plain;
    const char* grow;
  } cases[] = {
      {"A9", "A0", "A10"},     {"99", "00", "100"},     {"B19", "B20", "B20"},
      {"Z099", "Z100", "Z100"}, {"Z999", "Z000", "Z1000"}, {"AB", "AB", "AB1"},
      {"", "", ""},             {"7", "8", "8"},
  };
  for (const auto& c : cases) {
    Str255 a = S(c.in), b = S(c.in);
    IncTrailingNumber(a);
    IncTrailingNumberGrow(b);
    EXPECT_EQ(a, c.plain) << c.in;
    EXPECT_EQ(b, c.grow) << c.in;
  }
  ShortStr<2> full = std::string_view("99");
  IncTrailingNumberGrow(full, 2);  // no room for the carry: nothing written outside
  EXPECT_EQ(full.view(), "00");
}

TEST(StrOps, WildMatch) {
  // The result is the position of the match, or 0. Without a closing star the pattern must reach
  // the end of the text, so "AB?" fails on "ABCD". With a leading star the position is that of the
  // first character after it: "*B?D*" on "ABXBCD" fails at 2, tries again and gives 4. Patterns
  // without any literal character, such as "*" or "*?*", give 0.
  struct Case {
    const char* pattern;
    const char* text;
    int start;
    int want;
  } cases[] = {
      {"AB?", "ABCD", 1, 0},   {"AB?D", "ABCD", 1, 1}, {"AB*XY", "ABCD", 1, 1}, {"*CD", "ABCD", 1, 3},
      {"*BC*", "ABCD", 1, 2},  {"*", "ABCD", 1, 0},    {"AB?", "ABC", 1, 1},    {"*?*", "ABCD", 1, 0},
      {"CD", "ABCD", 3, 3},    {"cd", "ABCD", 3, 0},   {"*CD", "ABCD", 4, 0},   {"*?D", "ABCD", 1, 3},
      {"*?C*", "ABCD", 1, 2},  {"*C*", "ABCABC", 4, 6}, {"*B?D*", "ABXBCD", 1, 4}, {"*X*", "ABCD", 1, 0},
      {"", "", 1, 1},          {"A", "", 1, 0},        {"*D", "", 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildMatch(S(c.pattern), S(c.text), c.start), c.want) << c.pattern << " on " << c.text;
}

// ---- Integers ----------------------------------------------------------------

TEST(NumberTexts, IntegersToText) {
  // INT32_MIN is in the table because its positive counterpart does not fit in 32 bits, so simply
  // negating it first would overflow.
  struct Case {
    int32_t v;
    const char* want;
  } cases[] = {{0, "0"}, {7, "7"}, {-12, "-12"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const auto& c : cases) {
    Str255 s;
    LongIntToStr(c.v, s);
    EXPECT_EQ(s, c.want);
  }
  Str255 s;
  ShortToStr(-32768, s);
  EXPECT_EQ(s, "-32768");
  ShortStr<3> small;
  // A number that is too long loses its last digits, so the text then shows another value.
  LongIntToStr(123456, small, 3);
  EXPECT_EQ(small.view(), "123");
}

TEST(NumberTexts, TextToIntegers) {
  // "#" introduces hexadecimal, "%" octal and "b" binary: "#1F" is 16 + 15 = 31 and "%17" is 8 + 7
  // = 15. Hexadecimal letters must be capitals. A sign alone counts as 0 without an error, but an
  // empty or blank text is an error.
  struct Case {
    const char* text;
    int result;
    int32_t value;
  } cases[] = {
      {"#1F", 0, 31},   {"%17", 0, 15},    {"b101", 0, 5},     {" - 12", 0, -12}, {"+42", 0, 42},
      {"x42", 0, 42},   {"-", 0, 0},       {"x", 0, 0},        {"#1f", 1, 0},     {"12A", 1, 0},
      {"", 1, 0},       {"   ", 1, 0},     {"%8", 1, 0},       {"b2", 1, 0},      {"#FFFFFFFF", 0, -1},
      {"2147483648", 0, INT32_MIN},  // 32-bit arithmetic without overflow checks
  };
  for (const auto& c : cases) {
    // Starting from 99 shows that a failed conversion stores 0 and does not keep the old value.
    int32_t v = 99;
    EXPECT_EQ(StrToLongInt(S(c.text), v), c.result) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  int16_t w = 0;
  // Only the low 16 bits are kept and no error is reported: 0x12345 becomes 0x2345, and 0xFFFF
  // becomes -1.
  EXPECT_EQ(StrToShort(S("#12345"), w), 0);
  EXPECT_EQ(w, 0x2345);
  EXPECT_EQ(StrToShort(S("#FFFF"), w), 0);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(StrToShort(S("q1"), w), 0);
  EXPECT_EQ(StrToShort(S("1q"), w), 1);
  EXPECT_EQ(w, 0);
}

// ---- Reals -------------------------------------------------------------------

TEST(NumberTexts, RealToStr) {
  // Values from 0.001 to below a million are written plainly, others with an exponent, where the
  // point stays even without decimals ("1.e6"). Magnitudes below 1e-30 count as zero and lose
  // their sign.
  struct Case {
    float x;
    const char* want;
  } cases[] = {
      {0.0f, "0.0"},          {1e-31f, "0.0"},          {-1e-31f, "0.0"},       {-0.25f, "-0.25"},
      {100000.0f, "100000.0"}, {1000000.0f, "1.e6"},     {0.001f, "0.001"},      {0.0001f, "1.e-4"},
      {1.5f, "1.50"},          {2.0f, "2.0"},            {0.05f, "0.05"},        {0.00123f, "0.00123"},
      {12.5f, "12.5"},         {150.0f, "150.0"},        {123456.7f, "123456.7"}, {1234567.0f, "1.234567e6"},
      {0.00015f, "1.5e-4"},    {0.0005f, "5.e-4"},       {0.1f, "0.1"},          {0.5f, "0.5"},
      {1.0f, "1.0"},           {10.0f, "10.0"},          {-3.0f, "-3.0"},        {1e10f, "1.e10"},
      {3.4e38f, "3.4e38"},     {1e-30f, "1.e-30"},       {1.0f / 3.0f, "0.3333333"}, {2.0f / 3.0f, "0.6666667"},
      // Rounding to seven digits reaches the next power of ten: the text
      // shows the value's own magnitude.
      {9.9999999f, "10.0"},    {0.00999999978f, "0.01"}, {99999.996f, "99999.99"}, {0.099999994f, "0.1"},  {0.99999997f, "1.0"},
  };
  for (const auto& c : cases) {
    Str255 s;
    RealToStr(s, c.x);
    EXPECT_EQ(s, c.want) << c.x;
  }
}

TEST(NumberTexts, RealToStrReadsBackWithinSevenDigits) {
  const float values[] = {1.2345678f, 98765.43f, 0.000123456f, 7.77e-12f, 4.5e20f, -66.6f, 1e-29f};
  for (float x : values) {
    Str255 s;
    RealToStr(s, x);
    float back = 0;
    ASSERT_EQ(StrToReal(s, back), 0) << s.str();
    // The tolerance is relative, because seven digits carry the same relative precision at 4.5e20
    // as at 1e-29.
    EXPECT_NEAR(back, x, std::fabs(x) * 1e-6f) << s.str();
  }
}

TEST(NumberTexts, DoubleToStr) {
  // Apart from zero, the exponent form is used for every value here, with one digit before the
  // point and the decimals filled up with zeros. Tiny values become "0.0", as in RealToStr.
  struct Case {
    double x;
    const char* want;
  } cases[] = {
      {0.0, "0.0"},
      {1e-31, "0.0"},
      {1.5, "1.5000000000000000e0"},
      {-2.0, "-2.0000000000000000e0"},
      {12345.0, "1.2345000000000000e4"},
      {0.25, "2.5000000000000000e-1"},
  };
  for (const auto& c : cases) {
    Str255 s;
    DoubleToStr(s, c.x);
    EXPECT_EQ(s, c.want) << c.x;
  }
}

TEST(NumberTexts, DoubleToStrSurvivesTheTextFile) {
  const double values[] = {1.0 / 3.0, 3.141592653589793, 1e-7, 123456789.123, -0.1, 0.01, 1e300, 6.02214076e23};
  for (double x : values) {
    Str255 s;
    DoubleToStr(s, x);
    double back = 0;
    // StrToDouble returns true for an error, so false is the good result here.
    ASSERT_FALSE(StrToDouble(s, back)) << s.str();
    EXPECT_NEAR(back, x, std::fabs(x) * 1e-15) << s.str();
  }
}

TEST(NumberTexts, ParseRealText) {
  // A missing exponent after "E" is accepted, but not after "E+", and a lone point reads as 0.
  // Blanks, a comma and a second point are refused. A value too large for a double is an error,
  // while one too small becomes 0.
  struct Case {
    const char* text;
    int result;
    double value;
  } cases[] = {
      {"-1.5E-2", 0, -0.015}, {"1e3", 0, 1000}, {"1E", 0, 1},       {"5.", 0, 5},     {".", 0, 0},
      {".5", 0, 0.5},         {"+2", 0, 2},     {"1E+2", 0, 100},   {"12.25", 0, 12.25},
      {"1,5", -1, 0},         {"", -1, 0},      {"-", -1, 0},       {"1E+", -1, 0},   {" 1", -1, 0},
      {"1 ", -1, 0},          {"1.2.3", -1, 0}, {"1E2E3", -1, 0},   {"--1", -1, 0},   {"1E400", -1, 0},
      {"+.", 0, 0},           {"1e-400", 0, 0},
  };
  for (const auto& c : cases) {
    double v = 42.0;
    EXPECT_EQ(ParseRealText(S(c.text), v), c.result) << c.text;
    EXPECT_DOUBLE_EQ(v, c.result == 0 ? c.value : 42.0) << c.text;  // written only on success
  }
  float f = 7.0f;
  EXPECT_EQ(StrToReal(S("2.5"), f), 0);
  EXPECT_EQ(f, 2.5f);
  // StrToReal reports 1 for a failure where ParseRealText gives -1, and it also leaves the old
  // value in place.
  EXPECT_EQ(StrToReal(S("abc"), f), 1);
  EXPECT_EQ(StrToReal(S("1E39"), f), 1);  // beyond the 4-byte range
  EXPECT_EQ(f, 2.5f);
  double d = 0;
  EXPECT_FALSE(StrToDouble(S("1E39"), d));
  EXPECT_TRUE(StrToDouble(S("x"), d));
}

TEST(NumberTexts, PlatformConversionAndDefault) {
  // The separator is shared by the whole process, so it is saved here and put back at the end for
  // the tests that follow.
  const char saved = LocaleDecimalSeparator();
  SetLocaleDecimalSeparator('.');
  double v = 0;
  // Surrounding blanks are allowed here, unlike in ParseRealText.
  EXPECT_TRUE(TextToFloat(" 1.5e2 ", v));
  EXPECT_DOUBLE_EQ(v, 150.0);
  EXPECT_FALSE(TextToFloat("1,5", v));
  EXPECT_FALSE(TextToFloat("", v));
  EXPECT_FALSE(TextToFloat("1e", v));
  EXPECT_THROW(StrToFloat("abc"), EConvertError);
  // Reads the comma although the separator is a point; further down the opposite case works as
  // well.
  EXPECT_DOUBLE_EQ(StrToFloatAnySep("1,25"), 1.25);
  EXPECT_FLOAT_EQ(StrToRealDef("2.5", 9.0f), 2.5f);
  EXPECT_FLOAT_EQ(StrToRealDef("2,5", 9.0f), 9.0f);  // no "." to try again with

  SetLocaleDecimalSeparator(',');
  EXPECT_FLOAT_EQ(StrToRealDef("2.5", 9.0f), 2.5f);  // second try with ","
  EXPECT_FLOAT_EQ(StrToRealDef("2,5", 9.0f), 2.5f);
  // Both tries fail, with the point and with the comma, so the default is returned.
  EXPECT_FLOAT_EQ(StrToRealDef("x.y", 9.0f), 9.0f);
  EXPECT_DOUBLE_EQ(StrToFloatAnySep("3.75"), 3.75);
  EXPECT_THROW(StrToFloatAnySep("1.2.3"), EConvertError);
  SetLocaleDecimalSeparator(saved);
}

TEST(NumberTexts, MathWrappers) {
  EXPECT_DOUBLE_EQ(LnDouble(std::exp(2.0)), 2.0);
  EXPECT_DOUBLE_EQ(Log10Double(1000.0), 3.0);
  // Truncation goes toward zero; rounding down would give -3.
  EXPECT_EQ(TruncDouble(-2.7), -2.0);
  EXPECT_EQ(TruncDouble(2.7), 2.0);
  EXPECT_EQ(PowerInt(3, 2.0), 8.0);  // exponent first
  EXPECT_EQ(PowerInt(-2, 2.0), 0.25);
  EXPECT_EQ(PowerInt(0, 0.0), 1.0);
  EXPECT_EQ(PowerInt(5, 0.0), 0.0);
  EXPECT_DOUBLE_EQ(PowerInt(-3, 10.0), 1e-3);
  // Zero to a negative power is a pole, not 0.
  EXPECT_TRUE(std::isinf(PowerInt(-1, 0.0)));
  // An even exponent makes the infinity positive, while an odd one keeps the sign of the zero, so
  // -0.0 gives minus infinity.
  EXPECT_GT(PowerInt(-2, 0.0), 0.0);
  EXPECT_LT(PowerInt(-1, -0.0), 0.0);
}

// ---- Dynamic-string helpers ----------------------------------------------------

TEST(DynStrings, FieldsTrimAndSkip) {
  // Empty fields do not count: neighbouring separators act as one, and those at either end add
  // nothing, which leaves "a" and "b".
  EXPECT_EQ(CountFields(";;a;;b;", ';'), 2);
  EXPECT_EQ(CountFields("", ';'), 0);
  EXPECT_EQ(CountFields(";;;", ';'), 0);
  EXPECT_EQ(CountFields("abc", ';'), 1);
  std::string f;
  ExtractField(";;a;;b;", ';', 2, f);
  EXPECT_EQ(f, "b");
  ExtractField(";;a;;b;", ';', 1, f);
  EXPECT_EQ(f, "a");
  // Fields are numbered from 1; a number past the last one, or 0, gives an empty text.
  ExtractField(";;a;;b;", ';', 3, f);
  EXPECT_EQ(f, "");
  ExtractField("a b", ' ', 0, f);
  EXPECT_EQ(f, "");

  TrimRightCtl("ab \t\r\n", f);
  EXPECT_EQ(f, "ab");
  // With a signed char, 0xE1 is negative, so a plain comparison with the blank would trim this
  // letter too.
  TrimRightCtl(std::string("a\xE1 ", 3), f);
  EXPECT_EQ(f, "a\xE1");

  EXPECT_EQ(PosAfterSkip("b", "abcabc", 0), 2);
  EXPECT_EQ(PosAfterSkip("b", "abcabc", 2), 3);  // counted in the remainder "cabc"
  EXPECT_EQ(PosAfterSkip("b", "abcabc", 6), 0);
  EXPECT_EQ(PosAfterSkip("", "abc", 0), 0);
}

TEST(DynStrings, OemAnsi) {
  EXPECT_TRUE(HasAnsiUmlaut("Gr\xFC\xDF"));
  EXPECT_FALSE(HasAnsiUmlaut("plain"));
  std::string out = "x";
  OemToAnsiStr("", out);
  EXPECT_EQ(out, "");
  const std::string oem = "\x84z";  // OEM a umlaut
  OemToAnsiStr(oem, out);
  EXPECT_EQ(out, plat::OemToChar(oem));
  // Without the cast, a signed char would compare as a negative number and not as 0xE4.
  EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xE4);
  std::string back;
  AnsiToOemStr(out, back);
  EXPECT_EQ(back, oem);
  AnsiToOemStr("abc", back);
  EXPECT_EQ(back, "abc");
}

// Czech capitals whose OEM bytes are German umlauts in ANSI ("Ř" is 0xFC, "Í"
// 0xD6), and lower-case letters that are no umlaut at all, convert both ways.
TEST(DynStrings, CzechTextConvertsBothWays) {
  for (const char* utf8 : {"ŘÍJEN", "Příliš žluťoučký kůň úpěl ďábelské ódy"}) {
    // The expected texts come from the platform's own converters, so both helpers are held to the
    // same result in each direction.
    const std::string ansi = plat::Utf8ToAnsi(utf8);
    const std::string oem = plat::CharToOem(ansi);
    std::string got;
    OemToAnsiStr(oem, got);
    EXPECT_EQ(got, ansi) << utf8;
    AnsiToOemStr(ansi, got);
    EXPECT_EQ(got, oem) << utf8;
  }
}

TEST(DynStrings, ResourceStrings) {
  // The letter d is written as \x64 because it is also a hexadecimal digit: directly after \xA1 it
  // would be read as part of that escape. The table is static and so lasts until the program ends.
  static const TResourceString table[] = {{64915, "\xC5\xBD\xC3\xA1\x64n\xC3\xBD set"},  // "Žádný set"
                                          {64999, "plain"}};
  RegisterResourceStrings(table, 2);
  std::string s = "x";
  GetResourceString(64999, s);
  EXPECT_EQ(s, "plain");
  GetResourceString(64915, s);
  EXPECT_EQ(s, plat::Utf8ToAnsi("\xC5\xBD\xC3\xA1\x64n\xC3\xBD set"));
  // The three accented letters take two bytes each in UTF-8 but one in ANSI, so 12 bytes become 9.
  EXPECT_EQ(s.size(), 9u);
  // An unknown number empties the string, so no earlier text is left in it.
  GetResourceString(12345, s);
  EXPECT_EQ(s, "");
}

}  // namespace
