// Link into a group (565): the user selects entities in as many selections
// as wanted; when the batch ends they move to the end of the current layer,
// linked into one group or, in separate mode (F10), each a group of its own.
//
// While a batch is open the collected entities stay where they are, in
// their own layers, marked as members of working set 14 and highlighted; so
// a save, an auto-save or a crash meanwhile loses nothing. Ending the batch
// moves them in one undo step: each is noted as deleted before it moves and
// as added after, so undo puts them back into their layers and groups.
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "shell/gdtcall.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/highlight.h"

namespace {
constexpr int16_t kSetBatch = 14;
constexpr int16_t kMsgSeries = 2245, kLabelLink = 3259, kLabelSeparate = 3817;

enum : int16_t { kLgDone = 0, kLgSelect = 1, kLgEscape = 2 };

struct TLinkState {
  uint8_t idle;      // no batch open
  uint8_t separate;  // each entity a group of its own
  int16_t state;
  int32_t count;
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
  TEscapeArgRec esc;
};

// Sets or clears the group-end bit of a stored entity; nothing for nil.
void LinkSetGroupEnd(TPageFile* file, const TLglAddr& at, bool on) {
  if (IsNil(at)) return;
  EntSetGroupEndAt(file, at, on);
}

void Collect(TLinkState& s) {
  TEntScan walk = s.scan;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    if (e.user0 == 100) {
      EditInfo(kMsgSeries);
      continue;
    }
    if (EntInSelSet(kSetBatch, e)) continue;  // taken by an earlier selection of the batch
    TEntRec m = e;
    if (!SelSetAdd(kSetBatch, m)) break;
    EntHighlight(true, m, true, true);
    ++s.count;
    s.idle = 0;
    if (CheckUserBreak()) break;
  }
  ShowCountMsg(s.count);
}

// Puts the entity behind the last entity of layer C (it may lie on C
// already), ending a group there when `last`; the entity before keeps its
// own group end.
bool AppendTo(TEntRec& e, const TLglAddr& C, bool last) {
  TLyrRec l;
  if (!GetLyr(C, l)) return false;
  TPageFile* f = CurDwgFile();
  if (IsNil(l.lastEnt)) {
    if (!EntMoveToLayer(e, C)) return false;
  } else if (!LglAddrEqual(l.lastEnt, e.own)) {
    TEntRec a{};
    if (!EntGet(a, l.lastEnt)) return false;
    const bool aLast = a.last != 0;
    if (!EntAddToGroup(e, a)) return false;
    LinkSetGroupEnd(f, a.own, aLast);
  }
  LinkSetGroupEnd(f, e.own, last);
  return EntGet(e, e.own);
}

// Moves the batch to the end of the current layer; gives the count moved.
int32_t LinkMoveBack(bool separate) {
  const TLglAddr C = DwgCurLayer();
  int32_t count = 0;
  EndGroupNoted(C);  // the batch starts a group of its own
  ForEachInSet(kSetBatch, [&](TEntRec& e) {
    if (e.user0 == 100) {
      EditInfo(kMsgSeries);
      return;
    }
    // Taking the end of a group out closes the group at the entity before it.
    if (e.last && !IsNil(e.prev)) {
      TEntRec prev{};
      if (EntGet(prev, e.prev) && !prev.last) {
        UndoNoteChangedEnt(prev);
        LinkSetGroupEnd(CurDwgFile(), e.prev, true);
      }
    }
    UndoNoteDeleted(e);
    if (!AppendTo(e, C, separate)) return;
    UndoNoteAdded(e);
    ++count;
    EntHighlight(false, e, true, true);
  });
  SelSetClear(kSetBatch);
  if (!separate) EndGroupNoted(C);
  return count;
}

void EndBatch(TLinkState& s) {
  if (s.idle) return;
  UndoBeginStep();
  ShowCountMsg(LinkMoveBack(s.separate != 0));
  HighlightSetEmpty();
  EndGroupNoted(DwgCurLayer());
  UndoEndStep(s.separate ? kLabelSeparate : kLabelLink);
  s.idle = 1;
  s.count = 0;
}

void LinkKey(TLinkState& s, int16_t key) {
  switch (key) {
    case kKeyF10: ToggleInfoMsg(s.separate, 1451, 1452); break;
    case kKeyExit:
      if (s.idle) s.state = kLgDone;
      else EndBatch(s);
      break;
    case 522:
    case 6056: EditInfo(6479); break;
    case 582:
    case 6057: EditInfo(6480); break;
    case 517:
      // Drawing through the display list: the collected entities again.
      if (GdtState().dplMode != 2) {
        s.state = kLgEscape;
        break;
      }
      ForEachInSet(kHighlightSetNo, [](TEntRec& e) {
        if (e.user0 == 100) EditInfo(kMsgSeries);
        else EntHighlight(true, e, false, false);
      });
      break;
    default: s.state = kLgEscape; break;
  }
}

int16_t Show(TLinkState& s) {
  int16_t result = kResultDone;
  switch (s.state) {
    case kLgSelect:
      ClearFunctionKeys();
      SetToggleKeyMsg(10, kLabelSeparate, s.separate != 0, true);
      EditMenuName(s.separate ? 570 : 12);
      ScanInitDefault(s.scan);
      CallSelectEntities(s.separate ? 1453 : 338, &s.scan, s.fence, result, s.sel);
      s.sel.option[0] = 0;  // typed keys come back here
      return result;
    case kLgEscape:
      CallGlobalEscape(s.sel.key, s.esc, result);
      return result;
    default:
      EndBatch(s);
      return kResultDone;
  }
}
}  // namespace

int16_t CmdLinkGroup(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TLinkState> kSteps{[](TLinkState& s) {
                                                  s.idle = 1;
                                                  s.state = kLgSelect;
                                                  SelSetClear(kSetBatch);
                                                },
                                                [](TLinkState& s) {
                                                  if (s.state == kLgEscape) s.state = kLgSelect;
                                                  else if (s.sel.resultKind == 0) Collect(s);
                                                  else LinkKey(s, s.sel.key);
                                                },
                                                Show,
                                                [](TLinkState& s) {
                                                  // Leaving with a batch open finishes it as Shift+F10 would.
                                                  EndBatch(s);
                                                  HighlightSetEmpty();
                                                  s.state = kLgDone;
                                                }};
  return RunCmdSteps(kSteps, mode, state);
}
