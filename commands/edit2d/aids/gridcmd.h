#pragma once
// 507: the grid menu. The drawing aids every layer carries for itself, set
// on the current layer: the snap grid and its switch, the two display grids
// (dots and crosses) with their spacings and colours, the cross size, the
// grid angle, the grid origin (to every layer at once when asked), the angle
// divisions of the ortho/angle lock; besides them the free cursor and the
// coordinate display mode. A displayed grid that changes is erased with its
// old values, stored, and drawn with the new ones, so no stale points stay.
#include <cstdint>

int16_t CmdGrid(uint8_t mode, void* state, void* arg);
void RegisterGridCommand();
