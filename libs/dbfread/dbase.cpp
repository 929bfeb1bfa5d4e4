// dBase III table reader and writer on C standard I/O.
//
// A handle's header buffer is the working copy of the file's header. Every
// change of the table (append, delete, recall) writes its bytes and then the
// header copy back to the file, so the record count and the date on disk are
// always those of the last change, whether or not the table is closed.
//
// Writers take turns: every change (append, delete, recall, create) is made
// under the table's writer lock (plat::FileLock, the lock the catalogue's
// whole-table writers take too), and a change in place first reads the
// header again from the file. Two processes appending to one table so each
// append after the other's records, and a deletion never writes back a
// record count another writer has moved on. A table that a whole-table
// writer replaced since it was opened here is not written (the rows would
// go to a file no name holds any more): the change fails with
// kDbfWriteFailed. Streams handed in by the caller (dbase_dbopen_stream)
// have no name to take turns by and are written as they are.
//
// Everything read from the file is checked before use: the version byte, the
// header length (field count 1..254), every counted descriptor, the record
// length against the fields, and the record count against the file size.

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "libs/dbfread/dbfpath.h"
#include "libs/dbfread/dbfread.h"
#include "platform/sys/clock.h"
#include "platform/sys/errors.h"
#include "platform/sys/filelock.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"

