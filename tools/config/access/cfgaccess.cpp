// Station configuration access and installation lookup (see cfgaccess.h).
#include "tools/config/access/cfgaccess.h"

#include <algorithm>

#include "kernel/base/instance.h"
#include "platform/sys/files.h"
#include "platform/sys/instance.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"

namespace cfgaccess {

namespace {

// Finds the station's installation, reads and rewrites its "KEY=value" file and turns the path
// values in it into folders. Everything works on this one state: LoadInstallationInfo fills the
// installation folder, without which ReadCfgKey refuses to read, and LoadFolderSwitches then fills
// the network and project folders that path values may refer to. ReadCfgKey reads the file anew at
// each call, while the CfgList functions work on lines held in memory. WritePathEntries changes
// only those lines, so CfgListSave must follow before ReadCfgKey sees the new values.
TCfgState gState;

std::string Cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

std::string TrimRight(std::string s) {
  s.resize(plat::TrimTextRightOf(s, " ").size());
  return s;
}
std::string TrimLeft(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

bool EndsWithSeparator(const std::string& s) { return !s.empty() && (s.back() == '\\' || s.back() == '/'); }

// The lines of a text file, each cut after n characters; false when it
// cannot be read.
bool ReadLines(const std::string& file, size_t n, std::vector<std::string>& out) {
  plat::StringList list;
  if (!list.LoadFromFile(file)) return false;
  out.clear();
  for (const std::string& l : list.Lines()) out.push_back(Cut(l, n));
  return true;
}

// Removes a leading folder (compared ignoring case); true when it was there.
bool StripLeading(std::string& text, const std::string& folder) {
  // An empty folder would match every text, and RelativizePathValue would then put a marker before
  // a path that has no such base.
  if (folder.empty() || !StartsWithNoCase(text, folder)) return false;
  text.erase(0, folder.size());
  return true;
}

}  // namespace

// ---- Small text helpers ---------------------------------------------------------

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return plat::AnsiUpper(text.substr(0, prefix.size())) == plat::AnsiUpper(prefix);
}

std::string RemoveQuotes(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '"') out += c;
  return out;
}

// An empty text stays empty, so a missing folder does not turn into the root "\".
std::string IncludeBackslash(const std::string& text) {
  if (text.empty() || EndsWithSeparator(text)) return text;
  return text + "\\";
}

std::string UpperCaseStr(const std::string& text) { return plat::AnsiUpper(text); }

bool HasDriveLetter(const std::string& text) { return text.size() >= 2 && text[1] == ':'; }

// A single leading backslash does not count as absolute: "C:DATA", "/data" and "\\server" do,
// "\DATA" is still placed under the installation folder.
bool IsAbsoluteFolder(const std::string& text) {
  return HasDriveLetter(text) || (!text.empty() && text[0] == '/') ||
         (text.size() >= 2 && text[0] == '\\' && text[1] == '\\');
}

std::string UnderInstallFolder(const std::string& text) {
  // A lone separator stands for the installation folder itself.
  if (text == "\\" || text == "/") return gState.installFolder;
  // The folders of a user's own station are where the drawing program keeps
  // them (the drawings in the user's drawing folder, the shipped data where
  // it ships).
  return IsAbsoluteFolder(text) ? text : plat::StationPath(gState.installFolder, text);
}

// Without a dot the limit is 8 characters, with one it is 12 for the whole text (8 + dot + 3).
// Blanks, separators and accented letters are refused.
bool IsDosFileName(const std::string& text) {
  const bool hasExt = text.find('.') != std::string::npos;
  if (!hasExt && text.size() > 8) return false;
  if (hasExt && text.size() > 12) return false;
  for (unsigned char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == '$';
    if (!ok) return false;
  }
  return true;
}

// ---- State ------------------------------------------------------------------------------

