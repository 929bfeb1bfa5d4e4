#pragma once
// The drawing of walls (kind 32): the expansion routine that hands every
// line of a wall's plan drawing (walllines.h) to the expansion dispatcher
// and the polygon routine of its 3D faces (wallpolygons.h),
// and of wall dimensions (kind 35, walldimtexts.h).

// Sets the wall and wall-dimension routines in the expansion's kind table.
void WallExpandInstall();
