#pragma once
// Geometry in space for the cutting, roof and solid code: vectors, planes,
// points against lines, segments and planes, planar faces (polygon and slab
// records, with their holes) and whether a set of faces closes a surface.
//
// A plane is (a, b, c, d) with a x + b y + c z + d = 0; (a, b, c) is the
// normal, of unit length only where an operation says so, and the positive
// side is the one it points to. Results are 4-byte reals, products are
// formed in double. Tolerances come from the view (t =
// sqrt(ViewScaleSquared()), plangeom.h); axis numbers 1, 2, 3 are x, y, z.

#include <cstdint>

#include "kernel/database/records.h"

// The plane with unit normal (p1 - p2) x (p3 - p2) through the points'
// centroid; false, with a zero plane, when the normal is shorter than t.
bool PlaneFrom3PointsUnit(const TVec3& p1, const TVec3& p2, const TVec3& p3, float plane[4]);
// 0 on the plane (distance below 2 t), 1 on the positive side, -1 on the other.
int16_t PointPlaneSide(const TVec3& p, const float plane[4]);
// The crossing of the line through a and b with the plane; out is a first,
// and stays a (false) when a and b lie within t of each other or the line
// runs parallel to the plane within a sine of 1e-4.
bool LinePlaneIntersectView(const TVec3& a, const TVec3& b, const float plane[4], TVec3& out);
// The foot of the perpendicular from p; p itself for a zero normal.
void PointProjectToPlane(const TVec3& p, const float plane[4], TVec3& out);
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
void PolygonSignature(const TEntRec& face, TVec3& out);
float SignedSqrt(float x);
float VectorLenB(const TVec3& v);
// Both longer than t, parallel within a sine of 1e-4, the same sense.
bool SameDirection(const TVec3& u, const TVec3& v);
// The layer when its address is valid, else the current layer.
TLglAddr LglAddrOrCurrentLyr(const TLglAddr& layer);
// The on flag of the layer; false when it cannot be read.
bool LyrIsOnAt(const TLglAddr& layer);

// ---- Scalars and vectors ---------------------------------------------------------------

// 1e15: the start value beyond any real coordinate in searches for extremes.
float HugeCoord();
bool NearValue(float a, float b, float tol);  // |a - b| <= |tol|
// Less than 1 degree from pi/2 or from 3 pi/2.
bool AngleNearVertical(float angle);
void SwapPoint(TVec3& p, TVec3& q);
void SwapFloatB(float& a, float& b);
float VectorDotB(const TVec3& a, const TVec3& b);  // rounded to 4 bytes
void VectorCrossB(const TVec3& a, const TVec3& b, TVec3& out);
// v / |v|, the zero vector for a zero v.
void VectorUnit(const TVec3& v, TVec3& out);
void CopyPoint(const TVec3& src, TVec3& dst);
void CopyPlane(const float src[4], float dst[4]);
void SetPointXYZB(TVec3& out, float x, float y, float z);
void SetPlane(float out[4], float a, float b, float c, float d);
// (v.x, v.y, 0), scaled to the plan length len when v has a plan length.
void PlanSetLen(const TVec3& v, TVec3& out, float len);
// The turn a -> b -> c: with ccw, true for a left turn or none; else true
// for a right turn.
bool TurnSide(const TVec3& a, const TVec3& b, const TVec3& c, bool ccw);
// The plan length is at most t.
bool PlanLenZero(const TVec3& v);
// Plan directions parallel (two plan-zero vectors are, one alone is not).
bool PlanParallel(const TVec3& a, const TVec3& b);
// 0 when not parallel within the sine; else 1 for the same sense, -1 not.
int16_t ParallelSense(const TVec3& a, const TVec3& b, float sinTol);
// Longer than t, and its unit component along axis 1..3 below 1e-4.
bool VectorPerpToAxis(const TVec3& v, int16_t axis);
// 1, 2 or 3 for the largest normal component (ties keep the earlier).
int16_t DominantAxis(const float plane[4]);
// The point without the axis: 1 -> (y, z), 2 -> (x, z), else (x, y); z 0.
void PointDropAxis(const TVec3& p, int16_t axis, TVec3& out);
// Within 400 km... in drawing units (400 * 100^3 metres, about 5.04e11).
bool CoordInRange(float x);
bool PointInRange(const TVec3& p);

// ---- Planes ----------------------------------------------------------------------------

