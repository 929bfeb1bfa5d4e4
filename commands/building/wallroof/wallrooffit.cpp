// Wall roof connections: the fit of straight and arc walls under a roof
// face, their removal, and the walks over the construction layers.
#include "commands/building/wallroof/wallrooffit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "commands/building/modellayers/modellayers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"

namespace {

constexpr int kMaxPoints = 1000;  // crossing points kept on one edge
constexpr int16_t kPromptRemove = 3170, kPromptFit = 3171;
constexpr int kGuard = 1 << 16;

float Tolerance() { return std::min(1.0f, float(std::sqrt(ViewScaleSquared()))); }

// Height of the plane over the plan point; false for a vertical plane.
bool PlaneZ(const float pl[4], const TVec3& p, float& z) {
  if (std::fabs(pl[2]) < 1e-12f) return false;
  z = float(-(double(pl[0]) * p.x + double(pl[1]) * p.y + pl[3]) / pl[2]);
  return true;
}

TVec3 Mid(const TVec3& a, const TVec3& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }
double Dist2(const TVec3& a, const TVec3& b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// The closed edges of the face's outline and of its holes.
void FaceEdges(const TEntRec& face, std::vector<std::pair<TVec3, TVec3>>& out) {
  auto ring = [&](const TEntRec& r) {
    const int n = std::clamp<int>(r.ply.npnts, 0, kPolyMaxPoints);
    for (int i = 0; i < n; ++i) out.push_back({r.ply.poly[i], r.ply.poly[(i + 1) % n]});
  };
  ring(face);
  TEntRec hole;
  TLglAddr at = face.ply.firstHole;
  for (int g = 0; !IsNil(at) && g < 10000 && HoleGetFrom(hole, at, face.file); ++g) {
    ring(hole);
    at = hole.next;
  }
}

// Stores connections of one wall, dropping stretches shorter than the
// tolerance and a repeat of a stretch already stored with the same plane.
// The listed steps store every stretch they meet; the top edges of both
// sides and the bottom edge find the same stretches, and each copy was
// stored again as its own connection.
class TConnections {
 public:
  TConnections(TEntRec& wall, const TRoofFace& roof, float tol) : w_(wall), roof_(roof), tol_(tol) {
    const TWaCo& b = wall.wall.Bound;
    lo_ = std::min(b.Back, b.Front), hi_ = std::max(b.Back, b.Front);
    base_ = std::min(b.Base, b.Hite), hite_ = std::max(b.Base, b.Hite);
  }
  float Base() const { return base_; }
  float Hite() const { return hite_; }
  float Lo() const { return lo_; }
  float Hi() const { return hi_; }
  bool Any() const { return any_; }
  // The roof plane (horizontal false) or the plane at the base over a..b.
  void Store(bool horizontal, float a, float b) {
    float from = std::clamp(std::min(a, b), lo_, hi_), to = std::clamp(std::max(a, b), lo_, hi_);
    if (to - from < tol_) return;
    for (const auto& s : done_)
      if (s.horizontal == horizontal && std::fabs(s.from - from) <= tol_ && std::fabs(s.to - to) <= tol_) return;
    TEntRec part;
    EntInit(part, VXEntWallRoof);
    part.roof.Bound = w_.wall.Bound;
    if (w_.wall.Bound.Back <= w_.wall.Bound.Front) part.roof.Bound.Back = from, part.roof.Bound.Front = to;
    else part.roof.Bound.Back = to, part.roof.Bound.Front = from;
    if (horizontal) {
      part.roof.plane1 = 0, part.roof.plane2 = 0, part.roof.plane3 = 1, part.roof.plane4 = -base_;
    } else {
      part.roof.plane1 = roof_.plane[0], part.roof.plane2 = roof_.plane[1];
      part.roof.plane3 = roof_.plane[2], part.roof.plane4 = roof_.plane[3];
    }
    std::memcpy(part.roof.LyrNm, roof_.layerName, 8);
    part.roof.Index = roof_.cadid;
    // Without storage the connection is left out; those stored stay.
    if (!WallPartAdd(part, w_)) return;
    done_.push_back({horizontal, from, to});
    any_ = true;
  }

 private:
  struct TDone {
    bool horizontal;
    float from, to;
  };
  TEntRec& w_;
  const TRoofFace& roof_;
  float tol_, lo_, hi_, base_, hite_;
  bool any_ = false;
  std::vector<TDone> done_;
};

struct TEdgePoint {
  double dist2;
  TVec3 p;
};

// A stable sort where the written behaviour uses a Shell sort: points at
// the same distance keep the order they were found in, so a fit gives the
// same parts each time.
void SortPoints(std::vector<TEdgePoint>& pts) {
  std::stable_sort(pts.begin(), pts.end(), [](const TEdgePoint& a, const TEdgePoint& b) { return a.dist2 < b.dist2; });
}

void AddPoint(std::vector<TEdgePoint>& pts, const TVec3& start, const TVec3& p) {
  if (pts.size() < size_t(kMaxPoints)) pts.push_back({Dist2(start, p), p});
}

float Along(const TWaCo& b, const TVec3& p) {
  TVec3 q;
  Wrld2WaCo(b, p, q);
  return q.y;
}

TVec3 Local(const TWaCo& b, float x, float y, float z) {
  TVec3 p;
  WaCo2Wrld(b, TVec3{x, y, z}, p);
  return p;
}

bool InFace(const TEntRec& face, const TVec3& p, bool holes) { return PolygonContainsPoint(face, p, holes, 3) >= 0; }

// The crossing of the edge a-b with the plane, when it lies on the edge and
// in or on the face's outline.
void AddPlaneCrossing(std::vector<TEdgePoint>& pts, const TVec3& start, const TVec3& a, const TVec3& b,
                      const TRoofFace& r, float tol) {
  TVec3 x;
  if (!LinePlaneIntersectView(a, b, r.plane, x)) return;
  const double len = std::sqrt(Dist2(a, b)), da = std::sqrt(Dist2(a, x)), db = std::sqrt(Dist2(b, x));
  if (da + db > len + tol) return;
  if (InFace(r.face, x, true)) AddPoint(pts, start, x);
}

void FitStraight(TEntRec& w, const TRoofFace& r, float tol) {
  const TWaCo& b = w.wall.Bound;
  TConnections c(w, r, tol);
  std::vector<std::pair<TVec3, TVec3>> edges;
  FaceEdges(r.face, edges);
  const float drop = c.Hite() - c.Base();
  auto heightAt = [&](const TVec3& p, float& z) { return PlaneZ(r.plane, p, z); };

  for (const float side : {1.0f, -1.0f}) {
    TVec3 qa, qb;
    WaCoGetPoint(b, qa, side, -1, 1);
    WaCoGetPoint(b, qb, side, 1, 1);
    TVec3 a, e;
    WaCo2Wrld(b, qa, a);
    WaCo2Wrld(b, qb, e);
    std::vector<TEdgePoint> pts;
    AddPoint(pts, a, a);
    for (const auto& ed : edges) {
      TVec3 x;
      if (IntersectSegmentsTol(a, e, ed.first, ed.second, x, tol)) {
        // On the top edge: the plan crossing with the edge's own height.
        const double t = std::sqrt(Dist2(TVec3{a.x, a.y, 0}, TVec3{x.x, x.y, 0}));
        const double len = std::sqrt(Dist2(TVec3{a.x, a.y, 0}, TVec3{e.x, e.y, 0}));
        const float f = len > 0 ? float(t / len) : 0;
        AddPoint(pts, a, TVec3{a.x + (e.x - a.x) * f, a.y + (e.y - a.y) * f, a.z + (e.z - a.z) * f});
      }
    }
    AddPlaneCrossing(pts, a, a, e, r, tol);
    // The bottom edge's crossing, lifted onto the top edge.
    {
      const TVec3 a0{a.x, a.y, a.z - drop}, e0{e.x, e.y, e.z - drop};
      std::vector<TEdgePoint> low;
      AddPlaneCrossing(low, a0, a0, e0, r, tol);
      for (const auto& p : low) AddPoint(pts, a, TVec3{p.p.x, p.p.y, p.p.z + drop});
    }
    AddPoint(pts, a, e);
    SortPoints(pts);
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
      const TVec3 &s = pts[k].p, &n = pts[k + 1].p;
      const float ys = Along(b, s), yn = Along(b, n);
      float h;
      if (Dist2(s, n) <= double(tol) * tol) {
        if (heightAt(s, h) && h > c.Base() && h < c.Hite()) c.Store(false, ys, yn);
        continue;
      }
      const TVec3 m = Mid(s, n);
      if (!InFace(r.face, m, true) || !heightAt(m, h)) continue;
      if (h > c.Base() && h < c.Hite() && ys < yn) c.Store(false, ys, yn);
      else if (h < c.Base()) c.Store(true, ys, yn);
    }
  }

  // Roof corners inside the wall's plan (a ridge or valley ending in the
  // wall): the stretches between them where the roof crosses the wall.
  TEntRec rect;
  EntInit(rect, VXEntPly);
  rect.ply.npnts = 4;
  rect.ply.poly[0] = Local(b, b.Axis - b.Width / 2, b.Back, c.Base());
  rect.ply.poly[1] = Local(b, b.Axis + b.Width / 2, b.Back, c.Base());
  rect.ply.poly[2] = Local(b, b.Axis + b.Width / 2, b.Front, c.Base());
  rect.ply.poly[3] = Local(b, b.Axis - b.Width / 2, b.Front, c.Base());
  SetNil(rect.ply.firstHole);
  TVec3 qa, qb, a, e;
  WaCoGetPoint(b, qa, 1, -1, 0);
  WaCoGetPoint(b, qb, 1, 1, 0);
  WaCo2Wrld(b, qa, a);
  WaCo2Wrld(b, qb, e);
  std::vector<TEdgePoint> pts;
  AddPoint(pts, a, a);
  const int n = std::clamp<int>(r.face.ply.npnts, 0, kPolyMaxPoints);
  TVec3 prev{1e30f, 1e30f, 0};
  for (int i = 0; i < n; ++i) {
    const TVec3 v{r.face.ply.poly[i].x, r.face.ply.poly[i].y, c.Base()};
    if (PolygonContainsPoint(rect, v, false, 3) < 0) continue;
    if (std::fabs(v.x - prev.x) <= tol && std::fabs(v.y - prev.y) <= tol) continue;
    prev = v;
    // Onto the bottom edge, so that the sort follows the wall.
    TVec3 q;
    Wrld2WaCo(b, v, q);
    AddPoint(pts, a, Local(b, qa.x, q.y, c.Base()));
  }
  AddPoint(pts, a, e);
  SortPoints(pts);
  for (size_t k = 0; k + 1 < pts.size(); ++k) {
    const TVec3 &s = pts[k].p, &nx = pts[k + 1].p;
    const float ys = Along(b, s), yn = Along(b, nx);
    float h;
    if (Dist2(s, nx) <= double(tol) * tol) {
      if (PlaneZ(r.plane, s, h) && h > c.Base() && h < c.Hite()) c.Store(false, ys, yn);
      continue;
    }
    const TVec3 m = Mid(s, nx);
    if (!PlaneZ(r.plane, m, h) || !(h > c.Base() && h < c.Hite())) continue;
    const float ym = Along(b, m);
    const TVec3 l1 = Local(b, b.Axis - b.Width / 2, ym, c.Base()), l2 = Local(b, b.Axis + b.Width / 2, ym, c.Base());
    for (const auto& ed : edges) {
      TVec3 x;
      if (!IntersectSegmentsTol(l1, l2, ed.first, ed.second, x, tol)) continue;
      if (yn - ys > tol) c.Store(false, ys, yn);
      break;
    }
  }
}

// Class of an along-position of an arc wall: 0 not under the face or the
// roof above the wall, 1 the roof between base and top, 2 the roof at or
// below the base.
int WallRoofClass(const TWaCo& b, const TRoofFace& r, float base, float hite, float y) {
  const float half = b.Width / 2;
  TVec3 p1 = Local(b, b.Axis - half, y, hite), p2 = Local(b, b.Axis + half, y, hite);
  int16_t c1 = PolygonContainsPoint(r.face, p1, true, 3), c2 = PolygonContainsPoint(r.face, p2, true, 3);
  if (c1 < 0 && c2 < 0) return 0;
  // One on the outline, the other outside: tested again just inside the wall.
  if (c1 == 0 && c2 < 0) {
    p1 = Local(b, b.Axis - b.Width * 49 / 100, y, hite);
    if (PolygonContainsPoint(r.face, p1, true, 3) < 0) return 0;
  } else if (c2 == 0 && c1 < 0) {
    p2 = Local(b, b.Axis + b.Width * 49 / 100, y, hite);
    if (PolygonContainsPoint(r.face, p2, true, 3) < 0) return 0;
    c2 = 1;
  }
  float h, h1, h2;
  if (c1 >= 0 && c2 >= 0) {
    if (!PlaneZ(r.plane, p1, h1) || !PlaneZ(r.plane, p2, h2)) return 0;
    h = (h1 + h2) * 0.5f;
  } else if (!PlaneZ(r.plane, c1 >= 0 ? p1 : p2, h)) {
    return 0;
  }
  if (h > hite) return 0;
  return h > base ? 1 : 2;
}

bool FitArc(TEntRec& w, const TRoofFace& r, float tol) {
  const TWaCo b = w.wall.Bound;
  TConnections c(w, r, tol);
  constexpr float kStep = 100;
  auto cls = [&](float y) { return WallRoofClass(b, r, c.Base(), c.Hite(), y); };
  auto finish = [&](int k, float from, float to) {
    if (k == 1) c.Store(false, from, to);
    else if (k == 2) c.Store(true, from, to);
  };
  float y = c.Lo() - 10;
  int k = cls(y);
  float runStart = y;
  for (int guard = 0; guard < 1000000; ++guard) {
    const float yn = y + kStep;
    const int kn = cls(yn);
    if (kn != k) {
      // The change lies in y..yn: halved down to one unit.
      float lo = y, hi = yn;
      while (hi - lo > 1) {
        const float m = (lo + hi) / 2;
        if (cls(m) == k) lo = m;
        else hi = m;
      }
      finish(k, runStart, lo);
      runStart = hi;
      y = hi;
      k = cls(hi);
    } else {
      y = yn;
    }
    if (y > c.Hi()) {
      finish(k, runStart, c.Hi());
      break;
    }
  }
  return c.Any();
}

struct TConLayer {
  TLglAddr at;
  std::string zone;
};

std::vector<TConLayer> ConLayers(bool allZones) {
  std::vector<TConLayer> out;
  TLyrRec l;
  std::string zone;
  const TLglAddr cur = DwgCurLayer();
  if (!allZones) {
    if (GetLyr(cur, l) && LayerConstructionZone(l, zone)) out.push_back({cur, zone});
    return out;
  }
  if (!GetLyr(cur, l)) return out;
  int guard = 0;
  for (TLglAddr at = LyrFirst(l.file); !IsNil(at) && guard < kGuard && GetLyr(at, l); at = l.next, ++guard)
    if (LyrIsOn(at) && LayerConstructionZone(l, zone)) out.push_back({at, zone});
  return out;
}

std::vector<TLglAddr> Walls(const TLglAddr& layer, const TEntRec* face) {
  std::vector<TLglAddr> out;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, layer);
  ScanAddType(scan, VXEntWall);
  if (face) {
    ScanSetPolygon(scan, face->ply.poly, face->ply.npnts);
    ScanSetCrossing(scan);
  }
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at) && out.size() < size_t(kGuard) && EntGet(e, at);
       at = ScanNext(e, scan))
    out.push_back(at);
  return out;
}

