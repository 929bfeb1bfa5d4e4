// The plane cut of faces and 3D lines.
#include "kernel/expansion/faces/planecut.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "kernel/base/ckern.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/wallparts.h"

namespace {

// Clips the faces or 3D lines of a selection set to the positive side of a plane and stores the
// remainders as new entities. PlaneCut lets the first usable entity of the set choose between the
// line path and the face path. On the face path each face may be stretched, is then clipped into
// copies, and may leave segments where it meets the plane. A TRun gathers the stored copies, the
// segments and a template from the first copy. The section and the removal of closing faces come
// after the walk, because they need the results of the whole set.
constexpr int kMaxCrossings = 500, kMaxSegments = 500, kMaxExtended = 500, kMaxLoop = 500;

// The root turns the squared view scale into a length that can be compared with coordinate
// differences; GatherSegments compares squared lengths with the unrooted value instead.
float Tol() { return std::sqrt(ViewScaleSquared()); }
// The stored count is clamped, so loops over the corners stay inside the fixed poly array whatever
// the record holds.
int Corners(const TEntRec& f) { return std::clamp<int>(f.ply.npnts, 0, kPolyMaxPoints); }
TVec3 Sub(const TVec3& a, const TVec3& b) { return TVec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
TVec3 Add(const TVec3& a, const TVec3& b) { return TVec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
bool IsFace(const TEntRec& e) { return e.kind == VXEntPly || e.kind == VXEntSlb; }

// The clipping rule: the corners on the positive side and the crossings of
// the edges that reach it.
std::vector<TVec3> ClipCorners(const TVec3* pts, int n, const float plane[4]) {
  std::vector<TVec3> out;
  std::vector<int16_t> s(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) s[size_t(i)] = PointPlaneSide(pts[i], plane);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const int si = s[size_t(i)], sj = s[size_t(j)];
    if (si > 0) out.push_back(pts[i]);
    TVec3 x;
    // A negative product means the ends lie on opposite sides; a sum of 1 means one end is
    // positive and the other on the plane, which is how corners on the plane get into the result.
    // A square with sides 1, 1, -1, -1 gives corner 0, corner 1, the crossing of edge 1-2 and the
    // crossing of edge 3-0, in outline order.
    if ((si * sj < 0 || si + sj == 1) && LinePlaneIntersectView(pts[i], pts[j], plane, x)) out.push_back(x);
  }
  return out;
}

// Stores corners into a face record (at most 36) with visible edges.
void SetCorners(TEntRec& f, const TVec3* pts, int n, const TVec3& thickVec) {
  n = std::min(n, kPolyMaxPoints);
  f.ply.npnts = int16_t(n);
  for (int i = 0; i < n; ++i) f.ply.poly[i] = pts[i], f.ply.isln[i] = 1;
  // A slab stores its thickness as a point, not a vector, so it must follow the new first corner.
  // With a vector of (0,0,3), a clip that now starts at (2,0,0) gets thick (2,0,3).
  if (f.kind == VXEntSlb && n > 0) f.ply.thick = Add(pts[0], thickVec);
}

// Working state of one PlaneCutFaces call, filled face by face and read by the steps after the
// walk.
struct TRun {
  float plane[4];
  TLglAddr targetLayer;
  bool templateTaken = false;
  TEntRec tmpl;
  // The thickness as a vector from the first corner, so it can be applied to section faces that
  // start elsewhere.
  TVec3 tmplThick{};
  std::vector<TVec3> extended;   // corners moved by the extension, before the move
  float extendLength = 0;
  std::vector<std::pair<TVec3, TVec3>> segments;
  std::vector<TLglAddr> stored;  // the copies this run stored
};

// Largest distance of a corner of the set's faces from the plane, times 10.
float ExtensionLength(int16_t set, const float plane[4]) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetSelection(scan, set);
  float far = 0;
  TEntRec e;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (!IsFace(e)) continue;
    for (int i = 0; i < Corners(e); ++i) {
      TVec3 f;
      PointProjectToPlane(e.ply.poly[i], plane, f);
      far = std::max(far, VectorLenB(Sub(e.ply.poly[i], f)));
    }
  }
  // Corners move along the cut direction, not the plane normal, so the tenfold length still
  // reaches the plane when the cosine between the two is as small as 0.1. A farthest corner at 2.5
  // gives 25. With no faces, or all corners on the plane, the fixed length keeps the result above
  // zero.
  return far > 0 ? 10 * far : 100000;
}

