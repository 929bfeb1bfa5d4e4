// Text styles: the style file and its STANDARD style, a style's round trip
// through the file, the drawing's style file path in attribute pieces, and
// the conversions between styles and the drawing's text settings.
#include "app/ui/textstyles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/angletext.h"
#include "kernel/database/entops.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/text/numtext.h"
#include "platform/ui/msgbox.h"
#include "platform/text/numtext.h"

namespace {

class TextStylesTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    SetConfigPath(5, (dir_ / "fonts").string());
    std::filesystem::create_directories(dir_ / "fonts");
    DwgTextParams(0) = TTextParamSet{ShortStr<8>("roman"), 1259.8425f, 0, 1, 1};
    DwgTextParams(1) = TTextParamSet{ShortStr<8>("dimfont"), 400, 0, 1, 1};
  }
  void TearDown() override {
    SetWinFontLookup(nullptr);
    SessionFixture::TearDown();
  }
  std::string File(const char* name) { return (dir_ / name).string(); }
};

TEST_F(TextStylesTest, ListingAFileWritesItsStandardStyle) {
  const std::string file = File("my.sty");
  {
    plat::IniFile ini(file);
    ini.WriteString("Nadpis", "Face", "TArial");
    ini.WriteString("Cota", "Face", "Sroman");
  }
  const std::vector<std::string> names = StyleNameList(file);
  EXPECT_EQ(names, (std::vector<std::string>{"Cota", "Nadpis", "STANDARD"}));
  TStyleData st;
  st.FileName = file;
  EXPECT_TRUE(st.Exists("STANDARD"));
  st.Load("STANDARD");
  EXPECT_EQ(st.Face, "SRoman");
  EXPECT_TRUE(LenTextsEqual(st.Height, UnitsToLenText("1259.8425386")));
  EXPECT_TRUE(st.LineDistFixed);
  EXPECT_DOUBLE_EQ(st.LineSpacing(), 1.0);
  // A file that does not exist yet lists only STANDARD and is created.
  EXPECT_EQ(StyleNameList(File("new.sty")), std::vector<std::string>{"STANDARD"});
  EXPECT_TRUE(std::filesystem::exists(File("new.sty")));
}

TEST_F(TextStylesTest, AStyleRoundTripsThroughItsFile) {
  TStyleData a;
  a.FileName = File("a.sty");
  a.StyleName = "Popis";
  a.Face = "Sroman";
  a.Height = UnitsToLenText("2519.685");
  a.Bold = true;
  a.Width = "4";
  a.ItalicAngle = RadiansToAngleText("0.5");
  a.Aspect = "0.8";
  a.LineDistFixed = false;
  a.LineDistance = "1.75";
  a.Save();
  {
    plat::IniFile ini(a.FileName);
    // The size as the length text shows it, in internal units.
    EXPECT_NEAR(plat::NumOr(ini.ReadString("Popis", plat::Utf8ToAnsi("Výška"), "")), 2519.685, 1.0);
    EXPECT_NEAR(plat::NumOr(ini.ReadString("Popis", "ItalicAngle", "")), 0.5, 1e-3);
  }
  TStyleData b;
  b.FileName = a.FileName;
  b.Load("Popis");
  EXPECT_TRUE(b.SameAs(a, 0));
  EXPECT_DOUBLE_EQ(b.LineSpacing(), 1.75);
  b.byPlotScale = true;
  EXPECT_FALSE(b.SameAs(a, 0));
  EXPECT_TRUE(b.SameAs(a, 2));  // the change dialog ignores the switches
  b.Width = "5";
  EXPECT_FALSE(b.SameAs(a, 2));
  b.Erase();
  EXPECT_FALSE(b.Exists("Popis"));
  // A section without a face counts as absent.
  plat::IniFile(a.FileName).WriteString("Empty", "Aspect", "1");
  EXPECT_FALSE(a.Exists("Empty"));
}

TEST_F(TextStylesTest, TheStyleFilePathIsStoredInPiecesOf80) {
  const std::string p78 = "/" + std::string(77, 'a');
  StyleFileStore(p78);
  std::string v;
  ASSERT_TRUE(DwgAttrGetString("STYLFILE01", v));
  EXPECT_EQ(v, "01" + p78);
  EXPECT_FALSE(DwgAttrGetString("STYLFILE02", v));
  std::string back;
  ASSERT_TRUE(StyleFileFromDrawing(back));
  EXPECT_EQ(back, p78);

  const std::string p79 = "/" + std::string(78, 'b');
  StyleFileStore(p79);
  ASSERT_TRUE(DwgAttrGetString("STYLFILE01", v));
  EXPECT_EQ(v, ("02" + p79).substr(0, 80));
  ASSERT_TRUE(DwgAttrGetString("STYLFILE02", v));
  EXPECT_EQ(v, "b");
  ASSERT_TRUE(StyleFileFromDrawing(back));
  EXPECT_EQ(back, p79);
}

std::vector<std::string> g_boxes;
int Box(const std::string& text, const std::string&, unsigned) {
  g_boxes.push_back(text);
  return 1;
}

