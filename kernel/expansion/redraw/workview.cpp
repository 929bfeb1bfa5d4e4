// The working view, its screen and display-list mappings, and the view port
// of the drawing-options initialisers.

#include "kernel/expansion/redraw/workview.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/geometry/matrix.h"

namespace {

// Holds the single working view and connects it to stored view records, the screen and the display
// list. Pan, zoom and step live in the open drawing's window record, while matrices, clip box and
// mappings live in a static record here. ViewToWorking loads a view and calls ViewUpdateScreenMap,
// which derives the window and pixel sizes from that pan and zoom. DplRefit then builds the list
// mapping from this window, and DplViewportCheck and DplNeedsRegen test windows against it, so the
// screen map must be current before either step. Screen output passes through a replaceable port.
TWorkingView& Fresh() {
  static TWorkingView v = [] {
    TWorkingView w;
    MatrixUnit(w.M1);
    MatrixUnit(w.M2);
    MatrixUnit(w.active);
    MatrixUnit(w.inverse);
    return w;
  }();
  return v;
}

TNullScreenPort g_nullScreen;
IScreenPort* g_screen = nullptr;

}  // namespace

// The pointer is kept without taking ownership, so the port must outlive its use here. Null brings
// back the null screen, which lets callers use ScreenPort() without a check.
void ScreenPortSet(IScreenPort* port) { g_screen = port; }
IScreenPort& ScreenPort() { return g_screen ? *g_screen : g_nullScreen; }

TWorkingView& WorkingView() {
  static TWorkingView w = Fresh();
  return w;
}

// The whole record is replaced, so screen sizes and list mapping also return to their defaults
// until they are recomputed. The drawing's pan and zoom are not touched.
void WorkingViewReset() { WorkingView() = Fresh(); }

TDisplaySettings& DisplaySettings() {
  static TDisplaySettings s;
  return s;
}

// ---- View records ------------------------------------------------------------------------

void ViewInit(TViewRec& v) {
  // Clearing must come first, since it would wipe the nil links, the file and the unit matrices
  // set below.
  std::memset(static_cast<void*>(&v), 0, sizeof v);
  SetNil(v.own);
  SetNil(v.next);
  SetNil(v.prev);
  SetNil(v.lyrFirstBlock);
  SetNil(v.lyrLastBlock);
  SetNil(v.curLayer);
  v.file = CurDwgFile();
  MatrixUnit(v.M1);
  MatrixUnit(v.M2);
  MatrixUnit(v.M3);
  MatrixUnit(v.M4);
  v.zoom = 1.0f;
  v.zoomLevel = 1;
}

float ZoomFactorOfLevel(int16_t level) {
  TOpenDrawing* d = Dwg();
  // Zero tells the callers to fall back on the zoom stored with the view.
  if (level < 1 || level > kZoomSteps || !d) return 0;
  const float f = d->window.zoomFactors[level - 1].get();
  return f > 0 && std::isfinite(f) ? f : 0;
}

void WorkViewSetPanZoom(float panX, float panY, float zoom, int16_t level) {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  d->window.values[0].set(panX);
  d->window.values[1].set(panY);
  // NaN fails the comparison and infinity is caught by isfinite; both become 1.
  if (!(zoom > 0) || !std::isfinite(zoom)) zoom = 1;
  ViewSetZoom(zoom, level);
}

