// Boundary polylines from the wall walk and from the contour trace, the
// one-segment append and the line-style switch of all polylines.

#include "kernel/expansion/areas/boundary.h"

#include <algorithm>
#include <cmath>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/undo.h"
#include "kernel/database/walljunc.h"
#include "kernel/expansion/areas/contour.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"
#include "libs/vxformat/settings.h"

namespace {

constexpr int16_t kMsgTraceOpen = 3097;     // the contour did not close or is too small
constexpr int16_t kMsgTraceNoHit = 3028;    // no edge within reach
constexpr int16_t kMsgTraceBreak = 3159;    // the trace was broken off
// The wall walk tells why it made no room: no wall within reach of the
// point, or a walk that did not come back to its start.
constexpr int16_t kMsgWallRoomNoWall = 8866, kMsgWallRoomOpen = 8867;
constexpr int16_t kMsgWallWalk = 3152;      // prompt of the wall walk
constexpr int16_t kMsgStyleStep = 8838;     // the undo step of the style switch (own number)
constexpr int kWallWalkSteps = 1000;

// The walk goes around a wall's free end; toggled by straight continuations.
bool WallWalkAtEnd = false;
bool WallWalkCornerMode = false;

float Dist2(const TVec3& a, const TVec3& b) { return DistanceSquared2D(a, b); }

void Measure(const TEntRec& pl, float& area, float& perimeter) {
  PolyvertAreaIn(pl.file, pl.pln.firstVert, area);
  PolyvertLengthIn(pl.file, pl.pln.firstVert, perimeter);
}

// The corner offsets (across, along) of a junction on the walked side, by
// its kind and hinge; false for a combination that gives none.
bool JunctionCorner(const TEntRec& J, bool left, float& dx, float& dy) {
  const TWaCo& b = J.junc.Bound;
  const uint16_t h = b.Hinge & 3;
  const float len = b.Front - b.Back;
  switch (J.junc.Kind) {
    case 1:
    case 2:
    case 3:
      if ((left && h == 2) || (!left && h == 1)) return dx = 0, dy = len, true;
      if ((left && h == 3) || (!left && h == 0)) return dx = b.Width, dy = 0, true;
      return false;
    case 4:
      // The walk must turn into the wall that meets this side at the near
      // end of the meeting range: Back on the left side (walked towards
      // Front), Front on the right. The plain rule takes the along offset
      // Front - Back for every side junction, which is right only when the
      // end bit points the right way (2 on the left, 1 on the right); the
      // tee joins store the side alone (0 or 1), and on the left side that
      // offset lands beyond the meeting wall, so the walk went on along the
      // wrong face of it and traced the neighbouring room as well. The near
      // end is taken whatever the end bit says.
      if (left && (h == 2 || h == 0)) return dx = 0, dy = (h & 2) ? len : 0, true;
      if (!left && (h == 3 || h == 1)) return dx = 0, dy = (h & 2) ? 0 : len, true;
      return false;
    case 5:
    case 6:
      if ((left && h == 2) || (!left && h == 1)) return dx = 0, dy = len, true;
      return false;
    default:
      return false;
  }
}

// The junction's corner in the junction's local system.
void CornerLocal(const TEntRec& J, float dx, float dy, TVec3& local) {
  WaCoGetHinge(J.junc.Bound, local, dx, dy, 0);
}

// The junction at the end of the walked part of the side and its corner
// (world); toggles the corner mode at a straight continuation.
bool WallSideEndJunction(const TEntRec& wall, const TVec3& Q, bool left, TEntRec& J, TVec3& corner) {
  TVec3 Qw;
  Wrld2WaCo(wall.wall.Bound, Q, Qw);
  std::vector<TEntRec> juncs;
  TEntRec p;
  for (TLglAddr a = wall.wall.firstChild; !IsNil(a) && EntGetAt(p, a, wall.file); a = p.next)
    if (p.kind == VXEntWallJunc) juncs.push_back(p);
  bool have = false;
  float c = 0;
  TVec3 cl{};
  for (const TEntRec& j : juncs) {
    const float back = j.junc.Bound.Back;
    const bool considered = left ? (back >= Qw.y || (WallWalkCornerMode && back >= Qw.y - 1))
                                 : (back < Qw.y || (WallWalkCornerMode && back <= Qw.y + 1));
    float dx, dy;
    if (!considered || !JunctionCorner(j, left, dx, dy)) continue;
    CornerLocal(j, dx, dy, cl);
    c = cl.y;
    J = j;
    have = true;
    break;
  }
  if (!have) return false;
  for (const TEntRec& j : juncs) {
    const TWaCo& b = j.junc.Bound;
    float dx, dy;
    if (left) {
      if (!(Qw.y <= b.Back && b.Back <= c)) continue;
    } else if (!(b.Back >= c && b.Front <= Qw.y)) {
      continue;
    }
    if (!JunctionCorner(j, left, dx, dy)) continue;
    TVec3 l;
    CornerLocal(j, dx, dy, l);
    if (left ? l.y <= c : l.y >= c) {
      c = l.y;
      cl = l;
      J = j;
    }
  }
  WaCo2Wrld(J.junc.Bound, cl, corner);
  if (J.junc.Kind == 2) WallWalkCornerMode = !WallWalkCornerMode;
  return true;
}

// The next point of the walk along the wall's side from Q and the wall that
// the walk goes on with; false where there is no way on.
bool WallSideStep(const TEntRec& wall, const TVec3& Q, TVec3& X, TEntRec& next, bool& noMove) {
  noMove = false;
  if (wall.kind != VXEntWall) return false;
  const TWaCo& W = wall.wall.Bound;
  TVec3 Qw;
  Wrld2WaCo(W, Q, Qw);
  const bool left = WaCoLftSide(W, Qw, 0);
  TEntRec J;
  TVec3 corner;
  const bool found = WallSideEndJunction(wall, Q, left, J, corner);
  if (!found || WallWalkAtEnd) {
    next = wall;
    TVec3 e, o;
    if (left) {
      WaCoGetPoint(W, e, -1, 1, 0);
      WaCoGetPoint(W, o, 1, 1, 0);
    } else {
      WaCoGetPoint(W, e, 1, -1, 0);
      WaCoGetPoint(W, o, -1, -1, 0);
    }
    TVec3 E, O;
    WaCo2Wrld(W, e, E);
    WaCo2Wrld(W, o, O);
    if (!PointsNear2D(Q, E, W.Width / 2)) {
      X = E;
      WallWalkAtEnd = true;
    } else {
      X = O;
      WallWalkAtEnd = false;
    }
    return true;
  }
  X = corner;
  TEntRec partnerJunc;
  if (!WallJuncGetPartner(J, next, partnerJunc)) return false;
  if (J.junc.Kind == 2) {
    if (!WallWalkCornerMode) {
      const TWaCo& P = next.wall.Bound;
      const uint16_t h = partnerJunc.junc.Bound.Hinge & 3;
      const TVec3 local = (h == 2 || h == 3) ? TVec3{P.Axis + P.Width / 2, P.Front, P.Base}
                                             : TVec3{P.Axis - P.Width / 2, P.Back, P.Base};
      WaCo2Wrld(P, local, X);
      noMove = Dist2(Q, X) < 1;
    } else {
      next = wall;
    }
  }
  return true;
}

// The pick again, with failure messages, through the walk's own aperture
// while the kernel sets one.
bool SecondWallPick(TEntRec& wall, const TVec3& Q, TEntScan& scan) {
  const int16_t wide = KernelGlobals ? KernelGlobals->WallPickAperture : 0;
  const int16_t kept = DwgGetI16(kS1PickAperture);
  if (wide > 0) DwgSetI16(kS1PickAperture, wide);
  const bool found = EntPick(wall, Q, scan, true, true);
  if (wide > 0) DwgSetI16(kS1PickAperture, kept);
  return found;
}

// Appends the walked outline to the polyline; true when the walk came back
// to its start.
bool WallRoomWalk(const TVec3& P, const TEntScan& scanIn, TEntRec& pline) {
  SetGaugeUsedColour(true);
  WallWalkAtEnd = false;
  WallWalkCornerMode = false;
  TEntScan scan = scanIn;
  ScanAddType(scan, VXEntWall);
  TVec3 Q{P.x, P.y, DwgGetF32(kS1BaseHeight)};
  TEntRec wall;
  if (!EntPick(wall, Q, scan, false, false) && !SecondWallPick(wall, Q, scan)) {
    SetGaugeUsedColour(false);
    // The room search shows its own reason; a silent refusal leaves the user
    // guessing.
    InfoMsg(kMsgWallRoomNoWall);
    return false;
  }
  PromptMsg(kMsgWallWalk);
  const float base = pline.pln.base, hite = pline.pln.hite;
  bool first = true, closed = false, failed = false, userBreak = false;
  TVec3 S{};
  int steps = 0;
  while (!closed && !failed) {
    TVec3 X;
    TEntRec next;
    bool noMove;
    if (!WallSideStep(wall, Q, X, next, noMove)) break;  // no way on: the walk stops open
    const bool broke = CheckUserBreak() != 0;
    userBreak = userBreak || broke;
    ++steps;
    if (!noMove) {
      const TWaCo& W = wall.wall.Bound;
      const bool arc = W.IsArc != 0;
      TVec3 M = first ? X : Q, G = X;
      float bulge = 0;
      if (arc && !first) {
        TVec3 Qw, Xw;
        Wrld2WaCo(W, Q, Qw);
        Wrld2WaCo(W, X, Xw);
        TWaCo c = W;
        c.Back = std::min(Qw.y, Xw.y);
        c.Front = std::max(Qw.y, Xw.y);
        if (!WaCoLftSide(c, Qw, 0)) {
          TWaCo turned;
          WaCoTurnDirection(c, turned);
          c = turned;
        }
        TWaCo side;
        WaCoMoveSidewards(c, side, -W.Width / 2);
        TVec3 C;
        float r, a0, a1;
        bool ccw;
        WaCoGetArc(side, C, r, a0, a1, ccw);
        ArcToBulge(C, r, a0, a1, ccw, M, G, bulge);
      }
      Q = G;
      if (first) {
        S = M;
        first = false;
      } else {
        if (arc && Dist2(M, G) <= 1) {
          TVec3 Mw, mid;
          Wrld2WaCo(W, M, Mw);
          WaCo2Wrld(W, TVec3{Mw.x, (W.Back + W.Front) / 2, Mw.z}, mid);
          if (!PlineFromSegment(pline, G, mid, base, hite, 1, true)) failed = true;
          M = mid;
          bulge = 1;
        }
        if (!failed && !PlineFromSegment(pline, M, G, base, hite, bulge, arc)) failed = true;
        closed = !failed && Dist2(S, G) <= 1;
      }
    }
    if (!closed && (steps >= kWallWalkSteps || broke)) failed = true;
    wall = next;
  }
  SetGaugeUsedColour(false);
  if (!(closed && !failed)) InfoMsg(userBreak ? kMsgTraceBreak : kMsgWallRoomOpen);
  return closed && !failed;
}

}  // namespace

