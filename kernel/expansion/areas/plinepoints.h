#pragma once
// Polyline loops as plain point arrays: every arc of a vertex list replaced
// by a chain of chords, for filled drawing, plot output, the exchange
// writers and the polygon builders.
//
// Two families: the fixed one steps every arc at 2 pi / the circle
// resolution of the display settings; the tolerance one steps an arc by its
// radius in screen pixels, so that the chord error stays near one pixel (the
// drawing options of the working view, or of plot output in mode 1).
//
// Counts and sizes are 32-bit: a loop of any length gets an array large
// enough for every point written into it. The count functions run before
// the conversion so that each array is sized once.

#include <cstdint>
#include <vector>

#include "kernel/database/records.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/geometry/polyvert.h"

// ---- Fixed resolution ----------------------------------------------------------------

// Capacity of the record's own vertex list (outer loop or one inner polyline).
int32_t PlineLoopCountPoints(const TEntRec& pline);
// holes := inner polylines; points := capacity of the outer loop plus every inner one.
void PlineCountPoints(const TEntRec& pline, int32_t& holes, int32_t& points);
// The record's own loop as points (z as given) and edge flags (all 1); false,
// with both arrays empty, when the loop gives no point.
bool PlineToPoints(const TEntRec& pline, std::vector<TVec3>& points, std::vector<uint8_t>& flags, float z);

// ---- Tolerance driven ----------------------------------------------------------------

// The options of the family: plot output for mode 1, else the working view.
void PlineTolOptions(TDrawOpts& o, int16_t mode);
// The chord step (radians, > 0) of an arc of radius r under the options:
// 1.515 x^-0.3558 for the radius x in pixels, divided by the curve divisor.
float ArcStepTol(float r, const TDrawOpts& o);
// Capacity of the arc of one vertex (kind 1).
int32_t PolyvertArcCountTol(const TPolyvertRec& v, const TDrawOpts& o);
int32_t PolyvertListCountPointsTol(const TLglAddr& first, TPageFile* file, int16_t mode);
void PlineCountPointsTol(const TEntRec& pline, int32_t& holes, int32_t& points, int16_t mode);
bool PlineToPointsTol(const TLglAddr& first, TPageFile* file, std::vector<TVec3>& points,
                      std::vector<uint8_t>& flags, int16_t mode, float z);

// The chord points of one arc from angle a0 towards a1 (counter-clockwise,
// or clockwise down to a1 - 2 pi), step s, each handed to out until it
// answers false; the end point is not among them. Gives the number handed on.
int32_t ArcChordPoints(const TVec3& c, float r, float a0, float a1, bool ccw, float s, float z,
                       bool (*out)(void* user, const TVec3& p), void* user);
