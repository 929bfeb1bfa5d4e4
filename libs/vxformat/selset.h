#pragma once
// A selection-set block: one chunk of the drawing file holding up to seven
// member entity addresses of one set.
//
//   OFFSET SIZE CONTENT
//    0     4    the set's next block (nil for the last); the chunk's link word
//    4    28    slots 1..7: member addresses, nil for an empty slot
// Membership is also bit N of each member's selection-set word (entity
// chunk 2, bytes 16-17); the 16 set heads live in the kernel state.

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/chunk.h"

constexpr int kSelSetSlots = 7;
constexpr int kSelSetCount = 16;

#pragma pack(push, 1)
struct TSelSetBlock {
  LeAddr next;
  LeAddr slot[kSelSetSlots];  // slot[0] is slot 1
};
#pragma pack(pop)
static_assert(sizeof(TSelSetBlock) == kChunkSize && offsetof(TSelSetBlock, slot) == 4);

inline TSelSetBlock& SelSetBlockOf(TChunk& c) { return reinterpret_cast<TSelSetBlock&>(c); }
inline const TSelSetBlock& SelSetBlockOf(const TChunk& c) {
  return reinterpret_cast<const TSelSetBlock&>(c);
}

// A fresh block: next nil and all seven slots nil.
inline void SelSetBlockInit(TChunk& c) {
  auto& b = SelSetBlockOf(c);
  b.next.set(kNilAddr);
  for (auto& s : b.slot) s.set(kNilAddr);
}
// True when no slot holds a member.
inline bool SelSetBlockEmpty(const TChunk& c) {
  for (const auto& s : SelSetBlockOf(c).slot)
    if (!IsNil(s.get())) return false;
  return true;
}
