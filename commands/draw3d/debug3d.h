#pragma once
// The 3D diagnostic commands: the debug switches and tolerances (1035) and
// the point-in-polyline test (1038), with the classification it shows.

#include <cstdint>
#include <vector>

#include "kernel/database/records.h"

// Point-in-polyline results.
enum : int32_t { kPolyInside = 1, kPolyOnOutline = 0, kPolyOutside = -1, kPolyUndecided = 99 };

// One vertex as the test reads it: its kind (0 straight, 1 bulge) and point.
struct TPolyTestVertex {
  int16_t kind;
  TVec3 point;
};
// A ray from p to the right (plan only) against the closed outline of the
// vertices: inside when it crosses an odd number of edges, on the outline
// when p lies on an edge, undecided when the crossing falls on the ray's
// far end. A point not strictly inside the box (min < p < max) is outside.
// Bulge vertices repeat the edge of the straight vertex before them.
int32_t PolyPointTestList(const TVec3& p, const std::vector<TPolyTestVertex>& verts, const TVec3& min,
                          const TVec3& max);
// The same over the vertex list of a polyline from its first vertex.
int32_t PolyPointTest(const TVec3& p, const TLglAddr& first, const TVec3& min, const TVec3& max);
// Runs the test of p against the polyline and shows the number.
void PolyTestShow(const TEntRec& polyline, const TVec3& p);

int16_t Debug3DCmd(uint8_t mode, void* state, void* arg);
int16_t PolyTestCmd(uint8_t mode, void* state, void* arg);
void RegisterDebug3DCommands();