bool PlineFromSegment(TEntRec& pline, const TVec3& P, const TVec3& N, float base, float hite,
                      float bulge, bool arc) {
  TPolyvertRec v;
  PolyvertInit(v);
  v.point = P;
  v.nextPoint = N;
  v.kind = arc ? kVertArc : kVertStraight;
  v.bulge = arc ? bulge : 0;
  const TLglAddr at = pline.own;
  if (!EntGet(pline, at)) return false;
  if (!PolyvertAddTo(v, pline.pln.firstVert, pline.pln.lastVert, pline.file)) return false;
  pline.pln.pclos = 1;
  pline.pln.base = base;
  pline.pln.hite = hite;
  return EntUpdate(pline);
}

bool WallRoomPolyline(const TVec3& P, const TEntScan& scan, TLglAddr& addr, float base, float hite,
                      const TLglAddr& layer, float& area, float& perimeter) {
  area = perimeter = 0;
  SetNil(addr);
  TEntRec pl;
  EntInit(pl, VXEntPln);
  SetNil(pl.pln.firstVert);
  SetNil(pl.pln.lastVert);
  pl.pln.base = base;
  pl.pln.hite = hite;
  if (!EntAdd(pl, Dwg()->pen, layer)) return false;
  addr = pl.own;
  if (WallRoomWalk(P, scan, pl) && EntGet(pl, addr)) {
    Measure(pl, area, perimeter);
    return true;
  }
  // A walk that failed or stopped open leaves nothing behind.
  if (EntGet(pl, addr)) EntDelete(pl);
  SetNil(addr);
  return false;
}

