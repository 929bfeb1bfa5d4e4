// The 3D display switches (display3d.h).

#include "kernel/expansion/redraw/display3d.h"

namespace {
// Keeps one set of switches for the whole program and copies them into a caller's drawing options
// on request.
TDisplaySegmentsSource g_segments = nullptr;
}  // namespace

TDisplay3DSwitches& Display3DSwitches() {
  static TDisplay3DSwitches s;
  return s;
}

void Display3DSetSegmentsSource(TDisplaySegmentsSource source) { g_segments = source; }

void Display3DApply(TDrawOpts& o) {
  const TDisplay3DSwitches& d = Display3DSwitches();
  // Only switched on here, so a 1 the caller set stays.
  if (d.keyPoints) o.specialPoints = 1;
  o.bezierNet = d.showNet;
  o.bezierPoints = d.showPoints;
  o.slabVertexMarks = d.slabMarks;
  if (d.displaySegments && g_segments) {
    int16_t first = 0, second = 0;
    g_segments(first, second);
    if (first > 0) {
      o.useFixedDiv = 1;
      o.fixedDiv = first;
      // Counts of 12 and 0 give 12 and 12.
      o.fixedDiv2 = second > 0 ? second : first;
    }
  }
}
