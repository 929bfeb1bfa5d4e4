#pragma once
// The cone frustum command (1019): a truncated cone, or a sector of one,
// between the drawing's base height and top height.

#include <cstdint>

#include "kernel/database/records.h"

// The view-state settings of the command: the end switch (the faces are
// closed, stored in the entity). The vertical switch is the skew box's
// (SkewBoxSettings), the division count the 3D arcs' (CurveDivisions).
struct TFrustumSettings {
  uint8_t closed = 1;
};
TFrustumSettings& FrustumSettings();

// The frustum entity (kind 24): placed at the base centre at `base`, the top
// centre `offset` away (x, y in the plan, z the height), the angles put in
// order with equal ones making a full circle.
void FrustumBuild(const TVec3& centre, float base, const TVec3& offset, float baseRadius, float topRadius,
                  float start, float end, TEntRec& e);
// The kind is 24, both radii are positive and the angle range is not empty.
bool FrustumValid(const TEntRec& e);

void RegisterConeFrustumCommand();
