// Result loops of a boolean operation, traced on the overlay of two loops.
//
// The edges of both loops are split wherever they meet (crossings the ring
// intersection merged away within the tolerance, and a loop's crossings with
// itself, included), so that they form a plane graph. The faces of the graph
// get the winding numbers of both loops by stepping across its edges; the
// edges whose two sides differ in whether they belong to the result are the
// result's boundary, traced with the result on the left. Every step is linear
// in the size of the graph, apart from sorting the few edges at each point.
// Loops that meet in plain crossings only (the common case, also for loops
// that cross themselves often) need no graph: the winding numbers follow
// along each loop, and only the boundary's points are looked at.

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
// inserted points (the first cuts listed) or a new meeting.
struct EdgeCut {
  double at;
  int edge;
  int pt;
};

// The flag and origin of the loop node of each of the loop's inserted points.
struct LoopCut {
  int flag, origin;
};

// A cut in the list of its edge: its place, its point and, for the loop's
// own points, its number (-1 for a meeting).
struct PlacedCut {
  double at;
  int pt;
  int loopCut;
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

// How often each loop runs along a live edge from its first point to its
// second.
struct Turns {
  int t0, t1;
};

// The two cuts at a point (-1 none; first -2 for a corner, with the edge
// that starts there), the edge of the first and the directions out of the
// point along the edge of each, forwards and back.
struct PointCuts {
  int first = -1, second = -1, edge = -1;
  double out = 0, back = 0, out2 = 0, back2 = 0;
};

}  // namespace

// The overlay's working tables, kept with the kernel so that their room
// serves the next operation too.
struct OverlayScratch {
  std::vector<InputEdge> edges;
  std::vector<EdgeCut> cuts;
  std::vector<LoopCut> loopCuts;
  std::vector<PlacedCut> sortedCuts, dealtCuts;
  std::vector<int> cutBegin;
  std::vector<PointCuts> where;
  std::vector<int> edgeOfCut, tagOf;
  std::vector<uint8_t> kind, step;
  std::vector<LoopCut> tags;
  std::vector<GraphEdge> graph;
  std::vector<int> cutBuckets;
  std::vector<EdgeList> listAt;  // per graph point
  std::vector<int> nextAt;
  std::vector<int> vertexOf, pointOf, alive, start, around, fill, faceFirst, faceEdges, wind1, wind2, partFirst, partOuter;
  std::vector<HalfEdge> half;
  std::vector<Turns> turnsOf;
  std::vector<int> edgeOf;  // per live edge: its graph edge
  std::vector<Meeting> pending;
  std::vector<int> holder, held, heldPoint;
  std::vector<int> placeOf, placePoint, cellOf, cellStart;
  std::vector<Point> placeAt;
  std::vector<AngleEntry> byAngle;
  std::vector<Point> at;
  std::vector<double> faceArea;
  std::vector<char> inside, boundary, taken;
  std::vector<uint64_t> starts;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;  // the box of the input edges' points
  bool byPlace = false;  // the half-edges' points renumbered by place (placeAt, placePoint)
};

namespace {

// Winding number of a point against one input loop.
int windingAt(const std::vector<Point>& pts, const Loop& l, double x, double y) {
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
}

// True when direction angle x lies strictly between a and b going
// counter-clockwise from a.
bool between(double a, double b, double x) { return a < b ? a < x && x < b : x > a || x < b; }

// A way along a piece: the piece, the edge it lies on and whether it runs
// against the edge.
struct Way {
  int piece, edge;
  bool back;
};

}  // namespace

