// The hidden-line scene builder: the walk over the entities of a view or of
// one grid cell, the polygon procedure that projects, orients and stores the
// faces and edges of the polygon expansion, and the per-entity groups opened
// and closed by the face generators.

#include "kernel/expansion/hidscene.h"

#include <cmath>
#include <cstring>

#include "kernel/expansion/drawopts.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/faces.h"
#include "kernel/expansion/expport.h"
#include "kernel/geometry/clip.h"
#include "kernel/geometry/matrix.h"

namespace {

// The working state of the build in hand (nullptr outside a build).
struct TBuild {
  THidScene* scene;
  const THidSceneView* view;
  TVec3 cellMin, cellMax;
  const TEntRec* entity;  // the entity being expanded
  TMat4 inverse;          // of the view matrix, for the clip box
  bool singular = false;  // the view matrix has no inverse: the clip box is not applied
  THidGroup faces, edges;
  bool facesBegun = false, facesEmitted = false;
  bool edgesBegun = false, edgesEmitted = false;
};
TBuild* g_build = nullptr;

bool Use(size_t blocks) {
  THidScene& s = *g_build->scene;
  if (s.blocksUsed + blocks > s.blockCapacity) {
    s.storeFull = true;
    s.breakFlag = true;
    return false;
  }
  s.blocksUsed += blocks;
  return true;
}

void StartGroup(THidGroup& g, const TEntRec& e) {
  g.entity = e.own;
  g.file = e.file;
  g.flag = true;
  g.min = TVec3{1e30f, 1e30f, 0};
  g.max = TVec3{-1e30f, -1e30f, 0};
  g.faces.clear();
  g.edges.clear();
}

// Perspective: eye coordinates through the projection, divided by w when it is not 0.
TVec3 Project(const TVec3& eye, float w) {
  TVec3 out;
  float ow;
  MatrixTransform4(eye, w, g_build->view->projection, out, ow);
  if (ow != 0) out = TVec3{out.x / ow, out.y / ow, out.z / ow};
  return out;
}

// The segment a-b of the expansion (whose matrix ends in the view matrix) in
// the picture; perspective views cut it at the near plane. False when nothing
// of it is left.
bool SegmentToView(const TVec3& a, const TVec3& b, const TMat4& m, TVec3& pa, TVec3& pb) {
  float wa, wb;
  MatrixTransform4(a, 1.0f, m, pa, wa);
  MatrixTransform4(b, 1.0f, m, pb, wb);
  if (g_build->view->viewKind != 3) return true;
  if (ClipSegNearPlane(pa, pb, wa, g_build->view->nearDist, wb) == kNearNone) return false;
  pa = Project(pa, wa);
  pb = Project(pb, wb);
  return true;
}

// The points of a face in the picture. Perspective views cut it at the near
// plane: each kept edge gives its start point, an edge that leaves the
// visible side also its exit point, whose edge (the cut along the plane) is
// visible. False when fewer than 3 or more than 36 points are left.
bool FaceToView(const TVec3* pts, const uint8_t* isln, int n, const TMat4& m, THidFace& f) {
  if (g_build->view->viewKind != 3) {
    for (int i = 0; i < n; ++i) {
      float w;
      MatrixTransform4(pts[i], 1.0f, m, f.p[i], w);
      f.flag[i] = isln[i] ? 1 : 0;
    }
    f.n = int16_t(n);
    return true;
  }
  TVec3 eye[kHidMaxPoints];
  float w[kHidMaxPoints];
  for (int i = 0; i < n; ++i) MatrixTransform4(pts[i], 1.0f, m, eye[i], w[i]);
  int k = 0;
  bool over = false;
  auto add = [&](const TVec3& p, float pw, uint8_t flag) {
    const TVec3 q = Project(p, pw);
    if (k > 0) {
      const float dx = q.x - f.p[k - 1].x, dy = q.y - f.p[k - 1].y, dz = q.z - f.p[k - 1].z;
      if (dx * dx + dy * dy + dz * dz < 1e-12f) return;
    }
    if (k == kHidMaxPoints) {
      over = true;
      return;
    }
    f.p[k] = q;
    f.flag[k] = flag;
    ++k;
  };
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    TVec3 a = eye[i], b = eye[j];
    float wa = w[i], wb = w[j];
    const int16_t r = ClipSegNearPlane(a, b, wa, g_build->view->nearDist, wb);
    if (r == kNearNone) continue;
    add(a, wa, isln[i] ? 1 : 0);
    if (r == kNearMovedB) add(b, wb, 1);
  }
  f.n = int16_t(k);
  return !over && k >= 3;
}

