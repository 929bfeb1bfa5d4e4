// Booleans of solids made of plane faces: cube against cube in every
// relation (overlapping, touching by a face, inside, apart, sharing face
// planes, equal), an L-shaped prism with a re-entrant edge, and operands
// that are no closed solid. Every result is checked for its volume against
// the value worked out by hand and for being closed and orientable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "libs/geomcore/solidfaces.h"

namespace {

using Faces = std::vector<TSolidFace>;

struct Box3 {
  float x0, y0, z0, x1, y1, z1;
};

// The six faces of a box; `flip` turns every other face inward.
Faces Box(Box3 b, bool flip = false) {
  const TVec3 p[8] = {{b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x1, b.y1, b.z0}, {b.x0, b.y1, b.z0},
                      {b.x0, b.y0, b.z1}, {b.x1, b.y0, b.z1}, {b.x1, b.y1, b.z1}, {b.x0, b.y1, b.z1}};
  const int idx[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  Faces faces;
  for (int f = 0; f < 6; ++f) {
    TSolidFace face;
    for (int k = 0; k < 4; ++k) face.points.push_back(p[idx[f][(flip && f % 2) ? 3 - k : k]]);
    faces.push_back(face);
  }
  return faces;
}

// A prism over a closed outline in the xy plane (counter-clockwise), from z0 to z1.
Faces Prism(const std::vector<std::pair<float, float>>& outline, float z0, float z1) {
  Faces faces;
  TSolidFace bottom, top;
  for (size_t i = outline.size(); i-- > 0;) bottom.points.push_back({outline[i].first, outline[i].second, z0});
  for (const auto& [x, y] : outline) top.points.push_back({x, y, z1});
  faces.push_back(bottom);
  faces.push_back(top);
  for (size_t i = 0; i < outline.size(); ++i) {
    const auto& [ax, ay] = outline[i];
    const auto& [bx, by] = outline[(i + 1) % outline.size()];
    faces.push_back({{{ax, ay, z0}, {bx, by, z0}, {bx, by, z1}, {ax, ay, z1}}});
  }
  return faces;
}

// The L of 20 by 20 with the quarter 10..20 x 10..20 cut away, 10 high.
Faces LPrism() { return Prism({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 0, 10); }

const Box3 kCube{0, 0, 0, 10, 10, 10};

struct Case {
  const char* name;
  Faces a, b;
  double difference, intersection, unite;  // 0: the result is empty
};

std::vector<Case> Cases() {
  return {
      {"overlapping corner", Box(kCube), Box({5, 5, 5, 15, 15, 15}), 875, 125, 1875},
      {"touching by a whole face", Box(kCube), Box({10, 0, 0, 20, 10, 10}), 1000, 0, 2000},
      {"touching by part of a face", Box(kCube), Box({10, 5, 5, 20, 15, 15}), 1000, 0, 2000},
      {"inside", Box(kCube), Box({2, 2, 2, 8, 8, 8}), 1000 - 216, 216, 1000},
      {"around", Box({2, 2, 2, 8, 8, 8}), Box(kCube), 0, 216, 1000},
      {"apart", Box(kCube), Box({20, 20, 20, 30, 30, 30}), 1000, 0, 2000},
      {"bottom and top planes shared", Box(kCube), Box({5, 5, 0, 15, 15, 10}), 750, 250, 1750},
      {"three face planes shared", Box(kCube), Box({5, 0, 0, 15, 10, 10}), 500, 500, 1500},
      {"equal", Box(kCube), Box(kCube, true), 0, 1000, 1000},
      {"through, a tunnel", Box(kCube), Box({3, 3, -5, 7, 7, 15}), 1000 - 160, 160, 1000 + 160},
      {"L with a cube across its inner corner", LPrism(), Box({5, 5, -5, 15, 15, 5}), 3000 - 375, 375,
       3000 + 1000 - 375},
      {"L with the cube filling its notch", LPrism(), Box({10, 10, 0, 20, 20, 10}), 3000, 0, 4000},
      {"L with a cube in one leg", LPrism(), Box({2, 2, 2, 8, 8, 8}), 3000 - 216, 216, 3000},
      {"L with its mirror", LPrism(), Prism({{20, 20}, {0, 20}, {0, 10}, {10, 10}, {10, 0}, {20, 0}}, 0, 10),
       3000 - 2000, 2000, 4000},
  };
}

void ExpectSolid(const Faces& faces, double volume, const std::string& what) {
  if (volume == 0) {
    EXPECT_TRUE(faces.empty()) << what;
    return;
  }
  const double eps = SolidEpsilonFor(faces, {});
  EXPECT_TRUE(SolidFacesClosed(faces, eps)) << what << ": not closed";
  EXPECT_EQ(SolidFacesCheck(faces, eps).fault, TSolidFault::kNone) << what;
  for (const TSolidFace& f : faces) EXPECT_LE(f.points.size(), size_t(kSolidFaceMaxCorners)) << what;
  EXPECT_NEAR(MeasureFaces(faces).volume, volume, volume * 1e-6) << what;
}

TEST(SolidBoolean, VolumesAndClosedResults) {
  const struct {
    TSolidOp op;
    const char* name;
  } ops[] = {{TSolidOp::kDifference, "difference"}, {TSolidOp::kIntersection, "intersection"},
             {TSolidOp::kUnion, "union"}};
  for (const Case& c : Cases())
    for (const auto& op : ops) {
      const double want = op.op == TSolidOp::kDifference     ? c.difference
                          : op.op == TSolidOp::kIntersection ? c.intersection
                                                             : c.unite;
      const TSolidBoolResult r = SolidBoolean(c.a, c.b, op.op, SolidEpsilonFor(c.a, c.b));
      const std::string what = std::string(c.name) + ", " + op.name;
      EXPECT_EQ(r.refused, 0) << what;
      EXPECT_EQ(r.check.fault, want == 0 ? TSolidFault::kEmptyResult : TSolidFault::kNone) << what;
      ExpectSolid(r.faces, want, what);
    }
}

// The union of the L with its notch cube is a 20 x 20 x 10 box: its faces
// stay whole (the parts of one face are joined back), none is split up.
TEST(SolidBoolean, PartsOfOneFaceAreJoinedBack) {
  const Faces a = LPrism(), b = Box({10, 10, 0, 20, 20, 10});
  const TSolidBoolResult r = SolidBoolean(a, b, TSolidOp::kUnion, SolidEpsilonFor(a, b));
  ASSERT_EQ(r.check.fault, TSolidFault::kNone);
  // Top and bottom of each operand, four sides of the L's outer walls and the
  // cube's two outer walls: the L's four outer walls and the two notch walls
  // are the sides, no face is cut into triangles.
  EXPECT_EQ(r.faces.size(), 2u + 2u + 4u + 2u);
}

// Results feed later operations: a box less two cubes, then less the L.
TEST(SolidBoolean, ResultsCombineAgain) {
  const Faces big = Box({-10, -10, -10, 30, 30, 20});
  const TSolidBoolResult one = SolidBoolean(big, Box({-5, -5, -5, 0, 0, 0}), TSolidOp::kDifference, 1e-4);
  ASSERT_EQ(one.check.fault, TSolidFault::kNone);
  const TSolidBoolResult two = SolidBoolean(one.faces, LPrism(), TSolidOp::kDifference, 1e-4);
  ASSERT_EQ(two.check.fault, TSolidFault::kNone);
  ExpectSolid(two.faces, 40.0 * 40 * 30 - 125 - 3000, "box less a cube less the L");
}

// Coordinates far from the origin, as in a drawing of a real site: the
// 4-byte reals keep about seven digits and the epsilon follows them.
TEST(SolidBoolean, FarFromTheOrigin) {
  const float x = 250000, y = -180000, z = 3000;
  const Faces a = Box({x, y, z, x + 400, y + 300, z + 250});
  const Faces b = Box({x + 200, y + 100, z, x + 600, y + 200, z + 250});
  const TSolidBoolResult r = SolidBoolean(a, b, TSolidOp::kUnion, SolidEpsilonFor(a, b));
  ASSERT_EQ(r.check.fault, TSolidFault::kNone);
  ExpectSolid(r.faces, 400.0 * 300 * 250 + 200.0 * 100 * 250, "far union");
}

TEST(SolidBoolean, OperandsThatAreNoClosedSolidAreRefused) {
  Faces open = Box(kCube);
  open.pop_back();
  Faces shortFace = Box(kCube);
  shortFace[2].points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}};
  Faces bent = Box(kCube);
  bent[1].points[2].z = 11;
  Faces flat = Box({0, 0, 0, 10, 10, 0});
  Faces notANumber = Box(kCube);
  notANumber[3].points[1].y = std::nanf("");
  Faces three = Box(kCube);
  three.resize(3);
  const struct {
    const char* name;
    Faces faces;
    TSolidFault fault;
    int face;
  } cases[] = {
      {"a face missing", open, TSolidFault::kOpenEdge, -2},
      {"a face of two corners", shortFace, TSolidFault::kShortFace, 2},
      {"a bent face", bent, TSolidFault::kBentFace, 1},
      {"no height", flat, TSolidFault::kShortFace, -2},
      {"three faces", three, TSolidFault::kTooFewFaces, -1},
      {"a corner that is no number", notANumber, TSolidFault::kBadCorner, 3},
  };
  for (const auto& c : cases) {
    const TSolidCheck k = SolidFacesCheck(c.faces, 1e-3);
    EXPECT_EQ(k.fault, c.fault) << c.name;
    if (c.face != -2) {
      EXPECT_EQ(k.face, c.face) << c.name;
    }
    const TSolidBoolResult second = SolidBoolean(Box(kCube), c.faces, TSolidOp::kUnion, 1e-3);
    EXPECT_EQ(second.refused, 2) << c.name;
    EXPECT_TRUE(second.faces.empty()) << c.name;
    const TSolidBoolResult first = SolidBoolean(c.faces, Box(kCube), TSolidOp::kDifference, 1e-3);
    EXPECT_EQ(first.refused, 1) << c.name;
  }
}

// Faces in no axis plane: a box turned about two axes and a 32-sided prism
// against each other and against the cube. Volumes are not worked out by
// hand here; union and intersection must add up to both operands, and the
// difference must be the first less the intersection.
Faces Turned(const Faces& in, double about, double tilt, TVec3 shift) {
  Faces out = in;
  const double cz = std::cos(about), sz = std::sin(about), cx = std::cos(tilt), sx = std::sin(tilt);
  for (TSolidFace& f : out)
    for (TVec3& p : f.points) {
      const double x = p.x * cz - p.y * sz, y = p.x * sz + p.y * cz, z = p.z;
      p = TVec3{float(x + shift.x), float(y * cx - z * sx + shift.y), float(y * sx + z * cx + shift.z)};
    }
  return out;
}

Faces Column(float r, int sides, float z0, float z1) {
  std::vector<std::pair<float, float>> o;
  for (int i = 0; i < sides; ++i)
    o.push_back({float(r * std::cos(2 * M_PI * i / sides)), float(r * std::sin(2 * M_PI * i / sides))});
  return Prism(o, z0, z1);
}

TEST(SolidBoolean, TurnedSolidsAddUp) {
  const Faces turned = Turned(Box({-6, -4, -3, 6, 4, 3}), 0.5, 0.3, {5, 5, 5});
  const Faces column = Turned(Column(4, 32, -8, 8), 0.2, 1.1, {4, 6, 5});
  const struct {
    const char* name;
    Faces a, b;
  } cases[] = {{"cube and turned box", Box(kCube), turned},
               {"turned box and column", turned, column},
               {"column and L", column, LPrism()}};
  for (const auto& c : cases) {
    const double eps = SolidEpsilonFor(c.a, c.b);
    const double va = MeasureFaces(c.a).volume, vb = MeasureFaces(c.b).volume;
    const TSolidBoolResult u = SolidBoolean(c.a, c.b, TSolidOp::kUnion, eps);
    const TSolidBoolResult i = SolidBoolean(c.a, c.b, TSolidOp::kIntersection, eps);
    const TSolidBoolResult d = SolidBoolean(c.a, c.b, TSolidOp::kDifference, eps);
    ASSERT_EQ(u.check.fault, TSolidFault::kNone) << c.name;
    ASSERT_EQ(i.check.fault, TSolidFault::kNone) << c.name;
    ASSERT_EQ(d.check.fault, TSolidFault::kNone) << c.name;
    const double vu = MeasureFaces(u.faces).volume, vi = MeasureFaces(i.faces).volume;
    EXPECT_GT(vi, 0) << c.name;
    EXPECT_NEAR(vu + vi, va + vb, (va + vb) * 1e-5) << c.name;
    ExpectSolid(u.faces, vu, std::string(c.name) + ", union");
    ExpectSolid(i.faces, vi, std::string(c.name) + ", intersection");
    ExpectSolid(d.faces, va - vi, std::string(c.name) + ", difference");
  }
}

// Boxes on a coarse grid, so that faces often lie in one plane, touch or
// coincide, every other one turned at random, and results of one step
// feeding the next: every result closed and the volumes adding up.
TEST(SolidBoolean, BoxesOnAGridAddUp) {
  uint32_t seed = 12345;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % uint32_t(n));
  };
  auto box = [&] {
    const float x = float(next(4)), y = float(next(4)), z = float(next(3));
    return Box({x * 10, y * 10, z * 10, x * 10 + 10 * float(1 + next(3)), y * 10 + 10 * float(1 + next(3)),
                z * 10 + 10 * float(1 + next(2))});
  };
  for (int round = 0; round < 200; ++round) {
    Faces a = box();
    if (round % 3 == 0) {  // a solid built up from earlier results
      const TSolidBoolResult grown = SolidBoolean(a, box(), TSolidOp::kUnion, 1e-4);
      if (!grown.faces.empty()) a = grown.faces;
    }
    const Faces b = round % 2 == 1 ? Turned(box(), next(1000) * 0.00628, next(1000) * 0.00314,
                                            {float(next(20)), float(next(20)), float(next(10))})
                                   : box();
    const double va = MeasureFaces(a).volume, vb = MeasureFaces(b).volume;
    const TSolidBoolResult u = SolidBoolean(a, b, TSolidOp::kUnion, 1e-4);
    const TSolidBoolResult i = SolidBoolean(a, b, TSolidOp::kIntersection, 1e-4);
    const TSolidBoolResult d = SolidBoolean(a, b, TSolidOp::kDifference, 1e-4);
    const std::string what = "round " + std::to_string(round);
    ASSERT_EQ(u.check.fault, TSolidFault::kNone) << what;
    const double vu = MeasureFaces(u.faces).volume, vi = MeasureFaces(i.faces).volume,
                 vd = MeasureFaces(d.faces).volume;
    EXPECT_NEAR(vu + vi, va + vb, 1e-3 * (va + vb)) << what;
    EXPECT_NEAR(vd, va - vi, 1e-3 * va) << what;
    ExpectSolid(u.faces, vu, what + ", union");
    if (vi > 0) ExpectSolid(i.faces, vi, what + ", intersection");
    if (vd > 0) ExpectSolid(d.faces, vd, what + ", difference");
  }
}