namespace {

bool SeekTo(FILE* f, uint64_t pos) {
  if (pos > uint64_t(LONG_MAX)) return false;
  return std::fseek(f, long(pos), SEEK_SET) == 0;
}

void ClearHandle(DbfHandle* h) {
  h->file = nullptr;
  h->fieldCount = 0;
  h->header = nullptr;
  h->fields = nullptr;
}

void StampDate(uint8_t* header) {
  dbase_datum(&header[3], &header[2], &header[1]);
}

uint32_t RecordCount(const DbfHandle* h) { return DbfGet32(h->header + 4); }
uint16_t HeaderLength(const DbfHandle* h) { return DbfGet16(h->header + 8); }
uint16_t RecordLength(const DbfHandle* h) { return DbfGet16(h->header + 10); }

bool HandleOpen(const DbfHandle* h) { return h && h->file && h->header && h->fields; }

uint64_t RecordPos(const DbfHandle* h, uint32_t index0) {
  return uint64_t(HeaderLength(h)) + uint64_t(index0) * RecordLength(h);
}

// The file-system names of the streams dbase_dbopen opened, for their
// writer lock.
std::mutex& NamesMutex() {
  static std::mutex m;
  return m;
}
std::map<const FILE*, std::string>& Names() {
  static std::map<const FILE*, std::string> names;
  return names;
}
void NameStream(const FILE* f, const std::string& path) {
  std::lock_guard<std::mutex> g(NamesMutex());
  if (path.empty())
    Names().erase(f);
  else
    Names()[f] = path;
}
std::string StreamName(const FILE* f) {
  std::lock_guard<std::mutex> g(NamesMutex());
  auto it = Names().find(f);
  return it == Names().end() ? std::string() : it->second;
}

// Takes the table's writer lock and reads the header as the last writer
// left it. A lock file that cannot be made (a folder without write access)
// leaves no one to take turns with through it: the change goes on.
int32_t TakeTurn(DbfHandle* h, plat::FileLock& lock) {
  const std::string path = StreamName(h->file);
  if (path.empty()) return kDbfOk;
  if (!lock.AcquireNative(path) && plat::GetLastError() == plat::ERROR_LOCK_VIOLATION) return kDbfWriteFailed;
  const int fd = fileno(h->file);
  if (!plat::FileLock::StillNames(fd, path)) return kDbfWriteFailed;
  // Read past the stream's buffer: the header another process wrote.
  uint8_t fresh[sizeof(DbfHeader)];
  uint32_t done = 0;
  if (!plat::ReadFileAt(fd, 0, fresh, sizeof fresh, &done) || done != sizeof fresh) return kDbfReadFailed;
  if (fresh[0] != h->header[0] || DbfGet16(fresh + 8) != HeaderLength(h) || DbfGet16(fresh + 10) != RecordLength(h))
    return kDbfBadTable;
  std::memcpy(h->header, fresh, sizeof fresh);
  return kDbfOk;
}

// Writes the header copy back to the start of the file.
int32_t WriteHeader(DbfHandle* h) {
  if (!SeekTo(h->file, 0)) return kDbfSeekFailed;
  if (fwrite(h->header, 1, sizeof(DbfHeader), h->file) != sizeof(DbfHeader)) return kDbfWriteFailed;
  if (fflush(h->file) != 0) return kDbfWriteFailed;
  return kDbfOk;
}

// Writes one deletion byte of record n and the header.
int32_t MarkRecord(DbfHandle* h, int32_t n, uint8_t mark) {
  if (!HandleOpen(h)) return kDbfCannotOpen;
  plat::FileLock lock;
  if (const int32_t rc = TakeTurn(h, lock); rc != kDbfOk) return rc;
  if (n <= 0 || uint32_t(n) > RecordCount(h)) return kDbfBadRecordNumber;
  if (!SeekTo(h->file, RecordPos(h, uint32_t(n) - 1))) return kDbfSeekFailed;
  if (fwrite(&mark, 1, 1, h->file) != 1) return kDbfWriteFailed;
  StampDate(h->header);
  return WriteHeader(h);
}

// Validates the stream's table and fills the handle. On failure nothing is
// kept (the stream is left to the caller).
int32_t OpenOnStream(FILE* f, DbfHandle* h) {
  ClearHandle(h);
  auto* header = static_cast<uint8_t*>(malloc(sizeof(DbfHeader)));
  if (!header) return kDbfNoMemory;
  auto fail = [&](int32_t code, uint8_t* fields) {
    free(header);
    free(fields);
    return code;
  };
  if (!SeekTo(f, 0) || fread(header, 1, sizeof(DbfHeader), f) != sizeof(DbfHeader))
    return fail(kDbfBadTable, nullptr);
  if (header[0] != kDbfVersion) return fail(kDbfBadTable, nullptr);
  const uint16_t headerLength = DbfGet16(header + 8);
  const uint16_t recordLength = DbfGet16(header + 10);
  const uint32_t recordCount = DbfGet32(header + 4);
  if (headerLength < sizeof(DbfHeader)) return fail(kDbfBadTable, nullptr);
  const int count = (headerLength - int(sizeof(DbfHeader))) / int(sizeof(DbfFieldDesc));
  if (count < 1 || count > kDbfMaxFields) return fail(kDbfBadTable, nullptr);

  const size_t descBytes = headerLength - sizeof(DbfHeader);
  auto* fields = static_cast<uint8_t*>(malloc(descBytes));
  if (!fields) return fail(kDbfNoMemory, nullptr);
  if (fread(fields, 1, descBytes, f) != descBytes) return fail(kDbfReadFailed, fields);

  int sum = 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t* d = fields + i * sizeof(DbfFieldDesc);
    if (d[0] == kDbfDescEnd) return fail(kDbfBadTable, fields);
    sum += d[offsetof(DbfFieldDesc, length)];
  }
  if (1 + sum != recordLength || recordLength > kDbfMaxRecordLength)
    return fail(kDbfBadTable, fields);

  // The records the header counts must all be in the file (the end mark may
  // be missing).
  if (std::fseek(f, 0, SEEK_END) != 0) return fail(kDbfSeekFailed, fields);
  const long size = std::ftell(f);
  if (size < 0) return fail(kDbfSeekFailed, fields);
  const uint64_t need = uint64_t(headerLength) + uint64_t(recordCount) * recordLength;
  if (uint64_t(size) < need) return fail(kDbfBadTable, fields);

  h->file = f;
  h->fieldCount = int16_t(count);
  h->header = header;
  h->fields = fields;
  return kDbfOk;
}

}  // namespace

