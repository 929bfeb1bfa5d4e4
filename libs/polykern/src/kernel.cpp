// Block kernel: point numbering, blocks and their rings, ring intersection.
//
// Points are numbered after a tolerance merge (found through cells of the
// tolerance), so every later comparison in the kernel is an exact comparison
// of numbers. A block's ring is a circular list of block points; adding a
// block inserts the mutual intersection points of its ring and every earlier
// ring into both, so that the clipper finds every crossing as a shared point.
// The pairs of edges that may meet come from a spatial index; which points a
// ring holds is a table by point number; the points found for an edge are
// inserted once every pair is judged, in order along the edge.

#include "libs/polykern/src/kernel.h"
#include "libs/polykern/src/segmentgrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pk {

int combineFlags(int a, int b) {
  auto rank = [](int f) { return f == 1 ? 3 : f == 2 ? 2 : f == 3 ? 1 : 0; };
  return rank(a) >= rank(b) ? a : b;
}

void Kernel::clear() {
  pts.assign(1, Point{});
  blockPoints.clear();
  depths.clear();
  blocks.clear();
  cellHead_.clear();
  cellNext_.clear();
  ringStamp_.clear();
  inA_.clear();
  inB_.clear();
  gridStep_ = 0;
  looseFrom_ = std::numeric_limits<int>::max();
  looseTol_ = std::numeric_limits<double>::infinity();
}

void Kernel::indexPoints() {
  const double step = 32 * std::max(matchTol(), 1e-9);
  if (gridStep_ == step) return;
  gridStep_ = step;  // tolerance changed: index the table afresh
  cellScale_ = 1 / step;
  cellHead_.clear();
  cellNext_.assign(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) fileInCell(static_cast<int>(i));
}

void Kernel::fileInCell(int n) {
  const Cell c = cellOf(pts[n].x, pts[n].y);
  const uint64_t key = cellKey(c.x, c.y);
  if (cellNext_.size() <= static_cast<size_t>(n)) cellNext_.resize(std::max<size_t>(n + 1, 2 * cellNext_.size()), 0);
  cellNext_[n] = std::max(cellHead_.exchange(key, n), 0);
}

int Kernel::pointIndex(double x, double y) { return pointWithin(x, y, matchTol()); }

int Kernel::pointWithin(double x, double y, double t) {
  indexPoints();
  // Cells are 32 times the tolerance wide: the points that can match lie
  // in the one or two cells either way that the tolerance box reaches.
  const Cell lo = cellOf(x - t, y - t), hi = cellOf(x + t, y + t);
  int found = 0;
  for (int64_t cx = lo.x; cx <= hi.x; ++cx)
    for (int64_t cy = lo.y; cy <= hi.y; ++cy)
      for (int i = std::max(cellHead_.find(cellKey(cx, cy)), 0); i > 0; i = cellNext_[i])
        if (std::fabs(pts[i].x - x) < t && std::fabs(pts[i].y - y) < t && (found == 0 || i < found)) found = i;
  if (found) return found;
  return appendPoint(x, y, t);
}

int Kernel::newPoint(double x, double y) {
  indexPoints();
  return appendPoint(x, y, 0);
}

int Kernel::appendPoint(double x, double y, double merged) {
  pts.push_back({x, y});
  const int n = static_cast<int>(pts.size()) - 1;
  fileInCell(n);
  if (n < looseFrom_) {
    // Merges of much less than the tolerance end the run of points apart.
    if (merged >= 0.5 * matchTol()) looseTol_ = std::min(looseTol_, merged);
    else looseFrom_ = n;
  }
  return n;
}

void Kernel::reservePoints(size_t n) {
  indexPoints();
  if (pts.capacity() < n) pts.reserve(n);
  if (cellNext_.size() < n) cellNext_.resize(n, 0);
  cellHead_.reserve(n);
}

