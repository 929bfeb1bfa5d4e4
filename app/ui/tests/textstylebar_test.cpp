// The text style bar driven through its controls: showing it loads text
// style 0 of the drawing, every choice goes at once into the current text
// settings and the drawing's text values, hiding it stores them again; and
// the text commands show it, disable it while a line is typed and open the
// text style form from it.
#include "app/ui/textstylebar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/ui/fontcombo.h"
#include "app/ui/fontlist.h"
#include "app/ui/frmtxtstyle.h"
#include "app/ui/tests/form_helpers.h"
#include "app/ui/tests/qt_app.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/base/editlengths.h"
#include "kernel/base/paths.h"
#include "kernel/database/entops.h"
#include "kernel/database/textfonts.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>

namespace {

// The program's vector font "roman" and one TrueType face installed; the
// drawing names its own style file.
class TextStyleBarTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    TestQtApp();
    SetWinFontEnumerator([] { return std::vector<TWinFontFamily>{{"DejaVu Sans", kTrueTypeFontBit}}; });
    DwgTextParams(0).size = 1259.8425f;
    file_ = (dir_ / "drawing.sty").string();
    StyleFileStore(file_);
    TStyleData s;
    s.FileName = file_;
    s.StyleName = "Nadpis";
    s.Face = "Sroman";
    s.Aspect = "0.5";
    s.Height = UnitsToLenText("2519.685");
    s.Bold = true;
    s.Width = "4";
    s.ItalicAngle = "0";
    s.LineDistFixed = true;
    s.Save();
    window_ = new QMainWindow;
    bar_ = new TTextStyleToolBar(window_);
    window_->addToolBar(bar_);
    bar_->hide();
    window_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    delete window_;
    EXPECT_EQ(TextStyleBar(), nullptr);
    SetWinFontEnumerator(nullptr);
    SetTextUiEntries(TTextUiEntries{});
    TextSessionTest::TearDown();
  }
  void Show(bool on) {
    bar_->setVisible(on);
    QApplication::processEvents();
  }
  void ChooseFace(const char* prefixed) {
    bool notFound = true;
    const int i = FaceComboIndex(prefixed, *bar_->FaceName->CB_Face, notFound);
    ASSERT_FALSE(notFound) << prefixed;
    bar_->FaceName->CB_Face->setCurrentIndex(i);
  }
  QMainWindow* window_ = nullptr;
  TTextStyleToolBar* bar_ = nullptr;
  std::string file_;
};

TEST_F(TextStyleBarTest, ChoosingAStyleSetsTheTextValuesAtOnce) {
  Show(true);
  ASSERT_NE(TextStyleBar(), nullptr);
  EXPECT_EQ(bar_->CBStyleName->currentText(), "STANDARD");
  Choose(bar_->CBStyleName, "Nadpis");
  EXPECT_NEAR(DwgTextParams(0).size, 2519.685f, 0.5f);
  EXPECT_FLOAT_EQ(DwgTextParams(0).aspect, 0.5f);
  EXPECT_EQ(DwgTextParams(0).weight, 4);
  EXPECT_EQ(CurTextSettings().styleName, "Nadpis");
  EXPECT_TRUE(bar_->BoldFace->isChecked());
  EXPECT_EQ(bar_->FaceName->SelectedFace(), "Sroman");
}

