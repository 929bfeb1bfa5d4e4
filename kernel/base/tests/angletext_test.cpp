// Angle texts in the six angle modes, typed angles read back, and the
// prompt and info procedures of the commands: the quiet flag, counts, file
// and device error texts, colour names.
#include "kernel/base/angletext.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/base/infoprompt.h"
#include "kernel/base/tests/panel_fixture.h"
#include "testing/infopanels.h"

namespace {

// Checks how angles become text and how typed text becomes angles, then the message procedures
// that show counts, error texts and colour names. The fixture supplies the numbered message texts
// and records what reaches the prompt, info and log panels, where the tests read it back. The
// helpers store the angle mode in KernelGlobals before they call the kernel, which takes the mode
// from there and not as an argument. Tests that need a base direction, clockwise counting or the
// quiet flag set those globals themselves.
constexpr float kDeg = float(M_PI / 180.0);

class AngleTextTest : public PanelFixture<InfoPanelsDouble> {
 protected:
  // Sentence parts carry their own blanks, so "1", " prvek" and " vybran." join directly into "1
  // prvek vybran.". The texts "248" and "114" are decimal character codes: the expected results
  // show them as the byte 0xF8 and the letter r.
  AngleTextTest()
      : PanelFixture({{50, "Sever"},  {51, "Jih"},       {52, "Vychod"},   {53, "Zapad"},  {84, "114"},
                      {85, "103"},    {104, "minuty"},   {1018, "sekundy"}, {1318, "248"}, {119, " chybi"},
                      {120, "Nelze otevrit "}, {121, "Chyba "}, {122, " u "}, {132, " prvek"}, {133, " prvku"},
                      {134, " vybrano."}, {1608, " znovu."}, {8931, " prvky"}, {8932, " vybran."},
                      {8933, " vybrany."}, {8934, " jednou znovu."}, {8935, " par znovu."},
                      {1760, "Disk "}, {924, ": chyba."},
                      {1703, "Zarizeni "}, {1701, " soubor "}, {278, "!"}, {7, "Bod"}},
                     9000) {}
  std::string Format(int16_t mode, bool relative, bool sign, float a) {
    KernelGlobals->AngleFormat = mode;
    Str255 t;
    FormatAngle(t, 255, relative, sign, a);
    return t.str();
  }
  std::string Edit(int16_t mode, float a, bool relative = false) {
    KernelGlobals->AngleFormat = mode;
    Str255 t;
    AngleToEditText(t, 255, a, relative);
    return t.str();
  }
  bool Parse(int16_t mode, const char* text, float& a, bool relative = false) {
    KernelGlobals->AngleFormat = mode;
    return ParseAngleText(Str255(text), relative, a);
  }
  std::string IoError(int16_t code, const char* name) {
    Str255 t;
    IoErrorText(code, Str255(name), t, 255);
    return t.str();
  }
};

// In mode 0 the 59.7 seconds round to 60 and carry into the minutes, then into the degrees, and
// the result stays 360 instead of wrapping to 0. Mode 5 divides the turn into 400, so 90 degrees
// give 100.000. In mode 1 zero is north and angles grow towards west, so 300 degrees lie 60 east
// of north. Mode 9 has no format and gives an empty text.
TEST_F(AngleTextTest, DisplayTextsByMode) {
  const float s = (59 * 60 + 59.7f) / 3600;  // 359 degrees 59 minutes 59.7 seconds
  struct Case {
    int16_t mode;
    bool relative, sign;
    float angle;
    const char* text;
  } cases[] = {
      {0, false, false, (359 + s) * kDeg, "360-0'"},  // the seconds carry twice
      {0, false, false, (30 + 15 / 60.0f) * kDeg, "30-15'"},
      {0, false, true, (10 + 0.5f / 60) * kDeg, "10\xF8-0'-30\""},
      {3, false, false, 0.5f * kDeg, "0.500"},
      {3, false, true, 90 * kDeg, "90.000\xF8"},
      {4, false, true, kTwoPi - 1e-5f, "6.283r"},
      {5, false, false, 90 * kDeg, "100.000"},
      {1, false, false, 0.0005f, "Sever"},  // within 0.001 of an axis: the axis alone
      {1, false, false, float(M_PI / 2), "Zapad"},
      {1, false, false, 30 * kDeg, "N 30-0'W"},
      {1, false, false, 300 * kDeg, "N 60-0'E"},
      {1, true, false, 30 * kDeg, "30-0'"},  // relative bearings show degrees
      {9, false, false, 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.mode, c.relative, c.sign, c.angle), c.text) << c.text;
}

TEST_F(AngleTextTest, BaseAngleAndClockwiseTurnAbsoluteAnglesOnly) {
  KernelGlobals->BaseAngle = float(M_PI / 2);
  KernelGlobals->AngleClockwise = 1;
  // Clockwise from the base direction: 90 - 0 = 90. The relative angle below ignores both
  // settings, so a quarter of pi stays 45 degrees.
  EXPECT_EQ(Format(3, false, false, 0), "90.000");  // east as an azimuth
  EXPECT_EQ(Format(3, true, false, 0.25f * float(M_PI)), "45.000");
}

TEST_F(AngleTextTest, TypedAnglesAreRead) {
  float a = 0;
  EXPECT_TRUE(Parse(0, "30.15", a));
  EXPECT_NEAR(a, (30 + 15 / 60.0) * kDeg, 1e-6);
  // The digits after the first dot are minutes, not a decimal fraction, so 75 is out of range and
  // message 104 names the bad part. Seconds of 60 fail the same way with message 1018.
  EXPECT_FALSE(Parse(0, "30.75", a));
  EXPECT_EQ(panels.info.back(), "minuty");
  EXPECT_FALSE(Parse(0, "1.2.60", a));
  EXPECT_EQ(panels.info.back(), "sekundy");
  EXPECT_FALSE(Parse(0, "3x", a));
  EXPECT_TRUE(Parse(0, "-90", a));
  EXPECT_NEAR(a, 270 * kDeg, 1e-5);
  // Bearings: north is the base direction pi/2 away; W alone is a quarter turn.
  EXPECT_TRUE(Parse(1, "n30e", a));
  // N30E lies 30 degrees clockwise from north, which is 330 within one turn; 330 + 90 = 420, and
  // fmod leaves 60.
  EXPECT_NEAR(std::fmod(a + M_PI / 2, 2 * M_PI), 60 * kDeg, 1e-5);
  EXPECT_TRUE(Parse(1, "W", a));
  EXPECT_NEAR(a + M_PI / 2, M_PI, 1e-5);
  // The edit text separates its parts with dots, as the parser expects, not with the dashes of the
  // display text.
  EXPECT_EQ(Edit(0, (30 + 15 / 60.0f) * kDeg), "30.15.0");
  EXPECT_EQ(Edit(3, 45 * kDeg), "45.000");
  EXPECT_EQ(Edit(5, 90 * kDeg), "100.000");
}

TEST_F(AngleTextTest, QuietMessagesShowNothingButThePromptLabel) {
  KernelGlobals->QuietMsgs = 1;
  PromptMsg(7);
  InfoMsg(7);
  EXPECT_TRUE(panels.prompt.empty());
  EXPECT_TRUE(panels.info.empty());
  SetPromptText(Str255("Bod"));
  EXPECT_EQ(panels.prompt, std::vector<std::string>{"Bod"});
  KernelGlobals->QuietMsgs = 0;
  InfoMsg(7);
  // Exactly one entry: the message suppressed above was dropped, not held back until the flag was
  // cleared.
  EXPECT_EQ(panels.info, std::vector<std::string>{"Bod"});
}

TEST_F(AngleTextTest, CountsAndErrorTexts) {
  // Counts take the Czech forms: 1; 2 to 4; 0 and 5 or more.
  const struct {
    int32_t n;
    const char* text;
  } counts[] = {{0, "0 prvku vybrano."},  {1, "1 prvek vybran."},   {2, "2 prvky vybrany."},
                {4, "4 prvky vybrany."},  {5, "5 prvku vybrano."},  {22, "22 prvku vybrano."},
                {-1, "-1 prvek vybran."}};
  // The whole number picks the form, not its last digit: 22 goes with 5 or more. The sign does not
  // count, so -1 takes the singular.
  for (const auto& c : counts) {
    ShowCountMsg(c.n);
    EXPECT_EQ(panels.info.back(), c.text) << c.n;
  }
  ShowCountPairMsg(2, 1);
  EXPECT_EQ(panels.info.back(), "2 prvky vybrany.   1 prvek jednou znovu.");
  ShowCountPairMsg(1, 7);
  EXPECT_EQ(panels.info.back(), "1 prvek vybran.   7 prvku znovu.");
  ShowCountPairMsg(5, 3);
  EXPECT_EQ(panels.info.back(), "5 prvku vybrano.   3 prvky par znovu.");
  EXPECT_EQ(IoError(2, "X"), "\"X\" chybi");
  // A negative code gives the text of its positive twin with the name unquoted.
  EXPECT_EQ(IoError(-2, "X"), "X chybi");
  EXPECT_EQ(IoError(2048 + 20, "X"), "Disk A: chyba.");  // device class 1 on drive A
  EXPECT_EQ(IoError(2048 + 5, "X"), "");
  // Both blanks are expected: message 1703 ends with one and message 1701 begins with one.
  EXPECT_EQ(IoError(2048 + 33, "X"), "Zarizeni  soubor X!");
  EXPECT_EQ(IoError(77, "X"), "Chyba 77 u \"X\".");
  EXPECT_EQ(IoError(0, "X"), "");
  ShowIoError(1, Str255("a.vx6"));
  EXPECT_EQ(panels.log.back(), "Nelze otevrit \"a.vx6\"");
}

TEST_F(AngleTextTest, ColourNamesAndTheEditCommands) {
  std::memcpy(KernelGlobals->ColourNames[1], "Zelena  ", 8);
  char c8[8];
  // Colour numbers start at 1, so colour 2 reads row 1. The eight characters have no terminator,
  // hence the explicit length below.
  ColorName8(2, c8);
  EXPECT_EQ(std::string(c8, 8), "Zelena  ");
  // Here the number itself, blank-padded to eight characters, stands in for a name.
  ColorName8(200, c8);
  EXPECT_EQ(std::string(c8, 8), "200     ");
  Str255 t;
  ColorNameText(2, true, t, 255);
  EXPECT_EQ(t.str(), "Zelena");
  EXPECT_TRUE(IsEditCommandCode(550));
  EXPECT_FALSE(IsEditCommandCode(544));
}

// Angles of any size come back within one turn, huge and non-finite ones too
// (a huge angle does not change by adding a turn).
TEST(NormalizeAngleTest, AnyAngleEndsWithinOneTurn) {
  const float cases[] = {0.0f, 1.0f, -1.0f, 7.0f, -7.0f, 1e5f, -1e5f, 1e21f, -8.22724842e+21f,
                         INFINITY, -INFINITY, NAN};
  for (float c : cases) {
    float a = c;
    NormalizeAngle(a);
    // Comparisons with NaN are false, so these two checks also reject a NaN result.
    EXPECT_GE(a, 0.0f) << c;
    EXPECT_LT(a, kTwoPi) << c;
    // The result may differ from the input by whole turns only: -7 becomes about 5.566, two turns
    // higher. Larger inputs are left out because floats near 1e5 are already about 0.008 apart,
    // far more than the tolerance.
    if (std::isfinite(c) && std::fabs(c) < 100) EXPECT_NEAR(std::remainder(double(a) - c, double(kTwoPi)), 0.0, 1e-5) << c;
  }
}

}  // namespace
