#pragma once
// Face records (polygon kind, user0 1) and boxes made of six of them, each
// face counter-clockwise seen from outside, for tests and benchmarks of the
// face and scene code.

#include <cstring>
#include <initializer_list>
#include <vector>

#include "libs/vxformat/entity.h"

namespace testfaces {

// A zeroed record of the kind with nil links (and nil hole chain).
inline TEntRec Blank(int16_t kind) {
  TEntRec e;
  std::memset(&e, 0, sizeof e);
  e.kind = kind;
  SetNil(e.own), SetNil(e.next), SetNil(e.prev), SetNil(e.firstAtr), SetNil(e.lastAtr);
  SetNil(e.ply.firstHole), SetNil(e.ply.lastHole);
  return e;
}

inline TEntRec Face(std::initializer_list<TVec3> pts) {
  TEntRec e = Blank(VXEntPly);
  e.user0 = 1;
  int n = 0;
  for (const TVec3& p : pts) e.ply.poly[n] = p, e.ply.isln[n] = 1, ++n;
  e.ply.npnts = int16_t(n);
  return e;
}

// The box from (x0, y0, z0) to (x1, y1, z1): top, bottom, front, back, left, right.
inline void Box(std::vector<TEntRec>& out, float x0, float y0, float z0, float x1, float y1, float z1) {
  out.push_back(Face({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}));
  out.push_back(Face({{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}));
  out.push_back(Face({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}));
  out.push_back(Face({{x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}}));
  out.push_back(Face({{x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}}));
  out.push_back(Face({{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}));
}

}  // namespace testfaces
