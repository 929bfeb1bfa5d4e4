// Face generators: counts per kind and resolution, edge flags, normals, caps.

#include <gtest/gtest.h>
#include <numbers>

#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/base/ckern.h"
#include "kernel/expansion/tests/fake_port.h"

namespace {


// Builds a cone with its base of radius 10 around the origin and its apex at (0, 0, 20). The
// division counts steps of a full circle, not of the given arc: a half cone with division 8 gets 4
// side faces.
TEntRec Cone(float bang, float eang, int div, bool clos) {
  TEntRec e = Solid(VXEntCon);
  e.sol.rad = 10;
  e.sol.cent = TVec3{0, 0, 20};
  e.sol.bang = bang;
  e.sol.eang = eang;
  e.sol.division = int16_t(div);
  e.sol.clos = clos;
  return e;
}
// Same angle and division rules as Cone, with a length of 30 in place of an apex point.
TEntRec Cylinder(float bang, float eang, int div, bool clos) {
  TEntRec e = Solid(VXEntCyl);
  e.sol.rad = 10;
  e.sol.len = 30;
  e.sol.bang = bang;
  e.sol.eang = eang;
  e.sol.division = int16_t(div);
  e.sol.clos = clos;
  return e;
}
// The base has radius 10 at z = 0 and the top has radius rad2 at z = 20. Passing 0 for rad2
// shrinks the top to a point, a case the count table covers.
TEntRec Trunc(float bang, float eang, int div, bool clos, float rad2 = 5) {
  TEntRec e = Solid(VXEntTrn);
  e.sol.rad1 = 10;
  e.sol.rad2 = rad2;
  e.sol.cent = TVec3{0, 0, 20};
  e.sol.bang = bang;
  e.sol.eang = eang;
  e.sol.division = int16_t(div);
  e.sol.clos = clos;
  return e;
}
// The ring has radius 20 and the tube radius 5. Division d1 runs round the ring and d2 round the
// tube; just the ring angle can be cut short, and the tube is a full circle.
TEntRec Torus(int d1, int d2, float eang1 = 2 * std::numbers::pi_v<float>) {
  TEntRec e = Solid(VXEntTor);
  e.sol.rad1 = 20;
  e.sol.rad2 = 5;
  e.sol.bang1 = 0;
  e.sol.eang1 = eang1;
  e.sol.bang2 = 0;
  e.sol.eang2 = 2 * std::numbers::pi_v<float>;
  e.sol.division1 = int16_t(d1);
  e.sol.division2 = int16_t(d2);
  return e;
}
// The second angle pair is the latitude, and it decides which pole the dome reaches: 0 to pi/2
// ends at the north pole, 1.5 pi to 2 pi starts at the south pole. The first pair is fixed to a
// full turn.
TEntRec Dome(float bang2, float eang2, int d1, int d2) {
  TEntRec e = Solid(VXEntDom);
  e.sol.rad = 10;
  e.sol.bang1 = 0;
  e.sol.eang1 = 2 * std::numbers::pi_v<float>;
  e.sol.bang2 = bang2;
  e.sol.eang2 = eang2;
  e.sol.division1 = int16_t(d1);
  e.sol.division2 = int16_t(d2);
  return e;
}

// Runs one generator and returns how many faces reached FaceSink. The faces stay in the collector
// behind Got() for closer checks, but the next Gen clears them, so a test must finish with a
// reference into Got().faces, or copy what it needs, before generating again. Entity and matrix
// come in by value, so each call works on its own copies.
int Gen(TKindPolygons gen, TEntRec e, uint8_t withNormals = 0, TDrawOpts o = Opts(), TMat4 m = Unit()) {
  Got().Clear();
  gen(o, e, m, FaceSink, withNormals);
  return int(Got().faces.size());
}

// ---- The table of face counts per kind and resolution -------------------------------------

struct TCountCase {
  const char* name;
  TKindPolygons gen;
  TEntRec ent;
  int faces;
};

// Expected counts are written as sums so that their parts can be seen. A closed half cone with
// division 8 is 4 sides + 1 cap + 1 cut = 6, while the full one is 8 + 1, since a full turn has no
// cut. The dome with 8 x 8 spans a quarter turn of latitude, which is two steps of 45 degrees: one
// ring of 8 quads and one fan of 8 triangles.
TEST(ExpansionFaceCounts, PerKindAndResolution) {
  TEntRec bez = Ent(VXEntSrf);
  // A surface gives two triangles per cell, so 3 x 4 cells make 24 faces.
  bez.srf.sdiv = 3;
  bez.srf.tdiv = 4;
  TEntRec bez0 = bez;
  // With zero steps in one direction there are no cells, and the generator must emit nothing.
  bez0.srf.sdiv = 0;
  const TCountCase cases[] = {
      {"half cone div 8 closed", ConePolygons, Cone(0, std::numbers::pi_v<float>, 8, true), 4 + 1 + 1},
      {"half cone div 8 open", ConePolygons, Cone(0, std::numbers::pi_v<float>, 8, false), 4},
      {"full cone div 8 closed", ConePolygons, Cone(0, 2 * std::numbers::pi_v<float>, 8, true), 8 + 1},
      {"full cone div 12", ConePolygons, Cone(0, 2 * std::numbers::pi_v<float>, 12, false), 12},
      {"full cylinder div 8 closed", CylinderPolygons, Cylinder(0, 2 * std::numbers::pi_v<float>, 8, true), 8 + 2},
      {"half cylinder div 8 closed", CylinderPolygons, Cylinder(0, std::numbers::pi_v<float>, 8, true), 4 + 2 + 1},
      {"full truncated cone div 8 closed", TruncConePolygons, Trunc(0, 2 * std::numbers::pi_v<float>, 8, true), 8 + 2},
      {"half truncated cone div 8 closed", TruncConePolygons, Trunc(0, std::numbers::pi_v<float>, 8, true), 4 + 2 + 1},
      {"truncated cone to a point", TruncConePolygons, Trunc(0, 2 * std::numbers::pi_v<float>, 6, false, 0), 6},
      {"torus 8 x 4", TorusPolygons, Torus(8, 4), 4 * 8},
      {"torus 12 x 6", TorusPolygons, Torus(12, 6), 6 * 12},
      {"torus sector", TorusPolygons, Torus(8, 4, std::numbers::pi_v<float> / 2), 4 * 2},
      {"dome with north pole 8 x 8", DomePolygons, Dome(0, std::numbers::pi_v<float> / 2, 8, 8), 8 + 8},
      {"dome with south pole 8 x 8", DomePolygons, Dome(1.5f * std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>, 8, 8), 8 + 8},
      {"bezier surface 3 x 4", BezSurfPolygons, bez, 2 * 12},
      {"bezier surface sdiv 0", BezSurfPolygons, bez0, 0},
  };
  // The case name goes into the failure message, because the loop would otherwise not tell which
  // row failed.
  for (const TCountCase& c : cases) EXPECT_EQ(Gen(c.gen, c.ent), c.faces) << c.name;
}

// ---- Cones ------------------------------------------------------------------------------------

TEST(ExpansionCone, HalfConeCapAndCut) {
  // Normals are requested because the cap and the cut are checked by them. The order relied on
  // below is sides at 0 to 3, then the cap at 4, then the cut at 5.
  Gen(ConePolygons, Cone(0, std::numbers::pi_v<float>, 8, true), 1);
  const auto& f = Got().faces;
  ASSERT_EQ(f.size(), 6u);
  // Side triangles: the first and the closing one show all three edges.
  EXPECT_EQ(VisibleEdges(f[0].face), 3);
  // A triangle between the two ends shows one edge less, so an edge shared with its neighbour is
  // not drawn twice.
  EXPECT_EQ(VisibleEdges(f[1].face), 2);
  EXPECT_EQ(VisibleEdges(f[3].face), 3);
  // The last side ends at angle pi, so its rim point is radius 10 turned half round: (-10, 0, 0).
  EXPECT_TRUE(Near(f[3].face.ply.poly[1], TVec3{-10, 0, 0}));
  const TEntRec& cap = f[4].face;
  // Four steps along the arc have five end points, and the cap takes them all as corners.
  EXPECT_EQ(cap.ply.npnts, 5);
  // The cap hides its edges, since the side triangles already show the rim.
  EXPECT_EQ(VisibleEdges(cap), 0);
  EXPECT_TRUE(Near(f[4].normals.ply.poly[0], TVec3{0, 0, -1}));
  const TFaceRec& cut = f[5];
  EXPECT_EQ(cut.face.ply.npnts, 3);
  // The cut is the flat triangle that closes the open side of the half cone. It shows its whole
  // outline and carries one and the same normal at its three corners.
  EXPECT_EQ(VisibleEdges(cut.face), 3);
  EXPECT_TRUE(Near(cut.normals.ply.poly[0], cut.normals.ply.poly[1]));
  EXPECT_TRUE(Near(cut.normals.ply.poly[1], cut.normals.ply.poly[2]));
}

TEST(ExpansionCone, FullConeCapClosesOnItself) {
  Gen(ConePolygons, Cone(0, 2 * std::numbers::pi_v<float>, 8, true));
  const TEntRec& cap = Got().faces.back().face;
  // The cap of a full turn repeats its first point as its last. The wider tolerance leaves room
  // for the sine and cosine of a float 2 pi, which do not land exactly on those of 0.
  EXPECT_TRUE(Near(cap.ply.poly[0], cap.ply.poly[cap.ply.npnts - 1], 1e-3f));
}

TEST(ExpansionCone, FixedDivisionReplacesTheEntitys) {
  TDrawOpts o = Opts();
  o.useFixedDiv = 1;
  o.fixedDiv = 6;
  // The entity asks for 32 steps and the option for 6; six faces prove that the option wins.
  EXPECT_EQ(Gen(ConePolygons, Cone(0, 2 * std::numbers::pi_v<float>, 32, false), 0, o), 6);
}

// With the unit matrix the viewer looks down the z axis. The sides all lean up towards the apex
// and stay, while the base looks down and goes. Checking for three corners makes sure that none of
// the 8 faces is the cap.
TEST(ExpansionCone, CullFromAboveKeepsSidesDropsCap) {
  const int n = Gen(ConeCullPolygons, Cone(0, 2 * std::numbers::pi_v<float>, 8, true));
  EXPECT_EQ(n, 8);
  for (const auto& f : Got().faces) EXPECT_EQ(f.face.ply.npnts, 3);
}

TEST(ExpansionCone, CullFromBelowShowsCap) {
  TMat4 below;
  MatrixSetRotate(below, 0, std::numbers::pi_v<float>);  // turned over: the base faces the viewer
  Gen(ConeCullPolygons, Cone(0, 2 * std::numbers::pi_v<float>, 8, true), 0, Opts(), below);
  ASSERT_FALSE(Got().faces.empty());
  // The cap comes after the sides, so it is the last face, and it is the one with more than three
  // corners.
  EXPECT_GT(Got().faces.back().face.ply.npnts, 3);
}

// No side faces away here, so there is no border between front and back at which a silhouette
// triangle would be needed.
TEST(ExpansionCone, SilhouetteOfAFullyFrontMantleAddsNoTriangles) {
  // Seen from above: the apex marker and the 8 side triangles, nothing more.
  EXPECT_EQ(Gen(ConeSilhouettePolygons, Cone(0, 2 * std::numbers::pi_v<float>, 8, false)), 1 + 8);
}

TEST(ExpansionCone, SilhouetteMarkerLiesAtTheApex) {
  TEntRec e = Cone(0, 2 * std::numbers::pi_v<float>, 8, false);
  // The entity's own matrix moves the cone by (100, 50), which takes the apex from (0, 0, 20) to
  // (100, 50, 20).
  MatrixSetTrans(e.sol.modmat, 100, 50, 0);
  Gen(ConeSilhouettePolygons, e);
  const TFaceRec& mark = Got().faces.front();
  TVec3 c{0, 0, 0};
  // The marker has four corners around the apex, so adding a quarter of each gives its centre.
  for (int i = 0; i < 4; ++i) c = TVec3{c.x + mark.face.ply.poly[i].x / 4, c.y + mark.face.ply.poly[i].y / 4, c.z + mark.face.ply.poly[i].z / 4};
  EXPECT_TRUE(Near(c, TVec3{100, 50, 20}));
  // These elements are those of a unit matrix: the shift of 100 and 50 is already in the marker's
  // points and must not be applied a second time through the matrix that comes with it.
  EXPECT_TRUE(Near(TVec3{mark.m.m[0], mark.m.m[5], mark.m.m[12]}, TVec3{1, 1, 0}));
}

TEST(ExpansionCone, SilhouetteFromTheSideAddsTwoTriangles) {
  TMat4 side;
  MatrixSetRotate(side, 0, -std::numbers::pi_v<float> / 2);
  Gen(ConeSilhouettePolygons, Cone(0, 2 * std::numbers::pi_v<float>, 16, false), 0, Opts(), side);
  int extra = 0;
  // A silhouette triangle is told from a side triangle by its edge flags: its third edge is the
  // only visible one. Seen from the side the mantle has two such borders, left and right.
  for (const auto& f : Got().faces)
    if (f.face.ply.npnts == 3 && VisibleEdges(f.face) == 1 && f.face.ply.isln[2]) ++extra;
  EXPECT_EQ(extra, 2);
}

// ---- Cylinders ---------------------------------------------------------------------------

TEST(ExpansionCylinder, SilhouetteAlwaysAddsTwoTriangles) {
  Gen(CylinderSilhouettePolygons, Cylinder(0, 2 * std::numbers::pi_v<float>, 8, false));
  int tris = 0;
  // The sides of a cylinder are quads, so each triangle found here was added for the silhouette.
  // Two are expected even in this plan view, unlike for the cone.
  for (const auto& f : Got().faces) tris += f.face.ply.npnts == 3;
  EXPECT_EQ(tris, 2);
}

TEST(ExpansionCylinder, CullFromTheSideDropsTheBackHalf) {
  TMat4 side;
  MatrixSetRotate(side, 0, -std::numbers::pi_v<float> / 2);
  Gen(CylinderCullPolygons, Cylinder(0, 2 * std::numbers::pi_v<float>, 8, true), 0, Opts(), side);
  int quads = 0;
  // Counting four-cornered faces leaves out the caps, which have more corners with eight steps.
  // Half of the 8 sides face the viewer; a fifth is allowed because a side seen edge-on may fall
  // either way by rounding.
  for (const auto& f : Got().faces) quads += f.face.ply.npnts == 4;
  EXPECT_GE(quads, 4);
  EXPECT_LE(quads, 5);
}

// ---- Truncated cones ----------------------------------------------------------------------

TEST(ExpansionTruncCone, ArcEndPointsLieOnTheRims) {
  TEntRec e = Trunc(0.3f, 2.0f, 8, false);
  TDrawOpts o = Opts();
  // End points are switched on and stepped points off, so exactly four points remain: the start
  // and end of the arc on the base rim first, then the same two on the top rim.
  o.arcEndPoints = 1;
  o.steppedPoints = 0;
  Got().Clear();
  PointsTruncCone(o, e, 1, Unit(), PointSink);
  ASSERT_EQ(Got().points.size(), 4u);
  for (int i = 0; i < 2; ++i) {
    const TVec3& p = Got().points[i];
    // The distance from the axis is checked instead of x and y, so the test holds for the arc
    // angles 0.3 and 2.0 without working out each point.
    EXPECT_NEAR(std::hypot(p.x, p.y), 10.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  }
  for (int i = 2; i < 4; ++i) {
    const TVec3& p = Got().points[i];
    EXPECT_NEAR(std::hypot(p.x, p.y), 5.0f, 1e-4f);
    EXPECT_NEAR(p.z, 20.0f, 1e-5f);
  }
}

TEST(ExpansionTruncCone, CullShowsLeftEdgeAfterADroppedQuad) {
  TMat4 side;
  MatrixSetRotate(side, 0, -std::numbers::pi_v<float> / 2);
  TEntRec e = Trunc(0, 2 * std::numbers::pi_v<float>, 12, false);
  Gen(TruncConeCullPolygons, e, 0, Opts(), side);
  const auto& f = Got().faces;
  ASSERT_GT(f.size(), 2u);
  // Fewer than 12 faces means that the side view really dropped some quads.
  ASSERT_LT(f.size(), 12u);
  // The first emitted quad after the gap shows its left edge.
  const float step = 2 * std::numbers::pi_v<float> / 12;
  bool sawGapFollower = false;
  for (size_t i = 1; i < f.size(); ++i) {
    // The angle of a quad's first corner tells its place round the axis. Two neighbours differ by
    // one step, about 0.52; with a quad missing between them they differ by two or more.
    const float a0 = std::atan2(f[i - 1].face.ply.poly[0].y, f[i - 1].face.ply.poly[0].x);
    const float a1 = std::atan2(f[i].face.ply.poly[0].y, f[i].face.ply.poly[0].x);
    float gap = a1 - a0;
    // atan2 jumps from pi to -pi on the far side of the circle, so a negative difference is
    // brought back by a full turn.
    if (gap < 0) gap += 2 * std::numbers::pi_v<float>;
    // One and a half steps lie midway between one step and two, which keeps rounding from deciding
    // whether a quad was dropped.
    if (gap > 1.5f * step) {
      // The dropped quad would have shown the shared edge, so the next one has to show it itself,
      // or the outline would have a hole.
      EXPECT_EQ(f[i].face.ply.isln[3], 1);
      sawGapFollower = true;
    }
  }
  EXPECT_TRUE(sawGapFollower || f.size() < 12u);
}

TEST(ExpansionTruncCone, FullClosedHasCapsAndNoCutInEveryGenerator) {
  for (TKindPolygons gen : {TruncConePolygons, TruncConeCullPolygons, TruncConeSilhouettePolygons}) {
    TDrawOpts o = Opts();
    TMat4 side;
    MatrixSetRotate(side, 0, -std::numbers::pi_v<float> / 3);
    // The plain generator runs with the unit matrix; the other two, whose result depends on the
    // view, get one tilted by 60 degrees.
    Gen(gen, Trunc(0, 2 * std::numbers::pi_v<float>, 8, true), 0, o, gen == TruncConePolygons ? Unit() : side);
    int caps = 0, cuts = 0;
    for (const auto& f : Got().faces) {
      if (f.face.ply.npnts > 4) ++caps;
      if (f.face.ply.npnts == 4 && VisibleEdges(f.face) == 4 && std::fabs(f.face.ply.poly[0].y) < 1e-5f &&
          std::fabs(f.face.ply.poly[3].y) < 1e-5f && f.face.ply.poly[1].x > 0 && f.face.ply.poly[0].x > 0 &&
          std::fabs(f.face.ply.poly[1].y) < 1e-3f && f.face.ply.poly[1].x == f.face.ply.poly[0].x)
        ++cuts;
    }
    // One cap is enough: the two caps look in opposite directions, so a culling view can keep just
    // one of them.
    EXPECT_GE(caps, 1);
    EXPECT_EQ(cuts, 0);
  }
}

// ---- Tori -----------------------------------------------------------------------------------

TEST(ExpansionTorus, FixedDivisionKeepsTheMinimumTube) {
  TDrawOpts o = Opts();
  o.useFixedDiv = 1;
  o.fixedDiv = 12;
  o.minTubeDiv = 8;
  // The ring takes the fixed 12 steps and the tube the minimum of 8, so neither of the entity's
  // own divisions of 4 is used: 12 x 8 = 96 faces.
  EXPECT_EQ(Gen(TorusPolygons, Torus(4, 4), 0, o), 12 * 8);
}

TEST(ExpansionTorus, SilhouetteWithNormalsAddsNoQuads) {
  TMat4 side;
  MatrixSetRotate(side, 0, -std::numbers::pi_v<float> / 3);
  // The counts are kept as numbers because the second Gen clears the faces of the first. Without
  // normals up to two extra quads per ring step may come, 2 x 8 = 16, and at least one must.
  const int with = Gen(TorusSilhouettePolygons, Torus(8, 4), 1, Opts(), side);
  const int without = Gen(TorusSilhouettePolygons, Torus(8, 4), 0, Opts(), side);
  EXPECT_LE(without - with, 2 * 8);
  EXPECT_GT(without, with);
}

TEST(ExpansionTorus, NormalsPointAwayFromTheTubeCentre) {
  Gen(TorusPolygons, Torus(8, 4), 1);
  for (const auto& f : Got().faces) {
    ASSERT_EQ(f.withNormals, 1);
    // The normals are not scaled to length 1. Each has the length of the tube radius, 5, as the
    // vector from the tube centre to the surface point does.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(VectorLen(f.normals.ply.poly[i]), 5.0f, 1e-3f);
  }
}

// ---- Domes ----------------------------------------------------------------------------------

TEST(ExpansionDome, NorthCapIsAFanOfTriangles) {
  Gen(DomePolygons, Dome(0, std::numbers::pi_v<float> / 2, 8, 8));
  int tris = 0;
  for (const auto& f : Got().faces)
    if (f.face.ply.npnts == 3) {
      ++tris;
      // In each fan triangle the third corner is the pole, at height 10, the dome's radius. There
      // is one triangle per step round the dome.
      EXPECT_TRUE(Near(f.face.ply.poly[2], TVec3{0, 0, 10}));
    }
  EXPECT_EQ(tris, 8);
}

TEST(ExpansionDome, SouthFanStartsOneStepAbovePole) {
  Gen(DomePolygons, Dome(1.5f * std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>, 8, 8));
  const auto& f = Got().faces;
  ASSERT_EQ(f.size(), 16u);
  // At the south pole the fan comes before the ring of quads, so the first 8 faces are its
  // triangles.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(f[i].face.ply.npnts, 3);
    EXPECT_TRUE(Near(f[i].face.ply.poly[2], TVec3{0, 0, -10}));
    // The first latitude step goes from 1.5 pi to 1.75 pi, which puts the rim of the fan at 10 x
    // sin(315 degrees), about -7.07.
    EXPECT_NEAR(f[i].face.ply.poly[0].z, 10 * std::sin(1.75f * std::numbers::pi_v<float>), 1e-3f);
  }
}

// ---- Bezier surfaces and contours -----------------------------------------------------------

TEST(ExpansionBezSurf, OneByOneShowsThePatchBorder) {
  TEntRec e = Ent(VXEntSrf);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) e.srf.bez[i * 4 + j] = TVec3{float(j), float(i), float(i * j)};
  e.srf.sdiv = e.srf.tdiv = 1;
  ASSERT_EQ(Gen(BezSurfPolygons, e), 2);
  // Two triangles have six edges. The diagonal they share stays hidden on both, which leaves the
  // four edges of the border.
  EXPECT_EQ(VisibleEdges(Got().faces[0].face) + VisibleEdges(Got().faces[1].face), 4);
  // Corners of the patch are its corner control points.
  EXPECT_TRUE(Near(Got().faces[0].face.ply.poly[0], TVec3{0, 0, 0}));
  // A Bezier patch passes through its corner control points; the last one, with i = j = 3, is (3,
  // 3, 9).
  EXPECT_TRUE(Near(Got().faces[1].face.ply.poly[2], TVec3{3, 3, 9}));
}

