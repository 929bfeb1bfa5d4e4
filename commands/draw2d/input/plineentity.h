#pragma once
// A polyline entity (kind 25) made from a vertex list that the polyline or
// contour input left in the drawing.

#include "kernel/database/records.h"

// Adds it on the layer with the current pen and the current base and
// height, and draws it; on failure the add is reported and the vertex list
// deleted. The list's addresses are set to nil either way: the entity (or
// nothing) owns the vertices now.
bool PolylineEntityAdd(TLglAddr& first, TLglAddr& last, uint8_t closed, const TLglAddr& layer, TEntRec& e);
