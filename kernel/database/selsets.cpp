// Selection sets of the open drawing (selsets.h).
#include "kernel/database/selsets.h"

#include "kernel/base/infoprompt.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/recio.h"
#include "kernel/database/selsetglue.h"

namespace {

// Upper bound for the chain loops of SelSetRemoveMember and SelSetClear, so a damaged chain that
// loops still ends.
constexpr int32_t kMaxBlocks = int32_t(kMaxPages) * (kChunksPerPage - 1);
constexpr int16_t kSiteBadFirstBlock = 47;
constexpr int16_t kErrBadMember = 240;
constexpr int16_t kErrMemberMissing = 35;

// An empty set counts as having a full last block: slotsUsed 7 makes the first add allocate a
// block instead of writing through the nil last address.
const TSelSetRec kEmptySet{kNilAddr, 0, kNilAddr, kSelSetSlots};

uint32_t g_changes = 0;  // every change of any set's members

TSelSetRec* Rec(int16_t n) {
  TOpenDrawing* d = Dwg();
  if (!d || !d->file || n < 0 || n >= kSelSetCount) return nullptr;
  return &d->selSet[n];
}

TSelSetBlock* Block(TPageFile* f, const TLglAddr& at, bool write) {
  if (IsNil(at) || !RecAddrUsable(f, at)) return nullptr;
  TChunk* c = BlockPtr(f, at, write);
  return c ? &SelSetBlockOf(*c) : nullptr;
}

}  // namespace

void SelSetInitAll() {
  ++g_changes;
  if (TOpenDrawing* d = Dwg())
    for (auto& s : d->selSet) s = kEmptySet;
}

int32_t SelSetCount(int16_t n) {
  const TSelSetRec* r = Rec(n);
  return r ? r->count : 0;
}

int32_t GetSelSetCount(int16_t n) { return SelSetCount(n); }

// The range test comes first because shifting by a negative count is undefined. A word of 0x0404
// puts the entity in sets 2 and 10.
bool EntInSelSet(int16_t n, const TEntRec& e) { return n >= 0 && n < 16 && ((uint16_t(e.ss) >> n) & 1); }

bool SelSetAddMember(int16_t n, const TLglAddr& ent) {
  // Counted before any check, so a call that fails moves the counter too; a reader may recompute
  // needlessly but does not miss a change.
  ++g_changes;
  TSelSetRec* r = Rec(n);
  if (!r) return false;
  TPageFile* f = Dwg()->file;
  if (r->slotsUsed >= kSelSetSlots) {
    TLglAddr a;
    TChunk* c = nullptr;
    if (!BlockAlloc(f, a, c)) return false;
    SelSetBlockInit(*c);
    // A nil last address makes Block return null, which is how the first block of an empty set
    // becomes its head.
    if (TSelSetBlock* last = Block(f, r->last, true)) last->next.set(a);
    else r->first = a;
    r->last = a;
    // The eighth member, for example, finds slotsUsed 7, gets a new block, goes to slot index 0
    // and leaves slotsUsed at 1.
    r->slotsUsed = 0;
  }
  TSelSetBlock* b = Block(f, r->last, true);
  if (!b) return false;
  b->slot[r->slotsUsed++].set(ent);
  ++r->count;
  return true;
}

bool SelSetRemoveMember(int16_t n, const TLglAddr& ent) {
  ++g_changes;
  TSelSetRec* r = Rec(n);
  if (!r) return false;
  TPageFile* f = Dwg()->file;
  TLglAddr prev = kNilAddr, at = r->first;
  for (int32_t i = 0; i < kMaxBlocks && !IsNil(at); ++i) {
    TSelSetBlock* b = Block(f, at, true);
    if (!b) break;
    for (auto& s : b->slot) {
      if (!LglAddrEqual(s.get(), ent)) continue;
      s.set(kNilAddr);
      const TLglAddr next = b->next.get();
      bool empty = true;
      for (const auto& t : b->slot) empty = empty && IsNil(t.get());
      if (empty) {
        bool unlinked = true;
        // For the head block prev is still nil, so Block gives null and the record's first address
        // is moved instead of a predecessor's link.
        if (TSelSetBlock* p = Block(f, prev, true)) {
          p->next.set(next);
        } else if (LglAddrEqual(r->first, at)) {
          r->first = next;
        } else {
          ReportDbError(kSiteBadFirstBlock);  // an inconsistent chain: the first block stays
          unlinked = false;
        }
        if (LglAddrEqual(r->last, at)) {
          r->last = prev;
          // The previous block counts as full even if it has holes, so the next add opens a new
          // block and the order is kept. When the only block goes, prev is nil and the record
          // again looks like kEmptySet.
          r->slotsUsed = kSelSetSlots;
        }
        if (unlinked) BlockFree(f, at);
      }
      --r->count;
      return true;
    }
    prev = at;
    at = b->next.get();
  }
  return false;
}

bool SelSetAdd(int16_t n, TEntRec& e) {
  if (n < 0 || n >= kSelSetCount) return false;
  if (EntInSelSet(n, e)) return true;
  // The chain comes first: if no block can be had, the entity's bit is still clear and both
  // records agree.
  if (!SelSetAddMember(n, e.own)) return false;
  EntSetSelSetBit(e, n, true);
  return true;
}

bool SelSetRemove(int16_t n, TEntRec& e) {
  if (!EntInSelSet(n, e)) return false;
  // The bit says member, the chain does not know it: reported, and the bit
  // is cleared so the entity is consistent again.
  if (!SelSetRemoveMember(n, e.own)) ReportErrorWait(kErrMemberMissing);
  EntSetSelSetBit(e, n, false);
  return true;
}

void SelSetRemoveAll(TEntRec& e) {
  for (int16_t n = 0; n < kSelSetCount; ++n) SelSetRemove(n, e);
}

void SelSetClear(int16_t n) {
  ++g_changes;
  TSelSetRec* r = Rec(n);
  if (!r) return;
  TPageFile* f = Dwg()->file;
  TLglAddr at = r->first;
  for (int32_t i = 0; i < kMaxBlocks && !IsNil(at) && LglAddrValid(at); ++i) {
    TSelSetBlock* b = Block(f, at, false);
    if (!b) break;
    const TLglAddr next = b->next.get();
    for (const auto& s : b->slot) {
      const TLglAddr m = s.get();
      if (IsNil(m)) continue;
      TEntRec e;
      // A member that cannot be read is reported and skipped; the rest of the block is still
      // cleared and the block freed.
      if (!LglAddrValid(m) || !EntGetHeader(e, m)) {
        ReportErrorWait(kErrBadMember);
        continue;
      }
      EntSetSelSetBit(e, n, false);
    }
    BlockFree(f, at);
    at = next;
  }
  *r = kEmptySet;
  SetGaugeUsedColour(false);
}

uint32_t SelSetChangeCount() { return g_changes; }

TLglAddr SelSetFirst(int16_t n, TSelSetIter& it) {
  const TSelSetRec* r = Rec(n);
  if (!r) {
    // A nil block makes a following SelSetNext return nil as well.
    it = TSelSetIter{kNilAddr, 1};
    return kNilAddr;
  }
  return SelSetWalkFrom(Dwg()->file, r->first, it.block, it.slot);
}

TLglAddr SelSetNext(TSelSetIter& it) { return Dwg() ? SelSetWalkNext(Dwg()->file, it.block, it.slot) : kNilAddr; }
