// The roof over an outline: a level-by-level sweep of the edges' sloped
// planes, the tracing of the faces from the lines the sweep leaves, and the
// writing of lines and faces into the drawing.
//
// The wavefront is a set of loops of edge slots. The vertex of slot a lies
// where the planes of prev(a) and a meet at the current level. A pass finds
// the next level at which an edge shrinks to nothing or a concave vertex
// reaches another edge, moves every vertex there and mends the loops: an
// ended edge is unlinked, a vertex on another edge splits that edge, two
// vertices at one place cross their loops, a loop of two edges ends in a
// ridge. A vertex's path (hip or valley) is written whenever its planes
// change or it ends. The sweep runs in double precision.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "commands/model3d/roofwork.h"
#include "kernel/base/ckern.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int kMaxPlanes = 600;
constexpr int kMaxSegments = 5400;
constexpr int kMaxTrace = 200;
constexpr double kNoEvent = 1e12;

struct P3 {
  double x = 0, y = 0, z = 0;
};
P3 Of(const TVec3& v) { return P3{v.x, v.y, v.z}; }
TVec3 ToVec(const P3& p) { return TVec3{float(p.x), float(p.y), float(p.z)}; }
double PlanDist(const P3& a, const P3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct Slot {
  bool active = false;
  int next = 0, prev = 0;
  int16_t state = 0;  // 3 convex, 4 concave, 0 ended
  int edge = 0;       // the outline edge whose slopes and face the slot carries
  int step = 1;
  int hist = 0;       // the face plane slot the edge sweeps now
  P3 pos, written;    // the vertex now and where its path was last written
  double pl[4] = {0, 0, 0, 0};  // unit normal, a x + b y + c z + d = 0
  double dx = 0, dy = 0;        // unit plan direction of the edge
  bool kink = false;
};

struct Hist {
  bool used = false, hasEave = false;
  double pl[4] = {0, 0, 0, 0};
  P3 eave0, eave1;
  // Further eaves of the same plane: pieces of a split edge that each start
  // a face of their own above a slope step. The rule keeps one eave
  // segment per slot, so every piece after the first lost its face; each
  // kept eave here is traced as a face of its own.
  std::vector<std::pair<P3, P3>> more;
  int edge = 0, step = 1;
};

struct Seg {
  TVec3 a, b;
  uint8_t use;
  int16_t kind;
  bool hide;
  bool inner;  // lies inside one face (merged coplanar edges): not traced
};

struct Face {
  TVec3 sig, normal;
};

struct Sweep {
  TRoofWork w;
  int n0 = 0;     // the outline's vertex count
  int slots = 0;  // slots in use (splits add slots)
  Slot s[kRoofMaxEdges + 1];
  Hist h[kMaxPlanes + 1];
  int16_t group[kRoofMaxEdges + 1];
  std::vector<Seg> segs;
  std::vector<Face> faces;
  double t = 0;
  double level = 0;
  bool ccw = true;
  uint8_t flag = 0;
  TRoofIdentity id{};
  TLglAddr faceLayer = kNilAddr, lineLayer = kNilAddr;
  TLineAttr pen{};
  bool addFailed = false;
  TEntRec outline{};
};

double Dot3(const double* n, const P3& p) { return n[0] * p.x + n[1] * p.y + n[2] * p.z; }

// The point where three planes meet; false when they do not meet in one.
bool Meet3(const double* a, const double* b, const double* c, P3& out) {
  const double det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                     a[2] * (b[0] * c[1] - b[1] * c[0]);
  if (!(std::fabs(det) * 100000 > 1) || !std::isfinite(det)) return false;
  const double r[3] = {-a[3], -b[3], -c[3]};
  out.x = (r[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (r[1] * c[2] - b[2] * r[2]) +
           a[2] * (r[1] * c[1] - b[1] * r[2])) / det;
  out.y = (a[0] * (r[1] * c[2] - b[2] * r[2]) - r[0] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * r[2] - r[1] * c[0])) / det;
  out.z = (a[0] * (b[1] * r[2] - r[1] * c[1]) - a[1] * (b[0] * r[2] - r[1] * c[0]) +
           r[0] * (b[0] * c[1] - b[1] * c[0])) / det;
  return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

// Where the planes of p and a meet at height z; false when their plan parts
// are parallel or vanish (the vertex then stays).
bool MeetAtLevel(const double* p, const double* a, double z, P3& out) {
  const double det = p[0] * a[1] - a[0] * p[1];
  if (std::hypot(p[0], p[1]) < 1e-9 || std::hypot(a[0], a[1]) < 1e-9 || std::fabs(det) < 1e-9) return false;
  const double r1 = -p[3] - p[2] * z, r2 = -a[3] - a[2] * z;
  out = P3{(r1 * a[1] - r2 * p[1]) / det, (p[0] * r2 - a[0] * r1) / det, z};
  return true;
}

// ---- Segments --------------------------------------------------------------------------------

// Adds the segment unless it is shorter than t or already listed; false for
// a segment no 3D line can hold.
bool AddSegment(Sweep& r, const P3& a, const P3& b, int16_t kind, bool inner = false) {
  const TVec3 va = ToVec(a), vb = ToVec(b);
  if (PointsNear(va, vb, float(r.t))) return true;
  if (!PointInRange(va) || !PointInRange(vb)) return false;
  if (int(r.segs.size()) >= kMaxSegments) return true;
  for (const Seg& s : r.segs)
    if (SegmentsMatch(s.a, s.b, va, vb, float(r.t / 10))) return true;
  r.segs.push_back(Seg{va, vb, 0, kind, false, inner});
  return true;
}

void WritePath(Sweep& r, int a) {
  Slot& s = r.s[a];
  AddSegment(r, s.written, s.pos, s.state);
  s.written = s.pos;
}

// ---- Edges and planes -----------------------------------------------------------------------

int16_t CornerState(const Sweep& r, int a) {
  const Slot& p = r.s[r.s[a].prev];
  const Slot& s = r.s[a];
  const double k = p.dx * s.dy - p.dy * s.dx;
  return (r.ccw ? k > 0 : k < 0) || std::fabs(k) < 1e-9 ? 3 : 4;
}

int HistIndex(const Sweep& r, int edge, int step) { return edge + (step - 1) * r.n0; }

// Records a0-a1 as an eave of plane slot h: its first, or a further one
// unless already there.
void AddEave(Sweep& r, int h, const P3& a0, const P3& a1) {
  if (h < 1 || h > kMaxPlanes) return;
  Hist& hs = r.h[h];
  if (!hs.hasEave) {
    hs.hasEave = true;
    hs.eave0 = a0, hs.eave1 = a1;
    return;
  }
  const float t = float(r.t);
  auto same = [&](const P3& b0, const P3& b1) {
    return SegmentsMatch(ToVec(b0), ToVec(b1), ToVec(a0), ToVec(a1), t);
  };
  if (same(hs.eave0, hs.eave1)) return;
  for (const auto& e : hs.more)
    if (same(e.first, e.second)) return;
  hs.more.emplace_back(a0, a1);
}

// The plane of slot i through its vertex and the next one, rising inward at
// the slope of its current step; stored in its face plane slot when free.
void EdgePlane(Sweep& r, int i) {
  Slot& s = r.s[i];
  const int h = HistIndex(r, s.edge, s.step);
  s.hist = h <= kMaxPlanes ? h : 0;
  if (s.hist && r.h[h].used) {
    std::copy(r.h[h].pl, r.h[h].pl + 4, s.pl);
    return;
  }
  const P3 a = s.pos, b = r.s[s.next].pos;
  double dx = (b.x - a.x) * 100, dy = (b.y - a.y) * 100;
  const double L = std::hypot(dx, dy);
  if (r.ccw) dx = -dx, dy = -dy;
  if (L <= r.t * 100) return;
  const float angle = r.w.step[s.edge][std::min(s.step, kRoofMaxSteps)].angle;
  double rise;
  if (AngleNearVertical(angle)) dx = dy = 0, rise = 1;
  else rise = std::tan(double(angle));
  double n[4];
  if (std::fabs(rise) >= 1e-4) {
    const P3 q{b.x + dy, b.y - dx, L * rise + b.z};
    const P3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{q.x - a.x, q.y - a.y, q.z - a.z};
    n[0] = u.y * v.z - u.z * v.y, n[1] = u.z * v.x - u.x * v.z, n[2] = u.x * v.y - u.y * v.x;
  } else {
    n[0] = n[1] = 0, n[2] = r.ccw ? 1 : -1;
  }
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(len > 0)) return;
  for (double& c : n) c /= len;
  n[3] = -Dot3(n, a);
  std::copy(n, n + 4, s.pl);
  if (s.hist) {
    Hist& hs = r.h[s.hist];
    hs.used = true;
    std::copy(n, n + 4, hs.pl);
    hs.edge = s.edge, hs.step = s.step;
  }
}

void Unlink(Sweep& r, int a) {
  Slot& s = r.s[a];
  r.s[s.prev].next = s.next;
  r.s[s.next].prev = s.prev;
  s.active = false;
  s.state = 0;
}

int LoopSize(const Sweep& r, int a) {
  int c = 1;
  for (int i = r.s[a].next; i != a && c <= r.slots; i = r.s[i].next) ++c;
  return c;
}

// ---- Reading the outline -------------------------------------------------------------------

bool ReadOutline(Sweep& r, const TEntRec& e) {
  TLglAddr at = e.pln.firstVert;
  const bool closed = e.pln.pclos != 0;
  std::vector<P3> v;
  TPolyvertRec pv;
  for (int guard = 0; !IsNil(at) && guard < kRoofMaxOutline + 1; ++guard) {
    if (!PolyvertGetFrom(pv, at, e.pln.firstVert, e.file)) return false;
    v.push_back(Of(pv.point));
    at = pv.next;
  }
  r.n0 = int(v.size());
  const int edges = closed ? r.n0 : r.n0 - 1;
  r.slots = r.n0;
  for (int i = 1; i <= r.n0; ++i) {
    Slot& s = r.s[i];
    s.edge = i;
    const double z = std::round(v[size_t(i - 1)].z);
    r.group[i] = int16_t(z > 0 && z <= kRoofMaxEdges ? z : i);
    s.pos = P3{v[size_t(i - 1)].x, v[size_t(i - 1)].y, r.w.step[i][1].height};
    s.written = s.pos;
    s.active = i <= edges;
  }
  return true;
}

// Links the active slots in outline order.
void Relink(Sweep& r) {
  std::vector<int> act;
  for (int i = 1; i <= r.slots; ++i)
    if (r.s[i].active) act.push_back(i);
  for (size_t k = 0; k < act.size(); ++k) {
    r.s[act[k]].next = act[(k + 1) % act.size()];
    r.s[act[(k + 1) % act.size()]].prev = act[k];
  }
}

// Drops zero-length edges and vertices between parallel edges.
void PrepareEdges(Sweep& r) {
  auto dir = [&](int i, int j) {
    return TVec3{float(r.s[j].pos.x - r.s[i].pos.x), float(r.s[j].pos.y - r.s[i].pos.y), 0};
  };
  for (int pass = 0; pass < 2; ++pass) {
    Relink(r);
    for (int i = 1; i <= r.slots; ++i) {
      Slot& s = r.s[i];
      if (!s.active) continue;
      if (PlanDist(s.pos, r.s[s.next].pos) <= r.t) {
        Unlink(r, i);
        continue;
      }
      const int p = s.prev;
      if (p != i && ParallelSense(dir(p, i), dir(i, s.next), 1e-4f) != 0) Unlink(r, i);
    }
  }
  Relink(r);
  for (int i = 1; i <= r.slots; ++i) {
    Slot& s = r.s[i];
    if (!s.active) continue;
    const P3 b = r.s[s.next].pos;
    const double L = PlanDist(s.pos, b);
    s.dx = (b.x - s.pos.x) / L, s.dy = (b.y - s.pos.y) / L;
  }
}

// ---- The sweep ----------------------------------------------------------------------------

// The lowest level above the current one at which edge a shrinks to nothing
// or its vertex, when concave, reaches another edge.
double EventOfEdge(const Sweep& r, int a) {
  const Slot& s = r.s[a];
  const Slot& p = r.s[s.prev];
  const double floor = r.level + r.t;
  double best = kNoEvent;
  P3 x;
  // An edge that shrinks to nothing less than t above this level while it
  // is still longer than t (a piece of an edge split here, or an edge whose
  // neighbour ended here and whose new neighbour's plane meets it just
  // above) gets its own event: the mends of this level leave it, and by
  // the next level it would have turned inside out. The listed steps count
  // only events at least t above the level; events are counted here down to
  // t/1000 above it, for these edges and for the concave vertices below.
  if (s.next != s.prev && Meet3(p.pl, s.pl, r.s[s.next].pl, x) && x.z > r.level + r.t * 1e-3 &&
      (x.z >= floor || PlanDist(s.pos, r.s[s.next].pos) > r.t))
    best = std::min(best, x.z);
  if (s.state != 4) return best;
  for (int b = 1; b <= r.slots; ++b) {
    const Slot& e = r.s[b];
    if (!e.active || b == a || b == s.prev || b == s.next) continue;
    if (!Meet3(p.pl, s.pl, e.pl, x) || x.z >= best || x.z <= r.level + r.t * 1e-3) continue;
    // Less than t above this level (where events crowd) the vertex still
    // has to reach b while it lies farther than t from b's line: a sharp
    // concave vertex runs far in plan while it rises little, and the mends
    // of this level would not see it, nor would the next level, by which
    // it has passed through b.
    if (x.z < floor) {
      const double plan = std::hypot(e.pl[0], e.pl[1]);
      if (plan < 1e-9 || std::fabs(Dot3(e.pl, s.pos) + e.pl[3]) <= r.t * plan) continue;
    }
    // The point must lie on the part of b's plane that b's wavefront edge
    // reaches at that height.
    P3 e0, e1;
    if (!MeetAtLevel(r.s[e.prev].pl, e.pl, x.z, e0) || !MeetAtLevel(e.pl, r.s[e.next].pl, x.z, e1)) continue;
    const double L = PlanDist(e0, e1);
    if (L <= r.t) continue;
    const double u = ((x.x - e0.x) * (e1.x - e0.x) + (x.y - e0.y) * (e1.y - e0.y)) / (L * L);
    if (u * L < -r.t || (u - 1) * L > r.t) continue;
    best = x.z;
  }
  return best;
}

// The next slope step above the current level: the edges that change their
// slope there are flagged; kNoEvent when none.
double KinkLevel(Sweep& r) {
  double lvl = kNoEvent;
  for (int i = 1; i <= r.slots; ++i) {
    Slot& s = r.s[i];
    s.kink = false;
    if (!s.active || s.step >= kRoofMaxSteps) continue;
    const TRoofStep& nx = r.w.step[s.edge][s.step + 1];
    if (nx.defined && nx.height > r.level + r.t) lvl = std::min(lvl, double(nx.height));
  }
  if (lvl >= kNoEvent) return lvl;
  for (int i = 1; i <= r.slots; ++i) {
    Slot& s = r.s[i];
    if (!s.active || s.step >= kRoofMaxSteps) continue;
    const TRoofStep& nx = r.w.step[s.edge][s.step + 1];
    if (nx.defined && std::fabs(nx.height - lvl) <= r.t) s.kink = true;
  }
  return lvl;
}

// A vertex strictly inside the plan segment a-b.
bool StrictlyInside(const P3& a, const P3& b, const P3& p, double t) {
  const double L = PlanDist(a, b);
  if (L <= 2 * t) return false;
  const double ux = (b.x - a.x) / L, uy = (b.y - a.y) / L;
  const double along = (p.x - a.x) * ux + (p.y - a.y) * uy;
  const double off = std::fabs(-(p.x - a.x) * uy + (p.y - a.y) * ux);
  return off <= t && along > t && along < L - t;
}

// Edges this close to running back along each other count as folded.
constexpr double kFoldAngle = 1e-3;

// The inside of the wavefront at vertex a, as the angle of its outgoing edge
// and the angle turned from there, the outline's way, to its incoming edge
// (taken backwards): 0 where the two edges fold back onto each other.
void Wedge(const Sweep& r, int a, double& from, double& width) {
  const Slot& s = r.s[a];
  const Slot& p = r.s[s.prev];
  const double m = r.ccw ? 1 : -1;  // a clockwise outline is mirrored
  from = std::atan2(m * s.dy, s.dx);
  const double back = std::atan2(-m * p.dy, -p.dx);
  width = std::remainder(back - from, 2 * std::numbers::pi);
  if (width < 0) width += 2 * std::numbers::pi;
  // Edges folded back onto each other enclose nothing.
  if (width > 2 * std::numbers::pi - kFoldAngle) width = 0;
}

// The two edges at vertex a run back along each other: its inside is empty,
// so it splits no edge but its own.
bool Folded(const Sweep& r, int a) {
  double f, w;
  Wedge(r, a, f, w);
  return w < kFoldAngle;
}

// Two vertices at one place whose insides overlap (two fronts running into
// each other) or fill the plane around it together (a pinched loop), rather
// than touch back to back with outside between them (the two halves of a
// split, two loops touching).
bool WedgesOverlap(const Sweep& r, int a, int b) {
  constexpr double kEps = 1e-6;
  double fa, wa, fb, wb;
  Wedge(r, a, fa, wa);
  Wedge(r, b, fb, wb);
  auto turn = [](double x) { return x - 2 * std::numbers::pi * std::floor(x / (2 * std::numbers::pi)); };
  return turn(fb - fa) < wa - kEps || turn(fa - fb) < wb - kEps || wa + wb >= 2 * std::numbers::pi - kEps;
}

void EndSlot(Sweep& r, int a) {
  WritePath(r, a);
  Unlink(r, a);
}

// The loops of vertices a and b cross between them: prev(a) goes on to b,
// prev(b) to a.
void CrossLoops(Sweep& r, int a, int b) {
  Slot &s = r.s[a], &e = r.s[b];
  WritePath(r, a), WritePath(r, b);
  const int pa = s.prev, pb = e.prev;
  r.s[pa].next = b, e.prev = pa;
  r.s[pb].next = a, s.prev = pb;
  s.state = CornerState(r, a), e.state = CornerState(r, b);
}

// The loops' repairs at the current level; true when something changed.
bool MendOnce(Sweep& r) {
  const double t = r.t;
  for (int a = 1; a <= r.slots; ++a) {
    Slot& s = r.s[a];
    if (!s.active) continue;
    const int size = LoopSize(r, a);
    if (size <= 2) {
      const int b = s.next;
      WritePath(r, a);
      if (b != a) {
        WritePath(r, b);
        AddSegment(r, s.pos, r.s[b].pos, kRoofLineRidge);
        Unlink(r, b);
      }
      Unlink(r, a);
      return true;
    }
    // An edge that shrank to nothing.
    const int nx = s.next;
    if (PlanDist(s.pos, r.s[nx].pos) <= t) {
      WritePath(r, nx);
      EndSlot(r, a);
      r.s[nx].state = CornerState(r, nx);
      return true;
    }
  }
  for (int a = 1; a <= r.slots; ++a) {
    Slot& s = r.s[a];
    if (!s.active) continue;
    // Neighbours along one line: equal slopes merge (the later edge ends),
    // otherwise the steeper one ends along its current edge.
    const int p = s.prev;
    const double k = r.s[p].dx * s.dy - r.s[p].dy * s.dx;
    const double dot = r.s[p].dx * s.dx + r.s[p].dy * s.dy;
    if (std::fabs(k) < 1e-6 && dot > 0) {
      const double zp = std::fabs(r.s[p].pl[2]), za = std::fabs(s.pl[2]);
      if (std::fabs(zp - za) < 1e-6) {
        AddSegment(r, s.written, s.pos, kRoofLineMerge, true);
        s.written = s.pos;
        Unlink(r, a);
        return true;
      }
      // The steeper plane (the smaller normal z) ends; when that is the
      // earlier edge the later one's vertex moves back to its start.
      const int gone = zp < za ? p : a;
      const int after = r.s[gone].next;
      AddSegment(r, r.s[gone].pos, r.s[after].pos, kRoofLineEave);
      WritePath(r, after);
      EndSlot(r, gone);
      if (gone == p) r.s[a].pos = r.s[p].pos, r.s[a].written = r.s[a].pos;
      r.s[after].state = CornerState(r, after);
      return true;
    }
  }
  for (int a = 1; a <= r.slots; ++a) {
    Slot& s = r.s[a];
    if (!s.active) continue;
    for (int b = 1; b <= r.slots; ++b) {
      Slot& e = r.s[b];
      if (!e.active || b == a || b == s.prev) continue;
      // Two vertices at one place whose fronts run into each other: their
      // loops cross there.
      if (b != s.next && PlanDist(s.pos, e.pos) <= t && WedgesOverlap(r, a, b)) {
        CrossLoops(r, a, b);
        return true;
      }
      // A vertex inside another edge splits it (its own next edge too, where
      // the two edges fold onto each other, but no other).
      if (StrictlyInside(e.pos, r.s[e.next].pos, s.pos, t) && (b == s.next || !Folded(r, a))) {
        // Two valleys that meet head on a little apart cross their loops
        // too: split, the piece of b between them would fold back along an
        // edge of a's and the loops would cross back at once. The stretch
        // between them is a ridge. Each on the other's outgoing edge (the
        // two edges nearly parallel), the vertex of prev(a) and b lies at a,
        // that of prev(b) and a at b.
        if (b != s.next && StrictlyInside(s.pos, r.s[s.next].pos, e.pos, t) && WedgesOverlap(r, a, b)) {
          CrossLoops(r, a, b);
          AddSegment(r, s.pos, e.pos, kRoofLineRidge);
          std::swap(s.pos, e.pos);
          s.written = s.pos, e.written = e.pos;
          return true;
        }
        // Each on the other's incoming edge: a near the end of b, b's next
        // vertex on a's incoming edge, or within 2 t of a (where vertices
        // between nearly parallel planes miss one place by a hair). The
        // vertices keep their places.
        const int bn = e.next;
        if (bn != s.next && bn != s.prev && bn != a &&
            (StrictlyInside(r.s[s.prev].pos, s.pos, r.s[bn].pos, t) || PlanDist(s.pos, r.s[bn].pos) <= 2 * t) &&
            WedgesOverlap(r, a, bn)) {
          CrossLoops(r, a, bn);
          AddSegment(r, s.pos, r.s[bn].pos, kRoofLineRidge);
          return true;
        }
        int c = 0;
        for (int i = 1; i <= r.slots && !c; ++i)
          if (!r.s[i].active) c = i;
        if (!c && r.slots < kRoofMaxEdges) c = ++r.slots;
        if (!c) {  // no slot left: the vertex ends here
          EndSlot(r, a);
          return true;
        }
        WritePath(r, a);
        const int pa = s.prev, nb = e.next;
        r.s[c] = e;
        Slot& cs = r.s[c];
        cs.active = true;
        cs.pos = s.pos, cs.written = s.pos;
        r.s[pa].next = c, cs.prev = pa;
        cs.next = nb, r.s[nb].prev = c;
        e.next = a, s.prev = b;
        s.state = CornerState(r, a), cs.state = CornerState(r, c);
        return true;
      }
    }
  }
  return false;
}

void Mend(Sweep& r) {
  for (int guard = 0; guard < 8 * kRoofMaxEdges && MendOnce(r); ++guard) {
  }
}

// The slot's current step is horizontal.
bool FlatStep(const Sweep& r, int a) {
  const Slot& s = r.s[a];
  return std::fabs(r.w.step[s.edge][std::min(s.step, kRoofMaxSteps)].angle) < 1e-4f;
}

// The loop of slot k, whose slope has turned flat at this level, becomes a
// flat face: the flat plane lies below every plane still rising inside the
// loop, so it takes all of it. The loop's sides become its outline (kink
// lines, where the sloped faces below end), k's side its eave, and the
// loop's slots end. False when the loop does not lie at this level.
bool FlatStrip(Sweep& r, int k) {
  std::vector<int> loop{k};
  for (int i = r.s[k].next; i != k && int(loop.size()) <= r.slots; i = r.s[i].next) loop.push_back(i);
  for (int a : loop)
    if (std::fabs(r.s[a].pos.z - r.level) > r.t) return false;
  for (int a : loop) WritePath(r, a);
  for (int a : loop) AddSegment(r, r.s[a].pos, r.s[r.s[a].next].pos, kRoofLineKink);
  const Slot& sk = r.s[k];
  const int h = HistIndex(r, sk.edge, sk.step);
  if (h <= kMaxPlanes) {
    Hist& hs = r.h[h];
    if (!hs.used) {
      hs.used = true;
      hs.pl[0] = hs.pl[1] = 0;
      hs.pl[2] = r.ccw ? 1 : -1;
      hs.pl[3] = -hs.pl[2] * r.level;
      hs.edge = sk.edge, hs.step = sk.step;
    }
    AddEave(r, h, sk.pos, r.s[sk.next].pos);
  }
  for (int a : loop) r.s[a].active = false, r.s[a].state = 0;
  return true;
}

// Every loop with a slot whose slope is flat now closes as a flat face.
// The listed steps make a flat strip only between two horizontal edges two
// apart (four edges), and otherwise end every edge and leave the roof open;
// any loop at this level is closed flat here instead.
// False when one of them could not be closed (it does not lie at this
// level): a flat slot cannot be swept.
bool CloseFlatLoops(Sweep& r) {
  bool closed = true;
  for (int a = 1; a <= r.slots; ++a)
    if (r.s[a].active && FlatStep(r, a)) closed = FlatStrip(r, a) && closed;
  return closed;
}

// An edge that shrinks to nothing at this level: both its vertices go to
// the point where its plane and its neighbours' meet. A vertex between two
// nearly parallel planes is far less exact than that point, and would stay
// apart from its neighbour by more than the tolerance: the edge would turn
// inside out instead of ending. Edges that shrink one after the other along
// a loop (a loop that closes in a point) each give a point of their own;
// lying within 2 t of their mean, they all go to the mean, since taken one
// by one they could leave the run's ends farther apart than the tolerance
// and the faces between them open.
void SnapCollapses(Sweep& r) {
  bool ends[kRoofMaxEdges + 1] = {};
  P3 at[kRoofMaxEdges + 1];
  double z[kRoofMaxEdges + 1];
  for (int a = 1; a <= r.slots; ++a) {
    const Slot& s = r.s[a];
    if (!s.active || s.next == s.prev || s.next == a) continue;
    P3 x;
    if (!Meet3(r.s[s.prev].pl, s.pl, r.s[s.next].pl, x) || std::fabs(x.z - r.level) > r.t) continue;
    z[a] = x.z, x.z = r.level;
    ends[a] = true, at[a] = x;
  }
  int run[kRoofMaxEdges + 1];
  bool taken[kRoofMaxEdges + 1] = {};
  for (int a = 1; a <= r.slots; ++a) {
    if (!ends[a]) continue;
    int first = a;
    for (int k = 0; k < r.slots && ends[r.s[first].prev] && r.s[first].prev != a; ++k) first = r.s[first].prev;
    int len = 0;
    for (int i = first; ends[i] && len < r.slots; i = r.s[i].next) run[len++] = i, ends[i] = false;
    P3 m;
    for (int k = 0; k < len; ++k) m.x += at[run[k]].x, m.y += at[run[k]].y;
    m.x /= len, m.y /= len, m.z = r.level;
    bool close = len > 1;
    for (int k = 0; k < len; ++k) close = close && PlanDist(at[run[k]], m) <= 2 * r.t;
    if (close) {
      for (int k = 0; k < len; ++k) r.s[run[k]].pos = m, r.s[r.s[run[k]].next].pos = m;
      continue;
    }
    // Points far apart (two edges of a sharp spike between nearly parallel
    // planes, which close along its whole length at one level): the edge
    // whose point is lowest ends first, and one that shares a vertex with
    // it keeps that vertex where the lower one ends, and its length, to end
    // at an event of its own; each going to its own point would leave the
    // other turned inside out.
    std::sort(run, run + len, [&](int i, int j) { return z[i] < z[j]; });
    for (int k = 0; k < len; ++k) {
      const int i = run[k], j = r.s[i].next;
      if (taken[i] || taken[j]) continue;
      taken[i] = taken[j] = true;
      r.s[i].pos = at[i], r.s[j].pos = at[i];
    }
  }
}

// One pass: false when the sweep has ended.
bool Pass(Sweep& r) {
  double next = kNoEvent;
  for (int a = 1; a <= r.slots; ++a)
    if (r.s[a].active) next = std::min(next, EventOfEdge(r, a));
  const double kink = KinkLevel(r);
  bool kinked = kink < kNoEvent;
  if (kinked && kink - r.t >= next) {
    kinked = false;
    for (int i = 1; i <= r.slots; ++i) r.s[i].kink = false;
  }
  if (kinked) next = kink;
  if (next >= kNoEvent * (1 - 1e-6)) {
    for (int a = 1; a <= r.slots; ++a)
      if (r.s[a].active) EndSlot(r, a);
    return false;
  }
  r.level = next;
  for (int a = 1; a <= r.slots; ++a) {
    Slot& s = r.s[a];
    if (!s.active) continue;
    P3 x;
    if (MeetAtLevel(r.s[s.prev].pl, s.pl, next, x)) s.pos = x;
    else s.pos.z = next;
  }
  SnapCollapses(r);
  Mend(r);
  if (kinked) {
    bool flat = false;
    for (int a = 1; a <= r.slots; ++a) {
      Slot& s = r.s[a];
      if (!s.active || !s.kink) continue;
      ++s.step;
      if (FlatStep(r, a)) flat = true;
    }
    // A flat loop that cannot be closed cannot be swept: the roof ends at
    // this level.
    if (flat && !CloseFlatLoops(r)) {
      for (int a = 1; a <= r.slots; ++a)
        if (r.s[a].active) EndSlot(r, a);
      return false;
    }
    for (int a = 1; a <= r.slots; ++a) {
      Slot& s = r.s[a];
      if (!s.active || !s.kink) continue;
      WritePath(r, a), WritePath(r, s.next);
      AddSegment(r, s.pos, r.s[s.next].pos, kRoofLineKink);
      EdgePlane(r, a);
      AddEave(r, HistIndex(r, s.edge, s.step), s.pos, r.s[s.next].pos);
    }
  }
  bool any = false;
  for (int a = 1; a <= r.slots; ++a) any = any || r.s[a].active;
  return any;
}

// ---- Faces -----------------------------------------------------------------------------------

float FaceTol(const Sweep& r) { return float(r.t); }

void AddEnt(Sweep& r, TEntRec& e, const TLglAddr& layer, int16_t user0, int16_t user3) {
  if (r.addFailed) return;
  if (!EntAdd(e, r.pen, layer)) {
    ReportAddFailed();
    r.addFailed = true;
    return;
  }
  e.user0 = user0, e.user1 = r.id.user1, e.user2 = r.id.user2, e.user3 = user3;
  EntUpdate(e);
  if (LyrIsOnAt(layer)) DrawEnt(e, 1, 0);
}

// One slab of at most 36 points: repeated points (the higher one goes) and
// points between parallel edges are dropped first.
void AddSlab(Sweep& r, std::vector<TVec3> pts, const float normal[3], int16_t user0, int16_t user3) {
  const double vs = ViewScaleSquared();
  for (size_t i = 0; pts.size() > 2 && i < pts.size();) {
    const size_t j = (i + 1) % pts.size();
    const double dx = pts[i].x - pts[j].x, dy = pts[i].y - pts[j].y, dz = pts[i].z - pts[j].z;
    if (dx * dx + dy * dy + dz * dz <= vs) {
      pts.erase(pts.begin() + long(pts[j].z > pts[i].z ? j : i));
      continue;
    }
    ++i;
  }
  for (size_t i = 0; pts.size() > 2 && i < pts.size();) {
    const TVec3& a = pts[(i + pts.size() - 1) % pts.size()];
    const TVec3& b = pts[i];
    const TVec3& c = pts[(i + 1) % pts.size()];
    if (ParallelSense(TVec3{b.x - a.x, b.y - a.y, b.z - a.z}, TVec3{c.x - b.x, c.y - b.y, c.z - b.z}, 1e-4f) != 0) {
      pts.erase(pts.begin() + long(i));
      continue;
    }
    ++i;
  }
  if (pts.size() < 3 || int(pts.size()) > kPolyMaxPoints) return;
  TEntRec e;
  EntInit(e, VXEntSlb);
  e.ply.npnts = int16_t(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) e.ply.poly[i] = pts[i], e.ply.isln[i] = 1;
  const double c = std::fabs(double(normal[2]));
  const double drop = c > 1e-4 ? r.w.thickness / c : 0;
  e.ply.thick = TVec3{pts[0].x, pts[0].y, float(pts[0].z - drop)};
  AddEnt(r, e, r.faceLayer, user0, user3);
}

struct PieceSink {
  Sweep* r;
  const float* normal;
  int16_t user0, user3;
};

int32_t SlabPiece(int32_t count, const float* xyz, const uint8_t*, void* user) {
  auto& k = *static_cast<PieceSink*>(user);
  std::vector<TVec3> pts;
  for (int i = 0; i < count; ++i) pts.push_back(TVec3{xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
  AddSlab(*k.r, pts, k.normal, k.user0, k.user3);
  return k.r->addFailed ? 0 : 1;
}

// The lines of a vertical face: vertical, horizontal eave below a raised
// edge, other horizontal, and gable lines rising or falling along the face.
void ClassifyGable(Sweep& r, const std::vector<TVec3>& loop, const Hist& h) {
  const float t = FaceTol(r);
  const TVec3 e0 = ToVec(h.eave0), e1 = ToVec(h.eave1);
  for (size_t i = 0; i < loop.size(); ++i) {
    const TVec3 &a = loop[i], &b = loop[(i + 1) % loop.size()];
    for (Seg& s : r.segs) {
      if (!SegmentsMatch(s.a, s.b, a, b, t)) continue;
      const double plan = std::hypot(double(b.x) - a.x, double(b.y) - a.y), dz = double(b.z) - a.z;
      if (plan <= t) s.kind = kRoofLineVertical;
      else if (std::fabs(dz) <= t) s.kind = SegmentsMatchProper(a, b, e0, e1, t) ? kRoofLineEave : kRoofLineKink;
      else s.kind = dz > 0 ? -kRoofLineMerge : kRoofLineMerge;
    }
  }
}

void HideGableEave(Sweep& r, const Hist& h, int16_t eaveNo) {
  const float t = FaceTol(r);
  const TVec3 e0 = ToVec(h.eave0), e1 = ToVec(h.eave1);
  for (Seg& s : r.segs) {
    if (eaveNo <= r.n0 && SegmentsMatchProper(s.a, s.b, e0, e1, t)) s.hide = true;
    const bool touches = PointsNear(s.a, e0, t) || PointsNear(s.a, e1, t) || PointsNear(s.b, e0, t) ||
                         PointsNear(s.b, e1, t);
    if (!touches) continue;
    TVec3 d{s.b.x - s.a.x, s.b.y - s.a.y, s.b.z - s.a.z}, u;
    VectorUnit(d, u);
    const float lim = VectorLenB(d) < 100 ? 1e-3f : 1e-4f;
    if (std::hypot(u.x, u.y) <= lim) s.hide = true;
  }
}

void MakeFace(Sweep& r, std::vector<TVec3> loop, const Hist& h, const float normal[3], int16_t eaveNo) {
  if (!r.ccw) std::reverse(loop.begin(), loop.end());
  const bool vertical = std::fabs(normal[2]) < 1e-4f;
  if (vertical) {
    ClassifyGable(r, loop, h);
    if (!r.flag || r.w.verticalFirst[h.edge]) {
      HideGableEave(r, h, eaveNo);
      return;
    }
  }
  if (loop.size() < 3) return;
  const int16_t user0 = int16_t(r.id.marker + (vertical ? 1 : 0));
  if (int(loop.size()) <= kPolyMaxPoints) {
    AddSlab(r, loop, normal, user0, eaveNo);
    return;
  }
  std::vector<float> xyz;
  for (const TVec3& p : loop) xyz.insert(xyz.end(), {p.x, p.y, p.z});
  std::vector<uint8_t> flags(2 * kMaxTrace, 1);
  PkPolygon* handle = nullptr;
  if (!CKernInitPolygon(&handle, int16_t(loop.size()), xyz.data(), flags.data(), 0, int16_t(kMaxTrace))) return;
  PieceSink sink{&r, normal, user0, eaveNo};
  CKernTriangulate(handle, kPolyMaxPoints, SlabPiece, &sink);
  CKernFreePolygon(handle);
}

// Walks the face of one plane slot from its eave segment, always taking the
// sharpest turn to the face's side. A segment that leads nowhere (a sliver
// of another face that lies in this plane within the tolerance) is left
// behind and the walk goes on from the point before it. The listed walk
// ends without a face as soon as a pass finds no segment, which lost whole
// faces to such slivers.
bool TraceFace(Sweep& r, const Hist& h, const TVec3& ref, std::vector<TVec3>& loop, int marked) {
  const float t = FaceTol(r);
  const TVec3 start = ToVec(h.eave0);
  loop.assign({start, ToVec(h.eave1)});
  for (Seg& s : r.segs)
    if (s.use == 3 && SegmentsMatchProper(s.a, s.b, start, loop[1], t)) s.use = 1;
  for (int pass = 0; pass <= 2 * marked + 1; ++pass) {
    const TVec3 prev = loop[loop.size() - 2], cur = loop.back();
    int best = -1;
    float bestAngle = 0;
    TVec3 bestEnd{};
    for (size_t i = 0; i < r.segs.size(); ++i) {
      Seg& s = r.segs[i];
      if (s.use != 3) continue;
      TVec3 other;
      if (PointsNear(s.a, cur, t)) other = s.b;
      else if (PointsNear(s.b, cur, t)) other = s.a;
      else continue;
      const float ang = VertexAngle(prev, cur, other, ref);
      const bool better = best < 0 || ang < bestAngle - 1e-4f ||
                          (std::fabs(ang - bestAngle) <= 1e-4f &&
                           DistanceSquared2D(other, cur) < DistanceSquared2D(bestEnd, cur));
      if (better) best = int(i), bestAngle = ang, bestEnd = other;
    }
    if (best < 0) {
      if (loop.size() <= 2) return false;
      loop.pop_back();
      continue;
    }
    r.segs[size_t(best)].use = 1;
    if (PointsNear(bestEnd, start, t)) return true;
    if (int(loop.size()) >= kMaxTrace) return false;
    loop.push_back(bestEnd);
  }
  return false;
}

// Traces and makes the face that starts at one eave of a plane slot.
void TraceFaceFrom(Sweep& r, const Hist& h, const float plane[4]) {
  const float t = FaceTol(r);
  int marked = 0;
  for (Seg& s : r.segs) {
    s.use = 0;
    if (!s.inner && SegmentOnPlane(s.a, s.b, plane) && !PointsNear(s.a, s.b, t)) s.use = 3, ++marked;
  }
  if (marked < 2) return;
  const int16_t eaveNo = int16_t(r.group[h.edge] + r.n0 * (h.step - 1));
  const TVec3 ref{plane[0], plane[1], plane[2]};
  std::vector<TVec3> loop;
  const bool ok = TraceFace(r, h, ref, loop, marked);
  for (Seg& s : r.segs) s.use = 0;
  if (!ok) return;
  TVec3 sig{0, 0, 0};
  for (size_t i = 0; i < loop.size(); ++i) {
    if (PointsNear(loop[i], loop[(i + 1) % loop.size()], t / 10)) continue;
    sig.x += SignedSqrt(loop[i].x), sig.y += SignedSqrt(loop[i].y), sig.z += SignedSqrt(loop[i].z);
  }
  for (const Face& f : r.faces)
    if (PointsNear(f.sig, sig, t) && ParallelSense(f.normal, ref, 1e-4f) != 0) return;
  if (int(r.faces.size()) < kMaxPlanes) r.faces.push_back(Face{sig, ref});
  const float normal[3] = {plane[0], plane[1], plane[2]};
  MakeFace(r, loop, h, normal, eaveNo);
}

void TraceFaces(Sweep& r) {
  for (int hi = 1; hi <= kMaxPlanes && !r.addFailed; ++hi) {
    const Hist& h = r.h[hi];
    if (!h.used || !h.hasEave) continue;
    float plane[4];
    for (int k = 0; k < 4; ++k) plane[k] = float(h.pl[k]);
    TraceFaceFrom(r, h, plane);
    for (const auto& e : h.more) {
      if (r.addFailed) break;
      Hist piece = h;
      piece.eave0 = e.first, piece.eave1 = e.second;
      TraceFaceFrom(r, piece, plane);
    }
  }
}

void WriteLines(Sweep& r) {
  for (const Seg& s : r.segs) {
    if (s.hide || r.addFailed) continue;
    TEntRec e;
    EntInit(e, VXEntLn3);
    e.lin.pt1 = s.a, e.lin.pt2 = s.b;
    AddEnt(r, e, r.lineLayer, r.id.marker, s.kind);
  }
}

struct GaugeTint {
  GaugeTint() { SetGaugeUsedColour(true); }
  ~GaugeTint() { SetGaugeUsedColour(false); }
};

}  // namespace

int RoofMaxIterations(int n) { return std::max(150, 3 * n); }

int16_t RoofBuild(const TEntRec& outline, const TLglAddr& first, const TLglAddr& second, uint8_t flag) {
  GaugeTint tint;
  std::unique_ptr<Sweep> run(new (std::nothrow) Sweep);
  if (!run) return 1;
  Sweep& r = *run;
  TEntRec e;
  int16_t n;
  if (!RoofOutlineCheck(outline, e, n)) return 2;
  r.t = std::sqrt(ViewScaleSquared());
  r.flag = flag;
  r.id = RoofIdentityOf(e);
  e.user0 = r.id.marker, e.user1 = r.id.user1, e.user2 = r.id.user2;
  // Roof entities carry the outline's identity; an outline that cannot be
  // rewritten (another station's layer) gets no roof.
  if (!EntUpdate(e)) return 1;
  RoofSlopeTableInit(r.w, n, e.pln.base);
  r.w.thickness = RoofThickness(e);
  r.w.eaveBottom = RoofEaveBottom(e);
  const bool noAttrs = RoofReadEdgeAttrs(e, r.w) != 0;
  r.faceLayer = first, r.lineLayer = second;
  if (noAttrs || IsNil(first) || IsNil(second)) r.faceLayer = r.lineLayer = DwgCurLayer();
  LyrEndLastGroup(r.faceLayer);
  LyrEndLastGroup(r.lineLayer);
  if (TOpenDrawing* d = Dwg()) r.pen = d->pen;
  float area = 0;
  PolyvertAreaIn(e.file, e.pln.firstVert, area);
  r.ccw = area >= 0;
  if (!ReadOutline(r, e)) return 2;
  r.outline = e;
  PrepareEdges(r);
  double lowest = kNoEvent;
  for (int i = 1; i <= r.slots; ++i) {
    Slot& s = r.s[i];
    if (!s.active) continue;
    s.state = CornerState(r, i);
    if (s.pos.z < lowest - r.t) lowest = s.pos.z;
  }
  r.level = lowest < kNoEvent ? lowest : 0;
  for (int i = 1; i <= r.slots; ++i)
    if (r.s[i].active) EdgePlane(r, i);
  for (int i = 1; i <= r.slots; ++i) {
    Slot& s = r.s[i];
    if (!s.active) continue;
    if (s.hist) AddEave(r, s.hist, s.pos, r.s[s.next].pos);
    AddSegment(r, s.pos, r.s[s.next].pos, kRoofLineEave);
  }
  // A roof flat from its eaves is one flat face.
  CloseFlatLoops(r);
  Mend(r);
  const int limit = RoofMaxIterations(r.n0);
  for (int pass = 0; pass < limit && Pass(r); ++pass) {
  }
  for (int i = 1; i <= r.slots; ++i)
    if (r.s[i].active) EndSlot(r, i);
  TraceFaces(r);
  WriteLines(r);
  LyrEndLastGroup(r.faceLayer);
  LyrEndLastGroup(r.lineLayer);
  return 0;
}
