// Polygon generators of the simple entities: lines, 3D lines, auxiliary
// lines, circles, arcs, ellipses, 3D arcs and shell-construction elements,
// reached through EntExpandPolygons once installed.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/tests/fake_port.h"

namespace {


// The expansion switches are shared by the whole program, so SetUp saves them and TearDown puts
// them back. A test may therefore change a switch without affecting the next one.
class SimplePolygons : public testing::Test {
 protected:
  void SetUp() override {
    SimplePolygonsInstall();
    Got().Clear();
    saved_ = ExpandSwitches();
  }
  void TearDown() override {
    ExpandSwitches() = saved_;
    Got().Clear();
  }
  // The result refers to the shared collector, not to a copy. The next call clears and refills it,
  // so every reference obtained earlier then shows the new faces. Entity and options are taken by
  // value, so the caller's records stay as they were.
  std::vector<TFaceRec>& Faces(TEntRec e, TDrawOpts o = Opts()) {
    Got().Clear();
    EntExpandPolygons(o, e, Unit(), FaceSink, 0);
    return Got().faces;
  }
  TExpandSwitches saved_;
};

TEST(EntHasPolygons, KindsWithoutFaces) {
  for (int16_t k : {0, 5, 7, 10, 15, 27, 31, 35, 36, 37}) EXPECT_FALSE(EntHasPolygons(k)) << k;
  for (int16_t k : {1, 2, 8, 14, 16, 30, 34}) EXPECT_TRUE(EntHasPolygons(k)) << k;
}

TEST_F(SimplePolygons, LineIsAChainOrAFaceBetweenItsHeights) {
  TEntRec l = Ent(VXEntLin);
  l.lin.pt1 = {0, 0, 5};
  l.lin.pt2 = {10, 0, 5};
  auto& f = Faces(l);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].face.user0, 0);  // edge chain
  EXPECT_EQ(f[0].face.user1, 1);  // open
  EXPECT_EQ(f[0].face.ply.npnts, 1);  // one edge between two points
  EXPECT_EQ(PolyRecordPoints(f[0].face), 2);
  EXPECT_TRUE(Near(f[0].face.ply.poly[1], {10, 0, 5}));
  // The ends now differ in height, 5 and 100, so the line spans an upright rectangle. It runs
  // along the bottom at z = 5 first and then up to z = 100.
  l.lin.pt2.z = 100;
  auto& g = Faces(l);
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0].face.user0, 1);
  ASSERT_EQ(g[0].face.ply.npnts, 4);
  EXPECT_TRUE(Near(g[0].face.ply.poly[1], {10, 0, 5}));
  EXPECT_TRUE(Near(g[0].face.ply.poly[2], {10, 0, 100}));
  EXPECT_EQ(VisibleEdges(g[0].face), 4);
}

TEST_F(SimplePolygons, ThreeDLinesAndAuxiliaryLines) {
  TEntRec l = Ent(VXEntLn3);
  l.lin.pt1 = {0, 0, 1};
  // The ends differ in height here too, but a 3D line keeps its two points and stays a single
  // edge.
  l.lin.pt2 = {3, 4, 9};
  auto& f = Faces(l);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].face.ply.npnts, 1);
  EXPECT_TRUE(Near(f[0].face.ply.poly[1], {3, 4, 9}));
  TEntRec a = Ent(VXEntAuxLine);
  EXPECT_TRUE(Faces(a).empty());
}

// Angles are in radians. The division counts the steps of a full turn, so a shorter arc gets its
// share of them. clos stays 0 from the zeroed record, which leaves the arc an outline.
TEntRec Arc3D(float a0, float a1, int division) {
  TEntRec e = Solid(VXEntAr3);
  e.sol.rad = 10;
  e.sol.bang = a0;
  e.sol.eang = a1;
  e.sol.division = int16_t(division);
  return e;
}

TEST_F(SimplePolygons, StepsOfThreeDArcs) {
  auto& full = Faces(Arc3D(0, 2 * std::numbers::pi_v<float>, 36));
  ASSERT_EQ(full.size(), 1u);
  // A closed chain does not repeat its first point, so 36 edges need just 36 points.
  EXPECT_EQ(full[0].face.ply.npnts, 36);
  EXPECT_EQ(full[0].face.user1, 0);  // closed
  auto& quarter = Faces(Arc3D(0, std::numbers::pi_v<float> / 2, 12));
  ASSERT_EQ(quarter.size(), 1u);
  // A quarter of 12 steps is 3 edges. The last point lies at 90 degrees on radius 10, which is
  // (0,10,0).
  EXPECT_EQ(quarter[0].face.ply.npnts, 3);  // three edges, four points
  EXPECT_EQ(PolyRecordPoints(quarter[0].face), 4);
  EXPECT_EQ(quarter[0].face.user1, 1);
  EXPECT_TRUE(Near(quarter[0].face.ply.poly[3], {0, 10, 0}, 1e-3f));
  auto& fine = Faces(Arc3D(0, std::numbers::pi_v<float>, 100));
  ASSERT_EQ(fine.size(), 1u);
  // Half of 100 steps would be 50 edges, but the limit on points cuts the chain to 35.
  EXPECT_EQ(fine[0].face.ply.npnts, 35);  // 36 points at most
  EXPECT_EQ(PolyRecordPoints(fine[0].face), 36);
  TEntRec filled = Arc3D(0, std::numbers::pi_v<float>, 12);
  filled.sol.clos = 1;
  auto& face = Faces(filled);
  ASSERT_EQ(face.size(), 1u);
  // With clos set, the same half arc comes out as a face (user0 = 1) instead of an edge chain.
  EXPECT_EQ(face[0].face.user0, 1);
}

