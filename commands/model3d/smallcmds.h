#pragma once
// Two small commands of the icon bars: the 3D preview (3013), which shows
// the drawing's 3D entities through the installed preview link, and 3015,
// which runs command 1001 once and ends with it.

#include <cstdint>

constexpr int16_t kCmdParvoPreview = 3013;
constexpr int16_t kCmdRun1001 = 3015;

int16_t CmdParvoPreview(uint8_t mode, void* state, void* arg);
int16_t CmdRun1001(uint8_t mode, void* state, void* arg);
void RegisterSmallModelCommands();
