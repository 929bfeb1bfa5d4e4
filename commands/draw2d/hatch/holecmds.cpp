// Holes of polygons and slabs (command 1023).
#include "commands/draw2d/hatch/holecmds.h"

#include <cmath>
#include <string>
#include <vector>

#include "shell/cmdframe.h"
#include "shell/heapframe.h"
#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"

namespace {

// Cuts holes into polygons and slabs, and deletes or releases existing ones. The user picks a
// host, which is remembered in selection set 9, and then either selects outlines to cut into it or
// picks holes at its edges. Step handles an answer and SetUpState prepares the prompt of the state
// that follows. The host is read again through set 9 before a cut or a hole pick, so the work
// starts from its current record. The chosen mode is kept between runs.
constexpr int16_t kHostSet = 9;
constexpr int16_t kMsgHostLost = 1602, kMsgNothingNear = 5100;
constexpr int16_t kUndoCut = 4480, kUndoDelete = 4481, kUndoRelease = 4482;
constexpr int16_t kKeyOtherCmd = 348, kKeyExit = 349;

bool IsHostKind(const TEntRec& e) { return e.kind == VXEntPly || e.kind == VXEntSlb; }

// The host's perimeter and area (holes taken off) on the info line.
void ShowHostArea(const TEntRec& host) {
  float length = 0, area = 0;
  const int n = host.ply.npnts;
  for (int i = 0; i < n; ++i) {
    const TVec3& a = host.ply.poly[i];
    // The remainder closes the outline: with 4 points, the last edge runs from point 3 to point 0.
    // Hole edges are not part of the length.
    const TVec3& b = host.ply.poly[(i + 1) % n];
    length += float(std::hypot(double(b.x) - a.x, double(b.y) - a.y));
  }
  EntPolygonArea(host, area, true);
  Str255 part, num;
  GetMsgText(483, part, 255);
  std::string text = part.str();
  LenToStr(num, length);
  text += num.str();
  GetMsgText(6153, part, 255);
  // The sign of the area is dropped for display.
  AreaToStr(num, std::fabs(area));
  text += part.str() + num.str();
  ShowInfoText(Str255(text));
}

void Unavailable(int16_t command) { ShowCommandUnavailable(command); }

}  // namespace

// Mode 0 cuts selected outlines, 1 deletes a picked hole and 2 releases it as an entity of its
// own. Callers assign through the reference.
int16_t& HoleMode() {
  static int16_t mode = 0;
  return mode;
}

bool HostGetSelected(int16_t n, TEntRec& host) {
  // A host is valid only as the single member of its set; an empty set, several members or an
  // unreadable entity all give false.
  if (SelSetCount(n) != 1) return false;
  TSelSetIter it{};
  const TLglAddr at = SelSetFirst(n, it);
  return !IsNil(at) && EntGet(host, at);
}

bool HoleCutInto(TEntRec& host, TEntRec& candidate, int16_t& count) {
  // Refuses other kinds, an outline that has holes itself, and the host, which may well be part of
  // the selection. Nothing has been changed at this point.
  if (!IsHostKind(candidate) || !IsNil(candidate.ply.firstHole) || LglAddrEqual(candidate.own, host.own)) return false;
  const int n = candidate.ply.npnts;
  if (n < 3 || n > kPolyMaxPoints) return false;
  TVec3 normal;
  float d = 0;
  // The points are moved in a copy, so the candidate is later erased from the screen with its own
  // coordinates.
  TEntRec hole = candidate;
  if (PolygonPlane(host.ply.poly, host.ply.npnts, normal, d)) {
    const float plane[4] = {normal.x, normal.y, normal.z, d};
    // Each point slides along the host's normal onto the host's plane. When no plane can be found,
    // the points stay as they are.
    for (int i = 0; i < n; ++i) PlaneIntersectLine(hole.ply.poly[i], normal, plane);
  }
  HoleInit(host, hole);
  // Noted and erased before the hole is added, while the record still describes the old host.
  UndoNoteChanged(host);
  DrawEnt(host, 0, 0);
  // The hole goes into the host first; only then is the candidate deleted,
  // so that a failure leaves both as they were.
  if (!HoleAddTo(host, hole)) {
    ReportAddFailed();
    // The record is read back before redrawing, so the caller goes on with the host as stored.
    EntGet(host, host.own);
    DrawEnt(host, 1, 0);
    return false;
  }
  DrawEnt(candidate, 0, 0);
  UndoNoteDeleted(candidate);
  EntDelete(candidate);
  // Brings the new hole chain into the caller's record, which Cut passes on to the next candidate.
  EntGet(host, host.own);
  DrawEnt(host, 1, 0);
  ++count;
  return true;
}