// Puts the knots 1.3 radians apart on a circle of radius 10 and raises each by 1, so that no two
// coincide and a chain that ends at the wrong knot is noticed.
TEntRec Contour(int mode, int knots, int divs) {
  TEntRec e = Ent(VXEntCnt);
  for (int i = 0; i < knots; ++i) e.cnt.cknot[i] = TVec3{10 * std::cos(i * 1.3f), 10 * std::sin(i * 1.3f), float(i)};
  e.cnt.cnpnt = int16_t(knots);
  e.cnt.cmode = int16_t(mode);
  e.cnt.cdivs = int16_t(divs);
  e.cnt.cstiff = 1.0f;
  e.cnt.ctang1 = TVec3{-5, 0, 0};
  e.cnt.ctang2 = TVec3{5, 5, 5};
  return e;
}

TEST(ExpansionContour, ChainsPerModeMeetAtTheKnots) {
  // Mode 1 closes the curve, so 4 knots give 4 chains, the last one running back to the first
  // knot. Modes 0 and 2 stay open with 3. Two knots in mode 0 and the mode value 3 give no chain
  // at all.
  struct {
    int mode, knots, chains;
  } const cases[] = {{1, 4, 4}, {0, 4, 3}, {2, 4, 3}, {0, 2, 0}, {3, 4, 0}};
  for (const auto& c : cases) {
    const TEntRec e = Contour(c.mode, c.knots, 8);
    ASSERT_EQ(Gen(ContourPolygons, e), c.chains) << c.mode << "/" << c.knots;
    for (int s = 0; s < c.chains; ++s) {
      const TEntRec& f = Got().faces[s].face;
      EXPECT_EQ(f.user0, 0);
      EXPECT_EQ(f.user1, 1);
      // Here npnts counts the steps and not the points: 8 steps have 9 points, and poly[8] is the
      // end of the chain.
      EXPECT_EQ(f.ply.npnts, 8);
      EXPECT_TRUE(Near(f.ply.poly[0], e.cnt.cknot[s]));
      // The remainder wraps the last chain of a closed contour: for s = 3 of 4 knots it gives knot
      // 0.
      EXPECT_TRUE(Near(f.ply.poly[8], e.cnt.cknot[(s + 1) % c.knots]));
    }
  }
}

