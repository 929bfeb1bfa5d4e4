// The named selection sets (command 561): selection sets 0..7 of the
// drawing with their names. The user makes one active (Shift+F1..F8), adds
// entities to it or removes them, renames it, clears it and switches the
// highlighting of its members. The active set and the sets-in-use bit are
// the edit settings' set flags; the names are the edit settings' set names;
// the highlight preference is system block 12 (255 on).
//
// States: 1 adding (no mode key yet), 4 adding or removing by the mode
// byte, 9 renaming, 12 the question before clearing, 23/24 the global
// escape of another key (back to 1/4), 100 no set active.
#include <cstring>
#include <iterator>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/edit2d/editcmds.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/highlight.h"

namespace {

enum : int16_t {
  kPromptAdd = 1374, kPromptRemove = 1375, kPromptChoose = 1377, kPromptName = 1383, kPromptClear = 1390,
  kInfoInUseOn = 1378, kInfoInUseOff = 1379, kInfoNoSet = 1380, kInfoNameUsed = 1382, kInfoEmpty = 4663,
  kInfoChanged = 6568, kInfoHighOn = 4655, kInfoHighOff = 4656, kMenuSets = 407, kMenuAdd = 618,
  kMenuRemove = 619, kUndoAdd = 4666, kUndoRemove = 4667, kUndoClear = 4668, kKeyHighlight = 4654,
  kKeyRemove = 4665, kKeyRename = 4669, kKeyInUse = 4670, kMsgOne = 132, kMsgMany = 133, kMsgOf = 4664,
  kMsgCounted = 134, kMsgMembers = 1608,
};
constexpr int16_t kF7 = 321, kF8 = 322, kF9 = 323, kF10 = 324, kS1 = 340, kS8 = 347, kS9 = 348, kExit = 349;
constexpr uint16_t kInUse = 0x8000;
constexpr int16_t kHighlightSet = 10;

struct TNamedSetsState {
  int16_t state;
  unsigned char edit[133];  // the name being edited
  char oldName[8];
  uint8_t addMode;          // 1 add, 0 remove
  int16_t pendingKey;
  int16_t active;           // the remembered active set, -1 none
  TEntScan scan;
  TVec3 fence[36];
  uint8_t highlight;
  TSelectMsgArgRec sel;
  TEditStringArgs editArg;
  TYesNoFlagArgRec yes;
  TEscapeArgRec escape;
};

int16_t ActiveSet() {
  const uint16_t f = EditSettingsGet().activeSet;
  for (int16_t i = 7; i >= 0; --i)
    if (f & (1u << i)) return i;
  return -1;
}
void SetFlags(uint16_t flags) {
  TEditSettings s = EditSettingsGet();
  s.activeSet = flags;
  EditSettingsPut(s);
}

// A blank and the first 7 characters of the set's name.
std::string Label(int16_t n) {
  char names[8][8];
  EditSetNamesGet(names);
  return " " + std::string(names[n], 7);
}

void SetScan(TEntScan& scan, int16_t set) {
  ScanInit(scan);
  ScanSetSelection(scan, set);
}

void Highlight(TNamedSetsState& s) {
  const int16_t a = ActiveSet();
  if (!s.highlight || a < 0) {
    HighlightClearAll(true, true);
    return;
  }
  TEntScan scan;
  TEntRec e{};
  SetScan(scan, kHighlightSet);
  for (TLglAddr at = ScanFirst(scan); !IsNil(at) && CheckUserBreak() == 0; at = ScanNext(e, scan))
    if (EntGet(e, at) && !EntInSelSet(a, e)) EntHighlight(false, e, true, true);
  SetScan(scan, a);
  for (TLglAddr at = ScanFirst(scan); !IsNil(at) && CheckUserBreak() == 0; at = ScanNext(e, scan))
    if (EntGet(e, at)) EntHighlight(true, e, true, false);
}

// The Czech forms after a count: 1 prvek vybrán, 2 to 4 prvky vybrány, 0 and
// 5 or more prvků vybráno.
constexpr int16_t kMsgFew = 8931, kMsgCountedOne = 8932, kMsgCountedFew = 8933, kMsgMembersOne = 8934,
                  kMsgMembersFew = 8935;
void CountWord(Str255& t, int32_t n) { MsgAddPlural(t, 255, n, kMsgOne, kMsgFew, kMsgMany); }
void CountLine() {
  const int16_t a = ActiveSet();
  if (a < 0) return;
  Str255 t;
  const int32_t n = SelSetCount(a);
  MsgAddInt(t, 255, n);
  CountWord(t, n);
  MsgAdd(t, 255, kMsgOf);
  MsgAddStr(t, 255, Label(a));
  ShowInfoText(t);
}

void ShowSetName() {
  if (ISwitchBarPort* p = DbSwitchBarPort()) p->ShowSetName();
}

// After a change of the active set: highlight, count line, state.
void Settle(TNamedSetsState& s, int16_t withSet) {
  Highlight(s);
  s.active = ActiveSet();
  if (s.active < 0) {
    s.state = 100;
    return;
  }
  CountLine();
  s.state = withSet;
}

void ChooseSet(TNamedSetsState& s, int16_t key, int16_t withSet) {
  const int16_t n = int16_t(key - kS1);
  const uint16_t f = EditSettingsGet().activeSet;
  SetFlags(f & (1u << n) ? 0 : uint16_t((f & kInUse) | (1u << n)));
  ShowSetName();
  Settle(s, withSet);
}

void SetsInUse() {
  const uint16_t f = EditSettingsGet().activeSet;
  if (f & kInUse) {
    SetFlags(uint16_t(f & ~kInUse));
    EditInfo(kInfoInUseOff);
  } else if (f & 0xFF) {
    SetFlags(uint16_t(f | kInUse));
    EditInfo(kInfoInUseOn);
  } else {
    EditInfo(kInfoNoSet);
  }
  ShowSetName();
}

void FlipHighlight(TNamedSetsState& s) {
  s.highlight = s.highlight ? 0 : 1;
  PutIdBlock12(s.highlight ? 255 : 0);
  EditInfo(s.highlight ? kInfoHighOn : kInfoHighOff);
  Highlight(s);
}

// The selection added to or removed from the active set, in one undo step.
void AddOrRemove(TNamedSetsState& s, bool add) {
  const int16_t a = ActiveSet();
  if (a != s.active) EditInfo(kInfoChanged);
  s.active = a;
  if (a < 0) {
    s.state = 100;
    return;
  }
  Highlight(s);
  UndoBeginStep();
  int32_t changed = 0;
  TEntScan walk = s.scan;
  TEntRec e{};
  for (TLglAddr at = ScanFirst(walk); !IsNil(at); at = ScanNext(e, walk)) {
    if (!EntGet(e, at)) break;
    TEntRec r = e;
    UndoNoteChanged(r);
    const bool was = EntInSelSet(a, r);
    if (add == was) continue;  // already a member, or none to remove
    const bool done = add ? SelSetAdd(a, r) : SelSetRemove(a, r);
    if (!done) continue;
    ++changed;
    if (s.highlight) EntHighlight(add, r, true, !add);
  }
  Str255 t;
  MsgAddInt(t, 255, changed);
  CountWord(t, changed);
  MsgAddPlural(t, 255, changed, kMsgCountedOne, kMsgCountedFew, kMsgCounted);
  MsgAddStr(t, 255, "   ");
  const int32_t n = SelSetCount(a);
  MsgAddInt(t, 255, n);
  CountWord(t, n);
  MsgAddPlural(t, 255, n, kMsgMembersOne, kMsgMembersFew, kMsgMembers);
  ShowInfoText(t);
  UndoEndStep(add ? kUndoAdd : kUndoRemove);
}

void Rename(TNamedSetsState& s) {
  const int16_t a = ActiveSet();
  s.state = 1;
  if (a < 0) return;
  char names[8][8];
  EditSetNamesGet(names);
  char typed[8];
  StrToChars(s.edit, typed, 8);
  for (int16_t i = 0; i < 8; ++i)
    if (i != a && std::memcmp(names[i], typed, 8) == 0) {
      EditInfo(kInfoNameUsed);
      return;
    }
  std::memcpy(names[a], typed, 8);
  EditSetNamesPut(names);
  ShowSetName();
}

void Clear(TNamedSetsState& s) {
  const int16_t a = ActiveSet();
  if (a < 0) return;
  UndoBeginStep();
  TEntScan scan;
  TEntRec e{};
  SetScan(scan, a);
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan))
    if (EntGet(e, at)) UndoNoteChanged(e);
  SelSetClear(a);
  UndoEndStep(kUndoClear);
  CountLine();
  Highlight(s);
}

