#pragma once
// The solid modeller's measuring: volume, surface and centre of gravity of
// a solid made of plane faces.
//
// Faces may come in either orientation; each is turned to face away from
// the centre of all vertices, which is exact for solids that are
// star-shaped about that point (boxes, prisms, convex solids).

#include <vector>

#include "libs/vxformat/vec3.h"

struct TSolidFace {
  std::vector<TVec3> points;  // the outline, at least 3 points
};

struct TSolidMeasure {
  double volume = 0;  // cubic drawing units
  double area = 0;    // square drawing units
  TVec3 centre{};     // the centre of gravity (the vertex centre for no volume)
};

TSolidMeasure MeasureFaces(const std::vector<TSolidFace>& faces);
