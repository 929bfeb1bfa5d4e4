// Triangles of polygons with holes over the polygon kernel.

#include "kernel/expansion/faces/polytri.h"

#include <cmath>
#include <vector>

#include "kernel/base/ckern.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Cuts a polygon or slab with holes into triangles and hands each one to the caller's procedure.
// The outline and holes are first turned into the polygon's own plane frame, where the polygon
// kernel works. The kernel then calls OnPiece for each piece, which turns it back to world
// coordinates, copies the parent's attributes and looks up the source of its corners. A TCut
// carries the frame, the rings and the caller's procedure between the two steps.
constexpr int16_t kMsgNoMemory = 2062;
constexpr int kMaxHoles = 4096;

int Points(const TEntRec& e) { return e.ply.npnts < 0 ? 0 : (e.ply.npnts > kPolyMaxPoints ? kPolyMaxPoints : e.ply.npnts); }

template <class F>
bool EachHole(const TEntRec& e, F f) {
  TPageFile* file = e.file ? e.file : CurDwgFile();
  TLglAddr at = e.ply.firstHole;
  TEntRec h;
  // The limit ends the walk even if the chain links back to itself; a hole that cannot be read
  // also ends it, after the earlier ones were handed to f.
  for (int n = 0; n < kMaxHoles && !IsNil(at); ++n) {
    if (!ExpandPort().HoleGetFrom(file, at, h)) return false;
    f(h);
    at = h.next;
  }
  return false;
}

// Context of one triangulation, living on the stack of TriangulateWithHoles. The src and user
// pointers are borrowed and must outlast the kernel call.
struct TCut {
  const TEntRec* src;
  TMat4 toWorld;
  float distance;
  TVec3 thick;  // in plane coordinates
  std::vector<std::vector<TVec3>> rings;  // plane points: outline, then holes
  TTriangleProc proc;
  void* user;
};

int32_t OnPiece(int32_t count, const float* pts, const uint8_t* flags, void* user) {
  TCut& c = *static_cast<TCut*>(user);
  if (count != 3) return 0;
  // Pieces without area (along a bridge to a hole) fill nothing.
  const double cross = (double(pts[3]) - pts[0]) * (double(pts[7]) - pts[1]) - (double(pts[6]) - pts[0]) * (double(pts[4]) - pts[1]);
  if (std::fabs(cross) < 1e-9) return 0;
  TEntRec t;
  EntInit(t, c.src->kind);
  t.color = c.src->color;
  t.linetype = c.src->linetype;
  t.width = c.src->width;
  t.attr = c.src->attr;
  t.factor = c.src->factor;
  t.ovrshut = c.src->ovrshut;
  t.layer = c.src->layer;
  t.file = c.src->file;
  t.ply.npnts = 3;
  SetNil(t.ply.firstHole);
  SetNil(t.ply.lastHole);
  TTriSource s{};
  for (int i = 0; i < 3; ++i) {
    // All corners get the plane's distance as their third coordinate, which keeps the triangle
    // exactly in the plane.
    const TVec3 p{pts[3 * i], pts[3 * i + 1], c.distance};
    // Corners are matched by exact equality, so a point the kernel did not take unchanged from the
    // input keeps 0. The search stops at the first hit, so a point shared by the outline and a
    // hole is credited to the outline.
    for (size_t r = 0; r < c.rings.size() && s.vertex[i] == 0; ++r)
      for (size_t k = 0; k < c.rings[r].size(); ++k)
        if (c.rings[r][k].x == p.x && c.rings[r][k].y == p.y) {
          s.polygon[i] = int16_t(r);
          s.vertex[i] = int16_t(k + 1);
          break;
        }
    MatrixTransform(p, c.toWorld, t.ply.poly[i]);
    t.ply.isln[i] = flags ? flags[i] : 1;
  }
  if (c.src->kind == VXEntSlb) {
    t.ply.slab = 1;
    // The slab's thickness point is rebuilt from this triangle's first corner while still in plane
    // coordinates, then turned to world.
    TVec3 top{pts[0] + c.thick.x, pts[1] + c.thick.y, c.distance + c.thick.z};
    MatrixTransform(top, c.toWorld, t.ply.thick);
  }
  c.proc(t, s, c.user);
  return 0;
}

}  // namespace

bool CountChainItems(const TEntRec& e, int16_t& holes, int32_t& points) {
  holes = 0;
  points = Points(e);
  return EachHole(e, [&](const TEntRec& h) {
    ++holes;
    points += Points(h);
  });
}

