#pragma once
// Command 3001: the photo settings, their colours, options and file.

#include <cstdint>

int16_t CmdPhotoSettings(uint8_t mode, void* state, void* arg);
