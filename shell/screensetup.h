#pragma once
// The screen side of the program's start (start-up step 6102): the palette,
// the colour map and the screen's other records, the graphics device set up
// with the palette and colour map the station configuration names
// (GRAFICRGB, GRAFICPALETTE: files ".RGB" and ".PAL" in the folder of
// path-table entry 22), and the layout of the screen areas and of the
// function-key grid.

#include <cstdint>

// The function-key grid: characters per label, key size and pitch (pixels).
struct TKeyGrid {
  int16_t chars = 11;
  int16_t charWidth = 8, charHeight = 16;
  int16_t keyWidth = 0, keyHeight = 0;
  int16_t pitchX = 0, pitchY = 0;
};
TKeyGrid& KeyGrid();

struct TScreenSetup {
  int16_t displayMode = 0;                // the kernel's display mode
  int16_t pageX = 0, pageY = 0, pageW = 0, pageH = 0;  // the device's page resolution
  int16_t activeX1 = 0, activeY1 = 0, activeX2 = 0, activeY2 = 0;
  int16_t redrawWordA = 0, redrawWordB = 0;
};
TScreenSetup& ScreenSetupState();

// The start-up step: allocations, then DeviceSetup with the configured
// device text mode and colour setting; false when an allocation failed.
bool ScreenSetupStep();
// The palette, a screen buffer, the quick-view panel and the colour map
// (the picture slots, photo tables and bird's-eye record belong to parts of
// the program that are not built).
bool ScreenSetupAlloc();
void DeviceSetup(int16_t mode, int16_t value);
// The station's palette (the colours the plan is shown in): the configured
// RGB file (GRAFIC_RGB), else the default colours; the palette is made when
// there is none. DeviceSetup takes it so, and so does work without a
// window (the model export's colours). False when out of memory.
bool StationPaletteLoad();
void ScreenLayout();
// After the work window was resized: the active area read from the device
// again, the screen areas and the view's screen mapping recomputed, and the
// redraw state set so the next pass draws the whole window.
void ScreenGeometryUpdate();
// Device palette entries 0..n-1 (n the device's colour count) from the
// kernel palette, then realised.
void PushPaletteToDevice();
// Kinds 1 and 3: keys in a row; other kinds: keys in a column. The area's
// origin and the screen size come from area 1 and the device.
void KeyAreaLayout(int16_t kind, int16_t width, int16_t height, int16_t x0, int16_t y0);
