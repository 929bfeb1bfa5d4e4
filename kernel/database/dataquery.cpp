// Data queries over dBase tables and header-line text tables.
#include "kernel/database/dataquery.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/base/fileio.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "libs/dbfread/dbfread.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

// ---- Short-string fields ---------------------------------------------------------

int StrFieldCount(PCStr s, unsigned char sep) {
  // The loop stops before the last character, so a closing separator does not count as one more
  // field. With sep 0, "A;B;" takes ';' from its end and gives 2; "A;B" with sep ';' gives 2 as
  // well.
  const int len = s[0];
  if (len == 0) return 0;
  if (sep == 0) sep = s[len];
  int n = 1;
  for (int i = 1; i < len; ++i)
    if (s[i] == sep) ++n;
  return n;
}

void StrField(PCStr s, unsigned char sep, int n, PStr out, int cap) {
  out[0] = 0;
  const int len = s[0];
  // A column number of 0, which DataQueryReadHeader stores for a name the header lacks, ends here
  // as an empty field.
  if (len == 0 || n < 1) return;
  if (sep == 0) sep = s[len];
  int field = 1, start = 1;
  // Position len + 1 acts as a closing separator, so a last field without one is still found; s[i]
  // is not read there. For field 2 of "A;B;" the separator at 2 sets start to 3, and the one at 4
  // cuts out "B".
  for (int i = 1; i <= len + 1; ++i) {
    if (i == len + 1 || s[i] == sep) {
      if (field == n) {
        StrFromView(out, cap, std::string_view(reinterpret_cast<const char*>(s) + start, i - start));
        return;
      }
      ++field;
      start = i + 1;
    }
  }
}

void StrAppendField(PStr out, unsigned char sep, PCStr text, int cap) {
  // The length is a single byte, so no larger capacity can be represented.
  if (cap > 255) cap = 255;
  int len = out[0];
  for (int i = 1; i <= text[0] && len < cap; ++i) out[++len] = text[i];
  // Text that fills out exactly gets no separator: "ABC" appended to an empty string gives "ABC"
  // with cap 3 and "ABC;" with cap 4.
  if (len < cap) out[++len] = sep;
  out[0] = static_cast<unsigned char>(len);
}

// ---- Data query --------------------------------------------------------------------

void DataQueryInit(TDataQuery& q) { q = TDataQuery{}; }

void DataQuerySetFields(TDataQuery& q, PCStr list) {
  // Only the pointer is kept, so the caller's list must outlive every use of the query.
  q.fields = list;
  q.separator = list && list[0] ? list[list[0]] : 0;
}

void DataQuerySetFieldList(TDataQuery& q, PCStr list) {
  q.fields = list;
  q.separator = kQueryDefaultSep;
}

void DataQuerySetSource(TDataQuery& q, PCStr name, int16_t kind) {
  StrFromView(q.source, q.source.cap, StrView(name));
  q.kind = kind;
}

void DataQuerySetKey(TDataQuery& q, PCStr value) {
  // LookupTableValue takes an empty key field as the table's first field, so the value is searched
  // there.
  q.keyField = "";
  StrFromView(q.keyValue, q.keyValue.cap, StrView(value));
  q.recordNo = 0;
}

namespace {

std::string Trim(std::string_view s) { return std::string(plat::TrimText(s)); }

// dBase field names are ASCII by the format.
bool SameNoCase(std::string_view a, std::string_view b) { return plat::SameText(plat::kAsciiCase, a, b); }

// Skips n lines of an open text file, reads one and closes the file.
int16_t ReadLineAt(TDataQuery& q, int skip) {
  // The file is opened anew for each call, and q.line is overwritten: it holds the header after
  // DataQueryReadHeader and a data row after DataQueryRun. Column numbers must therefore be worked
  // out before a row is read.
  Str255 name, ext;
  GetMsgText16(kMsgTextTableExt, ext, ext.cap);
  StrFromView(name, name.cap, q.source.str() + ext.str());
  FileCtl f;
  int16_t st = FileCtlOpen(f, name, true, 0);
  if (st != 0) return st;
  // The first failed skip ends the loop and becomes the result; the file is still closed below.
  for (int i = 0; i < skip && st == 0; ++i) st = FileCtlSkipLine(f);
  if (st == 0) st = FileCtlReadLine(f, q.line, q.line.cap, 255);
  FileCtlClose(f);
  return st;
}

}  // namespace

