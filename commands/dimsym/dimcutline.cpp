// The dimension series along a cut line (command 313, called by the linear
// dimension): the user draws a cut line with two points and places the
// dimension line; every crossing of the cut line with plan geometry and
// every point marker on it is collected, ordered along the cut line and
// handed back to the linear dimension, which dimensions the list.
#include "commands/dimsym/dimcutline.h"

#include <algorithm>
#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/dimsym/dimunit.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/waco.h"

namespace {

// The command runs as three prompts, first cut point, second cut point and dimension line, and
// each answer moves the state on or asks again. The last answer starts the search: one TCutRun
// carries cut line, options, result list and scratch layer through a scan, where each handled
// entity kind is broken down into plan segments for one crossing test, or is a marker tested
// directly. Points are gathered unsorted. Sorting and merging come afterwards, then the choice of
// the start point, and the caller's argument record takes the result. The scratch layer must exist
// before the scan and is freed on every way out after that.
constexpr int16_t kMenuCut = 451;
constexpr int16_t kPromptFirst = 1033, kPromptSecond = 1034, kPromptLine = 1036, kPromptLineAtIncrement = 1038;
constexpr int16_t kPromptSearching = 75, kInfoTooMany = 73;
constexpr int16_t kKeyExit = 349;
constexpr int kGaugeEvery = 20;

TVec3 Plan(const TVec3& p) { return TVec3{p.x, p.y, 0}; }

// One run of the search: the cut line, the options, the list and the
// scratch layer that takes copies of what was taken.
struct TCutRun {
  TVec3 c1, c2;
  TDimCutOptions o;
  TDimCutList* list;
  TLglAddr scratch;
  TLineAttr pen;
  // Set when a point found no room. The loops over edges and entities watch it, so an overfull
  // search ends early and keeps the points it has.
  bool full = false;

  // Appends a point; false (and the list full) when it would exceed 250.
  bool Append(const TVec3& x) {
    // The limit counts raw points, before neighbours are merged: the top and bottom edges of an
    // upright box cross the cut line at one plan place, yet take two of the 250 entries.
    if (list->count >= kDimCutMax) {
      full = true;
      return false;
    }
    list->pts[list->count++] = TDimCutPoint{x.x, x.y, DimDist(c1, x)};
    return true;
  }
  void CopyToScratch(TEntRec e) {
    if (Dwg()) EntAdd(e, pen, scratch);
  }

  // One segment of plan geometry.
  void Crossing(const TVec3& a0, const TVec3& b0) {
    // Works in plan: heights are dropped for the test, while the copy on the scratch layer keeps
    // the segment's own end points.
    if (full) return;
    const TVec3 a = Plan(a0), b = Plan(b0);
    if (LinesParallel(a, b, c1, c2, o.parallelTol)) return;
    TVec3 x;
    // The point found goes into x, which stands between the two cut points in the argument list.
    if (!LinesIntersect(a, b, c1, x, c2)) return;
    const bool on = DimCutNearSegment(x, c1, c2, o.capture) && DimCutNearSegment(x, a, b, o.capture);
    // A segment that stops just short at a shallow angle fails the test above but still counts.
    // With a capture of 0.5 and a cut line from (0,0) to (20,0), a segment from (0,2) to (8,0.4)
    // would meet it at (10,0), about 2.04 past its end; the end itself is only 0.4 away, so its
    // foot (8,0) is taken as x.
    if (!on && !DimCutNearMiss(x, a, b, c1, c2, o.capture) && !DimCutNearMiss(x, b, a, c2, c1, o.capture)) return;
    if (!Append(x)) return;
    TEntRec l;
    EntInit(l, VXEntLn3);
    l.lin.pt1 = a0;
    l.lin.pt2 = b0;
    CopyToScratch(l);
  }
  void Outline(const TVec3* p, int n, const TVec3& shift) {
    for (int i = 0; i < n && !full; ++i) {
      const TVec3 a{p[i].x + shift.x, p[i].y + shift.y, p[i].z};
      // The modulo closes the outline: the last corner joins the first. With n = 2 the one edge is
      // tested in both directions, and the later sort merges the double.
      const TVec3& q = p[(i + 1) % n];
      Crossing(a, TVec3{q.x + shift.x, q.y + shift.y, q.z});
    }
  }

