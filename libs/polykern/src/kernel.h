// Block kernel: shared point table, blocks with rings of block points, ring
// intersection, the two-loop clipper and the overlay that traces its result
// loops.
//
// Names in polykern: the exported entries and the types of polykern.h keep
// the names the drawing program binds (InitPolygon, QxExplode_polyOp,
// PkPolygon, ...). Everything else lives in namespace pk: types in
// PascalCase of whole words, functions and variables in camelCase, private
// members with a trailing underscore, constants as kName.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "libs/polykern/include/polykern.h"
#include "libs/polykern/src/planar.h"
#include "libs/polykern/src/segmentgrid.h"

namespace pk {

struct OverlayScratch;

// A node of a block's ring (circular, doubly linked through pool indexes).
struct BlockPoint {
  int pt = 0;          // point number
  int same = -1;       // circular chain of block points on the same point
  int flag = 0;        // flag of the edge from this point to the next
  int next = -1, prev = -1;
  bool inserted = false;  // put on an edge of the ring by a ring intersection
};

// The depths of the planes a block point appeared on.
struct DepthRange {
  double lo = 0, hi = 0;
  bool seen = false;  // appeared on a plane
};

struct Block {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double first = 0, second = 0;  // depth pair
  int ring = -1;                 // first block point
};

// A node of a loop handed to and from the clipper: the edge from this point
// to the next one, its flag and the block point whose ring edge it lies on
// (-1 for none). An inserted point lies on a straight edge of the loop
// between the points around it.
struct LoopNode {
  int pt;
  int flag;
  int origin;
  bool inserted = false;
};
using Loop = std::vector<LoopNode>;

struct ClipResult {
  int code = 0;
  std::vector<Loop> outers;
  std::vector<Loop> holes;
};

class Kernel {
 public:
  double tol = 0.012;

  std::vector<Point> pts{Point{}};      // numbered from 1
  std::vector<BlockPoint> blockPoints;  // pool of the nodes of every ring
  std::vector<DepthRange> depths;       // by block point, as far as any was recorded
  std::vector<Block> blocks;            // block list: the first is the solid

  void clear();

  // Number of the point (x, y), after the tolerance merge.
  int pointIndex(double x, double y);
  // The same with a merge distance of its own, at most the tolerance.
  int pointWithin(double x, double y, double t);
  // Appends a point without the merge (a point of its own near others).
  int newPoint(double x, double y);
  // Files the points in cells of the current tolerance, unless they are.
  void indexPoints();
  // True when pointWithin(x, y, t) is point n for any (x, y) within t of it
  // (in both coordinates): no earlier point lies within 2 t of n.
  bool alone(int n, double t) const { return n < looseFrom_ && 2 * t < looseTol_; }
  double matchTol() const { return tol >= 1e-12 && tol <= 1.0 ? tol : 0.012; }
  // Asks early for the cells that pointWithin(x, y, t) reads (t at most the
  // tolerance); a hint only, always inlined (see FlatHash::prefetch).
  [[gnu::always_inline]] void prefetchPoint(double x, double y, double t = 0) const {
    const Cell lo = cellOf(x - t, y - t), hi = cellOf(x + t, y + t);
    for (int64_t cx = lo.x; cx <= hi.x; ++cx)
      for (int64_t cy = lo.y; cy <= hi.y; ++cy) cellHead_.prefetch(cellKey(cx, cy));
  }

  // Builds a ring from count points (x, y at a stride of 3 floats); drops
  // repeated points. Returns the ring's first block point, or -1 when fewer
  // than three distinct points remain (nothing is kept then).
  int makeRing(const float* xyz, const uint8_t* flags, int count, Block* box);
  int makeRingFromLoop(const Loop& loop, Block* box, bool keepOrigins);
  int newBlockPt(int pt, int flag);
  int ringSize(int ring) const;

  // Adds a block; intersects its ring with every earlier block's ring.
  bool addBlock(const float* xyz, const uint8_t* flags, int count, double first, double second);

  // Inserts the mutual intersection points of two rings into both.
  void intersectRings(int a, int b);
  void ringBox(int ring, Block* box) const;

  Loop loopOf(int ring) const;  // origins are the ring's block points
  double area2(const Loop& l) const;  // twice the signed area
  void makePositive(Loop& l) const { if (area2(l) < 0) reverse(l); }
  void makeNegative(Loop& l) const { if (area2(l) > 0) reverse(l); }
  static void reverse(Loop& l);

  // Combines two loops by operation 0 to 4. The loops must already carry
  // each other's crossing points (ring intersection); their shared edges
  // take the flags combined.
  ClipResult clip(Loop& l1, Loop& l2, int op);

  void joinSame(int a, int b);

  // Result loops of operation op on the overlay of two loops, the result on
  // the left of each loop; a loop may pass a point twice.
  std::vector<Loop> overlayLoops(const Loop& l1, const Loop& l2, int op);