// Neighbouring faces share corners, so a corner within a tenth of the tolerance on each axis
// counts as already recorded. A repeat would be added twice to the sum in DeleteClosingFaces and
// spoil the match. Corners beyond the limit are dropped silently.
void RecordCorner(TRun& r, const TVec3& p) {
  if (int(r.extended.size()) >= kMaxExtended) return;
  const float t = Tol() / 10;
  for (const TVec3& q : r.extended)
    if (std::fabs(q.x - p.x) < t && std::fabs(q.y - p.y) < t && std::fabs(q.z - p.z) < t) return;
  r.extended.push_back(p);
}

// Moves the corners of a four-cornered face towards the plane along dir.
void ExtendFace(TRun& r, TEntRec& F, const TVec3& dir) {
  if (Corners(F) != 4) return;
  TVec3 moved[4];
  bool any = false;
  // The shifts are collected in a separate array, so the tests of later edges still see the
  // unmoved corners.
  for (int i = 0; i < 4; ++i) moved[i] = F.ply.poly[i];
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const TVec3 &S = F.ply.poly[i], &D = F.ply.poly[j];
    // Only edges wholly in front of the plane are stretched; one that touches or crosses it
    // already reaches it.
    if (PointPlaneSide(S, r.plane) <= 0 || PointPlaneSide(D, r.plane) <= 0) continue;
    const TVec3 sd = Sub(S, D), ds = Sub(D, S);
    const float len = VectorLenB(sd);
    // The end lying ahead in dir is pushed further along its own edge. For the plane z = 0, dir
    // (0,0,-1) and length 50, an edge from S at z = 2 to D at z = 5 gives sd = (0,0,-3), so S
    // moves to z = -48 and D stays.
    if (SameDirection(sd, dir)) {
      RecordCorner(r, S);
      moved[i] = Add(moved[i], TVec3{sd.x / len * r.extendLength, sd.y / len * r.extendLength, sd.z / len * r.extendLength});
      any = true;
    } else if (SameDirection(ds, dir)) {
      RecordCorner(r, D);
      moved[j] = Add(moved[j], TVec3{ds.x / len * r.extendLength, ds.y / len * r.extendLength, ds.z / len * r.extendLength});
      any = true;
    }
  }
  if (!any) return;
  F.user3 = 100;
  // The source is written back while F still has its old corners, so only the user3 mark reaches
  // the stored entity. The stretched corners set below exist just in F, which the caller goes on
  // to clip.
  EntUpdate(F);
  // Must be taken before SetCorners replaces the first corner, from which the vector is measured.
  const TVec3 thickVec = Sub(F.ply.thick, F.ply.poly[0]);
  SetCorners(F, moved, 4, thickVec);
}

// Stores one clipped piece as a copy of F on the target layer.
bool StorePiece(TRun& r, const TEntRec& F, const TVec3* pts, int n) {
  TEntRec copy;
  if (!EntCopy(F, copy, 0)) return false;
  // Pieces must not belong to the set being cut, or the running scan or the second pass of a
  // two-sided cut could take them for sources.
  SelSetRemoveAll(copy);
  if (!EntGetChecked(copy, copy.own)) return false;
  const TVec3 thickVec = Sub(copy.ply.thick, copy.ply.poly[0]);
  // Fewer than three corners enclose no area, so the new copy is removed again and never enters
  // the stored list.
  if (n < 3) {
    EntRemove(copy, false);
    return false;
  }
  SetCorners(copy, pts, n, thickVec);
  if (!EntUpdate(copy) || !EntGet(copy, copy.own)) return false;
  copy.layer = r.targetLayer;
  if (!EntUpdate(copy)) return false;
  r.stored.push_back(copy.own);
  // The first piece stored in the run sets the kind, pen, layer and thickness for its section
  // faces.
  if (!r.templateTaken) {
    EntGet(r.tmpl, copy.own);
    r.tmpl.layer = r.targetLayer;
    r.tmplThick = thickVec;
    r.templateTaken = true;
  }
  if (LyrIsOnAt(r.targetLayer)) DrawEnt(copy, 1, 0);
  return true;
}

