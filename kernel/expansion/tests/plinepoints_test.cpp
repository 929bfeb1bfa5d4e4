// Polyline loops as point arrays, polyline and revolution expansion, on a
// real open drawing.
#include "kernel/expansion/areas/plinepoints.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/curves.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

class PlinePoints : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("PLPTS"), 0);
    ExpandPortSet(nullptr);
    ExpandInstallCurveRoutines();
    DisplaySettings() = TDisplaySettings{};
  }
  void TearDown() override {
    DisplaySettings() = TDisplaySettings{};
    DrawingDbTest::TearDown();
  }
  struct V {
    float x, y, bulge;
  };
  TEntRec Pline(std::initializer_list<V> vs, bool closed = true) {
    TEntRec e;
    EntInit(e, VXEntPln);
    e.file = CurDwgFile();
    SetNil(e.pln.firstVert);
    SetNil(e.pln.lastVert);
    SetNil(e.pln.firstHole);
    SetNil(e.pln.lastHole);
    for (const V& v : vs) {
      TPolyvertRec p;
      PolyvertInit(p);
      p.kind = v.bulge != 0 ? kVertArc : kVertStraight;
      p.bulge = v.bulge;
      p.point = TVec3{v.x, v.y, 0};
      EXPECT_TRUE(PolyvertAddTo(p, e.pln.firstVert, e.pln.lastVert, CurDwgFile()));
    }
    e.pln.pclos = closed ? 1 : 0;
    return e;
  }
  // Hangs the inner polylines on the outer one.
  void AddInner(TEntRec& outer, TEntRec& inner) {
    ASSERT_TRUE(EntAdd(inner, Dwg()->pen, CurLayer()));
    if (IsNil(outer.pln.firstHole)) {
      outer.pln.firstHole = outer.pln.lastHole = inner.own;
    } else {
      TEntRec last;
      ASSERT_TRUE(EntGet(last, outer.pln.lastHole));
      last.next = inner.own;
      ASSERT_TRUE(EntUpdate(last));
      outer.pln.lastHole = inner.own;
    }
  }
};

TEST_F(PlinePoints, StraightLoopGivesItsPointsWithFlagsAndZ) {
  TEntRec e = Pline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  std::vector<TVec3> pts;
  std::vector<uint8_t> flags;
  ASSERT_TRUE(PlineToPoints(e, pts, flags, 7));
  ASSERT_EQ(pts.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(flags[i], 1);
    EXPECT_EQ(pts[i].z, 7);
  }
  TEntRec empty = Pline({});
  EXPECT_FALSE(PlineToPoints(empty, pts, flags, 0));
  EXPECT_TRUE(pts.empty());
}

TEST_F(PlinePoints, HalfCircleBulgeAtTheFixedResolution) {
  DisplaySettings().circleDivs = 7;
  // Middle vertex with a half circle: 4 stepped points, capacity trunc(3.5) + 2.
  TEntRec mid = Pline({{0, 0, 0}, {10, 0, 1}, {30, 0, 0}}, false);
  std::vector<TVec3> pts;
  std::vector<uint8_t> flags;
  EXPECT_EQ(PlineLoopCountPoints(mid), 1 + 5 + 1);
  ASSERT_TRUE(PlineToPoints(mid, pts, flags, 0));
  EXPECT_EQ(pts.size(), 1u + 4u + 1u);
  // As the last vertex the arc ends on the first vertex's point.
  TEntRec last = Pline({{0, 0, 0}, {20, 0, 1}});
  ASSERT_TRUE(PlineToPoints(last, pts, flags, 0));
  ASSERT_EQ(pts.size(), 1u + 5u);
  EXPECT_NEAR(pts.back().x, 0, 1e-4);
  // A clockwise bulge runs from the vertex towards the next point.
  TEntRec cw = Pline({{0, 0, -1}, {20, 0, 0}}, false);
  ASSERT_TRUE(PlineToPoints(cw, pts, flags, 0));
  EXPECT_NEAR(pts[0].x, 0, 1e-4);
  EXPECT_GT(pts[1].y, 0);  // clockwise from (0, 0) towards (20, 0) passes above
}

TEST_F(PlinePoints, InnerPolylinesAreCountedAndBigLoopsFit) {
  TEntRec outer = Pline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
  TEntRec a = Pline({{10, 10, 0}, {20, 10, 0}, {20, 20, 0}});
  TEntRec b = Pline({{50, 50, 0}, {60, 50, 0}, {60, 60, 0}});
  AddInner(outer, a);
  AddInner(outer, b);
  int32_t holes = 0, points = 0;
  PlineCountPoints(outer, holes, points);
  EXPECT_EQ(holes, 2);
  EXPECT_EQ(points, 4 + 3 + 3);
  // A circle of many steps needs more than the old 16-bit array size.
  DisplaySettings().circleDivs = 20000;
  TEntRec circle = Pline({{0, 0, 1}, {100, 0, 1}});
  std::vector<TVec3> pts;
  std::vector<uint8_t> flags;
  ASSERT_TRUE(PlineToPoints(circle, pts, flags, 0));
  EXPECT_GT(pts.size(), 19000u);
  EXPECT_LE(int32_t(pts.size()), PlineLoopCountPoints(circle));
}

