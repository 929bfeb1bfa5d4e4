#pragma once
// The view compass of the 3D parallel view and the perspective: a
// screen-fixed target of two circles and a cross in a corner of the drawing
// window; a click inside it gives a view direction (angle) and a tilt. The
// views it sets, the isometric view, and the 3D view menu (command 1001)
// that shows it.

#include <cstdint>

#include "kernel/database/records.h"

// Placement of the compass as fractions of the drawing window (centre x and
// y of its width and height, radius of its width), whether it is shown, its
// colour, and the marks of the last clicks of the parallel view and the
// perspective (window fractions; x > 0 means set) with the offsets and
// radius they were set with.
struct TCompassState {
  float fx = 0.175f, fy = 0.8f, fr = 0.12f;
  uint8_t shown = 0;
  int16_t colour = 7;
  TVec3 parallelMark{}, perspMark{};
  TVec3 parallelOffset{}, perspOffset{};
  float parallelRadius = 0, perspRadius = 0;
};
TCompassState& Compass();

// The bounds of the drawing window (left, right, bottom, top).
void WindowBounds(float& l, float& r, float& b, float& t);
// The compass centre and radius in drawing-window coordinates.
void CompassGeometry(TVec3& centre, float& radius);
// Window fractions of a window point and back (z := 0).
void WindowFractions(const TVec3& p, TVec3& f);
void WindowPoint(const TVec3& f, TVec3& p);

// Draws the compass in exclusive-or (colour mode 1 draw, 0 erase: the same
// strokes).
void CompassDraw(int16_t mode);
// Shows or removes the compass; nothing when it is already so.
void CompassShow(bool on);
// The view direction and tilt of a window point inside the compass: tilt 0
// at the centre, -pi/2 on the inner circle, -pi on the outer one; false
// outside the compass.
bool CompassHit(const TVec3& p, float& angle, float& tilt);

// The working view switched to the 3D parallel view and read into v, its
// target the centre. A view never set up before gets the centre of the
// drawing's extents and the plan's pan and zoom (true).
bool WorkingParallel(TViewRec& v, TVec3& centre);
// Appends to m a translation along the view axis that puts the current
// layer's reference point at depth 0; the view's centre moves onto the
// plane through that point across the view direction.
void DepthToLayerReference(TViewRec& v, TMat4& m);
// The 3D parallel view turned by the compass values (switches to it).
void ViewFromCompass(float tilt, float angle);
// The matrix of that view about a centre point: translation by -centre,
// turn about z by 2 pi - angle - pi/2, about x by tilt, translation back.
void CompassViewMatrix(const TVec3& centre, float tilt, float angle, TMat4& m);
// The isometric 3D parallel view about the centre of the drawing's extents.
void IsometricView();
// The isometric matrix about a centre: turns of pi/4 about z and
// -0.9553166 about x.
void IsometricMatrix(const TVec3& centre, TMat4& m);
// The perspective from a target and an eye point, turned by the compass.
void PerspectiveFromCompass(const TVec3& target, const TVec3& eye, float tilt, float angle);

// Saves the current layer's snap switch into `saved` and clears it (restore
// false), or writes the saved value back (restore true).
void LayerSnapSwap(bool restore, uint8_t& saved);

// The compass back at its default place and size.
void CompassReset();
// Centre at window fraction f1, radius to f2 (as a fraction); false, and
// nothing moves, when the radius is 0.05 or less.
bool CompassPlace(const TVec3& f1, const TVec3& f2);

int16_t Cmd3DViewMenu(uint8_t mode, void* state, void* arg);  // 1001
// The 3D view menu (1001) and the compass placement (1062).
void Register3DViewMenu();
