// Zoom steps for pictures.

#include "pictures/piczoom.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "shell/deffiles.h"
#include "shell/statustexts.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/viewhelp.h"
#include "pictures/picslots.h"
#include "platform/sys/files.h"

namespace {

// Exchanges the window's 18 zoom steps when the zoom mode changes and rewrites their labels. A
// mode change reads a step file into a copy of the window record, moves the result into the live
// window and the kernel's own scale table, then fits the view around its former centre. The mode
// word and the pixel factors in PictureState() carry over from one change to the next. Labels are
// computed from the scale table, so they are built after the steps have changed.
constexpr int16_t kMsgNormalSteps = 526, kMsgPictureSteps = 1977;
constexpr int16_t kPathDefinitions = 6;
constexpr int kStep9 = 8;

TWindowRec* Win() { return Dwg() ? &Dwg()->window : nullptr; }

// The view's pixel factor of a mode: the first value in modes 0 and 1, the
// second in mode 2; a value not yet set is the one the view had.
void SetPixelFactor(int16_t mode) {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  float* f = PictureState().pixelFactors;
  if (!(f[0] > 0)) f[0] = ViewPixelFactor();
  if (!(f[1] > 0)) f[1] = f[0];
  d->pixelFactor = mode == 2 ? f[1] : f[0];
}

void CopySteps(const TWindowRec& from, TWindowRec& to) {
  std::memcpy(to.zoomFactors, from.zoomFactors, sizeof to.zoomFactors);
  std::memcpy(to.scaleTable, from.scaleTable, sizeof to.scaleTable);
  std::memcpy(to.names, from.names, sizeof to.names);
  if (KernelGlobals)
    for (int i = 0; i < 18; ++i) KernelGlobals->ScaleTable[i] = to.scaleTable[i].get();
}

void ZoomToCurrentStep(TWindowRec& w) {
  const int16_t step = w.zoomStep.get();
  if (step >= 1 && step <= 18 && w.zoomFactors[step - 1].get() > 0)
    ViewSetZoom(w.zoomFactors[step - 1].get(), step);
}

}  // namespace

bool ReadZoomStepFile(int16_t msg, TWindowRec& copy, int16_t& count) {
  Str255 folder, name;
  GetPath(kPathDefinitions, folder);
  GetMsg(msg, name);
  const std::string path = folder.str() + name.str();
  count = 0;
  if (name.str().empty() || !plat::FileExists(path)) return false;
  TScaleListEntry table[18]{};
  if (!ScaleListRead(Str255(path), table, count)) return false;
  for (int16_t i = 1; i <= 18; ++i) {
    // A file value of 24 goes in as 2. Steps past count go in as 0, so nothing of the former table
    // stays behind them.
    ScaleTableSet(copy, i, i <= count ? table[i - 1].value / 12.0f : 0.0f);
    std::memcpy(copy.names[i - 1], table[i - 1].name, 8);
  }
  return true;
}

float SnapZoomStepDisplay(float d9, float d) {
  if (!(d > 0) || !(d9 > 0)) return d;
  // With d9 = 32, d = 10 gives r = 3.2, snapped to 3, so 10.67 comes back; d = 100 gives 1 / r =
  // 3.125, snapped to 3, so 96. Both branches round a number of at least 1, so neither divides by
  // zero.
  double r = double(d9) / d;
  r = r >= 1 ? std::nearbyint(r) : 1.0 / std::nearbyint(1.0 / r);
  return float(d9 / r);
}

void ZoomStepsSetMode(int16_t m) {
  TWindowRec* w = Win();
  if (!w) return;
  const float zoom = ViewZoom();
  const float ww = KernelGlobals ? KernelGlobals->WorkWidth / zoom : 0, wh = KernelGlobals ? KernelGlobals->WorkHeight / zoom : 0;
  float cx = 0, cy = 0;
  ViewCentre(cx, cy);
  TWindowRec copy = *w;
  int16_t& word = PictureState().zoomMode;
  // The two words differ in the 4 alone, as in 1 to 5 or 5 back to 1: the steps in the window stay
  // as they are and only the word changes.
  if ((word ^ m) == 4) {
    word = m;
    return;
  }
  int16_t count = 0;
  if (m == 0) {
    SetPixelFactor(0);
    if (ReadZoomStepFile(kMsgNormalSteps, copy, count)) {
      CopySteps(copy, *w);
      ZoomToCurrentStep(*w);
      word = 0;
    }
  } else if (m == 1 || m == 2) {
    // Without the file, copy still holds the window's current steps; these are snapped instead and
    // get dashes for labels.
    if (!ReadZoomStepFile(kMsgPictureSteps, copy, count))
      for (auto& n : copy.names) std::memset(n, '-', 8);
    // Has to come before x is worked out, since it fills pixelFactors[0] when that is not yet set.
    SetPixelFactor(m);
    const float d9 = copy.scaleTable[kStep9].get();
    const float x = PictureState().pixelFactors[0] / (PictureState().pixelSize > 0 ? PictureState().pixelSize : 1.0f);
    for (int16_t i = 1; i <= 18; ++i) {
      const float d = SnapZoomStepDisplay(d9, copy.scaleTable[i - 1].get());
      // d9 / d is the snapped ratio: a step at a third of d9 gets 3x, step 9 gets x itself.
      if (d > 0 && d9 > 0) ScaleTableSet(*w, i, d9 / d * x);
      std::memcpy(w->names[i - 1], copy.names[i - 1], 8);
    }
    CopySteps(*w, *w);
    ZoomToCurrentStep(*w);
    word = m;
  } else {
    return;
  }
  ZoomFitKeepCentre(ww, wh);
  const int16_t step = ViewZoomStep();
  if (step > 1 && w->zoomFactors[step - 2].get() > 0) ViewSetZoom(w->zoomFactors[step - 2].get(), int16_t(step - 1));
  ViewCentreAt(cx, cy);
}

float ZoomStepScale(int16_t index) {
  TWindowRec* w = Win();
  if (w && index >= 1 && index <= 18 && w->scaleTable[index - 1].get() > 0) return 32.0f / w->scaleTable[index - 1].get();
  return ViewZoom() * ViewPixelFactor();
}

void BuildZoomStepLabels(int16_t index, float x) {
  TWindowRec* w = Win();
  if (!w) return;
  const float base = ZoomStepScale(index);
  for (int16_t i = 1; i <= 18; ++i) {
    if (!(w->zoomFactors[i - 1].get() > 0)) break;
    // At i = index the quotient is 1, so that label shows x itself.
    std::string t = ScaleText(double(base) / ZoomStepScale(i) * x);
    std::replace(t.begin(), t.end(), ':', '/');
    t.resize(8, ' ');
    std::memcpy(w->names[i - 1], t.data(), 8);
  }
}

void ZoomStepsForMode(int16_t mode) {
  ZoomStepsSetMode(mode);
  BuildZoomStepLabels(9, ZoomStepScale(9));
}

void ZoomStepsScaled(float x) {
  ZoomStepsSetMode(int16_t(PictureState().zoomMode + 4));
  BuildZoomStepLabels(9, x);
}
