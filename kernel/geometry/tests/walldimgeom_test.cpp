// Points of a wall dimension on the dimensioned side of straight and arc
// walls, and the text angle helpers.
#include "kernel/geometry/walldimgeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/geometry/waco.h"

namespace {


// A dimension of a straight wall from (0, 0) to (1000, 0), 100 thick.
TEntRec StraightDim(int16_t orientation, TVec3 normal) {
  TEntRec d{};
  d.kind = 35;
  WaCoInit(d.wdim.Bound);
  WaCoSetLine(d.wdim.Bound, TVec3{0, 0, 0}, TVec3{1000, 0, 0});
  d.wdim.Bound.Width = 100;
  d.wdim.Bound.Base = 20;
  d.wdim.Orientation = orientation;
  d.wdim.Normal = normal;
  return d;
}

// A dimension of a quarter-circle wall about (0, 0), axis radius 1000.
TEntRec ArcDim(int16_t orientation) {
  TEntRec d{};
  d.kind = 35;
  WaCoInit(d.wdim.Bound);
  TWaCo& w = d.wdim.Bound;
  w.IsArc = 1, w.Nx = 0, w.Ny = 0, w.Axis = 1000, w.Width = 100;
  w.Back = 0, w.Front = 1000 * std::numbers::pi_v<float> / 2;
  d.wdim.Orientation = orientation;
  d.wdim.Normal = TVec3{1, 0, 0};
  return d;
}

void ExpectPoint(const TVec3& p, float x, float y, float tol = 0.01f) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST(WallDimGeom, StraightWallSides) {
  TEntRec a = StraightDim(0, {0, 1, 0}), b = StraightDim(1, {0, -1, 0});
  const float y0 = a.wdim.Bound.Back, y1 = a.wdim.Bound.Front;
  TVec3 pa = WaCoSidePoint(a, y0), pb = WaCoSidePoint(b, y0);
  // The two sides lie 50 from the axis, on opposite sides, at the base.
  EXPECT_NEAR(std::fabs(pa.y), 50, 0.01);
  EXPECT_NEAR(pa.y, -pb.y, 0.01);
  EXPECT_EQ(pa.z, 20);
  EXPECT_NEAR(WaCoSideLength(a, y0, y1), 1000, 0.01);
  // Out along the normal, and a chain parallel to the side.
  ExpectPoint(WaCoSidePointShift(a, 30, y0), pa.x, pa.y + 30);
  TVec3 q = WaCoSidePointOffset(a, 200, y1);
  TVec3 s1 = WaCoSidePoint(a, y1);
  ExpectPoint(q, s1.x, pa.y + 200);
  // An oblique normal: the chain line still runs at a right angle to it
  // through the side's start moved by d along it.
  TEntRec o = StraightDim(0, {std::sqrt(0.5f), std::sqrt(0.5f), 0});
  TVec3 start = WaCoSidePoint(o, y0);
  TVec3 c = WaCoSidePointOffset(o, 100, y1);
  float along = (c.x - start.x) * std::sqrt(0.5f) + (c.y - start.y) * std::sqrt(0.5f);
  EXPECT_NEAR(along, 100, 0.01);
}

TEST(WallDimGeom, ArcWallSides) {
  TEntRec outer = ArcDim(0), inner = ArcDim(1);
  const float y = 1000 * std::numbers::pi_v<float> / 4;  // halfway
  TVec3 p = WaCoSidePoint(outer, y);
  ExpectPoint(p, 1050 * std::cos(std::numbers::pi_v<float> / 4), 1050 * std::sin(std::numbers::pi_v<float> / 4));
  ExpectPoint(WaCoSidePoint(inner, y), 950 * std::cos(std::numbers::pi_v<float> / 4), 950 * std::sin(std::numbers::pi_v<float> / 4));
  EXPECT_NEAR(WaCoSideLength(outer, 0, 1000 * std::numbers::pi_v<float> / 2), 1050 * std::numbers::pi_v<float> / 2, 0.05);
  EXPECT_NEAR(WaCoSideLength(inner, 0, 1000 * std::numbers::pi_v<float> / 2), 950 * std::numbers::pi_v<float> / 2, 0.05);
  // Radially outwards by the distance.
  TVec3 q = WaCoSidePointOffset(outer, 200, y);
  EXPECT_NEAR(std::hypot(q.x, q.y), 1250, 0.01);
  TVec3 n = WaCoSidePointShift(outer, -50, 0);
  ExpectPoint(n, 1000, 0);
}

TEST(WallDimGeom, AngleAndVectorHelpers) {
  struct Case {
    float deg, readable;
  } const kCases[] = {
      {0, 0}, {45, 45}, {90.9f, 90.9f}, {91.1f, 271.1f}, {180, 360}, {270.9f, 450.9f},
      {271.1f, 271.1f}, {-90, 450}, {370, 10},
  };
  for (const Case& c : kCases)
    EXPECT_NEAR(ReadableAngle(c.deg * std::numbers::pi_v<float> / 180) * 180 / std::numbers::pi_v<float>, c.readable, 1e-3) << c.deg;
  TVec3 q;
  PolarPoint3(TVec3{1, 2, 3}, q, 10, std::numbers::pi_v<float> / 2);
  EXPECT_NEAR(q.x, 1, 1e-5);
  EXPECT_NEAR(q.y, 12, 1e-5);
  EXPECT_EQ(q.z, 3);
  TVec3 p{10, 10, 5};
  AddRotatedVector(p, TVec3{2, 1, 99}, std::numbers::pi_v<float> / 2);
  EXPECT_NEAR(p.x, 9, 1e-5);
  EXPECT_NEAR(p.y, 12, 1e-5);
  EXPECT_EQ(p.z, 5);
}

TEST(WallDimGeom, DirectionAngles) {
  // A straight wall along x: direction 0 whatever the across-position.
  TEntRec a = StraightDim(0, {0, 1, 0});
  EXPECT_NEAR(WaCoDirAngle(a, 300, 0), 0, 1e-5);
  // An oblique normal still gives the direction at a right angle to it.
  TEntRec o = StraightDim(0, {0.6f, 0.8f, 0});
  EXPECT_NEAR(WaCoDirAngle(o, 300, 0), std::atan2(-0.6, 0.8), 1e-4);
  // On the quarter circle about the origin the tangent at the middle.
  TEntRec c = ArcDim(0);
  const float mid = c.wdim.Bound.Front / 2;
  const TVec3 p = WaCoSidePointShift(c, 0, mid);
  const double radial = std::atan2(p.y, p.x);
  EXPECT_NEAR(std::remainder(WaCoDirAngle(c, mid, 1000) - (radial + std::numbers::pi / 2), 2 * std::numbers::pi), 0,
              1e-4);
  // Shift across on the arc: the radius grows by the shift.
  const TVec3 s = WaCoSidePointShift(c, 30, mid);
  EXPECT_NEAR(std::hypot(s.x, s.y) - std::hypot(p.x, p.y), 30, 0.05);
}

}  // namespace
