// Polygon objects with holes and hole removal.
//
// A polygon object keeps its points in 3D and projected to the plane that
// drops the normal's dominant axis. RemoveHoles joins each hole into the outer
// loop by two bridge edges between the closest allowed outer edge and hole
// edge, the globally closest pair first, until one loop remains.
//
// Edge distances are computed when a pass needs them instead of being kept as
// a full matrix over the edge capacity: a pass visits every outer-by-hole pair
// once either way, and the matrix would need the square of the capacity in
// memory (400 MB at 10,000 edges).

#include "libs/polykern/src/polygon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace {

using pk::Point;
using pk::PolygonEdge;

void planeNormal(const float* pts, int count, double n[3]) {
  n[0] = n[1] = n[2] = 0;
  for (int k = 1; k + 1 < count; ++k) {
    double ux = pts[3 * k] - pts[0], uy = pts[3 * k + 1] - pts[1], uz = pts[3 * k + 2] - pts[2];
    double vx = pts[3 * k + 3] - pts[0], vy = pts[3 * k + 4] - pts[1], vz = pts[3 * k + 5] - pts[2];
    n[0] += uy * vz - uz * vy;
    n[1] += uz * vx - ux * vz;
    n[2] += ux * vy - uy * vx;
  }
}

Point project(const PkPolygon& p, const float* q) {
  switch (p.axis) {
    case 1: return {q[1], q[2]};
    case 2: return {q[0], q[2]};
    default: return {q[0], q[1]};
  }
}

void setPlane(PkPolygon& p, const float* pts, int count) {
  double n[3];
  planeNormal(pts, count, n);
  double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (len >= 1e-5) {
    n[0] /= len;
    n[1] /= len;
    n[2] /= len;
  }
  double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
  if (ax <= ay)
    p.axis = az <= ay ? 2 : 0;
  else
    p.axis = ax <= az ? 0 : 1;
  switch (p.axis) {
    case 1: p.sign = n[0] >= 0 ? 1 : -1; break;
    case 2: p.sign = n[1] > 0 ? -1 : 1; break;
    default: p.sign = n[2] >= 0 ? 1 : -1; break;
  }
  for (int i = 0; i < 3; ++i) p.normal[i] = static_cast<float>(n[i]);
  p.offset = count > 0 ? static_cast<float>(-(n[0] * pts[0] + n[1] * pts[1] + n[2] * pts[2])) : 0.0f;
}

void appendPoint(PkPolygon& p, const float* q) {
  p.p3.insert(p.p3.end(), q, q + 3);
  p.p2.push_back(project(p, q));
  ++p.pointCount;
}

// Squared distance from point q to segment a-b, and the parameter of the foot.
double pointSegment(const Point& q, const Point& a, const Point& b, double* tOut) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double t = (q.x - a.x) * dx + (q.y - a.y) * dy;
  double len2 = dx * dx + dy * dy;
  double cx, cy, param;
  if (t <= 0) {
    cx = a.x, cy = a.y, param = 0;
  } else if (t < len2) {
    param = t / len2;
    cx = a.x + dx * param, cy = a.y + dy * param;
  } else {
    cx = b.x, cy = b.y, param = 1;
  }
  if (tOut) *tOut = param;
  double ex = q.x - cx, ey = q.y - cy;
  return ex * ex + ey * ey;
}

// Closest approach between outer edge i and hole edge j.
// kind 2: start of j to segment i; 3: end of j to segment i;
// kind 0: start of i to segment j; 1: end of i to segment j.
struct Approach {
  float dist = 0;
  int kind = 0;
  double t = 0;  // foot parameter on the other segment
};

Approach approach(const PkPolygon& p, const PolygonEdge& i, const PolygonEdge& j) {
  const Point &is = p.p2[i.start], &ie = p.p2[i.end], &js = p.p2[j.start], &je = p.p2[j.end];
  Approach best;
  double t;
  best.dist = static_cast<float>(pointSegment(js, is, ie, &t));
  best.kind = 2;
  best.t = t;
  auto consider = [&](int kind, const Point& q, const Point& a, const Point& b) {
    double tt;
    float d = static_cast<float>(pointSegment(q, a, b, &tt));
    if (d < best.dist) best = {d, kind, tt};
  };
  consider(3, je, is, ie);
  consider(0, is, js, je);
  consider(1, ie, js, je);
  return best;
}

bool bridgeAllowed(const PkPolygon& p, const PolygonEdge& a, const PolygonEdge& b) {
  const Point &as = p.p2[a.start], &ae = p.p2[a.end];
  double dx = ae.x - as.x, dy = ae.y - as.y;
  double c = pk::cross(dx, dy, p.p2[b.start].x - as.x, p.p2[b.start].y - as.y);
  if (std::fabs(c) < 0.1) c = pk::cross(dx, dy, p.p2[b.end].x - as.x, p.p2[b.end].y - as.y);
  return p.sign * c > 0;
}

