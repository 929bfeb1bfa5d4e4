// Printer page sizes over the print layer's printer list.
#include "output/printerpage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drivers/include/prnout.h"
#include "drivers/prnout/device.h"
#include "output/plotvalues.h"
#include "output/printsettings.h"

namespace {

class TPrnoutSource : public IPrinterPageSource {
 public:
  bool Caps(const std::string& printer, adprint::QueueCapabilities& out) override {
    return prnout::PrinterCaps(printer, out);
  }
  int32_t HorzRes() override { return GetDeviceCapsHORZRES(); }
  int32_t VertRes() override { return GetDeviceCapsVERTRES(); }
};

TPrnoutSource g_prnout;
IPrinterPageSource* g_source = &g_prnout;
PrintFormState g_form;
PrinterPageSizes g_page;
int16_t g_stdSize = 0;

constexpr float kStandardLengths[24] = {0,   11,  17,  24,  36,  48,   210, 297, 420, 594, 841, 1189,
                                        250, 353, 500, 707, 1000, 1414, 229, 324, 458, 648, 917, 1297};


// The papers of a printer; empty when it is not installed.
std::vector<adprint::PaperEntry> Papers(const std::string& printer) {
  adprint::QueueCapabilities c;
  if (printer.empty() || !g_source->Caps(printer, c)) return {};
  return c.papers;
}

const UserPaperEntry* CurrentUserPaper() {
  if (!g_form.userPaperActive) return nullptr;
  const int16_t i = g_form.userPaperCurrent;
  return i >= 1 && i <= 15 ? &g_form.userPapers[i] : nullptr;
}

// The fit ratios of modes 1 and 2; false when a printer is missing or has
// no papers. The source size comes back in x, y (tenths of a millimetre).
bool FitRatios(double& rx, double& ry, double& x, double& y) {
  const PrintSetupType& s = PrintSetup();
  const auto from = Papers(s.PrnName), to = Papers(s.PrnNameTo);
  if (from.empty() || to.empty()) return false;
  if (s.SzIndexTo < 0 || s.SzIndexTo >= int32_t(to.size())) return false;
  const adprint::PaperEntry& t = to[size_t(s.SzIndexTo)];
  if (s.SzIndex >= 0 && s.SzIndex < int32_t(from.size())) {
    const adprint::PaperEntry& f = from[size_t(s.SzIndex)];
    x = f.width, y = f.length;
  } else {
    // The free size (millimetres) stands for the source paper.
    if (s.PaperW <= 0 || s.PaperL <= 0) return false;
    x = s.PaperW * 10.0, y = s.PaperL * 10.0;
  }
  rx = t.width / x, ry = t.length / y;
  if (const UserPaperEntry* u = CurrentUserPaper()) x = u->width, y = u->length;
  return true;
}

float ToUnits(float mm) { return float(mm / 25.4 * 32); }

}  // namespace

void PrinterPageSetSource(IPrinterPageSource* source) { g_source = source ? source : &g_prnout; }
IPrinterPageSource& PrinterPageSource() { return *g_source; }
PrintFormState& PrintForm() { return g_form; }
PrinterPageSizes& PrinterPage() { return g_page; }
int16_t& StdSizeIndex() { return g_stdSize; }

const std::string& ActivePrinterName() {
  const PrintSetupType& s = PrintSetup();
  return s.Scale == 0 ? s.PrnName : s.PrnNameTo;
}

int32_t PaperCodeAt(const std::string& printer, int32_t index) {
  const auto papers = Papers(printer);
  return index >= 0 && index < int32_t(papers.size()) ? papers[size_t(index)].code : 0;
}

void ApplyPaperSize() {
  PrintSetupType& s = PrintSetup();
  const int32_t index = s.Scale == 0 ? s.SzIndex : s.SzIndexTo;
  const auto papers = Papers(ActivePrinterName());
  if (index >= 0 && index < int32_t(papers.size())) {
    s.UserPaper = 0;
    s.PaperCode = papers[size_t(index)].code;
  } else if (s.PaperW > 0 && s.PaperL > 0) {
    s.UserPaper = 1;
    s.PaperCode = kPaperCodeUser;
  } else {
    return;
  }
  // The device is told even when the code is the one last noted: another
  // printer chosen since (or a drawing opened after another) brings the
  // device's own paper with it, which the noted code no longer describes.
  // The device itself does nothing for the paper it already has.
  SetPaperSize(s.PaperCode);
  // The free size goes with its code, here as at the set-up form's OK: a
  // drawing loaded with it would otherwise print on the user paper code
  // with whatever size the device had.
  if (s.UserPaper) SetPaperDimension(int32_t(s.PaperL * 10), int32_t(s.PaperW * 10));
}

