#pragma once
// The pen-file-exists form: asked when a pen file about to be written
// exists already. "Přepsat" (6) overwrites it, OK (1) writes under the new
// name the user typed or chose with "Hledat", Storno (2) cancels. The name
// in question is FileExName (ANSI), set before the form is shown and read
// back afterwards.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "app/ui/print/printform.h"

std::string& FileExName();

class TFrmFileEx : public TPrintForm {
 public:
  explicit TFrmFileEx(QWidget* parent = nullptr);
  bool FormOk() override { return true; }
  void FormCancel() override {}
  void Edit1Exit();
  void BtnNewNameClick();

  // The "Hledat" save dialog: title, start folder, proposed name (UTF-8);
  // the chosen path, "" when cancelled. Tests put their own in place.
  using TNameDialog = std::function<std::string(const std::string&, const std::string&, const std::string&)>;
  static void SetNameDialog(TNameDialog dialog);

  QLabel *Label1, *Label2, *Label3;
  QLineEdit* Edit1;
  QPushButton *BtnOvrwrite, *BtnNewName, *BtnAccept, *BtnCancel;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

// Shows the form for a name modally: 6, 1 or 2.
int ShowFileExists(QWidget* parent, const std::string& ansiName);
