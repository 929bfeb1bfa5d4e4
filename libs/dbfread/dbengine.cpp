// The table engine of the slot interface (see dbengine.h).

#include "libs/dbfread/dbengine.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libs/dbfread/dbfpath.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/stringlist.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace {

// A field name of a header (size bytes, ended by a zero or by its end) and a
// name, alike without regard to case; the names are ASCII.
bool SameFieldName(const char* fieldName, size_t size, const char* name) {
  // Both lengths are capped at size, so a field name that fills its array needs no zero. A longer
  // name is compared by its first size characters only; LoadTags checks the length itself.
  return plat::SameText(plat::kAsciiCase, std::string_view(fieldName, strnlen(fieldName, size)),
                        std::string_view(name, strnlen(name, size)));
}

// Tables open in this process, by path.
std::vector<EngTable*>& OpenTables() {
  // EngOpen adds a table once it is fully set up and FreeTable takes it out before deleting it, so
  // the pointers here stay valid.
  static std::vector<EngTable*> tables;
  return tables;
}

void Report(const EngContext* ctx, const char* what, const std::string& path) {
  if (ctx && ctx->errorReport) fprintf(stderr, "dbfread: %s: %s\n", what, path.c_str());
}

std::string TagFilePath(const std::string& tablePath) {
  const size_t slash = tablePath.find_last_of('/');
  const size_t dot = tablePath.find_last_of('.');
  // A dot counts only after the last slash: "/data/parts.dbf" gives "/data/parts.tag", while
  // "/data.v1/parts" has no ending to drop and gives "/data.v1/parts.tag".
  std::string base = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                         ? tablePath.substr(0, dot)
                         : tablePath;
  return DbfLocalPath(base + ".tag");
}

// The engine works on file-system paths; the platform layer takes platform
// texts.
std::string PlatName(const std::string& path) { return plat::FromNativePath(path); }

bool Exists(const std::string& path) {
  return plat::GetFileAttributes(PlatName(path)) != plat::kInvalidFileAttributes;
}

std::string CanonicalPath(const std::string& p) {
  const std::string r = plat::GetFinalPathName(PlatName(p));
  // When no final path can be had, the name stands as given, so IsOpen still has something to
  // compare.
  return r.empty() ? p : plat::NativePath(r);
}

bool IsOpen(const std::string& canonical) {
  for (EngTable* t : OpenTables())
    if (t->path == canonical) return true;
  return false;
}

// A file lock for a single user; -1 when another holds it (or the file is
// missing). With share mode on, no lock is taken and 0 stands for "none".
int TakeLock(const EngContext* ctx, const std::string& path, bool* ok) {
  *ok = true;
  // The refusal is told by ok, not by the result: -1 with ok true means that no lock is held, in
  // share mode or when the file cannot be opened, and -1 with ok false that the lock was refused.
  if (ctx->shareMode) return -1;
  const plat::FileHandle fd =
      plat::CreateFile(PlatName(path), plat::kAccessRead, plat::kShareReadWrite, plat::Disposition::OpenExisting);
  if (fd == plat::kInvalidHandle) return -1;  // nothing to lock yet
  if (!plat::LockFileExclusive(fd)) {
    plat::CloseHandle(fd);
    *ok = false;
    return -1;
  }
  // The handle now belongs to the caller: EngOpen keeps it in the table until FreeTable, EngCreate
  // closes it itself.
  return fd;
}

// Character keys keep their leading blanks: they are part of the key.
std::string Trimmed(const char* p, size_t n, bool leading) {
  const std::string_view v(p, n);
  return std::string(leading ? plat::TrimText(v) : plat::TrimTextRight(v));
}

std::string FieldKey(const EngTable* t, const uint8_t* rec, const EngField& f) {
  (void)t;
  // Byte 0 of a record is its deletion mark, so field data starts at byte 1. A C field holding "
  // AB  " gives the key "  AB"; other types lose the blanks on both sides.
  return Trimmed(reinterpret_cast<const char*>(rec + 1 + f.offset), size_t(f.length),
                 f.type != 'C');
}

double NumberOf(const std::string& s) {
  if (s.empty()) return 0.0;
  char* end = nullptr;
  double v = plat::NumStrtod(s.c_str(), &end);
  // Text that does not start with a number, and infinities or NaN, count as 0, so a blank number
  // field has the same key as a stored 0.
  if (end == s.c_str() || !std::isfinite(v)) return 0.0;
  return v;
}

