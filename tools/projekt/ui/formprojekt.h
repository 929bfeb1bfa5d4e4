#pragma once
// The project manager's window: project management on or off, the user, the
// list of projects with their data, the new-project dialog, activation and
// deletion. Changes stay in memory until OK (or, for taken-over records,
// Storno) writes them.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "app/ui/forms/qxform.h"
#include "tools/projekt/core/projects.h"

class TDlgNeuPrj : public TQxForm {
 public:
  explicit TDlgNeuPrj(QWidget* parent = nullptr);
  QLineEdit* Edit_PrjNeu;
  QPushButton *OKBtn, *CancelBtn;
  void OnShowDlgNeu();

 protected:
  void showEvent(QShowEvent* e) override;
};

class TFormProjekt : public TQxForm {
 public:
  explicit TFormProjekt(QWidget* parent = nullptr);

  std::vector<projekt::TProjectRecord>& Records() { return records_; }
  const std::vector<std::string>& Users() const { return users_; }
  // The record number (0-based) of the selected row, -1 when none.
  int SelectedRecord() const;
  void SelectRow(int row);

  QComboBox* Edit_Benutzer;
  QCheckBox* CheckBoxProjectAktiv;
  QTreeWidget* ListViewProjects;
  QPushButton *But_Loeschen, *But_Neu, *But_Aktiv;
  QGroupBox* GroupBoxSpeziell;
  QLineEdit* edits[12];  // in the order of the data file's lines 1 to 12
  QPushButton *But_Hilfe, *But_Uebernehmen, *But_Abbrechen, *But_OK;
  TDlgNeuPrj* DlgNeuPrj;

  // The name the new-project dialog gives (empty: cancelled); replaceable in tests.
  std::function<std::string()> askName;
  std::function<bool(const std::string& page)> openPage;

  void OnButtonNeu();
  void OnButtonLoeschen(bool byKey);
  void But_AktivClick();
  void OnUebernehmen();
  void OnOK();
  void OnAbbrechen();
  void OnDblClickListView();
  void But_HilfeClick();
  void OnKeyDelete();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FormShow();
  void ClickProjektStatus();
  void FillList();
  void ShowRecord(int record);
  void StoreEdits(int record);
  void OnClickOnListView();

  std::vector<projekt::TProjectRecord> records_;
  std::vector<std::string> users_, folders_;
  int shown_ = -1;
  bool edited_ = false, filling_ = false, started_ = false;
};
