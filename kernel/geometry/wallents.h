#pragma once
// Wall coordinate systems and wall boxes as ordinary entity records: the
// axis of a system as a line, arc or circle, one edge of a box, a closed
// polyline around a box; the frame of a wall part at its hinge corner and
// the mapping of symbol points into wall-local coordinates.
//
// Results are entity records in memory (kinds 1 line, 2 circle, 4 arc, 25
// polyline) made with EntInit, so they carry the current drawing pen. An arc
// made here always runs counter-clockwise from its start to its end angle;
// its CCW field carries the system's own sense for the outline builders.

#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/geometry/waco.h"

// The axis of W from Back to Front: a circle when an arc system spans a full
// turn, an arc when it spans more than 1e-4, else a line (straight systems
// always) from (Axis, Back, Base) to (Axis, Front, Hite) in world.
void WaCoToEntity(const TWaCo& W, TEntRec& e);

// Edge 1 right side (back to front), 2 front end, 3 left side (front to
// back), 4 back end: in this order a closed loop. False when the edge's face
// flag is off or the number is not 1..4; the record is then left as it was.
bool WaCoBoxEdgeEntity(const TWaCoBox& box, const TWaCo& W, int16_t edge, TEntRec& e);

// The frame of W at its hinge corner (height Base): local x runs along the
// wall away from the hinge end, local y across away from the hinge side.
// toggleEnd inverts the hinge's end bit (the mirrored far copy).
void WaCoHingeFrame(const TWaCo& W, bool toggleEnd, TMat4& m);

// The wall-local point of a symbol point P (x along from the hinge end, y
// across from a face) at scale s: across from the left face (side false) or
// the right face (true), along from Back (end false) or from Front (true).
void SymbolToWallPoint(const TVec3& P, const TWaCo& W, bool side, TVec3& out, float s, bool end);

// Appends the line or arc as one vertex of the polyline's vertex list (a
// clockwise arc keeps its sense); false for other kinds or when storage runs
// out. The polyline is changed in memory; its caller writes it back.
bool OutlineAppendEntity(const TEntRec& e, TEntRec& pline);

// A closed polyline around W's uncut box, stored on the current layer with
// the current pen; false, the polyline deleted and its address nil, when a
// step fails.
bool WaCoBoxPolyline(const TWaCo& W, TEntRec& pline);

// Moves every vertex of the list from `first` across into W's thickness.
void PolyvertClampToWall(const TWaCo& W, const TLglAddr& first, TPageFile* file);

// Clamps the polyline and its inner polylines into W's thickness: the
// crossings with W's box outline are inserted first, so that the clamped
// outline follows the box sides exactly where it leaves the wall. The
// polyline is read again afterwards.
void PlineClampToWall(TEntRec& pl, const TWaCo& W);

// Copies the source's attributes to the end of the target's list; false
// when storage runs out.
bool EntAtrCopyList(const TEntRec& source, TEntRec& target);
