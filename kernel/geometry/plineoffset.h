#pragma once
// Offsetting a closed polyline outline by a fixed distance.
//
// The outline is a chain of segments, each from its vertex to the next one
// (the last back to the first), straight or a bulge arc. A positive distance
// offsets outward whatever the outline's direction. Segments shorter than
// the tolerance in both x and y are left out; arcs whose offset radius would
// fall below the tolerance become straight. Each new vertex joins an offset
// segment to its successor: lines meet at their intersection (parallel ones
// at the offset of their shared vertex), a line and an arc or two arcs at
// the intersection nearer the source vertex.

#include <vector>

#include "libs/vxformat/vec3.h"

struct TOffsetVertex {
  TVec3 point;
  float bulge;  // 0 for a straight segment to the next vertex
};

// The most segments an outline may have to be offset.
constexpr int kPlineOffsetMaxSegments = 2100;

// Offsets the outline by `distance` with the tolerance `tol`. False, with
// `out` empty, when fewer than 3 usable segments remain, there are more than
// the most, fewer than 3 new vertices come out, or the outline offset
// inward turns inside out.
bool OffsetOutline(const std::vector<TOffsetVertex>& outline, float distance, float tol,
                   std::vector<TOffsetVertex>& out);
