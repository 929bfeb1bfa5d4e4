// Stretch (563): every point of an entity inside a window (pick box,
// rectangle or polygon) moves by the displacement in the plan; lines,
// curves, polylines, walls and dimensions crossing the window are stretched,
// entities wholly inside move. One undo step per window.
#include <algorithm>
#include <cmath>
#include <new>

#include "shell/dispatch.h"
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw2d/hoststep.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/editorvariant.h"
#include "commands/edit2d/transform/transformcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/pick/selecttests.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"
#include "kernel/geometry/waco.h"

namespace {
// Filled by Mark and walked once more at the end of a window to repair wall junctions.
constexpr int16_t kSetChanged = 15;
constexpr int16_t kMsgStretchLabel = 3276;

// The window of one stretch: a rectangle (ordered corners) or a polygon.
struct TStretchWindow {
  bool polygon = false;
  // For a polygon these are set by PolyNormalize and handed to the polygon tests along with the
  // points.
  TVec3 c1{}, c2{};
  // Borrowed, so the point array must outlive the window; the command points it at its own state
  // record.
  const TVec3* poly = nullptr;
  int16_t n = 0;
  TVec3 d{};  // the displacement (z not applied)

  // Edges count as inside here but not in PointIn: with a rectangle from x = 0 to 10, a point at x
  // = 10 passes this test and fails the other. For a polygon both run the same test.
  bool PlanIn(const TVec3& p) const {
    if (polygon) return PointInPolygon(p, poly, n, c1, c2) == 1;
    return p.x >= c1.x && p.x <= c2.x && p.y >= c1.y && p.y <= c2.y;
  }
  bool PointIn(const TVec3& p) const {
    if (polygon) return PointInPolygon(p, poly, n, c1, c2) == 1;
    return p.x > c1.x && p.x < c2.x && p.y > c1.y && p.y < c2.y;
  }
  bool WholeIn(TEntRec& e) const {
    if (polygon) return EntInPolygon(e, poly, n, c1, c2, false);
    return EntInWindow(e, c1, c2, true, false);
  }
  // The factor f scales the displacement; dimensions use 0.5 to let text and leaders follow half
  // way. The height is never touched.
  void Move(TVec3& p, float f = 1) const {
    p.x += d.x * f;
    p.y += d.y * f;
  }
};

// One stretch run: the entity being handled and whether it is marked.
struct TStretchRun {
  // Held by reference, so the window must outlive the run.
  const TStretchWindow& w;
  int32_t changed = 0;
  int32_t nonPlanar = 0;
  // StretchWindow resets this before each entity; without that only the first one touched would be
  // noted for undo and stored.
  bool marked = false;

  explicit TStretchRun(const TStretchWindow& win) : w(win) {}

