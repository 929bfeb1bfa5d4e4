// The assignment settings shared by the DXF import and export, kept in the
// program's registry key.
#include "exchange/dxfsettings.h"

#include "exchange/textbits.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kernel/base/programkey.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/linetypes.h"
#include "kernel/database/symbols.h"
#include "kernel/database/textfonts.h"
#include "platform/gdi/fontfiles.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/text/stringlist.h"

namespace {
using xtext::Msg;
using xtext::NoBlanks;
using xtext::Trim;
using xtext::Upper;

// A value never stored is told apart from an empty one by this default.
constexpr const char* kMissing = "\x01";





// Copies at most room - 1 bytes and fills the rest with zeros, so the field ends in a zero. With
// room 8, "CONTINUOUS" becomes "CONTINU". The room must be at least 1, since room - 1 would wrap
// round for 0.
void CopyName(char* dst, size_t room, std::string_view s) {
  size_t n = std::min(s.size(), room - 1);
  std::memcpy(dst, s.data(), n);
  std::memset(dst + n, 0, room - n);
}

bool FileThere(const std::string& name) { return !name.empty() && plat::FileExists(name); }

}  // namespace

// ---- Registry values ----------------------------------------------------------------------

std::string DxfRegGet(const std::string& name, const std::string& def) {
  return RegistryUserStrGet(kDwgDxfSubkey, name, def);
}

// A stored empty text counts as found. When the value was never stored, the caller's string stays
// untouched.
bool DxfRegTryGet(const std::string& name, std::string* out) {
  std::string v = RegistryUserStrGet(kDwgDxfSubkey, name, kMissing);
  if (v == kMissing) return false;
  *out = v;
  return true;
}

void DxfRegSet(const std::string& name, const std::string& value) { RegistryUserStrSet(kDwgDxfSubkey, name, value); }

bool DxfRegIsTrue(const std::string& name) { return DxfRegGet(name) == "TRUE"; }

void DxfRegSetBool(const std::string& name, bool on) { DxfRegSet(name, on ? "TRUE" : "FALSE"); }

// Only the exact text "FALSE" turns this off; an empty or unknown text counts as on.
bool DxfKeepOriginalPosition() { return DxfRegGet("DXFIN_Original_Position") != "FALSE"; }

int16_t DxfVersionCode(const std::string& text) {
  if (text == "AutoCad Version 12") return 12;
  if (text == "AutoCad Version 13") return 13;
  if (text == "AutoCad Version 2000") return 2000;
  return 14;
}

std::string DxfVersionText(int16_t code) {
  switch (code) {
    case 12: return "AutoCad Version 12";
    case 13: return "AutoCad Version 13";
    case 2000: return "AutoCad Version 2000";
    default: return "AutoCad Version 14";
  }
}

int16_t DxfOutVersion() {
  std::string v = DxfRegGet("DXFOUT_VERSION", "AutoCad Version 14");
  int16_t code = DxfVersionCode(v);
  // Brings an unknown text in the registry back to one of the four known ones: "AutoCad Version
  // 15" is read as 14 and replaced by "AutoCad Version 14".
  if (v != DxfVersionText(code)) DxfRegSet("DXFOUT_VERSION", DxfVersionText(code));
  return code;
}

