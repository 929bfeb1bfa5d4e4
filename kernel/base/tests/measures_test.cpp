// Lengths, areas and volumes as text in every unit format.
#include "kernel/base/measures.h"

#include <cmath>

#include "kernel/base/lengthinput.h"
#include "kernel/base/tests/measures_env.h"

namespace {

const std::string kInch = "\"";

// Internal units of a length in millimetres.
float Mm(double mm) { return float(mm / double(kMmPerUnit)); }

std::string Real(float v) {
  Str255 t;
  RealToStr(t, v);
  return t.str();
}

class Measures : public MeasuresEnv {
 protected:
  std::string Len(int16_t format, float length, bool dim = false) {
    Str255 t;
    LenFormat(t, format, dim, length);
    return t.str();
  }
  std::string Area(int16_t format, float area) {
    G().UnitFormat = format;
    Str255 t;
    AreaToStr(t, area);
    return t.str();
  }
  std::string Volume(int16_t format, float volume) {
    G().UnitFormat = format;
    Str255 t;
    VolumeToStr(t, volume);
    return t.str();
  }
};

// One length in one format: the text shown, and whether that text (without
// unit marks) reads back as the length. The edit-line text (DisToStr) always
// reads back.
struct LenCase {
  int16_t format;
  float length;
  const char* shown;
  const char* bare;  // the text without unit marks; nullptr: the same
  bool readsBack;
};

const LenCase kLenCases[] = {
    // 2032 units are 5 ft 3 1/2 in in every format.
    {0, 2032, "5'-3 1/2\"", "5-3 1/2", true},
    {1, 2032, "5'-3.50\"", "5-3.50", true},
    {2, 2032, "5.292'", "5.292", true},
    {3, 2032, "1.613 m", "1.613", true},
    {4, 2032, "63 1/2\"", "63 1/2", true},
    {5, 2032, "63.5\"", "63.5", true},
    {6, 2032, "161.29 cm", "161.29", true},
    {7, 2032, "1612.90 mm", "1612.90", true},
    {8, 2032, "1.613 m", "1.613", false},  // shown in metres, typed in centimetres
    {9, 2032, "1.61.3 m", "1.61.3", true},
    {10, 2032, "1,613", nullptr, false},   // the group separator is the decimal one
    // Zero.
    {0, 0, "0\"", "0", true},
    {1, 0, "", nullptr, false}  /* an empty text leaves the value */,
    {2, 0, "0'", "0", true},
    {3, 0, "0.00 m", "0.00", true},
    {4, 0, "0\"", "0", true},
    {5, 0, "0\"", "0", true},
    {6, 0, "0 cm", "0", true},
    {7, 0, "0 mm", "0", true},
    {8, 0, "0 mm", "0", true},
    {9, 0, "00", nullptr, true},
    {10, 0, "0", nullptr, true},
    // Feet and inches, fractions reduced.
    {0, 112, "3 1/2\"", "3 1/2", false}  /* typed, 3 1/2 counts feet first */,
    {0, 1920, "5'-0\"", "5-0", true},
    {0, 12, "0 3/8\"", "0 3/8", false},
    {0, 7, "0 7/32\"", "0 7/32", false},
    {1, 1920, "5'", "5", true},
    {1, 1, "0.03\"", "0.03", false},  // 0.03 in is one unit only after rounding
    {4, 2047, "63 31/32\"", "63 31/32", true},
    // Halves go to the even neighbour: 2.5 units are 2, 3.5 are 4.
    {0, 2.5f, "0 1/16\"", "0 1/16", false},
    {0, 3.5f, "0 1/8\"", "0 1/8", false},
    {4, 0.5f, "0\"", "0", false},
    {4, 1.5f, "0 1/16\"", "0 1/16", false},
    // Metric.
    {3, 32, "0.025 m", "0.025", true},
    {8, 32, "2.54 cm", "2.54", true},
    {8, 1, "0.794 mm", "0.794", false},
    {8, 1259.84f, "1.00 m", "1.00", false},
    {3, Mm(1500), "1.50 m", "1.50", true},
    {3, Mm(2000), "2.00 m", "2.00", true},
    {6, Mm(125), "12.50 cm", "12.50", true},
    {6, Mm(120), "12 cm", "12", true},
    {7, Mm(12.5), "12.50 mm", "12.50", true},
    // Metres, centimetres and a millimetre digit.
    {9, Mm(1234), "1.23.4 m", "1.23.4", true},
    {9, Mm(234), "23.4 cm", "23.4", false},  // typed centimetres count as metres
    {9, Mm(50), "5.0 cm", "5.0", false},
    {9, Mm(4), "04 mm", "04", false},
    {9, Mm(1004), "1.00.4 m", "1.00.4", true},
    // Whole millimetres in groups of three.
    {10, Mm(1234567), "1,234,567", nullptr, false},
    {10, Mm(500), "500", nullptr, true},
    {10, Mm(12), "12", nullptr, true},
    {10, Mm(1000), "1,000", nullptr, false},
};

TEST_F(Measures, EveryFormatShowsLengthsAndReadsThemBack) {
  SetLocaleDecimalSeparator(',');
  for (const LenCase& c : kLenCases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << ", " << c.length << " units");
    G().UnitFormat = c.format;
    G().NoUnitMarks = 0;
    EXPECT_EQ(Len(c.format, c.length), c.shown);
    EXPECT_EQ(Len(c.format, -c.length), c.shown) << "negative lengths show their absolute value";
    G().NoUnitMarks = 1;
    std::string bare = Len(c.format, c.length);
    EXPECT_EQ(bare, c.bare ? c.bare : c.shown);
    // The edit line text reads back within the format's precision.
    Str255 edit;
    DisToStr(edit, c.length);
    double v = -1;
    EXPECT_TRUE(StrToDis(edit, v)) << edit.str();
    EXPECT_NEAR(v, c.length, 1.3) << edit.str();
    if (c.readsBack) {
      Str255 shown(bare);
      double w = -1;
      EXPECT_TRUE(StrToDis(shown, w)) << bare;
      EXPECT_NEAR(w, c.length, 1.3) << bare;
    }
  }
}

