// The path type: text operations on native paths and the file-system calls
// behind Exists, List, MakeFolder, Remove, RemoveAll, RenameTo and the rest.
#include "platform/sys/path.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/errors.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/stringlist.h"

namespace plat {

namespace {

namespace fs = std::filesystem;

// One file-system call on a path that is set: true when it did its work,
// else false with the last error set from its error code.
template <class F>
bool Call(const std::string& native, F call) {
  // An empty path is refused before the call, and the last error stays as it was; the other
  // failures here set it.
  if (native.empty()) return false;
  std::error_code ec;
  call(ec);
  if (!ec) return true;
  SetLastErrorFromErrno(ec.value() ? ec.value() : EIO);
  return false;
}

// Index of the first character after the last slash: 0 for a bare name, p.size() when p ends in a
// slash.
size_t NameStart(const std::string& p) {
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// Where the extension of the name starting at `from` begins; npos for none.
size_t ExtensionStart(const std::string& p, size_t from) {
  // The last dot of the whole text may belong to a folder: in "/a.d/b" the name starts at 5 and
  // the dot is at 2, so there is no extension. Equality covers a leading dot, as in ".profile".
  const size_t dot = p.rfind('.');
  if (dot == std::string::npos || dot <= from) return std::string::npos;
  return dot;
}

}  // namespace

Path Path::FromText(const std::string& text) { return Path(OsPath(text)); }

Path Path::CurrentFolder() {
  std::error_code ec;
  const fs::path p = fs::current_path(ec);
  return ec ? Path() : Path(p.string());
}

std::string Path::Text() const { return FromNativePath(native_); }

Path Path::operator/(std::string_view name) const {
  // With nothing on the left the name stands alone; adding a slash would turn a relative name into
  // an absolute one.
  if (native_.empty() || (!name.empty() && name.front() == '/')) return Path(std::string(name));
  if (name.empty()) return *this;
  std::string p = native_;
  // The root already ends in a slash: "/" and "etc" give "/etc".
  if (p.back() != '/') p += '/';
  p += name;
  return Path(p);
}

Path Path::Parent() const {
  // Closing slashes go first, so that the parent of "/a/b/" is "/a" and not "/a/b"; the size check
  // keeps "/" itself.
  std::string p = native_;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos) return Path(".");
  if (slash == 0) return Path("/");
  p.resize(slash);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return Path(p);
}

std::string Path::Name() const {
  std::string p = native_;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p == "/") return "";
  return p.substr(NameStart(p));
}

std::string Path::Stem() const {
  const std::string n = Name();
  const size_t dot = ExtensionStart(n, 0);
  return dot == std::string::npos ? n : n.substr(0, dot);
}

std::string Path::Extension() const {
  const std::string n = Name();
  // The dot stays with the extension, so Stem() followed by Extension() is Name() again.
  const size_t dot = ExtensionStart(n, 0);
  return dot == std::string::npos ? std::string() : n.substr(dot);
}

Path Path::WithExtension(std::string_view ext) const {
  // Works on the full path, not on Name(), so the folder part is kept.
  const size_t from = NameStart(native_);
  const size_t dot = ExtensionStart(native_, from);
  std::string p = dot == std::string::npos ? native_ : native_.substr(0, dot);
  // "txt" and ".txt" give the same result; an empty ext only cuts the old extension off.
  if (!ext.empty() && ext.front() != '.') p += '.';
  p += ext;
  return Path(p);
}

bool Path::Exists() const {
  std::error_code ec;
  // The error code overload keeps a failed look-up from throwing; the code is dropped, so a folder
  // that may not be searched reads as "not there".
  return !native_.empty() && fs::exists(native_, ec);
}

bool Path::IsFolder() const {
  std::error_code ec;
  return !native_.empty() && fs::is_directory(native_, ec);
}

bool Path::IsFile() const {
  std::error_code ec;
  return !native_.empty() && fs::is_regular_file(native_, ec);
}

std::vector<Path> Path::List() const {
  std::vector<Path> out;
  std::error_code ec;
  if (native_.empty()) return out;
  // A folder that cannot be opened skips the loop; an error midway ends it and keeps the entries
  // read so far.
  for (fs::directory_iterator it(native_, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(*this / it->path().filename().string());
  // The system gives entries in no fixed order. They share one prefix, so comparing whole paths
  // bytewise orders them by name, "B" before "a".
  std::sort(out.begin(), out.end(), [](const Path& a, const Path& b) { return a.Native() < b.Native(); });
  return out;
}

// privateMode affects only folders made now; one already there keeps its mode.
bool Path::MakeFolder(bool privateMode) const { return !native_.empty() && MakeFolders(native_, privateMode); }

bool Path::Remove() const {
  // Removing what is not there is no error to fs::remove, so it counts as success; the same holds
  // for remove_all below.
  return Call(native_, [this](std::error_code& ec) { fs::remove(native_, ec); });
}

bool Path::RemoveAll() const {
  return Call(native_, [this](std::error_code& ec) { fs::remove_all(native_, ec); });
}

bool Path::RenameTo(const Path& to) const {
  // Call checks only the source path, so an empty target is caught here.
  if (to.native_.empty()) return false;
  return Call(native_, [&](std::error_code& ec) { fs::rename(native_, to.native_, ec); });
}

bool Path::MakeCurrent() const {
  // This changes the whole process: relative paths, those in existing Path objects too, are then
  // read from the new folder.
  return Call(native_, [this](std::error_code& ec) { fs::current_path(native_, ec); });
}

bool Path::Read(std::string* data) const { return ReadWholeFileNative(native_, data); }

bool Path::WriteAtomic(std::string_view data) const { return WriteFileAtomicNative(native_, data); }

Path MakeScratchFolder(const Path& in, const std::string& prefix) {
  const std::string made = MakeTempFolder(in.Text(), prefix);
  if (made.empty()) return Path();
  return Path::FromText(made.substr(0, made.size() - 1));
}

Path MakeOwnedScratchFolder(const Path& in, const std::string& prefix, int* lock) {
  *lock = kInvalidHandle;
  const Path folder = MakeScratchFolder(in, prefix);
  if (folder.Empty()) return Path();
  // RemoveDeadScratchFolders looks only for kOwnerLockName. Made directly under that name, the
  // file would be unlocked for a moment, and another run could delete the folder. The lock belongs
  // to the open file, so it survives the rename.
  const Path made = folder / (std::string(kOwnerLockName) + ".new"), named = folder / kOwnerLockName;
  const FileHandle h =
      CreateFile(made.Text(), kAccessReadWrite, kShareReadWrite, Disposition::CreateNew);
  // The order matters: create, lock, then rename. A failure at any step closes the handle and
  // removes the folder.
  if (h == kInvalidHandle || !LockFileExclusive(h) || !made.RenameTo(named)) {
    if (h != kInvalidHandle) CloseHandle(h);
    folder.RemoveAll();
    return Path();
  }
  *lock = h;
  return folder;
}

int RemoveDeadScratchFolders(const Path& in, const std::string& prefix) {
  int removed = 0;
  // List returns a finished copy, so deleting folders inside the loop does not disturb it.
  for (const Path& p : in.List()) {
    if (p.Name().compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st;
    // lstat judges the entry itself, so a link to a folder fails S_ISDIR and is passed over.
    if (lstat(p.Native().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
    const Path owner = p / kOwnerLockName;
    if (lstat(owner.Native().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (FileHeldOpen(owner.Text())) continue;
    // A folder that cannot be removed is not counted, and the sweep goes on with the next.
    if (p.RemoveAll()) ++removed;
  }
  return removed;
}

}  // namespace plat
