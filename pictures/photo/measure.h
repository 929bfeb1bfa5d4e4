#pragma once
// Commands 3002 and 3006: one point measured in the photo pictures, clicked
// once per shown picture (3002) or once in a picture with a plane (3006),
// handed back in the caller's TMeasureArgRec (photocommon.h).

#include <cstdint>

int16_t CmdMeasureMulti(uint8_t mode, void* state, void* arg);
int16_t CmdMeasureSingle(uint8_t mode, void* state, void* arg);
