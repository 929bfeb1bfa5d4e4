#pragma once
// The 3D point mark (command 1064): point marks in space at the base
// height, the top height or the height typed with the point, each a group
// and an undo step of its own; and the construction points (command 1068),
// marks where a line meets a plane or two lines cross.

#include <cstdint>

#include "kernel/database/records.h"

// The undo label of a placed mark (message 4582).
constexpr int16_t kMarkUndoLabel = 4582;

// A point mark at p on the current layer with the current pen. Height mode
// 0 puts it at the base height, 1 at the top height, 2 keeps p's z; in the
// 3D parallel view and the elevations (modes 0 and 1) p is a point of the
// view's plane and goes back through the view.
void PlaceMarkAt(TVec3 p, int16_t heightMode);

struct TLineInputArgRec;
// The construction point of two lines: their crossing in plan (z 0); in
// the 3D parallel view and the elevations a point of the view's plane taken
// back through the view. False for parallel lines.
bool ConstructionPoint(const TLineInputArgRec& first, const TLineInputArgRec& second, TVec3& out);

// The point mark (1064), the construction points (1068) and the line and
// plane input they use (1069, 1070).
void RegisterPointMarkCommands();