  // The record holds one corner and its three neighbours; the other four corners follow by adding
  // edge vectors. From p0 (0,0,0), p1 (4,0,0), p2 (0,3,0), p3 (0,0,2) come t (4,3,0), u (4,0,2), l
  // (0,3,2) and h (4,3,2), the corner opposite p0.
  void Box(const TEntSkewBoxPart& k) {
    const TVec3 p0 = k.spnt1, p1 = k.spnt2, p2 = k.spnt3, p3 = k.spnt4;
    auto add = [](const TVec3& u, const TVec3& v, const TVec3& w) {
      return TVec3{u.x + (v.x - w.x), u.y + (v.y - w.y), u.z + (v.z - w.z)};
    };
    const TVec3 t = add(p1, p2, p0), u = add(p3, p1, p0), l = add(p3, p2, p0), h = add(l, p1, p0);
    const TVec3 edges[12][2] = {{p0, p1}, {p0, p2}, {p0, p3}, {p1, t}, {p1, u}, {p2, t},
                                {p2, l},  {p3, u},  {p3, l},  {t, h},  {u, h},  {l, h}};
    for (const auto& e : edges) Crossing(e[0], e[1]);
  }
  void Polyline(const TEntRec& e) {
    TPolyvertRec v;
    TLglAddr at = e.pln.firstVert;
    // The guard ends the walk should the vertex chain run in a ring. A vertex that can't be read
    // ends it too, and the points found so far stay in the list.
    for (int guard = 0; !IsNil(at) && guard < 1000000 && !full; ++guard) {
      if (!PolyvertGet(v, at, e.pln.firstVert)) return;
      // The edge leaving the last vertex exists only in a closed polyline. Edges of a kind other
      // than 0 give no points.
      if (v.kind == 0 && (!v.last || e.pln.pclos)) Crossing(v.point, v.nextPoint);
      at = v.next;
    }
  }
  void Polygon(const TEntRec& e) {
    const TEntPolyPart& p = e.ply;
    const int n = std::clamp<int>(p.npnts, 0, kPolyMaxPoints);
    if (n < 2) return;
    TVec3 pts[kPolyMaxPoints];
    for (int i = 0; i < n; ++i) pts[i] = p.poly[i];
    Outline(pts, n, TVec3{0, 0, 0});
    if (e.kind != VXEntSlb) return;
    // A slab whose top lies shifted in plan: its shifted outline and the
    // edges joining the two.
    const TVec3 shift{p.thick.x - pts[0].x, p.thick.y - pts[0].y, 0};
    // The slab's thickness point less its first corner gives the shift: corner (2,1) and thickness
    // point (2.5,1) shift the outline by (0.5,0). A shift within the point tolerance would only
    // yield points that merge again, so the second outline is left out.
    if (std::fabs(shift.x) <= o.pointTol && std::fabs(shift.y) <= o.pointTol) return;
    Outline(pts, n, shift);
    for (int i = 0; i < n && !full; ++i) Crossing(pts[i], TVec3{pts[i].x + shift.x, pts[i].y + shift.y, pts[i].z});
  }
  void Wall(const TEntRec& e) {
    const TWaCo& w = e.wall.Bound;
    if (w.IsArc) return;
    // The wall is a rectangle in its own coordinates, centred on Axis along x and reaching from
    // Back to Front in y. Axis 5, Width 4, Back -0.1 and Front 0.2 give (3,-0.1), (3,0.2),
    // (7,0.2), (7,-0.1). The corners must run round in this order, as the outline joins
    // neighbours.
    const float a = w.Axis, t = w.Width / 2, s = w.Back, f = w.Front;
    const TVec3 local[4] = {{a - t, s, 0}, {a - t, f, 0}, {a + t, f, 0}, {a + t, s, 0}};
    TVec3 world[4];
    for (int i = 0; i < 4; ++i) WaCo2Wrld(w, local[i], world[i]);
    Outline(world, 4, TVec3{0, 0, 0});
  }
  void Marker(const TEntRec& e) {
    if (!o.markers || !DimCutNearSegment(Plan(e.mrk.mrkpnt), c1, c2, o.capture)) return;
    if (Append(Plan(e.mrk.mrkpnt))) CopyToScratch(e);
  }

  void Entity(const TEntRec& e) {
    switch (e.kind) {
      case VXEntLin:
      case VXEntLn3: Crossing(e.lin.pt1, e.lin.pt2); break;
      case VXEntBlk: Box(e.blk); break;
      case VXEntPln: Polyline(e); break;
      case VXEntPly:
      case VXEntSlb: Polygon(e); break;
      case VXEntMrk: Marker(e); break;
      case VXEntWall: Wall(e); break;
      default: break;
    }
  }

