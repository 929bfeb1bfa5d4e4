#pragma once
// The tessellator over GLU's: contours in, triangles with outline flags out.
// Used by the tessellation entries (plan polygons) and by the object
// builders (planar faces in space).
#include <deque>
#include <vector>

#include "libs/designvis/include/designvis.h"

namespace dv {

struct TessVertex {
  double p[3] = {0, 0, 0};
  void* user = nullptr;
  int index = 0;          // position in the output
  bool made = false;      // made by the tessellator at a crossing
  TessVertex* end1 = nullptr;  // a made point: the input edge it lies on
  TessVertex* end2 = nullptr;
  float t = 0;
};

struct TessResult {
  std::deque<TessVertex> points;  // inputs in order, then made points
  std::vector<TesselDreieck> triangles;
};

// Tessellates the region of positive winding of the contours (the outline
// first, then the holes) after turning the outline counter-clockwise and the
// holes clockwise about normal. Contours of fewer than 3 points are left
// out. False when the input cannot be tessellated (non-finite points).
bool Tessellate(const std::vector<std::vector<TessVertex>>& contours, const double normal[3],
                TessResult* out);

// The normal of a contour by Newell's method (not normalised; zero for a
// degenerate contour).
void ContourNormal(const std::vector<TessVertex>& contour, double n[3]);

}  // namespace dv
