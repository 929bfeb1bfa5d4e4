// Pick test procedures (see picktests.h).

#include "kernel/expansion/pick/picktests.h"

#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/pick/selecttests.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"

namespace {

// Answers inside, crossing and nearness questions about one entity while the expansion hands over
// its points and lines one at a time. Each test finds its record through the sink field, takes a
// copy of the primitive through the view and folds the outcome into the record. The caller
// therefore sets the record's start values before the walk and reads the answer after it. The area
// and circle tests skip what is left once their answer is settled.
bool InsideRect(const TVec3& p, const TVec3& min, const TVec3& max) {
  return min.x < p.x && p.x < max.x && min.y < p.y && p.y < max.y;
}

// The segment a-b meets an edge of the record's area.
bool CrossesArea(const TAreaTestRec& r, const TVec3& a, const TVec3& b) {
  TVec3 x;
  if (r.polygonMode) {
    for (int i = 0; i < r.count; ++i)
      if (IntersectSegments(a, b, r.pts[i], r.pts[(i + 1) % r.count], x)) return true;
    return false;
  }
  const TVec3 c1{r.max.x, r.min.y, 0}, c2{r.min.x, r.max.y, 0};
  return IntersectSegments(a, b, r.min, c1, x) || IntersectSegments(a, b, r.max, c1, x) ||
         IntersectSegments(a, b, r.min, c2, x) || IntersectSegments(a, b, r.max, c2, x);
}

}  // namespace

void PickPointInArea(TDrawOpts& o, const TVec3& p, const TMat4& m, int16_t) {
  auto& r = *static_cast<TAreaTestRec*>(o.sink);
  // mode and result start equal and differ once the answer is settled: under mode 1 the first
  // point outside gives 0, under mode 0 the first point inside gives 1.
  if (r.mode != r.result) return;
  TVec3 q = p;
  if (!DrawXformPoint(o, q, m, false)) {
    r.result = 0;
    return;
  }
  r.seen = 1;
  // Only 1 counts, so a point on a polygon edge (0) is not inside, just as on a rectangle's
  // border.
  if (r.polygonMode)
    r.result = PointInPolygon(q, r.pts, r.count, r.min, r.max) == 1;
  else
    r.result = InsideRect(q, r.min, r.max);
}

void PickPointInCircle(TDrawOpts& o, const TVec3& p, const TMat4& m, int16_t) {
  auto& r = *static_cast<TCircleTestRec*>(o.sink);
  if (!r.result) return;
  TVec3 q = p;
  if (!DrawXformPoint(o, q, m, false)) {
    r.result = 0;
    return;
  }
  r.seen = 1;
  r.result = DistanceSquared2D(q, r.centre) <= r.radiusSq;
}

void PickNoPoint(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

void PickLineCrossesArea(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t, const TLineAttr&,
                         const TMat4& m) {
  auto& r = *static_cast<TAreaTestRec*>(o.sink);
  if (r.result) return;
  TVec3 p = a, q = b;
  if (!DrawXformLine(o, p, q, false, m)) return;
  r.seen = 1;
  if (CrossesArea(r, p, q)) r.result = 1;
}

void PickNearestSegment(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t, const TLineAttr&,
                        const TMat4& m) {
  auto& r = *static_cast<TNearSegRec*>(o.sink);
  TVec3 p = a, q = b;
  if (!DrawXformLine(o, p, q, false, m)) return;
  const float minLen = 3.0f * o.pixelX;
  // Both sides are squares: with pixelX 2 a squared length up to 36 is passed over.
  if (DistanceSquared2D(p, q) <= minLen * minLen) return;
  const float d = DistanceSquaredToSegment2D(p, q, r.probe);
  if (r.empty || d < r.best) {
    r.empty = 0;
    r.best = d;
    r.a = a;
    r.b = b;
    MatrixTransformCopy(r.a, m);
    MatrixTransformCopy(r.b, m);
  }
}
