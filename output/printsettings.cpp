// The print settings of the drawing and their attribute storage.
#include "output/printsettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "drivers/include/prnout.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "output/penfiles.h"
#include "output/plotvalues.h"
#include "output/printerpage.h"
#include "platform/print/printjob.h"
#include "platform/text/codepage.h"

namespace {

PrintSetupType g_setup;
int16_t g_copies = 1;
float g_factor = 1;
IPrintSettingsPort* g_port = nullptr;
TPrinterLookup g_lookup = nullptr;

constexpr const char* kKeys[14] = {"VX-PrnName",  "VX-PrnNameTo", "VX-SzIndex", "VX-SzIndexTo", "VX-DvRot",
                                   "VX-DvRotTo",  "VX-LayoutRot", "VX-PaperW",  "VX-PaperL",    "VX-UnitsEng",
                                   "VX-Scale",    "VX-Factor",    "VX-FSzIndex", "VX-DrvIndex"};
constexpr const char* kPenTableKey = "VX-PenTable";

void Box(const std::string& text) {
  if (g_port) g_port->MessageBox(text);
}

bool Find(const char* name, TAtrRec& a) {
  if (!CurDwgFile()) return false;
  return AtrFind(DwgFileAttrFirst(), ShortStr<kAtrNameLen>(name), a);
}

bool Add(TAtrRec& a, const char* name) {
  if (!CurDwgFile()) return false;
  StrFromView(a.name, kAtrNameLen, std::string_view(name).substr(0, kAtrNameLen));
  TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
  if (!AtrAdd(a, first, last)) return false;
  DwgSetFileAttrs(first, last);
  return true;
}

void SetStrValue(TAtrRec& a, const std::string& v) {
  std::memset(a.s.str, 0, sizeof a.s.str);
  StrFromView(a.s.str, kAtrStringLen, v);
}

bool InstalledPrinter(const std::string& name) {
  if (g_lookup) return g_lookup(name);
  if (plat::UpperText(plat::kAsciiCase, name) == "PDF") return true;
  for (const std::string& p : adprint::PrinterNames())
    if (plat::UpperText(plat::kAsciiCase, p) == plat::UpperText(plat::kAsciiCase, name)) return true;
  return false;
}

}  // namespace

// The print device's default printer: name, paper code and whether it is turned.
bool TakeDefaultPrinter() {
  int16_t orientation = 0, paper = 0;
  const int32_t need = GetDefaultPrn(nullptr, 0, nullptr, nullptr);
  if (need <= 0) return false;
  std::string name(size_t(need) + 1, '\0');
  GetDefaultPrn(name.data(), int16_t(name.size()), &orientation, &paper);
  name.resize(std::strlen(name.c_str()));
  if (name.empty()) return false;
  g_setup.PrnName = g_setup.PrnNameTo = name;
  g_setup.PaperCode = paper;
  g_setup.DvRot = orientation == 1 ? 0 : 1;
  return true;
}

std::string PrintMsgAnsi(int n) {
  Str255 t;
  GetMsg(n, t);
  return plat::OemToChar(t.view());
}

