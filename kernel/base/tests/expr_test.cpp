// Numeric expressions and the value table.
#include "kernel/base/expr.h"

#include <cmath>
#include <numbers>

#include "kernel/base/measures.h"
#include "kernel/base/tests/measures_env.h"

namespace {


// Feeds texts to the evaluator and compares the error code, the value, the isExpr flag and the
// text it leaves behind. Eval presets value to -99 and isExpr to false, so a result that was never
// written shows up, and keeps the edited text in after. The value table is made once the measures
// environment stands and is freed before that environment is torn down. The case tables run many
// texts through one table, so values set by one evaluation remain for the next.
class Expr : public MeasuresEnv {
 protected:
  void SetUp() override {
    MeasuresEnv::SetUp();
    ASSERT_TRUE(ExprValuesInit());
  }
  void TearDown() override {
    ExprValuesFree();
    MeasuresEnv::TearDown();
  }
  // Evaluates text; returns the error, the value and isExpr in the out fields.
  int16_t Eval(const std::string& text, int16_t angleFormat = 0) {
    Str255 t(text);
    value = -99;
    isExpr = false;
    int16_t e = EvalExpr(t, angleFormat, value, isExpr);
    after = t.str();
    return e;
  }
  double value = 0;
  bool isExpr = false;
  std::string after;
};

struct ExprCase {
  const char* text;
  double value;
  bool isExpr;
};

TEST_F(Expr, OperatorsAndNumbers) {
  // Operators of equal rank work from the left, powers too: 7-2-1 is 4, and 2^3^2 is 8^2 = 64, not
  // 2^9 = 512. A colon divides. A plain number, even a signed one, leaves isExpr false. 1E99 is
  // held at 1e20, and a second point is skipped, so 1.23.4 reads as 1.234.
  const ExprCase cases[] = {
      {"=2*3", 6, true},         {"2*3", 6, true},         {"2.5", 2.5, false},
      {"-2.5", -2.5, false},     {"?1+2", 3, true},        {"7-2-1", 4, true},
      {"8/2/2", 2, true},        {"9:3", 3, true},         {"2+3*4", 14, true},
      {"(2+3)*4", 20, true},     {"-(2+3)", -5, true},     {"2^3^2", 64, true},
      {"2^0.5", std::sqrt(2.0), true}, {"0^2", 0, true},   {"1.5E3", 1500, false},
      {"2e-2", 0.02, false},     {"1E99", 1e20, false},    {"1.23.4", 1.234, false},
      {".5", 0.5, false},        {"=(1.25+0.8)/2", 1.025, true}, {" 4 ", 4, false},
  };
  for (const ExprCase& c : cases) {
    EXPECT_EQ(Eval(c.text), 0) << c.text;
    // The tolerance grows with the expected value but does not fall below 1e-9, which keeps the
    // comparison usable for 0 and for 1e20.
    EXPECT_NEAR(value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value))) << c.text;
    EXPECT_EQ(isExpr, c.isExpr) << c.text;
  }
  // A leading "?" or "=" stays blank after a good evaluation.
  Eval("=2*3");
  EXPECT_EQ(after, " 2*3");
}

TEST_F(Expr, Functions) {
  G().UnitFormat = 3;  // display unit: metres
  // Lengths are stored in internal units and come back in the display unit, so 2000 mm reads as 2
  // through BX.
  KernelGlobals->StoredPoint[0] = float(2000 / double(kMmPerUnit));
  KernelGlobals->CurHite = float(2500 / double(kMmPerUnit));
  ExprSetSysValue(7, 1000 / double(kMmPerUnit));
  // An area has to be divided by the unit length twice: 4e6 square millimetres read as 4 through
  // PLOCHA.
  ExprSetSysValue(6, 4e6 / (double(kMmPerUnit) * kMmPerUnit));
  ExprSetSysValue(1, 3000 / double(kMmPerUnit));
  // INT cuts toward zero, so -2.7 gives -2, and LOG is to base 10 while LN is natural. ATN takes
  // the vertical part first. Its results do not share one range: (-1, 0) gives 3*pi/2, but (-1,
  // -1) gives -3*pi/4.
  const ExprCase cases[] = {
      {"ABS(-3)", 3, true},         {"abs(-3)", 3, true},      {"SIN(PI/2)", 1, true},
      {"COS(0)", 1, true},          {"TAN(PI/4)", 1, true},    {"LN(EXP(2))", 2, true},
      {"SQR(3)", 9, true},          {"SQRT(16)", 4, true},     {"PI", std::numbers::pi, true},
      {"INT(-2.7)", -2, true},      {"FRAC(2.75)", 0.75, true}, {"LOG(1000)", 3, true},
      {"ATN(1, 1)", std::numbers::pi / 4, true}, {"ATN(1, 0)", std::numbers::pi / 2, true}, {"ATN(-1, 0)", 3 * std::numbers::pi / 2, true},
      {"ATN(0, -1)", std::numbers::pi, true},    {"ATN(-1, -1)", -3 * std::numbers::pi / 4, true},
      {"BX", 2, true},              {"VYSKA", 2.5, true},      {"DELKA", 1, true},
      {"PLOCHA", 4, true},          {"SA", 3, true},           {"BY+ZAKLAD", 0, true},
      {"-SQR(2)", -4, true},
  };
  for (const ExprCase& c : cases) {
    EXPECT_EQ(Eval(c.text), 0) << c.text;
    // The looser tolerance allows for lengths that went through a float on their way in.
    EXPECT_NEAR(value, c.value, 1e-5) << c.text;
    EXPECT_EQ(isExpr, c.isExpr) << c.text;
  }
}

