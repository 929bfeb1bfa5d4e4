#pragma once
// Command 1096: markers, lines, polygons, arcs, circles and surfaces built
// from points measured in the photo pictures.

#include <cstdint>

int16_t CmdPhotoConstruct(uint8_t mode, void* state, void* arg);
