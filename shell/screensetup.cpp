// Screen set-up at start: palette files, the device and the screen layout.

#include "shell/screensetup.h"

#include <memory>
#include <string>

#include "shell/gdtcall.h"
#include "kernel/base/globals.h"
#include "kernel/base/palette.h"
#include "kernel/base/paths.h"
#include "kernel/expansion/redraw/quickview.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

constexpr int kPathPalettes = 22;
constexpr int kScreenBuffer = 16000;

TKeyGrid g_grid;
TScreenSetup g_state;
std::unique_ptr<uint8_t[]> g_screenBuffer;

// Path-table entry 22 + name + extension.
Str255 PaletteFolderFile(PCStr name, const char* ext) {
  Str255 folder;
  GetPath(kPathPalettes, folder);
  std::string path = StrStd(folder) + StrStd(name) + ext;
  Str255 out;
  StrFromView(out, Str255::cap, path);
  return out;
}

void GridFrom(TKeyGrid& g) {
  g.keyWidth = int16_t(g.charWidth * g.chars + 6);
  g.keyHeight = int16_t(g.charHeight + 4);
  g.pitchX = int16_t(g.keyWidth + 3);
  g.pitchY = int16_t(g.keyHeight + 3);
}

}  // namespace

TKeyGrid& KeyGrid() { return g_grid; }
TScreenSetup& ScreenSetupState() { return g_state; }

bool ScreenSetupAlloc() {
  if (!Palette && !PaletteAlloc()) return false;
  if (!g_screenBuffer) {
    g_screenBuffer.reset(new (std::nothrow) uint8_t[kScreenBuffer]());
    if (!g_screenBuffer) return false;
  }
  if (!QuickViewPanel() && !QuickViewAlloc()) return false;
  if (!ColorMap && !ColorMapAlloc()) return false;
  return true;
}

bool ScreenSetupStep() {
  if (!ScreenSetupAlloc()) return false;
  const int16_t mode = KernelGlobals ? KernelGlobals->Device1Text : 0;
  const int16_t value = KernelGlobals ? KernelGlobals->ColourMode[0] : 5;
  DeviceSetup(mode, value);
  return true;
}

void PushPaletteToDevice() {
  if (!Palette) return;
  int16_t a = 0, n = 0, c = 0, d = 0, e = 0;
  GdtPaletteCaps(a, n, c, d, e);
  if (n > 256) n = 256;
  for (int16_t i = 0; i < n; ++i)
    GdtSetPaletteRgb(i, Palette->c[i].red, Palette->c[i].green, Palette->c[i].blue);
  GdtRealizePalette();
}

bool StationPaletteLoad() {
  if (!Palette && !PaletteAlloc()) return false;
  if (KernelGlobals && KernelGlobals->GraficRgb.len() > 0)
    LoadPaletteFile(PaletteFolderFile(KernelGlobals->GraficRgb, ".RGB"));
  else
    PaletteSetDefault(*Palette);
  return true;
}

void DeviceSetup(int16_t mode, int16_t value) {
  if (KernelGlobals) KernelGlobals->ColourMode[0] = KernelGlobals->ColourMode[1] = value;
  g_state.displayMode = mode;
  GdtPageResolution(0, g_state.pageX, g_state.pageY, g_state.pageW, g_state.pageH);
  GdtSetTextStyle(0);
  GdtTextResolution(0, g_grid.charWidth, g_grid.charHeight);
  if (g_grid.charWidth <= 0) g_grid.charWidth = 8;
  if (g_grid.charHeight <= 0) g_grid.charHeight = 16;
  if (Palette) StationPaletteLoad();
  PushPaletteToDevice();
  if (KernelGlobals && KernelGlobals->GraficPalette.len() > 0)
    ColorMapLoad(PaletteFolderFile(KernelGlobals->GraficPalette, ".PAL"));
  else
    ColorMapReset();
  g_state.redrawWordA = 1;
  g_state.redrawWordB = 0;
  ScreenLayout();
}

void ScreenLayout() {
  GdtGetActiveRect(g_state.activeX1, g_state.activeY1, g_state.activeX2, g_state.activeY2);
  const int16_t w = int16_t(g_state.activeX2 - g_state.activeX1 + 1);
  const int16_t h = int16_t(g_state.activeY2 - g_state.activeY1 + 1);
  KeyAreaLayout(0, w, h, 0, 0);
  // The stored areas of the work window: the whole window (0) and the
  // drawing area (1), which the quick-view panel below may narrow. The input
  // nodes take their places from them, so a click lands in the drawing area.
  if (KernelGlobals && w > 0 && h > 0) {
    const TScreenArea whole{g_state.activeX1, g_state.activeY1, g_state.activeX2, g_state.activeY2};
    KernelGlobals->ScreenAreas[0] = whole;
    if (!(QuickViewState().panelFlag && QuickViewPanel())) KernelGlobals->ScreenAreas[1] = whole;
  }
  // The quick-view panel: at the right while it is shown, else none.
  if (TQuickView* q = QuickViewPanel()) {
    if (QuickViewState().panelFlag && KernelGlobals) {
      // Cut from the whole area, as it was before the panel took its strip.
      TScreenArea& a = KernelGlobals->ScreenAreas[1];
      const TScreenArea& whole = QuickViewState().saved[0].x2 > QuickViewState().saved[0].x1 ? QuickViewState().saved[0] : a;
      TRect16 r{whole.x1, whole.y1, whole.x2, whole.y2};
      QuickViewLayout(*q, 2, r);
      a = TScreenArea{r.x1, r.y1, r.x2, r.y2};
    } else {
      QuickViewSideCheck(*q, 4);
    }
  }
  ScreenPort().SetDrawArea(1);
  ViewUpdateScreenMap();
}

void ScreenGeometryUpdate() {
  // A shown quick-view panel is cut again from the new whole area.
  if (QuickViewState().panelFlag && QuickViewPanel()) {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GdtGetActiveRect(x1, y1, x2, y2);
    if (x2 > x1 && y2 > y1) QuickViewState().saved[0] = TScreenArea{x1, y1, x2, y2};
  }
  ScreenLayout();
  g_state.redrawWordA = 1;
  g_state.redrawWordB = 0;
  // The figure over the old window was drawn through the old mapping and
  // cannot be taken away where it stands; the redraw that follows paints
  // the window anew without it.
  DrawAreaCleared();
}

void KeyAreaLayout(int16_t kind, int16_t width, int16_t height, int16_t x0, int16_t y0) {
  TKeyGrid& g = g_grid;
  if (kind == 1 || kind == 3) {
    g.chars = 12;
    GridFrom(g);
    while (g.chars > 1 && 10 * g.pitchX >= width - x0) {
      --g.chars;
      GridFrom(g);
    }
    while (g.pitchX > 1 && 10 * g.pitchX > width - x0) --g.pitchX;
  } else {
    g.chars = 11;
    GridFrom(g);
    while (g.pitchY > 1 && 34 * g.pitchY > height - y0) --g.pitchY;
  }
}
