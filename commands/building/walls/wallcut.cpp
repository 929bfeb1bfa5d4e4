// The wall cut (1145): the cut line, the side that goes, then the walls to
// trim, each pick one undo step. The trim joins the wall as a tee to a thin
// wall laid along the cut line for the moment and deleted afterwards, so the
// end takes the line's direction.
#include "commands/building/walls/wallcut.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "shell/cmdframe.h"
#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/building/walls/wallkit.h"
#include "commands/building/walls/wallsettings.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layerops.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/database/viewhelp.h"
#include "kernel/database/walljunc.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "kernel/expansion/transform.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"

namespace {

// Parts within one unit beyond the wall's ends still belong to it.
constexpr float kPartTol = 1.0f;
// The width of the wall laid along the cut line.
constexpr float kCutWallWidth = 0.1f;
constexpr int kPartWalkLimit = 1 << 16;

bool IsCutLineKind(int16_t kind) { return kind == VXEntLin || kind == VXEntLn3 || kind == VXEntAuxLine; }

float AlongOf(const TWaCo& w, const TVec3& p) {
  TVec3 q;
  Wrld2WaCo(w, p, q);
  return q.y;
}

TVec3 AxisPointAt(const TWaCo& w, float along) {
  TVec3 p;
  WaCo2Wrld(w, TVec3{w.Axis, along, w.Base}, p);
  return p;
}

bool RangeWithin(const TWaCo& part, float lo, float hi) {
  return std::min(part.Back, part.Front) >= lo && std::max(part.Back, part.Front) <= hi;
}

std::vector<TEntRec> ReadParts(const TEntRec& wall) {
  std::vector<TEntRec> out;
  TEntRec p;
  TLglAddr a = wall.wall.firstChild;
  for (int g = 0; !IsNil(a) && g < kPartWalkLimit && EntGetAt(p, a, wall.file); ++g, a = p.next) out.push_back(p);
  return out;
}

// Takes a part off its wall as it is stored now (an earlier removal may have
// changed its neighbours' links).
void RemovePart(const TEntRec& part, TEntRec& wall) {
  TEntRec now;
  if (EntGetAt(now, part.own, wall.file)) WallPartRemove(now, wall);
}

// The junction of the junction's partner wall that joins back to the wall
// named by layer and CADID.
bool PartnerHalf(const TEntRec& junc, const char* name, int32_t id, TEntRec& partner, TEntRec& half) {
  if (!WallJuncGetWall(junc, partner)) return false;
  for (const TEntRec& p : ReadParts(partner))
    if (p.kind == VXEntWallJunc && p.junc.Index == id && std::memcmp(p.junc.LyrNm, name, 8) == 0) {
      half = p;
      return true;
    }
  return false;
}

// The wall along the cut line, with the height of the wall it cuts, on the
// current layer.
bool AddCutWall(const TEntRec& wall, const TEntRec& line, TEntRec& cut) {
  const TWaCo& w = wall.wall.Bound;
  EntInit(cut, VXEntWall);
  WaCoInit(cut.wall.Bound);
  WaCoSetLine(cut.wall.Bound, TVec3{line.lin.pt1.x, line.lin.pt1.y, w.Base},
              TVec3{line.lin.pt2.x, line.lin.pt2.y, w.Hite});
  const bool straight = WaCoGetErr() == 0;
  cut.wall.Bound.Width = kCutWallWidth;
  cut.wall.Bound.Base = w.Base;
  cut.wall.Bound.Hite = w.Hite;
  SetNil(cut.wall.firstChild);
  SetNil(cut.wall.lastChild);
  return straight && Dwg() && EntAdd(cut, Dwg()->pen, DwgCurLayer());
}

// Takes the junctions between the wall and the cut wall off both.
void DropCutJuncs(TEntRec& wall, TEntRec& cut) {
  char name[8];
  int32_t id = 0;
  if (!EntGetLayerCadid(wall, name, id)) return;
  for (const TEntRec& j : ReadParts(wall)) {
    TEntRec partner, half;
    if (j.kind != VXEntWallJunc || !PartnerHalf(j, name, id, partner, half) || !LglAddrEqual(partner.own, cut.own))
      continue;
    RemovePart(half, cut);
    RemovePart(j, wall);
  }
  EntUpdate(cut);
}

// The partner halves of the wall's junctions point at the wall again (all
// but those of the cut wall, which goes).
void RenewPartners(TEntRec& wall, const TEntRec& cut) {
  char name[8];
  int32_t id = 0;
  if (!EntGetLayerCadid(wall, name, id)) return;
  for (const TEntRec& j : ReadParts(wall)) {
    TEntRec partner, half;
    if (j.kind != VXEntWallJunc || !PartnerHalf(j, name, id, partner, half) || LglAddrEqual(partner.own, cut.own) ||
        LglAddrEqual(partner.own, wall.own))
      continue;
    UndoNoteChanged(half);
    if (WallJuncSetWall(half, wall)) EntRewrite(half);
  }
}

}  // namespace

