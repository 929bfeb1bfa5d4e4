// The roof design command (1152): the user shows the line of the closed
// polyline of the roof's outline (or, with F3 the outline mode, clicks
// inside it), or clicks inside walls to take their outer faces around the
// click as the outline (ceilings and rooms inside them give way), or clicks
// inside a room without walls to take its outline; the eaves prompt names
// the outline taken. The user types or takes the eaves height (the current zone's
// top); the roof library makes the roof over it, the roof editor opens on
// it, and OK puts its slabs and its plan symbol onto the roof layer
// as one undo step. Shown a placed roof instead, the editor opens on its
// stored form, and OK replaces the roof in one undo step. F2 puts a dormer
// into a placed roof: the roof shown, the dormer's kind chosen (F1 to F8)
// and its place shown on one of the roof's covering faces, the dormer
// dialog of its kind opens, and OK replaces the roof by the roof with the
// dormer cut into its faces in one undo step. Dormers placed from within the
// roof editor (the host's dormer button) go into the roof with it, in the
// same undo step. The identify pick reopens a placed roof too (its entry in
// the identify pick's design kinds). Storno leaves the drawing as it was; so does a
// computation broken off in the library's cancel window. Shift+F10 ends the
// command.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/statustexts.h"
#include "commands/building/roofs/roofdesign.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/identify/identdesigns.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/boundary.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/geometry/pointinpline.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"

