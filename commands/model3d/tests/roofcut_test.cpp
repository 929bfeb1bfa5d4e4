// Cutting entities to a gable roof of two faces (ridge along x at y = 500,
// z = 500, eaves at z = 0): a line clipped at the chosen face's plane, a
// line whose covered end is turned before it is cut at the other face, a
// wall face that keeps what rises above the gable, a slab that keeps its
// thickness,
// and kinds that cannot be cut.
#include "commands/model3d/roofcut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/geometry/plangeom.h"

namespace {

constexpr int16_t kRoof = 3;

class RoofCutTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    SetPixelSize(0.01f);
    front_ = Face({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 500}, {0, 500, 500}}, kRoof);
    back_ = Face({{0, 500, 500}, {1000, 500, 500}, {1000, 1000, 0}, {0, 1000, 0}}, kRoof);
  }
  TEntRec Face(std::vector<TVec3> pts, int16_t set = -1, int16_t kind = VXEntPly) {
    TEntRec e;
    EntInit(e, kind);
    e.ply.npnts = int16_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) e.ply.poly[i] = pts[i], e.ply.isln[i] = 1;
    if (kind == VXEntSlb) e.ply.thick = TVec3{pts[0].x + 20, pts[0].y, pts[0].z};
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    if (set >= 0) {
      EXPECT_TRUE(SelSetAdd(set, e));
    }
    return e;
  }
  TEntRec Line(const TVec3& a, const TVec3& b) {
    TEntRec e;
    EntInit(e, VXEntLn3);
    e.lin.pt1 = a, e.lin.pt2 = b;
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    return e;
  }
  size_t Count() { return Entities(DwgCurLayer()).size(); }
  static void ExpectNear(const TVec3& p, const TVec3& q) {
    EXPECT_NEAR(p.x, q.x, 0.05);
    EXPECT_NEAR(p.y, q.y, 0.05);
    EXPECT_NEAR(p.z, q.z, 0.05);
  }
  // The area of a face at x = const, in the y-z plane.
  static double AreaYZ(const TEntRec& f) {
    double a = 0;
    for (int i = 0; i < f.ply.npnts; ++i) {
      const TVec3 &p = f.ply.poly[i], &q = f.ply.poly[(i + 1) % f.ply.npnts];
      a += double(p.y) * q.z - double(q.y) * p.z;
    }
    return std::fabs(a / 2);
  }
  TEntRec front_, back_;
};

TEST_F(RoofCutTest, CoveredPoints) {
  struct Case {
    TVec3 p;
    bool covered;
  };
  for (const Case& c : {Case{{500, 250, 100}, true}, Case{{500, 750, 100}, true}, Case{{500, 250, 400}, false},
                        Case{{500, 500, 700}, false}, Case{{1500, 250, 0}, false}})
    EXPECT_EQ(PointCoveredByFaces(c.p, kRoof), c.covered) << c.p.y << " " << c.p.z;
}

TEST_F(RoofCutTest, LinesAreClippedOrTurnedAndCut) {
  // Crossing the chosen face inside it: clipped at its plane, p's side kept.
  const TEntRec up = Line({200, 250, 100}, {200, 250, 400});
  const size_t before = Count();
  TEntRec out;
  ASSERT_EQ(RoofCutEntity(up, {200, 250, 0}, front_, kRoof, out), kRoofCutDone);
  ExpectNear(out.lin.pt1, {200, 250, 100});
  ExpectNear(out.lin.pt2, {200, 250, 250});
  EXPECT_EQ(Count(), before + 1);
  TEntRec source;
  ASSERT_TRUE(EntGet(source, up.own));
  ExpectNear(source.lin.pt2, {200, 250, 400});  // the input stays

  // Crossing the front plane beyond the front face, its first end under the
  // back face: turned, then cut where it meets the back face.
  const TEntRec slant = Line({500, 600, 50}, {500, 900, 950});
  ASSERT_EQ(RoofCutEntity(slant, {500, 950, 990}, front_, kRoof, out), kRoofCutDone);
  ExpectNear(out.lin.pt1, {500, 900, 950});
  ExpectNear(out.lin.pt2, {500, 687.5f, 312.5f});
  EXPECT_EQ(Count(), before + 3);
}

TEST_F(RoofCutTest, AWallFaceKeepsWhatRisesAboveTheGable) {
  // The wall's part under the roof goes; the pentagon above the two roof
  // lines stays, with the ridge as its corner.
  for (int16_t kind : {int16_t(VXEntPly), int16_t(VXEntSlb)}) {
    SCOPED_TRACE(kind);
    const TEntRec wall = Face({{500, 0, 0}, {500, 1000, 0}, {500, 1000, 600}, {500, 0, 600}}, -1, kind);
    const size_t before = Count();
    TEntRec out;
    ASSERT_EQ(RoofCutEntity(wall, {500, 500, 800}, front_, kRoof, out), kRoofCutDone);
    EXPECT_EQ(Count(), before + 1);  // the copy; the edge lines are gone again
    EXPECT_EQ(out.ply.npnts, 5);
    EXPECT_NEAR(AreaYZ(out), 1000.0 * 600 - 250000, 50);
    bool ridge = false;
    for (int i = 0; i < out.ply.npnts; ++i) ridge |= PointsNear(out.ply.poly[i], {500, 500, 500}, 0.05f);
    EXPECT_TRUE(ridge);
    if (kind == VXEntSlb) {
      EXPECT_NEAR(out.ply.thick.x - out.ply.poly[0].x, 20, 1e-3);
      EXPECT_NEAR(out.ply.thick.y - out.ply.poly[0].y, 0, 1e-3);
    }
  }
}

TEST_F(RoofCutTest, WhatCannotBeCutLeavesNoCopy) {
  TEntRec circle;
  EntInit(circle, VXEntCrc);
  circle.arc.Radius = 50;
  ASSERT_TRUE(EntAdd(circle, Dwg()->pen, DwgCurLayer()));
  const size_t before = Count();
  TEntRec out;
  EXPECT_EQ(RoofCutEntity(circle, {0, 0, 0}, front_, kRoof, out), kRoofCutFailed);
  EXPECT_EQ(Count(), before);
  // A face that is no face, and an entity that is not stored.
  const TEntRec line = Line({0, 0, 0}, {10, 0, 0});
  EXPECT_EQ(RoofCutEntity(line, {0, 0, 0}, line, kRoof, out), kRoofCutFailed);
  TEntRec loose;
  EntInit(loose, VXEntLn3);
  EXPECT_EQ(RoofCutEntity(loose, {0, 0, 0}, front_, kRoof, out), kRoofCutNoEntity);
  EXPECT_EQ(Count(), before + 1);
}

}  // namespace
