// The rafter plan sheet, offscreen, driven through its fields: the text
// check, the unit conversions, the enabling check boxes, OK refused over a
// bad field, texts typed from outside, and the records on OK and Storno.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/small/rafterplan/rafterplan.h"
#include "platform/text/codepage.h"
#include "platform/text/numtext.h"
#include "testing/qtapp.h"
#include "platform/ui/msgbox.h"

namespace {

// Plays the host with its own number callbacks, window callback and message box handler, and
// drives the sheet through its control ids. SetUp sets the library's globals anew for each fixture
// test, so a test may change unit or scale without affecting the next. Boxes and window calls are
// collected in global lists that the tests read afterwards. Most sheets are driven without exec;
// the last test runs the modal export with a timer that clicks from inside its loop.
QApplication* App() { return TestApp(); }

// The host: numbers as "%.6g" texts, texts read with strtod.
std::string g_formatted;
// The host's conversions, as the program's are: a point under every locale.
void Format(double v, char** text) {
  // The text lives in a global because the sheet reads it through the pointer after this call
  // returns.
  g_formatted = plat::NumGeneral(v, 6);
  *text = g_formatted.data();
}
// Stops at the first character that does not fit, so 1.2.5 reads as 1.2.
void Parse(char** text, double* v) { *v = plat::NumStrtod(*text, nullptr); }
std::vector<void*> g_windows;
void Window(void* w) { g_windows.push_back(w); }
std::vector<std::string> g_boxes;
// Answers at once instead of opening a window, so a failing check does not block the run.
int Box(const std::string& text, const std::string& caption, unsigned) {
  g_boxes.push_back(caption + ": " + text);
  return plat::IDOK;
}

// Collar beam and middle purlin start at 0, the other flags at 1. The 7, 0.5 and 0.25 sit in
// members without a control and must come back unchanged.
struct Records {
  tSparrenEnde e{7, 1, 0.5, 0.25, 0.3, 0.05};
  tSparrenOptionen o{1, 0, 1, 1, 1, 0, 1.2, 2.4, 0.8, 0.4};
  tHolzQuerschnitte q{0.08, 0.16, 0.06, 0.14, 0.1, 0.2, 0.14, 0.14, 0.16, 0.18, 0.12, 0.2};
  double wall = 0.1, purlin = 0.02;
};

class RafterSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    QXINITSPARRENPLAN(1000.0, 0, &Format, &Parse, &Window);  // metres shown as they are
    old_ = plat::SetMessageBoxHandler(&Box);
    g_boxes.clear();
    g_windows.clear();
  }
  void TearDown() override { plat::SetMessageBoxHandler(old_); }
  plat::MessageBoxHandler old_ = nullptr;
};

TEST(RafterText, CommasLettersAndEmptyTexts) {
  // A comma counts as a refused sign even where it becomes a point, so ,5 fails and still comes
  // out as .5. The \xFC literal is cut off from the 5, which would otherwise extend the hex
  // escape.
  struct Case {
    const char* in;
    bool ok;
    const char* out;
  } cases[] = {{"1,5", true, "1.5"},     {"1,5,2", true, "1.5.2"}, {"1,5,2,7", true, "1.5.2"},
               {",5", false, ".5"},      {"5cm", true, "5cm"},     {"abc", false, "abc"},
               {"-3", true, "-3"},       {"", false, ""},          {"\xFC" "5", false, "\xFC" "5"},
               {" 5", false, " 5"}};
  for (const Case& c : cases) {
    std::string t = c.in;
    EXPECT_EQ(SparrenCheckText(t), c.ok) << c.in;
    EXPECT_EQ(t, c.out) << c.in;
  }
}

TEST_F(RafterSheet, UnitNineDividesTextsWithAtMostOnePoint) {
  QXINITSPARRENPLAN(1000.0, 0x10009, &Format, &Parse, &Window);  // only the low 16 bits count
  double v = 0;
  ASSERT_TRUE(SparrenParse("250", &v));
  EXPECT_DOUBLE_EQ(v, 2.5);
  ASSERT_TRUE(SparrenParse("2.50", &v));
  EXPECT_DOUBLE_EQ(v, 0.025);
  // Two points switch the division by 100 off.
  ASSERT_TRUE(SparrenParse("1.2.5", &v));
  EXPECT_DOUBLE_EQ(v, 1.2);
  EXPECT_FALSE(SparrenParse(std::string(80, '1'), &v));  // over 79 characters: refused
  QXINITSPARRENPLAN(2000.0, 0, &Format, &Parse, &Window);  // D = 0.5, S = 2
  EXPECT_EQ(SparrenFormat(3.0), "1.5");
  ASSERT_TRUE(SparrenParse("1.5", &v));
  EXPECT_DOUBLE_EQ(v, 3.0);
}