extern "C" {

void dbase_datum(uint8_t* day, uint8_t* month, uint8_t* year) {
  plat::CalendarTime t;
  plat::UniversalTime(plat::ClockNs(), &t);
  if (day) *day = uint8_t(t.day);
  if (month) *month = uint8_t(t.month);
  if (year) *year = uint8_t(t.year - 1900);
}

int32_t dbase_dbcreate(const char* path, const DbfFieldDef* list) {
  if (!path || !list) return kDbfBadFieldList;
  int count = 0;
  while (count <= kDbfMaxFields && list[count].name[0] != 0) ++count;
  if (count == 0 || count > kDbfMaxFields) return kDbfBadFieldList;

  auto* desc = static_cast<DbfFieldDesc*>(calloc(size_t(count), sizeof(DbfFieldDesc)));
  if (!desc) return kDbfNoMemory;

  uint8_t header[sizeof(DbfHeader)] = {};
  header[0] = kDbfVersion;
  StampDate(header);
  DbfPut16(header + 8, uint16_t(32 * count + 34));

  int recordLength = 1;
  for (int i = 0; i < count; ++i) {
    const DbfFieldDef& in = list[i];
    DbfFieldDesc& out = desc[i];
    for (int k = 0; k < 10 && in.name[k] != 0; ++k)
      out.name[k] = char(plat::CharUpper(plat::kAsciiCase, static_cast<unsigned char>(in.name[k])));
    out.type = char(plat::CharUpper(plat::kAsciiCase, static_cast<unsigned char>(in.type)));
    switch (out.type) {
      case 'C':
        out.length = in.length == 255 ? 254 : in.length;
        out.decimals = 0;
        break;
      case 'N': {
        out.length = in.length > 19 ? 19 : in.length;
        int dec = in.decimals;
        if (dec > out.length - 2) dec = out.length - 2;
        out.decimals = uint8_t(dec < 0 ? 0 : dec);
        break;
      }
      case 'D': out.length = 8; break;
      case 'L': out.length = 1; break;
      case 'M': out.length = 10; break;
      default:
        free(desc);
        return kDbfBadFieldType;
    }
    recordLength += out.length;
  }
  if (recordLength > kDbfMaxRecordLength) {
    free(desc);
    return kDbfRecordTooLong;
  }
  DbfPut16(header + 10, uint16_t(recordLength));

  // The table is written whole beside an old one of its name and renamed
  // over it, so a failed create leaves the old table as it was.
  static const uint8_t tail[3] = {kDbfDescEnd, 0x00, kDbfEof};
  std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(desc), sizeof(DbfFieldDesc) * size_t(count));
  bytes.append(reinterpret_cast<const char*>(tail), sizeof tail);
  free(desc);
  const std::string local = DbfLocalPath(path);
  plat::FileLock lock;
  if (!lock.AcquireNative(local) && plat::GetLastError() == plat::ERROR_LOCK_VIOLATION) return kDbfWriteFailed;
  if (!plat::WriteFileAtomicNative(local, bytes))
    return plat::GetLastError() == plat::ERROR_DISK_FULL ? kDbfWriteFailed : kDbfCannotOpen;
  return kDbfOk;
}

int32_t dbase_dbopen(const char* path, DbfHandle* h) {
  if (!h) return kDbfCannotOpen;
  ClearHandle(h);
  if (!path) return kDbfCannotOpen;
  // Writable where the file allows it, so that appends and deletions reach
  // the file; read-only files still open, and their writes fail with 5.
  // The handle is a C stream (dbase_dbopen_stream takes one too); the name is
  // found as the platform finds names, without regard to case.
  const std::string local = DbfLocalPath(path);
  FILE* f = plat::OpenFileStreamNative(local, "r+b");
  if (!f) f = plat::OpenFileStreamNative(local, "rb");
  if (!f) return kDbfCannotOpen;
  const int32_t rc = OpenOnStream(f, h);
  if (rc != kDbfOk)
    fclose(f);
  else
    NameStream(f, local);
  return rc;
}

