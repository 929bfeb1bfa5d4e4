// The editor's cursor marker.
#include "sketchsrv/cursormarker.h"

#include "commands/draw2d/snap/cursorfig.h"
#include "commands/draw2d/snap/snapmark.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/drawsink.h"

namespace sketch {

TCursorMarker& CursorMarker() {
  static TCursorMarker m;
  return m;
}

void CursorMarkerFeed() {
  TCursorMarker& m = CursorMarker();
  m.dirCos = 1, m.dirSin = 0;
  m.halfA = m.halfB = 0;
  if (!KernelGlobals) return;
  const float c = KernelGlobals->GridCos, s = KernelGlobals->GridSin;
  // The rule takes the half sizes from two settings it does not place; our
  // reading is the snap aperture in pixels, while it is shown, else none.
  // Before the first input event the turn is not set yet: unturned.
  if (c != 0 || s != 0) m.dirCos = c, m.dirSin = s;
  const TOpenDrawing* d = Dwg();
  if (SnapApertureShown(d)) {
    m.halfA = float(d->SnapAperture) * MarkerPixelX();
    m.halfB = float(d->SnapAperture) * MarkerPixelY();
  }
}

void CursorRectangleCorners(const TVec3& p, const TCursorMarker& m, TVec3 out[4]) {
  const float a = m.halfA, b = m.halfB, c = m.dirCos, s = m.dirSin;
  const float signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    const float x = signs[i][0] * a, y = signs[i][1] * b;
    out[i] = TVec3{p.x + x * c - y * s, p.y + x * s + y * c, p.z};
  }
}

// The rule draws the kernel's whole cursor mark first; only its cross comes
// here, in the cursor colour, since the rest of the mark would hide the
// rectangle.
void CursorRectangle(const TVec3& p) {
  const TCursorMarker& m = CursorMarker();
  if (m.counters[0] < 2 && m.counters[1] < 2) DrawCursorCross(p);
  if (m.halfA == 0 && m.halfB == 0) return;
  TVec3 c[4];
  CursorRectangleCorners(p, m, c);
  for (int i = 0; i < 4; ++i) DrawCursorMarkLine(c[i], c[(i + 1) % 4]);
}

}  // namespace sketch
