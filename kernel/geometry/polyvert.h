#pragma once
// Polyline vertex lists and bulge arcs.
//
// A polyline's outline is a doubly linked list of vertex records in the
// drawing file, one chunk each (layout: libs/vxformat/vertex.h). Each vertex
// starts the segment that runs to the next vertex; the last vertex's segment
// runs back to the first and counts only where the owner is closed. A
// segment is straight (kind 0) or a circular arc (kind 1) given by its
// bulge = tan(sweep / 4), positive counter-clockwise; a bulge of 1 is a half
// circle. An arc vertex whose bulge is 0 has no arc: every routine here
// treats it as straight.
//
// The owner keeps the list's first and last addresses and hands them to the
// list operations, which update them in place. Store operations set the
// kernel state's DbTraceCode first (71 link after, 72 allocate, 73 read,
// 74 read the next point, 79 read the first point for the last vertex,
// 75 write, 76 unlink from the predecessor, 77 unlink from the successor);
// database errors are reported with ReportDbError (sites 55, 56, 57).

#include <cstdint>

#include "kernel/database/pagestore.h"
#include "kernel/database/records.h"
#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/vec3.h"

struct TPolyvertRec {
  TPageFile* file;   // the open drawing file holding the vertex
  TLglAddr own;      // the vertex's chunk
  TLglAddr next;     // nil for the last
  TLglAddr prev;     // nil for the first
  int16_t kind;      // 0 straight, 1 arc; other kinds are skipped by the measures
  TVec3 point;
  float bulge;
  TVec3 nextPoint;   // end of the segment, filled on every read, never stored
  uint8_t last;      // next is nil (filled on read)
  int16_t tag;       // free word stored with the vertex
};

constexpr int16_t kVertStraight = 0;
constexpr int16_t kVertArc = 1;

// The segment is a true arc: kind 1 with a bulge other than 0.
inline bool PolyvertIsArc(const TPolyvertRec& v) { return v.kind == kVertArc && v.bulge != 0.0f; }

// ---- Lists ----------------------------------------------------------------------------
void PolyvertInit(TPolyvertRec& v);
bool PolyvertAddTo(TPolyvertRec& v, TLglAddr& first, TLglAddr& last, TPageFile* file);
bool PolyvertAdd(TPolyvertRec& v, TLglAddr& first, TLglAddr& last);
// Inserts v behind the vertex at `after` (current drawing). When that vertex
// cannot be read (site 55) the new chunk is freed again and the result is
// false: nothing is linked and v.own stays nil.
bool PolyvertInsertAfter(TPolyvertRec& v, const TLglAddr& after, TLglAddr& first, TLglAddr& last);
bool PolyvertGetFrom(TPolyvertRec& v, const TLglAddr& addr, const TLglAddr& first, TPageFile* file);
bool PolyvertGet(TPolyvertRec& v, const TLglAddr& addr, const TLglAddr& first);
bool PolyvertGetChecked(TPolyvertRec& v, const TLglAddr& addr, const TLglAddr& first);
bool PolyvertUpdate(const TPolyvertRec& v);
bool PolyvertDelete(TPolyvertRec& v, TLglAddr& first, TLglAddr& last);
void PolyvertDeleteAll(TPageFile* file, TLglAddr& first, TLglAddr& last);
bool PolyvertCopyList(const TLglAddr& srcFirst, const TLglAddr& srcLast, TLglAddr& dstFirst,
                      TLglAddr& dstLast, TPageFile* srcFile, TPageFile* dstFile);
int PolyvertCount(const TLglAddr& first);
int PolyvertCountIn(TPageFile* file, const TLglAddr& first);

// ---- Geometry --------------------------------------------------------------------------
// The arc of the segment P -> N with the bulge: angleP in [0, 2 pi), angleN
// in (angleP, angleP + 2 pi], so angleN - angleP is the counter-clockwise
// sweep from P to N; ccw = bulge > 0. A bulge of 0 has no arc: false, with
// the centre at the midpoint, radius 0 and both angles the direction P -> N.
bool BulgeToArc(const TVec3& P, const TVec3& N, float bulge, TVec3& centre, float& radius,
                float& angleP, float& angleN, bool& ccw);
// The end points and bulge of an arc from angle0 to angle1 (equal angles: a
// full circle); ccw false runs clockwise from angle0 to angle1.
void ArcToBulge(const TVec3& centre, float radius, float angle0, float angle1, bool ccw, TVec3& P,
                TVec3& N, float& bulge);
// The segment as a line (kind 1) or arc (kind 4) record; other kinds leave ent.
void PolyvertToEnt(const TPolyvertRec& v, TEntRec& ent);
// A line, 3D line, arc or point record as a vertex (links, file, tag kept).
void EntToPolyvert(const TEntRec& ent, TPolyvertRec& v, bool ccw);
// An arc vertex from P1 to P2 about the centre, on the side of `side`.
void PolyvertArcBySide(const TVec3& centre, const TVec3& side, const TVec3& P1, const TVec3& P2,
                       float radius, TPolyvertRec& v);

// ---- Distances (squared, plan) ------------------------------------------------------
float PolyvertDistance(const TPolyvertRec& v, const TVec3& Q);
// 2^31 when no segment counts; the closing segment counts only when closed.
float PolyvertListDistance(TPageFile* file, const TLglAddr& first, const TVec3& Q, uint8_t closed);
// The polyline's nearest segment (1-based index); false for other kinds.
bool PlineNearestSegment(const TEntRec& ent, const TVec3& Q, TPolyvertRec& vOut, int& indexOut,
                         float& distOut);
