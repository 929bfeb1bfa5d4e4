#pragma once
// The stair command (1147): a menu of the stair kinds (F1 to F10, Shift+F1
// timber or solid), the stair's start point and a point in the direction of
// its climb, then the stair dialog of the kind on the current stair of that
// type; on OK the stair's 3D slabs go on the stair layer and its plan symbol
// on the current layer, as one undo step. The stair's height is the current
// zone's storey height.

#include <cstdint>
#include <string>
#include <vector>

#include "design/fitout/include/treppeninfo.h"
#include "kernel/database/records.h"

// The program's stair dialog: 1 when the user confirmed the edited stair,
// else 0 (the stair left as it was). `textures` holds the texture name of
// each part (by the library's material slot, ANSI, empty for none): the
// stair's own on the way in (none yet for a new one: the dialog's
// defaults), the chosen ones on OK. The main form installs its own; without
// one the stair is placed as it stands.
using TStairDialogProc = int32_t (*)(TREPPE* stair, std::vector<std::string>& textures);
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

// A placed stair's entity (a slab or a line of its symbol) picked: its
// dialog on its stored form, and OK replaces the stair's entities in one
// undo step (Storno changes nothing). False when the entity is of no placed
// stair; true when it is (done, cancelled or the reason told).
bool StairEditPlaced(const TEntRec& picked);

// Registers command 1147 with the dispatcher, and the stair's re-opening
// with the identify pick.
void RegisterStairCommand();
