#pragma once
// Element data applied to building elements (command 1127): the values the
// user gave in the element data dialog written into every wall, opening,
// ceiling and column of a selection set, each element one undo step.

#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/expansion/elements/elemdef.h"

// Link n (1..3) of the data onto the entity, written back: removed when the
// user removed it, else written when its entry (2, 5, 32) was given, from
// the link's source or, without one, with the entry's text as its key.
// False when nothing was written.
bool ElemDataSetLink(TEntRec& e, const TElemDefRec& data, int n);
// Links 1 and 3 (and 2 when asked).
void ElemDataSetLinks(TEntRec& e, const TElemDefRec& data, bool second);

// One element; false when it is not an element this applies to, or a value
// that neither the data nor the element gives stopped its update.
bool ElemDataUpdateWall(TEntRec& wall, const TElemDefRec& data);
bool ElemDataUpdateOpening(TEntRec& opening, const TElemDefRec& data);
// Ceilings (polylines of type 2) and columns (type 3): base and height,
// also for the ceiling's voids.
bool ElemDataUpdatePolyline(TEntRec& pline, const TElemDefRec& data);

// Registers command 1127 with the dispatcher.
void RegisterElemDataApply();