// Result loops when the two loops meet in simple crossings only: every cut
// point lies inside two edges and on no other edge or corner, every corner
// lies on its own two edges only, and at each cut the two edges cross (of
// the four ways out of the point, those along one edge lie on both sides of
// the other). The pieces are then those the graph below would have, one
// graph edge each and numbered as it numbers them, and the winding numbers
// on the left of each piece follow along each loop from its lowest corner
// by one step at each crossing: no faces and no angles at every point are
// needed. The loops traced are those the graph gives: the same starts, the
// same order, the same turns at each point. Returns false, with nothing
// changed outside the scratch tables, when the loops meet in another way.
//
// Pieces: edge i has begin[i + 1] - begin[i] cuts and one piece more; the
// piece that ends at cut s of edge i is s + i, the one that starts there
// s + i + 1.
static bool crossingLoops(const std::vector<Point>& pts, const std::vector<InputEdge>& edges,
                          const std::vector<PlacedCut>& byEdge, const std::vector<int>& begin,
                          const std::vector<LoopCut>& loopCuts, const Loop* const loops[2], int op,
                          OverlayScratch& w, std::vector<Loop>* out) {
  const int ne = static_cast<int>(edges.size());
  const int cutCount = begin[ne];
  int split = 0;  // loop 1's edges: 0 .. split, loop 2's: split .. ne
  while (split < ne && edges[split].owner == 0) ++split;
  for (int i = split; i < ne; ++i)
    if (edges[i].owner != 1) return false;
  // Per point: its two cuts, the edge of the first and the directions out
  // of the point along that edge; for a corner -2 and the edge it starts.
  auto& where = w.where;
  auto& edgeOfCut = w.edgeOfCut;
  auto& step = w.step;  // per cut: 1 + 2 (owner of the other edge) + (1 when the winding grows)
  where.assign(pts.size(), PointCuts{});
  edgeOfCut.resize(static_cast<size_t>(cutCount));
  step.assign(static_cast<size_t>(cutCount), 0);
  for (int i = 0; i < ne; ++i) {
    const InputEdge& e = edges[i];
    if (e.from == e.to || where[e.from].first != -1) return false;
    where[e.from].first = -2;
    where[e.from].edge = i;
  }
  // Each cut in edge order: the directions out of its point along its edge;
  // at the second cut of a point, how the two edges cross there.
  for (int i = 0; i < ne; ++i) {
    const InputEdge& e = edges[i];
    const int s0 = begin[i], s1 = begin[i + 1];
    Point prev = pts[e.from];
    for (int s = s0; s < s1; ++s) {
      if (s + 8 < s1) {
        const int ahead = byEdge[s + 8].pt;
        __builtin_prefetch(&pts[ahead]);
        __builtin_prefetch(&where[ahead]);
      }
      edgeOfCut[s] = i;
      const int pt = byEdge[s].pt;
      const Point cur = pts[pt], next = pts[s + 1 < s1 ? byEdge[s + 1].pt : e.to];
      const double fwd = pseudoAngle(next.x - cur.x, next.y - cur.y), bwd = pseudoAngle(prev.x - cur.x, prev.y - cur.y);
      prev = cur;
      PointCuts& at = where[pt];
      if (at.first == -2) return false;  // a cut at a corner
      if (at.first == -1) {
        at.first = s;
        at.edge = i;
        at.out = fwd;
        at.back = bwd;
        continue;
      }
      if (at.second != -1 || at.edge == i) return false;
      at.second = s;
      at.out2 = fwd;
      at.back2 = bwd;
      const double a = at.out, b = at.back;
      if (a == b || a == fwd || a == bwd || b == fwd || b == bwd || fwd == bwd) return false;
      // Walking along the first edge past the point, the left side passes
      // from the left of this edge to its right when this edge goes on to
      // the left; and the same seen from this edge. Two edges that only
      // touch have both ways of the other on one side.
      const bool thisOnLeft = between(a, b, fwd);
      if (thisOnLeft == between(a, b, bwd)) return false;
      const bool firstOnLeft = between(fwd, bwd, a);
      step[at.first] = static_cast<uint8_t>(1 + 2 * e.owner + (thisOnLeft ? 0 : 1));
      step[s] = static_cast<uint8_t>(1 + 2 * edges[at.edge].owner + (firstOnLeft ? 0 : 1));
    }
  }
  auto loopStart = [&](int i) { return i < split ? 0 : split; };
  auto loopEnd = [&](int i) { return i < split ? split : ne; };
  auto prevEdge = [&](int i) { return i == loopStart(i) ? loopEnd(i) - 1 : i - 1; };
  auto angle = [&](const Point& o, int pt) { return pseudoAngle(pts[pt].x - o.x, pts[pt].y - o.y); };

  // Per piece: 1 the result on its left only, 2 on its right only, 0
  // neither; 4 and 8 mark the way along and the way back as traced.
  auto& kind = w.kind;
  auto& tagOf = w.tagOf;  // per boundary piece: its flag and origin
  auto& tags = w.tags;
  kind.assign(static_cast<size_t>(cutCount + ne), 0);
  tagOf.resize(static_cast<size_t>(cutCount + ne));
  tags.clear();
  for (int o = 0; o < 2; ++o) {
    const int r0 = o == 0 ? 0 : split, r1 = o == 0 ? split : ne;
    if (r0 == r1) continue;
    int low = r0;
    for (int i = r0 + 1; i < r1; ++i) {
      const Point &p = pts[edges[i].from], &q = pts[edges[low].from];
      if (p.y < q.y || (p.y == q.y && p.x < q.x)) low = i;
    }
    // Just below the lowest corner nothing of the loop lies: the winding
    // number there is 0, on the left of the first piece 0 when that point
    // is on the left, else 1. The other loop's is the corner's own.
    const Point v = pts[edges[low].from];
    const int lp = prevEdge(low);
    const double out1 = angle(v, begin[low] < begin[low + 1] ? byEdge[begin[low]].pt : edges[low].to);
    const double back1 = angle(v, begin[lp] < begin[lp + 1] ? byEdge[begin[lp + 1] - 1].pt : edges[lp].from);
    if (out1 == back1) return false;
    int wn[2];
    wn[o] = back1 < out1 ? 0 : 1;
    wn[1 - o] = windingAt(pts, *loops[1 - o], v.x, v.y);
    const int start[2] = {wn[0], wn[1]};
    for (int k = 0; k < r1 - r0; ++k) {
      const int i = r0 + (low - r0 + k) % (r1 - r0);
      const InputEdge& e = edges[i];
      int flag = e.flag, origin = e.origin;
      for (int s = begin[i];; ++s) {
        // The piece that ends at cut s (or at the edge's end).
        int right[2] = {wn[0], wn[1]};
        --right[o];
        const bool inLeft = inResult(op, wn[0], wn[1]), inRight = inResult(op, right[0], right[1]);
        if (inLeft != inRight) {
          const int p = s + i;
          kind[p] = inLeft ? 1 : 2;
          tagOf[p] = static_cast<int>(tags.size());
          tags.push_back({flag, origin});
        }
        if (s == begin[i + 1]) break;
        const PlacedCut& x = byEdge[s];
        const int st = step[s];
        if (st == 0) return false;  // a point on one edge only
        wn[(st - 1) >> 1] += (st - 1) & 1 ? 1 : -1;
        if (x.loopCut >= 0) flag = loopCuts[x.loopCut].flag, origin = loopCuts[x.loopCut].origin;
      }
    }
    if (wn[0] != start[0] || wn[1] != start[1]) return false;  // not a consistent crossing pattern
  }

  auto fromPt = [&](const Way& h) {
    const int s = h.piece - h.edge;  // the cut the piece ends at
    const int u = s == begin[h.edge] ? edges[h.edge].from : byEdge[s - 1].pt;
    const int v = s == begin[h.edge + 1] ? edges[h.edge].to : byEdge[s].pt;
    return h.back ? v : u;
  };
  auto toPt = [&](const Way& h) { return fromPt({h.piece, h.edge, !h.back}); };
  auto isBoundary = [&](const Way& h) { return kind[h.piece] & (h.back ? 2 : 1); };
  auto takenBit = [](const Way& h) { return h.back ? 8 : 4; };
  // The ways out of a point in their order around it: the two of a corner,
  // or the four of a cut point by angle (they all differ in angle).
  struct Out {
    double angle;
    Way way;
  };
  Out ways[4];
  auto waysOut = [&](int pt) {
    const PointCuts& at = where[pt];
    if (at.first == -2) {
      const int i = at.edge, ip = prevEdge(i);
      ways[0].way = {begin[i] + i, i, false};
      ways[1].way = {begin[ip + 1] + ip, ip, true};
      return 2;
    }
    const int i1 = at.edge, s1 = at.first, s2 = at.second, i2 = edgeOfCut[s2];
    ways[0] = {at.out, {s1 + i1 + 1, i1, false}};
    ways[1] = {at.back, {s1 + i1, i1, true}};
    ways[2] = {at.out2, {s2 + i2 + 1, i2, false}};
    ways[3] = {at.back2, {s2 + i2, i2, true}};
    for (int a = 1; a < 4; ++a) {
      const Out x = ways[a];
      int b = a;
      for (; b > 0 && x.angle < ways[b - 1].angle; --b) ways[b] = ways[b - 1];
      ways[b] = x;
    }
    return 4;
  };
  // Result loops start at boundary ways in the graph's order of its edges:
  // by piece (a piece has the result on one side at most).
  for (int i = 0; i < ne; ++i)
    for (int p = begin[i] + i; p <= begin[i + 1] + i; ++p) {
      if (!(kind[p] & 3)) continue;
      const Way h0{p, i, (kind[p] & 3) == 2};
      if (kind[p] & takenBit(h0)) continue;
      Loop l;
      Way h = h0;
      bool closed = false;
      for (;;) {
        kind[h.piece] |= takenBit(h);
        const LoopCut& tag = tags[tagOf[h.piece]];
        l.push_back({fromPt(h), tag.flag, tag.origin});
        // The next boundary way clockwise from the way back keeps the
        // result on the left.
        const int n = waysOut(toPt(h));
        int s = 0;
        while (s < n && !(ways[s].way.piece == h.piece && ways[s].way.back != h.back)) ++s;
        int next = -1;
        for (int k = 0; k < n; ++k) {
          s = s == 0 ? n - 1 : s - 1;
          if (isBoundary(ways[s].way)) {
            next = s;
            break;
          }
        }
        if (next < 0) break;
        const Way x = ways[next].way;
        if (x.piece == h0.piece && x.back == h0.back) {
          closed = true;
          break;
        }
        if (kind[x.piece] & takenBit(x)) break;
        h = x;
      }
      if (closed && l.size() >= 3) out->push_back(std::move(l));
    }
  return true;
}

