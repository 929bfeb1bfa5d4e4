#pragma once
// dbfread: dBase table access for the drawing program and the tools.
//
// Three families of C entries (C calling convention, fixed-width types):
//  - dbase_* : a small reader and writer of dBase III table files, with the
//    underscore family (_dbopen, ...) that takes a last check argument of 1;
//  - Qxxbase_* : a record interface over numbered table slots, records passed
//    as flat blocks described by a string of type codes;
//  - ReorgIndex : sort index files (.1st, .usr, .SIF, .fld) of a table.

#include <cstdint>
#include <cstdio>

#include "libs/dbfread/dbf_format.h"

#if defined(__GNUC__)
#define DBF_EXPORT __attribute__((visibility("default")))
#else
#define DBF_EXPORT
#endif

// ---------------------------------------------------------------------------
// dBase file reader and writer

// Table handle: owned by the caller, filled by dbase_dbopen, valid until
// dbase_dbclose. `header` is the working copy of the file's 32-byte header;
// `fields` holds header length - 32 bytes of field descriptors.
struct DbfHandle {
  FILE* file;
  int16_t fieldCount;
  uint8_t* header;
  uint8_t* fields;
};

// Result codes of the dbase_ operations.
enum DbfResult : int32_t {
  kDbfOk = 0,
  kDbfCannotOpen = 1,    // the file cannot be opened or created (or no open handle)
  kDbfNoMemory = 2,
  kDbfBadTable = 3,      // not a valid table
  kDbfReadFailed = 4,
  kDbfWriteFailed = 5,
  kDbfSeekFailed = 6,
  kDbfCloseFailed = 7,
  kDbfBadFieldType = 8,
  kDbfRecordTooLong = 9,
  kDbfBadRecordNumber = 10,
  kDbfBadFieldList = 11,
};

extern "C" {

// Writes a new table without records, replacing any file of that name.
DBF_EXPORT int32_t dbase_dbcreate(const char* path, const DbfFieldDef* fields);
// Opens a table (for reading and writing when the file allows it).
DBF_EXPORT int32_t dbase_dbopen(const char* path, DbfHandle* h);
// Opens a table on an already open stream; the handle owns the stream after
// a successful open (the entry for in-memory streams and fuzzing).
DBF_EXPORT int32_t dbase_dbopen_stream(FILE* f, DbfHandle* h);
DBF_EXPORT int32_t dbase_dbclose(DbfHandle* h);
// Reads record n (from 1) into buffer, which holds one record length.
DBF_EXPORT int32_t dbase_dbread(DbfHandle* h, void* buffer, int32_t n);
// Writes buffer (one record length) as the new last record.
DBF_EXPORT int32_t dbase_dbappend(DbfHandle* h, const void* buffer);
DBF_EXPORT int32_t dbase_dbdelete(DbfHandle* h, int32_t n);
DBF_EXPORT int32_t dbase_dbrecall(DbfHandle* h, int32_t n);
// Today's date in universal time: day 1..31, month 1..12, year - 1900.
DBF_EXPORT void dbase_datum(uint8_t* day, uint8_t* month, uint8_t* year);

// The same operations with a last check argument that must be 1; any other
// value does nothing and gives -1.
DBF_EXPORT int32_t _dbcreate(const char* path, const DbfFieldDef* fields, int32_t check);
DBF_EXPORT int32_t _dbopen(const char* path, DbfHandle* h, int32_t check);
DBF_EXPORT int32_t _dbclose(DbfHandle* h, int32_t check);
DBF_EXPORT int32_t _dbread(DbfHandle* h, void* buffer, int32_t n, int32_t check);
DBF_EXPORT int32_t _dbappend(DbfHandle* h, const void* buffer, int32_t check);
DBF_EXPORT int32_t _dbdelete(DbfHandle* h, int32_t n, int32_t check);
DBF_EXPORT int32_t _dbrecall(DbfHandle* h, int32_t n, int32_t check);
DBF_EXPORT int32_t _datum(uint8_t* day, uint8_t* month, uint8_t* year, int32_t check);
// Entries kept for old callers: they do nothing and give 0 (check 1) or -1.
DBF_EXPORT int32_t _dbreadrecord(const void* a, const void* b, int32_t check);
DBF_EXPORT int32_t _dbreadfield(const void* a, const void* b, const void* c, int32_t check);
DBF_EXPORT int32_t _dbfieldname(const void* a, const void* b, const void* c, int32_t check);

}  // extern "C"

