// The own forms and controls: text from the handwriting helper (and from
// nobody else), toggle groups and properties of the tool button, the
// navigation button's frame width, the input field's insert state, the font
// combo box's item values; the bars' layouts as their docking changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QToolButton>

#include <QMessageBox>

#include "app/ui/forms/qxform.h"
#include "app/ui/tests/form_helpers.h"
#include "app/ui/tests/qt_app.h"
#include "app/ui/toolwin.h"
#include "platform/text/codepage.h"
#include "testing/tempdir.h"

namespace {

void Send(QWidget* form, int64_t sender, const QString& text, bool enter) {
  for (QChar c : text) {
    TIcrCharEvent e(sender, c.unicode());
    QApplication::sendEvent(form, &e);
  }
  if (enter) {
    TIcrCharEvent e(sender, 13);
    QApplication::sendEvent(form, &e);
  }
}

TEST(QxForm, HelperTextFillsTheActiveEditOnlyFromTheRegisteredHelper) {
  TestQtApp();
  IcrRegisterHelper(4242);
  TQxForm form;
  auto* edit = new QLineEdit(&form);
  auto* locked = new QLineEdit(&form);
  locked->setReadOnly(true);
  form.show();
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(form.focusWidget(), edit);
  EXPECT_EQ(IcrTarget(), &form);

  Send(&form, 4242, "12.5", true);
  EXPECT_EQ(edit->text(), "12.5");
  EXPECT_TRUE(form.CollectedText().isEmpty());
  // Another process types nothing, not even into the collected text.
  Send(&form, 777, "666", true);
  EXPECT_EQ(edit->text(), "12.5");
  Send(&form, 777, "66", false);
  EXPECT_TRUE(form.CollectedText().isEmpty());
  // A read-only edit is left alone, and the text is still dropped.
  locked->setFocus();
  QApplication::processEvents();
  Send(&form, 4242, "xy", true);
  EXPECT_TRUE(locked->text().isEmpty());
  EXPECT_TRUE(form.CollectedText().isEmpty());
  // Without a registered helper nothing is taken.
  IcrRegisterHelper(0);
  edit->setFocus();
  QApplication::processEvents();
  Send(&form, 0, "9", true);
  EXPECT_EQ(edit->text(), "12.5");
}

// A file name typed into the program's file dialog, key by key, keeps every
// letter of the Czech sentence; a name with a letter the program's code
// page lacks ("Ø" is not in code page 1250) is refused with a word naming
// it, the dialog staying open, instead of being taken without that letter.
TEST(QxForm, TheFileDialogKeepsEveryTypedLetterOrSaysWhichOneItCannotTake) {
  TestQtApp();
  ASSERT_EQ(plat::AnsiCodePage(), 1250);
  TestTempDir dir("typednames");
  struct TCase {
    const char* typed;
    bool taken;
    const char* lost;
  } cases[] = {{"Příliš žluťoučký kůň úpěl ďábelské ódy.dxf", true, ""},
               {"Rodinný dům.dxf", true, ""},
               {"Øresund.dxf", false, "Ø"},
               {"Plán → 2.dxf", false, "→"}};
  for (const TCase& c : cases) {
    TQxSaveDialog d;
    d.setDirectory(QString::fromStdString(dir.path()));
    d.show();
    QApplication::processEvents();
    auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    TypeInto(edit, QString::fromUtf8(c.typed));
    QString warned;
    if (!c.taken)
      OnModalDialog([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
          warned = box->text();
          box->accept();
        }
      });
    PressKey(edit, Qt::Key_Return);
    for (int i = 0; i < 50 && !c.taken && warned.isEmpty(); ++i) QApplication::processEvents();
    if (c.taken) {
      EXPECT_EQ(d.result(), QDialog::Accepted) << c.typed;
      ASSERT_EQ(d.selectedFiles().size(), 1);
      EXPECT_EQ(d.selectedFiles().first(), QString::fromStdString(dir.path()) + "/" + QString::fromUtf8(c.typed));
    } else {
      EXPECT_NE(d.result(), QDialog::Accepted) << c.typed;
      EXPECT_TRUE(d.isVisible()) << c.typed;
      EXPECT_TRUE(warned.contains(QString::fromUtf8(c.lost))) << warned.toStdString();
      EXPECT_TRUE(warned.contains("1250")) << warned.toStdString();
    }
    EXPECT_EQ(TQxOpenDialog::LetterLost(QString::fromUtf8(c.typed), 1250), QString::fromUtf8(c.lost));
  }
  // The macros' dialogs take OEM names: "×" is in code page 852.
  EXPECT_TRUE(TQxOpenDialog::LetterLost(QString::fromUtf8("Dům ×.dxf"), 852).isEmpty());
}

