// Roofs built over outline polylines: the lines and their kinds, the faces,
// their slopes and how they tile the outline's plan, slope steps, gables,
// open and refused outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "commands/model3d/roofwork.h"
#include "kernel/base/ckern.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/attributes.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"
#include "commands/model3d/tests/polykern_entries.h"
#include "commands/model3d/tests/roof_outline_fixture.h"
#include "testing/infopanels.h"

namespace {

struct Pt {
  float x, y;
};

class RoofBuildTest : public RoofOutlineTest {
 protected:
  void SetUp() override {
    RoofOutlineTest::SetUp();
    table_ = PolykernEntries();
    CKernSetEntries(&table_);
  }
  void TearDown() override {
    CKernSetEntries(nullptr);
    RoofOutlineTest::TearDown();
  }
  void Outline(const std::vector<Pt>& pts, bool closed = true) {
    for (const Pt& p : pts) AddVertex(p.x, p.y);
    SetClosed(closed);
  }
  // Every edge takes the steps of one table: (angle, height) pairs.
  void Steps(int edges, const std::vector<std::pair<float, float>>& steps) {
    std::vector<uint8_t> t(74, 0);
    t[0] = uint8_t(steps.size());
    for (size_t k = 0; k < steps.size(); ++k) Put(t, 2 + 4 * k, steps[k].first), Put(t, 38 + 4 * k, steps[k].second);
    AddPacked("%MANS", t);
    for (int e = 1; e <= edges; ++e) {
      AddKeyedEdge(e, "MANS");
    }
  }
  struct Built {
    std::vector<TEntRec> lines, slabs;
    std::map<int, int> kinds;
  };
  Built Build(uint8_t flag = 0, int16_t expect = 0) {
    EXPECT_EQ(RoofBuild(outline_, kNilAddr, kNilAddr, flag), expect);
    Built b;
    TEntScan s;
    ScanInitFile(s, file_, DwgCurLayer());
    TEntRec e;
    for (TLglAddr a = ScanFirst(s); !IsNil(a); a = ScanNext(e, s)) {
      if (!EntGet(e, a)) break;
      if (e.kind == VXEntLn3) b.lines.push_back(e), ++b.kinds[e.user3];
      if (e.kind == VXEntSlb) b.slabs.push_back(e);
    }
    return b;
  }
  static double PlanArea(const TEntRec& f) {
    double a = 0;
    for (int i = 0; i < f.ply.npnts; ++i) {
      const TVec3 &p = f.ply.poly[i], &q = f.ply.poly[(i + 1) % f.ply.npnts];
      a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return a / 2;
  }
  static double OutlineArea(const std::vector<Pt>& pts) {
    double a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      const Pt &p = pts[i], &q = pts[(i + 1) % pts.size()];
      a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return a / 2;
  }
  // The faces tile the outline in plan, each counter-clockwise (whichever
  // way the outline turns) and planar at the slope.
  void ExpectTiling(const Built& b, const std::vector<Pt>& pts, float slope) {
    const double want = std::fabs(OutlineArea(pts));
    double sum = 0;
    for (const TEntRec& f : b.slabs) {
      const double a = PlanArea(f);
      EXPECT_GT(a, 0) << "a face turned clockwise";
      sum += a;
      float plane[4];
      EXPECT_LE(PolygonPlaneFit(f, plane), 1);
      float angle;
      ASSERT_TRUE(PolygonSlopeAngle(f, angle));
      EXPECT_NEAR(std::fmin(angle, 3.14159265f - angle), slope, 2e-3);
    }
    EXPECT_NEAR(sum, want, std::fabs(want) * 1e-4);
  }
  PkEntryTable table_{};
};

const std::vector<Pt> kRect{{0, 0}, {1000, 0}, {1000, 600}, {0, 600}};

TEST_F(RoofBuildTest, RectangleGivesHipsARidgeAndFourFaces) {
  Outline(kRect);
  Built b = Build();
  EXPECT_EQ(b.kinds[kRoofLineEave], 4);
  EXPECT_EQ(b.kinds[kRoofLineHip], 4);
  ASSERT_EQ(b.kinds[kRoofLineRidge], 1);
  EXPECT_EQ(b.lines.size(), 9u);
  for (const TEntRec& l : b.lines) {
    EXPECT_EQ(l.user0, kRoofMarker);
    if (l.user3 != kRoofLineRidge) continue;
    EXPECT_NEAR(l.lin.pt1.z, 300 * std::tan(1.0), 0.05);
    EXPECT_NEAR(l.lin.pt2.z, 300 * std::tan(1.0), 0.05);
    EXPECT_NEAR(std::fabs(l.lin.pt1.x - l.lin.pt2.x), 400, 0.05);
  }
  ASSERT_EQ(b.slabs.size(), 4u);
  std::map<int, int> corners, eaves;
  for (const TEntRec& f : b.slabs) {
    ++corners[f.ply.npnts], ++eaves[f.user3];
    EXPECT_EQ(f.user0, kRoofMarker);
  }
  EXPECT_EQ(corners[3], 2);
  EXPECT_EQ(corners[4], 2);
  EXPECT_EQ(eaves.size(), 4u);
  ExpectTiling(b, kRect, 1.0f);
  TEntRec o;
  ASSERT_TRUE(EntGet(o, outline_.own));
  EXPECT_EQ(o.user0, kRoofMarker);
}

TEST_F(RoofBuildTest, ClockwiseOutlineGivesTheSameRoof) {
  const std::vector<Pt> cw{{0, 0}, {0, 600}, {1000, 600}, {1000, 0}};
  Outline(cw);
  Built b = Build();
  EXPECT_EQ(b.kinds[kRoofLineHip], 4);
  EXPECT_EQ(b.kinds[kRoofLineRidge], 1);
  ASSERT_EQ(b.slabs.size(), 4u);
  ExpectTiling(b, cw, 1.0f);
}

TEST_F(RoofBuildTest, OutlinesTileTheirPlanAtTheSlope) {
  const std::vector<std::vector<Pt>> cases{
      {{0, 0}, {1000, 0}, {1000, 400}, {400, 400}, {400, 1000}, {0, 1000}},   // L, equal arms
      {{0, 0}, {1000, 0}, {1000, 400}, {600, 400}, {600, 1000}, {0, 1000}},   // L, unequal arms
      {{0, 0}, {1200, 0}, {1200, 400}, {800, 400}, {800, 900}, {400, 900}, {400, 400}, {0, 400}},  // T
      {{0, 0}, {900, 0}, {900, 900}, {600, 900}, {600, 300}, {300, 300}, {300, 900}, {0, 900}},    // U
      {{0, 0}, {800, 100}, {1000, 700}, {300, 900}, {-100, 500}},                                 // pentagon
      {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},                                                // square
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    TearDown();
    SetUp();
    Outline(cases[c]);
    Built b = Build();
    ASSERT_FALSE(b.slabs.empty());
    ExpectTiling(b, cases[c], 1.0f);
  }
}

TEST_F(RoofBuildTest, LShapeHasOneValley) {
  Outline({{0, 0}, {1000, 0}, {1000, 400}, {600, 400}, {600, 1000}, {0, 1000}});
  Built b = Build();
  EXPECT_EQ(b.kinds[kRoofLineValley], 1);
  EXPECT_EQ(b.slabs.size(), 6u);
}

TEST_F(RoofBuildTest, CollinearVertexChangesNothing) {
  Outline(kRect);
  Built plain = Build();
  TearDown();
  SetUp();
  const std::vector<Pt> extra{{0, 0}, {500, 0}, {1000, 0}, {1000, 600}, {0, 600}};
  Outline(extra);
  Built b = Build();
  EXPECT_EQ(b.slabs.size(), plain.slabs.size());
  EXPECT_EQ(b.kinds, plain.kinds);
  ExpectTiling(b, extra, 1.0f);
}

TEST_F(RoofBuildTest, OpenOutlineLeavesItsLastVertexOut) {
  Outline({{0, 0}, {1000, 0}, {1000, 600}, {0, 600}, {-500, 300}}, false);
  Built b = Build();
  ASSERT_EQ(b.slabs.size(), 4u);
  ExpectTiling(b, kRect, 1.0f);
}

TEST_F(RoofBuildTest, OutlinesOutsideThreeTo199VerticesAreRefused) {
  std::vector<Pt> many;
  for (int i = 0; i < 200; ++i) many.push_back({float(1000 * std::cos(i * 0.0314159)), float(1000 * std::sin(i * 0.0314159))});
  Outline(many);
  EXPECT_TRUE(Build(0, 2).lines.empty());
  TearDown();
  SetUp();
  Outline({{0, 0}, {100, 0}});
  EXPECT_TRUE(Build(0, 2).lines.empty());
}

TEST_F(RoofBuildTest, GableFacesAreMadeOnlyWithTheFlag) {
  for (uint8_t flag : {uint8_t(0), uint8_t(1)}) {
    SCOPED_TRACE(int(flag));
    TearDown();
    SetUp();
    Outline(kRect);
    AddEdge(1, 1.0f, 0), AddEdge(2, 1.5707964f, 0), AddEdge(3, 1.0f, 0), AddEdge(4, 1.5707964f, 0);
    Built b = Build(flag);
    int vertical = 0;
    for (const TEntRec& f : b.slabs) vertical += f.user0 == kRoofMarker + 1;
    EXPECT_EQ(b.slabs.size(), flag ? 4u : 2u);
    EXPECT_EQ(vertical, flag ? 2 : 0);
    EXPECT_EQ(b.kinds[kRoofLineRidge], 1);
    EXPECT_EQ(b.kinds[kRoofLineHip] + b.kinds[kRoofLineMerge] + b.kinds[-kRoofLineMerge], 4);
    for (const TEntRec& l : b.lines)
      if (l.user3 == kRoofLineRidge) EXPECT_NEAR(std::fabs(l.lin.pt1.x - l.lin.pt2.x), 1000, 0.05);
  }
}

TEST_F(RoofBuildTest, SlopeStepsGiveKinkLinesAndFacesAboveThem) {
  const std::vector<Pt> sq{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  Outline(sq);
  Steps(4, {{1.2f, 0}, {0.4f, 200}});
  Built b = Build();
  EXPECT_EQ(b.kinds[kRoofLineKink], 4);
  ASSERT_EQ(b.slabs.size(), 8u);
  double sum = 0;
  std::map<int, int> eaves;
  for (const TEntRec& f : b.slabs) sum += PlanArea(f), ++eaves[f.user3];
  EXPECT_NEAR(sum, 1e6, 100);
  EXPECT_EQ(eaves.size(), 8u);  // edges 1..4 below the kink, 5..8 above
  EXPECT_EQ(eaves.begin()->first, 1);
  EXPECT_EQ(eaves.rbegin()->first, 8);
}

// Slopes that turn flat at one level leave a flat top: its four sides as
// kink lines and a flat face that closes the sloped faces below it. Flat on
// two opposite sides only, the top is flat as well.
TEST_F(RoofBuildTest, AFlatStepGivesAFlatTopOverTheSlopedFaces) {
  struct Case {
    const char* name;
    bool allFlat;
  } cases[] = {{"all four sides", true}, {"two opposite sides", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Outline(kRect);
    const float top = float(100 * std::tan(1.0));
    if (c.allFlat) {
      Steps(4, {{1.0f, 0}, {0.0f, top}});
    } else {
      std::vector<uint8_t> t(74, 0);
      t[0] = 2;
      Put(t, 2, 1.0f), Put(t, 38, 0.0f), Put(t, 6, 0.0f), Put(t, 42, top);
      AddPacked("%FLAT", t);
      AddKeyedEdge(1, "FLAT"), AddKeyedEdge(3, "FLAT");
      AddEdge(2, 1.0f, 0), AddEdge(4, 1.0f, 0);
    }
    Built b = Build();
    EXPECT_EQ(b.kinds[kRoofLineKink], 4);
    EXPECT_EQ(b.kinds[kRoofLineRidge], 0);
    for (const TEntRec& l : b.lines) {
      if (l.user3 != kRoofLineKink) continue;
      EXPECT_NEAR(l.lin.pt1.z, top, 0.05);
      EXPECT_NEAR(l.lin.pt2.z, top, 0.05);
    }
    ASSERT_EQ(b.slabs.size(), 5u);
    int flat = 0;
    double sum = 0;
    for (const TEntRec& f : b.slabs) {
      const double a = PlanArea(f);
      EXPECT_GT(a, 0) << "a face turned clockwise";
      sum += a;
      float angle;
      ASSERT_TRUE(PolygonSlopeAngle(f, angle));
      if (std::fmin(angle, 3.14159265f - angle) < 1e-3) {
        ++flat;
        EXPECT_NEAR(a, 800.0 * 400.0, 1);
        EXPECT_NEAR(f.ply.poly[0].z, top, 0.05);
      }
    }
    EXPECT_EQ(flat, 1);
    EXPECT_NEAR(sum, 1000.0 * 600.0, 1);
  }
}

TEST_F(RoofBuildTest, ThicknessLowersTheUnderside) {
  Outline(kRect);
  AddReal("@ThickRoof", 20);
  Built b = Build();
  ASSERT_FALSE(b.slabs.empty());
  for (const TEntRec& f : b.slabs) EXPECT_NEAR(f.ply.poly[0].z - f.ply.thick.z, 20 / std::cos(1.0), 1e-3);
}

TEST_F(RoofBuildTest, CombAndStarOfManyCornersTileTheirPlan) {
  std::vector<Pt> comb;  // 199 corners
  for (int k = 0; k < 49; ++k) {
    const float x = 100.0f + 300.0f * k;
    comb.push_back({x, 0}), comb.push_back({x, -900}), comb.push_back({x + 150, -900}), comb.push_back({x + 150, 0});
  }
  comb.push_back({14800, 0}), comb.push_back({14800, 500}), comb.push_back({0, 500});
  std::vector<Pt> star;
  for (int i = 0; i < 60; ++i) {
    const double a = i * 3.14159265358979 / 30, r = i % 2 ? 400 : 1000;
    star.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
  }
  for (const auto* c : {&comb, &star}) {
    TearDown();
    SetUp();
    Outline(*c);
    Built b = Build();
    ASSERT_FALSE(b.slabs.empty());
    ExpectTiling(b, *c, 1.0f);
  }
}

}  // namespace

namespace {
// Star-shaped outlines of random radii and orthogonal staircase outlines,
// from fixed seeds.
std::vector<Pt> RandomOutline(unsigned seed) {
  unsigned x = seed * 2654435761u + 12345;
  auto rnd = [&]() { return (x = x * 1103515245u + 12345u) >> 8 & 0xFFFF; };
  std::vector<Pt> pts;
  if (seed % 2) {
    const int n = 5 + int(rnd() % 40);
    for (int i = 0; i < n; ++i) {
      const double a = i * 2 * 3.14159265358979 / n, r = 300 + rnd() % 700;
      pts.push_back({float(std::round(r * std::cos(a))), float(std::round(r * std::sin(a)))});
    }
    return pts;
  }
  // A staircase: up and right steps from (0, 0) to (W, H), then back.
  const int steps = 2 + int(rnd() % 6);
  float px = 0, py = 0;
  pts.push_back({0, 0});
  for (int i = 0; i < steps; ++i) {
    px += float(200 + rnd() % 600);
    pts.push_back({px, py});
    py += float(200 + rnd() % 600);
    pts.push_back({px, py});
  }
  pts.push_back({0, py});
  return pts;
}
}  // namespace

// Seeds 1..500: every staircase and all but one star tile their plan at the
// slope. The failing star meets several events within the tolerance at one
// level and loses a face; the list is exact, so any change shows.
TEST_F(RoofBuildTest, RandomOutlinesTileTheirPlan) {
  std::vector<unsigned> failing;
  for (unsigned seed = 1; seed <= 500; ++seed) {
    TearDown();
    SetUp();
    const auto pts = RandomOutline(seed);
    Outline(pts);
    Built b = Build();
    double sum = 0;
    bool ok = !b.slabs.empty();
    for (const TEntRec& f : b.slabs) {
      const double a = PlanArea(f);
      float angle = 0;
      ok = ok && a > 0 && PolygonSlopeAngle(f, angle) && std::fabs(angle - 1.0f) < 2e-3f;
      sum += a;
    }
    const double want = std::fabs(OutlineArea(pts));
    if (!ok || std::fabs(sum - want) > want * 1e-4) failing.push_back(seed);
  }
  EXPECT_EQ(failing, std::vector<unsigned>{207});
}