TEST_F(SimplePolygons, CirclesWithHeightBecomeCylinders) {
  TEntRec c = Ent(VXEntCrc);
  c.arc.Center = {5, 5, 0};
  c.arc.Radius = 2;
  c.arc.base = 0;
  c.arc.hite = 0;
  auto& flat = Faces(c);
  ASSERT_EQ(flat.size(), 1u);
  EXPECT_EQ(flat[0].face.user0, 0);
  TVec3 p;
  MatrixTransform(flat[0].face.ply.poly[0], flat[0].m, p);
  // The chain starts at angle 0, so its first point is the centre x plus the radius, 5 + 2 = 7.
  EXPECT_TRUE(Near(p, {7, 5, 0}));
  c.arc.hite = 30;
  auto& tall = Faces(c);
  EXPECT_GT(tall.size(), 4u);
  // Each piece of the wall is a rectangle, so there is no cap among them yet.
  for (const TFaceRec& f : tall) EXPECT_EQ(f.face.ply.npnts, 4);
  // Hidden-line collection with circles as faces adds the caps.
  ExpandSwitches().circlesAsFaces = 1;
  TDrawOpts o = Opts();
  o.hiddenLine = 1;
  TFakePort port;
  TPortScope scope(&port);
  // The count is taken now because tall refers to the collector, which the next call to Faces
  // clears.
  const size_t walls = tall.size();
  EXPECT_EQ(Faces(c, o).size(), walls + 2);
}

TEST_F(SimplePolygons, EllipseFollowsItsMatrix) {
  TEntRec e = Ent(VXEntEll);
  e.ell.cent = {0, 0, 0};
  e.ell.rads = {4, 2, 0};
  e.ell.ang1 = 0;
  e.ell.ang2 = std::numbers::pi_v<float> / 2;
  e.ell.ang3 = 0;
  auto& f = Faces(e);
  ASSERT_EQ(f.size(), 1u);
  const TEntRec& ch = f[0].face;
  // A quarter turn over the radii 4 and 2 starts at (4,0,0) and ends at (0,2,0), once the face's
  // matrix is applied.
  TVec3 first, last;
  MatrixTransform(ch.ply.poly[0], f[0].m, first);
  MatrixTransform(ch.ply.poly[ch.ply.npnts], f[0].m, last);  // an open chain: one point more than edges
  EXPECT_TRUE(Near(first, {4, 0, 0}, 1e-3f));
  EXPECT_TRUE(Near(last, {0, 2, 0}, 1e-3f));
}

TEST_F(SimplePolygons, ShellElementFacesBySubKind) {
  // One set of corners serves every sub-kind: 10 long, 5 from front to back and 20 high. Only
  // rbart changes between the cases, so it alone decides the number of faces.
  TEntRec r = Ent(VXEntRoh);
  r.roh.rbFront1 = {0, 0, 0};
  r.roh.rbFront2 = {10, 0, 0};
  r.roh.rbBack1 = {0, 5, 0};
  r.roh.rbBack2 = {10, 5, 0};
  r.roh.base = 0;
  r.roh.hite = 20;
  r.roh.rbDepth = 2;
  const struct {
    int16_t kind;
    size_t faces;
  } cases[] = {{1, 4}, {2, 5}, {3, 4}, {4, 4}, {5, 3}, {6, 6}, {7, 4}, {9, 0}};
  for (const auto& c : cases) {
    r.roh.rbart = c.kind;
    auto& f = Faces(r);
    // Sub-kind 9 must give nothing. The loop below does not run for it, so this count is its only
    // check.
    EXPECT_EQ(f.size(), c.faces) << c.kind;
    for (const TFaceRec& q : f) {
      // The second corner of every face lies at the top height, so a flat face at the base would
      // fail here.
      EXPECT_EQ(q.face.ply.poly[1].z, 20.0f);
      EXPECT_EQ(VisibleEdges(q.face), 4);
    }
  }
}

}  // namespace
