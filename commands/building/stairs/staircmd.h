#pragma once
// The stair command (1147): a menu of the stair kinds (F1 to F10, Shift+F1
// timber or solid), the stair's start point and a point in the direction of
// its climb, then the stair dialog of the kind on the current stair of that
// type; on OK the stair's 3D slabs go on the stair layer and its plan symbol
// on the current layer, as one undo step. The stair's height is the current
// zone's storey height.

#include <cstdint>

#include "design/fitout/include/treppeninfo.h"
#include "kernel/database/records.h"

// The program's stair dialog: 1 when the user confirmed the edited stair,
// else 0 (the stair left as it was). The main form installs its own; without
// one the stair is placed as it stands.
using TStairDialogProc = int32_t (*)(TREPPE* stair);
void SetStairDialogProc(TStairDialogProc proc);

// The stair dialog's type code (0 to 17) of a menu kind (1 to 10, the
// library's stair kinds) in timber or solid.
int32_t StairTypeCode(int16_t kind, bool timber);

// The storey height of the current layer's zone: its base and the height up
// to the next zone's base above it (or its own working space's top when no
// zone lies above); false when the current layer has no zone.
bool StairZoneLevels(float& base, float& height);

// The stair of a type the next placing starts from (the last one placed,
// as it was confirmed); null before the first.
const TREPPE* StairOfType(int32_t type);

// Registers command 1147 with the dispatcher.
void RegisterStairCommand();
