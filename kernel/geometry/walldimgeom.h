#pragma once
// Points of a wall dimension (entity kind 35) on the side of its wall that
// it dimensions, and the small angle and vector helpers of its texts.
//
// The dimension's wall coordinate system is the wall's (wdim.Bound): y runs
// along the wall from Back to Front, x across it (the radius on arc walls).
// Orientation bit 0 picks the side: x = Axis + Width/2 when clear, Axis -
// Width/2 when set. Chains run parallel to that side at a distance d along
// the dimension's Normal (straight walls) or radially (arc walls).

#include "kernel/database/records.h"

// The point at along-position y on the dimensioned side, at the wall's Base.
TVec3 WaCoSidePoint(const TEntRec& dim, float y);
// That point moved by x along Normal (arc walls: x added to the side's radius).
TVec3 WaCoSidePointShift(const TEntRec& dim, float x, float y);
// The wall's direction at along-position y, across-position x: on an arc
// wall the tangent (the angle from the centre plus pi/2); on a straight wall
// the angle from the axis point at Back to the one at Front, the latter
// projected onto the line through the former at a right angle to Normal.
float WaCoDirAngle(const TEntRec& dim, float y, float x);
// The point of a chain at distance d for along-position y. Straight walls:
// the foot of the side point on the line at a right angle to Normal through
// WaCoSidePoint(Back) + d Normal.
TVec3 WaCoSidePointOffset(const TEntRec& dim, float d, float y);
// The length along the dimensioned side between two along-positions.
float WaCoSideLength(const TEntRec& dim, float y1, float y2);

// Q := P + r (cos angle, sin angle), with the z of P.
void PolarPoint3(const TVec3& P, TVec3& Q, float r, float angle);
// The angle in [0, 2 pi); from above 91 up to 271 degrees pi is added, so
// a text reads from left to right or upwards.
float ReadableAngle(float angle);
// P += (v.x, v.y) turned by the angle.
void AddRotatedVector(TVec3& P, const TVec3& v, float angle);
