// Curves, solids of revolution and Bezier surfaces as segments: the segment
// and ring counts, the clamped division counts, and the curve arithmetic.
#include "kernel/expansion/curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <numbers>

#include "kernel/expansion/tests/expansion_test_util.h"

namespace {


TDrawOpts Opts() {
  TDrawOpts o;
  DrawOptsDefaults(o);
  o.viewKind = 1;  // no plan simplification
  return o;
}

int Expand(TEntRec e, TDrawOpts o = Opts()) {
  Got().Clear();
  EntExpand(o, e, 1, 0, Unit(), LineSink, MarkSink);
  return int(Got().segs.size());
}

struct Installed : testing::Test {
  void SetUp() override { ExpandInstallCurveRoutines(); }
};

TEST_F(Installed, BezierAndSplineSegmentCounts) {
  TEntRec b = Ent(VXEntBez);
  b.bez.num = 3;
  b.bez.base = 5;
  b.bez.control[0] = {0, 0, 0};
  b.bez.control[1] = {10, 20, 0};
  b.bez.control[2] = {20, 0, 0};
  EXPECT_EQ(Expand(b), 20);
  for (const TSeg& s : Got().segs) EXPECT_EQ(float(s.a.z), 5.0f);
  TEntRec s = b;
  s.kind = VXEntBsp;
  s.bez.ordr = 3;
  EXPECT_EQ(Expand(s), 25);
  EXPECT_NEAR(Got().segs.back().b.x, 20, 1e-5);  // the last segment ends on the last control point
  b.bez.num = 2;
  EXPECT_EQ(Expand(b), 1);
  b.bez.num = 1;
  EXPECT_EQ(Expand(b), 0);
  // Control points are marked (kind 3) with the centre-point switch.
  TDrawOpts o = Opts();
  o.specialPoints = 1;
  b.bez.num = 3;
  Expand(b, o);
  ASSERT_EQ(Got().marks.size(), 3u);
  EXPECT_EQ(Got().marks[0].marker, 3);
}

TEST(CurveMath, BezierThroughEndsAndSplineOfFullOrderIsBezier) {
  TVec3 c[12];
  for (int i = 0; i < 12; ++i) c[i] = TVec3{float(i * 3), float((i * 7) % 5), 0};
  TVec3 p;
  BezierPoint(p, c, 12, 0);
  EXPECT_NEAR(p.x, c[0].x, 1e-4);
  BezierPoint(p, c, 12, 1);
  EXPECT_NEAR(p.x, c[11].x, 1e-4);
  EXPECT_NEAR(p.y, c[11].y, 1e-4);
  for (double t : {0.1, 0.37, 0.8}) {
    double sum = 0;
    for (int16_t i = 0; i < 12; ++i) sum += Bernstein(i, 12, t);
    EXPECT_NEAR(sum, 1.0, 1e-12);
  }
  EXPECT_EQ(Binomial(9, 20), 92378.0);
  // Order = number of points: the B-spline is the Bezier curve.
  for (double t : {0.0, 0.25, 0.5, 0.9}) {
    TVec3 a, b;
    BezierPoint(a, c, 5, t);
    SplinePoint(b, c, 5, 5, t);
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
  }
  EXPECT_EQ(SplineKnot(1, 6, 3), 0);
  EXPECT_EQ(SplineKnot(4, 6, 3), 2);
  EXPECT_EQ(SplineKnot(7, 6, 3), 4);
}

TEST_F(Installed, TorusRingsAndClampedDivisions) {
  TEntRec t = Solid(VXEntTor);
  t.sol.rad1 = 100;
  t.sol.rad2 = 20;
  t.sol.bang1 = 0, t.sol.eang1 = 2 * std::numbers::pi_v<float>;
  t.sol.bang2 = 0, t.sol.eang2 = 2 * std::numbers::pi_v<float>;
  t.sol.division1 = 24;
  t.sol.division2 = 12;
  // 13 rings of 24 segments, and 24 meridians between each pair of rings.
  EXPECT_EQ(Expand(t), 13 * 24 + 12 * 25);
  // The last ring lies on the first.
  EXPECT_NEAR(Got().segs.back().b.x, 120, 1e-3);
  // Counts above 36 are clamped: 36 x 36 at most.
  t.sol.division1 = 1000;
  t.sol.division2 = 30000;
  EXPECT_EQ(Expand(t), 37 * 36 + 36 * 37);
  // No division: one segment per range.
  t.sol.division1 = 0;
  t.sol.division2 = 0;
  EXPECT_EQ(Expand(t), 2 * 1 + 1 * 2);
  // Plan view: the tube range becomes 0..pi only.
  TDrawOpts plan = Opts();
  plan.viewKind = 0;
  plan.planSimplify = 1;
  t.sol.division1 = 24;
  t.sol.division2 = 12;
  EXPECT_EQ(Expand(t, plan), 7 * 24 + 6 * 25);
}

TEST_F(Installed, DomeFromTheSouthPoleHasNoRingThere) {
  TEntRec d = Solid(VXEntDom);
  d.sol.rad = 50;
  d.sol.bang1 = 0, d.sol.eang1 = 2 * std::numbers::pi_v<float>;
  d.sol.bang2 = 1.5f * std::numbers::pi_v<float>, d.sol.eang2 = 2 * std::numbers::pi_v<float>;  // south pole to the equator
  d.sol.division1 = 12;
  d.sol.division2 = 16;                          // 4 steps to the equator
  const int n = Expand(d);
  // Rings at 1, 2, 3 steps and the equator, 12 segments each, 13 meridians
  // from the pole and between each pair of rings.
  EXPECT_EQ(n, 4 * 12 + 4 * 13);
  int fromPole = 0;
  for (const TSeg& s : Got().segs) fromPole += std::fabs(s.a.z + 50) < 1e-3 ? 1 : 0;
  EXPECT_EQ(fromPole, 13);
}

TEST_F(Installed, BezierSurfaceLinesAndDivisionsClamped) {
  TEntRec s = Ent(VXEntSrf);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) s.srf.bez[i * 4 + j] = TVec3{float(j * 10), float(i * 10), float((i + j) % 2)};
  s.srf.sdiv = 4;
  s.srf.tdiv = 5;
  EXPECT_EQ(Expand(s), 5 * 5 + 4 * 6);
  s.srf.sdiv = 100;
  s.srf.tdiv = 100;
  EXPECT_EQ(Expand(s), 37 * 36 + 36 * 37);
  s.srf.sdiv = -1;
  EXPECT_EQ(Expand(s), 0);
}

