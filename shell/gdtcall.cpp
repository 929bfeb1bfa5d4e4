// The graphics device call layer (gdtcall.h): the drawing procedures of the
// kernel over the current device and display list (a drawing pass's screen
// lines in batches), the screen transform, the output routing of lines and
// markers, and the main device's start and end.
#include "shell/gdtcall.h"
#include "shell/screensetup.h"

#include <cmath>
#include <cstring>

#include "shell/dplbind.h"
#include "shell/shelltexts.h"
#include "shell/startup.h"
#include "shell/stationcfg.h"
#include "shell/workwin.h"
#include "kernel/base/palette.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/geometry/clip.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "platform/text/trim.h"

namespace {

// Passes drawing calls on to one current device and one current display list; either may be
// absent, and the wrappers then do nothing or return a fallback value. World coordinates enter
// through DrawScreenLine, which picks the output by kind, clips, transforms and rounds, and hands
// the line to the display list, the batch or the device. Dev and Dpl send the waiting lines before
// they give out their pointer. The devices are bound first, the start steps then initialise them,
// and SetDrawArea supplies the clip rectangle and the viewport for the transform.
TGdtCallState g_state;
// Holds a reference of its own, taken and dropped in SetCurrentDevice.
IGDT* g_device = nullptr;
IDplList* g_dpl = nullptr;
bool g_dplBound = false;  // the current display list is a bound library

// Lines of DrawScreenLine waiting for the device while a batch is open
// (GdtLinesBegin); they go in one Lines call when the batch is full, when it
// ends, or before any other call through this layer reaches the device or
// the display list, so everything arrives in the order it was drawn.
constexpr int32_t kBatchLines = 2048;
// Line i occupies xy[4 * i] to xy[4 * i + 3] and colours[i]. depth counts the nested GdtLinesBegin
// calls, and count never exceeds kBatchLines.
struct TLineBatch {
  int depth = 0;
  int32_t count = 0;
  int16_t xy[4 * kBatchLines];
  int16_t colours[kBatchLines];
};
TLineBatch g_batch;

void SendLines() {
  int32_t n = g_batch.count;
  // Cleared before the call, so that a call from the device back into this layer finds nothing
  // waiting and does not send the same lines again. Without a device the lines are dropped.
  g_batch.count = 0;
  if (n > 0 && g_device) g_device->Lines(n, g_batch.xy, g_batch.colours, 0);
}

void QueueLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  // Emptying a full batch first keeps the index below 2048.
  if (g_batch.count == kBatchLines) SendLines();
  int16_t* l = g_batch.xy + 4 * g_batch.count;
  l[0] = x1, l[1] = y1, l[2] = x2, l[3] = y2;
  g_batch.colours[g_batch.count++] = colour;
}

// The device and the display list, with the waiting lines sent first.
IGDT* Dev() {
  if (g_batch.count) SendLines();
  return g_device;
}
IDplList* Dpl() {
  if (g_batch.count) SendLines();
  return g_dpl;
}

float Aspect() {
  // Callers divide by this value, so missing settings and a zero or negative aspect all give 1.
  float a = KernelSettings ? KernelSettings->DeviceAspect : 1.0f;
  return a > 0 ? a : 1.0f;
}

bool GraphicsOpen() { return KernelGlobals && KernelGlobals->GraphicsReady; }

TScreenArea* Areas() { return KernelGlobals ? KernelGlobals->ScreenAreas : nullptr; }

// Cuts a strip of the given width from the right side of the area into the
// strip; the area shrinks by the width plus one unit.
void CutRightStrip(TScreenArea& area, TScreenArea& strip, int16_t width) {
  // The strip takes over the y range of the area. With x from 0 to 400 and a width of 100 the
  // strip becomes 300 to 400 and the area 0 to 299.
  strip = area;
  strip.x1 = int16_t(area.x2 - width);
  area.x2 = int16_t(area.x2 - width - 1);
}

}  // namespace

TGdtCallState& GdtState() { return g_state; }

void GdtCallReset() {
  // The waiting lines go out while their device is still current. Resetting g_state at the end
  // also drops the registered services, which must then be set again.
  SendLines();
  g_batch.depth = 0;
  SetCurrentDevice(nullptr);
  SetCurrentDisplayList(nullptr);
  g_state = TGdtCallState{};
}

// ---- current references ---------------------------------------------------------------

