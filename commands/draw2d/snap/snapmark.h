#pragma once
// The last snap point and its marker.
//
// The snap search (snapsearch.h) keeps the point it found last, with the snap
// kind that produced it, as one TSnapPoint. While the snap-kind display is on
// and the reference point lies on that point, the cursor figure draws a small
// marker whose shape tells the kind: a diamond for a point on the entity, a
// square with a stem for an end point, a circle for a centre and so on.
// Everything is drawn in exclusive-or, so drawing a marker twice removes it.
//
// Sizes: p and q are the drawing lengths of one screen pixel in x and y (from
// the screen transform), S the main window's marker size FangMarkSize; the
// marker size is M = |(S + 1) p|; the extra outlines are 0 when S is below
// the outline size limit or q is below 0.1, else the outline count.

#include <cstdint>

#include "libs/vxformat/vec3.h"

class TSnapPoint {
 public:
  TSnapPoint() = default;
  TSnapPoint(const TVec3& at, int32_t snapKind) : point(at), kind(snapKind) {}
  virtual ~TSnapPoint() = default;

  TVec3 point{};
  int16_t colour = 8;           // replaced by the kernel settings' marker colour before drawing
  int32_t kind = 0;             // snap kind: 0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 100, 101
  int32_t outlineCount = 1;     // extra outlines around a marker large enough for them
  int32_t outlineSizeLimit = 3; // smallest marker size in pixels that gets them
};

// The last snap point (nil when none). SnapPointSet replaces it with a new
// one at the point with the kind; SnapPointFree drops it (also when a
// drawing is closed).
TSnapPoint* SnapPointGet();
void SnapPointSet(const TVec3& point, int32_t kind);
void SnapPointFree();

// Draws the marker of the point's kind at its point (the same call removes it).
void SnapMarkerDraw(TSnapPoint& sp);

// The coordinate k whole screen pixels beyond v, upwards when up, else
// downwards; k = 0 gives v. The value moves in steps of 0.3 pixel; the walk
// is bounded, so that a zoom at which a step no longer changes the value
// (or the screen position saturates) ends it with the value reached.
float MarkerStepX(float v, int k, bool up);
float MarkerStepY(float v, int k, bool up);

// The drawing length of one pixel in x and in y of the current screen transform.
float MarkerPixelX();
float MarkerPixelY();
