// Graphics driver: slots, driver contexts, drawing modes with the flush rule,
// drawing passes, clip rectangles and the settings file.
//
// Each slot n works on entry n of the device table. A primitive goes to the
// window device context, the memory device context or both, by the mode
// bits; in counted mode the memory image is copied to the window every
// flushCapacity primitives, and at the end of every drawing pass.
#include <algorithm>
#include <new>

#include "context.h"
#include "platform/sys/paths.h"
#include "platform/text/inifile.h"

namespace {
int32_t g_slot = 1;  // process-wide current slot, 1-based
}

TGdiInfo* CurrentRecord() {
  if (g_slot < 1 || g_slot > kGdiInfoEntries || g_slot > P_GDIInfo.count) return nullptr;
  return P_GDIInfo.entries[g_slot - 1];
}

GdiDriverContext* CurrentContext() {
  TGdiInfo* r = CurrentRecord();
  return r ? r->driverContext : nullptr;
}

void TakeActiveSize(TGdiInfo* r, GdiDriverContext* c) {
  c->activeWidth = r->rcActive[2] - r->rcActive[0] + 1;
  c->activeHeight = r->rcActive[3] - r->rcActive[1] + 1;
}

void CopyMemoryToWindow(TGdiInfo* r, GdiDriverContext* c) {
  gdi::BitBlt(r->hdcWindow, 0, 0, c->activeWidth, c->activeHeight, r->hdcMemory, 0, 0, gdi::SRCCOPY);
  gdi::InvalidateRect(r->hwnd);
}

void CountPrimitive(TGdiInfo* r, GdiDriverContext* c) {
  if (!(c->mode & DRAW_COUNTED)) return;
  if (c->primitiveCount < c->flushCapacity) {
    ++c->primitiveCount;
  } else {
    CopyMemoryToWindow(r, c);
    c->primitiveCount = 0;
  }
}

namespace {

void SelectBoth(TGdiInfo* r, gdi::HRGN rgn) {
  gdi::SelectClipRgn(r->hdcWindow, rgn);
  gdi::SelectClipRgn(r->hdcMemory, rgn);
}

// Selects the full region into both device contexts, remembering what they
// had the first time.
void SelectFullRegion(TGdiInfo* r, GdiDriverContext* c) {
  if (!c->savedRegions) {
    c->savedWindowRegion = gdi::GetClipRgnCopy(r->hdcWindow);
    c->savedMemoryRegion = gdi::GetClipRgnCopy(r->hdcMemory);
    c->savedRegions = true;
  }
  SelectBoth(r, c->fullRegion);
}

void RestoreSavedRegions(TGdiInfo* r, GdiDriverContext* c) {
  if (!c->savedRegions) return;
  gdi::SelectClipRgn(r->hdcWindow, c->savedWindowRegion);
  gdi::SelectClipRgn(r->hdcMemory, c->savedMemoryRegion);
  gdi::DeleteObject(c->savedWindowRegion);
  gdi::DeleteObject(c->savedMemoryRegion);
  c->savedWindowRegion = c->savedMemoryRegion = nullptr;
  c->savedRegions = false;
}

// The active size counts the client rectangle's right and bottom edges in
// (a window of 800 x 600 pixels is active 801 x 601, so that y turned
// upwards with it puts the pointer's y and the drawing's on the same
// pixel); the full region reaches one further pixel. Both lie beyond the
// window's last column and row, which the window's own image clips, so the
// picture on screen is exactly the window's.
void MakeFullRegion(GdiDriverContext* c) {
  gdi::DeleteObject(c->fullRegion);
  c->fullRegion = gdi::CreateRectRgn(0, 0, c->activeWidth + 1, c->activeHeight + 1);
}

}  // namespace