namespace {

// Stores the closed polyline of a traced vertex list on the layer; on a failed
// store the list, which would belong to nothing, is deleted.
bool StoreTracedPolyline(TLglAddr& first, TLglAddr& last, float base, float hite,
                         const TLglAddr& layer, TEntRec& pl) {
  EntInit(pl, VXEntPln);
  pl.pln.firstVert = first;
  pl.pln.lastVert = last;
  pl.pln.pclos = 1;
  pl.pln.base = base;
  pl.pln.hite = hite;
  pl.pln.Typ = 1;
  if (EntAdd(pl, Dwg()->pen, layer)) return true;
  PolyvertDeleteAll(CurDwgFile(), first, last);
  return false;
}

}  // namespace

bool ContourTracePolyline(const TVec3& P, const TEntScan& scan, TLglAddr& addr, float base,
                          float hite, const TLglAddr& layer, float& area, float& perimeter) {
  area = perimeter = 0;
  SetNil(addr);
  TEntScan s = scan;
  for (int16_t k : {VXEntLin, VXEntLn3, VXEntArc, VXEntCrc, VXEntPln, VXEntPly, VXEntSlb, VXEntWall})
    ScanAddType(s, k);
  TLglAddr first, last;
  const int16_t r = ContourTrace(P, first, last, s);
  if (r == kTraceOpen) InfoMsg(kMsgTraceOpen);
  if (r == kTraceNoHit) InfoMsg(kMsgTraceNoHit);
  if (r == kTraceBreak) InfoMsg(kMsgTraceBreak);
  if (r != kTraceClosed) return false;
  TEntRec pl;
  if (!StoreTracedPolyline(first, last, base, hite, layer, pl)) return false;
  addr = pl.own;
  Measure(pl, area, perimeter);
  return true;
}

