// Import of polylines (classic with vertex and end records, light-weight),
// polygon and polyface meshes and multilines, and the wrapping of entities
// whose plane is not the drawing plane into symbols.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <numbers>

#include "exchange/dwgreader.h"
#include "exchange/importctx.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/symbols.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/polyvert.h"
#include "libs/vxformat/settings.h"

namespace {

TVec3 V(const float p[3]) { return TVec3{p[0], p[1], p[2]}; }

using TPendVertex = TImportVertex;

// The polyline being collected between its header and its end record.
struct TPendingPolyline {
  TDwgReaderEntity header;
  TEntRec entity;
  // Only vertices that pass VertexWanted get here. For a polyface mesh this list is also the table
  // that face records index, so its order must stay that of the file.
  std::vector<TPendVertex> vertices;
};
// Null while no polyline is open. ImportPolylineBegin fills it, ImportVertex adds to it and
// ImportPolylineEnd takes it away; vertex and end records that come without a header find it null
// and are ignored.
std::unique_ptr<TPendingPolyline> gPending;

// A header without bits 2 and 4 takes every vertex. With bit 4 set, a vertex with bit 8 (a point
// on the fitted spline) passes, while a control point of the frame (16) does not, so the frame is
// not mixed into the curve.
bool VertexWanted(int16_t vflags, int16_t pflags) {
  if (!(pflags & (2 | 4))) return true;
  if ((pflags & 4) && (vflags & 8)) return true;
  if ((pflags & 2) && (vflags & 1)) return true;
  return false;
}

void WriteVertices(const std::vector<TPendVertex>& vs, TLglAddr& first, TLglAddr& last) { ImportWriteVertices(vs, first, last); }
}  // namespace

// Appends the vertices to the chain between first and last, so callers set both addresses to nil
// before a new chain. Nothing is returned: a refusal ends the run of vertices early and is
// reported through ImportStoreRefused.
void ImportWriteVertices(const std::vector<TImportVertex>& vs, TLglAddr& first, TLglAddr& last) {
  for (const TPendVertex& p : vs) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = p.point;
    // A bulge below 1e-6 becomes exactly zero, because the next line takes the vertex kind from
    // it; kind and bulge can then not disagree.
    v.bulge = std::fabs(p.bulge) >= 1e-6f ? p.bulge : 0.0f;
    v.kind = v.bulge != 0 ? kVertArc : kVertStraight;
    // The failure flag is tested first, so after an earlier refusal no further vertex is added.
    if (ImportStoreFailed || !PolyvertAdd(v, first, last)) {
      ImportStoreRefused();
      return;
    }
  }
}

namespace {

// A copy of the header's pen as a fresh record of a kind.
TEntRec WithPen(const TEntRec& pen, int16_t kind) {
  TEntRec e;
  EntInit(e, kind);
  e.color = pen.color;
  e.linetype = pen.linetype;
  e.factor = pen.factor;
  e.layer = pen.layer;
  return e;
}

// Edge i runs from point i to the next one, and hidden names the edge that is not drawn: 1 hides
// b-c, 2 hides c-a.
void StoreTriangle(const TEntRec& pen, const TVec3& a, const TVec3& b, const TVec3& c, int hidden) {
  TEntRec t = WithPen(pen, VXEntPly);
  t.ply.npnts = 3;
  t.ply.poly[0] = a, t.ply.poly[1] = b, t.ply.poly[2] = c;
  for (int i = 0; i < 3; ++i) t.ply.isln[i] = i == hidden ? 0 : 1;
  ImportEntityStore(t);
}

std::vector<TPendVertex> LwVertices(const TDwgLwVertex* v) {
  std::vector<TPendVertex> out;
  // The guard ends the walk after a million vertices, even if the chain should run back into
  // itself.
  for (int guard = 0; v && guard < 1000000; v = v->next, ++guard) out.push_back({TVec3{v->x, v->y, v->z}, v->bulge});
  return out;
}
}  // namespace

