// Shared pieces of the railing tests: an element pool freed at the end of
// its scope, and a railing block of plain timber-stair values.
#pragma once

#include <cstdint>

#include "design/fitout/include/treppe.h"
#include "gelaender.h"
#include "stairs_intern.h"

namespace fitout {

// The geometry library keeps one pool at a time: each test frees its pool
// before it makes the next. New elements take the working frame, set here
// to the identity as a stair build does.
struct Pool {
  Pool() { TransformationBezugSetzen(0, 0, 0, 0, 0, 0); }
  int32_t elemCount = 0, koorCount = 0;
  tPolyElement* elems = nullptr;
  tPolyKoor* koor = nullptr;
  ~Pool() { TreppenElementeFreigeben(&elemCount, &elems, &koorCount, &koor); }
  GelaenderPool P() { return {&elemCount, &elems, &koorCount, &koor}; }
  int32_t Count(int32_t code) const {
    int32_t n = 0;
    for (int32_t i = 0; i < elemCount; ++i) n += elems[i].lTyp == code;
    return n;
  }
};

inline TREPPE_GELAENDER Block(int32_t stil = 8, int32_t pfosten = 1) {
  TREPPE_GELAENDER g{};
  g.lArt = 2;
  g.lStil = stil;
  g.dHoehe = 90;
  g.dHandlaufHoehe = 6;
  g.dSeitenmass1 = 5;
  g.fHandlaufDurchmesser = 4.0000004f;
  g.lStabForm = 1;
  g.dStabTiefe = 3;
  g.dStabBreite = 4;
  g.dStabAbstand = 15;
  g.dStabDurchmesser = 3;
  g.lPfostenArt = pfosten;
  g.dSeitenmass2 = 8;  // +216 post depth
  g.dPfostenTiefe = 6; // +224 post width
  g.dPfostenHoehe = 90;
  g.fPfostenDurchmesser = 8;
  return g;
}

}  // namespace fitout