TEST(QxForm, ToggleGroupKeepsOneButtonDown) {
  TestQtApp();
  QWidget bar;
  TQXButton* b[3];
  for (auto& x : b) {
    x = new TQXButton(&bar);
    x->SetButtonStyle(TQXButton::bsToggle);
    x->groupIndex = 1;
  }
  auto click = [](TQXButton* x) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(x, &press);
    QApplication::sendEvent(x, &release);
  };
  click(b[0]);
  EXPECT_TRUE(b[0]->Down());
  click(b[1]);
  EXPECT_FALSE(b[0]->Down());
  EXPECT_TRUE(b[1]->Down());
  click(b[1]);  // the down button stays down
  EXPECT_TRUE(b[1]->Down());
  EXPECT_EQ(b[1]->Bevel(), 4);
  // A negative group broadcasts but is never released by it.
  b[2]->groupIndex = -1;
  b[2]->SetDown(true);
  b[0]->groupIndex = -1;
  b[0]->SetDown(true);
  EXPECT_TRUE(b[2]->Down());
}

TEST(QxForm, ButtonPropertiesFollowTheirRules) {
  TestQtApp();
  TQXButton b;
  EXPECT_EQ(b.width(), 75);
  b.SetPrefix("F10xy");
  EXPECT_EQ(b.Prefix(), "F10");
  const QColor before = b.ColorToggle();
  b.SetColorToggle(Qt::red);  // a normal button ignores it
  b.SetButtonStyle(TQXButton::bsToggle);
  EXPECT_EQ(b.ColorToggle(), before);
  b.SetColorToggle(Qt::red);
  EXPECT_EQ(b.ColorToggle(), QColor(Qt::red));
  b.SetDown(true);
  b.SetButtonStyle(TQXButton::bsNormal);
  EXPECT_FALSE(b.Down());
  EXPECT_EQ(b.Bevel(), 5);
  QImage shot = b.grab().toImage();  // paints without a prefix and with one
  EXPECT_FALSE(shot.isNull());

  TQXNavigationButton nav;
  nav.SetFrameWidth(12);  // not below half of 20
  EXPECT_EQ(nav.FrameWidth(), 4);
  nav.SetFrameWidth(9);
  EXPECT_EQ(nav.FrameWidth(), 9);
  for (auto s : {TQXNavigationButton::bsLeft, TQXNavigationButton::bsUp, TQXNavigationButton::bsCenter}) {
    nav.SetButtonStyle(s);
    EXPECT_FALSE(nav.grab().toImage().isNull());
  }
}

