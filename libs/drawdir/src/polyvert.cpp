// Polyline vertices: one chunk each (the format core's vertex codec), their
// chains, node lists in memory, and bulge arcs.
#include <cmath>
#include <cstring>

#include "libs/drawdir/src/records.h"
#include "libs/vxformat/entity.h"
#include "libs/vxformat/vertex.h"

namespace drawdir {
namespace {

// Writes the vertex to the chunk at v.own, which the caller must have set. link and nextPoint are
// not handed to the codec, so changes to them do not reach the file this way.
bool WriteVertex(const VXPolyvertRec& v, int32_t file) {
  TVertexData d{};
  d.next = v.next;
  d.prev = v.prev;
  d.kind = int16_t(v.kind);
  d.tag = v.last;  // the last flag as the record holds it; readers do not use it
  d.bulge = v.bulge;
  d.point = v.point;
  TChunk c;
  VertexPack(d, c);
  return VXBlockWrite(v.own, &c, kChunkSize, file) == kChunkSize;
}

bool HasVertexList(const VXEntRec& e) {
  return e.kind == VXEntPln ? !IsNilExact(e.pln.firstVert)
         : e.kind == VXEntRev ? !IsNilExact(e.rev.firstVert)
                              : false;
}

}  // namespace
}  // namespace drawdir

using namespace drawdir;

extern "C" {

// The clearing must come first, as it would wipe out the nil addresses set after it.
void VXPolyvertInit(VXPolyvertRec* v) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);
  SetNil(v->own);
  SetNil(v->link);
  SetNil(v->next);
  SetNil(v->prev);
}

// Returns 0 without an error for a nil address, and with error 38 or 12 for an address outside the
// file or a failed read. v is filled only after the read has succeeded.
int32_t VXPolyvertGet(VXPolyvertRec* v, TLglAddr at, int32_t file) {
  if (!v || IsNilExact(at)) return 0;
  TChunk c;
  if (!ChunkAddrValid(at, file)) {
    Fatal(38, "polyvert_get_v", file);
    return 0;
  }
  if (VXBlockRead(at, &c, kChunkSize, file) != kChunkSize) {
    Fatal(12, "polyvert_get_v", file);
    return 0;
  }
  TVertexData d;
  VertexUnpack(c, d);
  v->own = at;
  v->link = ChunkLink(c);
  v->next = d.next;
  v->prev = d.prev;
  v->kind = d.kind;
  v->bulge = d.bulge;
  v->point = d.point;
  // The following point is not known from one chunk; VXGetPolyvertList works it out while it walks
  // the chain.
  v->nextPoint = TVec3{0, 0, 0};
  // Derived from the next link, not from the stored flag, so it agrees with the chain.
  v->last = IsNilExact(d.next) ? 1 : 0;
  return 1;
}

// Appends v behind *last and moves the caller's ends; an empty chain is recognised by a nil *last.
// Only the vertex chunks are written here, so the caller must store the changed ends in the owning
// entity, as VXAddPolyvertList does.
VXBool VXPolyvertAdd(VXPolyvertRec* v, TLglAddr* first, TLglAddr* last, int32_t file) {
  if (!v || !first || !last) return 0;
  SetNil(v->next);
  v->prev = *last;
  v->last = 1;
  if (IsNilExact(*last)) {
    TLglAddr a = VXFindUnused(file);
    if (IsNilExact(a)) return 0;
    v->own = a;
    if (!WriteVertex(*v, file)) {
      VXDisposeEntry(a, file);
      return 0;
    }
    *first = *last = a;
    return 1;
  }
  VXPolyvertRec old;
  // The old last vertex is read before a chunk is taken, so a bad chain end fails with nothing to
  // give back.
  if (!VXPolyvertGet(&old, *last, file)) return 0;
  TLglAddr a = VXFindUnused(file);
  if (IsNilExact(a)) return 0;
  old.next = a;
  old.last = 0;
  TChunk c;
  // The old last vertex keeps its stored words; only its next changes.
  if (VXBlockRead(old.own, &c, kChunkSize, file) != kChunkSize) {
    VXDisposeEntry(a, file);
    return 0;
  }
  // Word 1 of a vertex chunk holds its next address.
  ChunkPutAddr(c, 1, a);
  v->own = a;
  // The new vertex is written before the old one points to it. If this write fails, the stored
  // chain still ends at the old last vertex and the new chunk can be given back.
  if (!WriteVertex(*v, file)) {
    VXDisposeEntry(a, file);
    return 0;
  }
  if (VXBlockWrite(old.own, &c, kChunkSize, file) != kChunkSize) {
    VXDisposeEntry(a, file);
    return 0;
  }
  *last = a;
  return 1;
}

