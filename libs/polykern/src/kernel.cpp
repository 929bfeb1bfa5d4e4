// Block kernel: point numbering, blocks and their rings, ring intersection.
//
// Points are numbered after a tolerance merge, so every later comparison in
// the kernel is an exact comparison of numbers. A block's ring is a circular
// list of block points; adding a block inserts the mutual intersection points
// of its ring and every earlier ring into both, so that the clipper finds
// every crossing as a shared point.

#include "libs/polykern/src/kernel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pk {

int combineFlags(int a, int b) {
  auto rank = [](int f) { return f == 1 ? 3 : f == 2 ? 2 : f == 3 ? 1 : 0; };
  return rank(a) >= rank(b) ? a : b;
}

void Kernel::clear() {
  pts.assign(1, KPoint{});
  bp.clear();
  blocks.clear();
  grid_.clear();
  ringStamp_.clear();
  gridStep_ = 0;
}

Kernel::Cell Kernel::cellOf(double x, double y) const {
  auto q = [this](double v) {
    double c = std::floor(v / gridStep_);
    c = std::clamp(c, -4.0e18, 4.0e18);
    return static_cast<int64_t>(c);
  };
  return {q(x), q(y)};
}

int Kernel::pointIndex(double x, double y) {
  const double t = matchTol();
  const double step = std::max(t, 1e-9);
  if (gridStep_ != step) {  // tolerance changed: index the table afresh
    gridStep_ = step;
    grid_.clear();
    for (size_t i = 1; i < pts.size(); ++i) grid_[cellOf(pts[i].x, pts[i].y)].push_back(static_cast<int>(i));
  }
  const Cell c = cellOf(x, y);
  int found = 0;
  for (int64_t dx = -1; dx <= 1; ++dx)
    for (int64_t dy = -1; dy <= 1; ++dy) {
      auto it = grid_.find({c.x + dx, c.y + dy});
      if (it == grid_.end()) continue;
      for (int i : it->second)
        if (std::fabs(pts[i].x - x) < t && std::fabs(pts[i].y - y) < t && (found == 0 || i < found)) found = i;
    }
  if (found) return found;
  pts.push_back({x, y});
  const int n = static_cast<int>(pts.size()) - 1;
  grid_[c].push_back(n);
  return n;
}

int Kernel::newBlockPt(int pt, int flag) {
  BlockPt b;
  b.pt = pt;
  b.flag = flag;
  const int i = static_cast<int>(bp.size());
  b.same = i;
  b.next = b.prev = i;
  bp.push_back(b);
  return i;
}

static void linkAfter(std::vector<BlockPt>& bp, int at, int node) {
  const int nx = bp[at].next;
  bp[node].prev = at;
  bp[node].next = nx;
  bp[nx].prev = node;
  bp[at].next = node;
}

int Kernel::makeRing(const float* xyz, const uint8_t* flags, int count, Block* box) {
  if (!xyz || !flags || count <= 2) return -1;
  std::vector<int> nums;
  nums.reserve(count);
  if (ringStamp_.size() < pts.size() + count) ringStamp_.resize(pts.size() + count, -1);
  std::vector<int> flagOf;
  flagOf.reserve(count);
  const int stamp = static_cast<int>(bp.size());  // unique per call
  for (int i = 0; i < count; ++i) {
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
      linkAfter(bp, last, node);
    last = node;
  }
  if (box) ringBox(first, box);
  return first;
}

int Kernel::makeRingFromLoop(const Loop& loop, Block* box, bool keepOrigins) {
  if (loop.size() <= 2) return -1;
  int first = -1, last = -1;
  for (const LNode& n : loop) {
    const int node = newBlockPt(n.pt, n.flag);
    if (keepOrigins && n.origin >= 0) joinSame(node, n.origin);
    if (first < 0)
      first = node;
    else
      linkAfter(bp, last, node);
    last = node;
  }
  if (box) ringBox(first, box);
  return first;
}

void Kernel::freeRing(int) {}

int Kernel::ringSize(int ring) const {
  if (ring < 0) return 0;
  int n = 0, i = ring;
  do {
    ++n;
    i = bp[i].next;
  } while (i != ring);
  return n;
}

void Kernel::ringBox(int ring, Block* box) const {
  box->minX = box->minY = std::numeric_limits<double>::infinity();
  box->maxX = box->maxY = -std::numeric_limits<double>::infinity();
  if (ring < 0) return;
  int i = ring;
  do {
    const KPoint& p = pts[bp[i].pt];
    box->minX = std::min(box->minX, p.x);
    box->maxX = std::max(box->maxX, p.x);
    box->minY = std::min(box->minY, p.y);
    box->maxY = std::max(box->maxY, p.y);
    i = bp[i].next;
  } while (i != ring);
}

