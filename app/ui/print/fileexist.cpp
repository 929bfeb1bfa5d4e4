// The pen-file-exists form.
#include "app/ui/print/fileexist.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

// Lets the user settle what happens to a pen file whose name is taken: overwrite it, give another
// name or cancel. ShowFileExists puts the name into the shared FileExName, from which the form
// fills its texts, and returns the code of the button pressed. A new name comes from typing or
// from the save dialog, and both ways store it in FileExName and enable OK only if no such file
// exists. FileExName can change before the form is left, so a caller must look at the code first.
// Names are ANSI in FileExName and UTF-8 in the widgets and the dialog.
QString U(const std::string& s) { return QString::fromUtf8(s.c_str()); }
std::string A(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }

// Being local to the function, the object is built on first use, whatever the order in which other
// static objects start.
TFrmFileEx::TNameDialog& NameDialog() {
  static TFrmFileEx::TNameDialog d;
  return d;
}

std::string AskName(QWidget* parent, const std::string& title, const std::string& folder, const std::string& name) {
  if (NameDialog()) return NameDialog()(title, folder, name);
  QFileDialog dlg(parent, U(title), U(folder));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setDefaultSuffix("PEN");
  dlg.setNameFilter("*.pen");
  // The dialog does not ask about overwriting, because BtnNewNameClick refuses an existing file
  // itself.
  dlg.setOption(QFileDialog::DontConfirmOverwrite);
  dlg.selectFile(U(name));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::string();
  return dlg.selectedFiles().front().toStdString();
}

}  // namespace

std::string& FileExName() {
  static std::string name;
  return name;
}

void TFrmFileEx::SetNameDialog(TNameDialog dialog) { NameDialog() = std::move(dialog); }

TFrmFileEx::TFrmFileEx(QWidget* parent) : TPrintForm(parent) {
  setObjectName("FrmFileEx");
  setWindowTitle(U("Přepsání souboru potvrzeno. "));
  auto* top = new QVBoxLayout(this);
  Label1 = new QLabel(U("Soubor " + plat::AnsiToUtf8(FileExName())));
  Label2 = new QLabel(U("již existuje!"));
  Label3 = new QLabel(U("Nové jméno souboru"));
  Edit1 = new QLineEdit(U(plat::AnsiToUtf8(FileExName())));
  Edit1->installEventFilter(this);
  for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                     static_cast<QWidget*>(Edit1)})
    top->addWidget(w);
  auto* buttons = new QHBoxLayout;
  BtnOvrwrite = new QPushButton(U("Přepsat"));
  BtnNewName = new QPushButton(U("Hledat"));
  BtnAccept = new QPushButton(U("OK"));
  BtnCancel = new QPushButton(U("Storno"));
  // OK stays disabled until Edit1Exit or BtnNewNameClick has accepted a free name.
  BtnAccept->setEnabled(false);
  for (QPushButton* b : {BtnOvrwrite, BtnNewName, BtnAccept, BtnCancel}) buttons->addWidget(b);
  top->addLayout(buttons);
  connect(BtnOvrwrite, &QPushButton::clicked, this, [this] { done(6); });
  connect(BtnAccept, &QPushButton::clicked, this, [this] { done(1); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(BtnNewName, &QPushButton::clicked, this, [this] { BtnNewNameClick(); });
  connect(Edit1, &QLineEdit::editingFinished, this, [this] { Edit1Exit(); });
}

// Tab and Return check the name before the edit handles the key, which is then passed on. If
// editingFinished follows for the same text, Edit1Exit finds the name already taken over and
// returns.
bool TFrmFileEx::eventFilter(QObject* o, QEvent* e) {
  if (o == Edit1 && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) Edit1Exit();
  }
  return TPrintForm::eventFilter(o, e);
}

void TFrmFileEx::Edit1Exit() {
  const std::string name = A(Edit1->text());
  // An empty, unchanged or existing name is passed over without a message, and the form stays as
  // it was.
  if (name.empty() || name == FileExName() || plat::FileExists(name)) return;
  FileExName() = name;
  BtnAccept->setEnabled(true);
  Label1->setText(U("Jméno souboru " + plat::AnsiToUtf8(name) + " převzít?"));
  Label2->clear();
}

// Asks again until the name is free or the dialog is cancelled. The current FileExName supplies
// both the start folder and the proposed name in each round.
void TFrmFileEx::BtnNewNameClick() {
  for (;;) {
    Edit1->clear();
    const std::string old = plat::AnsiToUtf8(FileExName());
    const std::string folder = std::filesystem::path(old).parent_path().string();
    const std::string chosen = AskName(this, "Zadejte nový název pro PEN soubor", folder, old);
    if (chosen.empty()) {
      // Cancelling leaves the form open with FileExName empty, so a caller that gets 1 must still
      // test the name for being empty, as the pen table's conversion does.
      FileExName().clear();
      return;
    }
    const std::string name = plat::Utf8ToAnsi(chosen);
    if (name == FileExName() || plat::FileExists(name)) {
      Label1->setText(U("Soubor " + chosen));
      plat::MessageBox(plat::Utf8ToAnsi("Soubor již existuje!"), "", plat::MB_OK | plat::MB_ICONWARNING);
      continue;
    }
    BtnAccept->setEnabled(true);
    FileExName() = name;
    Edit1->setText(U(chosen));
    Label1->setText(U("Jméno souboru " + chosen + " převzít?"));
    Label2->clear();
    return;
  }
}

int ShowFileExists(QWidget* parent, const std::string& ansiName) {
  // Set before the form is built, because the constructor copies the name into its label and edit.
  FileExName() = ansiName;
  TFrmFileEx form(parent);
  return form.exec();
}
