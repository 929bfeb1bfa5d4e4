// Measure tags in label texts: expansion with the measured values, the
// clearing and stripping of the value, and the scaling of displayed units.
#include "kernel/base/measuretags.h"

#include "kernel/base/expr.h"
#include "kernel/base/measures.h"
#include "kernel/base/tests/measures_env.h"

namespace {

class MeasureTags : public MeasuresEnv {
 protected:
  void SetUp() override {
    MeasuresEnv::SetUp();
    ASSERT_TRUE(ExprValuesInit());
  }
  void TearDown() override {
    ExprValuesFree();
    MeasuresEnv::TearDown();
  }
  // The expanded text, or "-" and the unchanged text when nothing was expanded.
  std::string Expand(const std::string& text) {
    Str255 in(text), out;
    int16_t r = ExpandDisAreaTag(in, out);
    return (r == 0 ? "" : "-") + out.str();
  }
};

float Mm(double mm) { return float(mm / double(kMmPerUnit)); }

TEST_F(MeasureTags, TagsExpandWithTheMeasuredValues) {
  G().UnitFormat = 3;
  ExprSetSysValue(7, Mm(12345));                                        // length
  ExprSetSysValue(6, double(Mm(1000)) * Mm(1000) * 12.345);             // area
  const std::string m2 = MsgText(1331);
  struct Case {
    bool twoDecimals;
    const char* text;
    std::string expanded;
  } const kCases[] = {
      {false, "L={dis:DELKA|}", "L={dis:DELKA|12.345 m}"},
      {true, "L={dis:DELKA|} m", "L={dis:DELKA|12.35 m} m"},
      {false, "{dis:2*1.5|}", "{dis:2*1.5|3.00 m}"},
      // Areas: square metres with two decimals, with or without the switch.
      {false, "A={area:PLOCHA|}", "A={area:PLOCHA|12.35" + m2 + "}"},
      {true, "A={area:PLOCHA|}", "A={area:PLOCHA|12.35" + m2 + "}"},
      // Only the first tag, and "{dis:" before "{area:".
      {false, "{dis:1|} {area:PLOCHA|}", "{dis:1|1.00 m} {area:PLOCHA|}"},
      {false, "{area:PLOCHA|} {dis:1|}", "-{area:PLOCHA|} {dis:1|}"},  // the first "|" is the area's
      // No "|" after the tag, "|" before it, no tag, a failing expression.
      {false, "{dis:DELKA}", "-{dis:DELKA}"},
      {false, "a|b {dis:1|}", "-a|b {dis:1|}"},
      {false, "plain text", "-plain text"},
      {false, "{dis:1/0|}", "-{dis:1/0|}"},
  };
  for (const Case& c : kCases) {
    G().TagDecimals2 = c.twoDecimals;
    EXPECT_EQ(Expand(c.text), c.expanded) << c.text;
  }
}

TEST_F(MeasureTags, ImperialTagsKeepThePlainFormatter) {
  G().UnitFormat = 0;
  G().TagDecimals2 = 1;
  ExprSetSysValue(7, 2032);
  EXPECT_EQ(Expand("{dis:DELKA|}"), "{dis:DELKA|5'-3 1/2\"}");
}

TEST_F(MeasureTags, ClearingAndStripping) {
  struct Pair {
    const char* in;
    const char* out;
  };
  const Pair kCleared[] = {
      {"A={area:PLOCHA|12 m2} x", "A={area:PLOCHA|} x"},
      {"A={area:PLOCHA|}", "A={area:PLOCHA|}"},
      {"x } y | z", "x } y | z"},  // "}" before "|"
      {"x | y", "x | y"},          // no "}"
  };
  for (const Pair& p : kCleared) {
    Str255 in(p.in), out;
    TagValueClear(in, out);
    EXPECT_EQ(out.str(), p.out) << p.in;
  }
  const Pair kStripped[] = {
      {"A={area:PLOCHA|12 m2} x", "A=12 m2 x"},
      {"A={area:PLOCHA|}", "A="},
      {"no brace | here }", "no brace | here }"},
      {"{a } b | c", "{a } b | c"},  // "|" after the "}"
  };
  for (const Pair& p : kStripped) {
    Str255 in(p.in), out;
    BraceGroupStrip(in, out);
    EXPECT_EQ(out.str(), p.out) << p.in;
  }
}

TEST_F(MeasureTags, DisplayedUnitsToInternalUnits) {
  G().UnitFormat = 3;
  EXPECT_NEAR(TagScale(1, 1), 1000 / double(kMmPerUnit), 1e-6);
  EXPECT_NEAR(TagScale(1, 2), 1e6 / (double(kMmPerUnit) * kMmPerUnit), 1e-3);
  G().UnitFormat = 7;
  EXPECT_NEAR(TagScale(2, 2), 2 / (double(kMmPerUnit) * kMmPerUnit), 1e-9);
  G().UnitFormat = 0;
  EXPECT_EQ(TagScale(2, 1), 768);
  G().UnitFormat = 10;
  EXPECT_EQ(TagScale(5, 2), 5);
}

}  // namespace
