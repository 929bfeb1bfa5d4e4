// Solids made of plane faces (solidfaces.h).
#include "libs/geomcore/solidfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {

// ---- Vectors and planes in double precision ---------------------------------

struct V {
  double x, y, z;
};
V Of(const TVec3& p) { return {p.x, p.y, p.z}; }
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator*(V a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Len(V a) { return std::sqrt(Dot(a, a)); }
bool Less(V a, V b) { return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z; }

// The outline's area vector (Newell): twice the area along the normal.
V AreaVector(const std::vector<V>& p) {
  V n{0, 0, 0};
  const size_t k = p.size();
  for (size_t i = 0; i < k; ++i) {
    const V a = p[i], b = p[(i + 1) % k];
    n = n + V{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
  }
  return n;
}

struct Plane {
  V n;       // unit normal
  double w;  // n . p = w on the plane
};
Plane Flip(Plane p) { return {p.n * -1, -p.w}; }

// A convex part of an input face in the face's own plane.
struct Poly {
  std::vector<V> p;
  Plane pl;
  int src;  // the input face: operand A's 0.., B's after them
};
void Flip(Poly& q) {
  std::reverse(q.p.begin(), q.p.end());
  q.pl = Flip(q.pl);
}

// ---- Welding and T-junctions ----------------------------------------------------

// Points within eps of one already taken are that point.
class Welder {
 public:
  explicit Welder(double eps) : eps_(eps), cell_(eps * 2) {}
  int Id(V p) {
    // The cells that the ball of radius eps about p reaches (cells are
    // 2 eps wide: one or two along each axis).
    for (int64_t x = Cell(p.x - eps_); x <= Cell(p.x + eps_); ++x)
      for (int64_t y = Cell(p.y - eps_); y <= Cell(p.y + eps_); ++y)
        for (int64_t z = Cell(p.z - eps_); z <= Cell(p.z + eps_); ++z) {
          auto it = grid_.find(Key(x, y, z));
          if (it == grid_.end()) continue;
          for (int id : it->second)
            if (Len(pts_[size_t(id)] - p) <= eps_) return id;
        }
    const int64_t cx = Cell(p.x), cy = Cell(p.y), cz = Cell(p.z);
    pts_.push_back(p);
    const int id = int(pts_.size()) - 1;
    grid_[Key(cx, cy, cz)].push_back(id);
    return id;
  }
  const std::vector<V>& Points() const { return pts_; }

 private:
  int64_t Cell(double v) const { return int64_t(std::floor(v / cell_)); }
  static uint64_t Key(int64_t x, int64_t y, int64_t z) {
    return (uint64_t(x) * 73856093u) ^ (uint64_t(y) * 19349663u) ^ (uint64_t(z) * 83492791u);
  }
  double eps_, cell_;
  std::vector<V> pts_;
  std::unordered_map<uint64_t, std::vector<int>> grid_;
};

using Loop = std::vector<int>;

// Consecutive repeats and spikes (x, y, x) out of a loop of point ids.
void Tidy(Loop& l) {
  bool changed = true;
  while (changed && l.size() >= 2) {
    changed = false;
    Loop out;
    for (int id : l)
      if (out.empty() || out.back() != id) out.push_back(id);
    while (out.size() > 1 && out.back() == out.front()) out.pop_back();
    for (size_t i = 0; out.size() >= 3 && i < out.size(); ++i) {
      const size_t n = out.size();
      if (out[(i + n - 1) % n] == out[(i + 1) % n]) {
        // x, y, x: y and one x go.
        const size_t a = i, b = (i + 1) % n;
        out.erase(out.begin() + long(std::max(a, b)));
        out.erase(out.begin() + long(std::min(a, b)));
        changed = true;
        break;
      }
    }
    if (out.size() == 2 && out[0] != out[1]) {
      out.clear();  // there and back
      changed = true;
    }
    l = out;
  }
}

// Every point lying within eps inside an edge is put into that edge.
void SplitTJunctions(std::vector<Loop>& loops, const std::vector<V>& pts, double eps) {
  std::vector<int> byX(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) byX[i] = int(i);
  std::sort(byX.begin(), byX.end(), [&](int a, int b) { return pts[size_t(a)].x < pts[size_t(b)].x; });
  std::vector<double> xs;
  for (int i : byX) xs.push_back(pts[size_t(i)].x);
  std::vector<std::pair<double, int>> on;
  for (Loop& l : loops) {
    Loop out;
    for (size_t i = 0; i < l.size(); ++i) {
      const int a = l[i], b = l[(i + 1) % l.size()];
      out.push_back(a);
      const V pa = pts[size_t(a)], pb = pts[size_t(b)], d = pb - pa;
      const double dd = Dot(d, d);
      if (dd <= 0) continue;
      const double y0 = std::min(pa.y, pb.y) - eps, y1 = std::max(pa.y, pb.y) + eps;
      const double z0 = std::min(pa.z, pb.z) - eps, z1 = std::max(pa.z, pb.z) + eps;
      on.clear();
      auto from = std::lower_bound(xs.begin(), xs.end(), std::min(pa.x, pb.x) - eps);
      auto to = std::upper_bound(xs.begin(), xs.end(), std::max(pa.x, pb.x) + eps);
      for (auto it = from; it != to; ++it) {
        const int k = byX[size_t(it - xs.begin())];
        if (k == a || k == b) continue;
        const V pk = pts[size_t(k)];
        if (pk.y < y0 || pk.y > y1 || pk.z < z0 || pk.z > z1) continue;
        const double t = Dot(pk - pa, d) / dd;
        if (t <= 0 || t >= 1) continue;
        if (Len(pa + d * t - pk) <= eps) on.push_back({t, k});
      }
      std::sort(on.begin(), on.end());
      for (const auto& [t, k] : on) out.push_back(k);
    }
    l = out;
  }
}

uint64_t EdgeKey(int a, int b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); }

// Each directed edge met by as many running the other way.
bool LoopsClosed(const std::vector<Loop>& loops) {
  std::unordered_map<uint64_t, int> count;
  for (const Loop& l : loops)
    for (size_t i = 0; i < l.size(); ++i) ++count[EdgeKey(l[i], l[(i + 1) % l.size()])];
  for (const auto& [k, c] : count) {
    const int a = int(k >> 32), b = int(k & 0xffffffffu);
    auto it = count.find(EdgeKey(b, a));
    if (it == count.end() || it->second != c) return false;
  }
  return true;
}

// ---- The check and orientation of one solid -----------------------------------

struct Prepared {
  std::vector<V> pts;           // welded points
  std::vector<Loop> loops;      // the faces' outlines, turned outward, T-junctions split
  std::vector<Plane> planes;    // their planes, outward
  std::vector<int> face;        // the input face of each loop
  double volume = 0;
};

double SignedVolume(const std::vector<V>& pts, const Loop& l) {
  double v = 0;
  const V p0 = pts[size_t(l[0])];
  for (size_t i = 1; i + 1 < l.size(); ++i) v += Dot(p0, Cross(pts[size_t(l[i])], pts[size_t(l[i + 1])]));
  return v / 6;
}

// How often a ray from the point in a fixed skew direction passes through
// the outline: the crossings of its fan of triangles counted with their
// sides, so that the fan of an outline with re-entrant corners counts once.
int RayCrosses(const V& from, const std::vector<V>& pts, const Loop& l) {
  const V d{0.5373, 0.6113, 0.5811};
  int hits = 0;
  const V a = pts[size_t(l[0])];
  for (size_t i = 1; i + 1 < l.size(); ++i) {
    const V b = pts[size_t(l[i])], c = pts[size_t(l[i + 1])];
    const V e1 = b - a, e2 = c - a, h = Cross(d, e2);
    const double det = Dot(e1, h);
    if (std::fabs(det) < 1e-300) continue;
    const V s = from - a;
    const double u = Dot(s, h) / det;
    if (u < 0 || u > 1) continue;
    const V q = Cross(s, e1);
    const double v = Dot(d, q) / det;
    if (v < 0 || u + v > 1) continue;
    if (Dot(e2, q) / det > 0) hits += det > 0 ? 1 : -1;
  }
  return std::abs(hits);
}

bool Finite(const TSolidFace& f) {
  for (const TVec3& p : f.points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  return true;
}

TSolidCheck Prepare(const std::vector<TSolidFace>& faces, double eps, Prepared& out, bool needClosed) {
  if (faces.size() < 4 && needClosed) return {TSolidFault::kTooFewFaces, -1};
  for (size_t f = 0; f < faces.size(); ++f)
    if (!Finite(faces[f])) return {TSolidFault::kBadCorner, int(f)};
  Welder weld(eps);
  for (size_t f = 0; f < faces.size(); ++f) {
    std::vector<V> p;
    for (const TVec3& q : faces[f].points) p.push_back(Of(q));
    Loop l;
    for (const V& q : p) l.push_back(weld.Id(q));
    Tidy(l);
    const int fi = int(f);
    if (l.size() < 3) return {TSolidFault::kShortFace, fi};
    std::vector<V> w;
    for (int id : l) w.push_back(weld.Points()[size_t(id)]);
    const V a = AreaVector(w);
    double longest = 0;
    for (size_t i = 0; i < w.size(); ++i) longest = std::max(longest, Len(w[(i + 1) % w.size()] - w[i]));
    // Twice the area over the longest side: the face's width across it.
    if (Len(a) <= eps * longest) return {TSolidFault::kShortFace, fi};
    const V n = a * (1 / Len(a));
    double mean = 0;
    for (const V& q : w) mean += Dot(n, q);
    mean /= double(w.size());
    for (const V& q : p)
      if (std::fabs(Dot(n, q) - mean) > eps) return {TSolidFault::kBentFace, fi};
    out.loops.push_back(l);
    out.planes.push_back({n, mean});
    out.face.push_back(fi);
  }
  out.pts = weld.Points();
  SplitTJunctions(out.loops, out.pts, eps);
  if (!needClosed) return {};

  // Edges and the faces using them, each use with its direction.
  struct Use {
    int loop;
    bool forward;
  };
  std::unordered_map<uint64_t, std::vector<Use>> edges;
  for (size_t i = 0; i < out.loops.size(); ++i) {
    const Loop& l = out.loops[i];
    for (size_t k = 0; k < l.size(); ++k) {
      const int a = l[k], b = l[(k + 1) % l.size()];
      edges[EdgeKey(std::min(a, b), std::max(a, b))].push_back({int(i), a < b});
    }
  }
  for (const auto& [key, uses] : edges)
    if (uses.size() % 2 != 0) return {TSolidFault::kOpenEdge, out.face[size_t(uses[0].loop)]};

  const size_t n = out.loops.size();
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    std::vector<V> w;
    for (int id : out.loops[i]) w.push_back(out.pts[size_t(id)]);
    area += Len(AreaVector(w)) / 2;
  }
  // Faces that agree already (every edge met by one running the other way,
  // as the results of the booleans do) stay as they are when they enclose
  // a volume: shells touching along an edge or at a point keep their sides.
  if (LoopsClosed(out.loops)) {
    double given = 0;
    for (const Loop& l : out.loops) given += SignedVolume(out.pts, l);
    if (given > eps * area) {
      out.volume = given;
      return {};
    }
  }

  // Turn faces to agree across edges met exactly twice, shell by shell.
  std::vector<int> turn(n, -1), shell(n, -1);
  std::vector<std::vector<std::pair<int, bool>>> next(n);  // neighbour, same direction
  for (const auto& [key, uses] : edges)
    if (uses.size() == 2) {
      const bool same = uses[0].forward == uses[1].forward;
      next[size_t(uses[0].loop)].push_back({uses[1].loop, same});
      next[size_t(uses[1].loop)].push_back({uses[0].loop, same});
    }
  int shells = 0;
  for (size_t s = 0; s < n; ++s) {
    if (turn[s] >= 0) continue;
    std::vector<int> stack{int(s)};
    turn[s] = 0;
    shell[s] = shells;
    while (!stack.empty()) {
      const int f = stack.back();
      stack.pop_back();
      for (const auto& [g, same] : next[size_t(f)]) {
        const int want = same ? 1 - turn[size_t(f)] : turn[size_t(f)];
        if (turn[size_t(g)] < 0) {
          turn[size_t(g)] = want;
          shell[size_t(g)] = shells;
          stack.push_back(g);
        } else if (turn[size_t(g)] != want) {
          return {TSolidFault::kNoOrientation, out.face[size_t(g)]};
        }
      }
    }
    ++shells;
  }
  for (size_t i = 0; i < n; ++i)
    if (turn[i] == 1) {
      std::reverse(out.loops[i].begin(), out.loops[i].end());
      out.planes[i] = Flip(out.planes[i]);
    }
  // Each shell outward: its signed volume positive, or negative for a
  // cavity (a shell inside an odd number of others).
  std::vector<double> vol(size_t(shells), 0);
  for (size_t i = 0; i < n; ++i) vol[size_t(shell[i])] += SignedVolume(out.pts, out.loops[i]);
  std::vector<bool> cavity(size_t(shells), false);
  if (shells > 1) {
    // From inside the largest face of each shell (its corners may lie on
    // another shell that it touches).
    std::vector<int> largest(size_t(shells), -1);
    std::vector<double> most(size_t(shells), -1);
    std::vector<V> inside(n);
    for (size_t i = 0; i < n; ++i) {
      const Loop& l = out.loops[i];
      for (size_t k = 1; k + 1 < l.size(); ++k) {
        const V a = out.pts[size_t(l[0])], b = out.pts[size_t(l[k])], c = out.pts[size_t(l[k + 1])];
        const double t = Len(Cross(b - a, c - a));
        if (t > most[size_t(shell[i])]) {
          most[size_t(shell[i])] = t;
          largest[size_t(shell[i])] = int(i);
          inside[i] = (a + b + c) * (1.0 / 3);
        }
      }
    }
    for (int sh = 0; sh < shells; ++sh) {
      if (largest[size_t(sh)] < 0) continue;
      const V from = inside[size_t(largest[size_t(sh)])];
      int hits = 0;
      for (size_t i = 0; i < n; ++i)
        if (shell[i] != sh) hits += RayCrosses(from, out.pts, out.loops[i]);
      cavity[size_t(sh)] = hits % 2 == 1;
    }
  }
  out.volume = 0;
  for (size_t i = 0; i < n; ++i)
    if ((vol[size_t(shell[i])] < 0) != cavity[size_t(shell[i])]) {
      std::reverse(out.loops[i].begin(), out.loops[i].end());
      out.planes[i] = Flip(out.planes[i]);
    }
  for (int sh = 0; sh < shells; ++sh) out.volume += cavity[size_t(sh)] ? -std::fabs(vol[size_t(sh)]) : std::fabs(vol[size_t(sh)]);
  if (out.volume <= eps * area) return {TSolidFault::kNoVolume, -1};
  return {};
}

// ---- Convex parts of the faces ----------------------------------------------------

// Points of the outline within eps of the line of their neighbours go (the
// parts are welded and their T-junctions split again at the end).
std::vector<V> Corners(std::vector<V> p, double eps) {
  bool changed = true;
  while (changed && p.size() > 3) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() > 3; ++i) {
      const V a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      const double side = Len(c - a);
      if (side <= eps || Len(Cross(b - a, c - a)) / side <= eps) {
        p.erase(p.begin() + long(i));
        changed = true;
      }
    }
  }
  return p;
}

