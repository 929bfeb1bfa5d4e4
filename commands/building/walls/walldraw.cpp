// Command 1105: walls drawn in chains into the construction layer of the
// current zone, straight, through three points, around a centre or
// tangentially on from the previous wall, each joined to the one before.
#include <cmath>
#include <cstring>
#include <numbers>

#include "shell/dispatch.h"
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/building/walls/wallchain.h"
#include "commands/building/walls/wallcmds.h"
#include "commands/building/walls/wallkit.h"
#include "commands/building/walls/wallsettings.h"
#include "commands/draw2d/dlines/dblinkswitch.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walljoin.h"
#include "libs/vxformat/settings.h"

namespace {

using namespace wallkit;

constexpr int16_t kTitle = 2904, kUndoLabel = 2904, kUndoDelete = 3279;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kSamePoint = 1e-2f;  // a closing point on the chain's first point, in drawing units

enum : int32_t {
  kStEnd = 0, kStFirst = 1, kStNext = 2, kStArcEnd = 3, kStArcPoint = 4, kStCentre = 5,
  kStCentreEnd = 6, kStWidth = 7, kStOffset = 8, kStEscape = 9, kStZone = 10, kStTangent = 11,
  kStEditMenu = 12, kStDatabank = 13,
};

struct TWallDrawState {
  int32_t state;
  char menuName[8];            // the tools bar's menu name on entry
  uint8_t dbLinkMode;          // the database-link mode on entry
  ShortStr<8> dbLinkName;      // the current database link on entry
  uint8_t zakPermit;           // the ZAK permission on entry
  TVec3 current;               // the last point given
  TVec3 chain;                 // where the next wall begins
  ShortStr<8> zoneCache;
  TWallChainRing ring;
  TWallChainEntry firstWall;   // the chain's first wall, with the point where the chain began
  int16_t escKey;
  int32_t returnState;
  TVec3 second, third;         // the arcs' further points
  uint8_t ccw;                 // the centre arc runs counter-clockwise
  float offset;                // the typed axis offset
  float width;                 // the width being typed
  TPointArgRec point;
  TZoneArgRec zone;
  TGetLengthKeysArgs length;
  TEscapeArgRec escape;
};

// ---- Zones ----------------------------------------------------------------------------

// The construction layer of the current layer's zone becomes current (once
// per zone unless forced); false when there is none.
bool WallZoneCheck(TWallDrawState& s, bool force) {
  ShortStr<63> zone, group;
  const bool has = CurLyrZoneParts(zone.b, group.b);
  if (has && !force && zone.view().substr(0, 8) == s.zoneCache.view()) return !zone.empty();
  s.zoneCache = has ? zone.view().substr(0, 8) : std::string_view();
  if (!has || zone.empty()) return false;
  if (!ZoneLyrSetCurrentCON(zone.b)) return false;
  ShowWorkspace();
  // A zone without height gives walls that can be joined to none: the user
  // is told where its heights are set.
  const float base = DwgGetF32(kS1BaseHeight), hite = DwgGetF32(kS1TopHeight);
  if (!WallHeightUsable(base, hite)) ReportZoneWithoutHeight(zone.view().substr(0, 8), base, hite);
  return true;
}

// ---- Building the wall systems -----------------------------------------------------------

TWaCo FreshWaCo() { return WallFreshWaCo(); }

// The arc from the start angle to the end angle (below it: clockwise).
TWaCo ArcWaCo(const TVec3& centre, float radius, float start, float end) {
  TWaCo w = FreshWaCo();
  const float base = w.Base, hite = w.Hite;
  WaCoSetArc(w, centre, radius, start, end);
  w.Base = base, w.Hite = hite;
  return w;
}

TWaCo StraightWaCo(const TVec3& a, const TVec3& b) { return WallStraightWaCo(a, b); }

float AngleTo(const TVec3& c, const TVec3& p) { return AngleOfXY(p.x - c.x, p.y - c.y); }

// ---- Storing ------------------------------------------------------------------------------

// A wall that ends on the point where the chain began, with the chain's
// first wall found there, closes the ring (first: that wall). The corner
// stays open until the chain is ended (Shift+F10 joins the chain's last end
// there, as at any chain's end, in a step of its own). The first wall is
// drawn again with the closing wall, whole, so that the window shows the
// open corner as the drawing holds it: each wall's end across it.
// The end is the picked end of the wall (its axis before the offset).
bool ClosesRing(const TWallDrawState& s, TEntRec& e, const TVec3& end, TEntRec& first) {
  TEntRec found;
  if (!WallChainEntryGetWall(s.firstWall, first)) return false;
  const TVec3& at = s.firstWall.start;
  if (std::fabs(end.x - at.x) > kSamePoint || std::fabs(end.y - at.y) > kSamePoint) return false;
  return WallFoundAtEnd(e, kWallEndFront, found) && LglAddrEqual(found.own, first.own);
}

bool StoreInStep(TWallDrawState& s, TWaCo w, const TVec3& start) {
  TEntRec prev;
  const bool hasPrev = WallChainRingGetWall(s.ring, prev);
  TVec3 joint{};
  if (hasPrev) WallEndPoint(prev.wall.Bound, kWallEndFront, joint);
  if (!(w.Front - w.Back > 1.0f)) return false;
  if (hasPrev) {
    TVec3 dNew, dPrev;
    WaCoDirection(w, joint, dNew);
    WaCoDirection(prev.wall.Bound, joint, dPrev);
    if (std::fabs(dNew.x * dPrev.x + dNew.y * dPrev.y + 1.0f) < 1e-4f) {
      InfoMsg(kMsgWallBacktracks);
      return false;
    }
  }
  if (!WallZoneCheck(s, false)) {
    InfoMsg(kMsgZoneNoLayer);
    return false;
  }
  const TWallSettings set = WallSettingsGet();
  TVec3 end;
  WallEndPoint(w, kWallEndFront, end);
  TEntRec e;
  if (!WallAddNew(w, e)) {
    WallChainRingInit(s.ring);
    return false;
  }
  if (hasPrev && EntGet(prev, prev.own)) {
    UndoNoteChanged(prev);
    UndoNoteChanged(e);
    DrawEnt(prev, 0, 0);
    const TJuncSnapshot before = JuncSnapshot(prev, e);
    if (WallJoinCorner(prev, e, joint, true)) {
      JuncColourNew(before, prev, e);
      EntUpdate(prev);
      EntUpdate(e);
      WallDimsFollow(prev);
    } else if (!WallsShareHeight(prev.wall.Bound, e.wall.Bound)) {
      // Where heights are the cause, the user reads them and where they are
      // set instead of the bare "cannot be joined".
      ReportNoSharedHeight(prev.wall.Bound, e.wall.Bound);
    } else {
      InfoMsg(kMsgWallsCannotJoin);
    }
    DrawEnt(prev, 1, 0);
  } else if (set.autoJoin == 1) {
    JoinFreeEnd(e, kWallEndBack);
  }
  TEntRec first;
  const bool closes = hasPrev && ClosesRing(s, e, end, first);
  WallChainRingPush(s.ring, e, start);
  if (!hasPrev) s.firstWall = s.ring.entry[s.ring.index];
  EntUpdate(e);
  if (closes) {
    // The rubber band off first: drawn over, its removal would cut the
    // walls' lines where it lay.
    DragClear();
    DrawEnt(first, 1, 0);
  }
  DrawEnt(e, 1, 0);
  return true;
}

bool WallStoreNew(TWallDrawState& s, const TWaCo& w) {
  UndoBeginStep();
  const bool stored = StoreInStep(s, w, s.chain);
  UndoEndStep(kUndoLabel);
  return stored;
}

// ---- The kinds of wall -----------------------------------------------------------------------

void StraightWall(TWallDrawState& s, const TVec3& p) {
  if (WallStoreNew(s, StraightWaCo(s.chain, p))) s.chain = p;
}

// False when the three points give no circle.
bool ThreePointWall(TWallDrawState& s, const TVec3& c) {
  const TVec3 a = s.chain, b = s.second;
  float radius = 0;
  TVec3 centre;
  if (!CircleFrom3Points(a, b, c, radius, centre)) {
    InfoMsg(kMsgArcImpossible);
    return false;
  }
  float start = AngleTo(centre, a), end = AngleTo(centre, b);
  FixAngs(start, end);
  if (CrossZ(a, b, c) > 0) end -= kTwoPi;
  s.current = b;
  if (WallStoreNew(s, ArcWaCo(centre, radius, start, end))) s.chain = b;
  return true;
}

// False when the end point lies on the centre.
bool CentreWall(TWallDrawState& s, const TVec3& p) {
  const TVec3 a = s.chain, m = s.second;
  if (p.x == m.x && p.y == m.y) {
    InfoMsg(kMsgEndPointAtCentre);
    return false;
  }
  const float radius = std::hypot(a.x - m.x, a.y - m.y);
  float start = AngleTo(m, a), end = AngleTo(m, p);
  FixAngs(start, end);
  if (!s.ccw) end -= kTwoPi;
  if (WallStoreNew(s, ArcWaCo(m, radius, start, end))) {
    const float d = std::hypot(p.x - m.x, p.y - m.y);
    s.current = TVec3{m.x + (p.x - m.x) * radius / d, m.y + (p.y - m.y) * radius / d, p.z};
    s.chain = s.current;
  }
  return true;
}

// The tangent of the previous wall at the chain point; false without one.
bool PrevDirection(const TWallDrawState& s, TVec3& d) {
  TEntRec prev;
  if (!WallChainRingGetWall(s.ring, prev)) return false;
  WaCoDirection(prev.wall.Bound, s.chain, d);
  return true;
}

void TangentWall(TWallDrawState& s, const TVec3& p) {
  const TVec3 a = s.chain;
  TVec3 d;
  const bool hasPrev = PrevDirection(s, d);
  const TVec3 side{-d.y, d.x, 0};
  const float b = (p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y);
  const float c = (p.x - a.x) * side.x + (p.y - a.y) * side.y;
  TWaCo w;
  if (hasPrev && std::fabs(c) > 1e-6f) {
    const float k = b / (2 * c);
    const TVec3 centre{a.x + side.x * k, a.y + side.y * k, 0};
    float start = AngleTo(centre, a), end = AngleTo(centre, p);
    FixAngs(start, end);
    if (c <= 0) end -= kTwoPi;
    w = ArcWaCo(centre, std::fabs(k), start, end);
  } else {
    w = StraightWaCo(a, p);
  }
  if (WallStoreNew(s, w)) s.chain = p;
}

// ---- End of a chain and the back-step -----------------------------------------------------

void EndChain(TWallDrawState& s) {
  TEntRec last;
  // Only where a wall is found: an end without one would leave an undo
  // step that changes nothing.
  // A ring closed on its first wall is joined there now, like any chain's
  // last end: one undo step of its own.
  if (WallSettingsGet().autoJoin == 1 && WallChainRingGetWall(s.ring, last) &&
      WallFoundAtEnd(last, kWallEndFront)) {
    UndoBeginStep();
    JoinFreeEnd(last, kWallEndFront);
    UndoEndStep(kUndoLabel);
  }
  WallZoneCheck(s, true);
}

void SetInputPoints(const TVec3& p) {
  KernelGlobals->RefPoint = p;
  KernelGlobals->RefPointValid = 1;
}

// The end of a wall whose partner was taken away is carried back to the
// point p of its axis, where it lay before the join (inside the open undo
// step).
void GiveEndBack(TEntRec& w, int16_t end, const TVec3& p) {
  TVec3 q;
  Wrld2WaCo(w.wall.Bound, p, q);
  if (!(q.y > w.wall.Bound.Back && q.y < w.wall.Bound.Front)) return;
  DrawEnt(w, 0, 0);
  UndoNoteChanged(w);
  (end == kWallEndFront ? w.wall.Bound.Front : w.wall.Bound.Back) = q.y;
  EntUpdateEx(w, 0);
  WallDimsFollow(w);
  DrawEnt(w, 1, 0);
}

void WallBackStep(TWallDrawState& s) {
  TEntRec wall;
  if (!WallChainRingGetWall(s.ring, wall)) {
    WallChainRingInit(s.ring);
    EntDeleteLastOnLayer();
    return;
  }
  TVec3 start;
  if (!WallChainRingGetPoint(s.ring, start)) WallEndPoint(wall.wall.Bound, kWallEndBack, start);
  s.chain = s.current = start;
  SetInputPoints(start);
  WallChainRingPop(s.ring);
  // The wall's delete and the neighbour's end given back are one step
  // (3279): one Zpět puts the wall back and the neighbour's end at its
  // corner again. The written steps delete the wall as a step of its own
  // and write the neighbour in a second one: one Zpět then took only the
  // neighbour's end back past its corner, with the wall still gone.
  UndoBeginStepClean();
  EntDeleteNoted(wall);
  TEntRec prev;
  if (WallChainRingGetWall(s.ring, prev)) GiveEndBack(prev, kWallEndFront, s.chain);
  UndoEndStep(kUndoDelete);
}

// ---- Options -------------------------------------------------------------------------------

bool Near(float v, float target) { return std::fabs(v - target) <= 1e-6f; }

void OptionMenu(const TWallDrawState& s) {
  TWallSettings set = WallSettingsGet();
  const float f = set.axisFactor;
  set.axisCentred = Near(f, 0) ? 1 : 0;
  WallSettingsPut(set);
  const bool other = !Near(f, 0) && !Near(f, 0.5f) && !Near(f, -0.5f);
  SetFunctionKeyMsg(5, 3194, true);
  SetToggleKeyMsg(6, 3195, Near(f, 0), true);
  SetToggleKeyMsg(7, 3196, Near(f, 0.5f), true);
  SetToggleKeyMsg(8, 3197, Near(f, -0.5f), true);
  SetToggleKeyMsg(9, 3198, other, true);
  SetToggleKeyMsg(10, 3199, set.autoJoin == 1, true);
  SetToggleKeyMsg(11, 4958, JuncWallColour(), true);
  SetFunctionKeyMsg(12, 3104, true);
  // The databank key only where the databank is in this build.
  if (DbLinkAuto() && CommandBuilt(592)) SetFunctionKeyMsg(17, 6064, true);
  if (!WallChainRingIsEmpty(s.ring)) SetFunctionKeyMsg(19, 3200, true);
}

void SetFactor(float f, int16_t info) {
  TWallSettings set = WallSettingsGet();
  set.axisFactor = f;
  WallSettingsPut(set);
  if (info) InfoMsg(info);
}

void ToggleAutoJoin() {
  TWallSettings set = WallSettingsGet();
  set.autoJoin = set.autoJoin == 1 ? 0 : 1;
  WallSettingsPut(set);
  InfoMsg(set.autoJoin == 1 ? 3206 : 3207);
}

void WallSwitchOn() {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  d->doubleLineMode = 1;
  if (ISwitchBarPort* b = DbSwitchBarPort()) b->SetWall(true);
}

// The option keys of states 1, 2, 3 and 5 and the keys no state takes.
void WallDrawOptionKey(TWallDrawState& s, int16_t key) {
  s.returnState = s.state;
  s.escKey = key;
  switch (key) {
    case kF5: s.state = kStWidth; return;
    case kF6: SetFactor(0, 2727); return;
    case kF7: SetFactor(0.5f, 2728); return;
    case kF8: SetFactor(-0.5f, 2729); return;
    case kF9:
      s.offset = Dwg()->WallWidth * WallSettingsGet().axisFactor;
      s.state = kStOffset;
      return;
    case kF10:
    case 524: ToggleAutoJoin(); return;
    case kS1: JuncWallColour() = !JuncWallColour(); return;
    case kS2: s.state = kStZone; return;
    case kS7:
      if (DbLinkAuto() && CommandBuilt(592)) {
        ShortStr<8> old;
        DbLinkSwitchTo6065(old);
        s.state = kStDatabank;
        return;
      }
      break;
    case kS9:
    case 520: WallBackStep(s); return;
    case 528:
      WallSwitchOn();
      s.state = kStWidth;
      return;
    default: break;
  }
  s.state = kStEscape;
}

// ---- Previews ------------------------------------------------------------------------------

void Preview(TWallDrawState& s) {
  DragClear();
  const int16_t colour = Dwg()->pen.color;
  const float w = Dwg()->WallWidth, f = WallSettingsGet().axisFactor;
  switch (s.state) {
    case kStNext: DragRotatedRect(s.chain, (0.5f - f) * w, (0.5f + f) * w, 0, 0, false, colour); break;
    case kStArcEnd:
    case kStCentre:
      DragState().DragBase = s.chain;
      DragState().DragRubberLine = 1;
      break;
    case kStArcPoint: DragArc3PInit(s.chain, s.second); break;
    case kStCentreEnd: DragArcCentreInit(s.second, s.chain, s.ccw != 0); break;
    case kStTangent: {
      TVec3 d{1, 0, 0};
      if (PrevDirection(s, d)) DragTangentArcInit(s.chain, AngleOfXY(d.x, d.y) + kTwoPi / 4);
      else DragRotatedRect(s.chain, (0.5f - f) * w, (0.5f + f) * w, 0, 0, false, colour);
      break;
    }
    default: break;
  }
}

// ---- Asking ------------------------------------------------------------------------------

int16_t AskPoint(TWallDrawState& s, int16_t prompt) {
  switch (s.state) {
    case kStNext:
    case kStArcEnd:
    case kStCentre:
    case kStTangent: SetInputPoints(s.chain); break;
    case kStArcPoint: SetInputPoints(s.chain); break;
    case kStCentreEnd: SetInputPoints(s.second); break;
    default: break;
  }
  Preview(s);
  SetExitKey();
  PromptMsg(prompt);
  s.point = TPointArgRec{};
  int16_t result = kResultDone;
  CallGetPoint(0, s.point, result);
  return result;
}

int16_t Ask(TWallDrawState& s) {
  int16_t result = kResultDone;
  if (s.state != kStArcPoint) {
    ClearFunctionKeys();
    SetMenuTitleMsg(kTitle);
  }
  switch (s.state) {
    case kStFirst:
      OptionMenu(s);
      SetFunctionKeyMsg(18, 6046, true);
      return AskPoint(s, 3107);
    case kStNext:
      SetFunctionKeyMsg(1, 3201, true);
      SetFunctionKeyMsg(2, 3202, true);
      if (!WallChainRingIsEmpty(s.ring)) SetFunctionKeyMsg(3, 3203, true);
      OptionMenu(s);
      return AskPoint(s, 2818);
    case kStArcEnd: OptionMenu(s); return AskPoint(s, 458);
    case kStArcPoint: return AskPoint(s, 459);
    case kStCentre: OptionMenu(s); return AskPoint(s, 454);
    case kStCentreEnd: SetToggleKeyMsg(1, 3204, s.ccw == 0, true); return AskPoint(s, 456);
    case kStTangent: return AskPoint(s, 734);
    case kStWidth:
      DragClear();
      s.width = Dwg()->WallWidth;
      s.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(521, &s.width, 1, s.length, result);
      return result;
    case kStOffset:
      DragClear();
      s.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(2726, &s.offset, 0, s.length, result);
      return result;
    case kStEscape:
      DragClear();
      s.escape = TEscapeArgRec{};
      CallGlobalEscape(s.escKey, s.escape, result);
      return result;
    case kStZone:
      DragClear();
      SetExitKey();
      PromptMsg(kMsgChooseZone);
      s.zone = TZoneArgRec{};
      // The zone command clears its record: the new-zone key and the group
      // are set after it, so that a further storey can be made here too.
      CallZoneCmd(s.zone, result);
      s.zone.flag = 1;
      ZoneGroupCON(s.zone.group.b);
      return result;
    case kStEditMenu: DragClear(); CallCmd1111(result); return result;
    case kStDatabank: DragClear(); CallCmd592(result); return result;
    default: return kResultDone;
  }
}

// ---- Answers -------------------------------------------------------------------------------

bool GotPoint(const TWallDrawState& s) { return s.point.resultKind == 0; }

// The answer of the sub-command that ran in the current state.
void Answer(TWallDrawState& s) {
  const int16_t key = s.point.keyCode;
  const TVec3 p = s.point.point;
  switch (s.state) {
    case kStFirst:
      if (GotPoint(s)) {
        s.chain = s.current = p;
        WallChainRingInit(s.ring);
        s.firstWall = TWallChainEntry{};
        WallZoneCheck(s, false);
        s.state = kStNext;
      } else if (key == kExit) {
        s.state = kStEnd;
      } else if (key == kS8) {
        s.state = kStEditMenu;
      } else {
        WallDrawOptionKey(s, key);
      }
      return;
    case kStNext:
      if (GotPoint(s)) {
        s.current = p;
        StraightWall(s, p);
      } else if (key == kF1) {
        s.state = kStCentre;
      } else if (key == kF2) {
        s.state = kStArcEnd;
      } else if (key == kF3) {
        s.state = kStTangent;
      } else if (key == kExit) {
        EndChain(s);
        s.state = kStFirst;
      } else {
        WallDrawOptionKey(s, key);
      }
      return;
    case kStArcEnd:
      if (GotPoint(s)) {
        s.second = p;
        s.state = kStArcPoint;
      } else if (key == kExit) {
        s.state = kStNext;
      } else {
        WallDrawOptionKey(s, key);
      }
      return;
    case kStArcPoint:
      if (GotPoint(s)) {
        s.third = p;
        ThreePointWall(s, p);
        s.state = kStArcEnd;
      } else {
        s.state = key == kExit ? kStArcEnd : kStEnd;
      }
      return;
    case kStCentre:
      if (GotPoint(s)) {
        s.second = p;
        s.state = kStCentreEnd;
      } else if (key == kExit || key == kF1) {
        s.state = kStNext;
      } else {
        WallDrawOptionKey(s, key);
      }
      return;
    case kStCentreEnd:
      if (GotPoint(s)) {
        if (CentreWall(s, p)) s.state = kStCentre;
      } else if (key == kF1) {
        s.ccw = s.ccw ? 0 : 1;
      } else {
        s.state = key == kExit ? kStCentre : kStEnd;
      }
      return;
    case kStTangent:
      if (GotPoint(s)) {
        s.current = p;
        TangentWall(s, p);
      } else if (key == kExit) {
        s.state = kStNext;
      } else {
        WallDrawOptionKey(s, key);
      }
      return;
    case kStWidth:
      if (s.length.endKey != kExit) Dwg()->WallWidth = std::fabs(s.width);
      s.state = s.returnState;
      return;
    case kStOffset: {
      const float w = Dwg()->WallWidth;
      if (s.length.endKey != kExit) SetFactor(w > 1e-6f ? s.offset / w : 0, 0);
      s.state = s.returnState;
      return;
    }
    case kStEscape:
      WallWidthFromDbLink();
      s.state = s.returnState;
      return;
    case kStZone:
      if (s.zone.answer != 0) {
        s.state = kStEnd;
        return;
      }
      if (!ZoneLyrSetCurrentCON(s.zone.zone.b)) return;  // asked again
      ZoneLyrsShowOnlyCurrent(true);
      {
        Str255 con;
        ZoneGroupCON(con.b);
        ZoneLyrSetCurrent(con.b);
      }
      s.zoneCache = s.zone.zone.view().substr(0, 8);
      ShowWorkspace();
      s.state = s.returnState;
      return;
    case kStEditMenu: s.state = kStFirst; return;
    case kStDatabank: {
      ShortStr<8> old;
      DbLinkSwitchTo5857(old);
      s.state = s.returnState;
      return;
    }
    default: s.state = kStEnd; return;
  }
}

void Enter(TWallDrawState& s, const TWallStartArgRec* arg) {
  GetToolName(s.menuName);
  s.ccw = 1;
  s.chain = s.current = arg ? arg->point : TVec3{0, 0, 0};
  WallChainRingInit(s.ring);
  s.zakPermit = RootIdleTake();
  s.dbLinkMode = DbLinkAutoForceOn();
  DbLinkSwitchTo5857(s.dbLinkName);
  WallWidthCurrent();
  s.state = arg && arg->flag ? kStNext : kStFirst;
  TOpenDrawing* d = Dwg();
  if (d->doubleLineMode == 0) WallSwitchOn();
  s.zoneCache = std::string_view();
  if (!WallZoneCheck(s, true)) {
    s.returnState = kStFirst;
    s.state = kStZone;
  }
}

void Leave(TWallDrawState& s) {
  DragClear();
  Str255 name(std::string_view(s.menuName, 8));
  ShowMenuNameText(name);
  RootIdleSet(s.zakPermit);
  DbLinkAutoRestore(s.dbLinkMode);
  DbLinkSelectName(s.dbLinkName);
}

static_assert(sizeof(TWallDrawState) < 30000);

}  // namespace

namespace {

int16_t EnterWallDraw(TWallDrawState& s, void* arg) {
  if (!CurDwgFile() || !Dwg()) return kResultDone;
  Enter(s, static_cast<const TWallStartArgRec*>(arg));
  return Ask(s);
}

int16_t StepWallDraw(TWallDrawState& s) {
  Answer(s);
  if (s.state == kStEnd) {
    Leave(s);
    return kResultDone;
  }
  return Ask(s);
}

constexpr TCmdPrompts<TWallDrawState> kWallDraw{EnterWallDraw, StepWallDraw, Leave};

}  // namespace

int16_t CmdWallDraw(uint8_t mode, void* state, void* arg) { return RunCmdPrompts(kWallDraw, mode, state, arg); }