void SetCurrentDevice(IGDT* device) {
  if (device == g_device) return;
  // Lines queued so far belong to the old device and must reach it before the switch.
  SendLines();
  // The new reference is taken before the old one is dropped, and g_device already points to the
  // new device when Release runs, so nothing called from there finds the old one.
  if (device) device->AddRef();
  IGDT* old = g_device;
  g_device = device;
  if (old) old->Release();
}

IGDT* CurrentDevice() { return Dev(); }

void SetCurrentDisplayList(IDplList* list) {
  if (list == g_dpl) return;
  if (list) list->AddRef();
  IDplList* old = g_dpl;
  g_dpl = list;
  // Each change of list clears the mark; whoever sets a bound library must set it again after this
  // call.
  g_dplBound = false;
  if (old) old->Release();
}

IDplList* CurrentDisplayList() { return Dpl(); }

// Calls may nest: after two begins the first end leaves the lines waiting and the second sends
// them.
void GdtLinesBegin() { ++g_batch.depth; }

void GdtLinesEnd() {
  // An end without a begin is ignored, so the depth cannot become negative.
  if (g_batch.depth > 0 && --g_batch.depth == 0) SendLines();
}

void GdtLinesFlush() { SendLines(); }

void GdtLines(int32_t count, const int16_t* xy, const int16_t* colours, int16_t colour) {
  // A batch prepared by the caller skips the queue, but Dev sends the lines already waiting first.
  if (IGDT* dev = Dev()) dev->Lines(count, xy, colours, colour);
}

// ---- device procedures ------------------------------------------------------------------

void GdtArrowCursor(int16_t a, int16_t b, int16_t c) {
  if (IGDT* dev = Dev()) dev->ArrowCursor(a, b, c);
}
void GdtBar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  if (IGDT* dev = Dev()) dev->Bar(x1, y1, x2, y2, colour);
}
void GdtBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  if (IGDT* dev = Dev()) dev->Box(x1, y1, x2, y2, colour);
}
void GdtCrossHair(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, int16_t g, int16_t h,
                  int16_t i, int16_t j) {
  if (IGDT* dev = Dev()) dev->CrossHair(a, b, c, d, e, f, g, h, i, j);
}
void GdtDot(int16_t x, int16_t y, int16_t colour) {
  if (IGDT* dev = Dev()) dev->Dot(x, y, colour);
}
void GdtClose() {
  if (IGDT* dev = Dev()) dev->CloseDevice();
}
int16_t GdtInit(int16_t kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t& status, uint8_t* result,
                gdi::HWND window, bool shared) {
  IGDT* dev = Dev();
  // Without a device the answer is -1, and status and result stay as the caller set them.
  return dev ? dev->InitDevice(kind, x1, y1, x2, y2, status, result, window, shared) : int16_t(-1);
}
void GdtLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  if (IGDT* dev = Dev()) dev->Line(x1, y1, x2, y2, colour);
}
void GdtHorzLine(int16_t x1, int16_t x2, int16_t y, int16_t colour) {
  if (IGDT* dev = Dev()) dev->HorzLine(x1, x2, y, colour);
}
void GdtGetBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* buffer) {
  if (IGDT* dev = Dev()) dev->GetBits(x1, y1, x2, y2, buffer);
}
void GdtPutBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* buffer) {
  if (IGDT* dev = Dev()) dev->PutBits(x1, y1, x2, y2, buffer);
}
void GdtPaletteCaps(int16_t& a, int16_t& b, int16_t& c, int16_t& d, int16_t& e) {
  if (IGDT* dev = Dev()) dev->PaletteCaps(a, b, c, d, e);
}
void GdtGetPaletteRgb(int16_t index, int16_t& red, int16_t& green, int16_t& blue) {
  if (IGDT* dev = Dev()) dev->GetPaletteRgb(index, red, green, blue);
}
void GdtPageResolution(int16_t v, int16_t& a, int16_t& b, int16_t& c, int16_t& d) {
  if (IGDT* dev = Dev()) dev->PageResolution(v, a, b, c, d);
}
void GdtTextResolution(int16_t v, int16_t& width, int16_t& height) {
  if (IGDT* dev = Dev()) dev->TextResolution(v, width, height);
}
void GdtRealizePalette() {
  if (IGDT* dev = Dev()) dev->RealizePalette();
}
void GdtRemoveArrowCursor() {
  if (IGDT* dev = Dev()) dev->RemoveArrowCursor();
}
void GdtRemoveCrossHair() {
  if (IGDT* dev = Dev()) dev->RemoveCrossHair();
}
int16_t GdtSetDrawMode(int16_t mode) { IGDT* dev = Dev();
  return dev ? dev->SetDrawMode(mode) : int16_t(0); }