// Compares two keys of a field: numbers by value, texts byte by byte.
int CompareKeys(const EngField& f, const std::string& a, const std::string& b) {
  // By value 9 sorts before 10, though as text "10" would come first; "7" and "7.0" are equal
  // keys.
  if (f.type == 'N' || f.type == 'F') {
    const double x = NumberOf(a), y = NumberOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  // When one key is the start of the other, the shorter sorts first: "AB" before "ABC".
  const int c = memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

void LoadTags(EngTable* t) {
  t->tags.clear();
  std::string text;
  if (!plat::ReadWholeFileNative(TagFilePath(t->path), &text)) return;  // no tags
  // Each line reads tag=field. Comment lines and lines that name no field of the table are not
  // kept in memory, so the next EngTagDefine writes the file without them.
  for (const std::string& line : plat::SplitLines(text)) {
    if (line.empty() || line[0] == ';') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string tag = Trimmed(line.data(), eq, true);
    std::string field = Trimmed(line.data() + eq + 1, line.size() - eq - 1, true);
    for (size_t i = 0; i < t->fields.size(); ++i) {
      if (SameFieldName(t->fields[i].name, sizeof t->fields[i].name, field.c_str()) &&
          field.size() <= 10 && !tag.empty()) {
        t->tags.push_back({tag, int(i)});
        break;
      }
    }
  }
}

bool ReadRecord(EngTable* t, uint32_t n, std::vector<uint8_t>* buf) {
  // The record buffer has the header's record length, which is the number of bytes dbase_dbread
  // fills in.
  buf->resize(t->record.size());
  return dbase_dbread(&t->dbf, buf->data(), int32_t(n)) == kDbfOk;
}

// Reads every record once to sort the record numbers by the selected tag's field. The keys are
// dropped afterwards, so EngSeek reads records again to compare them. Deleted records are
// included, and a failed read leaves the order as it was.
bool BuildOrder(EngTable* t) {
  if (t->selected < 0) return false;
  const EngField& f = t->fields[size_t(t->tags[size_t(t->selected)].field)];
  const uint32_t count = DbfGet32(t->dbf.header + 4);
  std::vector<std::pair<std::string, uint32_t>> keys;
  keys.reserve(count);
  std::vector<uint8_t> buf;
  for (uint32_t n = 1; n <= count; ++n) {
    if (!ReadRecord(t, n, &buf)) return false;
    keys.emplace_back(FieldKey(t, buf.data(), f), n);
  }
  // The sort is stable, so equal keys stay in record number order and EngSeek finds the lowest
  // live number first.
  std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    return CompareKeys(f, a.first, b.first) < 0;
  });
  t->order.clear();
  t->order.reserve(keys.size());
  for (auto& k : keys) t->order.push_back(k.second);
  t->orderValid = true;
  return true;
}

void FreeTable(EngTable* t) {
  auto& open = OpenTables();
  open.erase(std::remove(open.begin(), open.end(), t), open.end());
  // EngClose gets here only after the stream is closed, so the lock is held until the table is no
  // longer in use.
  if (t->lockFd >= 0) plat::CloseHandle(t->lockFd);
  delete t;
}

bool ValidName(const char* name) {
  if (!name || !name[0]) return false;
  // The unsigned cast lets bytes from 0x80 up pass; as negative chars they would count as below
  // the blank.
  for (const char* p = name; *p; ++p)
    if (static_cast<unsigned char>(*p) <= ' ') return false;
  return true;
}

}  // namespace

std::vector<EngField> EngFieldsOf(const DbfHandle& h, EngTable* owner) {
  std::vector<EngField> out;
  int offset = 0;
  for (int i = 0; i < h.fieldCount; ++i) {
    DbfFieldDesc d;
    memcpy(&d, h.fields + size_t(i) * sizeof d, sizeof d);
    EngField f{};
    memcpy(f.name, d.name, sizeof f.name);
    f.name[sizeof f.name - 1] = 0;
    f.type = char(plat::CharUpper(plat::kAsciiCase, static_cast<unsigned char>(d.type)));
    f.length = d.length;
    f.decimals = d.decimals;
    // Offsets leave out the deletion byte: fields of 10 and 5 bytes get offsets 0 and 10 and lie
    // in record bytes 1 to 10 and 11 to 15.
    f.offset = offset;
    // The assign and read functions reach the record buffer through this pointer, so a field must
    // not be used after its table is freed.
    f.table = owner;
    offset += d.length;
    out.push_back(f);
  }
  return out;
}