namespace {

// Millimetres of a size in drawing units (1/32 inch), as the user reads them.
std::string Mm(float units) {
  char b[32];
  std::snprintf(b, sizeof b, "%.0f", double(units) / 32.0 * 25.4);
  return b;
}

// When the printer's page takes the place of the drawing's own sheet (the
// paper index it carried), the plain rule keeps the page as the print
// settings turn it, so an A4 sheet laid wide went centred onto an upright
// page with 43.5 mm cut from each side and nobody told. Here the page turns
// to the sheet's orientation instead, and the turn is kept with the
// drawing's print settings. A sheet that does not fit the page even so is
// printed cut around its centre, and the user is told with both sizes.
// Returns true when the page was turned.
bool TurnPageToSheet(int16_t sheetIndex) {
  const TPlotValues& v = PlotValues();
  if (sheetIndex < 0 || v.paperIndex != -1) return false;
  float sw = 0, sh = 0, pw = 0, ph = 0;
  PaperSizeOf(sheetIndex, sw, sh, v.customW, v.customH, true);
  PaperSizeOf(-1, pw, ph, 0, 0, true);
  if (sw <= 0 || sh <= 0 || pw <= 0 || ph <= 0) return false;
  bool turned = false;
  if ((sw > sh) != (pw > ph) && sw != sh && pw != ph) {
    g_setup.DvRot = g_setup.DvRot ? 0 : 1;
    std::swap(pw, ph);
    turned = true;
  }
  // The presentation print puts the sheet on the paper as it is (fitting and
  // factor scale it on purpose): a sheet larger than the page by more than
  // a millimetre loses its edges.
  const float mm = 32 / 25.4f;
  if (g_setup.Scale == 0 && (sw > pw + mm || sh > ph + mm))
    Box(plat::Utf8ToAnsi("List výkresu " + Mm(sw) + " × " + Mm(sh) + " mm se nevejde na papír " + Mm(pw) + " × " +
                         Mm(ph) + " mm tiskárny ") +
        g_setup.PrnName +
        plat::Utf8ToAnsi(": vytiskne se jen jeho střed. Zvolte v nastavení tisku větší papír nebo volbu "
                         "„Zalícovat na:“."));
  return turned;
}

void SetDrawingPaperIndex() {
  TPlotValues& v = PlotValues();
  const int16_t sheet = v.paperIndex;
  v.paperIndex = PrintPaperIndex(g_setup.Scale, g_setup.FSzIndex);
  if (TurnPageToSheet(sheet) && !PrintAtrSetShort(kKeys[4], g_setup.DvRot))
    PrintAtrAddShort(kKeys[4], g_setup.DvRot);
}

}  // namespace

PrintSetupType& PrintSetup() { return g_setup; }
int16_t& PrintCopies() { return g_copies; }
float& PrintFactor() { return g_factor; }
void PrintSettingsSetPort(IPrintSettingsPort* port) { g_port = port; }
IPrintSettingsPort* PrintSettingsPort() { return g_port; }
void PrintSettingsSetPrinterLookup(TPrinterLookup lookup) { g_lookup = lookup; }

namespace {

// The to-file size (0..22) of the standard sheet of a paper of wMm x hMm,
// either way round, to a millimetre; -1 for none.
int32_t SheetOfSize(float wMm, float hMm) {
  for (int i = 1; i <= 23; ++i) {
    float w = 0, h = 0;
    PaperSizeOf(i, w, h, 0, 0, true);
    w = w / 32 * 25.4f, h = h / 32 * 25.4f;
    if ((std::fabs(w - wMm) <= 1 && std::fabs(h - hMm) <= 1) || (std::fabs(w - hMm) <= 1 && std::fabs(h - wMm) <= 1))
      return i - 1;
  }
  return -1;
}

}  // namespace

int32_t ToFileSizeIndex(int16_t drawingPaper, int32_t paperCode) {
  if (drawingPaper == 0) return 23;
  if (drawingPaper >= 1 && drawingPaper <= 23) return drawingPaper - 1;
  // The sheet of the paper of the code; any other paper, and a station
  // without a printer, A4.
  float pw = 0, ph = 0;
  const int32_t sheet = PaperCodeSize(paperCode, pw, ph) ? SheetOfSize(pw, ph) : -1;
  return sheet >= 0 ? sheet : 7 - 1;
}

int32_t SetUpToFileSize() {
  const PrintSetupType& s = g_setup;
  const int32_t code = PaperCodeAt(s.PrnName, s.SzIndex);
  if (code != 0 || s.PaperW <= 0 || s.PaperL <= 0) return ToFileSizeIndex(-1, code);
  // The free definition: its standard sheet, else the free sheet.
  const int32_t sheet = SheetOfSize(s.PaperW, s.PaperL);
  return sheet >= 0 ? sheet : 23;
}

int16_t PrintPaperIndex(int32_t scale, int32_t fSzIndex) {
  if (scale < 3) return -1;
  if (fSzIndex == 23) return 0;
  return int16_t(fSzIndex + 1);
}

// ---- Attribute routines ---------------------------------------------------------------

bool PrintAtrAddStr(const char* name, const std::string& v) {
  TAtrRec a;
  AtrInit(a, kAtrString);
  SetStrValue(a, v);
  return Add(a, name);
}
bool PrintAtrAddShort(const char* name, int32_t v) {
  TAtrRec a;
  AtrInit(a, kAtrInt);
  a.ival = int16_t(v);
  return Add(a, name);
}
bool PrintAtrAddBool(const char* name, uint8_t v) { return PrintAtrAddShort(name, v); }
bool PrintAtrAddReal(const char* name, float v) {
  TAtrRec a;
  AtrInit(a, kAtrReal);
  a.rl = v;
  return Add(a, name);
}

