#pragma once
// The back-step ring of the wall drawing command: the last 40 walls drawn,
// each held by its layer name and CADID with the chain point at which it
// began. An entry with CADID 0 is empty; after 40 pushes the oldest entries
// are overwritten, and popping past them finds empty entries.

#include <cstdint>

#include "kernel/database/records.h"

constexpr int kWallChainRingSize = 40;

#pragma pack(push, 4)
struct TWallChainEntry {  // 24 bytes
  char layer[8];          // the wall's layer name, blank padded
  int32_t cadid;          // 0: empty
  TVec3 start;            // the chain point at which the wall began
};
struct TWallChainRing {
  int32_t index;  // 0..39, the current entry
  TWallChainEntry entry[kWallChainRingSize];
};
#pragma pack(pop)
static_assert(sizeof(TWallChainEntry) == 24);

// One entry filled with the wall (given a CADID when it has none) and the
// point; the wall an entry names (false when empty or gone).
void WallChainEntrySet(TWallChainEntry& e, TEntRec& wall, const TVec3& start);
bool WallChainEntryGetWall(const TWallChainEntry& e, TEntRec& wall);

void WallChainRingInit(TWallChainRing& r);
// Steps on and fills the new current entry with the wall (given a CADID
// when it has none) and the point.
void WallChainRingPush(TWallChainRing& r, TEntRec& wall, const TVec3& start);
// Empties the current entry and steps back.
void WallChainRingPop(TWallChainRing& r);
// The current entry's wall; false when the entry is empty or the wall is gone.
bool WallChainRingGetWall(const TWallChainRing& r, TEntRec& wall);
// The current entry's point; false for an empty entry.
bool WallChainRingGetPoint(const TWallChainRing& r, TVec3& p);
bool WallChainRingIsEmpty(const TWallChainRing& r);