void GdtSetPaletteRgb(int16_t index, int16_t red, int16_t green, int16_t blue) {
  if (IGDT* dev = Dev()) dev->SetPaletteRgb(index, red, green, blue);
}
void GdtSetTextStyle(int16_t style) {
  if (IGDT* dev = Dev()) dev->SetTextStyle(style);
}
void GdtText(int16_t x, int16_t y, const char* text, int16_t textColour, int16_t backColour, int16_t opaque,
             uint8_t flag) {
  if (IGDT* dev = Dev()) dev->Text(x, y, text, textColour, backColour, opaque, flag);
}
void GdtGetActiveRect(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  if (IGDT* dev = Dev()) {
    dev->GetActiveRect(x1, y1, x2, y2);
  } else {
    // Callers use the rectangle without a further check, so it is defined even without a device.
    x1 = y1 = x2 = y2 = 0;
  }
}
int32_t GdtStretchBitBlt(int32_t direction, int32_t xd, int32_t yd, int32_t wd, int32_t hd, gdi::HDC dc,
                         int32_t xs, int32_t ys, int32_t ws, int32_t hs, uint32_t rop) {
  IGDT* dev = Dev();
  return dev ? dev->StretchBitBlt(direction, xd, yd, wd, hd, dc, xs, ys, ws, hs, rop) : 0;
}
void GdtPolygon(int32_t contours, const int32_t* counts, const int32_t* points, int32_t colour, int32_t fill) {
  if (IGDT* dev = Dev()) dev->Polygon(contours, counts, points, colour, fill);
}
void GdtSetInitFlag() {
  if (IGDT* dev = Dev()) dev->SetInitialised();
}
// Only asks for a capability, so it reads the pointer directly and leaves the waiting lines
// queued. DplDriverFlag does the same.
bool GdtHasPolygon() { return g_device && g_device->HasPolygon(); }
bool GdtHasStretchBlt() { return g_device && g_device->HasStretchBitBlt(); }

// ---- display-list procedures ----------------------------------------------------------------

void DplOpen(const char* folder, int32_t driverSlot, const char* driverName, int32_t hd, int32_t ems) {
  if (IDplList* dl = Dpl()) dl->Open(folder, driverSlot, driverName, hd, ems);
}
void DplClose() {
  if (IDplList* dl = Dpl()) dl->Close();
}
void DplCreateList(int32_t& n) {
  if (IDplList* dl = Dpl()) dl->CreateList(n);
}
void DplCreateWinVwp(int32_t& n) {
  if (IDplList* dl = Dpl()) dl->CreateWinVwp(n);
}
int32_t DplSelect() { IDplList* dl = Dpl();
  // Selects the list whose number DplStartStep stored in g_state.
  return dl ? dl->Select(g_state.dplSelection) : 0; }
void DplClear(int32_t n) {
  // The glyph cache is emptied even when there is no display list.
  if (g_state.services.outlineGlyphCacheClear) g_state.services.outlineGlyphCacheClear();
  if (IDplList* dl = Dpl()) dl->Clear(n);
}
void DplSetWinVwp(int32_t n, int32_t wx1, int32_t wy1, int32_t wx2, int32_t wy2, int32_t vx1, int32_t vy1,
                  int32_t vx2, int32_t vy2, int32_t extra) {
  // An empty or reversed range is widened to one unit, so 10 to 10 becomes 10 to 11 and the list
  // never receives a window or viewport without extent.
  if (wx2 <= wx1) wx2 = wx1 + 1;
  if (wy2 <= wy1) wy2 = wy1 + 1;
  if (vx2 <= vx1) vx2 = vx1 + 1;
  if (vy2 <= vy1) vy2 = vy1 + 1;
  if (IDplList* dl = Dpl()) dl->SetWinVwp(n, wx1, wy1, wx2, wy2, vx1, vy1, vx2, vy2, extra);
}
void DplWinVwpActive(int32_t n) {
  if (IDplList* dl = Dpl()) dl->WinVwpActive(n);
}
void DplStart() {
  if (IDplList* dl = Dpl()) dl->Start();
}
void DplStop() {
  if (IDplList* dl = Dpl()) dl->Stop();
}
void DplStatus(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e, int32_t& f, int32_t& g) {
  if (IDplList* dl = Dpl()) dl->Status(a, b, c, d, e, f, g);
}
int32_t DplSetPickId(uint32_t id) { IDplList* dl = Dpl();
  return dl ? dl->SetPickId(id) : 0; }
