// Sort index files of a dBase table.
//
// From the table folder1 + base1 + ".DBF" four files are written beside
// folder2 + base2:
//   ".1st"  key 1 values in key 1 order, one per line (CR LF)
//   ".usr"  key 2 values in key 2 order
//   ".SIF"  binary: both key names and the record numbers in both orders
//   ".fld"  four lines per field: raw 11 name bytes, type, "%3d" length,
//           "%3d" decimals
//
// ".SIF" layout (little-endian):
//   OFFSET SIZE  DESCRIPTION
//   0      1     length of key name 1
//   1      11    key name 1, NUL-terminated
//   12     1     length of key name 2
//   13     11    key name 2, NUL-terminated
//   24     2     record count n (16-bit signed)
//   26     4 x n per sort position: record number in key 1 order, then in
//                key 2 order (16-bit each, from 1)

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "libs/dbfread/dbfpath.h"
#include "libs/dbfread/dbfread.h"
#include "platform/text/stringlist.h"

namespace {

constexpr size_t kKeyText = 255;  // up to 254 characters and a NUL
constexpr uint32_t kMaxRecords = 32767;

struct SortEntry {
  int32_t index;  // record index from 0
  char key1[kKeyText];
  char key2[kKeyText];
};

struct PathParts {
  std::string folder, base;
};

// Folder: up to and including the last separator ("\" or "/"); without one,
// a leading drive letter and its colon. The extension after the last dot of
// the rest is dropped.
PathParts SplitPath(const std::string& p) {
  PathParts out;
  const size_t sep = p.find_last_of("\\/");
  std::string rest;
  if (sep != std::string::npos) {
    out.folder = p.substr(0, sep + 1);
    rest = p.substr(sep + 1);
  } else if (p.size() >= 2 && p[1] == ':' && isalpha(static_cast<unsigned char>(p[0]))) {
    out.folder = p.substr(0, 2);
    rest = p.substr(2);
  } else {
    rest = p;
  }
  const size_t dot = rest.find_last_of('.');
  out.base = dot == std::string::npos ? rest : rest.substr(0, dot);
  return out;
}

std::string LocalName(const std::string& p) {
  std::string s = p;
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// The key name, cut to 10 characters, in an 11-byte zeroed buffer.
void TakeName(char out[11], const char* name) {
  memset(out, 0, 11);
  if (name) memcpy(out, name, strnlen(name, 10));
}

// Index of the field named exactly `name` (case counts), -1 when none.
int FindField(const DbfHandle& h, const char name[11]) {
  for (int i = 0; i < h.fieldCount; ++i) {
    const char* d = reinterpret_cast<const char*>(h.fields) + size_t(i) * sizeof(DbfFieldDesc);
    if (strncmp(d, name, 11) == 0) return i;
  }
  return -1;
}

const DbfFieldDesc* Desc(const DbfHandle& h, int i) {
  return reinterpret_cast<const DbfFieldDesc*>(h.fields + size_t(i) * sizeof(DbfFieldDesc));
}

int FieldOffset(const DbfHandle& h, int i) {
  int off = 1;
  for (int k = 0; k < i; ++k) off += Desc(h, k)->length;
  return off;
}

void CopyKey(char* dst, const uint8_t* rec, int offset, int length) {
  memcpy(dst, rec + offset, size_t(length));
  dst[length] = 0;
}

bool KeyLess(const char* a, const char* b) {
  return strcmp(a, b) < 0;  // byte by byte, unsigned, up to the first NUL
}

// The files below are written whole beside their target and renamed over
// it, so an old list stays whole until the new one is complete. Their names
// are file-system paths (DbfLocalPath).

// Writes the key texts in the entries' order; false when the file cannot be made.
bool WriteList(const std::string& path, const std::vector<SortEntry>& entries,
               const std::vector<uint32_t>& order, bool first) {
  std::string text;
  for (uint32_t i : order) {
    const SortEntry& e = entries[i];
    text += first ? e.key1 : e.key2;
    text += "\r\n";
  }
  return plat::WriteFileAtomicNative(path, text);
}

bool WriteSif(const std::string& path, const char name1[11], const char name2[11],
              const std::vector<uint16_t>& map, uint32_t n) {
  std::string bytes(26 + 4 * size_t(n), '\0');
  bytes[0] = char(strlen(name1));
  memcpy(&bytes[1], name1, 11);
  bytes[12] = char(strlen(name2));
  memcpy(&bytes[13], name2, 11);
  DbfPut16(reinterpret_cast<uint8_t*>(&bytes[24]), uint16_t(n));
  for (size_t i = 0; i < 2 * size_t(n); ++i) DbfPut16(reinterpret_cast<uint8_t*>(&bytes[26 + 2 * i]), map[i]);
  return plat::WriteFileAtomicNative(path, bytes);
}

bool WriteFld(const std::string& path, const DbfHandle& h) {
  std::string text;
  for (int i = 0; i < h.fieldCount; ++i) {
    const DbfFieldDesc* d = Desc(h, i);
    char line[32];
    snprintf(line, sizeof line, "\r\n%c\r\n%3d\r\n%3d\r\n", d->type, d->length, d->decimals);
    text.append(d->name, sizeof d->name);
    text += line;
  }
  return plat::WriteFileAtomicNative(path, text);
}

int32_t Reorg(const char* tablePath, const char* outPath, const char* key1, const char* key2) {
  const PathParts in = SplitPath(tablePath ? tablePath : "");
  const PathParts out = SplitPath(outPath ? outPath : "");
  const std::string table = DbfLocalPath(in.folder + in.base + ".DBF");
  const std::string stem = LocalName(out.folder + out.base);

  char name1[11], name2[11];
  const bool have1 = key1 && key1[0];
  const bool have2 = key2 && key2[0];
  TakeName(name1, have1 ? key1 : nullptr);
  TakeName(name2, have1 ? (have2 ? key2 : key1) : nullptr);

  DbfHandle h{};
  if (dbase_dbopen(table.c_str(), &h) != kDbfOk) return kReorgOpenFailed;
  auto finish = [&](int32_t code) {
    if (dbase_dbclose(&h) != kDbfOk) {
      dbase_dbclose(&h);
      if (code == kReorgOk) code = kReorgCloseFailed;
    }
    return code;
  };

  if (!have1) {
    TakeName(name1, Desc(h, 0)->name);
    memcpy(name2, name1, 11);
  }
  const int f1 = FindField(h, name1);
  const int f2 = FindField(h, name2);
  if (f1 < 0 || f2 < 0) return finish(kReorgNoKeyField);
  const int len1 = Desc(h, f1)->length, len2 = Desc(h, f2)->length;
  if (len1 == 255 || len2 == 255) return finish(kReorgKeyTooLong);
  const int off1 = FieldOffset(h, f1), off2 = FieldOffset(h, f2);

  const uint32_t n = DbfGet32(h.header + 4);
  if (n > kMaxRecords) return finish(kReorgTooManyRecords);

  std::vector<SortEntry> entries;
  std::vector<uint16_t> map;
  std::vector<uint32_t> order;
  std::vector<uint8_t> rec;
  try {
    entries.resize(n);
    order.resize(n);
    map.assign(2 * size_t(n), 0);
    rec.resize(DbfGet16(h.header + 10));
  } catch (const std::bad_alloc&) {
    return finish(kReorgNoMemory);
  }
  for (uint32_t i = 0; i < n; ++i) {
    if (dbase_dbread(&h, rec.data(), int32_t(i + 1)) != kDbfOk) return finish(kReorgReadFailed);
    entries[i].index = int32_t(i);
    CopyKey(entries[i].key1, rec.data(), off1, len1);
    CopyKey(entries[i].key2, rec.data(), off2, len2);
  }

  // The entries stay in place; an order of their indices is sorted, first
  // by key 1, then (from that order) by key 2.
  for (uint32_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return KeyLess(entries[a].key1, entries[b].key1);
  });
  // A list that cannot be written fails the run as the index file does (the
  // only write failure the caller knows).
  if (!WriteList(stem + ".1st", entries, order, true)) return finish(kReorgSifFailed);
  for (uint32_t i = 0; i < n; ++i) map[2 * i] = uint16_t(entries[order[i]].index + 1);

  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return KeyLess(entries[a].key2, entries[b].key2);
  });
  if (!WriteList(stem + ".usr", entries, order, false)) return finish(kReorgSifFailed);
  for (uint32_t i = 0; i < n; ++i) map[2 * i + 1] = uint16_t(entries[order[i]].index + 1);

  if (!WriteSif(stem + ".SIF", name1, name2, map, n)) return finish(kReorgSifFailed);
  if (!WriteFld(stem + ".fld", h)) return finish(kReorgSifFailed);
  return finish(kReorgOk);
}

}  // namespace

extern "C" int32_t ReorgIndex(const char* tablePath, const char* outPath, const char* key1,
                              const char* key2, const void* /*unused*/, int32_t check) {
  if (check != 1) return kReorgBadCheck;
  return Reorg(tablePath, outPath, key1, key2);
}
