// The two menus an automation client starts in the drawing window: the
// identify pick (1119), which highlights the entity the user points at and
// tells the client its CADID, and the selection for the client (3022),
// which tells the client the box round the entities the user selected.
#include "commands/edit2d/identify/clientmenus.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "shell/autoclient.h"
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/elemdata.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/identify/identdesigns.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/linetypes.h"
#include "kernel/database/selsets.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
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

constexpr int16_t kCmdIdentEntity = 1120, kCmdIdentText = 1121, kCmdIdentElement = 1122;
constexpr int16_t kKeyColour = 5950, kKeyLineType = 5951, kPromptColour = 670, kPromptLineType = 224;
constexpr int16_t kInfoLineType = 139, kInfoColour = 618, kInfoSeparator = 1646, kExitLineTypes = 3480;
constexpr int kDsInfoWord = 358;
constexpr int kLineTypesAPage = 16;

enum : int16_t { kIdEnd = 0, kIdPick = 1, kIdSub = 2, kIdColour = 80, kIdLineType = 90 };

int16_t g_identColour = 1, g_identLineType = 1;

struct TIdentPickState {
  int16_t state;
  int16_t colour, lineType, lineTypePage;
  uint8_t firstPick;
  uint8_t highlighted;
  int16_t savedInfo;
  TVec3 savedLast;
  TLglAddr last;  // the entity picked before (repeated picks cycle)
  TEntRec picked;
  TPointArgRec point;
  TColorArgRec colourArg;
  TPickKeysArgRec lineTypeArg;
  TEntCmdArgRec entArg;
  TElemCmd1122ArgRec elemArg;
  uint8_t elemFlag;
};

void TellClicked(const TEntRec* e) {
  if (AutomationListening() && AutomationClient().entityClicked) AutomationClient().entityClicked(e);
}

bool IsBuildingElement(const TEntRec& e) {
  return e.kind == VXEntWall || e.kind == VXEntWallOpen || e.kind == VXEntWallJunc ||
         (e.kind == VXEntPln && e.pln.Typ >= 1 && e.pln.Typ <= 3);
}

// An opening or junction of the wall at the point takes the wall's place; an
// inner polyline takes the outer one's when the point is nearer its outline.
void RefinePick(TEntRec& picked, const TVec3& at) {
  const float limit = PickApertureLength(ScanPickAperture());
  if (picked.kind == VXEntWall) {
    TEntScan parts;
    ScanInitDefault(parts);
    ScanSetWallParts(parts, picked);
    TEntRec part;
    if (EntPickWithin(part, at, parts, limit) == kPickOk &&
        (part.kind == VXEntWallOpen || part.kind == VXEntWallJunc))
      picked = part;
  } else if (picked.kind == VXEntPln && !IsNil(picked.pln.firstHole)) {
    // The inner polyline nearest the point, when nearer than the outline.
    float best = PolyvertListDistance(picked.file, picked.pln.firstVert, at, picked.pln.pclos);
    TEntRec inner, nearest;
    bool found = false;
    int guard = 0;
    for (TLglAddr a = picked.pln.firstHole; !IsNil(a) && guard < 10000 && PlineGetFrom(inner, a, picked.file);
         a = inner.next, ++guard) {
      const float d = PolyvertListDistance(inner.file, inner.pln.firstVert, at, inner.pln.pclos);
      if (d < best) best = d, nearest = inner, found = true;
    }
    if (found) picked = nearest;
  }
}

// The entity nearest the point after the one picked before, highlighted,
// told to the client and handed to its identify command; false when
// nothing was picked.
bool IdentPick(TIdentPickState& s, const TVec3& at, int16_t& result) {
  if (!s.firstPick) {
    HighlightClearAll(true, true);
    DwgSetI16(kDsInfoWord, s.savedInfo);
  }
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
    return false;
  }
  RefinePick(s.picked, at);
  EntHighlight(true, s.picked, true, false);
  s.highlighted = 1;
  TellClicked(&s.picked);
  // The pick hands every entity to one of the identify commands; an entity
  // of a placed design (a roof, a stair) goes to the design's editor on its
  // stored form instead, as the user expects of a designed element, and the
  // pick then waits for the next entity.
  if (const TIdentDesignKind* design = IdentDesignKindOf(s.picked)) {
    HighlightClearAll(true, true);
    s.highlighted = 0;
    SetNil(s.last);  // the editor's OK replaces the design's entities
    design->reopen(s.picked);
    return false;
  }
  // The sub-command's click or key comes back in the point record; one that
  // gives nothing back leaves it marked as nothing.
  s.point = TPointArgRec{};
  s.point.resultKind = 0xFF;
  const int16_t command = IsBuildingElement(s.picked) ? kCmdIdentElement
                          : s.picked.kind == VXEntTxt ? kCmdIdentText
                                                      : kCmdIdentEntity;
  if (!CommandBuilt(command)) return false;
  s.state = kIdSub;
  if (command == kCmdIdentElement) {
    int32_t value = 0;
    std::memcpy(&value, &s.picked.own, sizeof(TLglAddr));
    s.elemFlag = 0;
    CallCmd1122(value, &s.point, &s.elemFlag, result, s.elemArg);
  } else {
    TEntCmdSource source;
    source.ent = s.picked;
    source.value = 0;
    if (command == kCmdIdentText) CallCmd1121(source, &s.point, s.entArg, result);
    else CallCmd1120(source, &s.point, s.entArg, result);
  }
  return true;
}

int16_t IdentLeave(TIdentPickState& s) {
  DwgSetI16(kDsInfoWord, s.savedInfo);
  if (KernelGlobals) KernelGlobals->RefPoint = s.savedLast;
  if (s.highlighted) HighlightClearAll(true, true);
  SelSetClear(kSetHighlight);
  s.highlighted = 0;
  ShowInfoReady();
  s.state = kIdEnd;
  return kResultDone;
}

