#pragma once
// The two device interfaces through which the kernel draws: IGDT, the
// graphics device of a work window, and IDplList, the display list. Kernel
// code never calls them directly; it goes through the call layer
// (gdtcall.h), which holds the program's current device and display list.
//
// Both are reference counted: AddRef counts up, Release counts down and
// destroys the object at 0. They carry no interface identifier; QueryInterface
// answers no other interface.

#include <cstdint>
#include <functional>

#include "platform/gdi/gdi.h"

class TGdtDLL;

// A rectangle of four 32-bit values: left, top, right, bottom.
struct TGdtRect {
  int32_t left, top, right, bottom;
};

// Event handlers of the work window (the sender is the work window).
using TGdtNotifyEvent = std::function<void(TGdtDLL* sender)>;
using TGdtMouseMoveEvent = std::function<void(TGdtDLL* sender, uint8_t shift, int16_t x, int16_t y)>;
// button: 1 left, 2 right, 3 middle.
using TGdtMouseEvent = std::function<void(TGdtDLL* sender, int button, uint8_t shift, int16_t x, int16_t y)>;
// The key may be changed or cleared (0) by the handler.
using TGdtKeyEvent = std::function<void(TGdtDLL* sender, uint16_t& key, uint8_t shift)>;
using TGdtKeyPressEvent = std::function<void(TGdtDLL* sender, char& key)>;

constexpr int32_t kNoInterface = int32_t(0x80004002);  // QueryInterface: no such interface

// The graphics device of a work window: 54 operations after the three
// reference-counting ones, in this fixed order. Screen coordinates, colours,
// sizes and modes are 16-bit and reach the driver sign-extended; 16-bit
// out-values go through 32-bit temporaries.
class IGDT {
 public:
  virtual int32_t QueryInterface(const void* iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

  virtual bool GetRedraw() = 0;                                   // 1
  virtual void SetRedraw(bool value) = 0;                         // 2
  virtual void ResetClipRect() = 0;                               // 3
  virtual void CreateClipRect(const TGdtRect& r) = 0;             // 4
  virtual void SetClipRect() = 0;                                 // 5
  virtual TGdtDLL* GetControl() = 0;                              // 6
  virtual TGdtNotifyEvent GetOnResize() = 0;                      // 7
  virtual void SetOnResize(TGdtNotifyEvent h) = 0;                // 8
  virtual void SetOnMouseMove(TGdtMouseMoveEvent h) = 0;          // 9
  virtual void SetOnMouseDown(TGdtMouseEvent h) = 0;              // 10
  virtual void SetOnMouseUp(TGdtMouseEvent h) = 0;                // 11
  virtual void SetOnKeyPress(TGdtKeyPressEvent h) = 0;            // 12
  virtual void SetOnKeyDown(TGdtKeyEvent h) = 0;                  // 13
  virtual void SetOnKeyUp(TGdtKeyEvent h) = 0;                    // 14
  virtual void CopyMemToScreen() = 0;                             // 15
  virtual void NoOperation(int16_t a, int16_t b, int16_t c) = 0;  // 16
  // red + green * 256 + blue * 65536 of a palette entry.
  virtual int32_t PaletteColorToRgb(int16_t index) = 0;           // 17
  virtual void SetDcToScreen() = 0;                               // 18
  virtual void SetDcToMemory() = 0;                               // 19
  virtual void ArrowCursor(int16_t a, int16_t b, int16_t c) = 0;  // 20
  virtual void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) = 0;  // 21
  virtual void Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) = 0;  // 22
  virtual void CrossHair(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, int16_t g,
                         int16_t h, int16_t i, int16_t j) = 0;   // 23
  virtual void Dot(int16_t x, int16_t y, int16_t colour) = 0;     // 24
  virtual void CloseDevice() = 0;                                 // 25
  virtual void GetBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* buffer) = 0;  // 26
  // Registers the window in the device table (window 0: the work window's
  // own; shared: the table's main entry) and starts the driver on it; the
  // driver number, or -1 when the table is full.
  virtual int16_t InitDevice(int16_t kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t& status,
                             uint8_t* result, gdi::HWND window, bool shared) = 0;  // 27
  virtual void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) = 0;  // 28
  virtual void HorzLine(int16_t x1, int16_t x2, int16_t y, int16_t colour) = 0;           // 29
  virtual void PutBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* buffer) = 0;  // 30
  virtual void PutPixels(int16_t a, int16_t b, int16_t c, int16_t d, const void* data) = 0;  // 31
  virtual void PaletteCaps(int16_t& a, int16_t& b, int16_t& c, int16_t& d, int16_t& e) = 0;  // 32
  virtual void GetPaletteRgb(int16_t index, int16_t& red, int16_t& green, int16_t& blue) = 0;  // 33
  virtual void PageResolution(int16_t v, int16_t& a, int16_t& b, int16_t& c, int16_t& d) = 0;  // 34
  virtual void QueryTextCount(int16_t& n) = 0;                                              // 35
  virtual void TextResolution(int16_t v, int16_t& width, int16_t& height) = 0;              // 36
  virtual void RealizePalette() = 0;                                                        // 37
  virtual void RemoveArrowCursor() = 0;                                                     // 38
  virtual void RemoveCrossHair() = 0;                                                       // 39
  virtual int16_t SetDrawMode(int16_t mode) = 0;                                            // 40
  virtual void SetPaletteRgb(int16_t index, int16_t red, int16_t green, int16_t blue) = 0;  // 41
  virtual void SetTextStyle(int16_t style) = 0;                                             // 42
  virtual void Text(int16_t x, int16_t y, const char* text, int16_t textColour, int16_t backColour,
                    int16_t opaque, uint8_t flag) = 0;                                      // 43
  virtual void GetActiveRect(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) = 0;       // 44
  virtual void SetActiveRect() = 0;                                                         // 45
  virtual void Polygon(int32_t contours, const int32_t* counts, const int32_t* points, int32_t colour,
                       int32_t fill) = 0;                                                   // 46
  virtual void BeginDraw() = 0;                                                             // 47
  virtual void EndDraw() = 0;                                                               // 48
  virtual void SelectDriver(int16_t number) = 0;                                            // 49
  virtual int32_t StretchBitBlt(int32_t direction, int32_t xd, int32_t yd, int32_t wd, int32_t hd,
                                gdi::HDC dc, int32_t xs, int32_t ys, int32_t ws, int32_t hs,
                                uint32_t rop) = 0;                                          // 50
  virtual void SetInitialised() = 0;                                                        // 51
  virtual bool HasPolygon() = 0;                                                            // 52
  virtual bool HasStretchBitBlt() = 0;                                                      // 53
  virtual int16_t GetDriverNumber() = 0;                                                    // 54
  // count lines (x1, y1, x2, y2 at xy + 4 i) as Line draws them one after the
  // other; colours[i] each, or `colour` for all when colours is nil.
  virtual void Lines(int32_t count, const int16_t* xy, const int16_t* colours, int16_t colour) = 0;  // 55

 protected:
  ~IGDT() = default;
};

