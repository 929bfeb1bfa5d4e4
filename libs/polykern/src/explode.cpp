// Polygon boolean exports and solid splitting into faces.
//
// One job state per process: the kernel of the splitting job (its points and
// blocks), the face settings, the extra depths and the result lists of the
// last boolean operation with the buffers handed out from them.
//
// A boolean operation works in a kernel of its own: its two polygons never
// mix with the blocks of a splitting job, and a refused polygon leaves
// nothing behind that could reach the next operation.

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <new>
#include <numbers>
#include <vector>

#include "libs/polykern/src/kernel.h"
#include "libs/polykern/src/polygon.h"

namespace {

using pk::Block;
using pk::ClipResult;
using pk::Kernel;
using pk::Loop;

struct Job {
  Kernel k;
  Kernel booleans;  // the kernel of each boolean operation, emptied before each
  PkFaceProc faceProc = nullptr;
  void* user = nullptr;
  int settings = 0;
  int corners = 36;
  bool extra1Set = false, extra2Set = false;
  double extra1 = 0, extra2 = 0;
  std::deque<std::vector<float>> loops, holes;
  std::vector<float> handed;
};

Job& job() {
  static Job j;
  return j;
}

// Orients both loops for the operation and runs the clipper on copies
// (loops handed over as temporaries are taken as they are).
ClipResult combine(Kernel& k, Loop l1, Loop l2, int op) {
  if (op == 0 || op == 1 || op == 3) k.makePositive(l1); else k.makeNegative(l1);
  if (op == 0 || op == 1 || op == 4) k.makePositive(l2); else k.makeNegative(l2);
  return k.clip(l1, l2, op);
}

bool validPoints(const float* p, int n) {
  for (int i = 0; i < 3 * n; ++i)
    if (!std::isfinite(p[i])) return false;
  return true;
}

// ---- Plane faces ---------------------------------------------------------

struct Face {
  Loop outer;
  std::vector<Loop> holes;
};

struct Plane {
  double h = 0;
  std::vector<Face> faces;
};

// True when loop `in` lies inside loop `out`.
bool liesInside(Kernel& k, const Loop& in, const Loop& out) {
  return combine(k, out, in, 1).code == 3;
}

void addFace(Kernel& k, Loop n, Plane& plane) {
  k.makePositive(n);
  std::vector<Loop> collected;
  for (size_t f = 0; f < plane.faces.size();) {
    Face& F = plane.faces[f];
    bool inHole = false;
    for (size_t h = 0; h < F.holes.size();) {
      ClipResult r = combine(k, F.holes[h], n, 4);
      if (r.code == 1) {
        F.holes.erase(F.holes.begin() + h);
        F.holes.insert(F.holes.begin() + h, r.outers.begin(), r.outers.end());
        h += r.outers.size();
      } else if (r.code == 2) {
        F.holes.erase(F.holes.begin() + h);
      } else {
        if (r.code == 3) inHole = true;  // n lies in this hole: an island
        ++h;
      }
    }
    if (inHole) {
      ++f;
      continue;
    }
    ClipResult u = combine(k, F.outer, n, 0);
    if (u.code == 1 && !u.outers.empty()) {
      n = u.outers.front();
      for (auto& h : u.holes) collected.push_back(std::move(h));
      for (auto& h : F.holes) collected.push_back(std::move(h));
      plane.faces.erase(plane.faces.begin() + f);
    } else if (u.code == 2) {
      plane.faces.erase(plane.faces.begin() + f);
    } else if (u.code == 3) {
      return;  // n lies inside this face
    } else {
      ++f;
    }
  }
  plane.faces.push_back({std::move(n), std::move(collected)});
}

void distributeHoles(Kernel& k, std::vector<Loop>& holes, std::vector<Face>& faces) {
  for (Loop& h : holes)
    for (Face& f : faces)
      if (liesInside(k, h, f.outer)) {
        f.holes.push_back(std::move(h));
        break;
      }
}

void subHole(Kernel& k, Loop n, Plane& plane) {
  k.makeNegative(n);
  bool usedAsHole = false;
  std::vector<Face> added;
  for (size_t f = 0; f < plane.faces.size();) {
    Face& F = plane.faces[f];
    ClipResult r = combine(k, F.outer, n, 3);
    if (r.code == 2) {
      plane.faces.erase(plane.faces.begin() + f);
      continue;
    }
    if (r.code == 0) {
      ++f;
      continue;
    }
    bool untouched = false, grew = false;
    for (size_t h = 0; h < F.holes.size();) {
      ClipResult u = combine(k, F.holes[h], n, 2);
      if (u.code == 1 && !u.outers.empty()) {
        n = u.outers.front();
        grew = true;
        F.holes.erase(F.holes.begin() + h);
        std::vector<Face> islands;
        for (auto& isl : u.holes) islands.push_back({std::move(isl), {}});
        distributeHoles(k, F.holes, islands);
        F.holes.erase(std::remove_if(F.holes.begin(), F.holes.end(), [](const Loop& l) { return l.empty(); }),
                      F.holes.end());
        for (auto& isl : islands) added.push_back(std::move(isl));
        h = 0;
      } else if (u.code == 3) {
        untouched = true;  // n lies in this hole and does not touch the face
        break;
      } else if (u.code == 2) {
        F.holes.erase(F.holes.begin() + h);
      } else {
        ++h;
      }
    }
    if (untouched) {
      ++f;
      continue;
    }
    if (grew) r = combine(k, F.outer, n, 3);
    if (usedAsHole) {
      ++f;
      continue;
    }
    if (r.code == 3) {
      F.holes.push_back(n);
      usedAsHole = true;
      ++f;
    } else if (r.code == 1) {
      std::vector<Face> parts;
      for (auto& o : r.outers) parts.push_back({std::move(o), {}});
      distributeHoles(k, F.holes, parts);
      distributeHoles(k, r.holes, parts);
      plane.faces.erase(plane.faces.begin() + f);
      for (auto& p : parts) added.push_back(std::move(p));
    } else if (r.code == 2) {
      plane.faces.erase(plane.faces.begin() + f);
    } else {
      ++f;
    }
  }
  for (auto& a : added) plane.faces.push_back(std::move(a));
}

void recordDepth(Kernel& k, const Loop& l, double h) {
  for (const auto& n : l) {
    if (n.origin < 0) continue;
    if (k.depths.size() <= static_cast<size_t>(n.origin)) k.depths.resize(k.blockPoints.size());
    pk::DepthRange& b = k.depths[static_cast<size_t>(n.origin)];
    if (!b.seen) {
      b.seen = true;
      b.lo = b.hi = h;
    } else {
      b.lo = std::min(b.lo, h);
      b.hi = std::max(b.hi, h);
    }
  }
}

void emitPolygon(Job& j, const std::vector<std::vector<float>>& loops,
                 const std::vector<std::vector<uint8_t>>& flags) {
  if (!j.faceProc || loops.empty()) return;
  size_t total = 0;
  for (const auto& l : loops) total += l.size() / 3;
  if (total > 32000 || loops.size() > 8000) return;  // beyond the object's 16-bit capacities
  PkPolygon* poly = nullptr;
  if (InitPolygon(&poly, static_cast<int16_t>(loops[0].size() / 3), loops[0].data(), flags[0].data(),
                  static_cast<int16_t>(loops.size() - 1), static_cast<int16_t>(total))) {
    bool ok = true;
    for (size_t i = 1; i < loops.size() && ok; ++i)
      ok = AddHoleToPolygon(poly, static_cast<int16_t>(loops[i].size() / 3), loops[i].data(), flags[i].data());
    if (ok) {
      RemoveHoles(poly);
      QxMisc_Triangulate(poly, static_cast<int16_t>(j.corners), j.faceProc, j.user);
    }
  }
  FreePolygon(poly);
}

void loopArrays(const Kernel& k, const Loop& l, double h, bool front, std::vector<float>* pts,
                std::vector<uint8_t>* flags) {
  const size_t n = l.size();
  for (size_t s = 0; s < n; ++s) {
    const size_t i = front ? s : (n - s) % n;
    const pk::LoopNode& node = l[i];
    const pk::Point& p = k.pts[node.pt];
    pts->insert(pts->end(), {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(h)});
    const int f = front ? node.flag : l[(i + n - 1) % n].flag;
    flags->push_back(f != 0 ? 1 : 0);
  }
}

void emitPlane(Job& j, const Plane& plane, bool front) {
  for (const Face& f : plane.faces) {
    std::vector<std::vector<float>> loops;
    std::vector<std::vector<uint8_t>> flags;
    for (size_t i = 0; i <= f.holes.size(); ++i) {
      const Loop& l = i == 0 ? f.outer : f.holes[i - 1];
      if (l.size() < 3) {
        if (i == 0) break;
        continue;
      }
      loops.emplace_back();
      flags.emplace_back();
      loopArrays(j.k, l, plane.h, front, &loops.back(), &flags.back());
    }
    if (!loops.empty() && f.outer.size() >= 3) emitPolygon(j, loops, flags);
  }
}

// ---- Regions and side faces ----------------------------------------------

Block copyBlock(Kernel& k, const Loop& loop, const Block& depths) {
  Block b;
  b.first = depths.first;
  b.second = depths.second;
  b.ring = k.makeRingFromLoop(loop, &b, false);
  return b;
}

// Clips block x against region r (operation 1); every piece carries x's depths.
std::vector<Block> clipOuter(Kernel& k, const Block& x, const Block& r) {
  std::vector<Block> out;
  if (x.ring < 0 || r.ring < 0) return out;
  if (x.maxX <= r.minX || x.minX >= r.maxX) return out;
  const Loop lx = k.loopOf(x.ring), lr = k.loopOf(r.ring);
  ClipResult res = combine(k, lx, lr, 1);
  auto keep = [&](const Loop& l) {
    Block b = copyBlock(k, l, x);
    if (b.ring >= 0) out.push_back(b);
  };
  switch (res.code) {
    case 1: for (const auto& l : res.outers) keep(l); break;
    case 2: keep(k.loopOf(x.ring)); break;  // read afresh: shared edges combined their flags
    case 3: keep(k.loopOf(r.ring)); break;
    default: break;
  }
  return out;
}

void quad(Job& j, const pk::Point& a, const pk::Point& b, double lo, double hi, bool inner,
          const uint8_t e[4]) {
  float pts[12];
  auto put = [&](int i, const pk::Point& p, double z) {
    pts[3 * i] = static_cast<float>(p.x);
    pts[3 * i + 1] = static_cast<float>(p.y);
    pts[3 * i + 2] = static_cast<float>(z);
  };
  if (inner) {
    put(0, a, lo), put(1, a, hi), put(2, b, hi), put(3, b, lo);
  } else {
    put(0, b, lo), put(1, b, hi), put(2, a, hi), put(3, a, lo);
  }
  emitPolygon(j, {std::vector<float>(pts, pts + 12)}, {std::vector<uint8_t>(e, e + 4)});
}

void pushBlockFaces(Job& j, const Block& e, bool inner) {
  Kernel& k = j.k;
  if (e.ring < 0) return;
  const double tol = k.tol;
  int a = e.ring;
  do {
    const pk::BlockPoint& A = k.blockPoints[a];
    const int bIdx = A.next;
    const pk::BlockPoint& B = k.blockPoints[bIdx];
    bool seen = false;
    double lo = 0, hi = 0;
    int c = a;
    do {
      if (static_cast<size_t>(c) < k.depths.size() && k.depths[static_cast<size_t>(c)].seen) {
        const pk::DepthRange& s = k.depths[static_cast<size_t>(c)];
        lo = seen ? std::min(lo, s.lo) : s.lo;
        hi = seen ? std::max(hi, s.hi) : s.hi;
        seen = true;
      }
      c = k.blockPoints[c].same;
    } while (c != a);
    if (A.flag == 1 && seen && lo < hi) {
      const double s =
          j.extra1Set && j.extra1 > lo + tol && j.extra1 < hi - tol ? j.extra1 : hi;
      const int into = k.blockPoints[A.prev].flag, outOf = B.flag;
      const int nb = inner ? outOf : into;
      uint8_t f[4] = {0, 0, 0, 0};
      f[2] = (nb == 1 || (nb == 2 && j.settings == 3)) ? 1 : 0;
      if ((j.settings & 3) == 3) {
        f[1] = f[3] = 1;
        f[0] = (inner ? into : outOf) == 1 ? 1 : 0;
      }
      const pk::Point pa = k.pts[A.pt], pb = k.pts[B.pt];
      if (s < hi) {
        uint8_t g[4] = {f[0], 0, f[2], f[3]};
        quad(j, pa, pb, lo, s, inner, g);
        double from = s;
        if (j.extra2Set && j.extra2 < hi - tol && j.extra2 > s + tol) {
          uint8_t m[4] = {f[0], 0, f[2], 0};
          quad(j, pa, pb, s, j.extra2, inner, m);
          from = j.extra2;
        }
        uint8_t t[4] = {f[0], f[1], f[2], 0};
        quad(j, pa, pb, from, hi, inner, t);
      } else {
        quad(j, pa, pb, lo, hi, inner, f);
      }
    }
    a = bIdx;
  } while (a != e.ring);
}

void recordPlane(Kernel& k, const Plane& p) {
  for (const Face& f : p.faces) {
    recordDepth(k, f.outer, p.h);
    for (const auto& h : f.holes) recordDepth(k, h, p.h);
  }
}

// One back (front = false) or front plane from the cursor on.
Plane nextPlane(Kernel& k, const std::vector<Block>& list, size_t* cursor, bool front) {
  Plane plane;
  const size_t c0 = *cursor;
  auto d = [front](const Block& b) { return front ? b.first : b.second; };     // adding depth
  auto o = [front](const Block& b) { return front ? b.second : b.first; };     // other depth
  auto reaches = [front](double v, double h) { return front ? v >= h : v <= h; };
  plane.h = d(list[c0]);
  while (*cursor < list.size() && reaches(d(list[*cursor]), plane.h)) {
    addFace(k, k.loopOf(list[*cursor].ring), plane);
    ++*cursor;
  }
  const Block& e = list[c0];
  if (e.first > e.second && c0 != 0)
    for (size_t i = 0; i < c0; ++i)
      if (front ? o(list[i]) <= plane.h : o(list[i]) >= plane.h) subHole(k, k.loopOf(list[i].ring), plane);
  for (size_t i = *cursor; i < list.size(); ++i)
    if (front ? o(list[i]) >= plane.h : o(list[i]) <= plane.h) subHole(k, k.loopOf(list[i].ring), plane);
  recordPlane(k, plane);
  return plane;
}

void calcPlanes(Job& j, const Block& r) {
  Kernel& k = j.k;
  std::vector<Block> back{r}, front{r};
  for (size_t i = 1; i < k.blocks.size(); ++i) {
    for (const Block& piece : clipOuter(k, k.blocks[i], r)) {
      auto bpos = std::find_if(back.begin() + 1, back.end(), [&](const Block& b) { return b.second > piece.second; });
      back.insert(bpos, piece);
      auto fpos = std::find_if(front.begin() + 1, front.end(), [&](const Block& b) { return b.first < piece.first; });
      front.insert(fpos, piece);
    }
  }
  size_t cur = 0;
  while (cur < back.size()) {
    Plane p = nextPlane(k, back, &cur, false);
    emitPlane(j, p, false);
    if (cur >= back.size() || back[cur].second >= r.first) break;
  }
  cur = 0;
  while (cur < front.size()) {
    Plane p = nextPlane(k, front, &cur, true);
    emitPlane(j, p, true);
    if (cur >= front.size() || front[cur].first <= r.second) break;
  }
  for (size_t i = 0; i < back.size(); ++i) {
    const Block& e = back[i];
    const bool inner = i > 0 && e.second > r.second && e.first < r.first;
    pushBlockFaces(j, e, inner);
  }
}

uint8_t addBlock(const float* points, const uint8_t* flags, int16_t count, double first,
                 double second) {
  if (!points || !flags || count < 3 || !validPoints(points, count)) return 0;
  try {
    return job().k.addBlock(points, flags, count, first, second) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

uint8_t handOut(std::deque<std::vector<float>>& list, float** points, int16_t* count) {
  Job& j = job();
  j.handed.clear();
  if (!points || !count) return 0;
  *points = nullptr;
  *count = 0;
  if (list.empty()) return 0;
  j.handed.swap(list.front());
  list.pop_front();
  *points = j.handed.data();
  *count = static_cast<int16_t>(j.handed.size() / 3);
  return 1;
}

std::vector<float> loopFloats(const Kernel& k, const Loop& l) {
  std::vector<float> v;
  v.reserve(3 * l.size());
  for (const auto& n : l)
    v.insert(v.end(), {static_cast<float>(k.pts[n.pt].x), static_cast<float>(k.pts[n.pt].y), 0.0f});
  return v;
}

// The most corners a 16-bit count hands out.
constexpr size_t kMaxHanded = 32767;

// Cuts a loop of the operation's kernel that has more corners than a
// 16-bit count holds into parts: a line through its middle corner (the
// median in x and in y), of the directions that leave a quarter of the
// corners at least on either side the one that crosses the loop least
// often, and the loop's common part with the half-plane on one side of it
// and the rest; parts still too long are cut again. The parts cover the
// loop's region exactly, edge to edge, on the kernel's own points. `same`
// takes the parts that turn the loop's way, `turned` the others (a hole a
// cut left, if any). False when a cut leaves a part as long as the loop.
bool cutLoop(Kernel& k, Loop l, int depth, std::vector<Loop>& same, std::vector<Loop>& turned) {
  const size_t n = l.size();
  if (depth > 32) return false;
  const bool counter = k.area2(l) > 0;
  if (!counter) Kernel::reverse(l);
  Block box;
  const int ring = k.makeRingFromLoop(l, &box, false);
  std::vector<double> c(n);
  double mid[2];
  for (int axis = 0; axis < 2; ++axis) {
    for (size_t i = 0; i < n; ++i) c[i] = axis == 0 ? k.pts[l[i].pt].x : k.pts[l[i].pt].y;
    std::nth_element(c.begin(), c.begin() + std::ptrdiff_t(n / 2), c.end());
    mid[axis] = c[n / 2];
  }
  constexpr int kDirections = 16;
  double best = -1, bestCrossings = 0;
  for (int d = 0; d < kDirections; ++d) {
    const double a = std::numbers::pi * d / kDirections, nx = -std::sin(a), ny = std::cos(a);
    size_t below = 0, crossings = 0;
    bool wasBelow = false;
    for (size_t i = 0; i <= n; ++i) {
      const pk::Point& p = k.pts[l[i % n].pt];
      const bool isBelow = (p.x - mid[0]) * nx + (p.y - mid[1]) * ny < 0;
      if (i > 0 && isBelow != wasBelow) ++crossings;
      if (i < n && isBelow) ++below;
      wasBelow = isBelow;
    }
    if (below < n / 4 || n - below < n / 4) continue;
    if (best < 0 || double(crossings) < bestCrossings) best = a, bestCrossings = double(crossings);
  }
  if (best < 0) return false;
  // The half-plane on the lower side of the line, as far as the loop goes.
  const double reach = 2 * (1 + std::hypot(box.maxX - box.minX, box.maxY - box.minY));
  const double dx = std::cos(best) * reach, dy = std::sin(best) * reach;
  const double xs[4] = {mid[0] - dx, mid[0] - dx + dy, mid[0] + dx + dy, mid[0] + dx};
  const double ys[4] = {mid[1] - dy, mid[1] - dy - dx, mid[1] + dy - dx, mid[1] + dy};
  int rect = -1;
  for (int i = 0; i < 4; ++i) {
    const int node = k.newBlockPt(k.pointIndex(xs[i], ys[i]), 1);
    if (rect < 0) {
      rect = k.blockPoints[node].next = k.blockPoints[node].prev = node;
    } else {
      const int last = k.blockPoints[rect].prev;
      k.blockPoints[node].prev = last;
      k.blockPoints[node].next = rect;
      k.blockPoints[last].next = node;
      k.blockPoints[rect].prev = node;
    }
  }
  k.intersectRings(rect, ring);
  const Loop a = k.loopOf(ring), b = k.loopOf(rect);
  for (int op : {1, 3}) {  // the lower side, then the rest
    ClipResult r = combine(k, a, b, op);
    if (r.code != 1) return false;
    for (int kind = 0; kind < 2; ++kind)
      for (Loop& piece : kind == 0 ? r.outers : r.holes) {
        if (!counter) Kernel::reverse(piece);
        std::vector<Loop>& list = kind == 0 ? same : turned;
        if (piece.size() <= kMaxHanded) list.push_back(std::move(piece));
        else if (piece.size() >= n || !cutLoop(k, std::move(piece), depth + 1, list, kind == 0 ? turned : same))
          return false;
      }
  }
  return true;
}

// Hands a result loop to `own` (the list of its kind), cut into parts when
// it has more corners than a 16-bit count holds; a part that turns the
// other way goes to `other`. False when the loop cannot be cut.
bool listLoop(Kernel& k, const Loop& l, std::deque<std::vector<float>>& own, std::deque<std::vector<float>>& other) {
  if (l.size() <= kMaxHanded) {
    own.push_back(loopFloats(k, l));
    return true;
  }
  std::vector<Loop> same, turned;
  if (!cutLoop(k, l, 0, same, turned)) return false;
  for (const Loop& part : same) own.push_back(loopFloats(k, part));
  for (const Loop& part : turned) other.push_back(loopFloats(k, part));
  return true;
}

}  // namespace

extern "C" uint8_t QxExplodeInit(PkFaceProc faceProc, void* user, float tolerance, int16_t faceSettings) {
  Job& j = job();
  j.faceProc = faceProc;
  j.user = user;
  j.k.tol = tolerance;
  j.settings = faceSettings;
  j.corners = (faceSettings & 1) ? 6 : 36;
  j.extra1Set = j.extra2Set = false;
  return 1;
}

extern "C" uint8_t QxExplodeExit(void) {
  Job& j = job();
  j.k.clear();
  j.loops.clear();
  j.holes.clear();
  std::vector<float>().swap(j.handed);
  return 1;
}

extern "C" uint8_t QxExplode_addSolidBlock(const float* points, const uint8_t* flags, int16_t count,
                                           float d4, float d5) {
  return addBlock(points, flags, count, d5, d4);
}

extern "C" uint8_t QxExplode_addHoleBlock(const float* points, const uint8_t* flags, int16_t count,
                                          float d4, float d5) {
  return addBlock(points, flags, count, d4, d5);
}

extern "C" void QxExplode_setExtraDepth(float depth) {
  Job& j = job();
  const double tol = j.k.tol;
  if (!std::isfinite(depth)) return;
  if (!j.extra1Set) {
    j.extra1 = depth;
    j.extra1Set = true;
  } else if (depth < j.extra1 - tol) {
    j.extra2 = j.extra1;
    j.extra2Set = true;
    j.extra1 = depth;
  } else if (!j.extra2Set || depth > j.extra2 + tol) {
    j.extra2 = depth;
    j.extra2Set = true;
  }
}

extern "C" uint8_t QxExplode_calcPartial(float x1, uint8_t useX1, int16_t flagX1, float x2, uint8_t useX2,
                                         int16_t flagX2) {
  Job& j = job();
  Kernel& k = j.k;
  if (k.blocks.empty()) return 1;
  if ((useX1 && !std::isfinite(x1)) || (useX2 && !std::isfinite(x2))) return 0;
  try {
    const Block s = k.blocks[0];
    const double left = useX1 ? x1 : s.minX, right = useX2 ? x2 : s.maxX;
    if (!(right - left > k.matchTol()) || !(s.maxY - s.minY > k.matchTol())) return 1;
    const double xs[4] = {left, right, right, left}, ys[4] = {s.minY, s.minY, s.maxY, s.maxY};
    const int fl[4] = {0, flagX2, 0, flagX1};
    Block rect;
    int first = -1, last = -1;
    for (int i = 0; i < 4; ++i) {
      const int n = k.newBlockPt(k.pointIndex(xs[i], ys[i]), fl[i]);
      if (first < 0) {
        first = n;
      } else {
        k.blockPoints[n].prev = last;
        k.blockPoints[n].next = first;
        k.blockPoints[last].next = n;
        k.blockPoints[first].prev = n;
      }
      last = n;
    }
    rect.ring = first;
    for (const Block& b : k.blocks) k.intersectRings(rect.ring, b.ring);
    k.ringBox(rect.ring, &rect);
    for (const Block& region : clipOuter(k, k.blocks[0], rect)) calcPlanes(j, region);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

extern "C" uint8_t QxExplode_polyOp(const float* points1, int16_t count1, const float* points2, int16_t count2,
                                    int16_t* operation, float tolerance) {
  Job& j = job();
  j.loops.clear();  // results of an earlier operation are released
  j.holes.clear();
  if (!points1 || !points2 || !operation || count1 < 3 || count2 < 3) return 0;
  if (!validPoints(points1, count1) || !validPoints(points2, count2)) return 0;
  try {
    // A kernel of its own, emptied: its tables keep their room from one
    // operation to the next.
    Kernel& k = j.booleans;
    k.clear();
    k.tol = tolerance;
    std::vector<uint8_t> f1(count1, 1), f2(count2, 1);
    if (!k.addBlock(points1, f1.data(), count1, 0, 1)) return 0;
    if (!k.addBlock(points2, f2.data(), count2, 0, 1)) return 0;
    const int op = *operation;
    if (op < 0 || op > 4) {
      *operation = 0;
      return 1;
    }
    ClipResult r = combine(k, k.loopOf(k.blocks[0].ring), k.loopOf(k.blocks[1].ring), op);
    if (r.code == 1) {
      bool listed = true;
      for (const auto& l : r.outers) listed = listed && listLoop(k, l, j.loops, j.holes);
      for (const auto& l : r.holes) listed = listed && listLoop(k, l, j.holes, j.loops);
      if (!listed) {  // a loop too long for a 16-bit count that could not be cut
        j.loops.clear();
        j.holes.clear();
        return 0;
      }
    }
    *operation = static_cast<int16_t>(r.code);
  } catch (const std::bad_alloc&) {
    j.loops.clear();
    j.holes.clear();
    return 0;
  }
  return 1;
}

extern "C" uint8_t QxExplode_polyGetLoop(float** points, int16_t* count) {
  return handOut(job().loops, points, count);
}

extern "C" uint8_t QxExplode_polyGetHole(float** points, int16_t* count) {
  return handOut(job().holes, points, count);
}
