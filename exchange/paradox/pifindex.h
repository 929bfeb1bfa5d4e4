#pragma once
// PIF index files: two sorted orders of a Paradox table's records, each by
// the text of one key field, kept beside the table (name + ".PIF").
//
// Index file layout (little-endian):
//   offset   size  content
//        0     26  key field of order 0: length byte, up to 25 characters, zero-filled
//       26     26  key field of order 1, same form
//       52      2  entry count N
//   52 + 4k     2  entry k (1..N) of order 0: record number
//   54 + 4k     2  entry k of order 1: record number
// Both orders list the same N records.
//
// Keys: the text of the order's key field (PdxReadFieldText). Keys of two
// records are compared whole, byte by byte as length-prefixed texts; a search
// text and a record's key are both cut to 16 characters and trailing blanks
// and zero characters dropped first.
//
// A record browser's use, in short:
//   TPifIndex x;  PdxSetFormat(PdxTableVersion(name));  PifFolderSwitch(1);
//   PifSetNames(x, name);  PifSetConsole(hooks);  PifCheckOpen(x, key, rebuilt);
//   walk:   TPifPos p = PifMakePos(order, 0); PifEntryFirst / Next / Prior (x, p)
//   read:   TPdxFieldCursor c; PdxFieldFirst / Next (x.table, c); PifReadFieldText(x, p, c, ...)
//   find:   PifFindText(x, order, text, p)
//   edit:   PifLocate(x, p, rec); PifRemoveRecord(x, rec) before a key field
//           changes, PdxWriteFieldText(x.table, rec, c, text), PifAddRecord(x, rec, p)
//   new:    PifRecAppend(x, rec), the fields, PifAddRecord(x, rec, p)
//   delete: PifDeleteRecord(x, p)
//   PifClose(x)
//
// Results of the opening routines: 0 success; 1 a file could not be opened;
// 2 the index could not be created, its header is damaged, or the user
// stopped at the count check; 3 a key field is missing in the table.

#include <cstdint>
#include <vector>

#include "exchange/paradox/pdxtable.h"

constexpr int16_t kMsgPifBuilding = 2802;
constexpr int16_t kMsgPifCountTitle = 2971;
constexpr int16_t kMsgPifCountText = 2972;
constexpr int16_t kMsgPifCountStatus = 2973;
constexpr int16_t kMsgPifAnswerYes = 2137;  // its first letter deletes the index
constexpr int16_t kMsgPifAnswerNo = 2138;   // its first letter keeps it

struct TPifIndex {
  TPdxTable table;
  plat::FileHandle file = plat::kInvalidHandle;
  ShortStr<255> fileName;
  ShortStr<25> key1;  // key field of order 1
  ShortStr<25> key0;  // key field of order 0
  int16_t count = 0;  // entry count
  uint8_t noCheck = 0;
  // In memory: both orders (entry k at [k - 1]) as the file holds them, and
  // the cursors of the two key fields.
  std::vector<int16_t> order[2];
  TPdxFieldCursor keyCursor[2];
};

// An index position: the entry number in the low 16 bits, the order in the
// high 16 bits.
using TPifPos = uint32_t;
inline uint16_t HiWord16(TPifPos p) { return uint16_t(p >> 16); }
inline uint16_t LoWord16(TPifPos p) { return uint16_t(p & 0xFFFF); }
inline void PifPosSetSub(TPifPos& p, uint16_t order) { p = (TPifPos(order) << 16) | LoWord16(p); }
inline TPifPos PifMakePos(uint16_t order, uint16_t entry) { return (TPifPos(order) << 16) | entry; }
inline bool PifPosEqual(TPifPos a, TPifPos b) { return LoWord16(a) == LoWord16(b); }

// ---- Console hooks ----------------------------------------------------------
// The count check asks a question in a console window (title, text and status
// messages) and gets the key pressed; the rebuild notice is shown while a new
// index is built. Without a question hook a stale index is rebuilt.
struct TPifConsole {
  int (*askKey)(int16_t titleMsg, int16_t textMsg, int16_t statusMsg) = nullptr;  // key code; 27 Esc
  void (*showNotice)(int16_t msg) = nullptr;
  void (*hideNotice)() = nullptr;
  void (*busyNest)(bool on) = nullptr;
};
void PifSetConsole(const TPifConsole& hooks);

