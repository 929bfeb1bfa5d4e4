// The intersections of a hatch line with the boundary entities, one routine
// per kind of boundary.
#include <cmath>
#include <numbers>

#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/expansion/hatch/hatching.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/wacotracer.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"

namespace {

// Finds where one hatch line crosses the outline of a boundary entity and appends each counted
// crossing, with its squared plan distance from a reference point, to the hit list of the hatch
// parameters. HatchIntersect sets up the line equation and the tolerance in a TCut, then switches
// on the entity kind. Polygons, polylines and walls are broken into segments and arcs for that
// TCut, while an ellipse is solved as a circle in its own frame. The hit list is neither cleared
// nor sorted here.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// The hatch line as a x + b y + c = 0 with the side test of its points.
struct TCut {
  const THatchParams* P;
  std::vector<THatchHit>* hits;
  TVec3 R, H1, H2;
  float a, b, c, tol;

  // v is the signed distance from the line times the length of H1H2. With H1 (0,0) and H2 (10,0),
  // b is -10, so the point (3,2) gives -20 and side -1: the positive side lies to the right when
  // looking from H1 to H2.
  int Side(const TVec3& p) const {
    const float v = a * p.x + b * p.y + c;
    if (std::fabs(v) < tol) return 0;
    return v > 0 ? 1 : -1;
  }
  void Add(const TVec3& p) const {
    const float dx = p.x - R.x, dy = p.y - R.y;
    hits->push_back({p.x, p.y, dx * dx + dy * dy});
  }
  // A boundary segment: counts when its ends lie on opposite sides, or one
  // lies on the line and the other on the positive side.
  void Segment(const TVec3& p1, const TVec3& p2) const {
    const int s1 = Side(p1), s2 = Side(p2);
    // The sum is 1 only for the pair 0 and 1. An outline passing through the line at a vertex has
    // sides 1, 0, -1 and counts one edge; a corner touching from the positive side counts twice,
    // from the negative side not at all, and an edge along the line adds nothing.
    if (s1 * s2 < 0 || s1 + s2 == 1) {
      TVec3 q;
      if (IntersectLines(p1, p2, H1, H2, q)) Add(q);
    }
  }
  // A wall side: counts only strictly between its ends.
  void StrictSegment(const TVec3& p1, const TVec3& p2) const {
    if (Side(p1) * Side(p2) >= 0) return;
    TVec3 q;
    if (IntersectLines(p1, p2, H1, H2, q)) Add(q);
  }
  // An arc run counter-clockwise from a0 to a1; a hit at an end counts only
  // when the arc leaves that end towards the positive side.
  void Arc(const TVec3& C, float r, float a0, float a1, bool full) const {
    TVec3 q1, q2;
    const int n = full ? LineCircleIntersect(C, H1, H2, r, q1, q2, false)
                       : LineArcIntersect(C, H1, H2, r, a0, a1, q1, q2, false);
    const TVec3 q[2] = {q1, q2};
    for (int i = 0; i < n; ++i) {
      if (!full) {
        const float ang = std::atan2(q[i].y - C.y, q[i].x - C.x);
        const float sweep = a1 - a0;
        // t is the hit's angle past a0, brought into the range 0 to 2 pi. A hit that rounding puts
        // just before a0 lands near 2 pi, so atStart looks at both ends of the range.
        float t = ang - a0;
        while (t < 0) t += kTwoPi;
        while (t >= kTwoPi) t -= kTwoPi;
        const float eps = 1e-5f;
        const bool atStart = t < eps || t > kTwoPi - eps, atEnd = std::fabs(t - sweep) < eps;
        if (atStart || atEnd) {
          // The direction in which the arc leaves that end.
          const float d = atStart ? 0.01f * sweep : -0.01f * sweep;
          // The probe sits a hundredth of the sweep inside the arc: for a quarter turn from 0, a
          // hit at the start is judged by the point at about 0.0157 radians. A probe within the
          // tolerance of the line drops the hit as well.
          const float aa = (atStart ? a0 : a1) + d;
          if (Side(TVec3{C.x + r * std::cos(aa), C.y + r * std::sin(aa), 0}) <= 0) continue;
        }
      }
      Add(q[i]);
    }
  }
  void Ring(const TVec3* pts, int n) const {
    for (int i = 0; i < n; ++i) Segment(pts[i], pts[(i + 1) % n]);
  }
};

void PolygonHits(const TEntRec& e, THatchParams& P, const TCut& cut) {
  const int n = std::min<int>(std::max<int>(e.ply.npnts, 0), kPolyMaxPoints);
  if (P.kind == 4) {
    TVec3 nrm;
    float d;
    // The plane is stored only when one can be found; otherwise plane and onPlane keep what they
    // held.
    if (PolygonPlane(e.ply.poly, n, nrm, d)) {
      P.plane[0] = nrm.x, P.plane[1] = nrm.y, P.plane[2] = nrm.z, P.plane[3] = d;
      P.onPlane = 1;
    }
  }
  cut.Ring(e.ply.poly, n);
  TEntRec h;
  int guard = 0;
  // The guard ends the walk should the chain of holes run in a circle.
  for (TLglAddr a = e.ply.firstHole; !IsNil(a) && guard < 100000 && HoleGetFrom(h, a, e.file); a = h.next, ++guard)
    cut.Ring(h.ply.poly, std::min<int>(std::max<int>(h.ply.npnts, 0), kPolyMaxPoints));
}

void PolylineHits(const TEntRec& e, const TCut& cut) {
  TLglAddr cursor = e.own, first, last;
  int loops = 0;
  while (loops++ < 100000 && PlineNextLoop(e, cursor, first, last)) {
    TPolyvertRec v;
    int guard = 0;
    for (TLglAddr a = first; !IsNil(a) && guard < 1000000 && PolyvertGetFrom(v, a, first, e.file); ++guard) {
      const bool closing = IsNil(v.next);
      // The vertex without a successor carries the closing segment, which an open polyline does
      // not have.
      if (!(closing && !e.pln.pclos)) {
        if (PolyvertIsArc(v)) {
          TVec3 C;
          float r, a0, a1;
          bool ccw;
          if (BulgeToArc(v.point, v.nextPoint, v.bulge, C, r, a0, a1, ccw)) cut.Arc(C, r, a0, a1, false);
        } else {
          cut.Segment(v.point, v.nextPoint);
        }
      }
      if (closing) break;
      a = v.next;
    }
  }
}

void EllipseHits(const TEntRec& e, const TCut& cut) {
  const TEntEllipsePart& el = e.ell;
  // The radius is a divisor below; the negated test also turns away a NaN.
  if (!(el.rads.x > 1e-6f)) return;
  // The ellipse's circle frame: scale y by r2 / r1, turn by the ellipse
  // angle, move to the centre.
  TMat4 f, inv;
  MatrixSetScale(f, 1, el.rads.y / el.rads.x, 1);
  MatrixCatRotate(f, 2, el.ang3);
  MatrixCatTrans(f, el.cent.x, el.cent.y, 0);
  MatrixSetInverse(inv, f);
  TVec3 h1, h2;
  MatrixTransform(cut.H1, inv, h1);
  MatrixTransform(cut.H2, inv, h2);
  TVec3 q1, q2;
  const bool full = std::fabs(el.ang2 - el.ang1) >= kTwoPi - 1e-6f;
  const int n = full ? LineCircleIntersect(TVec3{0, 0, 0}, h1, h2, el.rads.x, q1, q2, false)
                     : LineArcIntersect(TVec3{0, 0, 0}, h1, h2, el.rads.x, el.ang1, el.ang2, q1, q2, false);
  const TVec3 q[2] = {q1, q2};
  for (int i = 0; i < n; ++i) {
    TVec3 w;
    // Hits go back to drawing coordinates before Add, because distances from R mean nothing in the
    // scaled frame.
    MatrixTransform(q[i], f, w);
    cut.Add(w);
  }
}

// A side of the wall box: a straight side from along y0 to y1 at x, or an arc.
void WallSide(const TWaCo& W, float x, float y0, float y1, const TCut& cut) {
  // An empty or reversed run is normal here: openings that touch or overlap leave no side between
  // them.
  if (!(y1 > y0)) return;
  if (!W.IsArc) {
    TVec3 p, q;
    WaCo2Wrld(W, TVec3{x, y0, 0}, p);
    WaCo2Wrld(W, TVec3{x, y1, 0}, q);
    cut.StrictSegment(p, q);
    return;
  }
  TWaCo s;
  WaCoMoveSidewards(W, s, x - W.Axis);
  s.Back = y0, s.Front = y1;
  TVec3 C;
  float r, a0, a1;
  bool ccw;
  WaCoGetArc(s, C, r, a0, a1, ccw);
  // TCut::Arc expects a counter-clockwise run, so a clockwise one swaps its ends.
  if (!ccw) std::swap(a0, a1);
  cut.Arc(C, r, a0, a1, std::fabs(a1 - a0) >= kTwoPi - 1e-6f);
}

void WallCross(const TWaCo& W, float x0, float x1, float y0, float y1, const TCut& cut) {
  TVec3 p, q;
  WaCo2Wrld(W, TVec3{x0, y0, 0}, p);
  WaCo2Wrld(W, TVec3{x1, y1, 0}, q);
  cut.Segment(p, q);
}

void WallHits(const TEntRec& wall, const TCut& cut) {
  const TWaCo& W = wall.wall.Bound;
  TWaCoBox box;
  WaCoCutBox(W, box, 0, 0);
  bool backCap = true, frontCap = true;
  TEntRec p;
  int guard = 0;
  // Both walks read into the same p and step on through p.next, so nothing in the loop bodies may
  // overwrite p.
  auto read = [&](const TLglAddr& a) { return !IsNil(a) && (wall.file ? EntGetAt(p, a, wall.file) : EntGetCur(p, a)); };
  for (TLglAddr a = wall.wall.firstChild; guard < 100000 && read(a); a = p.next, ++guard) {
    if (p.kind != VXEntWallJunc) continue;
    WaCoBoxJuncCut(box, p);
    const int16_t k = p.junc.Kind;
    // For these kinds the left side of the junction's own box replaces the straight cap at that
    // end. This pass must finish first, since the caps and sides below use the box as trimmed by
    // all junctions.
    if (k == 3 || k == 5 || k == 6) {
      TWaCoBox jb;
      WaCoCutBox(p.junc.Bound, jb, 0, 0);
      WallSide(p.junc.Bound, jb.XLeft, jb.BackLeft, jb.FrontLeft, cut);
      if (p.junc.Bound.Hinge & kHingeFront) frontCap = false;
      else backCap = false;
    }
  }
  if (backCap) WallCross(W, box.XLeft, box.XRight, box.BackLeft, box.BackRight, cut);
  if (frontCap) WallCross(W, box.XLeft, box.XRight, box.FrontLeft, box.FrontRight, cut);
  // The sides, broken at the openings.
  float left = box.BackLeft, right = box.BackRight;
  guard = 0;
  for (TLglAddr a = wall.wall.firstChild; guard < 100000 && read(a); a = p.next, ++guard) {
    if (p.kind != VXEntWallOpen) continue;
    const TEntWallOpenPart& o = p.wopen;
    const float b = o.Bound.Back, f = o.Bound.Front;
    // A recess whose depth is within 1 of the wall width counts as through: width 300 with depth
    // 299.5 does, depth 120 does not.
    const bool through = (o.Kind >= 1 && o.Kind <= 3) ||
                         (o.Kind >= 4 && o.Kind <= 6 && std::fabs(o.Depth - o.Bound.Width) <= 1);
    if (through) {
      WallSide(W, box.XLeft, left, b, cut);
      WallSide(W, box.XRight, right, b, cut);
      WallCross(W, box.XLeft, box.XRight, b, b, cut);
      WallCross(W, box.XLeft, box.XRight, f, f, cut);
      // left and right mark where the next piece of each side starts. fmax keeps them from moving
      // back when one opening lies within another; the walk relies on openings coming in rising
      // order along the wall.
      left = std::fmax(left, f), right = std::fmax(right, f);
    } else if (o.Kind >= 4 && o.Kind <= 6) {
      const bool onRight = o.Bound.Hinge & kHingeRight;
      const float x = onRight ? box.XRight : box.XLeft, in = onRight ? x - o.Depth : x + o.Depth;
      // Only the recessed side is broken; the opposite one runs on past the recess.
      float& start = onRight ? right : left;
      WallSide(W, x, start, b, cut);
      WallCross(W, x, in, b, b, cut);
      WallSide(W, in, b, f, cut);
      WallCross(W, in, x, f, f, cut);
      start = std::fmax(start, f);
    }
  }
  WallSide(W, box.XLeft, left, box.FrontLeft, cut);
  WallSide(W, box.XRight, right, box.FrontRight, cut);
}

}  // namespace

