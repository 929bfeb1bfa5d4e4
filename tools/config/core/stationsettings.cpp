// Station device, display and plotter settings (see stationsettings.h).
#include "tools/config/core/stationsettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/sys/files.h"
#include "platform/text/numtext.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"
#include "tools/config/access/cfgaccess.h"
#include "tools/config/core/cfgmsg.h"

namespace cfgset {

using cfgaccess::RemoveQuotes;
using cfgaccess::StartsWithNoCase;

namespace {

// The one settings record of the run. ReadStationSettings resets and fills it line by line,
// callers edit it through Settings, and WriteStationSettings turns it back into keys of the line
// list. The writer also changes it: the drivers of features switched off are cleared in it.
TStationSettings gSet;

std::string Cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

std::string TrimBlanks(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.substr(a, b - a);
}

// The value after the first "=", in each of the forms the reader knows.
std::string After(const std::string& line) {
  // A line without "=" gives an empty text, which the forms below pass on as an empty value or 0.
  const size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}
// The first word after the "=": from "Monitors = 1 x" it gives "1".
std::string Word(const std::string& line) {
  size_t pos = 1;
  return RemoveChars(NextToken(After(line), pos, " "), " ");
}
// The first stretch of text free of quotes: Video="Blue 16" gives Blue 16 with its blank. A value
// without quotes comes whole, and an empty pair of quotes gives an empty text.
std::string Quoted(const std::string& line) {
  size_t pos = 1;
  return RemoveChars(NextToken(After(line), pos, "\""), "\"");
}
// Unlike Quoted this also removes blanks inside the value, so "AB CD" becomes "ABCD".
std::string Name(const std::string& line) { return RemoveChars(Quoted(line), " \""); }
// Cuts the word at its first point: "STD.VX6" gives "STD". The writer puts the ending back for the
// default name only.
std::string Base(const std::string& line) {
  std::string w = RemoveChars(Word(line), " \"");
  return w.substr(0, w.find('.'));
}
// Keeps the blanks inside the value, for keys that hold more than one word.
std::string Rest(const std::string& line) {
  std::string v = After(line);
  return TrimBlanks(v);
}
// Reads the leading digits and gives 0 when there are none.
int Int(const std::string& s) { return std::atoi(s.c_str()); }
// The station file holds its reals with a point; a comma (written by hand,
// or by an older writer run under a Czech locale) is read as one too.
// Neither reading nor writing follows the process's locale: archdesk-config
// runs in the user's, where strtod stops at the point and printf writes ','.
double Real(const std::string& s) {
  std::string t = s;
  for (char& c : t)
    if (c == ',') c = '.';
  return plat::NumOr(t, 0.0);
}

std::string Fixed(double v, int width, int decimals) { return plat::NumFixed(v, decimals, width); }
// Three columns, right-aligned: 5 becomes "5" with two blanks before it. A larger number keeps all
// its digits.
std::string Right3(int v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%3d", v);
  return buf;
}

bool gPortIsFile = false;  // the last port line read was "FILE"

// The fifth character is the plotter number, "1" to "3" for index 0 to 2; any other character
// drops the line. The caller must pass at least six characters, which ReadLine checks.
void ReadPlotterLine(const std::string& line) {
  const int n = line[4] - '1';
  if (n < 0 || n > 2) return;
  TPlotterSetting& p = gSet.plotters[n];
  const std::string key = line.substr(5);
  if (StartsWithNoCase(key, "Name")) {
    const std::string name = Name(line);
    p.driverName = PadName8(name);
    // Taken from the unpadded name, because PadName8 turns an empty one into eight blanks that
    // would look like a driver.
    p.used = !name.empty();
  } else if (StartsWithNoCase(key, "Port")) {
    const std::string w = Word(line);
    gPortIsFile = w == "FILE";
    p.port = Cut(w, 4);
  } else if (StartsWithNoCase(key, "Parameter")) {
    // The Parameter line does not say which form it has: a file name for the port "FILE",
    // otherwise the serial values. The Port line of the plotter must therefore stand before it.
    if (gPortIsFile) {
      p.plotFileName = Cut(RemoveQuotes(Word(line)), 12);
    } else {
      // "9600, NO, 8" gives baud 9600, parity "NO" and 8 data bits. NextToken skips the blank and
      // comma together, so the blank after a comma makes no empty value; a value missing at the
      // end becomes 0 or empty.
      const std::string v = After(line);
      size_t pos = 1;
      p.baud = int16_t(Int(NextToken(v, pos, " ,")));
      p.parity = Cut(NextToken(v, pos, " ,"), 10);
      p.dataBits = int16_t(Int(NextToken(v, pos, " ,")));
      NextToken(v, pos, " ,");
    }
  } else if (StartsWithNoCase(key, "Location")) {
    // Only "LAN" in capitals counts as network; every other word, the "Local" of the writer
    // included, means local.
    p.onNetwork = RemoveQuotes(Word(line)) == "LAN";
  } else if (StartsWithNoCase(key, "Message")) {
    std::string v = After(line);
    size_t i = 0;
    while (i < v.size() && v[i] == ' ') ++i;
    // Only the leading blanks go; the message keeps its inner blanks and quotes, up to 35
    // characters.
    p.message = Cut(v.substr(i), 35);
  } else if (StartsWithNoCase(key, "Handshake")) {
    p.handshake = Cut(RemoveQuotes(Word(line)), 15);
  } else if (StartsWithNoCase(key, "Size")) {
    p.size = PlotSizeCode(Word(line));
  }
}

// The start tests of the reader's chain, in order; the first match decides.
struct TKeyRule {
  const char* a;
  const char* b;  // a second spelling ("Video=" beside "Video "), or nullptr
  // Gets the whole line, key included, and picks the value form it needs.
  std::function<void(const std::string&)> take;
};

// The table is built once, on the first call. Its order matters because each test looks only at
// the start of a line: "PlotCurrent" must stand before "Plot", which would take it as a plotter
// line. Keys that are the beginning of others are written with a blank or "=" after them, so
// "Device1 " does not catch "Device1Typ".
const std::vector<TKeyRule>& Rules() {
  static const std::vector<TKeyRule> rules = {
      {"[EOF]", nullptr, [](const std::string&) {}},
      {"Version", nullptr, [](const std::string&) {}},
      {"Layout", nullptr,
       [](const std::string& l) {
         // Both the word and its number are kept, so that the writer can put back a layout that is
         // not a number.
         gSet.layoutWord = Word(l);
         gSet.layout = Int(gSet.layoutWord);
       }},
      {"MAXSYSKEYS", nullptr, [](const std::string& l) { gSet.maxSysKeys = Int(Word(l)); }},
      {"MAXMEMBLOCKS", nullptr, [](const std::string& l) { gSet.maxMemBlocks = Int(Word(l)); }},
      {"Video ", "Video=",
       [](const std::string& l) {
         // A "Video" or a "Device1" line is enough to set videoPresent, which lets
         // WriteStationSettings write the whole display block.
         gSet.videoText = Cut(Quoted(l), 55);
         gSet.videoPresent = true;
       }},
      {"DisplayProgramm", nullptr, [](const std::string& l) { gSet.displayProgram = Cut(Quoted(l), 8); }},
      {"DeviceBuffer", nullptr,
       [](const std::string& l) { gSet.deviceBuffer = Cut(RemoveChars(Quoted(l), " "), 8); }},
      {"Monitors", nullptr, [](const std::string& l) { gSet.textWindowMode = Word(l) == "1" ? 1 : 2; }},
      {"AsciiMonitor", nullptr,
       [](const std::string& l) {
         // The field holds the message text of the choice, not its digit. The writer finds the
         // digit by comparing with the same messages, so an edit must store exactly one of these
         // texts.
         const std::string w = Word(l);
         gSet.asciiMonitor = w == "0"   ? cfgmsg::GetMessageText(109)
                             : w == "1" ? cfgmsg::GetMessageText(110)
                             : w == "2" ? cfgmsg::GetMessageText(111)
                                        : std::string("User defined");
       }},
      {"Device1 ", "Device1=",
       [](const std::string& l) {
         gSet.graphicsDriver = Cut(Name(l), 30);
         gSet.videoPresent = true;
       }},
      {"Device1Typ", nullptr, [](const std::string& l) { gSet.graphicsType = Cut(Name(l), 6); }},
      {"Device1Arg", nullptr, [](const std::string& l) { gSet.graphicsArg = Cut(Name(l), 10); }},
      {"Device1Mode", nullptr, [](const std::string& l) { gSet.graphicsMode = Int(Word(l)); }},
      {"Device1Text", nullptr, [](const std::string& l) { gSet.graphicsText = Int(Word(l)); }},
      {"Device1Color", nullptr, [](const std::string& l) { gSet.graphicsColor = Int(Word(l)); }},
      {"Aspect_Hor", nullptr, [](const std::string& l) { gSet.aspectHor = Real(Word(l)); }},
      {"Aspect_Vert", nullptr, [](const std::string& l) { gSet.aspectVert = Real(Word(l)); }},
      {"Scale_Correct", nullptr, [](const std::string& l) { gSet.scaleCorrect = Real(Word(l)); }},
      {"Device2 ", "Device2=", [](const std::string& l) { gSet.displayListDriver = Cut(Name(l), 30); }},
      {"Device2EMS", nullptr, [](const std::string& l) { gSet.displayListEms = Int(Word(l)); }},
      {"Device2HD", nullptr, [](const std::string& l) { gSet.displayListHd = Int(Word(l)); }},
      {"Device2Typ", nullptr, [](const std::string& l) { gSet.displayListType = Cut(Name(l), 6); }},
      {"Device2Arg", nullptr, [](const std::string& l) { gSet.displayListArg = Cut(Name(l), 10); }},
      // The writer always empties the older key Device3; standing after
      // Device3_1 it must not clear the driver read there.
      {"Device3 ", "Device3=",
       [](const std::string& l) {
         const std::string n = Name(l);
         if (!n.empty()) gSet.shaderDriver = Cut(n, 30);
       }},
      {"Device3_1", nullptr, [](const std::string& l) { gSet.shaderDriver = Cut(Name(l), 30); }},
      {"Device3Typ_1", nullptr, [](const std::string& l) { gSet.shaderType = Cut(Name(l), 6); }},
      {"Device3Arg_1", nullptr, [](const std::string& l) { gSet.shaderArg = Cut(Name(l), 10); }},
      {"Device3_2", nullptr, [](const std::string& l) { gSet.shader2Driver = Cut(Name(l), 30); }},
      {"Device3Typ_2", nullptr, [](const std::string& l) { gSet.shader2Type = Cut(Name(l), 6); }},
      {"Device3Arg_2", nullptr, [](const std::string& l) { gSet.shader2Arg = Cut(Name(l), 10); }},
      {"Device3EMS", nullptr, [](const std::string& l) { gSet.shaderEms = Int(Word(l)); }},
      {"Device3HD", nullptr, [](const std::string& l) { gSet.shaderHd = Int(Word(l)); }},
      {"Device4", nullptr, [](const std::string& l) { gSet.digitizerName = Cut(Name(l), 20); }},
      {"Digitizer ", "Digitizer=", [](const std::string& l) { gSet.digitizer = Cut(Quoted(l), 80); }},
      {"Device5", nullptr, [](const std::string& l) { gSet.matrixPrinter = Cut(Name(l), 8); }},
      {"MatrixPrinterPort", nullptr,
       [](const std::string& l) {
         // The file holds only the number: "2" becomes "LPT2", and an empty value becomes "LPT1".
         // The writer takes the fourth character back out.
         const std::string w = Word(l);
         gSet.matrixPrinterPort = w.empty() ? std::string("LPT1") : "LPT" + w;
       }},
      {"MatrixPrinterLongname", nullptr,
       [](const std::string& l) { gSet.matrixPrinterLongname = Cut(Name(l), 80); }},
      {"PlotCurrent", nullptr, [](const std::string& l) { gSet.plotCurrent = Int(Word(l)); }},
      {"Plot", nullptr, ReadPlotterLine},
  };
  return rules;
}

// Each line runs through the rules up to the first match and then, whatever matched, through the
// separate tests and the path parser below.
void ReadLine(const std::string& line) {
  for (const TKeyRule& r : Rules()) {
    if (StartsWithNoCase(line, r.a) || (r.b && StartsWithNoCase(line, r.b))) {
      // A line this short has no key after the plotter number, and ReadPlotterLine would have
      // nothing to take apart.
      if (std::string(r.a) == "Plot" && line.size() < 6) break;
      r.take(line);
      break;
    }
  }
  // Tested on every line, apart from the chain.
  if (StartsWithNoCase(line, "Defaultname")) gSet.defaultName = Cut(Base(line), 20);
  // Only the start is compared, so this reads the "Fontname" key that the writer uses.
  if (StartsWithNoCase(line, "Font")) gSet.fontName = Cut(Base(line), 20);
  if (StartsWithNoCase(line, "Graficpalette")) gSet.graphicPalette = Cut(Base(line), 20);
  if (StartsWithNoCase(line, "GraficRGB")) gSet.graphicRgb = Cut(Base(line), 20);
  if (StartsWithNoCase(line, "ListProgramm")) gSet.listProgram = Cut(Base(line), 20);
  if (StartsWithNoCase(line, "Editor")) gSet.editor = Cut(Base(line), 20);
  // Takes the rest of the line instead of its first word, so blanks and points in it survive.
  if (StartsWithNoCase(line, "Document")) gSet.document = Cut(Rest(line), 20);
  if (StartsWithNoCase(line, "DoNet")) gSet.doNet = Cut(RemoveQuotes(Word(line)), 10);
  cfgaccess::TPathEntry e;
  // Entries are added in file order without a check for an equal name, so a key standing twice
  // gives two entries.
  if (cfgaccess::ParsePathLine(line, e)) cfgaccess::Cfg().paths.push_back(e);
}

}  // namespace

TStationSettings& Settings() { return gSet; }

// The position counts from 1, and 0 is treated like 1. In "9600, NO" with blank and comma as
// delimiters the first call gives "9600" and moves pos to 6; the next starts at the blank, skips
// it and gives "NO". Past the end the token is empty, so extra calls do no harm.
std::string NextToken(const std::string& line, size_t& pos, const std::string& delims, bool* more) {
  size_t i = std::min(pos == 0 ? 0 : pos - 1, line.size());
  while (i < line.size() && delims.find(line[i]) != std::string::npos) ++i;
  const size_t start = i;
  while (i < line.size() && delims.find(line[i]) == std::string::npos) ++i;
  const std::string tok = line.substr(start, i - start);
  pos = i + 2;  // past the delimiter that ended it
  // True when a delimiter ended the token, even if no further token follows it.
  if (more) *more = i < line.size();
  return tok;
}

// Skips leading delimiters and returns everything behind them, further delimiters included. The
// position then lies past the end, so another call gives an empty text.
std::string NextTokenToEnd(const std::string& line, size_t& pos, const std::string& delims) {
  size_t i = std::min(pos == 0 ? 0 : pos - 1, line.size());
  while (i < line.size() && delims.find(line[i]) != std::string::npos) ++i;
  pos = line.size() + 1;
  return i < line.size() ? line.substr(i) : std::string();
}

// Only blanks separate words here; a tab belongs to the word.
std::string FirstWord(const std::string& text) {
  size_t pos = 1;
  return NextToken(text, pos, " ");
}

std::string RemoveChars(const std::string& text, const std::string& chars) {
  std::string out;
  for (char c : text)
    if (chars.find(c) == std::string::npos) out += c;
  return out;
}

// Ignores case when comparing but keeps the case of the remainder. A text equal to the folder
// becomes empty, and one outside it is returned unchanged.
std::string StripFolderPrefix(const std::string& folder, const std::string& text) {
  if (!folder.empty() && StartsWithNoCase(text, folder)) return text.substr(folder.size());
  return text;
}

// The code grows with the paper, from 1 for A5 to 6 for A0, and 7 stands for anything else, "a4"
// in small letters included. The table kSizeWords in the writer is the reverse and must change
// together with this.
int32_t PlotSizeCode(const std::string& w) {
  if (w == "A0") return 6;
  if (w == "A1") return 5;
  if (w == "A2") return 4;
  if (w == "A3") return 3;
  if (w == "A4") return 2;
  if (w == "A5") return 1;
  return 7;
}

// Always gives exactly eight characters: longer names are cut, shorter ones filled with blanks.
std::string PadName8(const std::string& name) {
  std::string n = Cut(name, 8);
  n.resize(8, ' ');
  return n;
}

// Everything is reset before the file is opened, so a failure leaves the defaults and no path
// entries instead of the values of an earlier read. The path entries in the cfgaccess state are
// replaced as well.
bool ReadStationSettings(const std::string& file) {
  cfgaccess::Cfg().paths.clear();
  gSet = TStationSettings{};
  gPortIsFile = false;
  plat::StringList list;
  if (!list.LoadFromFile(file)) return false;
  for (const std::string& raw : list.Lines()) ReadLine(Cut(raw, 200));
  // The flags are set only after the last line, because the keys they depend on may stand in any
  // order in the file.
  gSet.displayListOn = !gSet.displayListDriver.empty();
  gSet.shaderOn = !gSet.shaderDriver.empty();
  gSet.digitizerPresent = !gSet.digitizerName.empty() || !gSet.digitizer.empty();
  gSet.matrixPrinterPresent = !gSet.matrixPrinter.empty();
  return true;
}

// The values go into the line list, and the file is then rewritten from that list. CfgListLoad
// must have read the station file before; with an empty list the comments and unknown keys of the
// file would be lost. When saving fails the result is false, but the list and the settings keep
// their changes.
bool WriteStationSettings() {
  using cfgaccess::CfgListSet;
  TStationSettings& s = gSet;
  auto dec = [](int v) { return std::to_string(v); };
  // Without display settings the keys of this block are left alone, so their lines stay as they
  // were loaded.
  if (s.videoPresent) {
    CfgListSet("Video", "\"" + s.videoText + "\"");
    CfgListSet("DisplayProgramm", s.displayProgram);
    CfgListSet("Monitors", dec(s.textWindowMode));
    // Used for any text other than the three messages. Read back, "3" gives "User defined" again,
    // so that choice survives.
    std::string am = "3";
    if (s.asciiMonitor == cfgmsg::GetMessageText(109)) am = "0";
    else if (s.asciiMonitor == cfgmsg::GetMessageText(110)) am = "1";
    else if (s.asciiMonitor == cfgmsg::GetMessageText(111)) am = "2";
    CfgListSet("AsciiMonitor", am);
    // A word of digits and minus signs is a number, and then layout is written, so an edited
    // number takes effect. Any other word is put back as it was read, and an empty one also falls
    // back to the number.
    const bool number = !s.layoutWord.empty() && s.layoutWord.find_first_not_of("-0123456789") == std::string::npos;
    CfgListSet("Layout", s.layoutWord.empty() || number ? dec(s.layout) : s.layoutWord);
    CfgListSet("MAXSYSKEYS", dec(s.maxSysKeys));
    CfgListSet("MAXMEMBLOCKS", dec(s.maxMemBlocks));
    CfgListSet("DEVICEBUFFER", s.deviceBuffer);
    CfgListSet("Device1", s.graphicsDriver);
    CfgListSet("DEVICE1TYP", s.graphicsType);
    CfgListSet("DEVICE1ARG", s.graphicsArg);
    CfgListSet("Device1Mode", dec(s.graphicsMode));
    CfgListSet("Device1Text", dec(s.graphicsText));
    CfgListSet("Device1Color", dec(s.graphicsColor));
    CfgListSet("Aspect_Hor", Fixed(s.aspectHor, 5, 3));
    CfgListSet("Aspect_Vert", Fixed(s.aspectVert, 5, 3));
    CfgListSet("Scale_Correct", Fixed(s.scaleCorrect, 7, 4));
    // The file has no switch for this: an empty driver name is what makes the next read set
    // displayListOn to false. The shading below is switched off in the same way.
    if (!s.displayListOn) s.displayListDriver.clear();
    CfgListSet("Device2", s.displayListDriver);
    CfgListSet("Device2EMS", Right3(s.displayListEms));
    CfgListSet("Device2HD", Right3(s.displayListHd));
    CfgListSet("DEVICE2TYP", s.displayListType);
    CfgListSet("DEVICE2ARG", s.displayListArg);
    // For the driver named by message 315 the type and argument are replaced by messages 318 and
    // 319. This has to come before the type and argument keys are set below.
    if (s.shaderOn && s.shaderDriver == cfgmsg::GetMessageText(315)) {
      s.shaderType = cfgmsg::GetMessageText(318);
      s.shaderArg = cfgmsg::GetMessageText(319);
    }
    if (!s.shaderOn) {
      s.shaderDriver.clear();
      s.shader2Driver.clear();
    }
    CfgListSet("Device3", "");
    CfgListSet("DEVICE3_1", s.shaderDriver);
    CfgListSet("DEVICE3TYP_1", s.shaderType);
    CfgListSet("DEVICE3ARG_1", s.shaderArg);
    CfgListSet("DEVICE3_2", s.shader2Driver);
    CfgListSet("DEVICE3TYP_2", s.shader2Type);
    CfgListSet("DEVICE3ARG_2", s.shader2Arg);
    CfgListSet("Device3EMS", Right3(s.shaderEms));
    CfgListSet("Device3HD", Right3(s.shaderHd));
  }
  // Both keys are emptied when there is no digitizer, because the reader takes either one as a
  // sign of its presence.
  CfgListSet("Digitizer", s.digitizerPresent ? s.digitizer : std::string());
  CfgListSet("Device4", s.digitizerPresent ? s.digitizerName : std::string());
  if (!s.matrixPrinterPresent) s.matrixPrinter.clear();
  CfgListSet("Device5", s.matrixPrinter);
  // "LPT2" is stored as "2"; a text too short to hold a number is stored as "1".
  CfgListSet("MatrixPrinterPort", s.matrixPrinterPort.size() >= 4 ? s.matrixPrinterPort.substr(3, 1) : "1");
  CfgListSet("MATRIXPRINTERLONGNAME", s.matrixPrinterLongname);
  // With no current plotter chosen the first one in use is taken, counted from 1. It stays 0 when
  // none is in use.
  if (s.plotCurrent == 0)
    for (int n = 0; n < 3; ++n)
      if (s.plotters[n].used) {
        s.plotCurrent = n + 1;
        break;
      }
  CfgListSet("PlotCurrent", dec(s.plotCurrent));
  // Indexed by the size code; the empty text at 0 only shifts the words, so that A5 stands at 1.
  static const char* kSizeWords[] = {"", "A5", "A4", "A3", "A2", "A1", "A0"};
  for (int n = 0; n < 3; ++n) {
    TPlotterSetting& p = s.plotters[n];
    const std::string k = "Plot" + std::to_string(n + 1);
    // An unused plotter has all its keys emptied, and the empty name marks it as unused on the
    // next read. In memory only the driver name is cleared, so the other values are still there if
    // it is switched on again in this run.
    if (!p.used) {
      p.driverName.clear();
      for (const char* f : {"Name", "Port", "Location", "Parameter", "Handshake", "Message", "Size"})
        CfgListSet(k + f, "");
      continue;
    }
    CfgListSet(k + "Name", PadName8(p.driverName));
    CfgListSet(k + "Port", p.port);
    CfgListSet(k + "Location", p.onNetwork ? "LAN" : "Local");
    // Writes the two forms ReadPlotterLine tells apart by the port: the file name for "FILE",
    // otherwise a text such as "9600, NO, 8".
    CfgListSet(k + "Parameter", p.port != "FILE" ? std::to_string(p.baud) + ", " + p.parity + ", " +
                                                       std::to_string(p.dataBits)
                                                 : p.plotFileName);
    CfgListSet(k + "Handshake", p.handshake);
    CfgListSet(k + "Message", p.message);
    // A plotter keeps the size it was read with; one without a known size
    // is written as A0.
    CfgListSet(k + "Size", p.size >= 1 && p.size <= 6 ? kSizeWords[p.size] : "A0");
  }
  // Trailing blanks are dropped first, so a name of blanks only counts as empty. "STD" becomes
  // "STD.VX6", while a name that holds a point anywhere keeps its own ending.
  std::string dn = s.defaultName;
  dn.resize(plat::TrimTextRightOf(dn, " ").size());
  // An empty default name stays empty.
  if (!dn.empty() && dn.find('.') == std::string::npos) dn += ".VX6";
  CfgListSet("Defaultname", dn);
  CfgListSet("Fontname", s.fontName);
  CfgListSet("Graficpalette", s.graphicPalette);
  CfgListSet("GraficRGB", s.graphicRgb);
  CfgListSet("ListProgramm", s.listProgram);
  CfgListSet("Editor", s.editor);
  CfgListSet("Document", s.document);
  // The value read into doNet is not used here. WritePathEntries turns the key to TRUE when an
  // entry needs the network, so setting FALSE after it would undo that.
  CfgListSet("DoNet", "FALSE");
  cfgaccess::WritePathEntries();
  return cfgaccess::CfgListSave(cfgaccess::StationFile()) == 0;
}

}  // namespace cfgset
