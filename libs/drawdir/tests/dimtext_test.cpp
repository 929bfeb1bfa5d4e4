// Dimension texts in every unit form and tolerance texts, as a plain
// horizontal dimension of the length shows them when it is exploded.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/dimfixture.h"
#include "libs/vxformat/settings.h"
#include "platform/text/numtext.h"

namespace {

using namespace dimtest;

// Internal units for millimetres.
double Mm(double mm) { return mm / 0.79375; }

// The unit settings of the first settings block.
struct DimUnits {
  int16_t form = 0;
  bool noMarks = false;
  bool fixed = false;
  int16_t decimals = 0;
  bool halfMm = false;
};

DimUnits Form(int form, bool noMarks = false, bool fixed = false, int decimals = 0, bool halfMm = false) {
  DimUnits u;
  u.form = int16_t(form);
  u.noMarks = noMarks;
  u.fixed = fixed;
  u.decimals = int16_t(decimals);
  u.halfMm = halfMm;
  return u;
}

VXVoxtVar1 SettingsOf(const DimUnits& u) {
  VXVoxtVar1 s = Settings(u.form);
  s.bytes[RecordFieldOffset(kSettingsBlock1, "dimNoMarks")] = u.noMarks;
  s.bytes[RecordFieldOffset(kSettingsBlock1, "dimFixedDecimals")] = u.fixed;
  std::memcpy(s.bytes + RecordFieldOffset(kSettingsBlock1, "dimDecimals"), &u.decimals, 2);
  s.bytes[RecordFieldOffset(kSettingsBlock1, "dimHalfMm")] = u.halfMm;
  return s;
}

// The texts of the dimension's explosion, in order, without their places.
std::vector<std::string> Texts(const VXEntRec& e, const DimUnits& u) {
  Recorder r;
  const VXVoxtVar1 s = SettingsOf(u);
  VXDimEmitter em = Emitter(r, &s);
  EXPECT_TRUE(VXConvertDimension(&e, &em));
  std::vector<std::string> out;
  for (const std::string& line : r.out)
    if (line.rfind("T ", 0) == 0) out.push_back(line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1));
  return out;
}

// A dimension of the given length (internal units), without terminators
// and extension lines.
VXEntRec Plain(double units) {
  VXEntRec e = Dimension();
  e.dim.dmpt2 = {float(units), 0, 0};
  e.dim.nolftmk = e.dim.nortmk = e.dim.dmse1 = e.dim.dmse2 = 1;
  return e;
}

// The length text the dimension shows ("" when it shows none).
std::string Length(double units, const DimUnits& u) {
  const std::vector<std::string> t = Texts(Plain(units), u);
  return t.empty() ? "" : t[0];
}

// The upper tolerance's text, after its "+".
std::string Tolerance(double tol, const DimUnits& u) {
  VXEntRec e = Plain(Mm(2000));
  e.dim.dmtol = 1;
  e.dim.dmtolp = float(tol);
  e.dim.dmtolm = float(Mm(1));
  for (const std::string& t : Texts(e, u))
    if (!t.empty() && t[0] == '+') return t.substr(1);
  return "<none>";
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
  // The dimension's points are 4-byte reals: the length is what they hold.
  const double feet = double(float(1e12)), metres = double(float(1e10)), mm = double(float(1e9));
  // As "%le" in the C locale: a dimension text has its point whatever the
  // process's locale.
  EXPECT_EQ(Length(feet, Form(0)), plat::NumScientific(feet / 384) + "'");
  EXPECT_EQ(Length(metres, Form(3)), plat::NumScientific(metres * 0.79375 / 1000) + " m");
  EXPECT_EQ(Length(mm, Form(7)), plat::NumScientific(mm * 793.75 / 1000) + " mm");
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
  for (const Case& k : cases) EXPECT_EQ(Tolerance(k.tol, k.u), k.text) << "form " << k.u.form << " tol " << k.tol;
}

// Trailing zeros go (keeping two decimals where one would stay); fixed
// decimals (cut to 0..3) stay as they are.
TEST(DrawdirDimText, TrimmedAndFixedDecimals) {
  struct Case {
    DimUnits u;
    double mm;
    const char* text;
  } cases[] = {
      {Form(7), 5, "5 mm"},
      {Form(7), 1.2, "1.20 mm"},
      {Form(3), 1500, "1.50 m"},
      {Form(3), 1250, "1.25 m"},
      {Form(3, false, true, 0), 1500, "2 m"},
      {Form(3, false, true, 3), 1500, "1.500 m"},
      {Form(3, false, true, 9), 1234, "1.234 m"},
  };
  for (const Case& k : cases) EXPECT_EQ(Length(Mm(k.mm), k.u), k.text) << k.mm << " mm";
}

}  // namespace
