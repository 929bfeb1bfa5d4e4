#pragma once
// The views along a line: the elevation looking along a line picked in the
// plan (command 1018, with keys for the four standard elevations) and the
// same turn applied within the current 3D view (command 1061).

#include <cstdint>

#include "kernel/database/records.h"

// The elevation looking from p1 towards p2 (plan directions): the right of
// that direction to the right on the screen, heights up, p1 on `window`.
void ViewAlongLineMatrix(const TVec3& p1, const TVec3& p2, const TVec3& window, TMat4& m);
// The saved 3D parallel view turned to that elevation about the middle of
// the drawing window, with the plan's zoom (command 1018).
void ViewAlongLine(const TVec3& p1, const TVec3& p2);
// The working 3D parallel view turned further by that elevation (1061).
void ViewAlongLineInView(const TVec3& p1, const TVec3& p2);
// The eye point of the saved view of a slot (nothing without one).
bool ViewEyeGet(int16_t slot, TVec3& eye);
// The height of the 3D parallel view's eye point, stored in its view.
void ViewEyeHeightSet(float height);
// The current layer's reference point := p mapped back out of the working view.
void LayerRefFromView(const TVec3& p);

void RegisterLineViewCommands();
