#pragma once
// The print setup form: printer (a CUPS queue or the PDF printer), paper,
// orientation of paper and layout, units of the free paper, output mode
// (presentation, test plot fitted or by a factor, to a file with a driver
// and a sheet), copies and the pen table. It works on the print settings;
// OK stores them in the drawing, Storno gives back what was there before
// the form opened. The middle mouse button acts as OK, the right as Storno.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/ui/print/printform.h"
#include "output/printerpage.h"
#include "output/printsettings.h"
#include "output/plotvalues.h"

class QVBoxLayout;

class TFPrintSetup : public TPrintForm {
 public:
  explicit TFPrintSetup(QWidget* parent = nullptr);

  // Prepares the controls from the settings (FormShow) and keeps a copy of
  // everything the handlers touch.
  void FormShow();
  // What Storno gives back: taken before the default printer is asked for.
  void KeepState();
  // OK: false (the form stays) when the free paper has no positive size.
  bool BtnOKClick();
  void BtnCancelClick();
  bool FormOk() override { return BtnOKClick(); }
  void FormCancel() override { BtnCancelClick(); }

  void ComboPrintersClick();
  void ComboSizesClick();
  void DeviceNormalClick();
  void DeviceRotatedClick();
  void RBPresentationplotClick();
  void RBTestPlotClick();
  void RBToFileClick();
  void FitToClick();
  void FitToSizesClick();
  void FactorClick();
  void ComboToFileClick();
  void LayoutNormalClick();
  void LayoutRotatedClick();
  void ERotationAngleChange();
  void UnitsClick();
  void EditSizeChange(bool width);
  void EditSizeExit(bool width);
  void ButtonSetupClick();
  void UpdateEffectiveSizeLabel();

  QGroupBox* GroupPrinter;
  QComboBox *ComboPrinters, *ComboDrivers, *ComboSizes, *ComboSizesTo, *ComboToFile, *ComboPenTable;
  QPushButton *ButtonSetup, *ButtonOK, *ButtonCancel, *ButtonPenTable;
  QLabel *LabelEffectiveSize, *LabelWidth, *LabelLength, *LabelPct, *LabelSize;
  QRadioButton *RadioDeviceNormal, *RadioDeviceRotated, *RadioEnglish, *RadioMetric;
  QRadioButton *RadioFitTo, *RadioFactor, *RadioLayoutNormal, *RadioLayoutRotated;
  QRadioButton *RBPresentationplot, *RBTestPlot, *RBToFile;
  QLineEdit *EditWidth, *EditLength;
  TEdit_Field *SpinEditFactor, *ERotationAngle, *SpinEditNumCopies;

  int DevicePaperCount = 0;

 private:
  // The form's parts, built in this order (the order of the keys).
  void BuildPrinterRows(QVBoxLayout* top);
  void BuildPaperGroup(QVBoxLayout* top);
  void BuildOrientationRow(QVBoxLayout* top);
  void BuildLayoutRow(QVBoxLayout* top);
  void BuildButtons(QVBoxLayout* top);
  void FillToFileSheets();
  void ConnectControls();
  void ShowMode();
  void FillPapers();
  void SetCustomOptions();
  void FormToSettings();
  double ReadSizeEdit(const QLineEdit* e) const;
  void ShowSizeEdits();
  bool FreeDefinitionChosen() const;
  void FillPenTables();

  struct Kept {
    PrintSetupType setup;
    PrintFormState form;
    PrinterPageSizes page;
    TPlotValues values;
    int16_t copies = 1, stdSize = 0;
    float factor = 1;
  } kept_;
  uint8_t layoutRot_ = 0;
  float layoutAngle_ = 0;  // radians, stored negated as the drawing keeps it
  bool filling_ = false;
};

TFPrintSetup* PrintSetupForm();  // created on first use
// Opens the form modally (the default printer must be known): 1 OK, 2 Storno, 0 not shown.
int ShowPrintSetup();
// Hooks the form into the main window's print setup item.
void PrintFormsInstall();