TEST(QxForm, EditInsertKeyAndComboValues) {
  TestQtApp();
  TQXEdit edit;
  EXPECT_FALSE(edit.Insert());
  EXPECT_EQ(edit.CaretWidth(), 8);
  QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
  QApplication::sendEvent(&edit, &ins);
  EXPECT_TRUE(edit.Insert());
  EXPECT_EQ(edit.CaretWidth(), 2);

  TQxComboBox combo;
  combo.AddItemInfo("Times", 2, "Times");
  combo.AddItemInfo("Arial", 1, "Arial");
  EXPECT_EQ(combo.itemText(0), "Arial");
  EXPECT_EQ(QxComboItemValue(combo, 1), 2);
  EXPECT_EQ(QxComboItemValue(combo, 2), -1);
  EXPECT_EQ(QxComboItemValue(combo, -1), -1);
  combo.SelectText("times");
  EXPECT_EQ(combo.GetSelectedText(), "Times");
  combo.SelectText("Courier");
  EXPECT_TRUE(combo.GetSelectedText().isEmpty());
  // The list draws in every show style, with the images of the item values.
  QList<QPixmap> images{QPixmap(16, 16), QPixmap(16, 16), QPixmap(16, 16)};
  combo.SetImages(&images);
  for (auto st : {TQxComboBox::ssText, TQxComboBox::ssExample, TQxComboBox::ssTextAndExample}) {
    combo.SetShowStyle(st);
    QImage img(200, 24, QImage::Format_RGB32);
    QPainter p(&img);
    QStyleOptionViewItem o;
    o.rect = QRect(0, 0, 200, 24);
    o.palette = combo.palette();
    combo.itemDelegate()->paint(&p, o, combo.model()->index(0, 0));
  }
}

// A bar of two buttons: a column of 20 x 40 when docked left or right, a row of 40 x 20 at the top.
class TwoButtonBar : public TCustomToolBarState {
 public:
  int arranged = 0;
  void ArrangeDefault() override {
    ++arranged;
    const QRect r[2] = {QRect(0, 0, 20, 20), QRect(0, 20, 20, 20)};
    ArrangeFromTable(QRect(0, 0, 20, 40), r, 2);
  }
  void ArrangeAlternate() override {
    ++arranged;
    const QRect r[2] = {QRect(0, 0, 20, 20), QRect(20, 0, 20, 20)};
    ArrangeFromTable(QRect(0, 0, 40, 20), r, 2);
  }
  void GetDefaultSize(QSize& s) override { s = QSize(20, 40); }
  void GetAlternateSize(QSize& s) override { s = QSize(40, 20); }
};

TEST(ToolWindow, LayoutsFollowTheDocking) {
  TestQtApp();
  TwoButtonBar bar;
  bar.Arrange();  // no tool window yet
  EXPECT_EQ(bar.arranged, 0);
  TQXToolWindow win;
  new QWidget(&win);
  QWidget* second = new QWidget(&win);
  bar.SetToolWindow(&win);
  win.barState = &bar;
  win.OnArrangeControls = ToolWindowArrangeControls;
  bar.Refresh();
  EXPECT_EQ(win.size(), QSize(20, 40));
  bar.SetLayoutFlag(true);  // unchanged: no re-arranging
  EXPECT_EQ(bar.arranged, 1);
  // From a left dock to floating: layout and size stay.
  EXPECT_EQ(win.OrderControls(2, 0, true), QSize(20, 40));
  EXPECT_TRUE(bar.LayoutFlag());
  // Then onto the top dock: the row.
  EXPECT_EQ(win.OrderControls(0, 1, true), QSize(40, 20));
  EXPECT_FALSE(bar.LayoutFlag());
  EXPECT_EQ(second->geometry(), QRect(20, 0, 20, 20));
  // Controls that may not move keep their layout, the size still follows.
  EXPECT_EQ(win.OrderControls(1, 2, false), QSize(20, 40));
  EXPECT_FALSE(bar.LayoutFlag());
}

// ---- Edit fields with buttons ------------------------------------------------------------

// Types a character into the control as the keyboard does.
void Type(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent down(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &down);
}