bool Convex(const std::vector<V>& p, const V& normal) {
  for (size_t i = 0; i < p.size(); ++i) {
    const V a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
    if (Dot(Cross(b - a, c - b), normal) <= 0) return false;
  }
  return true;
}

// Ear clipping of an outline turned counter-clockwise about its normal.
void Ears(std::vector<V> p, const Plane& pl, int src, std::vector<Poly>& out) {
  auto inside = [&](V q, V a, V b, V c) {
    return Dot(Cross(b - a, q - a), pl.n) >= 0 && Dot(Cross(c - b, q - b), pl.n) >= 0 &&
           Dot(Cross(a - c, q - c), pl.n) >= 0;
  };
  while (p.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < p.size() && !cut; ++i) {
      const size_t ia = (i + p.size() - 1) % p.size(), ic = (i + 1) % p.size();
      const V a = p[ia], b = p[i], c = p[ic];
      if (Dot(Cross(b - a, c - b), pl.n) <= 0) continue;
      bool empty = true;
      for (size_t k = 0; k < p.size() && empty; ++k) {
        if (k == ia || k == i || k == ic) continue;
        const V q = p[k];
        if (Len(q - a) == 0 || Len(q - b) == 0 || Len(q - c) == 0) continue;
        empty = !inside(q, a, b, c);
      }
      if (!empty) continue;
      out.push_back({{a, b, c}, pl, src});
      p.erase(p.begin() + long(i));
      cut = true;
    }
    if (!cut) return;  // what is left encloses no area
  }
  if (p.size() == 3 && Dot(AreaVector(p), pl.n) > 0) out.push_back({p, pl, src});
}