namespace {

// P lies between the wall's two faces and within its along-range.
bool PointInWallBody(const TEntRec& wall, const TVec3& P) {
  const TWaCo& W = wall.wall.Bound;
  TVec3 q;
  Wrld2WaCo(W, P, q);
  return std::fabs(q.x - W.Axis) < W.Width / 2 && q.y > std::min(W.Back, W.Front) &&
         q.y < std::max(W.Back, W.Front);
}

}  // namespace

int16_t WallFacesRoomPolyline(const TVec3& P, const TEntScan& scan, float base, float hite,
                              const TLglAddr& layer, TLglAddr& addr) {
  SetNil(addr);
  TEntScan walls = scan;
  ScanAddType(walls, VXEntWall);
  {
    TEntScan s = walls;
    TEntRec e;
    for (TLglAddr at = ScanFirst(s); !IsNil(at); at = ScanNext(e, s)) {
      if (!ScanReadEnt(s.file, at, e)) break;
      if (e.kind == VXEntWall && PointInWallBody(e, P)) return kWallRoomInWall;
    }
  }
  TLglAddr first, last;
  const int16_t r = ContourTrace(P, first, last, walls);
  if (r == kTraceBreak) return kWallRoomBreak;
  if (r != kTraceClosed) return kWallRoomNone;
  TEntRec pl;
  if (!StoreTracedPolyline(first, last, base, hite, layer, pl)) return kWallRoomAddFailed;
  const TLglAddr at = pl.own;
  if (!EntGet(pl, at) || PlinePointInside(pl, P, false) != 1) {
    EntDelete(pl);
    return kWallRoomNone;
  }
  addr = at;
  return kWallRoomFound;
}