// The code is the number of decimals in the sample text, plus 10 with roundHalf: "0.00" gives 2 or
// 12. A text not in the table gives -1.
int16_t DxfKoordExactCode(const std::string& text, bool roundHalf) {
  static const char* const kTexts[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"};
  for (int i = 0; i < 7; ++i)
    if (text == kTexts[i]) return int16_t(roundHalf ? i + 10 : i);
  return -1;
}

int16_t DxfGradExactCode(const std::string& text) {
  static const char* const kTexts[] = {"0", "0.0", "0.00", "0.000"};
  for (int i = 0; i < 4; ++i)
    if (text == kTexts[i]) return int16_t(i);
  return -1;
}

// ---- The assignment file --------------------------------------------------------------------

std::string DxfAssignFilePath() {
  std::string v;
  // Only a value never stored leads to the default file in the folder of path entry 6. A stored
  // empty value is returned as it is, and the readers then take it as no assignment file, because
  // FileThere refuses an empty name.
  if (!DxfRegTryGet("DXFIN_DFG", &v)) {
    ShortStr<255> folder;
    GetPath(6, folder);
    return folder.str() + kDefaultAssignFile;
  }
  return v;
}

bool DxfAssignFileExists() { return FileThere(DxfAssignFilePath()); }

std::string DxfAssignRead(const std::string& section, const std::string& key, const std::string& def) {
  std::string file = DxfAssignFilePath();
  if (!FileThere(file)) return def;
  plat::IniFile ini(file);
  std::string v = ini.ReadString(section, key);
  // An entry with an empty value reads the same as a missing one: both give the default.
  return v.empty() ? def : v;
}

std::vector<TDfgEntry> DxfAssignSection(const std::string& fileName, const std::string& section) {
  std::vector<TDfgEntry> out;
  if (!FileThere(fileName)) return out;
  plat::IniFile ini(fileName);
  plat::StringList lines;
  ini.ReadSectionValues(section, &lines);
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& l = lines[i];
    size_t eq = l.find('=');
    // Splits at the first "=", so "A=B=C" gives key "A" and value "B=C". Lines without "=" or with
    // nothing before it are dropped.
    if (eq == std::string::npos || eq == 0) continue;
    out.push_back({l.substr(0, eq), l.substr(eq + 1)});
  }
  return out;
}

void DxfCopyDefaults(const std::string& fromFile, const std::string& toFile) {
  if (toFile.empty()) return;
  struct Key {
    const char* key;
    std::string def;
  };
  // Each key carries its own fallback, so the target gets all five entries even when the source
  // file is missing or lacks some of them.
  const Key keys[] = {{"LINETYPE", Msg(135)}, {"FONTNAME", "ROMAN"}, {"HATCH PATTERN", "ANSI31"},
                      {"INTERATIVE", "dummy"}, {"RGBFILE", "dummy"}};
  plat::IniFile to(toFile);
  for (const Key& k : keys) {
    std::string v = k.def;
    if (FileThere(fromFile)) {
      plat::IniFile from(fromFile);
      v = from.ReadString("DEFAULTS", k.key, k.def);
    }
    to.WriteString("DEFAULTS", k.key, v);
  }
}

// ---- Colour table -------------------------------------------------------------------------

uint8_t DxfColourTable[255] = {
#define C4(n) n, n + 1, n + 2, n + 3
#define C16(n) C4(n), C4(n + 4), C4(n + 8), C4(n + 12)
    C16(1), C16(17), C16(33), C16(49), C16(65), C16(81), C16(97), C16(113), C16(129), C16(145), C16(161),
    C16(177), C16(193), C16(209), C16(225), C4(241), C4(245), C4(249), 253, 254, 255};
#undef C16
#undef C4

void ColourTableReset() {
  // Colour n lives at index n - 1, and colour 0 has no place in the table.
  for (int n = 1; n <= 255; ++n) DxfColourTable[n - 1] = uint8_t(n);
}

bool LoadColourTable(const std::string& section, const std::string& prefix) {
  // Starting from the identity means that without an assignment file each colour stands for
  // itself. A missing file is no failure, so the result is true as well.
  ColourTableReset();
  std::string file = DxfAssignFilePath();
  if (!FileThere(file)) return true;
  plat::IniFile ini(file);
  // A colour without an entry falls back to its own number. Only the low byte of a stored number
  // is kept, so 300 becomes 44.
  for (int n = 1; n <= 255; ++n)
    DxfColourTable[n - 1] = uint8_t(ini.ReadInteger(section, prefix + std::to_string(n), n) & 0xFF);
  return true;
}

void StoreColourTable(const std::string& fileName) {
  if (fileName.empty()) return;
  plat::IniFile ini(fileName, false);
  for (int n = 1; n <= 255; ++n) {
    std::string key = "A_Color_" + std::to_string(n);
    // Only colours that differ from their own number are stored. The old entry is deleted first,
    // so a colour set back to itself leaves none behind, and LoadColourTable reads the missing key
    // as the number itself.
    ini.DeleteKey("COLOR", key);
    if (DxfColourTable[n - 1] != n) ini.WriteInteger("COLOR", key, DxfColourTable[n - 1]);
  }
  ini.UpdateFile();
}

