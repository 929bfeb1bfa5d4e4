// Pen tables, palettes and display colour files.
#include "output/penfiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/palette.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/dataquery.h"
#include "output/printsettings.h"
#include "platform/sys/files.h"
#include "platform/sys/path.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace {

// The pen table, the colour-to-pen table, the print colours and the display colours are held once
// for the whole process, and the loaders, savers and converters below all work on them. Each array
// is indexed from 1; element 0 stands for no pen or colour. The pen table is made on the first
// call of PenTable().
PenTableData* g_table = nullptr;
// Holds zeros until PenTable() has run, so reach it through ColourToPen() unless a PenTableData
// from PenTable() is already in hand.
int16_t g_colourToPen[kPens + 1] = {};
PrintColourEntry g_printColours[kPens + 1] = {};
int16_t g_display[kDisplayColours + 1] = {};
bool g_displayInit = false;

// The lowest byte is red: clMaroon, 0x000080, is red 128 with no green or blue.
struct NamedColour {
  const char* name;
  uint32_t bgr;  // 0x00BBGGRR
};
// The order matters. RgbToColourText searches only the first 16 entries, so the system colours at
// the end are understood when read but are not written. A new name placed among the first 16 would
// push clWhite out of that search.
constexpr NamedColour kNamed[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x000080}, {"clGreen", 0x008000},   {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080}, {"clTeal", 0x808000},    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},    {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},   {"clWhite", 0xFFFFFF},
    // System colours resolve to their usual values.
    {"clBtnFace", 0xF0F0F0}, {"clWindow", 0xFFFFFF}, {"clWindowText", 0x000000}};

// The lines of a text file without their line ends; false when it cannot be read.
bool ReadLines(const std::string& name, std::vector<std::string>& lines) {
  lines.clear();
  std::string text;
  // An unreadable file leaves the list empty, since it was cleared first. An empty file is a
  // success with no lines.
  if (!plat::ReadWholeFile(name, &text)) return false;
  // Lines end at LF; a CR before it goes too, and a last line needs no end.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Stepping past the LF means a final line end adds no empty line: "a\r\nb\r\n" gives "a" and
    // "b", just as "a\r\nb" does.
    at = end + 1;
  }
  return true;
}

// Writes lines ended by CR LF; false when the file is not written whole.
// A file is written beside its name and renamed over it when complete, so
// a failed write keeps the earlier file; a device is written directly.
bool WriteLines(const std::string& name, const std::vector<std::string>& lines) {
  std::string data;
  for (const std::string& l : lines) {
    data += l;
    data += "\r\n";
  }
  const plat::Path path = plat::Path::FromText(name);
  // A name that does not exist yet is not a device, so a new file takes the atomic path.
  const bool device = path.Exists() && !path.IsFile();
  if (!device) return path.WriteAtomic(data);
  const plat::FileHandle h = plat::OpenDeviceForWriting(name);
  if (h == plat::kInvalidHandle) return false;
  uint32_t done = 0;
  const bool ok = plat::WriteFile(h, data.data(), uint32_t(data.size()), &done) && done == data.size();
  // CloseHandle stands first so that the handle is closed even when the write failed; with the
  // operands swapped, && would skip it.
  return plat::CloseHandle(h) && ok;
}

bool FileExists(const std::string& name) { return !name.empty() && plat::Path::FromText(name).IsFile(); }

std::string PenFolder() { return PathFolder(22); }

// Fields separated by blanks.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole text must be a number: leading blanks and a sign pass, but "12 " fails at the blank.
// An empty text leaves v untouched, while other failures may have changed it.
bool ParseInt(const std::string& s, long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtol(s.c_str(), &end, 10);
  return end && *end == '\0';
}

// Gives the kernel's name for colours 1..15, converted to platform text. Colours above 15, a
// missing KernelGlobals or a blank name give "Barva " and the number, as in "Barva 16".
std::string ColourName(int c) {
  if (c >= 1 && c <= 15 && KernelGlobals) {
    char name[8];
    ColorName8(int16_t(c), name);
    // The eight characters need not end in a NUL, so they are first copied by count and then cut
    // at the first NUL, if there is one.
    std::string n(name, 8);
    n = plat::OemToChar(std::string(n.c_str(), std::strlen(n.c_str()) < 8 ? std::strlen(n.c_str()) : 8));
    n.resize(plat::TrimTextRightOf(n, " ").size());
    if (!n.empty()) return n;
  }
  return "Barva " + std::to_string(c);
}

