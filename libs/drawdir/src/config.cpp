// The station configuration file (voxt.cfg by default) in the installation
// folder: its three forms, keyed values, configured folders, the default
// drawing, and rewriting one key.
//
// Text form: lines "KEY = value" (the key matched in upper case, the value
// quoted or not), sections not distinguished, reading stops at "[EOF]".
// Binary form (first byte "S"): folders as length-prefixed strings at fixed
// offsets. Folder values read from the file may hold "\"; they are handed
// out with "/" and always end in "/".
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "libs/drawdir/src/internal.h"
#include "platform/registry/registry.h"
#include "platform/sys/paths.h"
#include "platform/text/stringlist.h"
#include "platform/text/codepage.h"
#include "platform/sys/process.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace drawdir {

namespace {

std::string g_cfgName = "voxt.cfg";
std::string g_envName = "VELMAR";
int32_t g_dialect = 0;
int32_t g_form = -1;
bool g_formKnown = false;

constexpr int kPathCount = 23;
constexpr int kNoBinary = -1;

struct PathKey {
  const char* key[2];
  int binary;
};
constexpr PathKey kPaths[kPathCount] = {
    {{"PATHDRAWING", "PATH_DRAWING"}, 256},       {{"PATHTEMPLATE", "PATH_TEMPLATE"}, 337},
    {{"PATHSYMBOL", "PATH_SYMBOL"}, 418},         {{"PATHFORMS", "PATH_FORMS"}, 512},
    {{"PATHMACROS", "PATH_MACROS"}, 593},         {{"PATHFONT", "PATH_FONT"}, 674},
    {{"PATHLANGUAGE", "PATH_SUPPORT"}, 768},      {{"PATHLOGON", "PATH_LOGON"}, 849},
    {{"PATHLAYER", "PATH_LAYER"}, 930},           {{"PATHOUTPUT", "PATH_OUTPUT"}, 1024},
    {{"PATHTEMP", "PATH_TEMP"}, 1105},            {{"PATHVIR", "PATH_VIR"}, 1186},
    {{"PATHHELP", "PATH_HELP"}, 1280},            {{"PATHDXF", "PATH_DXF"}, 1361},
    {{"PATHDEFAULT", "PATH_DEFAULT_DWG"}, 1442},  {{"PATHHARDDISK", "PATH_HARDDISK"}, 1814},
    {{"PATHNET", "PATH_NET"}, kNoBinary},         {{"PATHPROJECT", "PATH_PROJECT"}, 182},
    {{"PATHDBASE", "PATH_DBASE"}, kNoBinary},     {{"PATHPARADOX", "PATH_PARADOX"}, kNoBinary},
    {{"PATHFOTO3D", "PATH_FOTO3D"}, kNoBinary},   {{"PATHBACKGROUND", "PATH_BACKGROUND"}, kNoBinary},
    {{"PATHINIT", "PATH_INIT"}, kNoBinary},
};
constexpr int kNetPath = 16;
constexpr int kProjectPath = 17;
constexpr int kDefaultPath = 14;
constexpr int kBinaryDefaultName = 1536;

// An open configuration file: its bytes and, for the text forms, its lines.
struct CfgFile {
  int form = -1;
  std::string bytes;
  std::vector<std::string> lines;  // without the line feed
};
std::set<CfgFile*> g_open;

// The station file is a platform text: keys in the ANSI code page.
std::string UpperAll(const std::string& s) { return plat::AnsiUpper(s); }

// A line as the reader sees it: upper case up to the first "=" or "!".
std::string UpperKeyPart(const std::string& line) {
  const size_t key = std::min(line.find_first_of("=!"), line.size());
  return plat::AnsiUpper(std::string_view(line).substr(0, key)) + line.substr(key);
}

// The line's key: cut at its first "=", then at its first blank.
std::string LineKey(const std::string& line) {
  std::string k = line.substr(0, line.find('='));
  size_t b = k.find(' ');
  if (b != std::string::npos) k.resize(b);
  return k;
}

bool EndsWithSep(const std::string& s) { return !s.empty() && (s.back() == '/' || s.back() == '\\'); }

std::string WithSep(std::string s) {
  if (!EndsWithSep(s)) s += '/';
  return s;
}

std::string CfgFileName() {
  char folder[1024];
  InstallFolder(folder, sizeof folder);
  return std::string(folder) + g_cfgName;
}

std::unique_ptr<CfgFile> LoadCfg() {
  std::string name = CfgFileName();
  auto f = std::make_unique<CfgFile>();
  if (!plat::ReadWholeFile(name, &f->bytes)) return nullptr;
  if (f->bytes.empty() || f->bytes[0] == '!') {
    f->form = 1;
  } else if (f->bytes[0] == 'S') {
    f->form = 0;
    return f;
  } else {
    Fatal(26, "VXGetVoxtCfgVersion");
    return nullptr;
  }
  size_t at = 0;
  while (at < f->bytes.size()) {
    size_t nl = f->bytes.find('\n', at);
    if (nl == std::string::npos) nl = f->bytes.size();
    f->lines.push_back(UpperKeyPart(f->bytes.substr(at, nl - at)));
    at = nl + 1;
  }
  return f;
}

// The raw value of a key in a text-form file; false when not found or
// empty.
bool RawValue(const CfgFile& f, const std::string& wanted, std::string& value) {
  value.clear();
  std::string key = UpperAll(wanted);
  for (const std::string& line : f.lines) {
    std::string k = LineKey(line);
    if (k == "[EOF]") break;
    if (k != key) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    std::string rest = line.substr(eq + 1);
    size_t q = rest.find('"');
    if (q != std::string::npos) {
      size_t e = rest.find('"', q + 1);
      value = rest.substr(q + 1, e == std::string::npos ? std::string::npos : e - q - 1);
    } else {
      const std::string_view v = plat::TrimTextLeftOf(rest, " \t");
      value = std::string(v.substr(0, v.find_first_of("\r\n")));
    }
    return !value.empty();
  }
  return false;
}

bool IsFalse(const std::string& v) { return UpperAll(v.substr(0, 5)) == "FALSE"; }

bool IsAbsolute(const std::string& v) {
  if (v.empty()) return false;
  if (v[0] == '.') return v.size() < 2 || v[1] != '.';
  if (v.size() >= 2 && v[1] == ':') return true;
  return v[0] == '\\' || v[0] == '/';
}

// Expands a folder value: net and project folders, the installation
// folder in front of a relative one, a separator at the end; "/" throughout.
std::string ExpandFolder(const CfgFile* f, std::string v) {
  std::string net, project, s;
  if (f && f->form != 0) {
    if (RawValue(*f, "DONET", s) && !IsFalse(s) && RawValue(*f, kPaths[kNetPath].key[g_dialect], net))
      net = WithSep(net);
    else
      net.clear();
    if (RawValue(*f, "DOPROJECT", s) && !IsFalse(s) &&
        RawValue(*f, kPaths[kProjectPath].key[g_dialect], project)) {
      project = WithSep(project);
      if (RawValue(*f, "CURRENTPROJECT", s)) project += WithSep(s);
    } else {
      project.clear();
    }
  }
  if (v.rfind("^~", 0) == 0) {
    v = IsAbsolute(project) ? project + v.substr(2) : net + project + v.substr(2);
  } else if (v.rfind("^", 0) == 0) {
    v = net + v.substr(1);
  } else if (v.rfind("~", 0) == 0) {
    v = project + v.substr(1);
  }
  if (!IsAbsolute(v)) {
    char folder[1024];
    InstallFolder(folder, sizeof folder);
    // A user's own station reads what it lacks where it ships, and keeps
    // drawings and scratch files in the user's folders.
    v = plat::StationPath(folder, v);
  }
  return WithSep(plat::SlashPath(v));
}

bool PutText(const std::string& s, char* buf, int32_t size) {
  if (!buf || size <= 0) return false;
  size_t n = s.size() < size_t(size - 1) ? s.size() : size_t(size - 1);
  std::memcpy(buf, s.data(), n);
  buf[n] = 0;
  return true;
}

// A length-prefixed string at an offset of a binary-form file.
bool BinaryString(const CfgFile& f, size_t at, std::string& out) {
  out.clear();
  if (at >= f.bytes.size()) return false;
  size_t n = static_cast<uint8_t>(f.bytes[at]);
  if (at + 1 + n > f.bytes.size()) return false;
  out = f.bytes.substr(at + 1, n);
  return true;
}

bool GetString(const CfgFile& f, const char* key, std::string& value) {
  if (f.form == 0 || !key) return false;
  if (!RawValue(f, key, value)) return false;
  if (UpperAll(key).rfind("PATH", 0) == 0) value = ExpandFolder(&f, value);
  return true;
}

// The line end the file uses (CR LF when its first line has one).
std::string LineEnd(const std::string& bytes) {
  size_t nl = bytes.find('\n');
  return nl != std::string::npos && nl > 0 && bytes[nl - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace

bool InstallFolder(char* buf, size_t size) {
  if (!buf || size == 0) return false;
  buf[0] = 0;
  std::string path;
  plat::Registry reg(plat::HKEY_LOCAL_MACHINE);
  uint32_t type = 0;
  // An installed program works in the user's own station: the registry's
  // entries (kept in the user's own store, where a built copy of the program
  // writes its build folder) do not move it; the environment still does.
  const bool perUser = plat::Station().perUser;
  if (!perUser && reg.OpenKeyReadOnly("SOFTWARE\\Tessaron\\VELMAR\\9") && reg.GetDataType("PATH", &type) &&
      (type == plat::kRegSz || type == plat::kRegExpandSz))
    path = reg.ReadString("PATH");
  bool fromEnv = false;
  if (path.empty()) {
    std::string env;
    if (plat::GetEnvironmentVariable(g_envName, &env) && !env.empty()) {
      path = env;
      fromEnv = true;
    }
  }
  // The drawing program writes its own entry (its key of version and
  // variant, value "Path") at its first start; without any entry the
  // program beside us is taken, when its station file lies there.
  if (path.empty() && perUser) path = plat::DefaultStationFolder();
  if (path.empty() && reg.OpenKeyReadOnly("SOFTWARE\\Tessaron\\VELMAR\\9.00\\archdesk") &&
      reg.GetDataType("Path", &type) && (type == plat::kRegSz || type == plat::kRegExpandSz))
    path = reg.ReadString("Path");
  if (path.empty()) {
    const std::string beside = plat::DefaultStationFolder();
    if (plat::FindFileNoCase(WithSep(plat::SlashPath(beside)) + g_cfgName, nullptr)) path = beside;
  }
  if (!path.empty()) path = WithSep(plat::SlashPath(path));
  PutText(path, buf, int32_t(size));
  return fromEnv;
}

}  // namespace drawdir

using namespace drawdir;

extern "C" {

VXBool VXGetWexlPath(char* path, int32_t size) {
  if (!path || size <= 0) return 0;
  return InstallFolder(path, size_t(size)) ? 1 : 0;
}

void VXSetCfgFilename(const char* name) {
  g_cfgName = std::string(name ? name : "").substr(0, 80);
  g_formKnown = false;
}

void VXSetPathEnvironment(const char* name) {
  g_envName = std::string(name ? name : "").substr(0, 80);
  g_formKnown = false;
}

VXBool VXSetCfgLanguage(int32_t dialect) {
  if (dialect != 0 && dialect != 1) return 0;
  g_dialect = dialect;
  return 1;
}

int32_t VXGetCfgLanguage(void) { return g_dialect; }

int32_t VXGetVoxtCfgVersion(void) {
  if (g_formKnown) return g_form;
  std::unique_ptr<CfgFile> f = LoadCfg();
  if (!f) return -1;
  int form = f->form;
  if (form == 1) {
    std::string v;
    if (RawValue(*f, "VERSION", v) && plat::NumStrtod(v.c_str(), nullptr) >= 6.0) form = 2;
  }
  g_form = form;
  g_formKnown = true;
  return form;
}

uintptr_t VXOpenVoxtCfg(char* folder, int32_t size, int32_t* form) {
  if (folder && size > 0) InstallFolder(folder, size_t(size));
  int32_t fm = VXGetVoxtCfgVersion();
  if (form) *form = fm;
  if (fm < 0) return 0;
  std::unique_ptr<CfgFile> f = LoadCfg();
  if (!f) return 0;
  f->form = fm;
  CfgFile* h = f.release();
  g_open.insert(h);
  return reinterpret_cast<uintptr_t>(h);
}

void VXCloseVoxtCfg(uintptr_t handle) {
  auto* f = reinterpret_cast<CfgFile*>(handle);
  if (g_open.erase(f)) delete f;
}

VXBool VXGetResourceString(uintptr_t handle, const char* key, char* text, int32_t size) {
  if (text && size > 0) text[0] = 0;
  auto* f = reinterpret_cast<CfgFile*>(handle);
  if (!g_open.count(f)) return 0;
  std::string v;
  if (!GetString(*f, key, v)) return 0;
  return PutText(v, text, size) ? 1 : 0;
}

VXBool VXcfgGetResourceString(const char* key, char* text, int32_t size) {
  int32_t form;
  uintptr_t h = VXOpenVoxtCfg(nullptr, 0, &form);
  if (!h) {
    if (text && size > 0) text[0] = 0;
    return 0;
  }
  VXBool r = VXGetResourceString(h, key, text, size);
  VXCloseVoxtCfg(h);
  return r;
}

VXBool VXcfgGetPath(int32_t number, char* path, int32_t size) {
  if (!path || size <= 0) return 0;
  path[0] = 0;
  if (number < 0 || number >= kPathCount) return 0;
  int32_t form;
  uintptr_t h = VXOpenVoxtCfg(nullptr, 0, &form);
  if (!h) return 0;
  auto* f = reinterpret_cast<CfgFile*>(h);
  std::string v;
  bool found = false;
  if (form == 0) {
    if (kPaths[number].binary == kNoBinary)
      Fatal(27, "VXcfgGetPath");
    else if (BinaryString(*f, size_t(kPaths[number].binary), v) && !v.empty())
      found = true;
    if (found) v = ExpandFolder(f, v);
  } else {
    found = GetString(*f, kPaths[number].key[g_dialect], v);
  }
  VXCloseVoxtCfg(h);
  if (!found) return 0;
  PutText(v, path, size);
  return 1;
}

VXBool VXGetVorlaufName(char* name, int32_t size) {
  if (!name || size <= 0) return 0;
  name[0] = 0;
  std::string file;
  int32_t form;
  if (uintptr_t h = VXOpenVoxtCfg(nullptr, 0, &form)) {
    auto* f = reinterpret_cast<CfgFile*>(h);
    if (form == 0) {
      std::string first;
      if (BinaryString(*f, kBinaryDefaultName, first))
        BinaryString(*f, kBinaryDefaultName + 1 + first.size(), file);
    } else {
      RawValue(*f, g_dialect == 0 ? "DEFAULTNAME" : "DEFAULT_DRAWING_NAME", file);
    }
    VXCloseVoxtCfg(h);
  }
  file = file.substr(0, 12);
  bool haveName = !file.empty();
  if (!haveName) file = "default.vx5";
  char folder[1024];
  bool haveFolder = VXcfgGetPath(kDefaultPath, folder, sizeof folder) != 0;
  if (haveName && haveFolder) {
    PutText(std::string(folder) + file, name, size);
    return 1;
  }
  PutText(file, name, size);
  return 0;
}

VXBool VXUpdateResource(const char* key, const char* value) {
  if (!key || !*key || !value) return 0;
  // A value that cannot be read back as written (a quote ends it, a line
  // break splits the line) is refused, as is a key the reader cannot find.
  if (std::strpbrk(value, "\"\r\n") || std::strpbrk(key, "= \t\r\n")) return 0;
  std::string name = CfgFileName();
  std::string found;
  if (plat::FindFileNoCase(name, &found)) name = found;
  std::string bytes;
  if (!plat::ReadWholeFile(name, &bytes)) return 0;
  if (!bytes.empty() && bytes[0] == 'S') return 0;  // the binary form has no keys

  std::string eol = LineEnd(bytes);
  char fresh[1024];
  std::snprintf(fresh, sizeof fresh, "%-24s= \"%s\"", key, value);
  if (std::strlen(key) + std::strlen(value) + 32 > sizeof fresh) return 0;

  // Lines keep their own bytes; the key's line is replaced, or the new line
  // goes before the end mark; whatever follows the end mark is kept.
  std::string out;
  size_t at = 0;
  bool done = false, sawEof = false;
  while (at < bytes.size()) {
    size_t nl = bytes.find('\n', at);
    size_t end = nl == std::string::npos ? bytes.size() : nl + 1;
    std::string raw = bytes.substr(at, end - at);
    std::string line = raw;
    line.resize(plat::TrimTextRightOf(line, "\n\r").size());
    std::string k = LineKey(UpperKeyPart(line));
    at = end;
    if (k == "[EOF]") {
      if (!done) out += fresh + eol;
      done = true;
      sawEof = true;
      out += "[EOF]" + eol;
      out += bytes.substr(at);
      break;
    }
    if (!done && k == key) {
      out += fresh + eol;
      done = true;
      continue;
    }
    if (nl == std::string::npos) raw += eol;
    out += raw;
  }
  if (!done) out += fresh + eol;
  if (!sawEof) out += "[EOF]" + eol;
  if (!plat::WriteFileAtomic(name, out)) return 0;
  g_formKnown = false;
  return 1;
}

}  // extern "C"
