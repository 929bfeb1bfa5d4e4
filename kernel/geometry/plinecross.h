#pragma once
// Crossings of two closed polyline outlines (kind 25, straight and arc
// segments): tagging vertices, reversing a list, inserting the crossing
// points into both outlines and classifying each crossing.
//
// While a run goes on, a vertex's tag word marks it as a crossing point: 0
// none; a crossing inserted into both outlines gets the same number n >= 1
// in both lists. After classification on outline A +n means that A enters B
// there and -n that it leaves B; B's partner carries the opposite sign; a
// crossing where the outlines only touch is cleared on both sides. The
// tolerance t is sqrt(ViewScaleSquared()); "near" means both |dx| and |dy|
// below it.

#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/geometry/polyvert.h"

// The list's vertices, their tags set to 0; gives their number.
int PolyvertClearTags(TPageFile* file, const TLglAddr& first);
// The first vertex whose |tag| is |t|; false for t = 0 or no match.
bool PolyvertFindTag(TPolyvertRec& v, int16_t t, const TLglAddr& first, TPageFile* file);
// The vertex before the current one (the list's last before its first) and
// after it (the first after the last).
bool PolyvertGetPrevCyclic(TPolyvertRec& out, const TPolyvertRec& cur, const TLglAddr& last);
bool PolyvertGetNextCyclic(TPolyvertRec& out, const TPolyvertRec& cur, const TLglAddr& first);
// Reverses the list in place: a segment Vi -> Vi+1 with bulge b is then
// stored at Vi+1 with bulge -b; first and last are exchanged.
bool PolyvertReverse(TPageFile* file, TLglAddr& first, TLglAddr& last);

// The usable crossing points (0, 1 or 2) of the two vertices' segments.
int PolyvertSegCrossings(const TPolyvertRec& A, const TPolyvertRec& B, TVec3& P1, TVec3& P2);
// Swaps the points and their tags when P2 comes first along S..E.
void CrossingsOrder(const TVec3& S, TVec3& P1, TVec3& P2, const TVec3& E, int16_t& tag1, int16_t& tag2);
// Makes P a vertex after V with tag n (or tags V itself when P lies on it);
// V is read again. False when a vertex cannot be stored.
bool PolyvertInsertCrossing(const TVec3& P, int16_t n, TPolyvertRec& V, TLglAddr& last, TLglAddr& first);
// The crossings of two segments inserted into both lists with common tags.
bool PolyvertTagCrossings(TPolyvertRec& A, TLglAddr& aFirst, TLglAddr& aLast, int16_t& counter,
                          TLglAddr& bFirst, TLglAddr& bLast, TPolyvertRec& B);
// Clears the tags, inserts every crossing of the two outlines into both and
// writes both records back: 0 when the crossings do not converge (the tag
// counter reached na x nb + 1), else the last insertion's result.
int16_t PlineTagCrossings(TEntRec& A, TEntRec& B);

// The travel direction of V's segment at P.
void PolyvertTangentAt(const TVec3& P, const TPolyvertRec& V, TVec3& out);
float TangentCross(const TVec3& P, const TPolyvertRec& V, const TPolyvertRec& W);
// 1 A enters B, -1 A leaves B, 0 the outlines only touch (both counter-clockwise).
int16_t CrossingClassify(const TPolyvertRec& aBefore, const TPolyvertRec& aAt, const TPolyvertRec& bBefore,
                         const TPolyvertRec& bAt);
// Signs or clears the tags of every tagged pair.
void PlineClassifyCrossings(TEntRec& A, TEntRec& B);
// Reverses the outline when its area without inner polylines is negative.
bool PlineMakeCCW(TEntRec& pl);
// The middle of the segment (z 0).
void PolyvertMidPoint(const TPolyvertRec& v, TVec3& out);
// For outlines that do not cross: relation 1 when A lies within B, 2 when
// B lies within A; else 0 and false.
bool PlineContainment(const TEntRec& A, const TEntRec& B, int16_t& relation);
