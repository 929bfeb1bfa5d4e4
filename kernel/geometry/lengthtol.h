#pragma once
// The kernel's length tolerance and its square: 1e-6 and 1e-12 at start-up,
// changed only by the 3D diagnostics command. The tests that are meant to
// follow it read it here; kLengthTol (vecmath.h) stays the fixed value.

float& LengthTolerance();
float& LengthToleranceSq();
