#pragma once
// A square polygon or slab (kinds 14, 23) added to the current layer for
// the tests of the commands that take polygons: from (x, y) with the side,
// at height z, the given thickness upwards, without holes.

#include <gtest/gtest.h>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"

inline TEntRec AddSquare(int16_t kind, float x, float y, float side, float z = 0, float thickness = 0) {
  TEntRec e{};
  EntInit(e, kind);
  e.ply.npnts = 4;
  const TVec3 p[4] = {{x, y, z}, {x + side, y, z}, {x + side, y + side, z}, {x, y + side, z}};
  for (int i = 0; i < 4; ++i) e.ply.poly[i] = p[i], e.ply.isln[i] = 1;
  e.ply.thick = TVec3{x, y, z + thickness};
  SetNil(e.ply.firstHole);
  SetNil(e.ply.lastHole);
  EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  return e;
}