// Cuts a polygon (or, with line, the segment of two points) by the clip box,
// plane by plane; a point within 0.12 of a plane counts as inside, and a
// crossing takes the edge flag of the edge it lies on. False when fewer
// than 3 points (2 for a line) or more than 36 are left.
bool BoxClip(TVec3* pts, uint8_t* flags, int& n, bool line, const TVec3& min, const TVec3& max) {
  constexpr float kTol = 0.12f;
  for (int plane = 0; plane < 6; ++plane) {
    const int axis = plane / 2;
    const bool low = plane % 2 == 0;
    const float at = axis == 0 ? (low ? min.x : max.x) : axis == 1 ? (low ? min.y : max.y) : (low ? min.z : max.z);
    auto coord = [axis](const TVec3& p) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
    auto inside = [&](const TVec3& p) { return low ? coord(p) >= at - kTol : coord(p) <= at + kTol; };
    TVec3 out[kHidMaxPoints];
    uint8_t fo[kHidMaxPoints];
    int k = 0;
    bool over = false;
    auto add = [&](const TVec3& p, uint8_t f) {
      if (k == kHidMaxPoints) {
        over = true;
        return;
      }
      out[k] = p, fo[k] = f, ++k;
    };
    const int edges = line ? 1 : n;
    for (int i = 0; i < edges; ++i) {
      const TVec3& a = pts[i];
      const TVec3& b = pts[(i + 1) % n];
      const bool ina = inside(a), inb = inside(b);
      if (ina) add(a, flags[i]);
      if (ina != inb) {
        const float t = (at - coord(a)) / (coord(b) - coord(a));
        if (t > 0 && t < 1)
          add(TVec3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}, flags[i]);
      }
      if (line && inb) add(b, flags[i]);
    }
    if (over || k < (line ? 2 : 3)) return false;
    n = k;
    for (int i = 0; i < k; ++i) pts[i] = out[i], flags[i] = fo[i];
  }
  return true;
}

// With the view's clip box on, the points (under m) are taken into world
// coordinates and cut by the box; m becomes the view matrix. False when
// nothing is left.
bool ClipToBox(TVec3* pts, uint8_t* flags, int& n, bool line, TMat4& m) {
  const THidSceneView& v = *g_build->view;
  if (!v.clipBox || g_build->singular) return true;
  TMat4 toWorld;
  MatrixMultiply(m, g_build->inverse, toWorld);
  for (int i = 0; i < n; ++i) {
    TVec3 w;
    MatrixTransform(pts[i], toWorld, w);
    pts[i] = w;
  }
  m = v.view;
  return BoxClip(pts, flags, n, line, v.clipMin, v.clipMax);
}

bool Overlaps(const TVec3& min, const TVec3& max, const TVec3& wmin, const TVec3& wmax) {
  return min.x < wmax.x && max.x > wmin.x && min.y < wmax.y && max.y > wmin.y;
}

