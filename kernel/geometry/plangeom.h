#pragma once
// Plan geometry of the kernel: squared distances, nearness, the place of a
// point relative to a segment, line and segment intersections, and the view
// tolerance they take from the current view.
//
// View tolerance: PixelSize() is the drawing length of one screen pixel in
// the current view; ViewScaleSquared() is its square, capped at 1.0. Tests
// that follow the zoom use ViewScaleSquared() as a squared length (and its
// square root as a length), so two points count as touching when they touch
// at screen precision. Plan tests use x and y only; intersection points get
// z 0.

#include <cstdint>

#include "libs/vxformat/vec3.h"

// ---- View tolerance -------------------------------------------------------------------

// The drawing length of one screen pixel (the kernel state's PixelSize; 0
// before a view is set up or without kernel state).
float PixelSize();
// Stores the pixel length (view set-up, plot transforms).
void SetPixelSize(float size);
// PixelSize squared, 1.0 when PixelSize is 1 or more.
float ViewScaleSquared();
// The same value into a 4-byte real.
void GetViewScaleSquared(float& out);
// out = 0.0001.
void GetEpsilon(float& out);

// ---- Distances and nearness -------------------------------------------------------------

float DistanceSquared2D(const TVec3& p, const TVec3& q);
float DistanceSquared3D(const TVec3& p, const TVec3& q);
// To the infinite line through a and b (a and b closer than sqrt(1e-12)
// count as the point a).
float DistanceSquaredToLine2D(const TVec3& a, const TVec3& b, const TVec3& p);
// To the segment a-b (projection clamped to the ends; a segment shorter than
// sqrt(1e-12) counts as the point a).
float DistanceSquaredToSegment2D(const TVec3& a, const TVec3& b, const TVec3& p);
// To the counter-clockwise arc of a circle: (|p - centre| - radius)^2 when
// p's direction from the centre lies within the arc, else the smaller squared
// distance to the arc's end points.
float DistSqToArc(const TVec3& centre, const TVec3& p, float start, float end, float radius);
// |a - b| below tol in each of x, y and z / in x and y (strict).
bool PointsNear(const TVec3& a, const TVec3& b, float tol);
bool PointsNear2D(const TVec3& a, const TVec3& b, float tol);
// The point at distance d from p towards q; q itself when they coincide.
void PointTowards(const TVec3& p, const TVec3& q, float d, TVec3& out);
// The point of the circle (centre, radius; in the plan, at the centre's z)
// towards p: the nearest point of the circle to p. A p at the centre gives
// the point at angle 0.
void PointOnCircle(const TVec3& centre, float radius, const TVec3& p, TVec3& out);
// Foot of the perpendicular from p on the plan line a-b (p's z kept; a when
// a and b coincide within a squared distance of 1e-12).
void PerpFoot(const TVec3& a, const TVec3& b, const TVec3& p, TVec3& out);
// The same, moving p in place; a resulting coordinate whose binary exponent
// lies beyond +-40 becomes 0.
void PerpFootInPlace(TVec3& p, const TVec3& a, const TVec3& b);

// ---- Place of a point ----------------------------------------------------------------------

// Classification of p against the segment a-b in the plan.
enum : int16_t {
  kSegNearA = 1,     // within the tolerance of a
  kSegNearB = 2,     // within the tolerance of b (not near a)
  kSegBetween = 0,   // its projection falls between the ends
  kSegBefore = -1,   // before a
  kSegBeyond = -2,   // beyond b
};
// With the view tolerance (squared distance to an end <= ViewScaleSquared).
int16_t ClassifyPointOnSegment(const TVec3& a, const TVec3& b, const TVec3& p);
// With a given tolerance (a length).
int16_t ClassifyPointOnSegmentTol(const TVec3& a, const TVec3& b, const TVec3& p, float tol);
// 1 when p and q lie on the same side of the line a-b, -1 on opposite sides,
// 0 when one of them lies on it within the view tolerance (or a and b coincide).
int16_t SameSide2D(const TVec3& a, const TVec3& b, const TVec3& p, const TVec3& q);

// ---- Intersections ---------------------------------------------------------------------------

// The lines a1-a2 and b1-b2 in the plan: the point (z 0) and true, or false
// when the determinant (a2 - a1) x (b2 - b1) is not above ViewScaleSquared in
// magnitude (parallel, or a line without length).
bool IntersectLines(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2, TVec3& out);
// As IntersectLines, true only when the point lies within both segments or at
// their ends (ClassifyPointOnSegment >= 0 for both). The point is written
// whenever the lines cross.
bool IntersectSegments(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2,
                       TVec3& out);
// The same with a given tolerance: tol^2 for the determinant, tol for the ends.
bool IntersectSegmentsTol(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2,
                          TVec3& out, float tol);
// The plan lines are parallel: with the line coefficients (a, b) = (y2 - y1,
// x1 - x2) of each, |aA bB - bA aB| < tol.
bool LinesParallel(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2, float tol);

// ---- Planes and polygons ------------------------------------------------------------------------

// The plane a x + b y + c z + d = 0 through three points, (a, b, c) a unit
// normal; false (all 0) for collinear points.
bool PlaneFrom3Points(const TVec3& p1, const TVec3& p2, const TVec3& p3, float& a, float& b,
                      float& c, float& d);
// Moves p along dir onto the plane (a, b, c, d); false when dir is parallel
// to it (p unchanged).
bool PlaneIntersectLine(TVec3& p, const TVec3& dir, const float plane[4]);
// Unit normal of a polygon of up to 36 points: the sum of (pk - p0) x (pk+1 - pk);
// the zero vector for fewer than 3 points or a degenerate polygon.
constexpr int kPolygonMaxPoints = 36;
void PolygonNormal(const TVec3* pts, int count, TVec3& normal);
// Unit normal and distance term d (n . p + d = 0, averaged over the points);
// false for a degenerate polygon.
bool PolygonPlane(const TVec3* pts, int count, TVec3& normal, float& d);