TCfgState& Cfg() { return gState; }
// Replaces the contents, not the object: references from Cfg() stay good, but pointers to lines or
// path entries do not.
void CfgReset() { gState = TCfgState{}; }
// The name is appended directly, so the installation folder must end with a separator;
// LoadInstallationInfo sees to that.
std::string StationFile() { return gState.installFolder + "VOXT.CFG"; }
std::string StationBackupFile() { return gState.installFolder + "VOXTSAVE.CFG"; }

// ---- Keys ----------------------------------------------------------------------------------

int ReadKeyOfFile(const std::string& file, const std::string& key, std::string& value) {
  // Cleared before anything can fail: callers such as LoadFolderSwitches ignore the result and
  // rely on an empty value for an absent key.
  value.clear();
  const std::string want = UpperCaseStr(key);
  std::vector<std::string> lines;
  if (!ReadLines(file, 120, lines)) return kKeyNoFile;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '!') continue;
    if (StartsWithNoCase(line, "[EOF]") || StartsWithNoCase(line, "[ROOT]")) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Blanks before "=" do not count and neither does case, so "DoNet  =TRUE" answers to "DONET".
    // The first matching line wins.
    if (UpperCaseStr(TrimRight(Cut(line.substr(0, eq), 80))) != want) continue;
    // The quotes go last, so they count towards the 80 characters, and blanks just inside them
    // survive the trimming.
    value = RemoveQuotes(TrimRight(Cut(TrimLeft(line.substr(eq + 1)), 80)));
    return kKeyFound;
  }
  return kKeyMissing;
}

int ReadCfgKey(const std::string& key, std::string& value) {
  value.clear();
  // Without this check StationFile would name a file in the current folder.
  if (gState.installFolder.empty()) return kKeyNoInstall;
  return ReadKeyOfFile(StationFile(), key, value);
}

namespace {

// The common part of GetCfgPathKey and ResolvePathKey; missing gives the
// empty text when the key is absent.
std::string ResolveValue(const std::string& name, bool netOn, bool prjOn) {
  std::string value;
  // An absent key gives the empty text, a key with an empty value the installation folder.
  // GetPathByName depends on the difference to know when to fall back on its entry.
  if (ReadCfgKey("PATH" + name, value) != kKeyFound) return {};
  if (value.empty()) return gState.installFolder;
  std::string prefix;
  if (!value.empty() && value[0] == '^' && netOn) {
    prefix = gState.networkFolder;
    value.erase(0, 1);
  }
  // Tested after "^" has been removed, so "^~PLANS" with both switches on ends with the project
  // folder as its prefix, replacing the network folder. LoadFolderSwitches has already put the
  // network folder into the project folder where PATHPROJECT begins with "^".
  if (!value.empty() && value[0] == '~' && prjOn) {
    prefix = gState.projectFolder;
    value.erase(0, 1);
  }
  return IncludeBackslash(UnderInstallFolder(prefix + value));
}

}  // namespace

std::string GetCfgPathKey(const std::string& name) {
  const std::string n = UpperCaseStr(name);
  // This name is answered from the state and not from the file; CfgListSave leaves its key out for
  // the same reason.
  if (n == "VELMAR") return gState.installFolder;
  return ResolveValue(n, true, true);
}

std::string ResolvePathKey(const std::string& name, const std::string& netSwitch,
                           const std::string& prjSwitch) {
  const std::string n = UpperCaseStr(name);
  if (n == "VELMAR") return gState.installFolder;
  // A switch counts only when it is exactly TRUE, in any case; otherwise the marker is not
  // replaced by its folder.
  return ResolveValue(n, UpperCaseStr(netSwitch) == "TRUE", UpperCaseStr(prjSwitch) == "TRUE");
}

