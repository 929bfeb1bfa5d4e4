#pragma once
// Clipping of line segments: against an axis-parallel window (a rectangle, or
// a box with the 3D flag) by region outcodes, and against the near plane of a
// perspective view.
//
// A window is its minimum and maximum corner; bounds count as inside. A
// coordinate that is not greater than or equal to the minimum counts as below
// it, so a coordinate that is not a number lies outside.

#include <cstdint>

#include "libs/vxformat/vec3.h"

// Outcode bits.
enum : uint8_t {
  kClipLeft = 1,     // x below the minimum x
  kClipRight = 2,    // x above the maximum x
  kClipBottom = 4,   // y below the minimum y
  kClipTop = 8,      // y above the maximum y
  kClipNear = 16,    // z below the minimum z (3D only)
  kClipFar = 32,     // z above the maximum z (3D only)
};

uint8_t ClipOutcode(const TVec3& p, const TVec3& wmin, const TVec3& wmax, bool threeD);

// Cohen-Sutherland: true when a part of A-B lies in the window; A and B are
// moved in place onto it (crossings always interpolated from A towards B).
// Without the 3D flag the z of a moved end stays as it was.
bool ClipLine(TVec3& A, TVec3& B, const TVec3& wmin, bool threeD, const TVec3& wmax);

// ClipSegNearPlane results.
enum : int16_t {
  kNearNone = -1,     // both ends beyond the plane (z > -d): nothing is visible
  kNearInside = 0,    // both ends at or before the plane (z <= -d): unchanged
  kNearMovedA = 1,    // A was beyond the plane and moved onto it
  kNearMovedB = 2,    // B was beyond the plane and moved onto it
};

// Clips A-B against the near plane z = -d, carrying one extra value per end
// (vA, vB) along the segment.
int16_t ClipSegNearPlane(TVec3& A, TVec3& B, float& vA, float d, float& vB);
