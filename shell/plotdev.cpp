// Output device setup from the station configuration.

#include "shell/plotdev.h"

#include <cstdlib>

#include "shell/shelltexts.h"
#include "shell/stationcfg.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/text/trim.h"

namespace {

// Turns the words of the station configuration into codes and keeps the result in this one record,
// which PlotSettings hands out by reference. PlotDevicesStep drives it: PlotOldStyle picks the
// branch, PlotSettingsReset clears the record, then either ReadPlotter fills the three plotters
// through the Parse functions or plotter 1 is set up for the print dialog. TakeActive copies the
// chosen plotter into the active fields, so it has to run after the current plotter is set. Port,
// parity, location, handshake and paper words are matched with message texts, so the message file
// decides which words are accepted.
TPlotSettings gPlot;

std::string Upper(std::string_view s) { return plat::AnsiUpper(s); }

// The code of the first message among n0..n0+count-1 whose upper-case text
// equals the word; -1 when none.
int MatchMsg(std::string_view word, const int* msgs, int count) {
  const std::string w = Upper(word);
  // An empty word matches nothing, so a missing value cannot pass as a valid one.
  if (w.empty()) return -1;
  for (int i = 0; i < count; ++i) {
    std::string m;
    MsgTextUpper(msgs[i], m);
    // The result is the place in the array, from which the callers work out their codes. The order
    // of each kMsgs list is therefore part of the coding.
    if (!m.empty() && m == w) return i;
  }
  return -1;
}

// Anything after the first word is ignored; a blank text gives an empty word, which MatchMsg
// refuses.
std::string FirstWord(std::string_view text) {
  size_t pos = 0;
  std::string w;
  NextToken(text, pos, w);
  return w;
}

}  // namespace

TPlotSettings& PlotSettings() { return gPlot; }

void PlotSettingsReset() {
  // The copy must be taken before the record is overwritten, or the matrix values would be lost.
  const TPlotSettings keep = gPlot;
  gPlot = TPlotSettings{};
  // The matrix-printer settings belong to the configuration load.
  gPlot.matrixPort = keep.matrixPort;
  gPlot.matrixLanguage = keep.matrixLanguage;
  gPlot.matrixResolution = keep.matrixResolution;
  gPlot.matrixRgb = keep.matrixRgb;
}

void MsgTextUpper(int n, std::string& out) {
  Str255 t;
  GetMsg(n, t);
  // The conversion comes before the upper-casing because AnsiUpper works on ANSI characters.
  out = Upper(plat::OemToChar(t.view()));
  out.resize(plat::TrimTextRightOf(out, " ").size());
}

bool NextToken(std::string_view text, size_t& pos, std::string& word) {
  word.clear();
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  if (pos >= text.size()) return false;
  const size_t start = pos;
  while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') ++pos;
  word = std::string(text.substr(start, pos - start));
  // "9600, " gives "9600". Commas do not separate words by themselves, so "a,b" stays one word,
  // and a lone comma gives an empty word with a true result.
  if (!word.empty() && word.back() == ',') word.pop_back();
  return true;
}

bool ParsePort(std::string_view text, int16_t& code) {
  static const int kMsgs[] = {2276, 2277, 2278, 2279, 2280, 2281, 2036};
  const int i = MatchMsg(FirstWord(text), kMsgs, 7);
  if (i < 0) return false;
  // The list runs in the order of the port kinds, so the index is the kind.
  code = int16_t(i);
  return true;
}

// Builds the byte from three words: speed times 32, parity bits, then 2 or 3 for 7 or 8 data bits.
// "9600", the text of message 2283 and "8" give 7*32 + 8 + 3 = 235. On failure code may hold a
// partial value, so only the result tells whether to use it.
bool ParseSerialParams(std::string_view text, uint8_t& code) {
  code = 0;
  size_t pos = 0;
  std::string baud, parity, bits;
  NextToken(text, pos, baud);
  NextToken(text, pos, parity);
  NextToken(text, pos, bits);
  static const int kBauds[] = {110, 150, 300, 600, 1200, 2400, 4800, 9600};
  int b = -1;
  for (int i = 0; i < 8; ++i)
    if (baud == std::to_string(kBauds[i])) b = i;
  if (b < 0) return false;
  code = uint8_t(b * 32);
  static const int kParity[] = {2282, 2283, 2284};
  static const uint8_t kParityBits[] = {0, 8, 24};
  const int p = MatchMsg(parity, kParity, 3);
  if (p < 0) return false;
  code = uint8_t(code + kParityBits[p]);
  if (bits == "7") code = uint8_t(code + 2);
  else if (bits == "8") code = uint8_t(code + 3);
  else return false;
  return true;
}

bool ParseLocation(std::string_view text, int16_t& code) {
  // Listed in reverse so that the index gives the code: 2286 is 0, 2285 is 1.
  static const int kMsgs[] = {2286, 2285};
  const int i = MatchMsg(FirstWord(text), kMsgs, 2);
  if (i < 0) return false;
  code = int16_t(i);
  return true;
}

bool ParseHandshake(std::string_view text, int16_t& code) {
  static const int kMsgs[] = {2287, 2288};
  const int i = MatchMsg(FirstWord(text), kMsgs, 2);
  if (i < 0) return false;
  code = int16_t(i + 2);
  return true;
}

bool ParsePaperSize(std::string_view text, int16_t& code) {
  static const int kMsgs[] = {2405, 2406, 2407, 2408, 2409, 2410};
  const int i = MatchMsg(FirstWord(text), kMsgs, 6);
  if (i < 0) return false;
  // The codes run downwards: message 2405 gives 11, message 2410 gives 6.
  code = int16_t(11 - i);
  return true;
}