void EngInit(EngContext* ctx, int32_t, int32_t) {
  *ctx = EngContext{};
  ctx->errorReport = 1;
  ctx->safety = 1;
  ctx->shareMode = 0;
}

EngTable* EngOpen(EngContext* ctx, const char* name) {
  if (!ctx || !name || !name[0]) return nullptr;
  const std::string path = DbfTablePath(name);
  const std::string canonical = CanonicalPath(path);
  if (IsOpen(canonical)) {
    Report(ctx, "table is open already", path);
    return nullptr;
  }
  bool lockOk = true;
  // The lock comes before the table is opened, so each failure after it has to close the handle.
  const int lockFd = TakeLock(ctx, path, &lockOk);
  if (!lockOk) {
    Report(ctx, "table is in use", path);
    return nullptr;
  }
  auto* t = new EngTable;
  t->ctx = ctx;
  t->path = canonical;
  t->lockFd = lockFd;
  if (dbase_dbopen(path.c_str(), &t->dbf) != kDbfOk) {
    Report(ctx, "cannot open table", path);
    if (lockFd >= 0) plat::CloseHandle(lockFd);
    // The table is not in OpenTables yet, so a plain delete is enough here.
    delete t;
    return nullptr;
  }
  t->fields = EngFieldsOf(t->dbf, t);
  t->record.assign(DbfGet16(t->dbf.header + 10), ' ');
  LoadTags(t);
  OpenTables().push_back(t);
  return t;
}

EngTable* EngCreate(EngContext* ctx, const char* name, const EngFieldInfo* fields, int32_t) {
  if (!ctx || !name || !name[0] || !fields) return nullptr;
  std::vector<DbfFieldDef> defs;
  for (const EngFieldInfo* f = fields; f->name; ++f) {
    if (defs.size() >= size_t(kDbfMaxFields)) return nullptr;
    // The upper limit of 255 makes the narrowing to uint8_t below lossless. dbase_dbcreate may
    // still shorten a field: a C length of 255 is stored as 254, an N length of 30 as 19.
    if (!ValidName(f->name) || f->length < 1 || f->length > 255 || f->decimals < 0 ||
        f->decimals > 255)
      return nullptr;
    DbfFieldDef d{};
    for (int k = 0; k < 10 && f->name[k]; ++k)
      d.name[k] = char(plat::CharUpper(plat::kAsciiCase, static_cast<unsigned char>(f->name[k])));
    // Names are compared after the cut to ten characters and upper case, so "CustomerName" and
    // "CUSTOMERNA" clash.
    for (const DbfFieldDef& e : defs)
      if (strncmp(e.name, d.name, sizeof d.name) == 0) {
        Report(ctx, "field name twice", d.name);
        return nullptr;
      }
    d.type = char(f->type);
    d.length = uint8_t(f->length);
    d.decimals = uint8_t(f->decimals);
    defs.push_back(d);
  }
  if (defs.empty()) return nullptr;
  // The empty name ends the list; dbase_dbcreate counts fields up to it.
  defs.push_back(DbfFieldDef{});

  const std::string path = DbfTablePath(name);
  const std::string canonical = CanonicalPath(path);
  const bool exists = Exists(path);
  // Turning safety off allows an existing table to be replaced, but never one that is open in this
  // process.
  if (IsOpen(canonical) || (exists && ctx->safety)) {
    Report(ctx, "table exists", path);
    return nullptr;
  }
  bool lockOk = true;
  const int lockFd = TakeLock(ctx, path, &lockOk);
  if (!lockOk) {
    Report(ctx, "table is in use", path);
    return nullptr;
  }
  const int32_t rc = dbase_dbcreate(path.c_str(), defs.data());
  // This lock was on the file that stood here before, if there was one. dbase_dbcreate renames a
  // new file over it, so EngOpen takes a fresh lock.
  if (lockFd >= 0) plat::CloseHandle(lockFd);
  if (rc != kDbfOk) {
    Report(ctx, "cannot create table", path);
    return nullptr;
  }
  // A replaced table's tags describe fields that are gone.
  plat::DeleteFile(PlatName(TagFilePath(path)));
  return EngOpen(ctx, path.c_str());
}

void EngPreClose(EngTable* t) {
  if (t && t->dbf.file) fflush(t->dbf.file);
}

// Until a close succeeds, the table stays in OpenTables with its lock, and EngOpen refuses the
// same path.
int32_t EngClose(EngTable* t) {
  if (!t) return -1;
  // When closing the file fails, the table stays (without its stream) and a
  // second close frees it.
  if (dbase_dbclose(&t->dbf) != kDbfOk) return -1;
  FreeTable(t);
  return 0;
}

