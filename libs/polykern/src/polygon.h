// Polygon object with holes: the record behind a PkPolygon handle.
#pragma once

#include <cstdint>
#include <vector>

#include "libs/polykern/include/polykern.h"
#include "libs/polykern/src/planar.h"

namespace pk {

// An edge of a polygon object: its two point indexes and its edge flag.
struct PolygonEdge {
  int32_t start = 0;
  int32_t end = 0;
  uint8_t flag = 0;
};

}  // namespace pk

struct PkPolygon {
  int32_t pointCount = 0;
  int32_t pointCap = 0;
  std::vector<pk::Point> p2;  // working points in the projection plane
  std::vector<float> p3;     // 3 floats per point
  float normal[3] = {0, 0, 0};
  float offset = 0;          // n . p + d = 0
  int32_t axis = 0;          // 0 keeps (x, y), 1 keeps (y, z), 2 keeps (x, z)
  int32_t sign = 1;          // orientation sign of 2D cross products
  int32_t edgeCap = 0;
  std::vector<pk::PolygonEdge> edges;
  std::vector<int32_t> outer;              // edge indexes in contour order
  int32_t holeCap = 0;
  std::vector<std::vector<int32_t>> holes; // edge indexes per hole
};
