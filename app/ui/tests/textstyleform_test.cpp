// The text style form driven through its controls: the style list and the
// values a style shows, saving, saving under a name, new names and deleting,
// the checks of typed values, the controls of each caller, and the entry
// point that writes the drawing's text settings.
#include "app/ui/frmtxtstyle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/ui/fontcombo.h"
#include "app/ui/fontlist.h"
#include "app/ui/tests/form_helpers.h"
#include "app/ui/tests/qt_app.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/dimsym/dimedit.h"
#include "kernel/database/textchange.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/editlengths.h"
#include "kernel/base/paths.h"
#include "kernel/database/entops.h"
#include "kernel/database/textfonts.h"
#include "kernel/expansion/text/stroketext.h"
#include "platform/text/codepage.h"
#include "testing/imagecompare.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Holds the name that the replaced name query hands to the form. It is a function static because
// the query lambda in SetUp captures nothing, so this is how a test passes it an answer. An empty
// string makes the query return false, as if no name had been given.
std::string& NameAnswer() {
  static std::string n;
  return n;
}

// The program's vector font "roman" and one TrueType face installed.
class TextStyleFormTest : public TextSessionTest {
 protected:
  // The base fixture is set up first, since the drawing values and dir_ used further down come
  // from it. file_ has to be set before AddStyle runs, because AddStyle saves into it.
  void SetUp() override {
    TextSessionTest::SetUp();
    TestQtApp();
    SetWinFontEnumerator([] { return std::vector<TWinFontFamily>{{"DejaVu Sans", kTrueTypeFontBit}}; });
    // The name query is replaced so that SaveAs and Rename get their name without a second dialog.
    // NameAnswer is read at the time of the call, so a test may change the answer between two
    // clicks.
    TFrmTextStyle::SetQueries(
        [](QWidget*, const std::string&, const std::string&, std::string& value) {
          value = NameAnswer();
          return !NameAnswer().empty();
        },
        nullptr);
    // The two text sets differ in size only, 1259.8425 against 400. Set 0 is the one the text form
    // writes, set 1 the one for dimension texts.
    DwgTextParams(0) = TTextParamSet{ShortStr<8>("roman"), 1259.8425f, 0, 1, 1};
    DwgTextParams(1) = TTextParamSet{ShortStr<8>("roman"), 400, 0, 1, 1};
    file_ = (dir_ / "test.sty").string();
    // The two styles differ in face kind, size, boldness and weight, so a value left over from the
    // style shown before is noticed. The S before a face name marks a vector font, the T a
    // TrueType font.
    AddStyle("Nadpis", "Sroman", "2519.685", true, "4");
    AddStyle("Alpha", "TDejaVu Sans", "1259.8425", false, "1");
  }
  // The enumerator, the queries and the name answer are global and outlive the fixture. Without
  // the reset the next test would start with this one's fonts and name.
  void TearDown() override {
    SetWinFontEnumerator(nullptr);
    TFrmTextStyle::SetQueries(nullptr, nullptr);
    NameAnswer().clear();
    TextSessionTest::TearDown();
  }
  // Saves one style into file_. The size is given in drawing units as text and goes through
  // UnitsToLenText, because a style keeps its height as a length text. Aspect, slant and line
  // spacing are the same for each style made here.
  void AddStyle(const char* name, const char* face, const char* units, bool boldOn, const char* width) {
    TStyleData s;
    s.FileName = file_;
    s.StyleName = name;
    s.Face = face;
    s.Height = UnitsToLenText(units);
    s.Bold = boldOn;
    s.Width = width;
    s.ItalicAngle = "0";
    s.Aspect = "1.0";
    s.LineDistFixed = true;
    s.Save();
  }
  // Reads the style from the file again, so a test sees what was really written and not what the
  // form still holds. For a name that may be gone, ask Exists on the result.
  TStyleData Stored(const std::string& name) {
    TStyleData s;
    s.FileName = file_;
    s.Load(name);
    return s;
  }
  // The form on the test's style file, shown.
  void Open(TFrmTextStyle& f, int16_t kind = 1) {
    // Caller and style file are set before the form is shown. The events are then processed so
    // that the checks of visibility and focus see the finished form.
    f.SetCaller(kind);
    f.SetStyleFile(file_);
    f.show();
    QApplication::processEvents();
  }
  // Replaces the text the way a user would, with focus, deletion and typed keys. setText would
  // bypass the handling of keys, which for example turns a typed "2,5" into "2.5".
  static void Retype(QLineEdit* e, const char* text) {
    e->setFocus();
    e->selectAll();
    e->del();
    TypeInto(e, QString::fromUtf8(text));
  }
  static std::vector<std::string> Items(const QComboBox* c) {
    std::vector<std::string> out;
    for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i).toStdString());
    return out;
  }
  // Full path of the test's style file, which AddStyle, Stored and Open all use.
  std::string file_;
};

