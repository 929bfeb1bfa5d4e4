// The hidden-line scene builder: the walk over the entities of a view or of
// one grid cell, the polygon procedure that projects, orients and stores the
// faces and edges of the polygon expansion, and the per-entity groups opened
// and closed by the face generators.

#include "kernel/expansion/hidden/hidscene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/base/keys.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/expansion/expport.h"
#include "kernel/geometry/clip.h"
#include "kernel/geometry/matrix.h"

namespace {

// The group of an entity being written: its header's values.
struct TGroupState {
  TLglAddr entity = kNilAddr;
  TPageFile* file = nullptr;
  bool flag = true;
  TVec3 min{}, max{};
  TLglAddr first = kNilAddr;  // the last record stored (records link back)
};

// The working state of the build in hand (nullptr outside a build).
struct TBuild {
  THidScene* scene;
  THidViewFields* fields;
  const THidSceneView* view;
  TVec3 cellMin, cellMax;
  const TEntRec* entity;  // the entity being expanded
  TMat4 inverse;          // of the view matrix, for the clip box
  bool singular = false;  // the view matrix has no inverse: the clip box is not applied
  TGroupState faces, edges;
  bool facesBegun = false, facesEmitted = false;
  bool edgesBegun = false, edgesEmitted = false;
};
TBuild* g_build = nullptr;

THidViewFields g_noDrawing{};

void Full() {
  g_build->fields->storeFull = 1;
  g_build->fields->breakFlag = 1;
}

// n chained blocks of the store (head: the first); false, with the
// store-full and break flags set, when the capacity or the store is spent.
bool Alloc(int n, TLglAddr& head) {
  THidScene& s = *g_build->scene;
  head = kNilAddr;
  if (!s.store || s.blocksUsed + size_t(n) > s.blockCapacity || !BlockChainAlloc(s.store, head, int16_t(n), true)) {
    Full();
    return false;
  }
  s.blocksUsed += size_t(n);
  return true;
}

TChunk* Block(const TLglAddr& a) { return BlockPtr(g_build->scene->store, a, true); }

void PutByte(TChunk& c, int at, uint8_t v) { reinterpret_cast<uint8_t*>(&c)[at] = v; }
uint8_t GetByte(const TChunk& c, int at) { return reinterpret_cast<const uint8_t*>(&c)[at]; }
void PutI16(TChunk& c, int at, int16_t v) {
  PutByte(c, at, uint8_t(v & 0xFF));
  PutByte(c, at + 1, uint8_t((v >> 8) & 0xFF));
}
int16_t GetI16(const TChunk& c, int at) { return int16_t(GetByte(c, at) | (GetByte(c, at + 1) << 8)); }
void PutPoint(TChunk& c, int word, const TVec3& p) {
  ChunkPutF32(c, word, p.x), ChunkPutF32(c, word + 1, p.y), ChunkPutF32(c, word + 2, p.z);
}
TVec3 GetPoint(const TChunk& c, int word) {
  return TVec3{ChunkGetF32(c, word), ChunkGetF32(c, word + 1), ChunkGetF32(c, word + 2)};
}

int32_t FileNumber(TPageFile* f) {
  std::vector<TPageFile*>& files = g_build->scene->files;
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i] == f) return int32_t(i + 1);
  files.push_back(f);
  return int32_t(files.size());
}

// The face's points into the chain of point blocks from `at`.
bool PutPoints(TLglAddr at, const THidFace& f) {
  for (int k = 0; k < (f.n + 1) / 2; ++k) {
    TChunk* c = Block(at);
    if (!c) return false;
    for (int h = 0; h < 2; ++h) {
      const int i = 2 * k + h;
      PutPoint(*c, 1 + 3 * h, i < f.n ? f.p[i] : TVec3{0, 0, 0});
      PutByte(*c, 28 + h, i < f.n ? f.flag[i] : 0);
    }
    at = ChunkLink(*c);
  }
  return true;
}

bool GetPoints(TPageFile* store, TLglAddr at, THidFace& f) {
  for (int k = 0; k < (f.n + 1) / 2; ++k) {
    const TChunk* c = BlockPtr(store, at, false);
    if (!c) return false;
    for (int h = 0; h < 2; ++h) {
      const int i = 2 * k + h;
      if (i >= f.n) break;
      f.p[i] = GetPoint(*c, 1 + 3 * h);
      f.flag[i] = GetByte(*c, 28 + h);
    }
    at = ChunkLink(*c);
  }
  return true;
}