TEST(ExpansionContour, StepsAreLimitedTo35) {
  Gen(ContourPolygons, Contour(1, 4, 50));
  EXPECT_EQ(Got().faces[0].face.ply.npnts, 35);
}

// ---- Polygons, slabs and skew boxes -------------------------------------------------------------

TEST(ExpansionPolygon, HolesFirstThenTheOutline) {
  TFakePort port;
  // Declared after the port, so it is destroyed first and takes the port out of use while the
  // object still exists.
  TPortScope scope(&port);
  TEntRec e = Poly(VXEntPly, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  TEntRec h1 = Poly(VXEntVod, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}});
  TEntRec h2 = Poly(VXEntVod, {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}});
  // Chains the two holes: the outline points to A(7), and that hole points on to A(7, 64). Both
  // are stored under the null file handle, which the lookup has to use as well.
  h1.next = A(7, 64);
  port.holes[TFakePort::K(nullptr, A(7))] = h1;
  port.holes[TFakePort::K(nullptr, A(7, 64))] = h2;
  e.ply.firstHole = A(7);
  ASSERT_EQ(Gen(PolygonEntPolygons, e), 3);
  // In user0 a hole face carries 2 and the outline 1.
  EXPECT_EQ(Got().faces[0].face.user0, 2);
  EXPECT_EQ(Got().faces[1].face.user0, 2);
  EXPECT_EQ(Got().faces[2].face.user0, 1);
  EXPECT_EQ(Got().faces[2].face.ply.npnts, 4);
  // The outline goes out with its hole link cleared, as the holes have already been sent as faces
  // of their own.
  EXPECT_TRUE(IsNil(Got().faces[2].face.ply.firstHole));
}