namespace {

// The undo step's label; the menu's title is a message of its own (the
// command row shows 8 characters: "Návrh st").
constexpr int16_t kMenuRoofTitle = 9459;
constexpr int16_t kMenuRoof = 9460, kPromptOutline = 9466, kInfoPlaced = 9468,
                  kInfoCancelled = 9469, kMsgNoLibrary = 9470, kMsgNoEditor = 9471, kMsgLibraryRefused = 9472,
                  kMsgComputeFailed = 9473, kMsgNoOutlinePicked = 9474, kMsgNoLayer = 9475,
                  kMsgNoSlabs = 9476, kMsgBadSlope = 9477, kMsgSkipped = 9478, kMsgNoStoredForm = 9480;

enum : int16_t { kStEnd = 0, kStPick = 1, kStEaves = 2, kStDormerRoof = 3, kStDormerPoint = 4 };

constexpr int16_t kKeyDormer = 9481, kPromptDormerRoof = 9482, kPromptDormerPoint = 9483, kKeyKindFirst = 9484,
                  kMsgNoFace = 9492, kMsgDormerMisfit = 9493, kInfoDormerCancelled = 9494, kMsgNotARoof = 9495,
                  kMsgNoDormerEditor = 9496, kPromptEavesWalls = 9497, kMsgWallsBroken = 9498,
                  kPromptEavesRoom = 9499, kMsgEditorDormersLeft = 9500, kPromptEavesPolyline = 9501,
                  kKeyOutlineMode = 9502, kMsgNoClosedOutline = 9503, kInfoPlacedShown = 9504;

// How near a polyline's line a click takes it, in pixels, where the
// drawing's pick aperture is smaller.
constexpr int16_t kEdgePixels = 6;

// Where the outline came from (the eaves prompt names it).
enum : int16_t { kFromPolyline = 0, kFromWalls = 1, kFromRoom = 2 };

struct TRoofDesignState {
  int16_t state;
  int16_t from;  // kFromPolyline, kFromWalls, kFromRoom (said at the eaves prompt)
  bool outlineMode;  // F3: a click inside a closed polyline takes it
  int16_t kind;  // the dormer kind 0..7 (shed, gabled, triangular, trapezoid, hipped, arched, bat-wing, terrace)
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
TRoofStored g_stored;  // the placed roof a dormer goes into

// The editor on the computed roof; OK puts it into the drawing (replacing
// the placed roof it was read from) as one undo step.
void EditAndPlace(const TRoofLib& lib, TRoofHold& hold, float eaves, bool withEditor = true) {
  TRoofEditorRun edit = RoofEditorRun();
  if (withEditor && !edit) return Fail(kMsgNoEditor);
  // The library's cancel window shows while it computes; a break leaves
  // the drawing untouched.
  if (lib.BerechneDasDachNeu(hold.roof, 1) != 1) return Fail(kMsgComputeFailed);
  RoofEditorTakeDormers();  // none left over from a run before
  const int edited = withEditor ? edit(&hold.roof) : 1;
  const std::vector<std::vector<uint8_t>> added = RoofEditorTakeDormers();
  if (edited < 0) return Fail(kMsgNoEditor);
  if (edited == 0 || !hold.roof) {
    InfoMsg(kInfoCancelled);
    return;
  }
  if (lib.BerechneDasDachNeu(hold.roof, 1) != 1) return Fail(kMsgComputeFailed);
  // The dormers placed from within the editor go into the roof it gave
  // back (made anew from its stored form: the dormers are not cut into a
  // record of the dialog library's making); one that no longer fits its
  // face (the roof changed after it was placed) is left out and counted.
  int left = 0;
  if (!added.empty()) {
    DACH_Struktur* own = RoofOwnCopy(lib, hold.roof);
    if (!own || lib.BerechneDasDachNeu(own, 1) != 1) {
      if (own) lib.Dach32FreeHandle(&own);
      return Fail(kMsgComputeFailed);
    }
    lib.Dach32FreeHandle(&hold.roof);
    hold.roof = own;
  }
  for (const std::vector<uint8_t>& form : added) {
    GAUBE* dormer = nullptr;
    if (lib.GaubenMakeHandle(&dormer, form.data(), uint32_t(form.size()), hold.roof) != 1 || !dormer) {
      ++left;
      continue;
    }
    if (RoofCutDormerIn(lib, hold.roof, dormer) != 0) ++left;
    lib.GaubenFreeHandle(dormer);
  }
  std::vector<TRoofSlab> slabs;
  std::vector<float> symbol;
  TRoofStored stored;
  stored.eaves = eaves;
  if (!RoofCollectSlabs(lib, hold.roof, slabs)) return Fail(kMsgNoSlabs);
  RoofCollectSymbol(lib, hold.roof, symbol);
  if (!RoofFormOf(lib, hold.roof, stored.form) || !RoofDormerForms(lib, hold.roof, stored.dormers))
    return Fail(kMsgNoSlabs);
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
  // The roofs' layer belongs to no storey: a storey chosen before switched
  // it off. The roof made is shown at once (and the info line says that
  // its layer came on), never put into a layer that does not show.
  const bool shown = !placed.failed && kept && !LyrIsOn(layer) && LyrSetOn(layer, true, false);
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
  if (left > 0) {
    std::snprintf(n, sizeof n, "%d", left);
    return Fail(kMsgEditorDormersLeft, n);
  }
  std::snprintf(n, sizeof n, "%d", placed.faces);
  EditInfoText(MsgTextTrimmed(shown ? kInfoPlacedShown : kInfoPlaced) + " " + n);
}

// The placed roof of the entity into g_placed and g_stored: 1 found, 0 no
// roof's entity, -1 a roof whose stored form is lost (said so).
int TakePlacedEntity(const TEntRec& picked) {
  g_placed = TPlacedRoof{};
  if (!IsRoofEntity(picked)) return 0;
  TEntRec holder;
  if (!RoofFindPlaced(picked, holder, g_placed.members) || !RoofReadForm(holder, g_stored)) {
    Fail(kMsgNoStoredForm);
    return -1;
  }
  g_placed.replace = true;
  g_placed.layer = picked.layer;
  g_placed.id = picked.user1;
  return 1;
}

// The placed roof at the point, as TakePlacedEntity.
int TakePlaced(const TVec3& p) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetKind(scan, 1);
  ScanAddType(scan, VXEntSlb);
  ScanAddType(scan, VXEntLin);
  TEntRec picked{};
  g_placed = TPlacedRoof{};
  if (!EntPick(picked, p, scan, false, false)) return 0;
  return TakePlacedEntity(picked);
}

// The editor again on the stored form of the roof taken.
void ReopenTaken() {
  const TRoofLib* lib = RoofLib();
  if (!lib) return Fail(kMsgNoLibrary);
  TRoofHold hold{lib};
  hold.roof = RoofFromStored(*lib, g_stored);
  if (!hold.roof) return Fail(kMsgNoStoredForm);
  EditAndPlace(*lib, hold, g_stored.eaves);
}

// The identify pick's way into a placed roof: its editor on the stored form.
void ReopenPickedRoof(const TEntRec& picked) {
  if (TakePlacedEntity(picked) == 1) ReopenTaken();
  g_placed = TPlacedRoof{};
}

// A placed roof at the point: its editor again, on its stored form.
bool PickPlaced(const TVec3& p) {
  const int taken = TakePlaced(p);
  if (taken <= 0) return taken < 0;
  ReopenTaken();
  g_placed = TPlacedRoof{};
  return true;
}

// The roof a dormer goes into.
void PickDormerRoof(TRoofDesignState& s, const TVec3& p) {
  const int taken = TakePlaced(p);
  if (taken == 0) Fail(kMsgNotARoof);
  if (taken == 1) s.state = kStDormerPoint;
}

// The dormer of the chosen kind at the point of one of the roof's covering
// faces: its dialog, then the roof with it in place of the roof before.
void PlaceDormer(TRoofDesignState& s, const TVec3& p) {
  const TRoofLib* lib = RoofLib();
  if (!lib) return Fail(kMsgNoLibrary);
  TDormerEditorRun edit = DormerEditorRun();
  if (!edit) return Fail(kMsgNoDormerEditor);
  TRoofHold hold{lib};
  hold.roof = RoofFromStored(*lib, g_stored);
  if (!hold.roof) return Fail(kMsgNoStoredForm);
  if (lib->BerechneDasDachNeu(hold.roof, 1) != 1) return Fail(kMsgComputeFailed);
  int16_t why = 0;
  GAUBE* dormer = RoofNewDormer(*lib, hold.roof, s.kind, RoofUnitsToMetres(p.x), RoofUnitsToMetres(p.y), why);
  if (!dormer) return Fail(why);
  struct TDormerHold {
    const TRoofLib* lib;
    GAUBE*& g;
    ~TDormerHold() {
      if (g) lib->GaubenFreeHandle(g);
    }
  } keep{lib, dormer};
  const int edited = edit(&dormer, hold.roof);
  if (edited < 0) return Fail(kMsgNoDormerEditor);
  if (edited == 0 || !dormer) {
    InfoMsg(kInfoDormerCancelled);
    return;
  }
  char title[512] = {}, text[512] = {};
  if (lib->bGaubenFehler(dormer, 0, title, text)) return Fail(kMsgDormerMisfit, text);
  if (const int16_t msg = RoofCutDormerIn(*lib, hold.roof, dormer)) return Fail(msg);
  EditAndPlace(*lib, hold, g_stored.eaves, false);
  s.state = kStPick;
  g_placed = TPlacedRoof{};
}

// The eaves height offered: the top of the current layer's working space
// (the zone's), else the drawing's top height.
float ZoneTop() {
  TLyrRec l;
  float base = 0, top = 0;
  if (GetLyr(DwgCurLayer(), l) && LyrGetWorkspace(l, base, top) && top > base) return top;
  return DwgGetF32(kS1TopHeight);
}

// Makes the ring run counter-clockwise, as a drawn outline does.
void CounterClockwise(std::vector<TRoofPoint>& o) {
  double area2 = 0;
  for (size_t i = 0; i < o.size(); ++i) {
    const TRoofPoint &a = o[i], &b = o[(i + 1) % o.size()];
    area2 += a.x * b.y - b.x * a.y;
  }
  if (area2 < 0) std::reverse(o.begin(), o.end());
}

double RingArea(const std::vector<TRoofPoint>& o) {
  double area2 = 0;
  for (size_t i = 0; i < o.size(); ++i) {
    const TRoofPoint &a = o[i], &b = o[(i + 1) % o.size()];
    area2 += a.x * b.y - b.x * a.y;
  }
  return std::fabs(area2) / 2;
}

// A click on no polyline inside walls: the outer faces of the walls around
// it (for a house with inner walls its outermost ring) into g_outline,
// running counter-clockwise as a drawn outline does. The traced polyline is
// only read, never left in the drawing. 1 taken, 0 no walls around the
// click, -1 said why not.
int WallsOutline(const TVec3& p) {
  TEntScan walls;
  ScanInitDefault(walls);
  ScanSetKind(walls, 1);
  TLglAddr at = kNilAddr;
  const int16_t r = WallsOuterRingPolyline(p, walls, 0, 0, DwgCurLayer(), at);
  if (r == kWallRoomBreak) return Fail(kMsgWallsBroken), -1;
  if (r == kWallRoomAddFailed) return ReportAddFailed(), -1;
  TEntRec ring;
  if (r != kWallRoomFound || !EntGet(ring, at)) return 0;
  const int16_t fault = RoofOutlineFromPolyline(ring, g_outline);
  EntDelete(ring);
  if (fault) return Fail(RoofOutlineFaultMsg(fault)), -1;
  CounterClockwise(g_outline.outer);
  return 1;
}

// The smallest closed polyline around the click (on a layer that is on),
// only rooms (polylines of the room command) when roomsOnly: false when
// there is none.
bool SmallestClosedAround(const TVec3& p, bool roomsOnly, TEntRec& found) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetKind(scan, 1);
  ScanAddType(scan, VXEntPln);
  TEntRec e{};
  double best = -1;
  int guard = 0;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a) && guard < 1000000; a = ScanNext(e, scan), ++guard) {
    if (!EntGet(e, a)) break;
    if (e.kind != VXEntPln || !e.pln.pclos || (roomsOnly && e.pln.Typ != 1) || PlinePointInside(e, p, false) <= 0)
      continue;
    TRoofOutline o;
    RoofOutlineFromPolyline(e, o);
    const double area = o.outer.size() >= 3 ? RingArea(o.outer) : 0;
    if (best >= 0 && area >= best) continue;
    best = area, found = e;
  }
  return best >= 0;
}

