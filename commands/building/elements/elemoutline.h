#pragma once
// A building element made from a vertex chain that point input collected:
// a covered polyline of the element type between base and top on the current
// layer, with its CADID, in an undo step of its own, drawn.

#include <cstdint>

#include "kernel/database/records.h"

// False when it could not be added; the vertices then go too.
bool ElementFromOutline(TLglAddr& first, TLglAddr& last, uint8_t closed, int16_t type, float base, float top,
                        int16_t undoLabel);