void ConvexParts(const Prepared& s, int offset, double eps, std::vector<Poly>& out) {
  for (size_t i = 0; i < s.loops.size(); ++i) {
    std::vector<V> p;
    for (int id : s.loops[i]) p.push_back(s.pts[size_t(id)]);
    p = Corners(p, eps);
    const int src = offset + int(i);
    if (Convex(p, s.planes[i].n)) out.push_back({p, s.planes[i], src});
    else Ears(p, s.planes[i], src, out);
  }
}

// ---- Binary space partitions --------------------------------------------------------

enum : int { kOn = 0, kFront = 1, kBack = 2, kSpan = 3 };

struct Splitter {
  double eps;
  // The polygon against the plane: lying in it (by the direction of their
  // normals), in front, behind, or cut in two.
  void Split(const Plane& pl, Poly&& q, std::vector<Poly>& onFront, std::vector<Poly>& onBack,
             std::vector<Poly>& front, std::vector<Poly>& back) const {
    // A part in the very plane (its own face's or one taken from it) is in
    // it, whatever its corners' rounding says.
    const bool same = q.pl.w == pl.w && q.pl.n.x == pl.n.x && q.pl.n.y == pl.n.y && q.pl.n.z == pl.n.z;
    const bool opposite = q.pl.w == -pl.w && q.pl.n.x == -pl.n.x && q.pl.n.y == -pl.n.y && q.pl.n.z == -pl.n.z;
    if (same || opposite) {
      (same ? onFront : onBack).push_back(std::move(q));
      return;
    }
    int kind = 0;
    thread_local std::vector<int> side;
    thread_local std::vector<double> dist;
    side.resize(q.p.size());
    dist.resize(q.p.size());
    for (size_t i = 0; i < q.p.size(); ++i) {
      dist[i] = Dot(pl.n, q.p[i]) - pl.w;
      side[i] = dist[i] < -eps ? kBack : dist[i] > eps ? kFront : kOn;
      kind |= side[i];
    }
    switch (kind) {
      case kOn: (Dot(pl.n, q.pl.n) > 0 ? onFront : onBack).push_back(std::move(q)); return;
      case kFront: front.push_back(std::move(q)); return;
      case kBack: back.push_back(std::move(q)); return;
      default: break;
    }
    Poly f{{}, q.pl, q.src}, b{{}, q.pl, q.src};
    for (size_t i = 0; i < q.p.size(); ++i) {
      const size_t j = (i + 1) % q.p.size();
      if (side[i] != kBack) f.p.push_back(q.p[i]);
      if (side[i] != kFront) b.p.push_back(q.p[i]);
      if ((side[i] | side[j]) == kSpan) {
        // The same crossing whichever way the edge runs.
        const bool lo = Less(q.p[i], q.p[j]);
        const V u = lo ? q.p[i] : q.p[j], v = lo ? q.p[j] : q.p[i];
        const double du = lo ? dist[i] : dist[j], dv = lo ? dist[j] : dist[i];
        const V x = u + (v - u) * (du / (du - dv));
        f.p.push_back(x);
        b.p.push_back(x);
      }
    }
    if (f.p.size() >= 3) front.push_back(std::move(f));
    if (b.p.size() >= 3) back.push_back(std::move(b));
  }
};

