// The offset previews: their shared block, start routines and the drawing
// routines of drag modes 13, 14, 15, 19 and 55.
#include "commands/draw2d/drag/offsetprev.h"

#include <cmath>
#include <numbers>

#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Draws the rubber-band figures that follow the cursor while an offset distance is picked. A start
// routine copies the entity's geometry into one shared block and then sets the drag mode;
// RegisterOffsetPreviews ties a drawing routine to each mode number. That routine reads the block
// for the cursor position it is given, derives the offset figure and draws it exclusive-or. The
// block serves one drag at a time, so a new start replaces the previous geometry.
enum : int16_t { kModeArc = 13, kModeCircle = 14, kModeLine = 15, kModeAngle = 19, kModeEllipse = 55 };

struct TOffsetBlock {
  int16_t colour;
  TVec3 base;
  // The arc and angle previews keep their two angles in a and b; the line keeps its second point
  // in a, b and c; the ellipse keeps its angles in a and b, its rotation in c and its radii in d
  // and e.
  float a, b, c, d, e;  // meaning by drag mode
  float refAngle, refDistSq;
};
TOffsetBlock gBlock{};

int16_t PenColour() { return Dwg() ? Dwg()->pen.color : 1; }

// Called after the start routine has filled the block, because the mode selects the drawing
// routine that reads it.
void Start(int16_t mode) {
  gBlock.colour = PenColour();
  DragState().DragMode = mode;
}

float PlanDist(const TVec3& a, const TVec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

void DragArc(const TVec3& x, uint8_t) { DrawPreviewArcTo(gBlock.base, x, PenColour(), gBlock.a, gBlock.b); }
void DragCircle(const TVec3& x, uint8_t) { DrawPreviewCircleTo(gBlock.base, x, PenColour()); }

void DragLine(const TVec3& x, uint8_t) {
  const TVec3 p2{gBlock.a, gBlock.b, gBlock.c};
  TVec3 f = x;
  // f becomes the cursor's foot on the line, so cursor minus foot is the perpendicular shift. For
  // a line (0,0) to (10,0) and cursor (3,4) the foot is (3,0) and the copy runs from (0,4) to
  // (10,4).
  PerpFootInPlace(f, gBlock.base, p2);
  const float dx = x.x - f.x, dy = x.y - f.y;
  TEntRec e{};
  EntInit(e, 1);
  e.lin.pt1 = TVec3{gBlock.base.x + dx, gBlock.base.y + dy, 0};
  e.lin.pt2 = TVec3{p2.x + dx, p2.y + dy, 0};
  if (Dwg()) EntSetProps(e, Dwg()->pen);
  DrawEntXor(e);
}

// The sector on the cursor's side.
void DragAngle(const TVec3& x, uint8_t) {
  const float c = Angle(gBlock.base, x);
  float s = gBlock.a, e = gBlock.b;
  // When the cursor's direction lies outside s to e, the ends swap and the arc covers the other
  // side.
  if (!BetweenAngle(c, s, e)) std::swap(s, e);
  FixAngs(s, e);
  DrawPreviewArcTo(gBlock.base, x, PenColour(), s, e);
}

void DragEllipse(const TVec3& x, uint8_t) {
  // Zero means the start routine found no reference point; leaving here also avoids a division by
  // zero below.
  if (!(gBlock.refDistSq > 0)) return;
  TVec3 p{};
  PolarOffset(gBlock.base, 100, gBlock.refAngle, p.x, p.y);
  TVec3 f = x;
  PerpFootInPlace(f, gBlock.base, p);
  const float dx = f.x - gBlock.base.x, dy = f.y - gBlock.base.y;
  // With refDistSq 25 and the cursor's foot 10 from the centre, k is sqrt(100 / 25) = 2 and both
  // radii double.
  const float k = std::sqrt((dx * dx + dy * dy) / gBlock.refDistSq);
  TEntRec e{};
  EntInit(e, 6);
  e.ell.cent = TVec3{gBlock.base.x, gBlock.base.y, 0};
  e.ell.rads = TVec3{gBlock.d * k, gBlock.e * k, 0};
  e.ell.ang1 = gBlock.a;
  e.ell.ang2 = gBlock.b;
  e.ell.ang3 = gBlock.c;
  e.ell.base = e.ell.hite = 0;
  if (k > 0) DrawEntXor(e);
}

}  // namespace

