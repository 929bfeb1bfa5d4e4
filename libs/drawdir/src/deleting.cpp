// Deleting records: an entity with all that hangs from it, a symbol
// definition, attributes and wall-dimension parts. Each is unlinked from its
// chain and its chunks go back to the page layer. Every walk is bounded by
// the chunks the file holds, so that a looping chain ends with error 40.
#include <cstring>

#include "libs/drawdir/src/records.h"

using namespace drawdir;

namespace {

// Gives back the chunk of every vertex of the chain from first.
void FreeVertices(TLglAddr first, int32_t file, const char* routine) {
  Walk walk(file, routine);
  VXPolyvertRec v;
  for (TLglAddr a = first; !IsNilExact(a) && walk.Step(); a = v.next) {
    if (!VXPolyvertGet(&v, a, file)) return;
    VXDisposeEntry(v.own, file);
  }
}

// Gives back the chunks of every entity of a sub-chain (holes, children);
// with vertices, the vertex chunks of those of kind 25 first.
void FreeEntities(TLglAddr first, int32_t file, bool vertices, const char* routine) {
  Walk walk(file, routine);
  VXEntRec e;
  for (TLglAddr a = first; !IsNilExact(a) && walk.Step(); a = e.next) {
    if (!VXEntGet(&e, a, file)) return;
    if (vertices && e.kind != VXEntPln) continue;
    if (vertices) FreeVertices(e.pln.firstVert, file, routine);
    FreeStoredChain(e.own, kMaxRecordChunks, file);
  }
}

// The owner of a file's entity or symbol chain, read and written back.
struct Owner {
  int32_t kind = kKindNone;
  VXLyrRec layer{};
  VXVx3Info dwg{};
  VXSm3Header sym{};
  VXLyrHeader lyr{};
  TLglAddr* first = nullptr;
  TLglAddr* last = nullptr;
};

bool ReadEntityOwner(const VXEntRec& e, int32_t file, Owner& o) {
  o.kind = VXFileType(file);
  switch (o.kind) {
    case kKindLayer:
      if (!VXGetLyrHeader(&o.lyr, file)) return false;
      o.first = &o.lyr.firstEnt, o.last = &o.lyr.lastEnt;
      return true;
    case kKindDrawing:
      if (!VXGetLyr(e.layer, &o.layer, file)) return false;
      o.first = &o.layer.firstEnt, o.last = &o.layer.lastEnt;
      return true;
    case kKindSymbol:
      if (!VXGetSymbolHeader(&o.sym, file)) return false;
      o.first = &o.sym.firstEnt, o.last = &o.sym.lastEnt;
      return true;
    default:
      return false;
  }
}

bool ReadSymbolOwner(int32_t file, Owner& o) {
  o.kind = VXFileType(file);
  switch (o.kind) {
    case kKindLayer:
      if (!VXGetLyrHeader(&o.lyr, file)) return false;
      o.first = &o.lyr.firstSym, o.last = &o.lyr.lastSym;
      return true;
    case kKindDrawing:
      if (!VXGetVx3Info(&o.dwg, file)) return false;
      o.first = &o.dwg.firstSym, o.last = &o.dwg.lastSym;
      return true;
    case kKindSymbol:
      if (!VXGetSymbolHeader(&o.sym, file)) return false;
      o.first = &o.sym.firstSym, o.last = &o.sym.lastSym;
      return true;
    default:
      return false;
  }
}

// Checks that a record without a previous (next) one is its owner's first
// (last) and moves the owner's ends past it; error first (last) otherwise,
// the owner unchanged.
bool UnlinkFromOwner(Owner& o, TLglAddr own, TLglAddr next, TLglAddr prev, int32_t errFirst,
                     int32_t errLast, const char* routine, int32_t file) {
  bool atFirst = IsNilExact(prev), atLast = IsNilExact(next);
  if (atFirst && !LglAddrEqual(*o.first, own)) {
    Fatal(errFirst, routine, file);
    return false;
  }
  if (atLast && !LglAddrEqual(*o.last, own)) {
    Fatal(errLast, routine, file);
    return false;
  }
  if (atFirst) *o.first = next;
  if (atLast) *o.last = prev;
  return true;
}

}  // namespace