struct Node {
  bool hasPlane = false;
  Plane plane{};
  std::unique_ptr<Node> front, back;
  std::vector<Poly> polys;

  void Invert() {
    for (Poly& q : polys) Flip(q);
    plane = Flip(plane);
    if (front) front->Invert();
    if (back) back->Invert();
    std::swap(front, back);
  }
  // The parts of the polygons outside this node's solid (in front).
  std::vector<Poly> Clip(std::vector<Poly> in, const Splitter& s) const {
    if (!hasPlane) return in;
    std::vector<Poly> f, b;
    for (Poly& q : in) s.Split(plane, std::move(q), f, b, f, b);
    if (front) f = front->Clip(std::move(f), s);
    if (back) b = back->Clip(std::move(b), s);
    else b.clear();
    f.insert(f.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
    return f;
  }
  void ClipTo(const Node& other, const Splitter& s) {
    polys = other.Clip(std::move(polys), s);
    if (front) front->ClipTo(other, s);
    if (back) back->ClipTo(other, s);
  }
  void All(std::vector<Poly>& out) const {
    out.insert(out.end(), polys.begin(), polys.end());
    if (front) front->All(out);
    if (back) back->All(out);
  }
  void Build(std::vector<Poly> in, const Splitter& s) {
    if (in.empty()) return;
    if (!hasPlane) {
      plane = in[0].pl;
      hasPlane = true;
    }
    std::vector<Poly> f, b;
    for (Poly& q : in) s.Split(plane, std::move(q), polys, polys, f, b);
    if (!f.empty()) {
      if (!front) front = std::make_unique<Node>();
      front->Build(std::move(f), s);
    }
    if (!b.empty()) {
      if (!back) back = std::make_unique<Node>();
      back->Build(std::move(b), s);
    }
  }
};

// A's tree takes the union of both: the parts of each outside the other.
void Unite(Node& a, Node& b, const Splitter& s) {
  a.ClipTo(b, s);
  b.ClipTo(a, s);
  b.Invert();
  b.ClipTo(a, s);
  b.Invert();
  std::vector<Poly> rest;
  b.All(rest);
  a.Build(std::move(rest), s);
}

std::vector<Poly> Boolean(std::vector<Poly> pa, std::vector<Poly> pb, TSolidOp op, const Splitter& s) {
  Node a, b;
  a.Build(std::move(pa), s);
  b.Build(std::move(pb), s);
  std::vector<Poly> rest;
  switch (op) {
    case TSolidOp::kUnion: Unite(a, b, s); break;
    case TSolidOp::kDifference:
      // A less B: the outside of (the outside of A united with B).
      a.Invert();
      Unite(a, b, s);
      a.Invert();
      break;
    case TSolidOp::kIntersection:
      a.Invert();
      b.ClipTo(a, s);
      b.Invert();
      a.ClipTo(b, s);
      b.ClipTo(a, s);
      b.All(rest);
      a.Build(std::move(rest), s);
      a.Invert();
      break;
  }
  std::vector<Poly> out;
  a.All(out);
  return out;
}

// ---- The result as faces ----------------------------------------------------------------

TVec3 Out(V p) { return TVec3{float(p.x), float(p.y), float(p.z)}; }

// A convex outline of more corners than a face holds, as a fan of faces.
void ConvexToFaces(const std::vector<V>& p, std::vector<TSolidFace>& out) {
  const size_t most = kSolidFaceMaxCorners;
  for (size_t start = 1; start + 1 < p.size(); start += most - 2) {
    TSolidFace f;
    f.points.push_back(Out(p[0]));
    for (size_t k = start; k < p.size() && k < start + most - 1; ++k) f.points.push_back(Out(p[k]));
    if (f.points.size() >= 3) out.push_back(std::move(f));
  }
}

// The parts of one input face joined back: the edges they share cancel and
// what is left runs round outlines. Only outlines without holes and of at
// most 36 corners are taken; else the parts stay as they are.
bool JoinParts(const std::vector<const Loop*>& parts, const std::vector<V>& pts, const V& normal,
               std::vector<TSolidFace>& out) {
  std::unordered_map<uint64_t, int> count;
  for (const Loop* l : parts)
    for (size_t i = 0; i < l->size(); ++i) {
      const int a = (*l)[i], b = (*l)[(i + 1) % l->size()];
      auto back = count.find(EdgeKey(b, a));
      if (back != count.end() && back->second > 0) --back->second;
      else ++count[EdgeKey(a, b)];
    }
  std::unordered_map<int, int> next, into;
  for (const auto& [k, c] : count) {
    if (c == 0) continue;
    if (c != 1) return false;
    const int a = int(k >> 32), b = int(k & 0xffffffffu);
    if (next.count(a) || into.count(b)) return false;
    next[a] = b;
    into[b] = a;
  }
  std::vector<TSolidFace> faces;
  std::unordered_map<int, bool> seen;
  for (const auto& [start, unused] : next) {
    if (seen[start]) continue;
    std::vector<V> p;
    int at = start;
    while (!seen[at]) {
      seen[at] = true;
      p.push_back(pts[size_t(at)]);
      auto it = next.find(at);
      if (it == next.end()) return false;
      at = it->second;
    }
    if (at != start || p.size() < 3 || p.size() > size_t(kSolidFaceMaxCorners)) return false;
    if (Dot(AreaVector(p), normal) <= 0) return false;  // a hole
    TSolidFace f;
    for (const V& q : p) f.points.push_back(Out(q));
    faces.push_back(std::move(f));
  }
  out.insert(out.end(), faces.begin(), faces.end());
  return true;
}

bool Finish(const std::vector<Poly>& polys, double eps, std::vector<TSolidFace>& out) {
  Welder weld(eps);
  std::vector<Loop> loops;
  std::vector<int> src;
  std::vector<V> normal;
  for (const Poly& q : polys) {
    Loop l;
    for (const V& p : q.p) l.push_back(weld.Id(p));
    loops.push_back(std::move(l));
    src.push_back(q.src);
    normal.push_back(q.pl.n);
  }
  const std::vector<V>& pts = weld.Points();
  SplitTJunctions(loops, pts, eps);
  for (Loop& l : loops) Tidy(l);
  std::vector<Loop> kept;
  for (const Loop& l : loops)
    if (l.size() >= 3) kept.push_back(l);
  if (!LoopsClosed(kept)) return false;
  // The parts by input face.
  std::unordered_map<int, std::vector<size_t>> bySource;
  std::vector<int> order;
  for (size_t i = 0; i < loops.size(); ++i) {
    if (loops[i].size() < 3) continue;
    if (!bySource.count(src[i])) order.push_back(src[i]);
    bySource[src[i]].push_back(i);
  }
  for (int s : order) {
    const std::vector<size_t>& idx = bySource[s];
    std::vector<const Loop*> parts;
    for (size_t i : idx) parts.push_back(&loops[i]);
    if (JoinParts(parts, pts, normal[idx[0]], out)) continue;
    for (size_t i : idx) {
      std::vector<V> p;
      for (int id : loops[i]) p.push_back(pts[size_t(id)]);
      ConvexToFaces(p, out);
    }
  }
  return true;
}

double LargestSize(const std::vector<TSolidFace>& faces, double& largestCoordinate) {
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (const TSolidFace& f : faces)
    for (const TVec3& p : f.points) {
      const double c[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], c[k]);
        hi[k] = std::max(hi[k], c[k]);
        largestCoordinate = std::max(largestCoordinate, std::fabs(c[k]));
      }
    }
  double size = 0;
  for (int k = 0; k < 3; ++k) size = std::max(size, hi[k] - lo[k]);
  return size;
}

}  // namespace