std::string DxfColourName(int c) {
  std::string s;
  if (c < 16) {
    // Colours 0 to 15 are named by messages 601 to 616. An empty message text ends as "1" below.
    s = Msg(601 + c);
  } else {
    s = std::to_string(c);
  }
  return s.empty() ? "1" : s;
}

// ---- Line types ---------------------------------------------------------------------------

namespace {
std::string LoadedTypeName(int16_t n) {
  ShortStr<8> name;
  LineTypeName8(n, name, 8);
  return Trim(name.view());
}
// Without the kernel globals the count is 0, so the loops over user line types do not run and only
// the four fixed types are left.
int16_t LoadedTypeCount() { return KernelGlobals ? KernelGlobals->LineTypeCount : 0; }
}  // namespace

std::vector<std::string> DrawingLineTypeNames() {
  // The order is that of line type numbers 1 to 4, which is why message 137 comes before 136.
  // LineTypeClass turns a position in this list into a class, so a changed order would change the
  // exported classes.
  std::vector<std::string> out = {Msg(135), Msg(137), Msg(136), Msg(138)};
  for (int16_t n = kLineTypeFirstUser; n < kLineTypeFirstUser + LoadedTypeCount(); ++n)
    out.push_back(Upper(LoadedTypeName(n)));
  return out;
}

std::string DrawingLineTypeName(int16_t n) {
  static const int kMsgOf[] = {135, 137, 136, 138};
  if (n >= 1 && n <= 4) return Msg(kMsgOf[n - 1]);
  return LoadedTypeName(n);
}

// Tries the message texts of the four fixed types first, then their fixed English names, then the
// loaded user types. An unknown name gives 1, the continuous line, so the result can't tell a
// failed search from a real hit on type 1.
int16_t DrawingLineTypeNumber(const std::string& name) {
  static const int kMsgOf[] = {135, 137, 136, 138};
  static const char* const kFixed[] = {"CONTINUOUS", "DOT", "DOTDASH", "DASHED1"};
  for (int i = 0; i < 4; ++i)
    if (name == Msg(kMsgOf[i])) return int16_t(i + 1);
  for (int i = 0; i < 4; ++i)
    if (name == kFixed[i]) return int16_t(i + 1);
  for (int16_t n = kLineTypeFirstUser; n < kLineTypeFirstUser + LoadedTypeCount(); ++n)
    if (Upper(LoadedTypeName(n)) == name) return n;
  return 1;
}

// ---- Export lists -------------------------------------------------------------------------

std::vector<TLineTypeAssign> UsedLineTypes, LineTypeAssigns;
// The Used lists hold what was found in the drawing. The Assigns lists hold the rows taken over by
// StoreExportAssignments, and they are what ExportLineTypeName and ExportFontStyle search.
std::vector<TFontAssign> UsedFonts, FontAssigns;
// Both are filled by FillExportAssignments and read by LineTypeClass, so the filling has to come
// before StoreExportAssignments, which asks for classes too.
std::vector<std::string> ExportSegLineTypeNames, ExportDrawingLineTypeNames;

bool UsedLineTypeKnown(int16_t number) {
  return std::any_of(UsedLineTypes.begin(), UsedLineTypes.end(),
                     [&](const TLineTypeAssign& a) { return a.number == number; });
}

// Adds without looking for duplicates; the caller asks UsedLineTypeKnown first, as
// CollectEntityStyles does.
void AddUsedLineType(int16_t number) {
  TLineTypeAssign a;
  a.number = number;
  UsedLineTypes.push_back(a);
}

bool UsedFontKnown(const std::string& name) {
  std::string u = Upper(name);
  return std::any_of(UsedFonts.begin(), UsedFonts.end(),
                     [&](const TFontAssign& f) { return Upper(f.dwgFont) == u; });
}

