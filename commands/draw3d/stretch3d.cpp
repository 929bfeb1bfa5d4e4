// The 3D stretch (1045): a displacement from two picks (or a vertical, a
// z-only or the last one), then for every pick box or window the points of
// the entities that the current view shows inside it move by the
// displacement, taken into the view when it was given in a 3D view.
// Polygons and slabs move their vertices inside (those left uneven are
// counted), 3D lines, points, contours (with the direction points of mode
// 2), Bezier surfaces and skew boxes their points; other 3D entities move only when wholly inside. The
// visible attributes of any entity move when the text they show lies wholly
// inside. One undo step per window.
#include "commands/draw3d/edit3d.h"

#include "commands/draw2d/curves/curveunit.h"

#include <algorithm>
#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/edit2d/transform/transformcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/pick/selecttests.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/wallparts.h"
#include "kernel/geometry/waco.h"

void StretchMatrix(TMat4& s, const TMat4& view, const TVec3& d, int16_t viewKind) {
  MatrixSetTrans(s, d.x, d.y, d.z);
  if (IsViewKindOne(viewKind)) MatrixIntoView(view, s);
}

namespace {

// One stretch: the window in view coordinates, the matrix, the counts.
struct TStretch3DRun {
  TVec3 lo, hi;
  TMat4 s, view;
  TDrawOpts opts;
  TStretch3DResult r;
  TVec3 poly[36];
  int16_t polyCount = 0;  // 0: the window lo..hi, else the polygon
  bool attrsMoved = false;  // the entity just stretched took its attributes along