void WallCutParts(TEntRec& wall, float from, float to, const TEntRec& former) {
  if (from > to) std::swap(from, to);
  const TWaCo& w = wall.wall.Bound;
  const float lo = std::min(w.Back, w.Front) - kPartTol, hi = std::max(w.Back, w.Front) + kPartTol;
  char name[8];
  int32_t id = 0;
  TEntRec owner = former;
  const bool named = EntGetLayerCadid(owner, name, id);
  for (const TEntRec& p : ReadParts(wall)) {
    if (p.kind == VXEntWallOpen) {
      if (!RangeWithin(p.wopen.Bound, lo, hi)) RemovePart(p, wall);
      continue;
    }
    if (p.kind != VXEntWallJunc) continue;
    TEntRec partner, half;
    const bool paired = named && PartnerHalf(p, name, id, partner, half) && !LglAddrEqual(partner.own, wall.own) &&
                        !LglAddrEqual(partner.own, former.own);
    if (RangeWithin(p.junc.Bound, lo, hi)) {
      if (paired) {
        UndoNoteChanged(half);
        if (WallJuncSetWall(half, wall)) EntRewrite(half);
      }
      continue;
    }
    RemovePart(p, wall);
    // The partner's half goes with it when the junction lay in the part cut
    // away; one in a part kept by another wall (the copy of a split) stays.
    const float mid = (p.junc.Bound.Back + p.junc.Bound.Front) / 2;
    if (!paired || mid < from - kPartTol || mid > to + kPartTol) continue;
    UndoNoteChanged(partner);
    DrawEnt(partner, 0, 0);
    RemovePart(half, partner);
    EntUpdate(partner);
    DrawEnt(partner, 1, 0);
  }
}

void WallCutRange(TEntRec& wall, float from, float to) {
  if (from > to) std::swap(from, to);
  TWaCo& w = wall.wall.Bound;
  if (to >= w.Front) {
    w.Front = from;
  } else if (from > w.Back) {
    // The middle goes: a copy keeps the back part, the wall the front part.
    EntUpdate(wall);
    TEntRec copy;
    if (EntCopy(wall, copy, 0)) {
      copy.index = 0;
      EntAssignCadid(copy);
      UndoNoteAdded(copy);
      w.Back = to;
      WallCutParts(wall, from, to, wall);
      EntUpdate(wall);
      copy.wall.Bound.Front = from;
      WallCutParts(copy, from, to, wall);
      EntUpdate(copy);
      DrawEnt(copy, 1, 0);
      return;
    }
    // Without room for the copy the back part goes too.
    w.Back = to;
  } else {
    w.Back = to;
  }
  WallCutParts(wall, from, to, wall);
  EntUpdate(wall);
}

bool WallCutOne(TEntRec& wall, const TEntRec& line, const TVec3& side, const TVec3& pick) {
  (void)side;  // the caller has checked that the pick lies on the other side
  if (wall.kind != VXEntWall || !IsCutLineKind(line.kind)) return false;
  UndoNoteChanged(wall);
  TEntRec cut;
  if (!AddCutWall(wall, line, cut)) return false;
  DrawEnt(wall, 0, 0);
  const TWaCo before = wall.wall.Bound;
  const float lo = std::min(before.Back, before.Front), hi = std::max(before.Back, before.Front);
  // Where the axis meets the cut line, and whether the wall reaches it.
  WaCoClearErr();
  TVec3 x;
  WaCoIntrsPoint(before, cut.wall.Bound, x, WaCoIntrSign(before, cut.wall.Bound, pick));
  const bool meets = WaCoGetErr() == 0;
  const float c = meets ? AlongOf(before, x) : 0;
  const float at = AlongOf(before, pick);
  const bool crossed = meets && c >= lo && c <= hi;
  // The end towards the line from the pick is the one the tee moves; the
  // tee moves the end nearest the point it is given. The older rule kept the
  // side by whether the pick lay before the wall's Back; that kept the wrong
  // piece when the line crosses the wall, so the pick against the crossing
  // alone decides.
  const bool front = !meets || c >= at;
  const wallkit::TJuncSnapshot snapshot = wallkit::JuncSnapshot(wall, wall);
  const bool joined = WallJoinTee(wall, cut, AxisPointAt(before, front ? hi : lo), false, true);
  if (joined) {
    EntUpdate(wall);
    EntUpdate(cut);
    if (crossed) {
      // The part beyond the line goes with its openings and junctions; the
      // new end is joined again.
      // The range runs to the end the tee left (a slanting face may carry
      // it past the old end), so that it is cut at that end, never split.
      DropCutJuncs(wall, cut);
      if (front) WallCutRange(wall, c, std::max(hi, wall.wall.Bound.Front));
      else WallCutRange(wall, std::min(lo, wall.wall.Bound.Back), c);
      const TWaCo& now = wall.wall.Bound;
      if (WallJoinTee(wall, cut, AxisPointAt(now, front ? now.Front : now.Back), false, true)) {
        EntUpdate(wall);
        EntUpdate(cut);
      }
    }
    RenewPartners(wall, cut);
    wallkit::JuncColourNew(snapshot, wall, wall);
    EntGet(wall, wall.own);
    wallkit::WallDimsFollow(wall);
  }
  DrawEnt(wall, 1, 0);
  TEntRec gone;
  if (EntGet(gone, cut.own)) EntDelete(gone);
  return joined;
}

