// Lengths in edit fields and the measure-tag formatters: the texts shown in
// every unit format and the typed texts read back.
#include "kernel/base/editlengths.h"

#include "kernel/base/measures.h"
#include "kernel/base/tests/measures_env.h"

namespace {

float Mm(double mm) { return float(mm / double(kMmPerUnit)); }

class EditLengths : public MeasuresEnv {
 protected:
  std::string Edit(int16_t format, float length) {
    G().UnitFormat = format;
    Str255 t;
    LenToEditStr(t, length);
    return t.str();
  }
  std::string Tag(int16_t format, float length) {
    Str255 t;
    TagLenFormat(t, format, length);
    return t.str();
  }
  std::string Clean(int16_t format, const std::string& text) {
    G().UnitFormat = format;
    Str255 in(text), out;
    EditLenClean(in, out);
    return out.str();
  }
};

struct ShownCase {
  int16_t format;
  float length;
  bool noMarks, decRound;
  const char* edit;
  const char* tag;
};

// The unit words of the message file are m, cm and mm.
const ShownCase kShown[] = {
    {0, 2032, false, false, "5'-3 1/2\"", ""},
    {1, 2032, false, false, "5'-3.50\"", ""},
    {2, 2032, false, false, "5.292'", "5.29'"},
    {3, 2032, false, false, "1.613 m", "1.61 m"},
    {4, 2032, false, false, "63 1/2\"", ""},
    {5, 2032, false, false, "63.5\"", "63.5\""},
    {6, 2032, false, false, "161.29 cm", "161.29 cm"},
    {7, 2032, false, false, "1612.90 mm", "1612.90 mm"},
    {8, 2032, false, false, "1.613 m", "1.61 m"},
    {9, 2032, false, false, "1.61.3 m", "1.61 m"},
    {10, 2032, false, false, "1612.90 mm", ""},
    // Format 9 counts metres in every part; zero too.
    {9, Mm(34), false, false, "0.03.4 m", "0.03 m"},
    {9, 0, false, false, "0.00.0 m", "0 m"},
    {10, 0, false, false, "0 mm", ""},
    // Whole feet without unit marks keep their dash, so they read back as feet.
    {1, 384 * 12, true, false, "12-0", ""},
    {1, 384 * 12, false, false, "12'", ""},
    {3, Mm(1235), false, false, "1.235 m", "1.24 m"},
    {3, Mm(1500), false, false, "1.50 m", "1.50 m"},
    // Format 8: centimetres and millimetres drop the point; without unit
    // marks the amount is always in centimetres.
    {8, Mm(125), false, false, "12.50 cm", "12.50 cm"},
    {8, Mm(120), false, false, "12 cm", "12 cm"},
    {8, Mm(2000), false, false, "2.00 m", "2.00 m"},
    {8, Mm(2000), true, false, "200", "200"},
    {8, Mm(4.5), true, false, "0.45", "0.45"},
    // DecRound: no "0" before a leading point in edit fields, one in tags.
    {3, Mm(500), false, true, ".5 m", "0.5 m"},
    {6, Mm(1234), false, true, "123.4 cm", "123.4 cm"},
};

TEST_F(EditLengths, EditAndTagTextsInEveryFormat) {
  for (const ShownCase& c : kShown) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << ", " << c.length << " units");
    G().NoUnitMarks = c.noMarks;
    G().DecRound = c.decRound;
    G().DecDigits = 1;
    EXPECT_EQ(Edit(c.format, c.length), c.edit);
    EXPECT_EQ(Tag(c.format, c.length), c.tag);
  }
}

TEST_F(EditLengths, SignedTextsAndTheRounders) {
  G().UnitFormat = 0;
  Str255 t;
  SignedLenToEditStr(t, -2032);
  EXPECT_EQ(t.str(), "-5'-3 1/2\"");
  SignedLenToEditStr(t, 2032);
  EXPECT_EQ(t.str(), "5'-3 1/2\"");

  struct Round2Case {
    const char* in;
    const char* out;
  } const kRound2[] = {
      {"1.234", "1.23"}, {"1.235", "1.24"}, {"0.004", "0.00"}, {"0.005", "0.01"},
      {"0.000", "0"},    {"9.995", "10.00"}, {"123.450", "123.45"},
  };
  for (const Round2Case& c : kRound2) {
    Str255 s(c.in);
    Round2Decimals(s);
    EXPECT_EQ(s.str(), c.out) << c.in;
  }
  G().DecDigits = 1;
  Str255 h("0.500");
  DecRoundEditText(h);
  EXPECT_EQ(h.str(), ".5");
  Str255 z("0.500");
  DecRoundText(z);
  EXPECT_EQ(z.str(), "0.5");
}