void FreeContextObjects(TGdiInfo* r, GdiDriverContext* c) {
  RestoreSavedRegions(r, c);
  gdi::DeleteObject(c->clipRegion);
  gdi::DeleteObject(c->fullRegion);
  for (gdi::HPEN& p : c->pens) gdi::DeleteObject(p), p = nullptr;
  for (gdi::HBRUSH& b : c->brushes) gdi::DeleteObject(b), b = nullptr;
  if (c->previousPalette) {
    gdi::SelectPalette(r->hdcWindow, c->previousPalette, false);
    gdi::SelectPalette(r->hdcMemory, c->previousPalette, false);
  }
  gdi::DeleteObject(c->palette);
  gdi::DeleteObject(c->standardFont);
  gdi::DeleteObject(c->windowsFont);
  if (r->hdcMemory) gdi::DeleteDC(r->hdcMemory);
  gdi::DeleteObject(r->hbmMemory);
  r->hdcMemory = nullptr;
  r->hbmMemory = nullptr;
  if (r->hdcTarget != r->hdcWindow) r->hdcTarget = r->hdcWindow;
  gdi::DeleteDC(c->bitmapDc);
}

GFX_EXPORT int32_t SETDRIVERNUM(int32_t n) {
  g_slot = n;
  return n - 1;
}

GFX_EXPORT int32_t GETDRIVERNUM(void) { return g_slot; }

GFX_EXPORT void GINIT(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t* err, uint8_t* flag) {
  TGdiInfo* r = CurrentRecord();
  if (err) *err = 0;
  if (flag) *flag = 0;
  if (!r) {
    if (err) *err = 1;
    return;
  }
  if (r->driverContext) {  // a second GINIT starts afresh
    FreeContextObjects(r, r->driverContext);
    delete r->driverContext;
  }
  auto* c = new GdiDriverContext;
  r->driverContext = c;
  c->slot = g_slot - 1;
  TakeActiveSize(r, c);
  c->planes = gdi::GetDeviceCaps(r->hdcWindow, gdi::PLANES);
  c->bitsPerPixel = gdi::GetDeviceCaps(r->hdcWindow, gdi::BITSPIXEL);
  c->colourDepth = c->planes * c->bitsPerPixel;

  c->arrowCursor = gdi::LoadCursor(gdi::IDC_ARROW);
  c->crossCursor = gdi::LoadCursor(gdi::IDC_CROSS);
  c->previousCursor = gdi::SetCursor(c->arrowCursor);
  gdi::SetClassCursor(r->hwnd, nullptr);

  int32_t w = r->rcDesktop[2] - r->rcDesktop[0] + 1, h = r->rcDesktop[3] - r->rcDesktop[1] + 1;
  r->hdcTarget = r->hdcWindow;
  r->hdcMemory = gdi::CreateCompatibleDC(r->hdcWindow);
  r->hbmMemory = gdi::CreateCompatibleBitmap(r->hdcWindow, w, h);
  if (r->hbmMemory) {
    gdi::SelectObject(r->hdcMemory, r->hbmMemory);
    gdi::BitBlt(r->hdcMemory, 0, 0, w, h, r->hdcWindow, 0, 0, gdi::SRCCOPY);
  } else if (err) {
    *err = 1;
  }
  TakeActiveSize(r, c);
  gdi::SetBkMode(r->hdcWindow, gdi::TRANSPARENT);
  gdi::SetBkMode(r->hdcMemory, gdi::TRANSPARENT);

  c->palette = gdi::CreatePalette(0x300, 272, c->paletteEntries);
  if (!c->palette && err) *err = 1;
  c->previousPalette = gdi::SelectPalette(r->hdcWindow, c->palette, false);
  gdi::SelectPalette(r->hdcMemory, c->palette, false);
  c->mode = DRAW_TO_WINDOW | DRAW_TO_MEMORY;
  c->primitiveCount = 0;

  c->bitmapDc = gdi::CreateCompatibleDC(r->hdcWindow);
  if (!c->bitmapDc && err) *err = 1;
  MakeFullRegion(c);
  SelectFullRegion(r, c);
  gdi::SetTextAlign(r->hdcWindow, gdi::TA_BASELINE | gdi::TA_LEFT);
  gdi::SetTextAlign(r->hdcMemory, gdi::TA_BASELINE | gdi::TA_LEFT);
}

GFX_EXPORT void GCLOSE(void) {
  TGdiInfo* r = CurrentRecord();
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  FreeContextObjects(r, c);
  delete c;
  r->driverContext = nullptr;
}