TEST_F(TextStyleFormTest, ChoosingAStyleShowsItsValues) {
  TFrmTextStyle f;
  Open(f);
  // STANDARD is listed although SetUp saved only the other two styles, and the names come sorted,
  // not in the order of saving.
  EXPECT_EQ(Items(f.CBTextStyle), (std::vector<std::string>{"Alpha", "Nadpis", "STANDARD"}));
  EXPECT_EQ(f.CBTextStyle->currentText(), "STANDARD");
  Choose(f.CBTextStyle, "Nadpis");
  EXPECT_EQ(f.FaceName->SelectedFace(), "Sroman");
  // The heights are compared as lengths, because the same length may be written in more than one
  // way.
  EXPECT_TRUE(LenTextsEqual(QAnsi(f.Height->text()), UnitsToLenText("2519.685")));
  EXPECT_TRUE(f.bold->isChecked());
  EXPECT_EQ(f.Width->text(), "4");
  EXPECT_TRUE(f.Width->isEnabled());          // a bold vector font has a weight
  EXPECT_FALSE(f.ItalicAngle->isEnabled());   // an upright one no slant
  // Filling the controls from a style must not count as an edit.
  EXPECT_FALSE(f.ShowsModified());
  Choose(f.CBTextStyle, "Alpha");
  EXPECT_EQ(f.FaceName->SelectedFace(), "TDejaVu Sans");
  EXPECT_FALSE(f.Width->isEnabled());
}

// A style file named by a setting with "\" is shown with "/" and read as
// named.
TEST_F(TextStyleFormTest, TheStyleFileIsShownWithSlashes) {
  TFrmTextStyle f;
  // Only the last two separators become "\", so the path mixes both kinds. The shown text must
  // equal file_, while CurrentStyleFile returns the name exactly as it was given. The list checked
  // last proves that the file was still found under that name.
  const std::string stored = (dir_.parent_path()).string() + "\\" + dir_.filename().string() + "\\test.sty";
  f.SetStyleFile(stored);
  EXPECT_EQ(f.StyleFile->text().toStdString(), file_);
  EXPECT_EQ(f.CurrentStyleFile(), stored);
  EXPECT_EQ(Items(f.CBTextStyle), (std::vector<std::string>{"Alpha", "Nadpis", "STANDARD"}));
}

TEST_F(TextStyleFormTest, SaveWritesTheEditedValuesIntoTheStyleFile) {
  TFrmTextStyle f;
  Open(f);
  Choose(f.CBTextStyle, "Nadpis");
  Retype(f.Width, "6");
  f.Aspect->setFocus();  // leaving the weight takes it
  QApplication::processEvents();
  EXPECT_TRUE(f.ShowsModified());
  // Saving makes the file and the controls agree again, which is why the modified state ends here.
  f.Save->click();
  EXPECT_EQ(Stored("Nadpis").Width, "6");
  EXPECT_FALSE(f.ShowsModified());
}

