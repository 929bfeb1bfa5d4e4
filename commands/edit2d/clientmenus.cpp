// The two menus an automation client starts in the drawing window: the
// identify pick (1119), which highlights the entity the user points at and
// tells the client its CADID, and the selection for the client (3022),
// which tells the client the box round the entities the user selected.
#include "commands/edit2d/clientmenus.h"

#include <algorithm>
#include <new>

#include "app/shell/autoclient.h"
#include "app/shell/callstubs.h"
#include "app/shell/cmdstate.h"
#include "app/shell/dbstubs.h"
#include "app/shell/dispatch.h"
#include "app/shell/elemdata.h"
#include "app/shell/fnkeys.h"
#include "commands/draw2d/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/highlight.h"

namespace {

constexpr int16_t kCmdSelectForClient = 3022;
constexpr int16_t kMenuIdentify = 240, kPromptIdentify = 580;
constexpr int16_t kMenuSelect = 6786, kKeyLabelDone = 3832, kInfoSelected = 1482;
constexpr int16_t kPromptSelectMore = 408;
// The first selection prompt: the copy commands' phrase of message 359 would
// tell the user the entities are to be copied.
constexpr int16_t kPromptSelect = 8440;
constexpr int16_t kKeyDone = 347;  // Shift+F8
constexpr int16_t kSetClient = 15, kSetHighlight = 10;

// ---- 1119: the identify pick --------------------------------------------------------------

struct TIdentPickState {
  int16_t state;  // 1 picking, 0 finished
  uint8_t firstPick;
  uint8_t highlighted;
  TLglAddr last;  // the entity picked before (repeated picks cycle)
  TEntRec picked;
  TPointArgRec point;
};

void TellClicked(const TEntRec* e) {
  if (AutomationListening() && AutomationClient().entityClicked) AutomationClient().entityClicked(e);
}

// The entity nearest the point after the one picked before, highlighted and
// told to the client.
void IdentPick(TIdentPickState& s, const TVec3& at) {
  if (!s.firstPick) HighlightClearAll(true, true);
  s.firstPick = 0;
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetKind(scan, 1);
  // A pick again where only the entity picked before lies picks it again.
  int16_t r = EntPickAfterWithin(s.picked, at, scan, s.last, PickApertureLength(ScanPickAperture()));
  if (r == kPickNoOther) {
    SetNil(s.last);
    r = EntPickAfterWithin(s.picked, at, scan, s.last, PickApertureLength(ScanPickAperture()));
  }
  if (r != kPickOk) {
    ShowPickMessage(r == kPickTooFar ? kMsgPickTooFar : kMsgPickNone);
    return;
  }
  EntHighlight(true, s.picked, true, false);
  s.highlighted = 1;
  TellClicked(&s.picked);
}

int16_t IdentLeave(TIdentPickState& s) {
  if (s.highlighted) HighlightClearAll(true, true);
  SelSetClear(kSetHighlight);
  s.highlighted = 0;
  ShowInfoReady();
  s.state = 0;
  return kResultDone;
}

int16_t CmdIdentPick(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return CurveStateSize<TIdentPickState>();
  if (!state) return kResultDone;
  auto& s = CurveState<TIdentPickState>(state);
  auto* a = static_cast<TIdentEntityArgRec*>(arg);
  if (mode == kModeLeave) return IdentLeave(s);
  if (!Dwg()) return kResultDone;
  if (mode == kModeEnter) {
    new (&s) TIdentPickState{};
    s.state = 1;
    s.firstPick = 1;
    SetNil(s.last);
    // A caller's point counts as the first pick.
    if (a && a->flag) {
      a->flag = 0;
      IdentPick(s, a->point);
    }
  } else if (s.point.resultKind == 0) {
    IdentPick(s, s.point.point);
  } else if (s.point.keyCode == kKeyShiftF10) {
    TellClicked(nullptr);
    return IdentLeave(s);
  }
  ShowMenuName(kMenuIdentify);
  ClearFunctionKeys();
  SetExitKey();
  RedrawFunctionKeys();
  PromptMsg(kPromptIdentify);
  s.point = TPointArgRec{};
  int16_t result = kResultIdle;
  CallGetPointOpt(1, 5, s.point, result);
  return result;
}

// ---- 3022: the selection for the client --------------------------------------------------

struct TClientSelectState {
  int32_t state;  // 1 selecting, 0 finished
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
};

bool ContinueButton() { return AutomationClient().selectContinue && AutomationClient().selectContinue(); }

void TellSelection(const TEntScan& scan, bool left) {
  if (!AutomationListening() || !AutomationClient().selectionFinished) return;
  TVec3 mn{}, mx{};
  if (left) return AutomationClient().selectionFinished(-1, mn, mx);
  TEntScan walk = scan;
  uint8_t first = 1;
  TEntRec e;
  for (TLglAddr at = ScanFirst(walk); !IsNil(at); at = ScanNext(e, walk)) {
    if (!EntGet(e, at)) break;
    EntExtentsMerge(e, mn, mx, first);
    first = 0;
  }
  const float m = std::max(mx.x - mn.x, mx.y - mn.y) / 50.0f;
  mn.x -= m, mn.y -= m, mx.x += m, mx.y += m;
  constexpr float kCm = 0.79375f / 10.0f;
  const TVec3 a{mn.x * kCm, mn.y * kCm, mn.z * kCm}, b{mx.x * kCm, mx.y * kCm, mx.z * kCm};
  AutomationClient().selectionFinished(scan.kind == kScanSelSet ? scan.selSet : 0, a, b);
}

int16_t SelectEnd(TClientSelectState& s) {
  HighlightClearAll(true, true);
  // The set the selection named, and the collected one.
  if (s.scan.kind == kScanSelSet) SelSetClear(s.scan.selSet);
  SelSetClear(kSetClient);
  s.state = 0;
  return kResultDone;
}

int16_t CmdSelectForClient(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return CurveStateSize<TClientSelectState>();
  if (!state) return kResultDone;
  auto& s = CurveState<TClientSelectState>(state);
  if (mode == kModeLeave) return SelectEnd(s);
  if (!Dwg()) return kResultDone;
  if (mode == kModeEnter) {
    new (&s) TClientSelectState{};
    s.state = 1;
    SelSetClear(kSetClient);
    ScanInit(s.scan);
    ScanSetSelection(s.scan, kSetClient);
  } else if (s.sel.resultKind != 0) {
    if (s.sel.key == kKeyShiftF10) {
      TellSelection(s.scan, true);
      return SelectEnd(s);
    }
    if (s.sel.key == kKeyDone && ContinueButton()) {
      ScanInit(s.scan);
      ScanSetSelection(s.scan, kSetClient);
      TellSelection(s.scan, false);
      return SelectEnd(s);
    }
  } else {
    // The selection made: highlighted, and collected in set 15 when the
    // client lets the user go on selecting.
    const bool collect = ContinueButton();
    TEntScan walk = s.scan;
    TEntRec e;
    for (TLglAddr at = ScanFirst(walk); !IsNil(at); at = ScanNext(e, walk)) {
      if (!EntGet(e, at)) break;
      EntHighlight(true, e, true, false);
      if (collect) SelSetAdd(kSetClient, e);
    }
    if (!collect) {
      TellSelection(s.scan, false);
      return SelectEnd(s);
    }
  }
  SetMenuTitleMsg(kMenuSelect);
  ClearFunctionKeys();
  if (ContinueButton()) SetFunctionKeyMsg(18, kKeyLabelDone, true);
  SetExitKey();
  RedrawFunctionKeys();
  int16_t prompt = kPromptSelect;
  if (SelSetCount(kSetClient) > 0) {
    InfoMsg(kInfoSelected);
    prompt = kPromptSelectMore;
  }
  ScanInitDefault(s.scan);
  int16_t result = kResultIdle;
  CallSelectEntities(prompt, &s.scan, s.fence, result, s.sel);
  return result;
}

}  // namespace

void RegisterClientMenus() {
  RegisterCommand(kCmdIdentify, CmdIdentPick);
  RegisterCommand(kCmdSelectForClient, CmdSelectForClient);
}