// A drawing names a table, never a folder: anything else reads nothing.
bool DataQueryPlainTableName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

void DataQuerySourceFromLink(TDataQuery& q, const TAtrData& atr) {
  // Cleared first, so that each early return leaves a query without a source instead of the
  // previous one.
  q.source = "";
  q.kind = 0;
  if (atr.kind != kAtrDbLink) return;
  std::string name(StrFieldView(atr.db.dbName));
  // The check must come before the folder is put in front, since a name with a path separator is
  // refused.
  if (!DataQueryPlainTableName(name)) return;
  if (atr.db.dbType == kQuerySourceDbf) {
    Str255 dir;
    GetPath(kPathDbTables, dir);
    name = dir.str() + name;
  }
  q.source = name;
  q.kind = atr.db.dbType;
}

void DataQueryKeyFromLink(TDataQuery& q, const TAtrData& atr) {
  q.keyField = "";
  q.keyValue = "";
  q.recordNo = 0;
  if (atr.kind == kAtrDbLink) q.keyValue = StrFieldView(atr.db.artName);
}

int16_t HeaderFieldIndex(PCStr line, PCStr name) {
  if (line[0] == 0 || name[0] == 0) return 0;
  const int n = StrFieldCount(line, 0);
  ShortStr<255> f;
  for (int i = 1; i <= n; ++i) {
    StrField(line, 0, i, f, f.cap);
    // The field's text is a prefix of the name.
    const std::string_view fv = StrView(f), nv = StrView(name);
    // The first matching field wins, so the order of the header counts: for "ART;PRICE;" the name
    // "price2" gives 2, and "ARTNO" gives 1.
    if (fv.size() <= nv.size() && plat::SameText(plat::kAsciiCase, fv, nv.substr(0, fv.size()))) return int16_t(i);
  }
  return 0;
}

int16_t DataQueryReadHeader(TDataQuery& q) {
  const int count = q.fields ? StrFieldCount(q.fields, q.separator) : 0;
  // The limit keeps the loops here and in DataQueryRun inside the columns array.
  q.fieldCount = int16_t(count < kQueryMaxFields ? count : kQueryMaxFields);
  // Cleared before the read, so a header that cannot be read leaves no column numbers of an
  // earlier table behind.
  std::memset(q.columns, 0, sizeof q.columns);
  const int16_t st = ReadLineAt(q, 0);
  if (st != 0) return st;
  ShortStr<255> name;
  for (int i = 0; i < q.fieldCount; ++i) {
    StrField(q.fields, q.separator, i + 1, name, name.cap);
    q.columns[i] = HeaderFieldIndex(q.line, name);
  }
  return 0;
}

int16_t DataQueryOpen(TDataQuery& q) {
  // A nonzero line marks the query as open for DataQueryRun. For a text table it is also the
  // number of lines to skip, so 1 leads to the first row after the header.
  q.currentLine = 1;
  return q.kind == kQuerySourceText ? DataQueryReadHeader(q) : 0;
}

int16_t DataQueryRun(TDataQuery& q, int cap, PStr out) {
  out[0] = 0;
  if (!q.fields) return 100;
  if (q.kind == kQuerySourceDbf && q.currentLine != 0) {
    const int n = StrFieldCount(q.fields, q.separator);
    int16_t st = 100;
    ShortStr<255> name, value;
    for (int i = 1; i <= n; ++i) {
      StrField(q.fields, q.separator, i, name, name.cap);
      // Each requested field is a lookup of its own, which opens the table and searches the record
      // again.
      st = LookupTableValue(q.source, q.keyField, q.recordNo, value.cap, value, name, 0,
                            q.keyValue);
      // A failed lookup still appends an empty value, so that the later values keep their
      // positions in the answer. The status returned is that of the last field.
      if (st != 0) value = "";
      StrAppendField(out, q.separator, value, cap);
    }
    return st;
  }
  if (q.kind == kQuerySourceText && q.keyValue.empty() && q.currentLine != 0 &&
      (q.recordNo == 0 || q.currentLine == 1)) {
    const int16_t st = ReadLineAt(q, q.currentLine);
    if (st != 0) return st;
    ShortStr<255> value;
    for (int i = 0; i < q.fieldCount; ++i) {
      // Separator 0 takes the row's own last character, independently of the header's separator
      // and of the one used in the answer.
      StrField(q.line, 0, q.columns[i], value, value.cap);
      StrAppendField(out, q.separator, value, cap);
    }
    return 0;
  }
  return 100;
}