TEST_F(Measures, FormatEntryPointsFollowTheSettings) {
  G().UnitFormat = 3;
  Str255 t;
  LenToStr(t, 2032);
  EXPECT_EQ(t.str(), "1.613 m");
  LenFormat(t, 11, false, 2032);
  EXPECT_EQ(t.str(), "") << "formats outside 0..10 give the empty text";
  LenFormat(t, -1, false, 2032);
  EXPECT_EQ(t.str(), "");
  // Format 9 in dimensions writes the millimetre digit raised (codes 200..209).
  G().UnitFormat = 9;
  LenToDimStr(t, 2032);
  EXPECT_EQ(t.str(), std::string("1.61") + char(203) + " m");
  LenToStrAny(t, Mm(234));
  EXPECT_EQ(t.str(), "0.23.4 m");
  // Format 10 groups with a blank in dimensions.
  EXPECT_EQ(Len(10, 2032, true), "1 613");
  SetLocaleDecimalSeparator('.');
  EXPECT_EQ(Len(10, 2032), "1.613");
  // The capacity cuts the text.
  ShortStr<4> small;
  G().UnitFormat = 3;
  LenToStr(small, 2032, 4);
  EXPECT_EQ(small.str(), "1.61");
}

TEST_F(Measures, MetresOnlyVariantOfFormatNine) {
  struct {
    double mm;
    const char* text;
  } cases[] = {{1234, "1.23.4 m"}, {234, "0.23.4 m"}, {34, "0.03.4 m"}, {4, "0.00.4 m"},
               {0, "0.00"},       {1000, "1.00.0 m"}, {70, "0.07.0 m"}};
  for (const auto& c : cases) {
    Str255 t;
    LenFormatMetres9(t, false, Mm(c.mm));
    EXPECT_EQ(t.str(), c.text) << c.mm << " mm";
  }
  Str255 t;
  LenFormatMetres9(t, true, Mm(4));
  EXPECT_EQ(t.str(), std::string("0.00.") + char(204) + " m");
}

