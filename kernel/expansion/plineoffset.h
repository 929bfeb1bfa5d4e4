#pragma once
// A polyline offset by a fixed distance as a new polyline of the drawing.

#include "kernel/database/records.h"

// The outline of `src` offset by `distance` (outward when positive, with
// the view tolerance) as a new closed polyline with the source's base, top
// and pen, added to the current layer; `dst` holds it. A distance below the
// tolerance copies the polyline. False when nothing was made.
bool PlineOffset(const TEntRec& src, TEntRec& dst, float distance);
