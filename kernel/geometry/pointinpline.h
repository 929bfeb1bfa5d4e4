#pragma once
// Where a point lies relative to a closed polyline with arc segments and
// inner polylines (kind 25), and relative to a plane polygon or slab (kinds
// 14, 23, straight edges, any orientation). Both tests sum the angles the
// outline's segments subtend at the point (winding) after an explicit test
// for a point on the outline. Plan tests (x, y); the view tolerance t is
// sqrt(ViewScaleSquared()).

#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/geometry/polyvert.h"

// Line a x + b y + c = 0 through start and end, and the distance limit d.
struct TSegLine {
  float a, b, c, d;
};

// 1 inside, 0 on the outline, -1 outside; with holes: -1 inside an inner
// polyline, 0 on one's outline; -2 for a record that is not a closed polyline.
int16_t PlinePointInside(const TEntRec& pl, const TVec3& P, bool withHoles);
bool PlineOnOutline(const TEntRec& pl, const TVec3& P);
bool PlineWinding(const TEntRec& pl, const TVec3& P);
// 0 on an inner polyline's outline, 1 inside one, -1 otherwise.
int16_t PlineHolesTest(const TEntRec& pl, const TVec3& P);

float PolyvertWindingAngle(const TPolyvertRec& v, const TVec3& P);
float SegAngleAt(const TPolyvertRec& v, const TVec3& P);
int16_t SegSideAt(const TPolyvertRec& v, const TVec3& P);
float SegSignedAngle(const TPolyvertRec& v, const TVec3& P);
float ArcChordAngle(const TPolyvertRec& v, const TVec3& P);
void SegLineCoeffs(const TVec3& start, const TVec3& end, TSegLine& line);
// Into 0..2 pi (a bounded normalisation: non-finite angles become 0).
void AngleIntoTurn(float& angle);
bool AngleInArc(float& angle, float& start, float& end);

// The plane z = a x + b y + c of a polygon; false for fewer than 3 points
// or a plane within 1e-4 of vertical.
bool PolygonFitPlane(const TEntRec& poly, float plane[3]);
// 1 inside, 0 on a vertex or edge, -1 outside, -2 for other kinds or no
// plane; out is P with z on the plane.
int16_t PolygonPointInside(const TEntRec& poly, const TVec3& P, TVec3& out);