namespace {

// Phase 1: the straight edges of both loops and their own inserted points.
// False when the loops have no edge.
bool overlayEdges(const std::vector<Point>& pts, const Loop* const loops[2], OverlayScratch& w) {
  auto& edges = w.edges;
  auto& cuts = w.cuts;
  auto& loopCuts = w.loopCuts;
  loopCuts.clear();
  edges.clear();
  cuts.clear();
  edges.reserve(loops[0]->size() + loops[1]->size());
  // Room the meetings may need, taken at once: the system hands out pages
  // only as they are written, and the list need not be copied as it grows.
  cuts.reserve(4 * (loops[0]->size() + loops[1]->size()));
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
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
          cuts.push_back({static_cast<double>(r), e, c.pt});
          loopCuts.push_back({c.flag, c.origin});
        }
      }
      k += m;
    }
  }
  w.minX = minX, w.minY = minY, w.maxX = maxX, w.maxY = maxY;
  return !edges.empty();
}

// Phase 3: the cuts of each edge in a row by place.
void sortCutsAlongEdges(OverlayScratch& w) {
  const auto& edges = w.edges;
  const auto& cuts = w.cuts;
  const auto& loopCuts = w.loopCuts;
  // The cuts by edge in one counting pass, then along each edge by place,
  // the loop's own points first. A meeting found again at the point before
  // it on its edge is dropped.
  auto& byEdge = w.sortedCuts;
  auto& begin = w.cutBegin;  // the cuts of edge i: byEdge[begin[i] .. begin[i + 1])
  {
    auto& fill = w.fill;
    begin.assign(edges.size() + 1, 0);
    for (const EdgeCut& c : cuts) ++begin[c.edge + 1];
    for (size_t i = 1; i < begin.size(); ++i) begin[i] += begin[i - 1];
    fill.assign(begin.begin(), begin.end() - 1);
    byEdge.resize(cuts.size());
    for (size_t k = 0; k < cuts.size(); ++k) {
      const EdgeCut& x = cuts[k];
      byEdge[fill[x.edge]++] = {x.at, x.pt, k < loopCuts.size() ? static_cast<int>(k) : -1};
    }
    int kept = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
      const int c = begin[i], n = begin[i + 1] - c;
      PlacedCut* onEdge = byEdge.data() + c;
      if (n > 1)
        sortByPlace(onEdge, static_cast<size_t>(n), w.dealtCuts, w.cutBuckets, [](const PlacedCut& x) { return x.at; },
                    [](const PlacedCut& x, const PlacedCut& y) {
                      return x.at != y.at ? x.at < y.at : (x.loopCut < 0 ? 1 : 0) < (y.loopCut < 0 ? 1 : 0);
                    });
      begin[i] = kept;
      int last = edges[i].from;
      for (int k = 0; k < n; ++k) {
        const PlacedCut x = onEdge[k];
        if (x.pt == last && x.loopCut < 0) continue;  // found twice
        byEdge[kept++] = x;
        last = x.pt;
      }
    }
    begin[edges.size()] = kept;
  }
}