// The network part must come first, because the project folder may build on it. With PATHNET
// "N:\NET", PATHPROJECT "^PROJ" and the current project "HOUSE", the network folder becomes
// "N:\NET\", the project folder first "^PROJ\HOUSE\" and then "N:\NET\PROJ\HOUSE\".
void LoadFolderSwitches() {
  std::string v;
  gState.networkFolder.clear();
  ReadCfgKey("DoNet", v);
  v = RemoveQuotes(v);
  if (StartsWithNoCase(v, "TRUE")) {
    std::string net;
    ReadCfgKey("PATHNET", net);
    gState.networkFolder = IncludeBackslash(RemoveQuotes(net));
  }
  // The switch is kept as text, since GetPathByName passes it on to ResolvePathKey.
  gState.networkSwitch = Cut(v, 10);
  gState.projectFolder.clear();
  gState.currentProject.clear();
  ReadCfgKey("DoProject", v);
  if (StartsWithNoCase(v, "TRUE")) {
    ReadCfgKey("CURRENTPROJECT", gState.currentProject);
    std::string prj;
    ReadCfgKey("PATHPROJECT", prj);
    std::string folder = IncludeBackslash(prj) + gState.currentProject + "\\";
    if (!folder.empty() && folder[0] == '^') folder = gState.networkFolder + folder.substr(1);
    gState.projectFolder = folder;
  }
  gState.projectSwitch = Cut(v, 10);
}

// ---- Line list ----------------------------------------------------------------------------------

int CfgListLoad(const std::string& file) {
  // The old list goes before the file is read, so a failed load leaves an empty list.
  gState.lines.clear();
  std::vector<std::string> lines;
  if (!ReadLines(file, 120, lines)) return kKeyNoFile;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    // Comments of the ini form (";") are kept as "!" comments are.
    if (line[0] == '!' || line[0] == ';' || line.rfind("[EOF]", 0) == 0 || line.rfind("[ROOT]", 0) == 0) {
      // The section markers are not stored, because CfgListSave writes its own.
      if (StartsWithNoCase(line, "[EOF]") || StartsWithNoCase(line, "[ROOT]")) continue;
      // Comments are kept whole (as far as a line is read), so a rewrite
      // does not shorten them.
      gState.lines.push_back({line, {}});
      continue;
    }
    const size_t eq = line.find('=');
    // Lines without "=" that are not comments are dropped, as empty lines are, and so disappear
    // from the file at the next save.
    if (eq == std::string::npos) continue;
    // Quotes stay in the value here, unlike in ReadKeyOfFile, so a save writes them back as they
    // were.
    gState.lines.push_back(
        {Cut(TrimRight(line.substr(0, eq)), 50), Cut(TrimRight(TrimLeft(line.substr(eq + 1))), 80)});
  }
  return 0;
}

// A miss returns the last line, not null; null comes only from an empty list. Callers must
// therefore look at found before they change the line, and use the pointer before lines are added.
TCfgLine* CfgListFind(const std::string& key, bool* found) {
  *found = false;
  if (gState.lines.empty()) return nullptr;
  const std::string want = UpperCaseStr(key);
  for (TCfgLine& l : gState.lines)
    if (UpperCaseStr(l.name) == want) {
      *found = true;
      return &l;
    }
  return &gState.lines.back();
}

int CfgListSet(const std::string& key, const std::string& value) {
  bool found = false;
  TCfgLine* l = CfgListFind(key, &found);
  if (found) {
    l->value = Cut(value, 255);
    return 0;
  }
  gState.lines.push_back({Cut(key, 50), Cut(value, 255)});
  // The line was added: this result tells that the key was new, not that setting it failed.
  return kKeyMissing;
}

int CfgListSave(const std::string& file) {
  plat::StringList out;
  out.Add("!");
  out.Add("[ROOT]");
  for (size_t i = 0; i < gState.lines.size(); ++i) {
    const TCfgLine& l = gState.lines[i];
    // This is the "!" that the previous save put at the top; without the skip each load and save
    // would add another.
    if (i == 0 && l.name == "!") continue;
    if (l.name == "PATHVELMAR") continue;
    // A comment is stored whole in the name with an empty value, so it is written without the "="
    // that would otherwise be appended.
    const bool marker = !l.name.empty() && (l.name[0] == '!' || l.name[0] == ';');
    if (marker || StartsWithNoCase(l.name, "[EOF]") || StartsWithNoCase(l.name, "[ROOT]"))
      out.Add(l.name);
    else
      out.Add(l.name + "=" + l.value);
  }
  out.Add("[EOF]");
  return out.SaveToFile(file) ? 0 : kKeyNoFile;
}