void PolyPlaneFrame(const TEntRec& e, TVec3& normal, float& distance, TMat4& m) {
  const int n = Points(e);
  const TVec3* p = e.ply.poly;
  TVec3 sum{0, 0, 0};
  // Adding the fan's cross products also works for concave outlines, since triangles turned the
  // other way subtract. The unit square gives (0,0,1) twice, so the sum (0,0,2) normalises to
  // (0,0,1).
  for (int i = 1; i + 1 < n; ++i) {
    const TVec3 a{p[i].x - p[0].x, p[i].y - p[0].y, p[i].z - p[0].z};
    const TVec3 b{p[i + 1].x - p[i].x, p[i + 1].y - p[i].y, p[i + 1].z - p[i].z};
    TVec3 c;
    VectorCross(a, b, c);
    sum = TVec3{sum.x + c.x, sum.y + c.y, sum.z + c.z};
  }
  VectorNormalize(sum, normal);
  // An outline without area has no normal of its own and takes the z axis.
  if (VectorLen(normal) == 0) normal = TVec3{0, 0, 1};
  distance = n > 0 ? VectorDot(normal, p[0]) : 0;
  TVec3 u{1, 0, 0};
  bool found = false;
  for (int i = 0; i + 1 < n && !found; ++i) {
    const TVec3 d{p[i + 1].x - p[i].x, p[i + 1].y - p[i].y, p[i + 1].z - p[i].z};
    // Shorter edges are skipped because their direction is unreliable; if no edge qualifies, the
    // line from first to last point is tried, then the x axis.
    if (VectorLen(d) >= 0.001f) u = d, found = true;
  }
  if (!found && n > 1) u = TVec3{p[n - 1].x - p[0].x, p[n - 1].y - p[0].y, p[n - 1].z - p[0].z};
  TVec3 un, v, vn;
  VectorNormalize(u, un);
  if (VectorLen(un) == 0) un = TVec3{1, 0, 0};
  VectorCross(normal, un, v);
  VectorNormalize(v, vn);
  // The translation stays zero, so the matrix is a pure rotation and the plane's offset is held by
  // distance alone.
  MatrixUnit(m);
  const TVec3 rows[3] = {un, vn, normal};
  for (int r = 0; r < 3; ++r) {
    m.m[r * 4 + 0] = rows[r].x;
    m.m[r * 4 + 1] = rows[r].y;
    m.m[r * 4 + 2] = rows[r].z;
  }
}

bool TriangulateWithHoles(const TEntRec& e, TTriangleProc proc, void* user) {
  int16_t holes = 0;
  int32_t total = 0;
  CountChainItems(e, holes, total);
  const int n = Points(e);
  if (n < 3) return false;
  TCut cut{&e, {}, 0, {0, 0, 0}, {}, proc, user};
  TVec3 normal;
  PolyPlaneFrame(e, normal, cut.distance, cut.toWorld);
  TMat4 toPlane = cut.toWorld;
  // The rows are perpendicular unit vectors, so the transpose is the inverse and leads from world
  // to plane.
  MatrixTranspose(toPlane);
  auto plane = [&](const TEntRec& ent) {
    std::vector<TVec3> r(size_t(Points(ent)));
    for (size_t i = 0; i < r.size(); ++i) MatrixTransform(ent.ply.poly[i], toPlane, r[i]);
    return r;
  };
  cut.rings.push_back(plane(e));
  EachHole(e, [&](const TEntRec& h) {
    // Holes with fewer than three points bound no area and are left out of the rings.
    if (Points(h) >= 3) cut.rings.push_back(plane(h));
  });
  if (e.kind == VXEntSlb) {
    const TVec3 d{e.ply.thick.x - e.ply.poly[0].x, e.ply.thick.y - e.ply.poly[0].y, e.ply.thick.z - e.ply.poly[0].z};
    // The matrix has no translation, so a difference vector can be transformed like a point.
    MatrixTransform(d, toPlane, cut.thick);
  }
  PkPolygon* handle = nullptr;
  std::vector<uint8_t> flags(e.ply.isln, e.ply.isln + n);
  // The capacity allows two more points per hole plus a reserve: an outline of 4 with two holes of
  // 4 asks for 12 + 4 + 8 = 24. It is capped at 32767 to fit the 16-bit argument.
  if (!CKernInitPolygon(&handle, int16_t(n), &cut.rings[0][0].x, flags.data(), int16_t(cut.rings.size() - 1),
                        int16_t(std::min<int32_t>(total + 2 * holes + 8, 32767)))) {
    InfoMsgNumber(kMsgNoMemory);
    return false;
  }
  for (size_t r = 1; r < cut.rings.size(); ++r) {
    std::vector<uint8_t> hf(cut.rings[r].size(), 1);
    CKernAddHoleToPolygon(handle, int16_t(cut.rings[r].size()), &cut.rings[r][0].x, hf.data());
  }
  // Holes must be joined to the outline before the cut, so that the kernel triangulates a single
  // ring.
  if (cut.rings.size() > 1) CKernRemoveHoles(handle);
  const bool ok = CKernTriangulate(handle, 3, OnPiece, &cut);
  // Freed whether or not the cut succeeded, before the outcome is reported.
  CKernFreePolygon(handle);
  if (!ok) InfoMsgNumber(kMsgNoMemory);
  return ok;
}
