// View steps, pan keys and the view history of the plan view.
#include "kernel/base/keys.h"
#include "kernel/expansion/redraw/viewsteps.h"

#include <cmath>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

// Pans and zooms the plan view by rewriting the pan (slots 0 and 1) and the zoom (slot 2) of the
// open drawing's window record. A pan or zoom step first works out a new lower left corner in
// local variables, then stores it, and the screen map and redraw follow from the stored values.
// The LeavesPicture tests run similar arithmetic on copies and ask the display list whether the
// resulting window is still covered. ZoomByStep also pushes the view it leaves onto a short
// history held in the same record.
TWindowRec* Win() {
  TOpenDrawing* d = Dwg();
  return d ? &d->window : nullptr;
}

float WindowW() { return KernelGlobals ? float(KernelGlobals->WorkWidth) : 0.0f; }
float WindowH() { return KernelGlobals ? float(KernelGlobals->WorkHeight) : 0.0f; }
bool OverSymbolPage() { return KernelGlobals && KernelGlobals->SymPageFlag; }

// A zero, negative, infinite or NaN zoom reads as 1, so callers can divide by the result.
float Zoom(const TWindowRec& w) {
  const float z = w.values[2].get();
  return z > 0.0f && std::isfinite(z) ? z : 1.0f;
}
float TableZoom(const TWindowRec& w, int16_t step) { return w.zoomFactors[step - 1].get(); }

// The pan after a pan key, from the pan (x, y) and zoom z; false for codes
// that do not pan.
bool PanAfterKey(int16_t key, float z, float& x, float& y) {
  // Arrow keys move by this fraction of the window in drawing units: 800 pixels at zoom 2 and
  // fraction 0.25 shift the pan by 800 * 0.25 / 2 = 100.
  const float f = Dwg() ? Dwg()->PanFraction : 0.25f;
  switch (key) {
    case kKeyHome:
      // Half the window is taken off the cursor position to get the corner: cursor 500, width 800
      // and zoom 2 give 500 - 200 = 300.
      x = (KernelGlobals ? KernelGlobals->CursorRaw[0] : 0.0f) - WindowW() / 2 / z;
      y = (KernelGlobals ? KernelGlobals->CursorRaw[1] : 0.0f) - WindowH() / 2 / z;
      return true;
    case kKeyUp: y += WindowH() * f / z; return true;
    case kKeyDown: y -= WindowH() * f / z; return true;
    case kKeyLeft: x -= WindowW() * f / z; return true;
    case kKeyRight: x += WindowW() * f / z; return true;
    default: return false;
  }
}

// The pan that keeps the window centre when the zoom goes from z0 to z1.
void KeepCentre(float z0, float z1, float& x, float& y) {
  // The centre is x + width / (2 * zoom), so equating it for both zooms gives this shift. From
  // zoom 1 to 2 with 800 pixels, x grows by 200 and the centre stays at x + 400. Both zooms must
  // be nonzero.
  const float d = 1 / z0 - 1 / z1;
  x += d * WindowW() / 2;
  y += d * WindowH() / 2;
}

bool LeavesPicture(float x, float y, float z) { return WindowLeavesPicture(x, y, z); }

// Clamps a step outside the table: the end step's zoom with its message.
// True when it had to.
bool ClampStep(TWindowRec& w, int16_t n) {
  // The pan is left alone here, so the lower left corner stays fixed instead of the centre. A true
  // result makes the callers stop before any redraw request or history entry.
  const int16_t count = ZoomStepCount();
  if (n > count) {
    InfoMsg(kMsgZoomBeyondLast);
    w.zoomStep.set(count);
    w.values[2].set(TableZoom(w, count));
    return true;
  }
  if (n < 1) {
    InfoMsg(kMsgZoomBeforeFirst);
    w.zoomStep.set(1);
    w.values[2].set(TableZoom(w, 1));
    return true;
  }
  return false;
}

// Sets step n (inside the table) keeping the centre.
void SetStep(TWindowRec& w, int16_t n) {
  // The old zoom has to be read before ViewSetZoom replaces it. If the table entry is not
  // positive, pan and zoom keep their values and only the step number is passed on as new.
  const float z0 = Zoom(w), z1 = TableZoom(w, n);
  float x = w.values[0].get(), y = w.values[1].get();
  if (z1 > 0.0f) KeepCentre(z0, z1, x, y);
  w.values[0].set(x);
  w.values[1].set(y);
  ViewSetZoom(z1 > 0.0f ? z1 : z0, n);
}

}  // namespace

void PanByKey(int16_t key, bool redraw) {
  TWindowRec* w = Win();
  if (!w || OverSymbolPage()) return;
  float x = w->values[0].get(), y = w->values[1].get();
  if (!PanAfterKey(key, Zoom(*w), x, y)) return;
  w->values[0].set(x);
  w->values[1].set(y);
  // The working window is derived from the pan, so the map is refreshed even when no redraw is
  // asked for.
  ViewUpdateScreenMap();
  if (redraw) RequestRedraw(kRedrawOverview | kRedrawWindow);
}

void PanByKeyDefault(int16_t key) { PanByKey(key, true); }

bool PanLeavesPicture(int16_t key) {
  TWindowRec* w = Win();
  if (!w) return true;
  float x = w->values[0].get(), y = w->values[1].get();
  const float z = Zoom(*w);
  if (!PanAfterKey(key, z, x, y)) return true;
  return LeavesPicture(x, y, z);
}