int32_t DplDelPickId(uint32_t id) { IDplList* dl = Dpl();
  return dl ? dl->DelPickId(id) : 0; }
void DplSetPickBox(int32_t p1, int32_t p2) {
  if (IDplList* dl = Dpl()) dl->SetPickBox(p1, p2);
}
void DplPick(int32_t& id) {
  // Set beforehand, so that -1 is what the caller sees when there is no list.
  id = -1;
  if (IDplList* dl = Dpl()) dl->Pick(id);
}
void DplWinVwpReplay(int32_t n) {
  if (IDplList* dl = Dpl()) dl->WinVwpReplay(n);
}
int32_t DplPolyline(int32_t count, const int16_t* points) { IDplList* dl = Dpl();
  return dl ? dl->Polyline(count, points) : 0; }
int32_t DplPolygon(int32_t contours, const int32_t* counts, const int32_t* points) {
  IDplList* dl = Dpl();
  return dl ? dl->Polygon(contours, counts, points) : 0;
}
bool DplDriverFlag() { return g_dpl && g_dpl->HasPolygon(); }
void DplSetIntr(int32_t value) {
  if (IDplList* dl = Dpl()) dl->SetIntr(value);
}
void DplSetColor(int32_t colour) {
  if (IDplList* dl = Dpl()) dl->SetColor(colour);
}
int32_t DplDrawMarker(int32_t point, int32_t kind) { IDplList* dl = Dpl();
  return dl ? dl->DrawMarker(point, kind) : 0; }
void DplStartLayer(int32_t layer) {
  if (IDplList* dl = Dpl()) dl->StartLayer(layer);
}
int32_t DplStopLayer() { IDplList* dl = Dpl();
  return dl ? dl->StopLayer() : 0; }
bool DplHideLayer(int32_t layer) {
  IDplList* dl = Dpl();
  // False can also mean that there is no list at all.
  return dl && dl->HideLayer(layer);
}
bool DplShowLayer(int32_t layer) {
  IDplList* dl = Dpl();
  return dl && dl->ShowLayer(layer);
}

// ---- screen transform -----------------------------------------------------------------------

void ScreenTransformUpdate() {
  TScreenTransform& t = g_state.transform;
  float a = Aspect();
  // The scale is the viewport span over the world span: world x from 10 to 110 on a viewport from
  // 0 to 500 gives kx = 5 and ox = -50, so x = 10 lands on 0. An empty world span would divide by
  // zero, so the earlier scale stays.
  if (t.worldMin.x != t.worldMax.x) t.kx = (t.viewX1 - t.viewX2) / (t.worldMin.x - t.worldMax.x);
  t.ox = t.viewX1 - t.worldMin.x * t.kx;
  // The y limits of the viewport are stored divided by the aspect, which is multiplied back in
  // here. With aspect 2 a viewport from 0 to 400 is stored as 0 to 200; a world span of 0 to 100
  // then gives ky = 4, and y = 100 lands on 400.
  if (t.worldMin.y != t.worldMax.y) t.ky = (t.viewY1 - t.viewY2) / (t.worldMin.y - t.worldMax.y) * a;
  t.oy = t.viewY1 * a - t.worldMin.y * t.ky;
}

void SetWorldWindow(float x1, float y1, float x2, float y2) {
  TScreenTransform& t = g_state.transform;
  // This window is also the clip box of DrawScreenLine and DrawScreenMarker.
  t.worldMin = TVec3{x1, y1, 0};
  t.worldMax = TVec3{x2, y2, 0};
  ScreenTransformUpdate();
}

void SetScreenViewport(float x1, float y1, float x2, float y2) {
  TScreenTransform& t = g_state.transform;
  float a = Aspect();
  t.viewX1 = x1, t.viewY1 = y1 / a, t.viewX2 = x2, t.viewY2 = y2 / a;
  ScreenTransformUpdate();
}

void TransformPoint(float x, float y, float& sx, float& sy) {
  const TScreenTransform& t = g_state.transform;
  sx = x * t.kx + t.ox;
  sy = y * t.ky + t.oy;
}