// ---- Table values ----------------------------------------------------------------------

namespace {
std::string TableFile(std::string_view ref);
}

int64_t DataQuerySourceStamp(const TDataQuery& q) {
  std::string path;
  if (q.kind == kQuerySourceDbf) {
    path = TableFile(q.source.view());
  } else if (q.kind == kQuerySourceText) {
    Str255 ext;
    GetMsgText16(kMsgTextTableExt, ext, ext.cap);
    // The name must be put together as in ReadLineAt, or the stamp would watch a different file
    // from the one read.
    path = q.source.str() + ext.str();
  } else {
    return 0;
  }
  plat::FileTimes t;
  if (!plat::GetFileTimesByName(path, &t)) return 0;
  // The size is mixed in so that a change of length shows even when the write time stays the same.
  // Stamps can only be compared for equality; they have no order.
  return t.lastWrite ^ (plat::FileSizeByName(path) << 1) ^ 1;
}

namespace {

// The table file of a reference: as given, or with ".dbf" / ".DBF" added
// when the name has no extension.
std::string TableFile(std::string_view ref) {
  std::string path = Trim(ref);
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  // A dot counts only after the last slash: "a.b/tab" has no extension, "a.b/tab.dbf" has one.
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (hasExt) return path;
  for (const char* ext : {".dbf", ".DBF"})
    if (plat::FileExists(path + ext)) return path + ext;
  // With neither file present the lower-case name is returned, and opening it then reports the
  // failure.
  return path + ".dbf";
}

}  // namespace

DbfRows::~DbfRows() {
  if (open_) dbase_dbclose(&h_);
}

bool DbfRows::Open(std::string_view path) {
  // An object can be opened again; the earlier table is closed first because its handle is about
  // to be reused.
  if (open_) dbase_dbclose(&h_);
  // Names inside the program are single-byte texts; on disk they are UTF-8.
  open_ = dbase_dbopen(plat::OsPath(TableFile(path)).c_str(), &h_) == kDbfOk;
  // Bytes 10 and 11 of a dBase header hold the record length, including the deletion flag. After a
  // failed open the buffer is empty, so Deleted is false.
  rec_.assign(open_ ? DbfGet16(h_.header + 10) : 0, 0);
  return open_;
}

uint32_t DbfRows::Count() const { return open_ ? DbfGet32(h_.header + 4) : 0; }

bool DbfRows::Read(uint32_t n) {
  return open_ && n >= 1 && n <= Count() && dbase_dbread(&h_, rec_.data(), int32_t(n)) == kDbfOk;
}

int DbfRows::FieldIndex(std::string_view name) const {
  for (int i = 0; open_ && i < h_.fieldCount; ++i) {
    const auto* d = reinterpret_cast<const DbfFieldDesc*>(h_.fields + i * sizeof(DbfFieldDesc));
    // A name that fills its descriptor field has no closing zero, so strnlen limits the read to
    // the field.
    if (SameNoCase(Trim(std::string_view(d->name, strnlen(d->name, sizeof d->name))), Trim(name))) return i;
  }
  return -1;
}

bool DbfRows::FieldAt(int index, Field& out) const {
  if (index < 0 || index >= FieldCount()) return false;
  const auto* d = reinterpret_cast<const DbfFieldDesc*>(h_.fields + index * sizeof(DbfFieldDesc));
  out.name = std::string(d->name, strnlen(d->name, sizeof d->name));
  out.type = d->type;
  out.length = d->length;
  out.decimals = d->decimals;
  return true;
}

std::string DbfRows::Text(int field) const {
  if (!open_ || field < 0 || field >= h_.fieldCount) return std::string();
  // Byte 0 of a record is the deletion flag, so the first field starts at 1. With field lengths
  // 10, 5 and 8, field 2 starts at 1 + 10 + 5 = 16.
  size_t off = 1;
  for (int k = 0; k < field; ++k)
    off += reinterpret_cast<const DbfFieldDesc*>(h_.fields + k * sizeof(DbfFieldDesc))->length;
  const size_t len = reinterpret_cast<const DbfFieldDesc*>(h_.fields + field * sizeof(DbfFieldDesc))->length;
  // Field lengths that add up to more than the record give an empty text instead of a read past
  // the buffer.
  if (off + len > rec_.size()) return std::string();
  return Trim(std::string_view(reinterpret_cast<const char*>(rec_.data()) + off, len));
}

