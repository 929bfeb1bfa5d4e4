// Crossings of closed polyline outlines: insertion into both vertex lists
// and classification.
#include "kernel/geometry/plinecross.h"

#include <cmath>

#include "kernel/database/entities.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Gives two closed outlines common vertices where they cross, then decides for each such vertex
// whether A passes into or out of B. PlineTagCrossings comes first: it compares the segments pair
// by pair, splits both at a crossing and leaves one shared number in the tag words of the two
// vertices. PlineClassifyCrossings then finds the partners by that number and turns it into a
// signed result. It takes the left side of B as its inside, so the outlines must already run
// counter-clockwise, which PlineMakeCCW sees to. The stored tags are the only state passed between
// the two steps.
constexpr int kGuard = 1000000;

// The view tolerance, never below a thousandth of a unit: points that
// coincide are near even without a view (a zero tolerance would insert the
// same crossing again and again).
float Tol() { return std::fmax(std::sqrt(ViewScaleSquared()), 1e-3f); }
bool Near(const TVec3& a, const TVec3& b, float t) { return PointsNear2D(a, b, t); }
// Squared distances are enough here because CrossingsOrder only compares them with one another.
float D2(const TVec3& a, const TVec3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Walks a list from its first vertex; f(v) false stops.
template <typename F>
void ForEach(TPageFile* file, const TLglAddr& first, F f) {
  TPolyvertRec v;
  int guard = 0;
  for (TLglAddr a = first; !IsNil(a) && guard < kGuard && PolyvertGetFrom(v, a, first, file); ++guard) {
    // The link is saved before f runs, because f may change v; PolyvertReverse swaps next and prev
    // in it, and following the swapped link would lead backwards.
    const TLglAddr next = v.next;
    if (!f(v)) return;
    a = next;
  }
}

// An inner polyline is on no layer: it is written in place.
void WriteBack(TEntRec& pl) {
  if (IsNil(pl.layer)) {
    PlinePut(pl);
  } else if (TDwgPort* port = DwgPort()) {
    port->EntUpdate(pl);
  }
}

bool SetTag(TPolyvertRec& v, int16_t tag) {
  v.tag = tag;
  return PolyvertUpdate(v);
}

}  // namespace

// The count covers every vertex visited, while only vertices with a tag are written.
// PlineTagCrossings builds its limit on new crossings from the two counts.
int PolyvertClearTags(TPageFile* file, const TLglAddr& first) {
  int n = 0;
  ForEach(file, first, [&](TPolyvertRec& v) {
    ++n;
    if (v.tag != 0) SetTag(v, 0);
    return true;
  });
  return n;
}

// Magnitudes are compared, so a number is still found after classification has given it a sign.
// Tag 0 is refused because every untagged vertex would match it. Without a match v holds the last
// vertex visited, so only the result tells whether v is usable.
bool PolyvertFindTag(TPolyvertRec& v, int16_t t, const TLglAddr& first, TPageFile* file) {
  if (t == 0) return false;
  bool found = false;
  ForEach(file, first, [&](TPolyvertRec& w) {
    v = w;
    found = std::abs(w.tag) == std::abs(t);
    return !found;
  });
  return found;
}

bool PolyvertGetPrevCyclic(TPolyvertRec& out, const TPolyvertRec& cur, const TLglAddr& last) {
  // The list head only serves the read of the last vertex, which comes
  // before the current one only when the current one is the first.
  return PolyvertGetFrom(out, IsNil(cur.prev) ? last : cur.prev, cur.own, cur.file);
}

bool PolyvertGetNextCyclic(TPolyvertRec& out, const TPolyvertRec& cur, const TLglAddr& first) {
  return PolyvertGetFrom(out, IsNil(cur.next) ? first : cur.next, first, cur.file);
}

bool PolyvertReverse(TPageFile* file, TLglAddr& first, TLglAddr& last) {
  if (IsNil(first)) return true;
  TPolyvertRec prev;
  if (!PolyvertGetFrom(prev, last, first, file)) return false;
  bool ok = true;
  const TLglAddr head = first;
  // Each vertex takes over the segment that used to arrive at it, with the bulge negated because
  // it is now travelled the other way. With V0, V1, V2 and bulges b0, b1, b2, V0 gets -b2, V1 gets
  // -b0 and V2 gets -b1. That is why the walk starts with the old last vertex in prev, and why
  // prev is taken from the copy made before the change.
  ForEach(file, head, [&](TPolyvertRec& v) {
    const TPolyvertRec visited = v;
    std::swap(v.next, v.prev);
    v.kind = prev.kind;
    v.bulge = -prev.bulge;
    ok = PolyvertUpdate(v) && ok;
    prev = visited;
    return true;
  });
  std::swap(first, last);
  return ok;
}

