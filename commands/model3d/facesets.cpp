// Sections of face sets by a plane and the face-set booleans. Each boolean
// works face by face: the other solid is cut with the face's plane, every
// closed loop of the cut is combined with the face in that plane by the
// polygon kernel, and the resulting outlines become faces, copies of the
// face with the new outline. The faces are collected in memory and added to
// the target layer at the end, so a bound passed leaves the drawing as it was.
#include "commands/model3d/facesets.h"
#include "commands/model3d/setfaces.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "kernel/base/ckern.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"

namespace {

// Cuts solids made of faces with planes and builds their difference, intersection and union. Run
// checks both sets and walks the faces of each; StartFace fits a face's plane, FaceSetSectionLoops
// yields the other solid's outlines in it, and Combine works on both as flat outlines with one
// axis dropped. WriteFace and WriteHole lift the results back into the plane and collect them in
// TBoolWork, which Commit stores. StartFace has to come first for each face, since the later steps
// rely on the plane, axis and current result it sets. Point comparisons use this tolerance, a
// length taken from the view scale.
float Tol() { return std::sqrt(ViewScaleSquared()); }

bool Near(const TVec3& a, const TVec3& b, float t) {
  // Differences are taken in double and compared as squares, which avoids a root and keeps small
  // distances between large coordinates usable. A distance of exactly t still counts as near.
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return dx * dx + dy * dy + dz * dz <= double(t) * t;
}

double Dist2(const TVec3& a, const TVec3& b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// Limits the stored count to the corner array, so damaged counts cannot lead a loop past its end.
int Corners(const TEntRec& e) { return std::clamp<int>(e.ply.npnts, 0, kPolyMaxPoints); }

template <class F>
void ForFaces(int16_t set, bool skipMarked, F f) {
  ForSetFaces(set, skipMarked, f);
}

void FaceSegments(const TEntRec& f, const float plane[4], TSectionList& list, float t) {
  const int n = Corners(f);
  if (n < 3) return;
  const TVec3* v = f.ply.poly;
  int16_t side[kPolyMaxPoints];
  bool allOn = true;
  for (int i = 0; i < n; ++i) {
    side[i] = PointPlaneSide(v[i], plane);
    allOn = allOn && side[i] == 0;
  }
  // A face lying in the plane adds nothing here; its border comes from the neighbouring faces that
  // meet the plane there.
  if (allOn) return;
  // Edge i ends at vertex i. A vertex touching the plane from one side
  // makes neither of its edges cross.
  bool eligible[kPolyMaxPoints];
  std::fill(eligible, eligible + n, true);
  for (int i = 0; i < n; ++i) {
    if (side[i] != 0) continue;
    const int16_t before = side[(i + n - 1) % n], after = side[(i + 1) % n];
    // With sides +, 0, + both edges at the middle vertex are struck out; with -, 0, + they stay,
    // because the outline really passes through.
    if (before != 0 && before == after) eligible[i] = eligible[(i + 1) % n] = false;
  }
  TVec3 cross[kPolyMaxPoints];
  int nc = 0;
  for (int c = 0; c < n; ++c) {
    const int d = (c + 1) % n;
    const int16_t b = side[c], e = side[d];
    // An edge counts when its ends lie on opposite sides or exactly one end is on the plane. An
    // edge with both ends on it gives no point of its own; its neighbours supply the two ends.
    const bool crosses = (b != 0 && e != 0 && b != e) || ((b == 0) != (e == 0));
    if (!crosses || !eligible[d]) continue;
    TVec3 x{};
    if (e != 0) LinePlaneIntersectView(v[c], v[d], plane, x);
    else PointProjectToPlane(v[d], plane, x);
    bool known = false;
    // A corner on the plane is reached by the edge before and the edge after it, and has to count
    // once. For sides -, 0, +, + the points are the second corner, the same again, and the
    // crossing on the closing edge: two remain.
    for (int k = 0; k < nc && !known; ++k) known = Near(cross[k], x, t);
    if (!known) cross[nc++] = x;
  }
  // The points are paired into stretches inside the face, so an odd number cannot be used and the
  // face is left out.
  if (nc == 0 || nc % 2 != 0) return;
  if (nc > 2) {
    int outer = 0;
    const TVec3 origin{0, 0, 0};
    // The points lie on one line, and the one farthest from any fixed point is always an end of
    // it. Sorting by distance from that end gives their order along the line: 1, 4, 6, 9 becomes
    // 9, 6, 4, 1, and the pairs 9-6 and 4-1 are the stretches inside a concave face.
    for (int k = 1; k < nc; ++k)
      if (Dist2(cross[k], origin) > Dist2(cross[outer], origin)) outer = k;
    const TVec3 o = cross[outer];
    std::stable_sort(cross, cross + nc, [&](const TVec3& p, const TVec3& q) { return Dist2(p, o) < Dist2(q, o); });
  }
  for (int k = 0; k + 1 < nc; k += 2) {
    // A stretch shorter than the tolerance is a mere touch and would give the chain a segment
    // without direction.
    if (Near(cross[k], cross[k + 1], t)) continue;
    // An edge of the solid lying in the plane comes from both its faces: once is enough.
    bool twice = false;
    for (int i = 0; i < std::min<int>(list.count, kSectionMaxSegments) && !twice; ++i)
      twice = SegmentsMatch(list.seg[i].a, list.seg[i].b, cross[k], cross[k + 1], t);
    if (twice) continue;
    if (list.count < kSectionMaxSegments) list.seg[list.count] = TSectionSegment{cross[k], cross[k + 1], 0};
    // Counts on past the array's end without storing, so SegmentCountUsable can tell an overfull
    // section from a full one and refuse it.
    ++list.count;
  }
}

// Chains one loop from segment `first`; its point count, or 0 without closing.
int Chain(TSectionList& list, int first, TVec3* pts, bool takeUsed, float t) {
  // From segments a-b, b-c and c-a it starts with a and b, appends c, then meets a again and
  // returns 3. The closing point is not repeated in the output.
  const int count = std::min<int>(list.count, kSectionMaxSegments);
  list.seg[first].used = 1;
  pts[0] = list.seg[first].a;
  pts[1] = list.seg[first].b;
  int n = 2;
  TVec3 last = pts[1], before = pts[0];
  // The number of rounds is bounded, so segments that circle without returning to the start cannot
  // keep the loop running.
  for (int round = 0; round <= count; ++round) {
    bool found = false;
    TVec3 next{};
    for (int k = 0; k < count && !found; ++k) {
      TSectionSegment& s = list.seg[k];
      if (takeUsed && s.used) continue;
      // The far end must not be the point just left, otherwise the walk would go straight back,
      // above all when used segments are not skipped.
      if (Near(s.a, last, t) && !Near(s.b, before, t)) next = s.b, found = true;
      else if (Near(s.b, last, t) && !Near(s.a, before, t)) next = s.a, found = true;
      if (found && takeUsed) s.used = 1;
    }
    if (!found) return 0;
    // A loop with more points than the buffer holds counts on without storing and is reported as
    // 0, not cut short.
    if (Near(next, pts[0], t)) return n <= kSectionMaxPoints ? n : 0;
    if (n < kSectionMaxPoints) pts[n] = next;
    ++n;
    before = last;
    last = next;
  }
  return 0;
}

// Fewer than three segments cannot enclose an area, and a count above the limit means that some
// were not stored.
bool SegmentCountUsable(const TSectionList& list) { return list.count >= 3 && list.count <= kSectionMaxSegments; }

}  // namespace

void FaceSetSectionSegments(const float plane[4], int16_t set, TSectionList& list) {
  list.count = 0;
  const float t = Tol();
  ForFaces(set, false, [&](const TEntRec& f) {
    FaceSegments(f, plane, list, t);
    return true;
  });
}

int FaceSetSection(const float plane[4], int16_t set, TVec3* points) {
  std::unique_ptr<TSectionList> list(new (std::nothrow) TSectionList);
  if (!list) return 0;
  FaceSetSectionSegments(plane, set, *list);
  // Gives only the loop that contains the first segment, and 0 when there is none. The caller's
  // buffer needs room for kSectionMaxPoints.
  if (!SegmentCountUsable(*list)) return 0;
  return Chain(*list, 0, points, false, Tol());
}

bool FaceSetSectionLoops(const float plane[4], int16_t set, TVec3* points, TSectionLoops& it, int& pointCount) {
  // The first call builds the segment list and later calls take further loops from it, so plane,
  // set and iterator must stay the same throughout. Each call overwrites the points.
  if (it.state == 0) {
    it.state = 1;
    it.list.reset(new (std::nothrow) TSectionList);
    if (!it.list) return false;
    FaceSetSectionSegments(plane, set, *it.list);
  }
  if (!it.list || !SegmentCountUsable(*it.list)) {
    it.list.reset();
    return false;
  }
  int first = -1;
  for (int k = 0; k < it.list->count && first < 0; ++k)
    if (!it.list->seg[k].used) first = k;
  const int n = first < 0 ? 0 : Chain(*it.list, first, points, true, Tol());
  // No unused segment left, or a chain that does not close, ends the iteration. With the list
  // released, further calls return false too.
  if (n == 0) {
    it.list.reset();
    return false;
  }
  pointCount = n;
  return true;
}

// ---- Booleans ------------------------------------------------------------------------

bool FaceSetCheck(int16_t set, int32_t& total) {
  // Accepts polygons without holes and slabs whose thickness reaches the limit along at least one
  // axis; any other kind refuses the set. More than two members are required. The total grows even
  // on refusal and serves the progress display.
  const float vs = ViewScaleSquared();
  int32_t members = 0;
  bool ok = true;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetSelection(scan, set);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    ++members;
    if (e.kind == VXEntPly) ok = ok && IsNil(e.ply.firstHole);
    else if (e.kind == VXEntSlb)
      ok = ok && (std::fabs(e.ply.thick.x) >= vs || std::fabs(e.ply.thick.y) >= vs || std::fabs(e.ply.thick.z) >= vs);
    else ok = false;
  }
  total += members;
  return ok && members > 2;
}