// Phase 4: the plane graph of the split edges.
void buildGraph(const std::vector<Point>& pts, OverlayScratch& w) {
  const auto& edges = w.edges;
  const auto& cuts = w.cuts;
  const auto& loopCuts = w.loopCuts;
  const auto& byEdge = w.sortedCuts;
  const auto& begin = w.cutBegin;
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
  // Each edge split at its cuts in their order.
  for (size_t i = 0; i < edges.size(); ++i) {
    const int c = begin[i], n = begin[i + 1] - c;
    const PlacedCut* onEdge = byEdge.data() + c;
    const InputEdge& e = edges[i];
    int last = e.from, flag = e.flag, origin = e.origin;
    for (int k = 0; k < n; ++k) {
      // The points of the cuts ahead lie anywhere in the tables: asked for
      // early, they arrive while the pieces before them are joined.
      if (k + 16 < n) __builtin_prefetch(&vertexOf[onEdge[k + 16].pt]);
      if (k + 8 < n) {
        const int v = vertexOf[onEdge[k + 8].pt];
        if (v >= 0) __builtin_prefetch(&listAt[v]);
      }
      const PlacedCut& x = onEdge[k];
      addPiece(e, last, x.pt, flag, origin);
      last = x.pt;
      if (x.loopCut >= 0) flag = loopCuts[x.loopCut].flag, origin = loopCuts[x.loopCut].origin;
    }
    addPiece(e, last, e.to, flag, origin);
  }
}