TEST_F(RafterSheet, FieldsLoadEnableAndStoreBothPages) {
  Records r;
  CSparrenplanSheet s;
  s.Load(r.e, r.o, r.q, r.wall, r.purlin);
  EXPECT_EQ(static_cast<QLineEdit*>(s.Control(1023))->text(), "0.08");
  EXPECT_EQ(static_cast<QLineEdit*>(s.Control(1046))->text(), "1.2");
  // Collar beam and middle purlin are off: their edits are greyed.
  EXPECT_FALSE(s.Control(1047)->isEnabled());
  EXPECT_FALSE(s.Control(1042)->isEnabled());
  EXPECT_TRUE(s.Control(1049)->isEnabled());  // always enabled
  static_cast<QCheckBox*>(s.Control(1038))->setChecked(true);
  EXPECT_TRUE(s.Control(1047)->isEnabled());
  static_cast<QCheckBox*>(s.Control(1027))->setChecked(false);
  EXPECT_FALSE(s.Control(1023)->isEnabled());
  // Set without a focus change, so the comma is still there when Store reads the text and turns it
  // into a point itself.
  static_cast<QLineEdit*>(s.Control(1033))->setText("0,9");
  Records out = r;
  ASSERT_TRUE(s.Store(out.e, out.o, out.q, out.wall, out.purlin));
  EXPECT_DOUBLE_EQ(out.o.maxRafterSpacing, 0.9);
  EXPECT_EQ(out.o.collarBeam, 1);
  EXPECT_EQ(out.o.rafterSize, 0);
  EXPECT_DOUBLE_EQ(out.q.rafterW, 0.08);  // a greyed edit is still written back
  EXPECT_DOUBLE_EQ(out.q.ridgeH, 0.2);    // page 2, never opened
  EXPECT_EQ(out.e.untouched0, 7);
  EXPECT_DOUBLE_EQ(out.e.untouched1, 0.5);
}

TEST_F(RafterSheet, OkIsRefusedWhileAFieldFailsItsCheck) {
  Records r;
  CSparrenplanSheet s;
  s.Load(r.e, r.o, r.q, r.wall, r.purlin);
  s.show();
  auto* f = static_cast<QLineEdit*>(s.Control(1040));
  f->setText("x12");
  EXPECT_EQ(f->maxLength(), 79);
  QTest::mouseClick(static_cast<QPushButton*>(s.Control(1)), Qt::LeftButton);
  EXPECT_TRUE(s.isVisible());
  // Exactly one box: moving the focus to the bad field must not start a second check.
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "Chyba: Chyba syntaxe!");
  EXPECT_EQ(s.tabs()->currentIndex(), 1);  // the page of the bad field
  EXPECT_EQ(f->selectedText(), "x12");
  f->setText("12");
  QTest::mouseClick(static_cast<QPushButton*>(s.Control(1)), Qt::LeftButton);
  EXPECT_EQ(s.result(), QDialog::Accepted);
}

TEST_F(RafterSheet, OutsideTextGoesIntoTheFieldLastLeft) {
  Records r;
  CSparrenplanSheet s;
  s.Load(r.e, r.o, r.q, r.wall, r.purlin);
  s.show();
  auto type = [&](const std::string& t) {
    // Sent, not posted: the events stay the test's.
    for (char c : t) {
      // Through uint8_t the code stays within 0 to 255; a signed char would be a narrowing
      // conversion inside the braces.
      CSparrenCharEvent e{uint8_t(c)};
      QApplication::sendEvent(&s, &e);
    }
    CSparrenCharEvent enter(13);
    QApplication::sendEvent(&s, &enter);
  };
  type("0,5");  // no field left yet: only emptied
  EXPECT_EQ(s.outsideText(), "");
  EXPECT_EQ(static_cast<QLineEdit*>(s.Control(1024))->text(), "0.16");
  auto* f = static_cast<QLineEdit*>(s.Control(1024));
  // A made-up focus event takes the place of a real one; the page's filter then notes 1024 as the
  // field for outside texts.
  QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);  // 1024 is left
  QApplication::sendEvent(f, &left);
  type("0,5");
  EXPECT_EQ(f->text(), "0.5");
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(RafterSheet, ExportWritesOnOkAndKeepsRecordsOnStorno) {
  for (int button : {1, 2}) {
    Records r;
    // The export blocks in exec, so the click has to be queued beforehand and runs from the
    // dialog's own event loop.
    QTimer::singleShot(50, [button] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = dynamic_cast<CSparrenplanSheet*>(w)) {
          EXPECT_EQ(s->windowTitle(), "VELMAR - konstrukce krovu");
          static_cast<QLineEdit*>(s->Control(1045))->setText("0.3");
          QTest::mouseClick(static_cast<QPushButton*>(s->Control(button)), Qt::LeftButton);
        }
    });
    const int32_t result = QXSPARRENPLAN(nullptr, &r.e, &r.o, &r.q, &r.wall, &r.purlin);
    EXPECT_EQ(result, button == 1 ? 1 : 0);
    EXPECT_DOUBLE_EQ(r.wall, button == 1 ? 0.3 : 0.1);
    // One call with the window and one with null, after OK and after Storno; the list is emptied
    // for the next pass.
    ASSERT_EQ(g_windows.size(), 2u);
    EXPECT_NE(g_windows[0], nullptr);
    EXPECT_EQ(g_windows[1], nullptr);
    g_windows.clear();
  }
}

}  // namespace