// Loops of more than 36 corners are cut into pieces of at most 36.
static int32_t CollectPiece(int32_t count, const float* points, const uint8_t*, void* user) {
  auto& pieces = *static_cast<std::vector<std::vector<TVec3>>*>(user);
  std::vector<TVec3> p;
  // The kernel passes flat x, y, z triples, so they are copied into a list of their own.
  for (int32_t i = 0; i < count; ++i) p.push_back(TVec3{points[3 * i], points[3 * i + 1], points[3 * i + 2]});
  pieces.push_back(p);
  return 0;
}

bool FaceLoopPieces(const std::vector<TVec3>& pts, std::vector<std::vector<TVec3>>& pieces) {
  if (pts.size() <= size_t(kPolyMaxPoints)) {
    pieces.push_back(pts);
    return true;
  }
  std::vector<float> flat;
  for (const TVec3& p : pts) flat.insert(flat.end(), {p.x, p.y, p.z});
  std::vector<uint8_t> flags(pts.size(), 1);
  PkPolygon* poly = nullptr;
  if (!CKernInitPolygon(&poly, int16_t(pts.size()), flat.data(), flags.data(), 0, int16_t(pts.size())))
    return false;
  // On failure some pieces may already have been delivered, so the caller must not use the list
  // after a false. The kernel's polygon is freed either way.
  const bool ok = CKernTriangulate(poly, kPolyMaxPoints, CollectPiece, &pieces);
  CKernFreePolygon(poly);
  return ok;
}

