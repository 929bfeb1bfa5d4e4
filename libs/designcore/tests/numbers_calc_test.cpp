// Numbers, rounding and the calculator of designcore.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "libs/designcore/include/designcore.h"

namespace {

// The sign of n does not matter for one digit: 1 and -1 both turn 0.35 into 0.4. Ties are judged
// by the decimal value: 1.005 is stored slightly below the half, yet two digits must give 1.01.
TEST(DesignCorePround, HalvesGoAwayFromZeroForEveryDigitsConvention) {
  struct Case {
    double v;
    int32_t n;
    double want;
  } cases[] = {
      {2.5, 0, 3},         {-2.5, 0, -3},        {0.5, 0, 1},       {2.4999, 0, 2},
      {0.25, 1, 0.3},      {-0.25, 1, -0.3},     {0.35, 1, 0.4},    {0.35, -1, 0.4},
      {1.005, -2, 1.01},   {-1.005, -2, -1.01},  {2.675, -2, 2.68}, {1.2345, -2, 1.23},
      {0.0000005, -6, 0.000001}, {-0.0000015, -6, -0.000002}, {1.2345674, -6, 1.234567},
      {9.96, 1, 10},       {0.04, 0, 0},         {123.0, -2, 123},  {1e300, -6, 1e300},
  };
  // Compared exactly, so the result must be the very double that the decimal literal gives.
  for (const Case& c : cases) EXPECT_EQ(pround(c.v, c.n), c.want) << c.v << " n=" << c.n;
}

TEST(DesignCoreNumbers, ConversionsAndAngles) {
  EXPECT_EQ(convert_stol("  42abc"), 42);
  EXPECT_EQ(convert_stol("x"), 0);
  EXPECT_DOUBLE_EQ(convert_stod(" -1.5e2 m"), -150.0);
  char buf[32];
  // The second argument is a minimum width filled with blanks on the left; 0 adds none.
  EXPECT_STREQ(convert_ltos(42, 5, buf), "   42");
  EXPECT_STREQ(convert_ltos(-7, 0, buf), "-7");
  EXPECT_EQ(fsgn(-0.1), -1);
  // Zero counts as positive, so a caller cannot detect it by the sign.
  EXPECT_EQ(fsgn(0), 1);
  EXPECT_EQ(sin_deg(90), 1);
  // Exact on purpose: the plain cosine of a rounded pi/2 leaves about 6e-17, not 0.
  EXPECT_EQ(cos_deg(90), 0);
  EXPECT_EQ(sin_deg(180), 0);
  EXPECT_NEAR(sin_deg(30), 0.5, 1e-15);
  // y comes first; swapped arguments would give -45.
  EXPECT_NEAR(atan2_deg(1, -1), 135, 1e-12);
  EXPECT_NEAR(atan_deg(1), 45, 1e-12);
}

TEST(DesignCoreCalc, ExpressionsWithPointOrComma) {
  calc_init(0);
  struct Case {
    const char* text;
    double want;
  } cases[] = {
      {"1+2*3", 7},     {"(1+2)*3", 9},   {"1,5+2.5", 4}, {"-2^2", -4},   {"2^3^2", 512},
      {"10/4", 2.5},    {" 3 - -1 ", 4},  {"sqrt(16)+abs(-1)", 5},         {"sin(30)*2", 1},
      {"2*pi", 2 * 3.14159265358979323846},
  };
  // Power binds tighter than the leading minus, so -2^2 is -4, and groups from the right: 2^(3^2)
  // = 2^9 = 512.
  for (const Case& c : cases) {
    double v = -1;
    int32_t ok = 0;
    EXPECT_EQ(calc_expression(c.text, &v, &ok), DC_CALC_OK) << c.text;
    EXPECT_EQ(ok, 1) << c.text;
    EXPECT_NEAR(v, c.want, 1e-12) << c.text;
  }
}

// Positions count from 0: "1+*2" reports 2, the star, while "(1+2" reports 4, the end of the text.
TEST(DesignCoreCalc, ErrorsCarryCodeAndPosition) {
  calc_init(0);
  struct Case {
    const char* text;
    int32_t code, pos;
  } cases[] = {
      {"1/0", DC_CALC_DIVISION, 3}, {"(1+2", DC_CALC_PARENTHESIS, 4}, {"1+2)", DC_CALC_PARENTHESIS, 3},
      {"1+*2", DC_CALC_SYNTAX, 2},  {"", DC_CALC_EMPTY, 0},            {"sqrt(-1)", DC_CALC_DOMAIN, 8},
      {"2 x", DC_CALC_SYNTAX, 2},   {"foo(1)", DC_CALC_SYNTAX, 0},
  };
  for (const Case& c : cases) {
    // Starting values differ from the expected outcome, so a flag left unwritten or a result
    // overwritten shows up.
    double v = 99;
    int32_t ok = 1;
    EXPECT_EQ(calc_expression(c.text, &v, &ok), c.code) << c.text;
    EXPECT_EQ(ok, 0) << c.text;
    EXPECT_EQ(v, 99) << c.text << ": the result is left alone";
    int32_t code = -1, pos = -1;
    EXPECT_EQ(calc_error(&code, &pos), c.code);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(pos, c.pos) << c.text;
  }
  // Deep nesting is refused, not a stack overflow.
  std::string deep(100000, '(');
  // The result pointer may be null; failure still arrives through the return value and ok.
  int32_t ok = 1;
  EXPECT_NE(calc_expression(deep.c_str(), nullptr, &ok), DC_CALC_OK);
  EXPECT_EQ(ok, 0);
}

TEST(DesignCoreCalc, DigitsRoundTheResult) {
  calc_init(7);
  double v = 0;
  int32_t ok = 0;
  calc_expression("1/3", &v, &ok);
  EXPECT_EQ(v, 0.3333333);
  // The digits setting lasts across calls, so it is put back to 0, which means no rounding.
  calc_init(0);
  calc_expression("1/3", &v, &ok);
  EXPECT_EQ(v, 1.0 / 3.0);
}

}  // namespace