bool WriteEdge(const TVec3& a, const TVec3& b) {
  TLglAddr at;
  if (!Alloc(1, at)) return false;
  TChunk* c = Block(at);
  if (!c) return false;
  ChunkPutAddr(*c, 0, g_build->edges.first);
  PutPoint(*c, 1, a);
  PutPoint(*c, 4, b);
  PutByte(*c, 28, 1);
  g_build->edges.first = at;
  return true;
}

// A class-1 face at the head of the face group, or a class-2 polygon at
// the head of the second face list.
bool WriteFace(const THidFace& f) {
  const int pointBlocks = (f.n + 1) / 2;
  TLglAddr a;
  if (!Alloc((f.cls == 2 ? 1 : 2) + pointBlocks, a)) return false;
  TChunk* ca = Block(a);
  if (!ca) return false;
  const TLglAddr next = ChunkLink(*ca);
  if (f.cls == 2) {
    ChunkPutAddr(*ca, 0, g_build->scene->secondFaces);
    ChunkPutAddr(*ca, 1, next);
    ChunkPutAddr(*ca, 2, f.source);
    PutByte(*ca, 12, uint8_t(f.n));
    PutByte(*ca, 13, uint8_t(pointBlocks));
    PutByte(*ca, 14, f.convex);
    ChunkPutF32(*ca, 4, f.min.x), ChunkPutF32(*ca, 5, f.min.y);
    ChunkPutF32(*ca, 6, f.max.x), ChunkPutF32(*ca, 7, f.max.y);
    if (!PutPoints(next, f)) return false;
    g_build->scene->secondFaces = a;
    return true;
  }
  ChunkPutAddr(*ca, 0, g_build->faces.first);
  ChunkPutAddr(*ca, 1, next);
  ChunkPutAddr(*ca, 2, g_build->scene->secondFaces);  // the face's holes
  ChunkPutF32(*ca, 3, f.min.x), ChunkPutF32(*ca, 4, f.max.x);
  ChunkPutF32(*ca, 5, f.min.y), ChunkPutF32(*ca, 6, f.max.y);
  PutByte(*ca, 28, 2);
  PutByte(*ca, 29, uint8_t(f.n));
  PutByte(*ca, 30, uint8_t(pointBlocks));
  PutByte(*ca, 31, f.convex);
  TChunk* cb = Block(next);
  if (!cb) return false;
  const TLglAddr points = ChunkLink(*cb);
  for (int i = 0; i < 4; ++i) ChunkPutF32(*cb, 1 + i, f.plane[i]);
  PutI16(*cb, 20, f.facing);
  PutByte(*cb, 22, f.reversed);
  ChunkPutAddr(*cb, 6, f.source);
  if (!PutPoints(points, f)) return false;
  g_build->faces.first = a;
  return true;
}

// The group's header at the head of its chain.
bool WriteHeader(const TGroupState& g, TLglAddr& head) {
  TLglAddr at;
  if (!Alloc(1, at)) return false;
  TChunk* c = Block(at);
  if (!c) return false;
  ChunkPutAddr(*c, 0, head);
  ChunkPutAddr(*c, 1, g.first);
  ChunkPutAddr(*c, 2, g.entity);
  const int32_t number = FileNumber(g.file);
  ChunkPutI32(*c, 3, g.flag ? number : -number);
  ChunkPutF32(*c, 4, g.min.x), ChunkPutF32(*c, 5, g.min.y);
  ChunkPutF32(*c, 6, g.max.x), ChunkPutF32(*c, 7, g.max.y);
  head = at;
  return true;
}

