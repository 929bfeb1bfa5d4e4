#pragma once
// The geometry of the angular dimension (command 302): which ends of the two
// picked lines the extension lines start from, which of the two angles
// between the lines the user meant, whether the arrows fit inside the arc,
// and where the arc is cut for its text. Angles are radians, counter-
// clockwise; points are plan points.

#include "kernel/expansion/dimsettings.h"
#include "kernel/database/lineattr.h"
#include "libs/vxformat/vec3.h"

// The end of the line a-b on the side of the side point: the end whose
// direction from the vertex differs less from the side point's direction;
// on a tie, the end farther from the vertex. An end that meets the vertex
// (within the view scale) has no direction and gives way to the other one.
TVec3 DimAngleLineEnd(const TVec3& vertex, const TVec3& side, const TVec3& a, const TVec3& b);

// The dimension arc that the direction a from the vertex chooses between
// the directions angle1 and angle2: counter-clockwise from angle2 to angle1
// when a lies on that arc, else from angle1 to angle2; the sweep from start
// to end in 0..2 pi.
struct TDimAngleSector {
  float start, end, sweep;
};
TDimAngleSector DimAngleSector(float angle1, float angle2, float a);

// The chord between the arc points at angles a and b is longer than four
// arrow lengths.
bool DimArcArrowsFit(const TVec3& vertex, float radius, float a, float b, const TDimSettings& s);

// The gap of the arc for a text of the width (one blank included) centred
// on the arc's middle: the crossings of the tangent there with the text box,
// break1 the one nearer the arc's start. False when the text does not fit
// into the arc (its chord, or the radius for a sweep of pi and more, or the
// radius against half the width).
bool DimArcTextBreak(const TVec3& vertex, const TVec3& middle, float sweep, float width, float radius, float start,
                     float end, const TDimSettings& s, TVec3& break1, TVec3& break2);

// The extension line along the ray from the vertex through the line end,
// from DimExtOffset past the end to DimExtBeyond past the arc, when the arc
// lies beyond the end; nothing otherwise.
void DimAngleExtLine(const TVec3& vertex, const TVec3& lineEnd, const TLineAttr& pen, float radius,
                     const TDimSettings& s);

// An arrow on the arc about the vertex with its tip at the point, pointing
// along the direction (a tangent of the arc): two strokes from the tip to
// either side of the arc point one arrow length back. Nothing unless the
// mark kind is 0 (arrows).
void DimArcArrowAdd(const TVec3& tip, const TVec3& vertex, TLineAttr pen, float radius, float direction,
                    const TDimSettings& s);