  // The point as the working view shows it lies strictly inside the window.
  bool Inside(const TVec3& p) {
    TVec3 q = p;
    if (!DrawXformPoint(opts, q, view, false)) return false;
    if (polyCount > 0) return PointInPolygon(q, poly, polyCount, lo, hi) == 1;
    return q.x > lo.x && q.x < hi.x && q.y > lo.y && q.y < hi.y;
  }
  // Moves the points inside; true when one moved.
  bool MovePoints(TVec3* pts, int n) {
    bool any = false;
    for (int i = 0; i < n; ++i)
      if (Inside(pts[i])) {
        MatrixTransformCopy(pts[i], s);
        any = true;
      }
    return any;
  }
};

// The view shows all of the entity inside: every corner of its box.
bool WholeInside(TStretch3DRun& run, const TEntRec& e) {
  TVec3 mn, mx;
  if (!EntStore() || !EntStore()->EntExtent(e, mn, mx)) return false;
  for (int c = 0; c < 8; ++c)
    if (!run.Inside(TVec3{c & 1 ? mx.x : mn.x, c & 2 ? mx.y : mn.y, c & 4 ? mx.z : mn.z})) return false;
  return true;
}

bool AnyInside(TStretch3DRun& run, const TVec3* pts, int n) {
  for (int i = 0; i < n; ++i)
    if (run.Inside(pts[i])) return true;
  return false;
}

// A polygon or slab: the vertices inside (outline, the slab's extra point
// and the holes' vertices) move.
bool StretchFace(TStretch3DRun& run, TEntRec& e) {
  const int n = std::clamp<int>(e.ply.npnts, 0, kPolyMaxPoints);
  bool hit = AnyInside(run, e.ply.poly, n) || (e.kind == VXEntSlb && run.Inside(e.ply.thick));
  TEntRec hole{};
  for (TLglAddr h = e.ply.firstHole; !hit && !IsNil(h) && HoleGetFrom(hole, h, CurDwgFile()); h = hole.next)
    hit = AnyInside(run, hole.ply.poly, std::clamp<int>(hole.ply.npnts, 0, kPolyMaxPoints));
  if (!hit) return false;
  DrawEnt(e, 0, 0);
  UndoNoteChanged(e);
  run.MovePoints(e.ply.poly, n);
  if (e.kind == VXEntSlb) run.MovePoints(&e.ply.thick, 1);
  EntUpdate(e);
  if (PolygonNotPlanar(e)) ++run.r.uneven;
  for (TLglAddr h = e.ply.firstHole; !IsNil(h) && HoleGetFrom(hole, h, CurDwgFile()); h = hole.next)
    if (run.MovePoints(hole.ply.poly, std::clamp<int>(hole.ply.npnts, 0, kPolyMaxPoints))) HolePut(hole);
  DrawEnt(e, 1, 0);
  return true;
}

// The kinds whose points move one by one; n = 0 for any other kind.
TVec3* PointsOf(TEntRec& e, int& n) {
  switch (e.kind) {
    case VXEntMrk: n = 1; return &e.mrk.mrkpnt;
    case VXEntLn3: n = 2; return &e.lin.pt1;
    case VXEntCnt: n = std::clamp<int>(e.cnt.cnpnt, 0, kContourMaxKnots); return e.cnt.cknot;
    case VXEntSrf: n = 16; return e.srf.bez;
    case VXEntBlk: n = 4; return &e.blk.spnt1;
    default: n = 0; return nullptr;
  }
}

// The largest change, by magnitude, of each side, end and height of a wall
// box whose corners inside the window moved.
struct TWaCoChange {
  float side[2] = {}, end[2] = {}, height[2] = {};
  bool changed = false;
};

void KeepLargest(float& kept, float change) {
  if (std::fabs(change) > std::fabs(kept)) kept = change;
}

// The eight corners of the wall system's box: those inside move, and the
// change of each side, end and height is measured back in wall coordinates.
// Applying: the heights, the ends and the width as asked.
TWaCoChange StretchWaCo(TStretch3DRun& run, TWaCo& w, bool heights, bool ends, bool width) {
  TWaCoChange c;
  for (int corner = 0; corner < 8; ++corner) {
    const int si = corner & 1, ei = (corner >> 1) & 1, hi = (corner >> 2) & 1;
    TVec3 q{}, p{}, moved{};
    WaCoGetPoint(w, q, si ? 1.0f : -1.0f, ei ? 1.0f : -1.0f, float(hi));
    WaCo2Wrld(w, q, p);
    if (!run.Inside(p)) continue;
    MatrixTransformCopy(p, run.s);
    Wrld2WaCo(w, p, moved);
    KeepLargest(c.side[si], moved.x - q.x);
    KeepLargest(c.end[ei], moved.y - q.y);
    KeepLargest(c.height[hi], moved.z - q.z);
  }
  for (int i = 0; i < 2; ++i)
    if (std::fabs(c.side[i]) > 1e-6f || std::fabs(c.end[i]) > 1e-6f || std::fabs(c.height[i]) > 1e-6f)
      c.changed = true;
  if (width) {
    w.Axis += (c.side[0] + c.side[1]) / 2;
    w.Width = std::fabs(w.Width + c.side[1] - c.side[0]);
  }
  if (ends) {
    w.Back += c.end[0];
    w.Front += c.end[1];
    if (w.Back > w.Front) std::swap(w.Back, w.Front);
  }
  if (heights) {
    w.Base += c.height[0];
    w.Hite += c.height[1];
    if (w.Base > w.Hite) std::swap(w.Base, w.Hite);
  }
  return c;
}

// The openings of a wall: whether one would change; applying, each takes
// its new heights and ends, the wall's axis and width, and is written back
// as a part of the wall.
bool StretchWallOpenings(TStretch3DRun& run, const TEntRec& wall, bool apply) {
  bool changed = false;
  TEntRec o{};
  int guard = 0;
  for (TLglAddr a = wall.wall.firstChild; !IsNil(a) && guard < 10000 && EntGet(o, a); a = o.next, ++guard) {
    if (o.kind != VXEntWallOpen) continue;
    TWaCo w = o.wopen.Bound;
    if (!StretchWaCo(run, w, apply, apply, false).changed) continue;
    changed = true;
    if (!apply) continue;
    UndoNoteChanged(o);
    w.Axis = wall.wall.Bound.Axis;
    w.Width = wall.wall.Bound.Width;
    o.wopen.Bound = w;
    EntRewrite(o);
  }
  return changed;
}

// A wall takes the new heights of its box and its openings follow; an
// opening alone takes its new heights.
bool StretchWall(TStretch3DRun& run, TEntRec& e) {
  TWaCo& bound = e.kind == VXEntWall ? e.wall.Bound : e.wopen.Bound;
  TWaCo trial = bound;
  bool changed = StretchWaCo(run, trial, false, false, false).changed;
  if (e.kind == VXEntWall) changed = StretchWallOpenings(run, e, false) || changed;
  if (!changed) return false;
  DrawEnt(e, 0, 0);
  UndoNoteChanged(e);
  StretchWaCo(run, bound, true, false, false);
  if (e.kind == VXEntWall) {
    EntUpdate(e);
    StretchWallOpenings(run, e, true);
  } else {
    EntRewrite(e);
  }
  DrawEnt(e, 1, 0);
  return true;
}

bool StretchOne(TStretch3DRun& run, TEntRec& e) {
  if (e.kind == VXEntPly || e.kind == VXEntSlb) return StretchFace(run, e);
  if (e.kind == VXEntWall || e.kind == VXEntWallOpen) return StretchWall(run, e);
  int n = 0;
  TVec3* pts = PointsOf(e, n);
  if (pts) {
    // A contour of mode 2 also moves its two direction points.
    const bool directions = e.kind == VXEntCnt && e.cnt.cmode == 2;
    TVec3 moved[kContourMaxKnots + 2];
    std::copy(pts, pts + n, moved);
    if (directions) moved[n] = e.cnt.ctang1, moved[n + 1] = e.cnt.ctang2;
    const int all = directions ? n + 2 : n;
    if (!run.MovePoints(moved, all)) return false;
    DrawEnt(e, 0, 0);
    UndoNoteChanged(e);
    std::copy(moved, moved + n, pts);
    if (directions) e.cnt.ctang1 = moved[n], e.cnt.ctang2 = moved[n + 1];
    EntUpdate(e);
    DrawEnt(e, 1, 0);
    return true;
  }
  // Any other 3D entity moves only when the view shows all of it inside;
  // in a polygon window its attributes go with it.
  if (!WholeInside(run, e)) return false;
  DrawEnt(e, 0, 0);
  UndoNoteChanged(e);
  EntTransform(e, run.s, 1, run.polyCount > 0 ? 1 : 0);
  DrawEnt(e, 1, 0);
  if (run.polyCount > 0) run.attrsMoved = true;
  return true;
}

// The visible attributes whose shown text lies wholly inside move their
// place by the stretch; true when one moved. The entity is noted for undo
// (with its attributes) before the first one changes, unless it was already.
bool StretchAttributes(TStretch3DRun& run, TEntRec& e, bool noted) {
  TAtrRec a{};
  bool moved = false;
  int guard = 0;
  for (TLglAddr at = e.firstAtr; !IsNil(at) && guard < 10000; at = a.next, ++guard) {
    if (!AtrGetFrom(a, at, CurDwgFile())) break;
    if (!a.visible || (a.state & 1)) continue;
    TEntRec text{};
    if (!ExpandPort().AtrToTextEnt(e, a, text)) continue;
    SetNil(text.firstAtr);
    // The box of the text as drawn, as the working view shows it.
    if (!WholeInside(run, text)) continue;
    if (!moved) {
      DrawEnt(e, 0, 0);
      if (!noted) UndoNoteChanged(e);
    }
    moved = true;
    MatrixTransformCopy(a.positn, run.s);
    AtrUpdate(a);
  }
  if (moved) DrawEnt(e, 1, 0);
  return moved;
}

}  // namespace

