// The print information form.
#include "app/ui/print/printinfo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/ui/print/printsetup.h"
#include "kernel/base/globals.h"
#include "output/plotsheet.h"
#include "output/printerpage.h"
#include "output/printsettings.h"
#include "output/plotvalues.h"
#include "platform/text/codepage.h"
#include "platform/text/numtext.h"

namespace {

QString U(const std::string& s) { return QString::fromUtf8(s.c_str()); }

std::string ComboText(QComboBox* c, int index) {
  return c && index >= 0 && index < c->count() ? c->itemText(index).toStdString() : std::string();
}

// "210 × 297 mm" from tenths of a millimetre, turned when the paper is
// turned on the device.
std::string MmText(double w, double l, bool turned) {
  if (turned) std::swap(w, l);
  auto n = [](double v) {
    std::string t = plat::PrintfC("%.1f", v / 10);  // a point under every locale, turned into the comma below
    if (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
    else if (const size_t dot = t.find('.'); dot != std::string::npos) t[dot] = ',';
    return t;
  };
  return n(w) + " × " + n(l) + " mm";
}

// The paper the print goes on: its name and its size. The setup form's
// paper lists alone would leave the label blank until the form has been
// shown once (a new drawing printed at once), and a name alone does not
// say how the paper lies; so the name is the form's entry when it holds
// one, else the printer's own, and the size in millimetres follows. The
// paper beyond the printer's list is the free definition.
std::string PaperText(TFPrintSetup* form) {
  const PrintSetupType& p = PrintSetup();
  if (p.Scale == 3) {
    float w = 0, h = 0;
    const int index = p.FSzIndex == 23 ? 0 : p.FSzIndex + 1;
    PaperSizeOf(index, w, h, PlotValues().customW, PlotValues().customH, true);
    const std::string name = form ? ComboText(form->ComboToFile, p.FSzIndex) : std::string();
    if (w <= 0 || h <= 0) return name;
    return (name.empty() ? "" : name + " ") + MmText(w / 32 * 254, h / 32 * 254, false);
  }
  const bool first = p.Scale == 0;
  const std::string& printer = first ? p.PrnName : p.PrnNameTo;
  const int32_t index = first ? p.SzIndex : p.SzIndexTo;
  const bool turned = (first ? p.DvRot : p.DvRotTo) != 0;
  adprint::QueueCapabilities caps;
  const bool known = !printer.empty() && PrinterPageSource().Caps(printer, caps);
  std::string name = form ? ComboText(first ? form->ComboSizes : form->ComboSizesTo, index) : std::string();
  if (known && index >= 0 && index < int32_t(caps.papers.size())) {
    const adprint::PaperEntry& e = caps.papers[size_t(index)];
    if (name.empty()) name = e.name;
    return name + " " + MmText(e.width, e.length, turned);
  }
  if (first && p.PaperW > 0 && p.PaperL > 0) {
    // A free size that is one of the printer's papers (either way round)
    // is named after it.
    const long w = std::lround(p.PaperW * 10.0), l = std::lround(p.PaperL * 10.0);
    for (const adprint::PaperEntry& e : caps.papers)
      if ((std::labs(e.width - w) <= 5 && std::labs(e.length - l) <= 5) ||
          (std::labs(e.width - l) <= 5 && std::labs(e.length - w) <= 5)) {
        name = e.name;
        break;
      }
    return (name.empty() ? std::string("Volná definice") : name) + " " + MmText(p.PaperW * 10.0, p.PaperL * 10.0, false);
  }
  // No paper of the printer chosen: the print device's page.
  float w = 0, h = 0;
  PaperSizeOf(-1, w, h, 0, 0, true);
  return MmText(w / 32 * 254, h / 32 * 254, false);
}

}  // namespace

PrintInfoTexts PrintInfoValues() {
  const PrintSetupType& p = PrintSetup();
  PrintInfoTexts t;
  TFPrintSetup* form = PrintSetupForm();
  if (p.Scale == 0) t.device = plat::AnsiToUtf8(p.PrnName);
  else if (p.Scale == 1 || p.Scale == 2) t.device = plat::AnsiToUtf8(p.PrnNameTo);
  else t.device = ComboText(form->ComboDrivers, p.DrvIndex);
  t.paper = PaperText(form);
  // A drawing without its own plot scale plots at the working scale.
  t.scale = "M = " + plat::AnsiToUtf8(PlotScaleName(PlotScaleIndex()));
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
