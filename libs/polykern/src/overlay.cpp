// Result loops of a boolean operation, traced on the overlay of two loops.
//
// The edges of both loops are split wherever they meet (crossings the ring
// intersection merged away within the tolerance, and a loop's crossings with
// itself, included), so that they form a plane graph. The faces of the graph
// get the winding numbers of both loops by stepping across its edges; the
// edges whose two sides differ in whether they belong to the result are the
// result's boundary, traced with the result on the left. Every step is linear
// in the size of the graph, apart from sorting the few edges at each point.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "libs/polykern/src/kernel.h"
#include "libs/polykern/src/segmentgrid.h"

namespace pk {
namespace {

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// An edge of an input loop and the points that split it, by position along it.
struct InEdge {
  int from, to;     // point numbers
  int owner;        // 0 or 1: which loop
  int flag, origin;  // of the loop node the edge starts at
};

// A point that splits an input edge, at `at` along it.
struct EdgeCut {
  int edge;
  double at;
  int pt;
  bool operator<(const EdgeCut& o) const { return edge != o.edge ? edge < o.edge : at < o.at; }
};

// An edge of the graph between two points, with how often each loop runs
// along it from `a` to `b` (negative: from `b` to `a`).
struct GEdge {
  int a, b;
  int turns[2] = {0, 0};
  int flag = 0, origin = -1;  // origin: the block point whose ring edge this lies on
};

bool inResult(int op, int w1, int w2) {
  const bool in1 = w1 != 0, in2 = w2 != 0;
  switch (op) {
    case 0:
    case 2: return in1 || in2;
    case 1: return in1 && in2;
    default: return in1 && !in2;
  }
}

}  // namespace

std::vector<Loop> Kernel::overlayLoops(const Loop& l1, const Loop& l2, int op) {
  const double t = matchTol();
  std::vector<InEdge> edges;
  edges.reserve(l1.size() + l2.size());
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  const Loop* loops[2] = {&l1, &l2};
  for (int o = 0; o < 2; ++o) {
    const Loop& l = *loops[o];
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
      const LNode& a = l[i];
      const LNode& b = l[(i + 1) % n];
      const KPoint& p = pts[a.pt];
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      if (a.pt != b.pt) edges.push_back({a.pt, b.pt, o, a.flag, a.origin});
    }
  }
  if (edges.empty()) return {};

