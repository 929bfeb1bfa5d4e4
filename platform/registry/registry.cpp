// The registry store: one text file, read again when it changed, rewritten
// whole (temporary file and rename) under an advisory lock for each change.
//
// File format (ASCII; every name and text byte outside "!".."~", and "%",
// "\" and "=", is written as %XX):
//   archdesk-registry 1
//   K <root name>\<key>\<key>...          a key (every key, also empty ones)
//   V <name>=<type> s:<text>              a text value (stored with its zero)
//   V <name>=<type> d:<decimal>           a 4-byte integer value
//   V <name>=<type> x:<hex bytes>         any other value
// Values belong to the key line above them. Unknown lines are skipped.
#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

#include "platform/sys/errors.h"
#include "platform/sys/native_io.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace plat {

namespace {

// Keeps a Windows-style registry in memory and in one text file. Reads look a key up in the shared
// cached store, after Refresh has reloaded it if the file's signature changed. Writes go through
// Mutate, which takes the process mutex and the lock file, reads the file again, applies a
// callback and replaces the file if the callback reports a change. A Registry object holds a root,
// a path and flags but no pointer into the store, so a key deleted elsewhere is noticed at the
// next access.
constexpr const char* kHeader = "archdesk-registry 1";

struct RegValue {
  std::string name;
  uint32_t type = kRegNone;
  std::vector<uint8_t> data;
};

// One key with its whole subtree. The maps are keyed by the upper-case name, which makes lookups
// ignore case and fixes the order of listing and writing, while name keeps the spelling given.
struct RegKey {
  std::string name;
  std::map<std::string, RegKey> subs;      // by upper-case name
  std::map<std::string, RegValue> values;  // by upper-case name
};

struct Store {
  std::map<HKEY, RegKey> roots;
  // Set when the header line is not the known one; the store then reads as empty and Mutate
  // refuses to write.
  bool damaged = false;
};

// Tells whether the file is still the one loaded. A change renames a new file into place, so the
// inode helps where size and time happen to match.
struct FileSig {
  bool exists = false;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtime = 0;
  bool operator==(const FileSig&) const = default;
};

// Guards the cached store and the variables below. It is not recursive: a callback run by Mutate
// must not call a method that locks it, and a RegKey pointer is good only while it is held.
std::mutex gMutex;
Store gStore;
FileSig gSig;
std::string gLoadedPath;
bool gLoaded = false;

// Names as they stand in the file. A handle not listed here is refused by Resolve, and the roots
// are written in this order.
const std::pair<HKEY, const char*> kRoots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, "HKEY_USERS"},
};

std::string NativeStorePath() {
  std::string base = NativePath(ConfigHome());
  return base + "/archdesk/registry";
}

std::string NativeStoreDir() {
  std::string p = NativeStorePath();
  return p.substr(0, p.rfind('/'));
}

