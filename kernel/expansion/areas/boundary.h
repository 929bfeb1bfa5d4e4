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

// Results of WallFacesRoomPolyline.
constexpr int16_t kWallRoomFound = 1;      // addr holds the room's polyline
constexpr int16_t kWallRoomNone = 0;       // no room closed by walls around the point
constexpr int16_t kWallRoomInWall = -3;    // the point lies inside a wall
constexpr int16_t kWallRoomAddFailed = -4; // the polyline could not be stored
constexpr int16_t kWallRoomBreak = -5;     // the user broke off the trace

// The room around P closed by the faces of the scan's walls, as a closed
// polyline (kind 25, Typ 1) on the layer: the contour traced among the
// walls' plan outlines alone, so that walls joined at their corners give
// the mitred inner corners and walls that merely overlap there give the
// crossing of their inner faces. The outline is kept only when it encloses
// P (a click outside the building would otherwise trace its outside); a
// point inside a wall's body has no room. Nothing is left in the drawing
// unless the result is kWallRoomFound.
int16_t WallFacesRoomPolyline(const TVec3& P, const TEntScan& scan, float base, float hite,
                              const TLglAddr& layer, TLglAddr& addr);

// The outer contour of the group of the scan's walls that encloses P (the
// outermost ring of the walls' plan outlines, so that a house with inner
// walls gives its outside faces), traced from a point beyond every wall on
// the line through P (from the left, the right, below, above in turn) and
// kept only when it encloses P. Results and what is left as for
// WallFacesRoomPolyline; kWallRoomNone also when P lies in no ring of walls.
int16_t WallsOuterRingPolyline(const TVec3& P, const TEntScan& scan, float base, float hite,
                               const TLglAddr& layer, TLglAddr& addr);

// Appends a vertex at P (N fills its next point; an arc with the bulge when
// arc is set) to the stored polyline, which is then closed with the given
// elevations and written again.
bool PlineFromSegment(TEntRec& pline, const TVec3& P, const TVec3& N, float base, float hite,
                      float bulge, bool arc);

// Every polyline of the current drawing gets line type 1 (flag set) or the
// dashed type 2 scaled to 400 per metre, redrawn, as one undo step.
void PlineSetStyleAll(bool flag);