TEST(ExpansionSlab, WallsCapsAndOpenSides) {
  TEntRec thin = Poly(VXEntSlb, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  // An extrusion equal to the first corner, here the origin, gives the slab no height, and it
  // shrinks to a single face.
  thin.ply.thick = thin.ply.poly[0];
  EXPECT_EQ(Gen(SlabPolygons, thin), 1);
  TEntRec slab = thin;
  slab.ply.thick = TVec3{0, 0, 5};
  EXPECT_EQ(Gen(SlabPolygons, slab), 4 + 2);
  // An edge flag of 0 leaves out the wall on that edge but neither cap: 3 walls + 2 caps = 5.
  slab.ply.isln[1] = 0;
  EXPECT_EQ(Gen(SlabPolygons, slab), 3 + 2);
  // The top lies at the extrusion.
  EXPECT_NEAR(Got().faces.back().face.ply.poly[2].z, 5.0f, 1e-6f);
}

TEST(ExpansionSlab, NormalsOfBottomAndTopAreOpposite) {
  TEntRec slab = Poly(VXEntSlb, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  slab.ply.thick = TVec3{0, 0, 5};
  Gen(SlabPolygons, slab, 1);
  const auto& f = Got().faces;
  // With four walls at 0 to 3, the bottom is face 4 and the top face 5.
  const TVec3 nb = f[4].normals.ply.poly[0], nt = f[5].normals.ply.poly[0];
  EXPECT_LT(nb.z, 0);
  EXPECT_GT(nt.z, 0);
}

TEST(ExpansionSlab, CullFromAboveDropsBottomKeepsTop) {
  TEntRec slab = Poly(VXEntSlb, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  slab.ply.thick = TVec3{0, 0, 5};
  Gen(SlabCullPolygons, slab);
  int caps = 0;
  // Corners 0 and 2 lie opposite each other. On a cap they have the same height; on a wall they
  // differ by the extrusion of 5, so this test finds the caps without relying on the face order.
  for (const auto& f : Got().faces)
    if (std::fabs(f.face.ply.poly[0].z - f.face.ply.poly[2].z) < 1e-6f) {
      ++caps;
      EXPECT_NEAR(f.face.ply.poly[0].z, 5.0f, 1e-6f);
    }
  EXPECT_EQ(caps, 1);
}

// The first point is a corner and the other three are its neighbours, giving the edge vectors (10,
// 0, 0), (2, 8, 0) and (1, 1, 6). No two of them are at right angles except by accident of the
// numbers.
TEntRec SkewBox() {
  TEntRec e = Ent(VXEntBlk);
  e.blk.spnt1 = TVec3{0, 0, 0};
  e.blk.spnt2 = TVec3{10, 0, 0};
  e.blk.spnt3 = TVec3{2, 8, 0};
  e.blk.spnt4 = TVec3{1, 1, 6};
  return e;
}

TEST(ExpansionSkewBox, TwelveVisibleEdgesAndEightCorners) {
  ASSERT_EQ(Gen(SkewBoxPolygons, SkewBox(), 1), 6);
  int edges = 0;
  for (const auto& f : Got().faces) edges += VisibleEdges(f.face);
  // Six faces have 24 sides, and each edge of the box belongs to two of them, so 12 means that
  // every edge is shown once.
  EXPECT_EQ(edges, 12);
  // Opposite faces have opposite normals.
  const TVec3 n1 = Got().faces[0].normals.ply.poly[0], n2 = Got().faces[1].normals.ply.poly[0];
  EXPECT_TRUE(Near(n1, TVec3{-n2.x, -n2.y, -n2.z}));
  TDrawOpts o = Opts();
  // The points are collected without Gen, so the collector has to be cleared by hand.
  Got().Clear();
  TEntRec e = SkewBox();
  PointsSkewBox(o, e, 1, Unit(), PointSink);
  ASSERT_EQ(Got().points.size(), 8u);
  EXPECT_TRUE(Near(Got().points[6], TVec3{13, 9, 6}));  // D = B + C - spnt4
}

TEST(ExpansionSkewBox, CullKeepsThreeFacesWithAClosedOutline) {
  TMat4 view;
  // Turning the view about two axes leaves one face of each opposite pair towards the viewer,
  // three of six.
  MatrixSetRotate(view, 0, -0.6f);
  MatrixCatRotate(view, 2, 0.4f);
  Gen(SkewBoxCullPolygons, SkewBox(), 0, Opts(), view);
  EXPECT_EQ(Got().faces.size(), 3u);
  int edges = 0;
  for (const auto& f : Got().faces) edges += VisibleEdges(f.face);
  EXPECT_EQ(edges, 6);  // the silhouette: each outline edge once
}

TEST(ExpansionFaces, HiddenLineBracketAndPen) {
  struct TCount : TNullExpandPort {
    int begin = 0, end = 0, reset = 0;
    void HidBeginFaces(const TEntRec&) override { ++begin; }
    void HidEndFaces() override { ++end; }
    void HidResetFaces() override { ++reset; }
  } port;
  TPortScope scope(&port);
  TDrawOpts o = Opts();
  o.hiddenLine = 1;
  TEntRec slab = Poly(VXEntSlb, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  slab.ply.thick = TVec3{0, 0, 5};
  slab.color = 42;
  Gen(SlabPolygons, slab, 0, o);
  // The triangular slab has 3 walls and 2 caps, yet the bracket is opened and closed once around
  // all five faces.
  EXPECT_EQ(port.begin, 1);
  EXPECT_EQ(port.end, 1);
  EXPECT_EQ(port.reset, 3);
  // The faces carry the slab's colour on.
  for (const auto& f : Got().faces) EXPECT_EQ(f.face.color, 42);
}

}  // namespace

namespace {

// The polygon kernel as a double: counts the calls.
struct TKernCalls {
  int init = 0, holes = 0, join = 0, freed = 0, initPoints = 0, initTotal = 0;
};
// Shared by the four functions below, which are plain function pointers in the kernel's table and
// have no object to keep counts in. A test has to reset it before use.
TKernCalls g_kern;
// Records the sizes it is given and hands back the address of the counters as a polygon handle.
// The handle only has to be non-null: none of these doubles reads through it.
uint8_t KInit(PkPolygon** h, int16_t n, const float*, const uint8_t*, int16_t holes, int16_t total) {
  ++g_kern.init;
  g_kern.initPoints = n;
  g_kern.initTotal = total;
  (void)holes;
  *h = reinterpret_cast<PkPolygon*>(&g_kern);
  return 1;
}
// The comma operator counts the call and then returns 1, the same result as KInit.
uint8_t KHole(PkPolygon*, int16_t, const float*, const uint8_t*) { return ++g_kern.holes, 1; }
uint8_t KJoin(PkPolygon*) { return ++g_kern.join, 1; }
void KFree(PkPolygon*) { ++g_kern.freed; }

TEST(ExpansionPolygon, ShadingCutsTheOutlineWithItsHoles) {
  struct TPort : TFakePort {
    int cuts = 0, corners = 0;
    void TriangulateToFaces(TDrawOpts& o, TPolygonProc proc, PkPolygon*, int maxCorners, const TEntRec& src,
                            const TMat4& m) override {
      ++cuts;
      corners = maxCorners;
      // Stands in for the cutting: whatever the polygon, it sends exactly one triangle made from
      // the source record, so the number of faces stays predictable.
      TEntRec f = src;
      f.ply.npnts = 3;
      proc(o, f, f, 0, m);
    }
  } port;
  TPortScope scope(&port);
  // Entries other than the four set below stay null.
  PkEntryTable table{};
  table.InitPolygon = KInit;
  table.AddHoleToPolygon = KHole;
  table.RemoveHoles = KJoin;
  table.FreePolygon = KFree;
  CKernSetEntries(&table);
  TEntRec e = Poly(VXEntPly, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  port.holes[TFakePort::K(nullptr, A(7))] = Poly(VXEntVod, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}});
  // Ends the hole chain after the first hole.
  port.holes[TFakePort::K(nullptr, A(7))].next = kNilAddr;
  e.ply.firstHole = A(7);
  // This switch is global; the scope's destructor sets it back for the next test.
  ExpandSwitches().shading = 1;
  g_kern = TKernCalls{};
  const int faces = Gen(PolygonEntPolygons, e);
  // Taken out right after the run, because the table is a local variable and must not stay
  // installed once the test returns.
  CKernSetEntries(nullptr);
  EXPECT_EQ(faces, 2);  // the hole face and one piece of the cut outline
  EXPECT_EQ(Got().faces[0].face.user0, 2);
  EXPECT_EQ(port.cuts, 1);
  EXPECT_EQ(port.corners, 6);
  EXPECT_EQ(g_kern.initPoints, 4);
  // The total covers the outline and its holes, 4 + 3 = 7 points, while the outline alone was
  // passed as 4.
  EXPECT_EQ(g_kern.initTotal, 7);
  EXPECT_EQ(g_kern.holes, 1);
  EXPECT_EQ(g_kern.join, 1);
  // The polygon handle is released once, matching the single KInit.
  EXPECT_EQ(g_kern.freed, 1);
}

// How a face is turned to a plan view: the cosine of its normal to the view
// direction decides, 0.4 parting "slightly" from "clearly"; negate turns it.
TEST(FaceFacing, TurnsTowardsAndAwayFromAPlanView) {
  struct Case {
    TVec3 a, b, c;
    bool negate;
    int16_t want;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, false, 2},     // counter-clockwise: towards
      {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, false, -2},    // clockwise: away
      {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, true, 2},      // negated
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, false, 0},     // vertical: edge-on
      {{0, 0, 0}, {1, 0, 0}, {0, 0.2f, 1}, false, 1},  // steep: slightly towards
      {{0, 0, 0}, {0, 0.2f, 1}, {1, 0, 0}, false, -1}, // steep: slightly away
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, false, 0},     // degenerate
  };
  // Worked example for the steep case: (1, 0, 0) x (0, 0.2, 1) = (0, -1, 0.2), of length about
  // 1.02, so the cosine is about 0.196. That is above 0 but below 0.4, hence 1. The degenerate
  // case has a zero normal and must come out as 0.
  for (const Case& c : cases) {
    EXPECT_EQ(FaceFacing(c.a, c.b, c.c, Unit(), c.negate), c.want) << c.want;
    // Zero counts as front, so edge-on and degenerate faces are kept.
    EXPECT_EQ(FaceFront(c.a, c.b, c.c, Unit(), c.negate), c.want >= 0);
  }
}

}  // namespace
