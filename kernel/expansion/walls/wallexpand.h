#pragma once
// The drawing of walls (kind 32): the expansion routine that hands every
// line of a wall's plan drawing (walllines.h) to the expansion dispatcher
// and the polygon routine of its 3D faces (wallpolygons.h),
// and of wall dimensions (kind 35, walldimtexts.h).

#include <cstdint>

// The view's wall display flags (the drawing options' wallDisplay): in views
// other than the plan, walls drawn as the edges of their 3D faces, with or
// without their openings, their roofs and the edges of split faces; else
// as their plan lines or their axis alone. Bit 5, which F6 sets after the
// axis, means the walls drawn in full by their plan lines, as with neither
// bit: so F6 switches between walls by their axis and walls in full, and
// the full drawing can always be had back (the stored value would otherwise
// keep a drawing on a reduced display once F6 was pressed). The walls
// menu only switches these bits and names none of their meanings: the
// meanings here are our reading of its menu texts.
enum : uint16_t {
  kWallShow3D = 0x01,
  kWallShowOpenings = 0x02,
  kWallShowRoofs = 0x04,
  kWallShowSplitEdges = 0x08,
  kWallShowAxis = 0x10,
  kWallShowFull = 0x20,
};

// Sets the wall and wall-dimension routines in the expansion's kind table.
void WallExpandInstall();
