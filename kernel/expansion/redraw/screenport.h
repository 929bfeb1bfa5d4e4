#pragma once
// The screen as the redraw, the grids, the fill pass and the working view
// reach it: a kernel-side port that the shell implements over its graphics
// device call layer and its display list, and installs with ScreenPortSet.
// Without a port nothing is shown, the drawing area is 0 x 0 pixels and
// the display list is off.

#include <cstdint>

#include "kernel/base/shortstr.h"

class IScreenPort {
 public:
  virtual ~IScreenPort() = default;

  // ---- Drawing areas ----
  // Selects area n (0..3 stored areas, 4..7 quick-view previews); gives the
  // area selected before.
  virtual int16_t SetDrawArea(int16_t n) = 0;
  // Width and height in pixels of the selected area.
  virtual void AreaSize(int16_t& width, int16_t& height) = 0;
  virtual void ClearDrawArea() = 0;
  // A frame and a filled rectangle in screen pixels; output limited to a
  // rectangle until the limit is reset.
  virtual void Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) = 0;
  virtual void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) = 0;
  virtual void LimitTo(int16_t x1, int16_t y1, int16_t x2, int16_t y2) = 0;
  virtual void ResetLimit() = 0;
  // Display-list mode (2 records) and the alternate-window switch; saved and
  // switched off around previews.
  virtual int16_t DplMode() = 0;
  // The output of the line primitive: 0 screen, 1 the clipboard picture,
  // 2 only the clipboard picture's extents, 3 DWF.
  virtual void SetOutputKind(int16_t kind) = 0;
  virtual int16_t OutputKind() = 0;
  virtual void SetDplMode(int16_t mode) = 0;
  virtual void BeginDraw() = 0;
  virtual void EndDraw() = 0;

  // ---- Screen transform ----
  virtual void SetWorldWindow(float x1, float y1, float x2, float y2) = 0;
  virtual void SetScreenViewport(float x1, float y1, float x2, float y2) = 0;
  // The screen viewport of the selected area (all of it).
  virtual void AreaViewport() = 0;
  // Pixels (one palette byte each) of the rectangle x1..x2, y1..y2 of the
  // device, row by row.
  virtual void GetBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* buffer) = 0;
  virtual void PutBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* buffer) = 0;
  // A filled polygon of n view points (x, y pairs) in a palette colour.
  virtual void FillPolygon(int16_t colour, const float* xy, int32_t n) = 0;

  // ---- Display list ----
  virtual bool DplActive() = 0;
  // Starts a new list; gives its number.
  virtual int32_t DplClear(int32_t n) = 0;
  virtual void DplSetWinVwp(int32_t n, int32_t wx1, int32_t wy1, int32_t wx2, int32_t wy2, int32_t vx1,
                            int32_t vy1, int32_t vx2, int32_t vy2) = 0;
  virtual void DplWinVwpActive(int32_t n) = 0;
  virtual void DplWinVwpReplay(int32_t n) = 0;
  virtual void DplSetColor(int32_t colour) = 0;
  // Recording of the entries of one pick identifier (an entity's address).
  virtual void DplStart() = 0;
  virtual void DplStop() = 0;
  virtual void DplSetPickId(uint32_t id) = 0;
  virtual void DplDelPickId(uint32_t id) = 0;
  // True when the list hid (showed) the layer's entries itself.
  virtual bool DplHideLayer(int32_t id) = 0;
  virtual bool DplShowLayer(int32_t id) = 0;

  // ---- Main window ----
  virtual void ShowLayerInfo(PCStr name) = 0;
  virtual void NavBarUpdateView() = 0;
  virtual void NavEdgeHint(int16_t code) = 0;
  virtual void ShowZoomName() = 0;
  virtual void RedrawPictures() = 0;
};

// The port without a screen: every call does nothing, the area is 0 x 0
// pixels, the display list is off. Doubles derive from it.
class TNullScreenPort : public IScreenPort {
 public:
  int16_t SetDrawArea(int16_t n) override {
    const int16_t old = area_;
    area_ = n;
    return old;
  }
  void AreaSize(int16_t& w, int16_t& h) override { w = h = 0; }
  void ClearDrawArea() override {}
  void Box(int16_t, int16_t, int16_t, int16_t, int16_t) override {}
  void Bar(int16_t, int16_t, int16_t, int16_t, int16_t) override {}
  void LimitTo(int16_t, int16_t, int16_t, int16_t) override {}
  void ResetLimit() override {}
  int16_t DplMode() override { return 0; }
  void SetDplMode(int16_t) override {}
  void SetOutputKind(int16_t) override {}
  int16_t OutputKind() override { return 0; }
  void BeginDraw() override {}
  void EndDraw() override {}
  void SetWorldWindow(float, float, float, float) override {}
  void SetScreenViewport(float, float, float, float) override {}
  void AreaViewport() override {}
  void GetBits(int16_t, int16_t, int16_t, int16_t, uint8_t*) override {}
  void PutBits(int16_t, int16_t, int16_t, int16_t, const uint8_t*) override {}
  void FillPolygon(int16_t, const float*, int32_t) override {}
  bool DplActive() override { return false; }
  int32_t DplClear(int32_t n) override { return n; }
  void DplSetWinVwp(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
  void DplWinVwpActive(int32_t) override {}
  void DplWinVwpReplay(int32_t) override {}
  void DplSetColor(int32_t) override {}
  void DplStart() override {}
  void DplStop() override {}
  void DplSetPickId(uint32_t) override {}
  void DplDelPickId(uint32_t) override {}
  bool DplHideLayer(int32_t) override { return false; }
  bool DplShowLayer(int32_t) override { return false; }
  void ShowLayerInfo(PCStr) override {}
  void NavBarUpdateView() override {}
  void NavEdgeHint(int16_t) override {}
  void ShowZoomName() override {}
  void RedrawPictures() override {}

 protected:
  int16_t area_ = 1;
};

void ScreenPortSet(IScreenPort* port);
// The installed port, or the null port.
IScreenPort& ScreenPort();

// Message n of the message file in the info panel.
void InfoMsgNumber(int16_t n);