bool DefaultPrinterToSettings() {
  if (TakeDefaultPrinter()) return true;
  if (IPrintSettingsPort* p = PrintSettingsPort())
    p->MessageBox(PrintMsgAnsi(6801) + PrintMsgAnsi(6802) + PrintMsgAnsi(6803) + PrintMsgAnsi(6790));
  return false;
}

void StandardSizeIndex(float length) {
  g_stdSize = 0;
  for (int i = 1; i < 24; ++i)
    if (kStandardLengths[i] == length) g_stdSize = int16_t(i);
}

void ComputeEffectiveSize() {
  const PrintSetupType& s = PrintSetup();
  g_page.PaperLength = g_page.PaperWidth = 0;
  if (s.Scale == 0) {
    const auto papers = Papers(s.PrnName);
    if (papers.empty()) return;
    if (s.SzIndex >= 0 && s.SzIndex < int32_t(papers.size())) {
      double x = papers[size_t(s.SzIndex)].width, y = papers[size_t(s.SzIndex)].length;
      if (const UserPaperEntry* u = CurrentUserPaper()) x = u->width, y = u->length;
      g_page.PaperLength = float(std::lround(y / 10));
      g_page.PaperWidth = float(std::lround(x / 10));
    } else {
      g_page.PaperLength = s.PaperW;
      g_page.PaperWidth = s.PaperL;
    }
  } else if (s.Scale == 1 || s.Scale == 2) {
    double rx = 1, ry = 1, x = 0, y = 0;
    if (!FitRatios(rx, ry, x, y)) return;
    const double f = s.Scale == 2 ? g_form.factorField / 100.0 : std::min(rx, ry);
    g_page.PaperLength = float(std::lround(y * f / 10));
    g_page.PaperWidth = float(std::lround(x * f / 10));
  } else {
    return;  // to a file: the sheet comes from the plot job's sizes
  }
  StandardSizeIndex(g_page.PaperLength);
  g_page.EffectiveLength = g_page.PaperLength;
  g_page.EffectiveWidth = g_page.PaperWidth;
}

float ComputePlotFactor() {
  const PrintSetupType& s = PrintSetup();
  if (s.Scale == 1) {
    double rx = 1, ry = 1, x = 0, y = 0;
    const double f = FitRatios(rx, ry, x, y) ? std::min(rx, ry) : 1.0;
    g_form.factorField = int32_t(f * 100);
    return float(f);
  }
  if (s.Scale == 2) return float(g_form.factorField / 100.0);
  return 1;
}

void UpdateLogPixels() {
  adprint::QueueCapabilities c;
  if (g_source->Caps(ActivePrinterName(), c) && c.dpi > 0)
    g_page.LogPixelsX = int16_t(c.dpi);
  else
    g_page.LogPixelsX = int16_t(GetDeviceCapsLOGPIXELSX());
}

void PrintableArea(float& first, float& second) {
  const PrintSetupType& s = PrintSetup();
  const float f = (s.Scale == 1 || s.Scale == 2) ? PrintFactor() : 1.0f;
  ComputeEffectiveSize();
  PrinterPageSizes& p = g_page;
  if (p.PaperLength != 0 && p.PaperWidth != 0) {
    p.PaperLength = ToUnits(p.PaperLength), p.PaperWidth = ToUnits(p.PaperWidth);
    p.EffectiveLength = ToUnits(p.EffectiveLength), p.EffectiveWidth = ToUnits(p.EffectiveWidth);
    if (g_form.deviceRotated) {
      if (p.PaperLength < p.PaperWidth) std::swap(p.PaperLength, p.PaperWidth);
      if (p.EffectiveLength < p.EffectiveWidth) std::swap(p.EffectiveLength, p.EffectiveWidth);
    }
  }
  if (const UserPaperEntry* u = CurrentUserPaper()) {
    first = float(u->width / 254.0), second = float(u->length / 254.0);
  } else {
    const float dpi = p.LogPixelsX > 0 ? float(p.LogPixelsX) : 0.0f;
    first = dpi > 0 ? g_source->VertRes() * f / dpi : 0;
    second = dpi > 0 ? g_source->HorzRes() * f / dpi : 0;
  }
  first *= 32, second *= 32;
  if (first < second) std::swap(first, second);
  if (first > p.PaperLength || second > p.PaperWidth) first = p.PaperLength, second = p.PaperWidth;
  if (s.UserPaper && (first < p.PaperLength || second < p.PaperWidth)) {
    first = ToUnits(std::trunc(s.PaperW));
    second = ToUnits(std::trunc(s.PaperL));
  }
}