// A click inside a room and no walls (a room polyline of the room command,
// on a layer that is on): the room's outline into g_outline, of the smallest room when
// rooms lie in one another. The room's holes (columns, shafts) stay under
// the roof: they are no courtyards. 0 no room there, 1 taken, -1 a room
// with a bad outline (said so).
int RoomOutline(const TVec3& p) {
  TEntRec room{};
  if (!SmallestClosedAround(p, true, room)) return 0;
  TRoofOutline found;
  if (const int16_t fault = RoofOutlineFromPolyline(room, found)) return Fail(RoofOutlineFaultMsg(fault)), -1;
  g_outline.outer = found.outer;
  g_outline.courtyards.clear();
  CounterClockwise(g_outline.outer);
  return 1;
}

// The polyline whose line the click is on (within the pick aperture, at
// least a few pixels where the drawing sets none): picking a line takes
// that polyline, a click inside an area does not.
bool PolylineAtEdge(const TVec3& p, TEntRec& pl) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetKind(scan, 1);
  ScanAddType(scan, VXEntPln);
  const float aperture = std::max(PickApertureLength(ScanPickAperture()), PickApertureLength(kEdgePixels));
  return EntPickWithin(pl, p, scan, aperture) == kPickOk;
}

// The outline of a polyline into g_outline (its inner closed lines the
// courtyards): false when it is refused (said so).
bool TakePolyline(TRoofDesignState& s, const TEntRec& pl) {
  if (const int16_t fault = RoofOutlineFromPolyline(pl, g_outline)) {
    Fail(RoofOutlineFaultMsg(fault));
    return false;
  }
  s.from = kFromPolyline;
  return true;
}