bool Kernel::addBlock(const float* xyz, const uint8_t* flags, int count, double first,
                      double second) {
  Block b;
  b.ring = makeRing(xyz, flags, count, &b);
  if (b.ring < 0) return false;  // refused: nothing of it is kept
  b.first = first;
  b.second = second;
  for (const Block& old : blocks) intersectRings(b.ring, old.ring);
  ringBox(b.ring, &b);
  blocks.push_back(b);
  return true;
}

bool Kernel::ringHas(int ring, int pt) const {
  int i = ring;
  do {
    if (bp[i].pt == pt) return true;
    i = bp[i].next;
  } while (i != ring);
  return false;
}

void Kernel::insertAfter(int node, int pt) {
  const int n = newBlockPt(pt, bp[node].flag);
  linkAfter(bp, node, n);
}

void Kernel::joinSame(int a, int b) {
  if (a < 0 || b < 0 || a == b) return;
  for (int i = bp[a].same; i != a; i = bp[i].same)
    if (i == b) return;
  std::swap(bp[a].same, bp[b].same);
}

namespace {

struct Geo {
  double t;  // per-coordinate match tolerance
  bool match(const KPoint& a, const KPoint& b) const {
    return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t;
  }
  // Position of x on segment p->q: 1/2 near an end, 0 strictly between,
  // -1 before the start, -2 beyond the end.
  int place(const KPoint& x, const KPoint& p, const KPoint& q) const {
    if (match(x, p)) return 1;
    if (match(x, q)) return 2;
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double s1 = (x.x - p.x) * dx + (x.y - p.y) * dy;
    const double s2 = (x.x - q.x) * dx + (x.y - q.y) * dy;
    if ((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) return 0;
    return s1 <= 0 ? -1 : -2;
  }
  // Point near the line a-b; inside is set when its foot lies strictly
  // inside the segment.
  bool nearLine(const KPoint& p, const KPoint& a, const KPoint& b, bool* inside) const {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    KPoint foot = a;
    if (l2 >= 1e-6) {
      const double s = ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
      foot = {a.x + dx * s, a.y + dy * s};
    }
    if (!match(p, foot)) return false;
    *inside = l2 >= 1e-6 && place(foot, a, b) == 0;
    return true;
  }
  bool cross(const KPoint& p, const KPoint& q, const KPoint& r, const KPoint& s, KPoint* x) const {
    const double l1 = std::hypot(q.x - p.x, q.y - p.y), l2 = std::hypot(s.x - r.x, s.y - r.y);
    if (l1 <= 0.012 || l2 <= 0.012) return false;
    const double a1 = p.y - q.y, b1 = q.x - p.x, c1 = q.x * p.y - p.x * q.y;
    const double a2 = r.y - s.y, b2 = s.x - r.x, c2 = s.x * r.y - r.x * s.y;
    const double tau = l1 + l2 < 10000 ? 1e-4 : 1e-6;
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) < l1 * l2 * tau) return false;
    *x = {(c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det};
    return place(*x, p, q) == 0 && place(*x, r, s) == 0;
  }
};

}  // namespace

// One pair of edges A0->A1 (from node ia of ring a) and B0->B1 (from node ib
// of ring b), read afresh. Returns the node inserted into ring b, or -1.
int Kernel::intersectPair(int a, int b, int ia, int ib) {
  const Geo g{matchTol()};
  const double t = g.t;
  const int a1n = bp[ia].next, b1n = bp[ib].next;
  const KPoint A0 = pts[bp[ia].pt], A1 = pts[bp[a1n].pt];
  const KPoint B0 = pts[bp[ib].pt], B1 = pts[bp[b1n].pt];
  // Edges whose boxes (widened by the tolerance) are apart share nothing.
  if (std::max(B0.x, B1.x) + t < std::min(A0.x, A1.x) || std::min(B0.x, B1.x) - t > std::max(A0.x, A1.x) ||
      std::max(B0.y, B1.y) + t < std::min(A0.y, A1.y) || std::min(B0.y, B1.y) - t > std::max(A0.y, A1.y))
    return -1;
  bool noCross = false, inserted = false, inside = false;
  int intoB = -1;
  const int pa0 = bp[ia].pt, pa1 = bp[a1n].pt, pb0 = bp[ib].pt, pb1 = bp[b1n].pt;
  if (pb0 != pa0 && pb0 != pa1) {
    if (g.nearLine(B0, A0, A1, &inside)) {
      noCross = true;
      if (inside && !ringHas(a, pb0)) {
        insertAfter(ia, pb0);
        inserted = true;
      }
    }
    if (!inserted && g.nearLine(B1, A0, A1, &inside)) noCross = true;
  }
  if (pa0 != pb0 && pa0 != pb1) {
    const KPoint A1now = pts[bp[bp[ia].next].pt];
    if (g.nearLine(A0, B0, B1, &inside)) {
      noCross = true;
      if (inside && !ringHas(b, pa0)) {
        insertAfter(ib, pa0);
        intoB = bp[ib].next;
      }
    }
    if (intoB < 0 && !inserted && g.nearLine(A1now, B0, B1, &inside)) noCross = true;
  }
  if (!noCross) {
    KPoint x;
    if (g.cross(A0, A1, B0, B1, &x)) {
      const int n = pointIndex(x.x, x.y);
      if (n != pa0 && n != pa1 && !ringHas(a, n)) insertAfter(ia, n);
      if (n != pb0 && n != pb1 && !ringHas(b, n)) {
        insertAfter(ib, n);
        intoB = bp[ib].next;
      }
    }
  }
  return intoB;
}

