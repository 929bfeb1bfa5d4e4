// The font lists: installed families once each with their kind letter, the
// vector fonts of the font folder merged in, the look-up of installed faces,
// the item a prefixed name selects, and the font frame's items.
#include "app/ui/fontlist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ui/fontcombo.h"
#include "app/ui/tests/qt_app.h"
#include "kernel/base/paths.h"
#include "kernel/database/tests/dwg_fixture.h"

namespace {

std::vector<TWinFontFamily>& Families() {
  static std::vector<TWinFontFamily> f;
  return f;
}

class FontListTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    TestQtApp();
    std::filesystem::create_directories(dir_ / "fonts");
    SetConfigPath(5, (dir_ / "fonts").string() + "/");
    Families() = {{"DejaVu Sans", kTrueTypeFontBit}, {"dejavu sans", kTrueTypeFontBit},
                  {"Nimbus Mono PS", 0}, {"Arial", kTrueTypeFontBit | 2}, {"Roman", kTrueTypeFontBit}};
    SetWinFontEnumerator([] { return Families(); });
  }
  void TearDown() override {
    SetWinFontEnumerator(nullptr);
    DrawingDbTest::TearDown();
  }
  void Touch(const std::string& name) { std::ofstream(dir_ / "fonts" / name) << "x"; }
};

TEST_F(FontListTest, FamiliesAppearOnceSortedWithTheirKindLetter) {
  EXPECT_EQ(WinFontListName("Arial", kTrueTypeFontBit), "TArial");
  EXPECT_EQ(WinFontListName("Fixedsys", 0x31), "WFixedsys");
  // The family enumerated again for another character set is listed once.
  EXPECT_EQ(WinFontList(), (std::vector<std::string>{"TArial", "TDejaVu Sans", "TRoman", "WNimbus Mono PS"}));
}

TEST_F(FontListTest, VectorFontsOfTheFontFolderComeFirst) {
  Touch("roman.chr");
  Touch("Gothic.CHR");
  Touch("notes.txt");
  std::filesystem::create_directories(dir_ / "fonts" / "old.chr");  // a folder is no font
  EXPECT_EQ(FontListAll(), (std::vector<std::string>{"SGothic", "Sroman", "TArial", "TDejaVu Sans", "TRoman",
                                                     "WNimbus Mono PS"}));
  // Nothing installed and no font files: an empty list.
  Families().clear();
  std::filesystem::remove(dir_ / "fonts" / "roman.chr");
  std::filesystem::remove(dir_ / "fonts" / "Gothic.CHR");
  EXPECT_TRUE(FontListAll().empty());
}

TEST_F(FontListTest, OnlyInstalledFacesAreFound) {
  TLogFontA lf{};
  lf.weight = 123;
  EXPECT_FALSE(WinFontLookup("Comic Sans MS", lf));
  EXPECT_EQ(lf.weight, 123);  // unchanged
  ASSERT_TRUE(WinFontLookup("DEJAVU SANS", lf));
  EXPECT_STREQ(lf.faceName, "DejaVu Sans");
  EXPECT_EQ(lf.charSet, 1);
  EXPECT_GT(lf.height, 0);
  EXPECT_GT(lf.width, 0);
  // A name is cut to 31 characters before it is searched.
  Families().push_back({std::string(31, 'x'), kTrueTypeFontBit});
  EXPECT_TRUE(WinFontLookup(std::string(40, 'x'), lf));
  EXPECT_EQ(std::string(lf.faceName), std::string(31, 'x'));
}

TEST_F(FontListTest, APrefixedNameSelectsTheItemOfItsKind) {
  const std::vector<TFontItem> items = {{"Gothic", kFontItemVector}, {"Roman", kFontItemVector},
                                        {"Roman", kFontItemTrueType}, {"Arial", kFontItemTrueType}};
  struct Case {
    const char* name;
    int index;
    bool notFound;
  } cases[] = {
      {"TRoman", 2, false}, {"SRoman", 1, false}, {"sroman", 1, true},  // the kind letter is exact
      {"TGothic", 0, true},                                              // only the vector font has the name
      {"TTimes", -1, true},  {"", -1, true},
  };
  for (const Case& c : cases) {
    bool notFound = false;
    EXPECT_EQ(FaceItemIndex(c.name, items, notFound), c.index) << c.name;
    EXPECT_EQ(notFound, c.notFound) << c.name;
  }
}

TEST_F(FontListTest, TheFrameOffersVectorAndUsableTrueTypeFonts) {
  Touch("roman.chr");
  TFontCombo combo;
  combo.FillList(FontListAll());
  // The Windows font of another kind is not offered; a vector and a
  // TrueType font of one name are both there, each with its picture.
  std::vector<std::pair<std::string, int>> items;
  for (int i = 0; i < combo.CB_Face->count(); ++i)
    items.push_back({combo.CB_Face->itemText(i).toStdString(), QxComboItemValue(*combo.CB_Face, i)});
  EXPECT_EQ(items, (std::vector<std::pair<std::string, int>>{
                       {"Arial", 0}, {"DejaVu Sans", 0}, {"roman", 2}, {"Roman", 0}}));
  bool notFound = true;
  EXPECT_EQ(FaceComboIndex("TRoman", *combo.CB_Face, notFound), 3);
  EXPECT_FALSE(notFound);
  combo.CB_Face->setCurrentIndex(2);
  EXPECT_EQ(combo.SelectedFace(), "Sroman");
  EXPECT_EQ(combo.FaceImage.size(), 3);
}

}  // namespace
