#pragma once
// The oblique view command (1005) and the oblique view it sets.

#include <cstdint>
#include <numbers>

#include "kernel/database/records.h"

// The view-state settings: oblique angle (radians), factor and method (0
// the turned plan, 1 the elevation along a line).
struct TObliqueSettings {
  float angle = std::numbers::pi_v<float> / 4;
  float factor = 0.5f;
  int16_t method = 0;
};
TObliqueSettings& ObliqueSettings();

// The view matrix (row vectors). Method 0: turned about the centre by the
// angle, heights slanted up the screen by the factor, the centre moved to
// the window's centre. Method 1: the elevation looking from p1 towards p2
// about (p1, midHeight), its depth slanted at angle - pi/2.
void ObliqueMatrix(int16_t method, const TVec3& p1, const TVec3& p2, float angle, float factor, const TVec3& centre,
                   const TVec3& window, float midHeight, TMat4& m);
// Switches to the oblique view built by ObliqueMatrix about the drawing's
// extents and shows it.
void ObliqueView(int16_t method, const TVec3& p1, const TVec3& p2, float angle, float factor);

void RegisterObliqueViewCommand();
