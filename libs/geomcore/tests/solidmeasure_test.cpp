// Measuring solids made of faces: a box with faces of both orientations, a
// prism with a non-square outline, a solid away from the origin, and faces
// that enclose nothing.
#include <gtest/gtest.h>

#include <vector>

#include "libs/geomcore/solidfaces.h"

namespace {

// The six faces of a box; `flip` reverses every other face.
std::vector<TSolidFace> Box(TVec3 o, float a, float b, float c, bool flip) {
  const TVec3 p[8] = {{o.x, o.y, o.z},         {o.x + a, o.y, o.z},         {o.x + a, o.y + b, o.z},
                      {o.x, o.y + b, o.z},     {o.x, o.y, o.z + c},         {o.x + a, o.y, o.z + c},
                      {o.x + a, o.y + b, o.z + c}, {o.x, o.y + b, o.z + c}};
  const int idx[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  std::vector<TSolidFace> faces;
  for (int f = 0; f < 6; ++f) {
    TSolidFace face;
    for (int k = 0; k < 4; ++k) face.points.push_back(p[idx[f][(flip && f % 2) ? 3 - k : k]]);
    faces.push_back(face);
  }
  return faces;
}

// A prism over the right triangle (0,0) (a,0) (0,a), height h.
std::vector<TSolidFace> Prism(float a, float h) {
  const TVec3 b0{0, 0, 0}, b1{a, 0, 0}, b2{0, a, 0}, t0{0, 0, h}, t1{a, 0, h}, t2{0, a, h};
  return {{{b0, b2, b1}}, {{t0, t1, t2}}, {{b0, b1, t1, t0}}, {{b1, b2, t2, t1}}, {{b2, b0, t0, t2}}};
}

TEST(SolidMeasure, VolumeSurfaceAndCentre) {
  struct Case {
    const char* name;
    std::vector<TSolidFace> faces;
    double volume, area;
    TVec3 centre;
  } cases[] = {
      {"box", Box({0, 0, 0}, 512, 256, 128, false), 512.0 * 256 * 128, 2 * (512.0 * 256 + 512 * 128 + 256 * 128),
       {256, 128, 64}},
      {"box, faces mixed", Box({0, 0, 0}, 512, 256, 128, true), 512.0 * 256 * 128,
       2 * (512.0 * 256 + 512 * 128 + 256 * 128), {256, 128, 64}},
      {"box away", Box({1000, -2000, 300}, 10, 10, 10, true), 1000, 600, {1005, -1995, 305}},
      {"prism", Prism(300, 100), 300.0 * 300 / 2 * 100, 300.0 * 300 + 2 * 300 * 100 + 424.26406 * 100,
       {100, 100, 50}},
  };
  for (const Case& c : cases) {
    const TSolidMeasure m = MeasureFaces(c.faces);
    EXPECT_NEAR(m.volume, c.volume, c.volume * 1e-6) << c.name;
    EXPECT_NEAR(m.area, c.area, c.area * 1e-5) << c.name;
    EXPECT_NEAR(m.centre.x, c.centre.x, 1e-2) << c.name;
    EXPECT_NEAR(m.centre.y, c.centre.y, 1e-2) << c.name;
    EXPECT_NEAR(m.centre.z, c.centre.z, 1e-2) << c.name;
  }
}

TEST(SolidMeasure, FacesThatEncloseNothing) {
  const std::vector<TSolidFace> one = {{{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}}};
  const TSolidMeasure m = MeasureFaces(one);
  EXPECT_NEAR(m.volume, 0, 1e-6);
  EXPECT_NEAR(m.area, 10000, 1e-3);
  EXPECT_EQ(MeasureFaces({}).volume, 0);
  const std::vector<TSolidFace> degenerate = {{{{0, 0, 0}, {1, 1, 1}}}};  // under 3 points
  EXPECT_EQ(MeasureFaces(degenerate).area, 0);
}

}  // namespace