TEST_F(Measures, FormatNineRoundingModes) {
  G().HalfMmDigit = 1;
  EXPECT_EQ(Len(9, Mm(1234.5)), "1.23.45 m");
  EXPECT_EQ(Len(9, Mm(1234.2)), "1.23.4 m");
  EXPECT_EQ(Len(9, Mm(1234.5), true), std::string("1.23") + char(204) + char(205) + " m");
  G().HalfMmDigit = 0;
  G().Round5mm = 1;
  EXPECT_EQ(Len(9, Mm(1236)), "1.23.5 m");
  EXPECT_EQ(Len(9, Mm(1238)), "1.24.0 m");
}

TEST_F(Measures, TooLargeValues) {
  // From 2147483647 whole values on the amount is a real text.
  EXPECT_EQ(Len(0, 3e9f), Real(float(3e9 / 384)) + "'");
  EXPECT_EQ(Len(4, 3e9f), Real(float(3e9 / 32)) + kInch);
  EXPECT_EQ(Len(3, 3e9f), Real(float(3e9 * kMmPerUnit / 1000)) + " m");
  EXPECT_EQ(Len(10, 3e9f), Real(float(3e9 * kMmPerUnit)));
  // From 1e35 on (and for what is not a number) the text is message 1324.
  for (int16_t f = 0; f <= 10; ++f) {
    EXPECT_EQ(Len(f, 3e38f), MsgText(1324)) << "format " << f;
    EXPECT_EQ(Len(f, std::nanf("")), MsgText(1324)) << "format " << f;
  }
  EXPECT_FALSE(MsgText(1324).empty());
}

// A large area in square millimetres shows the float's digits only:
// 7.6 x 6.963 m (52.92 m2) is "52920000", not its float noise "52919998".
TEST_F(Measures, ALargeAreaInSquareMillimetresShowsNoFloatNoise) {
  G().NoUnitMarks = 1;
  const float area = float(7600.0 / kMmPerUnit) * float(6963.158 / kMmPerUnit);
  EXPECT_EQ(Area(7, area), "52920000");
  G().NoUnitMarks = 0;
}

TEST_F(Measures, DecimalRounding) {
  G().DecRound = 1;
  G().DecDigits = 1;
  EXPECT_EQ(Len(3, Mm(1046)), "1.1 m") << "the dropped 0.46 of the last place rounds up";
  G().DecDigits = 2;
  EXPECT_EQ(Len(3, Mm(1046)), "1.05 m");
  G().DecDigits = 1;
  EXPECT_EQ(Len(3, Mm(1149)), "1.2 m");
  EXPECT_EQ(Len(3, Mm(1045)), "1.0 m");
  struct {
    int16_t digits;
    const char* in;
    const char* out;
    const char* area;
  } cases[] = {
      {1, "1.046", "1.1", "1.1"},  // dropped part 46: 4.6 rounds to 5, above 4
      {1, "1.049", "1.1", "1.1"},
      {1, "1.045", "1.0", "1.0"},  // 4.5 rounds to the even 4
      {1, "1.055", "1.1", "1.1"},  // 5.5 rounds to 6
      {2, "0.005", "0.01", ".01"},
      {2, "0.050", "0.05", ".05"},
      {0, "2.600", "3", "3"},
      {3, "2.600", "2.600", "2.600"},
      {-4, "2.600", "3", "3"},  // below 0 counts as 0
      {9, "2.6", "0.026", ".026"},  // above 3 counts as 3
      {2, "0.000", "0", "0"},
  };
  for (const auto& c : cases) {
    G().DecDigits = c.digits;
    Str255 t(c.in), a(c.in);
    DecRoundText(t);
    DecRoundAreaText(a);
    EXPECT_EQ(t.str(), c.out) << c.in << " to " << c.digits;
    EXPECT_EQ(a.str(), c.area) << c.in << " to " << c.digits;
  }
  EXPECT_FLOAT_EQ(Pow10f(2), 100.0f);
  EXPECT_FLOAT_EQ(Pow10f(-1), 0.1f);
}

