#pragma once
// Bringing a wall dimension (entity kind 35) up to date with its wall.
//
// A wall dimension stores a copy of its wall's coordinate system, the
// along-range it covers and two chains of part records (walldimparts.h):
// the inner chain (one record per dimensioned junction, then a closing
// record whose PartCadid and StopCadid name the parts at which the range
// starts and ends, 0 for the wall's own ends) and the parts chain (one
// record per opening in the range, then a closing record). A rebuild finds
// the range again, copies the wall's system and rebuilds both chains from
// the wall's parts, taking over what the user set on each record.
//
// Rebuild invariants:
//   1. The old chains stay stored and untouched until the new chains are
//      complete and the dimension is written back; only then are they freed.
//   2. When a closing record cannot be appended (database errors 91, 92) or
//      the dimension cannot be written, the new chains are freed and the
//      dimension stays as it was (stored and in the caller's record).
//   3. A range of zero plan length accepts its junctions unshifted.

#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/database/walldimparts.h"

constexpr int16_t kDbErrWallDimInnerClose = 91;  // the inner chain's closing record
constexpr int16_t kDbErrWallDimPartsClose = 92;  // the parts chain's closing record

// Updates the wall dimension with that CADID on that layer: op 0 erases and
// deletes it (the wall is gone), 1 erases, notes the change for undo,
// rebuilds and redraws, 2 the same without the undo note, 3 rebuilds only.
// Erasing and redrawing happen only on a layer that is on; a dimension that
// cannot be rebuilt is drawn again as it was. True when it was rebuilt and
// still exists. Installed as the undo journal's procedure.
bool WallDimUpdate(const char layerName[8], int32_t cadid, int16_t op);
// The wall dimension with that CADID on the layer; false for CADID 0, a
// missing or unreadable layer, or none. Found through the layer's CADID
// index (kernel/database/cadidindex.h).
bool WallDimFind(TEntRec& dim, const char layerName[8], int32_t cadid);
// The same by a walk of the layer's list, without the CADID index.
bool WallDimFindWalk(TEntRec& dim, const char layerName[8], int32_t cadid);
// Rebuilds range and chains and writes the dimension back; deletes it (one
// undoable deletion, deleted := 1) when its start or end part is gone.
// False, nothing changed, when its wall or its inner chain's closing record
// cannot be read, or when the new state cannot be stored (invariant 2).
bool WallDimRebuild(TEntRec& dim, uint8_t& deleted);

// An accepted junction of kind 1 or 4 (kind 4 within the range) as a record
// of the dimension's inner chain (its chain heads change).
void WallDimJuncPart(TEntRec& dim, TEntRec& junc, TWallDimPart& part);
// An opening within the range as a record of the dimension's parts chain.
void WallDimOpeningPart(TEntRec& dim, const TEntRec& opening, TWallDimPart& part);
// Whether a junction gets a record; a kind-4 junction on the face opposite
// the dimensioned one is shifted along by the skew of the dimension's
// Normal, carried across the wall's thickness onto the dimensioned face.
bool WallDimJuncAccept(TEntRec& junc, const TEntRec& dim);
// The angle between the junction's wall and its partner wall in [-pi, pi];
// false when the partner cannot be read.
bool WallJuncAngle(const TEntRec& junc, float& angle);
// Bit 0 of the part's hinge clear and flag set, or set and flag clear: with
// flag = the dimension lies on the right face, the part lies on the face
// opposite the dimensioned one (hinge bit 0 set: the right face).
bool WallPartSideMatch(const TEntRec& part, uint8_t flag);
// v between the bounds in either order, bounds included.
bool IsBetween(float v, float b1, float b2);
// The address of the wall's part with that CADID; nil when none.
TLglAddr WallPartFindByCadid(int32_t cadid, const TEntRec& wall);
// A copy (links nil) of the old record for the same wall part: junctions in
// the inner chain, openings in the parts chain; false when none.
bool WallDimPartTakeOver(TWallDimPart& part, int32_t cadid, int16_t kind,
                         const TLglAddr& partsFirst, const TLglAddr& innerFirst, TPageFile* file);
