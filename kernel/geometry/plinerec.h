#pragma once
// Inner polylines and holes: the sub-records that hang off a polyline
// (kind 25: inner polylines, themselves kind-25 records with vertex and
// attribute lists) and off a polygon or slab (kinds 14, 23: holes, kind-28
// records with the polygon's point layout). They live outside the layer's
// entity chain, in the entity chunk layout of the format codecs: a polyline
// record takes 3 chunks, a hole 3 + (npnts + 1) div 2.
//
// The parent is read and written by the entity access layer; operations
// here change its list heads in memory, except PlineAddTo and HoleAddTo,
// which write it back with EntUpdate. Trace codes: 732 linking at a list's
// end, 733 allocating, 734 resizing before a write, 735 writing, 736
// reading, 737 unlinking from the predecessor, 738 from the successor, 739
// deleting a whole list. Database error sites: 72 / 62 (the old last record
// of a list cannot be read), 73 / 63 (checked reads).

#include <cstdint>

#include "kernel/database/records.h"

// ---- Inner polylines ------------------------------------------------------------------
void PlineInitFrom(const TEntRec& parent, TEntRec& pl);
bool PlineAddTo(TEntRec& parent, TEntRec& pl);
bool PlineAddToList(TEntRec& pl, TLglAddr& first, TLglAddr& last, TPageFile* file);
// Writes the record (layer set nil first); a chain that cannot be resized
// is reported with ReportAddFailed and nothing is written.
bool PlinePut(TEntRec& pl);
bool PlineGetFrom(TEntRec& pl, const TLglAddr& addr, TPageFile* file);
bool PlineGetChecked(TEntRec& pl, const TLglAddr& addr, TPageFile* file);
bool PlineDelete(TEntRec& parent, TEntRec& pl);
void PlineDeleteAll(TEntRec& parent);
bool PlineCopyList(const TLglAddr& srcFirst, const TLglAddr& srcLast, TLglAddr& dstFirst,
                   TLglAddr& dstLast, TPageFile* srcFile, TPageFile* dstFile);
// Walks the loops of a polyline: start with cursor = the entity's own
// address; each call gives one loop's first and last vertex (the outer loop
// first, then the inner polylines); false at the end.
bool PlineNextLoop(const TEntRec& ent, TLglAddr& cursor, TLglAddr& first, TLglAddr& last);

// ---- Holes ------------------------------------------------------------------------------
inline int HoleChunkCount(int npnts) { return 3 + (npnts + 1) / 2; }
// The caller fills the hole's points first: thick carries the parent's
// thickness vector over to the hole's first point.
void HoleInit(const TEntRec& parent, TEntRec& hole);
bool HoleAddTo(TEntRec& parent, TEntRec& hole);
bool HoleAddToList(TEntRec& hole, TLglAddr& first, TLglAddr& last, TPageFile* file);
bool HolePut(TEntRec& hole);
bool HoleGetFrom(TEntRec& hole, const TLglAddr& addr, TPageFile* file);
bool HoleGetChecked(TEntRec& hole, const TLglAddr& addr, TPageFile* file);
bool HoleDelete(TEntRec& parent, TEntRec& hole);
void HoleDeleteAll(TEntRec& parent);
bool HoleCopyList(const TLglAddr& srcFirst, const TLglAddr& srcLast, TLglAddr& dstFirst,
                  TLglAddr& dstLast, TPageFile* srcFile, TPageFile* dstFile);
int HoleCount(const TEntRec& ent);