TEST_F(TextStylesTest, TheDrawingsStyleFileOrTheDefault) {
  // No path stored: the default file, which is then stored.
  EXPECT_EQ(StyleFileName(false, true), DefaultStyleFile());
  std::string stored;
  ASSERT_TRUE(StyleFileFromDrawing(stored));
  EXPECT_EQ(stored, DefaultStyleFile());
  // A stored file that is gone: a box names it and the default serves.
  const std::string gone = File("gone.sty");
  StyleFileStore(gone);
  g_boxes.clear();
  auto before = plat::SetMessageBoxHandler(&Box);
  EXPECT_EQ(StyleFileName(false, true), DefaultStyleFile());
  plat::SetMessageBoxHandler(before);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find(gone), std::string::npos);
  // An existing stored file is used.
  plat::IniFile(File("mine.sty")).WriteString("X", "Face", "Sroman");
  StyleFileStore(File("mine.sty"));
  EXPECT_EQ(StyleFileName(true, true), File("mine.sty"));
}

TEST_F(TextStylesTest, AVectorStyleSetsTheTextParameters) {
  TStyleData st;
  st.Face = "Sitalicfont9";
  st.Height = UnitsToLenText("800");
  st.Bold = true;
  st.Width = "1";
  st.Italic = true;
  st.ItalicAngle = RadiansToAngleText("0.3");
  st.Aspect = "0.9";
  st.LineDistFixed = true;
  st.LineDistFix = 2;
  TTextSettings s;
  s.settingC = 3;
  TextSettingsFromStyle(st, s, 1);
  const TTextParamSet& t = DwgTextParams(0);
  EXPECT_NEAR(t.size, 800, 1e-2);
  EXPECT_EQ(t.font.str(), "italicfo");
  EXPECT_EQ(t.weight, 1);
  EXPECT_EQ(s.settingC, 3);  // a width of 1 keeps the bold weight
  EXPECT_NEAR(t.slant, 0.3, 1e-3);
  EXPECT_NEAR(s.settingD, 0.3, 1e-3);
  EXPECT_FLOAT_EQ(t.aspect, 0.9f);
  EXPECT_FLOAT_EQ(Dwg()->TextLineSpacing, 2.0f);
  EXPECT_FALSE(s.winFont);
  st.Width = "4";
  TextSettingsFromStyle(st, s, 1);
  EXPECT_EQ(s.settingC, 4);
  EXPECT_EQ(DwgTextParams(0).weight, 4);
  // Dimension texts take the dimension set and leave the text set alone.
  st.Height = UnitsToLenText("300");
  TextSettingsFromStyle(st, s, 3);
  EXPECT_NEAR(DwgTextParams(1).size, 300, 1e-2);
  EXPECT_NEAR(DwgTextParams(0).size, 800, 1e-2);
  // And back: the style shows the set's values.
  TStyleData back;
  StyleFromTextSettings(back, s, 3);
  EXPECT_TRUE(LenTextsEqual(back.Height, UnitsToLenText("300")));
  EXPECT_EQ(back.LineDistance, "1.0");
  EXPECT_FALSE(back.LineDistFixed);
}

bool Arial(const std::string& face, TLogFontA& lf) {
  if (face != "Arial") return false;
  LogFontClear(lf);
  lf.height = 40;
  lf.width = 16;
  std::strcpy(lf.faceName, "Arial");
  return true;
}

TEST_F(TextStylesTest, AWindowsStyleScalesTheInstalledFont) {
  SetWinFontLookup(&Arial);
  TStyleData st;
  st.Face = "TArial";
  st.Bold = true;
  st.Italic = true;
  st.Aspect = "2";
  TTextSettings s;
  TextSettingsFromStyle(st, s, 1);
  EXPECT_TRUE(s.winFont);
  EXPECT_EQ(s.logFont.weight, 700);
  EXPECT_EQ(s.logFont.italic, 1);
  EXPECT_EQ(s.logFont.width, 8);  // 40 / (2 x 40 / 16)
  EXPECT_NEAR(DwgTextParams(0).slant, 0.2618, 1e-4);
  EXPECT_FLOAT_EQ(DwgTextParams(0).aspect, 2.0f);
  st.Aspect = "0";
  TextSettingsFromStyle(st, s, 1);
  EXPECT_EQ(s.logFont.width, 16);  // the installed width
  EXPECT_FLOAT_EQ(DwgTextParams(0).aspect, 1.0f);
  // A font that is not installed leaves the record as it was.
  st.Face = "TNoSuchFont";
  s.logFont.width = 99;
  TextSettingsFromStyle(st, s, 1);
  EXPECT_EQ(s.logFont.width, 99);
}

TEST_F(TextStylesTest, ValueTexts) {
  EXPECT_EQ(LenTextToUnits("not a length"), "");
  EXPECT_EQ(UnitsToLenText("x"), "");
  EXPECT_TRUE(LenTextsEqual(UnitsToLenText("1259.8425"), UnitsToLenText("1259.8425")));
  EXPECT_FALSE(LenTextsEqual("x", "1"));
  EXPECT_EQ(AngleTextToRadians("abc"), "");
  // A slant shown in degrees, minutes and seconds reads back (it is kept
  // when the style is saved).
  EXPECT_NEAR(plat::NumOr(AngleTextToRadians(RadiansToAngleText("0.5"))), 0.5, 1e-4);
  EXPECT_EQ(RadiansToAngleText(""), "");
}

}  // namespace
