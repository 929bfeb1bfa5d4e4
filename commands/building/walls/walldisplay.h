#pragma once
// What the wall display command (1140, wallcmds.h) does to the walls in
// views: the redraw with new flags and the flags each key gives.
#include <cstdint>

// Erases every wall of the layers that are on as drawn with the old flags
// and draws it with the new ones, until the break key; the new flags are
// the view's afterwards, also after a break.
void WallsRedraw(uint16_t oldFlags, uint16_t newFlags);

// The flags after a key (F1..F4, F6 as slots 1..4 and 6) and the info
// message that says the new state; false for other keys.
bool WallDisplayKey(int slot, uint16_t flags, uint16_t& next, int16_t& info);