void SetKeys(int16_t state, const TNamedSetsState& s) {
  ClearFunctionKeys();
  const uint16_t f = EditSettingsGet().activeSet;
  if (state == 4) {
    SetToggleKeyMsg(7, kKeyHighlight, s.highlight, true);
    SetToggleKeyMsg(8, kUndoRemove, s.addMode == 0, true);
    SetToggleKeyMsg(9, kUndoAdd, s.addMode == 1, true);
    SetFunctionKeyMsg(10, kUndoClear, true);
  } else {
    if (f & 0xFF) {
      SetToggleKeyMsg(7, kKeyHighlight, s.highlight, true);
      SetFunctionKeyMsg(8, kKeyRemove, true);
      SetFunctionKeyMsg(9, kKeyRename, true);
      SetToggleKeyMsg(19, kKeyInUse, (f & kInUse) != 0, true);
    }
    const int16_t a = ActiveSet();
    for (int16_t i = 0; i < 8; ++i) SetToggleKeyLabel(int16_t(11 + i), Label(i).c_str(), i == a);
  }
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t Show(TNamedSetsState& s) {
  int16_t result = 0;
  switch (s.state) {
    case 1:
    case 4:
      SetKeys(s.state, s);
      EditMenuName(s.state == 1 ? kMenuSets : s.addMode ? kMenuAdd : kMenuRemove);
      ScanInitDefault(s.scan);
      CallSelectEntities(s.state == 4 && !s.addMode ? kPromptRemove : kPromptAdd, &s.scan, s.fence, result, s.sel);
      return result;
    case 9:
      EditPrompt(kPromptName);
      s.editArg = TEditStringArgs{};
      CallEditString(s.edit, 8, s.editArg, result);
      return result;
    case 12:
      EditPrompt(kPromptClear);
      s.yes.answer = 0;
      CallAskYesNoFlag(0, s.yes, result);
      return result;
    case 23:
    case 24:
      CallGlobalEscape(s.pendingKey, s.escape, result);
      return result;
    case 100: {
      SetKeys(100, s);
      EditPrompt(kPromptChoose);
      ScanInitDefault(s.scan);
      CallSelectEntities(kPromptChoose, &s.scan, s.fence, result, s.sel);
      return result;
    }
    default: return kResultDone;
  }
}

int16_t Step(TNamedSetsState& s) {
  const bool picked = s.sel.resultKind == 0;
  const int16_t key = s.sel.key;
  switch (s.state) {
    case 1:
      if (picked) AddOrRemove(s, true);
      else if (key == kF7) FlipHighlight(s);
      else if (key == kF8) s.addMode = 0, s.state = 4;
      else if (key == kF9 && ActiveSet() >= 0) {
        char names[8][8];
        EditSetNamesGet(names);
        std::memcpy(s.oldName, names[ActiveSet()], 8);
        CharsToStr(names[ActiveSet()], s.edit, 132, 8);
        s.state = 9;
      } else if (key == kS9) SetsInUse();
      else if (key >= kS1 && key <= kS8) ChooseSet(s, key, 1);
      else if (key == kExit) s.state = 0;
      else s.pendingKey = key, s.state = 23;
      break;
    case 4:
      if (picked) AddOrRemove(s, s.addMode == 1);
      else if (key == kF7) FlipHighlight(s);
      else if (key == kF8 || key == kF9) s.addMode ^= 1;
      else if (key == kF10) {
        if (ActiveSet() >= 0 && SelSetCount(ActiveSet()) > 0) s.state = 12;
        else EditInfo(kInfoEmpty);
      } else if (key == kExit) s.state = 1;
      else s.pendingKey = key, s.state = 24;
      break;
    case 9:
      if (s.editArg.endedByKey) s.state = 1;
      else Rename(s);
      break;
    case 12:
      if (s.yes.answer == 1) Clear(s);
      s.state = 4;
      break;
    case 23:
    case 24: {
      const int16_t back = s.state == 23 ? 1 : 4;
      if (s.pendingKey >= 376 && s.pendingKey <= 383) SetFlags(uint16_t((EditSettingsGet().activeSet & kInUse) | (1u << (s.pendingKey - 376))));
      Settle(s, back);
      break;
    }
    case 100:
      if (!picked && key >= kS1 && key <= kS8) ChooseSet(s, key, 1);
      else if (!picked && key == kExit) s.state = 0;
      else if (!picked) s.pendingKey = key, s.state = 23;
      break;
    default: s.state = 0; break;
  }
  if (s.state == 0) return kResultDone;
  return Show(s);
}

int16_t CmdNamedSets(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TNamedSetsState> kPrompts{[](TNamedSetsState& s, void*) -> int16_t {
                                                           int16_t v = 0;
                                                           s.highlight = GetIdBlock12(v) && v == 255 ? 1 : 0;
                                                           s.addMode = 1;
                                                           Settle(s, 1);
                                                           return Show(s);
                                                         },
                                                         [](TNamedSetsState& s) -> int16_t {
                                                           const int16_t r = Step(s);
                                                           if (r == kResultDone) HighlightClearAll(true, true);
                                                           return r;
                                                         },
                                                         [](TNamedSetsState&) { HighlightClearAll(true, true); }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void RegisterNamedSetsCommand() { RegisterCommand(kCmdNamedSets, OnHeap<CmdNamedSets>); }
