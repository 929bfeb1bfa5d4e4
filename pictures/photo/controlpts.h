#pragma once
// Command 1087 gives the photo pictures their standpoints and control
// points (taken from the point tables and clicked in the pictures), solves
// them and deletes their photo data; command 3007 gives a picture its plane
// from clicked control points or from a 3D polygon of the drawing.

#include <cstdint>

int16_t CmdPhotoControlPoints(uint8_t mode, void* state, void* arg);
int16_t CmdPicturePlane(uint8_t mode, void* state, void* arg);
