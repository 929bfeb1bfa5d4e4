#pragma once
// Paradox tables (.DB, formats 3.5 and 4, 2048-byte blocks), read and
// written in place through file handles, without a database engine.
//
// Table file layout (header little-endian, numbers inside records
// big-endian):
//   offset  size  content
//        0     2  record size (1..2048)
//        2     2  header size (2048: the header fills block 0)
//        4     1  file type (2: table without primary key)
//        5     1  block size in KiB (2)
//        6     4  record count (used as 16 bits)
//       10     2  number of the last data block in use
//       12     2  number of blocks in the file
//       14     2  first data block (1)
//       16     2  last data block (kept in step with 10)
//       33     1  field count
//       57     1  file version (4: format 3.5, 9: format 4)
//       58     2  block counter kept in step with 12
//      120 / 88   field descriptors, two bytes each (type, size), format 4 / 3.5
//   6 x fields + 203 / + 171   field names, zero-terminated, in field order
// Data block n (from 1) begins at n x 2048 with a 6-byte block header:
//   next block, previous block, offset of the block's last record from its
//   first (minus the record size in an empty block); records follow.
//
// Field types and their text form (PdxReadFieldText / PdxWriteFieldText):
//   1 alpha   size bytes, zero-filled; the characters up to the last non-zero
//   2 date    big-endian day ordinal (1 Jan 1900 = 693596) + 0x80000000;
//             "DD.MM.YYYY"; an empty date reads as message 1984
//   3 short   big-endian, sign bit flipped; decimal, left-padded with zero
//             characters (code 0) to 8
//   5 money, 6 number, 8 (BCD-less decimal): 8-byte IEEE double big-endian,
//             sign bit set for positive values, every byte inverted for
//             negative ones (the form other Paradox programs write); all
//             zero bytes are an empty field. Text with up to 7 decimals and
//             "," thousand separators, left-padded with zero characters to 16
// Other types read as an empty text and are not written.
//
// Texts are the kernel's single-byte texts; alpha fields keep their bytes
// unchanged. File names are platform texts.
//
// Results: routines return their result; none raises. A table whose header
// is damaged (record size 0 or over 2048, header size not 2048, field count
// 0, descriptors or names outside the header, field sizes that do not add up
// to the record size, record count beyond the blocks) is refused on open.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"
#include "platform/sys/files.h"

constexpr int kPdxBlockSize = 2048;
constexpr int kPdxMaxRecordSize = 2048;
constexpr int kPdxMaxFields = 255;

enum : uint8_t {
  kPdxAlpha = 1,
  kPdxDate = 2,
  kPdxShort = 3,
  kPdxMoney = 5,
  kPdxNumber = 6,
  kPdxDecimal = 8,
};

// Message texts the routines show.
constexpr int16_t kMsgPdxEmptyDate = 1984;

// One open table.
struct TPdxTable {
  plat::FileHandle file = plat::kInvalidHandle;
  ShortStr<255> name;      // the table's file name (with ".db")
  int32_t dataStart = 0;   // header size + 6
  int16_t headerSize = 0;
  int16_t recSize = 0;
  int16_t recCount = 0;
  uint8_t fieldCount = 0;
  int64_t fileSize = 0;    // kept up to date by the routines that grow it
};

// A record position.
struct TPdxRecPos {
  int32_t offset = 0;  // file offset of the record
  int16_t recNo = 0;   // record number (from 1)
  int32_t start = 0;   // the offset once more, as first found
};

// A field of the table, as the cursor walks the descriptors.
struct TPdxFieldCursor {
  ShortStr<25> name;       // blanks and zero characters removed
  uint8_t type = 0;
  uint8_t size = 0;
  int32_t nameOffset = 0;  // file offset of the field's name
  int32_t descOffset = 0;  // file offset of its descriptor
  int16_t recOffset = 0;   // offset inside the record
  int16_t number = 0;      // field number (from 1)
};

// ---- Format version ---------------------------------------------------------
// One value for the process: 3.5 or 4.0, selecting where descriptors and
// names lie. Default 4.0.
void PdxSetFormat(double version);
double PdxGetFormat();

// Set when a record was deleted by moving the last record over it; taken and
// cleared by PdxTakeError.
bool PdxTakeError();

// Called on every seek (the console's busy spinner); none by default.
using PdxSpinHook = void (*)();
void PdxSetSpinHook(PdxSpinHook hook);