int PolyvertSegCrossings(const TPolyvertRec& A, const TPolyvertRec& B, TVec3& P1, TVec3& P2) {
  const float t = Tol();
  if (Near(A.point, A.nextPoint, t) || Near(B.point, B.nextPoint, t)) return 0;
  // Equal tags mean that both segments start at the same crossing, which is already in both lists;
  // finding it again would only number it twice.
  if (A.tag != 0 && A.tag == B.tag) return 0;
  TEntRec a, b;
  PolyvertToEnt(A, a);
  PolyvertToEnt(B, b);
  int n = 0;
  P1 = P2 = TVec3{0, 0, 0};
  if (a.kind == VXEntLin && b.kind == VXEntLin) {
    n = IntersectSegments(a.lin.pt1, a.lin.pt2, b.lin.pt1, b.lin.pt2, P1) ? 1 : 0;
  } else if (a.kind == VXEntLin) {
    n = LineArcIntersect(b.arc.Center, a.lin.pt1, a.lin.pt2, b.arc.Radius, b.arc.Startang, b.arc.Endang, P1, P2, true);
  } else if (b.kind == VXEntLin) {
    n = LineArcIntersect(a.arc.Center, b.lin.pt1, b.lin.pt2, a.arc.Radius, a.arc.Startang, a.arc.Endang, P1, P2, true);
  } else {
    n = ArcArcIntersect(a.arc.Center, b.arc.Center, P1, a.arc.Radius, b.arc.Radius, a.arc.Startang, a.arc.Endang,
                        b.arc.Startang, b.arc.Endang, P2);
  }
  const bool endsMeet = Near(A.nextPoint, B.nextPoint, t / 10);
  if (n == 0 && endsMeet) {
    P1 = A.nextPoint;
    n = 1;
  } else if (n == 1 && endsMeet && !Near(P1, A.nextPoint, t)) {
    P2 = A.nextPoint;
    n = 2;
  }
  // A point at the end of either segment is dropped here and left to the segment that starts
  // there, so a crossing on a shared corner is taken once. P2 is tested first, because dropping P1
  // moves P2 into its place.
  auto nearEnd = [&](const TVec3& p) { return Near(p, A.nextPoint, t) || Near(p, B.nextPoint, t); };
  if (n == 2 && nearEnd(P2)) n = 1;
  if (n >= 1 && nearEnd(P1)) {
    P1 = P2;
    --n;
  }
  return n;
}

void CrossingsOrder(const TVec3& S, TVec3& P1, TVec3& P2, const TVec3& E, int16_t& tag1, int16_t& tag2) {
  // Distance from S alone does not give the order on an arc of more than half a turn, where points
  // come closer to S again. On a unit arc from 0 to 270 degrees with P1 at 170 and P2 at 260, a is
  // about 3.97 and c about 2.35, yet P1 comes first. As P1 is nearer to E than to S, the distances
  // to E decide, and e of about 0.03 keeps the order.
  const float a = D2(S, P1), b = D2(P1, E), c = D2(S, P2), e = D2(P2, E);
  const bool swap = a > b ? !(e <= c && e <= b) : a > c;
  if (swap) std::swap(P1, P2), std::swap(tag1, tag2);
}

bool PolyvertInsertCrossing(const TVec3& P, int16_t n, TPolyvertRec& V, TLglAddr& last, TLglAddr& first) {
  const float t = Tol();
  // A crossing on V itself needs no new vertex. If V already carries a number it must keep it for
  // its partner, so a separate vertex is made instead.
  if (Near(P, V.point, t) && V.tag == 0) return SetTag(V, n);
  TPolyvertRec N = V;
  N.point = TVec3{P.x, P.y, V.point.z};
  N.kind = kVertStraight, N.bulge = 0;
  if (PolyvertIsArc(V)) {
    TVec3 c;
    float r, a0, a1;
    bool ccw;
    BulgeToArc(V.point, V.nextPoint, V.bulge, c, r, a0, a1, ccw);
    const float ap = float(ArcTan2(P.y - c.y, P.x - c.x));
    const float startAng = ccw ? a0 : a1, endAng = ccw ? a1 : a0;  // V's own sense
    TVec3 p0, q0, p1, q1;
    float b0, b1;
    ArcToBulge(c, r, startAng, ap, ccw, p0, q0, b0);
    ArcToBulge(c, r, ap, endAng, ccw, p1, q1, b1);
    // A piece shorter than the tolerance becomes straight, and kind is kept in step with the
    // bulge. V is stored before the insertion because it is read back from the file at the end,
    // which would lose a bulge changed only in memory.
    V.bulge = Near(V.point, P, t) ? 0 : b0;
    V.kind = V.bulge != 0 ? kVertArc : kVertStraight;
    N.bulge = Near(P, V.nextPoint, t) ? 0 : b1;
    N.kind = N.bulge != 0 ? kVertArc : kVertStraight;
    if (!PolyvertUpdate(V)) return false;
  }
  N.tag = n;
  SetNil(N.own), SetNil(N.next), SetNil(N.prev);
  N.file = V.file;
  if (!PolyvertInsertAfter(N, V.own, first, last)) return false;
  // After this read V ends at the new vertex, so a second crossing nearer to V can be inserted
  // with the same record.
  return PolyvertGetFrom(V, V.own, first, V.file);
}