bool HolePickNearest(const TEntRec& host, const TVec3& point, float radius, TEntRec& hole) {
  TDrawOpts o;
  DrawOptsInitView(o);
  TMat4 unit;
  MatrixUnit(unit);
  // Distances are compared squared: a radius of 5 gives a limit of 25.
  const float limit = radius * radius;
  float best = limit;
  bool found = false;
  TEntRec h;
  // Bounds the walk, so a chain that loops back on itself still ends.
  int guard = 0;
  for (TLglAddr at = host.ply.firstHole; !IsNil(at) && guard < 100000; at = h.next, ++guard) {
    if (!HoleGetFrom(h, at, host.file)) break;
    const int n = h.ply.npnts;
    for (int i = 0; i < n; ++i) {
      TVec3 a = h.ply.poly[i], b = h.ply.poly[(i + 1) % n];
      // Changes a and b to view coordinates, where the distance to the point is measured; an edge
      // that yields no line is skipped.
      if (!DrawXformLine(o, a, b, false, unit)) continue;
      const float dist = DistanceSquaredToSegment2D(a, b, point);
      // The first hit may lie exactly on the limit, while later ones must be strictly nearer. Of
      // two holes equally far away, the one earlier in the chain wins.
      if (dist < best || (!found && dist <= limit)) {
        best = dist;
        hole = h;
        found = true;
      }
    }
  }
  return found;
}

// ---- Command 1023 ------------------------------------------------------------------

