#pragma once
// Polyline input (sub-command 16): the user builds a polyline of straight
// and arc segments point by point, straight into the caller's vertex list in
// the open drawing. Callers push it with CallGetPointEx and find the outcome
// in their TContourArgRec (status 0 finished with two points or more, 1 the
// last vertex could not be read, 2 ended by a key, with the key and its
// function-key slot). The caller's function keys stay in the key bar below
// the input's own.

#include <cstdint>

#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/vec3.h"

int16_t CmdPolyInput(uint8_t mode, void* state, void* arg);  // 16

// Draws (mode 1) or erases (mode 0) the vertex list as a polyline, only when
// draw is set.
void DrawVertexList(int16_t mode, const TLglAddr& first, const TLglAddr& last, uint8_t draw, uint8_t closed);

void RegisterPolyInput();
