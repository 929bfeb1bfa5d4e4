// Partial faces of a closed outline. The division runs in memory: the loop's
// vertices (turned counter-clockwise) are cut by rays parallel to the base
// edge from every corner; the cuts and the outline's edges form a graph
// whose cells are traced by always taking the sharpest left turn. Only a
// division that finished adds its faces, onto the target layer.
#include "commands/model3d/partfaces.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/base/infoprompt.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/areas/contour.h"
#include "kernel/expansion/entstore.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinecross.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kAngleTol = 2e-4f;

float Tol() { return std::sqrt(ViewScaleSquared()); }

// One loop of the source: its segments (point, end point, arc or not) and
// what every face copies from the source.
struct TLoopSource {
  std::vector<TPolyvertRec> seg;
  TLineAttr pen{};
  int16_t user[3] = {0, 0, 0};  // user words 2 to 4
  float height = 0;
};

struct TFace {
  std::vector<TPolyvertRec> seg;
  int16_t shape = 0;
};

struct TCorner {
  TVec3 p;
  bool inserted;
};

struct TChord {
  TVec3 a, b;
};

TPolyvertRec Straight(const TVec3& p, const TVec3& n) {
  TPolyvertRec v;
  PolyvertInit(v);
  v.kind = kVertStraight;
  v.point = p;
  v.nextPoint = n;
  v.bulge = 0;
  return v;
}

float SignedArea(const std::vector<TPolyvertRec>& seg) {
  float area = 0;
  for (const TPolyvertRec& v : seg) {
    float t = 0;
    PolyvertAreaTerm(v, t);
    area += t;
  }
  return area;
}

// Reverses the loop: a segment Vi -> Vi+1 with bulge b becomes Vi+1 -> Vi
// with bulge -b.
void Reverse(std::vector<TPolyvertRec>& seg) {
  std::vector<TPolyvertRec> r;
  r.reserve(seg.size());
  for (size_t i = seg.size(); i-- > 0;) {
    TPolyvertRec v = seg[i];
    std::swap(v.point, v.nextPoint);
    v.bulge = -v.bulge;
    r.push_back(v);
  }
  seg.swap(r);
}

// Reads one loop of a polyline; false when a vertex cannot be read.
bool ReadLoop(const TEntRec& pl, const TLglAddr& first, std::vector<TPolyvertRec>& seg) {
  seg.clear();
  TPolyvertRec v;
  for (TLglAddr a = first; !IsNil(a); a = v.next) {
    if (!PolyvertGetFrom(v, a, first, pl.file)) return false;
    if (!PolyvertIsArc(v)) v.kind = kVertStraight, v.bulge = 0;
    seg.push_back(v);
    if (seg.size() > size_t(kPartialFacesMaxList) + 1) break;
  }
  return true;
}

// Inside the chorded outline, away from its edges by more than the tolerance.
bool StrictlyInside(const std::vector<TCorner>& poly, const TVec3& p, float tol) {
  const size_t n = poly.size();
  bool in = false;
  for (size_t i = 0; i < n; ++i) {
    const TVec3& a = poly[i].p;
    const TVec3& b = poly[(i + 1) % n].p;
    if (DistanceSquaredToSegment2D(a, b, p) <= tol * tol) return false;
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) in = !in;
  }
  return in;
}

// The angle at q from the way back (to p) to the candidate c, turning
// clockwise: the smallest is the sharpest left turn.
float TurnAngle(const TVec3& p, const TVec3& q, const TVec3& c, float tol) {
  const float ax = p.x - q.x, ay = p.y - q.y, bx = c.x - q.x, by = c.y - q.y;
  const float la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
  if (la <= tol || lb <= tol) return 0;
  const float cross = bx * ay - by * ax, dot = ax * bx + ay * by;
  const float s = std::asin(std::fmin(1.0f, std::fabs(cross) / (la * lb)));
  if (dot > 0 && s < 0.0001f) return 2 * kPi;
  if (dot >= 0) return cross > 0 ? s : 2 * kPi - s;
  return cross > 0 ? kPi - s : kPi + s;
}

float SignedRoot(float v) { return v < 0 ? -std::sqrt(-v) : std::sqrt(v); }

class TDivision {
 public:
  TDivision(const TLoopSource& src, const TVec3& ref) : src_(src), ref_(ref), tol_(Tol()) {}
  // The faces into out; false when the division could not run.
  bool Run(std::vector<TFace>& out);