struct ErrCase {
  const char* text;
  int16_t error;
  int message;
  const char* marked;  // the text after the evaluation
};

TEST_F(Expr, ErrorsAreReportedAndMarked) {
  // The "$" marks where reading stopped, which may be inside the text, as in "=FOO$(1)". It
  // appears once the text counts as an expression: "1/0" is marked because of its operator, "2 3"
  // is not. TAN needs its own angle check, since the cosine of PI/2 in a double is tiny but not 0
  // and the division would succeed.
  const ErrCase cases[] = {
      {"=1/0", kExprDivZero, 2154, "=1/0$"},
      {"1/0", kExprDivZero, 2154, "1/0$"},
      {"=(-8)^(1/3)", kExprNegBase, 2152, "=(-8)^(1/3)$"},
      {"=0^-1", kExprDivZero, 2154, "=0^-1$"},  // 0 to a negative power
      {"=V20", kExprUnexpected, 2166, "=V20$"},
      {"?2 3", kExprUnexpected, 2166, "?2 3$"},
      {"2 3", kExprUnexpected, 2166, "2 3"},   // no expression: no mark
      {"=SIN 1", kExprParenOpen, 2147, "=SIN 1$"},
      {"=(1+2", kExprParenClose, 2148, "=(1+2$"},
      {"=ABS(1", kExprParenClose, 2148, "=ABS(1$"},
      {"=ATN(0, 0)", kExprAngle, 2149, "=ATN(0, 0)$"},
      {"=TAN(PI/2)", kExprAngle, 2149, "=TAN(PI/2)$"},
      {"=TAN(3*PI/2)", kExprAngle, 2149, "=TAN(3*PI/2)$"},
      {"=LN(0)", kExprLog, 2150, "=LN(0)$"},
      {"=LOG(-1)", kExprLog, 2150, "=LOG(-1)$"},
      {"=SQRT(-1)", kExprSqrt, 2151, "=SQRT(-1)$"},
      {"=ATN(1 1)", kExprComma, 2153, "=ATN(1 1$)"},
      {"=FOO(1)", kExprUnexpected, 2166, "=FOO$(1)"},
      {"=2#", kExprUnexpected, 2166, "=2#$"},
  };
  for (const ErrCase& c : cases) {
    // Messages pile up in the host, so they are cleared to let the count below speak for this case
    // alone.
    host.infos.clear();
    EXPECT_EQ(Eval(c.text), c.error) << c.text;
    EXPECT_EQ(value, 0) << c.text;
    EXPECT_EQ(after, c.marked) << c.text;
    ASSERT_EQ(host.infos.size(), 1u) << c.text << ": one error, one message";
    EXPECT_EQ(host.infos[0], MsgText(c.message)) << c.text;
  }
}

