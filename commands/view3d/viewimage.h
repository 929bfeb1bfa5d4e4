#pragma once
// The 3D image (command 1007): the view made into plain 2D lines, or a
// given layer (the hidden-line result) settled as the user chooses.

#include <cstdint>

#include "libs/vxformat/lgladdr.h"

int16_t CmdViewImage1007(uint8_t mode, void* state, void* arg);
// A layer address as the command's argument value.
int32_t ViewImageLayerValue(const TLglAddr& layer);
