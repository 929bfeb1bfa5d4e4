#pragma once
// The plane and slab command (1015): flat 3D faces from points picked in the
// plan, as polygons (kind 14) or slabs (kind 23), in seven construction
// modes. The face geometry is here as plain functions for the command and
// its tests.

#include <cstdint>

#include "kernel/database/records.h"

// The command's settings: construction mode 0..6 and the thickness
// direction of slabs (0 vertical, 1 along the face normal). The slab
// thickness and the strip height are the skew box's box height; faces or
// slabs follow the view state's object mode word (set by the face and slab
// menus).
struct TPlaneSettings {
  int16_t mode = 0;
  uint8_t thickDir = 0;
};
TPlaneSettings& PlaneSettings();
// 2 when the open drawing's object mode word asks for slabs, else 1.
int16_t PlaneSurfaceKind();

// The heights a face is built with.
struct TPlaneHeights {
  float base = 0, top = 0;
  uint8_t rising = 1;  // 1 the far edge goes to the top height; 0 it rises by the slope
  float slope = 0;     // radians
  float height = 0;    // the strip height of mode 5
};

// |width| * tan(slope) with width the plan distance of c from the line a-b
// (0 when a = b, or when cos(slope) = 0).
float PlaneRise(const TVec3& a, const TVec3& b, const TVec3& c, float slope);
// Slopes above 89 degrees up to 180 become 89, up to 271 become -89, above
// 271 the angle minus a full turn.
float PlaneClampSlope(float angle);
// The fourth corner of modes 1 (p mirrored at the perpendicular bisector of
// a-b) and 2 (the parallel to a-b through p meets the line b-q; false when
// they are parallel).
TVec3 PlaneMirror(const TVec3& a, const TVec3& b, const TVec3& p);
bool PlaneTrapezoidCorner(const TVec3& a, const TVec3& b, const TVec3& p, const TVec3& q, TVec3& out);
// The face of modes 1 and 2 (corners a, b, k, p) is refused: p on the line
// a-b (except the vertical face when rising to the top height) or crossing
// legs a-p and b-k.
bool PlaneBadShape(const TVec3& a, const TVec3& b, const TVec3& p, const TVec3& k, uint8_t rising);
// The corners of a face of the mode from the picked points (mode 2 takes
// four), heights applied; the count (3 or 4), 0 when mode 1 or 2 can't
// build one.
int PlaneCorners(int16_t mode, const TVec3* picked, const TPlaneHeights& h, TVec3 out[4]);
// The entity record of the corners: a polygon (surface kind 1) or a slab of
// the thickness, vertical or along the upward face normal.
void PlaneEntity(const TVec3* corners, int count, int16_t surfaceKind, uint8_t thickDir, float thickness,
                 TEntRec& e);

void RegisterPlaneCommand();
