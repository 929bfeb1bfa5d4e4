#pragma once
// Cutting faces and 3D lines by a plane.
//
// The plane-side helpers classify and clip one polygon, slab or 3D line
// against a plane (a, b, c, d) with unit normal. PlaneCut cuts the polygons
// and slabs, or else the 3D lines, of a selection set by the plane through
// three points: the pieces on the plane's positive side are stored as new
// entities on a target layer, the sources stay. On request it closes the cut
// with section faces, keeps the other side too, and first stretches four-
// cornered faces along a direction so that they reach the plane; the faces
// that then close the stretched ends are deleted again, chosen among the
// copies this run stored.
//
// A slab keeps its thickness vector (thick - first corner) in every copy.
// A clipped face of more than 36 corners is stored in pieces of at most 36.

#include <cstdint>

#include "kernel/database/records.h"

// 2 all corners on the plane; 1 none on the negative side; -1 none on the
// positive side; 0 corners on both sides.
int16_t PolygonPlaneSide(const TEntRec& face, const float plane[4]);
// PolygonPlaneSide; only for 0 does the result hold the positive part (at
// most 36 corners: the first 36 of a longer clip).
int16_t PolygonClipByPlane(const float plane[4], const TEntRec& face, TEntRec& result);
// -2 not a 3D line or its ends coincide; 2 both ends on the plane; 1 / -1
// the side sum; 0 the line crosses and the result runs from its positive
// end to the crossing.
int16_t Line3ClipByPlane(const float plane[4], const TEntRec& line, TEntRec& result);

// The kind of the first polygon, slab or 3D line of the set; -1 when none.
int16_t SelSetFirstKind(int16_t set);
bool PlaneCut(const TVec3& p1, const TVec3& p2, const TVec3& p3, int16_t set, const TLglAddr& layer, bool bothSides,
              bool section, bool extend, const TVec3& dir);
bool PlaneCutFaces(const TVec3& p1, const TVec3& p2, const TVec3& p3, int16_t set, const TLglAddr& layer,
                   bool section, bool extend, const TVec3& dir);
bool PlaneCutLines(const TVec3& p1, const TVec3& p2, const TVec3& p3, const TLglAddr& layer, int16_t set);
