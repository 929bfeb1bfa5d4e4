#pragma once
// The editor's zoom to a window: a step of the drawing's zoom table that
// holds the window, never a free zoom.
#include <cstdint>

#include "libs/vxformat/vec3.h"

namespace sketch {

// The first zoom step 1..N whose screen window is larger than the box
// corner1..corner2 (by width when the box is wider than the working view,
// else by height), N when none is; its zoom and the origin that centres the
// box. False, nothing changed, for a box without width or height.
bool ScaleForWindow(const TVec3& corner1, const TVec3& corner2, int16_t& index, float& scale, float& originX,
                    float& originY);
// The zoom of step index (the current zoom for 0) and the origin of the
// work window centred on centre.
void ScaleOrigin(const TVec3& centre, int16_t index, float& scale, float& originX, float& originY);

// While on, the zoom window and every zoom to a box go through
// ScaleForWindow.
void EditorZoomStepsOnly(bool on);

}  // namespace sketch