// Kind 2 marks a TrueType face and kind 1 a font of the drawing's own. FillExportAssignments turns
// only kind 2 into a font file name.
void AddUsedFont(const std::string& name, int16_t kind) {
  if (name.empty()) return;
  TFontAssign f;
  f.kind = kind;
  f.dwgFont = name.substr(0, 255);
  UsedFonts.push_back(f);
}

// Collecting only adds to the used lists, so entries of an earlier drawing stay until these two
// are called with 1. Any other value clears the assigned list instead.
void FreeLineTypeList(int which) { (which == 1 ? UsedLineTypes : LineTypeAssigns).clear(); }
void FreeFontList(int which) { (which == 1 ? UsedFonts : FontAssigns).clear(); }

void ExportLineTypeName(int16_t number, char* buf, int max, int16_t* cls) {
  // The sign of the number plays no part in the search: -7 finds the assignment of type 7. Without
  // an assignment the answer is "CONTINUOUS" with class 1.
  int16_t n = int16_t(number < 0 ? -number : number);
  std::string name = "CONTINUOUS";
  int16_t c = 1;
  for (const TLineTypeAssign& a : LineTypeAssigns)
    if (a.number == n) {
      name = a.name;
      c = a.cls;
      break;
    }
  // The buffer is zero-filled up to max, so it must really have that many bytes. Either output may
  // be left out by passing null.
  if (buf && max > 0) CopyName(buf, size_t(max), name);
  if (cls) *cls = c;
}

std::string ExportFontStyle(const std::string& font) {
  for (const TFontAssign& f : FontAssigns)
    if (plat::AnsiSameText(f.dwgFont, font)) return f.style;
  return font;
}

// Names from the assignment file's LTYPE_SEG section are asked first and win with class 0.
// Otherwise the class is the 1-based position among the drawing's line types, so the third name
// gives 3. An unknown name gets 1, as the continuous line does.
int16_t LineTypeClass(const std::string& name) {
  for (const std::string& s : ExportSegLineTypeNames)
    if (s == name) return 0;
  for (size_t i = 0; i < ExportDrawingLineTypeNames.size(); ++i)
    if (ExportDrawingLineTypeNames[i] == name) return int16_t(i + 1);
  return 1;
}

void FillExportAssignments(TExportAssignRows& rows, const TExportWriterHooks& hooks) {
  rows = {};
  std::string file = DxfAssignFilePath();
  ExportSegLineTypeNames.clear();
  for (const TDfgEntry& e : DxfAssignSection(file, "LTYPE_SEG")) {
    ExportSegLineTypeNames.push_back(e.key);
    // The name is listed in any case, but the definition goes to the writer only when it is longer
    // than one character.
    if (e.value.size() > 1 && hooks.addLinetype) hooks.addLinetype(e.key, e.value);
  }
  rows.fileLineTypes = ExportSegLineTypeNames;
  ExportDrawingLineTypeNames = DrawingLineTypeNames();

  // The section maps exchange name to drawing name, so the search runs over the values and takes
  // the key. With "HIDDEN=DASHED1", drawing type DASHED1 is exported as HIDDEN. The first match in
  // the file wins, and a type without a match keeps its drawing name.
  std::vector<TDfgEntry> lineMap = DxfAssignSection(file, "LINETYPE");
  for (TLineTypeAssign& a : UsedLineTypes) {
    std::string dwg = DrawingLineTypeName(a.number);
    std::string exch = dwg;
    for (const TDfgEntry& e : lineMap)
      if (e.value.size() >= 2 && plat::AnsiSameText(e.value, dwg)) {
        exch = e.key;
        break;
      }
    rows.lineTypes.emplace_back(dwg, exch);
    // Written back into the UsedLineTypes entry itself, which is why the loop runs by reference.
    // The class can be asked here because both name lists were filled above.
    CopyName(a.name, sizeof a.name, exch);
    a.cls = LineTypeClass(exch);
  }

  // Here the key is the font and the value its style, the reverse of the argument order of
  // addStyleFont.
  std::vector<TDfgEntry> styles = DxfAssignSection(file, "FONT_STYLE");
  for (const TDfgEntry& e : styles)
    if (e.value.size() > 1) {
      rows.fileFonts.push_back(e.key);
      rows.fileStyles.push_back(e.value);
      if (hooks.addStyleFont) hooks.addStyleFont(e.value, e.key);
    }
  std::vector<TDfgEntry> fontMap = DxfAssignSection(file, "FONTS");
  for (const TFontAssign& f : UsedFonts) {
    // The FONTS section is compared by font file, so a TrueType face is first turned into its file
    // name; a drawing font is compared as it is.
    std::string name = f.kind == 2 ? TrueTypeFileOfFace(f.dwgFont) : f.dwgFont;
    std::string exch = name;
    for (const TDfgEntry& e : fontMap)
      if (e.value.size() >= 2 && plat::AnsiSameText(e.value, name)) {
        exch = e.key;
        break;
      }
    std::string style = exch;
    for (const TDfgEntry& e : styles)
      if (e.value.size() >= 2 && plat::AnsiSameText(e.key, exch)) {
        style = e.value;
        break;
      }
    std::string st = Upper(style);
    // A font without a style of its own is its own style, so the extension has to go: "ARIAL.TTF"
    // becomes style "ARIAL".
    size_t dot = st.rfind('.');
    if (dot != std::string::npos) st.resize(dot);
    rows.fonts.push_back({Upper(name), exch, st});
  }
  LoadColourTable("COLOR", "A_Color_");
}

