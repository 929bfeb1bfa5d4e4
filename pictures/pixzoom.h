#pragma once
// The pixel-zoom window: a square of the work window that shows the pixels
// around the pointer magnified by a whole-number factor, with a cross-hair
// through its middle, for placing points exactly on a raster picture. The
// screen under it is kept in memory while it is shown.
//
// Station settings (section ROOT): PIXELZOOM_LEFT, _BOTTOM, _RIGHT, _TOP,
// _ZOOMSCALE (integers) and PIXELZOOM_ON ("TRUE"/"FALSE").

#include <cstdint>
#include <string>
#include <vector>

class IScreenPort;

struct PixelZoomRec {
  bool sizeLimit = false;  // the 340-pixel limit applies
  int16_t left = 150, bottom = 120, right = 250, top = 220;  // kernel window pixels, y upwards
  int16_t zoomScale = 1;
  bool on = false;
  // The screen under the window (with a 2-pixel margin), row by row from
  // the top; empty when nothing is kept.
  std::vector<uint8_t> background;
  int16_t bgLeft = 0, bgBottom = 0, bgRight = -1, bgTop = -1;
};
PixelZoomRec& PixelZoom();

constexpr int kPixelZoomMaxScale = 27;
// The window's frame and its cross-hair (palette indices).
constexpr int16_t kPixelZoomFrameColour = 15, kPixelZoomCursorColour = 14;

// Reads the six keys of a station file (defaults when any of the four
// corners is missing); with no file, the defaults.
void PixelZoomLoad(PixelZoomRec& z, const std::string& stationFile);
bool PixelZoomSave(const PixelZoomRec& z, const std::string& stationFile);
// Validates against the screen (else the default rectangle), applies the
// size limit and makes the rectangle square with the shorter side.
void PixelZoomSetRect(PixelZoomRec& z, int left, int bottom, int right, int top, int screenWidth,
                      int screenHeight);
void PixelZoomRevalidate(PixelZoomRec& z, int screenWidth, int screenHeight);

// Draws the frames and the magnified pixels about the pointer (x, y);
// nothing when the scale is below 1. Pixels outside the drawing area are
// colour 0.
void PixelZoomDraw(IScreenPort& port, int16_t x, int16_t y, PixelZoomRec& z, int16_t frameColour,
                   int16_t cursorColour);
void PixelZoomSaveBackground(IScreenPort& port, PixelZoomRec& z);
void PixelZoomRestoreBackground(IScreenPort& port, PixelZoomRec& z);
void PixelZoomDiscardBackground(PixelZoomRec& z);

// Command 1094: the pixel-zoom window placed by two corners in the work
// window, again and again until the exit key.
constexpr int16_t kCmdPixelZoomRect = 1094;
int16_t CmdPixelZoomRect(uint8_t mode, void* state, void* arg);
