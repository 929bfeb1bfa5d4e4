// The text search criteria form driven through its controls: the criteria
// it builds in the drawing (flag bits, vector font name, size, the Windows
// font attribute), what Cancel leaves, the size field's checks, and the
// text selection finding texts by the font chosen there.
#include "app/ui/frmtxtsearch.h"

#include <gtest/gtest.h>

#include "app/ui/fontcombo.h"
#include "app/ui/fontlist.h"
#include "app/ui/tests/form_helpers.h"
#include "app/ui/tests/qt_app.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "commands/draw2d/text/textsearch.h"
#include "commands/edit2d/select/selfilter.h"
#include "kernel/base/editlengths.h"
#include "platform/text/codepage.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TextSearchFormTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    TestQtApp();
    // The program's font "roman", a font with a long name, one TrueType face.
    long_ = dir_ / "fonts";
    std::filesystem::create_directories(long_);
    std::filesystem::copy_file(plat::ProgramFolder() + "fonts/roman.chr", long_ / "roman.chr");
    std::ofstream(long_ / "architectural.chr") << "";
    SetConfigPath(5, long_.string() + "/");
    SetWinFontEnumerator([] { return std::vector<TWinFontFamily>{{"DejaVu Sans", kTrueTypeFontBit}}; });
  }
  void TearDown() override {
    SetWinFontEnumerator(nullptr);
    TextSearchDialogInstall(false);
    TextSessionTest::TearDown();
  }
  static void ChooseFace(TFrmTxtSearch* f, const char* prefixed) {
    bool notFound = true;
    const int i = FaceComboIndex(prefixed, *f->FaceName->CB_Face, notFound);
    ASSERT_FALSE(notFound) << prefixed;
    f->FaceName->CB_Face->setCurrentIndex(i);
  }
  // Opens the form, lets act work its controls and presses the button named.
  static bool Run(std::function<void(TFrmTxtSearch*)> act, bool ok = true) {
    OnModalDialog([act, ok](QWidget* w) {
      auto* f = static_cast<TFrmTxtSearch*>(w);
      act(f);
      (ok ? f->BtnOk : f->BtnCancel)->click();
    });
    return TextSearchDialog();
  }
  static std::string Attr() {
    std::string s;
    SrchFontAttrGet(true, s);
    return s;
  }
  std::filesystem::path long_;
};

TEST_F(TextSearchFormTest, TheFormBuildsTheCriteria) {
  EXPECT_TRUE(Run([](TFrmTxtSearch* f) {
    EXPECT_FALSE(f->FaceName->CB_Face->isEnabled());  // no criteria yet
    f->CBFont->click();
    EXPECT_TRUE(f->FaceName->CB_Face->isEnabled());
    ChooseFace(f, "TDejaVu Sans");
    f->CBHeight->click();
    f->EditHeight->setFocus();
    f->EditHeight->selectAll();
    f->EditHeight->del();
    TypeInto(f->EditHeight, "2,5");
    EXPECT_EQ(f->EditHeight->text(), "2.5");
    f->CBItalic->click();
  }));
  TTextSearch t;
  TextSearchGet(t);
  EXPECT_EQ(t.flags, kSearchFont | kSearchHeight | kSearchItalic);
  EXPECT_TRUE(t.font.empty());
  EXPECT_EQ(Attr(), "TDejaVu Sans");
  std::string name;
  SrchFontAttrGet(false, name);
  EXPECT_EQ(name, "DejaVu Sans");
  double len = 0;
  ASSERT_TRUE(EditStrToLen(Str255("2.5"), len));
  EXPECT_FLOAT_EQ(t.height, float(len));

  // A vector font afterwards: its name (cut to 8) in the settings, the
  // attribute as it was; the next opening shows the vector font.
  EXPECT_TRUE(Run([](TFrmTxtSearch* f) {
    EXPECT_EQ(f->FaceName->SelectedFace(), "TDejaVu Sans");
    EXPECT_TRUE(f->CBItalic->isChecked());
    ChooseFace(f, "Sarchitectural");
    f->CBItalic->click();
  }));
  TextSearchGet(t);
  EXPECT_EQ(t.font.str(), "architec");
  EXPECT_EQ(Attr(), "TDejaVu Sans");
  EXPECT_EQ(t.flags, kSearchFont | kSearchHeight);
  EXPECT_TRUE(Run([](TFrmTxtSearch* f) { EXPECT_EQ(f->FaceName->SelectedFace(), "Sarchitectural"); }));
}

TEST_F(TextSearchFormTest, CancelLeavesTheCriteriaAsTheyWere) {
  TTextSearch before;
  before.flags = kSearchContent | kSearchBold;
  before.text = "abc";
  before.font = "roman";
  before.height = 96;
  ASSERT_TRUE(TextSearchPut(before));
  EXPECT_FALSE(Run(
      [](TFrmTxtSearch* f) {
        EXPECT_EQ(f->FaceName->SelectedFace(), "Sroman");
        EXPECT_TRUE(f->CBBold->isChecked());
        f->CBBold->click();
        f->CBFont->click();
        ChooseFace(f, "TDejaVu Sans");
      },
      false));
  TTextSearch t;
  TextSearchGet(t);
  EXPECT_EQ(t.flags, before.flags);
  EXPECT_EQ(t.font.str(), "roman");
  EXPECT_EQ(t.text.str(), "abc");
  EXPECT_FLOAT_EQ(t.height, 96);
  EXPECT_EQ(Attr(), "");
}

TEST_F(TextSearchFormTest, AnInvalidSizeIsReportedUnlessCancelling) {
  TFrmTxtSearch f;
  f.LoadCriteria();
  f.show();
  QApplication::processEvents();
  f.CBHeight->click();
  BoxRecorder boxes;
  f.EditHeight->setFocus();
  f.EditHeight->setText("0");
  f.BtnCancel->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(boxes.boxes.empty());
  f.EditHeight->setFocus();
  f.CBBold->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(plat::AnsiToUtf8(boxes.boxes[0].text), "Velikost písma je nepřípustná!");
  EXPECT_EQ(plat::AnsiToUtf8(boxes.boxes[0].caption), "Velikost písma");
  EXPECT_EQ(QApplication::focusWidget(), f.EditHeight);
}

TEST_F(TextSearchFormTest, TheSelectionFindsTextsOfTheChosenFont) {
  // The text selection's key for the form opens it once it is installed.
  EXPECT_FALSE(TextSearchDialogOpen());
  TextSearchDialogInstall(true);
  OnModalDialog([](QWidget* w) {
    auto* f = static_cast<TFrmTxtSearch*>(w);
    f->CBFont->click();
    ChooseFace(f, "TDejaVu Sans");
    f->BtnOk->click();
  });
  EXPECT_TRUE(TextSearchDialogOpen());
  TEntRec text{};
  EntInit(text, VXEntTxt);
  text.text.WinFontNum = 1;
  const TLineAttr pen = Dwg()->pen;
  ASSERT_TRUE(EntAdd(text, pen, DwgCurLayer()));
  TLogFontA lf{};
  ASSERT_TRUE(TextFontAttrSet(text, true, "STANDARD", lf, "TDejaVu Sans"));
  TSelFilter filter;
  filter.textOn = true;
  EXPECT_TRUE(SelFilterTest(text, filter));
  ASSERT_TRUE(TextFontAttrSet(text, true, "STANDARD", lf, "TOther"));
  EXPECT_FALSE(SelFilterTest(text, filter));
}

}  // namespace