void ScreenToWorld(float sx, float sy, float& x, float& y) {
  const TScreenTransform& t = g_state.transform;
  // With a scale of 0 there is no inverse, and the caller's value stays unchanged.
  if (t.kx != 0) x = (sx - t.ox) / t.kx;
  if (t.ky != 0) y = (sy - t.oy) / t.ky;
}

int16_t ClampToScreenCoord(float v) {
  // Limits before rounding, so the result always fits 16 bits: 40000 gives 32767. In between,
  // halves round away from zero, 2.5 to 3 and -2.5 to -3.
  if (v > 32766.99f) return 32767;
  if (v < -32767.99f) return -32768;
  return int16_t(std::lround(v));
}

void TransformPointRounded(float x, float y, float& sx, float& sy) {
  float fx, fy;
  TransformPoint(x, y, fx, fy);
  // The results are whole numbers within the 16-bit range, although they are handed back as
  // floats.
  sx = ClampToScreenCoord(fx);
  sy = ClampToScreenCoord(fy);
}

// ---- output -------------------------------------------------------------------------------

void ClipboardLineOut(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, int16_t colour,
                      bool extentsOnly) {
  const TGdtServices& s = g_state.services;
  // This pass only measures: the end points go to the extents callback and no line is written.
  if (extentsOnly) {
    if (s.clipboardAddExtents) s.clipboardAddExtents(x1, y1, x2, y2);
    return;
  }
  if (s.clipboardLine)
    s.clipboardLine(x1, y1, x2, y2, width, PaletteRed(colour), PaletteGreen(colour), PaletteBlue(colour));
}

void DrawScreenLine(int16_t colour, int16_t mode, float x1, float y1, float x2, float y2) {
  // Nothing is drawn until GraphicsReady is set, not even for the clipboard or DWF output.
  if (!GraphicsOpen()) return;
  const TScreenTransform& t = g_state.transform;
  int16_t kind = g_state.outputKind;
  // The two export outputs return before the clipping, so lines outside the world window are
  // written too, with their end points limited to 16 bits.
  if (kind == kOutClipboard || kind == kOutClipboardExtents) {
    // The metafile's y axis runs downwards.
    ClipboardLineOut(ClampToScreenCoord(x1 * t.kx + t.ox), ClampToScreenCoord(-y1 * t.ky + t.oy),
                     ClampToScreenCoord(x2 * t.kx + t.ox), ClampToScreenCoord(-y2 * t.ky + t.oy), 1, colour,
                     kind == kOutClipboardExtents);
    return;
  }
  if (kind == kOutDwf) {
    const TGdtServices& s = g_state.services;
    // Both callbacks must be there, otherwise neither the colour nor the line is written.
    if (s.dwfWriteColorIndex && s.dwfWriteLine) {
      s.dwfWriteColorIndex(colour);
      s.dwfWriteLine(ClampToScreenCoord(x1 * t.kx + t.ox), ClampToScreenCoord(y1 * t.ky + t.oy),
                     ClampToScreenCoord(x2 * t.kx + t.ox), ClampToScreenCoord(y2 * t.ky + t.oy));
    }
    return;
  }
  TVec3 a{x1, y1, 0}, b{x2, y2, 0};
  // Shortens a and b to the part inside the world window; a line wholly outside ends here.
  if (!ClipLine(a, b, t.worldMin, false, t.worldMax)) return;
  float fx1, fy1, fx2, fy2;
  TransformPoint(a.x, a.y, fx1, fy1);
  TransformPoint(b.x, b.y, fx2, fy2);
  int16_t sx1 = ClampToScreenCoord(fx1), sy1 = ClampToScreenCoord(fy1);
  int16_t sx2 = ClampToScreenCoord(fx2), sy2 = ClampToScreenCoord(fy2);
  int16_t background = g_state.backgroundColour;
  if (g_state.dplMode == 2) {
    const int16_t points[4] = {sx1, sy1, sx2, sy2};
    // Mode 1 draws normally, but a line in the background colour is drawn with colour 0 instead.
    // The device branch below follows the same rule.
    if (mode == 1) {
      DplSetColor(colour == background ? 0 : colour);
      DplPolyline(2, points);
    } else if (mode == -1) {
      // Draw mode 1 applies to this one line and is set back to 0 right after it, because later
      // drawing relies on 0.
      GdtSetDrawMode(1);
      DplSetColor(colour);
      DplPolyline(2, points);
      GdtSetDrawMode(0);
    } else {
      DplSetColor(background);
      DplPolyline(2, points);
    }
    return;
  }
  // Only lines of mode 1 may wait in the batch; the other modes go straight to the device.
  if (mode == 1 && g_batch.depth > 0 && g_device) {
    QueueLine(sx1, sy1, sx2, sy2, colour == background ? 0 : colour);
  } else if (mode == 1) {
    GdtLine(sx1, sy1, sx2, sy2, colour == background ? 0 : colour);
  } else if (mode == -1) {
    // Setting the mode goes through Dev, which sends the waiting lines first, so they are still
    // drawn in mode 0.
    GdtSetDrawMode(1);
    GdtLine(sx1, sy1, sx2, sy2, colour);
    GdtSetDrawMode(0);
  } else {
    GdtLine(sx1, sy1, sx2, sy2, background);
    GdtLine(sx1, sy1, sx2, sy2, 0);
  }
}