FileSig SigOf(const std::string& native) {
  FileSig s;
  struct stat st;
  if (stat(native.c_str(), &st) == 0) {
    s.exists = true;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = int64_t(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  }
  return s;
}

std::string Escape(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    // Space, "\" and "=" separate the parts of a line and "%" starts an escape, so none may appear
    // raw: "a b=1" becomes "a%20b%3D1".
    if (c < 0x21 || c > 0x7E || c == '%' || c == '\\' || c == '=') {
      r += '%';
      r += hex[c >> 4];
      r += hex[c & 15];
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

int HexVal(char c) {
  return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool Unescape(std::string_view s, std::string* out) {
  out->clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      *out += s[i];
      continue;
    }
    // Both digits must be there: "%4" at the end fails, while "%41" gives "A". On failure *out
    // holds what was read so far.
    if (i + 2 >= s.size()) return false;
    int a = HexVal(s[i + 1]), b = HexVal(s[i + 2]);
    if (a < 0 || b < 0) return false;
    *out += static_cast<char>(a * 16 + b);
    i += 2;
  }
  return true;
}

std::string Upper(std::string_view s) { return AnsiUpper(s); }

std::vector<std::string> SplitPath(std::string_view p) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('\\', i);
    if (j == std::string_view::npos) j = p.size();
    // Empty parts are dropped, so "\A\\B\" gives A and B, and an empty path gives no parts, which
    // stands for the root key.
    if (j > i) parts.emplace_back(p.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

std::string JoinPath(const std::vector<std::string>& parts) {
  std::string r;
  for (const std::string& p : parts) {
    if (!r.empty()) r += '\\';
    r += p;
  }
  return r;
}

// Walks down without creating anything. No parts gives the root key itself, but a root with
// nothing stored yet gives nullptr, which is why OpenKey and KeyExists test for an empty path
// separately.
RegKey* Find(Store& s, HKEY root, const std::vector<std::string>& parts) {
  auto rit = s.roots.find(root);
  if (rit == s.roots.end()) return nullptr;
  RegKey* k = &rit->second;
  for (const std::string& p : parts) {
    auto it = k->subs.find(Upper(p));
    if (it == k->subs.end()) return nullptr;
    k = &it->second;
  }
  return k;
}

// Finds or creates; *created tells whether a key was made.
RegKey* Make(Store& s, HKEY root, const std::vector<std::string>& parts, bool* created) {
  RegKey* k = &s.roots[root];
  for (const std::string& p : parts) {
    auto [it, added] = k->subs.try_emplace(Upper(p));
    if (added) {
      it->second.name = p;
      *created = true;
    }
    k = &it->second;
  }
  return k;
}

void Parse(const std::string& text, Store* s) {
  *s = Store{};
  size_t pos = 0;
  bool first = true;
  RegKey* cur = nullptr;
  while (pos < text.size()) {
    size_t e = text.find('\n', pos);
    if (e == std::string::npos) e = text.size();
    std::string line = text.substr(pos, e - pos);
    pos = e + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      first = false;
      if (line != kHeader) {
        s->damaged = true;
        return;
      }
      continue;
    }
    if (line.size() > 2 && line[0] == 'K' && line[1] == ' ') {
      std::vector<std::string> parts = SplitPath(std::string_view(line).substr(2));
      // Forgetting the previous key here makes the values below a bad key line get skipped instead
      // of landing in the key before it.
      cur = nullptr;
      if (parts.empty()) continue;
      HKEY root = 0;
      for (auto& [h, n] : kRoots)
        if (parts[0] == n) root = h;
      if (!root) continue;
      std::vector<std::string> names;
      bool ok = true;
      for (size_t i = 1; i < parts.size() && ok; ++i) {
        std::string n;
        ok = Unescape(parts[i], &n) && !n.empty();
        names.push_back(n);
      }
      bool created = false;
      if (ok) cur = Make(*s, root, names, &created);
    } else if (cur && line.size() > 2 && line[0] == 'V' && line[1] == ' ') {
      // Written names hold no raw "=" or space, so the first of each ends the name and the type:
      // in "V Width=4 d:800" they are at 7 and 9, giving Width, type 4 and the bytes 20 03 00 00.
      size_t eq = line.find('=', 2), sp = line.find(' ', eq == std::string::npos ? 2 : eq);
      if (eq == std::string::npos || sp == std::string::npos) continue;
      RegValue v;
      if (!Unescape(std::string_view(line).substr(2, eq - 2), &v.name)) continue;
      v.type = static_cast<uint32_t>(strtoul(line.c_str() + eq + 1, nullptr, 10));
      std::string_view enc = std::string_view(line).substr(sp + 1);
      if (enc.size() < 2 || enc[1] != ':') continue;
      std::string_view body = enc.substr(2);
      if (enc[0] == 's') {
        std::string t;
        if (!Unescape(body, &t)) continue;
        v.data.assign(t.begin(), t.end());
        // WriteKey leaves the closing zero out, so it is put back.
        v.data.push_back(0);
      } else if (enc[0] == 'd') {
        uint32_t n = static_cast<uint32_t>(strtoul(std::string(body).c_str(), nullptr, 10));
        for (int i = 0; i < 4; ++i) v.data.push_back(static_cast<uint8_t>(n >> (8 * i)));
      } else if (enc[0] == 'x') {
        if (body.size() % 2) continue;
        bool ok = true;
        for (size_t i = 0; i < body.size() && ok; i += 2) {
          int a = HexVal(body[i]), b = HexVal(body[i + 1]);
          ok = a >= 0 && b >= 0;
          v.data.push_back(static_cast<uint8_t>(a * 16 + b));
        }
        if (!ok) continue;
      } else {
        continue;
      }
      cur->values[Upper(v.name)] = std::move(v);
    }
  }
}

void WriteKey(const RegKey& k, const std::string& path, std::string* out) {
  *out += "K " + path + "\n";
  for (const auto& [u, v] : k.values) {
    *out += "V " + Escape(v.name) + "=" + std::to_string(v.type) + " ";
    size_t zeros = 0;
    for (uint8_t b : v.data) zeros += b == 0;
    // The text form needs the single zero to be the last byte, so that reading gives back the same
    // bytes: "A" with its zero is s:A, with two zeros x:410000, and empty data is x: alone.
    if ((v.type == kRegSz || v.type == kRegExpandSz) && !v.data.empty() && v.data.back() == 0 && zeros == 1) {
      *out += "s:" + Escape(std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1));
    } else if (v.type == kRegDword && v.data.size() == 4) {
      uint32_t n = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (uint32_t(v.data[3]) << 24);
      *out += "d:" + std::to_string(n);
    } else {
      static const char* hex = "0123456789abcdef";
      *out += "x:";
      for (uint8_t b : v.data) {
        *out += hex[b >> 4];
        *out += hex[b & 15];
      }
    }
    *out += "\n";
  }
  // Subkeys follow the values, since a value belongs to the last key line above it. path is
  // already escaped, and only the new part is escaped here.
  for (const auto& [u, sub] : k.subs) WriteKey(sub, path + "\\" + Escape(sub.name), out);
}

std::string Serialize(const Store& s) {
  std::string out = std::string(kHeader) + "\n";
  for (auto& [h, n] : kRoots) {
    auto it = s.roots.find(h);
    if (it != s.roots.end()) WriteKey(it->second, n, &out);
  }
  return out;
}

// Brings the cached store up to the file. Caller holds gMutex.
bool Refresh(bool force) {
  std::string path = NativeStorePath();
  // The signature is taken before the read: a file replaced in between leaves an old signature
  // here, and the next call reads again.
  FileSig sig = SigOf(path);
  if (!force && gLoaded && path == gLoadedPath && sig == gSig) return true;
  std::string text;
  if (sig.exists && !ReadWholeFileNative(path, &text)) return false;
  if (sig.exists)
    Parse(text, &gStore);
  else
    gStore = Store{};
  gSig = sig;
  gLoadedPath = path;
  gLoaded = true;
  return true;
}

bool StoreWritable() {
  std::string path = NativeStorePath();
  struct stat st;
  // The folder counts as well as the file, because a change writes a temporary file there and
  // renames it.
  if (stat(path.c_str(), &st) == 0) return access(path.c_str(), W_OK) == 0 && access(NativeStoreDir().c_str(), W_OK) == 0;
  // Nothing made yet: writable when the nearest existing folder is.
  std::string dir = NativeStoreDir();
  // Climbs one folder at a time: /home/u/.config/archdesk, /home/u/.config and so on, ending at
  // "/" at the latest.
  while (stat(dir.c_str(), &st) != 0) {
    size_t s = dir.rfind('/');
    if (s == std::string::npos || s == 0) {
      dir = "/";
      break;
    }
    dir.resize(s);
  }
  return access(dir.c_str(), W_OK) == 0;
}

// Applies a change under the store's lock: read again, change, write.
// change returns false to fail (it sets the last error) and sets *changed.
bool Mutate(const std::function<bool(Store&, bool*)>& change) {
  std::lock_guard<std::mutex> g(gMutex);
  std::string dir = NativeStoreDir();
  if (!StoreWritable() || !MakeFolders(dir, true)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // The lock is a file of its own, because the rename replaces the registry file and a lock on
  // that would stay with the old inode. Closing the descriptor releases it.
  int lock = open((dir + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0) {
    SetLastErrorFromErrno();
    return false;
  }
  while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
  }
  // Read again under the lock even if the signature matches, so that the change is made on top of
  // what other processes wrote.
  bool ok = Refresh(true);
  if (ok && gStore.damaged) {
    SetLastError(ERROR_INVALID_DATA);  // never overwrite a store we cannot read
    ok = false;
  }
  bool changed = false;
  // The callback runs at most once per call, which lets WriteData move its bytes into the store;
  // without *changed the file is not written.
  if (ok) ok = change(gStore, &changed);
  if (ok && changed) {
    ok = WriteFileAtomicNative(NativeStorePath(), Serialize(gStore));
    if (!ok) gLoaded = false;  // the cache holds a change the file lacks
    else gSig = SigOf(NativeStorePath());
  }
  close(lock);
  return ok;
}

}  // namespace

std::string RegistryFilePath() { return FromNativePath(NativeStorePath()); }

Registry::Registry(HKEY root) : root_(root) {}
Registry::~Registry() = default;

void Registry::SetRootKey(HKEY root) {
  CloseKey();
  root_ = root;
}

// Turns a caller's path into one from the root. With Software\A open, B\C gives Software\A\B\C and
// \X gives X; without an open key both kinds start at the root. The key need not exist; only the
// root is checked.
bool Registry::Resolve(const std::string& path, std::string* full) const {
  bool absolute = !path.empty() && path[0] == '\\';
  std::string rel = absolute ? path.substr(1) : path;
  std::vector<std::string> parts;
  if (open_ && !absolute) parts = SplitPath(path_);
  for (std::string& p : SplitPath(rel)) parts.push_back(std::move(p));
  *full = JoinPath(parts);
  for (auto& [h, n] : kRoots)
    if (h == root_) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

bool Registry::OpenKey(const std::string& path, bool create) {
  std::string full;
  if (!Resolve(path, &full)) return false;
  std::vector<std::string> parts = SplitPath(full);
  bool ro = false;
  // An empty path with create is only an open, as there is nothing to make. When Mutate succeeds
  // the store was writable, so ro stays false.
  if (create && !path.empty()) {
    HKEY root = root_;
    bool ok = Mutate([&](Store& s, bool* changed) {
      Make(s, root, parts, changed);
      return true;
    });
    if (!ok) return false;
  } else {
    std::lock_guard<std::mutex> g(gMutex);
    if (!Refresh(false)) return false;
    // A root key opens even if nothing is stored under it. Returning here leaves a key opened
    // earlier still open.
    if (!Find(gStore, root_, parts) && !parts.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
    // An unwritable or damaged store can still be opened, and the flag makes later value writes
    // through this key fail early.
    ro = !StoreWritable() || gStore.damaged;
  }
  open_ = true;
  readOnly_ = ro;
  path_ = full;
  return true;
}

bool Registry::OpenKeyReadOnly(const std::string& path) {
  std::string full;
  if (!Resolve(path, &full)) return false;
  {
    std::lock_guard<std::mutex> g(gMutex);
    if (!Refresh(false)) return false;
    std::vector<std::string> parts = SplitPath(full);
    if (!Find(gStore, root_, parts) && !parts.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
  }
  open_ = true;
  readOnly_ = true;
  path_ = full;
  return true;
}

void Registry::CloseKey() {
  open_ = false;
  readOnly_ = false;
  path_.clear();
}

bool Registry::KeyExists(const std::string& path) {
  std::string full;
  if (!Resolve(path, &full)) return false;
  std::lock_guard<std::mutex> g(gMutex);
  if (!Refresh(false)) return false;
  std::vector<std::string> parts = SplitPath(full);
  return parts.empty() || Find(gStore, root_, parts) != nullptr;
}

bool Registry::CreateKey(const std::string& path) {
  std::string full;
  if (!Resolve(path, &full)) return false;
  // The read-only state applies to paths below the open key; one with a leading "\" starts at the
  // root and goes on to Mutate.
  if (open_ && readOnly_ && path.rfind('\\', 0) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::vector<std::string> parts = SplitPath(full);
  if (parts.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  HKEY root = root_;
  return Mutate([&](Store& s, bool* changed) {
    Make(s, root, parts, changed);
    return true;
  });
}

bool Registry::DeleteKey(const std::string& path) {
  std::string full;
  if (!Resolve(path, &full)) return false;
  if (open_ && readOnly_ && path.rfind('\\', 0) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::vector<std::string> parts = SplitPath(full);
  if (parts.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);  // a root key cannot be deleted
    return false;
  }
  HKEY root = root_;
  return Mutate([&](Store& s, bool* changed) {
    // The key is removed from its parent's map, which takes its subkeys and values along.
    std::vector<std::string> parent(parts.begin(), parts.end() - 1);
    RegKey* p = Find(s, root, parent);
    if (!p || !p->subs.erase(Upper(parts.back()))) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
    *changed = true;
    return true;
  });
}

namespace {
// Reads a value of the current key (the root key while none is open).
bool GetValue(HKEY root, const std::string& path, const std::string& name, RegValue* out) {
  std::lock_guard<std::mutex> g(gMutex);
  if (!Refresh(false)) return false;
  RegKey* k = Find(gStore, root, SplitPath(path));
  if (!k) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  auto it = k->values.find(Upper(name));
  if (it == k->values.end()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  // The caller gets a copy, which stays good after the mutex is released and the store is
  // reloaded.
  if (out) *out = it->second;
  return true;
}
}  // namespace

bool Registry::ValueExists(const std::string& name) { return GetValue(root_, open_ ? path_ : "", name, nullptr); }

std::vector<std::string> Registry::GetKeyNames() {
  std::vector<std::string> names;
  std::lock_guard<std::mutex> g(gMutex);
  if (!Refresh(false)) return names;
  if (RegKey* k = Find(gStore, root_, SplitPath(open_ ? path_ : "")))
    for (auto& [u, sub] : k->subs) names.push_back(sub.name);
  return names;
}

std::vector<std::string> Registry::GetValueNames() {
  std::vector<std::string> names;
  std::lock_guard<std::mutex> g(gMutex);
  if (!Refresh(false)) return names;
  if (RegKey* k = Find(gStore, root_, SplitPath(open_ ? path_ : "")))
    for (auto& [u, v] : k->values) names.push_back(v.name);
  return names;
}

bool Registry::HasSubKeys() { return !GetKeyNames().empty(); }

bool Registry::DeleteValue(const std::string& name) {
  if (open_ && readOnly_) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::vector<std::string> parts = SplitPath(open_ ? path_ : "");
  HKEY root = root_;
  return Mutate([&](Store& s, bool* changed) {
    RegKey* k = Find(s, root, parts);
    if (!k || !k->values.erase(Upper(name))) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
    *changed = true;
    return true;
  });
}

bool Registry::GetDataType(const std::string& name, uint32_t* type) {
  RegValue v;
  bool ok = GetValue(root_, open_ ? path_ : "", name, &v);
  if (type) *type = ok ? v.type : kRegNone;
  return ok;
}

int32_t Registry::GetDataSize(const std::string& name) {
  RegValue v;
  return GetValue(root_, open_ ? path_ : "", name, &v) ? static_cast<int32_t>(v.data.size()) : -1;
}

bool Registry::ReadData(const std::string& name, std::vector<uint8_t>* data, uint32_t* type) {
  RegValue v;
  if (!GetValue(root_, open_ ? path_ : "", name, &v)) return false;
  if (data) *data = std::move(v.data);
  if (type) *type = v.type;
  return true;
}

bool Registry::WriteData(const std::string& name, uint32_t type, const void* data, size_t size) {
  if (open_ && readOnly_) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::vector<std::string> parts = SplitPath(open_ ? path_ : "");
  const uint8_t* p = static_cast<const uint8_t*>(data);
  std::vector<uint8_t> bytes(p, p + (p ? size : 0));
  HKEY root = root_;
  return Mutate([&](Store& s, bool* changed) {
    // A root key is made on its first value; any other key must exist, so a write does not bring
    // back a deleted one.
    RegKey* k = parts.empty() ? &s.roots[root] : Find(s, root, parts);
    if (!k) {
      SetLastError(ERROR_FILE_NOT_FOUND);  // the open key was deleted meanwhile
      return false;
    }
    RegValue& v = k->values[Upper(name)];
    // An unchanged value does not rewrite the file. The name is compared with its case, so writing
    // width over Width is stored.
    if (v.name == name && v.type == type && v.data == bytes) return true;
    v.name = name;
    v.type = type;
    v.data = std::move(bytes);
    *changed = true;
    return true;
  });
}

bool Registry::TryReadString(const std::string& name, std::string* out) {
  RegValue v;
  if (!GetValue(root_, open_ ? path_ : "", name, &v)) return false;
  if (v.type != kRegSz && v.type != kRegExpandSz) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // The text ends at the first zero, or at the end of the data when there is none: 41 00 42 00
  // reads as "A".
  size_t n = 0;
  while (n < v.data.size() && v.data[n] != 0) ++n;
  if (out) out->assign(reinterpret_cast<const char*>(v.data.data()), n);
  return true;
}

std::string Registry::ReadString(const std::string& name, const std::string& def) {
  std::string s;
  return TryReadString(name, &s) ? s : def;
}

bool Registry::WriteString(const std::string& name, const std::string& value) {
  // The closing zero is stored with the text: "AB" takes three bytes.
  return WriteData(name, kRegSz, value.c_str(), value.size() + 1);
}

bool Registry::WriteExpandString(const std::string& name, const std::string& value) {
  return WriteData(name, kRegExpandSz, value.c_str(), value.size() + 1);
}

bool Registry::TryReadInteger(const std::string& name, int32_t* out) {
  RegValue v;
  if (!GetValue(root_, open_ ? path_ : "", name, &v)) return false;
  // Only the size decides, so any 4-byte value reads as an integer, whatever its type.
  if (v.data.size() != 4) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  uint32_t n = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (uint32_t(v.data[3]) << 24);
  if (out) *out = static_cast<int32_t>(n);
  return true;
}

int32_t Registry::ReadInteger(const std::string& name, int32_t def) {
  int32_t v;
  return TryReadInteger(name, &v) ? v : def;
}

bool Registry::WriteInteger(const std::string& name, int32_t value) {
  uint8_t b[4];
  // Low byte first on any machine, which is how TryReadInteger puts it together: 258 is stored as
  // 02 01 00 00.
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  return WriteData(name, kRegDword, b, 4);
}

// Any number but 0 counts as true; a missing value, or one not 4 bytes long, gives def.
bool Registry::ReadBool(const std::string& name, bool def) { return ReadInteger(name, def ? 1 : 0) != 0; }
bool Registry::WriteBool(const std::string& name, bool value) { return WriteInteger(name, value ? 1 : 0); }

// Returns the full stored size even if less fits: 10 bytes into a buffer of 4 copies 4 and returns
// 10, so a size of 0 just asks for the length. A missing value gives -1.
int32_t Registry::ReadBinaryData(const std::string& name, void* buffer, int32_t size) {
  RegValue v;
  if (!GetValue(root_, open_ ? path_ : "", name, &v)) return -1;
  size_t n = size > 0 ? std::min(v.data.size(), static_cast<size_t>(size)) : 0;
  if (n && buffer) std::memcpy(buffer, v.data.data(), n);
  return static_cast<int32_t>(v.data.size());
}

bool Registry::WriteBinaryData(const std::string& name, const void* buffer, int32_t size) {
  if (size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return WriteData(name, kRegBinary, buffer, static_cast<size_t>(size));
}

}  // namespace plat