TEST_F(TextStyleFormTest, SaveAsOverwritesAnExistingStyleOnlyWhenConfirmed) {
  TFrmTextStyle f;
  Open(f);
  Choose(f.CBTextStyle, "Alpha");
  // The recorder takes the place of the message boxes and answers each with the given button, at
  // first Cancel and further down OK.
  BoxRecorder boxes(plat::IDCANCEL);
  NameAnswer() = "Nadpis";
  f.SaveAs->click();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(plat::AnsiToUtf8(boxes.boxes[0].text), "Nadpis již existuje. Přepsat?");
  EXPECT_EQ(Stored("Nadpis").Face, "Sroman");  // cancelled: unchanged
  boxes.Answer(plat::IDOK);
  f.SaveAs->click();
  EXPECT_EQ(Stored("Nadpis").Face, "TDejaVu Sans");
  // There are still three names: the confirmed save replaced Nadpis and added no second entry. The
  // form then shows the style it saved to, not Alpha, where the values came from.
  EXPECT_EQ(Items(f.CBTextStyle), (std::vector<std::string>{"Alpha", "Nadpis", "STANDARD"}));
  EXPECT_EQ(f.CBTextStyle->currentText(), "Nadpis");
  // A long new name is listed and kept in the file.
  const std::string longName(70, 'N');
  NameAnswer() = longName;
  f.SaveAs->click();
  EXPECT_EQ(f.CBTextStyle->currentText().toStdString(), longName);
  EXPECT_TRUE(Stored(longName).Exists(longName));
  // No name: nothing happens.
  NameAnswer().clear();
  f.SaveAs->click();
  // The count is the three styles from before plus the long name. The empty answer added nothing.
  EXPECT_EQ(f.StyleList().size(), 4u);
}

TEST_F(TextStyleFormTest, RenameAndDeleteKeepTheStandardStyle) {
  TFrmTextStyle f;
  Open(f);
  BoxRecorder boxes(plat::IDOK);
  // Both buttons are refused for STANDARD with one box each, even though the recorder answers OK.
  f.Rename->click();
  f.Delete->click();
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(plat::AnsiToUtf8(boxes.boxes[0].text), "STANDARD není možné přepsat!");
  EXPECT_EQ(plat::AnsiToUtf8(boxes.boxes[1].text), "Standardní styl textu nelze vymazat!");
  EXPECT_EQ(plat::AnsiToUtf8(boxes.boxes[1].caption), "Vymazat styl textu");
  EXPECT_TRUE(Stored("STANDARD").Exists("STANDARD"));

  Choose(f.CBTextStyle, "Nadpis");
  NameAnswer() = "Alpha";  // taken: nothing changes
  f.Rename->click();
  EXPECT_TRUE(Stored("Nadpis").Exists("Nadpis"));
  NameAnswer() = "Titulek";
  f.Rename->click();
  // A rename moves the style: the old name is gone from the file and the new one has its values,
  // here the face Sroman. The list is sorted anew, so Titulek comes after STANDARD where Nadpis
  // stood before it.
  EXPECT_FALSE(Stored("Nadpis").Exists("Nadpis"));
  EXPECT_EQ(Stored("Titulek").Face, "Sroman");
  EXPECT_EQ(Items(f.CBTextStyle), (std::vector<std::string>{"Alpha", "STANDARD", "Titulek"}));

  // Deleting the first style of the list shows the new first one.
  Choose(f.CBTextStyle, "Alpha");
  // The boxes of the earlier steps are dropped so that the count below covers this deletion alone.
  boxes.boxes.clear();
  f.Delete->click();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(plat::AnsiToUtf8(boxes.boxes[0].text), "Alpha bude vymazán!");
  EXPECT_FALSE(Stored("Alpha").Exists("Alpha"));
  EXPECT_EQ(Items(f.CBTextStyle), (std::vector<std::string>{"STANDARD", "Titulek"}));
  EXPECT_EQ(f.CBTextStyle->currentText(), "STANDARD");
  EXPECT_EQ(f.FaceName->SelectedFace(), "Sroman");
}