// Rebuilds the assignment lines when a pen file has none: colours 1..15 show their current kernel
// pen, the others pen 1. It reads g_colourToPen directly, so PenTable() must have run before.
void DefaultAssignment(PenTableData& t) {
  for (int c = 1; c <= kPens; ++c) {
    const int pen = c <= 15 ? g_colourToPen[c] : 1;
    std::string line = t.ColourList[c];
    if (line.size() < 21) line = ColourLineText(c, pen);
    char num[8];
    std::snprintf(num, sizeof num, "%3d", pen < 0 ? 0 : pen > 999 ? 999 : pen);
    // Only columns 17 to 19 change, so a line of 21 or more characters keeps its own name text.
    // The limit to 0..999 keeps the number three characters wide and the bracket after it in
    // place.
    line.replace(17, 3, num);
    t.ColourList[c] = line;
  }
}

// The colour of pen n as RGB (0, 0, 0 without one).
void PenRgb(const PenTableData& t, int n, bool colourOutput, uint8_t& r, uint8_t& g, uint8_t& b) {
  r = g = b = 0;
  if (colourOutput && n >= 1 && n <= kPens && t.HasColour[n]) ColourTextToRgb(t.ColourName[n], r, g, b);
}

}  // namespace

// Gives a prefix to which a file name can be added directly: forward slashes, and one at the end.
// An empty path stays empty instead of turning into "/", which callers such as TempPenPath test
// for.
std::string PathFolder(int entry) {
  Str255 f;
  GetPath(entry, f);
  std::string folder(f.view());
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

PenTableData::PenTableData() {
  for (int n = 1; n <= kPens; ++n) {
    Width[n] = "0.25";
    Density[n] = "100";
    ColourName[n] = "clBlack";
  }
  // The colour names are fixed at this moment. If KernelGlobals is not set yet, colours 1..15 are
  // stored as "Barva 1" and so on, and stay so until a pen file with assignment lines is loaded.
  for (int c = 1; c <= kPens; ++c) ColourList[c] = ColourLineText(c, c <= 15 ? c : 1);
}

PenTableData& PenTable() {
  if (!g_table) {
    g_table = new PenTableData;
    // Set together with the table and only once, so later calls do not undo pens that were edited
    // or loaded since.
    for (int c = 1; c <= kPens; ++c) g_colourToPen[c] = int16_t(c <= 15 ? c : 1);
  }
  return *g_table;
}

int16_t* ColourToPen() {
  // Called for its side effect: it fills g_colourToPen with the starting pens on first use.
  PenTable();
  return g_colourToPen;
}
// The entries are zero until WriteTempPen has filled them from a pen file.
PrintColourEntry* PrintColourTable() { return g_printColours; }

void DisplayColoursDefault() {
  // Screen elements: background black, texts and frames white, marks in the
  // base colours in turn.
  for (int i = 1; i <= kDisplayColours; ++i) g_display[i] = int16_t(i % 15 + 1);
  // The formula i % 15 + 1 stays within 1..15 (14 gives 15, 15 gives 1) and never yields 0, so the
  // background needs its own assignment after the loop.
  g_display[1] = 0;
  g_displayInit = true;
}
int16_t* DisplayColourTable() {
  // Filling the defaults before the pointer is given out ensures that values a caller writes
  // through it are not replaced by a later first use.
  if (!g_displayInit) DisplayColoursDefault();
  return g_display;
}

// ---- Colour texts ----------------------------------------------------------------------

bool ColourTextToRgb(const std::string& text, uint8_t& r, uint8_t& g, uint8_t& b) {
  uint32_t v = 0;
  bool found = false;
  if (!text.empty() && text[0] == '$') {
    char* end = nullptr;
    v = uint32_t(std::strtoul(text.c_str() + 1, &end, 16));
    // The length test rejects a lone "$", for which strtoul reads nothing yet leaves end at the
    // closing NUL.
    found = end && *end == '\0' && text.size() > 1;
  } else {
    for (const NamedColour& c : kNamed)
      if (plat::UpperText(plat::kAsciiCase, text) == plat::UpperText(plat::kAsciiCase, c.name)) {
        v = c.bgr;
        found = true;
      }
  }
  r = uint8_t(v & 0xFF);
  g = uint8_t((v >> 8) & 0xFF);
  b = uint8_t((v >> 16) & 0xFF);
  return found;
}

// The reverse of ColourTextToRgb: 255, 0, 0 becomes "clRed", while 1, 2, 3 has no name and becomes
// "$00030201", blue first.
std::string RgbToColourText(uint8_t r, uint8_t g, uint8_t b) {
  const uint32_t v = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
  for (int i = 0; i < 16; ++i)
    if (kNamed[i].bgr == v) return kNamed[i].name;
  char t[16];
  std::snprintf(t, sizeof t, "$%08X", v);
  return t;
}

// ---- Palettes and display colours -----------------------------------------------------------

void LoadPaletteFileFrom(const std::string& path) { LoadPaletteFile(ShortStr<255>(path)); }

// One number a line, starting with entry 1; element 0 is not stored.
bool SaveDisplayColours(const std::string& path) {
  const int16_t* t = DisplayColourTable();
  std::vector<std::string> lines;
  for (int i = 1; i <= kDisplayColours; ++i) lines.push_back(std::to_string(t[i]));
  return WriteLines(path, lines);
}

void LoadDisplayColours(const std::string& path) {
  std::vector<std::string> lines;
  // The numbers are gathered here first, so a bad line halfway cannot leave the live table half
  // old and half new. A file that is short or has a bad entry gives the defaults throughout.
  int16_t read[kDisplayColours + 1] = {};
  bool ok = ReadLines(path, lines) && int(lines.size()) >= kDisplayColours;
  for (int i = 1; ok && i <= kDisplayColours; ++i) {
    std::vector<std::string> f = Fields(lines[size_t(i - 1)]);
    long v = 0;
    // Only the first field of a line counts, so text after a blank is ignored. The range test
    // comes before the cast to 16 bits below.
    ok = !f.empty() && ParseInt(f[0], v) && v >= -32768 && v <= 32767;
    read[i] = int16_t(v);
  }
  if (!ok) {
    DisplayColoursDefault();
    return;
  }
  std::memcpy(DisplayColourTable(), read, sizeof read);
}

// ---- Pen lines ----------------------------------------------------------------------------

// A pen line is "RW<width>;<density>" or "RW<width>;-<density>:<colour>",
// the width running to the first ';'. The older reading took any '-' in
// the line as the mark of a coloured pen and the colour from the line's
// first ':', with the density from the second character after the ';'. A
// width holding a '-' or a ':' then came back from a save as another pen
// ("RW0-;" is read plain with density 100, written "RW0-;100" and read
// again coloured with density 0). Here only a '-' right after the first ';'
// marks the coloured form, and its density runs to the first ':' after
// that '-'; so every line the table writes reads back as the same pen, and
// lines in the written forms read as before. A NUL byte ends the line's
// text (what follows it is no part of the pen), as it does for every
// reader of the text.
void ReadPenLine(const std::string& given, int n, PenTableData& t) {
  const std::string line = given.substr(0, given.find('\0'));
  const size_t semi = line.find(';');
  // The first two characters are skipped without being compared with "RW". A line without ';' gets
  // an empty width, which WriteTempPen later takes as 0.25.
  t.Width[n] = semi == std::string::npos || semi < 2 ? "" : line.substr(2, semi - 2);
  // A plain line leaves the pen's earlier ColourName in place, so ColourName means something only
  // while HasColour is set.
  t.HasColour[n] = 0;
  std::string density;
  if (semi != std::string::npos && semi + 1 < line.size() && line[semi + 1] == '-') {
    t.HasColour[n] = 1;
    const size_t colon = line.find(':', semi + 2);
    t.ColourName[n] = colon == std::string::npos ? "clBlack" : line.substr(colon + 1);
    // In "RW0.25;-100:clRed" the ';' is at 6 and the ':' at 11, so three characters from 8 give
    // the density "100" and the colour starts at 12.
    density = line.substr(semi + 2, colon == std::string::npos ? std::string::npos : colon - semi - 2);
  } else if (semi != std::string::npos) {
    density = line.substr(semi + 1);
  }
  if (density.empty()) {
    t.Density[n] = "100";
    return;
  }
  char* end = nullptr;
  double d = plat::NumStrtod(density.c_str(), &end);
  // The NaN test must come before the clamp, which would let a NaN through to lround. Text that is
  // not wholly a number counts as 100; "150" is cut to 100 and "33.6" is stored as "34".
  if (!end || *end != '\0' || std::isnan(d)) d = 100;
  d = std::clamp(d, 0.0, 100.0);
  t.Density[n] = std::to_string(std::lround(d));
}

std::string PenLineText(const PenTableData& t, int n) {
  if (t.HasColour[n]) return "RW" + t.Width[n] + ";-" + t.Density[n] + ":" + t.ColourName[n];
  return "RW" + t.Width[n] + ";" + t.Density[n];
}

// The columns are fixed: ten for the name, seven for "= Nr. [", three for the pen and one for the
// bracket, 21 in all. Colour 20 with pen 7 gives "Barva 20  = Nr. [  7]". ColourLinePen and
// DefaultAssignment rely on the number starting at column 17.
std::string ColourLineText(int c, int pen) {
  std::string name = ColourName(c);
  if (name.size() < 10) name.resize(10, ' ');
  else name.resize(10);
  char num[8];
  std::snprintf(num, sizeof num, "%3d", pen < 0 ? 0 : pen > 999 ? 999 : pen);
  return name + "= Nr. [" + num + "]";
}

bool ColourLinePen(const std::string& line, int& pen) {
  // Twenty characters reach the end of the number; the closing bracket is not required.
  if (line.size() < 20) return false;
  std::string f = line.substr(17, 3);
  // Leading blanks go, so "  7" reads as 7, but a blank after the digits makes ParseInt fail. The
  // pen's range is not tested here: each caller decides what a number such as 0 or 300 means.
  f.erase(0, f.size() - plat::TrimTextLeftOf(f, " ").size());
  long v = 0;
  if (!ParseInt(f, v)) return false;
  pen = int(v);
  return true;
}

// ---- Pen files -----------------------------------------------------------------------------

namespace {
// While this is not empty it takes precedence over the table name in PenFilePath(); setting it to
// an empty text returns to that name.
std::string g_runPenFile;
}  // namespace

void SetRunPenFile(const std::string& path) { g_runPenFile = path; }

std::string PenFilePath() {
  if (!g_runPenFile.empty()) return g_runPenFile;
  const std::string name = GetPenTableName();
  // The empty path makes FileExists false, so the readers below report failure without opening
  // anything.
  if (name.empty()) return "";
  // A path with a folder is taken as it stands; a bare name lies in the pen folder.
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    std::string p = name;
    for (char& ch : p)
      if (ch == '\\') ch = '/';
    return p;
  }
  return PenFolder() + name;
}