// ---- Path entries ----------------------------------------------------------------------------------

TPathEntry* FindPathEntry(const std::string& name) {
  // Names are compared exactly, case included, unlike the keys of the station file.
  for (TPathEntry& e : gState.paths)
    if (e.name == name) return &e;
  return nullptr;
}

std::string PathEntryFolder(const TPathEntry& e) {
  std::string r = e.value;
  // These three are the bases other paths build on, so their values are taken as they stand and
  // not placed under another folder.
  if (e.name != "VELMAR" && e.name != "PROJECT" && e.name != "NET") {
    if (e.projectRelative) r = gState.projectFolder + r;
    if (e.netRelative) r = gState.networkFolder + r;
    r = UnderInstallFolder(r);
  }
  return IncludeBackslash(r);
}

std::string GetPathByName(const std::string& name) {
  const TPathEntry* e = FindPathEntry(name);
  if (!e) return gState.installFolder;
  // The station file's value wins over the entry in memory, so a change to an entry shows here
  // only once it is saved. The entry itself serves when the file has no such key.
  std::string r = ResolvePathKey(name, gState.networkSwitch, gState.projectSwitch);
  return r.empty() ? PathEntryFolder(*e) : r;
}

void SetPathCaption(const std::string& name, const std::string& caption) {
  if (TPathEntry* e = FindPathEntry(name)) e->caption = Cut(caption, 60);
}

// Unlike PathEntryFolder it makes no exception for the base folders and adds no closing backslash.
std::string PathEntryDisplayPath(const TPathEntry& e) {
  std::string r = e.value;
  if (e.projectRelative) r = gState.projectFolder + r;
  if (e.netRelative) r = gState.networkFolder + r;
  return UnderInstallFolder(r);
}

// The form of the value now in the station file decides the form of the new one. If it is "~OLD",
// DoProject is TRUE, the project folder "C:\V\PRJ\" and the current project "HOUSE", then
// "C:\V\PRJ\HOUSE\PLANS\" becomes "~PLANS\". A text outside the base keeps its full path.
std::string RelativizePathValue(const TPathEntry& e, const std::string& text) {
  std::string current, cur, doNet, doPrj;
  ReadCfgKey("PATH" + e.name, current);
  const std::string net = GetCfgPathKey("NET");
  const std::string project = GetCfgPathKey("PROJECT");
  ReadCfgKey("CURRENTPROJECT", cur);
  ReadCfgKey("DONET", doNet);
  ReadCfgKey("DOPROJECT", doPrj);
  const std::string projectBase = project + cur + "\\";
  std::string r = text;
  if (HasDriveLetter(current)) {
    StripLeading(r, gState.installFolder);
  } else if (!current.empty() && current[0] == '~') {
    // Stripping works on a copy, so the marker is added only when the base was really there.
    std::string rest = r;
    if (StripLeading(rest, UpperCaseStr(doPrj) == "TRUE" ? projectBase : gState.installFolder)) r = "~" + rest;
  } else if (!current.empty() && current[0] == '^') {
    std::string rest = r;
    if (StripLeading(rest, UpperCaseStr(doNet) == "TRUE" ? net : gState.installFolder)) r = "^" + rest;
  } else {
    StripLeading(r, gState.installFolder);
  }
  return IncludeBackslash(r);
}