void DrawScreenMarker(int16_t kind, int16_t colour, int16_t mode, float x, float y) {
  if (!GraphicsOpen()) return;
  const TScreenTransform& t = g_state.transform;
  TVec3 a{x, y, 0}, b{x, y, 0};
  // Clipping a line of zero length tests whether the point lies in the world window.
  if (!ClipLine(a, b, t.worldMin, false, t.worldMax)) return;
  int64_t sx = std::llround(double(x) * t.kx + t.ox);
  int64_t sy = std::llround(double(y) * t.ky + t.oy);
  // The y scale is applied in whole hundredths with integer arithmetic: a scale of 1.25 becomes
  // 125, and sy = 200 gives 200 * 125 / 100 = 250.
  sy = sy * int64_t(std::trunc(g_state.markerYScale * 100.0f)) / 100;
  DplSetColor(mode == 0 ? 0 : colour);
  GdtSetDrawMode(mode == -1 ? 1 : 0);
  DplDrawMarker(PackScreenPoint(int16_t(sx), int16_t(sy)), kind);
}

void SetDrawArea(int16_t kind) {
  TScreenArea* areas = Areas();
  if (!areas) return;
  TGdtCallState& s = g_state;
  // Area 1 is brought up to date before the test for open graphics, so the layout is refreshed
  // even when the rest is skipped.
  if (s.windowLayout) {
    int16_t x1, y1, x2, y2;
    GdtGetActiveRect(x1, y1, x2, y2);
    areas[1].x1 = x1, areas[1].y1 = y1, areas[1].x2 = x2;  // area 1 keeps its y2
    if (s.services.quickViewLayout) s.services.quickViewLayout(s.quickViewSide == 4 ? 4 : 2, areas[1]);
  }
  if (!GraphicsOpen()) return;
  s.drawAreaKind = kind;
  // Area 2 starts as a copy of area 1 on each call, so a cut made by an earlier call does not add
  // up.
  areas[2] = areas[1];
  if (s.quickView || kind == 2 || kind == 3) {
    // The right quarter goes to area 3. With x from 0 to 400, area 3 becomes 300 to 400, area 2
    // ends at 299 and, after the next line, at 298; the offset is then 300.
    CutRightStrip(areas[2], areas[3], int16_t((areas[2].x2 - areas[2].x1) / 4));
    areas[2].x2 = int16_t(areas[2].x2 - 1);
    s.quickViewOffset = float(areas[3].x1 - areas[2].x1);
  }
  // Kinds 0 to 3 name an area directly, 4 to 7 the view buttons 1 to 4. If the service is missing
  // or refuses, the active area stays the previous one.
  if (kind >= 0 && kind <= 3) {
    s.active = areas[kind];
  } else if (kind >= 4 && kind <= 7) {
    TScreenArea r{};
    if (s.services.viewButtonRect && s.services.viewButtonRect(kind - 3, r)) s.active = r;
  }
  const TScreenArea& r = s.active;
  if (s.dplMode == 2) {
    // Window and viewport are the same rectangle, so the list works in screen units.
    DplSetWinVwp(0, r.x1, r.y1, r.x2, r.y2, r.x1, r.y1, r.x2, r.y2, 0);
  } else if (IGDT* dev = Dev()) {
    // y1 and y2 change places on the way into TGdtRect.
    dev->CreateClipRect(TGdtRect{r.x1, r.y2, r.x2, r.y1});
  }
  // Kind 0 changes the clipping only; the area size and the transform stay those of the last other
  // kind.
  if (kind != 0) {
    s.areaWidth = int16_t(r.x2 - r.x1);
    // The height is brought to the scale of the width: 400 units at aspect 2 are stored as 200.
    s.areaHeight = int16_t(std::trunc(float(r.y2 - r.y1) / Aspect()));
    SetScreenViewport(r.x1, r.y1, r.x2, r.y2);
  }
}

