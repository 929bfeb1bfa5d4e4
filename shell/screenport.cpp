// The kernel's screen port over the graphics device call layer.

#include "shell/screenport.h"

#include <cmath>
#include <vector>

#include "shell/gdtcall.h"
#include "shell/panelport.h"
#include "shell/statustexts.h"
#include "kernel/base/globals.h"
#include "kernel/expansion/pictureport.h"
#include "kernel/expansion/redraw/quickview.h"
#include "kernel/expansion/redraw/screenport.h"

namespace {

// Areas 4..7 count as valid as soon as the quick-view hook is installed, whether or not the panel
// shows that preview. Areas 0..3 need a rectangle at least two pixels wide and high.
bool AreaValid(int16_t n) {
  if (n >= 4 && n <= 7) return GdtState().services.viewButtonRect != nullptr;
  if (!KernelGlobals || n < 0 || n > 3) return false;
  // Areas 2 and 3 are cut from area 1 when they are selected.
  const TScreenArea& a = KernelGlobals->ScreenAreas[n == 2 || n == 3 ? 1 : n];
  return a.x2 > a.x1 && a.y2 > a.y1;
}

// The port remembers the selected area in area_ and passes most calls on to free functions. Where
// a member has the same name as the free function, the leading :: is needed, since without it the
// member would call itself.
class TGdtScreenPort final : public TNullScreenPort {
 public:
  int16_t SetDrawArea(int16_t n) override {
    const int16_t old = area_;
    // The number is kept even when the area is not valid; AreaSize, ClearDrawArea and AreaViewport
    // then fall back on the device's active rectangle. The old number is returned so that the
    // caller can select it again.
    area_ = n;
    if (AreaValid(n)) ::SetDrawArea(n);
    return old;
  }
  void AreaSize(int16_t& w, int16_t& h) override {
    if (area_ >= 4 && area_ <= 7 && AreaValid(area_)) {
      // The previews have no entry in ScreenAreas, so their size is that of the active area;
      // select the preview before asking for it.
      const TScreenArea& a = GdtState().active;
      w = int16_t(a.x2 - a.x1 + 1);
      h = int16_t(a.y2 - a.y1 + 1);
      return;
    }
    if (AreaValid(area_)) {
      const TScreenArea& a = KernelGlobals->ScreenAreas[area_];
      // Both corners belong to the area: 0 to 639 is 640 pixels wide.
      w = int16_t(a.x2 - a.x1 + 1);
      h = int16_t(a.y2 - a.y1 + 1);
      return;
    }
    // These start values give a size of 0 by 0 if the call leaves them unchanged.
    int16_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    GdtGetActiveRect(x1, y1, x2, y2);
    w = int16_t(x2 - x1 + 1);
    h = int16_t(y2 - y1 + 1);
    if (w < 0) w = 0;
    if (h < 0) h = 0;
  }
  void ClearDrawArea() override {
    if (AreaValid(area_)) {
      ::ClearDrawArea();
      return;
    }
    int16_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    GdtGetActiveRect(x1, y1, x2, y2);
    if (KernelGlobals && KernelGlobals->GraphicsReady) {
      // The bar starts at 0,0 and not at x1,y1: its coordinates are relative to the active
      // rectangle.
      GdtBar(0, 0, int16_t(x2 - x1), int16_t(y2 - y1), GdtState().backgroundColour);
      DrawAreaCleared();
    }
  }
  void BeginDraw() override {
    if (IGDT* d = CurrentDevice()) d->BeginDraw();
  }
  void Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) override { GdtBox(x1, y1, x2, y2, colour); }
  void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) override { GdtBar(x1, y1, x2, y2, colour); }
  void LimitTo(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override {
    // The two y values change places: limits 10,20 to 110,80 go to the device as 10,80,110,20.
    if (IGDT* d = CurrentDevice()) d->CreateClipRect(TGdtRect{x1, y2, x2, y1});
  }
  void ResetLimit() override {
    if (IGDT* d = CurrentDevice()) d->ResetClipRect();
  }
  int16_t DplMode() override { return GdtState().dplMode; }
  void SetOutputKind(int16_t kind) override { GdtState().outputKind = kind; }
  int16_t OutputKind() override { return GdtState().outputKind; }
  void SetDplMode(int16_t mode) override { GdtState().dplMode = mode; }
  void EndDraw() override {
    if (IGDT* d = CurrentDevice()) d->EndDraw();
  }
  void SetWorldWindow(float x1, float y1, float x2, float y2) override { ::SetWorldWindow(x1, y1, x2, y2); }
  void SetScreenViewport(float x1, float y1, float x2, float y2) override { ::SetScreenViewport(x1, y1, x2, y2); }
  void AreaViewport() override {
    // Selecting the area again sets its viewport; area_ does not change.
    if (AreaValid(area_)) {
      ::SetDrawArea(area_);
      return;
    }
    // Without a valid area the viewport covers the active rectangle, 0..639 by 0..479 for 640 by
    // 480 pixels. A size of 0 or 1 is taken as an extent of 1, so the viewport never has zero
    // width or height.
    int16_t w = 0, h = 0;
    AreaSize(w, h);
    ::SetScreenViewport(0, 0, float(w > 1 ? w - 1 : 1), float(h > 1 ? h - 1 : 1));
  }
  void GetBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* buffer) override {
    GdtGetBits(x1, y1, x2, y2, buffer);
  }
  void PutBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* buffer) override {
    GdtPutBits(x1, y1, x2, y2, buffer);
  }
  void FillPolygon(int16_t colour, const float* xy, int32_t n) override {
    // Fewer than three points enclose nothing, and without a ready screen there is nothing to draw
    // on.
    if (n < 3 || !KernelGlobals || !KernelGlobals->GraphicsReady) return;
    // The buffer is a member so that its memory is used again from one polygon to the next. It
    // holds x and y in turn, two numbers a point.
    pts_.resize(size_t(2 * n));
    for (int32_t i = 0; i < n; ++i) {
      float sx, sy;
      TransformPoint(xy[2 * i], xy[2 * i + 1], sx, sy);
      // Rounded to the nearest pixel, halves away from zero: 12.5 gives 13 and -12.5 gives -13.
      pts_[size_t(2 * i)] = int32_t(std::lround(sx));
      pts_[size_t(2 * i + 1)] = int32_t(std::lround(sy));
    }
    const int32_t counts[1] = {n};
    // In mode 2 the polygon goes into the display list, whose polygon call takes no colour, so the
    // colour has to be set just before it.
    if (GdtState().dplMode == 2) {
      ::DplSetColor(colour);
      ::DplPolygon(1, counts, pts_.data());
    } else {
      GdtPolygon(1, counts, pts_.data(), colour, 1);
    }
  }
  bool DplActive() override { return GdtState().dplMode == 2; }
  // This call and the window and replay calls below go through in every mode; those from
  // DplSetColor on do nothing outside mode 2.
  int32_t DplClear(int32_t n) override {
    ::DplClear(n);
    return n;
  }
  void DplSetWinVwp(int32_t n, int32_t wx1, int32_t wy1, int32_t wx2, int32_t wy2, int32_t vx1, int32_t vy1,
                    int32_t vx2, int32_t vy2) override {
    ::DplSetWinVwp(n, wx1, wy1, wx2, wy2, vx1, vy1, vx2, vy2, 0);
  }
  void DplWinVwpActive(int32_t n) override { ::DplWinVwpActive(n); }
  void DplWinVwpReplay(int32_t n) override { ::DplWinVwpReplay(n); }
  void DplSetColor(int32_t c) override {
    if (DplActive()) ::DplSetColor(c);
  }
  void DplStart() override {
    if (DplActive()) ::DplStart();
  }
  void DplStop() override {
    if (DplActive()) ::DplStop();
  }
  void DplSetPickId(uint32_t id) override {
    if (DplActive()) ::DplSetPickId(id);
  }
  void DplDelPickId(uint32_t id) override {
    if (DplActive()) ::DplDelPickId(id);
  }
  // Outside mode 2 the result is false and the layer call is not made.
  bool DplHideLayer(int32_t id) override { return DplActive() && ::DplHideLayer(id); }
  bool DplShowLayer(int32_t id) override { return DplActive() && ::DplShowLayer(id); }
  // The state bar's layer and scale fields.
  void ShowLayerInfo(PCStr name) override {
    ShowCurrentLayer();
    ShellStatus().layer = TrimName8(StrStd(name));
  }
  void ShowZoomName() override { ::ShowZoomName(); }
  // The drawing's pictures, under the entities.
  void RedrawPictures() override {
    if (IPicturePort* p = PicturePort()) p->RedrawPictures();
  }
  void NavEdgeHint(int16_t code) override { ShellStatus().navEdge = code; }

 private:
  std::vector<int32_t> pts_;
};

