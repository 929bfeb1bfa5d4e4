#pragma once
// The title block dialog (template 135 "Rozpiska"): type, display flags,
// date and extra text with a live preview; for the Vardo type the pages
// "Vardo" (CKopffeldDlg) and "Vardo Ext." (CUnterschriftDlg). Storno
// restores everything the run changed.
#include <QWidget>

#include "design/dialogs/frame/joinpages.h"
#include "design/dialogs/sheets/titleblock/titleblock.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class CSchriftfeldDlg;

// The page "Vardo": the firm's header, numbers and floor designation.
class CKopffeldDlg : public CDesignDialog {
 public:
  CKopffeldDlg(CSchriftfeldDlg* owner, QWidget* parent);
  void DoDataExchange(CDataExchange* dx) override;
  std::array<std::string, CSchriftfeld::kPageTexts> texts;
  int32_t useCurrentFloor = 1;
  void SetNumberLabel(bool internal);

 private:
  CSchriftfeldDlg* owner_;
};

// The page "Vardo Ext.": the signature strip and the number caption.
class CUnterschriftDlg : public CDesignDialog {
 public:
  CUnterschriftDlg(CSchriftfeldDlg* owner, QWidget* parent);
  void DoDataExchange(CDataExchange* dx) override;
  int32_t client = 1, clientDotted = 1, clause = 1, architectDotted = 0, architect = 0, showScale = 1;
  int32_t numberIndex = 0;

 private:
  CSchriftfeldDlg* owner_;
};

class CPreviewFrame;

class CSchriftfeldDlg : public CJoiningDialog {
 public:
  enum { kTemplate = 135, kPreview = 1063, kTypeList = 1289, kDate = 1309, kUseToday = 1310, kEditProject = 1464,
         kExtraLabel = 1466, kExtra = 1465, kDefaults = 1064 };
  CSchriftfeldDlg(CSchriftfeld* s, void* connection, QWidget* parent = nullptr);
  ~CSchriftfeldDlg() override;
  void DoDataExchange(CDataExchange* dx) override;
  void ShowPage(int index, bool show) override;

  CSchriftfeld* block() const { return s_; }
  CKopffeldDlg* head() const { return head_; }
  CUnterschriftDlg* signature() const { return sign_; }
  // Page exchange: from the pages into the title block, or back.
  void FromPages();
  void ToPages();
  void Redraw();
  void OnTypeChanged(int index);
  void OnSaveDefaults();
  void OnEditProject();
  bool vardoInserted() const { return vardoInserted_; }

  void accept() override;
  void reject() override;

 private:
  void InsertVardoPages();
  void ShowExtra();
  void EnablePages(bool on);
  CSchriftfeld* s_;
  CSchriftfeld::Kept kept_;
  CKopffeldDlg* head_ = nullptr;
  CUnterschriftDlg* sign_ = nullptr;
  CPreviewFrame* preview_ = nullptr;
  bool vardoInserted_ = false;
};

// Runs the dialog modally; true when it ended with OK. Tests replace how a
// dialog is run (the dialog is set up when the function is called).
bool RunTitleBlockDialog(CSchriftfeld* s, void* connection);
extern int (*runTitleBlockDialog)(CSchriftfeldDlg* d);