TEST_F(Expr, ValueTable) {
  EXPECT_EQ(Eval("V1=3"), 0);
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(isExpr);
  EXPECT_EQ(ExprGetValue(1), 3.0f);
  EXPECT_EQ(Eval("V1*2"), 0);
  EXPECT_EQ(value, 6);
  // The sign belongs to the target: the result is 3, but V1 receives -3. That is why V1+1 then
  // stores -2 in V19.
  EXPECT_EQ(Eval("-V1=3"), 0);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(ExprGetValue(1), -3.0f);
  EXPECT_EQ(Eval("V19=V1+1"), 0);
  EXPECT_EQ(ExprGetValue(19), -2.0f);
  // Direct access: clamped, other numbers ignored.
  ExprSetValue(2, 3e38f);
  EXPECT_FLOAT_EQ(ExprGetValue(2), 1.7014e38f);
  ExprSetValue(20, 5);
  ExprSetValue(-1, 5);
  EXPECT_EQ(ExprGetValue(20), 0);
  EXPECT_EQ(ExprGetValue(-1), 0);
  ExprSetSysValue(7, 12.5);
  EXPECT_EQ(ExprGetSysValue(7), 12.5);
  // System value n lies at index 19 + n, behind the user values, so number 7 is at 26.
  EXPECT_EQ(ExprValues[26], 12.5);
  ExprSetSysValue(8, 1);
  // Number 0 would fall on index 19, the place of V19, and must therefore be refused.
  ExprSetSysValue(0, 1);
  EXPECT_EQ(ExprValues[19], -2.0) << "system values never touch user values";
  // Without the table values read 0 and assignments are dropped; a value
  // set directly makes the table, as the program sets values (a room's
  // area for its label's PLOCHA) without making the table first.
  ExprValuesFree();
  EXPECT_EQ(ExprGetValue(1), 0);
  EXPECT_EQ(Eval("V1=4"), 0);
  EXPECT_EQ(value, 4);
  ExprSetSysValue(6, 12690001.0);
  EXPECT_EQ(ExprGetSysValue(6), 12690001.0) << "a room's area set before any table was made";
  ASSERT_TRUE(ExprValuesInit());
  EXPECT_EQ(ExprGetValue(1), 0) << "a new table starts zeroed";
}

TEST_F(Expr, Angles) {
  const double deg = std::numbers::pi / 180;
  // The format decides how a number with D is read. Format 0 takes degrees and minutes, 30 + 30/60
  // = 30.5. Format 1 adds seconds, 10 + 30/60 + 36/3600 = 10.51. Format 2 is decimal degrees, 4 is
  // radians, and 5 has 100 to the right angle. The unknown format 9 gives 0 without an error.
  EXPECT_EQ(Eval("30.30D", 0), 0);
  EXPECT_NEAR(value, 30.5 * deg, 1e-12);
  EXPECT_EQ(Eval("10.30.36d", 1), 0);
  EXPECT_NEAR(value, 10.51 * deg, 1e-12);
  EXPECT_EQ(Eval("30.5D", 2), 0);
  EXPECT_NEAR(value, 30.5 * deg, 1e-12);
  EXPECT_EQ(Eval("1.5D", 4), 0);
  EXPECT_NEAR(value, 1.5, 1e-12);
  EXPECT_EQ(Eval("100D", 5), 0);
  EXPECT_NEAR(value, std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(Eval("100D", 9), 0);
  EXPECT_EQ(value, 0);
  // A second point makes no sense in decimal degrees, so here it is an error, unlike in a plain
  // number.
  EXPECT_EQ(Eval("=10.30.36D", 2), kExprDms);
  EXPECT_EQ(host.infos.back(), MsgText(2168));
  EXPECT_EQ(Eval("=2*30D", 0), 0);
  EXPECT_NEAR(value, 60 * deg, 1e-12);
}

TEST_F(Expr, LengthExpressionsOnlyInMetricFormats) {
  for (int16_t f : {0, 1, 2, 4, 5}) {
    G().UnitFormat = f;
    Str255 t("=2*3");
    double v = 7;
    // The presets are the opposite of what an evaluation would give. The return code is 0 in these
    // formats as well, so a caller has to look at isExpr to learn whether v was set.
    bool isExpr = true;
    EXPECT_EQ(EvalLengthExpr(t, 0, v, isExpr), 0);
    EXPECT_EQ(v, 7) << "format " << f << " leaves the value";
    EXPECT_FALSE(isExpr);
    EXPECT_EQ(t.str(), "=2*3");
  }
  for (int16_t f : {3, 6, 7, 8, 9, 10}) {
    G().UnitFormat = f;
    Str255 t("=2*3");
    double v = 7;
    bool isExpr = false;
    EXPECT_EQ(EvalLengthExpr(t, 0, v, isExpr), 0);
    EXPECT_EQ(v, 6) << "format " << f;
    EXPECT_TRUE(isExpr);
  }
}

TEST_F(Expr, LongWordsAndFunctionListPlaces) {
  // An overlong word has to end in the ordinary error for unexpected text.
  EXPECT_EQ(Eval("=" + std::string(78, 'A')), kExprUnexpected);
  // A name at a place that is no function is not a function word.
  EXPECT_EQ(Eval("=#"), kExprUnexpected);
}

}  // namespace
