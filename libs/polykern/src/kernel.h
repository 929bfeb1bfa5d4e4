// Block kernel: shared point table, blocks with rings of block points, ring
// intersection and the two-loop clipper.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "libs/polykern/include/polykern.h"

namespace pk {

struct KPoint {
  double x = 0, y = 0;
};

// A node of a block's ring (circular, doubly linked through pool indexes).
struct BlockPt {
  int pt = 0;          // point number
  double lo = 0, hi = 0;
  bool seen = false;   // appeared on a plane
  int same = -1;       // circular chain of block points on the same point
  int flag = 0;        // flag of the edge from this point to the next
  int next = -1, prev = -1;
};

struct Block {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double first = 0, second = 0;  // depth pair
  int ring = -1;                 // first block point
};

// A node of a loop handed to and from the clipper: the edge from this point
// to the next one, its flag and the block point it came from (-1 for none).
struct LNode {
  int pt;
  int flag;
  int origin;
};
using Loop = std::vector<LNode>;

struct ClipResult {
  int code = 0;
  std::vector<Loop> outers;
  std::vector<Loop> holes;
};

class Kernel {
 public:
  double tol = 0.012;

  std::vector<KPoint> pts{KPoint{}};  // numbered from 1
  std::vector<BlockPt> bp;            // block point pool
  std::vector<Block> blocks;          // block list: the first is the solid

  void clear();

  // Number of the point (x, y), after the tolerance merge.
  int pointIndex(double x, double y);
  double matchTol() const { return tol >= 1e-12 && tol <= 1.0 ? tol : 0.012; }

  // Builds a ring from count points (x, y at a stride of 3 floats); drops
  // repeated points. Returns the ring's first block point, or -1 when fewer
  // than three distinct points remain (nothing is kept then).
  int makeRing(const float* xyz, const uint8_t* flags, int count, Block* box);
  int makeRingFromLoop(const Loop& loop, Block* box, bool keepOrigins);
  int newBlockPt(int pt, int flag);
  void freeRing(int ring);  // block points stay in the pool until clear()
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
  // each other's crossing points (ring intersection).
  ClipResult clip(Loop& l1, Loop& l2, int op);

  void joinSame(int a, int b);

 private:
  struct Cell {
    int64_t x, y;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
  };
  struct CellHash {
    size_t operator()(const Cell& c) const {
      return std::hash<int64_t>()(c.x * 73856093LL ^ c.y * 19349663LL);
    }
  };
  std::unordered_map<Cell, std::vector<int>, CellHash> grid_;
  double gridStep_ = 0;
  Cell cellOf(double x, double y) const;
  void insertAfter(int node, int pt);
  int intersectPair(int a, int b, int ia, int ib);
  bool ringHas(int ring, int pt) const;
  std::vector<int> ringStamp_;  // per point: the ring last seen holding it
};

// Edge flag priority: 1 over 2, 2 over 3, 3 over 0.
int combineFlags(int a, int b);

}  // namespace pk
