// Polyline, face and mesh records: light polylines, old-style polylines with
// their vertices, 3D faces of polygons and slabs (triangulated when they
// have more than four corners or holes) and the faces or polyface meshes
// of the solid kinds.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "exchange/exportsettings.h"
#include "exchange/exportrec.h"
#include "exchange/facelists.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/faces/polytri.h"
#include "kernel/geometry/entshape.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"

namespace {

// How an instance matrix applies to a polyline. While on is false, Place returns points unchanged
// and no extrusion is set.
struct TPlacement {
  bool on = false;
  TVec3 dir{0, 0, 1};
  TMat4 rot{};  // rotation about the extrusion and scale
  TMat4 full{};
};

// A null matrix means the entity is exported in its own coordinates.
TPlacement PlacementOf(const TMat4* m) {
  TPlacement p;
  if (!m) return p;
  p.on = true;
  p.full = *m;
  TVec3 origin;
  float angle = 0, scale = 1;
  MatrixDecomposeDir(*m, p.dir, origin, angle, scale);
  MatrixSetScale(p.rot, scale, scale, scale);
  MatrixCatRotate(p.rot, 2, angle);
  return p;
}

// A placed point: through the instance matrix into world coordinates, then
// into the extrusion's own system (rotation about it and scale undone).
TVec3 Place(const TPlacement& pl, const TVec3& p) {
  if (!pl.on) return p;
  TVec3 w;
  MatrixTransform(p, pl.full, w);
  return IntoExtrusion(pl.dir, w);
}

// Calls f with each vertex and its number, counted from 1. The walk ends at the vertex marked
// last, at a nil link or at a failed read; the guard stops a chain that loops back on itself.
template <class F>
void WalkVertices(const TEntRec& e, F f) {
  TPolyvertRec v;
  TLglAddr at = e.pln.firstVert;
  for (int guard = 0; !IsNil(at) && guard < 100000; ++guard) {
    if (!PolyvertGetFrom(v, at, e.pln.firstVert, e.file)) break;
    f(v, guard + 1);
    if (v.last) break;
    at = v.next;
  }
}

void SetExtrusion(TExportEntityRecord& r, const TVec3& d) {
  r.hasExtrusion = 1;
  r.extrusion[0] = d.x;
  r.extrusion[1] = d.y;
  r.extrusion[2] = d.z;
}

// ---- Faces of solids ----

struct TFaceWalk {
  // Supplies layer, colour, line type and width for the polygons made from its faces.
  TEntRec source;
  // Null means every face goes out as a polygon of its own; otherwise faces of up to four corners
  // are collected for one mesh.
  TFaceLists* lists = nullptr;
  bool failed = false;
};
// FaceProc has no parameter for its state, so it reaches the current walk through this pointer.
// ExportFaceKind sets it and restores the previous one.
TFaceWalk* g_walk = nullptr;

// Exports one face as a plain polygon with the properties of the walk's source. g_walk must be
// set.
void ExportAsPolygon(const TEntRec& face, const TVec3* pts, int n) {
  TEntRec p;
  std::memset(&p, 0, sizeof p);
  EntInit(p, VXEntPly);
  const TEntRec& src = g_walk->source;
  p.file = src.file;
  p.layer = src.layer;
  p.color = src.color;
  p.linetype = src.linetype;
  p.factor = src.factor;
  p.width = src.width;
  p.ply.npnts = int16_t(std::min(n, kPolyMaxPoints));
  for (int i = 0; i < p.ply.npnts; ++i) {
    p.ply.poly[i] = pts[i];
    // Marks the edge as visible; BuildPolygon turns a 0 here into an invisible edge.
    p.ply.isln[i] = 1;
  }
  // Explicit nil links let BuildPolygon see a polygon without holes.
  SetNil(p.ply.firstHole);
  SetNil(p.ply.lastHole);
  SetNil(p.firstAtr);
  SetNil(p.lastAtr);
  p.hatched = 0;
  (void)face;
  ExportEntity(p);
}

// Takes each polygon of the expanded solid, moves its points by m and either exports it or adds it
// to the mesh lists. Faces with fewer than three points are dropped.
void FaceProc(TDrawOpts&, const TEntRec& face, const TEntRec&, uint8_t, const TMat4& m) {
  if (!g_walk) return;
  const int n = PolyRecordPoints(face);  // an open chain holds one point more than it counts
  TVec3 pts[kPolyMaxPoints];
  for (int i = 0; i < n && i < kPolyMaxPoints; ++i) MatrixTransform(face.ply.poly[i], m, pts[i]);
  if (!g_walk->lists) {
    if (n >= 3) ExportAsPolygon(face, pts, n);
    return;
  }
  if (n < 3) return;
  // A mesh face has only four index slots, so larger faces leave as separate polygons, ahead of
  // the mesh that WriteMesh sends at the end.
  if (n > 4) {
    ExportAsPolygon(face, pts, n);
    return;
  }
  TFaceRec rec{int16_t(n), {0, 0, 0, 0}};
  bool ok = true;
  for (int i = 0; i < n; ++i) {
    // A negative index means the vertex was refused. The face is then left out with a message, and
    // the walk goes on with the next one.
    const int16_t k = FaceListsAddVertex(pts[i], true, *g_walk->lists);
    if (k < 0) ok = false;
    rec.index[i] = k;
  }
  if (!ok || !FaceListsAddFace(rec, *g_walk->lists)) InfoMsg(kMsgAreaListRefused);
}

// Sends the header, then all vertices, then the faces that refer to them, then the end record. One
// record serves for all: its common part stays, and the union is cleared before each new use.
void WriteMesh(const TEntRec& e, const TFaceLists& f) {
  // Also the case when every face had more than four corners and went out as a polygon, leaving
  // the lists empty.
  if (f.vertexCount <= 2) return;
  TExportEntityRecord* r = NewRecord();
  FillHeader(*r, e);
  r->thickness = 0;
  r->type = DXFW_POLYLINE;
  r->u.polyline.flags = 64;
  r->u.polyline.vertexCount = f.vertexCount;
  r->u.polyline.faceCount = f.faceCount;
  HandRecord(*r);
  for (const TVec3& v : f.vertices) {
    std::memset(&r->u, 0, sizeof r->u);
    r->type = DXFW_VERTEX;
    r->u.vertex.flags = 192;
    SetScaled(r->u.vertex.point, v);
    HandRecord(*r);
  }
  for (const TFaceRec& face : f.faces) {
    std::memset(&r->u, 0, sizeof r->u);
    r->type = DXFW_VERTEX;
    r->u.vertex.flags = 128;
    r->u.vertex.indexCount = face.count;
    // Indices in the lists start at 0, those in the record at 1, as 0 marks an unused corner. A
    // triangle 0, 1, 2 is written as 1, 2, 3, 0.
    for (int i = 0; i < 4; ++i) r->u.vertex.index[i] = i < face.count ? int16_t(face.index[i] + 1) : 0;
    HandRecord(*r);
  }
  std::memset(&r->u, 0, sizeof r->u);
  r->type = DXFW_SEQEND;
  HandRecord(*r);
  FreeRecord(r);
}

// ---- Triangles of polygons and slabs ----

void TriangleOut(const TEntRec& triangle, const TTriSource&, void*) {
  // The copy drops attributes, holes and hatch, so that BuildPolygon makes one face of it and does
  // not triangulate again.
  TEntRec t = triangle;
  SetNil(t.firstAtr);
  SetNil(t.lastAtr);
  SetNil(t.ply.firstHole);
  SetNil(t.ply.lastHole);
  t.hatched = 0;
  ExportEntity(t);
}

}  // namespace