namespace {

// Passing this bound sets the overflow flag, and Run then drops the whole result.
constexpr int kMaxResultFaces = 4000;

struct TResultFace {
  TEntRec face;
  std::vector<std::vector<TVec3>> holes;
  // Dropped faces are marked, not erased, so that indices into the list, such as cur, stay valid.
  bool gone = false;
};

// The polygon kernel's loops of a result, copied out before the next call.
using TLoop = std::vector<TVec3>;

// State of one boolean run. The signatures, the planes and the result list last for the whole run,
// the rest serves the face in hand. The fixed arrays are large, so Run allocates it on the heap.
struct TBoolWork {
  TLglAddr target;
  bool intersect = false;  // the signature rule instead of the plane store
  std::vector<TResultFace> out;
  TVec3 sig[kBoolMaxSignatures];
  int nSig = 0;
  float planes[kBoolMaxPlanes][4];
  int nPlanes = 0;
  bool overflow = false;
  // Phase 1 keeps the part of a face outside the other solid, phase 0 the part inside it. The
  // removed flag notes that one loop covered the face completely, so a later loop must not bring
  // it back.
  uint8_t phase = 0, removed = 0;
  // Index in out of the result face being worked on, -1 when there is none; holes and rewrites go
  // to this one.
  int cur = -1;
  TEntRec face;
  float plane[4];
  int16_t axis = 3;
  TVec3 a[kBoolBufferPoints];
  int nA = 0;
  TVec3 b[kBoolBufferPoints];
  int nB = 0;
  TVec3 loop[kSectionMaxPoints];
};

// Undoes the dropped axis by solving the plane equation for the missing coordinate. With plane 0,
// 0, 1, -5 and axis 3 the point (2, 3) becomes (2, 3, 5). A zero divisor returns the previous
// point.
TVec3 Lift(const TBoolWork& w, const TVec3& p, const TVec3& previous) {
  const float a = w.plane[0], b = w.plane[1], c = w.plane[2], d = w.plane[3];
  const double u = p.x, v = p.y;
  switch (w.axis) {
    case 1:
      if (a == 0) return previous;
      return TVec3{float(-(b * u + c * v + d) / a), float(u), float(v)};
    case 2:
      if (b == 0) return previous;
      return TVec3{float(u), float(-(d + a * u + c * v) / b), float(v)};
    default:
      if (c == 0) return previous;
      return TVec3{float(u), float(v), float(-(d + a * u + b * v) / c)};
  }
}

std::vector<TVec3> LiftAll(const TBoolWork& w, const TVec3* pts, int n) {
  std::vector<TVec3> out;
  TVec3 prev{0, 0, 0};
  for (int i = 0; i < n; ++i) out.push_back(prev = Lift(w, pts[i], prev));
  return out;
}

// A copy of the current face with the given outline (at most 36 corners).
TEntRec FaceWithOutline(const TEntRec& f, const std::vector<TVec3>& pts) {
  TEntRec c = f;
  // The hole links belong to the source face and must not be shared with the copy; holes of the
  // result are added in Commit.
  c.ply.firstHole = c.ply.lastHole = kNilAddr;
  c.ply.npnts = int16_t(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    c.ply.poly[i] = pts[i];
    c.ply.isln[i] = 1;
  }
  return c;
}

// Looks the outline up and stores it if it is new. Where faces of both solids coincide, the two
// passes give the same outline, and only the first is kept. A full table counts as known and sets
// the overflow flag.
bool SignatureKnown(TBoolWork& w, const TEntRec& e) {
  TVec3 s{};
  PolygonSignature(e, s);
  const float t = Tol() / 10;
  for (int i = 0; i < w.nSig; ++i)
    if (Near(w.sig[i], s, t)) return true;
  if (w.nSig >= kBoolMaxSignatures) {
    w.overflow = true;
    return true;
  }
  w.sig[w.nSig++] = s;
  return false;
}

// Serves the second pass of the difference: a face in a plane already handled in the first pass
// would double what was made there.
bool PlaneKnown(const TBoolWork& w, const TEntRec& e) {
  float p[4], q[4];
  if (PolygonPlaneFit(e, p) > 1 || !PlaneNormalize(q, p)) return false;
  for (int i = 0; i < w.nPlanes; ++i)
    if (PlanesEqual(w.planes[i], q)) return true;
  return false;
}

// Writes projected points as a face: the current result face rewritten when
// reuse is set and one exists, else a new copy of the face.
void WriteFace(TBoolWork& w, const TVec3* pts, int n, bool reuse) {
  if (n < 3) {
    // Forgets the current face, so that a following hole does not end up in the result of an
    // earlier loop.
    if (!reuse) w.cur = -1;
    return;
  }
  std::vector<std::vector<TVec3>> pieces;
  if (!FaceLoopPieces(LiftAll(w, pts, n), pieces)) {
    w.overflow = true;
    return;
  }
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (pieces[k].size() < 3) continue;
    const TEntRec e = FaceWithOutline(w.face, pieces[k]);
    // Only the first piece may replace the current face; further pieces are appended, and cur then
    // points to the last one written.
    if (reuse && k == 0 && w.cur >= 0) {
      w.out[size_t(w.cur)].face = e;
    } else {
      if (w.out.size() >= size_t(kMaxResultFaces)) {
        w.overflow = true;
        return;
      }
      w.out.push_back(TResultFace{e, {}, false});
      w.cur = int(w.out.size()) - 1;
    }
    const bool duplicate = w.intersect ? SignatureKnown(w, e) : (w.phase == 0 && PlaneKnown(w, e));
    if (duplicate) {
      w.out[size_t(w.cur)].gone = true;
      w.cur = -1;
    }
  }
}

