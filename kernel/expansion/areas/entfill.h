#pragma once
// Outlines of entities: a polyline built from an entity's outline, and the
// filling of one entity's area.
//
// The outline of an entity is its first continuous chain of expanded line
// segments (EntExpand under the unit matrix); polygons and slabs give their
// corners, polylines their stored vertices with their arcs.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

constexpr int kOutlineMaxPoints = 1000;

// The outline points of an entity (at most max); closed is set when the
// chain ends where it starts (the repeated point is dropped) or the kind is
// an area (polygons, slabs, holes, closed polylines, circles, ellipses).
int EntOutlinePoints(const TEntRec& e, TVec3* pts, int max, uint8_t& closed);

// Builds a polyline (kind 25) from the entity's outline, at most 1,000
// points: its vertex list is stored in the entity's drawing file, pen,
// layer and elevations are the entity's, pclos follows the outline. The
// record is not linked into a layer. False, storing nothing, when the
// outline has fewer than 2 points or storage runs out.
bool EntToPolyline(const TEntRec& e, TEntRec& pl);

// Fill results.
enum : int16_t {
  kFillDone = 0,
  kFillNotArea = 1,    // the entity has no closed outline
  kFillTooFew = 2,     // its outline has fewer than 3 points
  kFillStop = -1,      // the polygon service refused (the redraw stops with message 68)
  kFillBroken = -2,    // the user broke off
};
// Fills the entity's area in the current view (mode 1): its closed outline,
// under the matrix and the working view's matrix, goes to the screen as a
// polygon in the entity's fill colour. Mode 0 draws the entity unfilled
// instead. Results above.
int16_t EntFillMatrix(const TEntRec& e, int16_t mode, const TMat4& m);
int16_t EntFill(const TEntRec& e, int16_t mode);
// Fills n outline points (under the matrix) in the entity's fill colour.
int16_t EntFillPoints(const TEntRec& e, const TVec3* pts, int n, const TMat4& m);
// The value of the entity's fill attribute, or its colour without one.
int16_t EntFillColour(const TEntRec& e);
// The fill attribute's name, "FILLCOLR".
void SetFillColorAtrName(PStr out, int cap);