// A clip of more than 36 corners is stored as a fan of pieces of 36.
void CutCopy(TRun& r, const TEntRec& F) {
  const std::vector<TVec3> c = ClipCorners(F.ply.poly, Corners(F), r.plane);
  const int n = int(c.size());
  if (n <= kPolyMaxPoints) {
    StorePiece(r, F, c.data(), n);
    return;
  }
  // Each piece starts with corner 0 and shares one more corner with the piece before it, hence the
  // step of 34. For 50 corners the pieces are 0, 1-35 (36 corners) and 0, 35-49 (16 corners). The
  // loop condition leaves at least two corners to follow corner 0, so each piece has three or
  // more.
  for (int start = 1; start + 1 < n; start += kPolyMaxPoints - 2) {
    TVec3 piece[kPolyMaxPoints];
    int k = 0;
    piece[k++] = c[0];
    for (int i = start; i < n && k < kPolyMaxPoints; ++i) piece[k++] = c[size_t(i)];
    StorePiece(r, F, piece, k);
  }
}

// Turns one face's crossings with the plane into segments for the section outline. A convex face
// normally gives one segment, a concave one may give several.
void GatherSegments(TRun& r, const TEntRec& F) {
  const int n = Corners(F);
  std::vector<TVec3> x;
  for (int i = 0; i < n && int(x.size()) < kMaxCrossings; ++i) {
    const int j = (i + 1) % n;
    const int si = PointPlaneSide(F.ply.poly[i], r.plane), sj = PointPlaneSide(F.ply.poly[j], r.plane);
    TVec3 p;
    if ((si * sj < 0 || si + sj == 1) && LinePlaneIntersectView(F.ply.poly[i], F.ply.poly[j], r.plane, p))
      x.push_back(p);
  }
  // Crossings are used as entry and exit pairs, so a face with an odd number adds no segment.
  if (x.empty() || x.size() % 2) return;
  size_t farIdx = 0;
  // The crossings of a flat face lie on one line, and the point of a line's stretch farthest from
  // the origin is one of its ends. Sorting by distance from that end therefore orders them along
  // the line: x = 1, 4, 6, 9 becomes 9, 6, 4, 1 and pairs up as 9-6 and 4-1.
  for (size_t i = 1; i < x.size(); ++i)
    if (VectorLenB(x[i]) > VectorLenB(x[farIdx])) farIdx = i;
  const TVec3 ref = x[farIdx];
  auto key = [&](const TVec3& p) {
    const TVec3 d = Sub(p, ref);
    return d.x * d.x + d.y * d.y + d.z * d.z;
  };
  std::stable_sort(x.begin(), x.end(), [&](const TVec3& a, const TVec3& b) { return key(a) < key(b); });
  for (size_t i = 0; i + 1 < x.size(); i += 2) {
    const TVec3 d = Sub(x[i + 1], x[i]);
    if (d.x * d.x + d.y * d.y + d.z * d.z > ViewScaleSquared() && int(r.segments.size()) < kMaxSegments)
      r.segments.push_back({x[i], x[i + 1]});
  }
}

// Carries the run through the polygon kernel's untyped user pointer to SectionPiece.
struct TPieceSink {
  TRun* run;
};