 private:
  bool ArcFaces(const std::vector<TPolyvertRec>& loop, bool circle, std::vector<TFace>& out);
  bool Cut(size_t& i, float length);
  void Trace(size_t edge, std::vector<TFace>& out);
  void Process(std::vector<TVec3>& cell, std::vector<TFace>& out);

  const TLoopSource& src_;
  TVec3 ref_;
  float tol_;
  float ray_ = 10000;
  TVec3 baseStart_{}, baseEnd_{};
  std::vector<TCorner> v_, chorded_;
  std::vector<TChord> chords_;
  std::vector<TVec3> signatures_;
};

bool TDivision::Run(std::vector<TFace>& out) {
  std::vector<TPolyvertRec> loop = src_.seg;
  if (loop.size() < 2 || loop.size() > size_t(kPartialFacesMaxList)) return false;
  if (SignedArea(loop) < 0) Reverse(loop);
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (const TPolyvertRec& s : loop) {
    minX = std::fmin(minX, s.point.x), maxX = std::fmax(maxX, s.point.x);
    minY = std::fmin(minY, s.point.y), maxY = std::fmax(maxY, s.point.y);
    chorded_.push_back({s.point, false});
  }
  ray_ = std::fmax(10000.0f, (maxX - minX) + (maxY - minY));
  // The corners, without segments shorter than the tolerance; the base edge
  // is the segment nearest to the reference point (the first on a tie).
  std::vector<TPolyvertRec> kept;
  float best = 0;
  for (const TPolyvertRec& s : loop) {
    const float dx = s.nextPoint.x - s.point.x, dy = s.nextPoint.y - s.point.y;
    if (!PolyvertIsArc(s) && std::sqrt(dx * dx + dy * dy) < tol_) continue;
    const float d = PolyvertDistance(s, ref_);
    if (kept.empty() || d < best) best = d, baseStart_ = s.point, baseEnd_ = s.nextPoint;
    kept.push_back(s);
    v_.push_back({s.point, false});
  }
  const size_t n = v_.size();
  int arcs = 0;
  for (const TPolyvertRec& s : kept) arcs += PolyvertIsArc(s) ? 1 : 0;
  if (n == 2 && arcs == 2) {
    float sweep = 0;
    for (const TPolyvertRec& s : kept) sweep += 4 * std::atan(s.bulge);
    return ArcFaces(kept, std::fabs(std::fabs(sweep) - 2 * kPi) < kAngleTol, out);
  }
  if (n == 2 && arcs == 1) return ArcFaces(kept, false, out);
  if (n < 3) return false;
  for (size_t i = 0; i < v_.size(); ++i) {
    if (v_[i].inserted) continue;
    if (!Cut(i, ray_) || !Cut(i, -ray_)) return false;
  }
  for (size_t a = 0; a < v_.size(); ++a) {
    if (chords_.size() >= size_t(kPartialFacesMaxList)) return false;
    chords_.push_back({v_[a].p, v_[(a + 1) % v_.size()].p});
  }
  for (size_t a = 0; a < v_.size(); ++a) Trace(a, out);
  return true;
}

bool TDivision::ArcFaces(const std::vector<TPolyvertRec>& loop, bool circle, std::vector<TFace>& out) {
  if (circle) {
    out.push_back(TFace{loop, kFaceCircle});
    return true;
  }
  for (const TPolyvertRec& s : loop) {
    if (!PolyvertIsArc(s)) continue;
    TFace f;
    f.seg.push_back(s);
    f.seg.push_back(Straight(s.nextPoint, s.point));
    f.shape = int16_t(SignedArea(f.seg) > 0 ? kFaceSegment : -kFaceSegment);
    out.push_back(f);
  }
  return true;
}

