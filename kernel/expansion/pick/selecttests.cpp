// Point-in-polygon and the entity selection tests (see selecttests.h).

#include "kernel/expansion/pick/selecttests.h"

#include <cmath>
#include <numbers>

#include "kernel/database/entops.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/pick/picktests.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"

namespace {

// Decides whether an entity lies in, crosses or comes near an area or point. Most tests fill a
// test record, expand the entity with a pick procedure that reaches the record through the sink,
// and read the result afterwards. The window and polygon tests try the characteristic points first
// and expand the lines only when the points leave the answer open. The database scans reach these
// tests through the two functions installed at the end.
constexpr float kFarX = 1e15f;

// Selection options with the test record as their sink, and the view matrix.
struct TSelectWalk {
  TDrawOpts o;
  TMat4 m;
  // The options keep only the address of the record, so the record must outlive the walk.
  explicit TSelectWalk(void* rec) {
    DrawOptsInitSelect(o);
    o.sink = rec;
    DrawSink().ViewMatrix(m);
  }
};

bool IsLine(const TEntRec& e) { return e.kind == VXEntLin || e.kind == VXEntLn3; }

// Ray test of a crossing X of the ray P -> far.
enum class Crossing { Inner, FirstEnd, SecondEnd };

}  // namespace

int16_t PointInPolygon(const TVec3& P, const TVec3* pts, int16_t n, const TVec3& bmin, const TVec3& bmax) {
  // The comparison is strict, so a point on the border of the box gives -1 before any edge is
  // looked at.
  if (!(bmin.x < P.x && P.x < bmax.x && bmin.y < P.y && P.y < bmax.y)) return -1;
  // The ray runs level from P towards greater x. In the square (0,0), (10,0), (10,10), (0,10) with
  // P at (4,5) only the right edge counts: the left one meets the line behind P and the other two
  // are parallel to it. One crossing is odd, so the result is 1.
  const TVec3 far{kFarX, P.y, 0};
  int c = 0;
  bool pending = false;
  TVec3 remembered{0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const TVec3& a = pts[i];
    const TVec3& b = pts[(i + 1) % n];
    TVec3 X;
    Crossing kind;
    if (IntersectLines(P, far, a, b, X)) {
      const int16_t at = ClassifyPointOnSegment(a, b, X);
      // The meeting point belongs to the edge's whole line, so it may lie off the edge itself.
      if (at == kSegBefore || at == kSegBeyond) continue;
      kind = at == kSegBetween ? Crossing::Inner : at == kSegNearA ? Crossing::FirstEnd : Crossing::SecondEnd;
    } else {
      // A level edge matters only at P's own height, and then only when P lies on it.
      if (std::fabs(a.y - P.y) >= 1e-6f) continue;
      const int16_t on = ClassifyPointOnSegment(a, b, P);
      if (on == kSegBefore || on == kSegBeyond) continue;
      return 0;
    }
    const int16_t onRay = ClassifyPointOnSegment(P, far, X);
    if (onRay == kSegBefore) continue;
    if (onRay == kSegNearA) return 0;
    if (onRay == kSegNearB || onRay == kSegBeyond) return 99;
    switch (kind) {
      case Crossing::Inner:
        ++c;
        break;
      case Crossing::SecondEnd:
        if (!pending) {
          pending = true;
          remembered = a;
        }
        break;
      case Crossing::FirstEnd:
        if (pending) {
          pending = false;
          if (SameSide2D(P, far, remembered, b) < 0) ++c;
        }
        break;
    }
  }
  return (c % 2) ? 1 : -1;
}

bool EntCrossesPolygon(TEntRec& e, const TVec3* pts, int16_t n) {
  if (IsLine(e)) {
    TVec3 x;
    for (int i = 0; i < n; ++i)
      if (IntersectSegments(e.lin.pt1, e.lin.pt2, pts[i], pts[(i + 1) % n], x)) return true;
    return false;
  }
  // result starts at 0, which the line procedure reads as no crossing found yet; mode and the box
  // are not used by it in polygon mode.
  TAreaTestRec r;
  r.polygonMode = 1;
  r.pts = pts;
  r.count = n;
  TSelectWalk w(&r);
  EntExpand(w.o, e, 1, 0, w.m, PickLineCrossesArea, PickNoPoint);
  return r.result != 0;
}

