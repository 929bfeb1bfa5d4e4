#pragma once
// The wall display command (1140): F1 switches walls in views to their 3D
// faces; while that is on, F2 to F4 add the openings, the roofs and the
// edges of split faces; F6 turns between walls drawn by their axis and by
// their outline. Every change redraws the visible walls; Shift+F10 ends.
#include <cstdint>

// Erases every wall of the layers that are on as drawn with the old flags
// and draws it with the new ones, until the break key; the new flags are
// the view's afterwards, also after a break.
void WallsRedraw(uint16_t oldFlags, uint16_t newFlags);

// The flags after a key (F1..F4, F6 as slots 1..4 and 6) and the info
// message that says the new state; false for other keys.
bool WallDisplayKey(int slot, uint16_t flags, uint16_t& next, int16_t& info);

int16_t CmdWallDisplay(uint8_t mode, void* state, void* arg);
