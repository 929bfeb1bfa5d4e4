// The solids the modeller takes besides plane faces: cylinders, cones, tori,
// domes and truncated cones cut into facets by the program's generators,
// skew boxes, slabs with openings and faces with openings split into faces
// without. Each operand closes, and its volume and those of its union,
// difference and intersection with a box stay within the facets' chord
// tolerance of the true ones; solids whose measures give no volume are
// refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "kernel/geometry/matrix.h"
#include "libs/geomcore/solidfaces.h"
#include "tools/solidmodeller/solidfacets.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kTurn = float(2 * std::numbers::pi);
constexpr double kTolerance = 2;  // drawing units: 16 steps on a radius of 100

TEntData Solid(int kind) {
  TEntData e;
  std::memset(&e, 0, sizeof e);
  e.kind = int16_t(kind);
  MatrixUnit(e.sol.modmat);
  return e;
}
TEntData Cylinder(float rad, float len) {
  TEntData e = Solid(16);
  e.sol.rad = rad, e.sol.len = len, e.sol.eang = kTurn, e.sol.division = 8, e.sol.clos = 1;
  return e;
}
TEntData Cone(float rad, float height) {
  TEntData e = Solid(17);
  e.sol.rad = rad, e.sol.cent = TVec3{0, 0, height}, e.sol.eang = kTurn, e.sol.division = 8, e.sol.clos = 1;
  return e;
}
TEntData Trunc(float rad1, float rad2, float height) {
  TEntData e = Solid(24);
  e.sol.rad1 = rad1, e.sol.rad2 = rad2, e.sol.cent = TVec3{0, 0, height};
  e.sol.eang = kTurn, e.sol.division = 8, e.sol.clos = 1;
  return e;
}
TEntData Torus(float ring, float tube) {
  TEntData e = Solid(19);
  e.sol.rad1 = ring, e.sol.rad2 = tube, e.sol.eang1 = kTurn, e.sol.eang2 = kTurn;
  e.sol.division1 = 8, e.sol.division2 = 6;
  return e;
}
TEntData Dome(float rad) {
  TEntData e = Solid(20);
  e.sol.rad = rad, e.sol.eang1 = kTurn, e.sol.bang2 = -kTurn / 4, e.sol.eang2 = kTurn / 4;
  e.sol.division1 = 8, e.sol.division2 = 8;
  return e;
}

std::vector<TSolidFace> Facets(const TEntData& e) {
  std::vector<TSolidFace> f;
  EXPECT_EQ(CurvedSolidFaces(e, kTolerance, f), TFacetsResult::kDone);
  return f;
}
std::vector<TSolidFace> Box(TVec3 lo, TVec3 hi) {
  const TVec3 p1 = lo, p2{hi.x, lo.y, lo.z}, p3{lo.x, hi.y, lo.z}, p4{lo.x, lo.y, hi.z};
  return SkewBoxFaces(p1, p2, p3, p4);
}
// A square outline at height z, counter-clockwise from (x0, y0).
std::vector<TVec3> Square(float x0, float y0, float side, float z) {
  return {{x0, y0, z}, {x0 + side, y0, z}, {x0 + side, y0 + side, z}, {x0, y0 + side, z}};
}

// A frame of faces: a 400 x 400 x 100 block with a 200 x 200 opening through
// it; its top and bottom are faces with an opening.
std::vector<TSolidFace> FrameOfFaces() {
  std::vector<TSolidFace> faces;
  EXPECT_TRUE(SplitFaceWithHoles(Square(0, 0, 400, 0), {Square(100, 100, 200, 0)}, faces));
  EXPECT_TRUE(SplitFaceWithHoles(Square(0, 0, 400, 100), {Square(100, 100, 200, 100)}, faces));
  for (const auto& ring : {Square(0, 0, 400, 0), Square(100, 100, 200, 0)})
    for (size_t i = 0; i < 4; ++i) {
      const TVec3 a = ring[i], b = ring[(i + 1) % 4];
      faces.push_back({{a, b, {b.x, b.y, 100}, {a.x, a.y, 100}}});
    }
  return faces;
}

struct TOperandCase {
  const char* name;
  std::function<std::vector<TSolidFace>()> faces;
  double volume, area;  // of the true solid
};