void WriteHole(TBoolWork& w, const TVec3* pts, int n) {
  const std::vector<TVec3> lifted = LiftAll(w, pts, std::min(n, kPolyMaxPoints));
  if (lifted.size() < 3) return;
  // When the hole matches the face itself, cutting it out would leave only an empty rim, so it is
  // skipped.
  if (w.phase != 0) {
    TVec3 hs{}, fs{};
    PolygonSignature(FaceWithOutline(w.face, lifted), hs);
    PolygonSignature(w.face, fs);
    if (Near(hs, fs, Tol() / 10)) return;
  }
  // A hole can come before any outline has been written; then the whole face is entered first to
  // carry it.
  if (w.cur < 0) {
    if (w.out.size() >= size_t(kMaxResultFaces)) {
      w.overflow = true;
      return;
    }
    TEntRec c = w.face;
    c.ply.firstHole = c.ply.lastHole = kNilAddr;
    w.out.push_back(TResultFace{c, {}, false});
    w.cur = int(w.out.size()) - 1;
  }
  w.out[size_t(w.cur)].holes.push_back(lifted);
}

// The current face's outline projected (nearby and closing repeats dropped).
void ProjectFace(TBoolWork& w) {
  w.nA = 0;
  const float t = Tol();
  for (int i = 0; i < Corners(w.face); ++i) {
    TVec3 p{};
    PointDropAxis(w.face.ply.poly[i], w.axis, p);
    if (w.nA > 0 && Near(p, w.a[w.nA - 1], t)) continue;
    w.a[w.nA++] = p;
  }
  // The outline closes by itself, so a last point equal to the first would be an edge of no
  // length.
  if (w.nA > 1 && Near(w.a[w.nA - 1], w.a[0], t)) --w.nA;
}

