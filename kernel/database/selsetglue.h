#pragma once
// The scans' side of the sixteen selection sets: walking a set's chain of
// blocks (libs/vxformat/selset.h) from its head in the open drawing's state.
// Adding, removing and clearing members belong to the selection-set service.

#include <cstdint>

#include "kernel/database/pagestore.h"

// The first block of set n (0..15) of the current drawing; nil when the set
// is empty or no drawing is open.
TLglAddr SelSetHeadBlock(int16_t n);

// The first member of set n: block and slot (1..7) take its place. Nil when
// the set has none.
TLglAddr SelSetWalkFirst(TPageFile* file, int16_t n, TLglAddr& block, int16_t& slot);
// The member after block/slot, skipping empty slots; nil at the end (or at a
// block that cannot be read).
TLglAddr SelSetWalkNext(TPageFile* file, TLglAddr& block, int16_t& slot);
// The walk from a given first block (the primitive of SelSetWalkFirst).
TLglAddr SelSetWalkFrom(TPageFile* file, const TLglAddr& first, TLglAddr& block, int16_t& slot);
