#pragma once
// A closed polyline through the given points, stored on the current layer
// of the open drawing with the drawing's pen. Tests only.

#include <gtest/gtest.h>

#include <vector>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/geometry/polyvert.h"

inline TEntRec StoredOutline(const std::vector<TVec3>& pts) {
  TEntRec e;
  EntInit(e, VXEntPln);
  e.pln.pclos = 1;
  for (const TVec3& p : pts) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = p;
    EXPECT_TRUE(PolyvertAddTo(v, e.pln.firstVert, e.pln.lastVert, CurDwgFile()));
  }
  EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  return e;
}