bool EntCrossesWindow(TEntRec& e, const TVec3& c1, const TVec3& c2) {
  TAreaTestRec r;
  r.min = {std::fmin(c1.x, c2.x), std::fmin(c1.y, c2.y), 0};
  r.max = {std::fmax(c1.x, c2.x), std::fmax(c1.y, c2.y), 0};
  TSelectWalk w(&r);
  EntExpand(w.o, e, 1, 0, w.m, PickLineCrossesArea, PickNoPoint);
  return r.result != 0;
}

namespace {

// Step 3 of the window and polygon tests: the characteristic points.
bool PointsInArea(TEntRec& e, TAreaTestRec& r, bool crossing) {
  // The start value is the answer that stands until a point overturns it: 1 when all points must
  // be inside, 0 when one is enough.
  r.mode = r.result = crossing ? 0 : 1;
  TSelectWalk w(&r);
  EntExpandPoints(w.o, e, 1, w.m, PickPointInArea);
  // Without a point that passed the view, the start value 1 would report an entity as inside that
  // was never tested.
  if (!r.seen) return false;
  return r.result != 0;
}

}  // namespace

bool EntInWindow(TEntRec& e, TVec3 c1, TVec3 c2, bool keepOrder, bool crossing) {
  if (!keepOrder) {
    TVec3 lo{std::fmin(c1.x, c2.x), std::fmin(c1.y, c2.y), 0};
    TVec3 hi{std::fmax(c1.x, c2.x), std::fmax(c1.y, c2.y), 0};
    c1 = lo, c2 = hi;
  }
  if (!crossing && EntTypeHasDirectExtent(e.kind)) {
    TDrawOpts o;
    DrawOptsInitSelect(o);
    // The stored box is compared with the window directly, so this shortcut is taken only in a
    // plan view with no entity matrix switched on.
    if (o.viewKind == 0 && o.entMatrixSwitch == 0) {
      TVec3 mn, mx;
      if (!EntStore()->EntExtent(e, mn, mx)) return false;
      // A box that touches the border is not inside: with a window from 0 to 10, an entity from 0
      // to 5 fails at 0 < 0.
      return c1.x < mn.x && mx.x < c2.x && c1.y < mn.y && mx.y < c2.y;
    }
  }
  TAreaTestRec r;
  r.min = c1;
  r.max = c2;
  if (PointsInArea(e, r, crossing)) return true;
  // An entity can pass through with no point inside, as a line from (-5,5) to (15,5) does over a
  // window from (0,0) to (10,10).
  return crossing && EntCrossesWindow(e, c1, c2);
}

bool EntInPolygon(TEntRec& e, const TVec3* pts, int16_t n, const TVec3& bmin, const TVec3& bmax,
                  bool crossing) {
  TAreaTestRec r;
  r.polygonMode = 1;
  r.pts = pts;
  r.count = n;
  r.min = bmin;
  r.max = bmax;
  const bool inside = PointsInArea(e, r, crossing);
  // Both ends of a line can lie inside a concave polygon, one in each arm of a U, while the line
  // leaves it between them; hence the extra edge test.
  if (!crossing) return inside && !(IsLine(e) && EntCrossesPolygon(e, pts, n));
  return inside || EntCrossesPolygon(e, pts, n);
}

bool EllipseEndPoints(const TEntRec& e, TVec3& start, TVec3& end) {
  const TEntEllipsePart& el = e.ell;
  const float a = el.rads.x, b = el.rads.y;
  if (a <= 1e-6f || b <= 1e-6f) return false;
  constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
  if (std::fabs(el.ang1) < 1e-6f && std::fabs(el.ang2 - kTwoPi) < 1e-6f) return false;
  const float c = std::cos(el.ang3), s = std::sin(el.ang3);
  auto at = [&](float t, TVec3& p) {
    // The point is found on the ellipse's own axes and then turned by ang3 about the centre. With
    // radii 4 and 2, ang3 a quarter turn and t = 0, (4,0) becomes (0,4) from the centre.
    const float x = a * std::cos(t), y = b * std::sin(t);
    p = {el.cent.x + x * c - y * s, el.cent.y + x * s + y * c, 0};
  };
  at(el.ang1, start);
  at(el.ang2, end);
  return true;
}

