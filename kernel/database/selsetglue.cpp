// Walking selection sets for the scans (selsetglue.h).

#include "kernel/database/selsetglue.h"

#include "libs/vxformat/selset.h"

namespace {

// From block/slot on (slot included) the first slot holding a member.
TLglAddr SkipEmpty(TPageFile* file, TLglAddr& block, int16_t& slot) {
  // The guard ends the walk after 1,000,000 blocks, so a chain whose next links form a loop cannot
  // hang a scan.
  for (int guard = 0; !IsNil(block) && guard < 1000000; guard++) {
    if (!LglAddrInRange(block, file->pageCount) || !BlockInUse(file, block)) break;
    TChunk* c = BlockPtr(file, block, false);
    if (!c) break;
    const TSelSetBlock& b = SelSetBlockOf(*c);
    for (; slot <= kSelSetSlots; slot++) {
      TLglAddr m = b.slot[slot - 1].get();
      if (!IsNil(m)) return m;
    }
    // The caller's slot holds for the starting block only; each later block is searched from its
    // first slot.
    block = b.next.get();
    slot = 1;
  }
  block = kNilAddr;
  slot = 1;
  return kNilAddr;
}

}  // namespace

TLglAddr SelSetWalkFrom(TPageFile* file, const TLglAddr& first, TLglAddr& block, int16_t& slot) {
  block = first;
  slot = 1;
  if (!file) {
    block = kNilAddr;
    return kNilAddr;
  }
  return SkipEmpty(file, block, slot);
}

TLglAddr SelSetWalkFirst(TPageFile* file, int16_t n, TLglAddr& block, int16_t& slot) {
  return SelSetWalkFrom(file, SelSetHeadBlock(int16_t(n & 15)), block, slot);
}

TLglAddr SelSetWalkNext(TPageFile* file, TLglAddr& block, int16_t& slot) {
  if (!file || IsNil(block)) return kNilAddr;
  // Stepping past slot 7 gives 8, which fails the slot loop in SkipEmpty at once, so the walk
  // moves on to slot 1 of the next block.
  slot++;
  return SkipEmpty(file, block, slot);
}
