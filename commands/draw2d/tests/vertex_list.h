#pragma once
// Reading back the vertex list an input left in the drawing.

#include <gtest/gtest.h>

#include <vector>

#include "kernel/geometry/polyvert.h"

// The vertices of the list that starts at first, in list order.
inline std::vector<TPolyvertRec> VertexList(const TLglAddr& first) {
  std::vector<TPolyvertRec> out;
  TPolyvertRec v;
  for (TLglAddr a = first; !IsNil(a) && PolyvertGet(v, a, first); a = v.next) out.push_back(v);
  return out;
}

// p lies at (x, y), to a hundredth.
inline void ExpectAt(const TVec3& p, float x, float y) {
  EXPECT_NEAR(p.x, x, 1e-2);
  EXPECT_NEAR(p.y, y, 1e-2);
}
