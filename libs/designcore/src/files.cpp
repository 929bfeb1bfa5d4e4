// File entries: text files through handles, path building and splitting,
// folder listings. Names are platform texts (CP1250, "/" or "\").
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "libs/designcore/src/paths.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

// Text files are read and written through DcFile handles; paths are joined, split and tested, and
// folders listed. A handle comes from fio_open, owns its stream and is either a reader or a writer
// for life: the reading entries refuse a writer and fio_putstring refuses a reader. A failed write
// is remembered in the handle until fio_close reports it and frees both. Entries that take folder
// and name join them with dc::JoinPath, so the rules for empty parts are the same everywhere.
struct DcFile {
  std::FILE* f = nullptr;
  bool write = false;
  bool failed = false;
};

namespace dc {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// An empty part yields the other one alone, without a separator. One is added only when the folder
// does not end in either kind: "a" and "b" give "a/b", "a\" and "b" give "a\b".
std::string JoinPath(const char* folder, const char* name) {
  std::string f = folder ? folder : "";
  std::string n = name ? name : "";
  if (f.empty()) return n;
  if (n.empty()) return f;
  if (!IsSeparator(f.back())) f += '/';
  return f + n;
}

// npos is the largest size_t, so std::max would prefer a missing separator to a found one; both
// cases are settled first. The result is npos when the path has none.
size_t LastSeparator(const std::string& path) {
  size_t a = path.rfind('/'), b = path.rfind('\\');
  if (a == std::string::npos) return b;
  if (b == std::string::npos) return a;
  return std::max(a, b);
}

}  // namespace dc

namespace {
// Every target must hold DC_MAX_PATH bytes: up to 259 are copied, then a zero. A null target is
// skipped, which lets fio_divide take null buffers.
void CopyCut(char* target, const std::string& s) {
  if (!target) return;
  size_t n = std::min(s.size(), size_t(DC_MAX_PATH - 1));
  std::memcpy(target, s.data(), n);
  target[n] = 0;
}
}  // namespace

