// The working window's zoom state: the zoom-step table, view origin and
// factor, the drawing-window conversions, centring and fitting.
#include "kernel/database/viewhelp.h"

#include <cmath>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"

namespace {

// Held as a plain pointer that is not deleted here; while it is null, ViewSetFromChoice ends in
// its message and leaves the view as it was.
IZoomChoicePort* gChoice = nullptr;

TWindowRec* Win() {
  TOpenDrawing* d = Dwg();
  return d ? &d->window : nullptr;
}

float Aspect() {
  const float a = KernelSettings ? KernelSettings->DeviceAspect : 1.0f;
  return a > 0.0f && std::isfinite(a) ? a : 1.0f;
}

// The zoom factor with the zero rule: a factor not above 0 is stored as 1.
float Zoom(TWindowRec& w) {
  const float z = w.values[2].get();
  if (z > 0.0f && std::isfinite(z)) return z;
  w.values[2].set(1.0f);
  return 1.0f;
}

// Half the window in pixels, so callers divide it by the zoom to get drawing units. Without
// KernelGlobals it is 0, and the view's centre then coincides with its origin.
float HalfWidth() { return KernelGlobals ? float(KernelGlobals->WorkWidth) * 0.5f : 0.0f; }
float HalfHeight() { return KernelGlobals ? float(KernelGlobals->WorkHeight) * 0.5f : 0.0f; }

void PixelSizeFollows(float zoom) {
  if (KernelGlobals && zoom > 0.0f) KernelGlobals->PixelSize = 1.0f / zoom;
}

void Redraw() {
  TOpenDrawing* d = Dwg();
  if (d && d->ui) d->ui->Redraw();
}

}  // namespace

// ---- The zoom table --------------------------------------------------------------------

float ViewPixelFactor() {
  TOpenDrawing* d = Dwg();
  const float f = d ? d->pixelFactor : 0.0f;
  return f > 0.0f && std::isfinite(f) ? f : 1.0f;
}

float ZoomScaleBase() { return 1.0f / ViewPixelFactor(); }

// A missing drawing or a count outside 1..kZoomSteps yields the full table, so a loop up to this
// count stays inside zoomFactors.
int16_t ZoomStepCount() {
  TOpenDrawing* d = Dwg();
  const int16_t n = d ? d->zoomStepCount : 0;
  return n >= 1 && n <= kZoomSteps ? n : int16_t(kZoomSteps);
}

// Steps count from 1, the arrays from 0. With a pixel factor of 2, value 4 stores zoom factor 2
// and scale 8 (32 / 4).
void ScaleTableSet(TWindowRec& w, int16_t n, float value) {
  if (n < 1 || n > kZoomSteps) return;
  // The negated comparison also catches NaN. Factor 0 marks the step as empty: ZoomFitKeepCentre
  // skips it and ViewSetZoom refuses it.
  if (!(value > 0.0f) || !std::isfinite(value)) {
    w.zoomFactors[n - 1].set(0.0f);
    w.scaleTable[n - 1].set(1.0f);
    return;
  }
  w.zoomFactors[n - 1].set(value / ViewPixelFactor());
  w.scaleTable[n - 1].set(32.0f / value);
}

void SetScaleEntry(int16_t n, float value) {
  TWindowRec* w = Win();
  if (!w || n < 1 || n > kZoomSteps) return;
  ScaleTableSet(*w, n, value);
  // The kernel's copy of the table must follow the window's entry.
  if (KernelGlobals) KernelGlobals->ScaleTable[n - 1] = w->scaleTable[n - 1].get();
}

void KernelScaleTableFromDrawing() {
  TWindowRec* w = Win();
  if (!w || !KernelGlobals) return;
  for (int16_t n = 1; n <= kZoomSteps; ++n) {
    const float v = w->scaleTable[n - 1].get();
    KernelGlobals->ScaleTable[n - 1] = v > 0.0f && std::isfinite(v) ? v : 0.0f;
  }
}

// ---- The working view --------------------------------------------------------------------

float ViewOriginX() {
  TWindowRec* w = Win();
  return w ? w->values[0].get() : 0.0f;
}

float ViewOriginY() {
  TWindowRec* w = Win();
  return w ? w->values[1].get() : 0.0f;
}

float ViewZoom() {
  TWindowRec* w = Win();
  return w ? Zoom(*w) : 1.0f;
}

int16_t ViewZoomStep() {
  TWindowRec* w = Win();
  return w ? w->zoomStep.get() : 0;
}

// The origin stays put, so the centre moves when the factor changes. To hold the centre, read
// ViewCentre before this call and pass it to ViewCentreAt afterwards.
bool ViewSetZoom(float zoom, int16_t step) {
  TWindowRec* w = Win();
  if (!w || !(zoom > 0.0f) || !std::isfinite(zoom)) return false;
  w->values[2].set(zoom);
  w->zoomStep.set(step >= 0 && step <= kZoomSteps ? step : 0);
  PixelSizeFollows(zoom);
  return true;
}

