// Polygon objects, hole removal and triangulation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "libs/polykern/tests/testutil.h"

using namespace pkt;

namespace {

// Describes test polygons as an outline with holes and checks the library's answer against this
// independent model. build turns a Region into a PkPolygon, RemoveHoles joins the holes to the
// outline, QxMisc_Triangulate sends the pieces to a Collector, and FreePolygon ends the object.
// The checks compare the pieces' total area with Region::area and, for triangles, sample points
// with Region::contains. Further tests cover capacities, bad arguments, edge flags and cmovesl.
struct Region {
  Poly outer;
  std::vector<Poly> holes;
  // Taking absolute values makes the turn of each loop irrelevant. The holes must lie inside the
  // outline and apart from each other, or shared area would be taken off twice. A 1000 square with
  // a 400 square hole gives 1e6 - 160000 = 840000.
  double area() const {
    double a = std::fabs(signedArea(outer));
    for (const auto& h : holes) a -= std::fabs(signedArea(h));
    return a;
  }
  bool contains(Pt q) const {
    if (!inside(outer, q)) return false;
    for (const auto& h : holes)
      if (inside(h, q)) return false;
    return true;
  }
};

// The hole count and the total number of points are fixed when the object is created, so all sizes
// are added up first: a square with one square hole asks for 4 + 4 = 8. Returns null on any
// refusal, otherwise the caller must free the result. Sizes have to fit int16_t.
PkPolygon* build(const Region& r, int extraPoints = 0) {
  int total = static_cast<int>(r.outer.size());
  for (const auto& h : r.holes) total += static_cast<int>(h.size());
  auto pts = xyz(r.outer);
  std::vector<uint8_t> flags(r.outer.size(), 1);
  PkPolygon* p = nullptr;
  if (!InitPolygon(&p, int16_t(r.outer.size()), pts.data(), flags.data(), int16_t(r.holes.size()),
                   int16_t(total + extraPoints)))
    return nullptr;
  for (const auto& h : r.holes) {
    auto hp = xyz(h);
    std::vector<uint8_t> hf(h.size(), 1);
    if (!AddHoleToPolygon(p, int16_t(h.size()), hp.data(), hf.data())) {
      // The half-built object is freed here because the caller only sees null and could not do it.
      FreePolygon(p);
      return nullptr;
    }
  }
  return p;
}

// Looks at x and y only, so it suits pieces from outlines built by xyz, not ones standing upright.
bool inTriangle(const Piece& t, Pt q) {
  Poly tri = fromFloats(t.pts.data(), t.count());
  return inside(tri, q);
}

// Corners alternate between r0 and r1 around (1000, 1000), giving 2n in all. With r1 = 450 the
// hole from 800 to 1200 fits inside, since its corners are only about 283 from the centre.
Poly star(int n, double r0, double r1) {
  Poly p;
  for (int i = 0; i < 2 * n; ++i) {
    double a = M_PI * i / n, r = i % 2 ? r1 : r0;
    p.push_back({1000 + r * std::cos(a), 1000 + r * std::sin(a)});
  }
  return p;
}

Poly comb() {
  Poly p{{0, 0}, {1000, 0}};
  // Walks back from right to left, adding one tooth 100 wide and the gap beside it each time. For
  // i = 5 that is (1000, 800), (900, 800), (900, 300), (800, 300).
  for (int i = 5; i > 0; --i) {
    double x = i * 200.0;
    p.push_back({x, 800});
    p.push_back({x - 100, 800});
    p.push_back({x - 100, 300});
    p.push_back({x - 200, 300});
  }
  // The last pass ends at (0, 300). Raising that corner turns the last gap's level floor into a
  // slanting edge from (100, 300) up to the left side.
  p.back() = {0, 800};
  return p;
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores. maxCorners is the largest piece the triangulation may deliver.
struct TriCase {
  std::string name;
  Region region;
  int maxCorners;
};

// Outlines and holes appear in both turns, because callers need not wind them in a particular
// direction.
std::vector<TriCase> triCases() {
  const Poly sq = rect(0, 0, 1000, 1000);
  return {
      {"square", {sq, {}}, 3},
      {"l_shape", {{{0, 0}, {1000, 0}, {1000, 400}, {400, 400}, {400, 1000}, {0, 1000}}, {}}, 3},
      {"comb", {comb(), {}}, 3},
      {"star", {star(8, 900, 350), {}}, 3},
      {"clockwise_square", {reversed(sq), {}}, 3},
      {"hole_same_turn", {sq, {rect(300, 300, 700, 700)}}, 3},
      {"hole_other_turn", {sq, {reversed(rect(300, 300, 700, 700))}}, 3},
      {"two_holes", {sq, {rect(100, 100, 400, 400), rect(600, 500, 900, 900)}}, 3},
      {"three_holes_row", {rect(0, 0, 2000, 500), {rect(100, 100, 400, 400), rect(800, 100, 1100, 400),
                                                    rect(1500, 100, 1900, 400)}}, 3},
      {"star_with_hole", {star(8, 900, 450), {rect(800, 800, 1200, 1200)}}, 3},
      {"hole_pieces_of_six", {sq, {rect(300, 300, 700, 700)}}, 6},
      {"l_with_hole", {{{0, 0}, {2000, 0}, {2000, 800}, {800, 800}, {800, 2000}, {0, 2000}},
                       {rect(200, 200, 600, 1600)}}, 3},
  };
}

class Triangulation : public ::testing::TestWithParam<TriCase> {};

TEST_P(Triangulation, PiecesCoverThePolygonExactly) {
  const TriCase& c = GetParam();
  PkPolygon* p = build(c.region);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RemoveHoles(p));
  Collector col;
  ASSERT_TRUE(QxMisc_Triangulate(p, int16_t(c.maxCorners), &Collector::proc, &col));
  // Collector::proc has copied every piece, so the checks can run after the object is gone.
  FreePolygon(p);

  // The tolerance grows with the region: an area of 1e6 may be off by 10.
  EXPECT_NEAR(col.area(), c.region.area(), c.region.area() * 1e-5);
  for (const auto& piece : col.pieces) { EXPECT_LE(piece.count(), c.maxCorners); }
  if (c.maxCorners != 3) return;
  // Every sample point of the region lies in exactly one triangle, and no
  // triangle reaches a point outside the region or inside a hole.
  double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
  for (const Pt& q : c.region.outer) {
    minX = std::fmin(minX, q.x), maxX = std::fmax(maxX, q.x);
    minY = std::fmin(minY, q.y), maxY = std::fmax(maxY, q.y);
  }
  const int steps = 41;
  for (int i = 0; i < steps; ++i)
    for (int j = 0; j < steps; ++j) {
      // The uneven offsets keep samples off the edges, where the even-odd test could go either
      // way. As they differ between x and y, no sample can fall on the diagonal x = y of the
      // square either.
      Pt q{minX + (maxX - minX) * (i + 0.5137) / steps, minY + (maxY - minY) * (j + 0.4711) / steps};
      int covering = 0;
      for (const auto& t : col.pieces) covering += inTriangle(t, q);
      // A count of 0 inside the region means a gap and 2 an overlap. Area alone would miss both if
      // they cancelled out.
      EXPECT_EQ(covering, c.region.contains(q) ? 1 : 0) << "at " << q.x << "," << q.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Polygons, Triangulation, ::testing::ValuesIn(triCases()),
                         [](const auto& info) { return info.param.name; });

// Random outlines with random holes: the triangles still cover exactly.
TEST(TriangulationRandom, OutlinesWithHoles) {
  // A fixed seed gives the same outlines on every run. Each call of rnd advances it, so adding or
  // removing a call changes all shapes that follow.
  unsigned seed = 5;
  auto rnd = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return ((seed >> 8) & 0xFFFF) / 65535.0;
  };
  for (int round = 0; round < 25; ++round) {
    Region r;
    const int n = 8 + int(rnd() * 50);
    for (int i = 0; i < n; ++i) {
      // The angle rises steadily while the radius stays between 6000 and 9000, so the outline
      // never crosses itself.
      const double a = 2 * M_PI * i / n, rad = 6000 + 3000 * rnd();
      r.outer.push_back({std::round(rad * std::cos(a)), std::round(rad * std::sin(a))});
    }
    // Holes in separate cells of a grid inside the inner circle.
    for (int cx = -2; cx < 2; ++cx)
      for (int cy = -2; cy < 2; ++cy) {
        if (rnd() < 0.4) continue;
        // A hole starts 100 to 400 into its cell of 1000 and is 150 to 550 wide, so it ends at 950
        // at the latest and cannot touch its neighbour. The farthest corner is about 2760 from the
        // centre, while the outline stays more than 5500 away even with eight corners.
        const double x = cx * 1000 + 100 + 300 * rnd(), y = cy * 1000 + 100 + 300 * rnd();
        const double w = 150 + 400 * rnd(), h = 150 + 400 * rnd();
        r.holes.push_back(rnd() < 0.5 ? rect(x, y, x + w, y + h) : Poly{{x, y}, {x + w, y}, {x + w / 2, y + h}});
      }
    PkPolygon* p = build(r);
    ASSERT_NE(p, nullptr);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(RemoveHoles(p));
    Collector col;
    ASSERT_TRUE(QxMisc_Triangulate(p, 3, &Collector::proc, &col));
    FreePolygon(p);
    EXPECT_NEAR(col.area(), r.area(), r.area() * 1e-6);
    for (int i = 0; i < 30; ++i)
      for (int j = 0; j < 30; ++j) {
        // The grid spans the largest possible radius, so it also samples points outside the
        // outline, which no triangle may cover.
        Pt q{-9000 + 18000 * (i + 0.37) / 30, -9000 + 18000 * (j + 0.61) / 30};
        int covering = 0;
        for (const auto& t : col.pieces) covering += inTriangle(t, q);
        EXPECT_EQ(covering, r.contains(q) ? 1 : 0) << q.x << "," << q.y;
      }
  }
}

TEST(PolygonObject, TriangleWithoutHolesIsOnePiece) {
  PkPolygon* p = build({{{0, 0}, {100, 0}, {0, 100}}, {}});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(RemoveHoles(p));
  Collector col;
  EXPECT_TRUE(QxMisc_Triangulate(p, 3, &Collector::proc, &col));
  ASSERT_EQ(col.pieces.size(), 1u);
  EXPECT_EQ(col.pieces[0].count(), 3);
  EXPECT_EQ(col.pieces[0].flags, (std::vector<uint8_t>{1, 1, 1}));
  FreePolygon(p);
}

TEST(PolygonObject, MergedHoleGivesOneLoopWithSplitEdgeAndTwoBridges) {
  PkPolygon* p = build({rect(0, 0, 1000, 1000), {rect(300, 300, 700, 700)}});
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RemoveHoles(p));
  Collector col;
  ASSERT_TRUE(QxMisc_Triangulate(p, 100, &Collector::proc, &col));
  ASSERT_EQ(col.pieces.size(), 1u);
  // The bridge meets an outer edge between its corners. That makes five outer edges, four hole
  // edges and the bridge walked in both directions, 11 in all. The limit of 100 keeps the loop in
  // one piece.
  EXPECT_EQ(col.pieces[0].count(), 4 + 4 + 3);
  int bridges = 0;
  for (uint8_t f : col.pieces[0].flags) bridges += f == 0;
  EXPECT_EQ(bridges, 2);
  FreePolygon(p);
}

