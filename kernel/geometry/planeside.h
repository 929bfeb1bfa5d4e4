#pragma once
// Planes in space for the cutting and roof code: planes through three
// points, the side of a point, crossings of lines, feet of perpendiculars,
// and the small vector helpers these use.
//
// A plane is (a, b, c, d) with a x + b y + c z + d = 0, (a, b, c) a unit
// normal; its positive side is the one the normal points to. Tolerances come
// from the view (t = sqrt(ViewScaleSquared()), plangeom.h).

#include <cstdint>

#include "kernel/database/records.h"

// The plane with unit normal (p1 - p2) x (p3 - p2) through the points'
// centroid; false, with a zero plane, when the normal is shorter than t.
bool PlaneFrom3PointsUnit(const TVec3& p1, const TVec3& p2, const TVec3& p3, float plane[4]);
// 0 on the plane (distance below 2 t), 1 on the positive side, -1 on the other.
int16_t PointPlaneSide(const TVec3& p, const float plane[4]);
// The crossing of the line through a and b with the plane; false when a and
// b coincide or the line runs parallel to it.
bool LinePlaneIntersectView(const TVec3& a, const TVec3& b, const float plane[4], TVec3& out);
// The foot of the perpendicular from p; p itself for a zero normal.
void PointToPlaneFoot(const TVec3& p, const float plane[4], TVec3& out);
// The normal is not zero and within the angle of horizontal (the plane
// within the angle of vertical).
bool PlaneNearVertical(float a, float b, float c, float angle);
// The plane of a polygon or slab record.
void PolygonPlaneCoeffs(const TEntRec& poly, float& a, float& b, float& c, float& d);
// Class of a point against a polygon or slab record (in its plane's plan
// projection): 1 inside, 0 on the outline, -1 outside; -2 for other kinds.
int16_t PolygonPointClass(const TEntRec& poly, const TVec3& p);
// The sum of (SignedSqrt(x), SignedSqrt(y), SignedSqrt(z)) over a polygon's
// corners, skipping a corner within t / 10 of its cyclic successor.
void PolygonCornerSignature(const TEntRec& face, TVec3& out);
float SignedSqrt(float x);
float VectorLenB(const TVec3& v);
// Both longer than t, parallel within a sine of 1e-4, the same sense.
bool VectorsSameDirection(const TVec3& u, const TVec3& v);
// The layer when its address is valid, else the current layer.
TLglAddr LyrOrCurrent(const TLglAddr& layer);
// The on flag of the layer; false when it cannot be read.
bool LyrIsOnAt(const TLglAddr& layer);
