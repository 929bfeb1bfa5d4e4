// The commands that fill the working selection set (see workset.h).
#include "macro/sets/workset.h"

#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/areas/entfill.h"

namespace {

constexpr int16_t kCmdWorkSetEdit = 595, kCmdWorkSetPickOne = 596;
constexpr int16_t kInfoSetFull = 2655, kInfoNoWorkSet = 8307, kPromptSelect = 2656, kPromptPick = 2657;
constexpr int16_t kMenuEdit = 1005, kMenuPick = 1006;
constexpr int16_t kKeyAdd = 3865, kKeyRemove = 3866, kKeyEmpty = 4775, kKeyExitLabel = 3480;
constexpr int16_t kSF1 = 340, kSF2 = 341, kSF9 = 348, kExit = 349;

bool SetUsable(int16_t n) { return n >= 0 && n <= 15; }

// Draws every member unfilled (until the drawing is cut short), then empties the set.
void WorkSetReset(int16_t set, uint8_t& shown) {
  shown = 0;
  TSelSetIter it{};
  TEntRec e{};
  for (TLglAddr a = SelSetFirst(set, it); !IsNil(a); a = SelSetNext(it))
    if (EntGet(e, a) && EntFill(e, 0) < 0) break;
  SelSetClear(set);
}
void WorkSetShow(uint8_t& shown, const TEntRec& e) {
  shown = 1;
  EntFill(e, 1);
}

struct TEditState {
  int16_t memberCount;
  int16_t set;
  uint8_t addMode;
  uint8_t shown;
  TEntScan scan;
  TVec3 fence[36];
  int16_t state;
  TSelectMsgArgRec sel;
};

// False when the set is full: the rest of the selection is not added.
bool AddEnt(TEditState& s, TEntRec& e) {
  if (EntInSelSet(s.set, e)) return true;
  if (!SelSetAdd(s.set, e)) {
    InfoMsg(kInfoSetFull);
    return false;
  }
  WorkSetShow(s.shown, e);
  ++s.memberCount;
  return true;
}
void RemoveEnt(TEditState& s, TEntRec& e) {
  if (!EntInSelSet(s.set, e) || !SelSetRemove(s.set, e)) return;
  EntFill(e, 0);
  --s.memberCount;
}

int16_t EditShow(TEditState& s) {
  if (s.state != 1) return kResultDone;
  int16_t result = 0;
  SetGaugeUsedColour(false);
  ClearFunctionKeys();
  SetToggleKeyMsg(11, kKeyAdd, s.addMode == 1, true);
  SetToggleKeyMsg(12, kKeyRemove, s.addMode == 0, true);
  if (s.memberCount > 0) SetFunctionKeyMsg(19, kKeyEmpty, true);
  SetFunctionKeyMsg(20, kKeyExitLabel, true);
  RedrawFunctionKeys();
  ShowMenuName(kMenuEdit);
  ScanInitDefault(s.scan);
  CallSelectEntities(kPromptSelect, &s.scan, s.fence, result, s.sel);
  return result;
}

int16_t CmdWorkSetEdit(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TEditState> kPrompts{
      [](TEditState& s, void*) -> int16_t {
        s.set = WorkSelSet();
        if (!SetUsable(s.set)) {
          InfoMsg(kInfoNoWorkSet);
          return kResultDone;
        }
        s.addMode = 1;
        WorkSetReset(s.set, s.shown);
        s.state = 1;
        return EditShow(s);
      },
      [](TEditState& s) -> int16_t {
        if (s.state != 1) return kResultDone;
        if (s.sel.resultKind == 0) {
          TEntScan walk = s.scan;
          TEntRec e{};
          for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
            if (!EntGet(e, a)) break;
            TEntRec r = e;
            if (s.addMode) {
              if (!AddEnt(s, r)) break;
            } else {
              RemoveEnt(s, r);
            }
          }
          if (s.memberCount <= 0) s.addMode = 1;
        } else {
          switch (s.sel.key) {
            case kSF2: if (s.memberCount > 0) s.addMode = 0; break;
            case kSF9:
              if (s.memberCount >= 1) {
                WorkSetReset(s.set, s.shown);
                s.memberCount = 0;
                s.addMode = 1;
              }
              break;
            case kSF1: s.addMode = 1; break;
            case kExit: s.state = 0; break;
            default: break;
          }
        }
        return EditShow(s);
      }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

struct TPickState {
  int16_t set;
  TEntRec ent;
  TPointArgRec point;
  TLglAddr last;
  int16_t state;
  uint8_t shown;
};

int16_t PickShow(TPickState& s) {
  ShowMenuName(kMenuPick);
  if (s.state != 1) {
    ShowInfoReady();
    return kResultDone;
  }
  int16_t result = 0;
  ClearFunctionKeys();
  SetFunctionKeyMsg(20, kKeyExitLabel, true);
  RedrawFunctionKeys();
  PromptMsg(kPromptPick);
  CallGetPoint(5, s.point, result);
  return result;
}

int16_t CmdWorkSetPickOne(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TPickState> kPrompts{
      [](TPickState& s, void*) -> int16_t {
        s.set = WorkSelSet();
        if (!SetUsable(s.set)) {
          InfoMsg(kInfoNoWorkSet);
          return kResultDone;
        }
        s.state = 1;
        SetNil(s.last);
        WorkSetReset(s.set, s.shown);
        return PickShow(s);
      },
      [](TPickState& s) -> int16_t {
        if (s.point.resultKind == 0) {
          TEntScan scan;
          ScanInitDefault(scan);
          ScanSetKind(scan, 1);
          if (EntPickAfter(s.ent, s.point.point, scan, s.last, true, 1)) {
            WorkSetReset(s.set, s.shown);
            TEntRec e{};
            if (EntGetChecked(e, s.ent.own)) {
              if (SelSetAdd(s.set, e)) WorkSetShow(s.shown, e);
              else InfoMsg(kInfoSetFull);
            }
          } else {
            ClearFunctionKeys();
            RedrawFunctionKeys();
            WorkSetReset(s.set, s.shown);
          }
        } else if (s.point.keySlot == 20) {
          s.state = 0;
        }
        return PickShow(s);
      }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

}  // namespace

int16_t& WorkSelSet() {
  static int16_t set = -1;
  return set;
}

void RegisterWorkSetCommands() {
  RegisterCommand(kCmdWorkSetEdit, OnHeap<CmdWorkSetEdit>);
  RegisterCommand(kCmdWorkSetPickOne, OnHeap<CmdWorkSetPickOne>);
}
