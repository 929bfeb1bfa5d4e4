#pragma once
// The picture viewer's window: one POF or BMP picture in a scroll box, its
// size in the status line, the menu "Soubor" with Otevřít, Uložit jako and
// Konec; the placement is kept below HKEY_CURRENT_USER
// "SOFTWARE\Tessaron\pixview\1.0".

#include <QAction>
#include <QLabel>
#include <QScrollArea>

#include <string>

#include "app/ui/forms/qxform.h"
#include "platform/image/image.h"
#include "tools/pixview/ui/winstore.h"

class TFMain : public TQxForm {
 public:
  explicit TFMain(QWidget* parent = nullptr);

  // Opens the program's first parameter, when there is one (FormShow).
  void SetStartFile(const std::string& utf8) { startFile_ = utf8; }
  bool LoadPicture(const std::string& utf8);
  bool SavePicture(const std::string& utf8);

  QAction* Open() const { return open_; }
  QAction* SaveAs() const { return saveAs_; }
  QAction* Exit() const { return exit_; }
  QString StatusText() const { return status_->text(); }
  const std::string& CurrentFile() const { return current_; }
  const image::TRaster& Picture() const { return picture_; }
  TQXWinStore* Store() const { return QXWinStore; }

  // The file dialogs (the form's components), replaceable in tests: the
  // chosen file (UTF-8), empty when cancelled.
  std::function<std::string()> OpenPictureDlg;
  std::function<std::string(const std::string& start)> SavePictureDlg;

 protected:
  void showEvent(QShowEvent* e) override;
  // Escape closes the window as Konec does, so the placement is saved;
  // while closing, the dialog's own reject hides it.
  void reject() override {
    if (closing_) TQxForm::reject();
    else close();
  }
  void closeEvent(QCloseEvent* e) override {
    closing_ = true;
    TQxForm::closeEvent(e);
    closing_ = false;
  }

 private:
  void OpenExecute();
  void SaveAsExecute();
  void ExitExecute();

  QAction *open_, *saveAs_, *exit_;
  QLabel* image_;
  QLabel* status_;
  QScrollArea* scroll_;
  TQXWinStore* QXWinStore;
  std::string current_, startFile_;
  image::TRaster picture_;
  bool shown_ = false, closing_ = false;
};
