#pragma once
// On-file records of a dBase III table (.DBF), all numbers little-endian.
//
// Table file:
//   OFFSET        SIZE        DESCRIPTION
//   0             32          DbfHeader
//   32            32 x n      DbfFieldDesc, one per field
//   32 + 32n      1           0x0D, end of the descriptors
//   33 + 32n      1           0x00 (written by create, counted in the header length)
//   header length rl x count  records: deletion byte (' ' or '*') + field texts
//   end           1           0x1A, end of file
//
// Field list entry for creating a table (DbfFieldDef), 14 bytes; the list
// ends with an entry whose first byte is 0.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// OFFSET SIZE DESCRIPTION
// 0      1    version byte, 3
// 1      1    year of the last update - 1900
// 2      1    month of the last update, 1 to 12
// 3      1    day of the last update
// 4      4    record count (unsigned)
// 8      2    header length in bytes
// 10     2    record length in bytes (deletion byte + all field lengths)
// 12     20   zero
struct DbfHeader {
  uint8_t version;
  uint8_t year;
  uint8_t month;
  uint8_t day;
  uint32_t recordCount;
  uint16_t headerLength;
  uint16_t recordLength;
  uint8_t reserved[20];
};

// OFFSET SIZE DESCRIPTION
// 0      11   field name, upper case, NUL-terminated and NUL-padded
// 11     1    type: 'C', 'N', 'D', 'L' or 'M'
// 12     4    zero
// 16     1    field length
// 17     1    decimal places
// 18     14   zero
struct DbfFieldDesc {
  char name[11];
  char type;
  uint8_t reserved1[4];
  uint8_t length;
  uint8_t decimals;
  uint8_t reserved2[14];
};

// OFFSET SIZE DESCRIPTION
// 0      11   NUL-terminated name
// 11     1    type character (any case)
// 12     1    length
// 13     1    decimal places
struct DbfFieldDef {
  char name[11];
  char type;
  uint8_t length;
  uint8_t decimals;
};

#pragma pack(pop)

static_assert(sizeof(DbfHeader) == 32);
static_assert(offsetof(DbfHeader, recordCount) == 4);
static_assert(offsetof(DbfHeader, headerLength) == 8);
static_assert(offsetof(DbfHeader, recordLength) == 10);
static_assert(sizeof(DbfFieldDesc) == 32);
static_assert(offsetof(DbfFieldDesc, type) == 11);
static_assert(offsetof(DbfFieldDesc, length) == 16);
static_assert(offsetof(DbfFieldDesc, decimals) == 17);
static_assert(sizeof(DbfFieldDef) == 14);
static_assert(offsetof(DbfFieldDef, type) == 11);
static_assert(offsetof(DbfFieldDef, length) == 12);

// Limits of the format as this library reads and writes it.
constexpr int kDbfMaxFields = 254;
constexpr int kDbfMaxRecordLength = 4000;
constexpr uint8_t kDbfVersion = 3;
constexpr uint8_t kDbfDescEnd = 0x0D;
constexpr uint8_t kDbfEof = 0x1A;

// Little-endian access to header bytes held in a buffer (the format is
// little-endian whatever the host).
inline uint16_t DbfGet16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t DbfGet32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void DbfPut16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void DbfPut32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
