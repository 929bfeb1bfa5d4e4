// The roof design command (1152): the user shows the closed polyline of the
// roof's outline and types or takes the eaves height (the current zone's
// top); the roof library makes the roof over it, the roof editor opens on
// it, and OK puts its slabs and its plan symbol onto the zone's roof layer
// as one undo step. Shown a placed roof instead, the editor opens on its
// stored form, and OK replaces the roof in one undo step. Storno leaves the drawing as it was; so does a
// computation broken off in the library's cancel window. Shift+F10 ends the
// command.
#include <cstdio>
#include <string>

#include "app/shell/callstubs.h"
#include "app/shell/cmdstate.h"
#include "app/shell/dispatch.h"
#include "app/shell/fnkeys.h"
#include "app/shell/statustexts.h"
#include "commands/building/roofs/roofdesign.h"
#include "commands/draw2d/curveunit.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/redraw.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kMenuRoof = 9460, kPromptOutline = 9466, kPromptEaves = 9467, kInfoPlaced = 9468,
                  kInfoCancelled = 9469, kMsgNoLibrary = 9470, kMsgNoEditor = 9471, kMsgLibraryRefused = 9472,
                  kMsgComputeFailed = 9473, kMsgNoOutlinePicked = 9474, kMsgNoLayer = 9475,
                  kMsgNoSlabs = 9476, kMsgBadSlope = 9477, kMsgSkipped = 9478, kMsgNoStoredForm = 9480;

enum : int16_t { kStEnd = 0, kStPick = 1, kStEaves = 2 };

struct TRoofDesignState {
  int16_t state;
  float eaves;
  TPointArgRec input;
  TGetLengthKeysArgs length;
};

// The outline between the pick and the eaves height (one command at a time).
TRoofOutline g_outline;

void Fail(int16_t msg, const std::string& detail = {}) {
  SignalAlert(4);
  if (detail.empty()) {
    InfoMsg(msg);
    return;
  }
  EditInfoText(MsgTextTrimmed(msg) + " " + plat::CharToOem(detail));
}

// Frees the roof when the scope ends.
struct TRoofHold {
  const TRoofLib* lib;
  DACH_Struktur* roof = nullptr;
  ~TRoofHold() {
    if (roof) lib->Dach32FreeHandle(&roof);
  }
};

// The roof being edited or replaced (one command at a time).
struct TPlacedRoof {
  bool replace = false;  // an edit: the members give way to the new roof
  TLglAddr layer{0xFFFF, 0};
  int16_t id = 0;
  std::vector<TEntRec> members;
} g_placed;

// The editor on the computed roof; OK puts it into the drawing (replacing
// the placed roof it was read from) as one undo step.
void EditAndPlace(const TRoofLib& lib, TRoofHold& hold, float eaves) {
  TRoofEditorRun edit = RoofEditorRun();
  if (!edit) return Fail(kMsgNoEditor);
  // The library's cancel window shows while it computes; a break leaves
  // the drawing untouched.
  if (lib.BerechneDasDachNeu(hold.roof, 1) != 1) return Fail(kMsgComputeFailed);
  const int edited = edit(&hold.roof);
  if (edited < 0) return Fail(kMsgNoEditor);
  if (edited == 0 || !hold.roof) {
    InfoMsg(kInfoCancelled);
    return;
  }
  if (lib.BerechneDasDachNeu(hold.roof, 1) != 1) return Fail(kMsgComputeFailed);
  std::vector<TRoofSlab> slabs;
  std::vector<float> symbol;
  TRoofStored stored;
  stored.eaves = eaves;
  if (!RoofCollectSlabs(lib, hold.roof, slabs)) return Fail(kMsgNoSlabs);
  RoofCollectSymbol(lib, hold.roof, symbol);
  if (!RoofFormOf(lib, hold.roof, stored.form)) return Fail(kMsgNoSlabs);
  const TLglAddr current = DwgCurLayer();
  UndoBeginStep();
  TLglAddr layer = g_placed.layer;
  if (!g_placed.replace && !RoofDesignLayer(layer)) {
    UndoEndStep(kMenuRoof);
    return Fail(kMsgNoLayer);
  }
  stored.id = g_placed.replace ? g_placed.id : RoofNextId(layer);
  for (TEntRec& e : g_placed.members) {
    UndoNoteDeleted(e);
    EntDelete(e);
  }
  const TRoofPlaced placed = RoofPlaceInDrawing(slabs, symbol, eaves, layer, stored.id);
  TEntRec holder;
  const bool kept = !placed.failed && EntGet(holder, placed.holder) && RoofStoreForm(holder, stored);
  UndoEndStep(kMenuRoof);
  if (!IsNil(current)) LyrSetCurrent(current, false);
  Redraw();
  if (placed.failed || !kept) {
    ReportAddFailed();
    return;
  }
  char n[16];
  if (placed.skipped > 0) {
    std::snprintf(n, sizeof n, "%d", placed.skipped);
    return Fail(kMsgSkipped, n);
  }
  std::snprintf(n, sizeof n, "%d", placed.faces);
  EditInfoText(MsgTextTrimmed(kInfoPlaced) + " " + n);
}