// A form with the field under test and a field after it.
struct FieldForm {
  FieldForm() {
    form.resize(200, 80);
    spin = new TButtonEdit(&form);
    field = new TEdit_Field(&form);
    next = new QLineEdit(&form);
    spin->move(0, 0);
    field->move(0, 30);
    next->move(100, 30);
    form.show();
    QApplication::processEvents();
  }
  void Focus(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  QCoreApplication& app = TestQtApp();  // before the form
  TQxForm form;
  TButtonEdit* spin;
  TEdit_Field* field;
  QLineEdit* next;
};

TEST(ButtonEdit, SpinFieldsKeepTheirValueWithinTheLimitsWhenTheFocusLeaves) {
  FieldForm f;
  f.spin->SetButtonFormat(TButtonEdit::bfSpin);
  f.spin->minValue = 1;
  f.spin->maxValue = 10;
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"12", "10"}, {"abc", "1"}, {"-4", "1"}, {"7", "7"}};
  for (const Case& c : cases) {
    f.Focus(f.spin);
    f.spin->setText(c.typed);
    f.Focus(f.next);
    EXPECT_EQ(f.spin->text().toStdString(), c.shown) << c.typed;
  }
  // Getting the focus selects the whole text.
  f.Focus(f.spin);
  EXPECT_EQ(f.spin->selectedText(), f.spin->text());
}

TEST(ButtonEdit, TheSpinButtonsAndArrowKeysCount) {
  FieldForm f;
  TButtonEdit* e = f.spin;
  e->SetButtonFormat(TButtonEdit::bfSpin);
  ASSERT_NE(e->SpinUp(), nullptr);
  EXPECT_EQ(e->ButtonWidth(), 15);
  EXPECT_EQ(e->textMargins().right(), 15);
  // Equal limits: no limits.
  e->increment = 5;
  e->setText("0");
  e->SpinUp()->click();
  e->SpinUp()->click();
  EXPECT_EQ(e->Value(), 10);
  e->SpinDown()->click();
  EXPECT_EQ(e->Value(), 5);
  f.Focus(e);
  Type(e, Qt::Key_Up, "");
  EXPECT_EQ(e->Value(), 10);
  Type(e, Qt::Key_Down, "");
  Type(e, Qt::Key_Down, "");
  Type(e, Qt::Key_Down, "");
  EXPECT_EQ(e->Value(), -5);
  // Read-only: a beep and the value stays.
  e->setReadOnly(true);
  Type(e, Qt::Key_Up, "");
  EXPECT_EQ(e->Value(), -5);
  EXPECT_EQ(e->BeepCount(), 1);
  // A character that is no part of a number beeps and is dropped.
  e->setReadOnly(false);
  e->setText("3");
  e->setCursorPosition(1);
  Type(e, Qt::Key_X, "x");
  Type(e, Qt::Key_4, "4");
  EXPECT_EQ(e->text(), QString("34"));
  EXPECT_EQ(e->BeepCount(), 2);
  // The value is only set in the spin format; without a button the text
  // has the full width.
  e->SetButtonFormat(TButtonEdit::bfNone);
  e->SetValue(99);
  EXPECT_EQ(e->text(), QString("34"));
  EXPECT_EQ(e->ButtonWidth(), 0);
  EXPECT_EQ(e->SpinButton(), nullptr);
  EXPECT_EQ(e->textMargins().right(), 0);
}

TEST(ButtonEdit, TheLinkButtonOpensTheChooserAndShowsItsPicture) {
  FieldForm f;
  TButtonEdit* e = f.spin;
  int opened = 0;
  e->SetOnButtonClick([&opened] { ++opened; });
  e->SetButtonFormat(TButtonEdit::bfLink);
  ASSERT_NE(e->LinkButton(), nullptr);
  EXPECT_EQ(e->ButtonWidth(), 17);
  e->SetButtonWidth(24);
  EXPECT_EQ(e->ButtonWidth(), 24);
  EXPECT_EQ(e->textMargins().right(), 24);
  e->LinkButton()->click();
  EXPECT_EQ(opened, 1);
  const QImage own = e->LinkGlyph().toImage();
  // A glyph of the form's, then an image of a list, which wins.
  QPixmap red(8, 8), blue(6, 6);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  e->SetButtonGlyph(red);
  EXPECT_EQ(e->LinkGlyph().toImage().pixelColor(2, 2), QColor(Qt::red));
  const QList<QPixmap> images{red, blue};
  e->SetButtonImages(&images);
  e->SetButtonImageIndex(1);
  EXPECT_EQ(e->LinkGlyph().toImage().pixelColor(2, 2), QColor(Qt::blue));
  e->SetButtonImageIndex(5);  // out of the list: the glyph again
  EXPECT_EQ(e->LinkGlyph().toImage().pixelColor(2, 2), QColor(Qt::red));
  e->SetButtonGlyph(QPixmap());
  EXPECT_EQ(e->LinkGlyph().toImage(), own);
  e->SetButtonFormat(TButtonEdit::bfSpin);
  EXPECT_EQ(e->LinkButton(), nullptr);
  EXPECT_EQ(e->ButtonWidth(), 15);
}

