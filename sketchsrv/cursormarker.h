#pragma once
// The editor's cursor marker: the kernel's cursor mark, then a rectangle
// of two half sizes turned by the cursor direction, drawn in exclusive-or.
#include <cstdint>

#include "libs/vxformat/vec3.h"

namespace sketch {

struct TCursorMarker {
  float dirCos = 1, dirSin = 0;  // the cursor direction
  int16_t counters[2] = {0, 0};  // the kernel's mark is drawn while both are below 2
  float halfA = 0, halfB = 0;    // along and across the direction; 0, 0: no rectangle
};
TCursorMarker& CursorMarker();

// Takes the marker's direction and half sizes from the kernel: the
// direction of the cursor's cross (the grid's turn, or the user direction
// while it is on); the half sizes of the object snap's aperture (its pixels
// in drawing units across and up) while the snap is on and the drawing asks
// for the aperture to be shown, else none.
void CursorMarkerFeed();

// The rectangle's corners p + (±A c ∓ B s, ±A s ± B c), in drawing order.
void CursorRectangleCorners(const TVec3& p, const TCursorMarker& m, TVec3 out[4]);
// The kernel's cross (while both counters are below 2), then the rectangle
// in the current pen's colour. The rectangle stands for the aperture square
// of the kernel's mark, which is therefore not drawn as well.
void CursorRectangle(const TVec3& p);

}  // namespace sketch