TEST_F(EditLengths, TypedTextsAreCleaned) {
  struct CleanCase {
    int16_t format;
    bool noMarks;
    const char* typed;
    const char* clean;
  } const kCases[] = {
      {0, false, "5'-3 1/2\"", "5-3 1/2"},
      {0, false, "3 1/2\"", "0 3 1/2"},
      {0, false, "-5'", "-5"},
      {1, true, "7 1/2", "0 7 1/2"},   // no marks and no dash: inches
      {1, true, "5-7", "5-7"},
      {4, false, "3 1/2\"", "3 1/2"},  // inches only: nothing in front
      {3, false, "1,5 m", "15 "},
      {8, false, "1.25m", "1.25"},
      {6, false, "+12 cm", "+12 "},
  };
  for (const CleanCase& c : kCases) {
    G().NoUnitMarks = c.noMarks;
    EXPECT_EQ(Clean(c.format, c.typed), c.clean) << c.typed;
  }
}

TEST_F(EditLengths, TypedTextsAreRead) {
  struct ReadCase {
    int16_t format;
    const char* typed;
    bool ok;
    double units;
  } const kCases[] = {
      {0, "5'-3 1/2\"", true, 2032},
      {0, "3 1/2\"", true, 112},
      {8, "1.25m", true, 1574.8},  // 125 cm
      {8, "12.5", true, 157.48},   // centimetres
      {8, "125mm", true, 157.48},
      {8, "125 mm", true, 157.48},  // the word after the last blank
      {8, "125cm", true, 1574.8},   // other words leave centimetres
      {3, "abc", false, 0},         // nothing left after the clean-up
      {6, "1+2", false, 0},         // "+" is kept but not read
  };
  for (const ReadCase& c : kCases) {
    SCOPED_TRACE(c.typed);
    G().UnitFormat = c.format;
    Str255 t(c.typed);
    double v = 0;
    EXPECT_EQ(EditStrToLen(t, v), c.ok);
    if (c.ok) {
      EXPECT_NEAR(v, c.units, 0.05);
    }
  }
}

// Every edit text reads back as its length in every unit format, with and
// without unit marks.
TEST_F(EditLengths, EditTextsReadBackInEveryFormat) {
  const float kLengths[] = {2032, Mm(1234), Mm(34), Mm(5), 0, 384 * 12};
  for (int marks = 0; marks < 2; ++marks) {
    G().NoUnitMarks = uint8_t(marks);
    for (int16_t f = 0; f <= 10; ++f) {
      for (float len : kLengths) {
        std::string shown = Edit(f, len);
        SCOPED_TRACE(testing::Message() << "format " << f << ": " << shown);
        Str255 t(shown);
        double v = -1;
        if (shown.empty()) {  // format 1 shows zero as nothing
          if (EditStrToLen(t, v)) {
            EXPECT_EQ(v, 0);
          }
          continue;
        }
        ASSERT_TRUE(EditStrToLen(t, v));
        // Within the format's precision: 1/32 in, 1/100 in, 1/1000 ft or 1 mm.
        double tol = f == 2 ? 0.4 : f == 9 || f == 8 ? 1.3 : 0.6;
        EXPECT_NEAR(v, len, tol);
      }
    }
  }
}

TEST_F(EditLengths, TagAreas) {
  G().UnitFormat = 3;
  float m2 = float(1e6 / (double(kMmPerUnit) * kMmPerUnit));  // one square metre
  Str255 t;
  TagAreaFormat(t, false, 12.345f * m2);
  EXPECT_EQ(t.str(), "12.35" + MsgText(1331));
  AreaToStr(t, 12.345f * m2);
  EXPECT_EQ(t.str(), "12.345" + MsgText(1331));
  G().UnitFormat = 2;
  G().AcreAreas = 1;
  float ft2 = 384.0f * 384.0f;
  TagAreaFormat(t, true, 100 * ft2);
  EXPECT_EQ(t.str(), "100.00" + MsgText(481) + MsgText(89));
}

}  // namespace