void ImportPolyReset() { gPending.reset(); }

void ImportPolylineBegin(const TDwgReaderEntity& r, TEntRec& e) {
  // A polyline still open at this point is dropped without being stored. Header and entity are
  // kept as copies, since the vertex and end records that need them arrive in later calls.
  gPending = std::make_unique<TPendingPolyline>();
  gPending->header = r;
  gPending->entity = e;
}

void ImportVertex(const TDwgReaderEntity& r) {
  if (!gPending) return;
  TPendingPolyline& p = *gPending;
  const int16_t vflags = r.u.vertex.flags, pflags = p.header.u.polyline.flags;
  const TVec3 pt = V(r.u.vertex.pt);
  // Bits 128 and 64 together mark a corner position of a polyface mesh, 128 alone a face.
  // Positions have to come before the faces that use them, as a face is resolved at once against
  // the vertices collected so far.
  if ((vflags & 128) && (vflags & 64)) {
    if (VertexWanted(vflags, pflags)) p.vertices.push_back({pt, 0});
    return;
  }
  if (vflags & 128) {
    // A polyface face: up to four vertex numbers, negative hides the edge.
    const int n = r.u.vertex.indexCount;
    if (n < 3) return;
    TEntRec f = WithPen(p.entity, VXEntPly);
    int count = 0;
    for (int i = 0; i < 4 && i < n; ++i) {
      int idx = r.u.vertex.index[i];
      // A zero as fourth number means a triangle, so count stays at 3.
      if (i == 3 && idx == 0) break;
      int a = idx < 0 ? -idx : idx;
      // One number out of range drops the whole face, as does a zero among the first three. With 5
      // vertices, -5 is vertex 5 with its edge hidden, and 6 drops the face.
      if (a < 1 || a > int(p.vertices.size())) return;
      f.ply.poly[count] = p.vertices[size_t(a - 1)].point;
      f.ply.isln[count] = idx < 0 ? 0 : 1;
      ++count;
    }
    f.ply.npnts = int16_t(count);
    ImportEntityStore(f);
    return;
  }
  if (!VertexWanted(vflags, pflags)) return;
  // Only a flat polyline keeps its bulges; the points of meshes (16) and 3D polylines (8) are
  // joined straight.
  if (pflags & 16) {
    p.vertices.push_back({pt, 0});
  } else if (!(pflags & 8)) {
    p.vertices.push_back({pt, r.u.vertex.bulge});
  } else {
    p.vertices.push_back({pt, 0});
  }
}

