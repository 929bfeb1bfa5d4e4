// The drawing's plot values and the paper size tables.
#include "output/plotvalues.h"

#include <cstring>

#include "kernel/database/attributes.h"
#include "kernel/database/dwgkept.h"
#include "drivers/include/prnout.h"
#include "output/printsettings.h"
#include "platform/gdi/gdi.h"

#include <utility>

namespace {

// Keeps one set of plot values for the open drawing and answers paper size questions. Put and Get,
// registered by PlotValuesRegister, carry the record to and from the drawing's block, while other
// code works on it directly through the reference from PlotValues. The size functions use only
// their arguments, the fixed tables and the print device.
TPlotValues g_values{};
bool g_init = false;

void Put() { IdBlockPut(kPlotValuesBlock, &g_values, int(sizeof g_values), 1); }

void Get() {
  TPlotValues v;
  uint8_t version = 0;
  // Reads into a local record, so a failed read or another version cannot leave g_values half
  // filled; both cases give the defaults.
  if (IdBlockGet(kPlotValuesBlock, &v, int(sizeof v), version) && version == 1) {
    g_values = v;
  } else {
    PlotValuesDefaults(g_values);
  }
}

struct Sheet {
  float w, h;
};
// Indices 1..5 in inches (function-key style, then dialog style), 6..23 in millimetres.
constexpr Sheet kInchFk[5] = {{10.5f, 8}, {16, 10}, {21, 16}, {33, 21}, {43, 33}};
constexpr Sheet kInchDlg[5] = {{11, 8.5f}, {17, 11}, {24, 18}, {36, 24}, {48, 36}};
constexpr Sheet kMm[18] = {{210, 148},  {297, 210},  {420, 297},  {594, 420},  {841, 594},  {1189, 841},
                           {250, 176},  {353, 250},  {500, 353},  {707, 500},  {1000, 707}, {1414, 1000},
                           {229, 162},  {324, 229},  {458, 324},  {648, 458},  {917, 648},  {1297, 917}};

}  // namespace

void PlotValuesDefaults(TPlotValues& v) {
  std::memset(&v, 0, sizeof v);
  v.paperIndex = 7;  // A4
  v.jobValue2 = 1;
  v.colourKind = 1;
  v.tilesX = v.tilesY = 1;
  v.copies = 1;
}

TPlotValues& PlotValues() {
  if (!g_init) {
    PlotValuesDefaults(g_values);
    g_init = true;
  }
  return g_values;
}

void PlotValuesRegister() {
  // Must come first: it sets g_init, so a later first call of PlotValues cannot overwrite values
  // that Get has read.
  PlotValues();
  DwgKeptRegister(&Put, &Get);
}

void PaperSizeOf(int index, float& w, float& h, float cw, float ch, bool dialogStyle) {
  if (index < 0) {
    // The page of the print device (tenths of a millimetre), A4 when it
    // has none; turned when the print settings turn the paper.
    const int32_t pw = GetPaperSizeX(), ph = GetPaperSizeY();
    w = (pw > 0 ? pw / 10.0f : 210.0f) / 25.4f;
    h = (ph > 0 ? ph / 10.0f : 297.0f) / 25.4f;
    if (PrintSetup().DvRot) std::swap(w, h);
  } else if (index == 0) {
    w = cw;
    h = ch;
  } else if (index >= 1 && index <= 5) {
    const Sheet& s = (dialogStyle ? kInchDlg : kInchFk)[index - 1];
    w = s.w;
    h = s.h;
  } else {
    // Index 7 takes kMm[1], 297 x 210 mm, which ends as about 374.2 x 264.6 units. An index above
    // 23 falls back to kMm[5].
    const Sheet& s = index >= 6 && index <= 23 ? kMm[index - 6] : kMm[5];
    w = s.w / 25.4f;
    h = s.h / 25.4f;
  }
  // Every branch has left inches in w and h, the custom size included, so one factor serves all.
  w *= 32;
  h *= 32;
}

bool PaperCodeSize(int code, float& wMm, float& hMm) {
  double w = 0, h = 0;
  // For an unknown code wMm and hMm keep the caller's values.
  if (!gdi::PaperSizeMm(code, &w, &h)) return false;
  wMm = float(w);
  hMm = float(h);
  return true;
}
