#pragma once
// The configuration program's window: the settings page (graphics driver,
// font size, RGB file, plot style), the plotter page, the folder page, the
// technical report and the information page, with OK, Storno, Převzít and
// Nápověda. It loads the installation's station file and description files
// when it is first shown and writes them back on OK and Převzít.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <string>
#include <vector>

#include "app/ui/forms/qxform.h"

class TFormMain : public TQxForm {
 public:
  explicit TFormMain(QWidget* parent = nullptr);

  // ---- State the tests and the journey look at ---------------------------------------------
  bool LoadOk() const { return loadOk_; }
  int LoadStep() const { return loadStep_; }
  bool Changed() const { return changed_; }
  int CurrentPlotter() const { return currentPlotter_; }
  int HelpContext() const { return helpContext_; }
  QString StatusChanged() const { return statusChanged_->text(); }
  QString StatusInstall() const { return statusInstall_->text(); }

  // ---- Controls ------------------------------------------------------------------------------------
  QTabWidget* pcRegister;
  QWidget *tsEinstellungen, *tsPlotter, *tsVerzeichnisse, *tsSupport, *tsInformationen;
  QPushButton *ButtonOK, *ButtonCancel, *ButtonTake, *ButtonHelp;
  QComboBox *cbDefaultFont, *combFontSize;
  QLineEdit* eRGB;
  QPushButton* bRGB;
  QRadioButton *rbPlotterNeu, *rbPlotterAlt;
  QRadioButton* RGPlotter[3];
  QComboBox *CBPlotterDriver, *CBPlotterCanel, *CBPlotterBoud, *CBPlotterParity, *CBPlotterDataBits,
      *CBPlotterHandshake, *CBPlotterNet;
  QLineEdit *EShortName, *EPlotterFileName, *EPlotterMessage;
  QPlainTextEdit* mSysInfo;
  QPushButton *PrintSupp, *StartDrawcopy;
  QLineEdit* eComputerName;
  struct TFolderRow {
    QLabel* label;
    QCheckBox* net;  // nullptr for "NET"
    QCheckBox* prj;  // nullptr for "NET" and "PROJECT"
    QLineEdit* edit;
  };
  std::vector<TFolderRow> rows;

  // ---- Outside choices, replaceable in tests ---------------------------------------------------------
  // A file chosen in a folder (UTF-8), empty when cancelled.
  std::function<std::string(const std::string& title, const std::string& folder, const std::string& filter)>
      askFile;
  // A folder chosen from a start folder (UTF-8), empty when cancelled.
  std::function<std::string(const std::string& start)> askFolder;
  // Where the report is printed: a printer queue, or a PDF file; false when cancelled.
  std::function<bool(std::string& printer, std::string& pdfFile)> askPrintTarget;
  // Opens a help page (UTF-8 path); false when it could not be opened.
  std::function<bool(const std::string& page)> openPage;

  // ---- Actions --------------------------------------------------------------------------------------
  void SaveAll();
  void BuildReport();
  // The help page of the current context.
  std::string HelpPage() const;
  void ShowPlotter();
  void UpdatePlotterControls();
  void SelectDriver(const std::string& shortName, int plotter, int row);
  // Folder page: the folder exists, or is made on request.
  bool ConfirmFolder(const std::string& folder);
  void NetClick(int n);
  void ProjectClick(int n);
  void PathEdited(int n);
  void PathLeft(int n);
  void BrowseFolder(int n);

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildSettingsPage();
  void BuildPlotterPage();
  void BuildFolderPage();
  void BuildFolderRows();
  bool FolderEventFilter(QObject* watched, QEvent* e);
  void BuildSupportPage();
  void BuildInfoPage();
  void FormShow();
  bool RunLoading();
  void LoadFailed();
  void LoadSucceeded();
  void FillSettingsPage();
  void SetChanged(bool value);
  void SetPlotStyle(bool old);
  void StorePortSettings();
  void PrintSuppClick();
  void StartDrawcopyClick();
  void ButtonHelpClick();
  void ButtonOKClick();
  void ButtonCancelClick();
  void ButtonTakeClick();
  void pcRegisterChange();
  void cbDefaultFontChange(int i);
  void combFontSizeChange();
  void bRGBClick();
  void OnClickrbPlotterNeu(bool on);
  void OnClickrbPlotterAlt(bool on);
  void eComputerNameChange(const QString& t);
  void RefreshHints(bool all);

  bool loading_ = false, changed_ = false, loadOk_ = false, stationChanged_ = false, shown_ = false;
  int loadStep_ = 0;
  int currentPlotter_ = 1;
  int helpContext_ = 53;
  int copyToolPid_ = 0;
  QLabel *statusChanged_, *statusInstall_;
  QWidget* bottom_;
  std::vector<bool> boxState_;  // to tell a click that clears a refused box
};
