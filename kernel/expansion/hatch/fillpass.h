#pragma once
// The area-fill pass of a regeneration: before the entities are drawn, every
// closed entity that carries the fill attribute ("FILLCOLR") on a visible
// layer is filled, also inside symbols and reference drawings; polygons
// with holes are filled as triangles, polylines with inner polylines as one
// outline joined to the inner loops by bridges. A second pass fills the
// members of the display settings' fill selection set.
//
// Fill status: the result of the last fill, 0 go on, -1 stop (the redraw
// shows message 68), -2 broken off by the user. Every walk stops as soon as
// it is not 0.

#include <cstdint>

#include "kernel/database/records.h"

int16_t& FillStatus();

void FillEntity(const TEntRec& e);
void FillEntityMatrix(const TEntRec& e, const TMat4& m);
void FillDispatch(const TEntRec& e, int16_t mode, bool withMatrix, const TMat4& m);
void FillCheck(const TEntRec& e, int16_t mode, bool withMatrix, const TMat4& m);
void FillLayer(const TLyrRec& l, int16_t mode);
void FillPassLayers(int16_t mode);
void FillPassSelSet(int16_t mode);
bool SymbolHasFillColor(const TEntRec& sym);