extern "C" {

DcFile* fio_open(const char* folder, const char* name, int32_t mode) {
  std::string path = dc::JoinPath(folder, name);
  // An unknown mode is refused before anything is opened, so it cannot truncate a file.
  if (path.empty() || (mode != DC_FIO_READ && mode != DC_FIO_CREATE)) return nullptr;
  std::FILE* f = plat::OpenFileStream(path, mode == DC_FIO_READ ? "rb" : "wb");
  if (!f) return nullptr;
  DcFile* h = new DcFile;
  h->f = f;
  h->write = mode == DC_FIO_CREATE;
  return h;
}

// The handle is gone after this call even when the result is -1. Buffered text may reach the disk
// only here, so a writer's caller must look at the result.
int32_t fio_close(DcFile* file) {
  if (!file) return -1;
  bool ok = !file->failed;
  if (file->write && std::fflush(file->f) != 0) ok = false;
  if (std::fclose(file->f) != 0) ok = false;
  delete file;
  return ok ? 0 : -1;
}

int32_t fio_getstring(DcFile* file, int32_t maximum, char* buffer) {
  if (!file || !buffer || maximum < 1 || file->write) return -1;
  int32_t n = 0;
  int c = 0;
  // Tells an empty line (result 0, empty text) from the end of the file (result 1). A last line
  // without a line end still counts as read.
  bool any = false;
  while (n < maximum - 1 && (c = std::fgetc(file->f)) != EOF) {
    any = true;
    if (c == '\n') break;
    buffer[n++] = char(c);
  }
  if (n == maximum - 1 && c != '\n') {
    // The buffer is full: a line end right behind it belongs to this piece,
    // anything else to the next one.
    int next = std::fgetc(file->f);
    // With maximum 4, "abc" and CR LF fill the buffer before the line end is seen; taking it here
    // keeps the next call from returning a false empty line. For "abcd" the d is pushed back and
    // starts the next piece.
    if (next == '\r') {
      int lf = std::fgetc(file->f);
      if (lf == '\n')
        next = '\n';
      else if (lf != EOF)
        std::ungetc(lf, file->f);
    }
    if (next != '\n' && next != EOF) std::ungetc(next, file->f);
    c = next;
  }
  // A CR is dropped only in front of an LF; elsewhere it is part of the text.
  if (n > 0 && buffer[n - 1] == '\r' && c == '\n') --n;
  buffer[n] = 0;
  return any ? 0 : 1;
}

// 1 at the end of the file or on a read error, -1 for a null handle or a writer. With a null out
// the character is still consumed.
int32_t fio_getchar(DcFile* file, char* out) {
  if (!file || file->write) return -1;
  int c = std::fgetc(file->f);
  if (c == EOF) return 1;
  if (out) *out = char(c);
  return 0;
}

int32_t fio_putstring(DcFile* file, const char* text, int32_t /*flags*/) {
  if (!file || !file->write || !text) return -1;
  size_t n = std::strlen(text);
  if (std::fwrite(text, 1, n, file->f) != n) {
    file->failed = true;
    return -1;
  }
  return 0;
}

int32_t fio_seek(DcFile* file, int32_t offset, int32_t whence) {
  if (!file || whence < 0 || whence > 2) return -1;
  int w = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
  return std::fseek(file->f, offset, w) == 0 ? 0 : -1;
}

int32_t fio_makepath(char* target, const char* /*drive*/, const char* folder, const char* name) {
  if (!target) return 0;
  std::string p = dc::JoinPath(folder, name);
  // The zero needs a place too, so 259 bytes is the longest path. One that is too long leaves an
  // empty text, never a cut path that could name another file.
  if (p.size() >= DC_MAX_PATH) {
    target[0] = 0;
    return 0;
  }
  CopyCut(target, p);
  return 1;
}

// "a/b/c.txt" gives folder "a/b/" and name "c.txt"; a path without separator goes wholly into
// name. A null path empties the buffers and returns 0.
int32_t fio_divide(const char* path, char* drive, char* folder, char* name) {
  std::string p = path ? path : "";
  size_t s = dc::LastSeparator(p);
  CopyCut(drive, "");
  CopyCut(folder, s == std::string::npos ? std::string() : p.substr(0, s + 1));
  CopyCut(name, s == std::string::npos ? p : p.substr(s + 1));
  return path ? 1 : 0;
}

int32_t fio_get_extention_pos(const char* path) {
  if (!path) return -1;
  std::string p = path;
  size_t s = dc::LastSeparator(p);
  size_t dot = p.rfind('.');
  // A dot in front of the last separator belongs to a folder: "dir.d/file" gives -1. With several
  // dots the last one counts, so "a.tar.gz" gives 5.
  if (dot == std::string::npos || (s != std::string::npos && dot < s)) return -1;
  return int32_t(dot);
}

int32_t fio_listdir(const char* folder, const char* pattern, int32_t kinds, DcDirEntry** entries,
                    int32_t* count) {
  if (entries) *entries = nullptr;
  if (count) *count = 0;
  if (!entries || !count) return -1;
  const std::string dir = folder && *folder ? std::string(folder) : std::string(".");
  // Checked first because a failing FindFirst only ends the loop: a folder without matches is a
  // success with count 0, a missing one is -1.
  if (!plat::DirectoryExists(dir)) return -1;
  std::string pat = pattern && *pattern ? pattern : "*";
  std::vector<DcDirEntry> list;
  plat::SearchRec rec;
  uint32_t rc = plat::FindFirst(dc::JoinPath(dir.c_str(), pat.c_str()), plat::kAttrDirectory, &rec);
  for (; rc == 0; rc = plat::FindNext(&rec)) {
    if (rec.name == "." || rec.name == ".." || rec.name.size() >= 80) continue;
    bool isDir = (rec.attributes & plat::kAttrDirectory) != 0;
    int32_t flag = isDir ? DC_LIST_FOLDERS : DC_LIST_FILES;
    if (!(kinds & flag)) continue;
    // The zeroed entry supplies the name's final zero, as memcpy copies only the characters; names
    // of 80 bytes or more were skipped above to leave room for it.
    DcDirEntry e{};
    std::memcpy(e.name, rec.name.data(), rec.name.size());
    e.flags = flag;
    list.push_back(e);
  }
  plat::FindClose(&rec);
  // Byte order, so capitals sort before small letters: "B" comes before "a".
  std::sort(list.begin(), list.end(),
            [](const DcDirEntry& a, const DcDirEntry& b) { return std::strcmp(a.name, b.name) < 0; });
  if (list.empty()) return 0;
  // The vector dies with this call; the caller gets a copy from the shared heap, which any library
  // can release with heap_free.
  auto* out = static_cast<DcDirEntry*>(heap_calloc(list.size(), sizeof(DcDirEntry)));
  if (!out) return -1;
  std::copy(list.begin(), list.end(), out);
  *entries = out;
  *count = int32_t(list.size());
  return 0;
}

int32_t fio_exist(const char* folder, const char* name) {
  std::string p = dc::JoinPath(folder, name);
  if (p.empty()) return 0;
  return plat::FileExists(p) || plat::DirectoryExists(p) ? 1 : 0;
}

}  // extern "C"

// 80 + 4 + 12 bytes. Callers step through the array by this layout, so a changed field size must
// stop the build.
static_assert(sizeof(DcDirEntry) == 96, "fio_listdir entries are 96 bytes");
static_assert(offsetof(DcDirEntry, flags) == 80, "the flags word sits at byte 80");
