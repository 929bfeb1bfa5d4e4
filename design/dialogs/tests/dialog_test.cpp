// The base dialog: expressions in number fields, range checks, values
// applied when a field is left, the cancel window.
#include <gtest/gtest.h>

#include "design/dialogs/fields/tests/czechnumbers.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "design/dialogs/base/designdialog.h"
#include "design/dialogs/include/designdlg.h"
#include "testing/qtapp.h"

namespace {

QApplication* App() { return TestApp(); }

// Messages caught by Record, in order. The list outlives a single test, so SetUp clears it.
std::vector<QString>& Shown() {
  static std::vector<QString> v;
  return v;
}
void Record(QWidget*, const QString& text) { Shown().push_back(text); }

// One line edit for each numeric exchange: 10 int, 11 unsigned, 12 float, 13 double. The starting
// values are valid, so a test needs to set only what it is about.
struct Fields : CDesignDialog {
  Fields() : CDesignDialog(500) {
    for (int id : {10, 11, 12, 13}) AddControl(id, new QLineEdit(this));
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_ExprInt(dx, 10, i);
    DDX_ExprUInt(dx, 11, u);
    DDX_ExprFloat(dx, 12, f);
    DDX_ExprDouble(dx, 13, d);
    // The range check runs after the exchange has stored the value, so a refused number such as
    // 7.9 is still found in d.
    DDV_MinMaxFloat(dx, 13, d, 10, 1000);
  }
  void Set(int id, const QString& t) { ControlAs<QLineEdit>(id)->setText(t); }
  int32_t i = 1, u = 2;
  float f = 3;
  double d = 40;
};

// Puts Record in place of the message display, so a refused input can be checked by its text and
// nothing waits for an answer.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs the application object before the first widget is made.
    App();
    Shown().clear();
    SetDesignMessageProc(&Record);
  }
  // The message procedure is global, so it must not stay set for later tests.
  void TearDown() override { SetDesignMessageProc(nullptr); }
};

TEST_F(DialogTest, ExpressionsFillEveryKindOfMember) {
  struct Case {
    const char* text;
    int32_t i;
    // The integer members cut toward zero: -7,9 gives -7 and 10/4 gives 2, while d keeps 2.5. Both
    // comma and point are read as the decimal separator.
    double d;
  } cases[] = {{"7.9", 7, 7.9}, {"(2+3)*4", 20, 20}, {"-7,9", -7, -7.9}, {"10/4", 2, 2.5}};
  for (const Case& c : cases) {
    Fields dlg;
    for (int id : {10, 11, 12, 13}) dlg.Set(id, c.text);
    // Clears the default 40, so the value found afterwards must come from the text.
    dlg.d = 0;
    // A value outside 10..1000 is refused by the range check only.
    const bool inRange = c.d >= 10 && c.d <= 1000;
    EXPECT_EQ(dlg.UpdateData(true), inRange) << c.text;
    EXPECT_EQ(dlg.i, c.i) << c.text;
    EXPECT_EQ(dlg.u, c.i) << c.text;
    EXPECT_FLOAT_EQ(dlg.f, float(c.d)) << c.text;
    EXPECT_DOUBLE_EQ(dlg.d, c.d) << c.text;
  }
}

TEST_F(DialogTest, ARejectedExpressionKeepsTheMemberAndTheFocus) {
  Fields dlg;
  dlg.show();
  for (int id : {10, 11, 12}) dlg.Set(id, "1");
  dlg.Set(13, "12+*3");
  // 55 lies within 10..1000, so the failure can come only from the malformed expression, and an
  // overwritten member would show.
  dlg.d = 55;
  EXPECT_FALSE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.d, 55);
  // One bad field gives one message, and the focus goes to the field that caused it.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], QString::fromUtf8("Nepřípustné zadání!"));
  EXPECT_EQ(dlg.focusWidget(), dlg.Control(13));
}

TEST_F(DialogTest, AValueOutOfRangeNamesTheLimits) {
  Fields dlg;
  for (int id : {10, 11, 12}) dlg.Set(id, "1");
  dlg.Set(13, "2000");
  EXPECT_FALSE(dlg.UpdateData(true));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(Shown()[0].contains("10")) << Shown()[0].toStdString();
  EXPECT_TRUE(Shown()[0].contains("1000")) << Shown()[0].toStdString();
  // A number too large for an int field is not stored cut.
  Shown().clear();
  // Field 13 is made valid again, so that the refusal below is due to field 10 alone. 1e12 is far
  // above the 32-bit maximum of 2147483647.
  dlg.Set(13, "100");
  dlg.Set(10, "1e12");
  dlg.i = 5;
  EXPECT_FALSE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.i, 5);
}