// Changes a vertex's data in place. The links and last flag in v are replaced by the stored ones,
// so a caller with outdated links cannot break the chain.
VXBool VXPolyvertUpdate(VXPolyvertRec* v, int32_t file) {
  if (!v) return 0;
  VXPolyvertRec stored;
  if (!VXPolyvertGet(&stored, v->own, file)) return 0;
  v->next = stored.next;
  v->prev = stored.prev;
  v->last = stored.last;
  return WriteVertex(*v, file) ? 1 : 0;
}

void VXFreePolyvertList(VXPolyvertNode** head) {
  if (!head) return;
  VXPolyvertNode* n = *head;
  while (n) {
    // The successor must be fetched before the node is freed.
    VXPolyvertNode* next = n->next;
    VXFree(n);
    n = next;
  }
  *head = nullptr;
}

// Builds the list in memory and returns its length. A looping chain or lack of memory frees the
// partial list and gives 0, whereas a vertex that cannot be read ends the list there and keeps the
// nodes before it. The caller frees the result with VXFreePolyvertList.
int32_t VXGetPolyvertList(VXPolyvertNode** head, VXEntRec ent, int32_t file) {
  if (!head) return 0;
  *head = nullptr;
  if (!HasVertexList(ent)) return 0;
  // The two kinds mark a closed figure differently: a polyline by a nonzero pclos, the other by
  // typ 2.
  bool closed = ent.kind == VXEntPln ? ent.pln.pclos != 0 : ent.rev.typ == 2;
  TLglAddr at = ent.kind == VXEntPln ? ent.pln.firstVert : ent.rev.firstVert;
  VXPolyvertNode* first = nullptr;
  VXPolyvertNode* prev = nullptr;
  int32_t count = 0;
  Walk walk(file, "VXGetPolyvertList");
  while (!IsNilExact(at)) {
    VXPolyvertRec v;
    if (!walk.Step()) {  // a chain that loops: no list
      VXFreePolyvertList(&first);
      return 0;
    }
    if (!VXPolyvertGet(&v, at, file)) break;
    auto* n = static_cast<VXPolyvertNode*>(VXAlloc(sizeof(VXPolyvertNode)));
    if (!n) {
      Fatal(29, "VXGetPolyvertList", file);
      VXFreePolyvertList(&first);
      return 0;
    }
    n->next = nullptr;
    n->prev = prev;
    n->kind = v.kind;
    n->point = v.point;
    n->bulge = v.bulge;
    n->last = v.last;
    // Without a successor a node's next point is its own point; the last
    // node of a closed figure points back to the first.
    n->nextPoint = closed && first ? first->point : v.point;
    // The default next point of the previous node is replaced once its successor is known. For a
    // closed figure A, B, C, A ends up with B, B with C, and C keeps A.
    if (prev) {
      prev->next = n;
      prev->nextPoint = v.point;
    } else {
      first = n;
    }
    prev = n;
    ++count;
    at = v.next;
  }
  *head = first;
  return count;
}

