#pragma once
// The wall cut (1145): walls trimmed at a cut line.
//
// The user gives the cut line (two points, or a picked line, 3D line or
// auxiliary line), then a point on the side where walls are to disappear,
// then picks walls one by one on the side where they stay. Each picked wall
// ends on the cut line, its end formed as a tee against a thin wall laid
// along the line for the moment; openings and junctions of the part that
// goes are removed, those of the part that stays follow the wall. Every
// pick is one undo step (label 3644).

#include <cstdint>

#include "kernel/database/records.h"

int16_t CmdWallCut(uint8_t mode, void* state, void* arg);

// Trims the wall at the cut line (a line entity, kinds 1, 8 or 31) so that
// the part on the pick's side stays: a wall the line crosses loses the part
// beyond it, a wall that stops short of the line is carried up to it; both
// end in a tee junction (kind 3). The wall is noted for undo, written back
// and drawn. False when the line and the wall cannot be joined (parallel,
// the crossing beyond the line's ends, no shared height): the wall is left
// as it was.
bool WallCutOne(TEntRec& wall, const TEntRec& line, const TVec3& side, const TVec3& pick);

// Cuts the along-range from..to (taken in either order) out of the wall: a
// range that reaches the front end shortens the wall there, one that reaches
// the back end shortens it at the back, one in the middle leaves two walls,
// the wall keeping the front part and a copy (a new CADID, noted added) the
// back part. The walls are written back and their parts repaired
// (WallCutParts). The changed walls are to be noted for undo by the caller.
void WallCutRange(TEntRec& wall, float from, float to);

// The parts of a wall after its along-range shrank, from..to being the range
// cut away: openings that leave Back - 1 .. Front + 1 are removed; so are
// junctions, and with them their partner's half when that lies in the cut
// range (the partner wall noted for undo and written back); the partner
// halves of the junctions that stay are pointed at the wall. `former` is the
// wall the partner halves point at now (the wall itself, or for a copy the
// wall it was copied from). The wall record is changed, not written.
void WallCutParts(TEntRec& wall, float from, float to, const TEntRec& former);

// Registers 1145 with the dispatcher.
void RegisterWallCutCommand();
