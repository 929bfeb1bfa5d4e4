// Hole, polyline and vertex-list built-ins: the dependent records that some
// entities own (holes of polygons and slabs, inner polylines of polyline
// entities, the vertex lists of outlines), their conversion to and from line
// and arc entities and the measures of vertex lists. Holes and inner
// polylines travel in entity variables, vertices in vertex variables
// (images.h); a vertex list is given by the variables holding its first
// and last vertex address.
#include <iterator>

#include "kernel/database/drawing.h"
#include "kernel/database/dberror.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/machine.h"

namespace {

constexpr int16_t kErrNoVertexStorage = 1613;
constexpr int16_t kDbErrHoleRead = 63;
constexpr int16_t kDbErrNoPredecessor = 55;

struct EntVar {
  int32_t at;
  TEntRec e{};
  explicit EntVar(int32_t address) : at(address) { VmPeekEnt(at, e); }
  void Put() const { VmPokeEnt(at, e); }
};
struct VertVar {
  int32_t at;
  TPolyvertRec v{};
  explicit VertVar(int32_t address) : at(address) { VmPeekVertex(at, v); }
  void Put() const { VmPokeVertex(at, v); }
};
// A variable holding a drawing address.
struct AddrVar {
  int32_t at;
  TLglAddr a;
  explicit AddrVar(int32_t address) : at(address), a(VmPeekLgl(address)) {}
  void Put() const { VmPokeLgl(at, a); }
};

// A list end that names no record of the drawing is taken as an empty list.
TLglAddr ListEnd(const TLglAddr& a) { return VmAddrInDrawing(a) ? a : kNilAddr; }

// ---- Holes -------------------------------------------------------------------------------

// A96: parent: var entity, hole: var entity
void VmHoleInit(int16_t&) {
  const int32_t holeAt = VmPopLong();
  EntVar parent(VmPopLong());
  TEntRec hole{};
  HoleInit(parent.e, hole);
  VmPokeEnt(holeAt, hole);
}

// A97: parent: var entity, hole: var entity -> bool
void VmHoleAdd(int16_t&) {
  EntVar hole(VmPopLong());
  EntVar parent(VmPopLong());
  const bool ok = VmAddrInDrawing(parent.e.own) && HoleAddTo(parent.e, hole.e);
  parent.Put();
  hole.Put();
  VmPushBool(ok);
}

// A98: hole: var entity
void VmHolePut(int16_t&) {
  EntVar hole(VmPopLong());
  if (VmAddrInDrawing(hole.e.own)) HolePut(hole.e);
}

// A99: hole: var entity, a: address -> bool
void VmHoleGet(int16_t&) {
  const TLglAddr a = VmPopLgl();
  EntVar hole(VmPopLong());
  const bool ok = VmAddrInDrawing(a) && HoleGetFrom(hole.e, a, CurDwgFile());
  if (ok) hole.Put();
  VmPushBool(ok);
}

// A101: hole: var entity, a: address (database error 63 when it cannot be read)
void VmHoleGetChecked(int16_t&) {
  const TLglAddr a = VmPopLgl();
  EntVar hole(VmPopLong());
  if (!VmAddrInDrawing(a) || !HoleGetFrom(hole.e, a, CurDwgFile())) ReportDbError(kDbErrHoleRead);
  hole.Put();
}

// A100: parent: var entity, hole: var entity
void VmHoleDelete(int16_t&) {
  EntVar hole(VmPopLong());
  EntVar parent(VmPopLong());
  if (VmAddrInDrawing(parent.e.own) && VmAddrInDrawing(hole.e.own)) HoleDelete(parent.e, hole.e);
  parent.Put();
  hole.Put();
}

// A102: parent: var entity
void VmHoleDeleteAll(int16_t&) {
  EntVar parent(VmPopLong());
  if (VmAddrInDrawing(parent.e.own)) HoleDeleteAll(parent.e);
  parent.Put();
}

// ---- Inner polylines ------------------------------------------------------------------------

// B180: parent: var entity, pl: var entity
void VmPlineInit(int16_t&) {
  EntVar pl(VmPopLong());
  EntVar parent(VmPopLong());
  PlineInitFrom(parent.e, pl.e);
  parent.Put();
  pl.Put();
}

// B182: parent: var entity, pl: var entity -> bool
void VmPlineAdd(int16_t&) {
  EntVar pl(VmPopLong());
  EntVar parent(VmPopLong());
  const bool ok = VmAddrInDrawing(parent.e.own) && PlineAddTo(parent.e, pl.e);
  if (ok) {
    parent.Put();
    pl.Put();
  }
  VmPushBool(ok);
}

// B181: pl: var entity, a: address -> bool
void VmPlineGet(int16_t&) {
  const TLglAddr a = VmPopLgl();
  EntVar pl(VmPopLong());
  const bool ok = VmAddrInDrawing(a) && PlineGetFrom(pl.e, a, CurDwgFile());
  if (ok) pl.Put();
  VmPushBool(ok);
}

// B184: pl: var entity
void VmPlinePut(int16_t&) {
  EntVar pl(VmPopLong());
  if (VmAddrInDrawing(pl.e.own)) PlinePut(pl.e);
  pl.Put();
}

// B183: parent: var entity, pl: var entity
void VmPlineDelete(int16_t&) {
  EntVar pl(VmPopLong());
  EntVar parent(VmPopLong());
  if (VmAddrInDrawing(parent.e.own) && VmAddrInDrawing(pl.e.own)) PlineDelete(parent.e, pl.e);
  parent.Put();
  pl.Put();
}

// ---- Vertices ------------------------------------------------------------------------------

// A199: v: var vertex
void VmVertInit(int16_t&) {
  const int32_t at = VmPopLong();
  TPolyvertRec v{};
  PolyvertInit(v);
  VmPokeVertex(at, v);
}

// A200: v: var vertex, first: var address, last: var address
void VmVertAdd(int16_t&) {
  AddrVar last(VmPopLong());
  AddrVar first(VmPopLong());
  VertVar v(VmPopLong());
  first.a = ListEnd(first.a);
  last.a = ListEnd(last.a);
  if (!PolyvertAdd(v.v, first.a, last.a)) VmRunError(kErrNoVertexStorage);
  v.Put();
  first.Put();
  last.Put();
}

// A213: v: var vertex, after: address, first: var address, last: var address
void VmVertInsertAfter(int16_t&) {
  AddrVar last(VmPopLong());
  AddrVar first(VmPopLong());
  const TLglAddr after = VmPopLgl();
  VertVar v(VmPopLong());
  first.a = ListEnd(first.a);
  last.a = ListEnd(last.a);
  if (!VmAddrInDrawing(after)) {
    ReportDbError(kDbErrNoPredecessor);
  } else if (!PolyvertInsertAfter(v.v, after, first.a, last.a)) {
    // A predecessor that cannot be read the list reports itself; with one
    // that can, the vertex found no storage.
    TPolyvertRec pred{};
    if (PolyvertGet(pred, after, first.a)) VmRunError(kErrNoVertexStorage);
  }
  v.Put();
  first.Put();
  last.Put();
}

// A201: v: var vertex, a: address, first: address, spare: address -> bool
void VmVertGet(int16_t&) {
  (void)VmPopLong();
  const TLglAddr first = VmPopLgl();
  const TLglAddr a = VmPopLgl();
  VertVar v(VmPopLong());
  const bool ok = VmAddrInDrawing(a) && PolyvertGet(v.v, a, ListEnd(first));
  v.Put();
  VmPushBool(ok);
}

// A203: v: var vertex
void VmVertUpdate(int16_t&) {
  VertVar v(VmPopLong());
  if (VmAddrInDrawing(v.v.own)) PolyvertUpdate(v.v);
}

// A202: v: var vertex, first: var address, last: var address
void VmVertDelete(int16_t&) {
  AddrVar last(VmPopLong());
  AddrVar first(VmPopLong());
  VertVar v(VmPopLong());
  if (VmAddrInDrawing(v.v.own)) PolyvertDelete(v.v, first.a, last.a);
  v.Put();
  first.Put();
  last.Put();
}

// A204: srcFirst, srcLast, dstFirst, dstLast: var address
void VmVertCopyList(int16_t&) {
  AddrVar dstLast(VmPopLong());
  AddrVar dstFirst(VmPopLong());
  AddrVar srcLast(VmPopLong());
  AddrVar srcFirst(VmPopLong());
  dstFirst.a = ListEnd(dstFirst.a);
  dstLast.a = ListEnd(dstLast.a);
  TPageFile* f = CurDwgFile();
  if (!PolyvertCopyList(ListEnd(srcFirst.a), ListEnd(srcLast.a), dstFirst.a, dstLast.a, f, f))
    VmRunError(kErrNoVertexStorage);
  srcFirst.Put();
  srcLast.Put();
  dstFirst.Put();
  dstLast.Put();
}

// A205: first: address -> int
void VmVertCount(int16_t&) { VmPushInt(int16_t(PolyvertCount(ListEnd(VmPopLgl())))); }

// A208: v: var vertex, e: var entity
void VmVertToEnt(int16_t&) {
  EntVar e(VmPopLong());
  VertVar v(VmPopLong());
  PolyvertToEnt(v.v, e.e);
  e.Put();
}

// A209: e: var entity, v: var vertex, ccw: bool
void VmEntToVert(int16_t&) {
  const bool ccw = VmPopBool();
  VertVar v(VmPopLong());
  EntVar e(VmPopLong());
  EntToPolyvert(e.e, v.v, ccw);
  v.Put();
}

// A214: v: var vertex, p: var point -> real
void VmVertDistance(int16_t&) {
  const TVec3 p = VmPeekPoint(VmPopLong());
  VertVar v(VmPopLong());
  VmPushReal(PolyvertDistance(v.v, p));
}

// The last vertex of a list (the measures want both ends).
TLglAddr LastOf(const TLglAddr& first) {
  TLglAddr last = kNilAddr;
  TPolyvertRec v{};
  TLglAddr a = first;
  for (int guard = 0; guard < 100000 && VmAddrInDrawing(a) && PolyvertGet(v, a, first); ++guard) {
    last = a;
    a = v.next;
  }
  return last;
}

// A225: first: address, spare: address -> real
void VmVertArea(int16_t&) {
  (void)VmPopLong();
  const TLglAddr first = ListEnd(VmPopLgl());
  float area = 0;
  if (!IsNil(first)) PolyvertArea(first, LastOf(first), area);
  VmPushReal(area);
}

// A226: first: address, spare: address -> real
void VmVertLength(int16_t&) {
  (void)VmPopLong();
  const TLglAddr first = ListEnd(VmPopLgl());
  float length = 0;
  if (!IsNil(first)) PolyvertLength(first, LastOf(first), length);
  VmPushReal(length);
}

// A227: first, spare: address, area: var real, moments: var point,
// centroid: var point, start: bool, add: bool
void VmVertCentroid(int16_t&) {
  const bool add = VmPopBool();
  const bool start = VmPopBool();
  const int32_t centroidAt = VmPopLong();
  const int32_t momentsAt = VmPopLong();
  const int32_t areaAt = VmPopLong();
  (void)VmPopLong();
  const TLglAddr first = ListEnd(VmPopLgl());
  float area = VmPeekReal(areaAt);
  TVec3 moments = VmPeekPoint(momentsAt);
  TVec3 centroid{0, 0, 0};
  if (!IsNil(first)) {
    PolyvertCentroid(first, LastOf(first), area, add, start, centroid, moments);
  } else if (start) {
    area = 0;
    moments = TVec3{0, 0, 0};
  }
  if (area != 0.0f) centroid = TVec3{moments.x / area, moments.y / area, 0};
  else centroid = TVec3{0, 0, 0};
  VmPokeReal(areaAt, area);
  VmPokePoint(momentsAt, moments);
  VmPokePoint(centroidAt, centroid);
}

// A206: p1, p2: var point, b: real, centre: var point, radius, start, end: var real, ccw: var bool
void VmBulgeToArc(int16_t&) {
  const int32_t ccwAt = VmPopLong();
  const int32_t endAt = VmPopLong();
  const int32_t startAt = VmPopLong();
  const int32_t radiusAt = VmPopLong();
  const int32_t centreAt = VmPopLong();
  const float b = VmPopReal();
  const TVec3 p2 = VmPeekPoint(VmPopLong());
  const TVec3 p1 = VmPeekPoint(VmPopLong());
  TVec3 centre;
  float radius = 0, a0 = 0, a1 = 0;
  bool ccw = false;
  BulgeToArc(p1, p2, b, centre, radius, a0, a1, ccw);
  VmPokePoint(centreAt, centre);
  VmPokeReal(radiusAt, radius);
  VmPokeReal(startAt, a0);
  VmPokeReal(endAt, a1);
  VmPokeByte(ccwAt, ccw ? 1 : 0);
}

// A207: centre: var point, radius, start, end: real, ccw: bool, p1, p2: var point, b: var real
void VmArcToBulge(int16_t&) {
  const int32_t bAt = VmPopLong();
  const int32_t p2At = VmPopLong();
  const int32_t p1At = VmPopLong();
  const bool ccw = VmPopBool();
  const float end = VmPopReal(), start = VmPopReal(), radius = VmPopReal();
  const TVec3 centre = VmPeekPoint(VmPopLong());
  TVec3 p1, p2;
  float b = 0;
  ArcToBulge(centre, radius, start, end, ccw, p1, p2, b);
  VmPokePoint(p1At, p1);
  VmPokePoint(p2At, p2);
  VmPokeReal(bAt, b);
}

const TVmBuiltin kVertexBuiltins[] = {
    {VmTable::A, 96, VmHoleInit, "VmHoleInit"},
    {VmTable::A, 97, VmHoleAdd, "VmHoleAdd"},
    {VmTable::A, 98, VmHolePut, "VmHolePut"},
    {VmTable::A, 99, VmHoleGet, "VmHoleGet"},
    {VmTable::A, 101, VmHoleGetChecked, "VmHoleGetChecked"},
    {VmTable::A, 100, VmHoleDelete, "VmHoleDelete"},
    {VmTable::A, 102, VmHoleDeleteAll, "VmHoleDeleteAll"},
    {VmTable::B, 180, VmPlineInit, "VmPlineInit"},
    {VmTable::B, 182, VmPlineAdd, "VmPlineAdd"},
    {VmTable::B, 181, VmPlineGet, "VmPlineGet"},
    {VmTable::B, 184, VmPlinePut, "VmPlinePut"},
    {VmTable::B, 183, VmPlineDelete, "VmPlineDelete"},
    {VmTable::A, 199, VmVertInit, "VmVertInit"},
    {VmTable::A, 200, VmVertAdd, "VmVertAdd"},
    {VmTable::A, 213, VmVertInsertAfter, "VmVertInsertAfter"},
    {VmTable::A, 201, VmVertGet, "VmVertGet"},
    {VmTable::A, 203, VmVertUpdate, "VmVertUpdate"},
    {VmTable::A, 202, VmVertDelete, "VmVertDelete"},
    {VmTable::A, 204, VmVertCopyList, "VmVertCopyList"},
    {VmTable::A, 205, VmVertCount, "VmVertCount"},
    {VmTable::A, 208, VmVertToEnt, "VmVertToEnt"},
    {VmTable::A, 209, VmEntToVert, "VmEntToVert"},
    {VmTable::A, 214, VmVertDistance, "VmVertDistance"},
    {VmTable::A, 225, VmVertArea, "VmVertArea"},
    {VmTable::A, 226, VmVertLength, "VmVertLength"},
    {VmTable::A, 227, VmVertCentroid, "VmVertCentroid"},
    {VmTable::A, 206, VmBulgeToArc, "VmBulgeToArc"},
    {VmTable::A, 207, VmArcToBulge, "VmArcToBulge"},
};

}  // namespace

void VmRegisterVertexBuiltins() { VmRegisterBuiltins(kVertexBuiltins, int(std::size(kVertexBuiltins))); }