int32_t dbase_dbopen_stream(FILE* f, DbfHandle* h) {
  if (!h) return kDbfCannotOpen;
  ClearHandle(h);
  if (!f) return kDbfCannotOpen;
  return OpenOnStream(f, h);
}

int32_t dbase_dbclose(DbfHandle* h) {
  if (!h) return kDbfCannotOpen;
  if (h->file) {
    FILE* f = h->file;
    h->file = nullptr;  // the stream is gone either way
    NameStream(f, {});
    if (fclose(f) != 0) return kDbfCloseFailed;
  }
  free(h->header);
  free(h->fields);
  ClearHandle(h);
  return kDbfOk;
}

int32_t dbase_dbread(DbfHandle* h, void* buffer, int32_t n) {
  if (!HandleOpen(h) || !buffer) return kDbfCannotOpen;
  if (n <= 0 || uint32_t(n) > RecordCount(h)) return kDbfBadRecordNumber;
  if (!SeekTo(h->file, RecordPos(h, uint32_t(n) - 1))) return kDbfSeekFailed;
  const size_t len = RecordLength(h);
  if (fread(buffer, 1, len, h->file) != len) return kDbfReadFailed;
  return kDbfOk;
}

int32_t dbase_dbappend(DbfHandle* h, const void* buffer) {
  if (!HandleOpen(h) || !buffer) return kDbfCannotOpen;
  plat::FileLock lock;
  if (const int32_t rc = TakeTurn(h, lock); rc != kDbfOk) return rc;
  const uint32_t count = RecordCount(h);
  if (count == UINT32_MAX) return kDbfWriteFailed;
  if (!SeekTo(h->file, RecordPos(h, count))) return kDbfSeekFailed;
  const size_t len = RecordLength(h);
  const uint8_t eof = kDbfEof;
  if (fwrite(buffer, 1, len, h->file) != len || fwrite(&eof, 1, 1, h->file) != 1)
    return kDbfWriteFailed;
  DbfPut32(h->header + 4, count + 1);
  StampDate(h->header);
  return WriteHeader(h);
}

int32_t dbase_dbdelete(DbfHandle* h, int32_t n) { return MarkRecord(h, n, '*'); }
int32_t dbase_dbrecall(DbfHandle* h, int32_t n) { return MarkRecord(h, n, ' '); }

// The checked family: the last argument must be 1.
int32_t _dbcreate(const char* path, const DbfFieldDef* fields, int32_t check) {
  return check == 1 ? dbase_dbcreate(path, fields) : -1;
}
int32_t _dbopen(const char* path, DbfHandle* h, int32_t check) {
  return check == 1 ? dbase_dbopen(path, h) : -1;
}
int32_t _dbclose(DbfHandle* h, int32_t check) { return check == 1 ? dbase_dbclose(h) : -1; }
int32_t _dbread(DbfHandle* h, void* buffer, int32_t n, int32_t check) {
  return check == 1 ? dbase_dbread(h, buffer, n) : -1;
}
int32_t _dbappend(DbfHandle* h, const void* buffer, int32_t check) {
  return check == 1 ? dbase_dbappend(h, buffer) : -1;
}
int32_t _dbdelete(DbfHandle* h, int32_t n, int32_t check) {
  return check == 1 ? dbase_dbdelete(h, n) : -1;
}
int32_t _dbrecall(DbfHandle* h, int32_t n, int32_t check) {
  return check == 1 ? dbase_dbrecall(h, n) : -1;
}
int32_t _datum(uint8_t* day, uint8_t* month, uint8_t* year, int32_t check) {
  if (check != 1) return -1;
  dbase_datum(day, month, year);
  return 0;
}
int32_t _dbreadrecord(const void*, const void*, int32_t check) { return check == 1 ? 0 : -1; }
int32_t _dbreadfield(const void*, const void*, const void*, int32_t check) {
  return check == 1 ? 0 : -1;
}
int32_t _dbfieldname(const void* a, const void* b, const void* c, int32_t check) {
  return _dbreadfield(a, b, c, check);
}

}  // extern "C"