void StartGroup(TGroupState& g, const TEntRec& e) {
  g.entity = e.own;
  g.file = e.file;
  g.flag = true;
  g.min = TVec3{1e30f, 1e30f, 0};
  g.max = TVec3{-1e30f, -1e30f, 0};
  g.first = kNilAddr;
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
  // The record counts edges: an open chain holds one point more; a closed
  // loop of two points is one edge.
  const int n = PolyRecordPoints(poly);
  const bool closed = !PolyIsOpenChain(poly);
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
    if (!WriteEdge(a, b)) return;
    g_build->edgesEmitted = true;
    ++g_build->fields->faceCount;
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
  // A hole is kept even outside the cell: the faces it is cut from are
  // tested whole, also where they reach out of the cell.
  if (cls == 1 && g_build->view->grid && !Overlaps(f.min, f.max, g_build->cellMin, g_build->cellMax)) return;
  if (!IsNil(poly.ply.firstHole) || (cls == 1 && !IsNil(g_build->scene->secondFaces))) f.convex = 0;
  if (cls == 2) {
    WriteFace(f);
    return;
  }
  if (!WriteFace(f)) return;
  TGroupState& g = g_build->faces;
  VecMin(f.min, g.min);
  VecMax(f.max, g.max);
  g.flag = false;
  g_build->facesEmitted = true;
  ++g_build->fields->faceCount;
}

void ScenePolygon(TDrawOpts&, const TEntRec& poly, const TEntRec&, uint8_t, const TMat4& m) {
  if (!g_build || g_build->fields->breakFlag) return;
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
  if (g_build) g_build->scene->secondFaces = kNilAddr;
}

void HidSceneBeginFaces(const TEntRec& e) {
  if (!g_build) return;
  StartGroup(g_build->faces, e);
  g_build->scene->secondFaces = kNilAddr;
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
  if (g_build->facesEmitted) WriteHeader(g_build->faces, g_build->fields->faceGroups);
  g_build->faces = TGroupState{};
}

void HidSceneEndEdges() {
  if (!g_build || !g_build->edgesBegun) return;
  g_build->edgesBegun = false;
  if (g_build->edgesEmitted) WriteHeader(g_build->edges, g_build->fields->edgeGroups);
  g_build->edges = TGroupState{};
}

void HidEntityBoxes(const THidSceneView& view, const TEntRec* entities, size_t count, std::vector<THidBox>& out) {
  out.resize(count);
  for (size_t i = 0; i < count; ++i) out[i] = ViewBox(view, entities[i]);
}

void HidSceneViewFromWorking(THidSceneView& v) {
  const TWorkingView& w = WorkingView();
  TDrawViewState s{};
  DrawViewState(s);
  const THidViewFields& f = HidViewFields();
  v.viewKind = w.kind == 3 ? 3 : 0;
  if (w.kind == 3) {
    v.view = w.M1;
    v.projection = w.M2;
  } else {
    v.view = w.active;
    MatrixUnit(v.projection);
  }
  v.nearDist = s.nearDist;
  v.winMin = s.winMin;
  v.winMax = s.winMax;
  v.clipBox = s.clipBox != 0;
  v.clipMin = s.clipMin;
  v.clipMax = s.clipMax;
  v.grid = f.grid != 0 && f.columns > 0 && f.rows > 0;
  v.columns = v.grid ? f.columns : 1;
  v.rows = v.grid ? f.rows : 1;
  v.flatness = f.flatness > 0 ? f.flatness : 1e-6f;
}

THidViewFields& HidViewFields() { return Dwg() ? Dwg()->hidden : g_noDrawing; }

const THidViewFields& HidSceneFields(const THidScene& scene) {
  return scene.fields ? *scene.fields : HidViewFields();
}

bool HidSceneStoreOpen(THidScene& scene, PCStr path) {
  HidSceneStoreClose(scene);
  TPageFile* f = nullptr;
  if (!PageFileAlloc(f)) return false;
  if (!PageFileCreate(path, f)) {
    PageFileFree(f);
    return false;
  }
  scene.store = f;
  return true;
}

void HidSceneStoreClose(THidScene& scene) {
  if (!scene.store) return;
  PageFileClose(scene.store, true);
  PageFileFree(scene.store);
  scene.store = nullptr;
}

