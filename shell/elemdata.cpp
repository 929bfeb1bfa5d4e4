// Element data records (elemdata.h).
#include "shell/elemdata.h"

#include <cmath>
#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/dialoghooks.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/expansion/elements/elemfields.h"

// Allocates, reads and clears element data records, supplies the texts that describe a value kind,
// and starts the building-element sub-commands. Reading passes every entity to one filler, while
// clearing picks its routine by entity kind. The dialog is reached through hooks that may be
// unset. The sub-command calls share one order: CallWithRecord gets the address of the caller's
// argument record first, and the fields are written into that record afterwards.
bool ElemItemListAlloc(TElemItemList*& list) {
  list = new (std::nothrow) TElemItemList{};
  return list != nullptr;
}

void ElemItemListFree(TElemItemList*& list) {
  delete list;
  list = nullptr;
}

// A null list is accepted and reaches ElemDefInit as a null layout. The list belongs to the caller
// and has its own free function, since several records may share it.
bool ElemDataAlloc(TElemData*& rec, TElemItemList* list, uint8_t role) {
  rec = new (std::nothrow) TElemData{};
  if (!rec) return false;
  ElemDefInit(*rec, role, list ? list->kinds : nullptr);
  return true;
}

void ElemDataFree(TElemData*& rec) {
  delete rec;
  rec = nullptr;
}

bool ElemDataReadByKind(TElemData& rec, const TEntRec& ent) { return ElemDataFill(rec, ent); }

bool ElemDataClearByKind(TElemData& rec, const TEntRec& ent) {
  switch (ent.kind) {
    case VXEntWall:
    case VXEntWallOpen:
    case VXEntWallJunc:
      WallDataForSeveral(rec);
      return true;
    case VXEntPln:
      switch (ent.pln.Typ) {
        case 1: RoomDataForSeveral(rec); return true;
        case 2: Pline2DataForSeveral(rec); return true;
        case 3: Pline3DataForSeveral(rec); return true;
        default: return false;
      }
    default:
      return false;
  }
}

namespace {

std::string Msg(int16_t n) {
  ShortStr<255> t;
  GetMsgText16(n, t, t.cap);
  return t.str();
}

}  // namespace

// Kinds without a case of their own keep the general text hint: kind 4 gives message 3115, kinds 0
// and 1 give 3113.
void ValueKindHint(int16_t kind, PStr out, int cap) {
  int16_t n = kMsgHintText;
  switch (kind) {
    case 3: n = kMsgHintLink; break;
    case 4: n = kMsgHintCompare; break;
    case 5: n = kMsgHintEquals; break;
    case 6: n = kMsgHintTemplate; break;
    default: break;
  }
  StrFromView(out, cap, Msg(n));
}

// Kind 3 yields an empty text, not an untouched buffer. Kind 6 has no case, so like 0 and unknown
// kinds it gets the four character groups joined.
void ValueKindChars(int16_t kind, PStr out, int cap) {
  std::string t;
  switch (kind) {
    case 1:
    case 2: t = Msg(kMsgCharsDigits); break;
    case 3: break;
    case 4: t = Msg(kMsgCharsCompare); break;
    case 5: t = Msg(kMsgCharsEquals); break;
    default:
      t = Msg(kMsgCharsLower) + Msg(kMsgCharsUpper) + Msg(kMsgCharsDigits) + Msg(kMsgCharsOther);
      break;
  }
  StrFromView(out, cap, t);
}

int16_t EditDataForSet(int16_t set, int16_t mode) {
  if (!DialogHooks().elemDataAction || mode < 0 || mode > 2) return 0;
  // Mode 0 still calls the hook for its refresh, but its answer is dropped by the test below.
  const bool confirmed = DialogHooks().elemDataAction(set, mode);
  return mode != 0 && confirmed ? 1 : 0;
}

TElemData* EditDataRecord(int16_t mode) {
  return DialogHooks().elemDataRecord ? DialogHooks().elemDataRecord(mode) : nullptr;
}

// Lengths 3000 and 5000 give 0.8. Two zero lengths give 0, so a strict "less than" test against it
// fails even for equal values.
float SizeTolerance(float a, float b) { return (std::fabs(a) + std::fabs(b)) / 10000.0f; }

void CallIdentEntity(uint8_t flag, const TVec3& point, TIdentEntityArgRec& rec, int16_t& result) {
  CallWithRecord(1119, &rec, result);
  rec.flag = flag;
  // Without kernel globals there is no stored point to take, so the given one is used even with
  // flag 0.
  const TVec3 p = flag != 0 || !KernelGlobals ? point : KernelGlobals->RefPoint;
  rec.point = p;
}

namespace {

// The source is copied into rec, but the pointer is stored as it is, so what it points to must
// outlive the command's use of it.
void EntCall(int16_t command, const TEntCmdSource& source, void* pointer, TEntCmdArgRec& rec, int16_t& result) {
  CallWithRecord(command, &rec, result);
  rec.source = source;
  rec.pointer = pointer;
}

}  // namespace

void CallCmd1120(const TEntCmdSource& source, void* pointer, TEntCmdArgRec& rec, int16_t& result) {
  EntCall(1120, source, pointer, rec, result);
}

void CallCmd1121(const TEntCmdSource& source, void* pointer, TEntCmdArgRec& rec, int16_t& result) {
  EntCall(1121, source, pointer, rec, result);
}

void CallCmd1122(int32_t value, void* pointer1, void* pointer2, int16_t& result, TElemCmd1122ArgRec& rec) {
  CallWithRecord(1122, &rec, result);
  rec.value = value;
  rec.pointer1 = pointer1;
  rec.pointer2 = pointer2;
}

void CallCmd1133(int32_t value, TElemData* data, int16_t word, int16_t& result, TElemSelectArgRec& rec) {
  CallWithRecord(1133, &rec, result);
  rec.value = value;
  rec.rec = data;
  rec.word = word;
}

void CallCmd1127(TElemData* data, int16_t word, TElemApplyArgRec& rec, int16_t& result) {
  CallWithRecord(1127, &rec, result);
  rec.rec = data;
  rec.word = word;
}