void ViewCentre(float& x, float& y) {
  TWindowRec* w = Win();
  if (!w) {
    x = y = 0.0f;
    return;
  }
  const float z = Zoom(*w);
  x = w->values[0].get() + HalfWidth() / z;
  y = w->values[1].get() + HalfHeight() / z;
}

void WorldToScreen(float x, float y, float& sx, float& sy) {
  TWindowRec* w = Win();
  if (!w) {
    sx = sy = 0.0f;
    return;
  }
  const float z = Zoom(*w);
  sx = (x - w->values[0].get()) * z;
  sy = (y - w->values[1].get()) * z * Aspect();
}

// Inverse of WorldToScreen: with origin x 10 and zoom 2, pixel 10 gives x 15. With no window the
// pixels come back unchanged.
void ScreenToDwgPoint(float sx, float sy, float& x, float& y) {
  TWindowRec* w = Win();
  if (!w) {
    x = sx, y = sy;
    return;
  }
  const float z = Zoom(*w);
  x = sx / z + w->values[0].get();
  y = sy / (z * Aspect()) + w->values[1].get();
}

float ScreenToDwgLen(float pixels) {
  TWindowRec* w = Win();
  return w ? pixels / Zoom(*w) : pixels;
}

void ViewCentreAt(float x, float y) {
  TWindowRec* w = Win();
  if (!w) return;
  const float z = Zoom(*w);
  w->values[0].set(x - HalfWidth() / z);
  w->values[1].set(y - HalfHeight() / z);
}

// Picks from the table instead of using the exact fit. A window of 800 by 600 and an extent of 400
// by 200 give ratios 2 and 3, so fit is 2; among factors 1, 2 and 4 the step with 2 wins. If
// neither extent is positive, fit stays infinite and the largest factor wins.
int16_t ZoomFitKeepCentre(float width, float height) {
  TWindowRec* w = Win();
  if (!w) return 0;
  // The exact fit: the largest zoom at which the extent fills the window.
  float fit = INFINITY;
  if (width > 0.0f) fit = std::fmin(fit, 2.0f * HalfWidth() / width);
  if (height > 0.0f) fit = std::fmin(fit, 2.0f * HalfHeight() / height);
  int16_t best = 0, farthest = 0;
  float bestZoom = 0.0f, farZoom = 0.0f;
  for (int16_t i = 1; i <= ZoomStepCount(); ++i) {
    const float t = w->zoomFactors[i - 1].get();
    if (!(t > 0.0f) || !std::isfinite(t)) continue;
    if (t <= fit && t > bestZoom) best = i, bestZoom = t;
    if (farthest == 0 || t < farZoom) farthest = i, farZoom = t;
  }
  // Every usable factor exceeds the fit, so the smallest one, showing the most drawing, is taken.
  if (best == 0) best = farthest, bestZoom = farZoom;
  if (best == 0) return 0;
  float cx = 0.0f, cy = 0.0f;
  // Must be read before ViewSetZoom, since the centre is computed from the current factor.
  ViewCentre(cx, cy);
  ViewSetZoom(bestZoom, best);
  ViewCentreAt(cx, cy);
  return best;
}

// ---- The zoom choice --------------------------------------------------------------------

void ZoomChoiceSetPort(IZoomChoicePort* port) { gChoice = port; }

bool ViewSetFromChoice() {
  TWindowRec* w = Win();
  TZoomChoice c{};
  // The port starts from the current view; step 0 stands for a free zoom taken from c.zoom.
  if (w) {
    c.step = w->zoomStep.get();
    c.zoom = Zoom(*w);
    ViewCentre(c.centreX, c.centreY);
  }
  bool ok = w && gChoice && gChoice->AskZoomChoice(c);
  if (ok) {
    float zoom = c.zoom;
    int16_t step = 0;
    if (c.step >= 1 && c.step <= ZoomStepCount()) {
      step = c.step;
      zoom = w->zoomFactors[step - 1].get();
    } else if (c.step != 0) {
      // Zero makes ViewSetZoom refuse, which leads to the common failure message.
      zoom = 0.0f;  // a step outside the table
    }
    // The centre is tested first, so a bad one leaves the zoom untouched as well.
    ok = std::isfinite(c.centreX) && std::isfinite(c.centreY) && ViewSetZoom(zoom, step);
    if (ok) ViewCentreAt(c.centreX, c.centreY);
  }
  if (!ok) {
    Str255 t;
    GetMsgText(kMsgNoZoomChoice, t, 255);
    ShowInfoText(t);
    return false;
  }
  Redraw();
  return true;
}