TEST_F(TextStyleFormTest, TypedValuesAreCheckedWhenTheirEditIsLeft) {
  TFrmTextStyle f;
  Open(f);
  BoxRecorder boxes;
  Retype(f.Height, "2,5");
  EXPECT_EQ(f.Height->text(), "2.5");
  TypeInto(f.Height, "x");  // refused
  EXPECT_EQ(f.Height->text(), "2.5");
  // A zero can be typed, since the keys are only checked one by one. The value as a whole is
  // refused when the focus leaves the edit.
  Retype(f.Height, "0");
  f.Aspect->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(plat::AnsiToUtf8(boxes.boxes[0].text), "Velikost písma je nepřípustná!");
  EXPECT_EQ(plat::AnsiToUtf8(boxes.boxes[0].caption), "Velikost písma");
  EXPECT_EQ(QApplication::focusWidget(), f.Height);  // back to the edit
  // Leaving towards Cancel asks nothing, whatever the edit holds.
  f.Cancel->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(boxes.boxes.size(), 1u);

  struct Case {
    QLineEdit* edit;
    const char* text;
    const char* error;
    const char* caption;
  } cases[] = {
      {f.Aspect, "0", "Aspekt písma je nepřípustný!", "Aspekt písma"},
      {f.LineDistance, "0.0001", "Řádkování je nepřípustné!", "Řádkování"},
  };
  // Free spacing is chosen first, as the second case types a line distance factor of its own.
  f.RBLineDistFree->click();
  for (const Case& c : cases) {
    boxes.boxes.clear();
    Retype(c.edit, c.text);
    // Leaving the edit for Height triggers the check, and Retype then sets the focus to Height
    // once more. Exactly one box may come of this, so the same bad value must not be reported
    // twice. The factor 0.0001 shows that a value above zero can be refused too.
    f.Height->setFocus();
    Retype(f.Height, "1");
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes.size(), 1u) << c.text;
    EXPECT_EQ(plat::AnsiToUtf8(boxes.boxes[0].text), c.error);
    EXPECT_EQ(plat::AnsiToUtf8(boxes.boxes[0].caption), c.caption);
    // A valid value is put back so that later moves of the focus raise no box. It also leaves
    // "1.0" in Aspect, which the Escape step at the end expects to get back.
    c.edit->setText("1.0");
  }
  // Escape puts back what the edit held when it got the focus.
  f.Aspect->setFocus();
  QApplication::processEvents();
  TypeInto(f.Aspect, "5");
  PressKey(f.Aspect, Qt::Key_Escape);
  EXPECT_EQ(f.Aspect->text(), "1.0");
}

TEST_F(TextStyleFormTest, AFontOfTheOtherKindProposesItsWeight) {
  TFrmTextStyle f;
  Open(f);
  Choose(f.CBTextStyle, "Nadpis");  // bold vector font, weight 4
  // The weight is changed from the style's 4 to 5, so that the 5 expected later can only come from
  // what was typed and not from the style file.
  Retype(f.Width, "5");
  f.Aspect->setFocus();
  QApplication::processEvents();
  bool notFound = true;
  f.FaceName->CB_Face->setCurrentIndex(FaceComboIndex("TDejaVu Sans", *f.FaceName->CB_Face, notFound));
  EXPECT_EQ(f.Width->text(), "1");
  EXPECT_FALSE(f.Width->isEnabled());
  f.FaceName->CB_Face->setCurrentIndex(FaceComboIndex("Sroman", *f.FaceName->CB_Face, notFound));
  EXPECT_EQ(f.Width->text(), "5");
  // Bold off remembers the weight, bold on brings it back.
  f.bold->click();
  // The 1 is written into the edit while bold is off. Getting 5 back afterwards shows that the
  // weight comes from the remembered value and not from the edit.
  f.Width->setText("1");
  f.bold->click();
  EXPECT_EQ(f.Width->text(), "5");
}

TEST_F(TextStyleFormTest, EachCallerShowsItsControls) {
  {
    TFrmTextStyle f;
    Open(f, 1);
    EXPECT_FALSE(f.ChBxChangeHeight->isVisible());
    EXPECT_FALSE(f.LblChangeTextHint->isVisible());
    EXPECT_TRUE(f.LblLineDist->isVisible());
    EXPECT_TRUE(f.Save->isEnabled());
    EXPECT_STREQ(f.GetTopicID(), "DialogTexteinstellungen");
  }
  // Kinds 3 and 5 hide and disable the same controls, except that the fixed line spacing can be
  // chosen for kind 3 only.
  for (int16_t kind : {3, 5}) {
    TFrmTextStyle f;
    Open(f, kind);
    EXPECT_FALSE(f.LblLineDist->isVisible()) << kind;
    EXPECT_TRUE(f.RBLineDistFixed->isVisible()) << kind;
    EXPECT_FALSE(f.ByPlotScale->isEnabled()) << kind;
    EXPECT_EQ(f.RBLineDistFixed->isEnabled(), kind == 3) << kind;
  }
  {
    TFrmTextStyle f;
    // For kind 2 a value can be edited only while its change box is ticked, so Height starts
    // disabled and follows each click.
    Open(f, 2);
    EXPECT_TRUE(f.ChBxChangeHeight->isVisible());
    EXPECT_TRUE(f.LblChangeTextHint->isVisible());
    EXPECT_FALSE(f.Save->isVisible());
    EXPECT_FALSE(f.Height->isEnabled());
    f.ChBxChangeHeight->click();
    EXPECT_TRUE(f.Height->isEnabled());
    f.ChBxChangeHeight->click();
    EXPECT_FALSE(f.Height->isEnabled());
    EXPECT_NE(f.Height->palette().color(QPalette::Base), QColor(Qt::white));  // greyed again
  }
}

