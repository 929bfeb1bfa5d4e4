// The shading library's drawing procedures over the device call layer.
#include "shell/shadeprocs.h"

#include "shell/gdtcall.h"

extern "C" void ShadeDotProc(int16_t x, int16_t y, int16_t colour) { GdtDot(x, y, colour); }

extern "C" void ShadeHLineProc(int16_t x1, int16_t x2, int16_t y, int16_t colour) { GdtHorzLine(x1, x2, y, colour); }
