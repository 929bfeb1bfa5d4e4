#pragma once
// The work window: the control into which every picture of the drawing is
// drawn, and the binding of the graphics driver library it owns.
//
// Split in three: the viewport state lives here (driver number, active
// rectangle in the device table, redraw and initialised flags, event
// handlers); the renderer is the graphics driver, which keeps the picture in
// its memory image and copies it into the window's backing image on paint;
// the widget that shows the backing image and feeds paint, resize, mouse and
// key events back is a thin toolkit class (app/ui/workwidget.h). Without a
// widget the window is headless, which is what the tests use.

#include <cstdint>
#include <string>

#include "kernel/base/dllcase.h"
#include "shell/gdtdevice.h"
#include "drivers/include/gfxdrv.h"

// The binding of a graphics driver library: 43 entries looked up by name,
// 24 of them required; missing optional entries get do-nothing fallbacks
// (a missing LINES: its lines go to LN one by one).
class TGDTDLLCase : public TDllCase {
 public:
  TGDTDLLCase() = default;
  void BindEntries() override;
  void UnloadDll() override;

  bool allRequiredFound = false;
  bool hasPolygon = false;
  bool hasStretchBlit = false;

  // In the order of lookup.
  decltype(&::STRETCHBITBLT) STRETCHBITBLT = nullptr;
  decltype(&::CPYMEM2SCR) CPYMEM2SCR = nullptr;
  decltype(&::SETININAME) SETININAME = nullptr;
  void* DRAWTEXT = nullptr;  // looked up, never called
  decltype(&::TXTW) TXTW = nullptr;
  decltype(&::SETWINDOWSFONT) SETWINDOWSFONT = nullptr;
  decltype(&::GETTEXTEXTENTW) GETTEXTEXTENTW = nullptr;
  decltype(&::POLYGN) POLYGN = nullptr;
  decltype(&::SETDC2SCR) SETDC2SCR = nullptr;
  decltype(&::SETDC2MEM) SETDC2MEM = nullptr;
  decltype(&::ARROWCUR) ARROWCUR = nullptr;
  decltype(&::BAR) BAR = nullptr;
  decltype(&::BOX) BOX = nullptr;
  decltype(&::CHCUR) CHCUR = nullptr;
  decltype(&::DOT) DOT = nullptr;
  decltype(&::GCLOSE) GCLOSE = nullptr;
  decltype(&::GETBITS) GETBITS = nullptr;
  decltype(&::GINIT) GINIT = nullptr;
  decltype(&::LN) LN = nullptr;
  decltype(&::HLN) HLN = nullptr;
  decltype(&::PUTBITS) PUTBITS = nullptr;
  void (*PUTPIX)(int32_t, int32_t, int32_t, int32_t, const void*) = nullptr;
  decltype(&::QPALCAP) QPALCAP = nullptr;
  decltype(&::QPALRGB) QPALRGB = nullptr;
  decltype(&::QPGRES) QPGRES = nullptr;
  decltype(&::QTXTN) QTXTN = nullptr;
  decltype(&::QTXTRES) QTXTRES = nullptr;
  decltype(&::REALIZEPAL) REALIZEPAL = nullptr;
  decltype(&::RMARROWCUR) RMARROWCUR = nullptr;
  decltype(&::RMCHCUR) RMCHCUR = nullptr;
  decltype(&::SDRWMODE) SDRWMODE = nullptr;
  decltype(&::SPALRGB) SPALRGB = nullptr;
  decltype(&::STXT) STXT = nullptr;
  decltype(&::TXT) TXT = nullptr;
  decltype(&::SETACTRECT) SETACTRECT = nullptr;
  decltype(&::RESETCLIPRECT) RESETCLIPRECT = nullptr;
  decltype(&::SETCLIPRECT) SETCLIPRECT = nullptr;
  decltype(&::CREATECLIPRECT) CREATECLIPRECT = nullptr;
  decltype(&::BEGINDRAW) BEGINDRAW = nullptr;
  decltype(&::ENDDRAW) ENDDRAW = nullptr;
  decltype(&::SETDRIVERNUM) SETDRIVERNUM = nullptr;
  decltype(&::GETDRIVERNUM) GETDRIVERNUM = nullptr;
  decltype(&::LINES) LINES = nullptr;

 private:
  void ClearEntries();
};

// The work window and its graphics device. Created with reference count 0;
// whoever keeps it takes a reference (the call layer's SetCurrentDevice).
class TGdtDLL final : public IGDT {
 public:
  // A headless window of width x height pixels, or the caller's window
  // (kept, not destroyed). The device table takes the client rectangle
  // (0, 0, width, height) as the active rectangle, whose sizes it counts as
  // right - left + 1 and bottom - top + 1, so the driver's row for y is
  // height - y.
  explicit TGdtDLL(int32_t width = 640, int32_t height = 480);
  explicit TGdtDLL(gdi::HWND window);
  TGdtDLL(const TGdtDLL&) = delete;
  TGdtDLL& operator=(const TGdtDLL&) = delete;

  // Binds the named driver ("gfxdrv.dll" = libgfxdrv.so beside the
  // program); true when it loaded and every required entry was found.
  bool LoadDriver(const std::string& libraryName);

