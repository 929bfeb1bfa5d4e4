// Point arrays and the clipping of polygons by a closed polyline (see
// polyclip.h).

#include "kernel/expansion/areas/polyclip.h"

#include <algorithm>
#include <vector>

#include "kernel/base/ckern.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/dwgcheck.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinecross.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/wallparts.h"

// A full array refuses the point and keeps what it holds.
bool TPpolyarr::AddPoint(const TVec3& p) {
  if (len >= kPolyArrMax) return false;
  pts[len++] = p;
  return true;
}

void TPpolyarr::SetFromPoints(const TVec3* points, int count) {
  Clear();
  for (int i = 0; i < count; ++i) AddXY(points[i].x, points[i].y);
}

// Takes only the vertex positions, so an arc segment becomes its chord. The list is cut short when
// the array is full or a vertex cannot be read.
void TPpolyarr::SetFromVertexList(const TLglAddr& first) {
  Clear();
  TPolyvertRec v;
  for (TLglAddr a = first; !IsNil(a) && len < kPolyArrMax && PolyvertGet(v, a, first); a = v.next)
    AddXY(v.point.x, v.point.y);
}

namespace {

constexpr int16_t kOpIntersect = 1, kOpSubtract = 3;
// First is the polygon and second the clip outline, in the order in which ClipByOutline passes
// them to ExplodePolyOp.
constexpr int16_t kResApart = 0, kResCross = 1, kResFirstInside = 2, kResSecondInside = 3;

bool IsPolyKind(int16_t k) { return k == VXEntPly || k == VXEntSlb; }

// The plan plane z = a x + b y + c of the source.
struct TPlane {
  float p[3] = {0, 0, 0};
  // Clipping works in plan only, so each new corner gets its height back here. With p = {0.5, 0,
  // 2} the point (4, 7) lies at 0.5 * 4 + 0 * 7 + 2 = 4.
  float Z(float x, float y) const { return p[0] * x + p[1] * y + p[2]; }
};

// At most 36 corners from the plan points, at the plane's heights.
void SetPolyPoints(TEntRec& e, const float* xyz, int n, const uint8_t* flags, const TPlane& pl) {
  // The input holds three floats to a point, but the third is skipped because the plane supplies
  // the height. Points beyond the corner limit are dropped, so longer loops must go through
  // ForEachPiece first.
  const int m = std::min(n, int(kPolyMaxPoints));
  for (int i = 0; i < m; ++i) {
    const float x = xyz[3 * i], y = xyz[3 * i + 1];
    e.ply.poly[i] = {x, y, pl.Z(x, y)};
    e.ply.isln[i] = flags ? flags[i] : 1;
  }
  e.ply.npnts = int16_t(m);
}

void SlabKeepThick(const TEntRec& src, TEntRec& res) {
  if (src.kind != VXEntSlb || res.kind != VXEntSlb) return;
  // The thickness is stored as a point and means something only relative to corner 0. With corner
  // 0 at (0, 0, 0) and thick at (0, 0, 0.3), a piece starting at (5, 2, 1) gets (5, 2, 1.3). The
  // new corners must therefore be set before this runs.
  const TVec3 d{src.ply.thick.x - src.ply.poly[0].x, src.ply.thick.y - src.ply.poly[0].y,
                src.ply.thick.z - src.ply.poly[0].z};
  res.ply.thick = {res.ply.poly[0].x + d.x, res.ply.poly[0].y + d.y, res.ply.poly[0].z + d.z};
}

// Onto the target layer, written and drawn when its layer is on.
void Place(TEntRec& e, const TLglAddr& layer) {
  e.layer = IsNil(layer) ? DwgCurLayer() : layer;
  EntUpdate(e);
  if (LyrIsOn(e.layer)) DrawEnt(e, 1, 1);
}

// A copy of the source, out of every selection set.
bool CopyOf(const TEntRec& src, TEntRec& copy) {
  if (!EntCopy(src, copy, 1)) return false;
  SelSetRemoveAll(copy);
  return true;
}

// A piece with too few corners or one the check rejects is removed.
bool Valid(TEntRec& e) {
  // On false the stored record is already removed, so the caller must return without updating or
  // placing it.
  if (e.ply.npnts <= 2 || EntCheck(e) != 0) {
    EntRemove(e, true);
    return false;
  }
  return true;
}

// Deletes the holes of the piece that do not lie inside or on its outline.
void DropOuterHoles(TEntRec& piece) {
  // The holes are gathered first and deleted after the walk, because deleting one during it could
  // upset the links being followed.
  std::vector<TEntRec> drop;
  TEntRec hole;
  for (TLglAddr a = piece.ply.firstHole; !IsNil(a) && HoleGetFrom(hole, a, piece.file); a = hole.next) {
    for (int i = 0; i < hole.ply.npnts; ++i) {
      TVec3 on;
      // A single corner outside is enough to drop the whole hole; holes are not cut at the new
      // outline.
      if (PolygonPointInside(piece, hole.ply.poly[i], on) < 0) {
        drop.push_back(hole);
        break;
      }
    }
  }
  for (TEntRec& h : drop) HoleDelete(piece, h);
}

// One piece of a result loop (at most 36 corners).
bool LoopPiece(const TEntRec& poly, const float* xyz, int n, const uint8_t* flags, const TPlane& pl,
               const TLglAddr& layer) {
  TEntRec piece;
  if (!CopyOf(poly, piece)) return false;
  // The order matters: the corners must be in place before the check, the thickness and the hole
  // test, which all work from the new outline.
  SetPolyPoints(piece, xyz, n, flags, pl);
  if (!Valid(piece)) return false;
  SlabKeepThick(poly, piece);
  DropOuterHoles(piece);
  EntUpdate(piece);
  Place(piece, layer);
  return true;
}

// Calls piece(points, count, flags) for the outline itself when it has at
// most 36 corners, else for the pieces of at most 36 corners that the
// polygon kernel cuts it into (inner edges hidden). False when nothing was
// made.
template <typename F>
bool ForEachPiece(const float* xyz, int n, F piece) {
  // A loop that fits is handed on as it is. The null flags make SetPolyPoints mark each edge with
  // 1.
  if (n <= kPolyMaxPoints) return piece(xyz, n, static_cast<const uint8_t*>(nullptr));
  std::vector<uint8_t> flags(size_t(n), 1);
  PkPolygon* h = nullptr;
  if (!CKernInitPolygon(&h, int16_t(n), xyz, flags.data(), 0, int16_t(n))) return false;
  // The triangulation callback receives only a user pointer, so the piece function and the running
  // result travel together in this struct.
  struct TCtx {
    F* piece;
    bool any;
  } ctx{&piece, false};
  auto proc = [](int32_t count, const float* points, const uint8_t* fl, void* user) -> int32_t {
    auto& c = *static_cast<TCtx*>(user);
    // The piece call stands left of the ||, so it runs for later pieces even after one has
    // succeeded.
    c.any = (*c.piece)(points, int(count), fl) || c.any;
    return 0;
  };
  CKernTriangulate(h, kPolyMaxPoints, proc, &ctx);
  CKernFreePolygon(h);
  return ctx.any;
}

// A result loop as one or more pieces.
bool LoopPolygon(const TEntRec& poly, const float* xyz, int n, const TPlane& pl, const TLglAddr& layer) {
  return ForEachPiece(xyz, n, [&](const float* p, int m, const uint8_t* fl) {
    return LoopPiece(poly, p, m, fl, pl, layer);
  });
}

bool PlainCopy(const TEntRec& poly, const TLglAddr& layer) {
  TEntRec copy;
  if (!CopyOf(poly, copy)) return false;
  Place(copy, layer);
  return true;
}

bool OutlinePolygon(const TEntRec& poly, const TSubCurve& curve, const TPlane& pl, const TLglAddr& layer) {
  // Used when the outline lies wholly within the polygon: the outline itself becomes the new
  // shape, and only the kind, properties and plane come from the polygon.
  return ForEachPiece(curve.Data(), curve.len, [&](const float* p, int m, const uint8_t* fl) {
    TEntRec piece;
    if (!CopyOf(poly, piece)) return false;
    HoleDeleteAll(piece);
    SetPolyPoints(piece, p, m, fl, pl);
    if (!Valid(piece)) return false;
    SlabKeepThick(poly, piece);
    EntUpdate(piece);
    Place(piece, layer);
    return true;
  });
}

bool OutlineAsHole(const TEntRec& poly, const TSubCurve& curve, const TPlane& pl, const TLglAddr& layer) {
  TEntRec copy;
  if (!CopyOf(poly, copy)) return false;
  // A long outline becomes adjacent holes of at most 36 corners.
  ForEachPiece(curve.Data(), curve.len, [&](const float* p, int m, const uint8_t* fl) {
    TEntRec hole;
    HoleInit(copy, hole);
    SetPolyPoints(hole, p, m, fl, pl);
    return hole.ply.npnts > 2 && HoleAddTo(copy, hole);
  });
  Place(copy, layer);
  return true;
}

bool ClipByOutline(const TSubCurve& curve, const TEntRec& poly, const TLglAddr& layer, int16_t operation) {
  TPpolyarr arr;
  arr.SetFromPoints(poly.ply.poly, std::min<int>(poly.ply.npnts, kPolyMaxPoints));
  // Carries the operation into ExplodePolyOp and comes back holding the relation of the two
  // outlines, one of the kRes values.
  int16_t result = operation;
  bool made = false;
  if (ExplodePolyOp(arr.Data(), int16_t(arr.len), curve.Data(), int16_t(curve.len), &result,
                    ViewScaleSquared())) {
    TPlane pl;
    // A vertical polygon has no height for a plan point, so new corners cannot be computed. In
    // that case only plain copies can be made.
    const bool flat = PolygonFitPlane(poly, pl.p);  // false for a vertical polygon
    if (operation == kOpIntersect) {
      if (result == kResApart || result == kResFirstInside)
        made = PlainCopy(poly, layer);
      else if (result == kResSecondInside)
        made = flat && OutlinePolygon(poly, curve, pl, layer);
    } else {
      // Nothing is made for kResFirstInside, because a polygon wholly inside the outline is cut
      // away completely.
      if (result == kResApart)
        made = PlainCopy(poly, layer);
      else if (result == kResSecondInside)
        made = flat && OutlineAsHole(poly, curve, pl, layer);
    }
    if (result == kResCross && flat) {
      // The loop points sit in storage that this function neither allocates nor frees, so they are
      // used up before ExplodeExit is called.
      float* pts = nullptr;
      int16_t n = 0;
      while (ExplodePolyGetLoop(&pts, &n)) made = LoopPolygon(poly, pts, n, pl, layer) || made;
    }
  }
  ExplodeExit();
  return made;
}

// ---- Tracing the crossings ----------------------------------------------------------------

struct TClipCtx {
  // Points to the caller's polygon, which must stay in place while loops are being traced.
  const TEntRec* P;
  TPlane plane;
  TLglAddr layer;
  // From corner 0 to the thickness point of a slab; it stays zero for other kinds.
  TVec3 offset{0, 0, 0};
};

// The loop as a polygon copy of P at the plane's heights; L is removed.
bool LoopToPolygon(const TClipCtx& c, TEntRec& L) {
  std::vector<float> xyz;
  TPolyvertRec v;
  for (TLglAddr a = L.pln.firstVert; !IsNil(a) && PolyvertGet(v, a, L.pln.firstVert); a = v.next) {
    // The height is a placeholder, since SetPolyPoints takes it from the plane.
    xyz.insert(xyz.end(), {v.point.x, v.point.y, 0});
  }
  const int n = int(xyz.size() / 3);
  // The points are already copied out, so the temporary polyline goes now and none of the returns
  // below leaves it in the drawing.
  EntRemove(L, false);
  bool made = false;
  if (n <= kPolyMaxPoints) {
    TEntRec copy;
    if (!CopyOf(*c.P, copy)) return false;
    SetPolyPoints(copy, xyz.data(), n, nullptr, c.plane);
    if (copy.ply.npnts < 3) {
      EntRemove(copy, true);
      return false;
    }
    if (copy.kind == VXEntSlb)
      copy.ply.thick = {copy.ply.poly[0].x + c.offset.x, copy.ply.poly[0].y + c.offset.y,
                        copy.ply.poly[0].z + c.offset.z};
    if (!Valid(copy)) return false;
    copy.layer = IsNil(c.layer) ? DwgCurLayer() : c.layer;
    EntUpdate(copy);
    if (LyrIsOn(copy.layer)) DrawEnt(copy, 1, 1);
    made = true;
  } else {
    // Too many corners for one record: LoopPolygon has the loop cut up and makes a polygon from
    // each part.
    made = LoopPolygon(*c.P, xyz.data(), n, c.plane, c.layer);
  }
  return made;
}

// A closed polyline of straight vertices at z 0 on the current layer.
bool PolygonToPline(const TEntRec& P, TEntRec& A0) {
  EntInit(A0, VXEntPln);
  A0.pln.pclos = 1;
  if (!EntAdd(A0, Dwg()->pen, DwgCurLayer())) {
    ReportAddFailed();
    return false;
  }
  for (int i = 0; i < P.ply.npnts && i < kPolyMaxPoints; ++i) {
    TPolyvertRec v;
    PolyvertInit(v);
    // Flattened to z 0 so that the crossings with the clip outline are found in plan; the plane
    // restores the heights later.
    v.point = {P.ply.poly[i].x, P.ply.poly[i].y, 0};
    if (!PolyvertAdd(v, A0.pln.firstVert, A0.pln.lastVert)) break;
    // Each added vertex changes the list ends held in A0, and the stored record has to follow.
    EntUpdate(A0);
  }
  return true;
}

// Follows A from the tagged vertex, crossing over to the other list at each
// crossing where A leaves B, back to the start.
void ClipTraceLoop(const TClipCtx& c, TEntRec& A, TEntRec& B, const TPolyvertRec& start, bool& made) {
  TEntRec L;
  EntInit(L, VXEntPln);
  L.pln.pclos = 1;
  L.pln.base = A.pln.base;
  L.pln.hite = A.pln.hite;
  std::vector<TVec3> pts;
  TEntRec* lists[2] = {&A, &B};
  int in = 0;
  const int16_t startTag = start.tag;
  TPolyvertRec cur = start;
  // Stops the walk if inconsistent tags would keep it circling. Lists of 6 and 8 vertices allow 2
  // * 14 + 8 = 36 steps.
  const int guard = 2 * (PolyvertCount(A.pln.firstVert) + PolyvertCount(B.pln.firstVert)) + 8;
  for (int step = 0; step < guard; ++step) {
    pts.push_back(cur.point);
    TPolyvertRec next;
    if (!PolyvertGetNextCyclic(next, cur, lists[in]->pln.firstVert)) break;
    // Read before it is cleared below, because its sign decides whether the walk changes lists.
    const int16_t tag = next.tag;
    // A cleared tag marks the vertex as used, so the scan in ClipTraced does not start a second
    // loop from a crossing already passed.
    cur.tag = 0;
    PolyvertUpdate(cur);
    next.tag = 0;
    PolyvertUpdate(next);
    if (tag < 0) {
      // A leaves the other outline here: on along the other list from the
      // same crossing, unless this is where the loop began.
      if (-tag == startTag) break;
      TEntRec& other = *lists[1 - in];
      // The two vertices of a crossing carry the same number with opposite signs. On reaching -3
      // in one list the walk looks for 3 in the other and continues from there.
      if (!PolyvertFindTag(next, int16_t(-tag), other.pln.firstVert, other.file)) break;
      in = 1 - in;
    }
    // Ends the loop when it returns to the start vertex itself. Its point was stored on the first
    // step and is not repeated.
    if (LglAddrEqual(next.own, start.own)) break;
    cur = next;
  }
  if (!EntAdd(L, Dwg()->pen, DwgCurLayer())) {
    ReportAddFailed();
    return;
  }
  // The loop is stored only after the walk has ended, as straight vertices at z 0. LoopToPolygon
  // reads it back and removes it.
  for (const TVec3& p : pts) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = {p.x, p.y, 0};
    PolyvertAdd(v, L.pln.firstVert, L.pln.lastVert);
  }
  EntUpdate(L);
  made = LoopToPolygon(c, L) || made;
}

