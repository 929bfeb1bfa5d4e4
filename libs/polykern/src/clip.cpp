// The clipper: combines two closed loops by one of five operations.
//
// 1. Meeting points: at every point the loops share, how they meet there
//    (cross, touch, run along a shared edge in the same or the opposite
//    direction, with the other loop on which side).
// 2. Decision: from these, either the result is plain (apart, one inside the
//    other, the same) or result loops must be built.
// 3. Result loops: traced on the overlay of both loops (overlay.cpp); loops
//    that pass a point twice are cut there; pieces are outer loops or holes
//    by their turning direction.

#include <algorithm>
#include <cmath>

#include "libs/polykern/src/kernel.h"

namespace pk {
namespace {

// Sector test of target T at vertex V (previous P, next N).
// 2: left-hand side of the corner, 1: right-hand side, 0: along an edge.
int sector(const Point& V, const Point& P, const Point& N, const Point& T, bool rev) {
  const double ux = V.x - P.x, uy = V.y - P.y, wx = N.x - V.x, wy = N.y - V.y;
  const double tx = rev ? V.x - T.x : T.x - V.x, ty = rev ? V.y - T.y : T.y - V.y;
  const double c1 = cross(ux, uy, wx, wy), c2 = cross(ux, uy, tx, ty), c3 = cross(wx, wy, tx, ty);
  if (c1 == 0) return c2 < 0 ? 1 : c2 == 0 ? 0 : 2;
  const bool convex = (c1 > 0) != rev;
  if (convex) {
    if (c2 < 0 || c3 < 0) return 1;
    if (c2 == 0 || c3 == 0) return 0;
    return 2;
  }
  if (c2 < 0 && c3 < 0) return 1;
  if (c2 > 0 || c3 > 0) return 2;
  return 0;
}

// Crossing test at V: 1 loop 2 leaves loop 1's corner, 2 enters, 0 touches.
int crossing(const Point& V, const Point& P1, const Point& N1, const Point& P2, const Point& N2) {
  const double ux = V.x - P1.x, uy = V.y - P1.y, wx = N1.x - V.x, wy = N1.y - V.y;
  const double ax = V.x - P2.x, ay = V.y - P2.y, bx = N2.x - V.x, by = N2.y - V.y;
  const double c0 = cross(ux, uy, wx, wy), c1 = cross(ux, uy, ax, ay), c2 = cross(ux, uy, bx, by);
  const double c3 = cross(wx, wy, ax, ay), c4 = cross(wx, wy, bx, by);
  if (c0 == 0) {
    if (c1 < 0 && c2 < 0) return 1;
    if (c1 <= 0) return 0;
    return c2 > 0 ? 2 : 0;
  }
  if (c0 > 0) {
    if (c1 < 0 && c3 < 0 && (c2 < 0 || c4 < 0)) return 1;
    if (c1 <= 0 && c3 <= 0) return 0;
    if (c2 <= 0) return 0;
    return c4 > 0 ? 2 : 0;
  }
  if (c2 < 0 && c4 < 0 && (c1 < 0 || c3 < 0)) return 1;
  if (c1 <= 0 || c3 <= 0) return 0;
  return (c2 > 0 || c4 > 0) ? 2 : 0;
}

// How the loops meet at a shared point, seen from loop 1. "Together": both
// loops run along one edge the same way; "opposite": one edge, opposite
// ways, ahead (loop 1's next edge) or behind (its previous edge). Right and
// left are the sides of loop 1's corner where loop 2 comes from or goes to.
enum Meeting {
  kTogetherOutFromRight,   // both leave by one edge, loop 2 came from the right
  kTogetherOutFromLeft,
  kTogetherInToRight,      // both arrive by one edge, loop 2 goes on to the right
  kTogetherInToLeft,
  kOppositeAheadToRight,   // loop 2 arrives by loop 1's next edge, goes on to the right
  kOppositeAheadToLeft,
  kOppositeBehindFromRight,  // loop 2 leaves by loop 1's previous edge, came from the right
  kOppositeBehindFromLeft,
  kCrossOut,               // loop 2 crosses from inside loop 1's corner to outside
  kCrossIn,                // loop 2 crosses from outside to inside
  kSameEdges,              // both edges at the point are shared, the same way
  kMeetingCount
};

// Both loops' nodes by one number: loop 1's from 0, loop 2's from n1.
struct LoopPair {
  Loop &l1, &l2;
  int n1, n2;
  LoopPair(Loop& a, Loop& b) : l1(a), l2(b), n1(static_cast<int>(a.size())), n2(static_cast<int>(b.size())) {}
  LoopNode& node(int i) const { return i < n1 ? l1[static_cast<size_t>(i)] : l2[static_cast<size_t>(i - n1)]; }
  int next(int i) const { return i == n1 - 1 ? 0 : i == n1 + n2 - 1 ? n1 : i + 1; }
  int prev(int i) const { return i == 0 ? n1 - 1 : i == n1 ? n1 + n2 - 1 : i - 1; }
};

// Phase 2: the result code from the meetings alone: 1 when the result must
// be traced (the loops cross, or touch from both sides), 0 (nothing), 2
// (loop 1) or 3 (loop 2) when it is one of the loops or none, -1 when the
// meetings do not tell (the loops share no edge and do not cross).
int codeFromMeetings(const bool* seen, int op) {
  // Decision. Along shared edges loop 2 lies on loop 1's left (inside a
  // positive loop 1) or on its right; the edges run the same way or opposite.
  const bool otherLeft = seen[kTogetherInToLeft] || seen[kTogetherOutFromRight] ||
                         seen[kOppositeBehindFromRight] || seen[kOppositeAheadToLeft];
  const bool otherRight = seen[kTogetherInToRight] || seen[kTogetherOutFromLeft] ||
                          seen[kOppositeBehindFromLeft] || seen[kOppositeAheadToRight];
  const bool together = seen[kTogetherInToLeft] || seen[kTogetherInToRight] || seen[kTogetherOutFromRight] ||
                        seen[kTogetherOutFromLeft];
  const bool opposite = seen[kOppositeBehindFromRight] || seen[kOppositeBehindFromLeft] ||
                        seen[kOppositeAheadToLeft] || seen[kOppositeAheadToRight];
  int code = -1;
  if (seen[kCrossOut] || seen[kCrossIn] || (otherLeft && otherRight) || (together && opposite)) {
    code = 1;
  } else {
    // Per operation: the first rule tests `opposite` (or `together`), then
    // loop 2 on the left, then on the right, then the same outline.
    struct Rule {
      bool firstOnTogether;
      int firstCode, leftCode, rightCode;
    };
    static const Rule rules[5] = {{false, 1, 3, 2}, {false, 0, 3, 2}, {false, 1, 2, 3}, {true, 0, 1, 2}, {true, 0, 2, 1}};
    const Rule& r = rules[op];
    if (r.firstOnTogether ? together : opposite) code = r.firstCode;
    else if (otherLeft) code = r.leftCode;
    else if (otherRight) code = r.rightCode;
    else if (seen[kSameEdges]) code = 2;
  }
  return code;
}

}  // namespace

// The clipper's phases, in order; each names what holds when it is done.
//  1. clipMeetings: every point both loops pass is classified by how they
//     meet there (seen[]); shared edges carry their combined flags; the
//     nodes the other loop passes too are marked (clipShared_).
//  2. codeFromMeetings: the result is decided where the meetings decide it.
//  3. codeFromContainment: otherwise from which side of each loop a point
//     of the other lies on (the loops meet in touching points at most).
//  4. tracedPieces: for a crossing result, the overlay's loops, each cut
//     where it passes a point twice: no piece passes a point twice.
//  5. sortPieces: the pieces as outers (counter-clockwise) and holes.
ClipResult Kernel::clip(Loop& l1, Loop& l2, int op) {
  ClipResult res;
  if (op < 0 || op > 4 || l1.size() < 3 || l2.size() < 3) return res;
  bool seen[kMeetingCount] = {};
  clipMeetings(l1, l2, seen);
  int code = codeFromMeetings(seen, op);
  if (code < 0) code = codeFromContainment(l1, l2, op);
  res.code = code;
  if (code != 1) return res;
  std::vector<Loop> pieces = tracedPieces(l1, l2, op);
  sortPieces(pieces, op, res);
  return res;
}

// Phase 1: how the loops meet at each point both pass.
void Kernel::clipMeetings(Loop& l1, Loop& l2, bool* seen) {
  const LoopPair lp(l1, l2);
  const int n1 = lp.n1, n2 = lp.n2;
  auto node = [&](int i) -> LoopNode& { return lp.node(i); };
  auto next = [&](int i) { return lp.next(i); };
  auto prev = [&](int i) { return lp.prev(i); };
  // Which nodes the other loop passes too.
  std::vector<uint8_t>& shared = clipShared_;
  shared.assign(static_cast<size_t>(n1 + n2), 0);
  // Loop 2's node on each point (its first), in a table kept at -1 between
  // calls: only loop 2's points are set and set back.
  std::vector<int>& at2 = clipNodeAt_;
  if (at2.size() < pts.size()) at2.resize(pts.size(), -1);
  for (int j = n2 - 1; j >= 0; --j) at2[static_cast<size_t>(l2[static_cast<size_t>(j)].pt)] = n1 + j;
  struct Reset {
    std::vector<int>& table;
    const Loop& loop;
    ~Reset() {
      for (const LoopNode& n : loop) table[static_cast<size_t>(n.pt)] = -1;
    }
  } reset{at2, l2};

  auto shareEdge = [&](int e1, int e2) {
    LoopNode &a = node(e1), &b = node(e2);
    const int f = combineFlags(a.flag, b.flag);
    a.flag = b.flag = f;
    if (a.origin >= 0) blockPoints[a.origin].flag = f;
    if (b.origin >= 0) blockPoints[b.origin].flag = f;
    joinSame(a.origin, b.origin);
  };

  // The tables are read at random places: what a node ahead needs is asked
  // for early, by stages (loop 2's node on its point, that node's
  // neighbours, their points).
  constexpr int kAhead = 8;
  for (int i = 0; i < n1; ++i) {
    if (i + 3 * kAhead < n1) __builtin_prefetch(&at2[static_cast<size_t>(l1[static_cast<size_t>(i + 3 * kAhead)].pt)]);
    if (i + 2 * kAhead < n1) {
      const int pt = l1[static_cast<size_t>(i + 2 * kAhead)].pt;
      __builtin_prefetch(&pts[static_cast<size_t>(pt)]);
      const int j = at2[static_cast<size_t>(pt)];
      if (j >= 0) {
        __builtin_prefetch(&node(prev(j)));
        __builtin_prefetch(&node(next(j)));
      }
    }
    if (i + kAhead < n1) {
      const int j = at2[static_cast<size_t>(l1[static_cast<size_t>(i + kAhead)].pt)];
      if (j >= 0) {
        __builtin_prefetch(&pts[static_cast<size_t>(node(prev(j)).pt)]);
        __builtin_prefetch(&pts[static_cast<size_t>(node(next(j)).pt)]);
      }
    }
    const int j = at2[static_cast<size_t>(l1[static_cast<size_t>(i)].pt)];
    if (j < 0) continue;
    shared[static_cast<size_t>(i)] = shared[static_cast<size_t>(j)] = 1;
    const Point& V = pts[l1[static_cast<size_t>(i)].pt];
    const int p1 = node(prev(i)).pt, q1 = node(next(i)).pt, p2 = node(prev(j)).pt, q2 = node(next(j)).pt;
    const Point &P1 = pts[p1], &N1 = pts[q1], &P2 = pts[p2], &N2 = pts[q2];
    if (q1 == q2 && p1 == p2) {
      seen[kSameEdges] = true;
      shareEdge(i, j);
      continue;
    }
    if (q1 == q2) {
      const int s = sector(V, P1, N1, P2, true);
      if (s == 1 || s == 2) {
        seen[s == 1 ? kTogetherOutFromRight : kTogetherOutFromLeft] = true;
        shareEdge(i, j);
        continue;
      }
    }
    if (p1 == p2) {
      const int s = sector(V, P1, N1, N2, false);
      if (s == 1 || s == 2) {
        seen[s == 1 ? kTogetherInToRight : kTogetherInToLeft] = true;
        continue;
      }
    }
    if (q1 == p2 && p1 == q2) {  // both edges shared, opposite ways
      shareEdge(i, prev(j));
      shareEdge(prev(i), j);
      continue;
    }
    if (q1 == p2) {
      const int s = sector(V, P1, N1, N2, false);
      if (s == 1 || s == 2) {
        seen[s == 1 ? kOppositeAheadToRight : kOppositeAheadToLeft] = true;
        shareEdge(i, prev(j));
        continue;
      }
    }
    if (p1 == q2) {
      const int s = sector(V, P1, N1, P2, true);
      if (s == 1 || s == 2) {
        seen[s == 1 ? kOppositeBehindFromRight : kOppositeBehindFromLeft] = true;
        shareEdge(prev(i), j);
        continue;
      }
    }
    const int c = crossing(V, P1, N1, P2, N2);
    if (c == 1) seen[kCrossOut] = true;
    else if (c == 2) seen[kCrossIn] = true;
  }
}

// Phase 3: the result code from containment.
int Kernel::codeFromContainment(Loop& l1, Loop& l2, int op) {
  const LoopPair lp(l1, l2);
  const int n1 = lp.n1, n2 = lp.n2;
  auto node = [&](int i) -> LoopNode& { return lp.node(i); };
  const std::vector<uint8_t>& shared = clipShared_;
  int code = -1;
    // Containment: which side of each loop a point of the other lies on.
    auto side = [&](int base, int n, const Point& q) {
      // 2 left-hand side of the loop, 1 right-hand side, 0 on it.
      const double t = matchTol();
      double wn = 0;
      double a2 = 0;
      const Point& o = pts[node(base).pt];
      for (int k = 0; k < n; ++k) {
        const Point& a = pts[node(base + k).pt];
        const Point& b = pts[node(base + (k + 1) % n).pt];
        a2 += cross(a.x - o.x, a.y - o.y, b.x - o.x, b.y - o.y);
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        if (l2 > 0) {
          double s = ((q.x - a.x) * dx + (q.y - a.y) * dy) / l2;
          s = std::clamp(s, 0.0, 1.0);
          if (std::fabs(a.x + dx * s - q.x) < t && std::fabs(a.y + dy * s - q.y) < t) return 0;
        }
        if (a.y <= q.y) {
          if (b.y > q.y && cross(dx, dy, q.x - a.x, q.y - a.y) > 0) wn += 1;
        } else if (b.y <= q.y && cross(dx, dy, q.x - a.x, q.y - a.y) < 0) {
          wn -= 1;
        }
      }
      const bool inside = wn != 0;
      return (inside == (a2 > 0)) ? 2 : 1;
    };
    auto probe = [&](int base, int n, int obase, int on, int* result) {
      for (int k = 0; k < n; ++k)
        if (!shared[static_cast<size_t>(base + k)]) {
          const int s = side(obase, on, pts[node(base + k).pt]);
          if (s) { *result = s; return true; }
        }
      for (int k = 0; k < n; ++k) {
        const Point& a = pts[node(base + k).pt];
        const Point& b = pts[node(base + (k + 1) % n).pt];
        const int s = side(obase, on, {(a.x + b.x) / 2, (a.y + b.y) / 2});
        if (s) { *result = s; return true; }
      }
      return false;
    };
    int R1 = 0, R2 = 0;
    const bool have1 = probe(n1, n2, 0, n1, &R1);   // loop 2's point against loop 1
    const bool have2 = probe(0, n1, n1, n2, &R2);   // loop 1's point against loop 2
    if (!have1 || !have2) {
      code = 2;  // every point of one loop lies on the other: the same outline
    } else if (op <= 1) {
      code = R1 == R2 ? 0 : R1 == 2 ? 3 : 2;
    } else if (op == 2) {
      code = R1 == R2 ? 0 : R1 == 2 ? 2 : 3;
    } else if (op == 3) {
      code = R1 != R2 ? 0 : R1 == 2 ? 3 : 2;
    } else {
      code = R1 != R2 ? 0 : R1 == 2 ? 2 : 3;
    }
  return code;
}

// Phase 4: the traced result loops, cut into pieces that pass each point once.
std::vector<Loop> Kernel::tracedPieces(const Loop& l1, const Loop& l2, int op) {
  std::vector<Loop> pieces;
  std::vector<int>& at = clipPlaceAt_;  // place of a point in the piece being built, -1 between calls
  struct Wipe {  // a failure half way leaves the table to be made afresh
    std::vector<int>& table;
    bool done = false;
    ~Wipe() {
      if (!done) table.clear();
    }
  } wipe{at};
  std::vector<Loop> traced = overlayLoops(l1, l2, op);
  pieces.reserve(traced.size());
  if (at.size() < pts.size()) at.resize(pts.size(), -1);
  for (Loop& l : traced) {
    // A loop that passes a point twice is cut there: what lies between the
    // two passes is a piece of its own. The rest is gathered at the loop's
    // front, in place.
    size_t kept = 0;
    for (size_t r = 0; r < l.size(); ++r) {
      const LoopNode n = l[r];
      const int first = at[static_cast<size_t>(n.pt)];
      if (first >= 0) {
        for (size_t m = static_cast<size_t>(first); m < kept; ++m) at[static_cast<size_t>(l[m].pt)] = -1;
        if (kept - static_cast<size_t>(first) >= 3) pieces.emplace_back(l.begin() + first, l.begin() + static_cast<std::ptrdiff_t>(kept));
        kept = static_cast<size_t>(first);
      }
      at[static_cast<size_t>(n.pt)] = static_cast<int>(kept);
      l[kept++] = n;
    }
    l.resize(kept);
    for (const LoopNode& m : l) at[static_cast<size_t>(m.pt)] = -1;
    if (l.size() >= 3) pieces.push_back(std::move(l));
  }
  wipe.done = true;
  return pieces;
}

// Phase 5: outers and holes.
void Kernel::sortPieces(std::vector<Loop>& pieces, int op, ClipResult& res) const {
  // Traced with the result on the left: outer loops counter-clockwise. The
  // clockwise operations turn every piece round.
  const bool clockwise = op == 2 || op == 4;
  for (Loop& l : pieces) {
    if (clockwise) reverse(l);
    const double a = area2(l);
    if (a == 0) continue;
    if ((a > 0) != clockwise) res.outers.push_back(std::move(l));
    else res.holes.push_back(std::move(l));
  }
}

}  // namespace pk
