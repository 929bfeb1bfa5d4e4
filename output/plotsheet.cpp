// The plot sheet outline and the sheet position command.
#include "output/plotsheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "shell/plotdev.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/viewsetup.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "output/plotvalues.h"

namespace {

constexpr int16_t kDragSheet = 12, kExitKey = 349;

// What the rubber band draws (filled before each point input of 337).
struct SheetRubberBand {
  float halfW = 0, halfH = 0, pageHalfW = 0, pageHalfH = 0;
  int32_t tilesX = 1, tilesY = 1;
  bool page = false;      // the page is drawn (dialog style, not the sheet's size)
  bool sheetTiles = true;  // the tile lines go on the sheet
  bool pageTiles = false;  // ... and on the page
};
SheetRubberBand g_band;

// The layout is turned: its direction (the stored angle is negated).
void LayoutDirection(float& c, float& s) {
  const TPlotValues& v = PlotValues();
  c = 1, s = 0;
  if (v.rotated) c = std::cos(-v.angle), s = std::sin(-v.angle);
}

void Turn(const TVec3& centre, float c, float s, TVec3& p) {
  const float dx = p.x - centre.x, dy = p.y - centre.y;
  p.x = centre.x + dx * c - dy * s;
  p.y = centre.y + dx * s + dy * c;
}

void DrawSheetLine(int16_t mode, int16_t colour, const TVec3& centre, float c, float s, TVec3 a, TVec3 b) {
  TDrawOpts o;
  DrawOptsInitFixed(o);
  Turn(centre, c, s, a);
  Turn(centre, c, s, b);
  TLineAttr pen = EntStore() ? EntStore()->CurrentPen() : DrawDefaultPen();
  pen.color = colour;
  pen.ovrshut = 0;
  pen.width = 1;
  pen.linetype = colour == 8 ? 3 : 1;
  pen.spacing = colour == 8 ? 16.0f * o.pixelX : pen.spacing;
  TMat4 unit;
  MatrixUnit(unit);
  DrawLineStyled(o, a, b, mode, pen, unit);
}

int16_t SheetColour() { return PlotSettings().oldStyle ? 1 : 8; }

void DrawOutlines(const TVec3& centre, const PlotSheetSizes& z, int16_t mode, int16_t sheetColour,
                  int16_t pageColour) {
  DrawSheetRect(centre, mode, sheetColour, true, z.windowH / 2, z.windowW / 2);
  if (z.dialogStyle && !z.sameSize) DrawSheetRect(centre, mode, pageColour, true, z.pageH / 2, z.pageW / 2);
}

// The outlines taken off the screen. Drawing them again in the background
// colour would also wipe the pixels of every drawing line they cross, so
// the window is drawn again instead, which leaves the drawing whole and
// the outlines gone.
void EraseOutlines() { RedrawFast(); }

TVec3 PlotCentre() { return TVec3{PlotValues().centreX, PlotValues().centreY, 0}; }

// A sheet larger than the view (a plan zoomed to its house, the sheet at
// 1:50) would be placed with all of its outline off the screen: the user
// clicks its centre and sees nothing. After the centre is given the view
// is zoomed out, centred on the sheet, until the sheet and the page lie
// wholly inside the window; the view before is kept in the view history
// (the previous view brings it back). A sheet in sight leaves the view.
void ShowWholeSheet(const TVec3& centre, const PlotSheetSizes& z) {
  if (!KernelGlobals || KernelGlobals->WorkWidth <= 0 || KernelGlobals->WorkHeight <= 0) return;
  float c = 1, si = 0;
  LayoutDirection(c, si);
  const bool page = z.dialogStyle && !z.sameSize;
  const float a = std::max(z.windowW, page ? z.pageW : 0.0f) / 2, b = std::max(z.windowH, page ? z.pageH : 0.0f) / 2;
  if (a <= 0 || b <= 0) return;
  TVec3 k[4];
  SheetCorners(centre, a, b, c, si, k);
  TVec3 mn = k[0], mx = k[0];
  bool inside = true;
  for (const TVec3& p : k) {
    mn.x = std::min(mn.x, p.x), mn.y = std::min(mn.y, p.y);
    mx.x = std::max(mx.x, p.x), mx.y = std::max(mx.y, p.y);
    float sx = 0, sy = 0;
    WorldToScreen(p.x, p.y, sx, sy);
    inside = inside && sx >= 0 && sy >= 0 && sx <= float(KernelGlobals->WorkWidth) &&
             sy <= float(KernelGlobals->WorkHeight);
  }
  if (inside) return;
  // A margin of a twentieth round the sheet.
  const float mw = (mx.x - mn.x) / 20, mh = (mx.y - mn.y) / 20;
  mn.x -= mw, mn.y -= mh, mx.x += mw, mx.y += mh;
  float x0 = 0, y0 = 0, factor = 0;
  int16_t level = 0;
  if (!ZoomLevelForWindow(mn, mx, x0, level, factor, y0) || !(factor > 0)) return;
  if (ViewZoomStep() != 0) PushViewHistory(ViewZoomStep(), ViewOriginX(), ViewOriginY());
  WorkViewSetPanZoom(x0, y0, factor, level);
  ViewUpdateScreenMap();
  RedrawFast();
}

// n - 1 lines parallel to a-b, each moved by the step from the one before.
void DrawTileLines(int n, TVec3 a, TVec3 b, float dx, float dy) {
  for (int k = 1; k < n; ++k) {
    a.x += dx, a.y += dy, b.x += dx, b.y += dy;
    DrawRubberLine(a, b);
  }
}

void BandRect(const TVec3& p, float a, float b, float c, float s, bool tiles) {
  TVec3 k[4];
  SheetCorners(p, a, b, c, s, k);
  for (int i = 0; i < 4; ++i) DrawRubberLine(k[i], k[(i + 1) % 4]);
  if (!tiles) return;
  // k[0] lower left, k[1] lower right, k[3] upper left.
  const int nx = g_band.tilesX, ny = g_band.tilesY;
  if (nx > 1) DrawTileLines(nx, k[0], k[3], (k[1].x - k[0].x) / nx, (k[1].y - k[0].y) / nx);
  if (ny > 1) DrawTileLines(ny, k[0], k[1], (k[3].x - k[0].x) / ny, (k[3].y - k[0].y) / ny);
}

// ---- Command 337 -------------------------------------------------------------------------

struct SheetPosState {
  int32_t state;
  PlotSheetSizes sizes;
  TVec3 centre;
  TPointArgRec pt;
};

void Restore() { DragClear(); }

int16_t Wait(SheetPosState& s) {
  const PlotSheetSizes& z = s.sizes;
  ClearFunctionKeys();
  SetExitKey();
  ShowMenuName(153);
  PromptMsg(165);
  DrawOutlines(s.centre, z, 1, SheetColour(), SheetColour());
  const TPlotValues& v = PlotValues();
  g_band = SheetRubberBand{};
  g_band.halfW = z.windowW / 2, g_band.halfH = z.windowH / 2;
  g_band.page = z.dialogStyle && !z.sameSize;
  if (g_band.page) g_band.pageHalfW = z.pageW / 2, g_band.pageHalfH = z.pageH / 2;
  g_band.tilesX = v.tilesX, g_band.tilesY = v.tilesY;
  g_band.sheetTiles = !z.dialogStyle || !g_band.page;
  g_band.pageTiles = g_band.page;
  DragState().DragMode = kDragSheet;
  int16_t result = kResultDone;
  CallGetPoint(5, s.pt, result);
  return result;
}

int16_t CmdPlotSheetPosition(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<SheetPosState> kPrompts{
      [](SheetPosState& s, void*) -> int16_t {
        s.centre = PlotCentre();
        s.sizes = PlotSheetSizesNow();
        EraseOutlines();
        s.state = 1;
        return Wait(s);
      },
      [](SheetPosState& s) -> int16_t {
        const int16_t colour = SheetColour();
        if (s.state != 1) {
          Restore();
          return kResultDone;
        }
        DragClear();
        if (s.pt.resultKind == 0) {
          EraseOutlines();
          PlotValues().centreX = s.pt.point.x;
          PlotValues().centreY = s.pt.point.y;
          s.centre = PlotCentre();
          ShowWholeSheet(s.centre, s.sizes);
          DrawOutlines(s.centre, s.sizes, 1, colour, colour);
          Restore();
          s.state = 0;
          return kResultDone;
        }
        if (s.pt.resultKind == 2 && s.pt.keyCode == kExitKey) {
          EraseOutlines();
          DrawOutlines(s.centre, s.sizes, 1, colour, colour);
          Restore();
          s.state = 0;
          return kResultDone;
        }
        return Wait(s);
      },
      [](SheetPosState& s) {
        Restore();
        EraseOutlines();
        s.state = 0;
      }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

}  // namespace

int16_t PlotScaleIndex() {
  const int16_t i = PlotValues().scaleIndex;
  if (i != 0 || !KernelGlobals) return i;
  // A drawing without a plot scale of its own plots at the kernel's default
  // scale. Nothing sets that default on a new drawing, and its 0 meant 1:1
  // (a title block a millimetre per millimetre, a plan on a sheet at full
  // size); a plan is drawn for 1:100, so without a default the scale list's
  // entry of 1:100 serves, 1:1 only when the list has none.
  if (KernelGlobals->ScaleIndex != 0) return KernelGlobals->ScaleIndex;
  constexpr float kPlanFactor = 3200;  // 1:100: 32 drawing units per inch of the sheet x 100
  for (int16_t n = 1; n <= 18; ++n)
    if (std::fabs(KernelGlobals->ScaleTable[n - 1] - kPlanFactor) < 0.5f) return n;
  return 0;
}

float PlotScaleFactor() {
  // The scale table's entry is itself the factor: drawing units per inch
  // of the sheet (32 at 1:1, 1600 at 1:50).
  const int16_t i = PlotScaleIndex();
  if (KernelGlobals && i >= 1 && i <= 18 && KernelGlobals->ScaleTable[i - 1] > 0)
    return KernelGlobals->ScaleTable[i - 1];
  return 32;
}

PlotSheetSizes PlotSheetSizesNow() {
  const TPlotValues& v = PlotValues();
  PlotSheetSizes z;
  z.dialogStyle = !PlotSettings().oldStyle;
  PaperSizeOf(v.paperIndex, z.sheetW, z.sheetH, v.customW, v.customH, z.dialogStyle);
  const float f = PlotScaleFactor();
  z.windowW = z.sheetW / 32 * f;
  z.windowH = z.sheetH / 32 * f;
  z.pageW = z.windowW, z.pageH = z.windowH;
  if (z.dialogStyle) {
    float pw = 0, ph = 0;
    PaperSizeOf(-1, pw, ph, 0, 0, true);
    z.sameSize = pw - z.sheetW <= 1 && ph - z.sheetH <= 1 && pw >= z.sheetW - 1 && ph >= z.sheetH - 1;
    z.pageW = pw / 32 * f, z.pageH = ph / 32 * f;
  }
  return z;
}

std::string SheetLargerThanPaperText() {
  if (PlotSettings().oldStyle) return "";
  const TPlotValues& v = PlotValues();
  float sw = 0, sh = 0, pw = 0, ph = 0;
  PaperSizeOf(v.paperIndex, sw, sh, v.customW, v.customH, true);
  PaperSizeOf(-1, pw, ph, 0, 0, true);
  if (sw <= 0 || sh <= 0 || pw <= 0 || ph <= 0) return "";
  const float mm = 32 / 25.4f;
  const bool fits = (sw <= pw + mm && sh <= ph + mm) || (sw <= ph + mm && sh <= pw + mm);
  if (fits) return "";
  auto size = [](float w, float h) {
    char b[64];
    std::snprintf(b, sizeof b, "%.0f × %.0f mm", double(w) / 32 * 25.4, double(h) / 32 * 25.4);
    return std::string(b);
  };
  return "list " + size(sw, sh) + " je větší než papír " + size(pw, ph) +
         " v nastavení tisku: stránka dostane velikost listu, tiskárna s menším papírem ji ořízne";
}

void SheetCorners(const TVec3& p, float a, float b, float c, float s, TVec3 out[4]) {
  static constexpr float kSx[4] = {-1, 1, 1, -1}, kSy[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    const float x = kSx[i] * a, y = kSy[i] * b;
    out[i] = TVec3{p.x + x * c - y * s, p.y + x * s + y * c, p.z};
  }
}

void DrawSheetRect(const TVec3& c, int16_t mode, int16_t colour, bool tiles, float halfH, float halfW) {
  float co = 1, si = 0;
  LayoutDirection(co, si);
  const float a = halfW, b = halfH;
  const TVec3 ll{c.x - a, c.y - b, 0}, lr{c.x + a, c.y - b, 0}, ur{c.x + a, c.y + b, 0}, ul{c.x - a, c.y + b, 0};
  DrawSheetLine(mode, colour, c, co, si, ll, lr);
  DrawSheetLine(mode, colour, c, co, si, lr, ur);
  DrawSheetLine(mode, colour, c, co, si, ur, ul);
  DrawSheetLine(mode, colour, c, co, si, ul, ll);
  if (!tiles) return;
  const TPlotValues& v = PlotValues();
  for (int k = 1; k < v.tilesX; ++k) {
    const float x = c.x - a + k * 2 * a / v.tilesX;
    DrawSheetLine(mode, colour, c, co, si, TVec3{x, c.y - b, 0}, TVec3{x, c.y + b, 0});
  }
  for (int k = 1; k < v.tilesY; ++k) {
    const float y = c.y - b + k * 2 * b / v.tilesY;
    DrawSheetLine(mode, colour, c, co, si, TVec3{c.x - a, y, 0}, TVec3{c.x + a, y, 0});
  }
}

void DrawPlotSheetOutline() {
  const PlotSheetSizes z = PlotSheetSizesNow();
  DrawOutlines(PlotCentre(), z, 1, SheetColour(), 1);
}

void ErasePlotSheetOutline() { EraseOutlines(); }

void DrawSheetRubberBand(const TVec3& p, uint8_t) {
  float c = 1, s = 0;
  LayoutDirection(c, s);
  BandRect(p, g_band.halfW, g_band.halfH, c, s, g_band.sheetTiles);
  if (g_band.page) BandRect(p, g_band.pageHalfW, g_band.pageHalfH, c, s, g_band.pageTiles);
}

void RegisterPlotSheetCommand() {
  const TCmdEntry table[] = {{337, OnHeap<CmdPlotSheetPosition>}};
  RegisterCommands(table, 1);
  DragPreviewSetRoutine(kDragSheet, DrawSheetRubberBand);
}