void ImportPolylineEnd() {
  if (!gPending) return;
  // Taking the pointer over first leaves gPending null on each return below, so a stray vertex
  // record afterwards is ignored.
  std::unique_ptr<TPendingPolyline> p = std::move(gPending);
  const std::vector<TPendVertex>& vs = p->vertices;
  if (vs.empty()) return;
  const int16_t flags = p->header.u.polyline.flags;
  TEntRec& pen = p->entity;
  // Bit 128 only concerns the line type pattern and is masked out: 129 counts as 1, a closed flat
  // polyline. A polyface header (64) matches none of the three branches, because its faces were
  // already stored by ImportVertex.
  if ((flags & ~128) < 8) {
    TEntRec e = pen;
    SetNil(e.pln.firstVert);
    SetNil(e.pln.lastVert);
    WriteVertices(vs, e.pln.firstVert, e.pln.lastVert);
    e.pln.base = p->header.u.polyline.elevation;
    e.pln.hite = p->header.u.polyline.elevation + p->header.thickness;
    e.pln.pclos = flags & 1;
    ImportEntityStore(e);
  } else if (flags & 16) {
    // A mesh larger than its vertices (a damaged count) is cut to the whole
    // rows it has, so the work follows the file's size, not its header.
    const int N = p->header.u.polyline.n;
    if (N <= 0) return;
    // N is above zero here, so the division is valid. A header of 10 rows by 4 with 22 vertices
    // gives min(10, 22 / 4) = 5 rows; a negative row count gives none.
    const int M = int(std::min<size_t>(size_t(std::max<int>(p->header.u.polyline.m, 0)), vs.size() / size_t(N)));
    // Rows and columns count from 1 and the vertices lie row by row: with N = 4, row 2 column 3 is
    // index 1 * 4 + 2 = 6.
    auto at = [&](int i, int j, TVec3& out) {
      size_t k = size_t(i - 1) * size_t(N) + size_t(j - 1);
      if (i < 1 || j < 1 || i > M || j > N || k >= vs.size()) return false;
      out = vs[k].point;
      return true;
    };
    for (int i = 1; i <= M; ++i)
      for (int j = 1; j <= N; ++j) {
        // The last column and the last row have a cell only when the mesh is closed in that
        // direction (32 for columns, 1 for rows); the cell then wraps to index 1. An open mesh of
        // 3 by 4 has 2 * 3 = 6 cells, hence 12 triangles.
        if (j == N && !(flags & 32)) continue;
        if (i == M && !(flags & 1)) continue;
        const int j1 = j == N ? 1 : j + 1, i1 = i == M ? 1 : i + 1;
        TVec3 a, b, c, d;
        if (!at(i, j, a) || !at(i, j1, b) || !at(i1, j, c) || !at(i1, j1, d)) continue;
        // Both triangles share the diagonal b-c, which is edge 1 of the first and edge 2 of the
        // second. Hiding it in both shows the cell as a four-sided face.
        StoreTriangle(pen, a, b, c, 1);
        StoreTriangle(pen, b, d, c, 2);
      }
  } else if (flags & 8) {
    const size_t n = vs.size();
    const bool closed = flags & 1;
    for (size_t i = 0; i < n; ++i) {
      // A 3D polyline is stored as single lines. Four points give three lines when open and four
      // when closed, the last one back to the first point; a single point gives none.
      if (i + 1 == n && !closed) break;
      if (i + 1 == n && n < 2) break;
      TEntRec l = WithPen(pen, VXEntLn3);
      l.lin.pt1 = vs[i].point;
      l.lin.pt2 = vs[(i + 1) % n].point;
      ImportEntityStore(l);
    }
  }
}

void PendingPolylineDiscard() {
  // The polyline stays open but empty, so the end record still finds its header and then stores
  // nothing.
  if (gPending) gPending->vertices.clear();
}

// ---- Light-weight polylines -------------------------------------------------------------------

void ImportLwVertices(const TDwgLwVertex* v, bool closed, TLglAddr& first, TLglAddr& last) {
  (void)closed;  // the closing segment's bulge is the last vertex's own
  WriteVertices(LwVertices(v), first, last);
}

namespace {
void LwWidths(const TDwgReaderEntity& r, TEntRec& e) {
  ImportAttrInt(e, "VX_Widthtype", r.u.lwpolyline.widthFlag);
  // One constant width is a single attribute. Otherwise each vertex gets its own, numbered from 1,
  // with the start width in x and the end width in y.
  if (r.u.lwpolyline.widthFlag == 1) {
    ImportAttrReal(e, "VX_Cwidth", r.u.lwpolyline.constWidth);
    return;
  }
  int n = 1;
  for (const TDwgLwVertex* v = r.u.lwpolyline.vertices; v; v = v->next, ++n)
    ImportAttrPoint(e, "VX_Vert_" + std::to_string(n), TVec3{v->startWidth, v->endWidth, 0});
}
}  // namespace