// ---- 1145 -----------------------------------------------------------------------------------

namespace {

constexpr int16_t kMenuWallCut = 397, kUndoWallCut = 3644;
constexpr int16_t kPromptFirst = 937, kPromptSecond = 938, kPromptSide = 940, kPromptLine = 941,
                  kPromptWalls = 4960;
constexpr int16_t kMsgNotLine = 942, kMsgOnCutSide = 4963;
constexpr int16_t kKeyPickLine = 3296, kKeyJuncColour = 4958, kKeyLayerSearch = 3262, kKeyNewLine = 3404;
constexpr int16_t kSetPieces = 14, kSetPicked = 15;

enum : int16_t {
  kStEnd = 0,
  kStFirst = 1,
  kStSecond = 2,
  kStPickLine = 3,
  kStSide = 4,
  kStWalls = 5,
  kStEscape = 6,  // a key of the line pick handed to the global escape
};

struct TWallCutState {
  int16_t state, returnState;
  uint8_t noWallYet;  // no wall picked since the command started
  TEntRec line;       // the cut line
  uint8_t picked;     // the line is an entity of the drawing
  uint8_t shown;      // the line is drawn highlighted
  TVec3 side, first, second;
  int32_t count;  // walls cut
  TPointArgRec input;
  TEscapeArgRec escape;
};

// Draws the cut line highlighted (exclusive-or: a second call takes it off).
void LineToggle(TWallCutState& s) {
  TEntRec b = s.line;
  if (s.picked) EntGet(b, s.line.own);
  const TLineAttr pen{8, 3, 1, 0, ScreenToDwgLen(16), 0};
  EntPenSet(b, pen);
  DrawEnt(b, -1, 0);
}

void LineShow(TWallCutState& s) {
  if (!s.shown) LineToggle(s);
  s.shown = 1;
}

void LineHide(TWallCutState& s) {
  if (s.shown) LineToggle(s);
  s.shown = 0;
}

void CutAt(TWallCutState& s, const TVec3& p) {
  UndoBeginStep();
  if (Dwg() && !IsNil(Dwg()->scratchLayer)) LyrClearEntities(Dwg()->scratchLayer);
  SelSetClear(kSetPieces);
  SelSetClear(kSetPicked);
  if (s.picked) {
    TEntRec again;
    if (!EntGet(again, s.line.own) || !IsCutLineKind(again.kind)) {
      // The picked line is gone: a new one is asked for.
      UndoEndStep(kUndoWallCut);
      LineHide(s);
      s.state = kStFirst;
      return;
    }
    s.line = again;
  }
  TEntScan scan;
  ScanInit(scan);
  ScanAddType(scan, VXEntWall);
  TEntRec wall;
  if (EntPick(wall, p, scan, true, false)) {
    SelSetAdd(kSetPicked, wall);
    s.noWallYet = 0;
    if (SameSide2D(s.line.lin.pt1, s.line.lin.pt2, p, s.side) == 1) {
      InfoMsg(kMsgOnCutSide);
    } else {
      if (WallCutOne(wall, s.line, s.side, p)) ++s.count;
      ShowCountMsg(s.count);
    }
  }
  UndoEndStep(kUndoWallCut);
}

// Handles the answer of the input that ran.
void Step(TWallCutState& s) {
  const bool point = s.input.resultKind == 0;
  const int16_t key = s.input.keyCode;
  switch (s.state) {
    case kStFirst:
      if (point) {
        s.first = s.input.point;
        s.state = kStSecond;
      } else if (key == wallkit::kF1) {
        s.state = kStPickLine;
      } else if (key == wallkit::kS1) {
        JuncWallColour() = !JuncWallColour();
      } else if (key == wallkit::kExit) {
        if (s.noWallYet) {
          s.state = kStEnd;
        } else {
          LineShow(s);
          s.state = kStWalls;
        }
      }
      return;
    case kStSecond:
      if (point) {
        s.second = s.input.point;
        EntInit(s.line, VXEntLin);
        s.line.lin.pt1 = TVec3{s.first.x, s.first.y, 0};
        s.line.lin.pt2 = TVec3{s.second.x, s.second.y, 0};
        s.picked = 0;
        LineShow(s);
        s.state = kStSide;
      } else if (key == wallkit::kExit) {
        s.state = kStFirst;
      }
      return;
    case kStPickLine:
      if (point) {
        TEntScan scan;
        ScanInitDefault(scan);
        ScanUsableLayersOnly(scan);
        TEntRec e;
        if (EntPick(e, s.input.point, scan, true, false)) {
          if (IsCutLineKind(e.kind)) {
            s.line = e;
            s.picked = 1;
            LineShow(s);
            s.state = kStSide;
          } else {
            InfoMsg(kMsgNotLine);
          }
        }
      } else if (key == wallkit::kF6) {
        TrimFlipLayerSearch();
      } else if (key == wallkit::kExit) {
        s.state = kStFirst;
      } else {
        s.returnState = s.state;
        s.escape.key = key;
        s.state = kStEscape;
      }
      return;
    case kStSide:
      if (point) {
        s.side = s.input.point;
        s.state = kStWalls;
      } else if (key == wallkit::kExit) {
        LineHide(s);
        s.state = kStFirst;
      }
      return;
    case kStWalls:
      if (point) {
        CutAt(s, s.input.point);
      } else if (key == wallkit::kF8) {
        LineHide(s);
        s.state = kStFirst;
      } else if (key == wallkit::kExit) {
        LineHide(s);
        s.state = kStEnd;
      } else if (IsViewChangeCode(key)) {
        // The view was drawn anew without the line.
        LineToggle(s);
        s.shown = 1;
      }
      return;
    case kStEscape: s.state = s.returnState; return;
    default: s.state = kStEnd; return;
  }
}

int16_t Show(TWallCutState& s) {
  int16_t result = kResultDone;
  if (s.state == kStEnd) {
    LineHide(s);
    return kResultDone;
  }
  if (s.state == kStEscape) {
    CallGlobalEscape(s.escape.key, s.escape, result);
    return result;
  }
  ShowMenuName(kMenuWallCut);
  ClearFunctionKeys();
  int16_t prompt = kPromptFirst;
  switch (s.state) {
    case kStFirst:
      SetFunctionKeyMsg(1, kKeyPickLine, true);
      SetToggleKeyMsg(11, kKeyJuncColour, JuncWallColour(), true);
      break;
    case kStSecond: prompt = kPromptSecond; break;
    case kStPickLine:
      SetToggleKeyMsg(6, kKeyLayerSearch, ScanLayerSearchOn(), true);
      prompt = kPromptLine;
      break;
    case kStSide: prompt = kPromptSide; break;
    default:
      SetFunctionKeyMsg(8, kKeyNewLine, true);
      prompt = kPromptWalls;
      break;
  }
  SetExitKey();
  RedrawFunctionKeys();
  PromptMsg(prompt);
  s.input = TPointArgRec{};
  CallGetPoint(0, s.input, result);
  return result;
}

}  // namespace

int16_t CmdWallCut(uint8_t mode, void* state, void* arg) {
  // The cut line is hidden on leaving also without a drawing: no Ready.
  static constexpr TCmdPrompts<TWallCutState> kPrompts{
      [](TWallCutState& s, void*) -> int16_t {
        if (!Dwg()) return kResultDone;
        s.state = kStFirst;
        s.noWallYet = 1;
        return Show(s);
      },
      [](TWallCutState& s) -> int16_t {
        if (!Dwg()) return kResultDone;
        Step(s);
        return Show(s);
      },
      LineHide};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

void RegisterWallCutCommand() { RegisterCommand(kCmdWallCut, OnHeap<CmdWallCut>); }
