#pragma once
// The graphics device call layer: the plain procedures through which all
// kernel code draws. They reach the program's current graphics device (the
// IGDT of a work window) and its current display list, keep the screen
// transform between drawing and screen coordinates, pick the active output
// for lines and markers (screen, display list, clipboard metafile or DWF
// file), select the drawing area, and open and close the main device.
//
// Screen coordinates are 16-bit signed integers with y growing upwards
// inside the active rectangle; transformed values are clamped to
// -32768..32767. Everything runs in the GUI thread.
//
// The four stored area rectangles and the graphics-open flag are fields of
// the kernel state record (ScreenAreas, GraphicsReady), the aspect factor is
// the settings record's DeviceAspect (taken as 1 while not above 0); the
// rest of the screen output state is the record below.

#include <cstdint>
#include <string>

#include "shell/gdtdevice.h"
#include "kernel/base/globals.h"
#include "libs/vxformat/vec3.h"

class TGdtDLL;

// ---- Screen output state ----------------------------------------------------------
enum : int16_t { kOutScreen = 0, kOutClipboard = 1, kOutClipboardExtents = 2, kOutDwf = 3 };

struct TScreenTransform {
  TVec3 worldMin{}, worldMax{};     // world window, drawing units (z unused)
  float viewX1 = 0, viewY1 = 0;     // screen viewport; y values divided by the aspect factor
  float viewX2 = 0, viewY2 = 0;
  float kx = 1, ky = 1, ox = 0, oy = 0;
};

// Services of other parts of the program that the output procedures use;
// an empty slot means the service is absent (nothing is drawn there).
struct TGdtServices {
  // The quick-view panel takes its strip of the rectangle (side 2 or 4).
  void (*quickViewLayout)(int side, TScreenArea& area) = nullptr;
  // The inner rectangle of quick-view button 1..4; false without a panel.
  bool (*viewButtonRect)(int button, TScreenArea& out) = nullptr;
  // The pixel-zoom window's rectangle (left, bottom, right, top).
  void (*pixelZoomRect)(int16_t& left, int16_t& bottom, int16_t& right, int16_t& top) = nullptr;
  // Clipboard metafile: collect extents, or draw a line in a colour.
  void (*clipboardAddExtents)(int16_t x1, int16_t y1, int16_t x2, int16_t y2) = nullptr;
  void (*clipboardLine)(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, uint8_t red,
                        uint8_t green, uint8_t blue) = nullptr;
  // The DWF writer's binding; both null when it is not bound.
  void (*dwfWriteColorIndex)(int32_t colour) = nullptr;
  void (*dwfWriteLine)(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = nullptr;
  // Empties the cache of outline characters (before the display list clears).
  void (*outlineGlyphCacheClear)() = nullptr;
};

struct TGdtCallState {
  int16_t outputKind = kOutScreen;  // kOut*
  int16_t dplMode = 0;              // 2: lines are recorded into the display list
  int16_t backgroundColour = 0;
  int16_t journalMode = 0;          // 2: journal entries are written
  int16_t drawAreaKind = 0;         // 0..7
  TScreenArea active{};             // active screen rectangle
  int16_t areaWidth = 0, areaHeight = 0;
  float quickViewOffset = 0;        // from area 2's left edge to area 3's left edge
  int32_t dplSelection = 0;         // the kernel's display-list selection record
  float markerYScale = 1;           // y scale factor of markers
  bool windowLayout = false;        // the area rectangles follow the work window
  bool quickView = false;           // the quick-view option
  int16_t quickViewSide = 2;        // 2 or 4
  TScreenArea pixelArea{};          // area of the pixel transform
  TScreenTransform transform;
  TGdtServices services;
};

// The layer's state; reset to its start values by GdtCallReset (which also
// drops both current references).
TGdtCallState& GdtState();
void GdtCallReset();

// ---- Current device and display list ------------------------------------------------
// Each setter takes a reference on the new object and releases the old one;
// nullptr releases (program end).
void SetCurrentDevice(IGDT* device);
IGDT* CurrentDevice();
void SetCurrentDisplayList(IDplList* list);
IDplList* CurrentDisplayList();

// ---- Procedures over the current device (nothing without one) -----------------------
void GdtArrowCursor(int16_t a, int16_t b, int16_t c);
void GdtBar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void GdtBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void GdtCrossHair(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, int16_t g, int16_t h,
                  int16_t i, int16_t j);
void GdtDot(int16_t x, int16_t y, int16_t colour);
void GdtClose();
// -1 without a device.
int16_t GdtInit(int16_t kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t& status, uint8_t* result,
                gdi::HWND window, bool shared);
void GdtLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void GdtHorzLine(int16_t x1, int16_t x2, int16_t y, int16_t colour);
void GdtGetBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* buffer);
void GdtPutBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* buffer);
void GdtPaletteCaps(int16_t& a, int16_t& b, int16_t& c, int16_t& d, int16_t& e);
void GdtGetPaletteRgb(int16_t index, int16_t& red, int16_t& green, int16_t& blue);
void GdtPageResolution(int16_t v, int16_t& a, int16_t& b, int16_t& c, int16_t& d);
void GdtTextResolution(int16_t v, int16_t& width, int16_t& height);
void GdtRealizePalette();
void GdtRemoveArrowCursor();
void GdtRemoveCrossHair();
int16_t GdtSetDrawMode(int16_t mode);  // 1 exclusive-or, 0 normal
void GdtSetPaletteRgb(int16_t index, int16_t red, int16_t green, int16_t blue);
void GdtSetTextStyle(int16_t style);
void GdtText(int16_t x, int16_t y, const char* text, int16_t textColour, int16_t backColour, int16_t opaque,
             uint8_t flag);
