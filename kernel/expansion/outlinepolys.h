#pragma once
// Outline polygons for the macro language: an outward offset of a closed
// plan polygon, a six-point outline and a 36-point outline of two arcs and
// straight pieces, each grown by 10 mm. Polygons hold at most 36 points.

#include <cstdint>

#include "libs/vxformat/vec3.h"

constexpr float kOutlineGrow = 12.598425f;   // 10 mm in drawing units
constexpr float kOutlineMinStep = 10.0f;     // points closer to their predecessor are dropped
constexpr int kOutlineMaxPoints = 36;

// The plan part of v scaled to length 1 (z kept); unchanged below 1e-6.
void UnitDirection2D(TVec3& v);
// The polygon normalised (counter-clockwise from its lowest vertex) and
// every edge moved outward by distance; out gets the corners where the moved
// edges meet (a corner between parallel edges moves along their normal).
void PolyOffsetOutline(const TVec3* polygon, int16_t count, TVec3* out, float distance);
// The six points without those closer than 10 to their predecessor (and the
// last when it is within 10 of the first), offset by 10 mm.
void SixPointOutline(const TVec3 pts[6], int16_t& count, TVec3* out);
// p1, the first arc (16 steps, its inner 15 points), p2..p4, the second arc
// backwards from its end, p5 and p6: 36 points; close points dropped, the
// outline offset by 10 mm plus the chord sag of the second arc.
void TwoArcOutline(const TVec3 first[3], int16_t& count, TVec3* out, const TVec3& c1, float r1, float a1,
                   float b1, const TVec3& c2, float r2, float a2, float b2, const TVec3 last[3]);