// ---- Light and old-style polylines -------------------------------------------------------

void FillLwPolyline(TExportEntityRecord& r, const TEntRec& e, const TMat4* m) {
  // Fills r from the polyline, through the instance matrix if there is one. The vertex nodes hang
  // on the record until FreeRecordLists is called, so r must be handed out before that.
  const TPlacement pl = PlacementOf(m);
  TExportLwPolylineFields& f = r.u.lwpolyline;
  r.type = DXFW_LWPOLYLINE;
  f.closed = e.pln.pclos;
  r.thickness = ExportRun().facility ? 0 : Scaled(e.pln.hite - e.pln.base);
  int16_t widthType = 0;
  // Type 1 reads one width for the whole polyline, type 2 a start and an end width per vertex; 0
  // means neither.
  EntAtrInt(e, "VX_Widthtype", widthType);
  f.widthType = widthType;
  if (widthType == 1) EntAtrReal(e, "VX_Cwidth", f.width);
  TVec3 base{0, 0, e.pln.base};
  f.elevation = Scaled(pl.on ? Place(pl, base).z : e.pln.base);
  if (pl.on) SetExtrusion(r, pl.dir);
  bool bulges = false;
  TExportVertexNode* last = nullptr;  // packed nodes: linked through the members
  WalkVertices(e, [&](const TPolyvertRec& v, int n) {
    const TVec3 p = Place(pl, v.point);
    auto* node = new TExportVertexNode{Scaled(p.x), Scaled(p.y), Scaled(p.z), 0, 0, 0, nullptr};
    if (v.kind == 1) {
      node->bulge = v.bulge;
      if (v.bulge != 0) bulges = true;
    }
    if (widthType == 2) {
      char name[24];
      // The attribute is a point whose x is the start width and y the end width, numbered from 1
      // in walking order.
      std::snprintf(name, sizeof name, "VX_Vert_%d", n);
      TVec3 w{0, 0, 0};
      EntAtrPoint(e, name, w);
      node->startWidth = w.x;
      node->endWidth = w.y;
    }
    if (last) last->next = node;
    else f.vertices = node;
    last = node;
    ++f.count;
  });
  // Adding 10 tells of bulges without losing the width type: 0 becomes 10 and 2 becomes 12.
  if (bulges) f.widthType = int16_t(f.widthType + 10);
}