int16_t WallsOuterRingPolyline(const TVec3& P, const TEntScan& scan, float base, float hite,
                               const TLglAddr& layer, TLglAddr& addr) {
  SetNil(addr);
  TEntScan walls = scan;
  ScanAddType(walls, VXEntWall);
  TVec3 lo{}, hi{};
  bool any = false;
  {
    TEntScan s = walls;
    TEntRec e;
    for (TLglAddr at = ScanFirst(s); !IsNil(at); at = ScanNext(e, s)) {
      if (!ScanReadEnt(s.file, at, e)) break;
      if (e.kind != VXEntWall) continue;
      EntExtentsMerge(e, lo, hi, any ? 0 : 1);
      any = true;
    }
  }
  if (!any || P.x < lo.x || P.x > hi.x || P.y < lo.y || P.y > hi.y) return kWallRoomNone;
  // From a point beyond every wall only the one ray towards them meets
  // any: the trace walks the outside of the first group of walls on that
  // line. The four sides are tried in turn, so that a house among others
  // in a row is reached from the side where it stands first. The start
  // stays close to the walls' box, well within the trace's rays' reach.
  const float m = std::max(1.0f, 20 * PixelSize());
  const TVec3 from[4] = {{lo.x - m, P.y, P.z}, {hi.x + m, P.y, P.z}, {P.x, lo.y - m, P.z}, {P.x, hi.y + m, P.z}};
  int16_t result = kWallRoomNone;
  for (const TVec3& Q : from) {
    TLglAddr first, last;
    const int16_t r = ContourTrace(Q, first, last, walls);
    if (r == kTraceBreak) return kWallRoomBreak;
    if (r != kTraceClosed) continue;
    TEntRec pl;
    if (!StoreTracedPolyline(first, last, base, hite, layer, pl)) {
      result = kWallRoomAddFailed;
      continue;
    }
    const TLglAddr at = pl.own;
    if (EntGet(pl, at) && PlinePointInside(pl, P, false) == 1) {
      addr = at;
      return kWallRoomFound;
    }
    EntDelete(pl);
  }
  return result;
}

bool BoundaryPolyline(int16_t method, const TVec3& P, const TEntScan& scan, float base, float hite,
                      TLglAddr& addr, const TLglAddr& layer, float& area, float& perimeter) {
  const bool ok = method == kBoundaryWalls
                      ? WallRoomPolyline(P, scan, addr, base, hite, layer, area, perimeter)
                      : ContourTracePolyline(P, scan, addr, base, hite, layer, area, perimeter);
  return ok && area != 0 && perimeter != 0;
}

void PlineSetStyleAll(bool flag) {
  TEntScan scan;
  ScanInit(scan);
  ScanAddType(scan, VXEntPln);
  UndoBeginStep();
  TEntRec e;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!ScanReadEnt(scan.file, at, e)) break;
    DrawEnt(e, 0, 1);
    UndoNoteChanged(e);
    if (flag) {
      e.linetype = 1;
      e.factor = 0;
    } else {
      e.linetype = 2;
      e.factor = 400 * (1000 / kKernelUnitMm);
    }
    EntUpdate(e);
    DrawEnt(e, 1, 1);
  }
  UndoEndStep(kMsgStyleStep);
}