namespace {

// A new build starts on an empty store (its pages kept).
void EmptyStore(THidScene& scene) {
  if (scene.store) BlockFreeAll(scene.store);
}

constexpr int kReadGuard = 1 << 22;  // a damaged chain that loops ends here

bool ReadFace(TPageFile* store, const TLglAddr& at, uint8_t cls, THidFace& f, TLglAddr& prev);

// The class-2 polygons of a second-list chain from its head, as chained
// (last stored first).
bool ReadSecondList(TPageFile* store, TLglAddr at, std::vector<THidFace>& out) {
  for (int guard = 0; !IsNil(at) && guard < kReadGuard; ++guard) {
    THidFace h;
    TLglAddr prev;
    if (!ReadFace(store, at, 2, h, prev)) return false;
    out.push_back(std::move(h));
    at = prev;
  }
  return true;
}

bool ReadFace(TPageFile* store, const TLglAddr& at, uint8_t cls, THidFace& f, TLglAddr& prev) {
  const TChunk* a = BlockPtr(store, at, false);
  if (!a) return false;
  f = THidFace{};
  f.cls = cls;
  prev = ChunkGetAddr(*a, 0);
  TLglAddr points = ChunkGetAddr(*a, 1);
  if (cls == 1 && !ReadSecondList(store, ChunkGetAddr(*a, 2), f.holes)) return false;
  if (cls == 2) {
    f.source = ChunkGetAddr(*a, 2);
    f.n = GetByte(*a, 12);
    f.convex = GetByte(*a, 14);
    f.min = TVec3{ChunkGetF32(*a, 4), ChunkGetF32(*a, 5), 0};
    f.max = TVec3{ChunkGetF32(*a, 6), ChunkGetF32(*a, 7), 0};
  } else {
    f.min = TVec3{ChunkGetF32(*a, 3), ChunkGetF32(*a, 5), 0};
    f.max = TVec3{ChunkGetF32(*a, 4), ChunkGetF32(*a, 6), 0};
    f.n = GetByte(*a, 29);
    f.convex = GetByte(*a, 31);
    const TChunk* b = BlockPtr(store, points, false);
    if (!b) return false;
    for (int i = 0; i < 4; ++i) f.plane[i] = ChunkGetF32(*b, 1 + i);
    f.facing = GetI16(*b, 20);
    f.reversed = GetByte(*b, 22);
    f.source = ChunkGetAddr(*b, 6);
    points = ChunkLink(*b);
  }
  if (f.n > kHidMaxPoints) return false;
  return GetPoints(store, points, f);
}

}  // namespace

bool HidSceneGroups(const THidScene& scene, bool faces, std::vector<THidGroup>& out) {
  out.clear();
  if (!scene.store) return false;
  const THidViewFields& fields = HidSceneFields(scene);
  TLglAddr at = faces ? fields.faceGroups : fields.edgeGroups;
  for (int guard = 0; !IsNil(at) && guard < kReadGuard; ++guard) {
    const TChunk* h = BlockPtr(scene.store, at, false);
    if (!h) return false;
    THidGroup g{};
    g.entity = ChunkGetAddr(*h, 2);
    const int32_t number = ChunkGetI32(*h, 3);
    const size_t index = size_t(number < 0 ? -number : number);
    g.file = index >= 1 && index <= scene.files.size() ? scene.files[index - 1] : nullptr;
    g.flag = number > 0;
    g.min = TVec3{ChunkGetF32(*h, 4), ChunkGetF32(*h, 5), 0};
    g.max = TVec3{ChunkGetF32(*h, 6), ChunkGetF32(*h, 7), 0};
    const TLglAddr prevHeader = ChunkGetAddr(*h, 0);
    TLglAddr r = ChunkGetAddr(*h, 1);
    for (int k = 0; !IsNil(r) && k < kReadGuard; ++k) {
      const TChunk* c = BlockPtr(scene.store, r, false);
      if (!c) return false;
      TLglAddr prev = ChunkGetAddr(*c, 0);
      if (GetByte(*c, 28) == 1) {
        g.edges.push_back(THidEdge{GetPoint(*c, 1), GetPoint(*c, 4)});
      } else {
        THidFace f;
        if (!ReadFace(scene.store, r, 1, f, prev)) return false;
        g.faces.push_back(f);
      }
      r = prev;
    }
    std::reverse(g.faces.begin(), g.faces.end());
    std::reverse(g.edges.begin(), g.edges.end());
    out.push_back(std::move(g));
    at = prevHeader;
  }
  std::reverse(out.begin(), out.end());
  return true;
}

bool HidSceneSecondFaces(const THidScene& scene, std::vector<THidFace>& out) {
  out.clear();
  if (!scene.store) return false;
  if (!ReadSecondList(scene.store, scene.secondFaces, out)) return false;
  std::reverse(out.begin(), out.end());
  return true;
}

