#pragma once
// Which entity kinds the three expansion dispatchers (expand.h) hand on to
// their per-kind routines. A program that shows only some kinds (the 2D
// editor) sets masks; an entity of a kind left out is neither drawn, nor
// picked, nor output. Bit k stands for kind k; a mask of 0 hands on every
// kind, which is the start.

#include <cstdint>

struct TExpandKindMasks {
  uint64_t expand = 0;    // EntExpand and the symbol and group instances
  uint64_t points = 0;    // EntExpandPoints
  uint64_t polygons = 0;  // EntExpandPolygons
};

void ExpandSetKindMasks(const TExpandKindMasks& masks);
const TExpandKindMasks& ExpandKindMasks();
// True when a mask lets the kind through.
inline bool ExpandKindPasses(uint64_t mask, int kind) {
  return mask == 0 || (kind >= 0 && kind < 64 && ((mask >> kind) & 1) != 0);
}
