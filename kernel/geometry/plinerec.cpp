// Inner polylines of polylines and holes of polygons and slabs: reading,
// writing, linking and unlinking these sub-records.
#include "kernel/geometry/plinerec.h"

#include "kernel/base/infoprompt.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/dberror.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/polyvert.h"

namespace {

// Each step sets its code just before it runs. Adding to a list that already holds a record passes
// through 733, 732, 736 to read the old last record, 734 and 735 to rewrite it, then 734 and 735
// again for the new one.
enum : int16_t {
  kTraceLinkLast = 732,
  kTraceAlloc = 733,
  kTraceResize = 734,
  kTraceWrite = 735,
  kTraceRead = 736,
  kTraceUnlinkPrev = 737,
  kTraceUnlinkNext = 738,
  kTraceDeleteAll = 739,
};
enum : int16_t { kSitePlineLink = 72, kSitePlineRead = 73, kSiteHoleLink = 62, kSiteHoleRead = 63 };
constexpr int kListGuard = 1 << 16;  // longest list walked (a damaged chain that loops ends)

// Line type, colour, width, attribute, factor and overshoot.
void CopyPen(const TEntRec& from, TEntRec& to) {
  to.linetype = from.linetype;
  to.color = from.color;
  to.width = from.width;
  to.attr = from.attr;
  to.factor = from.factor;
  to.ovrshut = from.ovrshut;
}

// Drops the links, layer, attribute list and flags that came along with a copied or reused record.
// It must run before the record is linked, because it clears next and prev.
void ClearHeader(TEntRec& e) {
  SetNil(e.next), SetNil(e.prev), SetNil(e.layer);
  SetNil(e.firstAtr), SetNil(e.lastAtr);
  e.user0 = e.user1 = e.user2 = e.user3 = 0;
  e.ss = 0;
  e.last = e.mark = e.hatched = 0;
}

// The record kinds differ only in their reader, writer and link site.

bool GetKind(TEntRec& r, const TLglAddr& addr, TPageFile* file, int16_t kind) {
  SetDbTrace(kTraceRead);
  if (IsNil(addr) || !file) return false;
  // Reading into a scratch record leaves r untouched when the read fails or the kind differs. The
  // list walks below end on any false from here, the nil address after the last record included.
  TEntRec tmp;
  if (!EntChainRead(file, addr, tmp) || tmp.kind != kind) return false;
  r = tmp;
  return true;
}

// Brings the chain at r.own to the given number of chunks before writing, since a hole's size
// follows its point count. A record without a file or address is reported like a failed resize.
bool PutChunks(TEntRec& r, int chunks) {
  SetDbTrace(kTraceResize);
  TLglAddr head = r.own;
  if (!r.file || IsNil(head) || !BlockChainResize(r.file, head, int16_t(chunks))) {
    ReportAddFailed();
    return false;
  }
  SetDbTrace(kTraceWrite);
  return EntChainWrite(r);
}

// Links the record at the end of a list (the list's last record rewritten).
template <class Get, class Put>
void LinkLast(TEntRec& r, TLglAddr& first, TLglAddr& last, int16_t site, Get get, Put put) {
  // r.file and r.own must be set already. Only the old last record is written here; the caller
  // puts r afterwards, once its prev is known. An empty list needs last nil as well as first,
  // because r.prev is taken from it.
  SetDbTrace(kTraceLinkLast);
  if (IsNil(first)) {
    first = r.own;
  } else {
    TEntRec old;
    if (get(old, last, r.file)) {
      old.next = r.own;
      put(old);
    } else {
      ReportDbError(site);
    }
  }
  r.prev = last;
  SetNil(r.next);
  last = r.own;
}

template <class GetChecked, class Put>
void Unlink(TEntRec& r, TLglAddr& first, TLglAddr& last, GetChecked get, Put put) {
  // Works from the prev and next held in r, so these must be current. Taking B out of A, B, C
  // rewrites A with next = C and C with prev = A; taking out a sole record leaves first and last
  // nil.
  SetDbTrace(kTraceUnlinkPrev);
  TEntRec n;
  if (IsNil(r.prev)) first = r.next;
  else if (get(n, r.prev, r.file)) {
    n.next = r.next;
    put(n);
  }
  SetDbTrace(kTraceUnlinkNext);
  if (IsNil(r.next)) last = r.prev;
  else if (get(n, r.next, r.file)) {
    n.prev = r.prev;
    put(n);
  }
}

}  // namespace

// ---- Inner polylines ------------------------------------------------------------------