namespace {

// One build: the scene cleared, the state and the drawing options set up for
// the cell; Entity expands one entity; the destructor ends the build.
class TSceneRun {
 public:
  TSceneRun(THidScene& scene, const THidSceneView& view, int16_t col, int16_t row) : outer_(g_build) {
    THidViewFields& f = scene.fields ? *scene.fields : HidViewFields();
    f.faceGroups = f.edgeGroups = kNilAddr;
    f.faceCount = f.entityCount = f.entityTotal = 0;
    f.storeFull = f.breakFlag = 0;
    scene.secondFaces = kNilAddr;
    scene.files.clear();
    scene.blocksUsed = 0;
    EmptyStore(scene);
    build_.scene = &scene;
    build_.fields = &f;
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
    // The progress: message -3, then -6 whose first characters take the percent.
    MsgSet(progress_.b, progress_.cap, -3);
    digitsAt_ = progress_.len() + 1;
    MsgAdd(progress_.b, progress_.cap, -6);
    Progress(true);
  }
  ~TSceneRun() {
    Progress(true);
    g_build = outer_;
  }
  // The number of entities the walk will meet, for the percent.
  void SetTotal(int32_t total) { total_ = total; }
  void Progress(bool force) {
    const int32_t met = build_.fields->entityTotal;
    const int percent = total_ > 0 ? int(int64_t(met) * 100 / total_) : 0;
    if (!force && percent == shown_) return;
    shown_ = percent;
    char digits[4];
    const int n = std::snprintf(digits, sizeof digits, "%d", percent > 999 ? 999 : percent);
    ShortStr<255> text = progress_;
    for (int i = 0; i < n; ++i) {
      const int at = digitsAt_ + i;
      if (at > text.len()) text.b[0] = uint8_t(at);
      text.b[at] = uint8_t(digits[i]);
    }
    ShowInfoText(text);
  }
  // False once the build stops (a full store or a user break).
  bool Entity(const TEntRec& src, const THidBox* box) {
    THidViewFields& f = *build_.fields;
    if (f.breakFlag) return false;
    ++f.entityTotal;
    if (!EntHasPolygons(src.kind)) {
      Progress(false);
      return true;
    }
    ++f.entityCount;
    if (build_.view->grid && !InCell(src, box)) return true;
    TEntRec e = src;
    build_.entity = &e;
    EntExpandPolygons(o_, e, build_.view->view, ScenePolygon, 0);
    HidSceneEndFaces();  // generators that leave their group open
    HidSceneEndEdges();
    Progress(false);
    // The gate is asked once the break poll's interval has passed: asking
    // it runs the window's message loop, which costs more than an entity.
    if (breakPoll_.Due() && ExpandPort().CheckUserBreak() != 0) f.breakFlag = 1;
    return !f.breakFlag;
  }

 private:
  TBuild build_{};
  TBreakPoll breakPoll_;
  TBuild* outer_;
  TDrawOpts o_;
  ShortStr<255> progress_;
  int digitsAt_ = 1;
  int32_t total_ = 0;
  int shown_ = -1;
};

int CountEntity(const TEntRec&, void* n) {
  ++*static_cast<int32_t*>(n);
  return 0;
}

int SceneEntity(const TEntRec& e, void* run) { return static_cast<TSceneRun*>(run)->Entity(e, nullptr) ? 0 : 1; }

}  // namespace

void HidBuildScene(THidScene& scene, const THidSceneView& view, const TEntRec* entities, size_t count,
                   int16_t col, int16_t row, const THidBox* boxes) {
  TSceneRun run(scene, view, col, row);
  run.SetTotal(int32_t(count));
  for (size_t i = 0; i < count; ++i)
    if (!run.Entity(entities[i], boxes ? &boxes[i] : nullptr)) break;
}

void HidBuildScene(THidScene& scene, const THidSceneView& view, IEntScan& scan, int16_t col, int16_t row) {
  int32_t total = 0;
  scan.ForEach(CountEntity, &total);
  TSceneRun run(scene, view, col, row);
  run.SetTotal(total);
  scan.ForEach(SceneEntity, &run);
}

void HidBuildScene(THidScene& scene, const TEntScan& scan, int16_t col, int16_t row) {
  THidSceneView view;
  HidSceneViewFromWorking(view);
  TEntScanWalk walk(scan);
  HidBuildScene(scene, view, walk, col, row);
}
