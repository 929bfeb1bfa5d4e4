// The dimension entity built from the settings, the settings kept with the
// drawing, and the text style change of texts and dimensions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kernel/expansion/dimsettings.h"
#include "commands/dimsym/textstyle.h"
#include "kernel/database/tests/dwg_fixture.h"

namespace {

// The first group of tests works on an open drawing, because the settings are written to and read
// back from it and DimEntityBuild falls back on its pen colour. The TextStyleTest cases need no
// drawing: they hand zeroed records and a TLogFontA to TextStyleApply, which changes both in
// place. Its three flags choose italic alone, bold alone or the whole style, and its last two
// arguments are the slant and line width meant for vector text.
class DimSettingsTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    // A fatal failure here makes gtest skip the test body, so no case runs without its drawing.
    ASSERT_EQ(Open("Dims"), kDwgOk);
  }
};

TEST_F(DimSettingsTest, TheMeasuredDistanceFollowsTheDirection) {
  const TVec3 p1{0, 0, 0}, p2{300, 400, 0}, line{0, -100, 0};
  // This angle points from p2 back to p1, about -126.9 degrees. Against a 45 degree direction the
  // cosine is negative, hence the absolute value: 500 x |cos 171.9| = 494.97, the same as
  // projecting (300, 400) on the diagonal, 700 / sqrt 2.
  const float a0 = std::atan2(-400.0f, -300.0f);
  struct Case {
    int16_t direction;
    float rot, dis;
  } cases[] = {
      {0, 0, 300}, {1, 0, 400}, {2, 0, 500}, {3, float(M_PI / 4), std::abs(500 * std::cos(float(M_PI / 4) - a0))},
  };
  for (const Case& c : cases) {
    TDimSettings s;
    s.DimDirection = c.direction;
    s.DimRotAngle = c.rot;
    TEntRec e;
    DimEntityBuild(e, p1, p2, line, s);
    EXPECT_EQ(e.kind, VXEntDim);
    EXPECT_NEAR(e.dim.dmdis, c.dis, 0.05) << c.direction;
    EXPECT_EQ(e.dim.dmtype, c.direction);
  }
}

TEST_F(DimSettingsTest, MarksColoursAndTheEntityFormFollowTheSettings) {
  TDimSettings s;
  // A zero increment sets nolftmk; the second build below, with an increment of 1, clears it.
  s.DimLineIncrement = 0;
  s.DimTextColour = 0;
  s.DimMarkColour = 7;
  s.DimMarkKind = 1;
  Dwg()->pen.color = 5;
  TEntRec e;
  DimEntityBuild(e, {0, 0, 0}, {100, 0, 0}, {0, 50, 0}, s);
  EXPECT_EQ(e.dim.nolftmk, 1);
  EXPECT_EQ(e.dim.txtclr, 5);
  EXPECT_EQ(e.dim.ticclr, 7);
  EXPECT_EQ(e.dim.ticwgt, s.DimTickWeight);
  s.DimLineIncrement = 1;
  // Both 0 and 16 stand for the pen's colour, so the text is 5 in each build, while the mark
  // colour 7 is taken as it is.
  s.DimTextColour = 16;
  s.DimAsEntity = 0;
  TEntRec f;
  DimEntityBuild(f, {0, 0, 0}, {100, 0, 0}, {0, 50, 0}, s);
  EXPECT_EQ(f.dim.nolftmk, 0);
  EXPECT_EQ(f.dim.txtclr, 5);
  // A freshly initialised entity supplies the expected distance, since the 100 units between the
  // points must not appear when DimAsEntity is 0.
  TEntRec init;
  EntInit(init, VXEntDim);
  EXPECT_EQ(f.dim.dmdis, init.dim.dmdis);  // not computed
}

TEST_F(DimSettingsTest, TheSettingsComeBackFromTheDrawing) {
  TDimSettings s = DimSettingsGet();
  s.DimDirection = 3;
  s.DimTextSize = 120;
  s.DimAsEntity = 0;
  s.DimFont = "romans";
  ASSERT_TRUE(DimSettingsPut(s));
  const TDimSettings r = DimSettingsGet();
  EXPECT_EQ(r.DimDirection, 3);
  EXPECT_FLOAT_EQ(r.DimTextSize, 120);
  EXPECT_EQ(r.DimAsEntity, 0);
  EXPECT_EQ(r.DimFont.str(), "romans");
}

TTextSettings TrueTypeStyle() {
  TTextSettings s;
  s.winFont = 1;
  std::strcpy(s.logFont.faceName, "Arial");
  return s;
}
TTextSettings VectorStyle() {
  TTextSettings s;
  // The leading S is not part of the font name; the dimension ends up with "romans".
  s.fontText = "Sromans";
  s.settingC = 3;       // bold weight
  s.settingD = 0.25f;   // italic angle
  return s;
}