int16_t LookupTableValue(PCStr table, PCStr keyField, int16_t recordNo, int valueCap,
                         PStr value, PCStr resultField, int /*searchCap*/, PCStr search) {
  value[0] = 0;
  DbfRows t;
  if (!table || table[0] == 0) return kLookupNotOpened;
  if (!t.Open(StrView(table))) return kLookupNotOpened;
  const int key = keyField && keyField[0] ? t.FieldIndex(StrView(keyField)) : 0;
  if (key < 0) return kLookupNoField;
  const int result = resultField && resultField[0] ? t.FieldIndex(StrView(resultField)) : key;
  if (result < 0) return kLookupNoField;

  const uint32_t count = t.Count();
  const std::string wanted = search ? Trim(StrView(search)) : std::string();
  if (!wanted.empty()) {
    // An exact match first, then the first match without regard to case.
    int64_t found = -1, loose = -1;
    // An exact match ends the scan, while a looser one is only remembered. With rows "ab" and
    // "AB", a search for "AB" notes row 1 as loose and then finds row 2.
    for (uint32_t n = 1; n <= count && found < 0; ++n) {
      // A row that cannot be read ends the whole search, even when a loose match has been noted.
      if (!t.Read(n)) return kLookupNotFound;
      if (t.Deleted()) continue;
      const std::string k = t.Text(key);
      if (k == wanted) found = n;
      else if (loose < 0 && SameNoCase(k, wanted)) loose = n;
    }
    if (found < 0) found = loose;
    // The buffer holds the row scanned last, which for a loose match may be a later one, so the
    // chosen row is read again.
    if (found < 0 || !t.Read(uint32_t(found))) return kLookupNotFound;
  } else {
    // The sign is tested before the cast, which would turn a negative number into a huge row
    // number. Unlike the search, this way does not skip deleted rows.
    if (recordNo < 1 || !t.Read(uint32_t(recordNo))) return kLookupNotFound;
  }
  StrFromView(value, valueCap, t.Text(result));
  return kLookupFound;
}

int16_t LookupTableRecord(PCStr table, PCStr keyField, int16_t recordNo, int valueCap,
                          PStr value, PCStr resultField) {
  // A length byte of 0 is an empty short string, which selects the lookup by record number.
  const unsigned char none[1] = {0};
  return LookupTableValue(table, keyField, recordNo, valueCap, value, resultField, 0, none);
}

namespace {
TCatalogueFieldLookup gCatalogueLookup = nullptr;
}

void SetCatalogueFieldLookup(TCatalogueFieldLookup lookup) { gCatalogueLookup = lookup; }

void LookupTableField(PCStr key, int16_t kind, PStr out, int cap) {
  out[0] = 0;
  // The callback gets out already emptied, so a missing callback or a null key gives an empty
  // answer.
  if (gCatalogueLookup && key) gCatalogueLookup(key, kind, out, cap);
}

int16_t KindNameIndex(PCStr linkName) {
  if (!linkName) return 0;
  const std::string name = Trim(StrView(linkName).substr(0, 8));
  // The order of the messages defines the kinds: a match with 2738, at index 2, gives kind 3.
  const int16_t msgs[5] = {2396, 2737, 2738, 2748, 2749};
  for (int16_t i = 0; i < 5; ++i) {
    ShortStr<255> t;
    GetMsgText16(msgs[i], t, t.cap);
    const std::string link = Trim(t.view().substr(0, 8));
    // An empty message text is passed over, as it would otherwise match a blank link name.
    if (!link.empty() && SameNoCase(link, name)) return int16_t(i + 1);
  }
  return 0;
}

namespace {
TComponentRowEditor g_rowEditor = nullptr;
}  // namespace

void SetComponentRowEditor(TComponentRowEditor editor) { g_rowEditor = editor; }

int16_t ComponentRowEdit(const std::string& table, int16_t key, int16_t form, std::string& text) {
  // Without an editor the text stays as it came in, and 27 reads as not confirmed.
  return g_rowEditor ? g_rowEditor(table, key, form, text) : int16_t(27);
}