void ProjectLoop(TBoolWork& w, int n) {
  w.nB = std::min(n, kBoolBufferPoints);
  for (int i = 0; i < w.nB; ++i) PointDropAxis(w.loop[i], w.axis, w.b[i]);
}

float KernelTolerance() { return ViewScaleSquared(); }

// Runs one kernel operation; the result kind (or -1 when the kernel failed)
// and the result loops and holes.
int16_t Combine(TBoolWork& w, int16_t op, std::vector<TLoop>& loops, std::vector<TLoop>& holes) {
  // Operation 0 unites, 1 intersects and 3 subtracts b from a. The result kind returns in the same
  // variable: 1 means new loops, 2 that outline a is covered by b, 3 that b lies within a. Both
  // outlines are passed flat, with z = 0.
  std::vector<float> fa, fb;
  for (int i = 0; i < w.nA; ++i) fa.insert(fa.end(), {w.a[i].x, w.a[i].y, 0.0f});
  for (int i = 0; i < w.nB; ++i) fb.insert(fb.end(), {w.b[i].x, w.b[i].y, 0.0f});
  int16_t kind = op;
  if (!ExplodePolyOp(fa.data(), int16_t(w.nA), fb.data(), int16_t(w.nB), &kind, KernelTolerance())) {
    ExplodeExit();
    return -1;
  }
  if (kind == 1) {
    float* p = nullptr;
    int16_t c = 0;
    while (ExplodePolyGetLoop(&p, &c)) {
      TLoop l;
      for (int i = 0; i < c; ++i) l.push_back(TVec3{p[3 * i], p[3 * i + 1], 0});
      loops.push_back(l);
    }
    while (ExplodePolyGetHole(&p, &c)) {
      TLoop l;
      for (int i = 0; i < c; ++i) l.push_back(TVec3{p[3 * i], p[3 * i + 1], 0});
      holes.push_back(l);
    }
  }
  // Called only after the loops are copied, and on the failure path as well, so each operation is
  // closed before the next begins.
  ExplodeExit();
  return kind;
}

bool StartFace(TBoolWork& w, const TEntRec& f) {
  w.cur = -1;
  w.removed = 0;
  w.face = f;
  // A face without a usable plane gives false; CutFace then also reports nothing done, and Run may
  // take the face over unchanged.
  if (PolygonPlaneFit(f, w.plane) != 0) return false;
  w.axis = DominantAxis(w.plane);
  return true;
}

