#pragma once
// Placing symbols: the values a placement takes (angle, scales, insertion
// height, two-point rotation, explode), the placement itself, and the
// handle point that a click in a page cell stands for in the symbol.

#include <cstdint>

#include "kernel/database/records.h"

// The undo label of a placement.
constexpr int16_t kUndoSymPlace = 3274;

// The insertion values, kept while the program runs.
struct TSymInsertSettings {
  float angle = 0;                    // radians
  float scaleX = 1, scaleY = 1, scaleZ = 1;
  float z = 0;                        // insertion height
  uint8_t twoPoint = 0;               // the angle is given by a second point
  uint8_t explode = 0;                // the symbol's entities are copied instead of a reference
  uint8_t selSet = 0;                 // bits 0..7: the selection set the copies join (0 none)
  float widthFactor = 1;              // line width factor of the placed entities
};
TSymInsertSettings& SymInsertSettings();

// The placement matrix: moved by -handle, scaled, turned about z by the
// angle, moved to (point x, point y, insertion height).
void SymPlaceMatrix(const TVec3& handle, float angle, const TVec3& point, TMat4& m);

// Places one symbol on the current layer with the current pen, drawn and
// noted for undo (the caller brackets the undo step): a reference, or with
// explode (plan views only, else message 1621) copies of its entities.
// False when nothing was placed.
bool SymPlace(const TSymRec& sym, bool explode, const TVec3& handle, float angle, const TVec3& point);

// The insertion values on the prompt line.
void SymInsertInfo(bool twoPoint);

// Maps a point clicked in page cell `cell` into the symbol's coordinates
// (the cell standing for the symbol's extents widened to the cell's shape)
// and snaps it to the symbol's geometry; false when no snap point is found.
bool SymCellSnap(TVec3& point, int16_t cell, const TSymRec& sym);
