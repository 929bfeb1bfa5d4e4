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

// A straight edge of an input loop: from a loop node that is not an
// inserted point to the next such node.
struct InputEdge {
  int from, to;      // point numbers
  int owner;         // 0 or 1: which loop
  int flag, origin;  // of the loop node the edge starts at
  int firstCut;      // the loop's inserted points on it: from here to the next edge's
};

// A point that splits an input edge, at `at` along it: one of the loop's
// inserted points (with the flag and origin of its node) or a new meeting.
struct EdgeCut {
  int edge;
  double at;
  int pt;
  bool ofLoop = false;
  int flag = 0, origin = -1;
};

// An edge of the graph between two points, with how often each loop runs
// along it from `a` to `b` (negative: from `b` to `a`).
struct GraphEdge {
  int a, b;
  int turns[2] = {0, 0};
  int flag = 0, origin = -1;  // origin: the block point whose ring edge this lies on
};

// A number that grows with the direction's angle, counter-clockwise from
// the negative x axis (0 to 4): enough to sort directions around a point.
double pseudoAngle(double dx, double dy) {
  const double p = dx / (std::fabs(dx) + std::fabs(dy));  // -1 .. 1
  return dy < 0 || (dy == 0 && dx < 0) ? 1 + p : 3 - p;
}

bool inResult(int op, int w1, int w2) {
  const bool in1 = w1 != 0, in2 = w2 != 0;
  switch (op) {
    case 0:
    case 2: return in1 || in2;
    case 1: return in1 && in2;
    default: return in1 && !in2;
  }
}

// The graph edges at a point: the first of their half-edges leaving it (the
// rest chained through nextAt), how many there are and a bit for each point
// they lead to, so that most points they do not lead to need no walk.
struct EdgeList {
  int first = -1, degree = 0;
  uint64_t ends = 0;
  static uint64_t bit(int v) { return uint64_t{1} << ((static_cast<uint32_t>(v) * 0x9e3779b1u) >> 26); }
};

// A cut's place along its edge, for sorting the cuts of one edge.
struct CutKey {
  double at;
  int order;  // the loop's own points first
  int index;
};

// A meeting of two edges judged from their ends: with which edge, how and
// where they cross.
struct Meeting {
  int edge, how;
  double x, y;
};

// A half-edge: its start point, the next half-edge on the face to its left,
// that face and its place among the half-edges around its start.
struct HalfEdge {
  int from, next, face, slot;
};

// A half-edge with the direction it leaves its start point in and its
// number in the graph's own order.
struct AngleEntry {
  double angle;
  int h, order;
};

// An edge some loop runs along, between points in the order by place, with
// the turns, flag and origin of its graph edge and that edge's number.
struct LiveEdge {
  int a, b;
  int turns0, turns1;
  int edge;
  int flag, origin;
};

}  // namespace

// The overlay's working tables, kept with the kernel so that their room
// serves the next operation too.
struct OverlayScratch {
  std::vector<InputEdge> edges;
  std::vector<EdgeCut> cuts, sortedCuts;
  std::vector<GraphEdge> graph;
  std::vector<CutKey> cutKeys, dealtKeys;
  std::vector<int> cutBuckets;
  std::vector<EdgeList> listAt;  // per graph point
  std::vector<int> nextAt;
  std::vector<int> vertexOf, pointOf, alive, start, around, fill, faceFirst, faceEdges, wind1, wind2, partFirst, partOuter;
  std::vector<HalfEdge> half;
  std::vector<Meeting> pending;
  std::vector<int> holder, held, heldPoint;
  std::vector<LiveEdge> live;
  std::vector<int> placeOf, placePoint, cellOf, cellStart, liveOf;
  std::vector<Point> placeAt;
  std::vector<AngleEntry> byAngle;
  std::vector<Point> at;
  std::vector<double> faceArea;
  std::vector<char> inside, boundary, taken;
};

