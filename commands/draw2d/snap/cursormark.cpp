// The given-point cross.
#include "commands/draw2d/snap/cursormark.h"

#include "kernel/base/globals.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/entstore.h"

namespace {

// Draws a small diagonal cross at a point, in the pen's colour or 0 without an entity store.
int16_t PenColour() { return EntStore() ? EntStore()->CurrentPen().color : 0; }

}  // namespace

void DrawCrossMark(const TVec3& at) {
  // Each arm reaches two pixels; without globals a pixel counts as one unit.
  const float p = 2 * (KernelGlobals ? KernelGlobals->PixelSize : 1);
  const int16_t c = PenColour();
  DrawSink().ScreenLine(c, 1, at.x + p, at.y + p, at.x - p, at.y - p);
  DrawSink().ScreenLine(c, 1, at.x - p, at.y + p, at.x + p, at.y - p);
}