// Orientation, convexity, plane and start point of a projected face; false
// when the face is dropped.
bool Finish(THidFace& f) {
  const THidSceneView& v = *g_build->view;
  const int n = f.n;
  int pos = 0, neg = 0;
  f.min = f.max = f.p[0];
  for (int i = 0; i < n; ++i) {
    VecMin(f.p[i], f.min);
    VecMax(f.p[i], f.max);
    const TVec3& a = f.p[(i + n - 1) % n];
    const TVec3& b = f.p[i];
    const TVec3& c = f.p[(i + 1) % n];
    const float z = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (std::fabs(z) < v.flatness) continue;
    (z > 0 ? pos : neg) += 1;
  }
  f.convex = (pos && neg) ? 0 : 1;
  int16_t facing = (pos == 0 && neg == 0) ? 0 : (neg > pos ? -1 : 1);
  if (facing == -1) {
    for (int i = 0, j = n - 1; i < j; ++i, --j) std::swap(f.p[i], f.p[j]);
    // Flag k belongs to the edge k -> k+1; reversed, edge k runs from p'[k] to p'[k+1].
    uint8_t fl[kHidMaxPoints];
    for (int i = 0; i < n; ++i) fl[i] = f.flag[(2 * n - 2 - i) % n];
    std::memcpy(f.flag, fl, size_t(n));
    facing = 1;
    f.reversed = 1;
  }
  // Newell's plane.
  double a = 0, b = 0, c = 0;
  for (int i = 0; i < n; ++i) {
    const TVec3& p = f.p[i];
    const TVec3& q = f.p[(i + 1) % n];
    a += double(p.z + q.z) * (q.y - p.y);
    b += double(p.x + q.x) * (q.z - p.z);
    c += double(p.y + q.y) * (q.x - p.x);
  }
  a *= 0.5, b *= 0.5, c *= 0.5;
  double d = 0;
  for (int i = 0; i < n; ++i) d += a * f.p[i].x + b * f.p[i].y + c * f.p[i].z;
  d = -d / n;
  const double len = std::sqrt(a * a + b * b + c * c);
  if (len > 0) a /= len, b /= len, c /= len, d /= len;
  if (c < 0) a = -a, b = -b, c = -c, d = -d;
  f.plane[0] = float(a), f.plane[1] = float(b), f.plane[2] = float(c), f.plane[3] = float(d);
  f.facing = (std::fabs(c) < 1e-5 && v.viewKind != 3) ? int16_t(0) : facing;
  // Start at the lowest point (least y, then least x).
  int k = 0;
  for (int i = 1; i < n; ++i)
    if (f.p[i].y < f.p[k].y || (f.p[i].y == f.p[k].y && f.p[i].x < f.p[k].x)) k = i;
  if (k) {
    TVec3 pp[kHidMaxPoints];
    uint8_t ff[kHidMaxPoints];
    for (int i = 0; i < n; ++i) pp[i] = f.p[(i + k) % n], ff[i] = f.flag[(i + k) % n];
    std::memcpy(f.p, pp, sizeof(TVec3) * size_t(n));
    std::memcpy(f.flag, ff, size_t(n));
  }
  for (int i = n; i < kHidMaxPoints; ++i) f.p[i] = TVec3{0, 0, 0}, f.flag[i] = 0;
  return true;
}

void StoreEdges(const TEntRec& poly, const TMat4& m) {
  if (!g_build->edgesBegun) HidSceneBeginEdges(*g_build->entity);
  const int n = poly.ply.npnts;
  const bool closed = poly.user1 == 0;
  const int count = closed && n > 2 ? n : n - 1;
  for (int i = 0; i < count; ++i) {
    TVec3 seg[2] = {poly.ply.poly[i], poly.ply.poly[(i + 1) % n]};
    uint8_t fl[2] = {1, 1};
    int two = 2;
    TMat4 mm = m;
    if (!ClipToBox(seg, fl, two, true, mm)) continue;
    TVec3 a, b;
    if (!SegmentToView(seg[0], seg[1], mm, a, b)) continue;
    if (g_build->view->grid && !ClipLine(a, b, g_build->cellMin, false, g_build->cellMax)) continue;
    if (!Use(1)) return;
    g_build->edges.edges.push_back(THidEdge{a, b});
    g_build->edgesEmitted = true;
    ++g_build->scene->faceCount;
  }
}