double SolidEpsilon(int choice, double largest, double largestCoordinate) {
  // Four-byte reals hold about seven digits: a few steps of the last one.
  const double floor = std::max(4e-7 * largestCoordinate, 1e-6);
  const double share = choice >= 1 && choice <= 4 ? std::pow(10.0, -(choice + 2)) : 1e-6;
  return std::max(largest * share, floor);
}

double SolidEpsilonFor(const std::vector<TSolidFace>& a, const std::vector<TSolidFace>& b) {
  double coordinate = 0;
  const double size = std::max(LargestSize(a, coordinate), LargestSize(b, coordinate));
  return SolidEpsilon(5, size, coordinate);
}

TSolidCheck SolidFacesCheck(const std::vector<TSolidFace>& faces, double eps) {
  Prepared p;
  return Prepare(faces, eps, p, true);
}

bool SolidFacesClosed(const std::vector<TSolidFace>& faces, double eps) {
  for (const TSolidFace& f : faces)
    if (!Finite(f)) return false;
  Welder weld(eps);
  std::vector<Loop> loops;
  for (const TSolidFace& f : faces) {
    Loop l;
    for (const TVec3& p : f.points) l.push_back(weld.Id(Of(p)));
    loops.push_back(std::move(l));
  }
  SplitTJunctions(loops, weld.Points(), eps);
  std::vector<Loop> kept;
  for (Loop& l : loops) {
    Tidy(l);
    if (l.size() >= 3) kept.push_back(l);
  }
  return !kept.empty() && LoopsClosed(kept);
}