// A placed roof at the point: its editor again, on its stored form.
bool PickPlaced(const TVec3& p) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetKind(scan, 1);
  ScanAddType(scan, VXEntSlb);
  ScanAddType(scan, VXEntLin);
  TEntRec picked{};
  if (!EntPick(picked, p, scan, false, false) || picked.user2 != kRoofDesignTag) return false;
  g_placed = TPlacedRoof{};
  const TRoofLib* lib = RoofLib();
  if (!lib) return Fail(kMsgNoLibrary), true;
  TEntRec holder;
  TRoofStored stored;
  if (!RoofFindPlaced(picked, holder, g_placed.members) || !RoofReadForm(holder, stored))
    return Fail(kMsgNoStoredForm), true;
  TRoofHold hold{lib};
  if (lib->Dach32MakeHandle(&hold.roof, stored.form.data(), uint32_t(stored.form.size())) != 1 || !hold.roof)
    return Fail(kMsgNoStoredForm), true;
  g_placed.replace = true;
  g_placed.layer = picked.layer;
  g_placed.id = picked.user1;
  EditAndPlace(*lib, hold, stored.eaves);
  g_placed = TPlacedRoof{};
  return true;
}

// The eaves height offered: the top of the current layer's working space
// (the zone's), else the drawing's top height.
float ZoneTop() {
  TLyrRec l;
  float base = 0, top = 0;
  if (GetLyr(DwgCurLayer(), l) && LyrGetWorkspace(l, base, top) && top > base) return top;
  return DwgGetF32(kS1TopHeight);
}

void Pick(TRoofDesignState& s, const TVec3& p) {
  if (PickPlaced(p)) return;
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetKind(scan, 1);
  ScanAddType(scan, VXEntPln);
  TEntRec pl{};
  if (!EntPick(pl, p, scan, false, false)) {
    Fail(kMsgNoOutlinePicked);
    return;
  }
  if (const int16_t fault = RoofOutlineFromPolyline(pl, g_outline)) {
    Fail(RoofOutlineFaultMsg(fault));
    return;
  }
  s.eaves = ZoneTop();
  s.state = kStEaves;
}

void Make(TRoofDesignState& s) {
  s.state = kStPick;
  const TRoofLib* lib = RoofLib();
  if (!lib) return Fail(kMsgNoLibrary);
  TRoofSides sides;
  sides.eaves = s.eaves;
  if (!RoofLibraryDefaults(*lib, sides.slope, sides.overhang)) return Fail(kMsgBadSlope);
  std::string error;
  TRoofHold hold{lib};
  hold.roof = RoofMakeOverOutline(*lib, g_outline, sides, error);
  if (!hold.roof) return Fail(kMsgLibraryRefused, error);
  g_placed = TPlacedRoof{};
  EditAndPlace(*lib, hold, s.eaves);
}

int16_t Show(TRoofDesignState& s) {
  int16_t result = kResultDone;
  ClearFunctionKeys();
  SetExitKey();
  RedrawFunctionKeys();
  if (s.state == kStEaves) {
    s.length = TGetLengthKeysArgs{};
    CallGetLengthKeys(kPromptEaves, &s.eaves, 0, s.length, result);
    return result;
  }
  ShowMenuName(kMenuRoof);
  PromptMsg(kPromptOutline);
  s.input = TPointArgRec{};
  CallGetPoint(0, s.input, result);
  return result;
}

int16_t CmdRoofDesign(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return CurveStateSize<TRoofDesignState>();
  auto& s = CurveState<TRoofDesignState>(state);
  if (!Dwg()) return kResultDone;
  if (mode == kModeEnter) {
    s = TRoofDesignState{};
    s.state = kStPick;
    return Show(s);
  }
  if (mode == kModeLeave) return kResultDone;
  if (s.state == kStPick) {
    if (s.input.resultKind == 0) Pick(s, s.input.point);
    else if (s.input.keySlot == 20) s.state = kStEnd;
  } else if (s.state == kStEaves) {
    if (s.length.endKey == kKeyShiftF10) s.state = kStPick;
    else Make(s);
  }
  if (s.state == kStEnd) return kResultDone;
  return Show(s);
}

}  // namespace

void RegisterRoofDesignCommand() { RegisterCommand(kCmdRoofDesign, CmdRoofDesign); }