namespace {

TStretch3DResult Stretch3DRunAll(TStretch3DRun& run, const TVec3& d, int16_t viewKind, const TMat4& view,
                                 int16_t label) {
  run.view = WorkingView().active;
  DrawOptsInitPick(run.opts);
  StretchMatrix(run.s, view, d, viewKind);
  UndoBeginStep();
  SetGaugeUsedColour(true);
  LyrsEndLastGroups();
  TEntScan walk{};
  ScanInitDefault(walk);
  ScanSkipAppended(walk);
  ScanUsableLayersOnly(walk);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    run.attrsMoved = false;
    const bool is3D = EntIs3D(e.kind) || e.kind == VXEntWall || e.kind == VXEntWallOpen;
    const bool stretched = is3D && StretchOne(run, e);
    const bool labels = !run.attrsMoved && !IsNil(e.firstAtr) && StretchAttributes(run, e, stretched);
    if (stretched || labels) {
      ++run.r.count;
      run.r.lastKind = e.kind;
    }
    if (CheckUserBreak() != 0) {
      run.r.stopped = true;
      break;
    }
  }
  LyrsEndLastGroups();
  SetGaugeUsedColour(false);
  UndoEndStep(label);
  return run.r;
}

}  // namespace

TStretch3DResult Stretch3DWindow(const TVec3& c1, const TVec3& c2, const TVec3& d, int16_t viewKind,
                                 const TMat4& view, int16_t label) {
  TStretch3DRun run;
  run.lo = TVec3{std::min(c1.x, c2.x), std::min(c1.y, c2.y), 0};
  run.hi = TVec3{std::max(c1.x, c2.x), std::max(c1.y, c2.y), 0};
  return Stretch3DRunAll(run, d, viewKind, view, label);
}

