#pragma once
// Division of a closed outline (a polyline, kind 25) into simple partial
// faces: triangles, rectangles, other strips and circular segments, each a
// closed polyline of its own whose user word 1 tells its shape. The cuts run
// parallel to one edge of the outline (the base edge) from every corner
// across the area; together the faces tile the outline. Headless. The work
// lists are bounded: past a bound the division fails and adds nothing.

#include <cstdint>

#include "kernel/database/entscan.h"
#include "kernel/database/records.h"

constexpr int kPartialFacesMaxList = 3000;
constexpr int kPartialFaceMaxCorners = 35;

// Shape codes in user word 1 of every partial face.
enum : int16_t {
  kFaceTriangle = 1,
  kFaceRectangle = 2,
  kFaceStrip = 3,
  kFaceSegment = 4,  // a circular segment; -4 when its area is negative
  kFaceCircle = 5,
};

// The entry of the built-in: the outer loop with the caller's automatic
// flag, then every inner loop automatically (user word 2 of their faces is
// 1, of the outer loop's 0). True when the last division succeeded.
bool PartialFacesOfPolyline(const TEntRec& pl, const TVec3& ref, const TLglAddr& layer, bool automatic);
// One loop: with automatic the division is tried along both main directions
// of the outline and the one with fewer faces stays (the second on a tie).
bool PartialFacesAuto(const TEntRec& pl, const TVec3& ref, const TLglAddr& layer, bool automatic);
// One loop along the base edge nearest to ref; the faces join the selection
// set when asked. False for no polyline, fewer than two or more than 3000
// vertices, or a work list past its bound.
bool PartialFaces(const TEntRec& pl, const TVec3& ref, const TLglAddr& layer, int16_t set, bool addToSet);

// The common outline around the two closed polylines the scan yields, traced
// from a point left of both: a closed polyline on the current layer with the
// current pen and heights, drawn and handed out in result. False (nothing
// made) for another selection, a failed trace, or a traced outline whose
// area does not pass each polyline's by 10.
bool OutlineOfTwo(const TEntScan& scan, TEntRec& result);