TEST_F(TextStyleFormTest, AStyleTheFileLacksShowsAsModified) {
  TFrmTextStyle f;
  Open(f);
  TStyleData s = Stored("Nadpis");
  s.StyleName = "Neznámý";
  s.Face = "SNoSuchFont";  // not in the list: the first font is shown
  f.ShowStyle(s);
  EXPECT_TRUE(f.ShowsModified());
  // Index -1 means that no entry is selected: an unknown name is not added to the list and does
  // not fall back to another style.
  EXPECT_EQ(f.CBTextStyle->currentIndex(), -1);
  EXPECT_EQ(f.FaceName->CB_Face->currentIndex(), 0);
  // The fixed line spacing of a choice fills the factor.
  f.RBLineDistFixed->click();
  Choose(f.LineDistCombo, "dvojité");
  EXPECT_EQ(f.LineDistance->text(), "2.0");
}

TEST_F(TextStyleFormTest, OkWritesTheTextSettingsOfTheDrawing) {
  // TextStyleDialog builds its own form, so the test file has to be named as the drawing's style
  // file instead of being set on the form.
  StyleFileStore(file_);
  // The action must be registered before the dialog is opened, because TextStyleDialog returns
  // only after the form has closed.
  OnModalDialog([](QWidget* w) {
    auto* f = static_cast<TFrmTextStyle*>(w);
    Choose(f->CBTextStyle, "Nadpis");
    Retype(f->Height, "2,5");
    f->Ok->click();
  });
  ASSERT_TRUE(TextStyleDialog(0));
  double len = 0;
  // The expected size is computed with the conversion for length texts, so the check does not
  // depend on the unit in use. It is cut to float because the drawing stores the size as one.
  ASSERT_TRUE(EditStrToLen(Str255("2.5"), len));
  EXPECT_FLOAT_EQ(DwgTextParams(0).size, float(len));
  EXPECT_EQ(DwgTextParams(0).weight, 4);  // bold with the style's weight
  TTextSettings s;
  GetTextSettings(0, s);
  EXPECT_EQ(s.styleName, "Nadpis");
  EXPECT_EQ(int(s.settingA), 1);
  // Cancel leaves everything as it was.
  OnModalDialog([](QWidget* w) {
    auto* f = static_cast<TFrmTextStyle*>(w);
    Choose(f->CBTextStyle, "Alpha");
    f->Cancel->click();
  });
  EXPECT_FALSE(TextStyleDialog(0));
  GetTextSettings(0, s);
  EXPECT_EQ(s.styleName, "Nadpis");
  EXPECT_EQ(FrmTextStyle(), nullptr);
  // Kind 1 edits the dimension font in place of the text font.
  OnModalDialog([](QWidget* w) {
    auto* f = static_cast<TFrmTextStyle*>(w);
    EXPECT_EQ(f->FaceName->SelectedFace(), "Sroman");
    f->Ok->click();
  });
  // The fonts are set before the form opens, so the action above sees them. Showing Sroman proves
  // that the form read set 1, and "other" surviving the OK proves that set 0 was not written.
  DwgTextParams(1).font = "roman";
  DwgTextParams(0).font = "other";
  TextStyleDialog(1);
  EXPECT_EQ(DwgTextParams(0).font.str(), "other");
}