GFX_EXPORT void SETININAME(const char* path) {
  GdiDriverContext* c = CurrentContext();
  if (!c || !path) return;
  c->settingsFile.assign(path, std::find(path, path + 255, '\0'));
  plat::IniFile ini(plat::OsPath(c->settingsFile));
  int32_t v = ini.ReadInteger("GDI", "DLFlush", 1);
  if (v < 2 || v > 400) v = 400;
  c->flushCapacity = v * 5000;
}

GFX_EXPORT void SETDRAWMODE(int32_t mode) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  c->mode = mode & (DRAW_TO_WINDOW | DRAW_TO_MEMORY | DRAW_COUNTED);
  if (mode & DRAW_TO_WINDOW) c->primitiveCount = 0;
}

GFX_EXPORT void SETDC2SCR(void) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  CurrentRecord()->hdcTarget = CurrentRecord()->hdcWindow;
  c->mode = DRAW_TO_WINDOW | DRAW_TO_MEMORY;
  c->primitiveCount = 0;
}

GFX_EXPORT void SETDC2MEM(void) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  CurrentRecord()->hdcTarget = CurrentRecord()->hdcMemory;
  c->mode = DRAW_TO_MEMORY | DRAW_COUNTED;
}

GFX_EXPORT gdi::HDC SETDC2PRN(gdi::HDC dc) {
  if (TGdiInfo* r = CurrentRecord()) r->hdcTarget = dc;
  return dc;
}

GFX_EXPORT void CPYMEM2SCR(void) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  CopyMemoryToWindow(CurrentRecord(), c);
}

GFX_EXPORT void CPYSCR2MEM(void) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  gdi::BitBlt(r->hdcMemory, 0, 0, c->activeWidth, c->activeHeight, r->hdcWindow, 0, 0, gdi::SRCCOPY);
}

GFX_EXPORT void BEGINDRAW(void) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  r->hdcTarget = r->hdcMemory;
  c->mode = DRAW_TO_MEMORY | DRAW_COUNTED;
  if (!c->clipActive && c->clipX2 - c->clipX1 + 1 > 1 && c->clipY2 - c->clipY1 + 1 > 1) {
    c->activeWidth = c->clipX2 - c->clipX1 + 1;
    c->activeHeight = c->clipY2 - c->clipY1 + 1;
    SelectBoth(r, c->clipRegion);
    c->clipActive = 1;
  }
}

GFX_EXPORT void ENDDRAW(void) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  if (c->clipActive) {
    SelectBoth(r, c->fullRegion);
    TakeActiveSize(r, c);
    c->clipActive = 0;
  }
  r->hdcTarget = r->hdcWindow;
  c->mode = DRAW_TO_WINDOW | DRAW_TO_MEMORY;
  c->primitiveCount = 0;
  CopyMemoryToWindow(r, c);
}

// The full region follows the new size, so that a window that grew is not
// cut off at its old size until the next clip rectangle is prepared.
GFX_EXPORT void SETACTRECT(void) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  TakeActiveSize(r, c);
  if (!c->clipActive) {
    MakeFullRegion(c);
    SelectBoth(r, c->fullRegion);
  }
}

GFX_EXPORT void CREATECLIPRECT(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  GdiDriverContext* c = CurrentContext();
  if (!c || c->clipActive) return;
  TGdiInfo* r = CurrentRecord();
  RestoreSavedRegions(r, c);
  gdi::DeleteObject(c->clipRegion);
  const int32_t h = c->activeHeight;
  c->clipRegion = gdi::CreateRectRgn(x1, h - y1, x2 + 1, h - y2 - 1);
  MakeFullRegion(c);
  c->clipX1 = x1;
  c->clipY1 = y1;
  c->clipX2 = x2;
  c->clipY2 = y2;
  SelectFullRegion(r, c);
}

GFX_EXPORT void SETCLIPRECT(void) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  if (c->clipRegion) SelectBoth(CurrentRecord(), c->clipRegion);
  c->clipActive = 1;
}

GFX_EXPORT void RESETCLIPRECT(void) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  SelectBoth(r, c->fullRegion);
  TakeActiveSize(r, c);
  c->clipActive = 0;
}

GFX_EXPORT void INITGDT(void) {}
GFX_EXPORT void BLITBITS(void) {}
GFX_EXPORT int16_t FINDGDT(void) { return 1; }
