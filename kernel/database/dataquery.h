#pragma once
// Data queries: short-string field lists, reading one value of a record of a
// dBase table (through dbfread) or of a text file with a header line, and the
// table value lookup that database-link answers come from.
//
// A field list is a short string of names, each ended by (or separated by) a
// separator character; an answer is built the same way. Key values are only
// ever compared with the stored field texts: nothing of them becomes part of
// a path or a query text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"
#include "libs/dbfread/dbfread.h"

constexpr int16_t kMsgTextTableExt = 5993;  // extension of header-line text tables
constexpr int kPathDbTables = 18;           // path-table entry of the dBase tables
constexpr int kQueryMaxFields = 100;
constexpr unsigned char kQueryDefaultSep = 7;

// Data query sources.
enum : int16_t { kQuerySourceDbf = 1, kQuerySourceText = 10 };

// LookupTableValue results.
enum : int16_t {
  kLookupFound = 0,
  kLookupNotOpened = 1,
  kLookupNoField = 3,
  kLookupNotFound = 4,
};

// ---- Short-string fields ---------------------------------------------------------

// The characters of a short-string field of a record, never beyond the
// field (a stored length byte may claim more than the field holds).
template <size_t N>
inline std::string_view StrFieldView(const unsigned char (&s)[N]) {
  return {reinterpret_cast<const char*>(s + 1), s[0] < N ? size_t(s[0]) : N - 1};
}

// 1 + the separators among the first length - 1 characters; sep 0 stands for
// the string's last character; 0 for an empty string.
int StrFieldCount(PCStr s, unsigned char sep);
// Field n (from 1) into out, cut at cap; empty when s has fewer fields.
void StrField(PCStr s, unsigned char sep, int n, PStr out, int cap);
// Appends text while out is shorter than cap, then sep when there is room.
void StrAppendField(PStr out, unsigned char sep, PCStr text, int cap);

// ---- Data query --------------------------------------------------------------------

struct TDataQuery {
  ShortStr<255> source;
  int16_t kind = 0;
  ShortStr<32> keyField;
  ShortStr<80> keyValue;
  int16_t recordNo = 0;
  PCStr fields = nullptr;             // the requested names (not owned)
  unsigned char separator = kQueryDefaultSep;
  int16_t currentLine = 0;
  int16_t columns[kQueryMaxFields] = {};
  int16_t fieldCount = 0;
  ShortStr<255> line;
};

void DataQueryInit(TDataQuery& q);
// The list's last character becomes the separator (0 for an empty list).
void DataQuerySetFields(TDataQuery& q, PCStr list);
// The list with separator 7.
void DataQuerySetFieldList(TDataQuery& q, PCStr list);
void DataQuerySetSource(TDataQuery& q, PCStr name, int16_t kind);
// Empty key field, the value, record number 0.
void DataQuerySetKey(TDataQuery& q, PCStr value);
// Source and kind from a database-link attribute (dBase tables under
// path-table entry 18); other attribute kinds, and table names that are
// not plain file names, leave the source empty.
void DataQuerySourceFromLink(TDataQuery& q, const TAtrData& atr);
// True for a table name a drawing may give: a plain file name, no folder.
bool DataQueryPlainTableName(std::string_view name);
void DataQueryKeyFromLink(TDataQuery& q, const TAtrData& atr);
// A stamp of the source's file (last write time and size); 0 when it is
// missing. Cached answers are kept only while the stamp stays the same.
int64_t DataQuerySourceStamp(const TDataQuery& q);
// Current line 1; a text table also reads its header.
int16_t DataQueryOpen(TDataQuery& q);
// Reads the header columns of the requested fields (text tables).
int16_t DataQueryReadHeader(TDataQuery& q);
// The 1-based header field that the name begins with (case ignored), or 0.
int16_t HeaderFieldIndex(PCStr line, PCStr name);
// The requested fields, joined by the separator into out (cut at cap); 0 on
// success, 100 when nothing ran.
int16_t DataQueryRun(TDataQuery& q, int cap, PStr out);

// ---- dBase rows ------------------------------------------------------------------------

// A dBase table read row by row: the one reader of the tables' rows (table
// values, pen tables). Field texts come trimmed, as stored (the table's
// code page).
class DbfRows {
 public:
  DbfRows() = default;
  ~DbfRows();
  DbfRows(const DbfRows&) = delete;
  DbfRows& operator=(const DbfRows&) = delete;
  // The table of a path, as given or with ".dbf" / ".DBF" added when it has
  // no extension; false when it cannot be read as a table.
  bool Open(std::string_view path);
  uint32_t Count() const;
  // Reads row n (from 1); false when it cannot be read.
  bool Read(uint32_t n);
  bool Deleted() const { return !rec_.empty() && rec_[0] == '*'; }
  // The field of a name (trimmed, without regard to case); -1 for none.
  int FieldIndex(std::string_view name) const;
  std::string Text(int field) const;
  // The table's field descriptors: their number, and one by index from 0
  // (false outside them).
  struct Field {
    std::string name;
    char type = ' ';
    int length = 0, decimals = 0;
  };
  int FieldCount() const { return open_ ? h_.fieldCount : 0; }
  bool FieldAt(int index, Field& out) const;

 private:
  DbfHandle h_{};
  bool open_ = false;
  std::vector<uint8_t> rec_;
};

// ---- Table values ----------------------------------------------------------------------

// One value of a dBase table, read-only. The table is a path, with or
// without its extension. The record is found by the search text in the key
// field (compared with the field's text, trailing blanks ignored) or, with
// an empty search text, by record number from 1. An empty key field is the
// first field; an empty result field is the key field. Results: 0 found,
// 1 table not opened, 3 no such field, 4 no such record.
int16_t LookupTableValue(PCStr table, PCStr keyField, int16_t recordNo, int valueCap,
                         PStr value, PCStr resultField, int searchCap, PCStr search);
// LookupTableValue with an empty search text.
int16_t LookupTableRecord(PCStr table, PCStr keyField, int16_t recordNo, int valueCap,
                          PStr value, PCStr resultField);
// The second field of the catalogue row of a kind (1 walls, 2 windows,
// 3 doors, 4 window jambs, 5 door jambs) with that key; the building
// elements' catalogue answers it (SetCatalogueFieldLookup), empty until then.
void LookupTableField(PCStr key, int16_t kind, PStr out, int cap);
using TCatalogueFieldLookup = void (*)(PCStr key, int16_t kind, PStr out, int cap);
void SetCatalogueFieldLookup(TCatalogueFieldLookup lookup);
// The catalogue kind of a link name: the first of the link names of
// messages 2396, 2737, 2738, 2748, 2749 (each cut to 8) that equals the name
// (cut to 8) without regard to case gives 1..5; none 0.
int16_t KindNameIndex(PCStr linkName);

// ---- Row editor ------------------------------------------------------------------------

// The row editor of the component tables: edits the row of a dBase table
// (a path, ".DBF" added when it has none) whose first field holds the key,
// in a form; `text` comes in as the value to show and holds the edited
// value afterwards. The end key is 13 when the user confirmed, 27 when not
// (and when no editor is installed). Key 0 opens the whole table for
// editing instead (13 once it was open). The user interface installs it.
using TComponentRowEditor = int16_t (*)(const std::string& table, int16_t key, int16_t form, std::string& text);
void SetComponentRowEditor(TComponentRowEditor editor);
int16_t ComponentRowEdit(const std::string& table, int16_t key, int16_t form, std::string& text);