// The intersection's face routine.
void IntersectFace(TBoolWork& w, const TEntRec& f, int16_t other) {
  if (!StartFace(w, f)) return;
  TSectionLoops it;
  int n = 0;
  while (!w.overflow && FaceSetSectionLoops(w.plane, other, w.loop, it, n)) {
    if (n <= 2) continue;
    ProjectFace(w);
    ProjectLoop(w, n);
    std::vector<TLoop> loops, holes;
    const int16_t kind = Combine(w, 1, loops, holes);
    // Kind 1 writes the overlap. Otherwise the smaller outline is the answer: a 4 by 4 face around
    // a 1 by 1 loop gives kind 3 and the loop becomes the face. Other kinds write nothing.
    if (kind == 1)
      for (const TLoop& l : loops) WriteFace(w, l.data(), int(l.size()), false);
    else if (kind == 2) WriteFace(w, w.a, w.nA, false);
    else if (kind == 3) WriteFace(w, w.b, w.nB, false);
  }
}

// The sum does not depend on the starting corner or the direction. The roots tell apart outlines
// that plain sums would confuse: x values 1, 9 and 5, 5 both add up to 10, but their roots give 4
// and 4.47.
TVec3 PointsSignature(const TVec3* p, int n) {
  TVec3 s{0, 0, 0};
  for (int i = 0; i < std::min(n, kBoolBufferPoints); ++i) {
    s.x += SignedSqrt(p[i].x);
    s.y += SignedSqrt(p[i].y);
    s.z += SignedSqrt(p[i].z);
  }
  return s;
}

void KindHandling(TBoolWork& w, int16_t kind) {
  // In phase 1 a loop within the face becomes a hole, and a loop covering it removes the face. A
  // loop apart from it keeps the face whole, unless an earlier loop removed it or both outlines
  // are the same. Phase 0 keeps the smaller outline instead.
  if (w.phase == 1) {
    if (kind == 3) WriteHole(w, w.b, w.nB);
    else if (kind == 2) {
      if (w.cur >= 0) w.out[size_t(w.cur)].gone = true;
      w.cur = -1;
      w.removed = 1;
    } else if (kind == 0 && !w.removed) {
      const TVec3 sa = PointsSignature(w.a, w.nA), sb = PointsSignature(w.b, w.nB);
      if (!Near(sa, sb, Tol())) WriteFace(w, w.a, w.nA, w.cur >= 0);
    }
  } else {
    if (kind == 2) WriteFace(w, w.a, w.nA, false);
    else if (kind == 3) WriteFace(w, w.b, w.nB, false);
  }
}

// The per-face routine of the union and the difference; true when it had
// something to do.
bool CutFace(TBoolWork& w, const TEntRec& f, int16_t other) {
  if (!StartFace(w, f)) return false;
  if (w.phase == 1) {
    if (w.nPlanes >= kBoolMaxPlanes) {
      w.overflow = true;
      return true;
    }
    // Stored for PlaneKnown, which checks the second pass of the difference against these planes.
    PlaneNormalize(w.planes[w.nPlanes++], w.plane);
  }
  TSectionLoops it;
  int n = 0;
  bool did = false;
  while (!w.overflow && FaceSetSectionLoops(w.plane, other, w.loop, it, n)) {
    if (n <= 2) continue;
    did = true;
    // With several loops each cut has to start from what the last one left, so in phase 1 the
    // current result is projected in place of the source face. Phase 0 intersects the full face
    // with each loop separately.
    if (w.cur < 0 || w.phase == 0 || w.out[size_t(w.cur)].gone) {
      ProjectFace(w);
    } else {
      const TEntRec& r = w.out[size_t(w.cur)].face;
      w.nA = Corners(r);
      for (int i = 0; i < w.nA; ++i) PointDropAxis(r.ply.poly[i], w.axis, w.a[i]);
    }
    ProjectLoop(w, n);
    std::vector<TLoop> loops, holes;
    const int16_t kind = Combine(w, w.phase == 1 ? 3 : 1, loops, holes);
    if (kind == 1) {
      for (size_t k = 0; k < loops.size(); ++k) {
        // The first loop may rewrite the current face; each further one is a separate part and
        // needs a face of its own.
        if (k > 0) w.cur = -1;
        WriteFace(w, loops[k].data(), int(loops[k].size()), w.phase == 1 && w.cur >= 0);
      }
    } else if (kind >= 0) {
      KindHandling(w, kind);
    }
  }
  return did;
}