// The identify line type and colour on the info line.
void IdentShow(const TIdentPickState& s) {
  Str255 t;
  GetMsg(kInfoLineType, t);
  AppendLineTypeName(t, 255, s.lineType);
  MsgAdd(t, 255, kInfoSeparator);
  MsgAddStr(t, 255, " ");
  MsgAdd(t, 255, kInfoColour);
  Str255 colour;
  ColorNameText(s.colour, true, colour, 255);
  MsgAddStr(t, 255, colour.view());
  MsgAdd(t, 255, kInfoSeparator);
  ShowInfoText(t);
}

int16_t IdentShowMenu(TIdentPickState& s) {
  int16_t result = kResultIdle;
  ShowMenuName(kMenuIdentify);
  if (s.state == kIdColour) {
    IdentShow(s);
    s.colourArg = TColorArgRec{};
    CallGetColor(kPromptColour, &s.colour, s.colourArg, result);
    return result;
  }
  if (s.state == kIdLineType) {
    ClearFunctionKeys();
    for (int i = 0; i < kLineTypesAPage; ++i) {
      Str255 name;
      LineTypeName8(int16_t(s.lineTypePage + i + 1), name, 255);
      char l8[9] = "        ";
      std::memcpy(l8, name.str().data(), std::min<size_t>(8, name.str().size()));
      SetFunctionKeyLabel(int16_t(i + 1), l8);
    }
    SetFunctionKeyMsg(20, kExitLineTypes, true);
    RedrawFunctionKeys();
    s.lineTypeArg = TPickKeysArgRec{};
    CallPickFromKeys(&s.lineType, &s.lineTypePage, kPromptLineType, kLineTypesAPage, s.lineTypeArg, result);
    return result;
  }
  s.state = kIdPick;
  ClearFunctionKeys();
  SetFunctionKeyMsg(18, kKeyColour, true);
  SetFunctionKeyMsg(19, kKeyLineType, true);
  SetExitKey();
  RedrawFunctionKeys();
  PromptMsg(kPromptIdentify);
  s.point = TPointArgRec{};
  CallGetPointOpt(1, 5, s.point, result);
  return result;
}

int16_t IdentEnter(TIdentPickState& s, void* arg) {
  auto* a = static_cast<TIdentEntityArgRec*>(arg);
  int16_t result = kResultIdle;
  s.state = kIdPick;
  s.firstPick = 1;
  SetNil(s.last);
  s.savedInfo = DwgGetI16(kDsInfoWord);
  if (KernelGlobals) s.savedLast = KernelGlobals->RefPoint;
  s.colour = g_identColour;
  s.lineType = g_identLineType;
  // A caller's point counts as the first pick.
  if (a && a->flag) {
    a->flag = 0;
    const TVec3 at = a->point;
    if (IdentPick(s, at, result)) return result;
  }
  return IdentShowMenu(s);
}

int16_t IdentStep(TIdentPickState& s) {
  int16_t result = kResultIdle;
  if (s.state == kIdColour) {
    g_identColour = s.colour;
    s.state = kIdPick;
    return IdentShowMenu(s);
  }
  if (s.state == kIdLineType) {
    if (s.lineTypeArg.resultKind == 0) {
      g_identLineType = s.lineType;
      IdentShow(s);
      s.state = kIdPick;
    } else if (s.lineTypeArg.resultKind == 2 && s.lineType == kKeyShiftF10) {
      s.lineType = g_identLineType;
      s.state = kIdPick;
    } else {
      s.lineType = g_identLineType;
    }
    return IdentShowMenu(s);
  }
  s.state = kIdPick;
  if (s.point.resultKind == 0) {
    const TVec3 at = s.point.point;
    if (IdentPick(s, at, result)) return result;
  } else if (s.point.resultKind == 2) {
    if (s.point.keyCode == kKeyShiftF10) {
      TellClicked(nullptr);
      return IdentLeave(s);
    }
    if (s.point.keySlot == 18) s.state = kIdColour;
    else if (s.point.keySlot == 19) s.state = kIdLineType;
  }
  return IdentShowMenu(s);
}

int16_t CmdIdentPick(uint8_t mode, void* state, void* arg) {
  // Leaving needs no drawing: what the command changed is put back.
  static constexpr TCmdPrompts<TIdentPickState, TStatePlace::kAligned> kPrompts{
      IdentEnter, IdentStep, [](TIdentPickState& s) { IdentLeave(s); }, CmdDrawingOpen, false, true};
  return RunCmdPrompts(kPrompts, mode, state, arg);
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

int16_t SelectShow(TClientSelectState& s) {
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

int16_t SelectStep(TClientSelectState& s) {
  if (s.sel.resultKind != 0) {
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
  return SelectShow(s);
}

int16_t CmdSelectForClient(uint8_t mode, void* state, void*) {
  // Leaving needs no drawing: what the command holds is given back.
  static constexpr TCmdPrompts<TClientSelectState, TStatePlace::kAligned> kPrompts{
      [](TClientSelectState& s, void*) -> int16_t {
        s.state = 1;
        SelSetClear(kSetClient);
        ScanInit(s.scan);
        ScanSetSelection(s.scan, kSetClient);
        return SelectShow(s);
      },
      SelectStep,
      [](TClientSelectState& s) { SelectEnd(s); },
      CmdDrawingOpen,
      false,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

int16_t IdentColour() { return g_identColour; }
int16_t IdentLineType() { return g_identLineType; }

void RegisterClientMenus() {
  RegisterCommand(kCmdIdentify, CmdIdentPick);
  RegisterCommand(kCmdSelectForClient, CmdSelectForClient);
}
