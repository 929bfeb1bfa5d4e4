#pragma once
// The 3D settings menu (1024): display and search switches and the values
// the 3D creation commands share.
#include <cstdint>

int16_t Settings3DCmd(uint8_t mode, void* state, void* arg);
void RegisterSettings3DCommands();
