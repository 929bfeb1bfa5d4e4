// Text styles stored in the drawing and the Windows-font attributes of
// entities.

#include "kernel/database/textfonts.h"

#include <cstring>

#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "open_dwg_fixture.h"

namespace {

// Checks text fonts at two levels: numbered styles kept in the drawing, and attributes that give
// one text entity a font of its own. Both fall back to Courier New while nothing is stored. The
// font text starts with a letter for its sort, 'T' before a Windows font and 'S' before a vector
// font.
class TextFontsTest : public DwgTest {
 protected:
  static void Reread(TEntRec& e) {
    const TLglAddr at = e.own;
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(EntGet(e, at));
  }
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = DwgTest::Messages();
    m[6787] = "TTF_STYL";
    m[6788] = "TTF_FACE";
    m[6789] = "TTF_LOGFONT";
    return m;
  }
};

TEST_F(TextFontsTest, StylesReadTheirDefaultsUntilStored) {
  // Style 3 has not been stored, so its font text is built from this font with 'S' in front.
  DwgTextParams(0).font = "roman";
  TTextSettings s;
  GetTextSettings(3, s);
  EXPECT_EQ(s.styleName, "STANDARD");
  EXPECT_EQ(s.fontText, "Sroman");
  EXPECT_EQ(std::string(s.logFont.faceName), "Courier New");
  EXPECT_EQ(s.logFont.charSet, 1);
  EXPECT_EQ(s.settingC, 3);
  EXPECT_FLOAT_EQ(s.settingD, 0.2618f);
}

TEST_F(TextFontsTest, StylesRoundTripThroughTheDrawing) {
  DwgTextParams(0).font = "roman";
  DwgTextParams(1).font = "dimfont";
  TTextSettings w;
  // With 0xFF the font text comes back as it was stored; with 0, further down, it is replaced by
  // the drawing's own font when read.
  w.winFont = 0xFF;
  w.styleName = "Nadpis";
  w.fontText = "TArial";
  w.logFont.height = -20;
  w.logFont.weight = 700;
  w.logFont.italic = 1;
  std::strcpy(w.logFont.faceName, "Arial");
  w.settingE = 42;
  w.settingF = 2.5f;
  ASSERT_TRUE(PutTextSettings(2, w));
  TTextSettings r;
  GetTextSettings(2, r);
  EXPECT_EQ(r.styleName, "Nadpis");
  EXPECT_EQ(r.fontText, "TArial");
  EXPECT_EQ(r.logFont.weight, 700);
  EXPECT_EQ(r.logFont.italic, 1);
  EXPECT_EQ(r.logFont.height, -20);
  EXPECT_EQ(r.settingE, 42);
  EXPECT_FLOAT_EQ(r.settingF, 2.5f);
  // A vector-font style names the drawing's font: the dimension font for 1..3.
  w.winFont = 0;
  // This text must not come back: style 1 reads "Sdimfont" and style 0 "Sroman".
  w.fontText = "Sanything";
  ASSERT_TRUE(PutTextSettings(1, w));
  ASSERT_TRUE(PutTextSettings(0, w));
  GetTextSettings(1, r);
  EXPECT_EQ(r.fontText, "Sdimfont");
  GetTextSettings(0, r);
  EXPECT_EQ(r.fontText, "Sroman");
  // Style 135 (bit 7 on 7) is style 0.
  w.styleName = "ZERO";
  ASSERT_TRUE(PutTextSettings(0, w));
  GetTextSettings(135, r);
  EXPECT_EQ(r.styleName, "ZERO");
}

TEST_F(TextFontsTest, EntityFontAttributes) {
  TEntRec e;
  EntInit(e, VXEntTxt);
  TLineAttr pen{1, 1, 1, 0, 1, 0};
  ASSERT_TRUE(EntAdd(e, pen, DwgCurLayer()));
  EXPECT_EQ(EntFontName(e), "Courier New");
  EXPECT_EQ(TextFontWeight(e), 400);
  EXPECT_EQ(TextFontCharset(e), 1);
  TLogFontA lf;
  LogFontClear(lf);
  lf.weight = 700;
  lf.italic = 1;
  lf.charSet = 238;
  std::strcpy(lf.faceName, "Arial");
  ASSERT_TRUE(TextFontAttrSet(e, true, "Nadpis", lf, "TArial"));
  // The attributes hang on the stored entity, so the record is read again before it is queried.
  Reread(e);
  EXPECT_EQ(EntFontName(e), "Arial");
  EXPECT_TRUE(TextFontIsBold(e));
  EXPECT_EQ(TextFontIsItalic(e), 1);
  EXPECT_EQ(TextFontCharset(e), 238);
  std::string name;
  ASSERT_TRUE(TextFontAttrGetName(e, name));
  EXPECT_EQ(name, "Nadpis");
  // Setting them again replaces the values.
  lf.weight = 400;
  // Only the font text changes to Verdana while lf.faceName is still Arial, so the result shows
  // that EntFontName goes by the font text, without its 'T'.
  ASSERT_TRUE(TextFontAttrSet(e, true, "Nadpis", lf, "TVerdana"));
  Reread(e);
  EXPECT_EQ(EntFontName(e), "Verdana");
  EXPECT_FALSE(TextFontIsBold(e));
}

}  // namespace
