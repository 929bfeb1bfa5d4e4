#pragma once
// The faces of a wall (kind 32) in 3D: the polygon routine of walls and the
// wall's polygons as polygon entities on a layer.
//
// A wall is the solid of its box (wall-local x across, y along, z up) with
// the ends cut by its junctions: two side faces, the top, the bottom and the
// two end faces. An end that a corner join or a tee covers has no face; a
// tee that covers part of an end leaves the strips beside it. Openings cut
// the side faces: a through opening (kinds 1 to 3, or a recess as deep as
// the wall) leaves a hole in both sides and four reveal faces across the
// wall; a recess (kinds 4 to 6) only the side of its hinge, with its reveals
// and its back face at its depth. A wall that abuts a side (junction kind 4)
// leaves that stretch of the side open. Under roof connections (kind 36) the
// top, the sides and the ends follow the roof planes.
//
// Every face is a planar polygon of 3 or 4 vertices, turned so that its
// normal points out of the wall; arc walls are cut into chords of at most a
// 36th of a turn. Edges where a face was split only to keep it planar and
// free of holes are not visible.

#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/geometry/drawoutput.h"

// Faces left out, in the drawing options' wallFaces word. The sides are
// told by the across distance signed by the wall's hinge bit 0 (negated
// with the hinge on the right).
enum : uint16_t {
  kWallFacesWhole = 0x01,     // openings leave the sides whole
  kWallFacesFlatTop = 0x02,   // the top stays at the wall's height under roofs
  kWallFacesAllEdges = 0x04,  // the edges of split faces are visible too
  kWallFacesNoTop = 0x40,
  kWallFacesNoBottom = 0x80,
  kWallFacesNoPositive = 0x100,  // the side on the non-negative side
  kWallFacesNoNegative = 0x200,  // the side on the non-positive side
};

// The polygon routine of walls: every face to the polygon procedure under m.
void WallPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals);

// The wall's outline in the plane of its axis over the along-range
// from..to: along the base from `from` to `to`, then back along the top,
// which follows the roof connections (a vertex at each end of one within
// the range). World points, at most cap; gives the count, 0 for anything
// but a wall or a range without length.
int WallAxisOutline(const TEntRec& wall, float from, float to, TVec3* out, int cap);

// A polygon entity (kind 14) of n world points (3..36), every edge visible,
// with the wall's pen and a copy of its attributes, on the layer.
bool WallPolygonAdd(const TEntRec& wall, const TVec3* pts, int n, const TLglAddr& layer);

// The wall's polygons as polygon entities (kind 14) on the polygon layer:
// every edge visible, the wall's pen and a copy of its attributes. With
// symbols, first the 3D symbols of its openings go to the symbol layer.
// False for anything but a wall; a polygon that cannot be added ends the
// wall's polygons. `added` counts the polygons made.
bool WallToPolygons(TDrawOpts& o, const TEntRec& wall, bool withSymbols, const TLglAddr& polyLayer,
                    const TLglAddr& symbolLayer, int32_t* added = nullptr);
bool WallToPolygons(const TEntRec& wall, bool withSymbols, const TLglAddr& polyLayer,
                    const TLglAddr& symbolLayer, int32_t* added = nullptr);
