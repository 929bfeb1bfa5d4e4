#pragma once
// The optional output devices: command 1091 the bird's-eye overview device,
// command 1097 the photo output device. This system has neither device
// driver ("QXgdt3"): where a command reaches its first device request, the
// info panel names what is missing and the command ends; the command loop
// goes on.

#include <cstdint>

constexpr int16_t kCmdBirdEyeDevice = 1091, kCmdPhotoDevice = 1097;

struct TPhotoDeviceRec {
  int16_t open = 0;
  int16_t deviceId = -1;
  int32_t secondId = -1, thirdId = -1;
  int16_t mode = 3;  // 2, 3 or 4
  uint8_t modeFlag = 0;
  int16_t option = 0;  // the entities sent: 0 the layers on, 1 the current layer, 2 the default set
};
// The record of the first run of 1097 (none before).
TPhotoDeviceRec* PhotoDevice();
bool PhotoDeviceAlloc();
void PhotoDeviceFree();
// A device request: false, with the missing driver named, in this system.
bool PhotoDeviceRequest(int16_t function, void* buffer, int32_t size);

int16_t CmdBirdEyeDevice(uint8_t mode, void* state, void* arg);
int16_t CmdPhotoDevice(uint8_t mode, void* state, void* arg);
void RegisterDeviceCommands();
