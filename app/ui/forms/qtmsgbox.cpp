// The program's message boxes shown as QMessageBox.

#include "app/ui/forms/qtmsgbox.h"

#include "platform/text/codepage.h"
#include "platform/ui/display.h"
#include "platform/ui/msgbox.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QMessageBox>

namespace {

// Shows the platform layer's message boxes as modal QMessageBox windows and turns the pressed
// button into the platform's result code. Install makes ShowBox the handler and saves the one
// before it in the state shared here; Remove puts that one back. QtMessageBoxAlone calls ShowBox
// directly, with a short-lived application object when none exists yet.
plat::MessageBoxHandler gPrevious = nullptr;
bool gInstalled = false;

QString Text(const std::string& ansi) { return QString::fromStdString(plat::AnsiToUtf8(ansi)); }

int ShowBox(const std::string& text, const std::string& caption, unsigned flags) {
  QWidget* owner = QApplication::activeWindow();
  QMessageBox box(owner);
  box.setWindowTitle(Text(caption));
  box.setText(Text(text));
  // The flags hold two separate fields: bits 4 to 7 choose the icon, the low four bits the
  // buttons.
  switch (flags & 0xF0) {
    case plat::MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case plat::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case plat::MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case plat::MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  switch (flags & 0x0F) {
    case plat::MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case plat::MB_YESNOCANCEL:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case plat::MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  const int pressed = box.exec();
  // The keyboard goes back to the window that had it.
  if (owner) owner->activateWindow();
  switch (pressed) {
    case QMessageBox::Yes: return plat::IDYES;
    case QMessageBox::No: return plat::IDNO;
    case QMessageBox::Cancel: return plat::IDCANCEL;
    default: return plat::IDOK;
  }
}

}  // namespace

int QtMessageBoxAlone(const std::string& text, const std::string& caption, unsigned flags) {
  if (QApplication::instance()) return ShowBox(text, caption, flags);
  if (!plat::DisplayAvailable()) return plat::IDOK;
  // QApplication keeps references to argc and argv, so they must outlive it. The object itself
  // goes on return, so another can be made later.
  static int argc = 1;
  static char name[] = "archdesk";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  return ShowBox(text, caption, flags);
}

void QtMessageBoxInstall() {
  // A second install would save ShowBox as its own predecessor, and Remove could no longer restore
  // the real one.
  if (gInstalled) return;
  gPrevious = plat::SetMessageBoxHandler(&ShowBox);
  gInstalled = true;
}

void QtMessageBoxRemove() {
  if (!gInstalled) return;
  plat::SetMessageBoxHandler(gPrevious);
  gPrevious = nullptr;
  gInstalled = false;
}
