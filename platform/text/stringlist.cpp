// String lists and whole-file reading and writing.
#include "platform/text/stringlist.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/sys/errors.h"
#include "platform/sys/native_io.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace plat {

namespace {
// Holds texts as a list of lines and moves whole files in and out of memory. Loading goes through
// ReadWholeFile and SplitLines, saving through Text and WriteFileAtomic, so mixed line ends come
// back as CR LF. The plain file functions turn a name into a native path and leave the work to the
// Native ones, which report failure by false and the last error. Lookups by index tolerate a bad
// index, and lookups by text ignore case in the ANSI code page.
const std::string kEmpty;
}

// CR LF, a lone CR and a lone LF each end a line. A break at the very end adds no empty line:
// "a\r\nb\n" gives "a" and "b", and "a\n\nb" gives three lines.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

bool ReadWholeFile(const std::string& name, std::string* data) {
  return ReadWholeFileNative(OsPath(name), data);
}

bool WriteFileAtomic(const std::string& name, std::string_view data) {
  return WriteFileAtomicNative(OsPath(name), data);
}

bool ReadWholeFileNative(const std::string& native, std::string* data) {
  data->clear();
  int fd = native.empty() ? -1 : open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // With an empty name open was not called and errno says nothing, so the error is chosen here.
    SetLastError(native.empty() ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
    return false;
  }
  struct stat st;
  // Opening a folder for reading succeeds, so it has to be recognised before the first read.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t r = read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      // Taken before close, which may change errno. The part already read is dropped, so a failure
      // leaves *data empty.
      SetLastErrorFromErrno();
      close(fd);
      data->clear();
      return false;
    }
    if (r == 0) break;
    data->append(buf, static_cast<size_t>(r));
  }
  close(fd);
  return true;
}

// Writes a scratch file beside the target and renames it over the target, so a reader finds either
// the old contents or the new, not a part. Until the rename, a failure leaves the target as it
// was.
bool WriteFileAtomicNative(const std::string& target, std::string_view data) {
  if (target.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  struct stat st;
  bool existed = stat(target.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  size_t slash = target.rfind('/');
  // The folder to sync at the end: "a.ini" gives ".", "/a.ini" gives "/", "/x/a.ini" gives "/x".
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  // Swept of what a killed writer of this file left, and locked while it
  // is written.
  std::string tmp;
  int fd = CreateScratchSiblingNative(target, 0666, &tmp);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return false;
  }
  // err is passed by value, so the cause survives what close and unlink do to errno.
  auto fail = [&](int err) {
    close(fd);
    unlink(tmp.c_str());
    SetLastErrorFromErrno(err);
    return false;
  };
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t w = write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    // Counted as a full disk; trying again could loop for ever.
    if (w == 0) return fail(ENOSPC);
    p += w;
    left -= static_cast<size_t>(w);
  }
  // The rename puts a new file in the old one's place, so the old permission bits are carried over
  // first.
  if (existed) fchmod(fd, st.st_mode & 07777);
  // The data must reach the disk before the rename, or a crash could leave the name on a file
  // without its contents.
  if (fsync(fd) != 0) return fail(errno);
  // The descriptor is given up even when close fails, so this path cleans up itself and does not
  // call fail, which would close it again.
  if (close(fd) != 0) {
    int e = errno;
    unlink(tmp.c_str());
    SetLastErrorFromErrno(e);
    return false;
  }
  if (rename(tmp.c_str(), target.c_str()) != 0) {
    int e = errno;
    unlink(tmp.c_str());
    SetLastErrorFromErrno(e);
    return false;
  }
  // Make the rename itself durable.
  SyncFolderNative(dir);
  return true;
}

bool StringList::LoadFromFile(const std::string& name) {
  std::string data;
  // Cleared before the read, so a failed load leaves an empty list and not the old lines.
  lines_.clear();
  if (!ReadWholeFile(name, &data)) return false;
  lines_ = SplitLines(data);
  return true;
}

bool StringList::SaveToFile(const std::string& name) const { return WriteFileAtomic(name, Text()); }

std::string StringList::Text() const {
  std::string t;
  for (const std::string& l : lines_) {
    t += l;
    t += "\r\n";
  }
  return t;
}

void StringList::SetText(std::string_view text) { lines_ = SplitLines(text); }

const std::string& StringList::operator[](int i) const {
  // Returns a reference, so a bad index needs an object that outlives the call: the shared empty
  // string. Name and Value rely on this for an index such as -1.
  return i >= 0 && i < Count() ? lines_[static_cast<size_t>(i)] : kEmpty;
}

bool StringList::Set(int i, std::string_view s) {
  if (i < 0 || i >= Count()) return false;
  lines_[static_cast<size_t>(i)] = std::string(s);
  return true;
}

int StringList::Add(std::string_view s) {
  lines_.emplace_back(s);
  return Count() - 1;
}

bool StringList::Insert(int i, std::string_view s) {
  // i equal to Count() is allowed and appends, unlike in Set and Delete.
  if (i < 0 || i > Count()) return false;
  lines_.insert(lines_.begin() + i, std::string(s));
  return true;
}

bool StringList::Delete(int i) {
  if (i < 0 || i >= Count()) return false;
  lines_.erase(lines_.begin() + i);
  return true;
}

int StringList::IndexOf(std::string_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (AnsiSameText(lines_[static_cast<size_t>(i)], s)) return i;
  return -1;
}

std::string StringList::Name(int i) const {
  const std::string& l = (*this)[i];
  size_t eq = l.find('=');
  return eq == std::string::npos ? std::string() : l.substr(0, eq);
}

std::string StringList::Value(int i) const {
  const std::string& l = (*this)[i];
  size_t eq = l.find('=');
  // Cut at the first '=' with nothing trimmed: "a=b=c" gives "b=c", and "a= b" keeps its blank.
  return eq == std::string::npos ? std::string() : l.substr(eq + 1);
}

int StringList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& l = lines_[static_cast<size_t>(i)];
    size_t eq = l.find('=');
    // Lines without '=' are passed over, so they do not match an empty name although Name gives ""
    // for them.
    if (eq != std::string::npos && AnsiSameText(std::string_view(l).substr(0, eq), name)) return i;
  }
  return -1;
}

std::string StringList::Values(std::string_view name) const {
  int i = IndexOfName(name);
  // A missing name and an empty value both give ""; IndexOfName tells them apart.
  return i < 0 ? std::string() : Value(i);
}

}  // namespace plat