void GoToZoomStep(int16_t n) {
  TWindowRec* w = Win();
  if (!w) return;
  w->zoomStep.set(n);
  if (ClampStep(*w, n)) return;
  SetStep(*w, n);
  RequestRedraw(kRedrawOverview | kRedrawWindow | kRedrawScreenMap);
}

// Finds the smallest table factor still above the current zoom and returns the step after it,
// which suits a table whose factors fall. With factors 8, 4, 2, 1 and zoom 3, step 2 (factor 4) is
// the closest above, so the result is 3. A zoom of 8 or more gives 1, and one below the last
// factor gives the last step.
int16_t NearestZoomStep() {
  TWindowRec* w = Win();
  if (!w) return 1;
  const int16_t count = ZoomStepCount();
  const float z = Zoom(*w);
  const float t1 = TableZoom(*w, 1);
  float best = t1 > 0.0f ? 1 - z / t1 : 1.0f;
  int16_t n = 0;
  for (int16_t g = 1; g <= count; ++g) {
    const float t = TableZoom(*w, g);
    if (!(t > 0.0f)) continue;
    const float h = 1 - z / t;
    if (h > 0 && h <= best) n = g, best = h;
  }
  return n == count ? n : int16_t(n + 1);
}

void ZoomByStep(int16_t delta, bool redraw) {
  TWindowRec* w = Win();
  if (!w || OverSymbolPage()) return;
  // The old view is saved before ClampStep and SetStep overwrite it, because it is pushed only
  // after the step has succeeded.
  const int16_t oldStep = w->zoomStep.get();
  const float oldX = w->values[0].get(), oldY = w->values[1].get();
  int16_t step = oldStep;
  if (step == 0) {
    step = NearestZoomStep();
    // The nearest step already lies one step onward from an unlisted zoom, so delta 1 uses it as
    // it is. With factors 8, 4, 2, 1 and zoom 3, delta 1 goes to step 3 and delta -1 to step 2.
    if (delta != 1) step = int16_t(step + delta);
  } else {
    step = int16_t(step + delta);
  }
  if (ClampStep(*w, step)) return;
  SetStep(*w, step);
  ViewUpdateScreenMap();
  ScreenPort().ShowZoomName();
  if (redraw) RequestRedraw(kRedrawOverview | kRedrawWindow);
  PushViewHistory(oldStep, oldX, oldY);
}

void ZoomByStepDefault(int16_t delta) { ZoomByStep(delta, true); }

bool ZoomLeavesPicture(int16_t delta) {
  TWindowRec* w = Win();
  if (!w) return false;
  const int16_t cur = w->zoomStep.get() == 0 ? NearestZoomStep() : w->zoomStep.get();
  const int16_t step = int16_t(cur + delta);
  if (step < 1 || step > ZoomStepCount()) return false;
  const float z0 = Zoom(*w), z1 = TableZoom(*w, step);
  if (!(z1 > 0.0f)) return false;
  float x = w->values[0].get(), y = w->values[1].get();
  KeepCentre(z0, z1, x, y);
  return LeavesPicture(x, y, z1);
}

// Slot 0 is the newest entry. Steps below 1 are not recorded, so zooming away from an unset step
// leaves no entry.
void PushViewHistory(int16_t step, float x, float y) {
  TWindowRec* w = Win();
  if (!w || step < 1) return;
  int16_t count = w->historyCount.get();
  if (count < 0 || count > kViewHistorySize) count = 0;
  // Copying from the end down keeps each entry from being overwritten before it has moved; the
  // oldest drops out.
  for (int i = kViewHistorySize - 1; i > 0; --i) w->entries[i] = w->entries[i - 1];
  w->entries[0].step.set(step);
  w->entries[0].x.set(x);
  w->entries[0].y.set(y);
  w->historyCount.set(int16_t(count < kViewHistorySize ? count + 1 : kViewHistorySize));
}

bool PopViewHistory(int16_t& step, float& x, float& y) {
  TWindowRec* w = Win();
  const int16_t count = w ? w->historyCount.get() : 0;
  // A count outside 1..5 is treated as an empty history, and the caller's variables stay
  // untouched.
  if (count <= 0 || count > kViewHistorySize) return false;
  step = w->entries[0].step.get();
  x = w->entries[0].x.get();
  y = w->entries[0].y.get();
  for (int i = 0; i + 1 < kViewHistorySize; ++i) w->entries[i] = w->entries[i + 1];
  w->entries[kViewHistorySize - 1] = TWindowEntry{};
  w->historyCount.set(int16_t(count - 1));
  return true;
}

bool WindowLeavesPicture(float x, float y, float z) {
  // SetDrawArea returns the previous area, which is selected again before returning.
  const int16_t old = ScreenPort().SetDrawArea(1);
  const TVec3 lo{x, y, 0}, hi{x + WindowW() / z, y + WindowH() / z, 0};
  const bool leaves = DplNeedsRegen(lo, hi);
  ScreenPort().SetDrawArea(old);
  return leaves;
}

// Some codes depend on the state: 385, for instance, counts only when the view is not already of
// kind 0. The range 556 to 565 includes both ends.
bool IsViewChangeCode(int16_t code) {
  switch (code) {
    case 27: case kKeyHome: case kKeyUp: case kKeyPgUp: case kKeyLeft: case kKeyRight: case kKeyDown: case kKeyPgDn:
    case 514: case 530: case 577:
      return true;
    case 517: return ScreenPort().DplMode() == 2;
    case 384: return !IsViewKindOne(CurrentViewKind());
    case 385: return CurrentViewKind() != 0;
    default: return code >= 556 && code <= 565;
  }
}
