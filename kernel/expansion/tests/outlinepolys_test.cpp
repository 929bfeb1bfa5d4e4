// Outline polygons for macros: offsets of squares and collinear runs, close
// points dropped, and the two-arc outline around its arcs.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/expansion/outlinepolys.h"

namespace {

TEST(OutlinePolys, ASquareGrowsOnEverySide) {
  // Clockwise and from another corner: normalised before the offset.
  const TVec3 sq[4] = {{100, 100, 5}, {100, 0, 5}, {0, 0, 5}, {0, 100, 5}};
  TVec3 out[4];
  PolyOffsetOutline(sq, 4, out, 10);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const TVec3& p : out) {
    minX = std::fmin(minX, p.x), maxX = std::fmax(maxX, p.x);
    minY = std::fmin(minY, p.y), maxY = std::fmax(maxY, p.y);
    EXPECT_FLOAT_EQ(p.z, 5);
  }
  EXPECT_NEAR(minX, -10, 1e-4);
  EXPECT_NEAR(maxX, 110, 1e-4);
  EXPECT_NEAR(minY, -10, 1e-4);
  EXPECT_NEAR(maxY, 110, 1e-4);
  EXPECT_NEAR(out[0].x, -10, 1e-4);  // starts at the lowest vertex
  EXPECT_NEAR(out[0].y, -10, 1e-4);
}

TEST(OutlinePolys, ACollinearVertexMovesAlongTheNormal) {
  const TVec3 tri[4] = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {50, 80, 0}};
  TVec3 out[4];
  PolyOffsetOutline(tri, 4, out, 10);
  EXPECT_NEAR(out[1].x, 50, 1e-4);
  EXPECT_NEAR(out[1].y, -10, 1e-4);
}

TEST(OutlinePolys, SixPointsDropTheirNearNeighbours) {
  const TVec3 pts[6] = {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 50, 0}};
  int16_t n = 0;
  TVec3 out[6];
  SixPointOutline(pts, n, out);
  EXPECT_EQ(n, 5);
  const TVec3 closing[6] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 50, 0}, {5, 0, 0}};
  SixPointOutline(closing, n, out);
  EXPECT_EQ(n, 5);  // the last lies within 10 of the first
  EXPECT_NEAR(out[0].x, -kOutlineGrow, 1e-3);
}

TEST(OutlinePolys, TwoArcsMakeAThirtySixPointOutlineOutsideThem) {
  // A quarter ring round the origin: the outer arc (radius 300) counter-
  // clockwise, the inner one (radius 150) back from its end.
  const float q = 1.57079633f;
  const TVec3 first[3] = {{300, 0, 0}, {0, 300, 0}, {0, 225, 0}};
  const TVec3 last[3] = {{0, 150, 0}, {150, 0, 0}, {225, 0, 0}};
  const TVec3 c{0, 0, 0};
  int16_t n = 0;
  TVec3 out[36];
  TwoArcOutline(first, n, out, c, 300, 0, q, c, 150, 0, q, last);
  EXPECT_EQ(n, 36);
  for (int i = 0; i < n; ++i) {
    const float r = std::hypot(out[i].x, out[i].y);
    const bool inside = out[i].x > 0 && out[i].y > 0 && r > 150 - 1 && r < 300 + kOutlineGrow - 0.01f;
    EXPECT_FALSE(inside) << i << ": " << out[i].x << ", " << out[i].y;
  }
  EXPECT_NEAR(out[0].x, 150 - kOutlineGrow, 1);  // the lowest vertex first, grown outward
}

}  // namespace
