// Selection-set membership.
#include "kernel/database/selsets.h"

#include "kernel/database/chunkchain.h"
#include "kernel/database/drawing.h"
#include "kernel/database/recio.h"

namespace {
constexpr int32_t kMaxBlocks = int32_t(kMaxPages) * (kChunksPerPage - 1);

TLglAddr* Head(int16_t n) {
  TOpenDrawing* d = Dwg();
  if (!d || !d->file || n < 0 || n >= kSelSetCount) return nullptr;
  return &d->selSet[n];
}
}  // namespace

bool SelSetAddMember(int16_t n, const TLglAddr& ent) {
  TLglAddr* head = Head(n);
  if (!head) return false;
  TPageFile* f = Dwg()->file;
  TLglAddr at = *head;
  for (int32_t i = 0; i < kMaxBlocks && !IsNil(at); ++i) {
    if (!RecAddrUsable(f, at)) break;
    TChunk* c = BlockPtr(f, at, false);
    if (!c) break;
    TSelSetBlock& b = SelSetBlockOf(*c);
    for (auto& s : b.slot)
      if (IsNil(s.get())) {
        BlockPtr(f, at, true);
        s.set(ent);
        return true;
      }
    at = b.next.get();
  }
  TLglAddr a;
  TChunk* c = nullptr;
  if (!BlockAlloc(f, a, c)) return false;
  SelSetBlockInit(*c);
  SelSetBlockOf(*c).next.set(*head);
  SelSetBlockOf(*c).slot[0].set(ent);
  *head = a;
  return true;
}

bool SelSetRemoveMember(int16_t n, const TLglAddr& ent) {
  TLglAddr* head = Head(n);
  if (!head) return false;
  TPageFile* f = Dwg()->file;
  bool found = false;
  TLglAddr prev = kNilAddr, at = *head;
  for (int32_t i = 0; i < kMaxBlocks && !IsNil(at); ++i) {
    if (!RecAddrUsable(f, at)) break;
    TChunk* c = BlockPtr(f, at, true);
    if (!c) break;
    TSelSetBlock& b = SelSetBlockOf(*c);
    for (auto& s : b.slot)
      if (LglAddrEqual(s.get(), ent)) {
        s.set(kNilAddr);
        found = true;
      }
    const TLglAddr next = b.next.get();
    if (SelSetBlockEmpty(*c)) {
      if (IsNil(prev)) {
        *head = next;
      } else if (TChunk* p = BlockPtr(f, prev, true)) {
        SelSetBlockOf(*p).next.set(next);
      }
      BlockFree(f, at);
    } else {
      prev = at;
    }
    at = next;
  }
  return found;
}

int32_t SelSetCount(int16_t n) {
  TLglAddr* head = Head(n);
  if (!head) return 0;
  TPageFile* f = Dwg()->file;
  int32_t count = 0;
  TLglAddr at = *head;
  for (int32_t i = 0; i < kMaxBlocks && !IsNil(at); ++i) {
    if (!RecAddrUsable(f, at)) break;
    const TChunk* c = BlockPtr(f, at, false);
    if (!c) break;
    for (const auto& s : SelSetBlockOf(*c).slot) count += IsNil(s.get()) ? 0 : 1;
    at = SelSetBlockOf(*c).next.get();
  }
  return count;
}
