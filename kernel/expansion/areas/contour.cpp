// The contour trace: the ray phase, the straight and arc steps with the
// sharpest-right-turn rule, the vertex list, its closure test and the spike
// clean-up. Segments are gathered from the scan; with the grid search they
// are gathered once per call and each step looks only at the cells around
// the segment it walks, in scan order, so both searches decide alike.

#include "kernel/expansion/areas/contour.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <numbers>

#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/records.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plinecross.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/settings.h"

namespace {

// Angles are radians. DirAngle brings them into 0 to 2 pi, and an arc's end may still lie above 2
// pi when the arc passes the zero direction.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// The walk breaks off once steps_ exceeds kStepLimit, while a result is accepted below
// kStepResult, so a closure found at step 5000 or later is refused.
constexpr int kStepLimit = 5005;
constexpr int kStepResult = 5000;

// The points are byte-packed records: the floats lead so that they stay aligned.
struct alignas(4) Seg {
  // Sweeping from s to e counter-clockwise is relied on throughout: joinsAtEnd_ means walking the
  // arc clockwise, and ArcsTouch pairs starts with ends.
  float r = 0, s = 0, e = 0;  // arc: radius, angles (counter-clockwise from s to e)
  TVec3 a{}, b{};             // straight: the ends
  TVec3 c{};                  // arc: centre
  bool arc = false;
};

float Cross2D(const TVec3& a, const TVec3& b) { return a.x * b.y - a.y * b.x; }
float Dot2D(const TVec3& a, const TVec3& b) { return a.x * b.x + a.y * b.y; }
TVec3 Sub(const TVec3& a, const TVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Len2D(const TVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dist2D(const TVec3& a, const TVec3& b) { return Len2D(Sub(a, b)); }
float DirAngle(float dy, float dx) {
  float a = std::atan2(dy, dx);
  if (a < 0) a += kTwoPi;
  return a;
}
float DirOf(const TVec3& v) { return DirAngle(v.y, v.x); }
// Lifts the angle of p by a full turn when it lies below the arc's start, so it can be compared
// with s and e directly: start 5.5 and a point at 0.2 give 6.48. The slack of 0.001 keeps a point
// at the start itself, rounded slightly below it, from jumping to the far side.
float ArcPointAngle(const TVec3& p, const TVec3& c, float start) {
  float a = DirOf(Sub(p, c));
  if (a < start - 0.001f) a += kTwoPi;
  return a;
}
TVec3 CirclePoint(const TVec3& c, float r, float ang) {
  return {c.x + r * std::cos(ang), c.y + r * std::sin(ang), c.z};
}
TVec3 ArcStart(const Seg& s) { return s.arc ? CirclePoint(s.c, s.r, s.s) : s.a; }
TVec3 ArcEnd(const Seg& s) { return s.arc ? CirclePoint(s.c, s.r, s.e) : s.b; }

Seg Line(const TVec3& a, const TVec3& b) {
  Seg s;
  s.a = a;
  s.b = b;
  return s;
}
Seg Arc(const TVec3& c, float r, float s0, float e0) {
  Seg s;
  s.arc = true;
  s.c = c;
  s.r = r;
  s.s = s0;
  s.e = e0;
  FixAngs(s.s, s.e);
  return s;
}
// Two half arcs instead of one full turn: each half has two distinct ends, which the end-to-end
// joins and the walking direction depend on.
void AddCircle(std::vector<Seg>& out, const TVec3& c, float r) {
  out.push_back(Arc(c, r, 0, std::numbers::pi_v<float>));
  out.push_back(Arc(c, r, std::numbers::pi_v<float>, kTwoPi));
}
void AddArc(std::vector<Seg>& out, const TVec3& c, float r, float s, float e) {
  float sweep = e - s;
  while (sweep < 0) sweep += kTwoPi;
  // A sweep of zero or of a full turn counts as a whole circle. With s = 6 and e = 1 the sweep is
  // -5, lifted to about 1.28, and stays an arc.
  if (std::fabs(sweep - kTwoPi) < 0.00001f || sweep == 0.0f) {
    AddCircle(out, c, r);
    return;
  }
  out.push_back(Arc(c, r, s, e));
}

// Follows the vertex links from first and adds the segment that leaves each vertex. A vertex that
// cannot be read ends the list with what was gathered so far; the guard ends a chain that runs in
// a circle.
void AddVertexList(std::vector<Seg>& out, TPageFile* file, const TLglAddr& first, bool closed) {
  TLglAddr at = first;
  int guard = 0;
  while (!IsNil(at) && guard++ < 100000) {
    TPolyvertRec v;
    if (!PolyvertGetFrom(v, at, first, file)) return;
    // The last vertex carries the segment back to the first one, which an open polyline does not
    // have.
    if (v.last && !closed) return;
    if (PolyvertIsArc(v)) {
      TVec3 c;
      float r, a0, a1;
      bool ccw;
      if (BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, a0, a1, ccw)) {
        // A clockwise arc gets its angles swapped, since a Seg runs counter-clockwise. The
        // direction of drawing is lost, which does no harm as the walk picks its own direction.
        if (ccw)
          out.push_back(Arc(c, r, a0, a1));
        else
          out.push_back(Arc(c, r, a1, a0));
      }
    } else if (v.kind == kVertStraight || v.kind == kVertArc) {
      out.push_back(Line(v.point, v.nextPoint));
    }
    if (v.last) return;
    at = v.next;
  }
}

void AddPolyEdges(std::vector<Seg>& out, const TEntRec& e) {
  // Clamping keeps a damaged point count inside the array; with n = 0 the loop body, and so the
  // modulo by n, is not reached.
  const int n = std::clamp<int>(e.ply.npnts, 0, kPolyMaxPoints);
  for (int i = 0; i < n; ++i) out.push_back(Line(e.ply.poly[i], e.ply.poly[(i + 1) % n]));
}

// The segments of one scanned entity, in the order the trace tests them.
void EntSegments(const TEntRec& e, std::vector<Seg>& out) {
  switch (e.kind) {
    case VXEntLin:
    case VXEntLn3:
      out.push_back(Line(e.lin.pt1, e.lin.pt2));
      break;
    case VXEntArc:
      AddArc(out, e.arc.Center, e.arc.Radius, e.arc.Startang, e.arc.Endang);
      break;
    case VXEntCrc:
      AddCircle(out, e.arc.Center, e.arc.Radius);
      break;
    case VXEntPln: {
      TLglAddr cursor = e.own, f, l;
      // The closed flag of the polyline applies to its first loop; the loops after it are taken as
      // closed.
      bool outer = true;
      while (PlineNextLoop(e, cursor, f, l)) {
        AddVertexList(out, e.file, f, outer ? e.pln.pclos != 0 : true);
        outer = false;
      }
      break;
    }
    case VXEntPly:
    case VXEntSlb: {
      AddPolyEdges(out, e);
      TLglAddr at = e.ply.firstHole;
      int guard = 0;
      while (!IsNil(at) && guard++ < 10000) {
        TEntRec h;
        if (!HoleGetFrom(h, at, e.file)) break;
        AddPolyEdges(out, h);
        at = h.next;
      }
      break;
    }
    case VXEntWall: {
      // A wall has no stored edges to read: WallOutlineNext hands out its outline one edge at a
      // time, with r holding the position between calls.
      TWallLines r;
      WallLinesInit(e, r);
      TEntRec edge;
      while (WallOutlineNext(e, r, edge)) {
        if (edge.kind == VXEntLin || edge.kind == VXEntLn3)
          out.push_back(Line(edge.lin.pt1, edge.lin.pt2));
        else if (edge.kind == VXEntArc)
          AddArc(out, edge.arc.Center, edge.arc.Radius, edge.arc.Startang, edge.arc.Endang);
        else if (edge.kind == VXEntCrc)
          AddCircle(out, edge.arc.Center, edge.arc.Radius);
      }
      break;
    }
    default:
      break;
  }
}

// The segments of every entity of a fresh copy of the scan.
bool ScanSegments(const TEntScan& scan, std::vector<Seg>& out) {
  out.clear();
  // The scan is advanced on a copy, so the caller's scan stays untouched and a rescan starts from
  // the beginning again.
  TEntScan s = scan;
  bool any = false;
  TEntRec e;
  for (TLglAddr at = ScanFirst(s); !IsNil(at); at = ScanNext(e, s)) {
    if (!ScanReadEnt(s.file, at, e)) break;
    any = true;
    EntSegments(e, out);
  }
  return any;
}

// The plan box of a segment (arcs: their whole circle).
void SegBox(const Seg& s, float& x0, float& y0, float& x1, float& y1) {
  if (s.arc) {
    x0 = s.c.x - s.r;
    x1 = s.c.x + s.r;
    y0 = s.c.y - s.r;
    y1 = s.c.y + s.r;
  } else {
    x0 = std::min(s.a.x, s.b.x);
    x1 = std::max(s.a.x, s.b.x);
    y0 = std::min(s.a.y, s.b.y);
    y1 = std::max(s.a.y, s.b.y);
  }
}

// A uniform grid over the segments' boxes; a query gives the segments whose
// boxes meet a box, in their scan order.
class SegGrid {
 public:
  void Build(const std::vector<Seg>& segs) {
    segs_ = &segs;
    if (segs.empty()) return;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Seg& s : segs) {
      float a, b, c, d;
      SegBox(s, a, b, c, d);
      x0 = std::min(x0, a);
      y0 = std::min(y0, b);
      x1 = std::max(x1, c);
      y1 = std::max(y1, d);
    }
    // About the square root of the count per side, so 10000 segments give 100 by 100 cells; the
    // upper bound of 512 limits the memory.
    n_ = std::clamp(int(std::sqrt(double(segs.size()))), 1, 512);
    x0_ = x0;
    y0_ = y0;
    // The minimum size avoids a division by zero in Range when the segments all lie on one
    // vertical or horizontal line.
    cw_ = std::max((x1 - x0) / n_, 1e-6f);
    ch_ = std::max((y1 - y0) / n_, 1e-6f);
    cells_.assign(size_t(n_) * n_, {});
    mark_.assign(segs.size(), 0);
    // A segment is entered in each cell its box covers, so a query can meet it several times;
    // mark_ filters the repeats.
    for (size_t i = 0; i < segs.size(); ++i) {
      float a, b, c, d;
      SegBox(segs[i], a, b, c, d);
      int i0, j0, i1, j1;
      Range(a, b, c, d, i0, j0, i1, j1);
      for (int j = j0; j <= j1; ++j)
        for (int k = i0; k <= i1; ++k) cells_[size_t(j) * n_ + k].push_back(int(i));
    }
  }
  // Returns the segments sharing a cell with the box, which may include some whose boxes do not
  // meet it; the intersection tests of the steps sort those out.
  void Query(float x0, float y0, float x1, float y1, std::vector<int>& out) {
    out.clear();
    if (cells_.empty()) return;
    int i0, j0, i1, j1;
    Range(x0, y0, x1, y1, i0, j0, i1, j1);
    // A new stamp makes the marks of earlier queries outdated at once, without clearing mark_.
    ++stamp_;
    for (int j = j0; j <= j1; ++j)
      for (int k = i0; k <= i1; ++k)
        for (int idx : cells_[size_t(j) * n_ + k])
          if (mark_[idx] != stamp_) {
            mark_[idx] = stamp_;
            out.push_back(idx);
          }
    // Cells are visited row by row, not in scan order. Ties between candidates depend on the order
    // they are tested in, so without the sort the grid could choose differently from a rescan.
    std::sort(out.begin(), out.end());
  }

 private:
  void Range(float x0, float y0, float x1, float y1, int& i0, int& j0, int& i1, int& j1) const {
    auto cell = [](float v, float o, float w, int n) {
      const float f = (v - o) / w;
      // Values left of or below the grid go to the first cell and those beyond it to the last, so
      // a box outside the grid still gives valid indices. The negated test also sends a NaN to
      // cell 0.
      if (!(f > 0)) return 0;
      return std::min(n - 1, int(f));
    };
    i0 = cell(x0, x0_, cw_, n_);
    i1 = cell(x1, x0_, cw_, n_);
    j0 = cell(y0, y0_, ch_, n_);
    j1 = cell(y1, y0_, ch_, n_);
  }
  const std::vector<Seg>* segs_ = nullptr;
  int n_ = 0;
  float x0_ = 0, y0_ = 0, cw_ = 1, ch_ = 1;
  std::vector<std::vector<int>> cells_;
  std::vector<uint32_t> mark_;
  uint32_t stamp_ = 0;
};

// The state of one walk. Start picks the first segment; then LineStep or ArcStep walks cur_ from
// A_ to the nearest junction D_ and leaves the segment to turn into in next_, with found_ telling
// whether there is one. The vertex for D_ is appended after the step, because AddArcVertex reads
// the angles the step left behind.
class Tracer {
 public:
  Tracer(const TEntScan& scan, TTraceSearch search) : scan_(scan), search_(search) {
    // The tolerance e_ follows the view scale, and vss_ is its square for comparing squared
    // distances. The same drawing can therefore join or miss a small gap depending on the zoom.
    e_ = std::sqrt(ViewScaleSquared());
    vss_ = ViewScaleSquared();
    base_ = DwgGetF32(kS1BaseHeight);
  }
  int16_t Run(const TVec3& P, TLglAddr& first, TLglAddr& last);