  // Read again, erased, noted for undo, counted, into set 15; once per entity.
  void Mark(TEntRec& e) {
    if (marked) return;
    marked = true;
    TEntRec fresh{};
    // The stored record replaces e, so a change made to e before this call would be lost. Callers
    // therefore test first, mark, and only then move points.
    if (EntGetChecked(fresh, e.own)) e = fresh;
    // The picture is erased and the undo note taken while the record still has its old geometry.
    DrawEnt(e, 0, 0);
    UndoNoteChanged(e);
    ++changed;
    SelSetAdd(kSetChanged, e);
  }
  // Moves p when it passes the test, marking the entity first.
  bool MoveIf(TEntRec& e, TVec3& p, bool strict, float f = 1) {
    if (!(strict ? w.PointIn(p) : w.PlanIn(p))) return false;
    const TVec3 keep = p;
    Mark(e);
    p = keep;
    w.Move(p, f);
    return true;
  }
};

// The point fields of a kind's record that move one by one when inside.
void StretchPoints(TStretchRun& r, TEntRec& e, TVec3* pts, int n, bool strict) {
  // Marking re-reads the record: take the points' places by offset.
  const ptrdiff_t off = reinterpret_cast<uint8_t*>(pts) - reinterpret_cast<uint8_t*>(&e);
  for (int i = 0; i < n; ++i) {
    TVec3* p = reinterpret_cast<TVec3*>(reinterpret_cast<uint8_t*>(&e) + off) + i;
    // Each point is tested just before its own move and visited once, so a point that lands inside
    // the window again is not moved twice.
    if (!(strict ? r.w.PointIn(*p) : r.w.PlanIn(*p))) continue;
    r.Mark(e);
    p = reinterpret_cast<TVec3*>(reinterpret_cast<uint8_t*>(&e) + off) + i;
    r.w.Move(*p);
  }
}

void StretchArc(TStretchRun& r, TEntRec& e) {
  TVec3 P, N;
  float bulge;
  // The arc is reduced to its two ends and a bulge, and the bulge is kept. The swept angle
  // therefore stays while chord and radius change: a half circle of radius 5 with ends (5,0) and
  // (-5,0), whose first end moves by (10,0), becomes a half circle of radius 10 about (5,0).
  ArcToBulge(e.arc.Center, e.arc.Radius, e.arc.Startang, e.arc.Endang, true, P, N, bulge);
  const bool mp = r.w.PointIn(P), mn = r.w.PointIn(N);
  if (!mp && !mn) return;
  r.Mark(e);
  if (mp) r.w.Move(P);
  if (mn) r.w.Move(N);
  TVec3 c;
  float radius, a0, a1;
  bool ccw = true;
  // If no arc can be built, the record keeps its old geometry, though the entity is already
  // marked.
  if (!BulgeToArc(P, N, bulge, c, radius, a0, a1, ccw)) return;
  // The record is treated as running counterclockwise from Startang to Endang, so a clockwise
  // result has its angles exchanged.
  if (!ccw) std::swap(a0, a1);
  FixAngs(a0, a1);
  // The stretch works in the plan only, so the centre gets its old height back.
  c.z = e.arc.Center.z;
  e.arc.Center = c;
  e.arc.Radius = radius;
  e.arc.Startang = a0;
  e.arc.Endang = a1;
}

void StretchDim(TStretchRun& r, TEntRec& e) {
  // Taken before anything moves: later steps compare against them to see which points moved, and
  // test the text where it stood.
  const TVec3 old1 = e.dim.dmpt1, old2 = e.dim.dmpt2, oldText = e.dim.dmtxtpt;
  // Counts how many of dmpt1 and dmpt2 moved while dmman is set; the text step at the end depends
  // on it.
  int k = 0;
  // Each moved end shifts the leader by half. With a displacement of (10,0), one moved end shifts
  // it by 5 and both ends by the full 10.
  auto leaderHalf = [&]() {
    if (!e.dim.dmldr) return;
    for (int i = 0; i < e.dim.dmlpts && i < kDimMaxLeaderPoints; ++i) r.w.Move(e.dim.dmldrpt[i], 0.5f);
  };
  if (r.w.PlanIn(e.dim.dmpt1)) {
    r.Mark(e);
    r.w.Move(e.dim.dmpt1);
    leaderHalf();
    if (e.dim.dmman) {
      r.w.Move(e.dim.dmpt3);
      ++k;
    }
  }
  if (r.w.PlanIn(e.dim.dmpt2)) {
    r.Mark(e);
    r.w.Move(e.dim.dmpt2);
    leaderHalf();
    if (e.dim.dmman) ++k;
  }
  if (r.w.PlanIn(e.dim.frstpt)) {
    r.Mark(e);
    r.w.Move(e.dim.frstpt);
    if (e.dim.dmman) {
      const bool xs = e.dim.dmpt1.x != old1.x || e.dim.dmpt2.x != old2.x;
      const bool ys = e.dim.dmpt1.y != old1.y || e.dim.dmpt2.y != old2.y;
      // When the ends moved in both directions the text is placed anew at its old offset from
      // dmpt1; when they moved along one axis, only that coordinate follows.
      if (xs && ys) {
        e.dim.dmtxtpt.x = e.dim.dmpt1.x + (oldText.x - old1.x);
        e.dim.dmtxtpt.y = e.dim.dmpt1.y + (oldText.y - old1.y);
      } else if (ys) {
        e.dim.dmtxtpt.y += r.w.d.y;
      } else if (xs) {
        e.dim.dmtxtpt.x += r.w.d.x;
      }
    }
  }
  // The old position is tested because the step above may already have moved the text. With k = 0
  // the text and dmpt3 move fully, with k = 1 the text moves half way, and with k = 2 nothing is
  // added here.
  if (r.w.PlanIn(oldText)) {
    if (k == 0) {
      r.Mark(e);
      r.w.Move(e.dim.dmtxtpt);
      r.w.Move(e.dim.dmpt3);
    } else if (k == 1) {
      r.Mark(e);
      r.w.Move(e.dim.dmtxtpt, 0.5f);
    }
  }
}

// Polygon or slab left with its vertices on one plane (within the view tolerance).
void StretchPoly(TStretchRun& r, TEntRec& e) {
  // The stored count is capped at the size of the point array.
  const int n = std::min<int>(e.ply.npnts, kPolyMaxPoints);
  bool touched = false;
  // This is a dry run over the outline, the slab's thickness point and the holes. It has to finish
  // before Mark, and it lets a window that touches only a hole mark the whole polygon.
  for (int i = 0; i < n && !touched; ++i) touched = r.w.PointIn(e.ply.poly[i]);
  if (!touched && e.kind == VXEntSlb) touched = r.w.PointIn(e.ply.thick);
  TEntRec hole{};
  for (TLglAddr h = e.ply.firstHole; !touched && !IsNil(h) && HoleGetFrom(hole, h, CurDwgFile()); h = hole.next)
    for (int i = 0; i < std::min<int>(hole.ply.npnts, kPolyMaxPoints) && !touched; ++i)
      touched = r.w.PointIn(hole.ply.poly[i]);
  if (!touched) return;
  r.Mark(e);
  for (int i = 0; i < n; ++i)
    if (r.w.PointIn(e.ply.poly[i])) r.w.Move(e.ply.poly[i]);
  if (e.kind == VXEntSlb && r.w.PointIn(e.ply.thick)) r.w.Move(e.ply.thick);
  // PolygonNotPlanar reads the polygon back from the drawing, so the moved vertices must be stored
  // before the check.
  StoreChangedEnt(e);
  if (PolygonNotPlanar(e)) ++r.nonPlanar;
  for (TLglAddr h = e.ply.firstHole; !IsNil(h) && HoleGetFrom(hole, h, CurDwgFile()); h = hole.next) {
    bool moved = false;
    for (int i = 0; i < std::min<int>(hole.ply.npnts, kPolyMaxPoints); ++i)
      if (r.w.PointIn(hole.ply.poly[i])) {
        r.w.Move(hole.ply.poly[i]);
        moved = true;
      }
    // Holes are records of their own, which storing the outline does not cover, so each changed
    // one is written here.
    if (moved) HolePut(hole);
  }
}

void StretchPline(TStretchRun& r, TEntRec& e) {
  TLglAddr cursor = e.own, first, last;
  bool any = false;
  // Mark may replace e during the walk; the loop search works from this unchanging copy.
  const TEntRec outline = e;
  while (PlineNextLoop(outline, cursor, first, last)) {
    TPolyvertRec v{};
    int guard = 0;
    // The guard ends the walk if the vertex chain is damaged and runs in a circle.
    for (TLglAddr a = first; !IsNil(a) && guard < 100000; a = v.next, ++guard) {
      if (!PolyvertGetFrom(v, a, first, CurDwgFile())) break;
      if (!r.w.PointIn(v.point)) continue;
      // Must come before the first vertex is rewritten, so that the undo note is taken with the
      // old vertices still stored.
      r.Mark(e);
      r.w.Move(v.point);
      PolyvertUpdate(v);
      any = true;
    }
  }
  (void)any;
}

// ---- Walls ----------------------------------------------------------------------------

TVec3 Mid(const TVec3& a, const TVec3& b) { return TVec3{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

// The wall's axis: each end inside moves. Gives whether one moved.
bool StretchWallAxis(const TStretchWindow& w, TWaCo& W) {
  // A straight wall simply gets a new line through its two ends; one moved end changes its length
  // and direction.
  if (!W.IsArc) {
    TVec3 b, f;
    WaCoGetLine(W, b, f);
    const bool mb = w.PointIn(b), mf = w.PointIn(f);
    if (!mb && !mf) return false;
    if (mb) w.Move(b);
    if (mf) w.Move(f);
    WaCoSetLine(W, b, f);
    return true;
  }
  TVec3 c;
  float radius, s, en;
  bool ccw = true;
  WaCoGetArc(W, c, radius, s, en, ccw);
  // ArcToBulge is asked for a counterclockwise arc, so the angles of a clockwise wall are
  // exchanged here and exchanged back before the arc is stored.
  if (!ccw) std::swap(s, en);
  TVec3 P, N;
  float bulge;
  ArcToBulge(c, radius, s, en, true, P, N, bulge);
  const bool mp = w.PointIn(P), mn = w.PointIn(N);
  if (!mp && !mn) return false;
  if (mp) w.Move(P);
  if (mn) w.Move(N);
  float a0, a1;
  bool dir = true;
  // On failure W has not been written yet, so the caller sees an unmoved axis.
  if (!BulgeToArc(P, N, bulge, c, radius, a0, a1, dir)) return false;
  if (!ccw) std::swap(a0, a1);
  // Base and height are carried across WaCoSetArc, so the stretch alters the axis only.
  const float base = W.Base, hite = W.Hite;
  WaCoSetArc(W, c, radius, a0, a1);
  W.Base = base;
  W.Hite = hite;
  return true;
}

// One part on the stretched wall W (old: the wall before); gives whether
// the part would change.
bool StretchWallPart(const TStretchWindow& w, const TWaCo& W, const TWaCo& old, TEntRec& p, bool write) {
  // All three kinds keep their extent along the wall in a Bound record. The last choice takes
  // anything else for a roof part, so callers must filter the kinds first.
  TWaCo& B = p.kind == VXEntWallOpen ? p.wopen.Bound : p.kind == VXEntWallJunc ? p.junc.Bound : p.roof.Bound;
  const TWaCo before = B;
  TVec3 ob, of;
  WaCoGetLine(old, ob, of);
  // For a curved wall the two end points are taken at positions -1 and 1 along its length and
  // turned into world coordinates.
  if (old.IsArc) {
    TVec3 q;
    WaCoGetPoint(old, q, 0, -1, 0);
    WaCo2Wrld(old, q, ob);
    WaCoGetPoint(old, q, 0, 1, 0);
    WaCo2Wrld(old, q, of);
  }
  const bool backMoved = w.PointIn(ob), frontMoved = w.PointIn(of);
  // Distance of the part from the wall end that stays put; it is used only when exactly one wall
  // end moved.
  float offset = 0;
  if (backMoved) offset = B.Back - old.Front;
  if (frontMoved) offset = B.Back - old.Back;
  TVec3 corner[4];
  const float sides[2] = {-1, 1};
  // Corners 0 and 1 lie at the back end of the part, 2 and 3 at the front end, one on each side of
  // the wall.
  for (int i = 0; i < 4; ++i) {
    TVec3 q;
    WaCoGetPoint(B, q, sides[i % 2], i < 2 ? -1.0f : 1.0f, 0);
    WaCo2Wrld(B, q, corner[i]);
  }
  bool moved = false;
  // One corner inside is enough to move both, so an end shifts as a whole and its midpoint moves
  // by the full displacement.
  if (w.PointIn(corner[0]) || w.PointIn(corner[1])) {
    w.Move(corner[0]);
    w.Move(corner[1]);
    moved = true;
  }
  if (w.PointIn(corner[2]) || w.PointIn(corner[3])) {
    w.Move(corner[2]);
    w.Move(corner[3]);
    moved = true;
  }
  const float oldLength = B.Front - B.Back;
  B.IsArc = W.IsArc;
  B.Nx = W.Nx;
  B.Ny = W.Ny;
  B.Axis = W.Axis;
  B.Width = W.Width;
  TVec3 qb, qf;
  // The middle of each end is measured in the new wall's coordinates, where y runs along the wall.
  // Taking min and max keeps Back below Front even if one end was pulled past the other: 8 and 3
  // give Back 3 and Front 8.
  Wrld2WaCo(W, Mid(corner[0], corner[1]), qb);
  Wrld2WaCo(W, Mid(corner[2], corner[3]), qf);
  B.Back = std::min(qb.y, qf.y);
  B.Front = std::max(qb.y, qf.y);
  // A part with no end in the window keeps its length and its distance from the fixed wall end.
  // With an old wall from 0 to 10, a part starting at 7 and a moved back end, the offset is 7 - 10
  // = -3; if the new Front is 12, the part starts at 9.
  if (!moved) {
    TVec3 wb, wf;
    WaCoGetLine(W, wb, wf);
    (void)wb;
    (void)wf;
    if (backMoved && !frontMoved) B.Back = W.Front + offset;
    else if (frontMoved && !backMoved) B.Back = W.Back + offset;
    WaCoSetLength(B, oldLength);
  }
  // The comparison covers the whole record, including the direction and axis copied from W, so a
  // turned wall counts its parts as changed even when their distances stay the same.
  const bool changed = std::memcmp(&before, &B, sizeof B) != 0;
  if (write) {
    B.Axis = W.Axis;
    B.Width = W.Width;
    if (p.kind == VXEntWallJunc) p.junc.Surf = p.junc.Bound;
    // Openings and junctions are rewritten every time, roof parts only when they differ.
    if (p.kind != VXEntWallRoof || changed) EntRewrite(p);
  } else {
    // In the dry run the part gets its old bounds back and nothing is written.
    B = before;
  }
  return changed || moved;
}

bool StretchWallParts(const TStretchWindow& w, const TEntRec& wall, const TWaCo& W, const TWaCo& old, bool write) {
  bool any = false;
  TEntRec p{};
  int guard = 0;
  // The next address is read from the part just handled, and the guard stops a chain that runs in
  // a circle.
  for (TLglAddr a = wall.wall.firstChild; !IsNil(a) && guard < 10000; a = p.next, ++guard) {
    if (!EntGetCur(p, a)) break;
    if (p.kind != VXEntWallOpen && p.kind != VXEntWallJunc && p.kind != VXEntWallRoof) continue;
    // The call stands on the right of |= so that it runs for every part, even after one has
    // already reported a change.
    any |= StretchWallPart(w, W, old, p, write);
  }
  return any;
}

void StretchWall(TStretchRun& r, TEntRec& e) {
  TWaCo W = e.wall.Bound;
  const TWaCo old = W;
  const bool axis = StretchWallAxis(r.w, W);
  // First pass without writing: it only finds out whether anything would change. A wall whose axis
  // stays put is still handled when one of its openings lies in the window.
  const bool parts = StretchWallParts(r.w, e, W, old, false);
  if (!axis && !parts) return;
  r.Mark(e);
  // Mark has read the wall again, so the axis is taken from the fresh record and stretched a
  // second time, now with the parts written.
  W = e.wall.Bound;
  StretchWallAxis(r.w, W);
  StretchWallParts(r.w, e, W, old, true);
  // Only the record in memory changes here; StretchWindow stores it because the wall is marked.
  e.wall.Bound = W;
}

// ---- One entity -------------------------------------------------------------------------

void StretchEnt(TStretchRun& r, TEntRec& e, const TMat4& m) {
  switch (e.kind) {
    case VXEntLin:
    case VXEntLn3:
      // The two ends are tested separately. For a line from (0,0) to (10,0), a window round the
      // right end and a displacement of (5,0), only the second end moves and the line reaches
      // (15,0).
      StretchPoints(r, e, &e.lin.pt1, 1, false);
      StretchPoints(r, e, &e.lin.pt2, 1, false);
      break;
    case VXEntMrk: StretchPoints(r, e, &e.mrk.mrkpnt, 1, false); break;
    case VXEntCrc:
      // Circles, ellipses, texts and props have no points to pull one by one: they move as a whole
      // when wholly inside and otherwise stay.
      if (r.w.WholeIn(e)) {
        r.Mark(e);
        r.w.Move(e.arc.Center);
      }
      break;
    case VXEntEll:
      if (r.w.WholeIn(e)) {
        r.Mark(e);
        r.w.Move(e.ell.cent);
      }
      break;
    case VXEntTxt:
      if (r.w.WholeIn(e)) {
        r.Mark(e);
        r.w.Move(e.text.start);
      }
      break;
    case VXEntPrp:
      if (r.w.WholeIn(e)) {
        r.Mark(e);
        r.w.Move(e.prp.prop_strt);
      }
      break;
    case VXEntBez:
    case VXEntBsp: StretchPoints(r, e, e.bez.control, std::min<int>(e.bez.num, kCurveMaxPoints), false); break;
    case VXEntArc: StretchArc(r, e); break;
    case VXEntDim: StretchDim(r, e); break;
    case VXEntPly:
    case VXEntSlb: StretchPoly(r, e); break;
    case VXEntCnt:
      StretchPoints(r, e, e.cnt.cknot, std::min<int>(e.cnt.cnpnt, kContourMaxKnots), true);
      // The two tangent points belong to the shape only in this mode.
      if (e.cnt.cmode == 2) {
        StretchPoints(r, e, &e.cnt.ctang1, 1, true);
        StretchPoints(r, e, &e.cnt.ctang2, 1, true);
      }
      break;
    case VXEntSrf: StretchPoints(r, e, e.srf.bez, 16, true); break;
    case VXEntBlk: StretchPoints(r, e, &e.blk.spnt1, 4, true); break;
    case VXEntPln: StretchPline(r, e); break;
    case VXEntWall: StretchWall(r, e); break;
    case VXEntSym:
    case VXEntAr3:
    case VXEntCyl:
    case VXEntCon:
    case VXEntTor:
    case VXEntDom:
    case VXEntTrn:
    case VXEntRev:
      // These kinds are moved by the matrix as rigid bodies, and only when wholly inside.
      if (r.w.WholeIn(e)) {
        r.Mark(e);
        EntTransform(e, m, 0, 0);
      }
      break;
    default: break;
  }
}

void StretchAttributes(TStretchRun& r, TEntRec& e) {
  TAtrRec a{};
  int guard = 0;
  for (TLglAddr at = e.firstAtr; !IsNil(at) && guard < 10000; at = a.next, ++guard) {
    if (!AtrGetFrom(a, at, CurDwgFile())) break;
    if (!a.visible) continue;
    TEntRec t{};
    // The attribute is turned into a temporary text entity so that its full extent can be tested;
    // only its position is then moved. It can thus move while its entity stays in place.
    if (!ExpandPort().AtrToTextEnt(e, a, t) || !r.w.WholeIn(t)) continue;
    r.Mark(e);
    r.w.Move(a.positn);
    AtrUpdate(a);
  }
}
}  // namespace

// The stretch of one window; gives the entities changed and the polygons
// and slabs left non-planar.
namespace {
void StretchWindow(const TStretchWindow& w, int32_t& changed, int32_t& nonPlanar) {
  // The set must hold this window's entities only, since the junction repair below walks all of
  // it.
  SelSetClear(kSetChanged);
  UndoBeginStep();
  TMat4 m;
  MatrixSetTrans(m, w.d.x, w.d.y, 0);
  TEntScan scan;
  ScanInitDefault(scan);
  ScanUsableLayersOnly(scan);
  TStretchRun r(w);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    // The scan steps on from the record it is given, so the entity as read is put back after the
    // stretch has altered e.
    const TEntRec walked = e;
    r.marked = false;
    StretchEnt(r, e, m);
    StretchAttributes(r, e);
    // Stored and redrawn only after the attributes, so that the new picture shows both changes.
    if (r.marked) {
      StoreChangedEnt(e);
      DrawEnt(e, 1, 0);
    }
    e = walked;
  }
  // Junctions are repaired after the whole walk, when every marked wall has its new place; during
  // the walk a neighbour might still be waiting to move. It stays inside the undo step.
  ForEachInSet(kSetChanged, [](TEntRec& w) {
    if (w.kind == VXEntWall) WallFixJunctions(w, 4, true, false);
  });
  UndoEndStep(kMsgStretchLabel);
  changed = r.changed;
  nonPlanar = r.nonPlanar;
}
}  // namespace

// The corners may come in any order: (8,2) and (3,6) give the rectangle from (3,2) to (8,6), which
// the window tests rely on.
void StretchRect(const TVec3& c1, const TVec3& c2, const TVec3& d, int32_t& changed, int32_t& nonPlanar) {
  TStretchWindow w;
  w.c1 = TVec3{std::min(c1.x, c2.x), std::min(c1.y, c2.y), 0};
  w.c2 = TVec3{std::max(c1.x, c2.x), std::max(c1.y, c2.y), 0};
  w.d = d;
  StretchWindow(w, changed, nonPlanar);
}

// ---- 563 ---------------------------------------------------------------------------------

namespace {
// Two points give the displacement, then windows follow one after another with that same
// displacement until a key leads elsewhere.
enum : int32_t { kStDone = 0, kStBase = 1, kStSecond = 2, kStWindow = 3, kStCorner = 4, kStPolygon = 5 };

struct TStretchState {
  int32_t nonPlanar;
  uint8_t toggles[3];
  int32_t changed;
  TVec3 d;
  float dlen;
  TVec3 c1, c2;
  int32_t step;
  uint8_t newPolygon;
  TPointArgRec pt;
  TPointListArgRec list;
  TVec3 poly[36];
  int16_t polyCount;
};

void ShowDisplacement(const TStretchState& s) { EditShowVector(1470, s.d); }

// The setting holds 0 for the pick box, 1 for the rectangle and 2 for the polygon; the first two
// share a step because both begin with one point.
int32_t WindowStep(const TEditSettings& es) { return es.stretchWindow == 2 ? kStPolygon : kStWindow; }

void ErasePolygon(TStretchState& s, const TEditSettings& es) {
  // With fewer than two points there is no segment to erase. Only the open chain is drawn over,
  // without a segment from the last point to the first.
  if (es.stretchWindow != 2 || s.polyCount < 2) return;
  for (int i = 1; i < s.polyCount; ++i) DrawLineDefault(s.poly[i - 1], s.poly[i], 0);
}

void RunWindow(TStretchState& s, const TStretchWindow& w) {
  int32_t changed = 0, nonPlanar = 0;
  StretchWindow(w, changed, nonPlanar);
  s.changed = changed;
  ShowCountMsg(changed);
  if (nonPlanar > 0) EditInfoText(std::to_string(nonPlanar) + EditMsg(6398));
  s.changed = 0;
}

void KeyHandler(TStretchState& s, TEditSettings& es, int16_t key) {
  switch (key) {
    case kKeyF1:
    case kKeyF3:
    case kKeyF4:
      // Must run before polyCount and stretchWindow change, because ErasePolygon looks at both.
      ErasePolygon(s, es);
      s.polyCount = 0;
      s.newPolygon = 1;
      es.stretchWindow = key == kKeyF1 ? 0 : key == kKeyF3 ? 1 : 2;
      s.step = WindowStep(es);
      break;
    case kKeyF6: EditToggleLayerSearch(); break;
    case kKeyF8:
      s.newPolygon = 1;
      ErasePolygon(s, es);
      SelSetClear(kSetChanged);
      s.step = kStBase;
      break;
    case kKeyF9:
      // Reverses the displacement, (5,-2) becoming (-5,2), so that the next window moves the other
      // way. Showing the window step again also saves it in the drawing.
      s.d = TVec3{-s.d.x, -s.d.y, -s.d.z};
      SelSetClear(kSetChanged);
      ShowDisplacement(s);
      break;
    case kKeyExit: s.step = EditorBuild() && StretchStepGet() > 0 ? kStBase : kStDone; break;
    default: break;
  }
}

void WindowMenu(const TEditSettings& es) {
  EditMenuName(29);
  ClearFunctionKeys();
  SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
  SetFunctionKeyMsg(8, 3412, true);
  SetFunctionKeyMsg(9, 3421, true);
  SetToggleKeyMsg(1, 3532, es.stretchWindow == 0, true);
  SetToggleKeyMsg(3, 3533, es.stretchWindow == 1, true);
  SetToggleKeyMsg(4, 3534, es.stretchWindow == 2, true);
  SetExitKey();
}

int16_t Show(TStretchState& s, TEditSettings& es) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kStBase:
    case kStSecond:
      ClearFunctionKeys();
      if (s.step == kStBase) SetFunctionKeyMsg(5, 3870, true);
      SetExitKey();
      EditMenuName(29);
      EditPrompt(s.step == kStBase ? 339 : 340);
      DragClear();
      if (s.step == kStSecond) {
        DragState().DragMode = -51;
        DragState().DragBase = s.c1;
      }
      CallGetPoint(0, s.pt, result);
      return result;
    case kStWindow: {
      // Saved in the drawing, from where F5 at the base point step takes it up again.
      if (Dwg()) Dwg()->LastMoveVector = s.d;
      WindowMenu(es);
      const int16_t kind = es.stretchWindow == 0 ? 685 : 686;
      DbCmdPromptText(EditMsg(126) + EditMsg(kind) + EditMsg(341) + ".");
      DragClear();
      CallGetPoint(0, s.pt, result);
      return result;
    }
    case kStCorner:
      ResetFunctionKeys();
      DbCmdPromptText(EditMsg(687) + EditMsg(341) + ".");
      DragClear();
      DragState().DragBase = s.c1;
      // Step switches the box off again as soon as the input returns, whether a point or a key
      // came back.
      DragState().DragBoxOn = 1;
      CallGetPoint(0, s.pt, result);
      return result;
    case kStPolygon: {
      if (Dwg()) Dwg()->LastMoveVector = s.d;
      WindowMenu(es);
      DbCmdPromptText(EditMsg(126) + EditMsg(688) + EditMsg(341) + ".");
      const Str255 none;
      CallGetPointList(&s.newPolygon, 94, none, s.list, result);
      return result;
    }
    default: break;
  }
  SelSetClear(kSetChanged);
  DragClear();
  return kResultDone;
}

