#pragma once
// The component database: the program's one access point to the dBase
// tables of building components, catalogue rows, colour and material tables
// and the records that database links point to.
//
//  - TDM, the data module: the database folder (path-table entry 18 by
//    default), one working table TblMain, opening a table by name, switching
//    the folder, and a status word every operation leaves behind;
//  - the table helpers (db*): small operations on a table by record number
//    (from 1) or by key value;
//  - the table value service: one value of a table read, written or deleted
//    through a table reference (a path, with or without ".dbf"), field
//    information, and the table-file writer (DbfCreateFile, DbfAddField).
//
// Tables are read whole and written back whole through the platform's
// atomic write (cattable.h). Their production index is the ".mdx" file
// beside them (tableindex.h): a table's claim to one whose file is missing
// is cleared before it opens, a stray one is deleted, one that is damaged
// or out of date is rebuilt from the table, and opening a table makes sure
// its first field is indexed. Every write through the helpers brings the
// index up to date after the table; key searches go through it, comparing
// the stored texts, and never build a query text.
//
// Every change of a table's contents, of the current table or of the folder
// empties the database-link answer cache.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/building/catalogue/cattable.h"
#include "commands/building/catalogue/tableindex.h"
#include "kernel/base/shortstr.h"

namespace catalogue {

// Status of the data module.
enum : int16_t {
  kDmOk = 0,
  kDmRefused = -1,         // the table was refused for another reason (message shown)
  kDmNoDatabase = -7,      // the database could not be opened (message shown)
  kDmNoFolder = -9,        // the folder does not exist
  kDmIndexDeleted = -10,   // an unusable index file was deleted; open again
  kDmExclusive = -11,      // the table is in exclusive use elsewhere
  kDmNotFound = -12,       // the table was not found
};

// Field types of the table helpers (the database layer's codes).
enum : int {
  kFtUnknown = 0,
  kFtString = 1,
  kFtSmallint = 2,
  kFtInteger = 3,
  kFtWord = 4,
  kFtBoolean = 5,
  kFtFloat = 6,
  kFtCurrency = 7,
  kFtDate = 9,
  kFtDateTime = 11,
  kFtMemo = 16,
};

// The working table: a table with a current record.
struct TDmTable {
  std::unique_ptr<TCatTable> table;
  std::string name;  // the table name as opened
  int recNo = 0;     // current record, from 1; 0 none
  TTableIndex index;          // its production index as last read or written
  int64_t indexStamp = -1;    // the table's stamp the index was checked against
  std::string indexName;      // the current index tag, empty for none
  bool Active() const { return table != nullptr; }
};

class TDM {
 public:
  // Start-up: the folder of path-table entry 18; a missing folder is
  // reported (resource texts 2027, 2028) and replaced by the program's
  // "DBF\" folder, else the program's folder, which is stored back.
  void Create();
  void Destroy();

  // Opens a table of the current folder (".dbf" added when the name has no
  // extension); the same name again (any case) only re-reads it. Failures
  // set Status: -12 not found (box 3016), -1 damaged (box with the fault).
  void OpenTable(const std::string& name);
  void SetDirectory(const std::string& folder);
  std::string GetDirectory() const { return directory_; }
  std::string GetTableName() const { return main_.name; }
  bool GotoRecord(int recNo);
  int RecNo() const { return main_.Active() ? main_.recNo : -1; }
  int RecordCount() const { return main_.Active() ? main_.table->RowCount() : -1; }
  // Makes sure an index consists of exactly the first field (a unique one
  // is made when none does) and makes it the current index; errors are
  // ignored.
  void EnsureFirstFieldIndex();
  TDmTable& TblMain() { return main_; }
  // Closes TblMain when it holds the table file of that path.
  void CloseIfTable(const std::string& path);
  void Close();

  std::vector<std::string> TableNames;  // table files of the folder
  std::function<void(TDM&)> OnBeforeOpen, OnAfterOpen;
  int16_t Status = kDmOk;

