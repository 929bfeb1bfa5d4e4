#pragma once
// The points of the point marks (kind 5) of the drawing, in drawing order.

#include <vector>

#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"

inline std::vector<TVec3> Marks() {
  std::vector<TVec3> out;
  TEntScan scan{};
  ScanInit(scan);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (e.kind == 5) out.push_back(e.mrk.mrkpnt);
  }
  return out;
}
