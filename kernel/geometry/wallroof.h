#pragma once
// Wall measures that follow the wall-roof connections of a wall.
//
// A roof connection (kind 36) hangs on its wall as a part: a copy of the
// wall's system whose Back..Front is the stretch it covers, and a plane
// a*x + b*y + c*z + d = 0 in world coordinates. Along that stretch the wall's
// top follows the plane, never above the wall's Hite and never below its
// Base. Where connections overlap, the lowest top holds.

#include <cstdint>

#include "kernel/database/records.h"

// The height of the roof connection's plane over the wall-local point
// (x across, y along), measured from base: false for other kinds, a point
// outside the connection's along-range, or a vertical plane.
bool WallRoofHeightAt(const TEntRec& roof, const TVec3& local, float base, float& height);

// The wall's volume: plan area times height, or with roof connections the
// integral of the height under the roofs along the axis times the width.
// False for other kinds and when the wall's parts cannot be read.
bool WallVolume(const TEntRec& e, float& value);

// The face area between two along-positions (either order): the integral of
// the wall's height there, the greatest height met, and roofed 1 when a roof
// connection covers part of the range. False for other kinds and when the
// wall's parts cannot be read.
bool WallFaceArea(const TEntRec& wall, float from, float to, uint8_t& roofed, float& area,
                  float& height);