TEST_F(DialogTest, LoadingWritesTheStandardTextsWithoutChangeSignals) {
  Fields dlg;
  dlg.i = -12, dlg.f = 1.0f / 3, dlg.d = 2.0 / 3;
  int changes = 0;
  // The edit starts empty and gets a new text, so a count of 0 shows that loading suppresses the
  // signal and not that the text stayed the same.
  QObject::connect(dlg.ControlAs<QLineEdit>(13), &QLineEdit::textChanged, [&] { ++changes; });
  EXPECT_TRUE(dlg.UpdateData(false));
  EXPECT_EQ(dlg.ControlAs<QLineEdit>(10)->text(), "-12");
  EXPECT_EQ(dlg.ControlAs<QLineEdit>(12)->text(), ShownDecimals("0.333333"));
  EXPECT_EQ(dlg.ControlAs<QLineEdit>(13)->text(), ShownDecimals("0.666666666666667"));
  EXPECT_EQ(changes, 0);
}

TEST_F(DialogTest, FieldsWriteTheStationsSeparatorAndNoFloatNoise) {
  // A default-constructed QLocale is a copy of the current default. The default is process-wide,
  // so it is put back at the end of the test.
  const QLocale saved;
  const struct {
    QLocale::Language language;
    double value;
    int significant;
    const char* text;
  } cases[] = {
      {QLocale::Czech, 0.5, 6, "0,5"},
      {QLocale::Czech, -5.30429, 6, "-5,30429"},
      {QLocale::Czech, double(0.1f), 15, "0,1"},         // a float taken over into a double
      {QLocale::Czech, double(12.35f), 15, "12,35"},
      {QLocale::Czech, 0.1 + 0.2, 15, "0,3"},             // a sum's last bit
      {QLocale::Czech, 2.0 / 3, 15, "0,666666666666667"},  // a double's own digits stay
      {QLocale::Czech, 1.0f / 3, 6, "0,333333"},
      {QLocale::Czech, 1e-7 * -1, 6, "-1e-07"},
      {QLocale::Czech, -0.0, 15, "0"},
      {QLocale::Czech, 250, 15, "250"},
      {QLocale::C, double(0.1f), 15, "0.1"},
      {QLocale::C, 0.5, 6, "0.5"},
  };
  for (const auto& c : cases) {
    QLocale::setDefault(QLocale(c.language));
    // 0.1f widened to double is about 0.100000001490116, which 15 digits would show in full; the
    // expected text is the float's own short form. 2.0 / 3 is no widened float and keeps its 15
    // digits.
    EXPECT_EQ(FieldNumber(c.value, c.significant).toStdString(), c.text) << c.value;
  }
  // A field written on a Czech station reads back as it was.
  QLocale::setDefault(QLocale(QLocale::Czech));
  Fields dlg;
  // The double holds about 12.3500003814697, but the field shows 12,35, so reading back gives the
  // plain 12.35.
  dlg.f = 7.25f, dlg.d = double(12.35f);
  EXPECT_TRUE(dlg.UpdateData(false));
  EXPECT_EQ(dlg.ControlAs<QLineEdit>(12)->text(), "7,25");
  EXPECT_EQ(dlg.ControlAs<QLineEdit>(13)->text(), "12,35");
  // d is zeroed so that the check below proves it was read from the text.
  dlg.Set(10, "1"), dlg.Set(11, "1"), dlg.d = 0;
  EXPECT_TRUE(dlg.UpdateData(true));
  EXPECT_FLOAT_EQ(dlg.f, 7.25f);
  EXPECT_DOUBLE_EQ(dlg.d, 12.35);
  QLocale::setDefault(saved);
}

TEST_F(DialogTest, LeavingAFieldForAButtonAppliesItFirst) {
  Fields dlg;
  auto* ok = new QPushButton("OK", &dlg);
  dlg.AddControl(1, ok);
  std::vector<std::string> order;
  dlg.ApplyOnLeave(13, [&] { order.push_back("apply"); });
  QObject::connect(ok, &QPushButton::clicked, [&] { order.push_back("click"); });
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // Field 13 must hold the focus first; the mouse press then moves it to the button, and the value
  // is applied before the release emits clicked.
  dlg.Control(13)->setFocus();
  QTest::mouseClick(ok, Qt::LeftButton);
  // Stops here when a callback is missing, since the lines below index both entries.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "apply");
  EXPECT_EQ(order[1], "click");
}