int Kernel::newBlockPt(int pt, int flag) {
  BlockPoint b;
  b.pt = pt;
  b.flag = flag;
  const int i = static_cast<int>(blockPoints.size());
  b.same = i;
  b.next = b.prev = i;
  blockPoints.push_back(b);
  return i;
}

static void linkAfter(std::vector<BlockPoint>& blockPoints, int at, int node) {
  const int nx = blockPoints[at].next;
  blockPoints[node].prev = at;
  blockPoints[node].next = nx;
  blockPoints[nx].prev = node;
  blockPoints[at].next = node;
}

int Kernel::makeRing(const float* xyz, const uint8_t* flags, int count, Block* box) {
  if (!xyz || !flags || count <= 2) return -1;
  std::vector<int> nums;
  nums.reserve(count);
  if (ringStamp_.size() < pts.size() + count) ringStamp_.resize(pts.size() + count, -1);
  std::vector<int> flagOf;
  flagOf.reserve(count);
  cellHead_.reserve(pts.size() + count);
  const int stamp = static_cast<int>(blockPoints.size());  // unique per call
  indexPoints();
  const double t = matchTol();
  for (int i = 0; i < count; ++i) {
    // The cells of the points ahead are asked for early.
    if (i + 8 < count) prefetchPoint(xyz[3 * (i + 8)], xyz[3 * (i + 8) + 1], t);
    const int n = pointIndex(xyz[3 * i], xyz[3 * i + 1]);
    if (ringStamp_.size() <= static_cast<size_t>(n)) ringStamp_.resize(n + 1, -1);
    if (ringStamp_[n] == stamp && !nums.empty()) continue;
    ringStamp_[n] = stamp;
    nums.push_back(n);
    flagOf.push_back(flags[i] != 0 ? 1 : 0);
  }
  for (int n : nums) ringStamp_[n] = -1;
  if (nums.size() <= 2) return -1;
  int first = -1, last = -1;
  for (size_t i = 0; i < nums.size(); ++i) {
    const int node = newBlockPt(nums[i], flagOf[i]);
    if (first < 0)
      first = node;
    else
      linkAfter(blockPoints, last, node);
    last = node;
  }
  if (box) ringBox(first, box);
  return first;
}

int Kernel::makeRingFromLoop(const Loop& loop, Block* box, bool keepOrigins) {
  if (loop.size() <= 2) return -1;
  int first = -1, last = -1;
  for (const LoopNode& n : loop) {
    const int node = newBlockPt(n.pt, n.flag);
    blockPoints[node].inserted = n.inserted;
    if (keepOrigins && n.origin >= 0) joinSame(node, n.origin);
    if (first < 0)
      first = node;
    else
      linkAfter(blockPoints, last, node);
    last = node;
  }
  if (box) ringBox(first, box);
  return first;
}

int Kernel::ringSize(int ring) const {
  if (ring < 0) return 0;
  int n = 0, i = ring;
  do {
    ++n;
    i = blockPoints[i].next;
  } while (i != ring);
  return n;
}

void Kernel::ringBox(int ring, Block* box) const {
  box->minX = box->minY = std::numeric_limits<double>::infinity();
  box->maxX = box->maxY = -std::numeric_limits<double>::infinity();
  if (ring < 0) return;
  int i = ring;
  do {
    const Point& p = pts[blockPoints[i].pt];
    box->minX = std::min(box->minX, p.x);
    box->maxX = std::max(box->maxX, p.x);
    box->minY = std::min(box->minY, p.y);
    box->maxY = std::max(box->maxY, p.y);
    i = blockPoints[i].next;
  } while (i != ring);
}

