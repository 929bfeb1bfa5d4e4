// The library frame: open-file table, error report, string conversions,
// memory routines, file copies and positioned file I/O (through the
// platform layer's files).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <algorithm>

#include "libs/drawdir/src/internal.h"
#include "platform/sys/errors.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace drawdir {

namespace {

OpenFile g_files[kMaxOpenFiles];
int g_fileCount = 0;

int32_t g_lastError = 0;
char g_lastRoutine[64] = "";
// The first write that failed for each file (-1: a file not known) since
// VXGetWriteFault last asked for it: kept apart from the last error, which
// a later read of another file replaces.
struct WriteFault {
  int32_t file, error;
  uint32_t cause;
};
std::vector<WriteFault> g_writeFaults;

bool IsWriteFault(int32_t error) {
  return error == 6 || error == 8 || error == 10 || error == 13 || error == 34 || error == 37;
}

}  // namespace

void NoteWriteFault(int32_t error, int32_t file) {
  for (const WriteFault& f : g_writeFaults)
    if (f.file == file) return;
  g_writeFaults.push_back(WriteFault{file, error, plat::GetLastError()});
}

namespace {

}  // namespace

void Fatal(int32_t error, const char* routine, int32_t file) {
  g_lastError = error;
  if (IsWriteFault(error)) NoteWriteFault(error, file);
  std::snprintf(g_lastRoutine, sizeof g_lastRoutine, "%s", routine ? routine : "");
  // What reached the cache so far goes to the file now, so that a caller
  // that gives up after the error leaves no half-written pages behind.
  if (file >= 0 && IsManaged(file)) FlushPages(file);
}

OpenFile* FindFile(int32_t file) {
  for (int i = 0; i < g_fileCount; ++i)
    if (g_files[i].file == file) return &g_files[i];
  return nullptr;
}

OpenFile* RegisterFile(int32_t file) {
  if (g_fileCount >= kMaxOpenFiles) return nullptr;
  OpenFile& e = g_files[g_fileCount++];
  e = OpenFile{};
  e.file = file;
  return &e;
}

bool RemoveFile(int32_t file) {
  SymIndexDrop(file);
  for (int i = 0; i < g_fileCount; ++i) {
    if (g_files[i].file != file) continue;
    for (int k = i + 1; k < g_fileCount; ++k) g_files[k - 1] = g_files[k];
    --g_fileCount;
    return true;
  }
  return false;
}

int OpenFileCount() { return g_fileCount; }

// Transfers larger than one platform call takes go in pieces.
constexpr size_t kMaxTransfer = size_t(1) << 30;

size_t ReadUpTo(int fd, int64_t pos, void* buf, size_t n) {
  auto* p = static_cast<uint8_t*>(buf);
  size_t done = 0;
  while (done < n) {
    uint32_t want = uint32_t(n - done < kMaxTransfer ? n - done : kMaxTransfer), got = 0;
    bool ok = plat::ReadFileAt(fd, pos + int64_t(done), p + done, want, &got);
    done += got;
    if (!ok || got < want) break;
  }
  return done;
}

namespace {

// The first two pages of a page-managed file as the file holds them
// (`bytes` of them, fewer while the file is shorter), read at the first
// read that needs them.
struct HeadCopy {
  int fd = -1;
  bool loaded = false;
  size_t bytes = 0;
  uint8_t data[2 * kPageSize];
};
std::vector<std::unique_ptr<HeadCopy>> g_heads;

HeadCopy* FindHead(int fd) {
  for (auto& h : g_heads)
    if (h->fd == fd) return h.get();
  return nullptr;
}

}  // namespace

void HeadCopyStart(int fd) {
  if (FindHead(fd)) return;
  std::unique_ptr<HeadCopy> h(new (std::nothrow) HeadCopy);
  if (!h) return;  // reads go to the file
  h->fd = fd;
  g_heads.push_back(std::move(h));
}

void HeadCopyStop(int fd) {
  for (size_t i = 0; i < g_heads.size(); ++i)
    if (g_heads[i]->fd == fd) {
      g_heads.erase(g_heads.begin() + std::ptrdiff_t(i));
      return;
    }
}

bool ReadAt(int fd, int64_t pos, void* buf, size_t n) {
  HeadCopy* h = pos >= 0 && uint64_t(pos) + n <= sizeof HeadCopy::data ? FindHead(fd) : nullptr;
  if (h) {
    if (!h->loaded) {
      h->bytes = ReadUpTo(fd, 0, h->data, sizeof h->data);
      h->loaded = true;
    }
    if (size_t(pos) + n <= h->bytes) {
      std::memcpy(buf, h->data + pos, n);
      return true;
    }
  }
  return ReadUpTo(fd, pos, buf, n) == n;
}

bool WriteAt(int fd, int64_t pos, const void* buf, size_t n) {
  auto* p = static_cast<const uint8_t*>(buf);
  HeadCopy* h = pos >= 0 && uint64_t(pos) < sizeof HeadCopy::data ? FindHead(fd) : nullptr;
  for (size_t done = 0; done < n;) {
    uint32_t want = uint32_t(n - done < kMaxTransfer ? n - done : kMaxTransfer);
    if (!plat::WriteFileAt(fd, pos + int64_t(done), p + done, want)) {
      if (h) h->loaded = false;  // what reached the file is not known: read it again
      return false;
    }
    done += want;
  }
  if (h && h->loaded) {
    const size_t from = size_t(pos), to = std::min(from + n, sizeof h->data);
    if (from > h->bytes) {
      h->loaded = false;  // a gap the file fills with zeros: read it again
    } else {
      std::memcpy(h->data + from, p, to - from);
      h->bytes = std::max(h->bytes, to);
    }
  }
  return true;
}