void Enter(TStretchState& s, TEditSettings&) {
  s.newPolygon = 1;
  s.step = kStBase;
}

void Step(TStretchState& s, TEditSettings& es) {
  const bool point = s.pt.resultKind == 0;
  switch (s.step) {
    case kStBase:
      if (!point && s.pt.keyCode == kKeyF5) {
        if (Dwg()) s.d = Dwg()->LastMoveVector;
        s.dlen = std::hypot(s.d.x, s.d.y);
        ShowDisplacement(s);
        s.step = WindowStep(es);
      } else if (!point && s.pt.keyCode == kKeyExit) {
        // The editor build starts over while its host keeps a stretch step.
        if (EditorBuild() && StretchStepGet() > 0) StretchStepSet(1);
        else s.step = kStDone;
      } else if (point) {
        s.c1 = s.pt.point;
        s.step = kStSecond;
      }
      break;
    case kStSecond:
      if (point) {
        // Set to zero height, as the stretch works in the plan only.
        s.d = TVec3{s.pt.point.x - s.c1.x, s.pt.point.y - s.c1.y, 0};
        s.dlen = std::hypot(s.d.x, s.d.y);
        ShowDisplacement(s);
        s.step = WindowStep(es);
        EditorReport(2);
      } else if (s.pt.keyCode == kKeyExit) {
        s.step = kStBase;
      }
      break;
    case kStWindow:
      if (!point) {
        KeyHandler(s, es, s.pt.keyCode);
      } else if (es.stretchWindow == 0) {
        // The pick box reaches one pixel size to each side, or 1 when no positive size is known.
        // With 0.5 a pick at (10,20) gives the window from (9.5,19.5) to (10.5,20.5).
        const float px = PixelSize() > 0 ? PixelSize() : 1;
        TStretchWindow w;
        w.c1 = TVec3{s.pt.point.x - px, s.pt.point.y - px, 0};
        w.c2 = TVec3{s.pt.point.x + px, s.pt.point.y + px, 0};
        w.d = s.d;
        RunWindow(s, w);
      } else {
        s.c1 = s.pt.point;
        s.step = kStCorner;
        EditorReport(3);
      }
      break;
    case kStCorner:
      DragState().DragBoxOn = 0;
      EditorReport(2);
      if (point) {
        s.c2 = s.pt.point;
        TStretchWindow w;
        w.c1 = TVec3{std::min(s.c1.x, s.c2.x), std::min(s.c1.y, s.c2.y), 0};
        w.c2 = TVec3{std::max(s.c1.x, s.c2.x), std::max(s.c1.y, s.c2.y), 0};
        w.d = s.d;
        RunWindow(s, w);
      }
      // Exit also leads back here, so a wrong first corner can be dropped without losing the
      // displacement.
      s.step = WindowStep(es);
      break;
    case kStPolygon:
      EditorReport(2);
      if (!CommandBuilt(kCmdPointList)) {
        // The point-list input is not in this build: back to the rectangle.
        es.stretchWindow = 1;
        s.step = kStWindow;
      } else if (s.list.result != 0) {
        KeyHandler(s, es, s.list.key);
      } else if (s.list.count >= 3) {
        s.polyCount = s.list.count;
        // The points are copied because the window borrows the array and ErasePolygon may need
        // them later.
        for (int i = 0; i < s.polyCount; ++i) s.poly[i] = s.list.points[i];
        TStretchWindow w;
        w.polygon = true;
        PolyNormalize(s.poly, s.polyCount, w.c1, w.c2);
        w.poly = s.poly;
        w.n = s.polyCount;
        w.d = s.d;
        RunWindow(s, w);
        s.newPolygon = 1;
      }
      break;
    default: s.step = kStDone; break;
  }
}

