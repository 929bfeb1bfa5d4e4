// The text size factor table and the progress protocol.
#include "exchange/textfactor.h"

#include "exchange/dxfsettings.h"
#include "exchange/progress.h"
#include "exchange/tests/exchange_fixture.h"

namespace {

// Checks the text size factors and the progress form of a run. Table text is parsed into entries,
// a lookup picks one by font name or falls back to a default entry, and TextSizeFactor applies the
// entry from fonts/FONTFAKT.TXT to a height and a width. The fixture resets the installed font
// table after each test, because a test may set one that lives only in its own body.
class TextFactorTest : public ExchangeTest {
 protected:
  void TearDown() override {
    ResetInstalledFontTable();
    ExchangeTest::TearDown();
  }
};

TEST(TextFactorTableTest, EntriesStopAtTheFirstDamagedOne) {
  // Heights are percentages, widths plain factors: 90 gives 0.9 with width 1. BAD has no number,
  // so LATE is dropped too, although the count says 4.
  TTextFactorTable t = ParseTextFactorTable("4\r\n; comment\r\nVELMARFONT  \r\n90\r\nISO\r\n80 0.8\nBAD\nx\nLATE\n50\n");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].name, "VELMARFONT");
  EXPECT_FLOAT_EQ(t[0].height, 0.9f);
  EXPECT_FLOAT_EQ(t[0].width, 1.0f);
  EXPECT_FLOAT_EQ(t[1].width, 0.8f);
  EXPECT_TRUE(ParseTextFactorTable("").empty());
  EXPECT_EQ(ParseTextFactorTable("3\nA\n10\n").size(), 1u);  // the file ends early
}

TEST(TextFactorTableTest, OwnNameWinsOverTheDefaults) {
  TTextFactorTable t = ParseTextFactorTable("3\nVELMARFONT\n90\nWINDOWFONT\n70 0.5\nISO\n80 0.8\n");
  float w = 0;
  EXPECT_FLOAT_EQ(LookupTextFactor(t, "ISO", &w, false), 0.8f);
  EXPECT_FLOAT_EQ(w, 0.8f);
  EXPECT_FLOAT_EQ(LookupTextFactor(t, "ROMAN", &w, false), 0.9f);
  EXPECT_FLOAT_EQ(w, 1.0f);
  EXPECT_FLOAT_EQ(LookupTextFactor(t, "ARIAL.TTF", &w, true), 0.7f);
  EXPECT_FLOAT_EQ(w, 0.5f);
  // The later default wins.
  t = ParseTextFactorTable("2\nWINDOWFONT\n70\nVELMARFONT\n90\n");
  EXPECT_FLOAT_EQ(LookupTextFactor(t, "ARIAL.TTF", &w, true), 0.9f);
}

TEST_F(TextFactorTest, HeightsAndWidthsBothWays) {
  float w = 2;
  EXPECT_FLOAT_EQ(TextSizeFactor("ISO", false, false, &w, "", 10), 10);  // no table file
  EXPECT_FLOAT_EQ(w, 2);
  Write("fonts/FONTFAKT.TXT", "2\r\nVELMARFONT\r\n90\r\nISO\r\n80 0.8\r\n");
  w = 2;
  EXPECT_FLOAT_EQ(TextSizeFactor("ISO", false, false, &w, "", 10), 8);
  // The width is the table's factor divided by the one passed in: 0.8 / 2 = 0.4.
  EXPECT_FLOAT_EQ(w, 0.4f);
  w = 2;
  // Importing divides the height, 8 / 0.8 = 10, and the name matches in either case.
  EXPECT_FLOAT_EQ(TextSizeFactor("iso", true, false, &w, "", 8), 10);
  EXPECT_FLOAT_EQ(w, 0.4f);
  w = 0;  // a zero width counts as 1
  EXPECT_FLOAT_EQ(TextSizeFactor("ROMAN", false, false, &w, "", 10), 9);
  EXPECT_FLOAT_EQ(w, 1);

  // TrueType: the Windows font's file is the key; importing drops its first character.
  TFontTable table{{"Arial (TrueType)", "arial.ttf"}};
  SetInstalledFontTable(&table);
  Write("fonts/FONTFAKT.TXT", "2\nARIAL.TTF\n50\nVELMARFONT\n0\n");
  w = 1;
  // TArial becomes Arial, whose file ARIAL.TTF has 50, so 5 / 0.5 = 10.
  EXPECT_FLOAT_EQ(TextSizeFactor("ROMAN", true, true, &w, "TArial", 5), 10);
  // A height factor of 0 keeps the height on import.
  EXPECT_FLOAT_EQ(TextSizeFactor("ROMAN", true, false, &w, "", 5), 5);
}

TEST(ExchangeProgressTest, EachRunGetsAFreshFormAndStopsOnCancel) {
  TExchangeProgress* a = AnzeigeCreate();
  a->SetRange(0, 10);
  a->Show();
  EXPECT_FALSE(ExchangeProgressStep(a, 1, "WALLS", true));
  EXPECT_EQ(a->position, 1);
  EXPECT_EQ(a->layer, "WALLS");
  a->AbbruchClick();
  EXPECT_TRUE(ExchangeProgressStep(a, 2, "", false));
  TExchangeProgress* b = AnzeigeCreate();
  EXPECT_EQ(Anzeige(), b);
  // The cancel clicked on the first form must not stop the second run.
  EXPECT_EQ(b->CancelResult(), 0);
  EXPECT_FALSE(ExchangeProgressStep(b, 1, "", true));
}

}  // namespace
