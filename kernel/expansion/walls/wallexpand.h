#pragma once
// The drawing of walls (kind 32): the expansion routine that hands every
// line of a wall's plan drawing (walllines.h) to the expansion dispatcher
// and the polygon routine of its 3D faces (wallpolygons.h),
// and of wall dimensions (kind 35, walldimtexts.h).

#include <cstdint>

// The view's wall display flags (the drawing options' wallDisplay): in views
// other than the plan, walls drawn as the edges of their 3D faces, with or
// without their openings, their roofs and the edges of split faces; else
// as their plan lines, their axis alone or their outline alone.
enum : uint16_t {
  kWallShow3D = 0x01,
  kWallShowOpenings = 0x02,
  kWallShowRoofs = 0x04,
  kWallShowSplitEdges = 0x08,
  kWallShowAxis = 0x10,
  kWallShowOutline = 0x20,
};

// Sets the wall and wall-dimension routines in the expansion's kind table.
void WallExpandInstall();