namespace {
// The pens from the first lines of a pen file; pens without a line get the
// defaults.
void ReadPenLines(const std::vector<std::string>& lines, PenTableData& t) {
  // Every pen is set, either from its line or to the default, so nothing of an earlier file's
  // widths, densities or colour flags survives.
  for (int n = 1; n <= kPens; ++n) {
    if (size_t(n) <= lines.size()) {
      ReadPenLine(lines[size_t(n - 1)], n, t);
    } else {
      t.Width[n] = "0.25";
      t.Density[n] = "100";
      t.HasColour[n] = 0;
    }
  }
}
}  // namespace

// Replaces the pens only; the assignment lines and the kernel's colour-to-pen table stay as they
// are. On failure the pen table is unchanged.
bool ReadPenTableFile() {
  std::vector<std::string> lines;
  if (!FileExists(PenFilePath()) || !ReadLines(PenFilePath(), lines)) return false;
  PenTableData& t = PenTable();
  ReadPenLines(lines, t);
  return true;
}

// Loads the pens and the assignment lines into the pen table. The kernel's own table is not
// touched; LoadKernelPenAssignments does that, and from PenFilePath(), not from this path.
bool LoadPenFile(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return false;
  PenTableData& t = PenTable();
  ReadPenLines(lines, t);
  // A full file has 255 pen lines and then 255 colour lines. With fewer than 510 lines the
  // assignments come from DefaultAssignment, even if some colour lines are present.
  if (lines.size() < size_t(2 * kPens)) {
    DefaultAssignment(t);
  } else {
    // Colour 1 is at index 255, right behind the last pen line.
    for (int c = 1; c <= kPens; ++c) t.ColourList[c] = lines[size_t(kPens + c - 1)];
  }
  return true;
}