bool PrintAtrSetStr(const char* name, const std::string& v) {
  TAtrRec a;
  if (!Find(name, a) || a.kind != kAtrString) return false;
  SetStrValue(a, v);
  return AtrUpdate(a);
}
bool PrintAtrSetShort(const char* name, int32_t v) {
  TAtrRec a;
  if (!Find(name, a) || a.kind != kAtrInt) return false;
  a.ival = int16_t(v);
  return AtrUpdate(a);
}
bool PrintAtrSetBool(const char* name, uint8_t v) { return PrintAtrSetShort(name, v); }
bool PrintAtrSetReal(const char* name, float v) {
  TAtrRec a;
  if (!Find(name, a) || a.kind != kAtrReal) return false;
  a.rl = v;
  return AtrUpdate(a);
}

bool PrintAtrGetStr(const char* name, std::string& v) {
  TAtrRec a;
  if (!Find(name, a) || a.kind != kAtrString) return false;
  v = std::string(StrView(a.s.str));
  return true;
}
bool PrintAtrGetShort(const char* name, int32_t& v) {
  TAtrRec a;
  if (!Find(name, a) || a.kind != kAtrInt) return false;
  v = a.ival;
  return true;
}
bool PrintAtrGetBool(const char* name, uint8_t& v) {
  int32_t i = 0;
  if (!PrintAtrGetShort(name, i)) return false;
  v = uint8_t(i & 1);
  return true;
}
bool PrintAtrGetReal(const char* name, float& v) {
  TAtrRec a;
  if (!Find(name, a) || a.kind != kAtrReal) return false;
  v = a.rl;
  return true;
}

bool PrintAtrDelete(const char* name) {
  TAtrRec a;
  if (!Find(name, a)) return false;
  TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
  if (!AtrDelete(a, first, last)) return false;
  DwgSetFileAttrs(first, last);
  return true;
}

// ---- Load, save, delete ---------------------------------------------------------------------

void DeletePrintSettings() {
  for (const char* k : kKeys) PrintAtrDelete(k);
}

void LoadPrintSettings(bool takeDefault) {
  PrintSetupType& s = g_setup;
  s.Loaded = 0;
  std::string name;
  if (PrintAtrGetStr(kKeys[0], name)) {
    s.PrnName = name;
    if (!InstalledPrinter(name)) {
      // The drawing keeps what it carries; this session prints on the
      // default printer and says so.
      TakeDefaultPrinter();
      Box(PrintMsgAnsi(6796) + " " + name + "\n" + PrintMsgAnsi(6797) + " " + s.PrnName + "\n" + PrintMsgAnsi(6798));
      s.Loaded = -1;
      return;
    }
    if (!PrintAtrGetStr(kKeys[1], s.PrnNameTo)) s.PrnNameTo = s.PrnName;
    if (!PrintAtrGetShort(kKeys[2], s.SzIndex)) return;
    if (!PrintAtrGetShort(kKeys[3], s.SzIndexTo)) s.SzIndexTo = s.SzIndex;
    if (!PrintAtrGetBool(kKeys[4], s.DvRot)) return;
    if (!PrintAtrGetBool(kKeys[5], s.DvRotTo)) s.DvRotTo = s.DvRot;
    if (!PrintAtrGetBool(kKeys[6], s.LayoutRot) || !PrintAtrGetReal(kKeys[7], s.PaperW) ||
        !PrintAtrGetReal(kKeys[8], s.PaperL) || !PrintAtrGetBool(kKeys[9], s.UnitsEng) ||
        !PrintAtrGetShort(kKeys[10], s.Scale) || !PrintAtrGetShort(kKeys[11], s.Factor) ||
        !PrintAtrGetShort(kKeys[12], s.FSzIndex) || !PrintAtrGetShort(kKeys[13], s.DrvIndex))
      return;
    g_factor = float(s.Factor) / 100.0f;
    if (!SetPrintDevice(s.PrnName.c_str())) {
      // The user is told in Czech which printer could not be set, not the
      // library's internal note.
      Box(plat::Utf8ToAnsi("Tiskárnu ") + s.PrnName + plat::Utf8ToAnsi(" nelze nastavit pro tisk."));
      s.Loaded = -1;
    } else {
      s.UserPaper = s.SzIndex < 0 ? 1 : s.UserPaper;
      // The stored paper on the device, before the sheet is measured
      // against the device's page below.
      ApplyPaperSize();
      s.Loaded = 1;
    }
    // Until "Do souboru" is the mode, its sheet is the paper the drawing
    // prints on. The stored to-file size is not kept in the other modes:
    // an earlier build stored 0 ("INCH A") for a size nobody chose, and
    // one stored A4 for a drawing set up for A3, so a print to a file came
    // out on US Letter or A4 and lost the edges of an A3 sheet unannounced.
    if (s.Scale < 3) s.FSzIndex = SetUpToFileSize();
    SetDrawingPaperIndex();
    PlotValues().customW = PlotValues().customH = 0;
    return;
  }
  if (!takeDefault) return;
  if (TakeDefaultPrinter()) {
    s.Loaded = 1;
    float w = 0, h = 0;
    const TPlotValues& v = PlotValues();
    PaperSizeOf(v.paperIndex, w, h, v.customW, v.customH, true);
    s.PaperW = w / 32 * 25.4f;  // millimetres
    s.PaperL = h / 32 * 25.4f;
  }
  s.FSzIndex = ToFileSizeIndex(PlotValues().paperIndex, s.PaperCode);
  // The print device takes user paper sizes: the free definition.
  s.SzIndex = -1;
  s.UserPaper = 1;
  s.SzIndexTo = 0;
  s.Scale = 0;
  s.UnitsEng = 0;
}