// Phase 5: the live edges as half-edges. False when no loop runs along any
// edge.
bool buildHalfEdges(OverlayScratch& w) {
  const auto& ge = w.graph;
  const auto& at = w.at;
  const auto& pointOf = w.pointOf;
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
  if (nv == 0) return false;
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
  w.byPlace = byPlace;
  // Live edges, numbered by their first point in the new order (or as
  // listed), written straight as their two half-edges: 2k runs from a to b
  // of live edge k, 2k+1 from b to a, each with what the walks over the
  // graph ask of it in one record. Beside them the turns of each live edge
  // (the walk over the faces asks for them next to the half-edges it has
  // just read) and its graph edge. Then the half-edges leaving each point,
  // to be sorted by angle around it.
  const size_t ne = alive.size(), nh = 2 * ne;
  auto& start = w.start;
  auto& fill = w.fill;
  auto& half = w.half;
  auto& turnsOf = w.turnsOf;
  auto& edgeOf = w.edgeOf;
  half.resize(nh);
  turnsOf.resize(ne);
  edgeOf.resize(ne);
  start.assign(nv + 1, 0);
  auto put = [&](size_t k, const GraphEdge& x, int e, int a, int b) {
    half[2 * k] = {a, -1, -1, -1};
    half[2 * k + 1] = {b, -1, -1, -1};
    turnsOf[k] = {x.turns[0], x.turns[1]};
    edgeOf[k] = e;
    ++start[a + 1], ++start[b + 1];
  };
  if (byPlace) {
    fill.assign(nv + 1, 0);
    for (int e : alive) ++fill[placeOf[ge[e].a] + 1];
    for (size_t i = 1; i < fill.size(); ++i) fill[i] += fill[i - 1];
    for (int e : alive) {
      const GraphEdge& x = ge[e];
      const int a = placeOf[x.a];
      put(fill[a]++, x, e, a, placeOf[x.b]);
    }
  } else {
    for (size_t k = 0; k < ne; ++k) {
      const GraphEdge& x = ge[alive[k]];
      put(k, x, alive[k], x.a, x.b);
    }
  }
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  return true;
}