TEST(PolygonObject, HoleRemovalKeepsTheAreaForManyHoles) {
  Region r{rect(0, 0, 10000, 10000), {}};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      r.holes.push_back(rect(500 + i * 1900, 500 + j * 1900, 1500 + i * 1900, 1200 + j * 1900));
  PkPolygon* p = build(r);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RemoveHoles(p));
  Collector col;
  ASSERT_TRUE(QxMisc_Triangulate(p, 3, &Collector::proc, &col));
  // The 25 holes of 1000 by 700 leave 1e8 - 17.5e6 = 82.5e6. They stand in exact rows and columns,
  // so many corners share a coordinate.
  EXPECT_NEAR(col.area(), r.area(), r.area() * 1e-6);
  FreePolygon(p);
}

TEST(PolygonObject, VerticalPlaneProjectsAlongX) {
  // Outline in the plane x = 50, normal along x.
  std::vector<float> pts = {50, 0, 0, 50, 800, 0, 50, 800, 600, 50, 0, 600};
  std::vector<uint8_t> flags(4, 1);
  PkPolygon* p = nullptr;
  // Seen in x and y this outline is just a line without area, so the library has to work in the
  // y-z plane and still return x = 50 for every corner.
  ASSERT_TRUE(InitPolygon(&p, 4, pts.data(), flags.data(), 1, 8));
  std::vector<float> hole = {50, 200, 200, 50, 400, 200, 50, 400, 400, 50, 200, 400};
  ASSERT_TRUE(AddHoleToPolygon(p, 4, hole.data(), flags.data()));
  ASSERT_TRUE(RemoveHoles(p));
  Collector col;
  ASSERT_TRUE(QxMisc_Triangulate(p, 3, &Collector::proc, &col));
  EXPECT_NEAR(col.area(), 800.0 * 600 - 200.0 * 200, 1e-2);
  for (const auto& t : col.pieces)
    for (int i = 0; i < 3; ++i) { EXPECT_FLOAT_EQ(t.pts[3 * i], 50.0f); }
  FreePolygon(p);
}

