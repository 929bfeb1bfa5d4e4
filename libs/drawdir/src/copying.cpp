// Copying an entity with all that hangs from it (holes, vertices, hole
// polylines, a wall's openings, junctions and roofs, a wall dimension's part
// chains and, on request, its attributes) from one open file into another.
// Symbol references look their definition up by name in the target.
#include "libs/drawdir/src/records.h"

using namespace drawdir;

namespace {

// Adds the copy to the caller's chain or to the target's current chain.
TLglAddr AddCopy(VXEntRec& c, TLglAddr* first, TLglAddr* last, int32_t target) {
  if (first && last) return VXEntAddNoLyr(&c, first, last, target);
  return VXEntAdd(&c, target);
}

// Appends the records of a source chain (vertices, wall-dimension parts)
// to the copy's chain, up to the first one that cannot be added.
template <class R, class Get, class Add>
void CopyChain(TLglAddr from, TLglAddr& first, TLglAddr& last, int32_t source, int32_t target, Get get, Add add) {
  Walk walk(source, "VXEntCopy");
  R r;
  for (TLglAddr a = from; !IsNilExact(a) && walk.Step(); a = r.next) {
    if (!get(&r, a, source)) return;
    TLglAddr next = r.next;
    if (!add(&r, &first, &last, target)) return;
    r.next = next;
  }
}

void CopyVertices(TLglAddr from, TLglAddr& first, TLglAddr& last, int32_t source, int32_t target) {
  CopyChain<VXPolyvertRec>(from, first, last, source, target, VXPolyvertGet, VXPolyvertAdd);
}

void CopyParts(TLglAddr from, TLglAddr& first, TLglAddr& last, int32_t source, int32_t target) {
  CopyChain<VXWallDimPart>(from, first, last, source, target, VXWallDimPartGet, VXWallDimPartAdd);
}

// Each entity of a source sub-chain, handed to fn as a copy that fn may
// change (and write) without losing the walk's place.
template <class Fn>
void EachEntity(TLglAddr from, int32_t file, Fn fn) {
  Walk walk(file, "VXEntCopy");
  VXEntRec e;
  for (TLglAddr a = from; walk.Step() && VXEntGet(&e, a, file); a = e.next) {
    VXEntRec x = e;
    fn(x);
  }
}

}  // namespace

extern "C" {

TLglAddr VXEntCopyNoLyr(const VXEntRec* src, TLglAddr* first, TLglAddr* last, VXBool withAttributes,
                        int32_t source, int32_t target) {
  if (!src) return kNilAddr;
  bool chain = first && last;
  switch (src->kind) {
    case VXEntPrp:
    case VXEntExt:
    case VXEntShl:
    case VXEntRoh:
      return kNilAddr;
    case VXEntWallOpen:
    case VXEntWallJunc:
      if (!chain) return kNilAddr;
      break;
    default:
      break;
  }
  VXEntRec c = *src;
  c.ss = 0;
  SetNil(c.firstAtr);
  SetNil(c.lastAtr);
  if (!withAttributes) c.hatched = 0;
  switch (c.kind) {
    case VXEntPly:
    case VXEntSlb:
    case VXEntVod:
      SetNil(c.ply.firstHole), SetNil(c.ply.lastHole);
      break;
    case VXEntPln:
      SetNil(c.pln.firstVert), SetNil(c.pln.lastVert), SetNil(c.pln.firstHole), SetNil(c.pln.lastHole);
      break;
    case VXEntRev:
      SetNil(c.rev.firstVert), SetNil(c.rev.lastVert);
      break;
    case VXEntWall:
      SetNil(c.wall.firstChild), SetNil(c.wall.lastChild);
      break;
    case VXEntWallDim:
      SetNil(c.wdim.firstPart), SetNil(c.wdim.lastPart), SetNil(c.wdim.firstInner), SetNil(c.wdim.lastInner);
      break;
    default:
      break;
  }
  // Nothing that hangs from the copy is written unless the copy itself is.
  TLglAddr own = AddCopy(c, first, last, target);
  if (IsNilExact(own)) return kNilAddr;
  switch (c.kind) {
    case VXEntPly:
    case VXEntSlb:
    case VXEntVod:
      EachEntity(src->ply.firstHole, source, [&](VXEntRec& h) {
        if (h.kind != VXEntVod) return;
        SetNil(h.firstAtr), SetNil(h.lastAtr);
        SetNil(h.ply.firstHole), SetNil(h.ply.lastHole);
        VXVoidAdd(&c, &h, target);
      });
      break;
    case VXEntPln:
      CopyVertices(src->pln.firstVert, c.pln.firstVert, c.pln.lastVert, source, target);
      EachEntity(src->pln.firstHole, source, [&](VXEntRec& h) {
        if (h.kind == VXEntPln)
          VXEntCopyNoLyr(&h, &c.pln.firstHole, &c.pln.lastHole, withAttributes, source, target);
      });
      VXEntUpdate(&c, target);
      break;
    case VXEntRev:
      CopyVertices(src->rev.firstVert, c.rev.firstVert, c.rev.lastVert, source, target);
      VXEntUpdate(&c, target);
      break;
    case VXEntWall:
      EachEntity(src->wall.firstChild, source, [&](VXEntRec& ch) {
        if (ch.kind == VXEntWallOpen) ch.wopen.wall = own;
        else if (ch.kind == VXEntWallJunc) ch.junc.wall = own;
        else if (ch.kind != VXEntWallRoof) return;
        if (!IsNilExact(VXEntCopyNoLyr(&ch, &c.wall.firstChild, &c.wall.lastChild, withAttributes, source,
                                       target)))
          VXEntUpdate(&c, target);
      });
      break;
    case VXEntWallDim:
      CopyParts(src->wdim.firstPart, c.wdim.firstPart, c.wdim.lastPart, source, target);
      CopyParts(src->wdim.firstInner, c.wdim.firstInner, c.wdim.lastInner, source, target);
      VXEntUpdate(&c, target);
      break;
    default:
      break;
  }
  if (withAttributes) {
    Walk walk(source, "VXEntCopy");
    VXAtrRec a;
    for (TLglAddr at = src->firstAtr; !IsNilExact(at) && walk.Step(); at = a.next) {
      if (!VXAtrGet(&a, at, source)) break;
      TLglAddr next = a.next;
      SetNil(a.own), SetNil(a.next), SetNil(a.prev);
      if (!VXAtrAdd2Ent(&c, &a, target) || LglAddrEqual(at, src->lastAtr)) break;
      a.next = next;
    }
  }
  return own;
}

TLglAddr VXEntCopy(const VXEntRec* src, VXBool withAttributes, int32_t source, int32_t target) {
  return VXEntCopyNoLyr(src, nullptr, nullptr, withAttributes, source, target);
}

}  // extern "C"