// The cut from corner i along the base direction times length; i moves on
// with a corner inserted before it. False when a list would pass its bound.
bool TDivision::Cut(size_t& i, float length) {
  float ux = baseEnd_.x - baseStart_.x, uy = baseEnd_.y - baseStart_.y;
  const float ul = std::sqrt(ux * ux + uy * uy);
  if (ul > 0) ux /= ul, uy /= ul;
  const TVec3 from = v_[i].p;
  const TVec3 to{from.x + length * ux, from.y + length * uy, 0};
  const size_t n = v_.size();
  double best = 1e15;
  size_t hit = n;
  TVec3 x{};
  for (size_t k = 0; k < n; ++k) {
    const size_t k1 = (k + 1) % n;
    if (k == i || k1 == i) continue;
    TVec3 c{};
    if (!IntersectSegments(from, to, v_[k].p, v_[k1].p, c)) continue;
    const double dx = double(c.x) - from.x, dy = double(c.y) - from.y, d = std::sqrt(dx * dx + dy * dy);
    if (d < best) best = d, hit = k, x = c;
  }
  if (hit == n) return true;
  if (PointsNear2D(x, from, tol_) || PointsNear2D(x, v_[(i + 1) % n].p, tol_) ||
      PointsNear2D(x, v_[(i + n - 1) % n].p, tol_))
    return true;
  const TVec3 mid{(from.x + x.x) / 2, (from.y + x.y) / 2, 0};
  if (!StrictlyInside(chorded_, mid, tol_)) return true;
  if (chords_.size() >= size_t(kPartialFacesMaxList)) return false;
  chords_.push_back({from, x});
  if (PointsNear2D(x, v_[hit].p, tol_) || PointsNear2D(x, v_[(hit + 1) % n].p, tol_)) return true;
  if (v_.size() >= size_t(kPartialFacesMaxList)) return false;
  v_.insert(v_.begin() + std::ptrdiff_t(hit + 1), TCorner{TVec3{x.x, x.y, 0}, true});
  if (hit + 1 <= i) ++i;
  return true;
}

void TDivision::Trace(size_t edge, std::vector<TFace>& out) {
  const TVec3 p0 = v_[edge].p;
  std::vector<TVec3> cell{p0, v_[(edge + 1) % v_.size()].p};
  TVec3 p = p0, q = cell[1];
  for (size_t step = 0; step < chords_.size(); ++step) {
    bool found = false;
    float bestAngle = 0;
    TVec3 winner{};
    for (const TChord& c : chords_) {
      TVec3 far{};
      if (PointsNear2D(c.a, q, tol_)) far = c.b;
      else if (PointsNear2D(c.b, q, tol_)) far = c.a;
      else continue;
      if (PointsNear2D(far, p, tol_)) continue;
      const float angle = TurnAngle(p, q, far, tol_);
      if (!found || angle < bestAngle) found = true, bestAngle = angle, winner = far;
    }
    if (!found) return;
    if (PointsNear2D(winner, p0, tol_)) {
      Process(cell, out);
      return;
    }
    if (cell.size() >= size_t(kPartialFacesMaxList)) return;
    p = q, q = winner;
    cell.push_back(winner);
  }
}

void TDivision::Process(std::vector<TVec3>& cell, std::vector<TFace>& out) {
  // Corners that lie on the way between their neighbours go.
  for (size_t i = 0; i < cell.size() && cell.size() > 3;) {
    const size_t m = cell.size();
    const TVec3& a = cell[(i + m - 1) % m];
    const TVec3& b = cell[(i + 1) % m];
    if (DistanceSquaredToSegment2D(a, b, cell[i]) <= tol_ * tol_) cell.erase(cell.begin() + std::ptrdiff_t(i));
    else ++i;
  }
  const size_t m = cell.size();
  int16_t shape = kFaceStrip;
  if (m == 3) {
    shape = kFaceTriangle;
  } else if (m == 4) {
    bool square = true;
    for (size_t c = 1; c < 4 && square; ++c) {
      const TVec3& pr = cell[c - 1];
      const TVec3& at = cell[c];
      const TVec3& nx = cell[(c + 1) % 4];
      const float ax = pr.x - at.x, ay = pr.y - at.y, bx = nx.x - at.x, by = nx.y - at.y;
      const float la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
      square = std::fabs(ax * bx + ay * by) <= 0.0001f * la * lb;
    }
    if (square) shape = kFaceRectangle;
  }
  TVec3 sig{0, 0, 0};
  for (const TVec3& c : cell) sig.x += SignedRoot(c.x), sig.y += SignedRoot(c.y);
  if (m > size_t(kPartialFaceMaxCorners)) return;
  for (const TVec3& s : signatures_)
    if (PointsNear2D(s, sig, tol_ / 10)) return;
  TFace f;
  f.shape = shape;
  for (size_t c = 0; c < m; ++c) f.seg.push_back(Straight(cell[c], cell[(c + 1) % m]));
  out.push_back(f);
  signatures_.push_back(sig);
}

