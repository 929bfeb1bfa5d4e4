#pragma once
// The plan outline of an entity as the scans' area filters and the picks
// see it: its key points and the segments between them (curves and arcs as
// short chords), x and y only.
//
// The geometry core (kernel/geometry) stands on the database, so the few
// plan tests the scans need are kept here.

#include <cstdint>
#include <vector>

#include "kernel/database/records.h"

struct TEntOutline {
  std::vector<TVec3> pts;                   // every key point
  std::vector<std::pair<int, int>> segs;    // segments as index pairs into pts
};

// The outline by kind. Kinds without plan geometry (37, and kinds the file
// keeps only as a header) give an empty outline. A polyline's vertices are
// read from its file.
void EntPlanOutline(const TEntRec& e, TEntOutline& o);

// Squared plan distance from p to the outline (1e30 when empty).
float OutlineDistSq(const TEntOutline& o, const TVec3& p);
// Inside the window: every point inside; with crossing: any point inside or
// any segment meeting the window.
bool OutlineInWindow(const TEntOutline& o, const TVec3& min, const TVec3& max, bool crossing);
// Inside the polygon: every point inside and no segment crossing an edge;
// with crossing: any point inside or any segment crossing an edge.
bool OutlineInPolygon(const TEntOutline& o, const TVec3* poly, int n, const TVec3& min, const TVec3& max,
                      bool crossing);
// Point in polygon (even-odd rule, plan).
bool PointInPolygon2D(const TVec3& p, const TVec3* poly, int n);
// Plan segments a-b and c-d meet (touching included).
bool SegmentsMeet2D(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d);
