#pragma once
// The snap search of the point input: near the cursor, the nearest of the
// characteristic points that the drawing's enabled snap kinds produce (points
// on an entity, end points, midpoints, centres, quadrant points,
// intersections, perpendicular and tangent points from the reference point,
// division points). The point found is kept with its kind as the last snap
// point (snapmark.h), whose marker the cursor figure shows.
//
// Snap kinds, by bit number of the drawing's SnapKinds:
//   0 nearest  1 end point  2 midpoint  3 centre  5 quadrant  6 intersection
//   8 perpendicular  9 tangent  11 division  (12 height: 3D views)
//   bit 10: stop at the first entity found (unless bit 6 is set too)
//   bit 15: search only the selection set of the low byte of SnapSetMask
// Kinds 100 (characteristic point) and 101 (symbol origin) have no bit.
//
// In the plan view the per-kind rules apply to lines, 3D lines, auxiliary
// lines, circles, arcs, curves, points, ellipses, texts, dimensions and the
// segments of polylines; other entities offer their characteristic points.
// In the other views, and while points are entered on the work plane, every
// entity offers its characteristic points, compared by their image in the
// view; on the work plane the result is the 3D point.
// Offered points compete by squared plan distance from the cursor; ties keep
// the point offered first.

#include <cstdint>

#include "kernel/database/entscan.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "libs/vxformat/vec3.h"

enum : int16_t {
  kSnapNearest = 0,
  kSnapEnd = 1,
  kSnapMid = 2,
  kSnapCentre = 3,
  kSnapQuadrant = 5,
  kSnapIntersection = 6,
  kSnapPerpendicular = 8,
  kSnapTangent = 9,
  kSnapFirstOnly = 10,
  kSnapDivision = 11,
  kSnapHeight = 12,
  kSnapOneSet = 15,
  kSnapCharPoint = 100,
  kSnapSymbolOrigin = 101,
};

constexpr int16_t kMsgSnapNoKinds = 1221;
constexpr int16_t kMsgSnapNothing = 1057;
constexpr int16_t kMsgSnapNoPoint = 1220;
constexpr int kSnapCandidateMax = 512;  // entities kept for one search

// Searches around the point (in and out); true when a snap point was found,
// which then is the point (z the working height unless points are entered in 3D).
bool SnapAtPoint(TVec3& point);
// The working routine: candidates from the scan within the aperture (a
// drawing length) around the point; true when found, the point then holds it.
bool SnapSearch(TEntScan& scan, TDrawOpts& opts, TVec3& point, float aperture);
// Drawing options for the search (symbols expanded unless only their origin counts).
void SnapDrawOptsInit(TDrawOpts& opts);
// A preview is dragged: the rubber line is on, or the drag mode is neither 0 nor +-2.
bool SnapDragActive();
