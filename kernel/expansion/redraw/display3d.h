#pragma once
// The 3D display switches of the view settings and what the drawing
// options take from them: the key points of round solids, the segment
// counts of the settings in place of each solid's own, the control net and
// control points of Bezier surfaces and the vertex marks of slabs. Every
// initialiser of drawinit.h applies them; picks and selections also take
// the key points when the key-point pick switch is on.

#include <cstdint>

#include "kernel/geometry/drawoutput.h"

struct TDisplay3DSwitches {
  uint8_t keyPointPick = 0;     // picks and selections go by the key points of entities
  uint8_t keyPoints = 0;        // the drawing options include the key points of round solids
  uint8_t showNet = 1;          // Bezier surfaces show the lines of their 4 x 4 control net
  uint8_t showPoints = 1;       // Bezier surfaces show their 16 control points
  uint8_t displaySegments = 0;  // round solids and 3D arcs use the settings' segment counts
  uint8_t slabMarks = 0;        // slabs show a point mark at each vertex
};
TDisplay3DSwitches& Display3DSwitches();

// Where the display segment switch takes its two counts from (the 3D
// creation settings, which the commands keep); without a source the
// switch changes nothing.
using TDisplaySegmentsSource = void (*)(int16_t& first, int16_t& second);
void Display3DSetSegmentsSource(TDisplaySegmentsSource source);

// Sets the options' switches from the display switches.
void Display3DApply(TDrawOpts& o);