bool ClipTraced(const TEntRec& pline, TEntRec& P, const TLglAddr& layer) {
  TClipCtx c;
  c.P = &P;
  c.layer = layer;
  if (P.kind == VXEntSlb)
    c.offset = {P.ply.thick.x - P.ply.poly[0].x, P.ply.thick.y - P.ply.poly[0].y,
                P.ply.thick.z - P.ply.poly[0].z};
  TEntRec clip;
  if (!EntGet(P, P.own) || !EntGet(clip, pline.own)) return false;
  // A vertical polygon is turned away before any temporary polyline has been stored.
  if (!PolygonFitPlane(P, c.plane.p)) return false;
  TEntRec A0;
  if (!PolygonToPline(P, A0)) return false;
  TEntRec A, B;
  bool made = false;
  // Tagging inserts vertices at the crossings, so it works on copies and the clip polyline in the
  // drawing keeps its own list.
  if (EntCopy(A0, A, 1) && EntCopy(clip, B, 1)) {
    // Both outlines must run the same way round; otherwise changing lists at a crossing would lead
    // away from the common area.
    PlineMakeCCW(A);
    PlineMakeCCW(B);
    const bool tagged = PlineTagCrossings(A, B) != 0;
    if (tagged) PlineClassifyCrossings(A, B);
    bool traced = false;
    if (tagged) {
      TPolyvertRec v;
      // Each vertex is read afresh, so tags cleared by an earlier trace are seen and every common
      // loop is started once.
      for (TLglAddr a = A.pln.firstVert; !IsNil(a) && PolyvertGet(v, a, A.pln.firstVert); a = v.next) {
        if (v.tag > 0) {
          ClipTraceLoop(c, A, B, v, made);
          traced = true;
        }
      }
    }
    int16_t relation = 0;
    if (!traced && PlineContainment(A, B, relation)) {
      // Without crossings one outline may lie wholly within the other, and the inner one is the
      // common area: 1 keeps the polygon's shape, 2 the clip outline's. LoopToPolygon removes the
      // copy it is given, so only the other is removed here.
      if (relation == 1) {
        EntRemove(B, false);
        made = LoopToPolygon(c, A) || made;
      } else if (relation == 2) {
        EntRemove(A, false);
        made = LoopToPolygon(c, B) || made;
      }
    } else {
      // Reached after tracing, when the loops are already made, or when neither outline contains
      // the other and there is no common area.
      EntRemove(A, false);
      EntRemove(B, false);
    }
  }
  EntRemove(A0, false);
  return made;
}

}  // namespace