bool SavePenFile(const std::string& path) {
  const PenTableData& t = PenTable();
  std::vector<std::string> lines;
  // Pens first, then colours: the loaders find both blocks by line number alone, so exactly kPens
  // lines must be written for each.
  for (int n = 1; n <= kPens; ++n) lines.push_back(PenLineText(t, n));
  for (int c = 1; c <= kPens; ++c) lines.push_back(t.ColourList[c]);
  return WriteLines(path, lines);
}

// Copies the file's assignments into the kernel's table. A short file is a success, and colours
// without a line keep their pens. A line without a readable number ends the reading with false,
// and the colours before it keep the pens just taken.
bool LoadKernelPenAssignments() {
  std::vector<std::string> lines;
  const std::string path = PenFilePath();
  if (!FileExists(path) || !ReadLines(path, lines)) return false;
  int16_t* table = ColourToPen();
  for (int c = 1; c <= kPens && size_t(kPens + c) <= lines.size(); ++c) {
    int pen = 0;
    if (!ColourLinePen(lines[size_t(kPens + c - 1)], pen)) return false;
    // A pen number outside 1..255 keeps the colour's earlier pen.
    if (pen >= 1 && pen <= kPens) table[c] = int16_t(pen);
  }
  return true;
}

std::string TempPenPath() {
  std::string folder = PathFolder(kPathTemp);
  // Without one, a folder of the program's own: the shared temporary folder
  // would let two programs (or two users) write each other's pens.
  if (folder.empty()) folder = plat::OwnTempFolder();
  // This test must precede back(), which is undefined on an empty string.
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder + "TEMP.PEN";
}