void PlineInitFrom(const TEntRec& parent, TEntRec& pl) {
  CopyPen(parent, pl);
  pl.kind = VXEntPln;
  ClearHeader(pl);
  // The old list heads are only forgotten, nothing is deleted. Vertices therefore have to be
  // attached after this call, and the record put again to store their addresses.
  SetNil(pl.pln.firstVert), SetNil(pl.pln.lastVert);
  SetNil(pl.pln.firstHole), SetNil(pl.pln.lastHole);
  pl.visLvl = 0;
  pl.index = 0;
  pl.WallIndex = pl.lastWallIndex = 0;
  pl.pln.base = parent.pln.base;
  pl.pln.hite = parent.pln.hite;
  // An inner polyline is a closed loop even when its parent is open.
  pl.pln.pclos = 1;
  pl.pln.Voids = 0;
  pl.pln.Cover = 0;
}

bool PlineGetFrom(TEntRec& pl, const TLglAddr& addr, TPageFile* file) {
  return GetKind(pl, addr, file, VXEntPln);
}

bool PlineGetChecked(TEntRec& pl, const TLglAddr& addr, TPageFile* file) {
  if (PlineGetFrom(pl, addr, file)) return true;
  ReportDbError(kSitePlineRead);
  return false;
}

bool PlinePut(TEntRec& pl) {
  SetNil(pl.layer);
  return PutChunks(pl, 3);
}

// The chunks are allocated first, so a failed allocation leaves the list heads as they were. The
// address must be in pl before linking, because the old last record stores it as its next.
bool PlineAddToList(TEntRec& pl, TLglAddr& first, TLglAddr& last, TPageFile* file) {
  SetDbTrace(kTraceAlloc);
  TLglAddr own = kNilAddr;
  if (!file || !BlockChainAlloc(file, own, 3, true)) return false;
  pl.file = file;
  pl.own = own;
  LinkLast(pl, first, last, kSitePlineLink, PlineGetFrom, PlinePut);
  return PlinePut(pl);
}

// The parent is written back whatever the result. Without a port its new list heads stay in memory
// only.
bool PlineAddTo(TEntRec& parent, TEntRec& pl) {
  PlineInitFrom(parent, pl);
  const bool ok = PlineAddToList(pl, parent.pln.firstHole, parent.pln.lastHole, parent.file);
  if (TDwgPort* port = DwgPort()) port->EntUpdate(parent);
  return ok;
}

bool PlineDelete(TEntRec& parent, TEntRec& pl) {
  Unlink(pl, parent.pln.firstHole, parent.pln.lastHole, PlineGetChecked, PlinePut);
  // The vertex and attribute lists are reached through the record's heads, so they go before its
  // own chunks are freed.
  PolyvertDeleteAll(pl.file, pl.pln.firstVert, pl.pln.lastVert);
  if (!IsNil(pl.firstAtr))
    if (TDwgPort* port = DwgPort()) port->AtrDeleteAll(pl.file, pl.firstAtr, pl.lastAtr);
  if (!BlockInUse(pl.file, pl.own)) return false;
  BlockChainFree(pl.file, pl.own);
  return true;
}

void PlineDeleteAll(TEntRec& parent) {
  SetDbTrace(kTraceDeleteAll);
  TEntRec pl;
  // Reads the first record each time: PlineDelete moves firstHole on to the next one, until it is
  // nil. A failed delete stops the loop.
  for (int n = 0; n < kListGuard && PlineGetFrom(pl, parent.pln.firstHole, parent.file); ++n)
    if (!PlineDelete(parent, pl)) break;
}

bool PlineCopyList(const TLglAddr& srcFirst, const TLglAddr& /*srcLast*/, TLglAddr& dstFirst,
                   TLglAddr& dstLast, TPageFile* srcFile, TPageFile* dstFile) {
  TEntRec src;
  TLglAddr a = srcFirst;
  for (int n = 0; n < kListGuard && PlineGetFrom(src, a, srcFile); ++n) {
    a = src.next;
    TEntRec copy = src;
    PlineInitFrom(src, copy);
    bool ok = PlineAddToList(copy, dstFirst, dstLast, dstFile);
    // The vertices can only be copied once the initialised record has empty heads to receive them.
    // The record was already written without them by PlineAddToList, hence the second write below.
    if (ok) ok = PolyvertCopyList(src.pln.firstVert, src.pln.lastVert, copy.pln.firstVert,
                                  copy.pln.lastVert, srcFile, dstFile);
    if (ok && !IsNil(src.firstAtr)) {
      TDwgPort* port = DwgPort();
      ok = port && port->AtrCopyList(srcFile, src.firstAtr, dstFile, copy.firstAtr, copy.lastAtr);
    }
    if (!IsNil(copy.own)) PlinePut(copy);
    if (!ok) return false;
  }
  return true;
}