 private:
  // Compared per axis, so the tolerance is a square around the point; z plays no part.
  bool Coincide(const TVec3& a, const TVec3& b) const {
    return std::fabs(a.x - b.x) < e_ && std::fabs(a.y - b.y) < e_;
  }
  // Angles just either side of the zero direction also match: 0.00002 and 6.28317 differ by almost
  // a full turn, which the second test accepts.
  static bool AnglesCoincide(float a, float b) {
    if (a < 0) a += kTwoPi;
    if (a > kTwoPi) a -= kTwoPi;
    if (b < 0) b += kTwoPi;
    if (b > kTwoPi) b -= kTwoPi;
    const float d = std::fabs(a - b);
    return d < 0.0001f || std::fabs(d - kTwoPi) < 0.0001f;
  }
  // The angle that spans e_ along a circle of radius r, with a lower bound because on large
  // circles it would vanish in rounding.
  float ArcAngleTol(float r) const { return r <= 0 ? 0 : std::max(e_ / r, 0.0001f); }
  // Straight segments match in either direction, so a line drawn twice, once each way, is
  // recognised. The steps use this to pass over cur_ itself and its duplicates.
  bool SegsCoincide(const Seg& s, const Seg& t) const {
    if (s.arc != t.arc) return false;
    if (!s.arc)
      return (Coincide(s.a, t.a) && Coincide(s.b, t.b)) || (Coincide(s.a, t.b) && Coincide(s.b, t.a));
    return Coincide(s.c, t.c) && std::fabs(s.r - t.r) < e_ && AnglesCoincide(s.s, t.s) &&
           AnglesCoincide(s.e, t.e);
  }
  // A vector of length e_ in the direction of v; the zero vector stays zero instead of dividing by
  // zero.
  TVec3 ScaleToTol(const TVec3& v) const {
    const float l = Len2D(v);
    if (l == 0) return {0, 0, 0};
    return {v.x * e_ / l, v.y * e_ / l, 0};
  }
  bool WithinRadius(const TVec3& p, const TVec3& q, float r) const { return Dist2D(p, q) <= r; }
  bool OnRadius(const TVec3& p, const TVec3& q, float r) const {
    return std::fabs(Dist2D(p, q) - r) < e_;
  }
  bool SegmentsTouch(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2,
                     TVec3& out) const;
  int ArcsTouch(const Seg& a1, const Seg& a2, TVec3& p1, TVec3& p2) const;

