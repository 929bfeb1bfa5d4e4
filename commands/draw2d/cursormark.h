#pragma once
// The marks of the cursor and of given points: the cursor cross (drawn in
// exclusive-or, so that drawing it twice takes it away) with its arms turned
// by the grid or user angle, and the small cross that marks a given point.

#include "libs/vxformat/vec3.h"

void DrawCursorMark(const TVec3& at);
void DrawCrossMark(const TVec3& at);
