// Path texts, case-insensitive look-up of names and the user's folders.
#include "platform/sys/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "platform/sys/errors.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace plat {

namespace {

bool Exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

// The entries of a folder, sorted by name (empty when it cannot be read).
std::vector<std::string> ListFolder(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(std::move(n));
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// True when two file-system names (UTF-8) are equal without regard to case.
bool SameNameNoCase(const std::string& a, const std::string& b) {
  bool lossyA = false, lossyB = false;
  std::string aa = Utf8ToAnsi(a, &lossyA);
  std::string bb = Utf8ToAnsi(b, &lossyB);
  if (lossyA || lossyB) return a == b;
  return AnsiSameText(aa, bb);
}

std::string EnvPath(const char* name) {
  const char* v = std::getenv(name);
  if (!v || v[0] != '/') return {};
  std::string s = v;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string NativeHome() {
  std::string h = EnvPath("HOME");
  if (!h.empty()) return h;
  if (passwd* pw = getpwuid(getuid())) {
    if (pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  }
  return "/tmp";
}

std::string XdgFolder(const char* var, const char* fallbackUnderHome) {
  std::string base = EnvPath(var);
  if (base.empty()) base = NativeHome() + fallbackUnderHome;
  return base;
}

}  // namespace

std::string SlashPath(const std::string& path) {
  std::string r = path;
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

std::string NativePath(const std::string& path) { return AnsiToUtf8(SlashPath(path)); }
std::string FromNativePath(const std::string& native) { return Utf8ToAnsi(native); }

std::string ResolveNoCase(const std::string& native) {
  if (native.empty() || Exists(native)) return native;
  const bool absolute = native[0] == '/';
  const bool trailing = native.size() > 1 && native.back() == '/';
  std::vector<std::string> parts;
  for (size_t i = 0; i < native.size();) {
    size_t j = native.find('/', i);
    if (j == std::string::npos) j = native.size();
    if (j > i) parts.push_back(native.substr(i, j - i));
    i = j + 1;
  }
  std::string cur = absolute ? "/" : "";
  bool matching = true;
  for (const std::string& part : parts) {
    std::string next = cur;
    if (!next.empty() && next.back() != '/') next += '/';
    if (matching && part != "." && part != ".." && !Exists(next + part)) {
      std::string found;
      for (const std::string& e : ListFolder(cur)) {
        if (SameNameNoCase(e, part)) {
          found = e;
          break;
        }
      }
      if (found.empty()) {
        matching = false;
        next += part;
      } else {
        next += found;
      }
    } else {
      next += part;
    }
    cur = next;
  }
  if (trailing && cur.back() != '/') cur += '/';
  return cur;
}

std::string OsPath(const std::string& path) { return ResolveNoCase(NativePath(path)); }

std::string LinkTarget(const std::string& path) {
  // Read link by link, not resolved as a whole (realpath): the name a link
  // leads to counts whether or not a file has it now. A drawing that is
  // open, or was left by a crash, sits under another name while its link
  // still names the drawing file, and it is that name its program looks for.
  std::string cur = OsPath(path);
  bool linked = false;
  for (int step = 0;; ++step) {
    struct stat st;
    if (lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (step == kLinkStepsMax) return {};  // a loop, or a chain too long to follow
    std::string to(4096, '\0');
    const ssize_t n = readlink(cur.c_str(), to.data(), to.size());
    if (n <= 0 || size_t(n) >= to.size()) return {};
    to.resize(size_t(n));
    // A relative target is read from the link's own folder.
    if (to[0] != '/') {
      const size_t slash = cur.find_last_of('/');
      to = (slash == std::string::npos ? std::string() : cur.substr(0, slash + 1)) + to;
    }
    cur = ResolveNoCase(to);
    linked = true;
  }
  if (!linked) return {};
  // The folders on the way are resolved as a whole: they are there, and the
  // drawing is named the same whichever link led to it.
  const size_t slash = cur.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : cur.substr(0, slash == 0 ? 1 : slash);
  if (char* real = realpath(folder.c_str(), nullptr)) {
    std::string r = real;
    std::free(real);
    cur = r + (r.back() == '/' ? "" : "/") + cur.substr(slash == std::string::npos ? 0 : slash + 1);
  }
  return FromNativePath(cur);
}

bool FindFileNoCase(const std::string& path, std::string* found) {
  std::string r = OsPath(path);
  if (r.empty() || !Exists(r)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  if (found) *found = FromNativePath(r);
  return true;
}

std::string ProgramFolder() {
  std::string buf(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "./";
  buf.resize(static_cast<size_t>(n));
  size_t slash = buf.rfind('/');
  return FromNativePath(buf.substr(0, slash + 1));
}

std::string HomeFolder() { return FromNativePath(NativeHome()); }

std::string ConfigHome() { return FromNativePath(XdgFolder("XDG_CONFIG_HOME", "/.config")); }

std::string RuntimeDir() {
  std::string r = EnvPath("XDG_RUNTIME_DIR");
  struct stat st;
  if (!r.empty() && stat(r.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return FromNativePath(r);
  // A private folder of our own in /tmp: it must be a real folder owned by
  // the user and closed to others, or someone could plant files there.
  r = "/tmp/archdesk-" + std::to_string(getuid());
  if (mkdir(r.c_str(), 0700) != 0 && errno != EEXIST) return {};
  if (lstat(r.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
  if ((st.st_mode & 077) != 0 && chmod(r.c_str(), 0700) != 0) return {};
  return FromNativePath(r);
}

bool MakeFolders(const std::string& native, bool privateMode) {
  if (native.empty()) return false;
  struct stat st;
  if (stat(native.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  for (size_t i = 1; i <= native.size(); ++i) {
    if (i == native.size() || native[i] == '/') {
      std::string sub = native.substr(0, i);
      if (mkdir(sub.c_str(), privateMode ? 0700 : 0777) != 0 && errno != EEXIST) {
        SetLastErrorFromErrno();
        return false;
      }
    }
  }
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderWritable(const std::string& native) { return access(native.c_str(), W_OK) == 0; }

std::string UserDataFolder() {
  std::string f = XdgFolder("XDG_DATA_HOME", "/.local/share") + "/archdesk";
  return MakeFolders(f, true) ? FromNativePath(f) : std::string();
}

std::string UserLogFolder() {
  std::string f = XdgFolder("XDG_STATE_HOME", "/.local/state") + "/archdesk/log";
  return MakeFolders(f, true) ? FromNativePath(f) : std::string();
}

}  // namespace plat

// ---- The station ------------------------------------------------------------------------

namespace plat {

namespace {

std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

bool IsFolder(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "a/b/../c/" -> "a/c/": the shipped folder is named without "..", so that
// the station file and messages show a plain path.
std::string Normal(const std::string& p) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string r = p.empty() || p[0] != '/' ? "" : "/";
  for (const std::string& part : parts) r += part + "/";
  return r;
}

std::string ReadWholeFile(const std::string& native, size_t cap = std::string::npos) {
  std::string text;
  if (FILE* f = std::fopen(native.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while (text.size() < cap && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

bool WriteNewFile(const std::string& native, const std::string& data) {
  // O_EXCL semantics: a file the user has is never replaced, even one made
  // between the check and the write.
  FILE* f = std::fopen(native.c_str(), "wbx");
  if (!f) return errno == EEXIST;
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  return std::fclose(f) == 0 && ok;
}

StationInputs GatherInputs() {
  StationInputs in;
  in.programFolder = NativePath(ProgramFolder());
  in.programFolderWritable = FolderWritable(in.programFolder);
  in.shippedBeside = IsFolder(in.programFolder + "../share/archdesk");
  in.librariesBeside = IsFolder(in.programFolder + "../lib/archdesk");
  in.home = NativeHome();
  in.xdgConfigHome = EnvPath("XDG_CONFIG_HOME");
  in.xdgRuntimeDir = EnvPath("XDG_RUNTIME_DIR");
  if (!in.xdgRuntimeDir.empty() && !IsFolder(in.xdgRuntimeDir)) in.xdgRuntimeDir.clear();
  const std::string config = in.xdgConfigHome.empty() ? in.home + "/.config" : in.xdgConfigHome;
  in.userDirs = ReadWholeFile(config + "/user-dirs.dirs", 1u << 16);
  if (in.xdgRuntimeDir.empty()) in.privateTemp = NativePath(RuntimeDir());
  return in;
}

StationLayout gStation;
bool gStationKnown = false;
// Which names of a per-user station are read where they ship (StationPath).
std::mutex gShippedOnlyMutex;
std::map<std::string, bool> gShippedOnly;

}  // namespace

std::string DocumentsFolderOf(const std::string& userDirs, const std::string& home) {
  size_t i = 0;
  while (i < userDirs.size()) {
    size_t end = userDirs.find('\n', i);
    if (end == std::string::npos) end = userDirs.size();
    std::string line = userDirs.substr(i, end - i);
    i = end + 1;
    line = std::string(plat::TrimTextLeftOf(line, " \t"));
    if (line.empty() || line[0] == '#') continue;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string v = line.substr(key.size());
    v = std::string(plat::TrimTextRightOf(v, " \t\r"));
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') continue;
    v = v.substr(1, v.size() - 2);
    // The file's own escapes: \" and \\ (and \$).
    std::string u;
    for (size_t k = 0; k < v.size(); ++k) {
      if (v[k] == '\\' && k + 1 < v.size()) ++k;
      u += v[k];
    }
    if (u.compare(0, 5, "$HOME") == 0 && (u.size() == 5 || u[5] == '/'))
      u = home + u.substr(5);
    else if (u.empty() || u[0] != '/')
      continue;  // only "$HOME/..." and absolute paths are valid there
    while (u.size() > 1 && u.back() == '/') u.pop_back();
    return u;
  }
  return {};
}

StationLayout MapStation(const StationInputs& in) {
  StationLayout l;
  l.program = WithSlash(in.programFolder);
  l.perUser = in.shippedBeside || !in.programFolderWritable;
  l.shipped = in.shippedBeside ? Normal(l.program + "../share/archdesk/") : l.program;
  l.libraries = in.shippedBeside && in.librariesBeside ? Normal(l.program + "../lib/archdesk/") : l.program;
  if (!l.perUser) {
    l.station = l.program;
    l.drawings = l.program + "dwg/";
    l.scratch = l.program + "tmp/";
    return l;
  }
  const std::string home = in.home.empty() ? std::string("/tmp") : in.home;
  l.station = WithSlash(in.xdgConfigHome.empty() ? home + "/.config" : in.xdgConfigHome) + "archdesk/";
  std::string docs = DocumentsFolderOf(in.userDirs, home);
  // A documents folder that is the home folder itself (how a desktop turns
  // the folder off) gives ~/Výkresy as well.
  l.drawings = WithSlash(docs.empty() ? home : docs) + "Výkresy/";
  l.scratch = !in.xdgRuntimeDir.empty() ? WithSlash(in.xdgRuntimeDir) + "archdesk/"
                                        : WithSlash(in.privateTemp.empty() ? "/tmp/archdesk-" + std::to_string(getuid())
                                                                           : in.privateTemp);
  return l;
}

const StationLayout& Station() {
  if (!gStationKnown) {
    gStation = MapStation(GatherInputs());
    gStationKnown = true;
  }
  return gStation;
}

std::string ShippedFolder() { return FromNativePath(Station().shipped); }

std::string LibraryFolder() { return FromNativePath(Station().libraries); }

std::string ShippedFolderFor(const std::string& moduleFolder) {
  const StationLayout& l = Station();
  if (l.libraries == l.program || WithSlash(NativePath(moduleFolder)) != l.libraries) return moduleFolder;
  return FromNativePath(l.shipped);
}

std::string DefaultStationFolder() {
  // A companion program started before the drawing program's first start
  // finds the user's station made as the drawing program would make it.
  static bool prepared = false;
  if (!prepared && Station().perUser) {
    prepared = true;
    PrepareStation(Station(), nullptr);
  }
  return FromNativePath(Station().station);
}

void SetStation(const StationLayout& layout) {
  {
    std::lock_guard<std::mutex> lock(gShippedOnlyMutex);
    gShippedOnly.clear();
  }
  gStation = layout;
  gStationKnown = true;
}

std::string StationPath(const std::string& stationFolder, const std::string& relative) {
  const StationLayout& l = Station();
  const std::string& rel = relative;
  // A station named elsewhere (the registry's entry) or the program's own
  // station keeps its folders under itself.
  if (!l.perUser || WithSlash(NativePath(stationFolder)) != l.station) return stationFolder + rel;
  size_t cut = rel.find_first_of("\\/");
  const std::string first = rel.substr(0, cut);
  const std::string rest = cut == std::string::npos ? std::string() : rel.substr(cut + 1);
  if (AnsiSameText(first, "dwg")) return FromNativePath(l.drawings) + rest;
  if (AnsiSameText(first, "tmp")) return FromNativePath(l.scratch) + rest;
  if (!first.empty() && first != "." && first != "..") {
    // Asked for on every path look-up: each name is looked up once a run
    // (a folder the user copies into the station later counts from the
    // next start); a name in neither place is asked again, it may be made.
    const std::string key = stationFolder + "|" + AnsiUpper(first);
    bool fromShipped = false;
    std::lock_guard<std::mutex> lock(gShippedOnlyMutex);
    auto it = gShippedOnly.find(key);
    if (it != gShippedOnly.end()) {
      fromShipped = it->second;
    } else {
      const bool inStation = FindFileNoCase(stationFolder + first, nullptr);
      fromShipped = !inStation && FindFileNoCase(FromNativePath(l.shipped) + first, nullptr);
      if (inStation || fromShipped) gShippedOnly.emplace(key, fromShipped);
    }
    if (fromShipped) return FromNativePath(l.shipped) + rel;
  }
  return stationFolder + rel;
}

bool PrepareStation(const StationLayout& l, std::string* failed) {
  if (!l.perUser) return true;
  if (!MakeFolders(l.station.substr(0, l.station.size() - 1))) {
    if (failed) *failed = l.station;
    return false;
  }
  // The settings a user changes: the files at the top of the shipped folder
  // and the folders written into by the program's commands. The rest of the
  // shipped data (macros, fonts, symbols, messages, pictures) is read where
  // it ships, so that an update of the package reaches every user.
  const char* const kUserFolders[] = {"userdef", "dbase", "Standard", "init"};
  std::vector<std::pair<std::string, std::string>> todo;  // (from, to) relative
  for (const std::string& e : ListFolder(l.shipped)) {
    if (IsFolder(l.shipped + e)) continue;
    // The message files change with the program and are no settings: they
    // are read where they ship.
    if (e.size() > 4 && SameNameNoCase(e.substr(e.size() - 4), ".msg")) continue;
    todo.push_back({e, e});
  }
  for (const char* folder : kUserFolders) {
    const std::string from = l.shipped + folder;
    if (!IsFolder(from)) continue;
    std::vector<std::string> stack = {folder};
    while (!stack.empty()) {
      const std::string d = stack.back();
      stack.pop_back();
      if (!MakeFolders(l.station + d)) {
        if (failed) *failed = l.station + d + "/";
        return false;
      }
      for (const std::string& e : ListFolder(l.shipped + d)) {
        if (IsFolder(l.shipped + d + "/" + e))
          stack.push_back(d + "/" + e);
        else
          todo.push_back({d + "/" + e, d + "/" + e});
      }
    }
  }
  bool ok = true;
  for (const auto& [from, to] : todo) {
    const std::string target = l.station + to;
    if (Exists(target)) continue;
    std::string data = ReadWholeFile(l.shipped + from);
    if (SameNameNoCase(to, "voxt.cfg")) {
      // The companion programs the station starts (the solid modeller) are
      // beside the program, not in the station.
      const std::string key = "\nPATHBIN=";
      size_t p = data.find(key);
      if (p != std::string::npos) {
        size_t e = data.find_first_of("\r\n", p + key.size());
        if (e == std::string::npos) e = data.size();
        std::string bin = FromNativePath(l.program);
        data.replace(p + key.size(), e - p - key.size(), bin);
      }
    }
    if (!WriteNewFile(target, data)) {
      if (failed) *failed = l.station;
      ok = false;
    }
  }
  if (!ok) return false;
  // The station's own folders for drawings and scratch files, after the
  // settings, so that a drawing folder that cannot be made keeps the rest.
  for (const std::string& f : {l.drawings, l.scratch}) {
    if (!MakeFolders(f.substr(0, f.size() - 1), f == l.scratch)) {
      if (failed) *failed = f;
      return false;
    }
  }
  return true;
}

}  // namespace plat