// ---------------------------------------------------------------------------
// Table slots (Qxxbase_)

constexpr int kQxxSlots = 22;      // slot numbers 0..21
constexpr int kQxxMaxFields = 127; // fields of a table made by Qxxbase_Create

#pragma pack(push, 1)
// One entry of the field list of Qxxbase_Create. The list is a 16-bit count
// (the number of entries + 1) followed by the entries.
// OFFSET SIZE DESCRIPTION
// 0      12   name: length byte (up to 11) and characters
// 12     1    type character
// 13     1    not used
// 14     2    length
// 16     2    decimal places
struct QxxFieldEntry {
  uint8_t name[12];
  char type;
  uint8_t unused;
  int16_t length;
  int16_t decimals;
};
#pragma pack(pop)
static_assert(sizeof(QxxFieldEntry) == 18);
static_assert(offsetof(QxxFieldEntry, length) == 14);

// Record description: a length-prefixed string whose characters at positions
// 1, 3, 5, ... hold one type code per field, and the data block the codes
// describe. Codes and their room in the block:
//   '1' text, 10 bytes (length byte + up to 9 characters)
//   '2' text, 82 bytes (up to 81 characters)
//   '3' text, 257 bytes (up to 255 characters)
//   '4' numeric without decimals, signed 16-bit integer
//   '5' numeric with decimals, 32-bit float
struct QxxRecord {
  uint8_t codes[256];
  void* data;
};
// The room of a type code in the data block (0 for a character that is no code).
inline int QxxCodeRoom(uint8_t code) {
  switch (code) {
    case '1': return 10;
    case '2': return 82;
    case '3': return 257;
    case '4': return 2;
    case '5': return 4;
    default: return 0;
  }
}
// The most the data block of a description can take: the rooms of every
// code at positions 1, 3, 5, ... of the 256 bytes.
inline size_t QxxDataRoom(const QxxRecord& rec) {
  size_t n = 0;
  for (int pos = 1; pos < 256; pos += 2) n += size_t(QxxCodeRoom(rec.codes[pos]));
  return n;
}

extern "C" {

// Every entry takes 0 as its second argument (anything else gives -1) and
// gives -1 for every failure it detects. Names and keys are length-prefixed.
DBF_EXPORT int32_t Qxxbase_Open(const uint8_t* name, int32_t zero);
DBF_EXPORT int32_t Qxxbase_Create(const uint8_t* name, int32_t zero, const void* fieldList,
                                  uint8_t overwrite);
DBF_EXPORT int32_t Qxxbase_Close(int32_t slot, int32_t zero);
DBF_EXPORT int32_t Qxxbase_AppendRecord(int32_t slot, int32_t zero, const QxxRecord* rec);
DBF_EXPORT int32_t Qxxbase_DeleteRecord(int32_t slot, int32_t zero, const uint8_t* key);
DBF_EXPORT int32_t Qxxbase_GetRecord(int32_t slot, int32_t zero, const uint8_t* key,
                                     QxxRecord* rec);

}  // extern "C"

// ---------------------------------------------------------------------------
// Sort index files

// Result codes of ReorgIndex.
enum ReorgResult : int32_t {
  kReorgBadCheck = -1,
  kReorgOk = 0,
  kReorgNoMemory = 1,
  kReorgSifFailed = 2,
  kReorgCloseFailed = 3,
  kReorgOpenFailed = 4,
  kReorgNoKeyField = 5,
  kReorgKeyTooLong = 6,
  kReorgReadFailed = 7,
  kReorgTooManyRecords = 8,  // more records than the 16-bit record numbers hold
};

extern "C" {

// Writes outPath's folder + base name + ".1st", ".usr", ".SIF" and ".fld" for
// the table folder + base name of tablePath + ".DBF", sorted by two key
// fields. `unused` is not read; check must be 1.
DBF_EXPORT int32_t ReorgIndex(const char* tablePath, const char* outPath, const char* key1,
                              const char* key2, const void* unused, int32_t check);

}  // extern "C"