bool Kernel::addBlock(const float* xyz, const uint8_t* flags, int count, double first,
                      double second) {
  Block b;
  b.ring = makeRing(xyz, flags, count, &b);
  if (b.ring < 0) return false;  // refused: nothing of it is kept
  b.first = first;
  b.second = second;
  for (const Block& old : blocks) {
    intersectRings(b.ring, old.ring);
    // The ring's box grows by the points inserted into it, no more.
    for (const Cut& c : cutsA_) {
      const Point& p = pts[static_cast<size_t>(c.pt)];
      b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
      b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
    }
  }
  // A bound of exactly 0 may be +0 or -0 by the point that gave it: the
  // walk of the ring decides it, as it always did.
  if (b.minX == 0 || b.maxX == 0 || b.minY == 0 || b.maxY == 0) ringBox(b.ring, &b);
  blocks.push_back(b);
  return true;
}

void Kernel::markRing(int ring, std::vector<int>& table) {
  if (table.size() < pts.size()) table.resize(pts.size(), 0);
  int i = ring;
  do {
    table[blockPoints[i].pt] = memberRound_;
    i = blockPoints[i].next;
  } while (i != ring);
}

bool Kernel::holds(const std::vector<int>& table, int pt) const {
  return static_cast<size_t>(pt) < table.size() && table[pt] == memberRound_;
}

void Kernel::joinSame(int a, int b) {
  if (a < 0 || b < 0 || a == b) return;
  for (int i = blockPoints[a].same; i != a; i = blockPoints[i].same)
    if (i == b) return;
  std::swap(blockPoints[a].same, blockPoints[b].same);
}

void Kernel::hold(std::vector<int>& table, int pt) {
  if (table.size() < pts.size()) table.resize(pts.size(), 0);
  table[pt] = memberRound_;
}

double Kernel::along(int node, int pt) const {
  const Point &p = pts[blockPoints[node].pt], &q = pts[blockPoints[blockPoints[node].next].pt], &x = pts[pt];
  const double dx = q.x - p.x, dy = q.y - p.y, l2 = dx * dx + dy * dy;
  return l2 > 0 ? ((x.x - p.x) * dx + (x.y - p.y) * dy) / l2 : 0.0;
}

// One pair of edges A0->A1 (from node ia of ring a) and B0->B1 (from node ib
// of ring b). The points found are collected with their places along the
// edges and inserted when every pair has been judged.
Kernel::PairEnds Kernel::pairEnds(int ia, int ib) const {
  PairEnds e;
  e.pa0 = blockPoints[ia].pt, e.pa1 = blockPoints[blockPoints[ia].next].pt;
  e.pb0 = blockPoints[ib].pt, e.pb1 = blockPoints[blockPoints[ib].next].pt;
  e.A0 = pts[e.pa0], e.A1 = pts[e.pa1], e.B0 = pts[e.pb0], e.B1 = pts[e.pb1];
  return e;
}

// Edges whose boxes (widened by the tolerance t) are apart share nothing.
bool Kernel::PairEnds::apart(double t) const {
  return std::max(B0.x, B1.x) + t < std::min(A0.x, A1.x) || std::min(B0.x, B1.x) - t > std::max(A0.x, A1.x) ||
         std::max(B0.y, B1.y) + t < std::min(A0.y, A1.y) || std::min(B0.y, B1.y) - t > std::max(A0.y, A1.y);
}

void Kernel::intersectPair(int ia, int ib, std::vector<Cut>& cutsA, std::vector<Cut>& cutsB) {
  const ToleranceTests g{matchTol()};
  const PairEnds e = pairEnds(ia, ib);
  if (e.apart(g.t)) return;
  const Point &A0 = e.A0, &A1 = e.A1, &B0 = e.B0, &B1 = e.B1;
  const int pa0 = e.pa0, pa1 = e.pa1, pb0 = e.pb0, pb1 = e.pb1;
  bool noCross = false, intoA = false, intoB = false, inside = false;
  if (pb0 != pa0 && pb0 != pa1) {
    if (g.nearLine(B0, A0, A1, &inside)) {
      noCross = true;
      if (inside && !holds(inA_, pb0)) {
        hold(inA_, pb0);
        cutsA.push_back({along(ia, pb0), ia, pb0});
        intoA = true;
      }
    }
    if (!intoA && g.nearLine(B1, A0, A1, &inside)) noCross = true;
  }
  if (pa0 != pb0 && pa0 != pb1) {
    if (g.nearLine(A0, B0, B1, &inside)) {
      noCross = true;
      if (inside && !holds(inB_, pa0)) {
        hold(inB_, pa0);
        cutsB.push_back({along(ib, pa0), ib, pa0});
        intoB = true;
      }
    }
    if (!intoB && !intoA && g.nearLine(A1, B0, B1, &inside)) noCross = true;
  }
  if (noCross) return;
  Point x;
  if (!g.cross(A0, A1, B0, B1, &x)) return;
  crossPair(ia, ib, x, cutsA, cutsB);
}