extern "C" {

// The chain is walked to its last attribute first, so that a chain that
// breaks or loops frees nothing.
VXBool VXAtrDeleteAll(TLglAddr first, TLglAddr last, int32_t file) {
  Walk walk(file, "VXAtrDeleteAll");
  VXAtrRec a;
  for (TLglAddr at = first;; at = a.next) {
    if (!walk.Step() || !VXAtrGet(&a, at, file)) return 0;
    if (LglAddrEqual(a.own, last)) break;
  }
  for (TLglAddr at = first;; at = a.next) {
    if (!VXAtrGet(&a, at, file)) return 0;
    FreeStoredChain(a.own, kMaxRecordChunks, file);
    if (LglAddrEqual(a.own, last)) return 1;
  }
}

void VXAtrDelete(VXAtrRec* atr, TLglAddr* first, TLglAddr* last, int32_t file) {
  if (!atr || !first || !last || IsNilExact(atr->own)) return;
  FreeStoredChain(atr->own, kMaxRecordChunks, file);
  bool isFirst = LglAddrEqual(atr->own, *first), isLast = LglAddrEqual(atr->own, *last);
  VXAtrRec n;
  if (isFirst && isLast) {
    SetNil(*first);
    SetNil(*last);
  } else if (isFirst) {
    *first = atr->next;
    if (VXAtrGet(&n, atr->next, file)) {
      SetNil(n.prev);
      AtrRewriteLinks(n, file, "VXAtrDelete");
    }
  } else if (isLast) {
    *last = atr->prev;
    if (VXAtrGet(&n, atr->prev, file)) {
      SetNil(n.next);
      AtrRewriteLinks(n, file, "VXAtrDelete");
    }
  } else {
    if (VXAtrGet(&n, atr->next, file)) {
      n.prev = atr->prev;
      AtrRewriteLinks(n, file, "VXAtrDelete");
    }
    if (VXAtrGet(&n, atr->prev, file)) {
      n.next = atr->next;
      AtrRewriteLinks(n, file, "VXAtrDelete");
    }
  }
  SetNil(atr->own);
}

// A part in the middle of its chain also relinks its neighbours, so that no
// part names the freed one.
void VXWallDimPartDelete(VXWallDimPart* part, TLglAddr* first, TLglAddr* last, int32_t file) {
  if (!part || !first || !last || IsNilExact(part->own)) return;
  bool isFirst = LglAddrEqual(part->own, *first), isLast = LglAddrEqual(part->own, *last);
  if (isFirst) *first = part->next;
  if (isLast) *last = part->prev;
  // The next part's previous (word 2) and the previous part's next (word 1).
  if (!isLast && !IsNilExact(part->next)) SetChunkWord(part->next, 2, isFirst ? kNilAddr : part->prev, file);
  if (!isFirst && !IsNilExact(part->prev)) SetChunkWord(part->prev, 1, isLast ? kNilAddr : part->next, file);
  FreeStoredChain(part->own, kMaxRecordChunks, file);
  SetNil(part->own);
}

void VXWallDimPartDeleteAll(TLglAddr* first, TLglAddr* last, int32_t file) {
  if (!first || !last) return;
  Walk walk(file, "VXWallDimPartDeleteAll");
  VXWallDimPart p;
  while (walk.Step() && VXWallDimPartGet(&p, *first, file)) VXWallDimPartDelete(&p, first, last, file);
  SetNil(*first);
  SetNil(*last);
}

VXBool VXEntDeleteNoLyr(VXEntRec* rec, int32_t file) {
  const char* routine = "VXEntDeleteNoLyr";
  if (!rec || IsNilExact(rec->own)) return 0;
  // The neighbours are read before anything is freed: a broken chain
  // changes nothing.
  VXEntRec prev, next;
  bool hasPrev = !IsNilExact(rec->prev), hasNext = !IsNilExact(rec->next);
  if (hasPrev && !VXEntGet(&prev, rec->prev, file)) {
    Fatal(19, routine, file);
    return 0;
  }
  if (hasNext && !VXEntGet(&next, rec->next, file)) {
    Fatal(21, routine, file);
    return 0;
  }
  if (!IsNilExact(rec->firstAtr)) VXAtrDeleteAll(rec->firstAtr, rec->lastAtr, file);
  switch (rec->kind) {
    case VXEntPly:
    case VXEntSlb:
      FreeEntities(rec->ply.firstHole, file, false, routine);
      break;
    case VXEntPln:
      FreeEntities(rec->pln.firstHole, file, true, routine);
      FreeVertices(rec->pln.firstVert, file, routine);
      break;
    case VXEntRev:
      FreeVertices(rec->rev.firstVert, file, routine);
      break;
    case VXEntWall:
      FreeEntities(rec->wall.firstChild, file, false, routine);
      break;
    case VXEntWallDim:
      VXWallDimPartDeleteAll(&rec->wdim.firstPart, &rec->wdim.lastPart, file);
      VXWallDimPartDeleteAll(&rec->wdim.firstInner, &rec->wdim.lastInner, file);
      break;
    default:
      break;
  }
  if (hasPrev) {
    prev.next = rec->next;
    if (rec->last) prev.last = 1;
    if (!VXEntUpdate1(&prev, file)) {
      Fatal(18, routine, file);
      return 0;
    }
  }
  if (hasNext) {
    next.prev = rec->prev;
    if (!VXEntUpdate1(&next, file)) {
      Fatal(20, routine, file);
      return 0;
    }
  }
  FreeStoredChain(rec->own, kMaxRecordChunks, file);
  SetNil(rec->own);
  return 1;
}

VXBool VXEntDelete(VXEntRec* rec, int32_t file) {
  if (!rec || !VXEntGetLinks(rec, file)) return 0;
  Owner o;
  if (!ReadEntityOwner(*rec, file, o)) return 0;
  if (!UnlinkFromOwner(o, rec->own, rec->next, rec->prev, 22, 23, "VXEntDelete", file)) return 0;
  if (!VXEntDeleteNoLyr(rec, file)) return 0;
  switch (o.kind) {
    case kKindDrawing:
      --o.layer.cnt;
      return VXPutLyr(&o.layer, file);
    case kKindSymbol:
      --o.sym.numEnt;
      return VXPutSymbolHeader(&o.sym, file);
    default:
      return VXPutLyrHeader(&o.lyr, file);
  }
}

VXBool VXSymDelete(VXSymRec* sym, int32_t file) {
  const char* routine = "VXSymDelete";
  if (!sym || !VXSymGetLinks(sym, file)) return 0;
  Owner o;
  if (!ReadSymbolOwner(file, o)) return 0;
  if (!UnlinkFromOwner(o, sym->own, sym->next, sym->prev, 24, 25, routine, file)) return 0;
  VXSymRec n;
  if (VXSymGet(&n, sym->prev, file)) {
    n.next = sym->next;
    VXSymUpdate(&n, file);
  }
  if (VXSymGet(&n, sym->next, file)) {
    n.prev = sym->prev;
    VXSymUpdate(&n, file);
  }
  bool ok;
  switch (o.kind) {
    case kKindDrawing:
      --o.dwg.symCount;
      ok = VXPutVx3Info(&o.dwg, file);
      break;
    case kKindSymbol:
      --o.sym.numEnt;
      ok = VXPutSymbolHeader(&o.sym, file);
      break;
    default:
      ok = VXPutLyrHeader(&o.lyr, file);
      break;
  }
  if (!ok) return 0;
  FreeStoredChain(sym->own, kMaxRecordChunks, file);
  SetNil(sym->own);
  return 1;
}

}  // extern "C"