int16_t ParseMatrixLanguage(std::string_view text) {
  const std::string u = Upper(text);
  if (u.rfind("PCL", 0) == 0) return 1;
  if (u.rfind("EPSON", 0) == 0) return 2;
  if (u.rfind("RTL", 0) == 0) return 3;
  if (u.rfind("ESCP2", 0) == 0) return 4;
  return 1;
}

const char* MatrixLanguageText(int16_t language) {
  switch (language) {
    case 1: return "PCL";
    case 2: return "Epson";
    case 3: return "RTL";
    case 4: return "ESCP2";
    default: return "";
  }
}

int16_t PlotOldStyle() {
  std::string v;
  IniReadStr("PLOT", "Oldstyle", v);
  char* end = nullptr;
  const long n = std::strtol(v.c_str(), &end, 10);
  // A value with no leading number counts as 1, like a missing one; "2x" still reads as 2.
  if (v.empty() || end == v.c_str()) return 1;
  return int16_t(n);
}

bool ReadPlotter(plat::IniFile& ini, int n, TPlotterConfig& p) {
  p = TPlotterConfig{};
  // Six keys per plotter: plotter 2 starts at key 30, with its port at 31 and its handshake at 35.
  // The paper size lies outside this block, at 103 + (n - 1).
  const int base = 24 + (n - 1) * 6;  // NAME, PORT, PARAMETER, MESSAGE, LOCATION, HANDSHAKE
  // A failed key does not end the reading; the fields that can still be read are filled in and
  // usable ends up false.
  bool ok = true;
  ok &= CfgReadRootStrPad(ini, ConfigKeyName(base), 8, p.name, 8) == 0;
  if (p.name.empty() || p.name[1] == ' ') ok = false;
  Str255 port;
  ok &= CfgReadRootStr(ini, ConfigKeyName(base + 1), port, 255) == 0 && ParsePort(port.view(), p.port);
  // The PARAMETER key depends on the port kind: an output name for kind 0, serial settings for
  // kinds 1 and 2, and it is not read for the others.
  if (ok && p.port == 0) {
    ok &= CfgReadRootStrPad(ini, ConfigKeyName(base + 2), 12, p.output, 12) == 0;
  } else if (ok && (p.port == 1 || p.port == 2)) {
    Str255 param;
    ok &= CfgReadRootStr(ini, ConfigKeyName(base + 2), param, 255) == 0 &&
          ParseSerialParams(param.view(), p.serial);
  }
  ok &= CfgReadRootStrPad(ini, ConfigKeyName(base + 3), 46, p.message, 46) == 0;
  Str255 word;
  ok &= CfgReadRootStr(ini, ConfigKeyName(base + 4), word, 255) == 0 && ParseLocation(word.view(), p.location);
  if (p.port == 1 || p.port == 2)
    ok &= CfgReadRootStr(ini, ConfigKeyName(base + 5), word, 255) == 0 &&
          ParseHandshake(word.view(), p.handshake);
  ok &= CfgReadRootStr(ini, ConfigKeyName(103 + (n - 1)), word, 255) == 0 && ParsePaperSize(word.view(), p.paper);
  p.usable = ok;
  return ok;
}

namespace {

void TakeActive() {
  TPlotSettings& s = gPlot;
  // With no current plotter the active fields keep the cleared values from PlotSettingsReset.
  if (s.current < 1) return;
  const TPlotterConfig& p = s.plotter[s.current - 1];
  s.activePort = p.port;
  // Port kind 0 is known by its output name, the other kinds by the driver name.
  Str255 name(p.port == 0 ? p.output.view() : p.name.view());
  PadStr(name, 12, 12, ' ');
  s.activeName = name.view();
  s.activeLocation = p.location;
  s.activeHandshake = p.handshake;
  s.activePaper = p.paper;
}

}  // namespace

bool PlotDevicesStep() {
  const int16_t style = PlotOldStyle();
  TIniHandle ini;
  if (!CfgFileOpen(ini)) {
    // Without the configuration file only this flag changes; plotters, current plotter and the
    // kernel's PlotCurrent stay as they were.
    gPlot.oldStyle = style == 2;
    return false;
  }
  if (style == 2) {
    PlotSettingsReset();
    gPlot.oldStyle = true;
    int16_t cur = 0;
    if (CfgReadRootInt(*ini, ConfigKeyName(23), cur) != 0) cur = 0;
    for (int n = 1; n <= kPlotters; ++n) ReadPlotter(*ini, n, gPlot.plotter[n - 1]);
    // An unusable choice falls back to the first usable plotter: with 2 configured and only 3
    // usable, 3 becomes current. If none is usable the result is 0.
    if (cur < 1 || cur > gPlot.count || !gPlot.plotter[cur - 1].usable) {
      cur = 0;
      for (int n = 1; n <= gPlot.count && cur == 0; ++n)
        if (gPlot.plotter[n - 1].usable) cur = int16_t(n);
    }
    gPlot.current = cur;
    TakeActive();
    gPlot.setupOpen = false;
    gPlot.setupPending = false;
  } else {
    PlotSettingsReset();
    gPlot.oldStyle = false;
    gPlot.current = 1;
    TPlotterConfig& p = gPlot.plotter[0];
    Str255 name("WDRIVER");
    PadStr(name, 8, 8, ' ');
    p.name = name.view();
    // Usable only if the text of message 2036 reads "GDI" in upper case; the port kind is then 6.
    p.usable = ParsePort("GDI", p.port);
    std::string text;
    GetResourceString(kResPrintDialogDevice, text);
    p.message = text;
    TakeActive();
  }
  IniClose(ini);
  // The root menu offers the plot entry while a plotter is current.
  if (KernelGlobals) KernelGlobals->PlotCurrent = gPlot.current;
  return true;
}