void AddSectionFace(TRun& r, const TVec3* pts, int n) {
  TEntRec f;
  EntInit(f, r.tmpl.kind == VXEntSlb ? VXEntSlb : VXEntPly);
  SetCorners(f, pts, n, r.tmplThick);
  TLineAttr pen;
  EntGetProps(r.tmpl, pen);
  TLglAddr layer = r.tmpl.layer;
  // Without a template layer the section takes both the current layer and the open drawing's pen.
  if (IsNil(layer)) {
    layer = DwgCurLayer();
    if (TOpenDrawing* d = Dwg()) pen = d->pen;
  }
  if (!EntAdd(f, pen, layer)) {
    ReportAddFailed();
    return;
  }
  if (LyrIsOnAt(layer)) DrawEnt(f, 1, 0);
}

int32_t SectionPiece(int32_t count, const float* xyz, const uint8_t*, void* user) {
  TRun& r = *static_cast<TPieceSink*>(user)->run;
  TVec3 pts[kPolyMaxPoints];
  const int n = std::min<int>(count, kPolyMaxPoints);
  for (int i = 0; i < n; ++i) pts[i] = TVec3{xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
  AddSectionFace(r, pts, n);
  return 1;
}

// Chains the segments end to end, starting with the first, and fills the resulting outline.
// Segments a, b, c, d of a square with corners A, B, C, D give the loop A, B, C, D; the last
// segment leads back to A, which closes the loop without being added again.
void BuildSection(TRun& r) {
  const float t = Tol();
  std::vector<TVec3> loop{r.segments[0].first, r.segments[0].second};
  TVec3 PA = r.segments[0].first, PB = r.segments[0].second;
  bool closed = false;
  for (size_t pass = 0; pass <= r.segments.size() && !closed; ++pass) {
    bool found = false;
    for (const auto& s : r.segments) {
      TVec3 next;
      // A segment fits if one end meets the chain's end PB and its other end is not the previous
      // point PA. Without the second test the chain would step back along the segment it has just
      // used.
      if (PointsNear(PB, s.first, t) && !PointsNear(PA, s.second, t)) next = s.second;
      else if (PointsNear(PB, s.second, t) && !PointsNear(PA, s.first, t)) next = s.first;
      else continue;
      PA = PB, PB = next;
      found = true;
      if (PointsNear(next, loop[0], t)) closed = true;
      else loop.push_back(next);
      break;
    }
    if (!found) break;
  }
  // An open chain has no inside to fill, so no section is made.
  if (!closed || int(loop.size()) > kMaxLoop || loop.size() < 3) return;
  std::vector<float> xyz;
  std::vector<uint8_t> flags(loop.size(), 1);
  for (const TVec3& p : loop) xyz.insert(xyz.end(), {p.x, p.y, p.z});
  PkPolygon* h = nullptr;
  if (!CKernInitPolygon(&h, int16_t(loop.size()), xyz.data(), flags.data(), 0, int16_t(kMaxLoop))) return;
  TPieceSink sink{&r};
  // The sink lives on this stack frame and the polygon is freed right afterwards, so pieces are
  // handled while this call runs.
  CKernTriangulate(h, kPolyMaxPoints, SectionPiece, &sink);
  CKernFreePolygon(h);
}

// Deletes the copies of this run whose distinct corners are exactly the
// corners the extension moved (the faces that closed the stretched ends).
void DeleteClosingFaces(TRun& r) {
  if (r.extended.empty()) return;
  TVec3 sig{0, 0, 0};
  // Sums of signed roots do not depend on corner order, yet tell apart sets that plain sums would
  // confuse: 0 and 10 against 4 and 6 both add up to 10, but their roots give about 3.16 and 4.45.
  for (const TVec3& p : r.extended) sig.x += SignedSqrt(p.x), sig.y += SignedSqrt(p.y), sig.z += SignedSqrt(p.z);
  const float t = Tol();
  // Section faces are not entered in the stored list, so this step cannot delete them.
  for (const TLglAddr& a : r.stored) {
    TEntRec f;
    if (!EntGet(f, a) || !IsFace(f)) continue;
    TVec3 s;
    PolygonSignature(f, s);
    if (std::fabs(s.x - sig.x) <= t && std::fabs(s.y - sig.y) <= t && std::fabs(s.z - sig.z) <= t) {
      DrawEnt(f, 0, 0);
      EntDelete(f);
    }
  }
}

}  // namespace