namespace {
void (*g_clearedHook)() = nullptr;
}  // namespace

// There is one hook: a new one replaces the old, and null switches the notice off.
void SetDrawAreaClearedHook(void (*hook)()) { g_clearedHook = hook; }
void DrawAreaCleared() {
  if (g_clearedHook) g_clearedHook();
}

void ClearDrawArea() {
  TScreenArea* areas = Areas();
  if (!areas || !GraphicsOpen()) return;
  int16_t kind = g_state.drawAreaKind;
  // Area 0 is filled with colour 0, areas 1 to 3 with the background colour; for the view buttons,
  // kinds 4 to 7, nothing is painted.
  if (kind == 0) {
    const TScreenArea& r = areas[0];
    GdtBar(r.x1, r.y1, r.x2, r.y2, 0);
  } else if (kind >= 1 && kind <= 3) {
    const TScreenArea& r = areas[kind];
    GdtBar(r.x1, r.y1, r.x2, r.y2, g_state.backgroundColour);
  }
  // Areas 0 and 1 are the whole work window; a part (2, 3) may leave the
  // figure standing beside it.
  if (kind <= 1) DrawAreaCleared();
}

void PixelTransformSet(bool keep) {
  TScreenArea* areas = Areas();
  if (!areas) return;
  // Saved first, because SetScreenViewport overwrites the shared transform.
  TScreenTransform saved = g_state.transform;
  float w = areas[1].x2;
  float h = std::trunc(float(areas[1].y2) / Aspect());
  TScreenTransform& t = g_state.transform;
  t.worldMin = TVec3{0, 0, 0};
  t.worldMax = TVec3{w, h, 0};
  // World and viewport both run from 0 to w and h, which gives a scale of 1 and an offset of 0:
  // the aspect divided out of the viewport is multiplied back in the update.
  SetScreenViewport(0, 0, w, h);  // stores the viewport and updates
  g_state.pixelArea = areas[1];
  if (g_state.dplMode == 2) {
    const TScreenArea& r = areas[1];
    DplSetWinVwp(0, r.x1, r.y1, r.x2, r.y2, r.x1, r.y1, r.x2, r.y2, 0);
  }
  // Without keep only pixelArea and the window of the display list remain changed.
  if (!keep) g_state.transform = saved;
}

namespace {
// The station's graphics device name: the raw value without surrounding
// blanks.
std::string Device1() {
  if (!KernelGlobals) return {};
  return std::string(plat::TrimText(KernelGlobals->Device1Name.str()));
}
}  // namespace

int16_t GraphicsOpenMain() {
  if (KernelGlobals) KernelGlobals->GraphicsReady = 1;
  int16_t left = 0, bottom = 0, right = 0, top = 0;
  if (g_state.services.pixelZoomRect) g_state.services.pixelZoomRect(left, bottom, right, top);
  std::string name = Device1();
  // False for these three spellings of the device name, true for any other name, including an
  // empty one.
  bool shared = name != "GFXDRV" && name != "Gfxdrv" && name != "gfxdrv";
  int16_t status = 0;
  uint8_t result = 0;
  int16_t kind = KernelGlobals ? KernelGlobals->Device1Mode : 0;
  return GdtInit(kind, left, bottom, right, top, status, &result, nullptr, shared);
}

void GraphicsCloseMain() {
  // The flag falls first, so functions that test GraphicsOpen draw nothing more while the device
  // closes. Lines already waiting are still sent by GdtClose.
  if (KernelGlobals) KernelGlobals->GraphicsReady = 0;
  GdtClose();
}

bool JournalWriteEnabled() { return g_state.journalMode == 2; }

// ---- binding the main window's devices -----------------------------------------------------

namespace {
std::string Trimmed(const std::string& s) { return std::string(plat::TrimText(s)); }

void ShowDevice1Wrong() {
  std::string caption, text;
  GetResourceString(kResShellCaption, caption);
  GetResourceString(kResDevice1Wrong, text);
  plat::MessageBox(FormatResText(text, {"voxt.cfg", "voxt.cfg"}), caption, plat::MB_OK | plat::MB_ICONERROR);
}
}  // namespace