 private:
  // Points by cells of the match tolerance: the first point of each cell,
  // then a chain through the others (cells that share a table entry share
  // one chain; every point on it is tested by its distance).
  struct Cell {
    int64_t x, y;
  };
  FlatHash cellHead_;
  std::vector<int> cellNext_;
  double gridStep_ = 0, cellScale_ = 1;
  static uint64_t cellKey(int64_t x, int64_t y) {
    return (static_cast<uint64_t>(x) << 32) ^ static_cast<uint64_t>(y & 0xffffffff);
  }
  void fileInCell(int n);
  Cell cellOf(double x, double y) const {
    const double cx = std::floor(x * cellScale_), cy = std::floor(y * cellScale_);
    return {static_cast<int64_t>(std::clamp(cx, -2.0e9, 2.0e9)), static_cast<int64_t>(std::clamp(cy, -2.0e9, 2.0e9))};
  }
  // A point of its own, filed in its cell; `merged`: the distance within
  // which no earlier point lies (0 when unknown).
  int appendPoint(double x, double y, double merged);
  // Room for n points in the point table and its cells.
  void reservePoints(size_t n);
  // The points numbered below looseFrom_ were each appended apart from every
  // earlier one by at least looseTol_ (in one coordinate at least).
  int looseFrom_ = std::numeric_limits<int>::max();
  double looseTol_ = std::numeric_limits<double>::infinity();
  // Membership tables of the two rings being intersected: a point is on the
  // ring when its entry equals the current round.
  std::vector<int> inA_, inB_;
  int memberRound_ = 0;
  void markRing(int ring, std::vector<int>& table);
  bool holds(const std::vector<int>& table, int pt) const;
  void hold(std::vector<int>& table, int pt);
  // A point to insert into a ring after `node`, at `at` along its edge.
  struct Cut {
    double at;
    int node;
    int pt;
  };
  double along(int node, int pt) const;
  // The ends of the edges from nodes ia and ib, as points and point numbers.
  struct PairEnds {
    Point A0, A1, B0, B1;
    int pa0, pa1, pb0, pb1;
    bool apart(double t) const;
  };
  PairEnds pairEnds(int ia, int ib) const;
  void intersectPair(int ia, int ib, std::vector<Cut>& cutsA, std::vector<Cut>& cutsB);
  // How the edges from ia and ib meet, from their ends alone: 0 apart, 1
  // an end near the other edge (intersectPair decides), 2 crossing at x.
  // la and lb: the lengths of the edges.
  int judgePair(int ia, int ib, double la, double lb, Point* x) const;
  void crossPair(int ia, int ib, const Point& x, std::vector<Cut>& cutsA, std::vector<Cut>& cutsB);
  // Edges ka and k of the two rings meet: they cross at x (k), or an end
  // lies near the other edge (~k).
  struct PairMeeting {
    Point x;
    int ka, k;
  };
  std::vector<PairMeeting> pairMeetings_;
  std::vector<double> lengthsB_;
  std::vector<uint64_t> candBits_;  // edges of ring b met by an edge of ring a, 0 between edges
  void insertCuts(std::vector<Cut>& cuts);
  std::vector<Cut> cutsByNode_, cutsA_, cutsB_;
  std::vector<int> nodesA_, nodesB_;
  std::vector<int> cutFirst_, cutBuckets_;
  // Working tables of intersectRings and overlayLoops, kept for their room.
  RunIndex runIndex_;
  SegmentGrid segmentGrid_;
  std::shared_ptr<OverlayScratch> overlayScratch_;
  // The overlay's phase that asks the point table and the indexes: the
  // meetings of the edges listed in w, as cuts.
  void overlayMeetings(OverlayScratch& w);
  std::vector<int> ringStamp_;  // per point: the ring last seen holding it
  std::vector<int> clipNodeAt_, clipPlaceAt_;  // the clipper's tables by point, -1 between calls
  std::vector<uint8_t> clipShared_;            // the clipper's nodes that both loops pass
  // The clipper's phases (clip.cpp).
  void clipMeetings(Loop& l1, Loop& l2, bool* seen);
  int codeFromContainment(Loop& l1, Loop& l2, int op);
  std::vector<Loop> tracedPieces(const Loop& l1, const Loop& l2, int op);
  void sortPieces(std::vector<Loop>& pieces, int op, ClipResult& res) const;
};

// Tolerance tests on points and segments, per coordinate.
struct ToleranceTests {
  double t;  // per-coordinate match tolerance
  bool match(const Point& a, const Point& b) const {
    return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t;
  }
  // Position of x on segment p->q: 1/2 near an end, 0 strictly between,
  // -1 before the start, -2 beyond the end.
  int place(const Point& x, const Point& p, const Point& q) const {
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
  bool nearLine(const Point& p, const Point& a, const Point& b, bool* inside) const {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // A point within the tolerance of the line has a cross product of at
    // most t (|dx| + |dy|); one well beyond that is far without a foot.
    if (std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) > 2 * t * (std::fabs(dx) + std::fabs(dy))) return false;
    Point foot = a;
    if (l2 >= 1e-6) {
      const double s = ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
      foot = {a.x + dx * s, a.y + dy * s};
    }
    if (!match(p, foot)) return false;
    *inside = l2 >= 1e-6 && place(foot, a, b) == 0;
    return true;
  }
  bool cross(const Point& p, const Point& q, const Point& r, const Point& s, Point* x) const {
    return cross(p, q, r, s, std::hypot(q.x - p.x, q.y - p.y), std::hypot(s.x - r.x, s.y - r.y), x);
  }
  // The same with the lengths of both segments given.
  bool cross(const Point& p, const Point& q, const Point& r, const Point& s, double l1, double l2, Point* x) const {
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

// Edge flag priority: 1 over 2, 2 over 3, 3 over 0.
int combineFlags(int a, int b);

}  // namespace pk
