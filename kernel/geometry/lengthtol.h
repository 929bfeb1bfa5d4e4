#pragma once
// The kernel's length tolerance: the one value below which a length counts
// as zero, for every length test of the kernel (normalising, short faces and
// segments, angle ranges, drag previews). It is 1e-6 at start-up and changed
// only by the 3D diagnostics command, so a changed value reaches every test
// alike; its square is derived from it.

constexpr float kLengthTolStart = 1e-6f;  // the value at start-up

float& LengthTolerance();
float LengthToleranceSq();
