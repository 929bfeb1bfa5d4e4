// The print information form.
#include "app/ui/print/printinfo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/ui/print/printsetup.h"
#include "kernel/base/globals.h"
#include "output/plotsheet.h"
#include "output/printsettings.h"
#include "output/plotvalues.h"
#include "platform/text/codepage.h"

namespace {

QString U(const std::string& s) { return QString::fromUtf8(s.c_str()); }

std::string ComboText(QComboBox* c, int index) {
  return c && index >= 0 && index < c->count() ? c->itemText(index).toStdString() : std::string();
}

}  // namespace

PrintInfoTexts PrintInfoValues() {
  const PrintSetupType& p = PrintSetup();
  PrintInfoTexts t;
  TFPrintSetup* form = PrintSetupForm();
  if (p.Scale == 0) t.device = plat::AnsiToUtf8(p.PrnName);
  else if (p.Scale == 1 || p.Scale == 2) t.device = plat::AnsiToUtf8(p.PrnNameTo);
  else t.device = ComboText(form->ComboDrivers, p.DrvIndex);
  if (p.Scale == 0) t.paper = ComboText(form->ComboSizes, p.SzIndex);
  else if (p.Scale == 1 || p.Scale == 2) t.paper = ComboText(form->ComboSizesTo, p.SzIndexTo);
  else t.paper = ComboText(form->ComboToFile, p.FSzIndex);
  // A drawing without its own plot scale plots at the working scale.
  int16_t scale = PlotValues().scaleIndex;
  if (scale == 0 && KernelGlobals) scale = KernelGlobals->ScaleIndex;
  t.scale = "M = " + plat::AnsiToUtf8(PlotScaleName(scale));
  t.copies = std::to_string(PlotValues().copies);
  t.penFile = plat::AnsiToUtf8(GetPenTableName());
  return t;
}

TFDruckInfo::TFDruckInfo(QWidget* parent) : TPrintForm(parent) {
  setObjectName("FDruckInfo");
  setWindowTitle(U("Informace o tisku"));
  setWindowFlags(windowFlags() | Qt::Tool);
  resize(398, 308);
  auto* top = new QVBoxLayout(this);
  auto* info = new QGroupBox;
  auto* grid = new QGridLayout(info);
  const char* captions[5] = {"Výstupní zařízení", "Velikost papíru", "Měřítko tisku", "Počet kopií", "Tabulka per"};
  QLabel** values[5] = {&LDeviceName, &LPaperSize, &LPlotScale, &LNumCopies, &LPenFile};
  const PrintInfoTexts t = PrintInfoValues();
  const std::string texts[5] = {t.device, t.paper, t.scale, t.copies, t.penFile};
  for (int i = 0; i < 5; ++i) {
    grid->addWidget(new QLabel(U(captions[i])), i, 0);
    *values[i] = new QLabel(U(texts[i]));
    grid->addWidget(*values[i], i, 1);
  }
  top->addWidget(info);
  auto* buttons = new QHBoxLayout;
  BtnDoPrintersettings = new QPushButton(U("Nastavení tisku"));
  BtnOK = new QPushButton(U("OK"));
  BtnCancel = new QPushButton(U("Storno"));
  BtnOK->setDefault(true);
  buttons->addWidget(BtnDoPrintersettings);
  buttons->addStretch();
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnCancel);
  top->addLayout(buttons);
  connect(BtnOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(BtnDoPrintersettings, &QPushButton::clicked, this, [this] { done(10); });
}

int ShowPrintInfo() {
  TFDruckInfo form(QApplication::activeWindow());
  const int r = form.exec();
  return r == 1 || r == 10 ? r : 2;
}
