// The program's message boxes as the toolkit's boxes: caption, text and
// icon as given, and the answer of the button the user presses.
#include <gtest/gtest.h>

#include "app/ui/tests/qt_app.h"

#include "app/ui/forms/qtmsgbox.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

struct Seen {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Presses `button` of the box that opens next and notes what it showed.
void PressNext(QMessageBox::StandardButton button, Seen& seen) {
  QTimer::singleShot(0, [button, &seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = {box->windowTitle(), box->text(), box->icon()};
    ASSERT_NE(box->button(button), nullptr);
    box->button(button)->click();
  });
}

TEST(QtMessageBox, ShowsTheTextAndAnswersWithThePressedButton) {
  TestQtApp();
  QtMessageBoxInstall();
  struct Case {
    unsigned flags;
    QMessageBox::StandardButton press;
    int answer;
    QMessageBox::Icon icon;
  } cases[] = {
      {plat::MB_OK | plat::MB_ICONERROR, QMessageBox::Ok, plat::IDOK, QMessageBox::Critical},
      {plat::MB_YESNO | plat::MB_ICONQUESTION, QMessageBox::No, plat::IDNO, QMessageBox::Question},
      {plat::MB_YESNOCANCEL | plat::MB_ICONWARNING, QMessageBox::Cancel, plat::IDCANCEL, QMessageBox::Warning},
      {plat::MB_OKCANCEL | plat::MB_ICONINFORMATION, QMessageBox::Ok, plat::IDOK, QMessageBox::Information},
  };
  for (const Case& c : cases) {
    Seen seen;
    PressNext(c.press, seen);
    EXPECT_EQ(plat::MessageBox(plat::Utf8ToAnsi("Uložit výkres?"), "VELMAR", c.flags), c.answer);
    EXPECT_EQ(seen.title, QString("VELMAR"));
    EXPECT_EQ(seen.text, QString::fromUtf8("Uložit výkres?"));
    EXPECT_EQ(seen.icon, c.icon);
  }
  QtMessageBoxRemove();
}

// The question on quitting and the file dialogs speak Czech: Qt's own
// texts come from its Czech translations.
TEST(QtMessageBox, TheStandardButtonsAndFileDialogsSpeakCzech) {
  TestQtApp();
  ASSERT_TRUE(QtTranslationsInstall());
  QtMessageBoxInstall();
  QStringList buttons;
  QTimer::singleShot(0, [&buttons] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
      buttons << (box->button(b) ? box->button(b)->text() : QString());
    box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_EQ(plat::MessageBox(plat::Utf8ToAnsi("Uložit výkres?"), "VELMAR", plat::MB_YESNOCANCEL), plat::IDCANCEL);
  EXPECT_EQ(buttons, QStringList({"&Ano", "&Ne", QString::fromUtf8("Zrušit")}));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QString::fromUtf8("Hledat v:"));
  QtMessageBoxRemove();
  QtTranslationsRemove();
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Look in:"));
}

}  // namespace
