#pragma once
// The 3D settings menu (1024): display and search switches and the values
// the 3D creation commands share; and the redraws its switches need.
#include <cstdint>

// The diagnostic values of command 1035: eight debug switches and a value
// kept with the drawing, and a kernel value, which starts afresh with the
// program. The kernel's length tolerance that 1035 also sets is
// LengthTolerance() (kernel/geometry/lengthtol.h).
struct TDebug3DSettings {
  uint8_t switches[8] = {};
  int16_t viewValue = 0;
  int16_t kernelValue = 0;
};
TDebug3DSettings& Debug3DSettings();

int16_t Settings3DCmd(uint8_t mode, void* state, void* arg);
void RegisterSettings3DCommands();

// Redraws every slab of the searched layers after the slab vertex marks
// changed: with the marks as they were (erased when they were on, drawn
// when off), then as they are now.
void RedrawSlabMarks();
// Draws (switch on) or erases (off) the control points (points true) or
// the control net (false) of every Bezier surface of the searched layers,
// leaving the surfaces' own lines alone.
void RedrawBezSurfNets(bool points);
