#pragma once
// Walking the faces (polygons and slabs) of a selection set in scan order.

#include <cstdint>

#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"

// Calls f for every polygon and slab of the set, marked ones skipped when
// asked, while it gives true.
template <class F>
void ForSetFaces(int16_t set, bool skipMarked, F f) {
  TEntScan scan{};
  ScanInit(scan);
  ScanSetSelection(scan, set);
  if (skipMarked) ScanSkipMarked(scan);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if ((e.kind == VXEntPly || e.kind == VXEntSlb) && !f(e)) break;
  }
}
