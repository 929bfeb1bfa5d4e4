#pragma once
// The 3D arc command (1013): arcs and circles from the arc input stored as
// 3D arcs at the base or the top height, in a 3D view in its plane.

#include <cstdint>

#include "kernel/database/records.h"

// The view-state division count of the 3D arcs and the cone frustums:
// segments of a full circle, kept by ClampCount36 within the view state's
// least count and 36.
int16_t& CurveDivisions();

// The view-state settings of the command: the height mode (1 the base
// height, 2 the top height) and the arc switch stored in the entity.
struct TArc3DSettings {
  int16_t heightMode = 1;
  uint8_t arcSwitch = 0;
};
TArc3DSettings& Arc3DSettings();

// The 3D arc entity (kind 13) about the centre at height z, turned into the
// plane of `view` when one is given (its inverse matrix).
void Arc3DBuild(const TVec3& centre, float z, float radius, float start, float end, const TMat4* view,
                TEntRec& e);
// The radius is above 0, the angle range is not empty and there are more
// than 3 divisions.
bool Arc3DValid(const TEntRec& e);

void RegisterArc3DCommand();