bool EngTableExists(const char* name) {
  if (!name || !name[0]) return false;
  return Exists(DbfTablePath(name));
}

int16_t EngFieldCount(const EngTable* t) { return t ? int16_t(t->fields.size()) : 0; }

EngField* EngFieldByNumber(EngTable* t, int number) {
  // Field numbers run from 1 to the field count. The result points into the table's own list and
  // is valid until the table is freed.
  if (!t || number < 1 || size_t(number) > t->fields.size()) return nullptr;
  return &t->fields[size_t(number) - 1];
}

char EngFieldType(const EngField* f) { return f ? f->type : 0; }
int32_t EngFieldDecimals(const EngField* f) { return f ? f->decimals : 0; }
const char* EngFieldName(const EngField* f) { return f ? f->name : ""; }
int32_t EngFieldLength(const EngField* f) { return f ? f->length : 0; }

void EngRecordBlank(EngTable* t) {
  if (!t) return;
  std::fill(t->record.begin(), t->record.end(), uint8_t(' '));
  // Record number 0 says that the buffer is no stored record; EngDeleteEnd refuses it.
  t->recno = 0;
}

int32_t EngAssignText(EngField* f, const char* text) {
  if (!f || !text) return -1;
  const size_t n = strlen(text);
  // Blanks beyond the width are dropped, anything else is refused before the buffer changes: for a
  // field of 3, "AB  " is stored as "AB " and "ABCD" fails.
  for (size_t i = size_t(f->length); i < n; ++i)
    if (text[i] != ' ') return -1;  // the text does not fit its field
  uint8_t* dst = f->table->record.data() + 1 + f->offset;
  const size_t copy = std::min(n, size_t(f->length));
  memcpy(dst, text, copy);
  memset(dst + copy, ' ', size_t(f->length) - copy);
  return 0;
}

namespace {
int32_t PutNumberText(EngField* f, const char* s) {
  const size_t n = strlen(s);
  if (n > size_t(f->length)) return -1;  // too wide for the field
  uint8_t* dst = f->table->record.data() + 1 + f->offset;
  // Numbers stand at the right: "12.50" in a field of 8 gets three blanks before it.
  memset(dst, ' ', size_t(f->length) - n);
  memcpy(dst + (size_t(f->length) - n), s, n);
  return 0;
}
}  // namespace

int32_t EngAssignDouble(EngField* f, double v) {
  if (!f || !std::isfinite(v)) return -1;
  char buf[64];
  if (std::fabs(v) >= 1e20) return -1;
  // The table holds its numbers with a point whatever the process's locale.
  snprintf(buf, sizeof buf, "%s", plat::NumFixed(v, f->decimals).c_str());
  return PutNumberText(f, buf);
}

int32_t EngAssignInt(EngField* f, int32_t v) {
  if (!f) return -1;
  char buf[32];
  // The precision-wide zero gives the decimals: 7 in a field with two decimals becomes "7.00".
  if (f->decimals > 0)
    snprintf(buf, sizeof buf, "%d.%0*d", v, f->decimals, 0);
  else
    snprintf(buf, sizeof buf, "%d", v);
  return PutNumberText(f, buf);
}

int32_t EngAppend(EngTable* t) {
  if (!t) return -1;
  // The buffer may still carry the '*' of EngDeleteMark; a new record must start as not deleted.
  t->record[0] = ' ';
  if (dbase_dbappend(&t->dbf, t->record.data()) != kDbfOk) return -1;
  // The append has raised the header's count, so the count is the new record's number: after 41
  // records it is 42. The sorted order lacks that record and is rebuilt by the next EngSeek.
  t->recno = DbfGet32(t->dbf.header + 4);
  t->orderValid = false;
  return 0;
}

EngTag* EngTagFind(EngTable* t, const char* name) {
  if (!t || !name) return nullptr;
  // The result points into the table's tag list, which EngTagDefine replaces; look the tag up
  // again after defining one.
  for (EngTag& g : t->tags)
    if (plat::SameText(plat::kAsciiCase, g.name, name)) return &g;
  return nullptr;
}

void EngTagSelect(EngTable* t, EngTag* tag) {
  if (!t) return;
  // The index comes from pointer distance, so tag must be one that EngTagFind returned for this
  // same table. Null selects no tag, and EngSeek then fails.
  const int idx = tag ? int(tag - t->tags.data()) : -1;
  if (idx != t->selected) t->orderValid = false;
  t->selected = (idx >= 0 && size_t(idx) < t->tags.size()) ? idx : -1;
}