TEST(PolygonObject, CapacitiesAreEnforcedAndLeaveTheObjectAsItWas) {
  auto outer = xyz(rect(0, 0, 1000, 1000));
  auto hole = xyz(rect(100, 100, 200, 200));
  std::vector<uint8_t> flags(4, 1);
  PkPolygon* p = nullptr;
  ASSERT_TRUE(InitPolygon(&p, 4, outer.data(), flags.data(), 1, 8));
  EXPECT_TRUE(AddHoleToPolygon(p, 4, hole.data(), flags.data()));
  EXPECT_FALSE(AddHoleToPolygon(p, 4, hole.data(), flags.data()));  // hole table full
  FreePolygon(p);

  ASSERT_TRUE(InitPolygon(&p, 4, outer.data(), flags.data(), 2, 4));  // room for 4 + 2*2 points
  // Eight points are more than the object has room for, although its hole table is still empty.
  EXPECT_FALSE(AddHoleToPolygon(p, 8, std::vector<float>(24, 1).data(), std::vector<uint8_t>(8, 1).data()));
  ASSERT_TRUE(RemoveHoles(p));
  Collector col;
  ASSERT_TRUE(QxMisc_Triangulate(p, 3, &Collector::proc, &col));
  // The full square shows that the refused hole left nothing behind.
  EXPECT_NEAR(col.area(), 1e6, 1e-3);
  FreePolygon(p);
}