// Writes the holes of e one after another and overwrites r on the way, so the outline must have
// been handed out before the call.
void ExportInnerLoops(TExportEntityRecord& r, const TEntRec& e, const TMat4* m) {
  const TPlacement pl = PlacementOf(m);
  TPageFile* file = e.file ? e.file : CurDwgFile();
  TEntRec in;
  TLglAddr at = e.pln.firstHole;
  for (int guard = 0; !IsNil(at) && guard < 100000 && PlineGetFrom(in, at, file); ++guard) {
    // The link is taken at once, so the continue below still moves on to the next hole.
    at = in.next;
    in.pln.pclos = 1;
    std::memset(&r.u, 0, sizeof r.u);
    // Header, and in the old style elevation too, come from the outline e; only the vertices come
    // from the hole.
    FillHeader(r, e);
    if (ExportRun().version >= 14) {
      FillLwPolyline(r, in, m);
      // Has to follow FillLwPolyline, which sets closed from the hole's own flag.
      r.u.lwpolyline.closed = 3;  // closed, a hole of the outline before it
      HandRecord(r);
      FreeRecordLists(r);
      continue;
    }
    r.type = DXFW_POLYLINE;
    r.u.polyline.flags = 1;
    TVec3 base{0, 0, e.pln.base};
    r.u.polyline.elevation = Scaled(pl.on ? Place(pl, base).z : e.pln.base);
    if (pl.on) SetExtrusion(r, pl.dir);
    HandRecord(r);
    WalkVertices(in, [&](const TPolyvertRec& v, int) {
      std::memset(&r.u, 0, sizeof r.u);
      r.type = DXFW_VERTEX;
      SetScaled(r.u.vertex.point, Place(pl, v.point));
      r.u.vertex.bulge = v.kind == 1 ? v.bulge : 0;
      HandRecord(r);
    });
    std::memset(&r.u, 0, sizeof r.u);
    r.type = DXFW_SEQEND;
    HandRecord(r);
  }
}

// Writes the polygon's outline and then each hole as a light polyline of straight segments,
// handing the records out itself.
void ExportPolygonBoundary(const TEntRec& e) {
  TExportEntityRecord* r = NewRecord();
  auto loop = [&](const TVec3* pts, int n, int16_t closed) {
    // The previous loop's list has been freed, so the whole record is cleared before new nodes are
    // linked in.
    std::memset(r, 0, sizeof *r);
    FillHeader(*r, e);
    r->type = DXFW_LWPOLYLINE;
    TExportLwPolylineFields& f = r->u.lwpolyline;
    f.closed = closed;
    f.elevation = n > 0 ? Scaled(pts[0].z) : 0;
    TExportVertexNode* last = nullptr;
    for (int i = 0; i < n; ++i) {
      auto* node = new TExportVertexNode{Scaled(pts[i].x), Scaled(pts[i].y), Scaled(pts[i].z), 0, 0, 0, nullptr};
      if (last) last->next = node;
      else f.vertices = node;
      last = node;
      ++f.count;
    }
    HandRecord(*r);
    FreeRecordLists(*r);
  };
  loop(e.ply.poly, std::min<int>(e.ply.npnts, 36), 1 | 4);  // closed, boundary only
  TPageFile* file = e.file ? e.file : CurDwgFile();
  TEntRec hole;
  TLglAddr at = e.ply.firstHole;
  for (int guard = 0; !IsNil(at) && guard < 100000 && HoleGetFrom(hole, at, file); ++guard) {
    at = hole.next;
    loop(hole.ply.poly, std::min<int>(hole.ply.npnts, 36), 1 | 2 | 4);  // and a hole
  }
  FreeRecord(r);
}