// Unit normal with d >= 0; false (out untouched) for a zero normal.
bool PlaneNormalize(float out[4], const float plane[4]);
bool PlanesEqual(const float p[4], const float q[4]);
// Within the angle whose sine is f of horizontal.
bool PlaneNearHorizontal(const float plane[4], float f);
// |ArcSin(c / |normal|)| below the angle.
bool PlaneNearVertical(const float plane[4], float angle);
// The distance to the plane is below 2 t.
bool PointOnPlane(const TVec3& p, const float plane[4]);
bool SegmentOnPlane(const TVec3& a, const TVec3& b, const float plane[4]);
// As LinePlaneIntersectView with out starting as the zero vector. The
// point may lie outside the segment.
bool LinePlaneIntersectChecked(const TVec3& p0, const TVec3& p1, const float plane[4], TVec3& out);

// ---- Points, lines and segments ----------------------------------------------------------

bool SegmentsMatch(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2, float tol);
// As SegmentsMatch, false when a1 and a2 coincide.
bool SegmentsMatchProper(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2, float tol);
// p lies on the plan line a-b (false when a and b coincide in 3D / in plan).
bool PointOnPlanLine(const TVec3& a, const TVec3& b, const TVec3& p);
bool PointOnPlanLine2D(const TVec3& a, const TVec3& b, const TVec3& p);
// On the plan segment or at an end.
bool PointOnPlanSegment(const TVec3& a, const TVec3& b, const TVec3& p);
// Strictly inside the 3D segment, ends excluded.
bool PointInsideSegment(const TVec3& a, const TVec3& b, const TVec3& p);
// The projection of p on the 3D line a-b: 1 near a, 2 near b, 0 between,
// -2 beyond b, -1 before a; for a degenerate segment 0 when p is at a, else -3.
int16_t ClassifyPointOnSegment3D(const TVec3& a, const TVec3& b, const TVec3& p, float tol);
// The angle at b between b->a and b->c, 0..2 pi, on the side given by the
// reference normal; 2 pi at a degenerate vertex or a path turning back.
float VertexAngle(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& ref);

// ---- Faces (polygon or slab records) -------------------------------------------------------

// 0 planar, 1 a vertex lies off the (still written) plane, 2 no normal, 3
// fewer than 3 vertices. The normal follows the vertex order.
int16_t PolygonPlaneFit(const TEntRec& face, float plane[4]);
bool PolygonNearVertical(const TEntRec& face, float angle);
// The face's height over the plan point; false for a vertical or unfit face.
bool PolygonZAt(const TEntRec& face, const TVec3& p, float& z);
// The face's slope from horizontal, 0..pi; pi/2 and 0 snap within 1e-4.
bool PolygonSlopeAngle(const TEntRec& face, float& angle);
// 1 inside, 0 on the outline, -1 outside, in the plane without the axis.
int16_t PointInPolygonAxis(const TEntRec& face, const TVec3& p, int16_t axis);
// The first hole that holds p (1) or has it on its outline (0) decides; -1.
int16_t PointInPolygonHoles(const TEntRec& face, const TVec3& p, int16_t axis);
// -2 for other kinds or axes; with holes a point inside a hole is outside.
int16_t PolygonContainsPoint(const TEntRec& face, const TVec3& p, bool withHoles, int16_t axis);
// The line / segment p0-p1 meets the planar face (holes respected).
bool LineHitsPolygon(const TEntRec& face, const TVec3& p0, const TVec3& p1, uint8_t flag, TVec3& hit);
bool SegmentHitsPolygon(const TEntRec& face, const TVec3& p0, const TVec3& p1, uint8_t flag, TVec3& hit);
// The highest and lowest points where the face's edges meet the plane.
bool PolygonCutZRange(const TEntRec& face, const float plane[4], TVec3& top, TVec3& bottom);
// Face b lies on face a.
bool PolygonOnPolygon(const TEntRec& a, const TEntRec& b, float distTol, float sinTol);
// The polyline's area (holes not subtracted) is negative.
bool PlineIsClockwise(const TEntRec& polyline);
// 12 for a line, 3D line or auxiliary line with an end out of range, else 0.
int16_t LineEntRangeError(const TEntRec& e);

// ---- Sets and entities -------------------------------------------------------------------

// The polygons and slabs of selection set n close into a surface: every edge
// (of at most 2,400) meets exactly one other in the reverse or same order.
bool SetIsClosedSurface(int16_t set);
// Clears the mark bit of every entity of selection set n.
void SetClearMarks(int16_t set);
// EntEraseDelete lives with the drawing port (dwgport.h).