void ImportLwPolyline(const TDwgReaderEntity& r, TEntRec& e) {
  TMat4 m;
  const int k = ExtrusionMatrixOf(r, m);
  const float elev = r.u.lwpolyline.elevation;
  DwgSetF32(kS1BaseHeight, elev);
  DwgSetF32(kS1TopHeight, elev + r.thickness);
  if (KernelGlobals) KernelGlobals->CurBase = elev, KernelGlobals->CurHite = elev + r.thickness;
  e.pln.base = elev;
  e.pln.hite = elev + r.thickness;
  e.pln.pclos = r.u.lwpolyline.flags & 1;
  SetNil(e.pln.firstVert);
  SetNil(e.pln.lastVert);
  std::vector<TPendVertex> vs = LwVertices(r.u.lwpolyline.vertices);
  TDwgAssocHatch* hatches = DwgReader() ? DwgReader()->hasAssociativeHatch() : nullptr;
  if (vs.empty()) {
    // The hatch list from the reader has to be given back on this early way out as well as after
    // the loop below.
    if (hatches) DwgReader()->FreeLwHatch(hatches);
    return;
  }
  // The elevation goes in before the transformation, which needs the points complete in the
  // polyline's own plane.
  for (TPendVertex& v : vs) v.point.z = elev;
  // Kind 1 is brought into the drawing plane by moving the points themselves. The plane is seen
  // from behind, so an arc that turned left now turns right and its bulge changes sign.
  if (k == 1) {
    for (TPendVertex& v : vs) {
      TVec3 out;
      MatrixTransform(v.point, m, out);
      v.point = out;
      v.bulge = -v.bulge;
    }
  }
  // Copied before vertices and widths are attached. Each hatch boundary starts from this copy and
  // writes its own chain; a copy taken later would share the polyline's vertices.
  const TEntRec plain = e;
  WriteVertices(vs, e.pln.firstVert, e.pln.lastVert);
  if (r.u.lwpolyline.widthFlag != 0) LwWidths(r, e);

  // Hatches the reader tied to this polyline: a copy of it as each boundary.
  for (TDwgAssocHatch* h = hatches; h; h = h->next) {
    if (!h->header || !h->pattern) continue;
    TEntRec b = plain;
    b.color = h->header->color;
    b.factor = h->header->ltScale;
    b.linetype = ImportLineTypeOf(h->header->lineType);
    // Inside a block the boundary stays in the block's body.
    b.layer = ImportBodyDepth > 0 ? plain.layer : ImportLayerOf(h->header->layer);
    b.pln.base = h->elevation;
    b.pln.hite = e.pln.hite;
    std::vector<TPendVertex> hv = vs;
    for (TPendVertex& v : hv) v.point.z = h->elevation;
    // ImportStoreHatched sets the heights, looks up the pattern and stores the boundary, or drops
    // it with its vertices when the pattern has no assignment.
    const TDwgHatchPattern pattern = *h->pattern;
    auto fill = [&](TEntRec& boundary) {
      SetNil(boundary.pln.firstVert);
      SetNil(boundary.pln.lastVert);
      WriteVertices(hv, boundary.pln.firstVert, boundary.pln.lastVert);
      ImportStoreHatched(pattern, boundary);
    };
    if (k == 2) {
      // The boundary goes into the symbol body as the copy on the scratch layer, while b itself is
      // turned into the symbol's instance afterwards.
      ImportWrapInBlock(b, m, [&](const TLglAddr& scratch) {
        TEntRec in = b;
        in.layer = scratch;
        fill(in);
      });
    } else {
      fill(b);
    }
  }
  if (hatches) DwgReader()->FreeLwHatch(hatches);

  if (k == 2) {
    ImportWrapInBlock(e, m);
  } else {
    ImportEntityStore(e);
  }
}