// ---- Entries ----------------------------------------------------------------
int16_t PifGetRecNo(TPifIndex& x, TPifPos p);
bool PifPutRecNo(TPifIndex& x, TPifPos p, int16_t recNo);
bool PifLocate(TPifIndex& x, TPifPos p, TPdxRecPos& rec);
bool PifEntryFails(TPifIndex& x, TPifPos p);
bool PifEntryFirst(TPifIndex& x, TPifPos& p);
bool PifEntryNext(TPifIndex& x, TPifPos& p);
bool PifEntryPrior(TPifIndex& x, TPifPos& p);
// Entry n; false unless 1 <= n <= N, or when the entry fails its check.
bool PifEntryGoto(TPifIndex& x, TPifPos& p, int16_t n);
void PifSetNoCheck(TPifIndex& x, bool on);
bool PifGetNoCheck(const TPifIndex& x);

// ---- Searching and changing -------------------------------------------------
bool PifFind(TPifIndex& x, uint16_t order, TPdxRecPos& rec, TPifPos& found);
bool PifFindText(TPifIndex& x, uint16_t order, PCStr text, TPifPos& found);
bool PifInsert(TPifIndex& x, uint16_t order, TPdxRecPos& rec);
// Inserts into both orders; p's order selects which position is given back.
bool PifAddRecord(TPifIndex& x, TPdxRecPos& rec, TPifPos& p);
bool PifRemoveRecord(TPifIndex& x, TPdxRecPos& rec);
// Deletes the entry's record from the table (the last record moves into its
// slot) and from both orders; the moved record's entries take its new number.
bool PifDeleteRecord(TPifIndex& x, TPifPos p);
bool PifRebuildAll(TPifIndex& x);
bool PifRebuildOrder0(TPifIndex& x, PCStr keyField);
bool PifRebuildOrder1(TPifIndex& x, PCStr keyField);

// Table operations on the index's table.
bool PifRecGoto(TPifIndex& x, int16_t n, TPdxRecPos& rec);
bool PifRecAppend(TPifIndex& x, TPdxRecPos& rec);
bool PifRecDropLast(TPifIndex& x);
bool PifRecCopy(TPifIndex& x, const TPdxRecPos& source, const TPdxRecPos& target);
void PifReadFieldText(TPifIndex& x, TPifPos p, const TPdxFieldCursor& c, PStr dst, int cap);
bool PifCopyRecord(TPifIndex& x, TPifPos p, int32_t targetOffset);

// ---- Opening and closing ----------------------------------------------------
// The table name + ".DB" and the index name (see PifFolderSwitch).
void PifSetNames(TPifIndex& x, PCStr tableName);
// With the switch on (1) and "PATHPIFPDOX" of voxt.cfg set, indexes live in
// that folder under the table's last name part.
void PifFolderSwitch(int on);
int PifOpen(TPifIndex& x, PCStr keyField);
int PifCreate(TPifIndex& x, PCStr keyField);
// The count check, then PifOpen, else a new index (rebuilt tells which).
int PifCheckOpen(TPifIndex& x, PCStr keyField, bool& rebuilt);
void PifClose(TPifIndex& x);
// The table's file name cut before its first ".".
void PdxTableBaseName(const TPifIndex& x, PStr dst, int cap);

// ---- Built-ins of the macro language ----------------------------------------
// Table name without extension; its index key field; the record number (0:
// search by key text) and key text; the field to read or write. Results:
// 0 found; 2 the index could not be opened or built; 3 no such field; 4 no
// such record; 5 (PdxStore) the text could not be stored: it does not fit the
// field's type (an empty value was stored) or the file could not be written.
int PdxLookup(PCStr tableName, PCStr keyField, int16_t& recNo, PStr keyText, int keyCap, PCStr fieldName,
              PStr fieldText, int textCap);
int PdxStore(PCStr tableName, PCStr keyField, int16_t& recNo, PCStr keyText, PCStr fieldName,
             PCStr fieldText);
