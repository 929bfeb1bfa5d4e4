#pragma once
// Cutting a 3D line, a polygon or a slab to a roof: a copy of the entity on
// its own layer keeps only the part on one side of the roof's faces (the
// polygons and slabs of one selection set). The input entity never changes.
// Headless.
//
// A point counts as covered when the vertical line through it meets an odd
// number of the roof's faces at or above its height (less the view
// tolerance): a point under one roof skin is covered, one above it is not.

#include <cstdint>

#include "kernel/database/records.h"

enum : int16_t {
  kRoofCutDone = 0,
  kRoofCutNoEntity = 1,  // e cannot be read again, or a polygon cut found too few pieces
  kRoofCutNoCopy = 2,    // the copy cannot be added, or a line cut found no face to stop at
  kRoofCutFailed = 3,    // the face cannot be read, the new outline cannot be closed, another kind
  kRoofCutNoStorage = 4,
};
constexpr int kRoofCutMaxSegments = 36;
constexpr int kRoofCutMaxCrossings = 500;

// Cuts e to the roof: p marks the side to keep, face is one roof face, set
// the roof's face set; out receives the copy as stored. For a 3D line
// wholly under the roof the copy is deleted again and the result is still
// 0. A result other than 0 leaves no copy, except a line cut without a face
// to stop at (2), which keeps the uncut copy.
int16_t RoofCutEntity(const TEntRec& e, const TVec3& p, const TEntRec& face, int16_t set, TEntRec& out);

// The point is covered by the faces of the set.
bool PointCoveredByFaces(const TVec3& p, int16_t set);