bool SavePrintSettings() {
  const PrintSetupType& s = g_setup;
  bool ok = true;
  auto str = [&ok](const char* k, const std::string& v) {
    // Cut to the attribute's 80 bytes, never inside a UTF-8 sequence.
    size_t n = v.size() < size_t(kAtrStringLen) ? v.size() : size_t(kAtrStringLen);
    while (n > 0 && n < v.size() && (static_cast<unsigned char>(v[n]) & 0xC0) == 0x80) --n;
    const std::string cut = v.substr(0, n);
    ok &= PrintAtrSetStr(k, cut) || PrintAtrAddStr(k, cut);
  };
  auto num = [&ok](const char* k, int32_t v) { ok &= PrintAtrSetShort(k, v) || PrintAtrAddShort(k, v); };
  auto real = [&ok](const char* k, float v) { ok &= PrintAtrSetReal(k, v) || PrintAtrAddReal(k, v); };
  str(kKeys[0], s.PrnName);
  str(kKeys[1], s.PrnNameTo);
  num(kKeys[2], s.SzIndex);
  num(kKeys[3], s.SzIndexTo);
  num(kKeys[4], s.DvRot);
  num(kKeys[5], s.DvRotTo);
  num(kKeys[6], s.LayoutRot);
  real(kKeys[7], s.PaperW);
  real(kKeys[8], s.PaperL);
  num(kKeys[9], s.UnitsEng);
  num(kKeys[10], s.Scale);
  num(kKeys[11], s.Factor);
  num(kKeys[12], s.FSzIndex);
  num(kKeys[13], s.DrvIndex);
  if (!ok) return false;
  g_setup.Loaded = 1;
  IniEraseSection("Plotter");
  SetDrawingPaperIndex();
  return true;
}

// ---- Pen table path ---------------------------------------------------------------------------

bool SetPenTableAttr(const std::string& path) {
  // A table in the pen folder is kept by its name (the folder is put in
  // front when it is read); a path that does not fit is refused, never cut.
  std::string v = path;
  const std::string folder = PathFolder(22);
  if (!folder.empty() && v.size() > folder.size() && v.compare(0, folder.size(), folder) == 0 &&
      v.find('/', folder.size()) == std::string::npos)
    v = v.substr(folder.size());
  if (v.empty() || v.size() > size_t(kAtrStringLen)) return false;
  return PrintAtrSetStr(kPenTableKey, v) || PrintAtrAddStr(kPenTableKey, v);
}

std::string GetPenTableName() {
  std::string result;
  if (!PrintAtrGetStr(kPenTableKey, result)) {
    std::string name;
    IniReadStr("PaletteFile", "PenFile", name);
    if (name.empty()) {
      Str255 t;
      GetMsg(6800, t);
      name = std::string(t.view());
    }
    result = PathFolder(22) + name;
    SetPenTableAttr(result);
  }
  IniWriteStr("PaletteFile", "PenFile", "");
  return result;
}
