#pragma once
// The export's two forms (Qt):
//   TDlgDXFOut      the export dialog of the file-save road: the stored
//                   options, the save dialog for the output file and its
//                   version; the road then pushes command 3020 with the name
//   TAssignFormOut  the export assignment form, shown by command 3020 while
//                   the writer is bound: version, explosion of 3D elements,
//                   shape files, coordinate and angle rounding, move vector
//                   and the layers written
// Every choice is kept in the registry values under DWGDXF and in the
// export's codes (exchangeshared.h), which the run reads.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <functional>
#include <string>

#include "app/ui/forms/qxform.h"

class TFontSampleBox;

class TDlgDXFOut {
 public:
  TDlgDXFOut();  // FormCreate: the stored options
  // 1 when a file was chosen (OutputName), 2 when cancelled.
  int OpenDXFoutDLG();
  int16_t Version() const { return version_; }
  const std::string& OutputName() const { return output_; }
  const std::string& DrawingFile() const { return drawingFile_; }

  // The save dialog (initial file, filter) -> the chosen file or "" when
  // cancelled; both files are file-system paths (UTF-8, "/"). Tests put
  // their own in place of the file dialog.
  using TChooser = std::function<std::string(const std::string& initial, const std::string& filter)>;
  static void SetChooser(TChooser chooser);

 private:
  int16_t version_ = 14;
  std::string drawingFile_, folder_, output_;
};

class TAssignFormOut : public TQxForm {
 public:
  // The save or open dialog of the assignment file (initial path) -> the
  // chosen path, "" when cancelled; tests put their own in place of it.
  using TDfgChooser = std::function<std::string(const std::string& initial)>;
  explicit TAssignFormOut(QWidget* parent = nullptr);
  // Sets every control from the registry values and hands the rounding codes
  // to the writer (FormShow).
  void FormShow();
  // The answer of the modal run: true for OK.
  bool Run();

  // Handlers (the form's own names).
  void VersionChange();
  void elementeClick();
  void ContiClick();
  void koordexactChange();
  void koord5Change();
  void gradexactChange();
  void vecChange(int axis);
  void OnOffClick();
  void OffOnClick();
  void OnOffAllClick();
  void OffOnAllClick();
  void CBAllLayerClick();
  void CBFolienClick();
  // The lists while the form follows the drawing's layers: every layer written.
  void FollowDrawingLayers();
  void BtnOkClick();
  void BtnCancelClick();
  void ApplyLayerLists();

  QTabWidget* Pages;
  QComboBox* Version;
  QCheckBox *elemente, *conti, *CBkoordEx, *CBkoord5, *CBGradEx;
  QSpinBox *KoordSpin, *GradSpin;
  QComboBox *koordexact, *GradExact;
  QLineEdit *vec_x, *vec_y, *vec_z;
  QLabel* Label6;
  QListWidget *ListLayerOn, *ListLayerOff;
  QPushButton *OnOffAll, *OnOff, *OffOn, *OffOnAll;
  QCheckBox *CBFolien, *CBAllLayer;
  QPushButton *BtnOk, *BtnCancel;

  // The assignment pages: line types, fonts and colours of the run
  // (ExportAssignRows), written back into the rows on OK.
  QTableWidget *SGLine, *SGFont, *SGFarbe;
  QLabel *AcadLine, *AcadFont, *Acadfarbe;
  QComboBox *Voxtline, *DfgLine, *VoxtFont, *DfgFont, *DFGStyle;
  QLineEdit* VoxtFarbe;
  void SGLineClick();
  void VoxtlineChange();
  void dfglineChange();
  void SGFontClick();
  void VoxtFontChange();
  void dfgfontChange();
  void SGFarbeClick();
  void VoxtFarbeExit();
  void SGFontClick_Setzen();  // the page change: the face choice cleared first
  void VoxtFontKeyPress();    // Enter: a typed face not in the list is added
  void ShowLinePicture();
  void ShowFontPicture();
  // Column 1 of the line grid and column 2 of the font grid take the rest of
  // the grid's width (SGLineMouseMove, SGFontMouseMove; also on resizing).
  void FitLastColumns();
  QLabel *LinePic, *FontsPic;
  TFontSampleBox* PreviewBox;

  // The assignment file in use and the buttons that load, save and stop
  // using one; the colour group (hidden) does the same for the colours.
  QLineEdit* DFGdatei;
  QPushButton *Button1, *BtnSaveAs, *Button3;
  QGroupBox* GroupBox7;
  QLineEdit* clrdatei;
  QPushButton *BitBtn1, *Button2, *Button4;
  void NeuLaden();
  void Setzen();
  void ColorNeuLaden();
  void ColorSetzen();
  void ClrSaveAsClick();
  // The open dialog of the assignment file (initial path) -> the chosen
  // path, "" when cancelled; tests put their own in place of the dialog.
  static void SetDfgOpenChooser(TDfgChooser chooser);
  bool LineOrFontChanged() const { return lineFontChanged_; }
  bool ColoursChanged() const { return coloursChanged_; }
  static void SetDfgChooser(TDfgChooser chooser);
  // Saves the assignments and colours under a chosen name; false when the
  // save dialog was cancelled.
  bool BtnSaveAsClick();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;  // FormMouseUp
  bool eventFilter(QObject* watched, QEvent* e) override;  // FormMouseUp of the layer lists

 private:
  void FillLayerLists();
  void SetMoveButtons(bool on);
  int16_t KoordCode() const;
  void FillAssignPages();
  void FillColourPage();
  void RowsFromPages();
  bool showing_ = false;
  QStringList typedFaces_;  // faces typed into the face box (vector fonts)
  bool lineFontChanged_ = false, coloursChanged_ = false;
};

struct TExportArgRec;
// The file menu's DXF export: loads the colour table, runs the export
// dialog and, when a file was chosen, fills command 3020's record with its
// name and version (true); false when cancelled. ExportFormsInstall makes
// it the file menu's entry.
bool DxfExportFromDialog(TExportArgRec& rec);

// The one assignment form (created on first use) and the hook through which
// the run shows it (installed by ExportFormsInstall).
TAssignFormOut& AssignFormOut();
void ExportFormsInstall();