// Removes the connections of one layer's walls; false on a break.
bool RemoveLayer(const TLglAddr& layer) {
  PromptMsg(kPromptRemove);
  for (const TLglAddr& at : Walls(layer, nullptr)) {
    if (CheckUserBreak() != 0) return false;
    TEntRec w;
    if (EntGet(w, at)) WallRoofRemoveWall(w);
  }
  return true;
}

// The roof faces of a layer, by address.
std::vector<TLglAddr> Faces(const TLglAddr& layer) {
  std::vector<TLglAddr> out;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, layer);
  ScanAddType(scan, VXEntPly);
  ScanAddType(scan, VXEntSlb);
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at) && out.size() < size_t(kGuard) && EntGet(e, at);
       at = ScanNext(e, scan))
    out.push_back(at);
  return out;
}

// Fits one layer's walls under the faces; false on a break.
bool FitLayer(const TLglAddr& layer, const std::vector<TLglAddr>& faces, float offset) {
  PromptMsg(kPromptFit);
  const float tol = Tolerance();
  for (const TLglAddr& fa : faces) {
    if (CheckUserBreak() != 0) return false;
    TEntRec f;
    TRoofFace r;
    if (!EntGet(f, fa) || !RoofFaceMake(f, offset, r)) continue;
    for (const TLglAddr& at : Walls(layer, &r.face)) {
      if (CheckUserBreak() != 0) return false;
      TEntRec w;
      if (!EntGet(w, at)) continue;
      UndoNoteChanged(w);
      if (WallRoofFitWall(w, r, tol)) EntUpdate(w);
    }
  }
  return true;
}