void GdtGetActiveRect(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2);
int32_t GdtStretchBitBlt(int32_t direction, int32_t xd, int32_t yd, int32_t wd, int32_t hd, gdi::HDC dc,
                         int32_t xs, int32_t ys, int32_t ws, int32_t hs, uint32_t rop);
void GdtPolygon(int32_t contours, const int32_t* counts, const int32_t* points, int32_t colour, int32_t fill);
void GdtSetInitFlag();
bool GdtHasPolygon();
bool GdtHasStretchBlt();

// ---- Procedures over the current display list ---------------------------------------
void DplOpen(const char* folder, int32_t driverSlot, const char* driverName, int32_t hd, int32_t ems);
void DplClose();
void DplCreateList(int32_t& n);
void DplCreateWinVwp(int32_t& n);
int32_t DplSelect();  // the kernel's selection record
void DplClear(int32_t n);
// Each second corner is moved one unit beyond its first corner on every axis
// where it does not already lie beyond it.
void DplSetWinVwp(int32_t n, int32_t wx1, int32_t wy1, int32_t wx2, int32_t wy2, int32_t vx1, int32_t vy1,
                  int32_t vx2, int32_t vy2, int32_t extra);
void DplWinVwpActive(int32_t n);
void DplStart();
void DplStop();
void DplStatus(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e, int32_t& f, int32_t& g);
int32_t DplSetPickId(uint32_t id);
int32_t DplDelPickId(uint32_t id);
void DplSetPickBox(int32_t p1, int32_t p2);
void DplPick(int32_t& id);
void DplWinVwpReplay(int32_t n);
int32_t DplPolyline(int32_t count, const int16_t* points);
int32_t DplPolygon(int32_t contours, const int32_t* counts, const int32_t* points);
bool DplDriverFlag();
void DplSetIntr(int32_t value);
void DplSetColor(int32_t colour);
int32_t DplDrawMarker(int32_t point, int32_t kind);
void DplStartLayer(int32_t layer);
int32_t DplStopLayer();
// True when the list hid (showed) the layer's entries itself.
bool DplHideLayer(int32_t layer);
bool DplShowLayer(int32_t layer);

// A screen point packed as x in the low and y in the high 16 bits.
constexpr int32_t PackScreenPoint(int16_t x, int16_t y) {
  return int32_t(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16));
}

// ---- Screen transform ------------------------------------------------------------------
void ScreenTransformUpdate();
void SetWorldWindow(float x1, float y1, float x2, float y2);
void SetScreenViewport(float x1, float y1, float x2, float y2);
void TransformPoint(float x, float y, float& sx, float& sy);
void ScreenToWorld(float sx, float sy, float& x, float& y);
int16_t ClampToScreenCoord(float v);
void TransformPointRounded(float x, float y, float& sx, float& sy);

// ---- Output ------------------------------------------------------------------------------
// mode 1: the colour (colour 0 when it is the background colour); -1:
// exclusive-or rubber band; any other: erase in the background colour.
void DrawScreenLine(int16_t colour, int16_t mode, float x1, float y1, float x2, float y2);
// Line batches: between GdtLinesBegin and GdtLinesEnd (nested pairs count as
// one) the mode-1 screen lines of DrawScreenLine wait and go to the device
// in batches (IGDT::Lines). Any other call through this layer sends the
// waiting lines first, so the picture is the one drawn line by line.
void GdtLinesBegin();
void GdtLinesEnd();
void GdtLinesFlush();  // sends the waiting lines now
// count device lines in one call (see IGDT::Lines).
void GdtLines(int32_t count, const int16_t* xy, const int16_t* colours, int16_t colour);
void DrawScreenMarker(int16_t kind, int16_t colour, int16_t mode, float x, float y);
void ClipboardLineOut(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, int16_t colour,
                      bool extentsOnly);
void SetDrawArea(int16_t kind);
void ClearDrawArea();
// A cleared draw area takes away what was drawn over it in exclusive-or
// (the cursor figure): the hook, set by the figure's owner, forgets it, so
// that its next erase does not draw it again where it was.
void SetDrawAreaClearedHook(void (*hook)());
void DrawAreaCleared();
void PixelTransformSet(bool keep);
// Opens the main graphics device; the driver number from GdtInit.
int16_t GraphicsOpenMain();
void GraphicsCloseMain();
bool JournalWriteEnabled();

// ---- Binding the main window's devices --------------------------------------------------
struct TMainDevices {
  TGdtDLL* workWindow = nullptr;  // the current device, or null
  bool driverBound = false;
  bool displayListBound = false;  // false: the no-op display list is current
};
// Creates the work window (client size width x height, headless until a
// widget shows it) with the driver named by device1 and makes it the current
// device; an empty name gives box 2023 naming "voxt.cfg" and no work window.
// Once the driver is bound, binds the display list named by device2, or
// makes the no-op list current when none is named or it does not bind.
TMainDevices GdtBindMainDevices(const std::string& device1, const std::string& device2, int32_t width,
                                int32_t height);
// The same with the raw DEVICE1 and DEVICE2 values of the station
// configuration file.
TMainDevices GdtBindMainDevicesFromConfig(int32_t width, int32_t height);

// ---- Start-up steps ------------------------------------------------------------------------
// Step 6101: opens the graphics device of the work window; false when the
// driver reports an error (or there is no device).
bool GdtStartStep();
// Step 6104 with the display-list state (0 none, 1 or 2 open): opens the
// display list on the work window's driver when device slot 2 marked it.
bool DplStartStep();
// Registers them, and the screen set-up of step 6102 (screensetup.h), with
// the start-up (the main form calls it).
void GdtRegisterStartupSteps();