TMainDevices GdtBindMainDevices(const std::string& device1, const std::string& device2, int32_t width,
                                int32_t height) {
  TMainDevices out;
  std::string driver = Trimmed(device1);
  // An empty name ends the binding before anything has changed: the message appears and the result
  // keeps its defaults.
  if (driver.empty()) {
    ShowDevice1Wrong();
    return out;
  }
  auto* window = new TGdtDLL(width, height);
  // Made current before the driver is loaded, so after a failed load the window object is still
  // the current device, while the display list is left as it was.
  SetCurrentDevice(window);
  out.workWindow = window;
  out.driverBound = window->LoadDriver(driver);
  if (!out.driverBound) return out;
  std::string list = Trimmed(device2);
  if (!list.empty()) {
    auto* dpl = new TDplDLL();
    // A reference for the time of the loading. After success SetCurrentDisplayList holds its own,
    // so the Release below is right in both cases.
    dpl->AddRef();
    if (dpl->LoadDriver(list)) {
      SetCurrentDisplayList(dpl);
      // Must follow SetCurrentDisplayList, which clears the mark.
      g_dplBound = true;
      out.displayListBound = true;
    }
    dpl->Release();
  }
  // With no name or a failed load a TDPLDum object takes the place of the list, and g_dplBound
  // stays false, so DplStartStep skips its work.
  if (!out.displayListBound) SetCurrentDisplayList(new TDPLDum());
  return out;
}

TMainDevices GdtBindMainDevicesFromConfig(int32_t width, int32_t height) {
  std::string device1, device2;
  CfgReadRootDirect("DEVICE1", device1);
  CfgReadRootDirect("DEVICE2", device2);
  return GdtBindMainDevices(device1, device2, width, height);
}

// ---- start-up steps ---------------------------------------------------------------------------

bool GdtStartStep() {
  // Without a device GdtInit would leave status at 0, which counts as success below, so this is
  // tested first.
  if (!KernelGlobals || !g_device) return false;
  int16_t left = 0, bottom = 0, right = 0, top = 0;
  if (g_state.services.pixelZoomRect) g_state.services.pixelZoomRect(left, bottom, right, top);
  std::string name = Device1();
  std::string lower = name;
  // Lower case makes the comparisons below independent of the spelling in the settings.
  lower = plat::LowerText(plat::kAsciiCase, lower);
  int16_t status = 0;
  uint8_t result = 0;
  GdtInit(KernelGlobals->Device1Mode, left, bottom, right, top, status, &result, nullptr, lower != "gfxdrv");
  if (lower != "miro32") GdtSetInitFlag();
  // GraphicsReady is set only after this test, so a failed start leaves the drawing functions
  // inactive.
  if (status != 0) return false;
  KernelGlobals->GraphicsReady = 1;
  int16_t a = 0, b = 0, c = 0, d = 0, e = 0;
  GdtPaletteCaps(a, b, c, d, e);
  return true;
}

bool DplStartStep() {
  TStartupState& st = StartupState();
  // A missing library is no failure: the state becomes 0 and the start-up goes on.
  if (!g_dplBound || !g_device || !KernelGlobals) {
    st.dplState = 0;
    return true;
  }
  DplSetIntr(0);
  Str255 folder;
  GetPath(kPathTemp, folder);
  int16_t number = g_device->GetDriverNumber();
  // A negative driver number is passed on as slot 0.
  DplOpen(folder.str().c_str(), number < 0 ? 0 : number, Device1().c_str(), KernelGlobals->Device2Hd,
          KernelGlobals->Device2Ems);
  int32_t list = 0;
  DplCreateList(list);
  // Stored before DplSelect, which takes its argument from here.
  g_state.dplSelection = list;
  int32_t vwp = 0;
  DplCreateWinVwp(vwp);
  DplWinVwpActive(vwp);
  DplSelect();
  int32_t v[7] = {};
  DplStatus(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  // The second status value decides: 0 gives state 1, anything else state 2.
  st.dplState = v[1] == 0 ? 1 : 2;
  return true;
}

void GdtRegisterStartupSteps() {
  // Only registers the procedures. GdtStartStep and DplStartStep work on what GdtBindMainDevices
  // has bound, so that must have happened before they run.
  SetStartupStepProc(6101, &GdtStartStep);
  SetStartupStepProc(6102, &ScreenSetupStep);
  SetStartupStepProc(6104, &DplStartStep);
}