TEST(PolygonObject, BadArgumentsAreRefused) {
  auto outer = xyz(rect(0, 0, 10, 10));
  std::vector<uint8_t> flags(4, 1);
  // Starts as a non-null value so that the check after the refused call proves InitPolygon has set
  // it to null.
  PkPolygon* p = reinterpret_cast<PkPolygon*>(1);
  EXPECT_FALSE(InitPolygon(&p, -1, outer.data(), flags.data(), 0, 4));
  EXPECT_EQ(p, nullptr);
  EXPECT_FALSE(InitPolygon(&p, 4, nullptr, flags.data(), 0, 4));
  EXPECT_FALSE(InitPolygon(nullptr, 4, outer.data(), flags.data(), 0, 4));
  EXPECT_FALSE(AddHoleToPolygon(nullptr, 4, outer.data(), flags.data()));
  EXPECT_FALSE(RemoveHoles(nullptr));
  EXPECT_FALSE(QxMisc_Triangulate(nullptr, 3, &Collector::proc, nullptr));
  FreePolygon(nullptr);
  // Null arrays are accepted here because the count is 0. With a count of 4 they were refused
  // above.
  ASSERT_TRUE(InitPolygon(&p, 0, nullptr, nullptr, 0, 0));  // an empty object is valid
  EXPECT_TRUE(RemoveHoles(p));
  Collector col;
  EXPECT_TRUE(QxMisc_Triangulate(p, 3, &Collector::proc, &col));
  EXPECT_TRUE(col.pieces.empty());
  FreePolygon(p);
}