TEST(CurvedSolidFacets, EachSolidClosesWithinTheChordTolerance) {
  const double r = 100, h = 300;
  const TOperandCase cases[] = {
      {"cylinder", [] { return Facets(Cylinder(100, 300)); }, kPi * r * r * h, 2 * kPi * r * (r + h)},
      {"half cylinder, closed by its cut",
       [] {
         TEntData e = Cylinder(100, 300);
         e.sol.eang = kTurn / 2;
         return Facets(e);
       },
       kPi * r * r * h / 2, kPi * r * (r + h) + 2 * r * h},
      {"cone", [] { return Facets(Cone(100, 300)); }, kPi * r * r * h / 3,
       kPi * r * (r + std::hypot(r, h))},
      {"truncated cone", [] { return Facets(Trunc(100, 50, 300)); }, kPi * h / 3 * (r * r + r * 50 + 50 * 50),
       kPi * (r * r + 50 * 50 + (r + 50) * std::hypot(r - 50, h))},
      {"torus", [] { return Facets(Torus(200, 50)); }, 2 * kPi * kPi * 200 * 50 * 50, 4 * kPi * kPi * 200 * 50},
      {"dome", [] { return Facets(Dome(100)); }, 4 * kPi * r * r * r / 3, 4 * kPi * r * r},
      {"skew box",
       [] { return SkewBoxFaces({0, 0, 0}, {300, 0, 0}, {100, 200, 0}, {50, 0, 100}); }, 300.0 * 200 * 100,
       0},
      {"slab with an opening",
       [] { return SlabWithHolesFaces(Square(0, 0, 400, 0), {Square(100, 100, 200, 0)}, {0, 0, 100}); },
       (400.0 * 400 - 200 * 200) * 100, 0},
      {"faces with an opening", FrameOfFaces, (400.0 * 400 - 200 * 200) * 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TSolidFace> f = c.faces();
    const double eps = SolidEpsilonFor(f, f);
    EXPECT_EQ(SolidFacesCheck(f, eps).fault, TSolidFault::kNone);
    for (const TSolidFace& face : f) EXPECT_LE(face.points.size(), size_t(kSolidFaceMaxCorners));
    // The facets' corners lie on the surface: a facet leaves it by at most the
    // tolerance along each of its two directions.
    EXPECT_NEAR(MeasureFaces(f).volume, c.volume, 2 * c.area * kTolerance + c.volume * 1e-6);
  }
}

// Each solid against a box that takes a known share of it.
TEST(CurvedSolidFacets, OperationsWithABoxKeepTheVolumes) {
  const double r = 100, h = 300;
  const double cyl = kPi * r * r * h, cone = kPi * r * r * h / 3, torus = 2 * kPi * kPi * 200 * 50 * 50;
  const double sphere = 4 * kPi * r * r * r / 3, trunc = kPi * h / 3 * (r * r + r * 50 + 50 * 50);
  const double frame = (400.0 * 400 - 200 * 200) * 100;
  struct TCase {
    const char* name;
    std::function<std::vector<TSolidFace>()> solid;
    std::vector<TSolidFace> box;
    double inBox, boxVolume, area;  // the solid's share in the box, the box, both surfaces
  };
  const TCase cases[] = {
      // The upper half of the cylinder lies in the box.
      {"cylinder", [] { return Facets(Cylinder(100, 300)); }, Box({-200, -200, 150}, {200, 200, 450}), cyl / 2,
       400.0 * 400 * 300, 2 * kPi * r * (r + h)},
      // The tip above half height: an eighth of the cone.
      {"cone", [] { return Facets(Cone(100, 300)); }, Box({-200, -200, 150}, {200, 200, 450}), cone / 8,
       400.0 * 400 * 300, kPi * r * (r + std::hypot(r, h))},
      {"truncated cone", [] { return Facets(Trunc(100, 50, 300)); }, Box({0, -200, -50}, {200, 200, 350}),
       trunc / 2, 200.0 * 400 * 400, kPi * (r * r + 50 * 50 + (r + 50) * std::hypot(r - 50, h))},
      {"torus", [] { return Facets(Torus(200, 50)); }, Box({0, -300, -100}, {300, 300, 100}), torus / 2,
       300.0 * 600 * 200, 4 * kPi * kPi * 200 * 50},
      {"dome", [] { return Facets(Dome(100)); }, Box({-150, -150, 0}, {150, 150, 150}), sphere / 2,
       300.0 * 300 * 150, 4 * kPi * r * r},
      {"slab with an opening",
       [] { return SlabWithHolesFaces(Square(0, 0, 400, 0), {Square(100, 100, 200, 0)}, {0, 0, 100}); },
       Box({0, 0, -50}, {200, 400, 150}), frame / 2, 200.0 * 400 * 200, 0},
      {"faces with an opening", FrameOfFaces, Box({0, 0, -50}, {200, 400, 150}), frame / 2, 200.0 * 400 * 200,
       0},
      {"skew box", [] { return SkewBoxFaces({0, 0, 0}, {300, 0, 0}, {100, 200, 0}, {0, 0, 100}); },
       Box({-100, -100, 50}, {500, 300, 250}), 300.0 * 200 * 50, 600.0 * 400 * 200, 0},
  };
  for (const auto& c : cases) {
    const std::vector<TSolidFace> solid = c.solid();
    const double eps = SolidEpsilonFor(solid, c.box);
    const double whole = MeasureFaces(solid).volume;
    const double slack = 2 * c.area * kTolerance + whole * 1e-5;
    const struct {
      TSolidOp op;
      double volume;
    } ops[] = {{TSolidOp::kIntersection, c.inBox},
               {TSolidOp::kDifference, whole - c.inBox},
               {TSolidOp::kUnion, whole - c.inBox + c.boxVolume}};
    for (const auto& o : ops) {
      SCOPED_TRACE(std::string(c.name) + " operation " + std::to_string(int(o.op)));
      const TSolidBoolResult res = SolidBoolean(solid, c.box, o.op, eps);
      ASSERT_EQ(res.check.fault, TSolidFault::kNone) << "face " << res.check.face << " refused " << res.refused;
      EXPECT_TRUE(SolidFacesClosed(res.faces, eps));
      EXPECT_NEAR(MeasureFaces(res.faces).volume, o.volume, slack);
    }
  }
}

TEST(CurvedSolidFacets, MeasuresWithoutVolumeAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  TEntData flatMatrix = Cylinder(100, 300);
  flatMatrix.sol.modmat.m[10] = 0;  // the axis squashed to nothing
  TEntData nanRadius = Dome(100);
  nanRadius.sol.rad = nan;
  const struct {
    const char* name;
    TEntData e;
  } cases[] = {
      {"cylinder without radius", Cylinder(0, 300)},
      {"cylinder without length", Cylinder(100, 0)},
      {"cone with its apex in the base", Cone(100, 0)},
      {"truncated cone without radii", Trunc(0, 0, 300)},
      {"truncated cone with a negative radius", Trunc(100, -50, 300)},
      {"torus whose tube is wider than its ring", Torus(50, 60)},
      {"torus without tube", Torus(200, 0)},
      {"dome with a negative radius", Dome(-100)},
      {"dome with a radius that is no number", nanRadius},
      {"cylinder under a flat matrix", flatMatrix},
  };
  for (const auto& c : cases) {
    std::vector<TSolidFace> f{{}};
    EXPECT_EQ(CurvedSolidFaces(c.e, kTolerance, f), TFacetsResult::kDegenerate) << c.name;
    EXPECT_TRUE(f.empty()) << c.name;
  }
  std::vector<TSolidFace> f;
  EXPECT_EQ(CurvedSolidFaces(Solid(14), kTolerance, f), TFacetsResult::kNotCurved);
}

TEST(CurvedSolidFacets, ChordStepsFollowTheTolerance) {
  const struct {
    double radius, tolerance;
    int own, steps;
  } cases[] = {
      {100, 2, 8, 16},    // the tolerance asks for more than the entity's own
      {100, 50, 8, 8},    // the entity's own steps are finer
      {100, 200, 2, 3},   // a tolerance beyond the radius: the fewest steps
      {100, 0.01, 8, 36}, // as many as a rim holds
      {100, 0, 8, 36},    // no tolerance
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChordSteps(c.radius, c.tolerance, c.own), c.steps) << c.radius << " " << c.tolerance;
}

TEST(FacesWithOpenings, SplitIntoFacesWithoutThatCoverTheSameArea) {
  // An L-shaped outline with two openings, tilted out of the ground plane.
  const std::vector<TVec3> outline{{0, 0, 0}, {600, 0, 0}, {600, 300, 150}, {300, 300, 150},
                                   {300, 600, 300}, {0, 600, 300}};
  const std::vector<std::vector<TVec3>> holes{
      {{100, 100, 50}, {200, 100, 50}, {200, 200, 100}, {100, 200, 100}},
      {{400, 50, 25}, {500, 100, 50}, {450, 250, 125}}};
  std::vector<TSolidFace> parts;
  ASSERT_TRUE(SplitFaceWithHoles(outline, holes, parts));
  double area = 0;
  for (const TSolidFace& f : parts) {
    ASSERT_GE(f.points.size(), 3u);
    // Each part lies in the outline's plane (z = y / 2).
    for (const TVec3& p : f.points) EXPECT_NEAR(p.z, p.y / 2, 1e-3);
    // Twice the area, from the parts seen from above, scaled to the slope.
    for (size_t i = 0; i < f.points.size(); ++i) {
      const TVec3& a = f.points[i];
      const TVec3& b = f.points[(i + 1) % f.points.size()];
      area += double(a.x) * b.y - double(b.x) * a.y;
    }
  }
  const double triangle = 0.5 * (100.0 * 200 - 50.0 * 50);
  const double plan = 600.0 * 300 + 300.0 * 300 - 100 * 100 - triangle;
  EXPECT_NEAR(std::fabs(area) / 2, plan, 1);
  std::vector<TSolidFace> none;
  EXPECT_FALSE(SplitFaceWithHoles({{0, 0, 0}, {1, 1, 1}}, {}, none));
  EXPECT_FALSE(SplitFaceWithHoles({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {}, none));
  EXPECT_TRUE(none.empty());
}

}  // namespace
