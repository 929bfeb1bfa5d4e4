#pragma once
// Command 1084, the photo menu: the point tables, the control points, the
// picture description file, the photo frame, the constructions, point
// measurement and the photo settings.

#include <cstdint>

int16_t CmdPhotoMenu(uint8_t mode, void* state, void* arg);
