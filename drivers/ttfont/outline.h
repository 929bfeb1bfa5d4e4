#pragma once
// Outline helpers of ttfont, shared with its tests.
#include <cstdint>

namespace ttfont {

// Points stored for one quadratic span from A to C: the larger coordinate
// distance plus 2, odd, at most 15.
int32_t SplinePointCount(double ax, double ay, double cx, double cy);

// A coordinate of a spline point: halves round up, negative values are cut
// towards zero.
int32_t SplineCoordinate(double v);

}  // namespace ttfont