void ViewToWorking(const TViewRec& v) {
  TWorkingView& w = WorkingView();
  w.kind = v.kind;
  w.M1 = v.M1;
  w.M2 = v.M2;
  w.active = v.clipFlag ? v.M2 : v.M1;
  MatrixSetInverse(w.inverse, w.active);
  const float table = ZoomFactorOfLevel(v.zoomLevel);
  // A set table entry wins over the stored zoom: a view with zoom 0.4 on a level whose factor is
  // 0.5 opens at 0.5.
  WorkViewSetPanZoom(v.panX, v.panY, table > 0 ? table : v.zoom, v.zoomLevel);
  w.clipBox = v.clipFlag;
  w.clipMin = v.clipMin;
  w.clipMax = v.clipMax;
  // Other kinds keep their target as the reference point, and the eye, target and distance of an
  // earlier perspective view stay in place.
  if (v.kind == 3) {
    w.target = v.target;
    w.eye = v.eye;
    w.viewDistance = v.viewDist;
  } else {
    w.refPoint = v.target;
  }
  // This has to follow the new pan and zoom, from which the window is computed.
  ViewUpdateScreenMap();
  ScreenPort().ShowZoomName();
}

void ViewFromWorking(TViewRec& v) {
  const TWorkingView& w = WorkingView();
  // Elevations, kinds 5 to 8, are stored as parallel views, so they come back as kind 1.
  v.kind = w.kind >= 5 && w.kind <= 8 ? 1 : w.kind;
  v.M1 = w.M1;
  v.M2 = w.M2;
  v.M3 = w.active;
  v.M4 = w.inverse;
  const int16_t level = ViewZoomStep();
  // The record's level is unsigned, so a negative step is stored as 0 instead of wrapping round.
  v.zoomLevel = uint8_t(level < 0 ? 0 : level);
  v.panX = ViewOriginX();
  v.panY = ViewOriginY();
  const float table = ZoomFactorOfLevel(level);
  v.zoom = table > 0 ? table : ViewZoom();
  v.clipFlag = w.clipBox;
  v.clipMin = w.clipMin;
  v.clipMax = w.clipMax;
  v.target = w.kind == 3 ? w.target : w.refPoint;
  v.eye = w.eye;
  v.viewDist = w.viewDistance;
}

// The matrix goes where ViewToWorking will look for the active one: M2 with a clip box, otherwise
// M1. The clip flag must therefore be set before the call.
void ViewSetMatrix(TViewRec& v, const TMat4& m) {
  if (v.clipFlag) {
    MatrixUnit(v.M1);
    v.M2 = m;
  } else {
    v.M1 = m;
    MatrixUnit(v.M2);
  }
  v.M3 = m;
  MatrixSetInverse(v.M4, m);
}

// ---- Screen mapping ------------------------------------------------------------------

void ViewUpdateScreenMap() {
  TWorkingView& w = WorkingView();
  IScreenPort& s = ScreenPort();
  // The map is measured on area 1 whichever area is selected; the old one is restored before the
  // world window is set.
  const int16_t old = s.SetDrawArea(1);
  int16_t width = 0, height = 0;
  s.AreaSize(width, height);
  w.screenW = width;
  w.screenH = height;
  // The far corner is the last pixel, 799 for a width of 800. Sizes of 1 or less use 1 so that the
  // window keeps some extent.
  const float wx = width > 1 ? float(width - 1) : 1.0f, hy = height > 1 ? float(height - 1) : 1.0f;
  float x1, y1, x2, y2;
  ScreenToDwgPoint(0, 0, x1, y1);
  ScreenToDwgPoint(wx, hy, x2, y2);
  w.winMin = TVec3{x1, y1, 0};
  w.winMax = TVec3{x2, y2, 0};
  w.pixelX = ScreenToDwgLen(1);
  float ox, oy, ux, uy;
  ScreenToDwgPoint(0, 0, ox, oy);
  ScreenToDwgPoint(0, 1, ux, uy);
  w.pixelY = uy - oy;
  w.altXMax = x2;
  if (KernelGlobals) KernelGlobals->PixelSize = w.pixelX;
  s.SetDrawArea(old);
  if (!s.DplActive()) {
    // Beside the symbol page (area 2) the drawing keeps its scale: the
    // world window ends at the narrower area's right edge.
    float right = x2;
    if (old == 2) {
      int16_t w2 = 0, h2 = 0;
      // Area 2 is selected again by now, so this reads the narrower size. At 600 pixels beside a
      // main width of 800, the right edge is the drawing point under pixel 599.
      s.AreaSize(w2, h2);
      float top;
      if (w2 > 1 && w2 < width) ScreenToDwgPoint(float(w2 - 1), hy, right, top);
    }
    s.SetWorldWindow(x1, y1, right, y2);
    s.AreaViewport();
    return;
  }
  s.SetScreenViewport(0, 0, float(w.dlW), float(w.dlH));
  s.SetWorldWindow(w.dlWinMin.x, w.dlWinMin.y, w.dlWinMax.x, w.dlWinMax.y);
  // If the check fails, no new window and viewport are handed to the list.
  DplViewportCheck(true);
}

