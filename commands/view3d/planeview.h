#pragma once
// The plane view (command 1059 of the 3D view menu): a 3D parallel view
// looking straight onto the plane through three points; the reset of the
// 3D parallel view to the plan orientation; and the storing of the working
// view under a name, which the other view commands use too.

#include <cstdint>

#include "kernel/database/records.h"

// The view matrix looking onto the plane of p1, p2, p3: p1 -> p2 runs to
// the right on the screen, p3 lies above that axis, and the middle of the
// three points (x of p1 and p2, y of p1 and p3) lands on `origin`, at the
// depth of `origin`. False, m untouched, when the points are collinear
// (every component of (p2 - p1) x (p3 - p2) below 1e-6).
bool PlaneViewMatrix(const TVec3& p1, const TVec3& p2, const TVec3& p3, const TVec3& origin, TMat4& m);
// Switches to the 3D parallel view onto that plane about the middle of the
// drawing window; the view's and the current layer's reference point
// become p1. False, nothing changed, for collinear points.
bool PlaneView(const TVec3& p1, const TVec3& p2, const TVec3& p3);
// The 3D parallel view with unit matrices (looking from above), with the
// plan's zoom.
void ViewResetToPlan();
// Stores the working view in the drawing's view list under the name (its
// first 8 characters); false, with the refusal shown, for a name the view
// list does not take.
bool SaveNamedView(std::string_view name);

void RegisterPlaneViewCommand();
