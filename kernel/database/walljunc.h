#pragma once
// Wall measures and the references between wall junctions and walls.
//
// A wall (kind 32) keeps its parts (openings 33, junctions 34, roof
// connections 36) in a chain from firstChild along the parts' next links. A
// junction names the wall it joins by that wall's layer name (8 characters)
// and CADID; its own wall is the junction's wall address.

#include "kernel/database/records.h"

// Length of a wall: its plan area divided by its width (the along-range at
// the axis); false for other kinds and for a wall without width.
bool WallLength(const TEntRec& e, float& value);
// Plan area (along-range times width); false for other kinds.
bool WallArea(const TEntRec& e, float& value);
// The volume (WallVolume) follows the wall's roof connections and lives with
// the wall coordinate routines (kernel/geometry/wallroof.h).
// Direction of a straight wall, 0 <= angle < pi; false for arc walls.
bool WallAngle(const TEntRec& e, float& angle);
// Radius of an arc wall; false for straight walls and other kinds.
bool WallArcRadius(const TEntRec& e, float& radius);

// The wall a junction joins (found by layer name and CADID).
bool WallJuncGetWall(const TEntRec& junc, TEntRec& wall);
// Points the junction at a wall (the wall gets a CADID first when it has
// none); the junction record is changed, not written.
bool WallJuncSetWall(TEntRec& junc, TEntRec& wall);
// The wall a junction joins and that wall's junction that joins back to the
// junction's own wall; false when either is missing.
bool WallJuncGetPartner(const TEntRec& junc, TEntRec& partner, TEntRec& partnerJunc);
