#pragma once
// Boundary polylines: a picked point becomes a closed polyline that outlines
// the room or region around it, either by walking along the sides of the
// walls around it from junction to junction, or from the contour trace of
// the drawn geometry. The polyline goes to a given layer; its address, signed
// area and perimeter are handed back. Also the append of one segment to a
// polyline and the switch of every polyline's line style.

#include <cstdint>

#include "kernel/database/entscan.h"
#include "kernel/database/records.h"

// The method of BoundaryPolyline that walks the walls' sides.
constexpr int16_t kBoundaryWalls = 1;

// Method kBoundaryWalls: WallRoomPolyline, any other: ContourTracePolyline.
// False also when the area or the perimeter is exactly 0 (the entity stays).
bool BoundaryPolyline(int16_t method, const TVec3& P, const TEntScan& scan, float base, float hite,
                      TLglAddr& addr, const TLglAddr& layer, float& area, float& perimeter);

// The walls' sides around P as a closed polyline. False, with no entity
// left, when no wall is near P, a segment cannot be appended, the walk takes
// 1000 steps, is broken off or stops without coming back to its start.
bool WallRoomPolyline(const TVec3& P, const TEntScan& scan, TLglAddr& addr, float base, float hite,
                      const TLglAddr& layer, float& area, float& perimeter);

// The contour trace around P (lines, 3D lines, arcs, circles, polylines,
// polygons, slabs and walls added to the scan's kinds) as a closed polyline
// of type 1. A traced list that cannot be attached is deleted.
bool ContourTracePolyline(const TVec3& P, const TEntScan& scan, TLglAddr& addr, float base,
                          float hite, const TLglAddr& layer, float& area, float& perimeter);

// Appends a vertex at P (N fills its next point; an arc with the bulge when
// arc is set) to the stored polyline, which is then closed with the given
// elevations and written again.
bool PlineFromSegment(TEntRec& pline, const TVec3& P, const TVec3& N, float base, float hite,
                      float bulge, bool arc);

// Every polyline of the current drawing gets line type 1 (flag set) or the
// dashed type 2 scaled to 400 per metre, redrawn, as one undo step.
void PlineSetStyleAll(bool flag);