// ---- the cancel window ----------------------------------------------------------

int64_t g_now = 1000;
// Time moves only when a test assigns g_now, so the two-second limit is tested without waiting.
int64_t FakeClock() { return g_now; }

TEST_F(DialogTest, CancelWindowAnnounceQueryEnd) {
  SetAbbruchClock(&FakeClock);
  g_now = 1000;
  // Short: no window, results 1, 0, 1.
  EXPECT_EQ(ZeigeAbbruchDialog("Příliš žluťoučký kůň"), 1);
  EXPECT_EQ(AbbruchDialogWurdeAbgebrochen(), 0);
  g_now = 1001;
  // One second after the announcement is still too early for the window.
  EXPECT_EQ(AbbruchDialogWurdeAbgebrochen(), 0);
  EXPECT_EQ(CurrentAbbruchDlg(), nullptr);
  EXPECT_EQ(BeendeAbbruchDialog(), 1);
  // The first call ended the announcement, so a second finds nothing to end and returns 0.
  EXPECT_EQ(BeendeAbbruchDialog(), 0);
  EXPECT_EQ(AbbruchDialogWurdeAbgebrochen(), 0);

  // Long: the window at 2 seconds, with the first text; a second
  // announcement is refused; Storno marks it cancelled, the window stays.
  QWidget other;
  other.show();
  g_now = 1010;
  EXPECT_EQ(ZeigeAbbruchDialog("\x9A\x9E" /* šž in CP1250 */), 1);
  EXPECT_EQ(ZeigeAbbruchDialog("druhý"), 0);
  g_now = 1011;
  EXPECT_EQ(AbbruchDialogWurdeAbgebrochen(), 0);
  EXPECT_EQ(CurrentAbbruchDlg(), nullptr);
  g_now = 1012;
  // The query itself opens the window once two seconds have passed (1010 to 1012); it still
  // answers 0, as nobody has cancelled.
  EXPECT_EQ(AbbruchDialogWurdeAbgebrochen(), 0);
  CAbbruchDlg* w = CurrentAbbruchDlg();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  // text() gives back the CP1250 bytes as passed in, while the label shows them converted to
  // Unicode.
  EXPECT_EQ(w->text(), "\x9A\x9E");
  EXPECT_EQ(qobject_cast<QLabel*>(w->Control(CAbbruchDlg::kTextId))->text(), QString::fromUtf8("šž"));
  EXPECT_FALSE(other.isEnabled());  // only the cancel window takes input
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_EQ(AbbruchDialogWurdeAbgebrochen(), 1);
  // Asking doesn't reset the cancelled state; it holds until BeendeAbbruchDialog, which also
  // enables the other windows again.
  EXPECT_EQ(AbbruchDialogWurdeAbgebrochen(), 1);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(BeendeAbbruchDialog(), 1);
  EXPECT_TRUE(other.isEnabled());
  SetAbbruchClock(nullptr);
}

}  // namespace

// A shown dialog's labels read as Czech writes them: the degree sign, m² and
// m³; a colon stays as written, with the blank before it, and inside a text.
TEST(DesignDialogTexts, AShownDialogTidiesItsLabels) {
  // This test runs without the fixture, so it has to create the application itself.
  App();
  CDesignDialog d(1);
  auto* width = new QLabel(QString::fromUtf8("Šířka :"), &d);
  auto* degrees = new QLabel(QString::fromUtf8("stup"), &d);
  auto* area = new QLabel(QString::fromUtf8("Kč/m2"), &d);
  auto* ratio = new QLabel(QString::fromUtf8("Poměr 1:2"), &d);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(width->text(), QString::fromUtf8("Šířka :"));
  EXPECT_EQ(degrees->text(), QString::fromUtf8("°"));
  EXPECT_EQ(area->text(), QString::fromUtf8("Kč/m²"));
  EXPECT_EQ(ratio->text(), QString::fromUtf8("Poměr 1:2"));
  // Only a unit standing alone is changed: m25 goes on with a digit and Am2 starts with another
  // letter, so both stay.
  EXPECT_EQ(ShownUnits(QString::fromUtf8("4 m2, 3 m3, m25, Am2")), QString::fromUtf8("4 m², 3 m³, m25, Am2"));
  // Two fixed decimals: -5.30429 is rounded to -5.30 and the trailing zero stays. The separator
  // follows the default locale.
  EXPECT_EQ(DesignNumber(-5.30429, 2), QString::fromUtf8(QLocale().decimalPoint() == "," ? "-5,30" : "-5.30"));
  d.hide();
}