// Builds a symbol body on a scratch layer and turns e into an instance of it placed by m. With
// fill, the callback stores the body's contents; without it, a copy of e is the contents.
void ImportWrapInBlock(TEntRec& e, const TMat4& m, const std::function<void(const TLglAddr&)>& fill) {
  const std::string name = ImportFreeSymbolName("VX_POLYLINE\\");
  TImportBody b;
  TSymRec sym{};
  bool made = false, copied = false;
  if (ImportBodyBegin(b)) {
    // The move vector is zero while the body is filled, so the contents stay in their own plane's
    // coordinates. It has to be restored before the instance is stored below.
    const TVec3 keep = ImportMoveVector;
    ImportMoveVector = TVec3{0, 0, 0};
    if (fill) {
      fill(b.scratch.own);
    } else {
      // The copy shares the entity's vertex and attribute lists: once it was
      // stored (and went with the scratch layer) or refused (and dropped),
      // they are gone, and the entity is not stored on its own.
      TEntRec copy = e;
      copy.layer = b.scratch.own;
      ImportEntityStore(copy);
      copied = true;
    }
    ImportMoveVector = keep;
    made = ImportBodyEnd(b, name, sym);
  }
  if (!made) {
    // The entity is stored flat only when the body could not even be begun, as its lists are then
    // still its own. With fill, nothing is stored in its place.
    if (!fill && !copied) ImportEntityStore(e);
    return;
  }
  ImportSymAttrByte(sym, "VX_POLYLINE", 1);
  ImportSymInstance(e, e.layer, e.color, name, sym.own, m);
  ImportAttrByte(e, "VX_POLYLINE", 1);
  ImportEntityStore(e);
}

// ---- Leaders -------------------------------------------------------------------------------------

void ImportLeader(const TDwgReaderEntity& r, TEntRec& e) {
  const auto& l = r.u.leader;
  if (!l.points || l.count < 2) return;
  std::vector<TPendVertex> vs;
  // The coordinates lie in one flat array, three per point: point 2 starts at offset 6.
  for (int32_t i = 0; i < l.count; ++i) vs.push_back({V(l.points + 3 * i), 0});
  // The arrowhead: a filled triangle at the first vertex, pointing along
  // the first segment, a third of its length wide.
  const TVec3 tip = vs[0].point, from = vs[1].point;
  const float dx = tip.x - from.x, dy = tip.y - from.y, len = std::hypot(dx, dy);
  // The arrowhead is never longer than the first segment. With a size of 5 on a segment of length
  // 3 it becomes 3, and the shortened line starts just at the second point.
  const float size = std::min(l.arrowSize, len);
  const bool arrow = l.arrow != 0 && size > 0 && len > 0;
  // Taken before the line's vertices are attached, so that the arrowhead builds a chain of its
  // own.
  const TEntRec pen = e;
  e.pln.pclos = 0;
  e.pln.base = e.pln.hite = tip.z;
  SetNil(e.pln.firstVert), SetNil(e.pln.lastVert);
  if (arrow) {
    // The line starts where the arrowhead ends.
    vs[0].point = TVec3{tip.x - dx / len * size, tip.y - dy / len * size, tip.z};
  }
  WriteVertices(vs, e.pln.firstVert, e.pln.lastVert);
  if (!arrow) {
    ImportEntityStore(e);
    return;
  }
  // The line is stored with the group open and the arrowhead with it closed again, which makes the
  // arrowhead the group's last member. If the line is refused, there is no arrowhead either.
  ImportGroupOpen = true;
  const bool stored = ImportEntityStore(e);
  ImportGroupOpen = false;
  if (!stored) return;
  TEntRec a = pen;
  a.pln.pclos = 1;
  a.pln.base = a.pln.hite = tip.z;
  SetNil(a.pln.firstVert), SetNil(a.pln.lastVert);
  // This is half the width of the base: a size of 3 gives 0.5 to each side of the back point, 1 in
  // all.
  const float ux = dx / len, uy = dy / len, w = size / 6;
  const TVec3 back{tip.x - ux * size, tip.y - uy * size, tip.z};
  WriteVertices({{tip, 0}, {TVec3{back.x - uy * w, back.y + ux * w, tip.z}, 0}, {TVec3{back.x + uy * w, back.y - ux * w, tip.z}, 0}},
                a.pln.firstVert, a.pln.lastVert);
  const int16_t fill = ImportColour(a.color);
  // Colours outside 1 to 240 are replaced by 1.
  ImportAttrInt(a, "FILLCOLR", int16_t(fill >= 1 && fill <= 240 ? fill : 1));
  ImportEntityStore(a);
}