  // Candidates of the step on cur_.
  const std::vector<int>& Candidates();
  bool Start(TVec3& P);
  void AcceptHit(const TVec3& P, const TVec3& H, const Seg& s, float score);
  void LineStep(bool firstStep);
  void EvalAtLine(const TVec3& H, const Seg& cand);
  bool LineTurnAllowed(const TVec3& H, const Seg& cand) const;
  void TurnAngle(const TVec3& H, const Seg& cand, float g, float arcStep, float tol);
  void ArcStep(bool firstStep);
  void EvalAtArc(const TVec3& H, float hitAngle, const Seg& cand);
  bool ArcTurnSideCheck(const TVec3& H, const Seg& cand) const;
  void NoteJoin(const TVec3& at);
  // Rewrites the list's last vertex with the segment walked to X, then appends X.
  bool AppendVertex(const TVec3& X, int16_t lastKind, float lastBulge);
  bool AddLineVertex(const TVec3& X);
  bool AddArcVertex(const TVec3& X);
  bool Closed();
  void RemoveSpikes();
  // Needed on each way out that gives no result once vertices were appended, since the list
  // belongs to no entity that would clean it up.
  void DeleteList() { PolyvertDeleteAll(CurDwgFile(), firstV_, lastV_); }

  TEntScan scan_;
  TTraceSearch search_;
  float e_, vss_, base_;
  std::vector<Seg> segs_;
  SegGrid grid_;
  std::vector<int> cand_;