TEST_F(PlinePoints, ToleranceStepFollowsDivisorAndPlanScale) {
  TDrawOpts o;
  DrawOptsDefaults(o);
  o.pixelX = 1;
  const float s = ArcStepTol(100, o);
  EXPECT_NEAR(s, 0.2943, 1e-3);
  o.curveDivisor = 2;
  EXPECT_NEAR(ArcStepTol(100, o), s / 2, 1e-5);
  o.curveDivisor = 0;
  EXPECT_NEAR(ArcStepTol(100, o), s, 1e-5);
  MatrixSetScale(o.projection, 2, 2, 2);
  EXPECT_NEAR(ArcStepTol(100, o) / s, std::pow(2.0, -0.3558), 1e-3);
}

TEST_F(PlinePoints, PolylineAndRevolutionExpansion) {
  TEntRec sq = Pline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  TDrawOpts o;
  DrawOptsDefaults(o);
  Got().Clear();
  EntExpand(o, sq, 1, 0, Unit(), LineSink, MarkSink);
  EXPECT_EQ(Got().segs.size(), 4u);
  sq.pln.pclos = 0;
  Got().Clear();
  EntExpand(o, sq, 1, 0, Unit(), LineSink, MarkSink);
  EXPECT_EQ(Got().segs.size(), 3u);
  // Its characteristic points are its vertices.
  Got().Clear();
  EntExpandPoints(o, sq, 1, Unit(), PointSink);
  ASSERT_EQ(Got().points.size(), 4u);
  EXPECT_FLOAT_EQ(Got().points[2].y, 10);
  TEntRec arc = Ent(VXEntArc);
  arc.arc.Center = {5, 5, 0};
  arc.arc.Radius = 2;
  arc.arc.Startang = 0;
  arc.arc.Endang = 1.5707963f;
  Got().Clear();
  EntExpandPoints(o, arc, 1, Unit(), PointSink);
  ASSERT_EQ(Got().points.size(), 3u);  // centre and both ends
  EXPECT_NEAR(Got().points[2].y, 7, 1e-5);

  // A closed profile of four straight vertices: five rings (the first one
  // twice), 12 segments each, and 13 meridians between consecutive rings.
  TEntRec prof = Pline({{10, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}});
  TEntRec rev = Solid(VXEntRev);
  rev.file = CurDwgFile();
  MatrixUnit(rev.rev.modmat);
  rev.rev.bang = 0;
  rev.rev.eang = 6.2831853f;
  rev.rev.division1 = 12;
  rev.rev.division2 = 12;
  rev.rev.firstVert = prof.pln.firstVert;
  rev.rev.lastVert = prof.pln.lastVert;
  rev.rev.typ = 1;
  Got().Clear();
  EntExpand(o, rev, 1, 0, Unit(), LineSink, MarkSink);
  EXPECT_EQ(Got().segs.size(), size_t(5 * 12 + 4 * 13));
}

// A ceiling (type 2) in the plan view also draws its field's diagonal
// between its farthest vertices; a room outline, a ceiling seen in 3D and
// a walk that takes the outline alone (picks, snaps, traces) do not.
TEST_F(PlinePoints, ACeilingInPlanIsMarkedByItsDiagonal) {
  TEntRec c = Pline({{0, 0, 0}, {6000, 0, 0}, {6000, 4000, 0}, {0, 4000, 0}});
  c.pln.Typ = 2;
  struct Case {
    int16_t typ, viewKind;
    uint8_t marks;
    size_t segs;
  } cases[] = {{2, 0, 1, 5}, {1, 0, 1, 4}, {2, 1, 1, 4}, {2, 0, 0, 4}};
  for (const Case& k : cases) {
    TDrawOpts o;
    DrawOptsDefaults(o);
    o.viewKind = k.viewKind;
    o.ceilingMarks = k.marks;
    c.pln.Typ = k.typ;
    Got().Clear();
    EntExpand(o, c, 1, 0, Unit(), LineSink, MarkSink);
    ASSERT_EQ(Got().segs.size(), k.segs) << "type " << k.typ << ", view " << k.viewKind << ", marks " << int(k.marks);
    if (k.segs == 5) {
      const auto& d = Got().segs.back();
      EXPECT_FLOAT_EQ(std::fabs(d.b.x - d.a.x), 6000);
      EXPECT_FLOAT_EQ(std::fabs(d.b.y - d.a.y), 4000);
    }
  }
}

}  // namespace