// The one port object lives as long as the program, so the pointer given to ScreenPortSet stays
// valid.
TGdtScreenPort g_port;

// The quick-view panel's preview rectangles as drawing areas 4..7.
bool ViewButtonArea(int button, TScreenArea& out) {
  TQuickView* q = QuickViewPanel();
  TRect16 r;
  // The rectangle is written to out on success alone; a missing or inactive panel, or a button
  // without a rectangle, gives false.
  if (!q || !q->active || !ViewButtonRect(*q, int16_t(button), r)) return false;
  out = TScreenArea{r.x1, r.y1, r.x2, r.y2};
  return true;
}

// The quick-view panel takes its strip of the work window's area.
void QuickViewArea(int side, TScreenArea& area) {
  // Without a panel, or with its flag off, the work window keeps its whole area.
  TQuickView* q = QuickViewPanel();
  if (!q || !QuickViewState().panelFlag) return;
  TRect16 r{area.x1, area.y1, area.x2, area.y2};
  QuickViewLayout(*q, int16_t(side), r);
  QuickViewSideCheck(*q, int16_t(side));
  // The test comes after the layout and the side check, and the area is replaced only if the panel
  // is active then.
  if (q->active) area = TScreenArea{r.x1, r.y1, r.x2, r.y2};
}

}  // namespace

void ScreenPortInstall() {
  ScreenPortSet(&g_port);
  // From here on AreaValid accepts areas 4..7; ScreenPortRemove empties the slot, and they are
  // invalid again.
  GdtState().services.viewButtonRect = ViewButtonArea;
  GdtState().services.quickViewLayout = QuickViewArea;
}
void ScreenPortRemove() {
  ScreenPortSet(nullptr);
  GdtState().services.viewButtonRect = nullptr;
  GdtState().services.quickViewLayout = nullptr;
}