  // The first pass over the current layer or the layers that are on; false
  // when the user broke it off.
  bool Scan() {
    TEntScan scan;
    ScanInit(scan);
    if (o.allLayers) ScanSetKind(scan, kScanLayersOn);
    TEntRec e{};
    bool gauge = false;
    int n = 0;
    // ScanNext moves on from the entity held in e, so e must still be the one just read when the
    // loop advances. A failed read ends the scan but counts as a finished pass, not as a break.
    for (TLglAddr at = ScanFirst(scan); !IsNil(at) && !full; at = ScanNext(e, scan)) {
      if (!EntGet(e, at)) break;
      if (++n % kGaugeEvery == 0) {
        gauge = !gauge;
        SetGaugeUsedColour(gauge);
        if (CheckUserBreak() != 0) {
          SetGaugeUsedColour(false);
          return false;
        }
      }
      if (e.attr == 1 && !o.hatchLines) continue;
      Entity(e);
    }
    SetGaugeUsedColour(false);
    return true;
  }

  // The second pass: the outer two crossings and the markers near the cut line.
  void Markers() {
    TDimCutList& l = *list;
    DimCutSortList(l, o.pointTol);
    // Sorting has put the outer two points first and last; the last moves to place 1 and the rest
    // is dropped. Crossings at 1, 4 and 9 with a marker at 6 become 1, 9, then 6, unsorted again
    // until the list is finished.
    if (l.count > 1) l.pts[1] = l.pts[l.count - 1];
    l.count = std::min<int16_t>(l.count, 2);
    for (int i = 0; i < l.count; ++i) l.pts[i].dist = DimDist(c1, TVec3{l.pts[i].x, l.pts[i].y, 0});
    // The cut to two points made room again, so the flag of the first pass is dropped; the caller
    // has saved it beforehand.
    full = false;
    TEntScan scan;
    // The scan is given the scratch layer by address, since that layer is not in the drawing's
    // list. It holds only markers the first pass took, so with the marker option off nothing is
    // added here.
    ScanInitFile(scan, CurDwgFile(), scratch);
    ScanAddType(scan, VXEntMrk);
    TEntRec e{};
    for (TLglAddr at = ScanFirst(scan); !IsNil(at) && !full; at = ScanNext(e, scan)) {
      if (!EntGet(e, at)) break;
      if (DimCutNearSegment(Plan(e.mrk.mrkpnt), c1, c2, o.capture)) Append(Plan(e.mrk.mrkpnt));
    }
  }
};

}  // namespace

TDimCutOptions DimCutOptionsFromSettings() {
  const TDimSettings d = DimSettingsGet();
  TDimCutOptions o;
  // A capture distance that is not positive is replaced by 0.1, so the search has some reach even
  // when the prompt shows a plain rubber line instead of a band.
  o.capture = d.DimSeriesDist2 > 0 ? d.DimSeriesDist2 : 0.1f;
  o.pointTol = std::sqrt(ViewScaleSquared());
  const float pixel = KernelGlobals && KernelGlobals->PixelSize > 0 ? KernelGlobals->PixelSize : 1.0f;
  o.parallelTol = pixel * pixel;
  o.allLayers = d.DimSeriesOptC != 0;
  o.markers = d.DimSeriesOptA == 0;
  o.outerAndMarkers = d.DimSeriesOptB != 0;
  o.hatchLines = Dwg() && Dwg()->SnapAuxEnts != 0;
  return o;
}

// The captured zone has round ends. For a segment from (0,0) to (10,0) and c = 0.5, the point
// (10.3,0.3) is 0.42 from the end and counts; (10.4,0.4) is 0.57 away and does not.
bool DimCutNearSegment(const TVec3& p, const TVec3& s1, const TVec3& s2, float c) {
  switch (ClassifyPointOnSegment(s1, s2, p)) {
    case kSegBefore: return DimDist(p, s1) <= c;
    case kSegBeyond: return DimDist(p, s2) <= c;
    default: {
      TVec3 f = p;
      PerpFootInPlace(f, s1, s2);
      return DimDist(p, f) <= c;
    }
  }
}

bool DimCutNearMiss(TVec3& x, const TVec3& a, const TVec3& b, const TVec3& f1, const TVec3& f2, float c) {
  TVec3 fa = a, fb = b;
  PerpFootInPlace(fa, f1, f2);
  PerpFootInPlace(fb, f1, f2);
  const float da = DimDist(a, fa), db = DimDist(b, fb);
  const TVec3 foot = Plan(da <= db ? fa : fb);
  if (std::min(da, db) > c || !DimCutNearSegment(foot, f1, f2, c)) return false;
  x = foot;
  return true;
}