bool PolyvertTagCrossings(TPolyvertRec& A, TLglAddr& aFirst, TLglAddr& aLast, int16_t& counter,
                          TLglAddr& bFirst, TLglAddr& bLast, TPolyvertRec& B) {
  TVec3 P1, P2;
  const int k = PolyvertSegCrossings(A, B, P1, P2);
  if (k == 1) {
    ++counter;
    return PolyvertInsertCrossing(P1, counter, A, aLast, aFirst) && PolyvertInsertCrossing(P1, counter, B, bLast, bFirst);
  }
  if (k == 2) {
    int16_t t1 = int16_t(counter + 1), t2 = int16_t(counter + 2);
    counter = int16_t(counter + 2);
    TVec3 a1 = P1, a2 = P2;
    int16_t at1 = t1, at2 = t2;
    // The order is worked out for each outline by itself, since A and B may pass the two points in
    // opposite directions. With A running from x = 0 to 10 and crossings at 3 and 7, inserting 7
    // gives 0, 7, 10, and inserting 3 then gives 0, 3, 7, 10. The numbers move with their points,
    // so partners still match.
    CrossingsOrder(A.point, a1, a2, A.nextPoint, at1, at2);
    // Inserted after A in reverse order, so that the nearer one follows A.
    if (!PolyvertInsertCrossing(a2, at2, A, aLast, aFirst) || !PolyvertInsertCrossing(a1, at1, A, aLast, aFirst))
      return false;
    TVec3 b1 = P1, b2 = P2;
    int16_t bt1 = t1, bt2 = t2;
    CrossingsOrder(B.point, b1, b2, B.nextPoint, bt1, bt2);
    return PolyvertInsertCrossing(b2, bt2, B, bLast, bFirst) && PolyvertInsertCrossing(b1, bt1, B, bLast, bFirst);
  }
  return true;
}

int16_t PlineTagCrossings(TEntRec& A, TEntRec& B) {
  const int na = PolyvertClearTags(A.file, A.pln.firstVert), nb = PolyvertClearTags(B.file, B.pln.firstVert);
  // This limit ends a run that keeps producing crossings: two outlines of 4 vertices each stop at
  // 17.
  const int bound = na * nb + 1;
  int16_t counter = 0;
  bool last = true;
  TPolyvertRec a;
  int guard = 0;
  for (TLglAddr at = A.pln.firstVert; last && counter <= bound && guard < kGuard && !IsNil(at) &&
                                      PolyvertGetFrom(a, at, A.pln.firstVert, A.file);
       ++guard) {
    TPolyvertRec b;
    int inner = 0;
    for (TLglAddr bt = B.pln.firstVert; last && counter <= bound && inner < kGuard && !IsNil(bt) &&
                                        PolyvertGetFrom(b, bt, B.pln.firstVert, B.file);
         ++inner) {
      last = PolyvertTagCrossings(a, A.pln.firstVert, A.pln.lastVert, counter, B.pln.firstVert, B.pln.lastVert, b);
      // The insertion has read b again, so its next is the vertex just made, and the rest of the
      // split segment is tested as well. The same holds for a in the outer loop.
      bt = b.next;
    }
    at = a.next;
  }
  // Inserting after the last vertex changes lastVert in the record, so the records are written
  // even when the loop ended early.
  WriteBack(A), WriteBack(B);
  if (counter >= bound) return 0;
  return last ? 1 : 0;
}

void PolyvertTangentAt(const TVec3& P, const TPolyvertRec& V, TVec3& out) {
  if (!PolyvertIsArc(V)) {
    out = TVec3{V.nextPoint.x - V.point.x, V.nextPoint.y - V.point.y, 0};
    return;
  }
  TVec3 c;
  float r, a0, a1;
  bool ccw;
  BulgeToArc(V.point, V.nextPoint, V.bulge, c, r, a0, a1, ccw);
  const float dx = P.x - c.x, dy = P.y - c.y;
  // This is the radius at P turned by a quarter: on a counter-clockwise arc around the origin, P =
  // (1, 0) gives (0, 1). The length is the radius, not 1, so only the sign of products made with
  // it is meaningful.
  out = ccw ? TVec3{-dy, dx, 0} : TVec3{dy, -dx, 0};
}