// Writes the pens of the current pen file in the drivers' form and then fills the print colours
// from the same file's assignment lines. The lines are read into the shared pen table, so that
// table changes too.
bool WriteTempPen(bool colourOutput) {
  std::vector<std::string> lines;
  const std::string path = PenFilePath();
  if (!FileExists(path) || !ReadLines(path, lines)) return false;
  PenTableData& t = PenTable();
  uint8_t rgb[kPens + 1][3] = {};
  std::vector<std::string> out;
  for (int n = 1; n <= kPens; ++n) {
    // Pens beyond the end of the file keep what the table already holds, unlike in ReadPenLines,
    // which gives them defaults.
    if (size_t(n) <= lines.size()) ReadPenLine(lines[size_t(n - 1)], n, t);
    char* end = nullptr;
    double w = plat::NumStrtod(t.Width[n].c_str(), &end);
    // The replacement width goes only into the written line; the table keeps its own text.
    if (t.Width[n].empty() || !end || *end != '\0' || w < 0) w = 0.25;
    // The limit keeps the width at four characters with two decimals.
    if (w > 9.99) w = 9.99;
    PenRgb(t, n, colourOutput, rgb[n][0], rgb[n][1], rgb[n][2]);
    char line[64];
    // The width with a "." whatever the process's locale: the drivers read it so.
    std::snprintf(line, sizeof line, "%.3d  %s %.3d %.3d %.3d %d %d %2d", n, plat::NumFixed(w, 2).c_str(), rgb[n][0],
                  rgb[n][1], rgb[n][2], 4, 4, 99);
    // Pen 7 with width 0.25 in clRed gives "007  0.25 255 000 000 4 4 99".
    out.push_back(line);
  }
  // The print colours are updated only after the file is written, so a failed write leaves the
  // earlier ones in force.
  if (!WriteLines(TempPenPath(), out)) return false;
  for (int c = 1; c <= kPens && size_t(kPens + c) <= lines.size(); ++c) {
    int p = 0;
    if (!ColourLinePen(lines[size_t(kPens + c - 1)], p)) break;
    PrintColourEntry& e = g_printColours[c];
    e.pen = int16_t(p);
    // A pen number outside the table is still stored in the entry, but its colour is taken as
    // black instead of being read past the array.
    const int q = p >= 1 && p <= kPens ? p : 0;
    e.red = q ? rgb[q][0] : 0;
    e.green = q ? rgb[q][1] : 0;
    e.blue = q ? rgb[q][2] : 0;
  }
  return true;
}

// Writes one colour a line so that the line at index c belongs to colour c: index 0 is white,
// index 1 black, and the loop adds 2 to 255. Returns the path, or an empty text on failure.
std::string WriteTempRgb(bool colourOutput) {
  if (!ReadPenTableFile()) return "";
  const PenTableData& t = PenTable();
  std::vector<std::string> lines = {"255 255 255", "0 0 0 "};
  const int16_t* ctp = ColourToPen();
  for (int c = 2; c <= 255; ++c) {
    int p = ctp[c];
    // Colours 241 to 255 that are assigned to pen 1 use the pen of their own number: colour 245
    // with pen 1 takes pen 245, but with pen 3 it takes pen 3.
    if (p == 1 && c > 240) p = c;
    uint8_t r = 0, g = 0, b = 0;
    PenRgb(t, p, colourOutput, r, g, b);
    lines.push_back(std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " ");
  }
  const std::string path = PenFolder() + "TEMP.RGB";
  return WriteLines(path, lines) ? path : "";
}

// Cuts the first number off the line, so repeated calls walk through it: "128 64 0" gives 128, 64
// and 0. One blank ends one number, so a second blank in a row counts as a 0. A last number
// without a blank stays in the line and is read only if it has at most three characters.
int16_t TakeNumber(std::string& line) {
  auto conv = [](const std::string& s) -> int16_t {
    std::string d;
    for (char c : s)
      if (c != ' ') d += c;
    long v = 0;
    return ParseInt(d, v) ? int16_t(v) : int16_t(0);
  };
  const size_t blank = line.find(' ');
  if (blank != std::string::npos) {
    const std::string head = line.substr(0, blank + 1);
    line.erase(0, blank + 1);
    return conv(head);
  }
  if (line.size() >= 1 && line.size() <= 3) return conv(line);
  return 0;
}

