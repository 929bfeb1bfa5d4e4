#pragma once
// The start assistant: the dialog in which the user picks the drawing to
// work on while none is open. Page "new drawing": a folder, a name and an
// optional prototype; page "existing drawing": the recent drawings or the
// drawing folder's files. OK judges the chosen file (CheckExistingDrawingFiles
// for a new one, DwgOpenCheck for every one) and closes only when it may be
// opened. Its place and the remembered names are kept in the main ini
// file's section "START-ASSISTENT".

#include <string>

#include "app/ui/forms/qxform.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

class TStartDialog : public TQxForm {
 public:
  explicit TStartDialog(QWidget* parent = nullptr, bool newPage = false);
  ~TStartDialog() override;

  // The chosen file (full name with extension) after OK.
  const std::string& ChosenFile() const { return chosen_; }

  void BtnOkClick();
  void ToggleView();
  void UpdateOkButton();
  void EdDwgNameExit();
  void CBVorlaufClick();
  void LBFExistingClick();
  void ReadFolderLists();
  // A folder typed into EdAblage or EdDwgDir becomes the drawing folder
  // (created on request when it is not there).
  void EdFolderExit(QLineEdit* edit);
  // A folder chosen with one of the three folder buttons.
  void SelDirectoryClickHandler(QToolButton* button);
  void SetFolder(bool prototype, const std::string& folder);

 private:
  void FormCreate(bool newPage);
  bool OkNewPage();
  bool OkExistingPage();
  bool JudgeAndClose(const std::string& file);
  bool eventFilter(QObject* watched, QEvent* e) override;
  QStringList FilterMasks() const;

  QTabWidget* pages_ = nullptr;
  QLineEdit* edAblage_ = nullptr;
  QLineEdit* edDwgName_ = nullptr;
  QCheckBox* cbVorlauf_ = nullptr;
  QLineEdit* edVorlauf_ = nullptr;
  QListWidget* lbfVorlauf_ = nullptr;
  QListWidget* lbHistory_ = nullptr;
  QListWidget* lbfExisting_ = nullptr;
  QToolButton* sbToggleView_ = nullptr;
  QLineEdit* edDwgDir_ = nullptr;
  QLabel* lSize_ = nullptr;
  QLabel* lCreated_ = nullptr;
  QLabel* lWrite_ = nullptr;
  QLabel* imgPreview_ = nullptr;
  QComboBox* filter_ = nullptr;
  QToolButton* sbAblage_ = nullptr;
  QToolButton* sbVorlauf_ = nullptr;
  QToolButton* sbDwgDir_ = nullptr;
  QLabel* lProject_ = nullptr;
  QPushButton* btnOk_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  std::string dwgFolder_, protoFolder_, chosen_, pattern_, drawing_;
  bool historyShown_ = false;
};

// The main window's runners of the start assistant and of the save dialog
// (dwgstart.h); installed by the main window.
void StartDialogsInstall(QWidget* owner);