int Kernel::judgePair(int ia, int ib, double la, double lb, Point* x) const {
  const ToleranceTests g{matchTol()};
  const PairEnds e = pairEnds(ia, ib);
  if (e.apart(g.t)) return 0;
  const Point &A0 = e.A0, &A1 = e.A1, &B0 = e.B0, &B1 = e.B1;
  const int pa0 = e.pa0, pa1 = e.pa1, pb0 = e.pb0, pb1 = e.pb1;
  bool inside = false;
  if (pb0 != pa0 && pb0 != pa1 && (g.nearLine(B0, A0, A1, &inside) || g.nearLine(B1, A0, A1, &inside))) return 1;
  if (pa0 != pb0 && pa0 != pb1 && (g.nearLine(A0, B0, B1, &inside) || g.nearLine(A1, B0, B1, &inside))) return 1;
  return g.cross(A0, A1, B0, B1, la, lb, x) ? 2 : 0;
}

void Kernel::crossPair(int ia, int ib, const Point& x, std::vector<Cut>& cutsA, std::vector<Cut>& cutsB) {
  const int pa0 = blockPoints[ia].pt, pa1 = blockPoints[blockPoints[ia].next].pt;
  const int pb0 = blockPoints[ib].pt, pb1 = blockPoints[blockPoints[ib].next].pt;
  const int n = pointIndex(x.x, x.y);
  if (n != pa0 && n != pa1 && !holds(inA_, n)) {
    hold(inA_, n);
    cutsA.push_back({along(ia, n), ia, n});
  }
  if (n != pb0 && n != pb1 && !holds(inB_, n)) {
    hold(inB_, n);
    cutsB.push_back({along(ib, n), ib, n});
  }
}

