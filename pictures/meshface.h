#pragma once
// Triangles of a polygon turned into separate faces of the drawing: the
// callback the triangulation of a polygon with holes (TriangulateWithHoles)
// is handed, with a mesh context as its user record. Each triangle whose
// corners are all points of the outline becomes a three-point polygon on
// the current layer, with the triangle's pen; the context's edge routine
// then learns of the face's edges.

#include <cstdint>

#include "kernel/expansion/faces/polytri.h"

struct TMeshFaceContext {
  const TVec3* points = nullptr;  // the outline's points, vertex n at [n - 1]
  int16_t count = 0;
  uint8_t displayMode = 0;        // 4: every edge of a face visible, else none
  // The edge bookkeeping of the point list (optional).
  void (*edges)(const TTriSource& source, const uint8_t flags[3], void* user) = nullptr;
  void* edgeUser = nullptr;
  int added = 0;                  // faces added
};

// user: a TMeshFaceContext.
void AddMeshTriangleFace(const TEntRec& triangle, const TTriSource& source, void* user);