void CopyWhole(TBoolWork& w, const TEntRec& f) {
  if (w.out.size() >= size_t(kMaxResultFaces)) {
    w.overflow = true;
    return;
  }
  TEntRec c = f;
  c.kind = VXEntPly;
  c.ply.firstHole = c.ply.lastHole = kNilAddr;
  w.out.push_back(TResultFace{c, {}, false});
}

// The union's shared-face test: the first section loop of the other set in
// the face's plane is one of its polygons; that polygon is marked and the
// two are merged. False when there is no such face or the merge failed.
bool MergeShared(TBoolWork& w, int16_t other) {
  // Needs the plane set by StartFace. The loop is compared with the other set's polygons by
  // signature, which ignores the starting corner and the direction.
  const int n = FaceSetSection(w.plane, other, w.loop);
  if (n < 3) return false;
  TVec3 ls{0, 0, 0};
  for (int i = 0; i < n; ++i) ls.x += SignedSqrt(w.loop[i].x), ls.y += SignedSqrt(w.loop[i].y), ls.z += SignedSqrt(w.loop[i].z);
  bool shared = false;
  TEntRec marked{};
  ForFaces(other, false, [&](TEntRec& g) {
    if (g.kind != VXEntPly) return true;
    TVec3 gs{};
    PolygonSignature(g, gs);
    if (!Near(gs, ls, Tol() / 10)) return true;
    // Marked so that the second pass skips this polygon, as the merged face already contains it.
    EntSetMark(g, true);
    EntUpdate(g);
    marked = g;
    shared = true;
    return false;
  });
  if (!shared) return false;
  // A failed merge takes back only its own mark: the faces merged before
  // stay marked, else pass 2 would produce them a second time.
  auto unmark = [&] {
    EntSetMark(marked, false);
    EntUpdate(marked);
  };
  ProjectFace(w);
  ProjectLoop(w, n);
  std::vector<TLoop> loops, holes;
  const size_t before = w.out.size();
  // Only kind 1 delivers a merged outline. Otherwise the mark is taken back and the caller cuts
  // the face the ordinary way.
  if (Combine(w, 0, loops, holes) != 1) {
    unmark();
    return false;
  }
  for (const TLoop& l : loops) {
    w.cur = -1;
    WriteFace(w, l.data(), int(l.size()), false);
  }
  for (const TLoop& h : holes) WriteHole(w, h.data(), int(h.size()));
  // If no face was collected, the partner has to be handled in the second pass after all.
  if (w.out.size() == before) {
    unmark();
    return false;
  }
  return true;
}

void ShowProgress(int32_t done, int32_t total) {
  if (done <= 0 || done > total) return;
  const int32_t pct = int32_t(std::lround(double(done) / total * 100));
  // Below 10 percent each value is shown, above that only full tens: of 200 faces the 7th shows 4,
  // the 25th (13) nothing, the 40th 20.
  if (pct >= 10 && pct % 10 != 0) return;
  Str255 t;
  MsgClear(t, 255);
  MsgAddInt(t, 255, pct);
  MsgAdd(t, 255, 957);
  ShowInfoText(t);
}

// Adds the collected faces to the target layer and draws them.
void Commit(TBoolWork& w) {
  const bool on = LyrIsOnAt(w.target);
  for (TResultFace& r : w.out) {
    if (r.gone) continue;
    // A copy of its source face: pen, user words, attributes and hatch
    // come along with the new outline (the source's holes do not).
    TEntRec e;
    IEntityStore* store = EntStore();
    if (!store || !EntCopyToLayer(*store, r.face, e, w.target)) {
      ReportAddFailed();
      return;
    }
    for (const std::vector<TVec3>& h : r.holes) {
      TEntRec hole{};
      // Holes can only be attached once the face is stored, since they are set up from its new
      // record. Drawing comes last, so the face appears with its holes.
      HoleInit(e, hole);
      hole.ply.npnts = int16_t(h.size());
      for (size_t i = 0; i < h.size(); ++i) hole.ply.poly[i] = h[i], hole.ply.isln[i] = 1;
      if (!HoleAddTo(e, hole)) ReportAddFailed();
    }
    if (on) DrawEnt(e, 1, 0);
  }
}

