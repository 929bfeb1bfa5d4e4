#pragma once
// The two drawing procedures that the shading renderer hands to the shading
// library when it starts it: the library draws through them into the
// current graphics device.

#include <cstdint>

extern "C" {
// One pixel (the driver's dot entry).
void ShadeDotProc(int16_t x, int16_t y, int16_t colour);
// A horizontal line (the driver's horizontal-line entry), values passed on in order.
void ShadeHLineProc(int16_t x1, int16_t x2, int16_t y, int16_t colour);
}