bool EntInCircle(TEntRec& e, const TVec3& centre, float radius) {
  TCircleTestRec r;
  r.centre = centre;
  r.radiusSq = radius * radius;
  TSelectWalk w(&r);
  EntExpandPoints(w.o, e, 1, w.m, PickPointInCircle);
  // result starts at 1, so seen is needed to refuse an entity that gave no point.
  return r.seen && r.result;
}

void EntNearestSegment(TEntRec& e, const TVec3& P, float& best, TVec3& A, TVec3& B, bool& first) {
  TNearSegRec r;
  r.probe = P;
  TSelectWalk w(&r);
  EntExpand(w.o, e, 1, 0, w.m, PickNearestSegment, PickNoPoint);
  if (r.empty) return;
  // best is a squared distance and is not read while first is set. Calls for several entities can
  // thus share one set of variables, and at equal distance the earlier entity stays.
  if (first || r.best < best) {
    best = r.best;
    first = false;
    A = r.a;
    B = r.b;
  }
}

bool NearestSegment(const TNearSegSearch& s, TEntScan& scan, TVec3& A, TVec3& B) {
  bool first = true;
  float best = 0;
  TEntRec e;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    // The record must be read before the loop steps on, because ScanNext is given it. An entity
    // that cannot be read ends the search, and what was found so far still counts.
    if (!ScanReadEnt(scan.file, at, e)) break;
    EntNearestSegment(e, s.point, best, A, B, first);
  }
  return !first;
}

void NearestPointProc(TDrawOpts& o, const TVec3& point, const TMat4& M, int16_t) {
  auto& r = *static_cast<TNearPointRec*>(o.sink);
  TVec3 world = point;
  TVec3 p = point;
  if (r.worldMode) {
    MatrixTransformCopy(world, M);
    p = world;
    TMat4 view;
    DrawSink().ViewMatrix(view);
    const int16_t nesting = o.matNesting;
    // The nesting is 0 for this one view transform only and is put back before the rejected point
    // returns, so the expansion goes on with its own value.
    o.matNesting = 0;
    const bool kept = DrawXformPoint(o, p, view, false);
    o.matNesting = nesting;
    if (!kept) return;
  } else if (!DrawXformPoint(o, p, M, false)) {
    return;
  }
  const float d = DistanceSquared2D(p, r.point);
  // A point exactly at the radius still counts.
  if (d > r.radiusSq) return;
  if (r.first || d < r.best) {
    r.first = 0;
    r.best = d;
    r.bestPoint = p;
    r.bestWorld = world;
  }
}

namespace {

bool ScanAreaTest(const TEntScan& s, TEntRec& e) {
  if (s.window && !EntInWindow(e, s.winMin, s.winMax, false, s.crossing)) return false;
  if (s.polygon && !EntInPolygon(e, s.poly, s.polyCount, s.polyMin, s.polyMax, s.crossing)) return false;
  return true;
}

// A pick's distance: the nearest segment of the entity's expansion; an
// entity without segments (a point, a text too small to stroke) is left
// to the plan outlines.
bool ScanPickDistance(const TVec3& p, const TEntRec& e, float& distSq) {
  TEntRec copy = e;
  bool first = true;
  float best = 0;
  TVec3 a, b;
  EntNearestSegment(copy, p, best, a, b, first);
  // distSq is left unset here, so the caller may use it only after true.
  if (first) return false;
  distSq = best;
  return true;
}

}  // namespace

void SelectTestsInstall() {
  ScanSetAreaTest(ScanAreaTest);
  ScanSetPickDistance(ScanPickDistance);
}
