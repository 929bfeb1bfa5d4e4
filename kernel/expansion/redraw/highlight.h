#pragma once
// Entities drawn in and out of their highlighted look, kept in step with the
// highlight set (selection set 10) of the open drawing.
//
// Membership itself (the set's blocks and the members' selection-set bits)
// is the drawing database's (kernel/database/selsets.h, EntSetSelSetBit);
// these routines only add and remove through it and draw. Every drawing
// prepares options for the current view and goes through DrawEntOpts: mode 0
// erases, mode 1 draws, the options' highlight switch picks the look. An
// entity's pick flag is whether it has a layer.

#include <cstdint>

#include "kernel/database/records.h"

constexpr int16_t kHighlightSetNo = 10;

// on: (updateSet: joins set 10) erases the normal look and draws the
// highlighted one. off: (updateSet: leaves set 10) erases the highlighted
// look and, with redrawNormal, draws the normal one.
void EntHighlight(bool on, TEntRec& ent, bool updateSet, bool redrawNormal);
// Walks set 10 (the next member is taken before anything changes): remove
// takes each member out of the set, eraseHighlighted erases its highlighted
// look, redrawNormal draws it normally.
void HighlightSetWalk(bool remove, bool redrawNormal, bool eraseHighlighted);
// HighlightSetWalk(remove, redrawNormal, true) inside the drawing surface's
// begin-draw and end-draw bracket.
void HighlightClearAll(bool remove, bool redrawNormal);
// Empties set 10 without drawing.
void HighlightSetEmpty();
// Highlights every member of set n (joining set 10) inside the begin-draw
// bracket; stops as soon as a user break is seen.
void HighlightSelSet(int16_t n);