void Kernel::intersectRings(int a, int b) {
  if (a < 0 || b < 0) return;
  const int nb = ringSize(b), na = ringSize(a);
  if (static_cast<int64_t>(na) * nb <= 4096) {
    int ia = a;
    do {
      int ib = b;
      do {
        intersectPair(a, b, ia, ib);
        ib = bp[ib].next;
      } while (ib != b);
      ia = bp[ia].next;
    } while (ia != a);
    return;
  }
  // Large rings: the edges of ring b are found through a grid of cells
  // instead of a walk over the whole ring for every edge of ring a. Each
  // pair is judged as in the walk; only pairs that cannot meet are skipped.
  Block box;
  ringBox(b, &box);
  const double t = matchTol();
  const int cells = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(nb))), 1, 1024);
  const double w = std::max(box.maxX - box.minX, 1e-9) / cells, h = std::max(box.maxY - box.minY, 1e-9) / cells;
  std::vector<std::vector<int>> grid(static_cast<size_t>(cells) * cells);
  auto span = [&](double lo, double hi, double origin, double step, int* c0, int* c1) {
    const double f0 = std::floor((lo - t - origin) / step), f1 = std::floor((hi + t - origin) / step);
    *c0 = static_cast<int>(std::clamp(f0, 0.0, cells - 1.0));
    *c1 = static_cast<int>(std::clamp(f1, 0.0, cells - 1.0));
    return f1 >= 0 && f0 <= cells - 1.0;
  };
  auto cellsOf = [&](int node, auto&& fn) {
    const KPoint &p = pts[bp[node].pt], &q = pts[bp[bp[node].next].pt];
    int x0, x1, y0, y1;
    if (!span(std::min(p.x, q.x), std::max(p.x, q.x), box.minX, w, &x0, &x1)) return;
    if (!span(std::min(p.y, q.y), std::max(p.y, q.y), box.minY, h, &y0, &y1)) return;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) fn(grid[static_cast<size_t>(y) * cells + x]);
  };
  int ib = b;
  do {
    cellsOf(ib, [&](std::vector<int>& c) { c.push_back(ib); });
    ib = bp[ib].next;
  } while (ib != b);
  std::vector<int> stamp;
  std::vector<int> cand;
  int round = 0;
  int ia = a;
  do {
    ++round;
    cand.clear();
    cellsOf(ia, [&](std::vector<int>& c) {
      for (int n : c) {
        if (static_cast<size_t>(n) >= stamp.size()) stamp.resize(bp.size() + 1, 0);
        if (stamp[n] != round) {
          stamp[n] = round;
          cand.push_back(n);
        }
      }
    });
    std::sort(cand.begin(), cand.end());
    for (int n : cand) {
      const int added = intersectPair(a, b, ia, n);
      if (added >= 0) cellsOf(added, [&](std::vector<int>& c) { c.push_back(added); });
    }
    ia = bp[ia].next;
  } while (ia != a);
}

Loop Kernel::loopOf(int ring) const {
  Loop l;
  if (ring < 0) return l;
  int i = ring;
  do {
    l.push_back({bp[i].pt, bp[i].flag, i});
    i = bp[i].next;
  } while (i != ring);
  return l;
}

double Kernel::area2(const Loop& l) const {
  if (l.size() < 3) return 0;
  const KPoint& o = pts[l[0].pt];
  double s = 0;
  for (size_t i = 1; i + 1 < l.size(); ++i) {
    const KPoint &p = pts[l[i].pt], &q = pts[l[i + 1].pt];
    s += (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
  }
  return s;
}

void Kernel::reverse(Loop& l) {
  const size_t n = l.size();
  Loop r;
  r.reserve(n);
  for (size_t k = 0; k < n; ++k) {
    const size_t i = n - 1 - k;
    r.push_back({l[(i + 1) % n].pt, l[i].flag, l[i].origin});
  }
  l.swap(r);
}

}  // namespace pk