  TVec3 pick_{}, bestHit_{};
  // 100 stands for "no turn yet": it exceeds any angle between 0 and 2 pi, so the first real turn
  // beats it.
  float hitScore_ = 0, bestScore_ = 0, turn_ = 100, bestTurn_ = 100;
  Seg cur_, next_, first_;
  bool haveFirst_ = false;
  // C_ lies shortly before the point reached and gives the direction of arrival. Q_ is the foot of
  // the start point on a straight first segment, and D0_ the end of the first step; both serve the
  // closure test.
  TVec3 A_{}, D_{}, behind_{}, ahead_{}, C_{}, Q_{}, D0_{}, firstArcEnd_{};
  float curAngle_ = 0, startSide_ = 0, endSide_ = 0, startTrail_ = 0, endTrail_ = 0;
  TVec3 startSidePt_{}, endSidePt_{};
  bool clockwise_ = false, lastClockwise_ = false, pickInFirstCircle_ = false;
  bool found_ = false, joinsAtEnd_ = false, joinsAtStart_ = false;
  TLglAddr firstV_ = kNilAddr, lastV_ = kNilAddr;
  int steps_ = 0;
  float area_ = 0;
};

bool Tracer::SegmentsTouch(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2,
                           TVec3& out) const {
  if (IntersectSegments(a1, a2, b1, b2, out)) return true;
  // Fallback for ends that meet within the tolerance without truly crossing. The sign of d admits
  // a join where one segment carries on from the other within a right angle; a sharper fold or an
  // exact right angle must be found by IntersectSegments.
  const float d = Dot2D(Sub(a2, a1), Sub(b2, b1));
  bool hit = false;
  if (Coincide(a1, b1) && d < 0) hit = true, out = a1;
  if (Coincide(a1, b2) && d > 0) hit = true, out = a1;
  if (Coincide(a2, b1) && d > 0) hit = true, out = a2;
  if (Coincide(a2, b2) && d < 0) hit = true, out = a2;
  return hit;
}

int Tracer::ArcsTouch(const Seg& a1, const Seg& a2, TVec3& p1, TVec3& p2) const {
  const int n = ArcArcIntersect(a1.c, a2.c, p1, a1.r, a2.r, a1.s, a1.e, a2.s, a2.e, p2);
  if (n > 0) return n;
  const bool atStart = Coincide(ArcStart(a1), ArcEnd(a2));
  const bool atEnd = Coincide(ArcEnd(a1), ArcStart(a2));
  // Two arcs can meet at both ends, such as the halves of one circle; both points are then
  // reported.
  if (atStart && atEnd) {
    p1 = ArcEnd(a1);
    p2 = ArcStart(a1);
    return 2;
  }
  if (atStart) p1 = ArcStart(a1);
  if (atEnd) p1 = ArcEnd(a1);
  return (atStart || atEnd) ? 1 : 0;
}

// The indices refer to segs_ as it stands after this call, and the returned list is overwritten by
// the next one, so a step must finish its loop before asking again.
const std::vector<int>& Tracer::Candidates() {
  if (search_ == TTraceSearch::Rescan) ScanSegments(scan_, segs_);
  if (search_ == TTraceSearch::Grid) {
    float x0, y0, x1, y1;
    SegBox(cur_, x0, y0, x1, y1);
    // The margin brings in segments that touch cur_ within the tolerance but lie just across a
    // cell border.
    const float m = 2 * e_;
    grid_.Query(x0 - m, y0 - m, x1 + m, y1 + m, cand_);
  } else {
    cand_.resize(segs_.size());
    for (size_t i = 0; i < segs_.size(); ++i) cand_[i] = int(i);
  }
  return cand_;
}

void Tracer::AcceptHit(const TVec3& P, const TVec3& H, const Seg& s, float score) {
  const float dNew = Dist2D(P, H), dBest = Dist2D(P, bestHit_);
  bool win;
  // Straight hits at nearly the same distance, as at a corner or on overlapping lines, are decided
  // by the longer way ahead; otherwise the nearer hit wins. bestHit_ starts at the end of a ray,
  // so a hit must be nearer than the ray's length.
  if (std::fabs(dNew - dBest) < e_ && !s.arc)
    win = score > bestScore_;
  else
    win = dNew < dBest;
  if (!win) return;
  bestScore_ = score;
  bestHit_ = H;
  first_ = s;
  haveFirst_ = true;
}

// Changes P: on success it ends up e_ in front of the hit, on the side of the picked point, from
// where Run starts the walk.
bool Tracer::Start(TVec3& P) {
  const bool any = ScanSegments(scan_, segs_);
  if (search_ == TTraceSearch::Grid) grid_.Build(segs_);
  if (!any) return false;
  float e = e_;
  // At large coordinates a shift by the tolerance could be lost in rounding, so it grows with
  // them: P = (2000000, 1000000) gives e = 3 and a shift of 6.
  if (P.x > 1000000.0f || P.y > 1000000.0f) e = std::fabs(P.x + P.y) / 1000000.0f;
  P.x += 2 * e;
  P.y += 2 * e;
  const float L = 2000 * PixelSize();
  const TVec3 ends[4] = {{P.x + L, P.y, P.z}, {P.x - L, P.y, P.z}, {P.x, P.y + L, P.z}, {P.x, P.y - L, P.z}};
  bestHit_ = ends[0];
  bestScore_ = 0;
  hitScore_ = 0;
  haveFirst_ = false;
  for (const Seg& s : segs_) {
    for (const TVec3& end : ends) {
      if (!s.arc) {
        // Leaves the loop over the rays, so a segment shorter than the tolerance is skipped
        // altogether.
        if (DistanceSquared2D(s.a, s.b) < vss_) break;
        TVec3 H;
        if (!SegmentsTouch(s.a, s.b, P, end, H)) continue;
        // The distance to the end that LineStep will head for, with the point on the right. For P
        // = (0,0), H = (5,0), a = (5,-3), b = (5,2) the cross product is -10, so the walk goes
        // down to a and the score is 3.
        hitScore_ = Cross2D(Sub(P, H), Sub(s.b, H)) >= 0 ? Dist2D(H, s.b) : Dist2D(H, s.a);
        if (hitScore_ <= 0) continue;
        AcceptHit(P, H, s, hitScore_);
      } else {
        TVec3 o1, o2;
        const int n = LineArcIntersect(s.c, P, end, s.r, s.s, s.e, o1, o2, true);
        if (n >= 1) AcceptHit(P, o1, s, hitScore_);
        if (n >= 2) AcceptHit(P, o2, s, hitScore_);
      }
    }
  }
  if (!haveFirst_) return false;
  const TVec3 back = ScaleToTol(Sub(bestHit_, P));
  P = {bestHit_.x - back.x, bestHit_.y - back.y, P.z};
  return true;
}

// Must run while next_ still belongs to the step just made; the following step reads the two flags
// to learn from which end it enters its segment.
void Tracer::NoteJoin(const TVec3& at) {
  joinsAtEnd_ = joinsAtStart_ = false;
  if (!found_) return;
  if (Coincide(at, ArcEnd(next_)))
    joinsAtEnd_ = true;
  else if (Coincide(at, ArcStart(next_)))
    joinsAtStart_ = true;
}

// Walks a straight cur_ from A_ to the first junction ahead, or to its end when there is none. In
// the first step A_ is the point beside the segment and is replaced by its foot on it.
void Tracer::LineStep(bool firstStep) {
  ++steps_;
  bestScore_ = 0;
  turn_ = bestTurn_ = 100;
  const TVec3 start = cur_.a, end = cur_.b;
  bool toEnd;
  if (firstStep) {
    C_ = A_;
    TVec3 q = A_;
    PerpFootInPlace(q, start, end);
    TVec3 v = Sub(q, A_);
    // With the point exactly on the segment there is no side to go by, so a fixed direction is
    // taken.
    if (std::fabs(v.x) + std::fabs(v.y) == 0) v = {1, 1, 0};
    toEnd = Cross2D(Sub(end, q), v) >= 0;
    A_ = q;
    Q_ = q;
  } else {
    const TVec3 u = Sub(A_, C_), w = Sub(end, A_);
    // Entering at an end, or turning back after a dead end, leaves one way to go: towards the
    // other end. D_ still equals A_ here.
    if ((!found_ || joinsAtEnd_ || joinsAtStart_) && (Coincide(A_, start) || Coincide(A_, end)))
      toEnd = Coincide(D_, start);
    else
      toEnd = Cross2D(w, u) > 0;
  }
  behind_ = toEnd ? start : end;
  ahead_ = toEnd ? end : start;
  // The far end is the default. If no candidate replaces it, found_ stays false, Run keeps cur_
  // and the next step walks back; RemoveSpikes later drops this detour.
  D_ = ahead_;
  found_ = false;
  for (int idx : Candidates()) {
    const Seg& cand = segs_[idx];
    if (!cand.arc) {
      if (SegsCoincide(cur_, cand)) continue;
      TVec3 H;
      if (SegmentsTouch(cand.a, cand.b, cur_.a, cur_.b, H)) EvalAtLine(H, cand);
    } else {
      TVec3 o1, o2;
      const int n = LineArcIntersect(cand.c, cur_.a, cur_.b, cand.r, cand.s, cand.e, o1, o2, true);
      if (n >= 1) EvalAtLine(o1, cand);
      if (n >= 2) EvalAtLine(o2, cand);
    }
  }
  NoteJoin(D_);
}

// Short of the end of cur_, a candidate that merely ends at H must lead off to the right. Walking
// along (1,0), one leading to (0,1) gives a positive cross product and is refused, as it lies on
// the side away from the point. A candidate running through H passes.
bool Tracer::LineTurnAllowed(const TVec3& H, const Seg& cand) const {
  if (Coincide(H, ahead_)) return true;
  if (cand.arc && cand.r <= 0) return false;
  for (int end = 0; end < 2; ++end) {
    const TVec3 p = end == 0 ? ArcStart(cand) : ArcEnd(cand);
    if (!Coincide(p, H)) continue;
    TVec3 X;
    if (!cand.arc) {
      X = end == 0 ? cand.b : cand.a;
    } else {
      const float k = e_ / cand.r;
      X = CirclePoint(cand.c, cand.r, end == 0 ? cand.s + k : cand.e - k);
    }
    if (Cross2D(Sub(H, A_), Sub(X, H)) >= 0) return false;
  }
  return true;
}

// g is the direction back along the way come, and a - g the counter-clockwise angle from it to a
// way out, so the smallest value is the sharpest right turn. Walking east, g is pi: south gives
// pi/2, straight on pi, north 3 pi/2. turn_ keeps the least value met at this junction, and
// hitScore_ stays 0 for a candidate that does not reach it.
void Tracer::TurnAngle(const TVec3& H, const Seg& cand, float g, float arcStep, float tol) {
  float h[2] = {100, 100}, len[2] = {0, 0};
  if (!cand.arc) {
    if (!Coincide(cand.a, H)) h[0] = DirOf(Sub(cand.a, H)), len[0] = Dist2D(H, cand.a);
    if (!Coincide(cand.b, H)) h[1] = DirOf(Sub(cand.b, H)), len[1] = Dist2D(H, cand.b);
  } else if (cand.r > 0) {
    const float v = DirOf(Sub(H, cand.c));
    // An arc's heading is taken towards a point slightly further along it, if the arc reaches that
    // far in that sense.
    if (BetweenAngle(v + arcStep, cand.s, cand.e))
      h[0] = DirOf(Sub(CirclePoint(cand.c, cand.r, v + arcStep), H));
    if (BetweenAngle(v - arcStep, cand.s, cand.e))
      h[1] = DirOf(Sub(CirclePoint(cand.c, cand.r, v - arcStep), H));
  }
  hitScore_ = 0;
  for (int i = 0; i < 2; ++i) {
    if (h[i] == 100) continue;
    float a = h[i];
    if (a < g) a += kTwoPi;
    if (turn_ + tol > a - g) {
      turn_ = a - g;
      if (!cand.arc) hitScore_ = len[i];
    }
  }
}

void Tracer::EvalAtLine(const TVec3& H, const Seg& cand) {
  const float dA = Dist2D(A_, behind_), dH = Dist2D(H, behind_), dD = Dist2D(D_, behind_);
  // H must lie ahead of A_ and no further than the junction found so far, so D_ moves towards A_
  // as candidates are tested.
  if (dA + e_ >= dH || dH > dD + e_ || !LineTurnAllowed(H, cand)) return;
  // A different junction makes the turns measured at the previous one meaningless.
  if (!Coincide(H, D_)) {
    turn_ = bestTurn_ = 100;
    bestScore_ = 0;
  }
  TurnAngle(H, cand, DirOf(Sub(A_, H)), cand.arc ? e_ / cand.r : 0, 0.0001f);
  bool win;
  // Of straight candidates with the same heading the longer one wins, so that overlapping lines
  // are not left at the shorter one's end.
  if (!cand.arc && std::fabs(turn_ - bestTurn_) < 0.0001f) {
    win = hitScore_ > bestScore_;
    if (win) bestScore_ = hitScore_;
  } else {
    win = turn_ < bestTurn_ - 0.0001f;
    if (win) bestScore_ = hitScore_, bestTurn_ = turn_;
  }
  if (!win) return;
  next_ = cand;
  D_ = H;
  found_ = true;
}

// The counterpart of LineStep on an arc. Clockwise keeps the inside of the circle on the right, so
// a start point inside gives clockwise; later, arriving from inside does the same.
void Tracer::ArcStep(bool firstStep) {
  ++steps_;
  turn_ = bestTurn_ = 100;
  bestScore_ = 0;
  if (firstStep)
    clockwise_ = WithinRadius(A_, cur_.c, cur_.r);
  else if (!found_ && first_.arc)
    clockwise_ = !lastClockwise_;
  else
    clockwise_ = WithinRadius(C_, cur_.c, cur_.r);
  // An end-to-end join overrides the side test: entering at the arc's end means running back to
  // its start, hence clockwise.
  if (!firstStep && found_ && (joinsAtEnd_ || joinsAtStart_)) clockwise_ = joinsAtEnd_;
  startSide_ = cur_.s;
  endSide_ = cur_.e;
  startSidePt_ = CirclePoint(cur_.c, cur_.r, startSide_);
  endSidePt_ = CirclePoint(cur_.c, cur_.r, endSide_);
  startTrail_ = cur_.s + 0.0001f;
  endTrail_ = cur_.e - 0.0001f;
  curAngle_ = ArcPointAngle(A_, cur_.c, cur_.s);
  found_ = false;
  for (int idx : Candidates()) {
    const Seg& cand = segs_[idx];
    TVec3 o1, o2;
    int n;
    if (!cand.arc) {
      n = LineArcIntersect(cur_.c, cand.a, cand.b, cur_.r, cur_.s, cur_.e, o1, o2, true);
    } else {
      if (SegsCoincide(cur_, cand)) continue;
      n = ArcsTouch(cur_, cand, o1, o2);
    }
    if (n >= 1) EvalAtArc(o1, ArcPointAngle(o1, cur_.c, cur_.s), cand);
    if (n >= 2) EvalAtArc(o2, ArcPointAngle(o2, cur_.c, cur_.s), cand);
  }
  if (clockwise_) {
    C_ = CirclePoint(cur_.c, cur_.r, startTrail_);
    D_ = startSidePt_;
    // From here on endSide_ is the angle reached in either sense; AddArcVertex relies on it for a
    // signed sweep.
    endSide_ = startSide_;
  } else {
    C_ = CirclePoint(cur_.c, cur_.r, endTrail_);
    D_ = endSidePt_;
  }
  NoteJoin(CirclePoint(cur_.c, cur_.r, endSide_));
  lastClockwise_ = clockwise_;
}

// The same rule as LineTurnAllowed, for an arc: a candidate ending in mid-arc must lead to the
// inside when walking clockwise and to the outside otherwise. Joins at the ends of cur_ are
// exempt.
bool Tracer::ArcTurnSideCheck(const TVec3& H, const Seg& cand) const {
  const float t = ArcAngleTol(cur_.r);
  const TVec3 cs = ArcStart(cur_), ce = ArcEnd(cur_);
  for (int end = 0; end < 2; ++end) {
    const TVec3 p = end == 0 ? ArcStart(cand) : ArcEnd(cand);
    if (!Coincide(p, H) || Coincide(p, cs) || Coincide(p, ce)) continue;
    TVec3 X;
    if (cand.arc) {
      X = CirclePoint(cand.c, cand.r, end == 0 ? cand.s + t : cand.e - t);
    } else {
      const TVec3 other = end == 0 ? cand.b : cand.a;
      const TVec3 d = ScaleToTol(Sub(p, other));
      X = {p.x - d.x, p.y - d.y, p.z};
    }
    if (WithinRadius(X, cur_.c, cur_.r) != clockwise_) return false;
  }
  return true;
}

void Tracer::EvalAtArc(const TVec3& H, float hitAngle, const Seg& cand) {
  const float t = ArcAngleTol(cur_.r);
  const float s = cur_.s;
  // Angles are measured from the arc's start, so clockwise walking means a falling value and the
  // limits swap roles.
  const float angA = std::fabs(curAngle_ - s), angH = std::fabs(hitAngle - s);
  const float angS = std::fabs(startSide_ - s), angE = std::fabs(endSide_ - s);
  bool test;
  if (clockwise_)
    test = angH < angA - t && (angH > angS - t || Coincide(H, startSidePt_));
  else
    test = angH > angA + t && (angH < angE + t || Coincide(H, endSidePt_));
  if (!test || !ArcTurnSideCheck(H, cand)) return;
  if (!Coincide(H, clockwise_ ? startSidePt_ : endSidePt_)) {
    turn_ = bestTurn_ = 100;
    bestScore_ = 0;
  }
  // The tangent pointing back along the way come: the radius direction plus a quarter turn when
  // walking clockwise, minus one otherwise.
  float g = DirOf(Sub(H, cur_.c)) + (clockwise_ ? std::numbers::pi_v<float> / 2 : -std::numbers::pi_v<float> / 2);
  if (g >= kTwoPi) g -= kTwoPi;
  if (g < 0) g += kTwoPi;
  TurnAngle(H, cand, g, cand.arc ? ArcAngleTol(cand.r) : 0, 0.001f);
  found_ = true;
  bool win;
  if (!cand.arc && std::fabs(turn_ - bestTurn_) < t)
    win = hitScore_ > bestScore_;
  else
    win = turn_ < bestTurn_;
  if (!win) return;
  if (!cand.arc) bestScore_ = hitScore_;
  bestTurn_ = turn_;
  if (clockwise_) {
    startSidePt_ = H;
    startSide_ = hitAngle;
    startTrail_ = hitAngle + t;
  } else {
    endSidePt_ = H;
    endSide_ = hitAngle;
    endTrail_ = hitAngle - t;
  }
  next_ = cand;
}

// A vertex describes the segment that leaves it, so the kind and bulge of the stretch just walked
// go into the previous vertex. On an empty list they are ignored. False means the storage failed,
// which ends the walk.
bool Tracer::AppendVertex(const TVec3& X, int16_t lastKind, float lastBulge) {
  if (!IsNil(lastV_)) {
    TPolyvertRec v;
    if (!PolyvertGet(v, lastV_, firstV_)) return false;
    v.kind = lastKind;
    v.bulge = lastBulge;
    if (!PolyvertUpdate(v)) return false;
  }
  TPolyvertRec n;
  PolyvertInit(n);
  n.point = {X.x, X.y, base_};
  n.kind = kVertStraight;
  n.bulge = 0;
  return PolyvertAdd(n, firstV_, lastV_);
}

bool Tracer::AddLineVertex(const TVec3& X) { return AppendVertex(X, kVertStraight, 0); }

bool Tracer::AddArcVertex(const TVec3& X) {
  // The bulge is the tangent of a quarter of the sweep: a half circle gives 1, a clockwise quarter
  // circle about -0.414.
  return AppendVertex(X, kVertArc, std::tan((endSide_ - curAngle_) / 4));
}

// Coming back to D0_ is not enough, since the walk may pass that junction along another segment.
// The last step must also run over the starting foot Q_ or, for an arc, lie on the first circle in
// the same sense.
bool Tracer::Closed() {
  bool closed;
  if (!first_.arc) {
    TVec3 foot = Q_;
    PerpFootInPlace(foot, A_, D_);
    closed = ClassifyPointOnSegment(A_, D_, Q_) >= 0 && Coincide(D_, D0_) &&
             DistanceSquared2D(foot, Q_) < vss_;
  } else {
    closed = Coincide(firstArcEnd_, D_) && lastClockwise_ == pickInFirstCircle_ &&
             OnRadius(A_, first_.c, first_.r);
  }
  if (!closed) return false;
  TPolyvertRec v;
  // The first vertex is the starting point in mid-segment, not a junction, so it goes before the
  // area is measured.
  if (PolyvertGet(v, firstV_, firstV_)) PolyvertDelete(v, firstV_, lastV_);
  area_ = 0;
  if (!IsNil(firstV_)) PolyvertArea(firstV_, lastV_, area_);
  return true;
}

bool BulgesOpposite(float a, float b) {
  const float s = std::fabs(a + b);
  // Two straight segments have bulges 0 and 0 and return on the first test, before the ratio would
  // divide zero by zero.
  return s < 0.00001f || s / (std::fabs(a) + std::fabs(b)) < 0.00001f;
}

// Drops stretches walked out and back. Marks are collected on a copy of the list and the vertices
// deleted afterwards, so the stored links do not change during the search.
void Tracer::RemoveSpikes() {
  std::vector<TPolyvertRec> vs;
  for (TLglAddr at = firstV_; !IsNil(at);) {
    TPolyvertRec v;
    if (!PolyvertGet(v, at, firstV_)) return;
    if (v.tag != 0) {
      v.tag = 0;
      PolyvertUpdate(v);
    }
    vs.push_back(v);
    if (v.last) break;
    at = v.next;
  }
  const int n = int(vs.size());
  if (n < 3) return;
  std::vector<int> tag(n, 0);
  // Repeated because removing the tip of a detour with several vertices brings the next pair
  // together.
  for (bool marked = true; marked;) {
    marked = false;
    for (int i = 0; i < n; ++i) {
      if (tag[i]) continue;
      int N = -1, B = -1;
      for (int j = (i + 1) % n; j != i; j = (j + 1) % n)
        if (!tag[j]) {
          N = j;
          break;
        }
      for (int j = (i + n - 1) % n; j != i; j = (j + n - 1) % n)
        if (!tag[j]) {
          B = j;
          break;
        }
      if (N < 0 || B < 0 || N == B) continue;
      // With B = (0,0), i = (5,0) and N = (0,0), B and i go while N stays and keeps the segment
      // leading on.
      if (Coincide(vs[B].point, vs[N].point) && BulgesOpposite(vs[B].bulge, vs[i].bulge)) {
        tag[B] = tag[i] = 1;
        marked = true;
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    if (!tag[i]) continue;
    TPolyvertRec v;
    // Read again because earlier deletions may have changed the links of the neighbours.
    if (PolyvertGet(v, vs[i].own, firstV_)) PolyvertDelete(v, firstV_, lastV_);
  }
}

// The nil results set at the top stand on each return except kTraceClosed.
int16_t Tracer::Run(const TVec3& Pin, TLglAddr& first, TLglAddr& last) {
  SetNil(first);
  SetNil(last);
  TVec3 P = Pin;
  if (!Start(P)) return kTraceNoHit;
  pick_ = P;
  if (!first_.arc) {
    if (ClassifyPointOnSegment(first_.a, first_.b, P) < 0) return kTraceNotBeside;
  } else if (!BetweenAngle(ArcPointAngle(P, first_.c, first_.s), first_.s, first_.e)) {
    return kTraceNotBeside;
  }
  A_ = P;
  cur_ = first_;
  bool ok = true;
  if (!cur_.arc) {
    LineStep(true);
    ok = AddLineVertex(A_) && AddLineVertex(D_);
    // Close to D_ but still short of it, so that D_ - C_ keeps the direction of arrival for the
    // next step.
    C_ = {A_.x + 0.99f * (D_.x - A_.x), A_.y + 0.99f * (D_.y - A_.y), A_.z};
  } else {
    ArcStep(true);
    firstArcEnd_ = D_;
    pickInFirstCircle_ = WithinRadius(P, cur_.c, cur_.r);
    ok = AddArcVertex(A_) && AddArcVertex(D_);
  }
  D0_ = D_;
  bool closed = false;
  while (ok) {
    if (found_) cur_ = next_;
    A_ = D_;
    if (!cur_.arc) {
      LineStep(false);
      ok = AddLineVertex(D_);
      C_ = {C_.x + 0.99f * (D_.x - C_.x), C_.y + 0.99f * (D_.y - C_.y), C_.z};
    } else {
      ArcStep(false);
      ok = AddArcVertex(D_);
    }
    if (!ok) break;
    // Closed removes the first vertex, so it is tried when the walk is back at D0_ and not before
    // the third step.
    if (steps_ > 2 && Coincide(D_, D0_)) closed = Closed();
    if (CheckUserBreak() != 0) {
      DeleteList();
      return kTraceBreak;
    }
    if (steps_ > 9 && steps_ % 10 == 0) {
      ShortStr<255> text;
      MsgClear(text, 255);
      MsgAdd(text, 255, 3165);
      MsgAddInt(text, 255, steps_);
      MsgAdd(text, 255, 3166);
      ShowInfoText(text);
    }
    if (closed || steps_ > kStepLimit) break;
  }
  const float px = PixelSize();
  // A loop of no more than ten square pixels is refused: with a pixel of 0.02 the area must exceed
  // 0.004.
  if (ok && closed && std::fabs(area_) > 10 * px * px && steps_ < kStepResult) {
    TPolyvertRec v;
    // The walk ended on the junction it began with, so the last vertex repeats the first. A square
    // room gives start, c1, c2, c3, c4, c1; without the start and the last c1, four corners
    // remain.
    if (!IsNil(lastV_) && PolyvertGet(v, lastV_, firstV_)) PolyvertDelete(v, firstV_, lastV_);
    RemoveSpikes();
    // With the point on its right the walk ran clockwise around it; reversing gives the
    // counter-clockwise order promised to the caller.
    if (!IsNil(firstV_)) PolyvertReverse(CurDwgFile(), firstV_, lastV_);
    if (IsNil(firstV_) || IsNil(lastV_)) return kTraceEmpty;
    first = firstV_;
    last = lastV_;
    return kTraceClosed;
  }
  // Reached for a walk that did not close, a loop too small, too many steps or a vertex that could
  // not be stored.
  DeleteList();
  return kTraceOpen;
}

}  // namespace

int16_t ContourTrace(const TVec3& P, TLglAddr& first, TLglAddr& last, const TEntScan& scan,
                     TTraceSearch search) {
  PromptMsg(kMsgContourSearching);
  // Switched back after the run, whichever result Run returns.
  SetGaugeUsedColour(true);
  Tracer t(scan, search);
  const int16_t r = t.Run(P, first, last);
  SetGaugeUsedColour(false);
  return r;
}
