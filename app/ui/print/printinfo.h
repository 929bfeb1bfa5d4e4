#pragma once
// The print information form, shown by the plot command before a print
// job starts: output device, paper, scale, copies and pen table; OK (1)
// prints, Storno (2) does not, "Nastavení tisku" (10) opens the print
// setup form first.

#include <QLabel>
#include <QPushButton>
#include <string>

#include "app/ui/print/printform.h"

struct PrintInfoTexts {
  std::string device, paper, scale, copies, penFile;  // UTF-8
};
// The values the form shows, from the print settings and the setup form.
PrintInfoTexts PrintInfoValues();

class TFDruckInfo : public TPrintForm {
 public:
  explicit TFDruckInfo(QWidget* parent = nullptr);
  bool FormOk() override { return true; }
  void FormCancel() override {}
  QLabel *LDeviceName, *LPaperSize, *LPlotScale, *LNumCopies, *LPenFile;
  QPushButton *BtnDoPrintersettings, *BtnOK, *BtnCancel;
};

// Shows the form modally: 1, 2 or 10.
int ShowPrintInfo();