bool PlineClipPolygons(const TEntRec& pline, int16_t set, const TLglAddr& layer) {
  if (IsNil(pline.own)) return false;
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetSelection(scan, set);
  ScanAddType(scan, VXEntPly);
  ScanAddType(scan, VXEntSlb);
  ScanSkipMarked(scan);
  // The addresses are gathered before any clipping, because clipping adds polygons to the drawing
  // and a running scan could meet the new pieces.
  std::vector<TLglAddr> polys;
  TEntRec e;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (IsPolyKind(e.kind)) polys.push_back(a);
  }
  TEntRec pl;
  if (!EntGet(pl, pline.own)) return false;
  TAtrRec atr;
  bool any = false;
  // The attribute chooses the method. With it the outline is clipped as straight chords, 1
  // removing the inside and 0 intersecting; without it the crossings are traced on polyline
  // copies.
  if (AtrFind(pl.firstAtr, Str255("@ClipInside"), atr)) {
    const int16_t v = atr.ival;
    if (v < 0) return false;
    // Other values end the call before anything is made.
    if (v != 0 && v != 1) return false;
    TSubCurve curve;
    // Built once and shared by all the polygons, since the clip outline does not change between
    // them.
    curve.SetFromVertexList(pl.pln.firstVert);
    for (const TLglAddr& a : polys)
      if (EntGet(e, a)) any = ClipByOutline(curve, e, layer, v == 1 ? kOpSubtract : kOpIntersect) || any;
    return any;
  }
  for (const TLglAddr& a : polys)
    if (EntGet(e, a)) any = ClipTraced(pl, e, layer) || any;
  return any;
}