TStretch3DResult Stretch3DPolygon(const TVec3* pts, int16_t n, const TVec3& d, int16_t viewKind, const TMat4& view,
                                  int16_t label) {
  TStretch3DRun run;
  run.polyCount = std::clamp<int16_t>(n, 0, 36);
  if (run.polyCount < 3) return run.r;
  std::copy(pts, pts + run.polyCount, run.poly);
  PolyNormalize(run.poly, run.polyCount, run.lo, run.hi);
  return Stretch3DRunAll(run, d, viewKind, view, label);
}

// ---- 1045 ----

namespace {

enum : int16_t { kFirst = 1, kSecond = 2, kBox = 3, kCorner1 = 4, kCorner2 = 5, kZ = 8, kPolygon = 9, kView = 10 };

struct TStretch3DState {
  int16_t step, prev;
  TVec3 p1, d, c1;
  int16_t viewKind;
  TMat4 view;
  float z;
  TPointArgRec point;
  TGetLengthKeysArgs length;
  uint8_t newPolygon;   // the point list starts an empty polygon
  TPointListArgRec list;
};

int16_t ModeStep() {
  switch (Edit3DSettings().stretchMode) {
    case 0: return kBox;
    case 1: return kCorner1;
    case 2: return CommandBuilt(kCmdPointList) ? kPolygon : kCorner1;
    default: return kFirst;
  }
}

void RememberView(TStretch3DState& s) {
  s.viewKind = CurrentViewKind();
  s.view = WorkingView().active;
}

void DisplacementInfo(const TVec3& d) { ShowVectorLength(5695, d); }

void Keys(const TStretch3DState& s) {
  ShowMenuName(29);
  ClearFunctionKeys();
  if (s.step == kFirst || s.step == kSecond) {
    if (s.step != kFirst) SetFunctionKeyMsg(8, 3412, true);
    SetFunctionKeyMsg(11, 4413, true);
    SetFunctionKeyMsg(12, 4698, true);
    SetFunctionKeyMsg(13, 3870, true);
  } else {
    const int16_t mode = Edit3DSettings().stretchMode;
    SetToggleKeyMsg(1, 3532, mode == 0, true);
    SetToggleKeyMsg(3, 3533, mode == 1, true);
    if (CommandBuilt(kCmdPointList)) SetToggleKeyMsg(4, 4494, mode == 2, true);
    SetToggleKeyMsg(6, 4464, ScanLayerSearchOn(), true);
    SetFunctionKeyMsg(8, 3412, true);
    SetFunctionKeyMsg(9, 3418, true);
    SetFunctionKeyMsg(11, 4413, true);
  }
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
}

int16_t Show(TStretch3DState& s) {
  Keys(s);
  int16_t result = 0;
  DragClear();
  if (s.step == kZ) {
    PromptMsg(5580);
    s.z = s.d.z;
    s.length = TGetLengthKeysArgs{};
    CallGetLengthKeys(0, &s.z, 0, s.length, result);
    return result;
  }
  if (s.step == kPolygon) {
    const Str255 none;
    CallGetPointList(&s.newPolygon, 94, none, s.list, result);
    return result;
  }
  static constexpr int16_t kPrompt[] = {0, 5444, 5445, 5446, 5447, 5448};
  if (s.step < kFirst || s.step > kCorner2) return kResultDone;
  if (s.step == kSecond || s.step == kCorner2) {
    DragState().DragBase = KernelGlobals->RefPoint = s.step == kSecond ? s.p1 : s.c1;
    DragState().DragRubberLine = s.step == kSecond ? 1 : 0;
    DragState().DragBoxOn = s.step == kCorner2 ? 1 : 0;
  }
  PromptMsg(kPrompt[s.step]);
  s.point = TPointArgRec{};
  CallGetPoint(4, s.point, result);
  return result;
}

void Report(const TStretch3DResult& r) {
  if (r.stopped) {
    ShowWalkStopped(r.count);
  } else if (r.count == 1) {
    ShowEntTypeInfo(589, r.lastKind);
  } else {
    ShowCountInfo(int16_t(std::min<int32_t>(r.count, 32767)));
  }
  // The faces left uneven, after the count.
  if (r.uneven > 0) {
    ShortStr<255> t;
    MsgSet(t, 255, 0);
    MsgAddInt(t, 255, r.uneven);
    MsgAdd(t, 255, 6398);
    ShowInfoText(t);
  }
}

void RunWindow(const TStretch3DState& s, const TVec3& a, const TVec3& b) {
  Report(Stretch3DWindow(a, b, s.d, s.viewKind, s.view, 3276));
}

int16_t OnKey(TStretch3DState& s, int16_t key) {
  TEdit3DSettings& k = Edit3DSettings();
  const bool early = s.step == kFirst || s.step == kSecond;
  const int16_t slot = FnKeyIndex(key);
  switch (slot) {
    case 1:
    case 3:
    case 4:
      if (!early) {
        const int16_t mode = slot == 1 ? 0 : slot == 3 ? 1 : 2;
        if (mode == 2 && !CommandBuilt(kCmdPointList)) break;
        if (mode == 2) s.newPolygon = 1;  // F4 always starts an empty polygon
        if (mode != k.stretchMode) {
          k.stretchMode = mode;
          s.step = ModeStep();
        }
      }
      break;
    case 6:
      if (!early) {
        uint8_t on = ScanLayerSearchOn() ? 1 : 0;
        ToggleInfoMsg(on, 5251, 5252);
        ScanSetLayerSearch(on != 0);
      }
      break;
    case 8: s.step = kFirst; break;
    case 9:
      if (!early) {
        s.d = TVec3{-s.d.x, -s.d.y, -s.d.z};
        k.lastMove = s.d;
        InfoMsg(5457);
      }
      break;
    case 11:
      s.prev = s.step;
      s.step = kZ;
      break;
    case 12:
      if (early) {
        s.d.x = s.d.y = 0;
        k.lastMove = s.d;
        RememberView(s);
        InfoMsg(5591);
        s.step = ModeStep();
      }
      break;
    case 13:
      if (early) {
        s.d = k.lastMove;
        RememberView(s);
        DisplacementInfo(s.d);
        s.step = ModeStep();
      }
      break;
    case 19:
      if (CommandBuilt(kCmdView)) {
        s.prev = s.step;
        s.step = kView;
        return kCmdView;
      }
      ShowCommandUnavailable(kCmdView);
      break;
    case 20:
      if (s.step == kPolygon) break;
      if (s.step == kFirst) return kResultDone;
      s.step = s.step == kCorner2 ? kCorner1 : kFirst;
      break;
    default: break;
  }
  return Show(s);
}

}  // namespace