std::string ConvertRgbToPen(const std::string& source, bool overwrite) {
  const std::string target = plat::Path(source).WithExtension(".pen").Native();
  // An existing target is returned as if it had just been converted, so the result does not tell
  // whether the source was read.
  if (FileExists(target) && !overwrite) return target;
  return ConvertRgbToPenAt(source, target);
}

std::string ConvertRgbToPenAt(const std::string& source, const std::string& target) {
  std::vector<std::string> lines;
  if (!ReadLines(source, lines)) return "";
  std::vector<std::string> out = {"RW0.25;100"};
  // Index 2 belongs to pen 2, as WriteTempRgb writes it; pen 1 is already in the list. Starting
  // elsewhere would shift every pen against its colour.
  for (size_t i = 2; i < lines.size() && out.size() < size_t(kPens); ++i) {
    std::string l = lines[i];
    // Each call shortens the line, so the order matters. Separate declarators run from left to
    // right; as arguments of one function call they would have no fixed order.
    const int r = TakeNumber(l), g = TakeNumber(l), b = TakeNumber(l);
    const bool plain = (r == 0 && g == 0 && b == 0) || (r == 255 && g == 255 && b == 255);
    out.push_back(plain ? "RW0.25;100"
                        : "RW0.25;-100:" + RgbToColourText(uint8_t(r), uint8_t(g), uint8_t(b)));
  }
  while (out.size() < size_t(kPens)) out.push_back("RW0.25;100");
  // An RGB file holds no assignments, so the second block records the kernel's current ones.
  const int16_t* ctp = ColourToPen();
  for (int c = 1; c <= kPens; ++c) out.push_back(ColourLineText(c, ctp[c]));
  return WriteLines(target, out) ? target : "";
}

// ---- Pen tables kept as dBase tables ----------------------------------------------------

namespace {

std::string MsgText(int n) {
  Str255 t;
  GetMsg(n, t);
  return std::string(plat::TrimText(t.view()));
}

// Accepts a decimal comma and ignores text after the number: "0,35 mm" gives 0.35. The second
// argument is returned for an empty field and also for one that does not start with a number.
double FieldNumber(std::string t, double empty) {
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) return empty;
  char* end = nullptr;
  const double v = plat::NumStrtod(t.c_str(), &end);
  return end && end != t.c_str() ? v : empty;
}

}  // namespace

bool DrawingHasPenTableAttr() {
  std::string v;
  int32_t n = 0;
  // PENFORM is asked for both as a text and as a number, since it may be stored either way.
  return PrintAtrGetStr("PENFILE", v) || PrintAtrGetStr("PENFORM", v) || PrintAtrGetShort("PENFORM", n);
}

// The table name goes in and out: without a PENFILE attribute the caller's own name is kept and
// used for the path. With no name at all the path is just the folder.
void PenTableDbfPath(std::string& dbfName, std::string& tableName) {
  std::string v;
  if (PrintAtrGetStr("PENFILE", v)) tableName = std::string(plat::TrimText(v));
  dbfName = PathFolder(22) + tableName + (tableName.empty() ? "" : ".DBF");
}

bool PenFileExists(const std::string& tableName) {
  return !tableName.empty() && plat::Path::FromText(PathFolder(22) + tableName + ".PEN").IsFile();
}

std::string ConvertPenDbfToPen(const std::string& dbfName, const std::string& tableName, const std::string& folder) {
  DbfRows t;
  if (tableName.empty() || !t.Open(dbfName)) return std::string();
  const int colour = t.FieldIndex(MsgText(4881)), width = t.FieldIndex(MsgText(4883));
  const int red = t.FieldIndex("R"), green = t.FieldIndex("G"), blue = t.FieldIndex("B");
  // Only the colour column is required. Without a width column each pen gets 0.25, and a missing
  // R, G or B counts as 0.
  if (colour < 0) return std::string();
  // One pen line a row, the rows ordered by colour.
  std::vector<std::pair<double, std::string>> rows;
  for (uint32_t n = 1; n <= t.Count(); ++n) {
    // A row that cannot be read ends the conversion before anything is written.
    if (!t.Read(n)) return std::string();
    if (t.Deleted()) continue;
    const double c = FieldNumber(t.Text(colour), 0);
    // Written as a negated range so that a NaN, which fails both comparisons, is skipped too.
    if (!(c > 0 && c < 256)) continue;
    const double w = width >= 0 ? FieldNumber(t.Text(width), 0.25) : 0.25;
    auto part = [&](int f) {
      const double v = f >= 0 ? FieldNumber(t.Text(f), 0) : 0;
      return uint8_t(v < 0 ? 0 : v > 255 ? 255 : std::lround(v));
    };
    const uint8_t r = part(red), g = part(green), b = part(blue);
    char line[64];
    if (r || g || b)
      std::snprintf(line, sizeof line, "RW%s;-100:%s", plat::NumFixed(w, 2).c_str(), RgbToColourText(r, g, b).c_str());
    else
      std::snprintf(line, sizeof line, "RW%s;100", plat::NumFixed(w, 2).c_str());
    rows.emplace_back(c, line);
  }
  // The place after sorting, not the key, becomes the pen number: keys 2, 5 and 9 end up as pens
  // 1, 2 and 3. The stable sort keeps rows with equal keys in table order.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> lines;
  for (const auto& r : rows)
    if (lines.size() < size_t(kPens)) lines.push_back(r.second);
  while (lines.size() < size_t(kPens)) lines.push_back("RW0.25;100");
  const int16_t* table = ColourToPen();
  for (int c = 1; c <= kPens; ++c) lines.push_back(ColourLineText(c, table[c]));
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  const std::string path = dir + tableName + ".pen";
  return WriteLines(path, lines) ? path : std::string();
}

