#pragma once
// Zoom levels and the set-up of view records: the window of a zoom level
// around a centre point, the zoom level that fits a window, and the plan,
// parallel, oblique and perspective views the view commands and the macro
// language build. Only the records are filled; applying them is views.h.
//
// Zoom factors F[1..18] are the drawing's zoom table (screen pixels per
// drawing unit), F0 the current zoom factor; the window is the work window
// of the kernel state (WorkWidth x WorkHeight pixels).

#include <cstdint>

#include "kernel/database/records.h"

// factor = F[level] (F0 for level 0 or an unset level); (x0, y0) the lower
// left corner of the work window centred on the point.
void ViewScaleOrigin(const TVec3& centre, int16_t level, float& x0, float& factor, float& y0);
void ViewScaleCorners(const TVec3& centre, int16_t level, TVec3& lowerLeft, TVec3& upperRight);
// Kind set; unit matrices; target, eye and clip box zero; distance 0; flags cleared.
void ViewReset(TViewRec& v, int16_t kind);
// A level outside 1..18 becomes 9.
void ViewSetPlan(TViewRec& v, const TVec3& centre, int16_t level);
void ViewSetParallel(TViewRec& v, const TVec3& centre, int16_t level, float azimuth, float elevation);
void ViewSetOblique(TViewRec& v, const TVec3& centre, bool turned, float angleA, float angleB, float factor,
                    int16_t level);
// The target is moved onto the line from the eye at the distance under
// which the window's width fills the lens angle (the caller's point too).
// Nothing when eye and target share their plan position.
void ViewSetPerspective(TViewRec& v, const TVec3& eye, TVec3& target, float lensAngle, const TVec3& centre,
                        int16_t level);
void ViewSetPerspectiveAt(TViewRec& v, const TVec3& target, const TVec3& eye, float extraTurn, float tilt,
                          const TVec3& ref, int16_t level, bool turnFlag);
// The first zoom level whose screen window is larger than the window A-B
// (compared by width or height as the window is wider than the screen), or
// the last level in use; false for a window without width or height.
bool ZoomLevelForWindow(const TVec3& a, const TVec3& b, float& x0, int16_t& level, float& factor, float& y0);