TEST(EditField, TypedCharactersAreFilteredAndEnterMovesOn) {
  FieldForm f;
  TEdit_Field* e = f.field;
  e->charAllowed = "0123456789.";
  e->setText("");
  std::vector<uint16_t> keys;
  e->onEditFieldEvent = [&keys](TEdit_Field*, uint16_t& key, Qt::KeyboardModifiers) { keys.push_back(key); };
  f.Focus(e);
  Type(e, Qt::Key_1, "1");
  Type(e, Qt::Key_Comma, ",");  // typed as a point
  Type(e, Qt::Key_A, "a");      // not allowed: dropped without a beep
  Type(e, Qt::Key_5, "5");
  EXPECT_EQ(e->text(), QString("1.5"));
  EXPECT_EQ(e->BeepCount(), 0);
  EXPECT_EQ(keys, (std::vector<uint16_t>{'1', 0xFFFF & Qt::Key_Comma, 'A', '5'}));
  Type(e, Qt::Key_Return, "\r");
  QApplication::processEvents();
  EXPECT_EQ(e->text(), QString("1.5"));
  EXPECT_EQ(f.form.focusWidget(), f.next);
}

TEST(EditField, TextThatArrivesOtherwiseIsCheckedOnceAsked) {
  FieldForm f;
  TEdit_Field* e = f.field;
  e->charAllowed = "0123456789.";
  e->setText("7");
  // The handwriting helper writes into the focused field.
  IcrRegisterHelper(4243);
  f.Focus(e);
  for (const char* text : {"12a", "3,5"}) {
    for (const char* c = text; *c; ++c) {
      TIcrCharEvent ch(4243, uint8_t(*c));
      QApplication::sendEvent(&f.form, &ch);
    }
    TIcrCharEvent enter(4243, 13);
    QApplication::sendEvent(&f.form, &enter);
  }
  // "12a" was refused, "3,5" taken with a point.
  EXPECT_EQ(e->text(), QString("3.5"));
  // Program code: checked only when asked before.
  e->setText("x9");
  EXPECT_EQ(e->text(), QString("x9"));
  e->setText("4");
  e->CheckNextChange(true);
  e->setText("x9");
  EXPECT_EQ(e->text(), QString("4"));
  // A form's own change handler replaces the check.
  QString seen;
  e->SetOnChange([&seen](const QString& t) { seen = t; });
  e->CheckNextChange(true);
  e->setText("zz");
  EXPECT_EQ(e->text(), QString("zz"));
  EXPECT_EQ(seen, QString("zz"));
  IcrRegisterHelper(0);
}

TEST(ButtonEdit, PasteAndCutOnlyWhereTheTextMayChange) {
  FieldForm f;
  TButtonEdit* e = f.spin;
  QApplication::clipboard()->setText("55");
  e->setText("1");
  f.Focus(e);
  e->selectAll();
  e->setReadOnly(true);
  Type(e, Qt::Key_V, "", Qt::ControlModifier);
  EXPECT_EQ(e->text(), QString("1"));
  e->setReadOnly(false);
  e->editorEnabled = false;
  e->selectAll();
  Type(e, Qt::Key_X, "", Qt::ControlModifier);
  EXPECT_EQ(e->text(), QString("1"));
  e->editorEnabled = true;
  e->selectAll();
  Type(e, Qt::Key_V, "", Qt::ControlModifier);
  EXPECT_EQ(e->text(), QString("55"));
}

}  // namespace
