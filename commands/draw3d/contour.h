#pragma once
// The contour command (1041): a smooth 3D curve (kind 18) through up to 36
// points, open (mode 0), closed (mode 1) or open between a given start and
// end direction (mode 2). Points are picked in the plan or the view plane
// and take the current height of the height source shared with the Bezier
// surfaces, or come as full 3D points from the coordinate input.

#include <cstdint>

#include "kernel/database/records.h"

struct TContourSettings {
  int16_t mode = 0;        // 0 open, 1 closed, 2 open with start and end directions
  int16_t segments = 10;   // steps of each span, 3 .. 36
  float factor = 1.0f;     // stiffness at the knots
  uint8_t heightsOn = 0;   // the current height replaces every point's z at creation
};
TContourSettings& ContourSettings();

// Fills mode, segments and factor from the settings and, for points picked
// in the plan or view plane (not 3D input), gives every point and both
// direction points the height when heights are on, then takes them through
// the inverse matrix when one is given (a 3D view).
void ContourFinish(TEntRec& e, const TContourSettings& k, bool input3d, float height, const TMat4* inverse);

int16_t ContourCmd(uint8_t mode, void* state, void* arg);
void RegisterContourCommand();