bool ParsePathLine(const std::string& line, TPathEntry& e) {
  if (!StartsWithNoCase(line, "Path")) return false;
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  // The prefix test guarantees that "=" stands at position 4 or later, so the length cannot go
  // below zero.
  std::string name = TrimLeft(line.substr(4, eq - 4));
  name = name.substr(0, name.find(' '));
  e = TPathEntry{};
  e.name = Cut(name, 80);
  std::string value = RemoveQuotes(line.substr(eq + 1));
  value = TrimLeft(value);
  if (!value.empty() && value[0] == '~') {
    value.erase(0, 1);
    e.projectRelative = true;
  } else if (value.size() >= 2 && value[0] == '^' && value[1] == '~') {
    // Only the "~" goes; the "^" must stay for the test below. "^~PLANS" thus sets both flags and
    // leaves "PLANS".
    value.erase(1, 1);
    e.projectRelative = true;
  }
  if (value.find('^') != std::string::npos) {
    value.erase(std::remove(value.begin(), value.end(), '^'), value.end());
    e.netRelative = true;
  }
  e.value = Cut(TrimRight(value), 80);
  e.caption = Cut(e.name, 60);
  e.savedValue = e.value;
  return true;
}

void WritePathEntries() {
  for (const TPathEntry& e : gState.paths) {
    std::string text = e.value;
    const bool absolute = HasDriveLetter(text);
    if (e.projectRelative && !absolute) text = "~" + text;
    if (e.netRelative && !absolute) {
      text = "^" + text;
      // LoadFolderSwitches fills the network folder only when this switch is TRUE, so a network
      // path has to turn it on.
      CfgListSet("DoNet", "TRUE");
    }
    // The closing backslash must be there before the comparison: the bases end with one, and
    // "C:\V" would not match "C:\V\".
    text = IncludeBackslash(text);
    text = RelativizePathValue(e, text);
    CfgListSet("PATH" + e.name, "\"" + UpperCaseStr(text) + "\"");
  }
}

// ---- Installation lookup ------------------------------------------------------------------------------

void LoadInstallationInfo(const std::string& programFolder) {
  // Results of an earlier lookup are cleared first, so an early return leaves none behind. The
  // network and project folders go too, so LoadFolderSwitches has to run after this.
  gState.installFolder.clear();
  gState.stationName.clear();
  gState.networkFolder.clear();
  gState.projectFolder.clear();
  gState.registryKey.clear();
  gState.lookupCode = 0;
  const std::string folder = programFolder.empty() ? plat::DefaultStationFolder() : IncludeBackslash(programFolder);
  const std::string file = folder + "regpath.cfg";
  if (!plat::FileExists(file)) {
    gState.lookupCode = 1;
    return;
  }
  plat::IniFile ini(file);
  // Company and product have defaults, version and variant must be given. Together they form the
  // key as company\product\version\variant.
  std::string key = ini.ReadString("REGPATH", "Company", "Tessaron") + "\\" +
                    ini.ReadString("REGPATH", "Product", "VELMAR") + "\\";
  const std::string version = ini.ReadString("REGPATH", "Version");
  if (version.empty()) {
    gState.lookupCode = 2;
    return;
  }
  key += version + "\\";
  const std::string variant = ini.ReadString("REGPATH", "Variant");
  if (variant.empty()) {
    gState.lookupCode = 3;
    return;
  }
  key += variant;
  // Set before the registry is opened: after codes 4 to 6 WriteStationName still has a key to
  // write to, after codes 1 to 3 it has none and refuses.
  gState.registryKey = "SOFTWARE\\" + key;
  // Without the program's entry (a program that never ran yet, a copy
  // started from the build folder) the companion takes the drawing program
  // beside it: its own folder, when the station file lies there.
  const bool besideUs = plat::FileExists(folder + "voxt.cfg");
  // The written rule holds the installation folder in at most 80
  // characters. A longer folder cut there names another folder (the
  // station file was then "not found" in a folder that exists whole), so
  // the folder is kept whole; it is only read to find the station's files.
  TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
  if (!reg.OpenKey(gState.registryKey, false)) {
    if (besideUs) gState.installFolder = folder;
    else gState.lookupCode = 4;
    return;
  }
  if (plat::Station().perUser) {
    // Installed, the station is the user's own, whatever the entry names (a
    // built copy run by the same user writes its build folder there).
    gState.installFolder = folder;
  } else if (reg.ValueExists("Path")) {
    gState.installFolder = reg.ReadString("Path");
    if (gState.installFolder.empty()) gState.lookupCode = 5;
  } else if (besideUs) {
    gState.installFolder = folder;
  } else {
    gState.lookupCode = 4;
  }
  // A missing station name is no error, only an empty one is. Its code replaces a 4 or 5 set
  // above.
  if (reg.ValueExists("STATION")) {
    gState.stationName = Cut(reg.ReadString("STATION"), 8);
    if (gState.stationName.empty()) gState.lookupCode = 6;
  }
  reg.CloseKey();
  // A folder from the registry may lack the closing separator that StationFile needs.
  gState.installFolder = IncludeBackslash(gState.installFolder);
}