// ---- File level -------------------------------------------------------------
bool PdxSeek(TPdxTable& t, int32_t pos);
int PdxGetByte(TPdxTable& t, int32_t pos);  // -1 past the end
bool PdxPutByte(TPdxTable& t, int32_t pos, uint8_t b);
bool PdxRead(TPdxTable& t, int32_t pos, void* buf, int32_t n);  // false when short
bool PdxWrite(TPdxTable& t, int32_t pos, const void* buf, int32_t n);
int PdxOpen(TPdxTable& t);    // the table's name, read and write; non-zero on failure
int PdxCreate(TPdxTable& t);  // create or truncate; 2 on failure, else 0
void PdxClose(TPdxTable& t);
void PdxSetName(TPdxTable& t, PCStr name);
void PdxGetName(const TPdxTable& t, PStr dst, int cap);

// ---- Table level ------------------------------------------------------------
// Format of the table name + ".db": 3.5 or 4.0; -1 when it cannot be opened.
double PdxTableVersion(PCStr tableName);
// Opens the table named by t.name and reads its header. 0 open; 1 the file
// cannot be opened; 2 its header is damaged (the file is closed again).
int PdxTableOpen(TPdxTable& t);
void PdxTableClose(TPdxTable& t);

// A new empty table of the given fields (types and sizes as above, names of
// at most 25 characters), in the current format. 0 created; 2 the file
// cannot be created or written; 3 the fields are invalid (none, over 255,
// unknown type, bad size, record over 2048 bytes, empty or duplicate name).
struct TPdxFieldDef {
  std::string name;
  uint8_t type = kPdxAlpha;
  uint8_t size = 0;  // alpha 1..255; fixed for the others (0 takes it)
};
int PdxTableCreate(PCStr fileName, const TPdxFieldDef* fields, int count);

bool PdxRecGoto(TPdxTable& t, int16_t n, TPdxRecPos& pos);
bool PdxRecFirst(TPdxTable& t, TPdxRecPos& pos);
bool PdxRecNext(TPdxTable& t, TPdxRecPos& pos);

bool PdxFieldFirst(TPdxTable& t, TPdxFieldCursor& c);
bool PdxFieldNext(TPdxTable& t, TPdxFieldCursor& c);
bool PdxFieldPrior(TPdxTable& t, TPdxFieldCursor& c);
bool PdxFieldFind(TPdxTable& t, TPdxFieldCursor& c, PCStr name);
uint8_t PdxFieldType(const TPdxFieldCursor& c);
uint8_t PdxFieldSize(const TPdxFieldCursor& c);

// The field of the record as text (see the table above). For the first field
// a zero first byte of the record moves the position to the first record of
// the next block (the rest of the block is unused).
void PdxReadFieldText(TPdxTable& t, TPdxRecPos& pos, const TPdxFieldCursor& c, PStr dst, int cap);
// Stores a text into the field by its type. False when the text could not be
// taken as the field's type (an empty value was stored) or the write failed.
bool PdxWriteFieldText(TPdxTable& t, const TPdxRecPos& pos, const TPdxFieldCursor& c, PCStr text);

// Appends an empty record; false when the table is full (32,767 records) or
// the file cannot be grown.
bool PdxRecAppend(TPdxTable& t, TPdxRecPos& pos);
// Deletes the record by copying the last record over it; sets the error flag.
bool PdxRecDeleteMove(TPdxTable& t, const TPdxRecPos& pos);
bool PdxRecDropLast(TPdxTable& t);
bool PdxRecCopy(TPdxTable& t, const TPdxRecPos& source, const TPdxRecPos& target);

// Field number n (from 1) of the table name + ".db" (format 3.5): its type,
// size, name and the table's field count. 0 when the table cannot be opened
// or has no such field, else 1.
int PdxFieldInfo(PCStr tableName, int n, uint8_t& type, uint8_t& size, PStr name, int cap,
                 int& fieldCount);

// Text helpers, exposed for tests and the record editor.
// Day ordinal of a Gregorian date (1 Jan 0001 = 1); the date of an ordinal.
int32_t PdxDayOrdinal(int year, int month, int day);
// False (and the nearest date of years 1 to 9999) for an ordinal outside
// them; bounded in time for every value.
bool PdxOrdinalDate(int32_t ordinal, int& year, int& month, int& day);
// The number text of a field of the type (before padding).
std::string PdxNumberText(double v, uint8_t type);