// The dot must come after the last slash, so "dir.v2/plan" stays whole while "dir/plan.rgb"
// becomes "dir/plan".
std::string WithoutExtension(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot) : name;
}

std::string BaseNameOf(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return WithoutExtension(slash == std::string::npos ? name : name.substr(slash + 1));
}

namespace {

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  if (tail.empty() || s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (plat::CharUpper(plat::kAsciiCase, uint8_t(s[s.size() - tail.size() + i])) != plat::CharUpper(plat::kAsciiCase, uint8_t(tail[i]))) return false;
  return true;
}


// The leading words of a palette line: each word a blank ends, and a last
// word without a blank after it when it has one to three characters.
std::vector<std::string> PaletteWords(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    const size_t end = line.find(' ', i);
    if (end == std::string::npos) {
      if (line.size() - i <= 3) out.push_back(line.substr(i));
      break;
    }
    out.push_back(line.substr(i, end - i));
    i = end;
  }
  return out;
}

// Stores a length byte and then the text, cut to room - 1 characters and without a closing NUL.
// The room must be 1 to 256, so that the length fits its byte.
void PutPascal(uint8_t* dst, size_t room, const std::string& text) {
  const size_t n = std::min(text.size(), room - 1);
  dst[0] = uint8_t(n);
  std::memcpy(dst + 1, text.data(), n);
}

}  // namespace

// Writes the table's colours as an RGB file beside it, with index c for colour c as in
// WriteTempRgb. The empty info texts on each way out clear message 4903, so a new return needs one
// as well.
bool ConvertPenDbfToRgb(const std::string& name, int16_t mode) {
  InfoMsg(4903);
  const std::string base = WithoutExtension(name);
  const std::string ext = MsgText(2889).empty() ? std::string(".DBF") : MsgText(2889);
  DbfRows t;
  if (!t.Open(base + ext)) {
    ShowInfoText(Str255(""));
    return false;
  }
  const int colour = t.FieldIndex(MsgText(4881));
  const int red = t.FieldIndex("R"), green = t.FieldIndex("G"), blue = t.FieldIndex("B");
  // The colours of each key, the first live row of a key winning.
  std::vector<std::string> rowOf(kPens + 1);
  std::vector<bool> has(kPens + 1, false);
  // Without a colour column no row is read, and the file is still written with the fallback lines.
  for (uint32_t n = 1; colour >= 0 && n <= t.Count(); ++n) {
    if (!t.Read(n)) {
      ShowInfoText(Str255(""));
      return false;
    }
    if (t.Deleted()) continue;
    const double key = FieldNumber(t.Text(colour), 0);
    // A fraction in the key is cut off, so 3.7 counts as 3.
    if (!(key >= 1 && key <= kPens) || has[size_t(key)]) continue;
    auto part = [&](int f) {
      std::string v = f >= 0 ? t.Text(f) : std::string();
      // The field texts are copied as they stand, without being parsed; an empty one becomes "0"
      // so that the line keeps three words.
      return v.empty() ? std::string("0") : v;
    };
    rowOf[size_t(key)] = part(red) + " " + part(green) + " " + part(blue) + " ";
    has[size_t(key)] = true;
  }
  const std::string first = MsgText(4894);
  std::vector<std::string> lines{first, "0 0 0 "};
  const int16_t* table = ColourToPen();
  for (int c = 2; c <= kPens; ++c) {
    int p = table[c];
    if (c > 240 && p == 1) p = c;
    if (p >= 1 && p <= kPens && has[size_t(p)]) lines.push_back(rowOf[size_t(p)]);
    else lines.push_back(mode == 1 ? first : std::string("0 0 0 "));
  }
  const bool ok = WriteLines(base + ".RGB", lines);
  ShowInfoText(Str255(""));
  return ok;
}