void DimCutSortList(TDimCutList& list, float tol) {
  const int n = std::clamp<int>(list.count, 0, kDimCutMax);
  // Stable, so among points at equal distance the one found later stays later and is the one kept
  // below.
  std::stable_sort(list.pts, list.pts + n,
                   [](const TDimCutPoint& a, const TDimCutPoint& b) { return a.dist < b.dist; });
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    // Of two neighbours at one place the earlier gives way to the later.
    if (kept > 0 && std::fabs(list.pts[kept - 1].x - list.pts[i].x) <= tol &&
        std::fabs(list.pts[kept - 1].y - list.pts[i].y) <= tol)
      --kept;
    // Each point is compared with the last one kept, so a run of close points shrinks to its final
    // member: with tolerance 0.1, points at 1.00, 1.06 and 1.12 leave only 1.12. Since kept never
    // passes i, the list can be packed in place.
    list.pts[kept++] = list.pts[i];
  }
  list.count = int16_t(kept);
}

int16_t DimCutSearch(const TVec3& c1, const TVec3& c2, const TDimCutOptions& o, TDimCutList& list) {
  list.count = 0;
  TLyrRec layer;
  if (!Dwg() || !LyrCreate(layer)) return kDimCutNoLayer;
  TCutRun run;
  run.c1 = Plan(c1);
  run.c2 = Plan(c2);
  run.o = o;
  run.list = &list;
  run.scratch = layer.own;
  run.pen = Dwg()->pen;
  const bool whole = run.Scan();
  const bool wasFull = run.full;
  if (whole && o.outerAndMarkers && list.count > 0) run.Markers();
  // The scratch layer goes with its entities, record and chunks.
  LyrClearEntities(layer.own);
  // The record is read again before it is freed, because the local copy dates from before the
  // entities were added.
  if (GetLyrChecked(layer.own, layer)) LyrFreeRecord(layer);
  if (!whole) {
    list.count = 0;
    return kDimCutBreak;
  }
  return wasFull || run.full ? kDimCutFull : kDimCutOk;
}

bool DimCutFinishList(TDimCutList& list, const TVec3& c1, const TVec3& c2, float tol, float minDist,
                      int16_t& startIndex) {
  startIndex = 0;
  if (list.count <= 0) return false;
  if (list.count <= 2) {
    list.pts[0] = TDimCutPoint{c1.x, c1.y, 0};
    list.pts[1] = TDimCutPoint{c2.x, c2.y, DimDist(c1, c2)};
    list.count = 2;
  }
  DimCutSortList(list, tol);
  const TVec3 first{list.pts[0].x, list.pts[0].y, 0};
  int16_t k = 2;
  while (k < list.count && DimDist(first, TVec3{list.pts[k - 1].x, list.pts[k - 1].y, 0}) < minDist) ++k;
  startIndex = std::min<int16_t>(k, list.count);
  return true;
}

// ---- Command 313 -------------------------------------------------------------------------

