#pragma once
// The working view: the one view through which the kernel draws (its kind,
// matrices, pan, zoom and clip box), its mapping onto the screen and onto
// the display list's 16-bit space, and the display settings the redraw
// reads. Views stored in a drawing (TViewRec) move in and out of it with
// ViewToWorking and ViewFromWorking.
//
// The pan, zoom factor and zoom step of the working view are those of the
// open drawing's window record (viewhelp.h: ViewOriginX, ViewZoom, ...);
// screen coordinates of the drawing area run from (0, 0) at its lower left
// pixel, y upwards, converted by WorldToScreen and ScreenToDwgPoint there.
// Installing the view port (WorkViewPortInstall) makes every drawing-options
// initialiser (drawinit.h) take the view's kind, window, clip box,
// projection and pixel sizes from here.

#include <cstdint>

#include "kernel/database/records.h"

struct TWorkingView {
  int16_t kind = 0;             // 0 plan, 1 parallel, 2 oblique, 3 perspective, 5..8 elevations
  int16_t rememberedKind = 0;   // kind to go back to from an oblique or perspective view
  TMat4 M1{}, M2{};             // viewing transformation; projection after clipping
  TMat4 active{}, inverse{};    // M2 with the clip box, else M1; and its inverse
  uint8_t clipBox = 0;
  TVec3 clipMin{}, clipMax{};
  TVec3 target{}, eye{}, refPoint{};
  float viewDistance = 0;

  // ---- Screen mapping (ViewUpdateScreenMap) ----
  TVec3 winMin{}, winMax{};     // the working window in drawing coordinates
  uint8_t altWindow = 0;        // the alternate x bound replaces x max
  float altXMax = 0;
  float pixelX = 1, pixelY = 1; // drawing length of one pixel
  int16_t screenW = 0, screenH = 0;

  // ---- Display list ----
  TVec3 dlWinMin{}, dlWinMax{}; // the window enlarged by the display-list factor
  float dlScale = 1, dlOffX = 0, dlOffY = 0;
  int16_t dlW = 0, dlH = 0;     // mapped width and height (0..32767)
  int32_t dlNumber = 0;         // current list number
};
TWorkingView& WorkingView();
// Back to the start values: plan, unit matrices.
void WorkingViewReset();

// Display settings of the drawing that the redraw, the grids, the fill pass
// and the arc expansion read. The rule keeps them in the drawing's settings
// block, but their offsets there are not known; they are a kernel record
// with these defaults instead, not stored with the drawing.
struct TDisplaySettings {
  int16_t circleDivs = 36;      // circle resolution: steps per full turn
  uint8_t fixedCircleRes = 0;   // arcs at the circle resolution instead of the pixel tolerance
  int16_t curLayerOrder = 2;    // the current layer is drawn 0 first, 1 last, 2 in its place
  int16_t gridMinPixels = 3;    // grids denser than this many pixels are not drawn
  int16_t gridCrossPixels = 3;  // half size of the crosses of grid 1
  int16_t gridDotColour = 7;    // dots of grid 0
  int16_t gridCrossColour = 8;  // crosses of grid 1
  float dplWindowFactor = 1;    // display-list window margin, in halves of the window
  int16_t fillSelSet = -1;      // selection set 0..15 whose members are filled; else none
  uint8_t viewFills = 1;        // this pass may fill areas (the drawing's fill switch decides)
  uint8_t quickRedraw = 0;      // regenerate without clearing, layer display switches off
  uint8_t weights = 1, overshoot = 1, linetypes = 1;
  uint8_t viewsApplyLayers = 1; // recalling a named view also applies its layer list
  float edgeHintLimit = 500.0f / 0.00079375f;  // drawing units beyond which the edge hint shows
};
TDisplaySettings& DisplaySettings();

// ---- View records and the working view ----------------------------------------------

void ViewInit(TViewRec& v);
// The zoom-factor table entry of a level 1..18 (pixels per drawing unit);
// 0 outside the table or while the entry is unset.
float ZoomFactorOfLevel(int16_t level);
// Sets the working window's pan (drawing point of the lower left pixel),
// zoom factor and zoom step.
void WorkViewSetPanZoom(float panX, float panY, float zoom, int16_t level);
void ViewToWorking(const TViewRec& v);
void ViewFromWorking(TViewRec& v);
void ViewSetMatrix(TViewRec& v, const TMat4& m);

// ---- Screen mapping ------------------------------------------------------------------

// Recomputes the window, pixel sizes and extents from area 1 and sets the
// screen's world window (or, with the display list, its viewport, window
// and the list's window-viewport).
void ViewUpdateScreenMap();

// The drawing-options view port over the working view.
void WorkViewPortInstall();
void WorkViewPortRemove();

// ---- Display-list mapping --------------------------------------------------------------

// Maps a drawing point into the display list's space and back;
// WorldToScreenFits is true when both mapped values fit in 32 bits.
bool WorldToScreenFits(float x, float y, int32_t& mx, int32_t& my);
void DplWindowUnmap(int32_t mx, int32_t my, float& x, float& y);
// The working window enlarged on each side by the factor times half its size.
void DplWindowMargin(TVec3& min, TVec3& max);
// Maps the longer side of the window onto 32767 units (a zero-length longer
// side leaves the mapping unchanged).
void FitWindowToScreenRange(const TVec3& min, const TVec3& max);
// True when the window lies inside the list's space and covers at least the
// screen; with set, also the list's window and viewport.
bool DplViewportCheck(bool set);
bool DplNeedsRegen(const TVec3& min, const TVec3& max);
// Recomputes the list's window and mapping; with newList starts a new list.
void DplRefit(bool newList);
