#pragma once
// The small cross that marks a given point, in the current pen colour (the
// cursor cross itself is the cursor figure's, cursorfig.h).

#include "libs/vxformat/vec3.h"

void DrawCrossMark(const TVec3& at);