TEST(TextStyleTest, AVectorTextTurnsTrueTypeKeepingItsLook) {
  TEntRec t{};
  t.kind = VXEntTxt;
  t.width = 3;
  t.text.slant = 0.26f;
  TLogFontA lf{};
  TextStyleApply(t, TrueTypeStyle(), lf, false, false, true, 0, 0);
  EXPECT_EQ(t.text.WinFontNum, 1);
  EXPECT_STREQ(lf.faceName, "Arial");
  EXPECT_EQ(lf.weight, 700);
  EXPECT_EQ(lf.italic, 1);
}

TEST(TextStyleTest, ATrueTypeDimensionTurnsVector) {
  TEntRec d{};
  d.kind = VXEntDim;
  d.dim.WinFont = 1;
  TLogFontA lf{};
  // Weight 400 counts as regular, so the text weight becomes 1 and not the style's bold 3, while
  // the italic flag brings in the 0.25 slant.
  lf.weight = 400;
  lf.italic = 1;
  TextStyleApply(d, VectorStyle(), lf, false, false, true, 0, 0);
  EXPECT_EQ(d.dim.WinFont, 0);
  EXPECT_EQ(StrStd(d.dim.dmfont), "romans");
  EXPECT_EQ(d.dim.dmtxtwt, 1);
  EXPECT_FLOAT_EQ(d.dim.dmslnt, 0.25f);
}

TEST(TextStyleTest, BoldAndItalicAloneChangeOnlyTheirSide) {
  TTextSettings bold = TrueTypeStyle();
  // Both switches are set, so the flags of each call decide which one is applied.
  bold.settingA = 1;
  bold.settingB = 1;
  TEntRec tt{};
  tt.kind = VXEntTxt;
  tt.text.WinFontNum = 1;
  tt.width = 1;
  TLogFontA lf{};
  lf.weight = 400;
  TextStyleApply(tt, bold, lf, false, true, false, 0, 5);
  EXPECT_EQ(lf.weight, 700);
  EXPECT_EQ(tt.width, 1);
  TEntRec vt{};
  vt.kind = VXEntTxt;
  TLogFontA lf2{};
  // A vector text takes bold as its line width, here 5, and leaves the font description untouched.
  TextStyleApply(vt, bold, lf2, false, true, false, 0, 5);
  EXPECT_EQ(vt.width, 5);
  EXPECT_EQ(lf2.weight, 0);
  // Italic alone on a TrueType dimension: the description changes, the slant stays.
  TEntRec d{};
  d.kind = VXEntDim;
  d.dim.WinFont = 1;
  d.dim.dmslnt = 0.1f;
  TLogFontA lf3{};
  TextStyleApply(d, bold, lf3, true, false, false, 0.3f, 0);
  EXPECT_EQ(lf3.italic, 1);
  EXPECT_FLOAT_EQ(d.dim.dmslnt, 0.1f);
}

// Width 1 and slant 0.01 still count as plain, whereas width 3 and slant 0.26 above gave bold and
// italic, so the limits lie between these values.
TEST(TextStyleTest, TheBordersOfBoldAndItalic) {
  TEntRec t{};
  t.kind = VXEntTxt;
  t.width = 1;
  t.text.slant = 0.01f;
  TLogFontA lf{};
  TextStyleApply(t, TrueTypeStyle(), lf, false, false, true, 0, 0);
  EXPECT_EQ(lf.weight, 400);
  EXPECT_EQ(lf.italic, 0);
}

}  // namespace

namespace {
TEST_F(DimSettingsTest, ANewDrawingHasTheDefaultDimensionStyle) {
  const TDimSettings s = DimSettingsGet();
  // The defaults of the struct and the values a new drawing starts with must agree; changing one
  // without the other fails here.
  const TDimSettings want;
  EXPECT_EQ(s.DimTextAbove, want.DimTextAbove);
  EXPECT_FLOAT_EQ(s.DimTextSize, want.DimTextSize);
  EXPECT_FLOAT_EQ(s.DimMarkSize, want.DimMarkSize);
  EXPECT_FLOAT_EQ(s.DimExtOffset, want.DimExtOffset);
  EXPECT_FLOAT_EQ(s.DimLineIncrement, want.DimLineIncrement);
  EXPECT_FLOAT_EQ(s.DimArrowRatio, want.DimArrowRatio);
  EXPECT_EQ(s.DimDinStd, want.DimDinStd);
  EXPECT_EQ(s.DimDirection, want.DimDirection);
  EXPECT_EQ(s.DimAsEntity, want.DimAsEntity);
}
}  // namespace
