#pragma once
// The table engine under the slot interface: tables with a current record,
// field access by number, typed assignment and reading, appending, deletion,
// and index tags to seek a record by key. It is built on the dBase reader and
// writer (dbase_*), one process, one user:
//
//  - a table is open at most once in the process; while it is open the file
//    is locked whole (an advisory lock), so a second process cannot change it;
//  - index tags are named in a tag file beside the table (same folder and
//    base name, extension ".tag"): one line "TAGNAME=FIELDNAME" per tag,
//    lines beginning ';' are comments. A tag orders the records by the
//    field's text (character fields, trailing blanks ignored) or value
//    (numeric fields); its order is built in memory when the tag is selected
//    and rebuilt after the table changes. Seeking skips deleted records.
//
// Assignments check their value: a text longer than its field (beyond
// trailing blanks) and a number that does not fit its field's width are
// refused, so a record never holds a cut value.

#include <cstdint>
#include <string>
#include <vector>

#include "libs/dbfread/dbfread.h"

// Engine context: settings that apply to every table.
// OFFSET SIZE DESCRIPTION
// 0      4    errorReport: non-zero writes a line per failure to stderr
// 4      24   not used
// 28     4    safety: non-zero makes create refuse to replace an existing file
// 32     36   not used
// 68     4    shareMode: 0 locks each open table for a single user; non-zero
//             opens without the lock
struct EngContext {
  int32_t errorReport;
  int32_t reserved1[6];
  int32_t safety;
  int32_t reserved2[9];
  int32_t shareMode;
  int32_t reserved3[4];
};
static_assert(offsetof(EngContext, safety) == 28);
static_assert(offsetof(EngContext, shareMode) == 68);

struct EngField {
  char name[11];
  char type;
  int length;
  int decimals;
  int offset;  // in the record, after the deletion byte
  struct EngTable* table;
};

struct EngTag {
  std::string name;
  int field;  // index into the table's fields
};

struct EngTable {
  EngContext* ctx = nullptr;
  DbfHandle dbf{};
  std::string path;
  int lockFd = -1;
  std::vector<EngField> fields;
  std::vector<uint8_t> record;  // the current record buffer
  uint32_t recno = 0;           // current record number (0: a new record)
  std::vector<EngTag> tags;
  int selected = -1;            // selected tag, -1 none
  std::vector<uint32_t> order;  // record numbers in the selected tag's order
  bool orderValid = false;
  std::string text;             // the last field text handed out
};

// Field description handed to EngCreate.
struct EngFieldInfo {
  const char* name;
  int16_t type;
  int16_t length;
  int16_t decimals;
};

// Sets the context's defaults (error report on, safety on, shared off).
void EngInit(EngContext* ctx, int32_t reserved, int32_t version);

// Opens a table (".DBF" is added to a name without extension). Null when the
// file is missing, is not a valid table, is open already or is locked.
EngTable* EngOpen(EngContext* ctx, const char* name);
// Creates a table from a list ended by an entry with a null name and opens
// it. Null when a field is not valid, the file cannot be written, the table
// is open or locked, or (with safety on) the file exists.
EngTable* EngCreate(EngContext* ctx, const char* name, const EngFieldInfo* fields, int32_t reserved);
// Flushes pending writes before closing.
void EngPreClose(EngTable* t);
// Closes and frees the table; 0 on success (the table is then gone). When
// closing the file fails the result is -1 and the table stays, without its
// file; closing it again frees it.
int32_t EngClose(EngTable* t);
// True when a file of the table's name exists (valid table or not).
bool EngTableExists(const char* name);

int16_t EngFieldCount(const EngTable* t);
EngField* EngFieldByNumber(EngTable* t, int number);  // from 1; null outside
char EngFieldType(const EngField* f);
int32_t EngFieldDecimals(const EngField* f);
const char* EngFieldName(const EngField* f);
int32_t EngFieldLength(const EngField* f);

// Starts a blank new record.
void EngRecordBlank(EngTable* t);
// Assignments into the current record; 0 on success, -1 when refused.
int32_t EngAssignText(EngField* f, const char* text);
int32_t EngAssignDouble(EngField* f, double v);
int32_t EngAssignInt(EngField* f, int32_t v);
// Appends the current record; 0 on success, -1 on failure.
int32_t EngAppend(EngTable* t);

// Tag of that name (case ignored), null when missing.
EngTag* EngTagFind(EngTable* t, const char* name);
void EngTagSelect(EngTable* t, EngTag* tag);
// Writes a tag of that name on a field into the table's tag file; 0 on success.
int32_t EngTagDefine(EngTable* t, const char* tag, const char* field);
// Seeks the key in the selected tag; 0 when found (that record becomes the
// current one), 1 when not found, -1 without a selected tag or on a read error.
int32_t EngSeek(EngTable* t, const char* key);
// Marks the current record deleted in the record buffer; EngDeleteEnd writes
// the mark to the file (0 on success, -1 on failure).
void EngDeleteMark(EngTable* t);
int32_t EngDeleteEnd(EngTable* t);

// The current record's field as text (its full width), as a double and as an
// integer (0 for a blank or unreadable number).
const char* EngFieldText(EngField* f);
double EngFieldDouble(const EngField* f);
int32_t EngFieldInt(const EngField* f);

// The table's fields read from an open dBase handle (also for fuzzing).
std::vector<EngField> EngFieldsOf(const DbfHandle& h, EngTable* owner);