TSolidBoolResult SolidBoolean(const std::vector<TSolidFace>& a, const std::vector<TSolidFace>& b, TSolidOp op,
                              double eps) {
  TSolidBoolResult r;
  Prepared pa, pb;
  r.check = Prepare(a, eps, pa, true);
  if (r.check.fault != TSolidFault::kNone) {
    r.refused = 1;
    return r;
  }
  r.check = Prepare(b, eps, pb, true);
  if (r.check.fault != TSolidFault::kNone) {
    r.refused = 2;
    return r;
  }
  // Crossings found at a grazing angle can land a little more than epsilon
  // apart and leave a sliver that does not close; the partitions are then
  // made again with a coarser epsilon, which takes such points together.
  bool closed = false;
  for (double e = eps, tries = 0; !closed && tries < 3; e *= 3, ++tries) {
    std::vector<Poly> qa, qb;
    ConvexParts(pa, 0, e, qa);
    ConvexParts(pb, int(pa.loops.size()), e, qb);
    const Splitter s{e};
    r.faces.clear();
    closed = Finish(Boolean(std::move(qa), std::move(qb), op, s), e, r.faces);
  }
  if (!closed) {
    r.faces.clear();
    r.check = {TSolidFault::kResultOpen, -1};
  } else if (r.faces.empty()) {
    r.check = {TSolidFault::kEmptyResult, -1};
  }
  return r;
}

