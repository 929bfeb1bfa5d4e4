// Dimension texts in every unit form, tolerance texts, trimming, fixed
// decimals and text widths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/drawdir/src/dimtext.h"
#include "libs/drawdir/src/internal.h"
#include "libs/vxformat/settings.h"

namespace {

using drawdir::DimUnits;

// Internal units for millimetres.
double Mm(double mm) { return mm / 0.79375; }

std::string Length(double units, DimUnits u) {
  char b[64];
  drawdir::VXDimLengthText(units, b, sizeof b, u);
  return b;
}

DimUnits Form(int form, bool noMarks = false, bool fixed = false, int decimals = 0, bool halfMm = false) {
  DimUnits u;
  u.form = int16_t(form);
  u.noMarks = noMarks;
  u.fixed = fixed;
  u.decimals = int16_t(decimals);
  u.halfMm = halfMm;
  return u;
}

TEST(DrawdirDimText, LengthsInEveryUnitForm) {
  struct Case {
    DimUnits u;
    double units;
    std::string text;
  } cases[] = {
      // Feet, inches and 32nds.
      {Form(0), 2416, "6'-3 1/2\""},
      {Form(0), 16, "0 1/2\""},
      {Form(0, true), 2416, "6-3 1/2"},
      {Form(0), -2416, "6'-3 1/2\""},  // the absolute value
      // Feet and inches with two decimals; a fraction after 0 inches stays.
      {Form(1), 2416, "6'-3.50\""},
      {Form(1), 5 * 384 + 16, "5'-0.50\""},
      {Form(1), 5 * 384, "5'"},
      {Form(1), 16, "0.50\""},
      // Decimal feet and inches; below one unit "0." and the decimals.
      {Form(2), 192, "0.50'"},
      {Form(2), 576, "1.50'"},
      {Form(2), 384, "1'"},
      {Form(5), 16, "0.50\""},
      {Form(5), 48, "1.50\""},
      // Metres.
      {Form(3), 1259.8425, "1 m"},
      {Form(3), Mm(1005), "1.005 m"},
      {Form(3), Mm(1050), "1.05 m"},
      {Form(3, false, true, 2), Mm(1500), "1.50 m"},
      {Form(3, false, true, 7), Mm(1500), "1.500 m"},
      {Form(3, true), Mm(2000), "2"},
      // Inches and 32nds.
      {Form(4), 2416, "75 1/2\""},
      // Centimetres and millimetres.
      {Form(6), Mm(120.5), "12.05 cm"},
      {Form(6), Mm(100), "10 cm"},
      {Form(7), Mm(5), "5 mm"},
      {Form(7), Mm(5.25), "5.25 mm"},
      // Whichever unit fits.
      {Form(8), Mm(500), "50 cm"},
      {Form(8), Mm(1.5), "1.50 mm"},
      {Form(8), Mm(2000), "2 m"},
      {Form(8), Mm(0.5), "0.50 mm"},
      // Metres and centimetres with a raised millimetre digit.
      // Out of range.
      {Form(10), 1000, ""},
      {Form(-1), 1000, ""},
  };
  for (const Case& k : cases)
    EXPECT_EQ(Length(k.units, k.u), k.text) << "form " << k.u.form << " units " << k.units;
}

// Form 9: metres and centimetres with a raised millimetre digit. A text with
// metres names no unit; only centimetre-only and millimetre-only texts do.
TEST(DrawdirDimText, MetresAndCentimetresWithARaisedMillimetre) {
  struct Case {
    DimUnits u;
    double mm;
    const char* text;
  } cases[] = {
      {Form(9), 1235, "1.23\xFD"},
      {Form(9), 1000, "1.00"},
      {Form(9), 1009, "1.009"},  // 8 and 9 as plain digits
      {Form(9), 1200, "1.20"},
      {Form(9), 1050, "1.05"},
      {Form(9), 12345, "12.34\xFD"},
      {Form(9), 999.6, "1.00"},  // a rounded 10 mm and 100 cm carry up
      {Form(9), 158, "158 cm"},
      {Form(9), 153, "15\xFB cm"},
      {Form(9), 150, "15 cm"},
      {Form(9), 5, "05 mm"},
      {Form(9), 0, "00"},  // "0" centimetres, then the millimetres
      {Form(9, false, false, 0, true), 1234.5, "1.23\xFC\xFD"},
      {Form(9, false, false, 0, true), 4.5, "045 mm"},
      {Form(9, true), 153, "15\xFB"},
      {Form(9, true), 5, "05"},
  };
  for (const Case& k : cases) EXPECT_EQ(Length(Mm(k.mm), k.u), k.text) << k.mm << " mm";
}

TEST(DrawdirDimText, HugeValuesInTheBaseUnit) {
  char want[64];
  std::snprintf(want, sizeof want, "%le'", 1e12 / 384);
  EXPECT_EQ(Length(1e12, Form(0)), want);
  std::snprintf(want, sizeof want, "%le m", 1e10 * 0.79375 / 1000);
  EXPECT_EQ(Length(1e10, Form(3)), want);
  std::snprintf(want, sizeof want, "%le mm", 1e9 * 793.75 / 1000);
  EXPECT_EQ(Length(1e9, Form(7)), want);
}

TEST(DrawdirDimText, ToleranceTexts) {
  struct Case {
    DimUnits u;
    double tol;
    std::string text;
  } cases[] = {
      {Form(3), Mm(5), "0.005 m"}, {Form(3), 0, ".0 m"},        {Form(3, false, true, 2), 0, ".00 m"},
      {Form(3, false, true, 0), -1, "0 m"}, {Form(0), 0, "0\""}, {Form(4, true), 0, "0"},
      {Form(8), 0, ".0 mm"},       {Form(9), 0, ".0"},          {Form(6), 0, ".0 cm"},
  };
  for (const Case& k : cases) {
    char b[64];
    drawdir::VXDimTolText(k.tol, b, sizeof b, k.u);
    EXPECT_EQ(std::string(b), k.text) << "form " << k.u.form << " tol " << k.tol;
  }
}

TEST(DrawdirDimText, TrimmingFixedTextAndWidths) {
  struct {
    const char* in;
    const char* out;
  } trims[] = {{"1.500", "1.50"}, {"2.000", "2"}, {"1.250", "1.25"}, {"0.000", "0"}, {"100", "100"}, {"1.2", "1.20"}};
  for (auto& t : trims) {
    char b[16];
    std::strcpy(b, t.in);
    drawdir::VXDimTrimZeros(b);
    EXPECT_STREQ(b, t.out) << t.in;
  }
  char b[32];
  drawdir::VXDimFixedText(b, sizeof b, 1500, 0);
  EXPECT_STREQ(b, "2");
  drawdir::VXDimFixedText(b, sizeof b, 1500, 3);
  EXPECT_STREQ(b, "1.500");
  drawdir::VXDimFixedText(b, sizeof b, 1234, 9);
  EXPECT_STREQ(b, "1.234");
  char small[3];
  drawdir::VXDimLengthText(Mm(1005), small, sizeof small, Form(3));
  EXPECT_STREQ(small, "1.");  // the buffer's size holds

  VXFontInfo f;
  std::memset(&f, 0, sizeof f);
  f.height = 10;
  f.charWidth = 5;
  EXPECT_DOUBLE_EQ(drawdir::VXDimTextWidth("abcd", 20, f), 5.0 / 10 * 4 * 20);
  f.valid = 1;
  f.widths['a'] = 3;
  f.widths[0xFD] = 4;
  EXPECT_DOUBLE_EQ(drawdir::VXDimTextWidth("a\xFD", 20, f), 7.0 / 10 * 20);
  f.height = 0;
  EXPECT_EQ(drawdir::VXDimTextWidth("a", 20, f), 0);

  // The unit settings come from the first settings block's record.
  VXVoxtVar1 s;
  std::memset(&s, 0, sizeof s);
  int16_t form = 9;
  std::memcpy(s.bytes + RecordFieldOffset(kSettingsBlock1, "dimUnitForm"), &form, 2);
  s.bytes[RecordFieldOffset(kSettingsBlock1, "dimHalfMm")] = 1;
  DimUnits u = drawdir::DimUnitsOf(s);
  EXPECT_EQ(u.form, 9);
  EXPECT_TRUE(u.halfMm);
  EXPECT_FALSE(u.noMarks);
}

}  // namespace