// Gauge colour and view kind for the time of a walk.
class TWalkScope {
 public:
  explicit TWalkScope(bool planView) : kind_(CurrentViewKind()) {
    SetGaugeUsedColour(true);
    if (planView && kind_ != 0) ViewSwitchKind(0, false);
  }
  ~TWalkScope() {
    if (CurrentViewKind() != kind_) ViewSwitchKind(kind_, true);
    SetGaugeUsedColour(false);
  }

 private:
  int16_t kind_;
};

bool RoofLayer(const std::string& zone, TLglAddr& at) {
  ShortStr<kZoneGroupLen> rof;
  ZoneGroupROF(rof);
  TLyrRec l;
  if (!ZoneLyrGet(ShortStr<kZoneNameLen>(zone), rof, true, l)) return false;
  at = l.own;
  return !IsNil(at);
}

}  // namespace

bool RoofFaceMake(TEntRec& face, float offset, TRoofFace& out) {
  if (face.kind != VXEntPly && face.kind != VXEntSlb) return false;
  if (PolygonPlaneFit(face, out.plane) > 1 || std::fabs(out.plane[2]) < 1e-6f) return false;
  float down = offset;
  if (face.kind == VXEntSlb && face.ply.npnts > 0) {
    // The extrusion's height over the face: below it the slab's underside.
    const float thickness = face.ply.thick.z - face.ply.poly[0].z;
    if (thickness < 0) down += -thickness;
  }
  // a x + b y + c (z + down) + d = 0 lies down lower.
  out.plane[3] += out.plane[2] * down;
  // The walls' roof parts name the face by its id; a face given one here is
  // changed by the fit, so undo takes the id back with the parts.
  if (face.index == 0) {
    UndoNoteChanged(face);
    EntAssignCadid(face);
  }
  std::memset(out.layerName, ' ', 8);
  out.cadid = 0;
  EntGetLayerCadid(face, out.layerName, out.cadid);
  out.face = face;
  return true;
}