enum class TBoolOp { kDifference, kIntersect, kUnion };

int16_t Run(TBoolOp op, int16_t setA, int16_t setB, const TLglAddr& layer, bool progress) {
  int32_t total = 0;
  if (!FaceSetCheck(setA, total)) return kBoolSetARefused;
  if (!FaceSetCheck(setB, total)) return kBoolSetBRefused;
  std::unique_ptr<TBoolWork> w(new (std::nothrow) TBoolWork);
  if (!w) return kBoolNoStorage;
  w->target = LglAddrOrCurrentLyr(layer);
  w->intersect = op == TBoolOp::kIntersect;
  w->out.reserve(64);
  SetGaugeUsedColour(true);
  // Marks left on this set from earlier would make the second pass skip faces that were never
  // merged; those set during the run are cleared again after the passes.
  if (op == TBoolOp::kUnion) SetClearMarks(setB);
  bool broken = false;
  int32_t done = 0;
  for (int pass = 1; pass <= 2 && !broken && !w->overflow; ++pass) {
    const int16_t set = pass == 1 ? setA : setB, other = pass == 1 ? setB : setA;
    // The union uses phase 1 twice, the intersection phase 0 twice. The difference keeps A outside
    // B first, then B's faces inside A, which close the cut.
    w->phase = op == TBoolOp::kUnion || (op == TBoolOp::kDifference && pass == 1) ? 1 : 0;
    ForFaces(set, op == TBoolOp::kUnion && pass == 2, [&](TEntRec& f) {
      broken = CheckUserBreak() != 0;
      ++done;
      if (progress) ShowProgress(done, total);
      if (op == TBoolOp::kIntersect) {
        IntersectFace(*w, f, other);
      } else {
        bool did = false;
        if (op == TBoolOp::kUnion && pass == 1 && StartFace(*w, f)) {
          did = MergeShared(*w, other);
          // MergeShared replaces CutFace for this face, so the plane that CutFace would have
          // stored is entered here.
          if (did && w->nPlanes < kBoolMaxPlanes) PlaneNormalize(w->planes[w->nPlanes++], w->plane);
          else if (did) w->overflow = true;
        }
        if (!did) did = CutFace(*w, f, other);
        // No section means the other solid does not reach the face's plane. Such a face stays
        // whole in the union and as part of A in the difference; a face of B is dropped there.
        if (!did && (op == TBoolOp::kUnion || pass == 1)) CopyWhole(*w, f);
      }
      return !broken && !w->overflow;
    });
  }
  if (op == TBoolOp::kUnion) SetClearMarks(setB);
  int16_t result = kBoolDone;
  if (w->overflow) {
    result = kBoolNoStorage;  // nothing of it is written
  } else {
    // After a user break the faces collected so far are still written, and the result code tells
    // the caller that they are incomplete.
    Commit(*w);
    if (broken) {
      if (progress) InfoMsg(2473);
      result = kBoolBroken;
    }
  }
  SetGaugeUsedColour(false);
  return result;
}

}  // namespace

int16_t FaceSetDifference(int16_t setA, int16_t setB, const TLglAddr& layer, bool progress) {
  return Run(TBoolOp::kDifference, setA, setB, layer, progress);
}
int16_t FaceSetIntersect(int16_t setA, int16_t setB, const TLglAddr& layer, bool progress) {
  return Run(TBoolOp::kIntersect, setA, setB, layer, progress);
}
int16_t FaceSetUnion(int16_t setA, int16_t setB, const TLglAddr& layer, bool progress) {
  return Run(TBoolOp::kUnion, setA, setB, layer, progress);
}

int16_t FaceSetBoolean(int16_t setA, int16_t setB, const TLglAddr& layer, int16_t operation) {
  const TLglAddr target = LglAddrOrCurrentLyr(layer);
  // The layer's last group is ended before and after, which separates the new faces from what came
  // earlier and what follows. An operation other than 1 to 3 changes no faces and returns -1.
  LyrEndLastGroup(target);
  int16_t r = -1;
  if (operation == 1) r = FaceSetDifference(setA, setB, layer, false);
  else if (operation == 2) r = FaceSetIntersect(setA, setB, layer, false);
  else if (operation == 3) r = FaceSetUnion(setA, setB, layer, false);
  LyrEndLastGroup(target);
  return r;
}