void HatchIntersect(const TEntRec& e, THatchParams& P, const TVec3& R, const TVec3& H1, const TVec3& H2) {
  TCut cut;
  cut.P = &P;
  cut.hits = &P.hits;
  cut.R = R, cut.H1 = H1, cut.H2 = H2;
  cut.a = H2.y - H1.y;
  cut.b = -(H2.x - H1.x);
  cut.c = -H1.x * cut.a - H1.y * cut.b;
  // Scaled by the length of H1H2 to match Side: a length of 10 and a squared view scale of 0.25
  // give 5, a distance of 0.5.
  cut.tol = std::sqrt((cut.a * cut.a + cut.b * cut.b) * ViewScaleSquared());
  switch (e.kind) {
    case VXEntLin:
    case VXEntLn3:
      cut.Segment(e.lin.pt1, e.lin.pt2);
      break;
    case VXEntCrc:
      cut.Arc(e.arc.Center, e.arc.Radius, 0, kTwoPi, true);
      break;
    case VXEntArc:
      cut.Arc(e.arc.Center, e.arc.Radius, e.arc.Startang, e.arc.Endang, false);
      break;
    case VXEntEll:
      EllipseHits(e, cut);
      break;
    case VXEntTxt: {
      TVec3 box[4];
      EntTextBox(e, box);
      cut.Ring(box, 4);
      break;
    }
    case VXEntPly:
    case VXEntSlb:
      PolygonHits(e, P, cut);
      break;
    case VXEntPln:
      PolylineHits(e, cut);
      break;
    case VXEntWall:
      WallHits(e, cut);
      break;
    default:
      break;
  }
}
