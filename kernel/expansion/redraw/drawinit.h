#pragma once
// Filling the drawing-options record for the walks of the program: the
// working view, fixed previews, picking, selection tests, extents and plot
// output; and the display list's pick box around a point.
//
// What the options take from the view (its kind, windows, clip box, z
// range, projection, pixel sizes and display switches) comes from the view
// port, which the screen module installs. Without a port the options are
// those of a plain plan: DrawOptsDefaults, the kernel's pixel size, the
// drawing's hatch switch.

#include <cstdint>

#include "kernel/expansion/redraw/drawopts.h"

struct TDrawViewState {
  int16_t viewKind;             // current view kind
  uint8_t clipBox;              // the view is clipped to its box
  TVec3 clipMin, clipMax;
  float nearDist;
  TVec3 winMin, winMax;         // the working window
  uint8_t displayListActive;
  TVec3 dlWinMin, dlWinMax;     // the display list's window
  TMat4 projection;             // the working view's second matrix
  uint8_t zRangeMode;           // only entities within zLow..zHigh
  float zLow, zHigh;
  int16_t zRangeFlags;
  float pixelX, pixelY;
  uint8_t weights, overshoot, linetypes, hatches;  // display switches of the drawing
  float curveDivisor;
  uint8_t pickInsertionPoints;  // picks and selections also see symbol insertion points
  float viewDistance;
  uint16_t wallDisplay;          // the view's wall display flags (wallexpand.h)
};

class IDrawViewPort {
 public:
  virtual ~IDrawViewPort() = default;
  virtual void State(TDrawViewState& s) = 0;
  // The screen pixel of a drawing point; false when it lies off the screen.
  virtual bool DwgToScreen(const TVec3& p, int32_t& x, int32_t& y) = 0;
  // Sets the display list's pick box (screen pixels, corners ordered).
  virtual void SetPickBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
};
void DrawViewSetPort(IDrawViewPort* port);
IDrawViewPort* DrawViewPort();

// The view state the initialisers read (the port's, or the plain plan).
void DrawViewState(TDrawViewState& s);

// Sink nil, view kind, switches from the drawing, clip switch and box from
// the view, curve divisor, pixel sizes, near distance, the working window
// (displayList clear) or the display list's window (set), both at z 0, and
// the projection; colour set empty, break state and the other switches 0.
void DrawOptsInitBase(TDrawOpts& o, uint8_t displayList);
// DrawOptsInitBase with the working window.
void DrawOptsInit(TDrawOpts& o);
// DrawOptsInitBase with the display list's window while it is active. When
// the view is not clipped to its box and its z-range mode is on, the clip
// box becomes the window in x and y with the view's lower and upper z, and
// the z-range flags come from the view.
void DrawOptsInitView(TDrawOpts& o);
// Previews: DrawOptsInit with weights, overshoots and hatches off, line
// types on, no recording for the display list. Callers set the colour.
void DrawOptsInitFixed(TDrawOpts& o);
// Picks and 3D commands: DrawOptsInit with the centre and end points of
// curves, insertion points as the view says, no hatches, attributes or
// recording.
void DrawOptsInitPick(TDrawOpts& o);
// The object snap: DrawOptsInitView with the centre and end points of
// curves and the insertion point of every symbol instance (the points a
// snap can land on), no hatches, attributes or recording.
void DrawOptsInitSnap(TDrawOpts& o);
// Window, polygon and distance selection tests: DrawOptsInit with points on
// and special outputs off; gives the insertion-point switch of the view,
// which it also sets.
uint8_t DrawOptsInitSelect(TDrawOpts& o);
// Extents: DrawOptsInit with pixel sizes 16 x 16, no clipping, weights,
// line types, hatches, attributes, boxes of small symbols or special points.
void DrawOptsInitExtents(TDrawOpts& o);
// Plot output: the plot-sink switch on, the colour filter off, the sink the
// plot job.
void DrawOptsInitPlot(TDrawOpts& o, void* plotJob);

// Sets the display list's pick box to the screen rectangle of the point
// plus or minus the half sizes (drawing units); false, with the box
// unchanged, when a corner lies off the screen or there is no view port.
bool PickBoxSetAround(const TVec3& p, float halfX, float halfY);