// The click: a placed roof reopens; a polyline's line takes that polyline;
// else walls around the click give the roof their outer faces (a ceiling,
// a room or its label inside them lie on their inner faces and give way),
// else a room around it. In the outline mode (F3) a click inside a closed
// polyline takes the smallest one around it.
void Pick(TRoofDesignState& s, const TVec3& p) {
  if (PickPlaced(p)) return;
  TEntRec pl{};
  if (PolylineAtEdge(p, pl) || (s.outlineMode && SmallestClosedAround(p, false, pl))) {
    if (!TakePolyline(s, pl)) return;
  } else if (s.outlineMode) {
    return Fail(kMsgNoClosedOutline);
  } else {
    const int walls = WallsOutline(p);
    if (walls < 0) return;
    const int room = walls ? 0 : RoomOutline(p);
    if (room < 0) return;
    if (!walls && !room) return Fail(kMsgNoOutlinePicked);
    s.from = walls ? kFromWalls : kFromRoom;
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
  if (s.state == kStPick) {
    SetFunctionKeyMsg(2, kKeyDormer, true);
    SetToggleKeyMsg(3, kKeyOutlineMode, s.outlineMode, true);
  }
  if (s.state == kStDormerPoint)
    for (int16_t k = 0; k < 8; ++k) SetToggleKeyMsg(int16_t(k + 1), int16_t(kKeyKindFirst + k), s.kind == k, true);
  SetExitKey();
  RedrawFunctionKeys();
  if (s.state == kStDormerRoof || s.state == kStDormerPoint) {
    SetMenuTitleMsg(kMenuRoofTitle);
    PromptMsg(s.state == kStDormerRoof ? kPromptDormerRoof : kPromptDormerPoint);
    s.input = TPointArgRec{};
    CallGetPoint(0, s.input, result);
    return result;
  }
  if (s.state == kStEaves) {
    s.length = TGetLengthKeysArgs{};
    const int16_t prompt = s.from == kFromWalls  ? kPromptEavesWalls
                           : s.from == kFromRoom ? kPromptEavesRoom
                                                 : kPromptEavesPolyline;
    CallGetLengthKeys(prompt, &s.eaves, 0, s.length, result);
    return result;
  }
  SetMenuTitleMsg(kMenuRoofTitle);
  // The prompt's text is shorter than the full wording of the three ways
  // to point at a roof: the prompt line would cut the longer one off.
  PromptMsg(kPromptOutline);
  s.input = TPointArgRec{};
  CallGetPoint(0, s.input, result);
  return result;
}

int16_t Begin(TRoofDesignState& s, void*) {
  s.state = kStPick;
  return Show(s);
}

int16_t Answer(TRoofDesignState& s) {
  if (s.state == kStPick) {
    if (s.input.resultKind == 0) Pick(s, s.input.point);
    else if (s.input.keySlot == 2) s.state = kStDormerRoof;
    else if (s.input.keySlot == 3) s.outlineMode = !s.outlineMode;
    else if (s.input.keySlot == 20) s.state = kStEnd;
  } else if (s.state == kStDormerRoof) {
    if (s.input.resultKind == 0) PickDormerRoof(s, s.input.point);
    else if (s.input.keySlot == 20) s.state = kStPick;
  } else if (s.state == kStDormerPoint) {
    if (s.input.resultKind == 0) PlaceDormer(s, s.input.point);
    else if (s.input.keySlot >= 1 && s.input.keySlot <= 8) s.kind = int16_t(s.input.keySlot - 1);
    else if (s.input.keySlot == 20) s.state = kStPick, g_placed = TPlacedRoof{};
  } else if (s.state == kStEaves) {
    if (s.length.endKey == kKeyShiftF10) s.state = kStPick;
    else Make(s);
  }
  if (s.state == kStEnd) return kResultDone;
  return Show(s);
}

// The state record lies aligned in the command's frame (its input records
// hold floats and pointers).
constexpr TCmdPrompts<TRoofDesignState, TStatePlace::kAligned> kRoofDesign{&Begin, &Answer, nullptr,
                                                                           &CmdDrawingOpen};

int16_t CmdRoofDesign(uint8_t mode, void* state, void* arg) { return RunCmdPrompts(kRoofDesign, mode, state, arg); }

}  // namespace

void RegisterRoofDesignCommand() {
  RegisterCommand(kCmdRoofDesign, CmdRoofDesign);
  TIdentDesignKind roofs;
  roofs.owns = &IsRoofEntity;
  roofs.reopen = &ReopenPickedRoof;
  RegisterIdentDesignKind(roofs);
}