// Adds the faces onto the layer (a face that cannot be stored is skipped)
// and into the set when asked; gives how many were stored.
int AddFaces(const std::vector<TFace>& faces, const TLoopSource& src, const TLglAddr& layer, int16_t set,
             bool addToSet) {
  const bool on = LyrIsOnAt(layer);
  int stored = 0;
  for (const TFace& f : faces) {
    TEntRec e;
    EntInit(e, VXEntPln);
    TLglAddr first = kNilAddr, last = kNilAddr;
    bool ok = true;
    for (const TPolyvertRec& s : f.seg) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.kind = s.kind;
      v.bulge = s.bulge;
      v.point = TVec3{s.point.x, s.point.y, 0};
      ok = ok && PolyvertAdd(v, first, last);
    }
    e.pln.firstVert = first;
    e.pln.lastVert = last;
    e.pln.pclos = 1;
    e.pln.Voids = 1;
    e.pln.base = e.pln.hite = src.height;
    if (!ok || !EntAdd(e, src.pen, layer)) {
      PolyvertDeleteAll(CurDwgFile(), first, last);
      continue;
    }
    e.user0 = f.shape;
    e.user1 = src.user[0], e.user2 = src.user[1], e.user3 = src.user[2];
    EntUpdate(e);
    if (addToSet) SelSetAdd(set, e);
    if (on) DrawEnt(e, 1, 0);
    ++stored;
  }
  return stored;
}

bool SourceOf(const TEntRec& pl, const TLglAddr& first, TLoopSource& src) {
  if (!ReadLoop(pl, first, src.seg)) return false;
  EntGetProps(pl, src.pen);
  src.user[0] = pl.user1, src.user[1] = pl.user2, src.user[2] = pl.user3;
  src.height = pl.pln.base;
  return true;
}

bool Divide(const TLoopSource& src, const TVec3& ref, std::vector<TFace>& out) {
  SetGaugeUsedColour(true);
  TDivision d(src, ref);
  const bool ok = d.Run(out);
  SetGaugeUsedColour(false);
  if (!ok) out.clear();
  return ok;
}

float Reduced(float angle, float period) {
  float a = std::fmod(angle, period);
  if (a < 0) a += period;
  return a;
}

bool SameDirection(float a, float b, float period) {
  const float d = Reduced(a - b, period);
  return d < kAngleTol || period - d < kAngleTol;
}

// The scratch sets of automatic mode, empty before and after it.
constexpr int16_t kScratchSetA = 12, kScratchSetB = 15;

// Both main directions tried: the division with fewer faces stays (the
// second on a tie).
bool DivideBoth(const TLoopSource& src, const TVec3& ref, const TLglAddr& target) {
  std::vector<TFace> a, b;
  // Direction classes: reduced angles within 2e-4 of the class's first.
  std::vector<float> classAngle, classLength;
  for (const TPolyvertRec& s : src.seg) {
    float angle = Reduced(std::atan2(s.nextPoint.y - s.point.y, s.nextPoint.x - s.point.x), kPi / 2);
    if (kPi / 2 - angle < kAngleTol) angle = 0;
    float length = 0;
    PolyvertSegLength(s, length);
    size_t c = 0;
    while (c < classAngle.size() && std::fabs(classAngle[c] - angle) >= kAngleTol) ++c;
    if (c == classAngle.size()) classAngle.push_back(angle), classLength.push_back(0);
    classLength[c] += length;
  }
  float d = 0, most = -1;
  for (size_t c = 0; c < classAngle.size(); ++c)
    if (classLength[c] > most) most = classLength[c], d = classAngle[c];
  TVec3 ref1 = ref, ref2 = ref;
  bool have1 = false, have2 = false;
  for (const TPolyvertRec& s : src.seg) {
    const float dir = std::atan2(s.nextPoint.y - s.point.y, s.nextPoint.x - s.point.x);
    if (SameDirection(dir, d, kPi)) PolyvertMidPoint(s, ref1), have1 = true;
    if (SameDirection(dir, d + kPi / 2, kPi)) PolyvertMidPoint(s, ref2), have2 = true;
  }
  // Without a segment across the main direction both tries run the same way.
  if (!have2 && have1) ref2 = ref1;
  if (!Divide(src, ref1, a) || !Divide(src, ref2, b)) return false;
  const size_t countA = a.size(), countB = b.size();
  if (countB > 0 && countB <= countA) {
    AddFaces(b, src, target, 0, false);
    return true;
  }
  if (countA > 0 && countA <= countB) {
    AddFaces(a, src, target, 0, false);
    return true;
  }
  AddFaces(a, src, target, 0, false);
  AddFaces(b, src, target, 0, false);
  return false;
}