TSolidMeasure MeasureFaces(const std::vector<TSolidFace>& faces) {
  TSolidMeasure m;
  std::vector<std::vector<V>> outlines;
  size_t n = 0;
  V mid{0, 0, 0};
  for (const TSolidFace& f : faces) {
    std::vector<V> p;
    for (const TVec3& q : f.points) p.push_back(Of(q));
    for (const V& q : p) mid = mid + q;
    n += p.size();
    outlines.push_back(std::move(p));
  }
  if (n == 0) return m;
  mid = mid * (1 / double(n));
  // A closed solid with its faces turned outward; else each face turned
  // away from the vertex centre.
  // Faces welded within a coarser epsilon (the modeller's choice) may
  // need it again to close.
  Prepared prep;
  bool closed = false;
  for (double eps = SolidEpsilonFor(faces, {}), k = 0; !closed && k < 4; eps *= 10, ++k) {
    prep = Prepared{};
    closed = Prepare(faces, eps, prep, true).fault == TSolidFault::kNone;
  }
  if (closed) {
    outlines.clear();
    for (const Loop& l : prep.loops) {
      std::vector<V> p;
      for (int id : l) p.push_back(prep.pts[size_t(id)]);
      outlines.push_back(std::move(p));
    }
  }
  double volume = 0;
  V moment{0, 0, 0};
  for (const std::vector<V>& p : outlines) {
    if (p.size() < 3) continue;
    const V normal = AreaVector(p);
    V centre{0, 0, 0};
    for (const V& q : p) centre = centre + q;
    centre = centre * (1 / double(p.size()));
    m.area += Len(normal) / 2;
    const double sign = closed || Dot(normal, centre - mid) >= 0 ? 1 : -1;
    // Tetrahedra from the vertex centre over the face's fan of triangles.
    const V p0 = p[0] - mid;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
      const V p1 = p[i] - mid, p2 = p[i + 1] - mid;
      const double v = sign * Dot(p0, Cross(p1, p2)) / 6;
      volume += v;
      moment = moment + (p0 + p1 + p2) * (v / 4);
    }
  }
  m.volume = std::fabs(volume);
  const V c = std::fabs(volume) > 1e-9 ? moment * (1 / volume) : V{0, 0, 0};
  m.centre = Out(mid + c);
  return m;
}

void SkewBoxCorners(const TVec3& p1, const TVec3& p2, const TVec3& p3, const TVec3& p4, TVec3 c[8]) {
  auto at = [&](const TVec3& a, const TVec3& b, const TVec3& base) {
    return TVec3{a.x + b.x - base.x, a.y + b.y - base.y, a.z + b.z - base.z};
  };
  const TVec3 a = at(p2, p3, p1), b = at(p3, p4, p1), cc = at(p4, p2, p1), d = at(b, cc, p4);
  const TVec3 all[8] = {p1, p2, a, p3, p4, cc, d, b};
  std::copy(all, all + 8, c);
}

std::vector<TSolidFace> SkewBoxFaces(const TVec3& p1, const TVec3& p2, const TVec3& p3, const TVec3& p4) {
  TVec3 c[8];
  SkewBoxCorners(p1, p2, p3, p4, c);
  std::vector<TSolidFace> faces;
  for (const auto& f : kSkewBoxFaces) faces.push_back({{c[f[0]], c[f[1]], c[f[2]], c[f[3]]}});
  return faces;
}

std::vector<TSolidFace> SlabFaces(const TVec3* outline, int count, const TVec3& top) {
  std::vector<TSolidFace> faces;
  if (count < 3) return faces;
  const TVec3 d{top.x - outline[0].x, top.y - outline[0].y, top.z - outline[0].z};
  auto up = [&](const TVec3& p) { return TVec3{p.x + d.x, p.y + d.y, p.z + d.z}; };
  TSolidFace bottom, lid;
  for (int i = 0; i < count; ++i) {
    bottom.points.push_back(outline[i]);
    lid.points.push_back(up(outline[i]));
  }
  faces.push_back(bottom);
  faces.push_back(lid);
  for (int i = 0; i < count; ++i) {
    const TVec3& a = outline[i];
    const TVec3& b = outline[(i + 1) % count];
    faces.push_back({{a, b, up(b), up(a)}});
  }
  return faces;
}

