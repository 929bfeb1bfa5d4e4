// Plane points and the cross product, shared by the polygon objects, the
// block kernel and the clipper.
#pragma once

namespace pk {

struct Point {
  double x = 0, y = 0;
};

// z component of the cross product of (ax, ay) and (bx, by).
inline double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace pk
