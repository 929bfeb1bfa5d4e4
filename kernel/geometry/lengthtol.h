#pragma once
// The kernel's length tolerance (1e-6 at start-up, changed only by the 3D
// diagnostics command) and its square. The tests that are meant to
// follow it read it here; kLengthTol (vecmath.h) stays the fixed value.

float& LengthTolerance();
float LengthToleranceSq();
