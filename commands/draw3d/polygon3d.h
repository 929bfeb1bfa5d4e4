#pragma once
// The 3D polygon command (1012): a plane face (kind 14) or a slab (kind 23)
// through up to 36 points at the height of the creation settings. The
// checks below work on the points as entered (view coordinates, plan x and
// y); the command keeps one live entity in the drawing while it runs.

#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/geometry/matrix.h"

struct TCreate3DSettings;

// The newest vertex differs in x and y (within tol) from every earlier one.
bool PointsAllDistinct(const TEntRec& input, float tol);
// The newest edge (vertex n-1 to n), or with closing the closing edge
// (vertex n to 1), crosses none of the edges that do not touch it.
bool NewEdgeClear(const TEntRec& input, bool closing);
// The prompt for the n-th point of a polygon (element 5089) or a slab (5180).
void PointOrdinalPrompt(int16_t n, int16_t element, PStr out, int cap);
// The world record of the entered points: the heights of the settings, the
// extra point raised by the slab thickness, every edge visible except the
// closing one when closingVisible is false (and all hidden without visible).
// inverse is the inverse view matrix in a 3D view, else nil. The input
// record gets the heights and extra point as well.
void PolygonFromInput(TEntRec& input, const TCreate3DSettings& k, float base, float top, const TMat4* inverse,
                      bool visible, bool closingVisible, TEntRec& out);

int16_t PolygonCmd(uint8_t mode, void* state, void* arg);
void RegisterPolygon3DCommands();