bool SplitFaceWithHoles(const std::vector<TVec3>& outline, const std::vector<std::vector<TVec3>>& holes,
                        std::vector<TSolidFace>& out) {
  if (outline.size() < 3) return false;
  std::vector<V> o;
  for (const TVec3& p : outline) o.push_back(V{p.x, p.y, p.z});
  const V area = AreaVector(o);
  const double len = Len(area);
  if (!(len > 0)) return false;
  // The plane's frame: u along the longest side of the normal's cross, v = n x u.
  const V n = area * (1 / len);
  const V axis = std::fabs(n.x) < 0.6 ? V{1, 0, 0} : V{0, 1, 0};
  V u = Cross(axis, n);
  u = u * (1 / Len(u));
  const V v = Cross(n, u);
  struct Edge {
    V a, b;         // in space
    double xa, xb;  // along u
    double ya, yb;  // along v
  };
  std::vector<Edge> edges;
  std::vector<double> xs;
  auto addRing = [&](const std::vector<TVec3>& ring) {
    const size_t k = ring.size();
    for (size_t i = 0; i < k; ++i) {
      const V a{ring[i].x, ring[i].y, ring[i].z}, b{ring[(i + 1) % k].x, ring[(i + 1) % k].y, ring[(i + 1) % k].z};
      xs.push_back(Dot(a, u));
      const double xa = Dot(a, u), xb = Dot(b, u);
      if (xa != xb) edges.push_back({a, b, xa, xb, Dot(a, v), Dot(b, v)});
    }
  };
  addRing(outline);
  for (const auto& h : holes)
    if (h.size() >= 3) addRing(h);
  std::sort(xs.begin(), xs.end());
  double extent = 0;
  for (const V& p : o) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  const double tiny = std::max(extent, 1.0) * 1e-9;
  xs.erase(std::unique(xs.begin(), xs.end(), [&](double a, double b) { return b - a <= tiny; }), xs.end());
  // The point of an edge at the position x along u, on the edge itself.
  auto at = [](const Edge& e, double x) {
    const double t = std::clamp((x - e.xa) / (e.xb - e.xa), 0.0, 1.0);
    return e.a + (e.b - e.a) * t;
  };
  auto yAt = [](const Edge& e, double x) { return e.ya + (e.yb - e.ya) * (x - e.xa) / (e.xb - e.xa); };
  std::vector<TSolidFace> parts;
  for (size_t s = 0; s + 1 < xs.size(); ++s) {
    const double x0 = xs[s], x1 = xs[s + 1], mid = (x0 + x1) / 2;
    std::vector<const Edge*> crossing;
    for (const Edge& e : edges)
      if (std::min(e.xa, e.xb) < mid && std::max(e.xa, e.xb) > mid) crossing.push_back(&e);
    std::sort(crossing.begin(), crossing.end(),
              [&](const Edge* a, const Edge* b) { return yAt(*a, mid) < yAt(*b, mid); });
    // Inside and outside alternate from below: each pair bounds one part.
    for (size_t k = 0; k + 1 < crossing.size(); k += 2) {
      const Edge& lo = *crossing[k];
      const Edge& hi = *crossing[k + 1];
      const V q[4] = {at(lo, x0), at(lo, x1), at(hi, x1), at(hi, x0)};
      TSolidFace f;
      for (const V& p : q) {
        const TVec3 t{float(p.x), float(p.y), float(p.z)};
        if (f.points.empty() || !(f.points.back().x == t.x && f.points.back().y == t.y && f.points.back().z == t.z))
          f.points.push_back(t);
      }
      if (f.points.size() > 1 && f.points.front().x == f.points.back().x && f.points.front().y == f.points.back().y &&
          f.points.front().z == f.points.back().z)
        f.points.pop_back();
      if (f.points.size() >= 3) parts.push_back(std::move(f));
    }
  }
  if (parts.empty()) return false;
  out.insert(out.end(), parts.begin(), parts.end());
  return true;
}

std::vector<TSolidFace> SlabWithHolesFaces(const std::vector<TVec3>& outline,
                                           const std::vector<std::vector<TVec3>>& holes, const TVec3& top) {
  std::vector<TSolidFace> faces;
  if (outline.size() < 3) return faces;
  const TVec3 d{top.x - outline[0].x, top.y - outline[0].y, top.z - outline[0].z};
  auto up = [&](const TVec3& p) { return TVec3{p.x + d.x, p.y + d.y, p.z + d.z}; };
  auto lifted = [&](const std::vector<TVec3>& ring) {
    std::vector<TVec3> r;
    for (const TVec3& p : ring) r.push_back(up(p));
    return r;
  };
  std::vector<std::vector<TVec3>> topHoles;
  for (const auto& h : holes) topHoles.push_back(lifted(h));
  if (!SplitFaceWithHoles(outline, holes, faces) || !SplitFaceWithHoles(lifted(outline), topHoles, faces))
    return {};
  auto walls = [&](const std::vector<TVec3>& ring) {
    for (size_t i = 0; i < ring.size(); ++i) {
      const TVec3& a = ring[i];
      const TVec3& b = ring[(i + 1) % ring.size()];
      faces.push_back({{a, b, up(b), up(a)}});
    }
  };
  walls(outline);
  for (const auto& h : holes) walls(h);
  return faces;
}
