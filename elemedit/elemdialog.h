#pragma once
// The element dialog "Konstrukce okna / dveří / ostění / stěn": the main
// dialog, the window that embeds the 2D editor and drives it, and the typed
// input field. Control ids are the widgets' object names ("2034", ...).
#include <QDialog>
#include <QLineEdit>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sketchsrv/include/edit2d.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace elemedit {

class CWerkzeugBereich;
class CDlg_ZiZode;

// What editDlg hands the dialog.
struct TElementArgs {
  std::string iniName, progDir, workDir;
  std::string typeName, name;  // ANSI, from the element file
  int16_t scaleType = 3, gridColour = 10, bigCursor = 0, cursorColour = 1, inputStyle = 2, kind = 0;
  double width = 0, height = 0, thick = 0;
};

// Caption and variant of an element kind.
struct TKindVariant {
  int caption;       // string id
  bool wall;         // mirrored details, the two-page tools sheet
  bool viewChoice;   // radio buttons plan / section
  bool button2000;   // "<< 3D" (or "Náhled" in the wall variant)
};
TKindVariant KindVariant(int16_t kind);

// The element description file (SYM_3D.PAR): names and measures; a measure
// with a decimal comma reads as with a point.
void ReadElementFile(const std::string& path, TElementArgs& args);
// The detail configuration file: iniName with "cfg" for its last three
// characters, in workDir. Names are cut to 16 characters.
std::vector<std::string> ReadDetailNames(const std::string& workDir, const std::string& iniName);

// The typed-input field 2090: a comma becomes a full stop as it is typed;
// Enter hands the text to the editor.
class CEdit_Eingabe : public QLineEdit {
 public:
  explicit CEdit_Eingabe(CDlg_ZiZode* owner);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  CDlg_ZiZode* owner_;
};

// The window of control 2034 that embeds the editor.
class CWnd_Edit2DHost : public QWidget, public edit2d::IEdit2DHost {
 public:
  explicit CWnd_Edit2DHost(CDlg_ZiZode* owner);
  ~CWnd_Edit2DHost() override;

  bool Ready() const { return ready_; }
  int InputMode() const { return inputMode_; }
  void SetInputMode(int m) { inputMode_ = m; }
  int CurrentDetail() const { return currentDetail_; }
  int DetailCount() const { return int(detailNames_.size()); }

  // The host's operations the dialog and its tools call.
  int16_t HostSaveAndClose(bool saveSymbols);
  void HostSwitchView(int16_t view, int detail);
  void HostSwitchAuxLines(bool on);
  int16_t HostApplyGrid(int16_t gridSnap, int16_t gridShow, int16_t angSnap, int16_t angDist, int16_t* scaleType,
                        std::string& gridDist);
  // Replaces the shown detail's base symbol by the file: 0 done.
  int16_t HostLoadBaseSymbol(const std::string& file, int16_t view, int detail);
  // Wall preview on (the selected detail's 2D preview) or off.
  void HostPreview(bool on, int16_t display);
  void SendEsc();
  // The editor's typed text (ANSI) and the closing Enter.
  void SendTypedText(const std::string& ansi);

  // IEdit2DHost: the editor's notifications, while it runs.
  void Edit2DNotify(uint32_t message, uint32_t wParam) override;
  bool Edit2DConfirmReplace(const char* fileName) override;
  bool Edit2DConfirm(const char* text) override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void HostFirstPaint();
  void HostRunEditor();
  // The detail names and the editor's settings; false without the editor.
  bool HostSetupCommon(int16_t& view, int16_t& detail);
  void HostSetupElement();
  void HostSetupWall();
  void HostSaveSymbols();
  void MirrorStep(int16_t flag);
  void SwitchTo(const std::string& layer, int16_t display, int16_t oldOff);
  void TurnOn(const std::string& layer, int16_t on, int16_t display = 0);
  void Create(const std::string& layer, int16_t display);
  // Runs a handler body; an editor call's failure is reported and ends it.
  template <class F>
  void Guarded(F&& body);

  CDlg_ZiZode* owner_;
  bool firstPaint_ = true;
  bool ready_ = false;
  bool wantKeys_ = true;
  int inputMode_ = 0;
  int currentDetail_ = 0;
  int32_t initButton_ = 0;
  std::vector<std::string> detailNames_;
};

class CDlg_ZiZode : public QDialog {
 public:
  explicit CDlg_ZiZode(const TElementArgs& args);
  ~CDlg_ZiZode() override;

  const TElementArgs& Args() const { return args_; }
  const TKindVariant& Variant() const { return variant_; }
  CWnd_Edit2DHost* Host() const { return host_; }
  CWerkzeugBereich* ToolsArea() const { return toolsArea_.get(); }
  CEdit_Eingabe* InputEdit() const { return inputEdit_; }
  QComboBox* DetailCombo() const { return detailCombo_; }

  int16_t result = -1;
  int16_t view = 0;
  int16_t auxLines = 0;
  bool undoPossible = false, redoPossible = false;
  QString undoText, redoText;

  // From the editor's notifications.
  void SetHelpText(const std::string& ansi);
  QString HelpText() const;
  void ShowInput(const std::string& ansi);
  void HideInput();
  void SetUndoState(bool undo, bool redo, const std::string& undoAnsi, const std::string& redoAnsi);
  // After the set-up: the view and detail shown, the tool, the buttons.
  void SetupDone(int16_t newView, int detail, int32_t tool);
  void EnableButtons(bool on);
  int SelectedDetail() const;
  // Ends the dialog with the result field as it stands (-1 after a failed start).
  void EndDialog();
  void Help();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildControls();
  void ApplyKind();
  void PlaceFromIni();
  void SavePosition();
  void OnButton2000();
  void OnAccept(int16_t r);
  void OnViewChanged(int16_t v);
  void OnDetailChanged(int index);

  TElementArgs args_;
  TKindVariant variant_;
  CWnd_Edit2DHost* host_ = nullptr;
  CEdit_Eingabe* inputEdit_ = nullptr;
  std::unique_ptr<CWerkzeugBereich> toolsArea_;
  QLabel* help_ = nullptr;
  QComboBox* detailCombo_ = nullptr;
  QRadioButton* plan_ = nullptr;
  QRadioButton* section_ = nullptr;
  QPushButton* b2000_ = nullptr;
  QPushButton* b2121_ = nullptr;
  QPushButton* b2122_ = nullptr;
  std::vector<QFrame*> frameLines_;
  bool positionSaved_ = false;
  bool ending_ = false;
  friend class CWnd_Edit2DHost;
};

}  // namespace elemedit
