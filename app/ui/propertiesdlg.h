#pragma once
// The drawing properties dialog: project data, system facts and working
// times; the layers; the configured folders; the symbol definitions, with
// the purge of those nothing references. It saves the whole as a rich-text
// report or prints it. Its place is kept in section "PROPERTYDLG" of the
// main ini file.

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/forms/qxform.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

class TFProperties : public TQxForm {
 public:
  explicit TFProperties(QWidget* parent = nullptr);
  ~TFProperties() override;

  QTabWidget* PC;
  QWidget *TSProject, *TSLayer, *TSDir, *TSSym;
  QLineEdit *EdPrjNr, *EdEmployee, *EdHourRate, *EdDepartment, *EdWorkPhase, *EdServiceType;
  QLabel *LDwgSize, *LDwgSpace, *LASVSpace, *LSWPSpace;
  QLabel *LTotal, *LSession, *LPlot, *LVLR, *LUser;
  QTableWidget *SGLayer, *SGDirs, *SGSymbols;
  QLabel* DwgElements;
  QPushButton *BtnOk, *BtnCancel, *BtnSave, *BtnPrint, *BtnClear;
  int32_t TotalEntities() const { return total_; }

  // The report of the save and print buttons: all sections, or only the
  // page on show.
  std::string ReportRtfText(bool pageOnly) const;
  std::string ReportHtmlText(bool pageOnly) const;
  // Saves the report to a file (what BtnSave does after its dialog).
  bool SaveReport(const std::string& fileName) const;
  // The purge of BtnClearClick; ask answers its question (Yes: true).
  void ClearUnusedSymbols(bool (*ask)(const std::string& question));
  // The report's file name offered by BtnSave: the drawing's, with ".rtf".
  std::string ReportFileName() const;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void FillGrids();
  void FillSymbols();
  void PCChange();
  void BtnOkClick();
  void BtnSaveClick();
  void BtnPrintClick();
  std::vector<struct TReportLine> ReportLines(bool pageOnly) const;
  std::string fileName_;
  int32_t total_ = 0;
};

// The one form while it is open.
TFProperties*& FProperties();
// Shows resource 3101 on the info line and creates the form when none exists.
TFProperties* OpenPropertiesForm();
void ClosePropertiesForm();
// Open, show modally, close: what the menu item and the commands do.
void ShowPropertiesDialog();
