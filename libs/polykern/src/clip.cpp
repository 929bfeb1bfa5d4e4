// The clipper: combines two closed loops by one of five operations.
//
// 1. Labelling: every point the loops share gets a label on both nodes that
//    says how the loops meet there (crossing, touching, shared edge, ...).
// 2. Decision: from the labels, either the result is plain (apart, one inside
//    the other, the same) or the loops must be walked.
// 3. Walk: along next links, switching to the partner loop at the nodes whose
//    label meets the operation's mask; every cycle is a result loop. Loops
//    that pass a point twice are cut there; pieces are outer loops or holes
//    by their turning direction.

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "libs/polykern/src/kernel.h"

namespace pk {
namespace {

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Sector test of target T at vertex V (previous P, next N).
// 2: left-hand side of the corner, 1: right-hand side, 0: along an edge.
int sector(const KPoint& V, const KPoint& P, const KPoint& N, const KPoint& T, bool rev) {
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
int crossing(const KPoint& V, const KPoint& P1, const KPoint& N1, const KPoint& P2, const KPoint& N2) {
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

enum Switch { S1, S2, S3, S4, S5, S6, S7, S8, X1, X2, SAME, NSW };

struct WNode {
  int pt, flag, origin;
  int partner = -1;
  int label = 0;
  int next = 0, prev = 0;
};

}  // namespace

ClipResult Kernel::clip(Loop& l1, Loop& l2, int op) {
  ClipResult res;
  if (op < 0 || op > 4 || l1.size() < 3 || l2.size() < 3) return res;
  const int n1 = static_cast<int>(l1.size()), n2 = static_cast<int>(l2.size());
  std::vector<WNode> w(n1 + n2);
  auto fill = [&](const Loop& l, int base) {
    const int n = static_cast<int>(l.size());
    for (int i = 0; i < n; ++i) {
      WNode& x = w[base + i];
      x.pt = l[i].pt, x.flag = l[i].flag, x.origin = l[i].origin;
      x.next = base + (i + 1) % n;
      x.prev = base + (i + n - 1) % n;
    }
  };
  fill(l1, 0);
  fill(l2, n1);
  std::unordered_map<int, int> at2;
  at2.reserve(n2 * 2);
  for (int j = n1; j < n1 + n2; ++j) at2.emplace(w[j].pt, j);

  bool sw[NSW] = {};
  int touch = -1;
  auto shareEdge = [&](int e1, int e2) {
    const int f = combineFlags(w[e1].flag, w[e2].flag);
    w[e1].flag = w[e2].flag = f;
    if (w[e1].origin >= 0) bp[w[e1].origin].flag = f;
    if (w[e2].origin >= 0) bp[w[e2].origin].flag = f;
    joinSame(w[e1].origin, w[e2].origin);
  };
  auto set = [&](int i, int j, int lab1, int lab2, int s) {
    w[i].label = lab1, w[j].label = lab2;
    if (s >= 0) sw[s] = true;
  };

  for (int i = 0; i < n1; ++i) {
    auto it = at2.find(w[i].pt);
    if (it == at2.end()) continue;
    const int j = it->second;
    w[i].partner = j, w[j].partner = i;
    const KPoint& V = pts[w[i].pt];
    const int p1 = w[w[i].prev].pt, q1 = w[w[i].next].pt, p2 = w[w[j].prev].pt, q2 = w[w[j].next].pt;
    const KPoint &P1 = pts[p1], &N1 = pts[q1], &P2 = pts[p2], &N2 = pts[q2];
    if (q1 == q2 && p1 == p2) {
      set(i, j, 2048, 2048, SAME);
      shareEdge(i, j);
      continue;
    }
    if (q1 == q2) {
      const int s = sector(V, P1, N1, P2, true);
      if (s == 1 || s == 2) {
        if (s == 1) set(i, j, 1024, 512, S1); else set(i, j, 512, 1024, S2);
        shareEdge(i, j);
        continue;
      }
    }
    if (p1 == p2) {
      const int s = sector(V, P1, N1, N2, false);
      if (s == 1) { set(i, j, 128, 256, S3); continue; }
      if (s == 2) { set(i, j, 256, 128, S4); continue; }
    }
    if (q1 == p2 && p1 == q2) {
      set(i, j, 4096, 4096, -1);
      shareEdge(i, w[j].prev);
      shareEdge(w[i].prev, j);
      continue;
    }
    if (q1 == p2) {
      const int s = sector(V, P1, N1, N2, false);
      if (s == 1 || s == 2) {
        if (s == 1) set(i, j, 32, 8, S5); else set(i, j, 64, 16, S6);
        shareEdge(i, w[j].prev);
        continue;
      }
    }
    if (p1 == q2) {
      const int s = sector(V, P1, N1, P2, true);
      if (s == 1 || s == 2) {
        if (s == 1) set(i, j, 16, 64, S7); else set(i, j, 8, 32, S8);
        shareEdge(w[i].prev, j);
        continue;
      }
    }
    const int c = crossing(V, P1, N1, P2, N2);
    if (c == 1) set(i, j, 2, 4, X1);
    else if (c == 2) set(i, j, 4, 2, X2);
    else {
      set(i, j, 1, 1, -1);
      if (touch < 0) touch = i;
    }
  }

  // Decision.
  const bool K = sw[S4] || sw[S1] || sw[S7] || sw[S6];
  const bool L = sw[S3] || sw[S2] || sw[S8] || sw[S5];
  const bool M = sw[S4] || sw[S3] || sw[S1] || sw[S2];
  const bool R = sw[S7] || sw[S8] || sw[S6] || sw[S5];
  int code = -1;
  if (sw[X1] || sw[X2] || (K && L) || (M && R)) {
    code = 1;
  } else {
    struct Rule { int first; int firstCode, kCode, lCode; };  // first: 0 uses R, 1 uses M
    static const Rule rules[5] = {{0, 1, 3, 2}, {0, 0, 3, 2}, {0, 1, 2, 3}, {1, 0, 1, 2}, {1, 0, 2, 1}};
    const Rule& r = rules[op];
    if (r.first == 0 ? R : M) code = r.firstCode;
    else if (K) code = r.kCode;
    else if (L) code = r.lCode;
    else if (sw[SAME]) code = 2;
  }
  if (code < 0) {
    // Containment: which side of each loop a point of the other lies on.
    auto side = [&](int base, int n, const KPoint& q) {
      // 2 left-hand side of the loop, 1 right-hand side, 0 on it.
      const double t = matchTol();
      double wn = 0;
      double a2 = 0;
      const KPoint& o = pts[w[base].pt];
      for (int k = 0; k < n; ++k) {
        const KPoint& a = pts[w[base + k].pt];
        const KPoint& b = pts[w[base + (k + 1) % n].pt];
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
        if (w[base + k].partner < 0) {
          const int s = side(obase, on, pts[w[base + k].pt]);
          if (s) { *result = s; return true; }
        }
      for (int k = 0; k < n; ++k) {
        const KPoint& a = pts[w[base + k].pt];
        const KPoint& b = pts[w[base + (k + 1) % n].pt];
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
  }
  res.code = code;
  if (code != 1) return res;

  // Walk.
  const int mask = (op == 0 || op == 4) ? 162 : 324;
  auto eff = [&](int n) { return (w[n].label & mask) && w[n].partner >= 0 ? w[n].partner : n; };
  std::vector<int> state(n1 + n2, 0);  // 0 free, -1 dead, >0 cycle number
  std::vector<int> visit(n1 + n2, -1);
  std::vector<std::vector<int>> cycles;
  std::vector<int> path;
  for (int s = 0; s < n1; ++s) {
    if (state[s] != 0) continue;
    path.clear();
    int cur = eff(s);
    int found = -1;
    for (;;) {
      if (state[cur] != 0) break;
      if (visit[cur] == s) { found = cur; break; }
      visit[cur] = s;
      path.push_back(cur);
      cur = eff(w[cur].next);
    }
    if (found >= 0) {
      const int num = static_cast<int>(cycles.size()) + 1;
      std::vector<int> cyc;
      int c = found;
      do {
        state[c] = num;
        cyc.push_back(c);
        c = eff(w[c].next);
      } while (c != found);
      cycles.push_back(std::move(cyc));
    }
    for (int n : path)
      if (state[n] == 0) state[n] = -1;
    if (state[s] == 0) state[s] = -1;
  }

  // Cut loops that pass a point twice, then sort the pieces.
  std::vector<Loop> pieces;
  std::vector<Loop> work;
  for (const auto& cyc : cycles) {
    Loop l;
    for (int n : cyc) l.push_back({w[n].pt, w[n].flag, w[n].origin});
    work.push_back(std::move(l));
  }
  while (!work.empty()) {
    Loop l = std::move(work.back());
    work.pop_back();
    std::unordered_map<int, int> seen;
    bool cut = false;
    for (int i = 0; i < static_cast<int>(l.size()) && !cut; ++i) {
      auto [it, fresh] = seen.emplace(l[i].pt, i);
      if (fresh) continue;
      const int a = it->second, b = i;
      Loop inner(l.begin() + a, l.begin() + b);
      Loop outer(l.begin(), l.begin() + a);
      outer.insert(outer.end(), l.begin() + b, l.end());
      work.push_back(std::move(inner));
      work.push_back(std::move(outer));
      cut = true;
    }
    if (!cut && l.size() >= 3) pieces.push_back(std::move(l));
  }
  const bool clockwise = op == 2 || op == 4;
  for (Loop& l : pieces) {
    const double a = area2(l);
    if (a == 0) continue;
    if ((a > 0) != clockwise) res.outers.push_back(std::move(l));
    else res.holes.push_back(std::move(l));
  }
  return res;
}

}  // namespace pk