int16_t Stretch3DCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TStretch3DState, TStatePlace::kAligned> kPrompts{
      [](TStretch3DState& s, void*) -> int16_t {
        s.step = kFirst;
        RememberView(s);
        return Show(s);
      },
      [](TStretch3DState& s) -> int16_t {
        TEdit3DSettings& k = Edit3DSettings();
        if (s.step == kView) {
          s.step = s.prev;
          return Show(s);
        }
        if (s.step == kZ) {
          s.d.z = s.z;
          k.lastMove = s.d;
          DisplacementInfo(s.d);
          s.step = s.prev;
          return Show(s);
        }
        DragClear();
        if (s.step == kPolygon) {
          if (s.list.result != 0) return OnKey(s, s.list.key);
          if (s.list.count >= 3)
            Report(Stretch3DPolygon(s.list.points, s.list.count, s.d, s.viewKind, s.view, 3276));
          s.newPolygon = 1;  // the next polygon starts empty
          return Show(s);
        }
        if (s.point.resultKind != 0) return OnKey(s, s.point.keyCode);
        const TVec3 p = s.point.point;
        switch (s.step) {
          case kFirst:
            s.p1 = p;
            s.step = kSecond;
            break;
          case kSecond:
            s.d.x = p.x - s.p1.x;
            s.d.y = p.y - s.p1.y;
            k.lastMove = s.d;
            RememberView(s);
            DisplacementInfo(s.d);
            s.step = ModeStep();
            break;
          case kBox: {
            const float px = WorkingView().pixelX, py = WorkingView().pixelY;
            RunWindow(s, TVec3{p.x - px, p.y - py, 0}, TVec3{p.x + px, p.y + py, 0});
            break;
          }
          case kCorner1:
            s.c1 = p;
            s.step = kCorner2;
            break;
          case kCorner2:
            RunWindow(s, s.c1, p);
            s.step = kCorner1;
            break;
          default: break;
        }
        return Show(s);
      },
      [](TStretch3DState&) { DragClear(); }, CmdDrawingOpen, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}