 private:
  void FillTableNames();
  std::string directory_;
  TDmTable main_;
};

// The one data module of the program (started on first use).
TDM& ComponentDb();
void DMCreate();
void DMDestroy();
// After a delete in the working table: nothing; the record stays marked
// deleted until a pack is asked for.
void TblMainAfterDelete();

// ---- Table helpers -------------------------------------------------------------------------
// Record numbers from 1. A closed table gives -1.

bool dbGotoRecNo(TDmTable& t, int recNo);
// True when an index tag has exactly that field (compared case-sensitively).
bool dbIndexExists(TDmTable& t, const std::string& fields);
// True when an index on the field exists or was made (named after the
// field; a key index is unique): the index file is written, then the
// table's claim to it. False when the table is closed, has no such field,
// or the index or the claim cannot be written.
bool dbEnsureIndex(TDmTable& t, const std::string& field);
bool dbEnsureKeyIndex(TDmTable& t, const std::string& field);
// This database layer has no aliases; folders are named directly.
bool dbAliasExists(const std::string& alias);
// 0 when the folder exists, -9 when it does not.
int dbSetDirectory(const std::string& folder);
int dbFieldType(const TDmTable& t, const std::string& field);
int dbFieldSize(const TDmTable& t, const std::string& field);  // -1 closed, -3 no field
bool dbFieldExists(const TDmTable& t, const std::string& field);
// Values as stored texts (the tables' OEM code page, trailing blanks removed).
int dbGetValue(TDmTable& t, int recNo, const std::string& field, std::string& out);
int dbGetValueByKey(TDmTable& t, const std::string& keyField, const std::string& key,
                    std::string& out, const std::string& field);
int dbSetValue(TDmTable& t, int recNo, const std::string& field, const std::string& text);
int dbSetValueByKey(TDmTable& t, const std::string& keyField, const std::string& key,
                    const std::string& text, const std::string& field);
// Every field of a record at once, written in one go: -5 when a text does
// not fit its field, -6 when the write failed; the record is then as it was.
// The record number on success.
int dbSetRecord(TDmTable& t, int recNo, const std::vector<std::string>& texts);
bool dbInsertRecord(TDmTable& t, const std::vector<std::string>& fields,
                    const std::vector<std::string>& texts);
int dbDeleteRecord(TDmTable& t, int recNo);
int dbDeleteByKey(TDmTable& t, const std::string& keyField, const std::string& key);
// Drops the deleted records kept in the file; 0, -100 when the table cannot
// be written.
int dbPackTable(TDmTable& t);
// Shows the records marked deleted too: they follow the live records, and
// record numbers reach them. False when the table is closed.
bool dbShowDeleted(TDmTable& t);
// Writes a bitmap (the bytes of a ".bmp" file, "BM" first) into a memo
// field of the current record: a binary memo (block marker FF FF 08 00,
// 4-byte length including those 8 bytes, the bytes) appended to the table's
// ".dbt", its block number into the field, the table written. False for a
// closed table, no current record, a field that is not a memo, bytes that
// are no bitmap, or a failed write (the table then stays as it was).
bool dbBitmapToBlob(TDmTable& t, const std::string& field, std::string_view bitmap);
// The bytes of a binary memo of a record (from 1); false when it has none.
bool dbBlobRead(TDmTable& t, int recNo, const std::string& field, std::string& out);
// Copies a table file (and its memo file) to a new name in the same folder,
// never over an existing one.
bool dbCopyTable(const std::string& sourceFile, const std::string& destName);
// SQL type text of a field type; raises ECatTable for a string size outside
// 1..254.
std::string GetSQLFieldType(int type, int size);
// Adds a field of a type: 0, -6 when it cannot be added, -1 closed.
int dbAddField(TDmTable& t, const std::string& field, int type, int size);
char DbfTypeLetter(int type);

// ---- Table value service -------------------------------------------------------------------
// Texts are short strings (OEM, as the kernel holds them); results as the
// kernel's LookupTableValue: 0 done, 1 table not opened, 3 no such field,
// 4 record not found or other failure.

int16_t WriteTableValue(PCStr table, PCStr keyField, int16_t recNo, PCStr value, PCStr field,
                        int cap, PCStr keyValue);
int16_t DeleteTableValue(PCStr table, PStr keyField, int keyFieldCap, PCStr keyValue, int16_t recNo);
bool FieldInfoByIndex(PCStr table, int16_t fieldNo, PStr typeLetter, int typeCap, PStr fieldName,
                      int nameCap, int16_t& fieldCount, int16_t& size, int16_t& decimals);
int16_t FieldInfoByName(PCStr table, PCStr field, PStr typeLetter, int typeCap, int16_t& size);
// A new table file of fieldCount empty descriptors: 0, 2 cannot be created.
int16_t DbfCreateFile(PCStr fileName, int16_t fieldCount);
// Fills descriptor fieldNo (from 1): 0, 1 cannot be opened, -5 beyond the
// header's descriptor space.
int16_t DbfAddField(PCStr fileName, int16_t fieldNo, int16_t decimals, int16_t length, PCStr type,
                    PCStr fieldName);
bool TableServiceReady();
void TableServiceReset();
void ResolveShortTableName(PCStr reference, bool& found, PStr out, int cap);

}  // namespace catalogue