TEST_F(Installed, ArcsFollowThePixelToleranceOrTheFixedResolution) {
  TEntRec c = Ent(VXEntCrc);
  c.arc.Center = {0, 0, 3};
  c.arc.Radius = 1000;
  TDrawOpts o = Opts();
  o.pixelX = 1;
  const int fine = Expand(c, o);
  o.pixelX = 10;
  const int coarse = Expand(c, o);
  EXPECT_GT(fine, coarse);
  for (const TSeg& s : Got().segs) EXPECT_NEAR(std::hypot(s.a.x, s.a.y), 1000, 1e-2);
  EXPECT_NEAR(Got().segs.back().b.x, 1000, 1e-2);  // closed
  // A huge circle at a fine pixel size is cut into a bounded number of chords.
  TEntRec huge = c;
  huge.arc.Radius = 1e30f;
  o.pixelX = 1e-6f;
  EXPECT_LE(Expand(huge, o), 4096);
  huge.arc.Radius = std::nanf("");
  EXPECT_EQ(Expand(huge, o), 0);
  o.useFixedDiv = 1;
  o.fixedDiv = 8;
  EXPECT_EQ(Expand(c, o), 8);
  TEntRec a = c;
  a.kind = VXEntArc;
  a.arc.Startang = 0;
  a.arc.Endang = std::numbers::pi_v<float> / 2;
  EXPECT_EQ(Expand(a, o), 2);
  EXPECT_NEAR(Got().segs.back().b.y, 1000, 1e-2);
}

}  // namespace

namespace {
// The plan applies a segment's matrix only with the options' entity-matrix
// switch on: each segment records it.
std::vector<int16_t> g_entMatrix;
void PlacedSink(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t v, const TLineAttr& pen, const TMat4& m) {
  g_entMatrix.push_back(o.entMatrixSwitch);
  LineSink(o, a, b, v, pen, m);
}

TEST_F(Installed, TorusAndDomeKeepTheirPlacement) {
  for (int16_t kind : {VXEntTor, VXEntDom}) {
    TEntRec t = Solid(kind);
    t.sol.rad = t.sol.rad1 = 100;
    t.sol.rad2 = 20;
    t.sol.bang1 = 0, t.sol.eang1 = 2 * std::numbers::pi_v<float>;
    t.sol.bang2 = 0, t.sol.eang2 = std::numbers::pi_v<float> / 2;
    t.sol.division1 = t.sol.division2 = 8;
    t.sol.modmat.m[12] = 250;
    t.sol.modmat.m[13] = 120;
    TDrawOpts plan = Opts();
    plan.viewKind = 0;
    plan.planSimplify = 1;
    for (TDrawOpts o : {Opts(), plan}) {
      Got().Clear();
      g_entMatrix.clear();
      EntExpand(o, t, 1, 0, Unit(), PlacedSink, MarkSink);
      ASSERT_FALSE(Got().segs.empty());
      const TMat4& m = Got().segs.front().m;
      EXPECT_FLOAT_EQ(m.m[12], 250) << kind;
      EXPECT_FLOAT_EQ(m.m[13], 120) << kind;
      EXPECT_TRUE(std::all_of(g_entMatrix.begin(), g_entMatrix.end(), [](int16_t s) { return s == 1; }))
          << "kind " << kind << " in view kind " << o.viewKind;
      EXPECT_EQ(o.entMatrixSwitch, 0) << "the switch is given back";
    }
  }
}
}  // namespace
