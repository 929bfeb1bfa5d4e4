// The button assignment: its reading and writing and the dialog's controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "libs/padbtn/padbtn.h"
#include "libs/padbtn/padbtndlg.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "testing/tempdir.h"

namespace {

QApplication& App() {
  // QApplication keeps references to argc and argv, so both must live as long as it does; hence
  // the statics.
  static int argc = 1;
  static char name[] = "padbtn_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

class PadBtnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs the application object before the first widget is built, and each test builds a
    // dialog.
    App();
    ini_ = dir_.dir() + "/main.ini";
  }
  void Write(std::initializer_list<std::pair<const char*, const char*>> keys) {
    plat::IniFile f(ini_);
    for (auto& [k, v] : keys) f.WriteString("Digitizer", k, v);
  }
  std::string Read(const char* key) {
    plat::IniFile f(ini_);
    return f.ReadString("Digitizer", key, "<none>");
  }
  // Finds a control by its object name, the number the dialog gave it; null when the name or the
  // type does not match.
  template <typename T>
  static T* Child(QWidget& w, const char* id) {
    return w.findChild<T*>(id);
  }
  TestTempDir dir_;
  std::string ini_;
};

TEST_F(PadBtnTest, EmptySectionGivesTheFourDefaults) {
  padbtn::TButtonDialog d(ini_, "Digitizer");
  EXPECT_EQ(Child<QListWidget>(d, "1007")->count(), 4);
  EXPECT_EQ(Child<QListWidget>(d, "1007")->item(3)->text(), QString::fromUtf8("Tlačítko 4"));
  EXPECT_TRUE(Child<QRadioButton>(d, "1001")->isChecked());
  Child<QPushButton>(d, "1")->click();
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(Read("T1"), "Left");
  EXPECT_EQ(Read("T2"), "Right");
  EXPECT_EQ(Read("T3"), "None");
  EXPECT_EQ(Read("T4"), "Middle");
  EXPECT_EQ(Read("T5"), "<none>");
}

TEST_F(PadBtnTest, ReadingTheSection) {
  // T1 has a value, so no defaults fill in and T2 stays a gap. T3 supplies the plain left action
  // without which the save would be refused.
  Write({{"T1", "Right"}, {"T3", "Left"}});
  padbtn::TButtonDialog d(ini_, "Digitizer");
  EXPECT_EQ(Child<QListWidget>(d, "1007")->count(), 3);  // entry 2 stays, empty
  EXPECT_TRUE(Child<QRadioButton>(d, "1002")->isChecked());
  EXPECT_EQ(d.Model().At(1).kind, -2);
  Child<QPushButton>(d, "1")->click();
  EXPECT_EQ(Read("T2"), "<none>");  // written only once it has an action
  EXPECT_EQ(Read("T3"), "Left");
}

TEST_F(PadBtnTest, T1NoneKeepsTheDefaultsOfTheOthers) {
  // "None" in T1 is kept for the first button, yet it still switches on the defaults for T2 to T4:
  // Right (4), None and Middle (3).
  Write({{"T1", "None"}});
  padbtn::TButtonDialog d(ini_, "Digitizer");
  EXPECT_EQ(Child<QListWidget>(d, "1007")->count(), 4);
  EXPECT_EQ(d.Model().At(0).kind, 0);
  EXPECT_EQ(d.Model().At(1).mouse, 4);
  EXPECT_EQ(d.Model().At(3).mouse, 3);
}

TEST_F(PadBtnTest, NoPlainLeftKeepsTheDialogOpen) {
  padbtn::TButtonDialog d(ini_, "Digitizer");
  auto* list = Child<QListWidget>(d, "1007");
  // Clears the action of each row in turn, which also takes away the default Left of the first
  // one.
  for (int i = 0; i < list->count(); ++i) {
    list->setCurrentRow(i);
    Child<QRadioButton>(d, "1012")->click();
  }
  EXPECT_FALSE(d.Model().HasPlainLeft());
  // Queued before the click because a modal message box holds click() until it is closed. The
  // timer then fires inside the box's own event loop and closes it.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("QMessageBox") && w->isVisible()) w->close();
  });
  Child<QPushButton>(d, "1")->click();
  EXPECT_NE(d.result(), 1);
  EXPECT_EQ(Read("T1"), "<none>");
}

TEST_F(PadBtnTest, CommandTextsAddRemoveAndStorno) {
  // The ini file holds the text in the ANSI code page while the line edit shows Unicode, so the
  // two are compared in different encodings below.
  const std::string czech = plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy");
  const std::string eighty(80, 'm');
  // T3 is 83 characters long, three over kTextMax.
  Write({{"T1", "Left"}, {"T2", czech.c_str()}, {"T3", (eighty + "xyz").c_str()}});
  {
    padbtn::TButtonDialog d(ini_, "Digitizer");
    auto* list = Child<QListWidget>(d, "1007");
    list->setCurrentRow(1);
    EXPECT_TRUE(Child<QRadioButton>(d, "1016")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(d, "1014")->text().toStdString(), "Příliš žluťoučký kůň úpěl ďábelské ódy");
    // The added entry goes to the end and becomes the selected row: index 3 of four.
    Child<QPushButton>(d, "1008")->click();
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentRow(), 3);
    Child<QPushButton>(d, "1")->click();
  }
  EXPECT_EQ(Read("T2"), czech);
  EXPECT_EQ(Read("T3"), eighty);  // cut to 80
  EXPECT_EQ(Read("T4"), "None");
  {
    padbtn::TButtonDialog d(ini_, "Digitizer");
    Child<QPushButton>(d, "1009")->click();
    Child<QPushButton>(d, "2")->click();
    // 2 is neither QDialog::Accepted (1) nor Rejected (0), so it shows that this button ended the
    // dialog.
    EXPECT_EQ(d.result(), 2);
  }
  EXPECT_EQ(Read("T4"), "None");  // Storno writes nothing
  // 25 entries at most: Add is disabled then; Remove is disabled at 1.
  padbtn::TButtonDialog d(ini_, "Digitizer");
  // From the four stored entries, 21 clicks reach 25. The other nine do nothing, as click() has no
  // effect on a disabled button.
  for (int i = 0; i < 30; ++i) Child<QPushButton>(d, "1008")->click();
  EXPECT_EQ(Child<QListWidget>(d, "1007")->count(), 25);
  EXPECT_FALSE(Child<QPushButton>(d, "1008")->isEnabled());
  // Likewise 24 clicks lead from 25 down to 1 and the last six are ignored.
  for (int i = 0; i < 30; ++i) Child<QPushButton>(d, "1009")->click();
  EXPECT_EQ(Child<QListWidget>(d, "1007")->count(), 1);
  EXPECT_FALSE(Child<QPushButton>(d, "1009")->isEnabled());
}

}  // namespace