// ---- Multilines ---------------------------------------------------------------------------------

namespace {
float Dir(const TVec3& a, const TVec3& b) { return std::atan2(b.y - a.y, b.x - a.x); }

void StoreLine(const TEntRec& pen, int16_t colour, const TVec3& a, const TVec3& b) {
  TEntRec l = WithPen(pen, VXEntLn3);
  l.color = colour;
  l.lin.pt1 = a;
  l.lin.pt2 = b;
  ImportEntityStore(l);
}

// A line across from a to b drawn as two halves in the two colours.
void StoreSplit(const TEntRec& pen, int16_t ca, int16_t cb, const TVec3& a, const TVec3& b) {
  const TVec3 mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  StoreLine(pen, ca, a, mid);
  StoreLine(pen, cb, mid, b);
}

// The counter-clockwise arc of at most half a turn between two directions.
void StoreArc(const TEntRec& pen, int16_t colour, const TVec3& c, float radius, float a, float b, int k,
              const TMat4& m) {
  float span = b - a;
  while (span < 0) span += 2 * std::numbers::pi_v<float>;
  while (span >= 2 * std::numbers::pi_v<float>) span -= 2 * std::numbers::pi_v<float>;
  float s = a, t = b;
  // Over half a turn, the arc the other way is the short one. From 0 to 270 degrees the ends are
  // swapped, and the loop below lifts the end to 360: a quarter from 270 to 360.
  if (span > std::numbers::pi_v<float>) std::swap(s, t);
  while (t < s) t += 2 * std::numbers::pi_v<float>;
  if (k == 2) {
    TEntRec e = WithPen(pen, VXEntAr3);
    e.color = colour;
    TVec3 wc;
    // The centre comes in the coordinates of the skew plane. It is transformed and put into the
    // matrix as its origin, while the angles stay measured in that plane.
    MatrixTransform(c, m, wc);
    e.sol.modmat = m;
    e.sol.modmat.m[12] = wc.x, e.sol.modmat.m[13] = wc.y, e.sol.modmat.m[14] = wc.z;
    e.sol.rad = radius;
    e.sol.bang = s;
    e.sol.eang = t;
    e.sol.division = 36;
    e.sol.clos = 0;
    ImportEntityStore(e);
    return;
  }
  TEntRec e = WithPen(pen, VXEntArc);
  e.color = colour;
  e.arc.Center = c;
  e.arc.Radius = radius;
  e.arc.Startang = s;
  e.arc.Endang = t;
  e.arc.base = e.arc.hite = c.z;
  ImportEntityStore(e);
}

// A half circle between the points of two elements, bulging away from `inward`.
void StoreCap(const TEntRec& pen, const TDwgMlinePoint* pa, const TDwgMlinePoint* pb, const TVec3& inward, int k,
              const TMat4& m) {
  const TVec3 a = V(pa->pt), b = V(pb->pt);
  const TVec3 c{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  const float radius = std::hypot(b.x - a.x, b.y - a.y) / 2;
  if (radius == 0) return;
  const float aa = Dir(c, a), ab = Dir(c, b);
  // The apex lies at right angles to a-b, on the side away from the inside.
  float apex = aa + std::numbers::pi_v<float> / 2;
  const float dx = std::cos(apex), dy = std::sin(apex);
  // A positive product means the apex points towards the inside, so the opposite one is taken. For
  // a = (1,0), b = (-1,0) and inward = (0,-5) the first apex (0,1) gives -5 and is kept.
  if (dx * (inward.x - c.x) + dy * (inward.y - c.y) > 0) apex = aa - std::numbers::pi_v<float> / 2;
  // Each half of the cap has the colour of the element it starts from. The directions may come in
  // either order, as StoreArc picks the short way.
  StoreArc(pen, pa->color, c, radius, aa, apex, k, m);
  StoreArc(pen, pb->color, c, radius, apex, ab, k, m);
}
}  // namespace

void ImportMultiline(const TDwgReaderEntity& r, TEntRec& e) {
  const auto& ml = r.u.mline;
  for (const TDwgMlineSegment* s = ml.segments; s; s = s->next) StoreLine(e, s->color, V(s->from), V(s->to));
  const int n = ml.elements, nv = ml.vertexCount;
  std::vector<const TDwgMlinePoint*> pts;
  for (const TDwgMlinePoint* p = ml.points; p; p = p->next) pts.push_back(p);
  // The segments above need no grid. Joints and caps do, and are left out when there are fewer
  // points than elements times vertices.
  if (n <= 0 || nv <= 0 || pts.size() < size_t(n) * size_t(nv)) return;
  auto P = [&](int vertex, int element) { return pts[size_t(vertex) * size_t(n) + size_t(element)]; };
  const bool closed = ml.closed == 1;
  const int16_t f = ml.styleFlags;
  if (f & 2)
    for (int v = 0; v < nv; ++v) {
      // The two ends of an open multiline are no joints; their lines across are the caps below,
      // under flags of their own.
      if (!closed && (v == 0 || v == nv - 1)) continue;
      StoreSplit(e, P(v, 0)->color, P(v, n - 1)->color, V(P(v, 0)->pt), V(P(v, n - 1)->pt));
    }
  // A closed multiline gets the segment between last and first vertex for each element, and has no
  // ends to cap.
  if (closed) {
    if (n >= 2)
      for (int el = 0; el < n; ++el) StoreLine(e, P(0, el)->color, V(P(0, el)->pt), V(P(nv - 1, el)->pt));
    return;
  }
  if (f & 16) StoreSplit(e, P(0, 0)->color, P(0, n - 1)->color, V(P(0, 0)->pt), V(P(0, n - 1)->pt));
  if (f & 256)
    StoreSplit(e, P(nv - 1, 0)->color, P(nv - 1, n - 1)->color, V(P(nv - 1, 0)->pt), V(P(nv - 1, n - 1)->pt));
  TMat4 m;
  const int k = ExtrusionMatrixOf(r, m);
  // Caps are built in the multiline's own plane.
  std::vector<TDwgMlinePoint> local;
  local.reserve(pts.size());
  // Inverted in place, so it works on a copy: the caps of a skew plane still need m itself.
  TMat4 inv = m;
  bool singular = false;
  if (k != 0) MatrixInvert(inv, singular);
  for (const TDwgMlinePoint* p : pts) {
    TDwgMlinePoint q = *p;
    if (k != 0) {
      TVec3 out;
      MatrixTransform(V(p->pt), inv, out);
      q.pt[0] = out.x, q.pt[1] = out.y, q.pt[2] = out.z;
    }
    local.push_back(q);
  }
  // Kinds 0 and 1 draw 2D arcs through the drawing-plane points; a skew
  // plane draws 3D arcs through its own points under the matrix.
  auto Q = [&](int vertex, int element) -> const TDwgMlinePoint* {
    const size_t i = size_t(vertex) * size_t(n) + size_t(element);
    return k == 2 ? &local[i] : pts[i];
  };
  auto caps = [&](int v, int inner, bool outer, bool innerArcs) {
    // The neighbouring vertex tells StoreCap which side is the inside.
    const TVec3 in = V(Q(inner, 0)->pt);
    if (outer) StoreCap(e, Q(v, 0), Q(v, n - 1), in, k, m);
    if (innerArcs && n > 3)
      for (int h = 2; h <= n / 2; ++h) StoreCap(e, Q(v, h - 1), Q(v, n - h), in, k, m);
  };
  // With a single vertex there is no neighbour, and the vertex itself stands in for it.
  caps(0, nv > 1 ? 1 : 0, (f & 64) != 0, (f & 32) != 0);
  caps(nv - 1, nv > 1 ? nv - 2 : 0, (f & 1024) != 0, (f & 512) != 0);
}