// ---- Display-list mapping --------------------------------------------------------------

bool WorldToScreenFits(float x, float y, int32_t& mx, int32_t& my) {
  const TWorkingView& w = WorkingView();
  const double fx = double(x) * w.dlScale + w.dlOffX, fy = double(y) * w.dlScale + w.dlOffY;
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // The range is tested before converting, because converting an oversized double to an integer is
  // undefined. NaN fails too, and both results are then 0.
  const bool fits = fx >= lo && fx <= hi && fy >= lo && fy <= hi;
  mx = fits ? int32_t(std::lround(fx)) : 0;
  my = fits ? int32_t(std::lround(fy)) : 0;
  return fits;
}

void DplWindowUnmap(int32_t mx, int32_t my, float& x, float& y) {
  const TWorkingView& w = WorkingView();
  // A zero scale counts as 1 to avoid dividing by zero.
  const double s = w.dlScale != 0 ? w.dlScale : 1.0;
  x = float((mx - w.dlOffX) / s);
  y = float((my - w.dlOffY) / s);
}

void DplWindowMargin(TVec3& min, TVec3& max) {
  const TWorkingView& w = WorkingView();
  const float f = DisplaySettings().dplWindowFactor;
  const float xmax = w.altWindow ? w.altXMax : w.winMax.x;
  // With factor 1, a window from 0 to 100 gains 50 on each side and becomes -50 to 150, twice its
  // width.
  const float hx = (xmax - w.winMin.x) * 0.5f * f, hy = (w.winMax.y - w.winMin.y) * 0.5f * f;
  min = TVec3{w.winMin.x - hx, w.winMin.y - hy, 0};
  max = TVec3{xmax + hx, w.winMax.y + hy, 0};
}

void FitWindowToScreenRange(const TVec3& min, const TVec3& max) {
  TWorkingView& w = WorkingView();
  const float dx = max.x - min.x, dy = max.y - min.y;
  const float longer = dx > dy ? dx : dy;
  if (longer == 0) return;
  // A 200 by 100 window gets scale 163.835, width 32767 and height 16384. Using the longer side
  // keeps both sizes within 16 bits.
  w.dlScale = 32767.0f / longer;
  if (dx >= dy) {
    w.dlW = 32767;
    w.dlH = int16_t(std::lround(double(dy) * 32767.0 / double(longer)));
  } else {
    w.dlH = 32767;
    w.dlW = int16_t(std::lround(double(dx) * 32767.0 / double(longer)));
  }
  // The far corner lands on the mapped size.
  w.dlOffX = float(w.dlW) - max.x * w.dlScale;
  w.dlOffY = float(w.dlH) - max.y * w.dlScale;
}