int32_t VXAddPolyvertList(VXPolyvertNode* list, VXEntRec* ent, int32_t file) {
  if (!ent || (ent->kind != VXEntPln && ent->kind != VXEntRev)) return 0;
  // These are references into the entity, so each VXPolyvertAdd moves the entity's own chain ends.
  // An entity that already has vertices is extended behind its last one.
  TLglAddr& first = ent->kind == VXEntPln ? ent->pln.firstVert : ent->rev.firstVert;
  TLglAddr& last = ent->kind == VXEntPln ? ent->pln.lastVert : ent->rev.lastVert;
  int32_t count = 0;
  for (VXPolyvertNode* n = list; n; n = n->next) {
    VXPolyvertRec v;
    VXPolyvertInit(&v);
    v.kind = n->kind;
    v.point = n->point;
    v.bulge = n->bulge;
    v.nextPoint = n->nextPoint;
    v.last = n->last;
    if (!VXPolyvertAdd(&v, &first, &last, file)) {
      Fatal(13, "VXAddPolyvertList", file);
      break;
    }
    ++count;
  }
  // What was written stays reachable from the entity.
  VXEntUpdate(ent, file);
  return count;
}

// A bulge is the tangent of a quarter of the arc's included angle, positive for counterclockwise.
// The arc lies in a plane of constant z, taken from the first point.
void VXBulgeToArc(float x1, float y1, float z1, float x2, float y2, float z2, float bulge,
                  TVec3* centre, float* bang, float* eang, float* radius, VXBool* ccw) {
  (void)z2;
  float dx = x2 - x1, dy = y2 - y1;
  TVec3 c;
  float r, a1, a2;
  // Handled apart because k below divides by the bulge.
  if (bulge == 0.0f) {
    // A straight segment: its midpoint, no radius, both angles along it.
    c = TVec3{x1 + dx * 0.5f, y1 + dy * 0.5f, z1};
    r = 0.0f;
    a1 = a2 = std::atan2(dy, dx);
    VXFixAngs(&a1, &a2);
  } else {
    // k is the signed distance from the chord's midpoint to the centre, in chord lengths. For
    // (0,0) to (2,0) with bulge 0.5, k is 0.375, the radius 2 * 0.625 = 1.25 and the centre (1,
    // 0.75). A negative bulge puts the centre on the other side.
    float k = (1.0f - bulge * bulge) / (4.0f * bulge);
    r = std::sqrt(dx * dx + dy * dy) * std::sqrt(k * k + 0.25f);
    c = TVec3{x1 + dx * 0.5f - dy * k, y1 + dy * 0.5f + dx * k, z1};
    // The angles follow the order of the points, also for a clockwise arc; ccw tells the
    // direction.
    a1 = std::atan2(y1 - c.y, x1 - c.x);
    a2 = std::atan2(y2 - c.y, x2 - c.x);
    VXFixAngs(&a1, &a2);
  }
  if (centre) *centre = c;
  if (bang) *bang = a1;
  if (eang) *eang = a2;
  if (radius) *radius = r;
  if (ccw) *ccw = bulge > 0.0f ? 1 : 0;
}

void VXArcToBulge(float cx, float cy, float cz, float bang, float eang, float radius, VXBool ccw,
                  TVec3* start, TVec3* end, float* bulge) {
  VXFixAngs(&bang, &eang);
  // A quarter of the sweep, whose tangent is the bulge: from 0 to pi it is pi/4, giving 1.
  float q = (eang - bang) * 0.25f;
  float b = std::sin(q) / std::cos(q);
  TVec3 c{cx, cy, cz};
  if (start) *start = VXPolar(c, bang, radius);
  if (end) *end = VXPolar(c, eang, radius);
  if (ccw) {
    b = std::fabs(b);
  } else {
    // Clockwise, the arc covers the rest of the circle, whose quarter angle is pi/2 - q with the
    // tangent 1/b. From 0 to pi/2, b is about 0.414 and the result about -2.414. The limit avoids
    // dividing by a vanishing b.
    if (std::fabs(b) > 1.1754944e-38f) b = 1.0f / b;
    b = -std::fabs(b);
  }
  if (bulge) *bulge = b;
}

}  // extern "C"