int32_t EngTagDefine(EngTable* t, const char* tag, const char* field) {
  if (!t || !ValidName(tag) || !field) return -1;
  int index = -1;
  for (size_t i = 0; i < t->fields.size(); ++i)
    if (SameFieldName(t->fields[i].name, sizeof t->fields[i].name, field)) index = int(i);
  // LoadTags splits a line at its first '=', so a tag name holding one could not be read back.
  if (index < 0 || strchr(tag, '=')) return -1;
  std::vector<EngTag> tags;
  // A tag of the same name is left out here and added again at the end, so defining it twice
  // replaces it.
  for (const EngTag& g : t->tags)
    if (!plat::SameText(plat::kAsciiCase, g.name, tag)) tags.push_back(g);
  tags.push_back({tag, index});
  std::string text;
  for (const EngTag& g : tags) text += g.name + '=' + t->fields[size_t(g.field)].name + "\r\n";
  // Written beside, synced and renamed over the old list, its folder synced.
  if (!plat::WriteFileAtomicNative(TagFilePath(t->path), text)) return -1;
  // Memory changes only after the file is written, so a failure keeps the old tags. Positions may
  // have shifted, so the selection is dropped and the caller must select again.
  t->tags = std::move(tags);
  t->selected = -1;
  t->orderValid = false;
  return 0;
}

// Gives 0 when a live record is found, 1 when none has the key and -1 on failure. Only a hit
// changes the current record and its number.
int32_t EngSeek(EngTable* t, const char* key) {
  if (!t || !key || t->selected < 0) return -1;
  if (!t->orderValid && !BuildOrder(t)) return -1;
  const EngField& f = t->fields[size_t(t->tags[size_t(t->selected)].field)];
  // The key is trimmed just as FieldKey trims the stored ones, otherwise equal texts could differ
  // by their padding.
  const std::string want = Trimmed(key, strlen(key), f.type != 'C');
  std::vector<uint8_t> buf;
  // Binary search for the first record whose key is not below the wanted one.
  size_t lo = 0, hi = t->order.size();
  // With keys A, C, C, F and C wanted, the range shrinks from 0..4 to 0..2, 0..1 and 1..1, so lo
  // ends on the first C.
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (!ReadRecord(t, t->order[mid], &buf)) return -1;
    if (CompareKeys(f, FieldKey(t, buf.data(), f), want) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  for (size_t i = lo; i < t->order.size(); ++i) {
    if (!ReadRecord(t, t->order[i], &buf)) return -1;
    if (CompareKeys(f, FieldKey(t, buf.data(), f), want) != 0) break;
    // A deleted record is passed over, and the search goes on along the run of equal keys.
    if (buf[0] == '*') continue;
    t->record = buf;
    t->recno = t->order[i];
    return 0;
  }
  return 1;
}

void EngDeleteMark(EngTable* t) {
  // Marks the buffer only; EngDeleteEnd carries the mark to the file.
  if (t && !t->record.empty()) t->record[0] = '*';
}

int32_t EngDeleteEnd(EngTable* t) {
  if (!t || t->recno == 0 || t->record.empty()) return -1;
  // The buffer's first byte decides: without an EngDeleteMark before it, a call on a live record
  // writes a blank and so recalls the record.
  const int32_t rc = t->record[0] == '*' ? dbase_dbdelete(&t->dbf, int32_t(t->recno))
                                         : dbase_dbrecall(&t->dbf, int32_t(t->recno));
  return rc == kDbfOk ? 0 : -1;
}

const char* EngFieldText(EngField* f) {
  if (!f) return "";
  EngTable* t = f->table;
  // All fields of a table share this one text, so the next call for any of them overwrites the
  // result; copy it to keep it. Trailing blanks stay.
  t->text.assign(reinterpret_cast<const char*>(t->record.data() + 1 + f->offset),
                 size_t(f->length));
  // A NUL inside a damaged field ends the text, as the caller reads it.
  t->text.resize(strlen(t->text.c_str()));
  return t->text.c_str();
}

double EngFieldDouble(const EngField* f) {
  if (!f) return 0.0;
  const EngTable* t = f->table;
  return NumberOf(Trimmed(reinterpret_cast<const char*>(t->record.data() + 1 + f->offset),
                          size_t(f->length), true));
}

int32_t EngFieldInt(const EngField* f) {
  const double v = EngFieldDouble(f);
  // Values outside the range are held at its ends, since converting them to int32_t would be
  // undefined. The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return int32_t(v);
}