bool DplViewportCheck(bool set) {
  TWorkingView& w = WorkingView();
  int32_t x1, y1, x2, y2;
  const float xmax = w.altWindow ? w.altXMax : w.winMax.x;
  if (!WorldToScreenFits(w.winMin.x, w.winMin.y, x1, y1) || !WorldToScreenFits(xmax, w.winMax.y, x2, y2))
    return false;
  if (x1 < 0 || y1 < 0 || x2 > w.dlW || y2 > w.dlH) return false;
  // The window must span at least as many list units as screen pixels. At scale 163.835, a screen
  // 801 pixels wide needs 800 units, about 4.9 drawing units, so zooming in further fails.
  if (x2 - x1 < w.screenW - 1 || y2 - y1 < w.screenH - 1) return false;
  if (set)
    ScreenPort().DplSetWinVwp(w.dlNumber, x1, y1, x2, y2, 0, 0, w.screenW - 1, w.screenH - 1);
  return true;
}

// Applies the tests of DplViewportCheck to a candidate window before it becomes the working one,
// with the answer inverted: a corner that does not fit in 32 bits means true. The screen size is
// the one from the last ViewUpdateScreenMap.
bool DplNeedsRegen(const TVec3& min, const TVec3& max) {
  const TWorkingView& w = WorkingView();
  int32_t x1, y1, x2, y2;
  if (!WorldToScreenFits(min.x, min.y, x1, y1) || !WorldToScreenFits(max.x, max.y, x2, y2)) return true;
  if (x1 < 0 || y1 < 0 || x2 > w.dlW || y2 > w.dlH) return true;
  return x2 - x1 < w.screenW - 1 || y2 - y1 < w.screenH - 1;
}

void DplRefit(bool newList) {
  TWorkingView& w = WorkingView();
  // The margin comes first because the mapping is fitted to the enlarged window.
  DplWindowMargin(w.dlWinMin, w.dlWinMax);
  FitWindowToScreenRange(w.dlWinMin, w.dlWinMax);
  if (newList) w.dlNumber = ScreenPort().DplClear(w.dlNumber);
}

// ---- The view port of the drawing options -----------------------------------------------

namespace {

class TWorkViewPort final : public IDrawViewPort {
 public:
  void State(TDrawViewState& s) override {
    const TWorkingView& w = WorkingView();
    const TDisplaySettings& d = DisplaySettings();
    s.viewKind = w.kind;
    s.clipBox = w.clipBox;
    s.clipMin = w.clipMin;
    s.clipMax = w.clipMax;
    s.winMin = w.winMin;
    s.winMax = w.winMax;
    // Only the copy handed out takes the alternate bound; the working window keeps its own.
    if (w.altWindow) s.winMax.x = w.altXMax;
    s.displayListActive = ScreenPort().DplActive() ? 1 : 0;
    s.dlWinMin = w.dlWinMin;
    s.dlWinMax = w.dlWinMax;
    s.projection = w.M2;
    s.pixelX = w.pixelX;
    s.pixelY = w.pixelY;
    s.weights = d.weights;
    s.overshoot = d.overshoot;
    s.linetypes = d.linetypes;
    s.viewDistance = w.viewDistance;
    s.wallDisplay = Dwg() ? Dwg()->WallDisplay : 0;
  }
  bool DwgToScreen(const TVec3& p, int32_t& x, int32_t& y) override {
    const TWorkingView& w = WorkingView();
    float px, py;
    WorldToScreen(p.x, p.y, px, py);
    // Testing before the conversion keeps negative fractions such as -0.5 from truncating to pixel
    // 0, and the negated form also rejects NaN.
    if (!(px >= 0 && py >= 0 && px < w.screenW && py < w.screenH)) return false;
    x = int32_t(px);
    y = int32_t(py);
    return true;
  }
  void SetPickBox(int32_t, int32_t, int32_t, int32_t) override {}
};

TWorkViewPort g_port;

}  // namespace

void WorkViewPortInstall() { DrawViewSetPort(&g_port); }
void WorkViewPortRemove() {
  // Another port installed in the meantime stays in place.
  if (DrawViewPort() == &g_port) DrawViewSetPort(nullptr);
}

void InfoMsgNumber(int16_t n) {
  Str255 text;
  GetMsgText(n, text, Str255::cap);
  ShowOwnedInfoText(n, text);
}