// The display list, bound to the library named by DEVICE2 or the no-op list.
// Each operation calls the library entry of its name; see displist.h.
class IDplList {
 public:
  virtual int32_t QueryInterface(const void* iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

  virtual void QueryDriverCaps() = 0;  // QDRVCAP
  // OPEN, then SETLEV1 with the graphics driver's name and slot (the list
  // loads that driver itself); folder is the temporary folder for its files.
  virtual void Open(const char* folder, int32_t driverSlot, const char* driverName, int32_t hd, int32_t ems) = 0;
  virtual void Close() = 0;
  virtual void CreateList(int32_t& n) = 0;
  virtual void CreateWinVwp(int32_t& n) = 0;
  virtual int32_t Select(const int32_t& selection) = 0;
  virtual void Clear(int32_t n) = 0;
  virtual void SetWinVwp(int32_t n, int32_t wx1, int32_t wy1, int32_t wx2, int32_t wy2, int32_t vx1,
                         int32_t vy1, int32_t vx2, int32_t vy2, int32_t extra) = 0;
  virtual void WinVwpActive(int32_t n) = 0;
  virtual void WinVwpFrozen() = 0;
  virtual void WinVwpClear() = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void Status(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e, int32_t& f, int32_t& g) = 0;
  virtual int32_t SetPickId(uint32_t id) = 0;
  virtual int32_t DelPickId(uint32_t id) = 0;
  virtual void SetPickBox(int32_t p1, int32_t p2) = 0;  // two packed screen points
  virtual void Pick(int32_t& id) = 0;
  virtual void WinVwpReplay(int32_t n) = 0;
  virtual int32_t Polyline(int32_t count, const int16_t* points) = 0;
  virtual int32_t Polygon(int32_t contours, const int32_t* counts, const int32_t* points) = 0;
  virtual void SetIntr(int32_t value) = 0;
  virtual void SetColor(int32_t colour) = 0;
  virtual void SetMarker() = 0;
  virtual int32_t DrawMarker(int32_t point, int32_t kind) = 0;
  virtual void Burst() = 0;
  virtual void TextW() = 0;
  virtual void StartLayer(int32_t layer) = 0;
  virtual int32_t StopLayer() = 0;
  // True when the list held entries of the layer (it hid or showed them).
  virtual bool HideLayer(int32_t layer) = 0;
  virtual bool ShowLayer(int32_t layer) = 0;
  virtual bool HasPolygon() = 0;
  virtual void AbsPut() = 0;
  virtual void AbsGet() = 0;
  virtual void AbsRun() = 0;

 protected:
  ~IDplList() = default;
};
