#pragma once
// Closed polylines of the open drawing for tests: one vertex per point,
// straight unless a bulge is given for it, on the current layer.

#include <vector>

#include <gtest/gtest.h>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/geometry/polyvert.h"

inline TEntRec AddClosedPline(const std::vector<TVec3>& pts, const std::vector<float>& bulges = {}) {
  TEntRec e;
  EntInit(e, VXEntPln);
  EXPECT_TRUE(EntAdd(e, TLineAttr{7, 1, 1, 0, 314.96f, 0}, DwgCurLayer()));
  e.pln.pclos = 1;
  for (size_t i = 0; i < pts.size(); ++i) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = pts[i];
    if (i < bulges.size() && bulges[i] != 0) v.kind = kVertArc, v.bulge = bulges[i];
    EXPECT_TRUE(PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert));
  }
  EXPECT_TRUE(EntUpdate(e));
  return e;
}
