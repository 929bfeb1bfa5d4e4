#pragma once
// Line, circle and arc intersections in the plan.
//
// Only x and y take part; the points found have z 0, except where a point is
// copied whole (the foot of the perpendicular from a circle's centre keeps the
// centre's z). Each routine gives the number of points found, 0 to 2, and fills
// the outputs in a fixed order (unused outputs are the zero vector). Arcs run
// counter-clockwise from their start to their end angle (radians).
//
// Tolerances scale with the sizes involved and never fall below the view's
// resolution (the square root of ViewScaleSquared, plangeom.h), so two curves
// count as touching when they touch at screen precision.

#include <cstdint>

#include "libs/geomcore/vecmat.h"
#include "libs/vxformat/vec3.h"

// The line P1-P2 (or, with segmentOnly, the segment) and the circle (C, r).
// Tangent: one point, the foot of the perpendicular. Two crossings: out1 is
// the one further along P1 -> P2. With segmentOnly, points off the segment
// are dropped and a kept out2 moves into out1.
int16_t LineCircleIntersect(const TVec3& C, const TVec3& P1, const TVec3& P2, float r, TVec3& out1,
                            TVec3& out2, bool segmentOnly);
// As LineCircleIntersect, then only points on the arc are kept.
int16_t LineArcIntersect(const TVec3& C, const TVec3& P1, const TVec3& P2, float r, float start,
                         float end, TVec3& out1, TVec3& out2, bool segmentOnly);
// Two circles. Tangent: one point. Two points: out1 lies left of the direction
// C1 -> C2, out2 right of it. Concentric circles give 0.
int16_t CircleCircleIntersect(const TVec3& C1, const TVec3& C2, TVec3& out1, float r1, float r2,
                              TVec3& out2);
// A circle and an arc: the circle routine, then the arc's filter.
int16_t ArcCircleIntersect(const TVec3& circleCentre, const TVec3& arcCentre, TVec3& out1,
                           float circleRadius, float arcRadius, float arcStart, float arcEnd,
                           TVec3& out2);
// Two arcs: the circle routine, then the filter of arc 1, then of arc 2.
int16_t ArcArcIntersect(const TVec3& C1, const TVec3& C2, TVec3& out1, float r1, float r2,
                        float start1, float end1, float start2, float end2, TVec3& out2);
// The circle through three points (double precision): 1 with its centre (z 0)
// and radius, 0 for collinear points or a radius outside 1e-6..1e8.
int16_t CircleFrom3Points(const TVec3& P1, const TVec3& P2, const TVec3& P3, float& radius,
                          TVec3& centre);
// The line through P at angleP and the line through Q at angleQ: 1 with the
// point, 0 when they are nearly parallel (|sin of the angle between| < 0.01).
using geo::LineLineIntersectAng;
// The lines A1-A2 and B1-B2 (IntersectLines): false for parallel lines.
bool LinesIntersect(TVec3 A1, TVec3 A2, TVec3 B1, TVec3& out, TVec3 B2);

// Adds 2 pi while the angle is below 0, then subtracts 2 pi while it exceeds 2 pi.
void AngleReduce(float& angle);
// The angle lies within 0.001 radians of a or of b (all three reduced into
// 0..2 pi; the difference is taken around the circle).
bool AngleNearArcEnds(float a, float b, float angle);
// Keeps of `count` points (out1, out2) those on the arc of the centre from
// start to end: out2 is tested first, then out1; a dropped out1 is replaced by
// a kept out2. A point is on the arc when its direction is near an end
// (AngleNearArcEnds) or between them (BetweenAngle).
void ArcKeepPoints(const TVec3& centre, int16_t& count, TVec3& out1, TVec3& out2, float start,
                   float end);