namespace {

enum : int32_t { kEnd = 0, kPickHost = 1, kSelect = 2, kOther = 3, kPickHole = 4 };

struct THoleState {
  uint8_t savedHatch;
  int32_t state;
  int32_t returnState;
  TEntRec host;
  TEntRec hole;
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec select;
  TVec3 point;
  TEntScan pickFilter;
  TPointArgRec input;
  int16_t result;
};

// Finds the host through its set, so it has to run before the set is cleared.
void HostHighlightOff() {
  TEntRec host;
  if (HostGetSelected(kHostSet, host)) EntHighlight(false, host, true, true);
}

void AllHighlightsOff() { HighlightClearAll(true, true); }

void RestoreHatch(THoleState& s) {
  if (Dwg()) Dwg()->hatchDisplay = s.savedHatch;
}

void ModeKeys(bool redraw) {
  ClearFunctionKeys();
  SetToggleKeyMsg(8, kUndoCut, HoleMode() == 0, true);
  SetToggleKeyMsg(9, kUndoDelete, HoleMode() == 1, true);
  SetToggleKeyMsg(10, kUndoRelease, HoleMode() == 2, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  if (redraw) RedrawFunctionKeys();
}

// The keys of states 2 and 4.
void KeyHandler(THoleState& s, int16_t key) {
  // The state moves only when the mode really changes; pressing the key of the current mode just
  // repeats its message.
  const int16_t before = HoleMode();
  switch (key) {
    case kKeyF1 + 7:
      HoleMode() = 0;
      if (before != 0) s.state = kSelect;
      InfoMsg(kMsgHolesFromSelection);
      break;
    case kKeyF1 + 8:
      HoleMode() = 1;
      if (before != 1) s.state = kPickHole;
      InfoMsg(kMsgHoleDeleted);
      break;
    case kKeyF1 + 9:
      HoleMode() = 2;
      if (before != 2) s.state = kPickHole;
      InfoMsg(kMsgHoleReleased);
      break;
    case kKeyOtherCmd:
      s.returnState = s.state;
      s.state = kOther;
      break;
    case kKeyExit:
      HostHighlightOff();
      s.state = kPickHost;
      break;
    default: break;
  }
}

void Cut(THoleState& s) {
  BusyCursorOn();
  TEntRec host;
  if (!HostGetSelected(kHostSet, host)) {
    BusyCursorOff();
    InfoMsg(kMsgHostLost);
    return;
  }
  // The members first: the cut deletes what it walks.
  std::vector<TLglAddr> members;
  TEntRec e{};
  for (TLglAddr at = ScanFirst(s.scan); !IsNil(at); at = ScanNext(e, s.scan)) {
    if (!EntGet(e, at)) break;
    // Selected entities that cannot become holes are left out silently.
    if (IsHostKind(e)) members.push_back(at);
  }
  int16_t count = 0;
  UndoBeginStep();
  for (const TLglAddr& at : members) {
    TEntRec c;
    // Each member is read at its turn, since the list holds addresses and not records.
    if (EntGet(c, at)) HoleCutInto(host, c, count);
    // A break ends the loop, but the holes already cut remain and belong to the undo step closed
    // below.
    if (CheckUserBreak()) break;
  }
  UndoEndStep(kUndoCut);
  BusyCursorOff();
  EntHighlight(true, host, true, false);
  ShowHostArea(host);
  ShowCountInfo(count);
}

void DeleteOrRelease(THoleState& s) {
  const bool release = HoleMode() == 2;
  UndoBeginStep();
  UndoNoteChanged(s.host);
  EntHighlight(false, s.host, true, false);
  // A second copy goes to the deletion, so s.hole still has the outline needed for the release.
  TEntRec hole = s.hole;
  HoleDelete(s.host, hole);
  EntUpdate(s.host);
  if (release) {
    TEntRec e = s.hole;
    // The released outline takes the host's kind, pen and layer, and its hole links are set to nil
    // so that it starts without holes.
    e.kind = s.host.kind;
    SetNil(e.ply.firstHole);
    SetNil(e.ply.lastHole);
    TLineAttr pen;
    EntGetProps(s.host, pen);
    if (EntAdd(e, pen, s.host.layer)) {
      DrawEnt(e, 1, 0);
      UndoNoteAdded(e);
    } else {
      ReportAddFailed();
    }
    EntGet(s.host, s.host.own);
  }
  UndoEndStep(release ? kUndoRelease : kUndoDelete);
  DrawEnt(s.host, 1, 0);
  ShowHostArea(s.host);
  EntHighlight(true, s.host, true, false);
}

int16_t AskPoint(THoleState& s) {
  s.input = TPointArgRec{};
  CallGetPoint(0, s.input, s.result);
  return s.result;
}

int16_t SetUpState(THoleState& s, int32_t from) {
  switch (s.state) {
    case kPickHost:
      // Returning to this state drops the previous host together with its highlight.
      SelSetClear(kHostSet);
      AllHighlightsOff();
      ClearFunctionKeys();
      SetFunctionKeyMsg(19, 4377, true);
      SetExitKey();
      SetMenuTitleMsg(4385);
      RedrawFunctionKeys();
      PromptMsg(kMsgPickHoleHost);
      return AskPoint(s);
    case kSelect:
      // The hatch display is saved and switched off for the selection. Step restores it before
      // anything else; otherwise a second pass here would save the switched-off value.
      s.savedHatch = Dwg()->hatchDisplay;
      Dwg()->hatchDisplay = 0;
      ModeKeys(false);
      SetMenuTitleMsg(4385);
      s.select = TSelectMsgArgRec{};
      ScanInitDefault(s.scan);
      CallSelectEntities(5434, &s.scan, s.fence, s.result, s.select);
      s.select.option[0] = 1;
      return s.result;
    case kOther:
      if (!HasCommand(kCmdView)) {
        Unavailable(kCmdView);
        // returnState is one of the picking or selecting states, so the call to itself does not
        // come back here.
        s.state = s.returnState;
        return SetUpState(s, kOther);
      }
      CallCmd(kCmdView, s.result);
      return s.result;
    case kPickHole:
      ModeKeys(true);
      SetMenuTitleMsg(4385);
      PromptMsg(HoleMode() == 1 ? 5310 : 5311);
      return AskPoint(s);
    default:
      // The highlight goes before set 9 is cleared, because the host is found through that set.
      if (from == kSelect || from == kPickHole) HostHighlightOff();
      RestoreHatch(s);
      SelSetClear(kHostSet);
      AllHighlightsOff();
      s.state = kEnd;
      return kResultDone;
  }
}

void PickHost(THoleState& s) {
  s.point = s.input.point;
  ScanInitDefault(s.pickFilter);
  ScanSetKind(s.pickFilter, 1);
  ScanAddType(s.pickFilter, VXEntPly);
  ScanAddType(s.pickFilter, VXEntSlb);
  TEntRec host;
  if (!EntPick(host, s.point, s.pickFilter, false, false)) {
    // A miss leaves the state alone, so the same prompt comes again.
    SignalAlert(4);
    InfoMsg(kMsgNothingNear);
    return;
  }
  s.host = host;
  ShowHostArea(host);
  EntHighlight(true, host, true, false);
  SelSetClear(kHostSet);
  if (!SelSetAdd(kHostSet, host)) {
    ReportAddFailed();
    return;
  }
  s.state = HoleMode() == 0 ? kSelect : kPickHole;
}

void PickHole(THoleState& s) {
  s.point = s.input.point;
  if (!HostGetSelected(kHostSet, s.host)) {
    InfoMsg(kMsgHostLost);
    return;
  }
  const float radius = PickApertureLength(ScanPickAperture());
  if (!HolePickNearest(s.host, s.point, radius, s.hole)) {
    SignalAlert(4);
    InfoMsg(kMsgNothingNear);
    return;
  }
  DeleteOrRelease(s);
}

int16_t Step(THoleState& s) {
  // Remembered because the answer may change the state, and leaving the command depends on where
  // it came from.
  const int32_t from = s.state;
  switch (s.state) {
    case kPickHost:
      if (s.input.resultKind == 0) {
        PickHost(s);
      } else if (s.input.keyCode == kKeyOtherCmd) {
        s.returnState = kPickHost;
        s.state = kOther;
      } else if (s.input.keyCode == kKeyExit) {
        s.state = kEnd;
      }
      break;
    case kSelect:
      RestoreHatch(s);
      if (s.select.resultKind == 0) Cut(s);
      else KeyHandler(s, s.select.key);
      break;
    case kOther: s.state = s.returnState; break;
    case kPickHole:
      if (s.input.resultKind == 0) PickHole(s);
      else KeyHandler(s, s.input.keyCode);
      break;
    default: s.state = kPickHost; break;
  }
  return SetUpState(s, from);
}

}  // namespace

int16_t CmdHoles(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<THoleState> kFrame{
      [](THoleState& s, void*) -> int16_t {
        s = THoleState{};
        // Saved at the start as well, so that leaving before any selection restores the right
        // value.
        s.savedHatch = Dwg()->hatchDisplay;
        s.state = kPickHost;
        return SetUpState(s, kPickHost);
      },
      [](THoleState& s, void*) -> int16_t {
        return Step(s);
      },
      [](THoleState& s, void*) -> int16_t {
        if (s.state == kSelect || s.state == kPickHole) HostHighlightOff();
        // After a normal end the state is kEnd and SetUpState has already restored the display.
        if (s.state != kEnd) RestoreHatch(s);
        s.state = kEnd;
        return kResultDone;
      },
      [] { return Dwg() && CurDwgFile(); }, true};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

void RegisterHoleCommand() { RegisterCommand(kCmdHoles, OnHeap<CmdHoles>); }