int64_t FileLength(int fd) { return plat::GetFileSize(fd); }

int OpenNamed(const char* name, OpenHow how) {
  if (!name || !*name) return -1;
  uint32_t access = how == OpenHow::Read ? plat::kAccessRead : plat::kAccessReadWrite;
  plat::Disposition disp = how == OpenHow::Create ? plat::Disposition::CreateAlways : plat::Disposition::OpenExisting;
  plat::FileHandle fd = plat::CreateFile(name, access, plat::kShareReadWrite, disp);
  if (fd == plat::kInvalidHandle) return -1;
  plat::FileInformation info;
  if (!plat::GetFileInformationByHandle(fd, &info) || (info.attributes & plat::kAttrDirectory)) {
    plat::CloseHandle(fd);
    return -1;
  }
  return fd;
}

bool NamedFileExists(const char* name) {
  return name && *name && plat::GetFileAttributes(name) != plat::kInvalidFileAttributes;
}

namespace {

// The C run-time error number of the platform call that failed last.
int32_t LastErrno() {
  const int e = plat::ErrnoFromError(plat::GetLastError());
  return e ? e : -1;
}

// Appends the whole of source to the open file out; 0 or an error number.
int32_t AppendFrom(const char* source, plat::FileHandle out, void* buf, uint32_t size) {
  plat::FileHandle in = plat::CreateFile(source, plat::kAccessRead, plat::kShareRead, plat::Disposition::OpenExisting);
  if (in == plat::kInvalidHandle) return LastErrno();
  int32_t result = 0;
  for (;;) {
    uint32_t n = 0, written = 0;
    if (!plat::ReadFile(in, buf, size, &n)) {
      result = LastErrno();
      break;
    }
    if (n == 0) break;
    if (!plat::WriteFile(out, buf, n, &written)) {
      result = LastErrno();
      break;
    }
  }
  plat::CloseHandle(in);
  return result;
}

// Writes the sources one after the other into target: into a new file
// beside it that replaces it only when complete, so a failed copy leaves
// the old target whole. 0, the C run-time error number of a failed open,
// read or write, or -1.
int32_t CopyInto(const char* target, std::initializer_list<const char*> sources) {
  if (!target) return EINVAL;
  for (const char* s : sources)
    if (!s) return EINVAL;
  // A missing source is reported before anything is created.
  for (const char* s : sources)
    if (!plat::FileExists(s)) return plat::DirectoryExists(s) ? EISDIR : ENOENT;
  std::string temp;
  plat::FileHandle out = plat::CreateReplacementFile(target, &temp);
  if (out == plat::kInvalidHandle) return LastErrno();
  int32_t size = 32000;
  void* buf = nullptr;
  while (size > 1 && !(buf = VXAlloc(size))) size /= 2;
  int32_t result = buf ? 0 : -1;
  for (const char* s : sources) {
    if (result != 0) break;
    result = AppendFrom(s, out, buf, uint32_t(size));
  }
  VXFree(buf);
  if (result == 0 && !plat::FlushFileBuffers(out)) result = LastErrno();
  if (!plat::CloseHandle(out) && result == 0) result = LastErrno();
  if (result == 0 && !plat::MoveFile(temp, target, true)) result = LastErrno();
  if (result != 0) plat::DeleteFile(temp);
  return result;
}

}  // namespace

}  // namespace drawdir

using namespace drawdir;

extern "C" {

int32_t VXFileType(int32_t file) {
  OpenFile* e = FindFile(file);
  return e ? e->kind : kKindNone;
}

void VXIncrementEntCount(int32_t file) {
  if (OpenFile* e = FindFile(file)) ++e->entCount;
}

VXBool VXIsNil(TLglAddr a) { return IsNilExact(a) ? 1 : 0; }

void VXSetNil(TLglAddr* a) {
  if (a) SetNil(*a);
}

void VXLstr2Cstr(char* s, int32_t size) {
  if (!s || size <= 0) return;
  int n = static_cast<uint8_t>(s[0]);
  if (n > size - 1) n = size - 1;
  std::memmove(s, s + 1, size_t(n));
  s[n] = 0;
}

void VXCstr2Lstr(char* s, int32_t size) {
  if (!s || size <= 0) return;
  size_t len = strnlen(s, size_t(size));
  int n = int(len > 255 ? 255 : len);
  if (n > size - 1) n = size - 1;
  std::memmove(s + 1, s, size_t(n));
  s[0] = char(n);
}

void* VXAlloc(int32_t size) { return size > 0 ? std::malloc(size_t(size)) : nullptr; }

void VXFree(void* block) { std::free(block); }

int32_t VXFileCopy(const char* source, const char* target) { return CopyInto(target, {source}); }

int32_t VXFileCopy2In1(const char* source1, const char* source2, const char* target) {
  return CopyInto(target, {source1, source2});
}

int32_t VXGetLastError(char* routine, int32_t size) {
  if (routine && size > 0) std::snprintf(routine, size_t(size), "%s", g_lastRoutine);
  int32_t e = g_lastError;
  g_lastError = 0;
  g_lastRoutine[0] = 0;
  return e;
}

int32_t VXGetWriteFault(int32_t file, uint32_t* systemError) {
  int32_t e = 0;
  if (systemError) *systemError = 0;
  for (size_t i = 0; i < g_writeFaults.size();) {
    const WriteFault& f = g_writeFaults[i];
    if (f.file != file && f.file != -1 && file != -1) {
      ++i;
      continue;
    }
    if (e == 0) {
      e = f.error;
      if (systemError) *systemError = f.cause;
    }
    g_writeFaults.erase(g_writeFaults.begin() + long(i));
  }
  return e;
}

}  // extern "C"
