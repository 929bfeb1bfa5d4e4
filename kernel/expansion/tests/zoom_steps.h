#pragma once
// The view the zoom tests start from on the open drawing.

#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"

// An 800 by 600 pixel work window and four zoom steps, each twice the zoom
// of the one before.
inline void SetFourZoomSteps() {
  KernelGlobals->WorkWidth = 800;
  KernelGlobals->WorkHeight = 600;
  Dwg()->zoomStepCount = 4;
  for (int i = 0; i < 4; ++i) Dwg()->window.zoomFactors[i].set(0.5f * float(1 << i));
}