void DrawPreviewArc(const TVec3& centre, int16_t colour, float radius, float startAngle, float endAngle) {
  if (!(radius > 0)) return;
  TEntRec e{};
  // A sweep of a full turn gives record kind 2, another sweep kind 4; the tolerance absorbs float
  // rounding.
  const bool full = std::fabs(endAngle - startAngle - float(2 * std::numbers::pi)) <= 1e-6f;
  ArcRecordInit(e, full ? 2 : 4, TVec3{centre.x, centre.y, 0}, radius, startAngle, endAngle);
  e.color = colour;
  DrawEntXor(e);
}

void DrawPreviewCircleTo(const TVec3& centre, const TVec3& cursor, int16_t colour) {
  DrawPreviewArc(centre, colour, PlanDist(centre, cursor), 0, float(2 * std::numbers::pi));
}

void DrawPreviewArcTo(const TVec3& centre, const TVec3& cursor, int16_t colour, float startAngle, float endAngle) {
  DrawPreviewArc(centre, colour, PlanDist(centre, cursor), startAngle, endAngle);
}

void DragConcentricArcInit(const TVec3& centre, float startAngle, float endAngle) {
  gBlock.base = centre;
  gBlock.a = startAngle, gBlock.b = endAngle;
  Start(kModeArc);
}

void DragConcentricCircleInit(const TVec3& centre) {
  gBlock.base = centre;
  Start(kModeCircle);
}

void DragParallelLineInit(const TVec3& p1, const TVec3& p2) {
  gBlock.base = p1;
  gBlock.a = p2.x, gBlock.b = p2.y, gBlock.c = p2.z;
  Start(kModeLine);
}

void DragAngleArcInit(const TVec3& vertex, float firstAngle, float secondAngle) {
  gBlock.base = vertex;
  gBlock.a = firstAngle, gBlock.b = secondAngle;
  Start(kModeAngle);
}

void DragScaledEllipseInit(const TVec3& centre, const TVec3& picked, float startAngle, float endAngle,
                           float rotation, float radius1, float radius2, float& refAngle, float& refDistSq) {
  gBlock.base = centre;
  gBlock.a = startAngle, gBlock.b = endAngle, gBlock.c = rotation, gBlock.d = radius1, gBlock.e = radius2;
  refAngle = 0, refDistSq = 0;
  if (radius1 > 0) {
    // The ellipse's frame, where it is a circle of radius D.
    TMat4 m, inv;
    // m squeezes a circle of radius1 into the ellipse, turns it and moves it to the centre; with
    // radii 4 and 2 the y scale is 0.5. The inverse lets the picked direction be intersected with
    // a plain circle.
    MatrixSetScale(m, 1, radius2 / radius1, 1);
    MatrixCatRotate(m, 2, rotation);
    MatrixCatTrans(m, centre.x, centre.y, 0);
    MatrixUnit(inv);
    MatrixSetInverse(inv, m);
    TVec3 c0, p0;
    MatrixTransform(TVec3{centre.x, centre.y, 0}, inv, c0);
    MatrixTransform(TVec3{picked.x, picked.y, 0}, inv, p0);
    TVec3 o1, o2;
    float s = startAngle, e = endAngle;
    FixAngs(s, e);
    if (LineArcIntersect(c0, c0, p0, radius1, s, e, o1, o2, false) > 0) {
      TVec3 hit;
      MatrixTransform(o1, m, hit);
      refAngle = Angle(centre, hit);
      refDistSq = (hit.x - centre.x) * (hit.x - centre.x) + (hit.y - centre.y) * (hit.y - centre.y);
    }
  }
  gBlock.refAngle = refAngle, gBlock.refDistSq = refDistSq;
  Start(kModeEllipse);
}

void RegisterOffsetPreviews() {
  DragPreviewSetRoutine(kModeArc, DragArc);
  DragPreviewSetRoutine(kModeCircle, DragCircle);
  DragPreviewSetRoutine(kModeLine, DragLine);
  DragPreviewSetRoutine(kModeAngle, DragAngle);
  DragPreviewSetRoutine(kModeEllipse, DragEllipse);
}