// The points of the half-edges, in the order phase 5 chose.
const std::vector<Point>& placedPoints(const OverlayScratch& w) { return w.byPlace ? w.placeAt : w.at; }
const std::vector<int>& placedPointNumbers(const OverlayScratch& w) { return w.byPlace ? w.placePoint : w.pointOf; }

// Phase 6: the half-edges around each point and the faces' next links.
void linkAroundPoints(OverlayScratch& w) {
  const size_t ne = w.alive.size(), nh = 2 * ne;
  const std::vector<Point>& vat = placedPoints(w);
  const auto& start = w.start;
  const auto& edgeOf = w.edgeOf;
  auto& fill = w.fill;
  auto& half = w.half;
  auto& around = w.around;
  auto& byAngle = w.byAngle;
  around.resize(nh);
  byAngle.resize(nh);
  fill.assign(start.begin(), start.end() - 1);
  for (size_t k = 0; k < ne; ++k) {
    const int a = half[2 * k].from, b = half[2 * k + 1].from, order = 2 * edgeOf[k];
    const Point &p = vat[a], &q = vat[b];
    byAngle[fill[a]++] = {pseudoAngle(q.x - p.x, q.y - p.y), static_cast<int>(2 * k), order};
    byAngle[fill[b]++] = {pseudoAngle(p.x - q.x, p.y - q.y), static_cast<int>(2 * k + 1), order + 1};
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
}

// Phase 7: the faces and the winding numbers of both loops on each.
void traceFacesAndWindings(const std::vector<Point>& pts, const Loop* const loops[2], double t, OverlayScratch& w) {
  const size_t ne = w.alive.size(), nh = 2 * ne;
  const std::vector<Point>& vat = placedPoints(w);
  auto& half = w.half;
  const auto& turnsOf = w.turnsOf;
  auto from = [&](int h) { return half[h].from; };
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
  faceFirst.reserve(ne + 2);
  faceArea.reserve(ne + 1);
  wind1.reserve(ne + 1);
  wind2.reserve(ne + 1);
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
  for (int e = 0; e < static_cast<int>(ne); ++e)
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
          const Turns& x = turnsOf[h >> 1];
          const int sgn = h & 1 ? -1 : 1;
          traceFace(h ^ 1, wind1[f] - sgn * x.t0, wind2[f] - sgn * x.t1);
        }
      }
      partFirst.push_back(first);
      partOuter.push_back(outer);
    }
  const size_t nf = faceArea.size();
  partFirst.push_back(static_cast<int>(nf));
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
      base1 = windingAt(pts, *loops[0], lowX, lowY - 4 * t);
      base2 = windingAt(pts, *loops[1], lowX, lowY - 4 * t);
    }
    const int shift1 = base1 - wind1[outer], shift2 = base2 - wind2[outer];
    if (shift1 != 0 || shift2 != 0)
      for (int f = first; f < end; ++f) wind1[f] += shift1, wind2[f] += shift2;
  }
}

