#pragma once
// Lines, circles and arcs added to the open drawing in its pen, for the
// drawing and editing tests.

#include <gtest/gtest.h>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"

// A line (or another kind with two points) on the layer, the current one
// when none is given.
inline TEntRec AddLineEnt(float x1, float y1, float x2, float y2, int16_t kind = VXEntLin, TLglAddr layer = {}) {
  TEntRec e;
  EntInit(e, kind);
  e.lin.pt1 = {x1, y1, 0};
  e.lin.pt2 = {x2, y2, 0};
  EXPECT_TRUE(EntAdd(e, Dwg()->pen, IsNil(layer) ? DwgCurLayer() : layer));
  return e;
}

inline TEntRec AddCircleEnt(float x, float y, float r) {
  TEntRec e;
  EntInit(e, VXEntCrc);
  e.arc.Center = {x, y, 0};
  e.arc.Radius = r;
  EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  return e;
}

inline TEntRec AddArcEnt(float x, float y, float r, float start, float end) {
  TEntRec e;
  EntInit(e, VXEntArc);
  e.arc.Center = {x, y, 0};
  e.arc.Radius = r;
  e.arc.Startang = start;
  e.arc.Endang = end;
  EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  return e;
}
