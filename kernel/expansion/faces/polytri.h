#pragma once
// Triangles of a planar polygon (kind 14) or slab (kind 23) with its holes,
// cut by the polygon kernel (ckern.h). Each triangle is handed on as an
// entity of the same kind with three points in world coordinates, the
// parent's pen, its edge flags (edges along the cuts and the bridges to the
// holes are invisible) and, for a slab, the slab's thickness.

#include <cstdint>

#include "kernel/database/records.h"

// Source of a triangle's corners: polygon numbers (0 the outline, k hole k)
// of the three corners, then their vertex numbers (1-based); 0 when a
// corner is not one of the input points.
struct TTriSource {
  int16_t polygon[3];
  int16_t vertex[3];
};
using TTriangleProc = void (*)(const TEntRec& triangle, const TTriSource& source, void* user);

// Hole count and total point count (own points plus every hole's) of a
// polygon or slab; false once the end of the hole list was read (always,
// unless a hole could not be read).
bool CountChainItems(const TEntRec& e, int16_t& holes, int32_t& points);
// The plane of the polygon: normal (normalised fan cross products), plane
// distance (normal . p1) and the matrix whose rows are u (the first edge at
// least 0.001 long), v = normal x u and the normal.
void PolyPlaneFrame(const TEntRec& e, TVec3& normal, float& distance, TMat4& planeToWorld);
// Cuts the polygon with its holes into triangles; false (message 2062 in
// the info panel) when the polygon kernel is not there or refuses, with no
// triangle handed on.
bool TriangulateWithHoles(const TEntRec& e, TTriangleProc proc, void* user);