// Builds a pen table from an RGB file, with the name given with or without ".RGB". Returns -4 when
// the table already exists and -5 when it cannot be created or filled. 0 means success, but also a
// source that is missing or empty.
int16_t ConvertPenTextToDbf(const std::string& name, int16_t kind) {
  std::string source = EndsWithNoCase(name, ".RGB") ? name.substr(0, name.size() - 4) : name;
  const std::string base = BaseNameOf(source);
  const std::string ext = MsgText(2889).empty() ? std::string(".DBF") : MsgText(2889);
  const std::string table = PathFolder(22) + base + ext;
  std::vector<std::string> lines;
  if (!ReadLines(source + ".RGB", lines) || lines.empty()) return 0;
  if (plat::FileExists(table)) return -4;

  const bool reals = kind == 2;
  struct Def {
    std::string name;
    char type;
    int16_t length, decimals;
  };
  const Def defs[9] = {{MsgText(4881), 'N', 3, 0},
                       {MsgText(4882), 'C', 20, 0},
                       {MsgText(4883), 'N', 5, 2},
                       {"R", 'N', int16_t(reals ? 4 : 3), int16_t(reals ? 2 : 0)},
                       {"G", 'N', int16_t(reals ? 4 : 3), int16_t(reals ? 2 : 0)},
                       {"B", 'N', int16_t(reals ? 4 : 3), int16_t(reals ? 2 : 0)},
                       {MsgText(4884), 'N', 1, 0},
                       {MsgText(4885), 'N', 1, 0},
                       {MsgText(4886), 'N', 2, 0}};
  // The field list: a count of the entries and an empty last one.
  std::vector<uint8_t> list(2 + 10 * sizeof(QxxFieldEntry), 0);
  const int16_t count = 10;
  std::memcpy(list.data(), &count, 2);
  for (int i = 0; i < 9; ++i) {
    QxxFieldEntry e{};
    PutPascal(e.name, sizeof e.name, defs[i].name);
    e.type = defs[i].type;
    e.length = defs[i].length;
    e.decimals = defs[i].decimals;
    // The entries follow the two-byte count directly, so they are copied as bytes instead of
    // through a typed pointer that might be misaligned. The tenth stays zero from the vector's
    // construction.
    std::memcpy(list.data() + 2 + size_t(i) * sizeof e, &e, sizeof e);
  }
  // The table library works on file-system paths.
  const ShortStr<255> path(plat::OsPath(table));
  const int32_t slot = Qxxbase_Create(path.b, 0, list.data(), 0);
  if (slot < 0) return -5;

  // Rows in the codes of message 4880 (whole numbers) or 4879 (reals).
  QxxRecord rec{};
  // These codes describe the layout of the data bytes, so they must agree with the order and sizes
  // of the put calls in the loop.
  PutPascal(rec.codes, sizeof rec.codes, MsgText(reals ? 4879 : 4880));
  uint8_t data[64] = {};
  // The record points at this one buffer, which is cleared and refilled for each row. A row takes
  // 34 bytes with reals (2 + 10 + 4 + 12 + 6) and 28 with whole numbers.
  rec.data = data;
  const int16_t tail[2][3] = {{4, 4, 99}, {1, 1, 1}};
  for (int i = 1; i <= 256; ++i) {
    // Row 1 comes from index 0 and row 2 from index 2, so the line at index 1 is not used. From
    // row 2 on, the row number and the index agree.
    const size_t line = i == 1 ? 0 : size_t(i);
    if (line >= lines.size()) break;
    const std::vector<std::string> w = PaletteWords(lines[line]);
    std::memset(data, 0, sizeof data);
    size_t at = 0;
    auto putShort = [&](int16_t v) { std::memcpy(data + at, &v, 2), at += 2; };
    auto putFloat = [&](float v) { std::memcpy(data + at, &v, 4), at += 4; };
    putShort(int16_t(i));
    at += 10;  // the empty name
    putFloat(0.25f);
    for (int k = 0; k < 3; ++k) {
      const double v = k < int(w.size()) ? FieldNumber(w[size_t(k)], 0) : 0;
      if (reals) putFloat(float(v));
      else putShort(int16_t(std::lround(v)));
    }
    for (int16_t v : tail[reals ? 1 : 0]) putShort(v);
    if (Qxxbase_AppendRecord(slot, 0, &rec) != 0) {
      // A table cut short is not left behind to be taken for a whole one.
      Qxxbase_Close(slot, 0);
      plat::DeleteFile(table);
      return -5;
    }
  }
  Qxxbase_Close(slot, 0);
  return 0;
}