void StoreFace(const TEntRec& poly, const TMat4& m, uint8_t cls) {
  if (!g_build->facesBegun) HidSceneBeginFaces(*g_build->entity);
  const int n = poly.ply.npnts;
  if (n < 3 || n > kHidMaxPoints) return;
  THidFace f{};
  f.cls = cls;
  f.source = poly.own;
  TVec3 pts[kHidMaxPoints];
  uint8_t flags[kHidMaxPoints];
  int count = n;
  for (int i = 0; i < n; ++i) pts[i] = poly.ply.poly[i], flags[i] = poly.ply.isln[i] ? 1 : 0;
  TMat4 mm = m;
  if (!ClipToBox(pts, flags, count, false, mm)) return;
  if (!FaceToView(pts, flags, count, mm, f) || !Finish(f)) return;
  if (g_build->view->grid && !Overlaps(f.min, f.max, g_build->cellMin, g_build->cellMax)) return;
  if (!IsNil(poly.ply.firstHole)) f.convex = 0;
  const size_t pointBlocks = size_t(f.n + 1) / 2;
  if (cls == 2) {
    if (!Use(1 + pointBlocks)) return;
    g_build->scene->secondFaces.push_back(f);
    return;
  }
  if (!Use(2 + pointBlocks)) return;
  THidGroup& g = g_build->faces;
  VecMin(f.min, g.min);
  VecMax(f.max, g.max);
  g.flag = false;
  g.faces.push_back(f);
  g_build->facesEmitted = true;
  ++g_build->scene->faceCount;
}

void ScenePolygon(TDrawOpts&, const TEntRec& poly, const TEntRec&, uint8_t, const TMat4& m) {
  if (!g_build || g_build->scene->breakFlag) return;
  switch (poly.user0) {
    case 0: StoreEdges(poly, m); break;
    case 1: StoreFace(poly, m, 1); break;
    case 2: StoreFace(poly, m, 2); break;
    default: break;
  }
}

// The entity's extents seen from the view.
THidBox ViewBox(const THidSceneView& view, const TEntRec& e) {
  TVec3 emin{}, emax{};
  EntExtentsMerge(e, emin, emax, 1);
  THidBox box{TVec3{1e30f, 1e30f, 0}, TVec3{-1e30f, -1e30f, 0}, false, false};
  int behind = 0;
  for (int k = 0; k < 8; ++k) {
    const TVec3 c{(k & 1) ? emax.x : emin.x, (k & 2) ? emax.y : emin.y, (k & 4) ? emax.z : emin.z};
    TVec3 p;
    float w;
    MatrixTransform4(c, 1.0f, view.view, p, w);
    if (view.viewKind == 3) {
      const TVec3 eye = p;
      MatrixTransform4(eye, w, view.projection, p, w);
      if (w <= 0) {
        ++behind;
        continue;
      }
      p = TVec3{p.x / w, p.y / w, p.z / w};
    }
    VecMin(p, box.min);
    VecMax(p, box.max);
  }
  box.straddles = behind > 0 && behind < 8;
  box.behind = behind == 8;
  return box;
}

// The entity lies in the cell (or straddles the eye).
bool InCell(const TEntRec& e, const THidBox* given) {
  const THidBox box = given ? *given : ViewBox(*g_build->view, e);
  if (box.straddles) return true;
  return !box.behind && Overlaps(box.min, box.max, g_build->cellMin, g_build->cellMax);
}

}  // namespace

void HidCellWindow(const THidSceneView& v, int16_t col, int16_t row, TVec3& min, TVec3& max) {
  min = v.winMin;
  max = v.winMax;
  if (!v.grid || v.columns < 1 || v.rows < 1) return;
  const float w = v.winMax.x - v.winMin.x, h = v.winMax.y - v.winMin.y;
  min.x = v.winMin.x + w * float(col) / float(v.columns);
  max.x = v.winMin.x + w * float(col + 1) / float(v.columns);
  min.y = v.winMin.y + h * float(row) / float(v.rows);
  max.y = v.winMin.y + h * float(row + 1) / float(v.rows);
}

void HidSceneResetFaces() {
  if (g_build) g_build->scene->secondFaces.clear();
}

