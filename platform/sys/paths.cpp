// Path texts, case-insensitive look-up of names and the user's folders.
#include "platform/sys/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/sys/errors.h"
#include "platform/text/codepage.h"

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

std::string UserDataFolder() {
  std::string f = XdgFolder("XDG_DATA_HOME", "/.local/share") + "/archdesk";
  return MakeFolders(f, true) ? FromNativePath(f) : std::string();
}

std::string UserLogFolder() {
  std::string f = XdgFolder("XDG_STATE_HOME", "/.local/state") + "/archdesk/log";
  return MakeFolders(f, true) ? FromNativePath(f) : std::string();
}

}  // namespace plat
