#pragma once
// The closed boundary around a picked point in plan. The drawing's line-like
// geometry (lines, 3D lines, arcs, circles, polyline segments, the edges of
// polygons and slabs and their holes, the plain outlines of walls) is broken
// into straight and arc segments; four rays from the point find the nearest
// one, and the walk goes from segment to segment with the point on its
// right, taking the sharpest right turn at every junction. The junctions
// become a new vertex list in the current drawing, cleaned of out-and-back
// spikes and running counter-clockwise around the point.

#include <cstdint>

#include "kernel/database/entscan.h"
#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/vec3.h"

// Results of ContourTrace.
constexpr int16_t kTraceClosed = 1;      // first and last hold the new list
constexpr int16_t kTraceNoHit = 0;       // no ray hit any segment
constexpr int16_t kTraceOpen = -1;       // no closure within the step limit, or too small an area
constexpr int16_t kTraceNotBeside = -2;  // the point does not lie beside the hit segment
constexpr int16_t kTraceEmpty = -4;      // nothing left after the clean-up
constexpr int16_t kTraceBreak = -5;      // the user broke off the walk

// How each step finds its candidates: by walking the scan again, or through a
// grid over the segments' boxes built once per call. Both give the same
// result; the grid is the default.
enum class TTraceSearch : uint8_t { Rescan, Grid };

// The boundary around P of the entities of scan. On kTraceClosed, first and
// last are the ends of a vertex list that belongs to no entity (the caller
// attaches it or deletes it); on every other result they are nil and no list
// is left in the drawing.
int16_t ContourTrace(const TVec3& P, TLglAddr& first, TLglAddr& last, const TEntScan& scan,
                     TTraceSearch search = TTraceSearch::Grid);