// Phase 8: the result loops along the boundary half-edges.
std::vector<Loop> traceResultLoops(OverlayScratch& w, int op) {
  const size_t nh = 2 * w.alive.size();
  const std::vector<int>& vpt = placedPointNumbers(w);
  const auto& ge = w.graph;
  const auto& half = w.half;
  const auto& edgeOf = w.edgeOf;
  const auto& start = w.start;
  const auto& around = w.around;
  const auto& faceArea = w.faceArea;
  const auto& wind1 = w.wind1;
  const auto& wind2 = w.wind2;
  const size_t nf = faceArea.size();
  auto from = [&](int h) { return half[h].from; };
  auto to = [&](int h) { return half[h ^ 1].from; };
  // Boundary half-edges have the result on their left only.
  auto& boundary = w.boundary;
  boundary.assign(nh, 0);
  auto& inside = w.inside;
  inside.resize(nf);
  for (size_t f = 0; f < nf; ++f) inside[f] = inResult(op, wind1[f], wind2[f]);
  // Result loops start at boundary half-edges in the graph's edge order
  // (2 e for the way from a to b of graph edge e, 2 e + 1 back): keys of
  // that order, listed in one pass and sorted.
  auto& starts = w.starts;
  starts.clear();
  for (size_t h = 0; h < nh; ++h) {
    const bool b = inside[half[h].face] && !inside[half[h ^ 1].face];
    boundary[h] = b;
    if (b) starts.push_back((static_cast<uint64_t>(2 * edgeOf[h >> 1] + (h & 1)) << 32) | h);
  }
  std::sort(starts.begin(), starts.end());
  std::vector<Loop> out;
  auto& taken = w.taken;
  taken.assign(nh, 0);
  for (const uint64_t key : starts) {
    const int h0 = static_cast<int>(key & 0xffffffffu);
    if (taken[h0]) continue;
    Loop l;
    int h = h0;
    bool closed = false;
    for (;;) {
      taken[h] = 1;
      const GraphEdge& x = ge[edgeOf[h >> 1]];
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

}  // namespace

// Phase 2: the meetings of the edges, as cuts.
void Kernel::overlayMeetings(OverlayScratch& w) {
  const double t = matchTol();
  auto& edges = w.edges;
  auto& cuts = w.cuts;
  auto& loopCuts = w.loopCuts;
  const double minX = w.minX, minY = w.minY, maxX = w.maxX, maxY = w.maxY;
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
    if (pt != e.from && pt != e.to) cuts.push_back({param(e, pts[pt]), ei, pt});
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
    cuts.push_back({param(e, pts[n]), ei, n});
    cuts.push_back({param(f, pts[n]), fi, n});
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
    const int loopCutCount = static_cast<int>(loopCuts.size());
    auto& holder = w.holder;
    auto& held = w.held;
    auto& heldPoint = w.heldPoint;
    holder.assign(pts.size(), -1);
    for (size_t e = 0; e < edges.size(); ++e) {
      if (edges[e].owner != 1) continue;
      const int end = e + 1 < edges.size() ? edges[e + 1].firstCut : loopCutCount;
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
        const int end = i + 1 < edges.size() ? edges[i + 1].firstCut : loopCutCount;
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
}

// The overlay's phases, in order; each names what holds when it is done.
//  1. overlayEdges: every straight edge of both loops is listed (loop 1's
//     first), the loops' own inserted points are its first cuts.
//  2. overlayMeetings: every place where two edges meet (within the
//     tolerance) is a cut of each edge it splits.
//  3. sortCutsAlongEdges: the cuts of each edge lie in a row by place, none
//     twice in a row; crossingLoops may then give the result at once.
//  4. buildGraph: one graph edge per pair of points joined by a piece, with
//     how often each loop runs along it.
//  5. buildHalfEdges: the live edges (some loop runs along them) as pairs of
//     half-edges, counted per point; false when there are none.
//  6. linkAroundPoints: the half-edges at each point by angle, each with the
//     next half-edge on the face to its left.
//  7. traceFacesAndWindings: every half-edge on one face, every face with
//     the winding numbers of both loops.
//  8. traceResultLoops: the result's boundary traced with the result on its
//     left, in the graph's edge order.
std::vector<Loop> Kernel::overlayLoops(const Loop& l1, const Loop& l2, int op) {
  if (!overlayScratch_) overlayScratch_ = std::make_shared<OverlayScratch>();
  OverlayScratch& w = *overlayScratch_;
  const Loop* loops[2] = {&l1, &l2};
  if (!overlayEdges(pts, loops, w)) return {};
  overlayMeetings(w);
  sortCutsAlongEdges(w);
  {
    std::vector<Loop> out;
    if (crossingLoops(pts, w.edges, w.sortedCuts, w.cutBegin, w.loopCuts, loops, op, w, &out)) return out;
  }
  buildGraph(pts, w);
  if (!buildHalfEdges(w)) return {};
  linkAroundPoints(w);
  traceFacesAndWindings(pts, loops, matchTol(), w);
  return traceResultLoops(w, op);
}

}  // namespace pk