int orient(const Point& a, const Point& b, const Point& c) {
  double v = pk::cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
  return (v > 0) - (v < 0);
}

bool sameSpot(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

// True when segment u-v properly crosses edge e (touching at shared ends is
// not a crossing).
bool crosses(const PkPolygon& p, const Point& u, const Point& v, const PolygonEdge& e) {
  const Point &a = p.p2[e.start], &b = p.p2[e.end];
  if (sameSpot(a, u) || sameSpot(a, v) || sameSpot(b, u) || sameSpot(b, v)) return false;
  int o1 = orient(u, v, a), o2 = orient(u, v, b), o3 = orient(a, b, u), o4 = orient(a, b, v);
  return o1 * o2 < 0 && o3 * o4 < 0;
}

Point lerp(const Point& a, const Point& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The bridge end points of a candidate pair, before anything is changed.
void bridgeEnds(const PkPolygon& p, const PolygonEdge& a, const PolygonEdge& b, const Approach& ap,
                Point* P, Point* H) {
  switch (ap.kind) {
    case 0: *P = p.p2[a.start]; *H = lerp(p.p2[b.start], p.p2[b.end], ap.t); break;
    case 1: *P = p.p2[a.end]; *H = lerp(p.p2[b.start], p.p2[b.end], ap.t); break;
    case 2: *P = lerp(p.p2[a.start], p.p2[a.end], ap.t); *H = p.p2[b.start]; break;
    default: *P = lerp(p.p2[a.start], p.p2[a.end], ap.t); *H = p.p2[b.end]; break;
  }
}

bool bridgeIsClear(const PkPolygon& p, const Point& P, const Point& H) {
  for (int e : p.outer)
    if (crosses(p, P, H, p.edges[e])) return false;
  for (const auto& hole : p.holes)
    for (int e : hole)
      if (crosses(p, P, H, p.edges[e])) return false;
  return true;
}

// The direction d leaves the corner at V (edge from `from` into V, edge from
// V to `to`) into the polygon's material, the side a positive signed cross
// product points to.
bool leavesInto(const PkPolygon& p, const Point& from, const Point& V, const Point& to,
                const Point& d) {
  const double ux = V.x - from.x, uy = V.y - from.y, wx = to.x - V.x, wy = to.y - V.y;
  const double cu = p.sign * pk::cross(ux, uy, d.x, d.y), cw = p.sign * pk::cross(wx, wy, d.x, d.y);
  if (p.sign * pk::cross(ux, uy, wx, wy) >= 0) return cu > 0 && cw > 0;
  return cu > 0 || cw > 0;
}

// A bridge must run through the polygon's material: out of the outer loop's
// corner or edge at P into the material side, into the hole from its
// material side at H, and across no other edge.
bool bridgeValid(const PkPolygon& p, size_t a, const std::vector<int32_t>& hole, size_t b,
                 const Approach& ap) {
  const PolygonEdge& ea = p.edges[p.outer[a]];
  const PolygonEdge& eb = p.edges[hole[b]];
  Point P, H;
  bridgeEnds(p, ea, eb, ap, &P, &H);
  const Point toH{H.x - P.x, H.y - P.y}, toP{P.x - H.x, P.y - H.y};
  if (toH.x == 0 && toH.y == 0) return true;  // the hole touches the outline
  const size_t no = p.outer.size(), nh = hole.size();
  const auto& q = p.p2;
  // Where each bridge end sits: 0 at its edge's start, 1 at its end, -1 inside.
  const bool onHole = ap.kind <= 1;
  auto at = [&](bool pointOnThis, int ownEnd) {
    if (pointOnThis) return ownEnd;
    return ap.t <= 0 ? 0 : ap.t >= 1 ? 1 : -1;
  };
  const int pAt = onHole ? ap.kind : at(false, 0);
  const int hAt = onHole ? at(false, 0) : ap.kind - 2;
  auto check = [&](const std::vector<int32_t>& loop, size_t n, size_t i, int where, const Point& V,
                   const Point& d) {
    const PolygonEdge& e = p.edges[loop[i]];
    if (where == 0) return leavesInto(p, q[p.edges[loop[(i + n - 1) % n]].start], V, q[e.end], d);
    if (where == 1) return leavesInto(p, q[e.start], V, q[p.edges[loop[(i + 1) % n]].end], d);
    return p.sign * pk::cross(q[e.end].x - q[e.start].x, q[e.end].y - q[e.start].y, d.x, d.y) > 0;
  };
  if (!check(p.outer, no, a, pAt, P, toH)) return false;
  if (!check(hole, nh, b, hAt, H, toP)) return false;
  return bridgeIsClear(p, P, H);
}

// Joins hole h into the outer loop at outer position a and hole position b.
bool mergeHole(PkPolygon& p, size_t h, size_t a, size_t b) {
  if (p.pointCount + 1 > p.pointCap) return false;
  if (static_cast<int32_t>(p.edges.size()) + 3 > p.edgeCap) return false;
  std::vector<int32_t>& hole = p.holes[h];
  if (static_cast<int32_t>(p.outer.size() + hole.size()) + 3 > p.edgeCap) return false;

  const int A = p.outer[a], B = hole[b];
  Approach ap = approach(p, p.edges[A], p.edges[B]);

  // New point X on the segment it lies on; its 3D point follows the segment.
  const bool onHole = ap.kind <= 1;
  const PolygonEdge seg = onHole ? p.edges[B] : p.edges[A];
  float q[3];
  for (int c = 0; c < 3; ++c) {
    double s = p.p3[3 * seg.start + c], e = p.p3[3 * seg.end + c];
    q[c] = static_cast<float>(s + (e - s) * ap.t);
  }
  const int X = p.pointCount;
  p.p3.insert(p.p3.end(), q, q + 3);
  p.p2.push_back(lerp(p.p2[seg.start], p.p2[seg.end], ap.t));
  ++p.pointCount;

  const int split = static_cast<int>(p.edges.size());
  p.edges.push_back({seg.start, X, seg.flag});
  size_t holeStart;  // hole position of the edge that begins at H
  size_t insertAt;   // outer position the bridges go in front of
  int P, H;
  if (onHole) {
    p.edges[B].start = X;
    hole.insert(hole.begin() + b, split);
    H = X;
    holeStart = b + 1;
    if (ap.kind == 0) {
      P = p.edges[A].start;
      insertAt = a;
    } else {
      P = p.edges[A].end;
      insertAt = a + 1;
    }
  } else {
    p.edges[A].start = X;
    p.outer.insert(p.outer.begin() + a, split);
    P = X;
    insertAt = a + 1;
    if (ap.kind == 2) {
      H = p.edges[B].start;
      holeStart = b;
    } else {
      H = p.edges[B].end;
      holeStart = (b + 1) % hole.size();
    }
  }
  const int toHole = static_cast<int>(p.edges.size());
  p.edges.push_back({P, H, 0});
  const int back = static_cast<int>(p.edges.size());
  p.edges.push_back({H, P, 0});

  std::vector<int32_t> merged;
  merged.reserve(p.outer.size() + hole.size() + 2);
  merged.insert(merged.end(), p.outer.begin(), p.outer.begin() + insertAt);
  merged.push_back(toHole);
  for (size_t k = 0; k < hole.size(); ++k) merged.push_back(hole[(holeStart + k) % hole.size()]);
  merged.push_back(back);
  merged.insert(merged.end(), p.outer.begin() + insertAt, p.outer.end());
  p.outer.swap(merged);
  p.holes.erase(p.holes.begin() + h);
  return true;
}

}  // namespace

extern "C" uint8_t InitPolygon(PkPolygon** handle, int16_t count, const float* points,
                               const uint8_t* flags, int16_t maxHoles, int16_t maxPoints) {
  if (!handle) return 0;
  *handle = nullptr;
  if (count < 0 || maxHoles < 0 || maxPoints < 0) return 0;
  if (count > 0 && (!points || !flags)) return 0;
  PkPolygon* p = new (std::nothrow) PkPolygon;
  if (!p) return 0;
  try {
    const int32_t base = std::max<int32_t>(maxPoints, count);
    p->pointCap = base + 2 * maxHoles;
    p->edgeCap = base + 4 * maxHoles;
    p->holeCap = maxHoles;
    p->p2.reserve(p->pointCap);
    p->p3.reserve(3 * static_cast<size_t>(p->pointCap));
    p->edges.reserve(p->edgeCap);
    p->outer.reserve(p->edgeCap);
    p->holes.reserve(maxHoles);
    setPlane(*p, points, count);
    for (int i = 0; i < count; ++i) {
      appendPoint(*p, points + 3 * i);
      p->edges.push_back({i, (i + 1) % count, flags[i]});
      p->outer.push_back(i);
    }
  } catch (const std::bad_alloc&) {
    delete p;
    return 0;
  }
  *handle = p;
  return 1;
}

extern "C" uint8_t AddHoleToPolygon(PkPolygon* p, int16_t count, const float* points,
                                    const uint8_t* flags) {
  if (!p || count < 0) return 0;
  if (count > 0 && (!points || !flags)) return 0;
  if (static_cast<int32_t>(p->holes.size()) >= p->holeCap) return 0;
  if (p->pointCount + count > p->pointCap) return 0;
  if (static_cast<int32_t>(p->edges.size()) + count > p->edgeCap) return 0;
  if (count < 3) return 1;  // no area: nothing to cut out
  try {
    double nh[3];
    planeNormal(points, count, nh);
    const bool reverse = p->normal[0] * nh[0] + p->normal[1] * nh[1] + p->normal[2] * nh[2] > 0;
    std::vector<int32_t> idx;
    idx.reserve(count + 1);
    const int base = p->pointCount;
    p->holes.emplace_back();  // reserved: cannot throw
    for (int k = 0; k < count; ++k) {
      const int src = reverse ? count - 1 - k : k;
      appendPoint(*p, points + 3 * src);
      p->edges.push_back({base + k, base + (k + 1) % count, flags[k]});
      idx.push_back(base + k);
    }
    p->holes.back().swap(idx);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

// Pairs of an outer edge and a hole edge that the bridge test allows, nearest
// first. A pair's distance only changes when one of its edges changes, so the
// pairs are computed once and again only for the edges a merge adds or splits;
// stale pairs are dropped when they come up.
namespace {

struct Pair {
  float dist;
  uint32_t hole;   // hole number at the start: lower numbers win ties
  int32_t outer;   // outer edge
  int32_t inner;   // hole edge
  uint32_t version;
};

struct Later {
  bool operator()(const Pair& x, const Pair& y) const {
    if (x.dist != y.dist) return x.dist > y.dist;
    if (x.hole != y.hole) return x.hole > y.hole;
    if (x.outer != y.outer) return x.outer > y.outer;
    return x.inner > y.inner;
  }
};

}  // namespace

extern "C" uint8_t RemoveHoles(PkPolygon* p) {
  if (!p) return 0;
  try {
    std::vector<uint32_t> ids(p->holes.size());  // hole numbers, parallel to the hole table
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<uint32_t>(i);
    std::vector<uint32_t> version(p->edges.size() + 4 * p->holes.size() + 8, 0);
    std::vector<Pair> heap;
    auto addPairs = [&](int e, size_t h) {
      const PolygonEdge& ea = p->edges[e];
      for (int b : p->holes[h]) {
        const PolygonEdge& eb = p->edges[b];
        if (bridgeAllowed(*p, ea, eb))
          heap.push_back({approach(*p, ea, eb).dist, ids[h], e, b, version[e]});
      }
    };
    for (int e : p->outer)
      for (size_t h = 0; h < p->holes.size(); ++h) addPairs(e, h);
    std::make_heap(heap.begin(), heap.end(), Later());
    std::vector<int> outerPos(p->edges.size(), -1);
    auto indexOuter = [&]() {
      outerPos.assign(p->edges.size() + 8, -1);
      for (size_t i = 0; i < p->outer.size(); ++i) outerPos[p->outer[i]] = static_cast<int>(i);
    };
    indexOuter();
    while (!p->holes.empty()) {
      bool merged = false;
      while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), Later());
        const Pair c = heap.back();
        heap.pop_back();
        const size_t h = std::find(ids.begin(), ids.end(), c.hole) - ids.begin();
        if (h == ids.size() || c.version != version[c.outer] || outerPos[c.outer] < 0) continue;
        const auto& hole = p->holes[h];
        const size_t b = std::find(hole.begin(), hole.end(), c.inner) - hole.begin();
        if (b == hole.size()) continue;
        const size_t a = static_cast<size_t>(outerPos[c.outer]);
        const Approach ap = approach(*p, p->edges[c.outer], p->edges[c.inner]);
        if (!bridgeValid(*p, a, hole, b, ap)) continue;
        std::vector<int> fresh(hole.begin(), hole.end());
        const size_t before = p->edges.size();
        if (!mergeHole(*p, h, a, b)) return 0;
        ids.erase(ids.begin() + h);
        for (size_t e = before; e < p->edges.size(); ++e) fresh.push_back(static_cast<int>(e));
        if (version.size() < p->edges.size()) version.resize(p->edges.size() + 8, 0);
        if (ap.kind >= 2) {  // the outer edge was split: its pairs are stale
          ++version[c.outer];
          fresh.push_back(c.outer);
        }
        indexOuter();
        for (int e : fresh)
          if (outerPos[e] >= 0)
            for (size_t k = 0; k < p->holes.size(); ++k) {
              const size_t first = heap.size();
              addPairs(e, k);
              for (size_t i = first; i < heap.size(); ++i) std::push_heap(heap.begin(), heap.begin() + i + 1, Later());
            }
        merged = true;
        break;
      }
      if (!merged) return 0;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

extern "C" void FreePolygon(PkPolygon* p) { delete p; }

extern "C" int32_t cmovesl(const void* source, void* destination, int16_t count) {
  if (count <= 0 || !source || !destination) return 0;
  std::memmove(destination, source, static_cast<size_t>(count));
  return count;
}
