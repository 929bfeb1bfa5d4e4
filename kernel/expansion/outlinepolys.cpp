// Outline polygons for the macro language.
#include "kernel/expansion/outlinepolys.h"

#include <algorithm>
#include <cmath>

#include "kernel/expansion/extents.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/lengthtol.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Builds closed plan outlines grown outward by a distance, from a given polygon, from six points
// or from two sampled arcs with their joining points. The six-point and two-arc routines collect
// points in a local array, thin out near-duplicates, and pass the rest to the offset routine,
// which moves each edge sideways and intersects neighbouring edges for the new corners.
float PlanDist(const TVec3& a, const TVec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Drops points closer than the minimum step to their predecessor, and the
// last point when it lies that close to the first.
int16_t DropClosePoints(TVec3* p, int16_t n) {
  int16_t k = n > 0 ? 1 : 0;
  // Each point is measured against the last one kept, not its raw neighbour, so a run of tiny
  // steps still yields a point once they add up.
  for (int16_t i = 1; i < n; ++i)
    if (PlanDist(p[i], p[k - 1]) >= kOutlineMinStep) p[k++] = p[i];
  if (k > 1 && PlanDist(p[k - 1], p[0]) < kOutlineMinStep) --k;
  return k;
}

}  // namespace

void UnitDirection2D(TVec3& v) {
  const float l = std::hypot(v.x, v.y);
  // A vector shorter than the tolerance stays as it is, which avoids dividing by zero.
  if (l < LengthTolerance()) return;
  v.x /= l, v.y /= l;
}

void PolyOffsetOutline(const TVec3* polygon, int16_t count, TVec3* out, float distance) {
  const int16_t n = std::clamp<int16_t>(count, 0, kOutlineMaxPoints);
  if (n < 2) {
    std::copy(polygon, polygon + n, out);
    return;
  }
  TVec3 p[kOutlineMaxPoints + 1];
  std::copy(polygon, polygon + n, p);
  TVec3 lo, hi;
  PolyNormalize(p, n, lo, hi);
  // The repeated first point lets the last corner read its next neighbour without wrapping.
  p[n] = p[0];
  for (int16_t i = 0; i < n; ++i) {
    const TVec3& prev = p[(i + n - 1) % n];
    const TVec3& cur = p[i];
    const TVec3& next = p[i + 1];
    TVec3 din{cur.x - prev.x, cur.y - prev.y, 0}, dout{next.x - cur.x, next.y - cur.y, 0};
    UnitDirection2D(din);
    UnitDirection2D(dout);
    // Counter-clockwise edges: the outside lies to the right, (y, -x).
    const TVec3 nin{din.y * distance, -din.x * distance, 0}, nout{dout.y * distance, -dout.x * distance, 0};
    const TVec3 a1{prev.x + nin.x, prev.y + nin.y, cur.z}, a2{cur.x + nin.x, cur.y + nin.y, cur.z};
    const TVec3 b1{cur.x + nout.x, cur.y + nout.y, cur.z}, b2{next.x + nout.x, next.y + nout.y, cur.z};
    TVec3 x;
    // With distance 2, edges (0,0)-(10,0) and (10,0)-(10,10) shift to y = -2 and x = 12, giving
    // corner (12,-2). Without an intersection the corner moves along the outgoing edge's normal.
    if (IntersectLines(a1, a2, b1, b2, x))
      out[i] = TVec3{x.x, x.y, cur.z};
    else
      out[i] = TVec3{cur.x + nout.x, cur.y + nout.y, cur.z};
  }
}

void SixPointOutline(const TVec3 pts[6], int16_t& count, TVec3* out) {
  TVec3 p[6];
  std::copy(pts, pts + 6, p);
  count = DropClosePoints(p, 6);
  PolyOffsetOutline(p, count, out, kOutlineGrow);
}

void TwoArcOutline(const TVec3 first[3], int16_t& count, TVec3* out, const TVec3& c1, float r1, float a1,
                   float b1, const TVec3& c2, float r2, float a2, float b2, const TVec3 last[3]) {
  TVec3 p[kOutlineMaxPoints];
  FixAngs(a1, b1);
  FixAngs(a2, b2);
  const float s1 = (b1 - a1) / 16, s2 = (b2 - a2) / 16;
  int k = 0;
  p[k++] = first[0];
  // Sixteen steps give 15 inner points; the caller's points stand for the arc ends.
  for (int i = 1; i <= 15; ++i) p[k++] = TVec3{c1.x + r1 * std::cos(a1 + i * s1), c1.y + r1 * std::sin(a1 + i * s1), c1.z};
  p[k++] = first[1], p[k++] = first[2], p[k++] = last[0];
  // The second arc runs backwards, from b2 towards a2, so the outline continues round.
  for (int i = 1; i <= 15; ++i) p[k++] = TVec3{c2.x + r2 * std::cos(b2 - i * s2), c2.y + r2 * std::sin(b2 - i * s2), c2.z};
  p[k++] = last[1], p[k++] = last[2];
  count = DropClosePoints(p, int16_t(k));
  // Chords cut inside the arc by r2 * (1 - cos(s2 / 2)), so that is added: about 0.48 for radius
  // 100 and a half-circle sweep.
  const float grow = kOutlineGrow + (1 - std::fabs(std::cos(s2 / 2))) * r2;
  PolyOffsetOutline(p, count, out, grow);
}