  // Where the edges meet. A point of one edge that lies on the other (within
  // the tolerance) splits it there; otherwise a strict crossing splits both
  // at a point of their own.
  const Geo g{t};
  auto param = [&](const InEdge& e, const KPoint& x) {
    const KPoint &p = pts[e.from], &q = pts[e.to];
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double l2 = dx * dx + dy * dy;
    return l2 > 0 ? ((x.x - p.x) * dx + (x.y - p.y) * dy) / l2 : 0.0;
  };
  std::vector<EdgeCut> cuts;
  auto cutAt = [&](int ei, int pt) {
    const InEdge& e = edges[ei];
    if (pt != e.from && pt != e.to) cuts.push_back({ei, param(e, pts[pt]), pt});
  };
  auto meet = [&](int ei, int fi) {
    const InEdge &e = edges[ei], &f = edges[fi];
    const KPoint A0 = pts[e.from], A1 = pts[e.to], B0 = pts[f.from], B1 = pts[f.to];
    const double d1 = cross(A1.x - A0.x, A1.y - A0.y, B0.x - A0.x, B0.y - A0.y);
    const double d2 = cross(A1.x - A0.x, A1.y - A0.y, B1.x - A0.x, B1.y - A0.y);
    const double d3 = cross(B1.x - B0.x, B1.y - B0.y, A0.x - B0.x, A0.y - B0.y);
    const double d4 = cross(B1.x - B0.x, B1.y - B0.y, A1.x - B0.x, A1.y - B0.y);
    // Ends well away from the other line (more than twice the tolerance)
    // cannot lie on the other edge.
    const double farA = 2 * t * (std::fabs(A1.x - A0.x) + std::fabs(A1.y - A0.y));
    const double farB = 2 * t * (std::fabs(B1.x - B0.x) + std::fabs(B1.y - B0.y));
    if (std::fabs(d1) <= farA || std::fabs(d2) <= farA || std::fabs(d3) <= farB || std::fabs(d4) <= farB) {
      const int ends[2][2] = {{e.from, e.to}, {f.from, f.to}};
      bool cut = false;
      for (int side = 0; side < 2; ++side) {
        const InEdge& on = side ? e : f;
        for (int pt : ends[side]) {
          bool inside = false;
          if (pt != on.from && pt != on.to && g.nearLine(pts[pt], pts[on.from], pts[on.to], &inside) && inside) {
            cutAt(side ? ei : fi, pt);
            cut = true;
          }
        }
      }
      // A point near the other edge's line but not on the edge itself still
      // leaves a crossing possible (two edges that start within the tolerance).
      if (cut) return;
    }
    if (!((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) || !((d3 < 0 && d4 > 0) || (d3 > 0 && d4 < 0))) return;
    const double s = d3 / (d3 - d4);
    const double x = A0.x + (A1.x - A0.x) * s, y = A0.y + (A1.y - A0.y) * s;
    // A crossing within the tolerance of an end is that end; any other is a
    // point of its own, never merged into another meeting.
    const KPoint X{x, y};
    for (int end : {e.from, e.to})
      if (g.match(X, pts[end])) return cutAt(fi, end);
    for (int end : {f.from, f.to})
      if (g.match(X, pts[end])) return cutAt(ei, end);
    const int n = newPoint(x, y);
    cuts.push_back({ei, s, n});
    cuts.push_back({fi, param(f, pts[n]), n});
  };
  {
    struct Box {
      double x0, y0, x1, y1;
    };
    std::vector<Box> boxes(edges.size());
    SegmentGrid grid(minX, minY, maxX, maxY, edges.size(), t);
    for (size_t i = 0; i < edges.size(); ++i) {
      const KPoint &p = pts[edges[i].from], &q = pts[edges[i].to];
      boxes[i] = {std::min(p.x, q.x) - t, std::min(p.y, q.y) - t, std::max(p.x, q.x) + t, std::max(p.y, q.y) + t};
      grid.add(static_cast<int>(i), p.x, p.y, q.x, q.y);
    }
    grid.build();
    for (size_t i = 0; i < edges.size(); ++i) {
      // Copies: meetings may add points and move the table.
      const KPoint p = pts[edges[i].from], q = pts[edges[i].to];
      const Box bi = boxes[i];
      const double dx = q.x - p.x, dy = q.y - p.y, far = 2 * t * (std::fabs(dx) + std::fabs(dy));
      grid.query(p.x, p.y, q.x, q.y, [&](int j) {
        if (static_cast<size_t>(j) <= i) return;  // each pair once
        const Box& bj = boxes[j];
        if (bj.x1 < bi.x0 || bj.x0 > bi.x1 || bj.y1 < bi.y0 || bj.y0 > bi.y1) return;
        // Both ends of edge j well on one side of edge i's line: they cannot meet.
        const KPoint &r = pts[edges[j].from], &s = pts[edges[j].to];
        const double c1 = cross(dx, dy, r.x - p.x, r.y - p.y), c2 = cross(dx, dy, s.x - p.x, s.y - p.y);
        if ((c1 > far && c2 > far) || (c1 < -far && c2 < -far)) return;
        meet(static_cast<int>(i), j);
      }, static_cast<int>(i));
    }
  }

  // The graph: split edges, one graph edge per pair of points.
  std::vector<GEdge> ge;
  ge.reserve(edges.size() * 2);
  FlatHash edgeOf;
  edgeOf.reserve(edges.size() * 2);
  auto addPiece = [&](const InEdge& e, int u, int v) {
    if (u == v) return;
    const int a = std::min(u, v), b = std::max(u, v);
    const uint64_t key = (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b);
    const int at = edgeOf.insert(key, static_cast<int>(ge.size()));
    const bool fresh = at == static_cast<int>(ge.size());
    if (fresh) {
      GEdge x;
      x.a = a, x.b = b;
      x.flag = e.flag;
      ge.push_back(x);
    }
    GEdge& x = ge[at];
    x.turns[e.owner] += u == a ? 1 : -1;
    if (!fresh) x.flag = combineFlags(x.flag, e.flag);
    if (x.origin < 0) x.origin = e.origin;
  };
  std::sort(cuts.begin(), cuts.end());
  for (size_t i = 0, c = 0; i < edges.size(); ++i) {
    const InEdge& e = edges[i];
    int at = e.from;
    for (; c < cuts.size() && cuts[c].edge == static_cast<int>(i); ++c) {
      addPiece(e, at, cuts[c].pt);
      at = cuts[c].pt;
    }
    addPiece(e, at, e.to);
  }

  // Half-edges: 2k runs from a to b, 2k+1 from b to a. Sorted by angle
  // around their start point.
  std::vector<int> alive;
  for (size_t i = 0; i < ge.size(); ++i)
    if (ge[i].turns[0] != 0 || ge[i].turns[1] != 0) alive.push_back(static_cast<int>(i));
  const size_t nh = ge.size() * 2;
  auto from = [&](int h) { return h & 1 ? ge[h >> 1].b : ge[h >> 1].a; };
  auto to = [&](int h) { return h & 1 ? ge[h >> 1].a : ge[h >> 1].b; };
  std::vector<int> start(pts.size() + 1, 0);
  for (int e : alive) ++start[ge[e].a + 1], ++start[ge[e].b + 1];
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<int> around(alive.size() * 2);
  {
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int e : alive) around[fill[ge[e].a]++] = 2 * e, around[fill[ge[e].b]++] = 2 * e + 1;
  }
  std::vector<int> slot(nh, -1);  // position of a half-edge in `around`
  std::vector<double> angle(nh, 0);
  for (int e : alive)
    for (int h : {2 * e, 2 * e + 1}) {
      const KPoint &p = pts[from(h)], &q = pts[to(h)];
      angle[h] = std::atan2(q.y - p.y, q.x - p.x);
    }
  for (size_t v = 0; v + 1 < start.size(); ++v) {
    auto b = around.begin() + start[v], e = around.begin() + start[v + 1];
    if (e - b > 1) std::sort(b, e, [&](int x, int y) { return angle[x] < angle[y]; });
    for (auto it = b; it != e; ++it) slot[*it] = static_cast<int>(it - around.begin());
  }
  // The half-edge after h on the face to the left of h: at h's end, the
  // edge next clockwise from the way back.
  auto nextOnFace = [&](int h) {
    const int back = h ^ 1, v = to(h);
    int s = slot[back] - 1;
    if (s < start[v]) s = start[v + 1] - 1;
    return around[s];
  };