// The cursor holds the address of the loop to deliver next. With inner polylines A and B it goes
// from the entity's own address to A, B and then nil, which ends the walk. The outer loop comes
// from ent in memory.
bool PlineNextLoop(const TEntRec& ent, TLglAddr& cursor, TLglAddr& first, TLglAddr& last) {
  if (IsNil(cursor)) return false;
  if (LglAddrEqual(cursor, ent.own)) {
    first = ent.pln.firstVert;
    last = ent.pln.lastVert;
    cursor = ent.pln.firstHole;
    return true;
  }
  TEntRec inner;
  if (!PlineGetFrom(inner, cursor, ent.file)) return false;
  first = inner.pln.firstVert;
  last = inner.pln.lastVert;
  cursor = inner.next;
  return true;
}

// ---- Holes ------------------------------------------------------------------------------

void HoleInit(const TEntRec& parent, TEntRec& hole) {
  CopyPen(parent, hole);
  hole.kind = VXEntVod;
  ClearHeader(hole);
  SetNil(hole.ply.firstHole), SetNil(hole.ply.lastHole);
  // thick is a point, not a vector: the first point plus the thickness. A parent with first point
  // (0, 0, 10) and thick (0, 0, 0) has thickness (0, 0, -10), so a hole starting at (5, 5, 10)
  // gets thick (5, 5, 0).
  const TVec3& p1 = hole.ply.poly[0];
  const TVec3& q1 = parent.ply.poly[0];
  hole.ply.thick = {p1.x + (parent.ply.thick.x - q1.x), p1.y + (parent.ply.thick.y - q1.y),
                    p1.z + (parent.ply.thick.z - q1.z)};
}

bool HoleGetFrom(TEntRec& hole, const TLglAddr& addr, TPageFile* file) {
  return GetKind(hole, addr, file, VXEntVod);
}

bool HoleGetChecked(TEntRec& hole, const TLglAddr& addr, TPageFile* file) {
  if (HoleGetFrom(hole, addr, file)) return true;
  ReportDbError(kSiteHoleRead);
  return false;
}

bool HolePut(TEntRec& hole) {
  // The point count decides the size of the chain, so it is checked before any resize. Five points
  // give 3 + 3 = 6 chunks.
  if (hole.ply.npnts < 0 || hole.ply.npnts > kPolyMaxPoints) return false;
  return PutChunks(hole, HoleChunkCount(hole.ply.npnts));
}

bool HoleAddToList(TEntRec& hole, TLglAddr& first, TLglAddr& last, TPageFile* file) {
  SetDbTrace(kTraceAlloc);
  // Rejected before allocating, so a bad point count takes no chunks and leaves the list
  // unchanged.
  if (hole.ply.npnts < 0 || hole.ply.npnts > kPolyMaxPoints) return false;
  TLglAddr own = kNilAddr;
  if (!file || !BlockChainAlloc(file, own, int16_t(HoleChunkCount(hole.ply.npnts)), true)) return false;
  hole.file = file;
  hole.own = own;
  LinkLast(hole, first, last, kSiteHoleLink, HoleGetFrom, HolePut);
  return HolePut(hole);
}

bool HoleAddTo(TEntRec& parent, TEntRec& hole) {
  HoleInit(parent, hole);
  const bool ok = HoleAddToList(hole, parent.ply.firstHole, parent.ply.lastHole, parent.file);
  if (TDwgPort* port = DwgPort()) port->EntUpdate(parent);
  return ok;
}

// The hole's points lie in its own chunks, so unlike an inner polyline it has no vertex list to
// delete.
bool HoleDelete(TEntRec& parent, TEntRec& hole) {
  Unlink(hole, parent.ply.firstHole, parent.ply.lastHole, HoleGetChecked, HolePut);
  if (!BlockInUse(hole.file, hole.own)) return false;
  BlockChainFree(hole.file, hole.own);
  return true;
}

void HoleDeleteAll(TEntRec& parent) {
  SetDbTrace(kTraceDeleteAll);
  TEntRec h;
  for (int n = 0; n < kListGuard && HoleGetFrom(h, parent.ply.firstHole, parent.file); ++n)
    if (!HoleDelete(parent, h)) break;
}

bool HoleCopyList(const TLglAddr& srcFirst, const TLglAddr& /*srcLast*/, TLglAddr& dstFirst,
                  TLglAddr& dstLast, TPageFile* srcFile, TPageFile* dstFile) {
  TEntRec src;
  TLglAddr a = srcFirst;
  for (int n = 0; n < kListGuard && HoleGetFrom(src, a, srcFile); ++n) {
    a = src.next;
    TEntRec copy = src;
    // With the source hole as its own parent, the thickness is taken from and put back on the same
    // first point, so only the links and flags are reset.
    HoleInit(src, copy);
    if (!HoleAddToList(copy, dstFirst, dstLast, dstFile)) return false;
  }
  return true;
}

int HoleCount(const TEntRec& ent) {
  int n = 0;
  TEntRec h;
  // A record that cannot be read as a hole ends the count, just as a nil address does.
  for (TLglAddr a = ent.ply.firstHole; n < kListGuard && HoleGetFrom(h, a, ent.file); a = h.next) ++n;
  return n;
}
