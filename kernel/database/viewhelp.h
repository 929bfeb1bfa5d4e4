#pragma once
// The zoom state of the open drawing's working window (the window record
// of page 0, Dwg()->window): view origin, zoom factor, zoom step and the
// table of 18 zoom steps; conversions between drawing and window
// coordinates, centring, fitting and the zoom choice.
//
// Window record fields as used here:
//   values[0], values[1]  view origin x, y: drawing coordinates of the
//                         lower-left window corner
//   values[2]             zoom factor: window pixels per drawing unit
//   zoomStep              zoom step 1..18, 0 a free zoom
//   zoomFactors[n - 1]    the zoom factor of step n (0: not set)
//   scaleTable[n - 1]     its display value, 32 / the step's scale value
//   names[n - 1]          its 8-character label
// A zoom factor of 0 counts as 1: the conversions that divide by it first
// store 1. Window y grows with drawing y; the device aspect ratio of the
// kernel settings (not above 0: 1) stretches window y.

#include <cstdint>

#include "kernel/database/drawing.h"

constexpr int kZoomSteps = 18;

// ---- The zoom table --------------------------------------------------------------------

// Sets step n (1..18) of a zoom table from a scale value: zoom factor :=
// value / the working view's pixel factor, display value := 32 / value. A
// value not above 0 makes the step unset (factor 0, display value 1), as
// missing steps of a step file are. Other n change nothing.
void ScaleTableSet(TWindowRec& w, int16_t n, float value);
// ScaleTableSet on the open drawing's working window; the kernel's copy of
// the display values (KernelGlobals->ScaleTable, which scaled lengths divide
// by) follows. Nothing without the drawing state.
void SetScaleEntry(int16_t n, float value);
// The kernel's copy of the display values from the open drawing's working
// window, as the drawing was saved with it: what plots, scaled lengths and
// text presets divide by follows the drawing just opened, not the drawing
// (or the new drawing's set-up) before it. Nothing without the drawing state.
void KernelScaleTableFromDrawing();
// The pixel factor ScaleTableSet divides by.
float ViewPixelFactor();
// The scale base: the zoom factor of natural size (1:1), 1 / the pixel
// factor. Divided by a zoom factor it gives the drawing's scale at that
// zoom as the number N of "1:N" (100 for a step of 1:100, 0.5 for 2:1).
float ZoomScaleBase();
// Steps of the table in use: the drawing's zoom-step count when it is 1..18,
// else 18.
int16_t ZoomStepCount();

// ---- The working view --------------------------------------------------------------------

float ViewOriginX();
float ViewOriginY();
// The zoom factor, 1 when it is 0 (and then stored as 1).
float ViewZoom();
int16_t ViewZoomStep();
// Sets the zoom factor and step (the pixel length of the view state
// follows); a factor not above 0 is refused (false).
bool ViewSetZoom(float zoom, int16_t step);
// The drawing point at the centre of the work window (the window size of
// the kernel state).
void ViewCentre(float& x, float& y);

// Window coordinates of a drawing point: ((x - origin x) x zoom,
// (y - origin y) x zoom x device aspect). Without the drawing state both 0.
void WorldToScreen(float x, float y, float& sx, float& sy);
// The drawing point of a window position: sx / zoom + origin x,
// sy / (zoom x device aspect) + origin y (the inverse of WorldToScreen).
void ScreenToDwgPoint(float sx, float sy, float& x, float& y);
// A length in window pixels in drawing units: pixels / zoom.
float ScreenToDwgLen(float pixels);

// Sets the view origin so that the point lies at the work window's centre.
void ViewCentreAt(float x, float y);
// Chooses the closest zoom step whose window shows an extent of width x
// height drawing units (the largest step factor not above the exact fit;
// the farthest step when none fits) and keeps the view centre. An axis
// whose extent is not above 0 does not limit. The chosen step, or 0 (nothing
// changed) when the table has no step set.
int16_t ZoomFitKeepCentre(float width, float height);

// ---- The zoom choice --------------------------------------------------------------------

// A zoom chosen by the user: a step 1..18, or step 0 with a zoom factor of
// its own, and the drawing point to centre on.
struct TZoomChoice {
  int16_t step;
  float zoom;
  float centreX, centreY;
};
// Asks for a zoom choice (the shell's zoom list); the record starts with
// the current view. False when none was made.
struct IZoomChoicePort {
  virtual ~IZoomChoicePort() = default;
  virtual bool AskZoomChoice(TZoomChoice& choice) = 0;
};
void ZoomChoiceSetPort(IZoomChoicePort* port);

// Asks for a zoom choice; when one is made, sets zoom step, zoom factor and
// centre from it and redraws (true). Without a choice (or one that names an
// unset step or no zoom) info message 144 and false.
bool ViewSetFromChoice();
constexpr int16_t kMsgNoZoomChoice = 144;
