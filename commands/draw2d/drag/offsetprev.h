#pragma once
// Rubber-band previews of a copy placed at a distance picked with the
// cursor: a concentric arc (drag mode 13) or circle (14), a parallel line
// (15), the arc of an angular dimension (19) and a scaled ellipse (55).
// A command calls a start routine with the entity's geometry; the preview
// dispatcher then draws the matching figure at the cursor until the command
// clears the drag mode. One shared block holds the geometry (overwritten by
// every start routine).

#include "libs/vxformat/vec3.h"

void DragConcentricArcInit(const TVec3& centre, float startAngle, float endAngle);
void DragConcentricCircleInit(const TVec3& centre);
void DragParallelLineInit(const TVec3& p1, const TVec3& p2);
void DragAngleArcInit(const TVec3& vertex, float firstAngle, float secondAngle);
// Also hands back the reference angle and the squared reference distance
// of the picked point's place on the ellipse (the preview shows the stored
// ellipse when the cursor is there).
void DragScaledEllipseInit(const TVec3& centre, const TVec3& picked, float startAngle, float endAngle,
                           float rotation, float radius1, float radius2, float& refAngle, float& refDistSq);

// The figures drawn (exclusive-or), for callers that draw one themselves.
void DrawPreviewArc(const TVec3& centre, int16_t colour, float radius, float startAngle, float endAngle);
void DrawPreviewCircleTo(const TVec3& centre, const TVec3& cursor, int16_t colour);
void DrawPreviewArcTo(const TVec3& centre, const TVec3& cursor, int16_t colour, float startAngle, float endAngle);