// Takes the edited rows over into LineTypeAssigns and FontAssigns, which the export then searches.
// With an empty file name only these lists change and nothing is written.
void StoreExportAssignments(const std::vector<std::pair<std::string, std::string>>& lineRows,
                            const std::vector<TExportAssignRows::FontRow>& fontRows, const std::string& fileName) {
  std::unique_ptr<plat::IniFile> ini;
  if (!fileName.empty()) ini = std::make_unique<plat::IniFile>(fileName, false);
  auto rewrite = [&](const char* section, auto&& writeRows) {
    std::vector<TDfgEntry> older;
    if (ini) {
      older = DxfAssignSection(fileName, section);
      ini->EraseSection(section);
    }
    writeRows();
    if (ini)
      for (const TDfgEntry& e : older) ini->WriteString(section, e.key, e.value);
  };
  rewrite("LINETYPE", [&] {
    LineTypeAssigns.clear();
    for (const auto& [dwg, exch] : lineRows) {
      if (dwg.empty()) continue;
      TLineTypeAssign a;
      a.number = DrawingLineTypeNumber(dwg);
      CopyName(a.name, sizeof a.name, exch);
      a.cls = LineTypeClass(exch);
      LineTypeAssigns.push_back(a);
      // Stored as exchange name = drawing name, the direction in which FillExportAssignments reads
      // the section back.
      if (ini) ini->WriteString("LINETYPE", exch, dwg);
    }
  });
  rewrite("FONTS", [&] {
    FontAssigns.clear();
    for (const TExportAssignRows::FontRow& r : fontRows) {
      if (r.font.empty()) continue;
      TFontAssign f;
      f.dwgFont = r.font;
      CopyName(f.font, sizeof f.font, r.exchange);
      CopyName(f.style, sizeof f.style, r.style);
      FontAssigns.push_back(f);
      if (ini) ini->WriteString("FONTS", r.exchange, r.font);
    }
  });
  if (ini) ini->UpdateFile();
}

// ---- TrueType faces and font files ---------------------------------------------------------

namespace {
// Kept apart from the pointer, so that a null table can be set on purpose and is not taken for
// "use the machine's fonts".
bool gTableOverridden = false;
const TFontTable* gTable = nullptr;

// The face a value name stands for: the name cut before its first "(" with
// the blank before it; names whose "(" is at position 1 or 2 stay whole.
std::string FaceOfValueName(const std::string& name) {
  size_t p = name.find('(');
  if (p == std::string::npos || p < 2) return name;
  // "Arial (TrueType)" has its bracket at index 6; taking 5 characters drops the blank as well and
  // leaves "Arial".
  return name.substr(0, p - 1);
}

// True when the characters of needle occur in hay in the same order, with gaps allowed: "ARNW" is
// found in "ARIALNARROW". An empty needle is found in any text.
bool InOrder(std::string_view needle, std::string_view hay) {
  size_t at = 0;
  for (char c : needle) {
    size_t f = hay.find(c, at);
    if (f == std::string_view::npos) return false;
    at = f + 1;
  }
  return true;
}

std::string FilePart(const std::string& s) {
  size_t p = s.find_last_of("\\:/");
  return p == std::string::npos ? s : s.substr(p + 1);
}
}  // namespace