int16_t PolygonPlaneSide(const TEntRec& face, const float plane[4]) {
  bool pos = false, neg = false;
  for (int i = 0; i < Corners(face); ++i) {
    const int16_t s = PointPlaneSide(face.ply.poly[i], plane);
    pos = pos || s > 0;
    neg = neg || s < 0;
  }
  if (pos && neg) return 0;
  if (pos) return 1;
  if (neg) return -1;
  // Also the answer for a face without corners.
  return 2;
}

int16_t PolygonClipByPlane(const float plane[4], const TEntRec& face, TEntRec& result) {
  EntInit(result, face.kind);
  const TVec3 thickVec = Sub(face.ply.thick, face.ply.poly[0]);
  const int16_t c = PolygonPlaneSide(face, plane);
  if (c != 0) {
    for (int i = 0; i < Corners(face); ++i) result.ply.poly[i] = face.ply.poly[i], result.ply.isln[i] = 1;
    result.ply.thick = face.ply.thick;
    // The corners are copied but the count is zero, so a face that is not split gives an empty
    // result; callers must go by the return value.
    result.ply.npnts = 0;
    return c;
  }
  const std::vector<TVec3> pts = ClipCorners(face.ply.poly, Corners(face), plane);
  SetCorners(result, pts.data(), int(pts.size()), thickVec);
  return 0;
}

int16_t Line3ClipByPlane(const float plane[4], const TEntRec& line, TEntRec& result) {
  result = line;
  if (line.kind != VXEntLn3 || PointsNear(line.lin.pt1, line.lin.pt2, Tol())) return -2;
  const int16_t sa = PointPlaneSide(line.lin.pt1, plane), sb = PointPlaneSide(line.lin.pt2, plane);
  if (sa == 0 && sb == 0) return 2;
  // One end on the plane and one positive also lands here, and the result remains the whole line.
  // Past both sum tests the ends must lie on opposite sides.
  if (sa + sb > 0) return 1;
  if (sa + sb < 0) return -1;
  TVec3 x;
  if (!LinePlaneIntersectView(line.lin.pt1, line.lin.pt2, plane, x)) return sa > 0 ? 1 : -1;
  result.lin.pt2 = x;
  // The result starts at the positive end, so a line whose first end is negative is reversed: z
  // from -1 to 3 against the plane z = 0 becomes z from 3 to 0.
  if (sa < 0) result.lin.pt1 = line.lin.pt2;
  return 0;
}

int16_t SelSetFirstKind(int16_t set) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetSelection(scan, set);
  TEntRec e;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    // The first match decides for the whole set: if it is a 3D line, PlaneCut leaves the set's
    // faces alone.
    if (IsFace(e) || e.kind == VXEntLn3) return e.kind;
  }
  return -1;
}

bool PlaneCut(const TVec3& p1, const TVec3& p2, const TVec3& p3, int16_t set, const TLglAddr& layer, bool bothSides,
              bool section, bool extend, const TVec3& dir) {
  const int16_t k = SelSetFirstKind(set);
  if (k == VXEntLn3) return PlaneCutLines(p1, p2, p3, layer, set);
  if (k != VXEntPly && k != VXEntSlb) return false;
  bool r = PlaneCutFaces(p1, p2, p3, set, layer, section, extend, dir);
  // Reversing the three points flips the plane normal, so the other side becomes the positive one.
  // This pass does not stretch, since stretching applies to the first side only.
  if (bothSides) r = PlaneCutFaces(p3, p2, p1, set, layer, section, false, dir);
  return r;
}

