#pragma once
// A wall's plan outline as a closed polyline (kind 25): its sides and cut
// ends as the outer loop, each opening cut out as an inner polyline. The
// wall commands use it to turn walls into plain drawing elements and to
// hatch them.
//
// Cut-outs are built in profile coordinates (across, along offset from the
// opening's Back) and then mirrored to the opening's front end: the outline
// of an opening through the wall is a rectangle, that of a niche a rectangle
// from the niche's face; on arc walls the long edges follow the curvature.

#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/expansion/walls/walllines.h"

// Builds and stores the outline of a wall on the current layer; r comes from
// WallLinesInit. The address of the stored polyline, or nil and false when a
// step fails (the polyline is then deleted).
bool WallOutlinePolyline(const TEntRec& wall, TWallLines& r, TLglAddr& out);

// The hatched band between layer items i (kind 2) and i + 1 (kind 3), 1..19:
// the wall's outline clamped into the band's thickness, with the pen and
// attributes of the item's source entity, hatched, line class 4. False when
// the items are no band or the outline cannot be made.
bool WallLayerBandPolyline(const TEntRec& wall, const TWallLines& r, int i, TEntRec& pl);

// The bulge of an arc of length x on an arc system's axis circle (positive
// when it runs counter-clockwise); 0 for a straight system or no length.
float WaCoArcBulge(const TWaCo& W, float x);
