// Path tables, program folders, the main ini file and the configuration file.
#include "kernel/base/paths.h"

#include <new>

#include "kernel/base/globals.h"
#include "kernel/base/strings.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/inifile.h"
#include "platform/text/codepage.h"

namespace {

// Turns short folder entries into full paths and reads and writes the two ini-format files beside
// the program. CfgPathsInit must run first, since the file names and the base for relative paths
// come from it, and PathTablesAlloc must run before entries can be stored. GetPath and its
// variants pick an entry, expand its prefixes with ExpandPrefixes and root the result with
// UnderProgramFolder; SetPath goes the other way and puts prefixes back. Configuration values pass
// through ReadStripped, then are converted by type, and the Cfg accessors open the file anew for
// each call.
std::string gProgramFolder;
std::string gMainIni;
std::string gConfigFile;
std::string gConfigBackup;

std::unique_ptr<TPathTable> gConfigured;
std::unique_ptr<TPathTable> gOverride;

const std::string kRoot = "ROOT";

bool IsSep(char c) { return c == '\\' || c == '/'; }

bool EndsWithSep(std::string_view s) { return !s.empty() && IsSep(s.back()); }

// Empty stays empty, because an empty table entry means that nothing is set; "C:\DWG" becomes
// "C:\DWG\".
std::string WithSep(std::string_view s) {
  std::string r(s);
  if (!r.empty() && !EndsWithSep(r)) r += '\\';
  return r;
}

bool DoNet() { return KernelGlobals && KernelGlobals->DoNet; }
bool DoProject() { return KernelGlobals && KernelGlobals->DoProject; }
std::string ProjectName() { return KernelGlobals ? KernelGlobals->CurrentProject.str() : std::string(); }

bool ValidEntry(int n) { return n >= 0 && n < kPathEntries; }

std::string_view Configured(int n) {
  if (!gConfigured || !ValidEntry(n)) return {};
  return gConfigured->entry[n].view();
}

std::string_view Override(int n) {
  if (!gOverride || !ValidEntry(n)) return {};
  return gOverride->entry[n].view();
}

enum class Tilde { Expand, Drop };

// Steps shared by every path builder: a leading "^" gives the network root
// while DONET is on; a "~" (after it, or first) gives the projects root, the
// current project name and "\" while DOPROJECT is on. Either prefix is
// passed over when its switch is off.
std::string ExpandPrefixes(std::string_view e, Tilde tilde) {
  // With DOPROJECT on, projects root "P:\" and project "K1", the entry "~DWG\" gives "P:\K1\DWG\";
  // with it off, or with Tilde::Drop, it gives "DWG\", still relative. The "^" is looked for
  // first, so "^~" has both expanded while in "~^" the "^" stays as plain text.
  std::string r;
  size_t i = 0;
  if (i < e.size() && e[i] == '^') {
    if (DoNet()) r += Configured(kPathNet);
    ++i;
  }
  if (i < e.size() && e[i] == '~') {
    if (tilde == Tilde::Expand && DoProject()) {
      r += Configured(kPathProject);
      r += ProjectName();
      r += '\\';
    }
    ++i;
  }
  r += e.substr(i);
  return r;
}

// "\" alone is the program folder; a result without a drive (second
// character ":"), without a leading "/" and, when uncRooted, without "\" as
// second character is put under the program folder.
std::string UnderProgramFolder(std::string r, bool uncRooted) {
  // This has to come before the rooted test, which would take "\" for a relative folder and leave
  // "/" as the root of the file system.
  if (r == "\\" || r == "/") return gProgramFolder;
  // "C:\DWG\" and "/dwg/" count as rooted, but "DWG\", "\DWG\" and an empty text do not and go
  // through StationPath.
  const bool rooted = (!r.empty() && r[0] == '/') || (r.size() >= 2 && r[1] == ':') ||
                      (uncRooted && r.size() >= 2 && r[1] == '\\');
  // A relative folder of the station: a per-user station keeps its drawings
  // and scratch files in the user's folders and reads what it does not
  // have of its own where it ships (the platform's one mapping).
  if (!rooted) r = plat::StationPath(gProgramFolder, r);
  return r;
}

// The capacity is fixed at 255, so every PStr handed to the path getters must have room for that
// many characters.
void Put(PStr dst, std::string_view s) { StrFromView(dst, 255, s); }

// Paths are platform texts (ANSI).
std::string Upper(std::string_view s) { return plat::AnsiUpper(s); }

// The trial open lets the accessors report 3 for a file that cannot be opened, apart from 1 for a
// missing key. The handle is closed again before the ini object is created.
bool ConfigReadable() {
  const plat::FileHandle h = plat::CreateFile(gConfigFile, plat::kAccessRead,
                                              plat::kShareReadWrite,
                                              plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return false;
  plat::CloseHandle(h);
  return true;
}

// The stripped value's number part: up to the first character that is not
// a digit, a sign, a point or an exponent letter.
Str255 NumberPart(std::string_view v) {
  // "12 mm" gives "12" and "1.5E2;" gives "1.5E2". A text that starts with another character gives
  // an empty string, which is left to the number conversion to judge.
  size_t n = 0;
  while (n < v.size()) {
    const char c = v[n];
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e'))
      break;
    ++n;
  }
  return Str255(v.substr(0, n));
}

// 0 with the stripped value, 1 missing or empty, 2 not usable.
int ReadStripped(plat::IniFile& ini, std::string_view key, std::string& v) {
  v.clear();
  const std::string raw = ini.ReadString(kRoot, std::string(key));
  if (raw.empty()) return 1;
  if (!CfgStripValue(raw, v)) {
    v.clear();
    return 2;
  }
  return 0;
}

}  // namespace

// ---- Program folder and file names -----------------------------------------------

void CfgPathsInit(std::string_view homeDir) {
  gProgramFolder = std::string(homeDir);
  if (!gProgramFolder.empty() && !EndsWithSep(gProgramFolder)) {
    // Keep the folder's own separator style.
    gProgramFolder += gProgramFolder.find('/') != std::string::npos ? '/' : '\\';
  }
  // The names are fixed at this point, so a change of program folder has to go through
  // CfgPathsInit again.
  gMainIni = gProgramFolder + "Velmar32.ini";
  gConfigFile = gProgramFolder + "voxt.cfg";
  gConfigBackup = gProgramFolder + "voxt.bak";
}

void CfgPathsReset() {
  gProgramFolder.clear();
  gMainIni.clear();
  gConfigFile.clear();
  gConfigBackup.clear();
}

const std::string& ProgramFolder() { return gProgramFolder; }
const std::string& MainIniFileName() { return gMainIni; }
const std::string& ConfigFileName() { return gConfigFile; }
const std::string& ConfigBackupName() { return gConfigBackup; }

// ---- Path tables ------------------------------------------------------------------

bool PathTablesAlloc() {
  PathTablesFree();
  gConfigured.reset(new (std::nothrow) TPathTable{});
  gOverride.reset(new (std::nothrow) TPathTable{});
  // If only one allocation succeeds the result is false but that table stays; the lookups test
  // each table separately.
  return gConfigured && gOverride;
}

void PathTablesFree() {
  gConfigured.reset();
  gOverride.reset();
}

TPathTable* ConfiguredPaths() { return gConfigured.get(); }
TPathTable* OverridePaths() { return gOverride.get(); }

void SetConfigPath(int n, std::string_view path) {
  if (!gConfigured || !ValidEntry(n)) return;
  gConfigured->entry[n] = WithSep(path);
}

void GetPath(int n, PStr dst) {
  // The number is recorded before it is checked, so an entry out of range is remembered too.
  if (KernelGlobals) KernelGlobals->LastPathEntry = static_cast<int16_t>(n);
  if (!ValidEntry(n)) {
    Put(dst, gProgramFolder);
    return;
  }
  // The two roots are the text that ExpandPrefixes inserts for "^" and "~", so they are returned
  // raw, without expansion, rooting or a look at the override table.
  if (n == kPathNet || n == kPathProject) {
    Put(dst, Configured(n));
    return;
  }
  // Prefixes are expanded on each call, so the same entry follows a later change of the switches
  // or of the current project.
  const std::string_view e = Override(n).empty() ? Configured(n) : Override(n);
  Put(dst, UnderProgramFolder(ExpandPrefixes(e, Tilde::Expand), true));
}

void GetPathConfigured(int n, PStr dst) {
  if (!ValidEntry(n)) {
    Put(dst, gProgramFolder);
    return;
  }
  Put(dst, UnderProgramFolder(ExpandPrefixes(Configured(n), Tilde::Expand), false));
}

void GetPathNoUser(int n, PStr dst) {
  if (!ValidEntry(n)) {
    Put(dst, gProgramFolder);
    return;
  }
  // "^" is still expanded here; only the project part is left out, so "~DWG\" ends up as "DWG\"
  // under the program folder even with DOPROJECT on.
  Put(dst, UnderProgramFolder(ExpandPrefixes(Configured(n), Tilde::Drop), false));
}

void SetPath(int n, std::string_view path) {
  if (!gConfigured || !gOverride || !ValidEntry(n)) return;
  std::string p = WithSep(path);
  if (n == kPathNet || n == kPathProject) {
    gConfigured->entry[n] = p;
    return;
  }
  const std::string cfg(Configured(n));
  size_t next = 0;  // the character of the configured entry that may be "~"
  if (!cfg.empty() && cfg[0] == '^') {
    next = 1;
    const std::string net = Upper(Configured(kPathNet));
    // With configured "^DWG\" and network root "N:\", the path "N:\NEW" has become "N:\NEW\" and
    // is stored as "^NEW\". A path outside the root keeps its full text.
    if (!net.empty() && p.compare(0, net.size(), net) == 0) p = "^" + p.substr(net.size());
  }
  if (next < cfg.size() && cfg[next] == '~' && !Configured(kPathProject).empty()) {
    const std::string root = Upper(Configured(kPathProject)) + ProjectName() + "\\";
    // Position 1 is the place after a "^" put in just above. With network root "N:\", projects
    // root "PROJ\" and project "K1", the path "N:\PROJ\K1\A\" is "^PROJ\K1\A\" by now and becomes
    // "^~A\", which ExpandPrefixes turns back into the full path.
    for (size_t at : {size_t(0), size_t(1)}) {
      if (p.compare(at, root.size(), root) == 0) {
        p = p.substr(0, at) + "~" + p.substr(at + root.size());
        break;
      }
    }
  }
  gOverride->entry[n] = p;
  // A prefixed configured entry is kept, so its "^" or "~" is still there to guide the next
  // SetPath. The symbol entry is kept as well, because OverridePath2Differs compares the override
  // with it.
  if (n != kPathSymbol && (cfg.empty() || (cfg[0] != '^' && cfg[0] != '~')))
    gConfigured->entry[n] = p;
}

void ExpandPathStr(std::string_view path, std::string& out) {
  // Without this test an empty text would count as relative and come back as a folder.
  if (path.empty()) {
    out.clear();
    return;
  }
  out = UnderProgramFolder(ExpandPrefixes(path, Tilde::Expand), false);
}

void GetCfgPath(std::string_view key, PStr dst) {
  Str255 v;
  if (GetCfgValue(key, v) != 0) {
    // The first byte is the length, so this makes the string empty.
    dst[0] = 0;
    return;
  }
  Put(dst, UnderProgramFolder(ExpandPrefixes(v.view(), Tilde::Expand), false));
}

void ExtractFileNameStr(std::string_view path, PStr dst, int cap) {
  // "C:\DWG\A.TXT" gives "A.TXT", a path ending in a separator gives an empty name, and a text
  // without any separator is returned whole.
  const size_t at = path.find_last_of("\\/:");
  StrFromView(dst, cap, at == std::string_view::npos ? path : path.substr(at + 1));
}

bool SamePathNoDrive(std::string_view a, std::string_view b) {
  auto strip = [](std::string_view s) {
    const size_t at = s.find(':');
    return at == std::string_view::npos ? s : s.substr(at + 1);
  };
  // The comparison is exact: "C:\A" equals "D:\A", but a difference in case or between "\" and "/"
  // makes the paths differ.
  return strip(a) == strip(b);
}

bool OverridePath2Differs() {
  return !Override(kPathSymbol).empty() && Override(kPathSymbol) != Configured(kPathSymbol);
}

// ---- Main ini file -------------------------------------------------------------------

void IniReadStr(std::string_view section, std::string_view key, std::string& out) {
  plat::IniFile ini(gMainIni);
  out = ini.ReadString(std::string(section), std::string(key));
}

bool IniWriteStr(std::string_view section, std::string_view key, std::string_view value) {
  plat::IniFile ini(gMainIni);
  return ini.WriteString(std::string(section), std::string(key), std::string(value));
}

bool IniEraseSection(std::string_view section) {
  plat::IniFile ini(gMainIni);
  return ini.EraseSection(std::string(section));
}

// ---- ROOT section readers and writers ---------------------------------------------------

bool CfgStripValue(std::string_view raw, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
  std::string v(raw.substr(i));
  const size_t q = v.find('"');
  // Quotes are handled before "!", so a quoted value may contain it: "A!B" in quotes gives A!B,
  // and blanks inside the quotes survive. An empty pair of quotes succeeds with an empty text,
  // unlike a missing value.
  if (q != std::string::npos) {
    v.erase(q, 1);
    const size_t q2 = v.find('"', q);
    if (q2 == std::string::npos) return false;
    v.resize(q2);
    out = v;
    return true;
  }
  // The comment is cut before the trailing blanks are removed, so "12 ! mm" becomes "12 " and then
  // "12". A value that is only a comment ends up empty and is refused.
  const size_t bang = v.find('!');
  if (bang != std::string::npos) v.resize(bang);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
  if (v.empty()) return false;
  out = v;
  return true;
}

int IniOpen(std::string_view fileName, TIniHandle& ini) {
  // Assigning the handle frees an ini object it already held.
  ini = std::make_unique<plat::IniFile>(std::string(fileName));
  return 0;
}

int IniClose(TIniHandle& ini) {
  ini.reset();
  return 0;
}

int CfgReadRootStr(plat::IniFile& ini, std::string_view key, PStr dst, int cap) {
  std::string v;
  const int r = ReadStripped(ini, key, v);
  // dst is written whatever the result, since v is empty unless r is 0.
  StrFromView(dst, cap, v);
  return r;
}

int CfgReadRootInt(plat::IniFile& ini, std::string_view key, int16_t& v) {
  v = 0;
  std::string s;
  const int r = ReadStripped(ini, key, s);
  if (r) return r;
  // The conversion goes into a local variable, so v stays 0 when it fails, whatever StrToShort
  // leaves behind.
  int16_t x = 0;
  if (StrToShort(NumberPart(s), x) != 0) return 2;
  v = x;
  return 0;
}

int CfgReadRootReal(plat::IniFile& ini, std::string_view key, float& v) {
  v = 0;
  std::string s;
  const int r = ReadStripped(ini, key, s);
  if (r) return r;
  float x = 0;
  if (StrToReal(NumberPart(s), x) != 0) return 2;
  v = x;
  return 0;
}

int CfgReadRootBool(plat::IniFile& ini, std::string_view key, bool& v) {
  v = false;
  std::string s;
  const int r = ReadStripped(ini, key, s);
  if (r) return r;
  const size_t t = s.find('T');
  const size_t f = s.find('F');
  if (t == std::string::npos && f == std::string::npos) return 2;
  // A letter that is not found has position npos, the largest size_t, so one test covers all
  // cases: "TRUE" has T at 0 and no F and gives true, "FALSE" has F at 0 and no T and gives false.
  // Lower-case "true" has neither letter and was refused above.
  v = t < f;
  return 0;
}

int CfgWriteRootStr(plat::IniFile& ini, std::string_view key, std::string_view value) {
  return ini.WriteString(kRoot, std::string(key), std::string(value)) ? 0 : 1;
}

int CfgWriteRootInt(plat::IniFile& ini, std::string_view key, int16_t v) {
  Str255 t;
  ShortToStr(v, t);
  return CfgWriteRootStr(ini, key, t.view());
}

int CfgWriteRootReal(plat::IniFile& ini, std::string_view key, float v) {
  Str255 t;
  RealToStr(t, v);
  return CfgWriteRootStr(ini, key, t.view());
}

int CfgWriteRootBool(plat::IniFile& ini, std::string_view key, bool v) {
  return CfgWriteRootStr(ini, key, v ? "TRUE" : "FALSE");
}

// ---- Station configuration accessors --------------------------------------------------

int GetCfgValue(std::string_view key, PStr dst, int cap) {
  // Cleared before the file is tried, so result 3 also leaves an empty string.
  dst[0] = 0;
  if (!ConfigReadable()) return 3;
  plat::IniFile ini(gConfigFile);
  return CfgReadRootStr(ini, key, dst, cap);
}

int GetCfgShort(std::string_view key, int16_t& v) {
  // The caller's value is lost even on failure, so a default has to be set after the call, as
  // PaletteSetDefault does.
  v = 0;
  if (!ConfigReadable()) return 3;
  plat::IniFile ini(gConfigFile);
  return CfgReadRootInt(ini, key, v);
}

int GetCfgReal(std::string_view key, float& v) {
  v = 0;
  if (!ConfigReadable()) return 3;
  plat::IniFile ini(gConfigFile);
  return CfgReadRootReal(ini, key, v);
}

int GetCfgBool(std::string_view key, bool& v) {
  v = false;
  if (!ConfigReadable()) return 3;
  plat::IniFile ini(gConfigFile);
  return CfgReadRootBool(ini, key, v);
}

int PutCfgValue(std::string_view key, std::string_view text) {
  plat::IniFile ini(gConfigFile);
  // The cut matches the 255 characters that GetCfgValue can return by default. The Put functions
  // make no trial open, so they never return 3.
  return CfgWriteRootStr(ini, key, text.substr(0, 255));
}

int PutCfgInt(std::string_view key, int16_t v) {
  plat::IniFile ini(gConfigFile);
  return CfgWriteRootInt(ini, key, v);
}

int PutCfgReal(std::string_view key, float v) {
  plat::IniFile ini(gConfigFile);
  return CfgWriteRootReal(ini, key, v);
}

int PutCfgBool(std::string_view key, bool v) {
  plat::IniFile ini(gConfigFile);
  return CfgWriteRootBool(ini, key, v);
}