bool PlaneCutFaces(const TVec3& p1, const TVec3& p2, const TVec3& p3, int16_t set, const TLglAddr& layer,
                   bool section, bool extend, const TVec3& dir) {
  auto r = std::make_unique<TRun>();
  if (!PlaneFrom3PointsUnit(p1, p2, p3, r->plane)) return false;
  // Measured over the whole set before the walk, so all stretched corners move by the same length.
  r->extendLength = extend ? ExtensionLength(set, r->plane) : 0;
  r->targetLayer = LglAddrValid(layer) ? layer : DwgCurLayer();
  bool result = false;
  TEntScan scan;
  ScanInit(scan);
  ScanSetSelection(scan, set);
  TEntRec F;
  TLglAddr next = ScanFirst(scan);
  while (!IsNil(next)) {
    if (!EntGet(F, next)) break;
    next = ScanNext(F, scan);  // taken before the face is worked on
    if (!IsFace(F)) continue;
    bool positive = false;
    // A face needs at least one corner in front of the plane; others yield no piece and do not
    // affect the result.
    for (int i = 0; i < Corners(F) && !positive; ++i) positive = PointPlaneSide(F.ply.poly[i], r->plane) > 0;
    if (!positive) continue;
    if (extend) ExtendFace(*r, F, dir);
    CutCopy(*r, F);
    if (section) GatherSegments(*r, F);
    result = true;
  }
  // A closed outline needs at least three segments, and the template exists only once a piece has
  // been stored.
  if (section && r->segments.size() >= 3 && r->segments.size() <= size_t(kMaxSegments) && r->templateTaken)
    BuildSection(*r);
  if (extend) DeleteClosingFaces(*r);
  return result;
}

bool PlaneCutLines(const TVec3& p1, const TVec3& p2, const TVec3& p3, const TLglAddr& layer, int16_t set) {
  float plane[4];
  if (!PlaneFrom3PointsUnit(p1, p2, p3, plane)) return false;
  const TLglAddr target = LglAddrOrCurrentLyr(layer);
  TEntScan scan;
  ScanInit(scan);
  ScanSetSelection(scan, set);
  bool result = false;
  TEntRec e;
  TLglAddr next = ScanFirst(scan);
  while (!IsNil(next)) {
    if (!EntGet(e, next)) break;
    // The scan moves on while e is still the source, because e is then changed and added as a new
    // entity.
    next = ScanNext(e, scan);
    if (e.kind != VXEntLn3) continue;
    const int16_t sa = PointPlaneSide(e.lin.pt1, plane), sb = PointPlaneSide(e.lin.pt2, plane);
    // A line wholly behind the plane stores nothing but still counts towards a true result.
    if (sa < 0 && sb < 0) {
      result = true;
      continue;
    }
    TVec3 x;
    // The sides were computed before either end moves, so at most one of these two replacements
    // applies.
    if (sa >= 0 && sb < 0 && LinePlaneIntersectView(e.lin.pt1, e.lin.pt2, plane, x)) e.lin.pt2 = x;
    if (sa < 0 && sb >= 0 && LinePlaneIntersectView(e.lin.pt1, e.lin.pt2, plane, x)) e.lin.pt1 = x;
    // The user fields are saved across EntAdd and written back by the update after it, so the new
    // line carries the source's values.
    const int16_t u[4] = {e.user0, e.user1, e.user2, e.user3};
    TLineAttr pen{1, 1, 1, 0, 314.96f, 0};
    // New lines take the open drawing's pen rather than the source line's; the fixed pen serves
    // when no drawing is open.
    if (TOpenDrawing* d = Dwg()) pen = d->pen;
    if (!EntAdd(e, pen, target)) {
      ReportAddFailed();
      continue;
    }
    e.user0 = u[0], e.user1 = u[1], e.user2 = u[2], e.user3 = u[3];
    EntUpdate(e);
    if (LyrIsOnAt(target)) DrawEnt(e, 1, 0);
    result = true;
  }
  return result;
}