constexpr TEditSettingsSteps<TStretchState> kStretch{Enter, Step, Show, [](TStretchState&) {
                                                       SelSetClear(kSetChanged);
                                                       DragClear();
                                                     }};
}  // namespace

int16_t CmdStretch(uint8_t mode, void* state, void* arg) {
  return EditSettingsStepsHandler<kStretch>(mode, state, arg);
}

// The stored polygon (read again) has 3 vertices or more, a normal and all
// its vertices within the view tolerance of their mean plane.
static bool PolyPlanar(const TEntRec& e) {
  TEntRec p{};
  // Falls back on the record passed in when the stored one cannot be read.
  if (!EntGet(p, e.own)) p = e;
  const int n = std::min<int>(p.ply.npnts, kPolyMaxPoints);
  if (n < 3) return false;
  double nx = 0, ny = 0, nz = 0;
  const TVec3* v = p.ply.poly;
  // Sums the cross products of the fan from vertex 0, which gives a normal as long as twice the
  // area. The unit square (0,0), (1,0), (1,1), (0,1) adds 1 and 1 to nz, making 2. All vertices
  // add to it, so no single corner decides the plane.
  for (int i = 0; i + 1 < n; ++i) {
    const double ax = v[i].x - v[0].x, ay = v[i].y - v[0].y, az = v[i].z - v[0].z;
    const double bx = v[i + 1].x - v[i].x, by = v[i + 1].y - v[i].y, bz = v[i + 1].z - v[i].z;
    nx += ay * bz - az * by;
    ny += az * bx - ax * bz;
    nz += ax * by - ay * bx;
  }
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  // A zero normal means that the vertices enclose no area, for example when they lie on one line;
  // that counts as not planar.
  if (len == 0) return false;
  double d = 0;
  // Averaging over all vertices puts the plane through their mean point instead of through one
  // chosen vertex.
  for (int i = 0; i < n; ++i) d -= nx * v[i].x + ny * v[i].y + nz * v[i].z;
  d /= n;
  const double tol = ViewScaleSquared();
  for (int i = 0; i < n; ++i)
    if (std::abs(nx * v[i].x + ny * v[i].y + nz * v[i].z + d) / len > tol) return false;
  return true;
}

// True also for fewer than three vertices or a zero normal, so such polygons are included in the
// non-planar count.
bool PolygonNotPlanar(const TEntRec& e) { return !PolyPlanar(e); }