std::string RegPathErrorText(int code) {
  // The codes are those LoadInstallationInfo sets; one without a text here would show a box with
  // the closing sentence only.
  switch (code) {
    // The texts are Czech (the lookup's own were German); ANSI like every box text.
    case 1: return plat::Utf8ToAnsi("Soubor REGPATH.CFG nebyl nalezen.");
    case 2: return plat::Utf8ToAnsi("V souboru REGPATH.CFG chybí VERSION.");
    case 3: return plat::Utf8ToAnsi("V souboru REGPATH.CFG chybí VARIANT.");
    case 4: return plat::Utf8ToAnsi("V registru chybí záznam programu VELMAR a vedle programu není soubor voxt.cfg.");
    case 5: return plat::Utf8ToAnsi("V registru chybí cesta k programu VELMAR (hodnota Path).");
    case 6: return plat::Utf8ToAnsi("V registru chybí jméno stanice (hodnota STATION).");
    default: return {};
  }
}

// True means that a message was shown; ending the program is left to the caller.
bool ReportRegPathError() {
  if (gState.lookupCode == 0) return false;
  // The literal is split because the "e" after \xE8 would be read as another digit of the
  // hexadecimal escape.
  plat::MessageBox(RegPathErrorText(gState.lookupCode) + "\r" + "Program bude ukon\xE8" "en.", "",
                   plat::MB_OK | plat::MB_ICONERROR);
  return true;
}

bool IsDrawingProgramRunning(const std::string& guardFolder) {
  // The drawing program holds its single-instance guard for its whole run:
  // taking it for a moment tells whether it is free.
  {
    plat::InstanceGuard probe;
    bool running = false;
    // A guard that could not be taken for some other reason does not count as running; the drawing
    // folder decides then.
    if (!probe.Acquire(kInstanceGuardName, &running, guardFolder) && running) return true;
  }
  // A drawing open in the drawing folder is held through its in-use marker
  // and its locked file, both held open by the process that has it.
  const std::string folder = GetCfgPathKey("DRAWING");
  // With no folder the patterns would search the current one.
  if (folder.empty()) return false;
  bool held = false;
  for (const char* pattern : {"*.vxu", "*.vxl"}) {
    plat::SearchRec rec;
    for (uint32_t r = plat::FindFirst(folder + pattern, plat::kAttrHidden, &rec); r == 0 && !held;
         r = plat::FindNext(&rec))
      held = plat::FileHeldOpen(folder + rec.name);
    // The search is closed before the result is looked at, so leaving early does not keep it open.
    plat::FindClose(&rec);
    if (held) return true;
  }
  return false;
}

std::string HelpFileName() { return GetCfgPathKey("LANGUAGE") + "KONFIG"; }

bool WriteStationName(const std::string& name) {
  if (gState.registryKey.empty()) return false;
  TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
  // The key is made when the program beside us has not written it yet.
  if (!reg.OpenKey(gState.registryKey, true) || reg.CurrentKeyReadOnly()) return false;
  if (!reg.WriteString("STATION", Cut(name, 8))) return false;
  // The state follows only after the registry took the name, so both hold the same 8 characters at
  // most.
  gState.stationName = Cut(name, 8);
  return true;
}

}  // namespace cfgaccess