std::vector<Loop> Kernel::overlayLoops(const Loop& l1, const Loop& l2, int op) {
  if (!overlayScratch_) overlayScratch_ = std::make_shared<OverlayScratch>();
  OverlayScratch& w = *overlayScratch_;
  const double t = matchTol();
  auto& edges = w.edges;
  auto& cuts = w.cuts;
  edges.clear();
  cuts.clear();
  edges.reserve(l1.size() + l2.size());
  cuts.reserve(l1.size() + l2.size());
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  const Loop* loops[2] = {&l1, &l2};
  for (int o = 0; o < 2; ++o) {
    const Loop& l = *loops[o];
    const size_t n = l.size();
    size_t first = 0;
    while (first < n && l[first].inserted) ++first;
    if (first == n) first = 0;
    for (size_t k = 0; k < n;) {
      // One straight edge: from node i over its inserted points to the next node.
      const size_t i = (first + k) % n;
      size_t m = 1;
      while (m < n - k && l[(i + m) % n].inserted) ++m;
      const LoopNode& a = l[i];
      const LoopNode& b = l[(i + m) % n];
      const Point& p = pts[a.pt];
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      if (a.pt != b.pt || m > 1) {
        const int e = static_cast<int>(edges.size());
        edges.push_back({a.pt, b.pt, o, a.flag, a.origin, static_cast<int>(cuts.size())});
        for (size_t r = 1; r < m; ++r) {
          const LoopNode& c = l[(i + r) % n];
          EdgeCut cut{e, static_cast<double>(r), c.pt, true, c.flag, c.origin};
          cuts.push_back(cut);
        }
      }
      k += m;
    }
  }
  if (edges.empty()) return {};

  // Where the edges meet, the loops' own inserted points aside. An end of one
  // edge that lies on the other (within the tolerance) splits it there;
  // otherwise a strict crossing splits both.
  const ToleranceTests g{t};
  auto param = [&](const InputEdge& e, const Point& x) {
    const Point &p = pts[e.from], &q = pts[e.to];
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double l2 = dx * dx + dy * dy;
    return l2 > 0 ? ((x.x - p.x) * dx + (x.y - p.y) * dy) / l2 : 0.0;
  };
  // The loop's own inserted points: placed along their edge by position,
  // in loop order where the edge has no length.
  for (EdgeCut& c : cuts) {
    const InputEdge& e = edges[c.edge];
    if (e.from != e.to) c.at = param(e, pts[c.pt]);
  }
  auto cutAt = [&](int ei, int pt) {
    const InputEdge& e = edges[ei];
    if (pt != e.from && pt != e.to) cuts.push_back({ei, param(e, pts[pt]), pt});
  };
  // A strict crossing of edges ei and fi at (x, y). The crossing keeps its
  // place: it is merged only with a point at the same place (a crossing the
  // ring intersection inserted, found again), never moved to a point within
  // the tolerance, which would bend both edges past others near it.
  auto crossAt = [&](int ei, int fi, double x, double y) {
    const InputEdge &e = edges[ei], &f = edges[fi];
    const int n = pointWithin(x, y, 1e-10 * (1 + std::fabs(x) + std::fabs(y)));
    if (n == e.from || n == e.to) return cutAt(fi, n);
    if (n == f.from || n == f.to) return cutAt(ei, n);
    cuts.push_back({ei, param(e, pts[n]), n});
    cuts.push_back({fi, param(f, pts[n]), n});
  };
  // How edges ei and fi meet, judged from their ends alone: kApart, kNear
  // (an end near the other's line: meet() decides) or kCross at (x, y).
  enum { kApart, kNear, kCross };
  auto judge = [&](int ei, int fi, double* x, double* y) {
    const InputEdge &e = edges[ei], &f = edges[fi];
    const Point A0 = pts[e.from], A1 = pts[e.to], B0 = pts[f.from], B1 = pts[f.to];
    const double d1 = cross(A1.x - A0.x, A1.y - A0.y, B0.x - A0.x, B0.y - A0.y);
    const double d2 = cross(A1.x - A0.x, A1.y - A0.y, B1.x - A0.x, B1.y - A0.y);
    const double d3 = cross(B1.x - B0.x, B1.y - B0.y, A0.x - B0.x, A0.y - B0.y);
    const double d4 = cross(B1.x - B0.x, B1.y - B0.y, A1.x - B0.x, A1.y - B0.y);
    // Ends well away from the other line (more than twice the tolerance)
    // cannot lie on the other edge.
    const double farA = 2 * t * (std::fabs(A1.x - A0.x) + std::fabs(A1.y - A0.y));
    const double farB = 2 * t * (std::fabs(B1.x - B0.x) + std::fabs(B1.y - B0.y));
    if (std::fabs(d1) <= farA || std::fabs(d2) <= farA || std::fabs(d3) <= farB || std::fabs(d4) <= farB) return kNear;
    if (!((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) || !((d3 < 0 && d4 > 0) || (d3 > 0 && d4 < 0))) return kApart;
    const double s = d3 / (d3 - d4);
    *x = A0.x + (A1.x - A0.x) * s, *y = A0.y + (A1.y - A0.y) * s;
    return kCross;
  };
  auto meet = [&](int ei, int fi) {
    double x = 0, y = 0;
    const int how = judge(ei, fi, &x, &y);
    if (how == kCross) return crossAt(ei, fi, x, y);
    if (how == kApart) return;
    const InputEdge &e = edges[ei], &f = edges[fi];
    const int ends[2][2] = {{e.from, e.to}, {f.from, f.to}};
    bool cut = false;
    for (int side = 0; side < 2; ++side) {
      const InputEdge& on = side ? e : f;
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
    const Point A0 = pts[e.from], A1 = pts[e.to], B0 = pts[f.from], B1 = pts[f.to];
    const double d3 = cross(B1.x - B0.x, B1.y - B0.y, A0.x - B0.x, A0.y - B0.y);
    const double d4 = cross(B1.x - B0.x, B1.y - B0.y, A1.x - B0.x, A1.y - B0.y);
    const double d1 = cross(A1.x - A0.x, A1.y - A0.y, B0.x - A0.x, B0.y - A0.y);
    const double d2 = cross(A1.x - A0.x, A1.y - A0.y, B1.x - A0.x, B1.y - A0.y);
    if (!((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) || !((d3 < 0 && d4 > 0) || (d3 > 0 && d4 < 0))) return;
    const double s = d3 / (d3 - d4);
    crossAt(ei, fi, A0.x + (A1.x - A0.x) * s, A0.y + (A1.y - A0.y) * s);
  };
  // Pairs that may meet: edge boxes widened by the tolerance overlap.
  RunIndex& runs = runIndex_;
  runs.reset(t);
  for (const InputEdge& e : edges) runs.add(e.owner, pts[e.from].x, pts[e.from].y, pts[e.to].x, pts[e.to].y);
  if (runs.build(runs.runLimit())) {
    runs.pairs(true, meet);
  } else {
    SegmentGrid& grid = segmentGrid_;
    grid.reset(minX, minY, maxX, maxY, edges.size(), t);
    for (size_t i = 0; i < edges.size(); ++i) {
      const Point &p = pts[edges[i].from], &q = pts[edges[i].to];
      grid.add(static_cast<int>(i), p.x, p.y, q.x, q.y);
    }
    grid.build();
    indexPoints();
    // A crossing of an edge of loop 1 with one of loop 2 that the ring
    // intersection inserted into both would be found again here at its own
    // place and give both edges only the point they hold. Per point, the
    // edge of loop 2 that holds it (-1 none, -2 several); per edge of loop
    // 2, the point edge i of loop 1 holds with it (when held[j] is i).
    const int loopCuts = static_cast<int>(cuts.size());
    auto& holder = w.holder;
    auto& held = w.held;
    auto& heldPoint = w.heldPoint;
    holder.assign(pts.size(), -1);
    for (size_t e = 0; e < edges.size(); ++e) {
      if (edges[e].owner != 1) continue;
      const int end = e + 1 < edges.size() ? edges[e + 1].firstCut : loopCuts;
      for (int c = edges[e].firstCut; c < end; ++c) {
        int& h = holder[cuts[c].pt];
        h = h == -1 || h == static_cast<int>(e) ? static_cast<int>(e) : -2;
      }
    }
    held.assign(edges.size(), -1);
    heldPoint.resize(edges.size());
    auto& pending = w.pending;
    for (size_t i = 0; i < edges.size(); ++i) {
      if (edges[i].owner == 0) {
        const int end = i + 1 < edges.size() ? edges[i + 1].firstCut : loopCuts;
        for (int c = edges[i].firstCut; c < end; ++c) {
          const int n = cuts[c].pt, j = holder[n];
          if (j >= 0) held[j] = static_cast<int>(i), heldPoint[j] = n;
        }
      }
      // Copies: meetings may add points and move the table.
      const Point p = pts[edges[i].from], q = pts[edges[i].to];
      const RunIndex::Box bi = runs.box(static_cast<int>(i));
      const double dx = q.x - p.x, dy = q.y - p.y, far = 2 * t * (std::fabs(dx) + std::fabs(dy));
      // The meetings of edge i, judged first and settled after in the same
      // order: the cells of the crossings are asked for early and arrive
      // while the next ones are judged.
      pending.clear();
      grid.query(p.x, p.y, q.x, q.y, [&](int j) {
        if (RunIndex::apart(bi, runs.box(j))) return;
        // Both ends of edge j well on one side of edge i's line: they cannot meet.
        const Point &r = pts[edges[j].from], &s = pts[edges[j].to];
        const double c1 = cross(dx, dy, r.x - p.x, r.y - p.y), c2 = cross(dx, dy, s.x - p.x, s.y - p.y);
        if ((c1 > far && c2 > far) || (c1 < -far && c2 < -far)) return;
        Meeting m{j, kApart, 0, 0};
        m.how = judge(static_cast<int>(i), j, &m.x, &m.y);
        if (m.how == kApart) return;
        if (m.how == kCross && held[j] == static_cast<int>(i)) {
          const int n = heldPoint[j];
          const double tiny = 1e-10 * (1 + std::fabs(m.x) + std::fabs(m.y));
          if (std::fabs(pts[n].x - m.x) < tiny && std::fabs(pts[n].y - m.y) < tiny && alone(n, tiny)) return;
        }
        if (m.how == kCross) prefetchPoint(m.x, m.y);
        pending.push_back(m);
      }, static_cast<int>(i));  // each pair once
      for (const Meeting& m : pending)
        if (m.how == kCross) crossAt(static_cast<int>(i), m.edge, m.x, m.y);
        else meet(static_cast<int>(i), m.edge);
    }
  }

  // The graph: split edges, one graph edge per pair of points.
  auto& ge = w.graph;
  ge.clear();
  ge.reserve(edges.size() * 2 + cuts.size());
  // Graph points are numbered afresh in the order the edges reach them, so
  // that the walks over the graph stay near in memory.
  auto &vertexOf = w.vertexOf, &pointOf = w.pointOf;
  auto& at = w.at;
  vertexOf.assign(pts.size(), -1);
  pointOf.clear();
  at.clear();
  pointOf.reserve(edges.size() + cuts.size());
  at.reserve(edges.size() + cuts.size());
  // The graph edges at each point, as a list through their half-edges
  // (2k from a, 2k + 1 from b), with the point's degree: a piece between
  // two points is found again by a walk over the shorter list, and a piece
  // with a point new to the graph needs none.
  auto& listAt = w.listAt;
  auto& nextAt = w.nextAt;
  listAt.clear();
  nextAt.clear();
  listAt.reserve(edges.size() + cuts.size());
  nextAt.reserve(2 * ge.capacity());
  auto vertex = [&](int pt) {
    int& v = vertexOf[pt];
    if (v < 0) {
      v = static_cast<int>(pointOf.size());
      pointOf.push_back(pt);
      at.push_back(pts[pt]);
      listAt.push_back({});
    }
    return v;
  };
  auto findEdge = [&](int a, int b) {
    if (!(listAt[a].ends & EdgeList::bit(b)) || !(listAt[b].ends & EdgeList::bit(a))) return -1;
    const bool fromA = listAt[a].degree <= listAt[b].degree;
    const int other = fromA ? b : a;
    for (int h = listAt[fromA ? a : b].first; h >= 0; h = nextAt[h]) {
      const GraphEdge& x = ge[h >> 1];
      if ((h & 1 ? x.a : x.b) == other) return h >> 1;
    }
    return -1;
  };
  auto addPiece = [&](const InputEdge& e, int pu, int pv, int flag, int origin) {
    if (pu == pv) return;
    const int u = vertex(pu), v = vertex(pv);
    const int a = std::min(u, v), b = std::max(u, v);
    int index = findEdge(a, b);
    if (index < 0) {
      index = static_cast<int>(ge.size());
      GraphEdge x;
      x.a = a, x.b = b;
      x.flag = flag;
      ge.push_back(x);
      nextAt.push_back(listAt[a].first);
      nextAt.push_back(listAt[b].first);
      listAt[a] = {2 * index, listAt[a].degree + 1, listAt[a].ends | EdgeList::bit(b)};
      listAt[b] = {2 * index + 1, listAt[b].degree + 1, listAt[b].ends | EdgeList::bit(a)};
    } else {
      ge[index].flag = combineFlags(ge[index].flag, flag);
    }
    GraphEdge& x = ge[index];
    x.turns[e.owner] += u == a ? 1 : -1;
    if (x.origin < 0) x.origin = origin;
  };
  {
    // By edge in one counting pass, then along each edge.
    auto& byEdge = w.sortedCuts;
    auto& first = w.fill;
    first.assign(edges.size() + 1, 0);
    for (const EdgeCut& c : cuts) ++first[c.edge + 1];
    for (size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
    byEdge.resize(cuts.size());
    for (const EdgeCut& c : cuts) byEdge[first[c.edge]++] = c;
    // Along each edge by small keys (by place, the loop's own points first),
    // the edge split at its cuts in that order.
    auto& keys = w.cutKeys;
    for (size_t i = 0, c = 0; i < edges.size(); ++i) {
      const size_t end = static_cast<size_t>(first[i]), n = end - c;
      if (n > 1) {
        keys.clear();
        for (size_t k = c; k < end; ++k) keys.push_back({byEdge[k].at, byEdge[k].ofLoop ? 0 : 1, static_cast<int>(k)});
        sortByPlace(keys.data(), keys.size(), w.dealtKeys, w.cutBuckets, [](const CutKey& x) { return x.at; },
                    [](const CutKey& x, const CutKey& y) { return x.at != y.at ? x.at < y.at : x.order < y.order; });
      }
      auto sortedCut = [&](size_t k) -> const EdgeCut& { return byEdge[n > 1 ? static_cast<size_t>(keys[k].index) : c + k]; };
      const InputEdge& e = edges[i];
      int last = e.from, flag = e.flag, origin = e.origin;
      for (size_t k = 0; k < n; ++k) {
        // The points of the cuts ahead lie anywhere in the tables: asked for
        // early, they arrive while the pieces before them are joined.
        if (k + 16 < n) __builtin_prefetch(&vertexOf[sortedCut(k + 16).pt]);
        if (k + 8 < n) {
          const int v = vertexOf[sortedCut(k + 8).pt];
          if (v >= 0) __builtin_prefetch(&listAt[v]);
        }
        const EdgeCut& x = sortedCut(k);
        if (x.pt == last && !x.ofLoop) continue;  // found twice
        addPiece(e, last, x.pt, flag, origin);
        last = x.pt;
        if (x.ofLoop) flag = x.flag, origin = x.origin;
      }
      addPiece(e, last, e.to, flag, origin);
      c = end;
    }
  }

  // The edges some loop runs along, renumbered by place: the points by the
  // cells of a grid over the box taken row by row, the edges by their first
  // point, so that the walks over the faces below touch memory near the
  // last. The graph's own edge numbers still decide where result loops
  // start and in which order they come.
  auto& alive = w.alive;
  alive.clear();
  alive.reserve(ge.size());
  for (size_t i = 0; i < ge.size(); ++i)
    if (ge[i].turns[0] != 0 || ge[i].turns[1] != 0) alive.push_back(static_cast<int>(i));
  const size_t nv = pointOf.size();
  if (nv == 0) return {};
  // Graphs that fit in the caches keep the order they were built in.
  const bool byPlace = nv >= 65536;
  auto& placeOf = w.placeOf;  // per graph point: its number in the new order
  if (byPlace) {
    double x0 = at[0].x, x1 = x0, y0 = at[0].y, y1 = y0;
    for (const Point& p : at) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    const double side = std::max(std::sqrt(std::max(x1 - x0, 1e-9) * std::max(y1 - y0, 1e-9) / static_cast<double>(nv)), 1e-9);
    const int cols = static_cast<int>(std::clamp((x1 - x0) / side, 0.0, 4095.0)) + 1;
    const int rows = static_cast<int>(std::clamp((y1 - y0) / side, 0.0, 4095.0)) + 1;
    const double sx = cols / std::max(x1 - x0, 1e-300), sy = rows / std::max(y1 - y0, 1e-300);
    auto& cellOf = w.cellOf;
    auto& cellStart = w.cellStart;
    cellOf.resize(nv);
    cellStart.assign(static_cast<size_t>(cols) * rows + 1, 0);
    for (size_t v = 0; v < nv; ++v) {
      const int cx = std::min(static_cast<int>((at[v].x - x0) * sx), cols - 1);
      const int cy = std::min(static_cast<int>((at[v].y - y0) * sy), rows - 1);
      const int c = cy * cols + cx;
      cellOf[v] = c;
      ++cellStart[c + 1];
    }
    for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
    placeOf.resize(nv);
    for (size_t v = 0; v < nv; ++v) placeOf[v] = cellStart[cellOf[v]]++;
    w.placeAt.resize(nv);
    w.placePoint.resize(nv);
    for (size_t v = 0; v < nv; ++v) w.placeAt[placeOf[v]] = at[v], w.placePoint[placeOf[v]] = pointOf[v];
  }
  const std::vector<Point>& vat = byPlace ? w.placeAt : at;
  const std::vector<int>& vpt = byPlace ? w.placePoint : pointOf;
  // Live edges by their first point in the new order (or as listed).
  auto& start = w.start;
  auto& live = w.live;
  auto& liveOf = w.liveOf;  // per graph edge: its live edge, for the alive ones
  live.resize(alive.size());
  liveOf.resize(ge.size());
  if (byPlace) {
    start.assign(nv + 1, 0);
    for (int e : alive) ++start[placeOf[ge[e].a] + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    auto& fill = w.fill;
    fill.assign(start.begin(), start.end() - 1);
    for (int e : alive) {
      const GraphEdge& x = ge[e];
      const int k = fill[placeOf[x.a]]++;
      live[k] = {placeOf[x.a], placeOf[x.b], x.turns[0], x.turns[1], e, x.flag, x.origin};
      liveOf[e] = k;
    }
  } else {
    for (size_t k = 0; k < alive.size(); ++k) {
      const GraphEdge& x = ge[alive[k]];
      live[k] = {x.a, x.b, x.turns[0], x.turns[1], alive[k], x.flag, x.origin};
      liveOf[alive[k]] = static_cast<int>(k);
    }
  }
  // Half-edges: 2k runs from a to b of live edge k, 2k+1 from b to a, each
  // with what the walks over the graph ask of it in one record. Sorted by
  // angle around their start point.
  const size_t nh = live.size() * 2;
  auto& half = w.half;
  half.resize(nh);
  for (size_t e = 0; e < live.size(); ++e) {
    half[2 * e] = {live[e].a, -1, -1, -1};
    half[2 * e + 1] = {live[e].b, -1, -1, -1};
  }
  auto from = [&](int h) { return half[h].from; };
  auto to = [&](int h) { return half[h ^ 1].from; };
  start.assign(nv + 1, 0);
  for (const LiveEdge& x : live) ++start[x.a + 1], ++start[x.b + 1];
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  auto& around = w.around;
  auto& byAngle = w.byAngle;
  around.resize(nh);
  byAngle.resize(nh);
  {
    auto& fill = w.fill;
    fill.assign(start.begin(), start.end() - 1);
    for (size_t e = 0; e < live.size(); ++e) {
      const LiveEdge& x = live[e];
      const Point &p = vat[x.a], &q = vat[x.b];
      const int k = static_cast<int>(e);
      byAngle[fill[x.a]++] = {pseudoAngle(q.x - p.x, q.y - p.y), 2 * k, 2 * x.edge};
      byAngle[fill[x.b]++] = {pseudoAngle(p.x - q.x, p.y - q.y), 2 * k + 1, 2 * x.edge + 1};
    }
  }
  // Point by point: the half-edges leaving it by angle (ties by the graph's
  // edge order), their slots, and the half-edge after h on the face to the
  // left of h: at h's end, the edge next clockwise from the way back (the
  // half-edge that arrives by the twin of around[s] goes on by
  // around[s - 1]).
  auto byAngleFirst = [](const AngleEntry& x, const AngleEntry& y) {
    return x.angle != y.angle ? x.angle < y.angle : x.order < y.order;
  };
  for (size_t v = 0; v + 1 < start.size(); ++v) {
    const int s0 = start[v], s1 = start[v + 1];
    AngleEntry* b = byAngle.data() + s0;
    const int n = s1 - s0;
    if (n > 16) {
      std::sort(b, b + n, byAngleFirst);
    } else {
      for (int i = 1; i < n; ++i) {
        const AngleEntry x = b[i];
        int k = i;
        for (; k > 0 && byAngleFirst(x, b[k - 1]); --k) b[k] = b[k - 1];
        b[k] = x;
      }
    }
    for (int k = 0; k < n; ++k) {
      around[s0 + k] = b[k].h;
      HalfEdge& x = half[b[k].h];
      x.slot = s0 + k;
    }
    for (int k = 0; k < n; ++k) half[b[k].h ^ 1].next = b[k > 0 ? k - 1 : n - 1].h;
  }

  // Faces, each traced once with twice its signed area (about a point of
  // its own), and their winding numbers, part by connected part: from the
  // part's first face, each face across an edge of one already traced is
  // traced in turn with its winding numbers stepped across that edge (the
  // loops that run along a half-edge have its face on their left). The
  // faces of a part are numbered in a row.
  auto& faceArea = w.faceArea;
  auto& faceFirst = w.faceFirst;  // the half-edges of face f: faceEdges[faceFirst[f] .. faceFirst[f + 1])
  auto& faceEdges = w.faceEdges;
  auto &wind1 = w.wind1, &wind2 = w.wind2;
  faceFirst.assign(1, 0);
  faceEdges.clear();
  faceArea.clear();
  wind1.clear();
  wind2.clear();
  // Every half-edge lies on one face; a part has at most one face more than
  // it has edges.
  faceEdges.reserve(nh);
  faceFirst.reserve(live.size() + 2);
  faceArea.reserve(live.size() + 1);
  wind1.reserve(live.size() + 1);
  wind2.reserve(live.size() + 1);
  auto traceFace = [&](int h0, int w1, int w2) {
    const int f = static_cast<int>(faceArea.size());
    const Point o = vat[half[h0].from];
    double area = 0;
    int h = h0;
    do {
      HalfEdge& x = half[h];
      x.face = f;
      faceEdges.push_back(h);
      const Point &p = vat[x.from], &q = vat[half[h ^ 1].from];
      area += cross(p.x - o.x, p.y - o.y, q.x - o.x, q.y - o.y);
      h = x.next;
    } while (h != h0 && half[h].face < 0);
    faceArea.push_back(area);
    faceFirst.push_back(static_cast<int>(faceEdges.size()));
    wind1.push_back(w1);
    wind2.push_back(w2);
  };
  // Parts: the first face of each and its outer face (the one traced
  // clockwise, the least area).
  auto& partFirst = w.partFirst;
  auto& partOuter = w.partOuter;
  partFirst.clear();
  partOuter.clear();
  for (int e = 0; e < static_cast<int>(live.size()); ++e)
    for (int h0 : {2 * e, 2 * e + 1}) {
      if (half[h0].face >= 0) continue;
      const int first = static_cast<int>(faceArea.size());
      traceFace(h0, 0, 0);
      int outer = first;
      for (int f = first; f < static_cast<int>(faceArea.size()); ++f) {
        if (faceArea[f] < faceArea[outer]) outer = f;
        for (int i = faceFirst[f]; i < faceFirst[f + 1]; ++i) {
          const int h = faceEdges[i];
          if (half[h ^ 1].face >= 0) continue;
          const LiveEdge& x = live[h >> 1];
          const int sgn = h & 1 ? -1 : 1;
          traceFace(h ^ 1, wind1[f] - sgn * x.turns0, wind2[f] - sgn * x.turns1);
        }
      }
      partFirst.push_back(first);
      partOuter.push_back(outer);
    }
  const size_t nf = faceArea.size();
  partFirst.push_back(static_cast<int>(nf));
  // Winding number of a point against one input loop.
  auto windingAt = [&](const Loop& l, double x, double y) {
    int wn = 0;
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
      const Point &a = pts[l[i].pt], &b = pts[l[(i + 1) % n].pt];
      if (a.y <= y) {
        if (b.y > y && cross(b.x - a.x, b.y - a.y, x - a.x, y - a.y) > 0) ++wn;
      } else if (b.y <= y && cross(b.x - a.x, b.y - a.y, x - a.x, y - a.y) < 0) {
        --wn;
      }
    }
    return wn;
  };
  // Each part's winding numbers shifted so that its outer face has its own.
  // That face lies in the faces of the other parts: its winding numbers are
  // those of a point just below the part's lowest point (the one farthest
  // left of several), or 0 when the part is alone.
  const size_t partCount = partOuter.size();
  for (size_t k = 0; k < partCount; ++k) {
    const int first = partFirst[k], end = partFirst[k + 1], outer = partOuter[k];
    int base1 = 0, base2 = 0;
    if (partCount > 1) {
      double lowX = 0, lowY = 1e300;
      for (int i = faceFirst[first]; i < faceFirst[end]; ++i) {
        const Point& p = vat[from(faceEdges[i])];
        if (p.y < lowY || (p.y == lowY && p.x < lowX)) lowX = p.x, lowY = p.y;
      }
      base1 = windingAt(l1, lowX, lowY - 4 * t);
      base2 = windingAt(l2, lowX, lowY - 4 * t);
    }
    const int shift1 = base1 - wind1[outer], shift2 = base2 - wind2[outer];
    if (shift1 != 0 || shift2 != 0)
      for (int f = first; f < end; ++f) wind1[f] += shift1, wind2[f] += shift2;
  }

  // Boundary half-edges have the result on their left only.
  auto& boundary = w.boundary;
  boundary.assign(nh, 0);
  auto& inside = w.inside;
  inside.resize(nf);
  for (size_t f = 0; f < nf; ++f) inside[f] = inResult(op, wind1[f], wind2[f]);
  for (size_t h = 0; h < nh; ++h) boundary[h] = inside[half[h].face] && !inside[half[h ^ 1].face];
  std::vector<Loop> out;
  auto& taken = w.taken;
  taken.assign(nh, 0);
  for (int e : alive)
    for (int h0 : {2 * liveOf[e], 2 * liveOf[e] + 1}) {
      if (!boundary[h0] || taken[h0]) continue;
      Loop l;
      int h = h0;
      bool closed = false;
      for (;;) {
        taken[h] = 1;
        const LiveEdge& x = live[h >> 1];
        l.push_back({vpt[from(h)], x.flag, x.origin});
        // The next boundary edge clockwise from the way back keeps the
        // result on the left.
        const int v = to(h);
        int s = half[h ^ 1].slot, next = -1;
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
