#pragma once
// The plan view (command 1002) and the 3D parallel view (command 1003).

#include <cstdint>

#include "kernel/database/records.h"

// The 3D view of kind 1 looking straight down: the zoom of the plan view,
// all matrices the unit matrix (the first time about the middle of the
// drawing's extents).
void SetPlanView3D();
// The 3D reference point set by key F8 of command 1003.
TVec3& View3DReferencePoint();

int16_t CmdPlanView1002(uint8_t mode, void* state, void* arg);
int16_t CmdParallelView1003(uint8_t mode, void* state, void* arg);