TEST_F(TextStyleFormTest, TheChangeOfTextsTakesOnlyTheMarkedValues) {
  // The record is given values of its own, so that a field taken over without its mark would show
  // as a difference at the end.
  TChangeData d;
  d.font = "Sroman";
  d.height = 96;
  d.weight = 1;
  d.boldWeight = 5;
  d.aspect = 0.8f;
  d.italicSlant = 0.2618f;
  bool ok = false;
  OnModalDialog([](QWidget* w) {
    auto* f = static_cast<TFrmTextStyle*>(w);
    EXPECT_FALSE(f->Height->isEnabled());
    EXPECT_FALSE(f->FaceName->isEnabled());
    EXPECT_FALSE(f->Save->isVisible());
    f->ChBxChangeHeight->click();
    Retype(f->Height, "2,5");
    f->ChBxChangeFontname->click();
    bool notFound = true;
    f->FaceName->CB_Face->setCurrentIndex(FaceComboIndex("TDejaVu Sans", *f->FaceName->CB_Face, notFound));
    f->ChBxChangeWeight->click();
    f->bold->click();  // a TrueType font: no weight of its own
    f->Ok->click();
  });
  ChangeTextDialog(d, ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(d.changeHeight && d.changeFont && d.changeWeight);
  EXPECT_FALSE(d.changeSlant || d.changeAspect);
  double len = 0;
  ASSERT_TRUE(EditStrToLen(Str255("2.5"), len));
  EXPECT_FLOAT_EQ(d.height, float(len));
  EXPECT_EQ(d.font, "TDejaVu Sans");
  // The T of the chosen face becomes the trueType flag, and the logical font gets the name without
  // it.
  EXPECT_TRUE(d.trueType);
  EXPECT_STREQ(d.logFont.faceName, "DejaVu Sans");
  EXPECT_TRUE(d.bold);
  EXPECT_FLOAT_EQ(d.aspect, 0.8f);  // not marked: as it was
  // Cancel: the record stays.
  OnModalDialog([](QWidget* w) { static_cast<TFrmTextStyle*>(w)->Cancel->click(); });
  // ok is still true from the first call, so the false below has to come from the cancelled form.
  ChangeTextStyleDialog(d, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(d.font, "TDejaVu Sans");
  // The dimension change's style key reaches the form of style 2, which
  // keeps what was confirmed as that style.
  TextStyleFormsInstall(true);
  ASSERT_NE(DimChangeStyleForm(), nullptr);
  OnModalDialog([](QWidget* w) {
    auto* f = static_cast<TFrmTextStyle*>(w);
    f->ChBxChangeAspect->click();
    Retype(f->Aspect, "0.6");
    f->Ok->click();
  });
  TChangeData c;
  // The form is reached through the installed function pointer, with a record that holds only its
  // defaults. The confirmed 0.6 must arrive both in the record and in text set 0.
  EXPECT_TRUE(DimChangeStyleForm()(2, c));
  EXPECT_TRUE(c.changeAspect);
  EXPECT_FLOAT_EQ(c.aspect, 0.6f);
  EXPECT_FLOAT_EQ(DwgTextParams(0).aspect, 0.6f);
  // The installed entry is global, so it is taken out again, and the null pointer confirms it.
  TextStyleFormsInstall(false);
  EXPECT_EQ(DimChangeStyleForm(), nullptr);
}

TEST_F(TextStyleFormTest, AMacrosFormTakesEveryValueAndKeepsItsDisabledControls) {
  TChangeData d;
  d.styleName = "STANDARD";
  d.font = "Sroman";
  d.height = 96;
  d.aspect = 0.8f;
  // Each control has one bit, and a set bit keeps that control disabled. Height has none here and
  // stays open for typing.
  const uint32_t disabled = 1u << kBitByPlotScale | 1u << kBitSave | 1u << kBitSaveAs | 1u << kBitRename |
                            1u << kBitDelete | 1u << kBitAspect;
  OnModalDialog([](QWidget* w) {
    auto* f = static_cast<TFrmTextStyle*>(w);
    EXPECT_EQ(f->CallerKind(), 0);
    EXPECT_FALSE(f->Aspect->isEnabled());
    EXPECT_FALSE(f->Save->isEnabled());
    EXPECT_TRUE(f->Height->isEnabled());
    EXPECT_FALSE(f->ChBxChangeHeight->isVisible());  // no change marks
    Retype(f->Height, "2,5");
    f->Ok->click();
  });
  // The result is 1 for OK and 2 for Cancel. The disabled aspect comes back as the 0.8 it went in
  // with.
  EXPECT_EQ(MacroTextStyleDialog(disabled, d), 1);
  double len = 0;
  ASSERT_TRUE(EditStrToLen(Str255("2.5"), len));
  EXPECT_FLOAT_EQ(d.height, float(len));
  EXPECT_FLOAT_EQ(d.aspect, 0.8f);
  OnModalDialog([](QWidget* w) {
    auto* f = static_cast<TFrmTextStyle*>(w);
    Retype(f->Height, "9");
    f->Cancel->click();
  });
  EXPECT_EQ(MacroTextStyleDialog(disabled, d), 2);
  // The typed 9 is dropped, and the height is still the one confirmed in the first run.
  EXPECT_FLOAT_EQ(d.height, float(len));
}

TEST_F(TextStyleFormTest, TheDimensionTextSettingsStyleKeyOpensTheForm) {
  // Shift+F5 of the dimension text settings (305) opens the installed form
  // on the dimension text style; leaving the form returns to the settings.
  RegisterDimCommands();
  TextStyleFormsInstall(true);
  TDimKindArgRec rec{};
  ScriptedSession s;
  s.Start(305, &rec);
  s.Run();
  bool opened = false;
  OnModalDialog([&opened](QWidget* w) {
    opened = dynamic_cast<TFrmTextStyle*>(w) != nullptr;
    // The form is left without OK, as only its opening matters here.
    static_cast<QDialog*>(w)->reject();
  });
  s.Key(344).Run();
  EXPECT_TRUE(opened);
  // Message 6997 is what the command shows when no form is installed, so it must be absent now.
  // The same key brings it up below, after the form has been taken out.
  EXPECT_NE(s.Info(), s.Msg(6997));
  EXPECT_EQ(s.Prompt(), s.Msg(700));
  TextStyleFormsInstall(false);
  s.Key(344).Run();
  EXPECT_EQ(s.Info(), s.Msg(6997));
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

TEST_F(TextStyleFormTest, ThePreviewDrawsTheSampleLines) {
  TextExpandInstall();
  // This call has to come before Stored, because SetUp did not save a STANDARD style.
  StyleNameList(file_);  // writes the STANDARD style
  TStyleData s = Stored("STANDARD");
  std::vector<TPreviewStroke> strokes;
  TStyleData win = s;
  win.Face = "TDejaVu Sans";
  // Strokes exist for vector fonts only, so a TrueType face gives false.
  EXPECT_FALSE(StylePreviewStrokes("ABC", win, 40, strokes));
  ASSERT_TRUE(StylePreviewStrokes("ABC", s, 40, strokes));
  ASSERT_FALSE(strokes.empty());
  float top = 0;
  // The highest end point of all strokes is the height of the drawn text. With 40 asked for,
  // anything from 28 to 52 passes.
  for (const TPreviewStroke& k : strokes) top = std::max({top, k.y1, k.y2});
  EXPECT_NEAR(top, 40, 12);  // about the height asked for
  // A bold style, made italic at 15 degrees.
  TFrmTextStyle f;
  Open(f);
  Choose(f.CBTextStyle, "Nadpis");
  f.italic->click();
  Retype(f.ItalicAngle, "15");
  // The slant is taken when its edit is left, so the focus moves away before the preview is
  // painted.
  f.Aspect->setFocus();
  QApplication::processEvents();
  // QImage does not clear its pixels, so the picture also depends on PaintPreview filling the
  // background.
  QImage image(f.PreviewBox->size(), QImage::Format_RGB32);
  QPainter p(&image);
  f.PaintPreview(p);
  // The painter must be finished before the image is read.
  p.end();
  EXPECT_TRUE(testimage::ImageMatchesReference(image, std::string(AD_TEST_DATA_DIR) + "/textstyle_preview.png"));
  // A TrueType style is written in its face; one not installed shows nothing.
  auto inked = [&f](const char* face) {
    bool notFound = true;
    f.FaceName->CB_Face->setCurrentIndex(FaceComboIndex(face, *f.FaceName->CB_Face, notFound));
    QImage shot(f.PreviewBox->size(), QImage::Format_RGB32);
    QPainter q(&shot);
    f.PaintPreview(q);
    q.end();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 128;
    return dark;
  };
  EXPECT_GT(inked("TDejaVu Sans"), 100);
  // The face is taken from the installed fonts while the form stays open, so the next preview must
  // notice it when it paints.
  SetWinFontEnumerator([] { return std::vector<TWinFontFamily>{}; });
  EXPECT_EQ(inked("TDejaVu Sans"), 0);
}

}  // namespace
