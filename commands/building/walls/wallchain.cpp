// The back-step ring of the wall drawing command.
#include "commands/building/walls/wallchain.h"

#include <cstring>

#include "kernel/database/entities.h"

// Keeps walls by layer name and CADID and looks them up afresh when asked. Push and pop move one
// index round a fixed array, the getters read the entry there, and CADID 0 marks where stepping
// back ends.
void WallChainEntrySet(TWallChainEntry& e, TEntRec& wall, const TVec3& start) {
  std::memset(&e, 0, sizeof e);
  if (EntGetCadid(wall) == 0) EntAssignCadid(wall);
  int32_t cadid = 0;
  char layer[8];
  std::memset(layer, ' ', sizeof layer);
  // A failed lookup stores CADID 0, so the entry reads as empty although a push has already moved
  // the index.
  if (!EntGetLayerCadid(wall, layer, cadid)) cadid = 0;
  std::memcpy(e.layer, layer, sizeof layer);
  e.cadid = cadid;
  e.start = start;
}

bool WallChainEntryGetWall(const TWallChainEntry& e, TEntRec& wall) {
  if (e.cadid == 0) return false;
  return EntFindByLayerCadid(wall, e.layer, e.cadid) && wall.kind == VXEntWall;
}

void WallChainRingInit(TWallChainRing& r) { std::memset(&r, 0, sizeof r); }

void WallChainRingPush(TWallChainRing& r, TEntRec& wall, const TVec3& start) {
  // After init the first push fills entry 1; from 39 the index wraps to 0.
  r.index = (r.index + 1) % kWallChainRingSize;
  WallChainEntrySet(r.entry[r.index], wall, start);
}

void WallChainRingPop(TWallChainRing& r) {
  std::memset(&r.entry[r.index], 0, sizeof r.entry[r.index]);
  // Adding 39 instead of subtracting 1 keeps the remainder from going negative: 0 becomes 39.
  r.index = (r.index + kWallChainRingSize - 1) % kWallChainRingSize;
}

bool WallChainRingGetWall(const TWallChainRing& r, TEntRec& wall) {
  return WallChainEntryGetWall(r.entry[r.index], wall);
}

// The wall is not looked up, so the point is still given when the wall is gone.
bool WallChainRingGetPoint(const TWallChainRing& r, TVec3& p) {
  const TWallChainEntry& e = r.entry[r.index];
  if (e.cadid == 0) return false;
  p = e.start;
  return true;
}

bool WallChainRingIsEmpty(const TWallChainRing& r) { return r.entry[r.index].cadid == 0; }