// Returns a record the caller still has to hand out, or null when everything has gone out already.
// From version 14 on that is one light polyline; before, a header, the vertices and an end record.
TExportEntityRecord* BuildPolyline(TEntRec& e, TExportEntityRecord* r, const TMat4* m) {
  if (ExportRun().version >= 14) {
    FillLwPolyline(*r, e, m);
    if (IsNil(e.pln.firstHole)) return r;
    // The outline first, then its holes.
    HandRecord(*r);
    FreeRecordLists(*r);
    ExportInnerLoops(*r, e, m);
    return nullptr;
  }
  const TPlacement pl = PlacementOf(m);
  r->type = DXFW_POLYLINE;
  r->u.polyline.flags = e.pln.pclos ? 1 : 0;
  r->thickness = Scaled(e.pln.hite - e.pln.base);
  TVec3 base{0, 0, e.pln.base};
  r->u.polyline.elevation = Scaled(pl.on ? Place(pl, base).z : e.pln.base);
  if (pl.on) SetExtrusion(*r, pl.dir);
  HandRecord(*r);
  WalkVertices(e, [&](const TPolyvertRec& v, int) {
    std::memset(&r->u, 0, sizeof r->u);
    r->type = DXFW_VERTEX;
    const TVec3 p = Place(pl, v.point);
    SetScaled(r->u.vertex.point, p);
    r->u.vertex.bulge = v.kind == 1 ? v.bulge : 0;
    HandRecord(*r);
  });
  std::memset(&r->u, 0, sizeof r->u);
  r->type = DXFW_SEQEND;
  if (!IsNil(e.pln.firstHole)) {
    HandRecord(*r);
    ExportInnerLoops(*r, e, m);
    // The holes have overwritten the record and the end record is out, so it starts afresh here.
    std::memset(r, 0, sizeof *r);
    FillHeader(*r, e);
    if (!e.hatched) return nullptr;
  }
  if (e.hatched) {
    // Without holes the end record is still pending and must close the polyline before the hatch
    // lines start.
    if (r->type == DXFW_SEQEND) HandRecord(*r);
    TMat4 unit;
    MatrixUnit(unit);
    ExportHatchLines(e, m ? *m : unit);
    return nullptr;
  }
  return r;
}

// ---- Polygons and slabs ----------------------------------------------------------------------

TExportEntityRecord* BuildPolygon(TEntRec& e, TExportEntityRecord* r) {
  const TEntPolyPart& p = e.ply;
  const int n = p.npnts;
  const bool holes = !IsNil(p.firstHole);
  int16_t line = 0;
  // Four corners marked VX_LINE are a line with thickness. P1 to P2 is the line, P1 to P4 its
  // height.
  if (!holes && n == 4 && EntAtrInt(e, "VX_LINE", line) && line == 1) {
    const TVec3 &P1 = p.poly[0], &P2 = p.poly[1], &P3 = p.poly[2], &P4 = p.poly[3];
    // The corners must form an exact parallelogram; otherwise the polygon is treated like any
    // other.
    if (P4.z - P1.z == P3.z - P2.z && P3.x - P4.x == P2.x - P1.x && P3.y - P4.y == P2.y - P1.y) {
      // PointAlongLine supplies extrusion and thickness, then type and points are replaced, in
      // that order. With P1 (0,0,0), P2 (5,0,0) and P4 (0,0,3) the result is a line of length 5,
      // extruded along z by 3, before scaling.
      PointAlongLine(*r, P1, P4);
      r->type = DXFW_LINE;
      SetScaled(r->u.line.start, P1);
      SetScaled(r->u.line.end, P2);
      return r;
    }
  }
  if (n < 3) return nullptr;
  if (!holes && n <= 4) {
    r->type = DXFW_FACE;
    TExportFaceFields& f = r->u.face;
    // A triangle repeats its third corner as the fourth.
    for (int i = 0; i < 4; ++i) SetScaled(f.corner[i], p.poly[std::min(i, n - 1)]);
    int16_t bits = 0;
    for (int i = 0; i < n; ++i)
      if (p.isln[i] == 0) bits = int16_t(bits | (1 << i));
    if (n == 3) {
      bits = int16_t(bits & 7);
      // The third and fourth corners coincide, so the triangle's closing edge is the record's
      // fourth. Its flag is copied there: 4 becomes 12.
      if (bits & 4) bits = int16_t(bits | 8);
    }
    f.invisible = bits;
    return r;
  }
  // More corners or holes: triangles through the polygon kernel.
  TExportRun& run = ExportRun();
  // The triangles are exported from within the triangulation, so the polygon's layer is set in the
  // run for that time and the old state restored after it.
  const TLglAddr oldLayer = run.expLayer;
  const bool oldNil = run.expLayerNil;
  run.expLayer = e.layer;
  run.expLayerNil = false;
  TriangulateWithHoles(e, &TriangleOut, nullptr);
  run.expLayer = oldLayer;
  run.expLayerNil = oldNil;
  return nullptr;
}