  // Faces, then their winding numbers by stepping across edges from the
  // outer face of each connected part.
  std::vector<int> face(nh, -1);
  std::vector<double> faceArea;
  std::vector<int> faceStart;
  for (int e : alive)
    for (int h0 : {2 * e, 2 * e + 1}) {
      if (face[h0] >= 0) continue;
      const int f = static_cast<int>(faceArea.size());
      double a = 0;
      const KPoint& o = pts[from(h0)];
      int h = h0;
      do {
        face[h] = f;
        const KPoint &p = pts[from(h)], &q = pts[to(h)];
        a += cross(p.x - o.x, p.y - o.y, q.x - o.x, q.y - o.y);
        h = nextOnFace(h);
      } while (h != h0 && face[h] < 0);
      faceArea.push_back(a);
      faceStart.push_back(h0);
    }
  const size_t nf = faceArea.size();
  std::vector<int> wind1(nf, 0), wind2(nf, 0);
  std::vector<char> known(nf, 0);
  std::vector<int> partOf(nf, -1);
  // Connected parts of the face graph (faces joined across edges).
  std::vector<std::vector<int>> parts;
  for (size_t f0 = 0; f0 < nf; ++f0) {
    if (partOf[f0] >= 0) continue;
    std::vector<int> list{static_cast<int>(f0)};
    partOf[f0] = static_cast<int>(parts.size());
    for (size_t k = 0; k < list.size(); ++k) {
      int h = faceStart[list[k]];
      const int h0 = h;
      do {
        const int g2 = face[h ^ 1];
        if (partOf[g2] < 0) partOf[g2] = partOf[f0], list.push_back(g2);
        h = nextOnFace(h);
      } while (h != h0);
    }
    parts.push_back(std::move(list));
  }
  // Winding number of a point against one input loop.
  auto windingAt = [&](const Loop& l, double x, double y) {
    int wn = 0;
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
      const KPoint &a = pts[l[i].pt], &b = pts[l[(i + 1) % n].pt];
      if (a.y <= y) {
        if (b.y > y && cross(b.x - a.x, b.y - a.y, x - a.x, y - a.y) > 0) ++wn;
      } else if (b.y <= y && cross(b.x - a.x, b.y - a.y, x - a.x, y - a.y) < 0) {
        --wn;
      }
    }
    return wn;
  };
  for (const auto& list : parts) {
    // The outer face of a part is the one traced clockwise; it lies in the
    // faces of the other parts, so its winding numbers are those of a point
    // just below the part's lowest point.
    int outer = list[0];
    for (int f : list)
      if (faceArea[f] < faceArea[outer]) outer = f;
    if (parts.size() > 1) {
      double lowX = 0, lowY = 1e300;
      for (int f : list) {
        int h = faceStart[f];
        const int h0 = h;
        do {
          const KPoint& p = pts[from(h)];
          if (p.y < lowY) lowX = p.x, lowY = p.y;
          h = nextOnFace(h);
        } while (h != h0);
      }
      wind1[outer] = windingAt(l1, lowX, lowY - 4 * t);
      wind2[outer] = windingAt(l2, lowX, lowY - 4 * t);
    }
    known[outer] = 1;
    std::vector<int> queue{outer};
    for (size_t k = 0; k < queue.size(); ++k) {
      const int f = queue[k];
      int h = faceStart[f];
      const int h0 = h;
      do {
        // Across h into the face to the left of its twin: the loops that
        // run along h have the face of h on their left.
        const int g2 = face[h ^ 1];
        if (!known[g2]) {
          const GEdge& x = ge[h >> 1];
          const int sgn = h & 1 ? -1 : 1;
          wind1[g2] = wind1[f] - sgn * x.turns[0];
          wind2[g2] = wind2[f] - sgn * x.turns[1];
          known[g2] = 1;
          queue.push_back(g2);
        }
        h = nextOnFace(h);
      } while (h != h0);
    }
  }

  // Boundary half-edges have the result on their left only.
  std::vector<char> boundary(nh, 0);
  for (int e : alive)
    for (int h : {2 * e, 2 * e + 1})
      boundary[h] = inResult(op, wind1[face[h]], wind2[face[h]]) && !inResult(op, wind1[face[h ^ 1]], wind2[face[h ^ 1]]);
  std::vector<Loop> out;
  std::vector<char> taken(nh, 0);
  for (int e : alive)
    for (int h0 : {2 * e, 2 * e + 1}) {
      if (!boundary[h0] || taken[h0]) continue;
      Loop l;
      int h = h0;
      bool closed = false;
      for (;;) {
        taken[h] = 1;
        const GEdge& x = ge[h >> 1];
        const int p = from(h);
        l.push_back({p, x.flag, x.origin});
        // The next boundary edge clockwise from the way back keeps the
        // result on the left.
        const int v = to(h);
        int s = slot[h ^ 1], next = -1;
        for (int k = start[v]; k < start[v + 1]; ++k) {
          s = s - 1 < start[v] ? start[v + 1] - 1 : s - 1;
          if (boundary[around[s]]) {
            next = around[s];
            break;
          }
        }
        if (next == h0) {
          closed = true;
          break;
        }
        if (next < 0 || taken[next]) break;
        h = next;
      }
      if (closed && l.size() >= 3) out.push_back(std::move(l));
    }
  return out;
}

}  // namespace pk
