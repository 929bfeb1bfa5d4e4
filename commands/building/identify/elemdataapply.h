#pragma once
// Element data applied to building elements (command 1127): the values the
// user gave in the element data dialog written into every wall, opening,
// ceiling and column of a selection set, each element one undo step.

#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/expansion/elements/elemdef.h"

// One element; false when it is not an element this applies to, or a value
// that neither the data nor the element gives stopped its update.
bool ElemDataUpdateWall(TEntRec& wall, const TElemDefRec& data);
bool ElemDataUpdateOpening(TEntRec& opening, const TElemDefRec& data);
// Ceilings (polylines of type 2) and columns (type 3): base and height,
// also for the ceiling's voids.
bool ElemDataUpdatePolyline(TEntRec& pline, const TElemDefRec& data);

// Registers command 1127 with the dispatcher.
void RegisterElemDataApply();