// Never fills the record: the slab leaves as triangles or as single polygons through ExportEntity,
// and null tells the caller nothing is left to hand out.
TExportEntityRecord* BuildSlab(TEntRec& e, TExportEntityRecord*) {
  const TEntPolyPart& p = e.ply;
  const int n = p.npnts;
  if (n < 3) return nullptr;
  if (n > 4 || !IsNil(p.firstHole)) {
    TriangulateWithHoles(e, &TriangleOut, nullptr);
    return nullptr;
  }
  // thick is a position, not a vector: the place of the first corner on the far side. The
  // difference moves every corner there.
  const TVec3 d{p.thick.x - p.poly[0].x, p.thick.y - p.poly[0].y, p.thick.z - p.poly[0].z};
  auto face = [&](const TVec3* pts, int count, const uint8_t* vis) {
    TEntRec f = e;
    f.kind = VXEntPly;
    f.ply.npnts = int16_t(count);
    for (int i = 0; i < count; ++i) {
      f.ply.poly[i] = pts[i];
      f.ply.isln[i] = vis ? vis[i] : 1;
    }
    SetNil(f.ply.firstHole);
    SetNil(f.ply.lastHole);
    SetNil(f.firstAtr);
    SetNil(f.lastAtr);
    f.hatched = 0;
    ExportEntity(f);
  };
  TVec3 top[4];
  for (int i = 0; i < n; ++i) top[i] = TVec3{p.poly[i].x + d.x, p.poly[i].y + d.y, p.poly[i].z + d.z};
  face(p.poly, n, p.isln);
  face(top, n, p.isln);
  for (int i = 0; i < n; ++i) {
    // An invisible edge gets no side face. A slab with four visible edges gives six faces, one
    // with a hidden edge five.
    if (p.isln[i] == 0) continue;
    const int j = (i + 1) % n;
    // Along the near edge and back along the far one, so the four corners go round the side
    // without crossing.
    const TVec3 side[4] = {p.poly[i], p.poly[j], top[j], top[i]};
    face(side, 4, nullptr);
  }
  return nullptr;
}

// ---- Solid kinds -------------------------------------------------------------------------------

void ExportFaceKind(TEntRec& e) {
  TFaceWalk walk;
  walk.source = e;
  TFaceLists lists;
  // With run.elements set there are no lists, and FaceProc exports each face by itself.
  const bool mesh = !ExportRun().elements;
  if (mesh) {
    FaceListsOpen(lists);  // a failed open makes every add fail
    walk.lists = &lists;
  }
  TFaceWalk* outer = g_walk;
  // walk lives on the stack, so the previous pointer must be back before this function returns;
  // that also keeps a nested call from disturbing the outer walk.
  g_walk = &walk;
  TDrawOpts o;
  ExportDrawOpts(o);
  TMat4 unit;
  MatrixUnit(unit);
  EntExpandPolygons(o, e, unit, &FaceProc, 0);
  g_walk = outer;
  if (mesh) {
    // The mesh is written only after the whole expansion, when all vertices and faces are known,
    // and before the lists are closed.
    WriteMesh(e, lists);
    FaceListsClose(lists);
  }
  Str255 empty;
  ShowInfoText(empty);
}