  // ---- the control ----
  gdi::HWND Window() const { return window_; }
  TGDTDLLCase& Binding() { return binding_; }
  bool Initialised() const { return initialised_; }
  uint32_t RefCount() const { return refCount_; }
  // Paint request: copies the driver's memory image into the window.
  void Paint();
  // The client area changed (the widget's resize, or a test): resizes the
  // window, then calls OnResize while Redraw is on.
  void Resize(int32_t width, int32_t height);
  // Input from the widget, handed to the installed handlers.
  void MouseMove(uint8_t shift, int16_t x, int16_t y);
  void MouseDown(int button, uint8_t shift, int16_t x, int16_t y);
  void MouseUp(int button, uint8_t shift, int16_t x, int16_t y);
  // The pointer left the window.
  void MouseLeave();
  void SetOnMouseLeave(TGdtNotifyEvent h) { onMouseLeave_ = std::move(h); }
  void KeyDown(uint16_t& key, uint8_t shift);
  void KeyUp(uint16_t& key, uint8_t shift);
  void KeyPress(char& key);

  // ---- IGDT ----
  int32_t QueryInterface(const void* iid, void** out) override;
  uint32_t AddRef() override;
  uint32_t Release() override;

  bool GetRedraw() override { return redraw_; }
  void SetRedraw(bool value) override;
  void ResetClipRect() override;
  void CreateClipRect(const TGdtRect& r) override;
  void SetClipRect() override;
  TGdtDLL* GetControl() override { return this; }
  TGdtNotifyEvent GetOnResize() override { return onResize_; }
  void SetOnResize(TGdtNotifyEvent h) override { onResize_ = std::move(h); }
  void SetOnMouseMove(TGdtMouseMoveEvent h) override { onMouseMove_ = std::move(h); }
  void SetOnMouseDown(TGdtMouseEvent h) override { onMouseDown_ = std::move(h); }
  void SetOnMouseUp(TGdtMouseEvent h) override { onMouseUp_ = std::move(h); }
  void SetOnKeyPress(TGdtKeyPressEvent h) override { onKeyPress_ = std::move(h); }
  void SetOnKeyDown(TGdtKeyEvent h) override { onKeyDown_ = std::move(h); }
  void SetOnKeyUp(TGdtKeyEvent h) override { onKeyUp_ = std::move(h); }
  void CopyMemToScreen() override;
  void NoOperation(int16_t, int16_t, int16_t) override {}
  int32_t PaletteColorToRgb(int16_t index) override;
  void SetDcToScreen() override;
  void SetDcToMemory() override;
  void ArrowCursor(int16_t a, int16_t b, int16_t c) override;
  void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) override;
  void Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) override;
  void CrossHair(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, int16_t g, int16_t h,
                 int16_t i, int16_t j) override;
  void Dot(int16_t x, int16_t y, int16_t colour) override;
  void CloseDevice() override;
  void GetBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* buffer) override;
  int16_t InitDevice(int16_t kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t& status,
                     uint8_t* result, gdi::HWND window, bool shared) override;
  void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) override;
  void HorzLine(int16_t x1, int16_t x2, int16_t y, int16_t colour) override;
  void PutBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* buffer) override;
  void PutPixels(int16_t a, int16_t b, int16_t c, int16_t d, const void* data) override;
  void PaletteCaps(int16_t& a, int16_t& b, int16_t& c, int16_t& d, int16_t& e) override;
  void GetPaletteRgb(int16_t index, int16_t& red, int16_t& green, int16_t& blue) override;
  void PageResolution(int16_t v, int16_t& a, int16_t& b, int16_t& c, int16_t& d) override;
  void QueryTextCount(int16_t& n) override;
  void TextResolution(int16_t v, int16_t& width, int16_t& height) override;
  void RealizePalette() override;
  void RemoveArrowCursor() override;
  void RemoveCrossHair() override;
  int16_t SetDrawMode(int16_t mode) override;
  void SetPaletteRgb(int16_t index, int16_t red, int16_t green, int16_t blue) override;
  void SetTextStyle(int16_t style) override;
  void Text(int16_t x, int16_t y, const char* text, int16_t textColour, int16_t backColour, int16_t opaque,
            uint8_t flag) override;
  void GetActiveRect(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) override;
  void SetActiveRect() override;
  void Polygon(int32_t contours, const int32_t* counts, const int32_t* points, int32_t colour,
               int32_t fill) override;
  void BeginDraw() override;
  void EndDraw() override;
  void SelectDriver(int16_t number) override;
  int32_t StretchBitBlt(int32_t direction, int32_t xd, int32_t yd, int32_t wd, int32_t hd, gdi::HDC dc,
                        int32_t xs, int32_t ys, int32_t ws, int32_t hs, uint32_t rop) override;
  void SetInitialised() override { initialised_ = true; }
  bool HasPolygon() override { return binding_.hasPolygon; }
  bool HasStretchBitBlt() override { return binding_.hasStretchBlit; }
  int16_t GetDriverNumber() override { return int16_t(driverNumber_); }
  void Lines(int32_t count, const int16_t* xy, const int16_t* colours, int16_t colour) override;

 private:
  ~TGdtDLL();
  bool Bound() const { return binding_.Loaded() && binding_.SETDRIVERNUM; }
  void Select();  // SETDRIVERNUM with the window's number, then the display list's selection

  TGDTDLLCase binding_;
  gdi::HWND window_ = nullptr;
  bool ownsWindow_ = false;
  int32_t driverNumber_ = -1;
  uint32_t refCount_ = 0;
  bool redraw_ = false;
  bool initialised_ = false;
  TGdtNotifyEvent onResize_;
  TGdtMouseMoveEvent onMouseMove_;
  TGdtNotifyEvent onMouseLeave_;
  TGdtMouseEvent onMouseDown_, onMouseUp_;
  TGdtKeyEvent onKeyDown_, onKeyUp_;
  TGdtKeyPressEvent onKeyPress_;
};
