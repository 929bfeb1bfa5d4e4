#pragma once
// Openings in roof faces: a plan outline cut out of the faces of a face set
// (as a hole where it lies inside a face, else by rewriting the face with
// what remains of it) and the 3D lines of a line set split where they cross
// it. The opening comes from a fitted dormer (the parts of its own faces
// above its eaves height, traced in plan) or from four corner points (the
// boundary traced among the faces around a point beyond one side, trimmed
// to the other sides). Headless.
//
// Work lists are bounded: the opening holds 200 points, a face's plan copy,
// a result loop and a line's pieces 1,000. Past a bound the cut answers "no
// work storage" (false) and no face or line has been changed; only its own
// work pieces are removed again.

#include <cstdint>

#include "kernel/database/records.h"

constexpr int kOpeningMaxPoints = 200;
constexpr int kOpeningMaxList = 1000;

// Cuts the fitted dormer into the faces of faceSet and splits the 3D lines
// of lineSet, then deletes the roof lines and faces the cut has replaced.
// Work sets 1 and 9 are cleared and used (others where the caller's sets
// are these). False only when its work storage cannot be had or a bound is
// passed; without an eaves height nothing is done.
bool DormerCut(const TLglAddr& facesLayer, const TLglAddr& linesLayer, const TEntRec& dormer, int16_t faceSet,
               int16_t lineSet);

// Cuts the opening given by the first four points of the polygon (in order
// around the quadrilateral, plan) into the faces of faceSet, tracing it
// among the faces of traceSet, and splits the 3D lines of lineSet; false
// only when its work storage cannot be had or a bound is passed.
bool RoofOpeningQuad(int16_t faceSet, int16_t traceSet, int16_t lineSet, const TVec3 polygon[36]);

// Splits the plan segment a-b at the outline's edges: the pieces outside
// the outline are appended (both ends) to pieces; true when some part of
// the segment lies inside the outline or on it. False when a and b coincide
// in plan, the outline has fewer than 3 points, or more than 1,000 points
// would be needed (then overflow is set).
bool LineCutByOutline(const TVec3* outline, int n, const TVec3& a, const TVec3& b, float t, TVec3* pieces,
                      int& nPieces, bool& overflow);