// The loop automatically: the two main directions tried, the fewer faces stay.
bool DivideLoop(const TLoopSource& src, const TVec3& ref, const TLglAddr& layer, bool automatic) {
  const TLglAddr target = LglAddrOrCurrentLyr(layer);
  const bool twoArcs = src.seg.size() == 2 && PolyvertIsArc(src.seg[0]) && PolyvertIsArc(src.seg[1]);
  if (!automatic || twoArcs) {
    std::vector<TFace> faces;
    const bool ok = Divide(src, automatic ? src.seg[0].point : ref, faces);
    AddFaces(faces, src, target, 0, false);
    return ok;
  }
  SelSetClear(kScratchSetB);
  SelSetClear(kScratchSetA);
  const bool ok = DivideBoth(src, ref, target);
  SelSetClear(kScratchSetB);
  SelSetClear(kScratchSetA);
  return ok;
}

// The vertex list's signed area in the current drawing.
float ListArea(const TLglAddr& first) {
  float a = 0;
  PolyvertAreaIn(CurDwgFile(), first, a);
  return a;
}

}  // namespace

bool PartialFaces(const TEntRec& pl, const TVec3& ref, const TLglAddr& layer, int16_t set, bool addToSet) {
  TLoopSource src;
  if (pl.kind != VXEntPln || !SourceOf(pl, pl.pln.firstVert, src)) return false;
  std::vector<TFace> faces;
  if (!Divide(src, ref, faces)) return false;
  AddFaces(faces, src, LglAddrOrCurrentLyr(layer), set, addToSet);
  return true;
}

bool PartialFacesAuto(const TEntRec& pl, const TVec3& ref, const TLglAddr& layer, bool automatic) {
  TLoopSource src;
  if (pl.kind != VXEntPln || !SourceOf(pl, pl.pln.firstVert, src)) return false;
  return DivideLoop(src, ref, layer, automatic);
}

bool PartialFacesOfPolyline(const TEntRec& pl, const TVec3& ref, const TLglAddr& layer, bool automatic) {
  if (pl.kind != VXEntPln) return false;
  if (IsNil(pl.pln.firstHole)) return PartialFacesAuto(pl, ref, layer, automatic);
  // With holes every loop is divided on its own; the faces take the pen and
  // the first height a new polyline gets.
  TEntRec fresh;
  EntInit(fresh, VXEntPln);
  TLineAttr pen{};
  EntGetProps(fresh, pen);
  bool result = false;
  bool outer = true;
  TLglAddr cursor = pl.own, first = kNilAddr, last = kNilAddr;
  while (PlineNextLoop(pl, cursor, first, last)) {
    TLoopSource src;
    if (!ReadLoop(pl, first, src.seg)) return false;
    src.pen = pen;
    src.user[0] = outer ? 0 : 1, src.user[1] = pl.user2, src.user[2] = pl.user3;
    src.height = fresh.pln.base;
    result = DivideLoop(src, ref, layer, outer ? automatic : true);
    outer = false;
  }
  return result;
}

bool OutlineOfTwo(const TEntScan& scan, TEntRec& result) {
  TEntScan walk = scan;
  TEntRec e;
  std::vector<TEntRec> found;
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    found.push_back(e);
    if (found.size() > 2) return false;
  }
  if (found.size() != 2) return false;
  for (const TEntRec& p : found)
    if (p.kind != VXEntPln || !p.pln.pclos) return false;
  const float a1 = ListArea(found[0].pln.firstVert), a2 = ListArea(found[1].pln.firstVert);
  TVec3 lo{1e30f, 1e30f, 0}, hi{-1e30f, -1e30f, 0};
  for (const TEntRec& p : found) {
    TVec3 mn{}, mx{};
    if (!EntExtentExpanded(p, mn, mx)) return false;
    lo.x = std::fmin(lo.x, mn.x), lo.y = std::fmin(lo.y, mn.y);
    hi.x = std::fmax(hi.x, mx.x), hi.y = std::fmax(hi.y, mx.y);
  }
  const TVec3 start{lo.x - 100, (lo.y + hi.y) / 2, 0};
  TLglAddr first = kNilAddr, last = kNilAddr;
  const int16_t r = ContourTrace(start, first, last, scan);
  if (r != kTraceClosed) return false;
  const float traced = std::fabs(ListArea(first));
  if (traced < std::fabs(a1) + 10 || traced < std::fabs(a2) + 10) {
    PolyvertDeleteAll(CurDwgFile(), first, last);
    return false;
  }
  TEntRec pl;
  EntInit(pl, VXEntPln);  // the current base and top heights
  pl.pln.firstVert = first;
  pl.pln.lastVert = last;
  pl.pln.pclos = 1;
  pl.pln.Voids = 1;
  if (!EntAdd(pl, Dwg()->pen, DwgCurLayer())) {
    PolyvertDeleteAll(CurDwgFile(), first, last);
    return false;
  }
  DrawEnt(pl, 1, 0);
  result = pl;
  return true;
}
