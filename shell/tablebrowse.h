#pragma once
// The record browser and record editor of the text console: a table shown
// as a scrollable grid in index order (one row per record, one column per
// field, a header of field names, scroll bars on the frame), with records
// inserted, changed, deleted, searched, the index field chosen, the table
// switched and the supervisor view, as the call's feature flags allow.
//
// The browser works on any table source behind IBrowseTable; the sources
// are found by table name through the openers registered here (the dBase
// tables of the component database register theirs; a table source of
// another format adds its own opener).
//
// Texts are in the console's code page (the tables' OEM texts as stored).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/base/shortstr.h"

using TBrowseRecord = std::vector<std::string>;  // one text per field

// A table with its index, as the browser needs it. Records are numbered
// from 1; entries are the index's entries in key order.
class IBrowseTable {
 public:
  virtual ~IBrowseTable() = default;
  virtual std::string Name() const = 0;
  virtual int FieldCount() const = 0;
  virtual std::string FieldName(int field) const = 0;
  // 1 text, 2 date, 3 short integer, 5, 6 and 8 numbers, 0 any other.
  virtual int FieldType(int field) const = 0;
  virtual int FieldSize(int field) const = 0;
  // Makes the field the index key (the index is built when missing).
  virtual bool OpenIndex(int keyField) = 0;
  // The no-check switch: every index entry counts, also those whose record
  // cannot be located.
  virtual void SetNoCheck(bool on) = 0;
  virtual bool NoCheck() const = 0;
  virtual int32_t EntryCount() const = 0;
  // The record of an entry (0-based position); 0 when it cannot be located.
  virtual int32_t EntryRecord(int32_t pos) const = 0;
  virtual bool ReadRecord(int32_t rec, TBrowseRecord& out) const = 0;
  // Store a changed record, add a new one (its number, 0 on failure), delete
  // one; each keeps the index and the file up to date, or fails leaving
  // both as they were.
  virtual bool WriteRecord(int32_t rec, const TBrowseRecord& values) = 0;
  virtual int32_t AddRecord(const TBrowseRecord& values) = 0;
  virtual bool DeleteRecord(int32_t rec) = 0;
  // True when another record than `except` (0: none) has this key text.
  virtual bool KeyExists(const std::string& key, int32_t except) const = 0;
};

// Opens a table by name (without extension); nullptr when this opener has
// no such table.
using TBrowseTableOpener = std::unique_ptr<IBrowseTable> (*)(const std::string& name);
void AddBrowseTableOpener(TBrowseTableOpener opener);
void ClearBrowseTableOpeners();
std::unique_ptr<IBrowseTable> OpenBrowseTable(const std::string& name);

// Feature flags of BrowseTable.
enum : uint16_t {
  kBrInsert = 0x0001, kBrDelete = 0x0002, kBrEdit = 0x0004, kBrHorizontal = 0x0008, kBrVertical = 0x0010,
  kBrEscEnds = 0x0020, kBrIndexField = 0x0040, kBrSearch = 0x0080, kBrSwitchTable = 0x0100,
  kBrKeepWindow = 0x0200, kBrSupervisorKey = 0x0400, kBrSupervisor = 0x0800, kBrFnKeysEnd = 0x1000,
};

// Cadastre mode (program-wide; each BrowseTable call sets it from its mask):
// per field position 1.. a read-only flag.
struct TCadastreMode {
  bool on = false;
  std::vector<uint8_t> readOnly;  // [position - 1]
};
TCadastreMode& CadastreMode();

// 0 done; 1 the table or its index cannot be opened; 3 a named field does
// not exist; 4 the start record does not exist.
int16_t BrowseTable(PCStr tableName, PCStr keyField, uint16_t flags, PCStr startField, int32_t& recNo,
                    int16_t& row, PStr value, int valueCap, bool fresh, bool& cancelled, int16_t& endKey,
                    PCStr readOnlyMask);

// The table lookups of the macro language, on any registered table source.
// A record is found by its number when recNo is not 0, else by the key
// field's value (at most 16 characters); text := the named field's text
// (leading blanks removed for dates and numbers), recNo := the record's
// number. 0 found; 1 the table or its index cannot be opened; 3 a named
// field does not exist; 4 no such record.
int16_t PdxLookupField(PCStr table, PCStr keyField, PStr text, int cap, PCStr fieldName, PCStr keyValue,
                       int32_t& recNo);
// The same; a key value that no record has is added first as a new record
// (its number fields zero), and then found.
int16_t PdxLookupOrAdd(PCStr table, PCStr keyField, PStr text, int cap, PCStr fieldName, PCStr keyValue,
                       int32_t& recNo);
// Field n (from 1): its type, size and name, and the table's field count;
// false when the table cannot be opened or has fewer fields.
bool PdxFieldInfo(PCStr table, int16_t fieldNo, int16_t& type, int16_t& size, PStr name, int cap,
                  int16_t& count);

// The column width of a field: 10 date, 8 short integer, the size for text,
// 16 for numbers, 0 otherwise; never less than its name.
int BrowseColumnWidth(const IBrowseTable& t, int field);
// A field's text as shown: leading blanks and zero characters dropped; for
// the number types at most two digits after the last point.
std::string BrowseShownText(const IBrowseTable& t, int field, const std::string& raw);

// The record editor on a record of the table: 27 when cancelled, 324 when
// the record is to be saved (its key is not another record's). `self` is the
// record being changed (0 for a new one).
int16_t BrowseEditRecord(IBrowseTable& t, int keyField, TBrowseRecord& rec, int32_t self, int16_t titleMsg);
