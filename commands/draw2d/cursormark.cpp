// The cursor cross and the given-point cross.
#include "commands/draw2d/cursormark.h"

#include "kernel/base/globals.h"
#include "kernel/expansion/drawsink.h"
#include "kernel/expansion/entstore.h"

namespace {

int16_t PenColour() { return EntStore() ? EntStore()->CurrentPen().color : 0; }

}  // namespace

void DrawCursorMark(const TVec3& at) {
  if (!KernelGlobals) return;
  // The arms (a, b) of the cursor constraint: a plain cross for the angle 0.
  const float a = KernelGlobals->CursorArm[0], b = KernelGlobals->CursorArm[1];
  const int16_t c = PenColour();
  DrawSink().ScreenLine(c, -1, at.x - b, at.y - a, at.x + b, at.y + a);
  DrawSink().ScreenLine(c, -1, at.x - a, at.y + b, at.x + a, at.y - b);
}

void DrawCrossMark(const TVec3& at) {
  const float p = 2 * (KernelGlobals ? KernelGlobals->PixelSize : 1);
  const int16_t c = PenColour();
  DrawSink().ScreenLine(c, 1, at.x + p, at.y + p, at.x - p, at.y - p);
  DrawSink().ScreenLine(c, 1, at.x - p, at.y + p, at.x + p, at.y - p);
}