const TFontTable* InstalledFontTable() {
  if (gTableOverridden) return gTable;
  // The machine's fonts are read once, at the first call that needs them, so fonts installed later
  // do not show up in this run. An empty list is handed out as null, which the callers take as no
  // table.
  static const TFontTable machine = [] {
    TFontTable t;
    for (auto& [name, data] : plat::InstalledFontFiles()) t.push_back({name, data});
    return t;
  }();
  return machine.empty() ? nullptr : &machine;
}

// Only the pointer is kept, so the table must live until it is replaced or ResetInstalledFontTable
// is called.
void SetInstalledFontTable(const TFontTable* table) {
  gTableOverridden = true;
  gTable = table;
}

void ResetInstalledFontTable() {
  gTableOverridden = false;
  gTable = nullptr;
}

std::string TrueTypeFileOfFace(const std::string& face) {
  const TFontTable* t = InstalledFontTable();
  std::string result = face;
  if (t) {
    result.clear();
    // The exact value name is tried over the whole table first, because the looser search below
    // would accept a longer name that merely stands earlier.
    for (const TFontTableEntry& e : *t)
      if (e.name == face + " (TrueType)") {
        result = Upper(e.data);
        break;
      }
    if (result.empty()) {
      std::string f = NoBlanks(Upper(face));
      for (const TFontTableEntry& e : *t) {
        std::string n = Upper(e.name);
        size_t p = n.find('(');
        std::string key = (p == std::string::npos || p < 2) ? n : NoBlanks(n.substr(0, p));
        // The face's letters only have to occur in order in the value name. "Courier New" becomes
        // "COURIERNEW" and so also hits "Courier New Bold (TrueType)", whose key is
        // "COURIERNEWBOLD". The first hit in table order counts.
        if (key == f || InOrder(f, key)) {
          result = Upper(e.data);
          break;
        }
      }
      if (result.empty()) result = Upper(face);
    }
  }
  if (result.empty()) return Upper(face);
  // The table may give a full path; only the file name goes to the caller.
  return FilePart(result);
}

std::string TrueTypeFaceOfFile(const std::string& file) {
  std::string f = file.empty() ? "Roman" : file;
  std::string result = f;
  if (const TFontTable* t = InstalledFontTable()) {
    std::string uf = Upper(f);
    // The loop does not stop at a hit, so the last entry for the file wins. Faces come back in
    // upper case, while a file without an entry is returned as it was given.
    for (const TFontTableEntry& e : *t) {
      if (Upper(e.data) != uf) continue;
      std::string n = Upper(e.name);
      size_t p = n.find('(');
      if (p == std::string::npos || p < 2) continue;
      result = n.substr(0, p - 1);
    }
  }
  // A Windows face name has room for 31 characters and its closing zero. These four longer names
  // are replaced by their short forms; other long names are returned uncut.
  if (result.size() >= 33) {
    static const char* const kLong[][2] = {
        {"SWISS 721 BOLD CONDENSED OUTLINE BT", "Swis721 BdCnOul BT"},
        {"SWISS 721 BOLD CONDENSED ITALIC BT", "Swis721 BdCn BT"},
        {"SWISS 721 BLACK CONDENSED ITALIC BT", "Swis721 BlkCn BT"},
        {"SWISS 721 LIGHT CONDENSED ITALIC BT", "Swis721 LtCn BT"}};
    for (const auto& l : kLong)
      if (result == l[0]) return l[1];
  }
  return result;
}

