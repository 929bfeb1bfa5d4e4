#pragma once
// The search of a dimension series along a cut line (command 313): every
// point where the cut line crosses plan geometry (lines, 3D lines, boxes,
// polylines, polygons, slabs, straight walls) or passes a point marker,
// ordered along the cut line.
//
// The search copies what it takes onto a scratch layer that is not linked
// into the drawing's layer list (the markers are read back from it); the
// layer's entities and its record are freed again before the search ends.

#include <cstdint>

#include "commands/dimsym/dimcmds.h"

// What the search takes from the settings of the drawing and the view.
struct TDimCutOptions {
  float capture = 0.1f;      // the capture distance of the cut line
  float pointTol = 1.0f;     // points nearer than this in x and in y count once
  float parallelTol = 1.0f;  // lines whose cross product lies below it are parallel
  bool allLayers = false;    // every layer that is on, else the current layer
  bool markers = true;       // point markers give points
  bool outerAndMarkers = false;  // keep the outer two crossings and add the markers
  bool hatchLines = false;   // hatch lines (attribute word 1) count like all others
};
// The options of the open drawing and view.
TDimCutOptions DimCutOptionsFromSettings();

// How a search ended.
enum : int16_t {
  kDimCutOk = 0,
  kDimCutFull = 1,      // more than 250 points: the list holds the first 250
  kDimCutBreak = 2,     // the user broke the search off: the list is empty
  kDimCutNoLayer = 3,   // no scratch layer could be made: the list is empty
};
// Searches the cut line c1-c2 into the list (count, then the points with
// their distances from c1, unsorted). Every twentieth entity toggles the
// gauge colour and polls for a break.
int16_t DimCutSearch(const TVec3& c1, const TVec3& c2, const TDimCutOptions& o, TDimCutList& list);

// Sorts the list by distance and removes, of two neighbours closer than the
// tolerance in x and in y, the earlier one.
void DimCutSortList(TDimCutList& list, float tol);
// p lies within c of the segment s1-s2 (of its ends beyond them).
bool DimCutNearSegment(const TVec3& p, const TVec3& s1, const TVec3& s2, float c);
// Of the ends a, b the one nearer to the line f1-f2: x becomes its foot on
// that line; true when the foot lies within c of the segment f1-f2 and the
// end within c of the line.
bool DimCutNearMiss(TVec3& x, const TVec3& a, const TVec3& b, const TVec3& f1, const TVec3& f2, float c);

// The whole result step of the command: the list from the search, or the
// two cut points for one or two points; the start index (1-based) of the
// first point at least minDist from point 1 (the count when none is).
// False when nothing was found.
bool DimCutFinishList(TDimCutList& list, const TVec3& c1, const TVec3& c2, float tol, float minDist,
                      int16_t& startIndex);