void HidSceneBeginFaces(const TEntRec& e) {
  if (!g_build) return;
  StartGroup(g_build->faces, e);
  g_build->scene->secondFaces.clear();
  g_build->facesBegun = true;
  g_build->facesEmitted = false;
}

void HidSceneBeginEdges(const TEntRec& e) {
  if (!g_build) return;
  StartGroup(g_build->edges, e);
  g_build->edgesBegun = true;
  g_build->edgesEmitted = false;
}

void HidSceneEndFaces() {
  if (!g_build || !g_build->facesBegun) return;
  g_build->facesBegun = false;
  if (g_build->facesEmitted && Use(1)) g_build->scene->faceGroups.push_back(std::move(g_build->faces));
  g_build->faces = THidGroup{};
}

void HidSceneEndEdges() {
  if (!g_build || !g_build->edgesBegun) return;
  g_build->edgesBegun = false;
  if (g_build->edgesEmitted && Use(1)) g_build->scene->edgeGroups.push_back(std::move(g_build->edges));
  g_build->edges = THidGroup{};
}

void HidEntityBoxes(const THidSceneView& view, const TEntRec* entities, size_t count, std::vector<THidBox>& out) {
  out.resize(count);
  for (size_t i = 0; i < count; ++i) out[i] = ViewBox(view, entities[i]);
}

namespace {

// One build: the scene cleared, the state and the drawing options set up for
// the cell; Entity expands one entity; the destructor ends the build.
class TSceneRun {
 public:
  TSceneRun(THidScene& scene, const THidSceneView& view, int16_t col, int16_t row) : outer_(g_build) {
    scene.faceGroups.clear();
    scene.edgeGroups.clear();
    scene.secondFaces.clear();
    scene.faceCount = scene.entityCount = scene.entityTotal = 0;
    scene.storeFull = scene.breakFlag = false;
    scene.blocksUsed = 0;
    build_.scene = &scene;
    build_.view = &view;
    HidCellWindow(view, col, row, build_.cellMin, build_.cellMax);
    if (view.clipBox) {
      build_.inverse = view.view;
      MatrixInvert(build_.inverse, build_.singular);
    }
    DrawOptsDefaults(o_);
    o_.viewKind = view.viewKind;
    o_.nearDist = view.nearDist;
    if (view.viewKind == 3) o_.projection = view.projection;
    o_.hiddenLine = 1;
    o_.winMin = build_.cellMin;
    o_.winMax = build_.cellMax;
    g_build = &build_;
  }
  ~TSceneRun() { g_build = outer_; }
  // False once the build stops (a full store or a user break).
  bool Entity(const TEntRec& src, const THidBox* box) {
    THidScene& scene = *build_.scene;
    if (scene.breakFlag) return false;
    ++scene.entityTotal;
    if (!EntHasPolygons(src.kind)) return true;
    ++scene.entityCount;
    if (build_.view->grid && !InCell(src, box)) return true;
    TEntRec e = src;
    build_.entity = &e;
    EntExpandPolygons(o_, e, build_.view->view, ScenePolygon, 0);
    HidSceneEndFaces();  // generators that leave their group open
    HidSceneEndEdges();
    if (ExpandPort().CheckUserBreak() != 0) scene.breakFlag = true;
    return !scene.breakFlag;
  }

 private:
  TBuild build_{};
  TBuild* outer_;
  TDrawOpts o_;
};

int SceneEntity(const TEntRec& e, void* run) { return static_cast<TSceneRun*>(run)->Entity(e, nullptr) ? 0 : 1; }

}  // namespace

void HidBuildScene(THidScene& scene, const THidSceneView& view, const TEntRec* entities, size_t count,
                   int16_t col, int16_t row, const THidBox* boxes) {
  TSceneRun run(scene, view, col, row);
  for (size_t i = 0; i < count; ++i)
    if (!run.Entity(entities[i], boxes ? &boxes[i] : nullptr)) break;
}

void HidBuildScene(THidScene& scene, const THidSceneView& view, IEntScan& scan, int16_t col, int16_t row) {
  TSceneRun run(scene, view, col, row);
  scan.ForEach(SceneEntity, &run);
}
