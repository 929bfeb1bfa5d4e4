#pragma once
// The 3D view control (command 1060): the 3D parallel view turned in steps
// about its own or the drawing's axes, zoomed, re-centred on a point, reset
// and saved under a name. An eight-button panel along the top of the
// drawing window turns and zooms it: clicks in its strip come in as points,
// and the panel's window (installed by the user interface) types the same
// keys as the function keys into the input gate.

#include <cstdint>

#include "kernel/database/records.h"

// The panel strip in drawing-window coordinates: its lower edge, its ends,
// the button width and the eight button boundaries b1..b8 (left + k * w).
struct TViewPanel {
  float lower = 0, left = 0, right = 0, width = 0;
  float bounds[8] = {};
};
// The panel of a window (left, right, bottom and top edges) and the length
// of one pixel.
TViewPanel ViewPanelOf(float left, float right, float bottom, float top, float pixel);
// The panel of the working window.
TViewPanel ViewPanelNow();
// The button (0..7, left to right) of a window point in the panel strip;
// -1 below the strip, 8 beyond the last button.
int ViewPanelButton(const TViewPanel& panel, const TVec3& point);

// The key each button types, left to right: turns about x, y and z (the
// negative direction first), then the zoom step back (219, nearer: the
// zoom steps run from the closest view to the farthest) and on (218).
constexpr int16_t kViewPanelKeys[8] = {319, 318, 322, 321, 340, 324, 219, 218};

// The working view turned by `angle` about axis 0 (x), 1 (y) or 2 (z): rotation
// mode 1 about the view's own axes through its centre, mode 2 about the
// drawing's axes; applied with redrawing.
void ViewRotateStep(int16_t axis, float angle, int16_t rotationMode);
// The working view re-centred on the drawing point p: p becomes the view's
// centre and the current layer's reference point, at depth 0.
void ViewRecentre(const TVec3& p);

// The panel's window: shown while the command waits for input. Without a
// host (a command run alone) nothing is shown; the strip still takes clicks.
struct TViewPanelHost {
  void (*show)(bool on) = nullptr;
};
TViewPanelHost& ViewPanelHost();

void RegisterViewControlCommand();
