#pragma once
// Command 3000: the frame of a picture format on the marker layer, the view
// zoomed so that it fills the work window.

#include <cstdint>

int16_t CmdPhotoFrame(uint8_t mode, void* state, void* arg);
