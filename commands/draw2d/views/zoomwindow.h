#pragma once
// Zooming the working view to a box: command 511 (the box from the caller's
// record, pushed through CallZoomWindow), command 512 (the interactive zoom
// window: two corners or the drawing extents, with the display switches of
// its key menu) and the plain routines the automation calls.

#include <cstdint>

#include "libs/vxformat/vec3.h"

// Switches of the zoom-window menu, kept while the program runs.
struct TZoomWindowSwitches {
  uint8_t stepsOnly = 0;     // a zoom to a box always takes a zoom step of the table
  uint8_t pageWarning = 1;   // in page display, a zoom that leaves the page asks first
  int16_t viewSettings = 0;  // the view-settings switch of Shift+F6
};
TZoomWindowSwitches& ZoomWindowSwitches();

// The 8 corners of the axis-parallel box min..max: corners 0, 1, 4, 5 take
// the minimum x, 0, 3, 4, 7 the minimum y, 0..3 the minimum z.
void BoxCorners(const TVec3& min, const TVec3& max, TVec3 corners[8]);
// Writes coordinate axis (0 x, 1 y, 2 z) of four corners.
void SetBoxCoord(TVec3 corners[8], int axis, float value, int c0, int c1, int c2, int c3);

// Replaces the 3D box min..max by the extents of its projection in the
// working view. A perspective view merges the midpoints of the box edges
// that lie in front of the eye; false (box unchanged) when none does.
bool ProjectBoxExtents(TVec3& min, TVec3& max);

// The zoom that fits the box p1..p2 (x and y) into the work window: a step
// of the zoom table or a free zoom, and the new view origin. False for a
// box without width and height (either, when refuseEither), or one whose
// projection is empty.
struct TZoomFit {
  int16_t step;
  float zoom;
  float originX, originY;
  uint8_t cut;  // a free zoom beyond the largest zoom was cut to it
};
bool ZoomFitBox(TVec3 p1, TVec3 p2, bool project, bool refuseEither, TZoomFit& fit);
// A host's own rule for the zoom to a box, given the box after its
// projection: it fills the step, zoom and origin, or refuses the box with
// false. While one is set it stands in for the program's choice; nil puts
// the program's back.
using TZoomBoxRule = bool (*)(const TVec3& p1, const TVec3& p2, TZoomFit& fit);
void ZoomBoxRuleSet(TZoomBoxRule rule);

// Zooms the working view so that the box fills the work window, and
// redraws. A box without width and height: message 294 and an alert, and
// nothing changes.
void ZoomToBox(const TVec3& p1, const TVec3& p2, bool project);
// True when the zoom ZoomToBox would choose shows a window outside the page
// that the page display (display mode 2) holds.
bool ZoomLeavesPage(const TVec3& p1, const TVec3& p2, bool project);

int16_t CmdZoomBox(uint8_t mode, void* state, void* arg);     // 511
int16_t CmdZoomWindow(uint8_t mode, void* state, void* arg);  // 512

void RegisterZoomWindow();