// Areas and volumes in every format: one square or cubic metre, foot or
// inch, and zero.
TEST_F(Measures, AreasAndVolumesInEveryFormat) {
  const double m = 1000 / double(kMmPerUnit);  // units in a metre
  const float m2 = float(m * m), m3 = float(m * m * m);
  const float ft2 = 384.0f * 384.0f, ft3 = 384.0f * 384.0f * 384.0f;
  const std::string sq = MsgText(481), ft = MsgText(89), in = MsgText(90);
  struct {
    int16_t format;
    float area;
    std::string areaText;
    float volume;
    std::string volumeText;
  } cases[] = {
      {0, ft2, "1" + sq + ft, ft3, "1 " + ft + "3"},
      {1, ft2 * 2.5f, "2.50" + sq + ft, ft3, "1 " + ft + "3"},
      {2, ft2, "1" + sq + ft, ft3 / 4, "0.25 " + ft + "3"},
      {3, m2, "1" + MsgText(1331), m3, "1" + MsgText(1517)},
      {4, ft2, "144" + sq + in, ft3, "1728 " + in + "3"},
      {5, ft2 / 144, "1" + sq + in, ft3 / 1728, "1 " + in + "3"},
      {6, m2, "10000" + MsgText(1332), m3 / 1000, "1000" + MsgText(1518)},
      {7, m2 / 1e4f, "100" + MsgText(1333), m3 / 1e6f, "1000" + MsgText(1519)},
      {8, m2 * 2.5f, "2.50" + MsgText(1331), m3, "1" + MsgText(1517)},
      {9, m2, "1" + MsgText(1331), m3 * 12.25f, "12.25" + MsgText(1517)},
      {10, m2, "", m3, ""},
      {0, 0, "0" + sq + ft, 0, "0 " + ft + "3"},
      {3, 0, "0" + MsgText(1331), 0, "0" + MsgText(1517)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format);
    EXPECT_EQ(Area(c.format, c.area), c.areaText);
    EXPECT_EQ(Area(c.format, -c.area), c.areaText);
    EXPECT_EQ(Volume(c.format, c.volume), c.volumeText);
  }
  // Too large for thousandths: the whole amount, plainly, never with an
  // exponent; beyond 1e35 message 1324.
  const double c = double(kMmPerUnit) / 10;
  // A cubic metre is 1000000000 mm3, the float's noise below its spacing
  // (999999988) rounded off.
  (void)c;
  EXPECT_EQ(Volume(7, m3), "1000000000" + MsgText(1519));
  const struct {
    int16_t format;
    float area;
    std::string text;
  } large[] = {
      {7, 16e6f, "10080625" + MsgText(1333)},            // 16e6 square units of 0.79375 mm
      {6, 16e8f, "10080625" + MsgText(1332)},            // in square centimetres
      {3, 17592186044416.0f, "11083764" + MsgText(1331)},  // 2^44 square units in square metres
      {0, 384.0f * 384 * 3e6f, "3000000" + sq + ft},     // square feet
  };
  for (const auto& l : large) {
    SCOPED_TRACE(testing::Message() << "large, format " << l.format);
    EXPECT_EQ(Area(l.format, l.area), l.text);
    EXPECT_EQ(l.text.find('e'), std::string::npos);
  }
  EXPECT_EQ(Area(3, 1e38f), MsgText(1324));
  EXPECT_EQ(Area(0, 3e38f), MsgText(1324));
  // Without unit marks no unit words follow.
  G().NoUnitMarks = 1;
  EXPECT_EQ(Area(3, m2), "1");
  EXPECT_EQ(Area(0, ft2), "1");
  EXPECT_EQ(Volume(4, ft3), "1728");
}

TEST_F(Measures, AcresAndRoundedAreas) {
  const float acre = 43560.0f * 384.0f * 384.0f;
  G().AcreAreas = 1;
  EXPECT_EQ(Area(0, acre), "1" + MsgText(1097));
  EXPECT_EQ(Area(2, acre / 4), "0.25" + MsgText(1097));
  G().NoUnitMarks = 1;
  EXPECT_EQ(Area(0, acre), "1" + MsgText(1097)) << "acres are named even without unit marks";
  G().NoUnitMarks = 0;
  // Too many acres for the whole-number path: the whole number of acres,
  // also shown in the info panel.
  host.infos.clear();
  std::string big = Area(0, acre * 1e5f);
  EXPECT_EQ(big, "100000" + MsgText(1097));
  ASSERT_EQ(host.infos.size(), 1u);
  EXPECT_EQ(host.infos[0], big);
  G().AcreAreas = 0;
  // DecRound applies to areas through the area form of the rounding.
  G().DecRound = 1;
  G().DecDigits = 2;
  const double m = 1000 / double(kMmPerUnit);
  EXPECT_EQ(Area(3, float(m * m * 0.05)), ".05" + MsgText(1331));
}