// An equal name, blanks and case ignored, wins at once. Otherwise an entry must share the first
// letter and have its letters in order within the name, and the longest such entry wins: for
// "Arial Narrow Bold", "Arial Narrow" (11 letters) beats "Arial" (5). With equal lengths the later
// entry stays. No match gives -1.
int BestFontMatch(const std::string& name, const std::vector<std::string>& list) {
  std::string n = NoBlanks(Upper(name));
  int best = -1;
  size_t score = 0;
  for (int i = int(list.size()) - 1; i >= 0; --i) {
    std::string it = NoBlanks(Upper(list[size_t(i)]));
    if (it == n) return i;
    if (it.empty() || n.empty() || it[0] != n[0] || !InOrder(it, n)) continue;
    if (best < 0 || it.size() > score) {
      best = i;
      score = it.size();
    }
  }
  return best;
}

std::vector<std::string> InstalledFontFaces() {
  std::vector<std::string> out;
  if (const TFontTable* t = InstalledFontTable())
    for (const TFontTableEntry& e : *t) {
      std::string f = FaceOfValueName(e.name);
      // Value names that differ only in the part after the bracket give the same face, which is
      // listed once, at its first place.
      if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    }
  return out;
}

// ---- Styles in use ------------------------------------------------------------------------

namespace {
// The TrueType face of an entity's font text ("T" + face), or empty.
std::string FaceOf(const std::string& fontText) { return fontText.size() >= 2 ? fontText.substr(1) : std::string(); }
}  // namespace

void CollectEntityStyles(const TEntRec& e) {
  const int16_t lt = e.linetype;
  if (!UsedLineTypeKnown(lt)) AddUsedLineType(lt);
  auto add = [](const std::string& name, int16_t kind) {
    if (!name.empty() && !UsedFontKnown(name)) AddUsedFont(name, kind);
  };
  switch (e.kind) {
    case VXEntTxt:
    case VXEntDim:
    case VXEntWallDim: {
      const bool tt = e.kind == VXEntTxt ? e.text.WinFontNum != 0 : e.kind == VXEntDim ? e.dim.WinFont != 0 : e.wdim.WinFont != 0;
      std::string text;
      // The face name is kept in an attribute of the entity. When that can't be read, the font
      // stored in the record itself is used, so the entity still adds a font.
      if (tt && TextFontAttrGetText(e, text)) {
        add(FaceOf(text), 2);
      } else {
        const unsigned char* f = e.kind == VXEntTxt ? e.text.font : e.kind == VXEntDim ? e.dim.dmfont : e.wdim.Font;
        add(Trim(StrView(f)), 1);
      }
      break;
    }
    case VXEntPln:
      // A polyline can carry up to four room texts, numbered 1 to 4. A gap does not end the
      // search, and each text takes its TrueType face from the attribute with the same number or,
      // without one, its own record font.
      for (int n = 1; n <= 4; ++n) {
        TAtrRec room, font;
        if (!AtrFind(e.firstAtr, ShortStr<12>("@RoomText" + std::to_string(n)), room)) continue;
        if (AtrFind(e.firstAtr, ShortStr<12>("WFFontName" + std::to_string(n)), font))
          add(FaceOf(StrStd(font.s.str)), 2);
        else
          add(Trim(StrView(room.s.font)), 1);
      }
      break;
    default: break;
  }
}

void CollectUsedStyles() {
  TPageFile* f = CurDwgFile();
  if (!f) return;
  TSymRec s;
  TEntRec e;
  for (TLglAddr a = SymFirst(); !IsNil(a) && SymGet(s, a); a = s.next) {
    // Symbols that are not referenced are passed over unless refFlag is set, so their fonts and
    // line types do not reach the export rows.
    if (s.refCount <= 0 && !s.refFlag) continue;
    for (TLglAddr x = s.firstEnt; !IsNil(x) && EntGet(e, x); x = e.next) CollectEntityStyles(e);
  }
  TLyrRec l;
  for (TLglAddr a = Dwg()->firstLayer; !IsNil(a) && GetLyr(a, l); a = l.next)
    for (TLglAddr x = l.firstEnt; !IsNil(x) && EntGet(e, x); x = e.next) CollectEntityStyles(e);
}

void PrepareExportRows(TExportAssignRows& rows, const TExportWriterHooks& hooks) {
  // Has to come first: the rows are built from the used lists alone.
  CollectUsedStyles();
  FillExportAssignments(rows, hooks);
}