namespace {

enum : int32_t { kDone = 0, kFirst = 1, kSecond = 2, kLine = 3 };

// Kept between the prompts. The answers to both cut points arrive in point, that to the dimension
// line in drag; c1 and c2 are stored with height 0.
struct TCutState {
  int32_t state;
  int16_t seriesKind;  // the drawing's series kind when the command started
  TVec3 c1, c2, line;
  TPointArgRec point;
  TDimLinePointArgRec drag;
};

int16_t Show(TCutState& s, TDimCutSeriesArgRec& a) {
  const TDimSettings d = DimSettingsGet();
  int16_t result = 0;
  ShowMenuName(kMenuCut);
  ResetFunctionKeys();
  RedrawFunctionKeys();
  switch (s.state) {
    case kFirst:
      // Clearing found here covers an exit before any search. The count and start index are then
      // not written, so the caller must look at found first.
      a.found = 0;
      a.series->canContinue = 1;
      a.series->firstDone = 0;
      PromptMsg(kPromptFirst);
      DragClear();
      s.point = TPointArgRec{};
      CallGetPoint(0, s.point, result);
      return result;
    case kSecond:
      PromptMsg(kPromptSecond);
      DragClear();
      if (d.DimSeriesDist2 != 0) {
        // The band the cut line captures, about the line to the cursor.
        DragRotatedRect(s.c1, d.DimSeriesDist2, d.DimSeriesDist2, 0, 0, false, Dwg()->pen.color);
      } else {
        DragState().DragBase = s.c1;
        DragState().DragRubberLine = 1;
      }
      KernelGlobals->RefPoint = s.c1;
      KernelGlobals->RefPointValid = 1;
      s.point = TPointArgRec{};
      CallGetPoint(0, s.point, result);
      return result;
    case kLine:
      DragClear();
      PromptMsg(d.DimLineAtIncrement ? kPromptLineAtIncrement : kPromptLine);
      s.drag = TDimLinePointArgRec{};
      CallCmd316(s.c1, s.c2, s.drag, result);
      return result;
    default: return kResultDone;
  }
}

// The search and its result; false when no scratch layer could be made
// (the dimension line is asked again).
bool Search(TCutState& s, TDimCutSeriesArgRec& a) {
  const TDimSettings d = DimSettingsGet();
  const float base = KernelGlobals->CurBase;
  TVec3 line = s.drag.point;
  if (d.DimLineAtIncrement) DimLineSnap(s.c1, s.c2, line, d.DimDirection, d.DimRotAngle, d.DimLineIncrement);
  s.line = line;
  // The dimension line lies at the current base elevation, whatever height the answered point had.
  a.series->linePoint = TVec3{line.x, line.y, base};
  TDimCutList& list = *a.points;
  list.count = 0;
  PromptMsg(kPromptSearching);
  const TDimCutOptions o = DimCutOptionsFromSettings();
  const int16_t r = DimCutSearch(s.c1, s.c2, o, list);
  if (r == kDimCutNoLayer) return false;
  if (r == kDimCutFull) InfoMsg(kInfoTooMany);
  int16_t start = 0;
  // A break by the user skips this step and ends the command without the alert; an empty result
  // sounds it.
  const bool found = r != kDimCutBreak && DimCutFinishList(list, s.c1, s.c2, o.pointTol, d.DimSeriesMinDist, start);
  if (!found && r != kDimCutBreak) SignalAlert(4);
  a.series->firstDone = a.series->canContinue = found ? 1 : 0;
  a.count = found ? list.count : 0;
  a.startIndex = start;
  if (found) {
    a.series->canContinue = 0;
    a.series->kind = -1;
    // A found list has a start index of at least 1, so start - 1 is a valid place. The angle runs
    // from the start point back to point 1: points (0,0) and (5,0) give pi, not 0.
    const TDimCutPoint& k = list.pts[start - 1];
    a.series->lineAngle = std::atan2(list.pts[0].y - k.y, list.pts[0].x - k.x);
  }
  a.found = found ? 1 : 0;
  return true;
}

int16_t StepCut(TCutState& s, TDimCutSeriesArgRec* a) {
  switch (s.state) {
    case kFirst:
      if (s.point.resultKind != 0) {
        if (s.point.keyCode != kKeyExit) return Show(s, *a);
        a->series->canContinue = 0;
        s.state = kDone;
        DragClear();
        return kResultDone;
      }
      s.c1 = Plan(s.point.point);
      s.state = kSecond;
      return Show(s, *a);
    case kSecond:
      if (s.point.resultKind != 0) {
        if (s.point.keyCode == kKeyExit) {
          a->series->canContinue = 0;
          s.state = kFirst;
        }
        return Show(s, *a);
      }
      s.c2 = Plan(s.point.point);
      s.state = kLine;
      return Show(s, *a);
    case kLine:
      if (s.drag.resultKind != 0) {
        // Exit goes back to the first cut point and does not leave the command; other keys ask for
        // the dimension line again.
        if (s.drag.resultKind == 2 && s.drag.key == kKeyExit) s.state = kFirst;
        return Show(s, *a);
      }
      // The state is still kLine here, so a failed search repeats the dimension line prompt with
      // both cut points kept.
      if (!Search(s, *a)) return Show(s, *a);
      s.state = kDone;
      DragClear();
      return kResultDone;
    default: return kResultDone;
  }
}

// The functions in the table start the command, take an answer, and abandon it with canContinue at
// 0. The last one tests for an open drawing, the globals, the series and the point list, which the
// steps then use without asking again.
int16_t CmdDimCutSeries(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TCutState, TDimCutSeriesArgRec> kPrompts{
      [](TCutState& s, TDimCutSeriesArgRec* a) {
        s.seriesKind = DimSettingsGet().DimSeriesKind;
        s.state = kFirst;
        return Show(s, *a);
      },
      StepCut,
      [](TCutState& s, TDimCutSeriesArgRec* a) {
        DragClear();
        a->series->canContinue = 0;
        s.state = kDone;
      },
      [](const TDimCutSeriesArgRec* a) { return Dwg() && KernelGlobals && a && a->series && a->points; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

}  // namespace

void RegisterDimCutSeries() { RegisterCommand(kCmdDimCutSeries, OnHeap<CmdDimCutSeries>); }
