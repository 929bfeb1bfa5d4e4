// The own forms and controls: text from the handwriting helper (and from
// nobody else), toggle groups and properties of the tool button, the
// navigation button's frame width, the input field's insert state, the font
// combo box's item values; the bars' layouts as their docking changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>

#include "app/ui/qxform.h"
#include "app/ui/tests/qt_app.h"
#include "app/ui/toolwin.h"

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

}  // namespace
