#pragma once
// Element data records as the element data dialog and the building-element
// commands exchange them: allocation of the shared item list and of its
// records, reading and clearing a record by the entity's kind, the texts
// that describe each value kind, a size-relative tolerance, and the calls
// that start the building-element sub-commands 1119 to 1133.
//
// The record is the element definition record of the expansion
// (elemdef.h): 33 entries, a title, 17 row labels and three links. Its
// item list holds each entry's value kind (0 none, 1 to 6), the layout
// kinds that the readers by element kind set.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"
#include "kernel/expansion/elements/elemdef.h"

using TElemData = TElemDefRec;

// The value kinds of the 33 entries, shared by the records of one owner.
struct TElemItemList {
  TElemLayout kinds;
};

// Message numbers of the value kinds' hints and allowed characters.
constexpr int16_t kMsgHintText = 3113, kMsgHintLink = 3114, kMsgHintCompare = 3115, kMsgHintEquals = 3116,
                  kMsgHintTemplate = 4675;
constexpr int16_t kMsgCharsLower = 2362, kMsgCharsUpper = 2363, kMsgCharsDigits = 2364, kMsgCharsOther = 2098,
                  kMsgCharsCompare = 3058, kMsgCharsEquals = 3109;

// Zero-filled; false (and nil) when no memory is left.
bool ElemItemListAlloc(TElemItemList*& list);
void ElemItemListFree(TElemItemList*& list);
// A new record of that role (1 the values of an element, 0 search
// criteria) on the list: empty texts and flags, empty title, every row
// label 2704, empty links. False (and nil) when no memory is left.
bool ElemDataAlloc(TElemData*& rec, TElemItemList* list, uint8_t role);
void ElemDataFree(TElemData*& rec);

// The record from the entity by its kind: walls, openings and junctions,
// polylines of element kind 1 to 3; other entities leave it unchanged
// (false).
bool ElemDataReadByKind(TElemData& rec, const TEntRec& ent);
// The kind's clearing for several elements (the fields that stay editable,
// the links' texts); other entities leave the record unchanged (false).
bool ElemDataClearByKind(TElemData& rec, const TEntRec& ent);

// The hint and the allowed characters of a value kind (OEM texts).
void ValueKindHint(int16_t kind, PStr out, int cap = 255);
void ValueKindChars(int16_t kind, PStr out, int cap = 255);

// (|a| + |b|) / 10000: a tolerance relative to the size of two lengths.
float SizeTolerance(float a, float b);

// The program's element data dialog over selection set n: mode 0 refreshes
// it from the set without showing it (0), mode 1 asks for the elements'
// data and mode 2 for search data, modally: 1 when the user confirmed, else
// 0. Without a dialog (a run without the main window) every mode gives 0.
int16_t EditDataForSet(int16_t set, int16_t mode);
// The record the dialog filled for mode 1 or 2; nil without a dialog.
TElemData* EditDataRecord(int16_t mode);

// ---- The building-element sub-commands ------------------------------------------------------

#pragma pack(push, 1)
// 1119 identify: the flag (0: the sub-command asks for the entity) and the point.
struct TIdentEntityArgRec {
  uint8_t flag;
  TVec3 point;
};
// 1122: the value, pointer 1, a field the call leaves alone, pointer 2.
struct TElemCmd1122ArgRec {
  int32_t value;
  void* pointer1;
  int32_t unused;
  void* pointer2;
};
// 1133: the value, the record, the word.
struct TElemSelectArgRec {
  int32_t value;
  TElemData* rec;
  int16_t word;
};
// 1127: the record, the word.
struct TElemApplyArgRec {
  TElemData* rec;
  int16_t word;
};
#pragma pack(pop)
// 1120, 1121: the identified entity with the value that follows it in the
// caller's record, and a pointer (the caller's input record).
struct TEntCmdSource {
  TEntRec ent;
  int32_t value;
};
struct TEntCmdArgRec {
  TEntCmdSource source;
  void* pointer;
};

// Each sets result to the command, makes rec the next command's argument
// record and fills it. With flag 0 the identify call takes the kernel's
// last stored point (RefPoint) in place of the given one.
void CallIdentEntity(uint8_t flag, const TVec3& point, TIdentEntityArgRec& rec, int16_t& result);
void CallCmd1120(const TEntCmdSource& source, void* pointer, TEntCmdArgRec& rec, int16_t& result);
void CallCmd1121(const TEntCmdSource& source, void* pointer, TEntCmdArgRec& rec, int16_t& result);
void CallCmd1122(int32_t value, void* pointer1, void* pointer2, int16_t& result, TElemCmd1122ArgRec& rec);
void CallCmd1133(int32_t value, TElemData* data, int16_t word, int16_t& result, TElemSelectArgRec& rec);
void CallCmd1127(TElemData* data, int16_t word, TElemApplyArgRec& rec, int16_t& result);