TEST(PolygonObject, HoleOutsideTheOutlineCannotBeBridged) {
  PkPolygon* p = build({rect(0, 0, 1000, 1000), {rect(2000, 200, 2500, 800)}});
  ASSERT_NE(p, nullptr);
  // AddHoleToPolygon accepted this hole, so its position only matters when the holes are joined.
  // The object must still be freed after the failure.
  EXPECT_FALSE(RemoveHoles(p));
  FreePolygon(p);
}

TEST(PolygonObject, HoleTouchingTheOutlineAtACorner) {
  // The hole's corner lies on the outline's lower edge.
  Region r{rect(0, 0, 1000, 1000), {{{500, 0}, {700, 300}, {300, 300}}}};
  PkPolygon* p = build(r);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RemoveHoles(p));
  Collector col;
  ASSERT_TRUE(QxMisc_Triangulate(p, 3, &Collector::proc, &col));
  // The touching corner (500, 0) lies within an edge, not on an outline corner. The hole takes 400
  // * 300 / 2 = 60000 off 1e6.
  EXPECT_NEAR(col.area(), r.area(), 1.0);
  FreePolygon(p);
}

TEST(Triangulate, ShortEdgesAreDroppedAndFlatCornersCut) {
  // A repeated corner (edge shorter than 0.1) and a corner 0.5 off the line.
  Poly outer{{0, 0}, {500, 0.5}, {1000, 0}, {1000, 0.05}, {1000, 1000}, {0, 1000}};
  PkPolygon* p = build({outer, {}});
  ASSERT_NE(p, nullptr);
  Collector col;
  ASSERT_TRUE(QxMisc_Triangulate(p, 3, &Collector::proc, &col));
  // The corner at (500, 0.5) cuts a sliver of 1000 * 0.5 / 2 = 250 off the square, so 300 allows
  // the result with or without that corner.
  EXPECT_NEAR(col.area(), 1e6, 300);
  FreePolygon(p);
}

TEST(Triangulate, FlagsFollowTheEdgesAndCutsCarryZero) {
  auto pts = xyz(rect(0, 0, 100, 100));
  std::vector<uint8_t> flags{1, 0, 1, 0};
  PkPolygon* p = nullptr;
  ASSERT_TRUE(InitPolygon(&p, 4, pts.data(), flags.data(), 0, 4));
  Collector col;
  ASSERT_TRUE(QxMisc_Triangulate(p, 3, &Collector::proc, &col));
  ASSERT_EQ(col.pieces.size(), 2u);
  int ones = 0, zeros = 0;
  for (const auto& t : col.pieces)
    for (uint8_t f : t.flags) (f ? ones : zeros)++;
  EXPECT_EQ(ones, 2);
  // Two zeros come from the outline's own edges and two from the diagonal, which appears once in
  // each triangle.
  EXPECT_EQ(zeros, 4);
  FreePolygon(p);
}

TEST(Cmovesl, CopiesCountBytes) {
  const char src[] = "abcdefghij";
  char dst[16];
  // Filling the buffer first makes a byte written past the count visible: the eighth character
  // must still be a dash.
  std::memset(dst, '-', sizeof dst);
  EXPECT_EQ(cmovesl(src, dst, 7), 7);
  EXPECT_EQ(std::string(dst, 8), "abcdefg-");
  EXPECT_EQ(cmovesl(src, dst, 0), 0);
  EXPECT_EQ(cmovesl(src, dst, -3), 0);
  EXPECT_EQ(cmovesl(nullptr, dst, 3), 0);
}

}  // namespace