float TangentCross(const TVec3& P, const TPolyvertRec& V, const TPolyvertRec& W) {
  TVec3 v, w;
  PolyvertTangentAt(P, V, v);
  PolyvertTangentAt(P, W, w);
  // Positive when W heads to the left of V, negative when it heads to the right, 0 when they are
  // parallel or opposite.
  return v.x * w.y - v.y * w.x;
}

int16_t CrossingClassify(const TPolyvertRec& aBefore, const TPolyvertRec& aAt, const TPolyvertRec& bBefore,
                         const TPolyvertRec& bAt) {
  const TVec3& P = aAt.point;
  const float a = TangentCross(P, aBefore, bBefore), b = TangentCross(P, aBefore, bAt);
  const float c = TangentCross(P, aAt, bBefore), d = TangentCross(P, aAt, bAt);
  const float e = TangentCross(P, bBefore, bAt);
  // B runs straight on, so the side A leaves on decides. With B heading (1, 0) and A leaving along
  // (0, 1), d is -1: A goes to B's left, its inside.
  if (e == 0) return d < 0 ? 1 : d > 0 ? -1 : 0;
  // At a convex corner of B the inside lies left of both its segments. A leaves into it when c and
  // d are both negative, and has come out of it when a and b are both positive.
  if (e > 0) {
    if (c < 0 && d < 0 && !(a > 0 && b > 0)) return 1;
    if ((c > 0 || d > 0) && a >= 0 && b >= 0) return -1;
    return 0;
  }
  // At a reflex corner, being left of either segment is enough to be inside, so the "and" and "or"
  // of the convex case change places.
  if ((c < 0 || d < 0) && a <= 0 && b <= 0) return 1;
  if (c > 0 && d > 0 && (a >= 0 || b >= 0)) return -1;
  return 0;
}

void PlineClassifyCrossings(TEntRec& A, TEntRec& B) {
  TPolyvertRec prev;
  if (!PolyvertGetFrom(prev, A.pln.lastVert, A.pln.firstVert, A.file)) return;
  ForEach(A.file, A.pln.firstVert, [&](TPolyvertRec& v) {
    if (v.tag != 0) {
      TPolyvertRec bAt, bBefore;
      if (PolyvertFindTag(bAt, v.tag, B.pln.firstVert, B.file) &&
          PolyvertGetPrevCyclic(bBefore, bAt, B.pln.lastVert)) {
        const int16_t n = int16_t(std::abs(v.tag));
        const int16_t r = CrossingClassify(prev, v, bBefore, bAt);
        // The magnitude stays and only the sign is new, so the pair can still be matched. A touch
        // clears both partners together; one left tagged would have no counterpart.
        SetTag(v, r == 0 ? 0 : int16_t(r * n));
        SetTag(bAt, r == 0 ? 0 : int16_t(-r * n));
      }
    }
    prev = v;
    return true;
  });
}

bool PlineMakeCCW(TEntRec& pl) {
  float area = 0;
  if (!PlineArea(pl, area, false)) return false;
  // An area of 0 has no direction to correct and is accepted. Reversing exchanges first and last
  // in the record, which is why it is written back afterwards.
  if (area >= 0) return true;
  if (!PolyvertReverse(pl.file, pl.pln.firstVert, pl.pln.lastVert)) return false;
  WriteBack(pl);
  return true;
}

void PolyvertMidPoint(const TPolyvertRec& v, TVec3& out) {
  if (PolyvertIsArc(v)) {
    TVec3 c;
    float r, a0, a1;
    bool ccw;
    if (BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, a0, a1, ccw)) {
      const float m = (a0 + a1) / 2;
      out = TVec3{c.x + r * std::cos(m), c.y + r * std::sin(m), 0};
      return;
    }
  }
  out = TVec3{(v.point.x + v.nextPoint.x) / 2, (v.point.y + v.nextPoint.y) / 2, 0};
}

bool PlineContainment(const TEntRec& A, const TEntRec& B, int16_t& relation) {
  auto within = [](const TEntRec& inner, const TEntRec& outer) {
    bool all = true;
    ForEach(inner.file, inner.pln.firstVert, [&](TPolyvertRec& v) {
      TVec3 m;
      PolyvertMidPoint(v, m);
      // The middles of the inner outline's segments are tested, and the first one outside ends the
      // walk. This settles containment only for outlines that do not cross. An empty list counts
      // as within.
      all = PlinePointInside(outer, m, false) >= 0;
      return all;
    });
    return all;
  };
  relation = within(A, B) ? 1 : within(B, A) ? 2 : 0;
  return relation != 0;
}
