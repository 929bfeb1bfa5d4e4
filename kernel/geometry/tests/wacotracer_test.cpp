// The wall tracer on small wall layouts: point mapping on straight and arc
// walls, cut planes, faces, box edges and junction cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/wacotracer.h"
#include "libs/vxformat/entity.h"

namespace {

struct TSeg {
  TVec3 a, b;  // in world coordinates (mapped through the handed matrix)
  int nesting;
};
std::vector<TSeg> gLines;

void Record(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t, const TLineAttr&,
            const TMat4& m) {
  TSeg s;
  MatrixTransform(a, m, s.a);
  MatrixTransform(b, m, s.b);
  s.nesting = o.matNesting;
  gLines.push_back(s);
}

void ExpectVec(const TVec3& p, float x, float y, float z, float tol = 1e-3f) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

float Len(const TSeg& s) {
  float dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, dz = s.b.z - s.a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A straight wall from (0, 0) to (100, 0), 20 wide, 0..250 high.
TWaCo StraightWall() {
  TWaCo w;
  WaCoInit(w);
  WaCoSetLine(w, TVec3{0, 0, 0}, TVec3{100, 0, 250});
  w.Width = 20;
  return w;
}

// A quarter-turn arc wall about (10, 20) of radius 50, 10 wide, 5..105 high.
TWaCo ArcWall(bool ccw) {
  TWaCo w;
  WaCoInit(w);
  if (ccw) WaCoSetArc(w, TVec3{10, 20, 0}, 50, 0, kHalfPiF);
  else WaCoSetArc(w, TVec3{10, 20, 0}, 50, kHalfPiF, 0);
  w.Width = 10;
  w.Base = 5;
  w.Hite = 105;
  return w;
}

class WaCoTracerTest : public testing::Test {
 protected:
  void SetUp() override {
    gLines.clear();
    opts = TDrawOpts{};
    WaCoClearErr();
  }
  TDrawOpts opts;
  TLineAttr pen{1, 1, 1, 0, 1.0f, 0.0f};
  TWaCoTracer T;
};

TEST_F(WaCoTracerTest, StraightMatrixCarriesLocalPointsToTheWorld) {
  TWaCo w = StraightWall();
  WaCoTracerInit(T, w, 36);
  EXPECT_FALSE(T.IsArc);
  EXPECT_EQ(T.NumCuts, 0);
  EXPECT_FLOAT_EQ(T.Step, 1.0f);
  for (TVec3 local : {TVec3{-10, 0, 0}, TVec3{10, 50, 120}, TVec3{0, 100, 250}}) {
    TVec3 q, world, expect;
    WaCoTracerPoint(T, local, q);
    WaCoTracerToWorld(T, q, world);
    WaCo2Wrld(w, local, expect);
    ExpectVec(world, expect.x, expect.y, expect.z);
  }
}

// Points on step values land on the polygon corners, which lie on the arc;
// this holds for both running senses, and heights are kept.
TEST_F(WaCoTracerTest, ArcPointsOnStepValuesLieOnTheArc) {
  for (bool ccw : {true, false}) {
    SCOPED_TRACE(ccw);
    TWaCo w = ArcWall(ccw);
    WaCoTracerInit(T, w, 36);
    ASSERT_TRUE(T.IsArc);
    EXPECT_NEAR(T.Step, 50 * 2 * kPiF / 36, 1e-4);
    EXPECT_NEAR(T.StepSin, (ccw ? 1 : -1) * std::sin(2 * kPiF / 36), 1e-6);
    for (int k = 0; k <= 9; ++k) {
      TVec3 local{w.Axis + 3, (ccw ? 1 : -1) * k * T.Step, w.Base}, q, world, expect;
      WaCoTracerPoint(T, local, q);
      WaCoTracerToWorld(T, q, world);
      WaCo2Wrld(w, local, expect);
      ExpectVec(world, expect.x, expect.y, expect.z);
      EXPECT_NEAR(world.z, 5.0f, 1e-6);
    }
  }
}

TEST_F(WaCoTracerTest, ArcPointBetweenCornersLiesOnTheChord) {
  TWaCo w = ArcWall(true);
  WaCoTracerInit(T, w, 4);  // corners every quarter turn
  TVec3 q;
  WaCoTracerPoint(T, TVec3{50, T.Step / 2, 7}, q);
  ExpectVec(q, 25, 25, 7);  // middle of the chord (50, 0)-(0, 50)
}

TEST_F(WaCoTracerTest, ZeroRadiusArcIsTracedStraightAtItsCentre) {
  TWaCo w = ArcWall(true);
  w.Axis = 0;
  WaCoTracerInit(T, w, 36);
  EXPECT_FALSE(T.IsArc);
  EXPECT_FLOAT_EQ(T.Step, 1.0f);
  TVec3 q, world;
  WaCoTracerPoint(T, TVec3{3, 4, 5}, q);
  WaCoTracerToWorld(T, q, world);
  ExpectVec(world, 13, 24, 5);
}

TEST_F(WaCoTracerTest, TransformFollowsTheMatrix) {
  WaCoTracerInit(T, StraightWall(), 36);
  TMat4 m;
  MatrixSetTrans(m, 1, 2, 3);
  WaCoTracerTransform(T, m);
  TVec3 world;
  WaCoTracerToWorld(T, TVec3{0, 10, 0}, world);
  ExpectVec(world, 11, 2, 3);
}

// ---- Cut planes ----------------------------------------------------------------------------

TEST_F(WaCoTracerTest, CutHeightWithoutCutsLeavesHeights) {
  WaCoTracerInit(T, StraightWall(), 36);
  TVec3 p{1, 2, 300};
  WaCoTracerCutHeight(T, p);
  EXPECT_FLOAT_EQ(p.z, 300);
  float y = 5;
  EXPECT_FALSE(WaCoTracerNextCutEnd(T, y));
  EXPECT_FLOAT_EQ(y, 5);
}

TEST_F(WaCoTracerTest, CutPlanesAreCeilingsInPlaneCoordinates) {
  TWaCo w = StraightWall();
  WaCoTracerInit(T, w, 36);
  // World plane z = 100 + x (x is the along direction of this wall).
  WaCoTracerAddCut(T, w, 1, 0, -1, 100);
  ASSERT_EQ(T.NumCuts, 1);
  TVec3 p{0, 40, 250};
  WaCoTracerCutHeight(T, p);
  EXPECT_NEAR(p.z, 140, 1e-3);
  TVec3 low{0, 40, 10};
  WaCoTracerCutHeight(T, low);
  EXPECT_FLOAT_EQ(low.z, 10);  // below the plane: unchanged
}

TEST_F(WaCoTracerTest, ArcCutPlanesAreTakenRelativeToTheCentre) {
  for (bool ccw : {true, false}) {
    TWaCo w = ArcWall(ccw);
    WaCoTracerInit(T, w, 36);
    WaCoTracerAddCut(T, w, 0, 1, -1, 30);  // world z = 30 + y
    TVec3 local{w.Axis, 0, 500}, q, world;
    WaCoTracerPoint(T, local, q);
    WaCoTracerCutHeight(T, q);
    WaCoTracerToWorld(T, q, world);
    EXPECT_NEAR(world.z, 30 + world.y, 1e-3) << ccw;
  }
}

TEST_F(WaCoTracerTest, VerticalAndEleventhPlanesAreIgnored) {
  TWaCo w = StraightWall();
  WaCoTracerInit(T, w, 36);
  WaCoTracerAddCut(T, w, 1, 0, 0, -5);
  EXPECT_EQ(T.NumCuts, 0);
  for (int i = 0; i < 11; ++i) WaCoTracerAddCut(T, w, 0, 0, 1, -float(200 - i));
  EXPECT_EQ(T.NumCuts, 10);
  EXPECT_FLOAT_EQ(T.Cuts[9].D, -191);
}

TEST_F(WaCoTracerTest, CutsAreDroppedBehindTheWalk) {
  TWaCo w = StraightWall();
  WaCoTracerInit(T, w, 36);
  TWaCo a = w, b = w, c = w;
  a.Back = 0, a.Front = 30;
  b.Back = 0, b.Front = 60;
  c.Back = 0, c.Front = 20;
  WaCoTracerAddCut(T, a, 0, 0, 1, -100);
  WaCoTracerAddCut(T, b, 0, 0, 1, -110);
  WaCoTracerAddCut(T, c, 0, 0, 1, -120);
  float y = 40;
  EXPECT_TRUE(WaCoTracerNextCutEnd(T, y));
  EXPECT_FLOAT_EQ(y, 20);
  y = 10;
  EXPECT_FALSE(WaCoTracerNextCutEnd(T, y));
  WaCoTracerDropCuts(T, 30);
  ASSERT_EQ(T.NumCuts, 1);
  EXPECT_FLOAT_EQ(T.Cuts[0].D, -110);
  // A section starting at 60 drops the one that ends there.
  TWaCo d = w;
  d.Back = 60, d.Front = 100;
  WaCoTracerAddCut(T, d, 0, 0, 1, -130);
  ASSERT_EQ(T.NumCuts, 1);
  EXPECT_FLOAT_EQ(T.Cuts[0].D, -130);
}

// ---- Lines and faces --------------------------------------------------------------------------

TEST_F(WaCoTracerTest, LineIsMappedCutAndNested) {
  TWaCo w = StraightWall();
  WaCoTracerInit(T, w, 36);
  WaCoTracerAddCut(T, w, 0, 0, 1, -200);
  opts.matNesting = 2;
  WaCoTracerLine(T, TVec3{0, 0, 250}, TVec3{0, 100, 100}, opts, 7, pen, Record);
  ASSERT_EQ(gLines.size(), 1u);
  ExpectVec(gLines[0].a, 0, 0, 200);
  ExpectVec(gLines[0].b, 100, 0, 100);
  EXPECT_EQ(gLines[0].nesting, 3);
  EXPECT_EQ(opts.matNesting, 2);
}

TEST_F(WaCoTracerTest, FaceOutlines) {
  struct Case {
    const char* name;
    int16_t viewKind;
    TVec3 a, b;
    float z0, z1;
    size_t lines;
  } cases[] = {
      {"full face in a parallel view", 1, {10, 0, 0}, {10, 100, 0}, 0, 250, 4},
      {"full face in plan", 0, {10, 0, 0}, {10, 100, 0}, 0, 250, 1},
      {"face without height", 1, {10, 0, 0}, {10, 100, 0}, 50, 50, 1},
      {"short face: one vertical", 1, {10, 5, 0}, {10, 5, 0}, 0, 250, 1},
      {"short face in plan: nothing", 0, {10, 5, 0}, {10, 5, 0}, 0, 250, 0},
  };
  TWaCo w = StraightWall();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gLines.clear();
    opts.viewKind = c.viewKind;
    WaCoTracerInit(T, w, 36);
    WaCoTracerFace(T, c.a, c.b, c.z0, c.z1, opts, 0, pen, Record);
    EXPECT_EQ(gLines.size(), c.lines);
  }
}

TEST_F(WaCoTracerTest, FaceTopIsCutButNotItsBottom) {
  TWaCo w = StraightWall();
  WaCoTracerInit(T, w, 36);
  WaCoTracerAddCut(T, w, 0, 0, 1, -100);  // z = 100
  opts.viewKind = 1;
  WaCoTracerFace(T, TVec3{0, 0, 0}, TVec3{0, 100, 0}, 150, 250, opts, 0, pen, Record);
  ASSERT_EQ(gLines.size(), 4u);
  EXPECT_NEAR(gLines[0].a.z, 150, 1e-4);  // bottom line not cut
  EXPECT_NEAR(gLines[1].b.z, 100, 1e-4);  // B' up to B'' on the plane
  EXPECT_NEAR(gLines[2].a.z, 100, 1e-4);
}

// ---- Boxes -------------------------------------------------------------------------------------

TEST_F(WaCoTracerTest, StraightBoxInPlanGivesFourBottomLines) {
  TWaCo w = StraightWall();
  WaCoTracerInit(T, w, 36);
  TWaCoBox box;
  WaCoGetBox(w, box);
  WaCoBoxExpand(T, box, opts, Record, pen, 0);
  ASSERT_EQ(gLines.size(), 4u);
  for (const TSeg& s : gLines) {
    EXPECT_FLOAT_EQ(s.a.z, 0);
    EXPECT_FLOAT_EQ(s.b.z, 0);
    EXPECT_EQ(s.nesting, 1);
  }
  // Back across edge, then the long edges, then the front across edge.
  ExpectVec(gLines[0].a, 0, 10, 0);
  ExpectVec(gLines[0].b, 0, -10, 0);
  ExpectVec(gLines[1].a, 0, 10, 0);
  ExpectVec(gLines[1].b, 100, 10, 0);
  ExpectVec(gLines[2].b, 100, -10, 0);
  ExpectVec(gLines[3].a, 100, 10, 0);
  EXPECT_EQ(opts.matNesting, 0);
}

TEST_F(WaCoTracerTest, StraightBoxInAParallelViewGivesTwelveEdges) {
  TWaCo w = StraightWall();
  WaCoTracerInit(T, w, 36);
  TWaCoBox box;
  WaCoGetBox(w, box);
  opts.viewKind = 1;
  WaCoBoxExpand(T, box, opts, Record, pen, 0);
  EXPECT_EQ(gLines.size(), 12u);
  box.FaceTop = false;  // drops four edges
  gLines.clear();
  WaCoBoxExpand(T, box, opts, Record, pen, 0);
  EXPECT_EQ(gLines.size(), 8u);
}

TEST_F(WaCoTracerTest, ThinBoxGivesOnlyLeftEdges) {
  TWaCo w = StraightWall();
  w.Width = 0;
  WaCoTracerInit(T, w, 36);
  TWaCoBox box;
  WaCoGetBox(w, box);
  box.FaceLeft = false;  // the right edges are merged into the left ones
  opts.viewKind = 1;
  WaCoBoxExpand(T, box, opts, Record, pen, 0);
  ASSERT_EQ(gLines.size(), 4u);  // two verticals and two long edges
  for (const TSeg& s : gLines) {
    EXPECT_NEAR(s.a.y, 0, 1e-4);
    EXPECT_NEAR(s.b.y, 0, 1e-4);
  }
}

TEST_F(WaCoTracerTest, QuarterArcLongEdgesHaveNineChords) {
  TWaCo w = ArcWall(true);
  WaCoTracerInit(T, w, 36);
  TWaCoBox box;
  WaCoGetBox(w, box);
  WaCoBoxExpand(T, box, opts, Record, pen, 0);
  // Two across edges and two long edges of nine chords each.
  ASSERT_EQ(gLines.size(), 20u);
  float chord = 2 * 55 * std::sin(kPiF / 36);
  int outer = 0;
  for (size_t i = 1; i + 1 < gLines.size(); ++i) {
    const TSeg& s = gLines[i];
    float r = std::hypot(s.b.x - 10, s.b.y - 20);
    EXPECT_TRUE(std::fabs(r - 45) < 1e-2 || std::fabs(r - 55) < 1e-2) << r;
    if (std::fabs(Len(s) - chord) < 1e-2) ++outer;
  }
  EXPECT_EQ(outer, 9);
}

TEST_F(WaCoTracerTest, ArcBoxInAViewShowsItsSilhouette) {
  // A half turn from 0 to pi, seen from the side: the view's depth is the
  // world x, so the outer face turns away where its depth passes the
  // centre's, at a quarter turn.
  TWaCo w;
  WaCoInit(w);
  WaCoSetArc(w, TVec3{10, 20, 0}, 50, 0, kPiF);
  w.Width = 10, w.Base = 5, w.Hite = 105;
  WaCoTracerInit(T, w, 36);
  TMat4 view{};
  view.m[4] = 1;  // y to x
  view.m[9] = 1;  // z to y
  view.m[2] = 1;  // x to depth
  view.m[15] = 1;
  WaCoTracerTransform(T, view);
  TWaCoBox box;
  WaCoGetBox(w, box);
  box.FaceBack = box.FaceFront = false;
  opts.viewKind = 1;
  WaCoBoxExpand(T, box, opts, Record, pen, 0);
  // Four long edges of 18 chords and one silhouette vertical.
  ASSERT_EQ(gLines.size(), 4u * 18 + 1);
  int verticals = 0;
  for (const TSeg& s : gLines) {
    if (std::fabs(s.a.x - s.b.x) < 1e-3 && std::fabs(s.a.y - s.b.y) > 50) {
      ++verticals;
      EXPECT_NEAR(s.a.x, 75, 1e-2);  // the outer corner at a quarter turn
      EXPECT_NEAR(s.a.y, 105, 1e-3);
      EXPECT_NEAR(s.b.y, 5, 1e-3);
    }
  }
  EXPECT_EQ(verticals, 1);
}

TEST_F(WaCoTracerTest, TwoCutsSplitEdgesSoTheyFollowThePlanes) {
  TWaCo w = StraightWall();
  WaCoTracerInit(T, w, 36);
  TWaCo a = w, b = w;
  a.Front = 60;
  b.Back = 50;
  WaCoTracerAddCut(T, a, 1, 0, 1, -200);   // z = 200 - x
  WaCoTracerAddCut(T, b, -1, 0, 1, -100);  // z = 100 + x
  opts.viewKind = 1;
  TWaCoBox box;
  WaCoGetBox(w, box);
  box.FaceBack = box.FaceFront = box.FaceBottom = box.FaceRight = false;
  WaCoBoxExpand(T, box, opts, Record, pen, 0);
  ASSERT_EQ(gLines.size(), 100u);  // the top-left edge in a hundred pieces
  for (const TSeg& s : gLines) {
    float x = s.a.x;
    EXPECT_NEAR(s.a.z, std::min({250.0f, 200 - x, 100 + x}), 1e-2);
  }
  EXPECT_NEAR(gLines[50].a.z, 150, 1e-2);
}

// ---- Junction cuts ---------------------------------------------------------------------------

TEST(WaCoBoxJuncCutTest, TableOfKindsAndHinges) {
  struct Case {
    int16_t kind;
    uint16_t hinge;
    float bl, br, fl, fr;  // expected BackLeft, BackRight, FrontLeft, FrontRight
  } cases[] = {
      {1, 0, 40, 10, -1, -1}, {3, 1, 10, 40, -1, -1}, {1, 2, -1, -1, 10, 40}, {3, 3, -1, -1, 40, 10},
      {2, 0, 10, 10, -1, -1}, {2, 1, 10, 10, -1, -1}, {2, 2, -1, -1, 40, 40},
      {2, 3, -1, -1, 40, 40}, {5, 0, 40, -1, -1, -1}, {6, 1, -1, 40, -1, -1},
      {5, 2, -1, -1, 10, -1}, {6, 3, -1, -1, -1, 10}, {4, 0, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " hinge " << c.hinge);
    TEntRec e{};
    e.kind = VXEntWallJunc;
    WaCoInit(e.junc.Bound);
    e.junc.Bound.Back = 10;
    e.junc.Bound.Front = 40;
    e.junc.Bound.Hinge = uint16_t(c.hinge | 4);  // higher bits do not count
    e.junc.Kind = c.kind;
    TWaCoBox box{};
    box.BackLeft = box.BackRight = box.FrontLeft = box.FrontRight = -1;
    WaCoBoxJuncCut(box, e);
    EXPECT_FLOAT_EQ(box.BackLeft, c.bl);
    EXPECT_FLOAT_EQ(box.BackRight, c.br);
    EXPECT_FLOAT_EQ(box.FrontLeft, c.fl);
    EXPECT_FLOAT_EQ(box.FrontRight, c.fr);
  }
}

TEST(WaCoBoxJuncCutTest, OtherEntitiesLeaveTheBox) {
  TEntRec e{};
  e.kind = VXEntWall;
  TWaCoBox box{};
  box.BackLeft = 3;
  WaCoBoxJuncCut(box, e);
  EXPECT_FLOAT_EQ(box.BackLeft, 3);
}

}  // namespace
