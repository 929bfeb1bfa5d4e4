// Numbers as text come out and go in with a '.', in C and under a Czech
// locale alike.
#include "platform/text/numtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <cstdio>
#include <string>

namespace {

// Runs the body under the named LC_NUMERIC and puts the locale back.
class UnderLocale {
 public:
  // If the named locale is not installed, setlocale returns null and changes nothing. Tests
  // therefore have to check ok() first, or they would run under the previous locale unnoticed.
  explicit UnderLocale(const char* name) {
    // The name is copied into a string because the next setlocale call may overwrite the buffer
    // this one returns.
    old_ = std::setlocale(LC_NUMERIC, nullptr);
    ok_ = std::setlocale(LC_NUMERIC, name) != nullptr;
  }
  // The locale belongs to the whole process, so these objects must nest and end in reverse order.
  ~UnderLocale() { std::setlocale(LC_NUMERIC, old_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string old_;
  bool ok_ = false;
};

// The width is a minimum, filled with blanks on the left; 0 asks for none. 1.05 with 4 decimals is
// "1.0500", six characters, so width 7 puts one blank before it.
struct FixedCase {
  double v;
  int decimals, width;
  const char* want;
};

TEST(NumText, WritesWithAPointUnderEveryLocale) {
  const FixedCase cases[] = {
      {595.32, 2, 0, "595.32"}, {0.8, 3, 0, "0.800"},     {1.05, 4, 7, " 1.0500"},
      {-0.5, 1, 0, "-0.5"},     {12.0, 0, 0, "12"},       {3.14159, 3, 8, "   3.142"},
      {1e21, 1, 0, "1000000000000000000000.0"},
  };
  for (const char* loc : {"C", "cs_CZ.UTF-8"}) {
    UnderLocale l(loc);
    ASSERT_TRUE(l.ok()) << loc << " is missing: scripts/deps.sh makes it";
    for (const auto& c : cases) EXPECT_EQ(plat::NumFixed(c.v, c.decimals, c.width), c.want) << loc;
    EXPECT_EQ(plat::NumGeneral(0.25), "0.25") << loc;
    // By default six significant digits are kept, so 1234567 is rounded and goes over to an
    // exponent.
    EXPECT_EQ(plat::NumGeneral(1234567.0), "1.23457e+06") << loc;
    EXPECT_EQ(plat::NumGeneral(2.5, 6, 5), "  2.5") << loc;
    EXPECT_EQ(plat::NumShortest(0.1), "0.1") << loc;
  }
}

// As "%.*e" in the C locale: the dimension texts of huge values, the 3D
// DXF's reals. Compared with printf in C, and the same under cs_CZ.
TEST(NumText, ScientificAsPrintfInC) {
  const struct {
    double v;
    int decimals;
  } cases[] = {{2.604167e9, 6}, {-7.9375e6, 6}, {1.5, 16}, {0.000123456789, 3}, {1e300, 2}, {0.0, 6}};
  for (const auto& c : cases) {
    char want[64];
    {
      // The inner block ends the C locale before the loop below sets its own. The expected text
      // thus always has a point.
      UnderLocale l("C");
      std::snprintf(want, sizeof want, "%.*e", c.decimals, c.v);
    }
    for (const char* loc : {"C", "cs_CZ.UTF-8"}) {
      UnderLocale l(loc);
      ASSERT_TRUE(l.ok()) << loc << " is missing: scripts/deps.sh makes it";
      EXPECT_EQ(plat::NumScientific(c.v, c.decimals), want) << loc;
    }
  }
  EXPECT_EQ(plat::NumScientific(1500), "1.500000e+03");
  EXPECT_EQ(plat::NumScientific(-std::numeric_limits<double>::infinity()), "-inf");
}

TEST(NumText, TheCzechLocaleWouldHaveWrittenAComma) {
  // The fixture of the fault: printf under cs_CZ writes "595,32".
  UnderLocale l("cs_CZ.UTF-8");
  ASSERT_TRUE(l.ok());
  char buf[32];
  // This plain snprintf proves that the Czech locale really writes a comma here. Without that,
  // passing under it would say nothing in the other tests.
  std::snprintf(buf, sizeof buf, "%.2f", 595.32);
  EXPECT_STREQ(buf, "595,32");
  EXPECT_EQ(plat::NumFixed(595.32, 2), "595.32");
}

TEST(NumText, ReadsAPointUnderEveryLocale) {
  // The field used counts the characters read, leading blanks included, so " 0.8" gives 4. It is 0
  // where no number starts, as with two signs or a leading comma.
  struct Case {
    const char* text;
    size_t used;
    double v;
  } cases[] = {
      {"1.25", 4, 1.25}, {" 0.8", 4, 0.8}, {"+3", 2, 3},     {"-0.5x", 4, -0.5},
      {"1e-3", 4, 1e-3}, {"7", 1, 7},      {"\t2.5 m", 4, 2.5},
      {"", 0, 99},       {"abc", 0, 99},   {"+-1", 0, 99},   {",5", 0, 99},
  };
  for (const char* loc : {"C", "cs_CZ.UTF-8"}) {
    UnderLocale l(loc);
    ASSERT_TRUE(l.ok());
    for (const auto& c : cases) {
      // The start value 99 is also what the failing rows expect, which shows that NumParse leaves
      // v alone when it reads nothing.
      double v = 99;
      EXPECT_EQ(plat::NumParse(c.text, v), c.used) << c.text << " " << loc;
      EXPECT_DOUBLE_EQ(v, c.v) << c.text << " " << loc;
    }
    EXPECT_DOUBLE_EQ(plat::NumOr("1.25"), 1.25);
    EXPECT_DOUBLE_EQ(plat::NumOr("x", -1), -1);
    char* end = nullptr;
    const char* t = "0.35 mm";
    EXPECT_DOUBLE_EQ(plat::NumStrtod(t, &end), 0.35);
    // The end pointer stops at the blank before "mm", just past the four characters of "0.35".
    EXPECT_EQ(end, t + 4);
  }
}

TEST(NumText, RoundTripsEveryDouble) {
  for (double v : {0.1, 1.0 / 3, 595.32, -1e-300, 1e300, 123456789.125}) {
    double back = 0;
    const std::string s = plat::NumShortest(v);
    // The whole text must be read back; a parse that stopped early could not count as a round
    // trip.
    ASSERT_EQ(plat::NumParse(s, back), s.size());
    // The comparison is exact on purpose, as EXPECT_DOUBLE_EQ would let a difference in the last
    // bits pass.
    EXPECT_EQ(back, v);
  }
}

}  // namespace

namespace {

TEST(NumText, PrintfInTheCLocaleKeepsTheWrittenFormats) {
  for (const char* loc : {"C", "cs_CZ.UTF-8"}) {
    UnderLocale l(loc);
    ASSERT_TRUE(l.ok());
    EXPECT_EQ(plat::PrintfC(" %7.2f", 3.14159), "    3.14") << loc;
    EXPECT_EQ(plat::PrintfC("%12.8gm", 1.25), "        1.25m") << loc;
    // 0.25 is exact in binary and lies halfway between 0.2 and 0.3, so printf rounds it to the
    // even digit, 0.2.
    EXPECT_EQ(plat::PrintfC("%4d | %-4s | %6.1f |", 7, "ab", 0.25), "   7 | ab   |    0.2 |") << loc;
    EXPECT_EQ(plat::PrintfC("%s", std::string(300, 'x').c_str()).size(), 300u) << loc;
    char buf[8];
    // The result is the length without the closing zero: "595.32" is 6 characters and takes 7 of
    // the 8 bytes.
    EXPECT_EQ(plat::SnprintfC(buf, sizeof buf, "%.2lf", 595.32), 6) << loc;
    EXPECT_STREQ(buf, "595.32") << loc;
  }
  // The process's own locale is as it was.
  UnderLocale l("cs_CZ.UTF-8");
  // The text is not looked at here. The call is made so that the plain snprintf after it can show
  // the comma is still in force.
  plat::PrintfC("%.1f", 1.5);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 1.5);
  EXPECT_STREQ(buf, "1,5");
}

}  // namespace