// A slab worked on step by step, each result (in 4-byte reals) the next
// step's operand: turned boxes cut away and grid boxes added. Crossings at
// grazing angles land a little apart; the results must close all the same.
TEST(SolidBoolean, ChainedResultsStayClosed) {
  uint32_t seed = 5;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % uint32_t(n));
  };
  for (int run = 0; run < 30; ++run) {
    Faces a = Box({0, 0, 0, 100, 100, 50});
    double va = MeasureFaces(a).volume;
    for (int step = 0; step < 8 && !a.empty(); ++step) {
      Faces b = step % 2 ? Box({float(next(80)), float(next(80)), float(next(40)), float(next(80) + 20),
                                float(next(80) + 20), float(next(40) + 12)})
                         : Turned(Box({-20, -15, -10, 20, 15, 10}), next(1000) * 0.00628, next(1000) * 0.00314,
                                  {float(next(100)), float(next(100)), float(next(50))});
      if (SolidFacesCheck(b, 1e-3).fault != TSolidFault::kNone) continue;  // a box of no width
      const TSolidOp op = step % 3 == 0 ? TSolidOp::kUnion : TSolidOp::kDifference;
      const double eps = SolidEpsilonFor(a, b);
      const TSolidBoolResult r = SolidBoolean(a, b, op, eps), i = SolidBoolean(a, b, TSolidOp::kIntersection, eps);
      const std::string what = "run " + std::to_string(run) + ", step " + std::to_string(step);
      ASSERT_EQ(r.refused, 0) << what;
      ASSERT_NE(r.check.fault, TSolidFault::kResultOpen) << what;
      ASSERT_NE(i.check.fault, TSolidFault::kResultOpen) << what;
      const double vb = MeasureFaces(b).volume, vi = MeasureFaces(i.faces).volume;
      const double want = op == TSolidOp::kUnion ? va + vb - vi : va - vi;
      if (want > 0) ExpectSolid(r.faces, want, what);
      a = r.faces;
      va = want;
    }
  }
}