TEST_F(Measures, BuilderPieces) {
  G().UnitFormat = 3;
  Str255 t1, t2, s("A=");
  LenToStr(t1, 1);
  LenToStr(t2, 2);
  MsgAddPoint(s, 255, 1, 2, 3, 0, false);
  EXPECT_EQ(s.str(), "A=(" + t1.str() + ", " + t2.str() + ")");
  Str255 t3;
  LenToStr(t3, 3);
  s = "";
  MsgAddPoint(s, 255, 1, 2, 3, 0, true);
  EXPECT_EQ(s.str(), "(" + t1.str() + ", " + t2.str() + ", " + t3.str() + ")");
  // Layouts other than 0 write over the template from fixed columns.
  std::string tmpl = MsgText(1101);
  ASSERT_GE(tmpl.size(), 30u);
  s = "";
  MsgAddPoint(s, 255, 2032, 2032, 0, 1, false);
  std::string expect = tmpl;
  expect.replace(3, 7, "1.613 m");
  expect.replace(20, 7, "1.613 m");
  EXPECT_EQ(s.str(), expect);
  s = "";
  MsgAddPoint(s, 255, 2032, 2032, 2032, 1, true);
  expect = MsgText(1292);
  expect.replace(3, 7, "1.613 m");
  expect.replace(22, 7, "1.613 m");
  expect.replace(40, 7, "1.613 m");
  EXPECT_EQ(s.str(), expect);

  s = "";
  MsgAddDisSigned(s, 255, true, -2032);
  EXPECT_EQ(s.str(), "-1.613 m");
  s = "";
  MsgAddDisSigned(s, 255, false, -2032);
  EXPECT_EQ(s.str(), "1.613 m");
  s = "L=";
  MsgAddDis(s, 255, 2032);
  EXPECT_EQ(s.str(), "L=1.613 m");
  ShortStr<5> small("L=");
  MsgAddDis(small, 5, 2032);
  EXPECT_EQ(small.str(), "L=1.6") << "appends are cut at the capacity";
  s = "";
  MsgAddArea(s, 255, float(std::pow(1000 / double(kMmPerUnit), 2)));
  EXPECT_EQ(s.str(), "1" + MsgText(1331));
  s = "";
  MsgAddVolume(s, 255, float(std::pow(1000 / double(kMmPerUnit), 3)));
  EXPECT_EQ(s.str(), "1" + MsgText(1517));
}

TEST_F(Measures, ScaledLengths) {
  G().UnitFormat = 3;
  G().ScaledLengths = 1;
  G().ScaleIndex = 2;
  G().ScaleTable[1] = 32.0f / 50;  // 1:50
  Str255 s;
  MsgAddDisScaled(s, 255, Mm(20));
  EXPECT_EQ(s.str(), "1.00 m");
  // A scale outside the table or an empty entry leaves the length as it is.
  G().ScaleIndex = 19;
  LenToStrScaled(s, Mm(20));
  EXPECT_EQ(s.str(), "0.02 m");
  G().ScaleIndex = 3;
  LenToStrScaled(s, Mm(20));
  EXPECT_EQ(s.str(), "0.02 m");
  G().ScaledLengths = 0;
  G().ScaleIndex = 2;
  LenToStrScaled(s, Mm(20));
  EXPECT_EQ(s.str(), "0.02 m");
}

TEST(MeasuresNoState, WorkWithoutTheKernelState) {
  // Before the kernel state exists the formatters use format 0 and no flags.
  TKernelGlobals* saved = KernelGlobals;
  KernelGlobals = nullptr;
  Str255 t;
  LenToStr(t, 2032);
  KernelGlobals = saved;
  EXPECT_EQ(t.str(), "5'-3 1/2\"");
}

}  // namespace
