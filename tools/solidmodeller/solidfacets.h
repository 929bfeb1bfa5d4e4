#pragma once
// The plane faces of the curved solids (cylinders, cones, tori, domes,
// truncated cones) that the solid modeller combines: made by the drawing
// program's own face generators, so that the facets are those the 3D view
// shows, only finer where the chord tolerance asks for it.

#include <vector>

#include "libs/geomcore/solidfaces.h"
#include "libs/vxformat/entity.h"

// The steps per full turn on a circle of the radius so that no chord leaves
// the circle by more than the tolerance: at least the entity's own steps
// and 3, at most the 36 a rim holds (also for no tolerance).
int ChordSteps(double radius, double tolerance, int own);

enum class TFacetsResult : int {
  kDone = 0,
  kNotCurved = 1,   // no kind this routine expands
  kDegenerate = 2,  // radii, lengths or the matrix give no volume
};

// The faces of a cylinder (16), cone (17), torus (19), dome (20) or
// truncated cone (24) in drawing coordinates, with the chord tolerance in
// drawing units. The faces go to out (emptied first).
TFacetsResult CurvedSolidFaces(const TEntData& e, double tolerance, std::vector<TSolidFace>& out);
