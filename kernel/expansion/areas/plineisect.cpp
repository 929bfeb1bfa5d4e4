// The common area of two closed polylines, traced loop by loop into zone
// pieces.
#include "kernel/expansion/areas/plineisect.h"

#include <cstdlib>

#include "kernel/database/entities.h"
#include "kernel/expansion/transform.h"
#include "kernel/expansion/areas/zonevolume.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/plinecross.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int kGuard = 1000000;

bool ClearTag(TPolyvertRec& v) {
  if (v.tag == 0) return true;
  v.tag = 0;
  return PolyvertUpdate(v);
}

bool AnyTag(const TEntRec& pl) {
  TPolyvertRec v;
  int guard = 0;
  for (TLglAddr a = pl.pln.firstVert; !IsNil(a) && guard < kGuard && PolyvertGetFrom(v, a, pl.pln.firstVert, pl.file);
       ++guard, a = v.next)
    if (v.tag != 0) return true;
  return false;
}

void DeleteCopy(TEntRec& e) {
  if (!IsNil(e.own)) EntEraseDelete(e, false);
}

}  // namespace

bool PlineTraceLoop(TEntRec& A, TEntRec& B, const TPolyvertRec& start, const float plane[3], TZoneParams& zp,
                    PCStr zoneLabel, PCStr faceLabel) {
  TEntRec piece;
  DwgEntInit(piece, VXEntPln);
  SetNil(piece.pln.firstVert), SetNil(piece.pln.lastVert), SetNil(piece.pln.firstHole), SetNil(piece.pln.lastHole);
  piece.pln.pclos = 1;
  piece.pln.base = A.pln.base, piece.pln.hite = A.pln.hite;
  piece.pln.Typ = 1;
  const int16_t startTag = int16_t(std::abs(start.tag));
  TEntRec* on = &A;
  TEntRec* other = &B;
  TPolyvertRec cur = start, ahead;
  bool ok = PolyvertGetNextCyclic(ahead, cur, on->pln.firstVert);
  for (int guard = 0; ok && guard < kGuard; ++guard) {
    TPolyvertRec copy = cur;
    SetNil(copy.own), SetNil(copy.next), SetNil(copy.prev);
    copy.tag = 0;
    if (!PolyvertAdd(copy, piece.pln.firstVert, piece.pln.lastVert)) {
      ok = false;
      break;
    }
    const int16_t d = ahead.tag;
    ClearTag(ahead), ClearTag(cur);
    if (d < 0) {
      // The outline followed leaves the other one here: continue on the
      // other from the partner vertex. The start's own tag is cleared by
      // now, so coming back to it is recognised by its number: the listed
      // steps look for the start's partner tag instead, which can never be
      // found once its tag is cleared on the first step.
      if (std::abs(d) == startTag) break;
      if (!PolyvertFindTag(cur, d, other->pln.firstVert, other->file)) break;
      std::swap(on, other);
    } else {
      cur = ahead;
    }
    if (LglAddrEqual(cur.own, start.own)) break;
    ok = PolyvertGetNextCyclic(ahead, cur, on->pln.firstVert);
  }
  if (!ok) {
    // A loop cut short by a store failure measures nothing true: it goes.
    PolyvertDeleteAll(piece.file, piece.pln.firstVert, piece.pln.lastVert);
    return false;
  }
  if (!ZonePieceAdd(piece, plane, zp, zoneLabel, faceLabel)) {
    if (IsNil(piece.own)) PolyvertDeleteAll(piece.file, piece.pln.firstVert, piece.pln.lastVert);
    return false;
  }
  return true;
}

bool PlineIntersect(const TEntRec& A, const TEntRec& B, const float plane[3], TZoneParams& zp, PCStr zoneLabel,
                    PCStr faceLabel) {
  TEntRec a, b;
  SetNil(a.own), SetNil(b.own);
  // The working copies are made without the outlines' attributes: the
  // copy step names only the current-layer flag, but a face's own
  // attributes would then ride into every piece traced from it, beside the
  // labels the zone finishing gives.
  if (!EntCopyOpt(A, a, 1, 0) || !EntGet(a, a.own) || !EntCopyOpt(B, b, 1, 0) || !EntGet(b, b.own)) {
    DeleteCopy(a), DeleteCopy(b);
    return false;
  }
  PlineMakeCCW(a), PlineMakeCCW(b);
  const bool inserted = PlineTagCrossings(a, b) != 0;
  if (inserted && EntGet(a, a.own) && EntGet(b, b.own)) PlineClassifyCrossings(a, b);
  bool looped = false, stored = true;
  if (inserted && AnyTag(a)) {
    TPolyvertRec v;
    int guard = 0;
    for (TLglAddr at = a.pln.firstVert;
         stored && !IsNil(at) && guard < kGuard && PolyvertGetFrom(v, at, a.pln.firstVert, a.file); ++guard) {
      if (v.tag > 0) {
        stored = PlineTraceLoop(a, b, v, plane, zp, zoneLabel, faceLabel);
        looped = true;
        if (!PolyvertGetFrom(v, at, a.pln.firstVert, a.file)) break;
      }
      at = v.next;
    }
  }
  int16_t relation = 0;
  if (looped || !inserted || AnyTag(a) || !PlineContainment(a, b, relation)) {
    DeleteCopy(a), DeleteCopy(b);
    return inserted && stored;
  }
  // One outline lies within the other: it is the single piece. The written
  // behaviour gives it only the face label (A inside) or only the zone label
  // (B inside); here it gets both, like every traced piece, so a whole face
  // inside the zone is counted and labelled the same as a cut one.
  TEntRec& keep = relation == 1 ? a : b;
  DeleteCopy(relation == 1 ? b : a);
  if (!EntGet(keep, keep.own)) return inserted;
  DwgPort()->DrawEnt(keep, 0, false);
  return ZonePieceAdd(keep, plane, zp, zoneLabel, faceLabel);
}
