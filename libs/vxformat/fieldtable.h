#pragma once
// Field tables: records stored field by field, packed, with pad bytes.
//
// A table is a list of runs; a run is `count` fields of one type. A run that
// opens a row of the format's description carries that row's byte offset
// (`at`), and FieldTableCheck verifies at compile time that the fields before
// it add up to exactly that offset, so every offset the format gives is
// pinned. Named runs are the fields that code reaches by name.
//
// A block exists in two forms:
//   file image  the bytes as on file, pad bytes included (read, written and
//               kept by the drawing program as one record);
//   record      the same fields in the same order without the pad bytes
//               (the form of the drawing-file library's records).
// Runs flagged kFieldNewCfg exist in the file only in the newer (version 2)
// form of a block; in the older form they are left out of the file and read
// as zero.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class TFieldType : uint8_t { Pad, U8, Char, Bool, I16, I32, F32, F64, Str80 };

constexpr int FieldTypeSize(TFieldType t) {
  switch (t) {
    case TFieldType::Pad:
    case TFieldType::U8:
    case TFieldType::Char:
    case TFieldType::Bool: return 1;
    case TFieldType::I16: return 2;
    case TFieldType::I32:
    case TFieldType::F32: return 4;
    case TFieldType::F64: return 8;
    case TFieldType::Str80: return 81;  // length byte and 80 characters
  }
  return 0;
}

constexpr uint16_t kNoOffset = 0xFFFF;

enum : uint8_t {
  kFieldNewCfg = 1,    // only in the version-2 form of the block
  kFieldBlankPad = 2,  // a character field the library writes blank-padded
};

struct TFieldRun {
  uint16_t at;      // the row's offset in the file image, or kNoOffset
  uint16_t count;   // fields in the run
  TFieldType type;
  const char* name; // the field's name, or nullptr
  uint8_t flags;
};

struct TFieldTable {
  const char* name;
  const TFieldRun* runs;
  int count;
  int fileSize;  // size of the version-2 file image
};

constexpr int RunBytes(const TFieldRun& r) { return r.count * FieldTypeSize(r.type); }

// True when every row offset matches the sum of the fields before it and
// the runs add up to fileSize.
constexpr bool FieldTableCheck(const TFieldTable& t) {
  int off = 0;
  for (int i = 0; i < t.count; ++i) {
    if (t.runs[i].at != kNoOffset && t.runs[i].at != off) return false;
    off += RunBytes(t.runs[i]);
  }
  return off == t.fileSize;
}

// Offset in the (version-2) file image of the named field; -1 when unknown.
constexpr int FieldOffset(const TFieldTable& t, std::string_view name) {
  int off = 0;
  for (int i = 0; i < t.count; ++i) {
    if (t.runs[i].name && std::string_view(t.runs[i].name) == name) return off;
    off += RunBytes(t.runs[i]);
  }
  return -1;
}

// Offset of a named field in the record form of a table: its fields without
// the pad runs, as the drawing-file library hands settings blocks to its
// callers (VXVoxtVar1, VXVoxtVar2); -1 when the table has no such field.
constexpr int RecordFieldOffset(const TFieldTable& t, std::string_view name) {
  int off = 0;
  for (int i = 0; i < t.count; ++i) {
    if (t.runs[i].name && std::string_view(t.runs[i].name) == name) return off;
    if (t.runs[i].type != TFieldType::Pad) off += RunBytes(t.runs[i]);
  }
  return -1;
}

// Size of the file image: the version-2 size, or without the kFieldNewCfg runs.
constexpr int FieldTableFileSize(const TFieldTable& t, bool newCfg) {
  int n = 0;
  for (int i = 0; i < t.count; ++i)
    if (newCfg || !(t.runs[i].flags & kFieldNewCfg)) n += RunBytes(t.runs[i]);
  return n;
}

// Size of the record form (every field, no pad bytes).
constexpr int FieldTableRecordSize(const TFieldTable& t) {
  int n = 0;
  for (int i = 0; i < t.count; ++i)
    if (t.runs[i].type != TFieldType::Pad) n += RunBytes(t.runs[i]);
  return n;
}

// File bytes -> record. Reads a file block of `len` bytes (the block may be
// short: the fields it does not hold whole become 0) in the version-2 form
// or the older one. True when every field was read whole.
bool FieldTableDecode(const TFieldTable& t, const uint8_t* file, int len, bool newCfg,
                      uint8_t* record);

// Record -> file bytes (FieldTableFileSize(t, newCfg) of them). Pad bytes
// are written 0; blank-pad fields are written as their characters up to the
// first zero byte, then blanks.
void FieldTableEncode(const TFieldTable& t, const uint8_t* record, bool newCfg, uint8_t* file);

// File bytes of either form -> the version-2 file image (what the drawing
// program keeps in memory). Fields the file does not hold, whole, become 0;
// pad bytes are copied as they are. True when every field was read whole.
bool FieldTableToImage(const TFieldTable& t, const uint8_t* file, int len, bool newCfg,
                       uint8_t* image);

// Version-2 file image -> file bytes of either form, pad bytes written 0.
void FieldTableFromImage(const TFieldTable& t, const uint8_t* image, bool newCfg, uint8_t* file);

// One line per run of a file image: offset, type and count, name, values.
std::string FieldTableDump(const TFieldTable& t, const uint8_t* image);