TEST_F(TextStyleBarTest, AFontOfTheOtherKindProposesWeightAndBoldness) {
  Show(true);
  Choose(bar_->CBStyleName, "Nadpis");
  ChooseFace("TDejaVu Sans");
  EXPECT_EQ(TextStyleBar()->CurrentStyle().Width, "1");
  EXPECT_EQ(CurTextSettings().winFont, 1);
  bar_->BoldFace->click();  // off
  bar_->BoldFace->click();  // and on again: a bold TrueType weight
  EXPECT_EQ(CurTextSettings().logFont.weight, 700);
  ChooseFace("Sroman");
  EXPECT_EQ(TextStyleBar()->CurrentStyle().Width, "3");
  EXPECT_EQ(DwgTextParams(0).weight, 3);
  EXPECT_EQ(DwgTextParams(0).font.str(), "roman");
  // A changed style shows in the style combo's colour.
  EXPECT_NE(bar_->CBStyleName->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(TextStyleBarTest, OneJustificationButtonIsDown) {
  Show(true);
  EXPECT_TRUE(bar_->AlignLeft->isChecked());
  bar_->AlignCentered->click();
  EXPECT_EQ(TextCmdSettings().justify, 1);
  EXPECT_FALSE(bar_->AlignLeft->isChecked());
  EXPECT_TRUE(bar_->AlignCentered->isChecked());
  EXPECT_FALSE(bar_->AlignRight->isChecked());
  bar_->AlignRight->click();
  EXPECT_EQ(TextCmdSettings().justify, 2);
  EXPECT_FALSE(bar_->AlignCentered->isChecked());
}

TEST_F(TextStyleBarTest, TheSettingsPassThroughTextStyleZeroOfTheDrawing) {
  Show(true);
  Choose(bar_->CBStyleName, "Nadpis");
  bar_->ItalicFace->click();
  bar_->FontHeight->setFocus();
  bar_->FontHeight->selectAll();
  bar_->FontHeight->del();
  TypeInto(bar_->FontHeight, "3,5");
  EXPECT_EQ(bar_->FontHeight->text(), "3.5");
  PressKey(bar_->FontHeight, Qt::Key_Return);
  double len = 0;
  ASSERT_TRUE(EditStrToLen(Str255("3.5"), len));
  EXPECT_FLOAT_EQ(DwgTextParams(0).size, float(len));
  Show(false);
  EXPECT_EQ(TextStyleBar(), nullptr);
  TTextSettings stored;
  GetTextSettings(0, stored);
  EXPECT_EQ(stored.styleName, "Nadpis");
  EXPECT_EQ(int(stored.settingB), 1);
  CurTextSettings() = TTextSettings{};
  Show(true);
  EXPECT_EQ(bar_->CBStyleName->currentText(), "Nadpis");
  EXPECT_TRUE(bar_->ItalicFace->isChecked());
  EXPECT_TRUE(LenTextsEqual(QAnsi(bar_->FontHeight->text()), "3.5"));
}

TEST_F(TextStyleBarTest, UnknownStylesFontsAndSizesShowWhatTheBarHas) {
  TTextSettings s;
  GetTextSettings(0, s);
  s.styleName = "Zmizelý";
  s.winFont = 1;  // a TrueType face that is not installed
  s.fontText = "TNoSuchFont";
  std::strcpy(s.logFont.faceName, "NoSuchFont");
  PutTextSettings(0, s);
  Show(true);
  // The style shows as STANDARD with the settings' values, changed.
  EXPECT_EQ(bar_->CBStyleName->currentText(), "STANDARD");
  EXPECT_NE(bar_->CBStyleName->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(bar_->FaceName->CB_Face->currentIndex(), 0);
  // A size that is no length is not taken and is put back.
  const QString shown = bar_->FontHeight->text();
  const float size = DwgTextParams(0).size;
  bar_->FontHeight->setText("0");
  PressKey(bar_->FontHeight, Qt::Key_Return);
  EXPECT_EQ(bar_->FontHeight->text(), shown);
  EXPECT_NEAR(DwgTextParams(0).size, size, 1.0f);  // as the shown text reads
}

TEST_F(TextStyleBarTest, TheFullFormOpensFromTheBarAndItsResultIsShown) {
  Show(true);
  OnModalDialog([](QWidget* w) {
    auto* f = dynamic_cast<TFrmTextStyle*>(w);
    ASSERT_NE(f, nullptr);
    const int i = f->CBTextStyle->findText("Nadpis");
    f->CBTextStyle->setCurrentIndex(i);
    emit f->CBTextStyle->activated(i);
    f->Ok->click();
  });
  bar_->ExpandToDialog->click();
  EXPECT_TRUE(bar_->isVisible());
  ASSERT_NE(TextStyleBar(), nullptr);
  EXPECT_EQ(bar_->CBStyleName->currentText(), "Nadpis");
  EXPECT_TRUE(bar_->BoldFace->isChecked());
}

TEST_F(TextStyleBarTest, WithoutAnyFontTheBarStillTakesStyles) {
  SetWinFontEnumerator([] { return std::vector<TWinFontFamily>{}; });
  SetConfigPath(5, (dir_ / "nofonts").string() + "/");
  Show(true);
  EXPECT_EQ(bar_->FaceName->CB_Face->count(), 0);
  Choose(bar_->CBStyleName, "Nadpis");
  EXPECT_NEAR(DwgTextParams(0).size, 2519.685f, 0.5f);
  bar_->ItalicFace->click();
  EXPECT_EQ(int(CurTextSettings().settingB), 1);
  Show(false);
  EXPECT_EQ(TextStyleBar(), nullptr);
}

TEST_F(TextStyleBarTest, TheTextCommandShowsTheBarAndOpensTheForm) {
  TextStyleBarInstallEntries(bar_);
  ScriptedSession s;
  s.Start(kCmdText);
  s.Run();
  EXPECT_TRUE(bar_->isVisible());
  ASSERT_NE(TextStyleBar(), nullptr);
  s.Click(0, 0).Text("a").Run();
  EXPECT_FALSE(bar_->CBStyleName->isEnabled());  // disabled while the line is typed
  s.Key(kKeyShiftF10).Run();
  EXPECT_TRUE(bar_->CBStyleName->isEnabled());
  s.Key(kKeyShiftF10).Run();
  EXPECT_FALSE(bar_->isVisible());
  // The style key of the text position opens the form (the bar closes
  // around it).
  bool opened = false;
  OnModalDialog([&opened](QWidget* w) {
    opened = dynamic_cast<TFrmTextStyle*>(w) != nullptr;
    w->close();
  });
  TTextPositionArgRec a{};
  ScriptedSession p;
  p.Start(kCmdTextPosition, &a);
  p.Key(kKeyShiftF1 + 4).Run();
  EXPECT_TRUE(opened);
  TextStyleBarInstallEntries(nullptr);
}

}  // namespace
