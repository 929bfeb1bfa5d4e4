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

// The info line of a polygon or slab: its perimeter (with its holes' when
// it has any), the net area without the holes and the gross area.
void PolyAreaInfo(const TEntRec& e);
int16_t PolygonCmd(uint8_t mode, void* state, void* arg);
void RegisterPolygon3DCommands();

// ---- Editing polygons and slabs (1052) ----
// view is the working view matrix (the unit matrix in the plan), inverse
// its inverse. Edge a runs from vertex a to vertex a + 1 (0-based, the last
// one back to vertex 0).

// The vertex (edge) whose plan projection lies nearest p; -1 when none is
// inside the view.
int PolygonNearestVertex(const TEntRec& e, const TVec3& p, const TMat4& view);
int PolygonNearestEdge(const TEntRec& e, const TVec3& p, const TMat4& view);
// The cosine between the plane normal and the view direction (0 when either
// has no length).
float PolygonSeenEdgeOn(const TEntRec& e, const TMat4& inverse);
// True when the change at vertex k makes the outline invalid: with more
// than three vertices its edges at k cross another edge in the view, with
// three the area is 0.
bool PolygonChangeValid(const TEntRec& e, int k, const TMat4& view);
// The edits of a stored polygon, each noted for undo and written; false
// (the entity unchanged) when refused.
bool PolygonInsertVertex(TEntRec& e, int a, const TVec3& viewPoint, const TMat4& view, const TMat4& inverse);
bool PolygonMoveVertex(TEntRec& e, int a, const TVec3& viewPoint, const TMat4& view, const TMat4& inverse);
bool PolygonDeleteVertex(TEntRec& e, int a);
void PolygonToggleEdge(TEntRec& e, int a);

int16_t PolygonEditCmd(uint8_t mode, void* state, void* arg);
