#pragma once
// The element definition record of the data dialog: the data of one
// building element (wall, opening, junction) or polyline as 33 numbered
// fields, their row labels, a caption and three link descriptions. The
// dialog's two records (the entities to change, Mode 1, and the criteria
// for selecting similar ones, Mode 0) share one layout table.
//
// Rows and fields as the dialog lays them out (fields 21, 24, 27, 30 have
// no control; row label 17 is not shown):
//   row       1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16
//   operator  1  -  4  -  7  9 11 13 15 17 19 22 25 28 31  -
//   value     2  3  5  6  8 10 12 14 16 18 20 23 26 29 32 33
//
// Field kinds of the layout: 0 plain text, 1 value, 3 link (read-only, with
// a button), 4 comparison operator, 5 operator "=" only, 6 label template.
//
// Also the measures the fields show, by measure code (WallMeasure for
// walls, openings and junctions; PlineMeasure for polylines), and the
// readers of lengths typed into the fields.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

constexpr int kElemFields = 33;
constexpr int kElemRows = 17;
constexpr int kElemLinks = 3;
constexpr int16_t kMsgElemRowEmpty = 2704;

struct TElemDefEntry {
  ShortStr<80> OldText;  // as filled in (or as last accepted)
  ShortStr<80> Text;     // as it is now
  uint8_t Changed;       // Text differs from OldText (both trimmed)
  uint8_t Editable;
  int16_t InputKind;     // the dialog's key handling; 0 for plain fields
};

struct TElemLinkRec {
  ShortStr<8> LinkName;    // the link attribute is message 2155 + this name
  ShortStr<8> TableName;
  ShortStr<8> SecondName;  // upper case
  int16_t SourceKind;      // 1 dBase table, 10 text file; 0 a plain text key
  ShortStr<80> Key;
  uint8_t Drives;          // the link supplies measures of the element
  int16_t DriveKind;       // 1 wall thickness, 2 window height and width, 3 door width,
                           // 4 polyline height, 5 opening depth
  uint8_t Removed;         // the user removed the link in the dialog
};

using TElemLayout = int16_t[kElemFields];  // kinds of fields 1..33 at [0..32]

struct TElemDefRec {
  uint8_t Mode;          // 1 the entities to change, 0 selection criteria
  int16_t* Layout;       // the shared layout table (kElemFields kinds)
  TElemDefEntry Fields[kElemFields];
  ShortStr<80> Caption;  // OEM code page
  int16_t RowLabels[kElemRows];
  TElemLinkRec Links[kElemLinks];
};

// A fresh record: empty texts, flags 0, empty caption, every row label
// 2704, links cleared; the layout (may be null) is shared, not copied.
void ElemDefInit(TElemDefRec& def, uint8_t mode, int16_t* layout);
void ElemLinkClear(TElemLinkRec& link);

// Field n (1..33), its layout kind, row label r (1..17), link n (1..3).
TElemDefEntry& ElemField(TElemDefRec& def, int n);
const TElemDefEntry& ElemField(const TElemDefRec& def, int n);
// The layout kind of field n; a record without a layout reads 0 and
// ignores writes.
int16_t ElemLayoutKind(const TElemDefRec& def, int n);
void ElemLayoutSet(TElemDefRec& def, int n, int16_t kind);
TElemLinkRec& ElemLink(TElemDefRec& def, int n);

// Field n's Text, its OldText, its Changed flag (0 for numbers outside 1..33).
void ElemDefEntryName(const TElemDefRec& def, int n, PStr out, int cap = 80);
void ElemListItemName(const TElemDefRec& def, int n, PStr out, int cap = 80);
uint8_t ElemListItemFlag(const TElemDefRec& def, int n);
// Link description 1, 2 or 3 (a cleared one for other numbers).
void ElemDefSideRecord(const TElemDefRec& def, int n, TElemLinkRec& out);
// Sets field n's text; Changed by comparing with OldText, both trimmed.
void ElemFieldSetText(TElemDefRec& def, int n, PCStr text);

// Lengths typed into field n (its Text, its OldText; the last only when the
// field is marked changed); false with the value 0 when unreadable.
bool FieldToLen(const TElemDefRec& def, int n, float& value);
bool ItemToLen(const TElemDefRec& def, int n, float& value);
bool ItemToLenIfSet(const TElemDefRec& def, int n, float& value);

// Measure codes of walls (32), openings (33) and junctions (34):
//    3 ExCenter / Depth          4 base (openings: above their wall's base)
//    5 height                    6 window sill above the wall's base
//    7 FloorOffset               8 length / width along the wall / length
//    9 area of the opening face  10 volume
//   11 thickness                88 top above the wall's base
// False with 0 for a code that does not apply; codes that need an
// opening's wall give true with 0 when it cannot be read.
bool WallMeasure(int16_t code, const TEntRec& ent, float& value);
// Polylines (25): 4 base, 88 top, 89 height; false with 0 otherwise.
bool PlineMeasure(int16_t code, const TEntRec& ent, float& value);