bool WallRoofFitWall(TEntRec& wall, const TRoofFace& roof, float tol) {
  if (wall.kind != VXEntWall) return false;
  if (wall.wall.Bound.IsArc) return FitArc(wall, roof, tol);
  FitStraight(wall, roof, tol);
  return true;
}

bool WallRoofRemoveWall(TEntRec& wall) {
  if (wall.kind != VXEntWall) return false;
  std::vector<TEntRec> roofs;
  TEntRec p;
  TLglAddr at = wall.wall.firstChild;
  for (int g = 0; !IsNil(at) && g < kGuard && EntGetAt(p, at, wall.file); ++g) {
    if (p.kind == VXEntWallRoof) roofs.push_back(p);
    at = p.next;
  }
  if (roofs.empty()) return false;
  UndoNoteChanged(wall);
  for (TEntRec& r : roofs) {
    // Read again: the neighbours' links change as parts go.
    TEntRec cur;
    if (EntGetAt(cur, r.own, wall.file)) WallPartRemove(cur, wall);
  }
  EntUpdate(wall);
  return true;
}

int16_t WallRoofRemoveAll(bool allZones) {
  TWalkScope scope(false);
  for (const TConLayer& l : ConLayers(allZones))
    if (!RemoveLayer(l.at)) return kRoofFitBreak;
  return kRoofFitDone;
}

int16_t WallRoofFitAll(bool allZones, float offset) {
  const std::vector<TConLayer> layers = ConLayers(allZones);
  if (layers.empty()) return kRoofFitNoLayer;
  TWalkScope scope(true);
  int16_t result = kRoofFitDone;
  for (const TConLayer& l : layers) {
    if (!RemoveLayer(l.at)) return kRoofFitBreak;
    TLglAddr roofLayer;
    if (!RoofLayer(l.zone, roofLayer)) return kRoofFitNoLayer;
    const std::vector<TLglAddr> faces = Faces(roofLayer);
    if (faces.empty()) {
      result = kRoofFitNoFaces;
      continue;
    }
    if (!FitLayer(l.at, faces, offset)) return kRoofFitBreak;
  }
  return result;
}
