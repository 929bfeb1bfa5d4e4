#pragma once
// Point-in-polygon and the entity selection tests of the window, polygon,
// distance and nearness selections. The entity tests expand the entity under
// the working view's matrix with the selection drawing options and the pick
// test procedures (picktests.h), in the plan of the view.
//
// SelectTestsInstall makes the drawing database's window and polygon scan
// filters use these tests (in place of its own plan outlines).

#include <cstdint>

#include "kernel/database/entscan.h"
#include "kernel/geometry/drawoutput.h"

// 1 inside, 0 on an edge, -1 outside (or not strictly inside the box bmin..
// bmax), 99 when the ray meets the polygon at its far end.
int16_t PointInPolygon(const TVec3& P, const TVec3* pts, int16_t n, const TVec3& bmin, const TVec3& bmax);

// An expanded segment of the entity crosses a polygon edge (lines are tested
// directly), or the window's border.
bool EntCrossesPolygon(TEntRec& e, const TVec3* pts, int16_t n);
bool EntCrossesWindow(TEntRec& e, const TVec3& c1, const TVec3& c2);
// Without crossing: every characteristic point inside (and a line not
// crossing the polygon); with crossing: any point inside or a crossing.
bool EntInPolygon(TEntRec& e, const TVec3* pts, int16_t n, const TVec3& bmin, const TVec3& bmax,
                  bool crossing);
// The same for a window (corners ordered unless keepOrder). Entities with a
// direct box are tested by their box in plan views without crossing.
bool EntInWindow(TEntRec& e, TVec3 c1, TVec3 c2, bool keepOrder, bool crossing);
// The end points of an ellipse arc; false for a degenerate or full ellipse.
bool EllipseEndPoints(const TEntRec& e, TVec3& start, TVec3& end);
// Every characteristic point within the radius, and at least one.
bool EntInCircle(TEntRec& e, const TVec3& centre, float radius);
// Keeps the entity's nearest expanded segment when first is set or it is
// nearer than best.
void EntNearestSegment(TEntRec& e, const TVec3& P, float& best, TVec3& A, TVec3& B, bool& first);

// The search of the nearest characteristic point (NearestPointProc).
struct TNearPointRec {
  TVec3 point{0, 0, 0};   // the search point (view plan)
  float radiusSq = 0;
  uint8_t first = 1;
  float best = 0;
  TVec3 bestPoint{0, 0, 0};
  uint8_t worldMode = 0;  // points come in entity coordinates under M
  TVec3 bestWorld{0, 0, 0};
};
struct TNearSegSearch {
  TVec3 point{0, 0, 0};
};
// The nearest segment among the scan's entities (the screen's pick cells
// around the point when they can serve the scan).
bool NearestSegment(const TNearSegSearch& s, TEntScan& scan, TVec3& A, TVec3& B);
// Point procedure of EntExpandPoints over a TNearPointRec in the options' sink.
void NearestPointProc(TDrawOpts& o, const TVec3& point, const TMat4& M, int16_t value);

// The database scans' area filters call the tests above.
void SelectTestsInstall();