void Kernel::insertCuts(std::vector<Cut>& cuts) {
  auto alongEdge = [&](size_t from, size_t to) {
    sortByPlace(cuts.data() + from, to - from, cutsByNode_, cutBuckets_, [](const Cut& x) { return x.at; },
                [](const Cut& x, const Cut& y) { return x.at < y.at; });
  };
  // Grouped by node (in one counting pass unless they come so), then along
  // each node's edge.
  if (std::is_sorted(cuts.begin(), cuts.end(), [](const Cut& x, const Cut& y) { return x.node < y.node; })) {
    for (size_t c = 0; c < cuts.size();) {
      size_t end = c + 1;
      while (end < cuts.size() && cuts[end].node == cuts[c].node) ++end;
      alongEdge(c, end);
      c = end;
    }
  } else {
    std::vector<int>& first = cutFirst_;
    first.assign(blockPoints.size() + 1, 0);
    for (const Cut& c : cuts) ++first[static_cast<size_t>(c.node) + 1];
    for (size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
    cutsByNode_.resize(cuts.size());
    for (const Cut& c : cuts) cutsByNode_[static_cast<size_t>(first[static_cast<size_t>(c.node)]++)] = c;
    cuts.swap(cutsByNode_);
    for (size_t c = 0; c < cuts.size();) {
      const size_t end = static_cast<size_t>(first[static_cast<size_t>(cuts[c].node)]);
      alongEdge(c, end);
      c = end;
    }
  }
  int prev = -1, at = -1;
  for (const Cut& c : cuts) {
    if (c.node != prev) prev = at = c.node;
    const int n = newBlockPt(c.pt, blockPoints[c.node].flag);
    blockPoints[n].inserted = true;
    linkAfter(blockPoints, at, n);
    at = n;
  }
}

void Kernel::intersectRings(int a, int b) {
  cutsA_.clear();  // afterwards: the points inserted into ring a, along it
  cutsB_.clear();
  if (a < 0 || b < 0) return;
  ++memberRound_;
  markRing(a, inA_);
  markRing(b, inB_);
  std::vector<int>& nodesA = nodesA_;
  std::vector<int>& nodesB = nodesB_;
  nodesA.clear();
  nodesB.clear();
  for (int i = a;;) {
    nodesA.push_back(i);
    if ((i = blockPoints[i].next) == a) break;
  }
  for (int i = b;;) {
    nodesB.push_back(i);
    if ((i = blockPoints[i].next) == b) break;
  }
  std::vector<Cut>& cutsA = cutsA_;
  std::vector<Cut>& cutsB = cutsB_;
  cutsA.clear();
  cutsB.clear();
  if (nodesA.size() * nodesB.size() <= 4096) {
    for (int ia : nodesA)
      for (int ib : nodesB) intersectPair(ia, ib, cutsA, cutsB);
  } else {
    // The pairs of edges that may meet are found along runs of edges (few
    // runs: smooth outlines) or through a grid, and judged in ring order,
    // as in the walk over all pairs.
    RunIndex& runs = runIndex_;
    runs.reset(matchTol());
    for (int ring = 0; ring < 2; ++ring)
      for (int n : ring ? nodesB : nodesA) {
        const Point &p = pts[blockPoints[n].pt], &q = pts[blockPoints[blockPoints[n].next].pt];
        runs.add(ring, p.x, p.y, q.x, q.y);
      }
    const int na = static_cast<int>(nodesA.size());
    if (runs.build(runs.runLimit())) {
      std::vector<std::pair<int, int>> pairs;
      runs.pairs(false, [&](int i, int j) { pairs.push_back(i < j ? std::make_pair(i, j - na) : std::make_pair(j, i - na)); });
      std::sort(pairs.begin(), pairs.end());
      for (const auto& [ka, kb] : pairs) intersectPair(nodesA[ka], nodesB[kb], cutsA, cutsB);
    } else {
      Block boxA, boxB;
      ringBox(a, &boxA);
      ringBox(b, &boxB);
      SegmentGrid& grid = segmentGrid_;
      grid.reset(std::min(boxA.minX, boxB.minX), std::min(boxA.minY, boxB.minY), std::max(boxA.maxX, boxB.maxX),
                 std::max(boxA.maxY, boxB.maxY), nodesB.size(), matchTol());
      for (size_t k = 0; k < nodesB.size(); ++k) {
        const Point &p = pts[blockPoints[nodesB[k]].pt], &q = pts[blockPoints[blockPoints[nodesB[k]].next].pt];
        grid.add(static_cast<int>(k), p.x, p.y, q.x, q.y);
      }
      grid.build();
      std::vector<int> cand;
      auto length = [&](int node) {
        const Point &p = pts[blockPoints[node].pt], &q = pts[blockPoints[blockPoints[node].next].pt];
        return std::hypot(q.x - p.x, q.y - p.y);
      };
      candBits_.assign((nodesB.size() + 63) / 64, 0);
      lengthsB_.resize(nodesB.size());
      for (size_t k = 0; k < nodesB.size(); ++k) lengthsB_[k] = length(nodesB[k]);
      // Every pair is judged first, then settled in the same order: the
      // count of meetings gives the room of the point tables at once, and
      // the cells of the crossings ahead are asked for early.
      std::vector<PairMeeting>& meetings = pairMeetings_;
      meetings.clear();
      for (int ka = 0; ka < na; ++ka) {
        cand.clear();
        const Point &p = pts[blockPoints[nodesA[ka]].pt], &q = pts[blockPoints[blockPoints[nodesA[ka]].next].pt];
        grid.query(p.x, p.y, q.x, q.y, [&](int k) {
          if (!RunIndex::apart(runs.box(ka), runs.box(na + k))) cand.push_back(k);
        });
        // In ring order: many candidates are read off a bit table (each comes
        // once), a few sorted.
        if (cand.size() >= 16 && cand.size() * 8 >= candBits_.size()) {
          for (int k : cand) candBits_[static_cast<size_t>(k) >> 6] |= uint64_t{1} << (k & 63);
          cand.clear();
          for (size_t w = 0; w < candBits_.size(); ++w)
            for (uint64_t bits = candBits_[w]; bits != 0; bits &= bits - 1)
              cand.push_back(static_cast<int>(64 * w) + __builtin_ctzll(bits));
          std::fill(candBits_.begin(), candBits_.end(), 0);
        } else {
          std::sort(cand.begin(), cand.end());
        }
        const double la = length(nodesA[ka]);
        for (int k : cand) {
          PairMeeting m{{}, ka, k};
          const int how = judgePair(nodesA[ka], nodesB[k], la, lengthsB_[k], &m.x);
          if (how == 0) continue;
          if (how == 1) m.k = ~k;
          meetings.push_back(m);
        }
      }
      // Each meeting adds at most one point and one cut to either ring.
      const size_t count = meetings.size();
      reservePoints(pts.size() + count);
      if (inA_.size() < pts.capacity()) inA_.resize(pts.capacity(), 0);
      if (inB_.size() < pts.capacity()) inB_.resize(pts.capacity(), 0);
      cutsA.reserve(count);
      cutsB.reserve(count);
      indexPoints();
      const double t = matchTol();
      constexpr size_t kAhead = 16;
      for (size_t i = 0; i < std::min(kAhead, count); ++i)
        if (meetings[i].k >= 0) prefetchPoint(meetings[i].x.x, meetings[i].x.y, t);
      for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count && meetings[i + kAhead].k >= 0)
          prefetchPoint(meetings[i + kAhead].x.x, meetings[i + kAhead].x.y, t);
        const PairMeeting& m = meetings[i];
        if (m.k >= 0) crossPair(nodesA[m.ka], nodesB[m.k], m.x, cutsA, cutsB);
        else intersectPair(nodesA[m.ka], nodesB[~m.k], cutsA, cutsB);
      }
    }
  }
  // Room for every point inserted, grown once.
  const size_t need = blockPoints.size() + cutsA.size() + cutsB.size();
  if (need > blockPoints.capacity()) blockPoints.reserve(std::max(need, 2 * blockPoints.capacity()));
  insertCuts(cutsA);
  insertCuts(cutsB);
}

Loop Kernel::loopOf(int ring) const {
  Loop l;
  if (ring < 0) return l;
  int i = ring;
  do {
    l.push_back({blockPoints[i].pt, blockPoints[i].flag, i, blockPoints[i].inserted});
    i = blockPoints[i].next;
  } while (i != ring);
  return l;
}

double Kernel::area2(const Loop& l) const {
  if (l.size() < 3) return 0;
  const Point& o = pts[l[0].pt];
  double s = 0;
  for (size_t i = 1; i + 1 < l.size(); ++i) {
    const Point &p = pts[l[i].pt], &q = pts[l[i + 1].pt];
    s += (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
  }
  return s;
}

void Kernel::reverse(Loop& l) {
  // Every edge runs the other way: each node keeps its edge's flag and
  // origin, and takes the point at the edge's other end.
  const size_t n = l.size();
  if (n < 2) return;
  std::reverse(l.begin(), l.end());
  const LoopNode last = l[n - 1];
  for (size_t k = n - 1; k > 0; --k) {
    l[k].pt = l[k - 1].pt;
    l[k].inserted = l[k - 1].inserted;
  }
  l[0].pt = last.pt;
  l[0].inserted = last.inserted;
}

}  // namespace pk