TEST(SolidBoolean, FacesOfMixedOrientationAreTurned) {
  const TSolidBoolResult r =
      SolidBoolean(Box(kCube, true), Box({5, 5, 5, 15, 15, 15}, true), TSolidOp::kIntersection, 1e-4);
  ASSERT_EQ(r.check.fault, TSolidFault::kNone);
  ExpectSolid(r.faces, 125, "mixed");
}

// A skew box and a slab as faces: closed, with the volume of their edges'
// triple product and of outline area times height.
TEST(SolidBoolean, SkewBoxAndSlabFaces) {
  const Faces box = SkewBoxFaces({0, 0, 0}, {10, 2, 0}, {1, 8, 0}, {2, 1, 5});
  EXPECT_EQ(SolidFacesCheck(box, 1e-4).fault, TSolidFault::kNone);
  EXPECT_NEAR(MeasureFaces(box).volume, (10.0 * 8 - 2 * 1) * 5, 1e-3);
  const TVec3 l[6] = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}};
  const Faces slab = SlabFaces(l, 6, {3, 4, 10});  // leaning
  EXPECT_EQ(SolidFacesCheck(slab, 1e-4).fault, TSolidFault::kNone);
  EXPECT_NEAR(MeasureFaces(slab).volume, 3000, 1e-3);
}

TEST(SolidBoolean, EpsilonChoice) {
  EXPECT_DOUBLE_EQ(SolidEpsilon(1, 1000, 10), 1.0);
  EXPECT_DOUBLE_EQ(SolidEpsilon(4, 1000, 10), 1e-3);
  EXPECT_DOUBLE_EQ(SolidEpsilon(5, 1000, 10), 1e-3);
  // Never finer than the coordinates can tell.
  EXPECT_DOUBLE_EQ(SolidEpsilon(4, 10, 1e6), 0.4);
}

}  // namespace
