// Roofs built over outline polylines: the lines and their kinds, the faces,
// their slopes and how they tile the outline's plan, slope steps, gables,
// open and refused outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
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
  // What is wrong with the roof as a closed cover of the outline, or ""
  // when nothing: every face planar, counter-clockwise in plan and at the
  // slope of its eave edge and step (slopeOf(user3)); the plan areas sum to
  // the outline's; every side of a face, cut at the other faces' corners,
  // is either part of an outline edge at the eave or the side of another
  // face run the other way (so no gaps, no overlaps, no open tops); every
  // outline edge is covered so, and every edge that rises from its eave
  // has a face of its own (or shares that of an edge in line with it).
  static std::string ClosedRoofFault(const Built& b, const std::vector<Pt>& pts,
                                     const std::function<float(int)>& slopeOf) {
    constexpr double kTol = 0.05;
    constexpr double kSliver = 0.5;  // sides this short, where near corners crowd, are not matched
    struct V {
      double x, y, z;
    };
    auto dist = [](const V& a, const V& c) { return std::sqrt((a.x - c.x) * (a.x - c.x) + (a.y - c.y) * (a.y - c.y) + (a.z - c.z) * (a.z - c.z)); };
    if (b.slabs.empty()) return "no faces";
    const size_t n = pts.size();
    std::vector<std::vector<V>> faces;
    std::vector<V> corners;
    double sum = 0;
    std::map<int, int> eaves;
    for (const TEntRec& f : b.slabs) {
      std::vector<V> poly;
      for (int i = 0; i < f.ply.npnts; ++i) poly.push_back(V{f.ply.poly[i].x, f.ply.poly[i].y, f.ply.poly[i].z});
      const std::string at = "face " + std::to_string(f.user3) + ": ";
      const double a = PlanArea(f);
      if (!(a > 0)) return at + "not counter-clockwise in plan";
      sum += a;
      V nm{0, 0, 0};  // Newell normal
      for (size_t i = 0; i < poly.size(); ++i) {
        const V &p = poly[i], &q = poly[(i + 1) % poly.size()];
        nm.x += (p.y - q.y) * (p.z + q.z), nm.y += (p.z - q.z) * (p.x + q.x), nm.z += (p.x - q.x) * (p.y + q.y);
      }
      const double len = std::sqrt(nm.x * nm.x + nm.y * nm.y + nm.z * nm.z);
      if (!(len > 0)) return at + "no plane";
      for (const V& p : poly)
        if (std::fabs(((p.x - poly[0].x) * nm.x + (p.y - poly[0].y) * nm.y + (p.z - poly[0].z) * nm.z) / len) > kTol)
          return at + "not planar";
      const double slope = std::acos(std::min(1.0, std::fabs(nm.z) / len));
      if (std::fabs(slope - slopeOf(f.user3)) > 2e-3) return at + "slope " + std::to_string(slope);
      ++eaves[f.user3];
      faces.push_back(poly);
      corners.insert(corners.end(), poly.begin(), poly.end());
    }
    for (const Pt& p : pts) corners.push_back(V{p.x, p.y, 0});
    const double want = std::fabs(OutlineArea(pts));
    if (std::fabs(sum - want) > want * 1e-4) return "plan areas " + std::to_string(sum) + " of " + std::to_string(want);
    // The sides cut at every corner lying on them.
    struct Piece {
      V a, b;
      bool matched;
    };
    std::vector<Piece> pieces;
    for (const auto& poly : faces) {
      for (size_t i = 0; i < poly.size(); ++i) {
        const V &p = poly[i], &q = poly[(i + 1) % poly.size()];
        const double L = dist(p, q);
        if (L <= kTol) continue;
        std::vector<double> cuts{0, 1};
        for (const V& c : corners) {
          const double u = ((c.x - p.x) * (q.x - p.x) + (c.y - p.y) * (q.y - p.y) + (c.z - p.z) * (q.z - p.z)) / (L * L);
          const V on{p.x + u * (q.x - p.x), p.y + u * (q.y - p.y), p.z + u * (q.z - p.z)};
          if (u * L > kTol && (1 - u) * L > kTol && dist(on, c) <= kTol) cuts.push_back(u);
        }
        std::sort(cuts.begin(), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
          if ((cuts[k + 1] - cuts[k]) * L <= kTol) continue;
          auto at = [&](double u) { return V{p.x + u * (q.x - p.x), p.y + u * (q.y - p.y), p.z + u * (q.z - p.z)}; };
          pieces.push_back(Piece{at(cuts[k]), at(cuts[k + 1]), false});
        }
      }
    }
    std::vector<double> covered(n, 0);
    for (Piece& pc : pieces) {
      if (pc.matched || dist(pc.a, pc.b) < kSliver) continue;
      bool outer = false;
      for (size_t e = 0; e < n && !outer; ++e) {
        const Pt &p = pts[e], &q = pts[(e + 1) % n];
        const double L = std::hypot(double(q.x) - p.x, double(q.y) - p.y);
        auto off = [&](const V& v) {
          return std::fabs((v.x - p.x) * (q.y - p.y) - (v.y - p.y) * (q.x - p.x)) / L;
        };
        auto along = [&](const V& v) { return ((v.x - p.x) * (q.x - p.x) + (v.y - p.y) * (q.y - p.y)) / L; };
        if (off(pc.a) > kTol || off(pc.b) > kTol || std::fabs(pc.a.z) > kTol || std::fabs(pc.b.z) > kTol) continue;
        if (std::min(along(pc.a), along(pc.b)) < -kTol || std::max(along(pc.a), along(pc.b)) > L + kTol) continue;
        outer = true;
        covered[e] += dist(pc.a, pc.b);
      }
      if (outer) continue;
      for (Piece& other : pieces)
        if (!other.matched && &other != &pc && dist(other.a, pc.b) <= kTol && dist(other.b, pc.a) <= kTol) {
          other.matched = pc.matched = true;
          break;
        }
      if (!pc.matched)
        return "open side (" + std::to_string(pc.a.x) + " " + std::to_string(pc.a.y) + " " + std::to_string(pc.a.z) + ")-(" +
               std::to_string(pc.b.x) + " " + std::to_string(pc.b.y) + " " + std::to_string(pc.b.z) + ")";
    }
    for (size_t e = 0; e < n; ++e) {
      const Pt &p = pts[e], &q = pts[(e + 1) % n];
      if (std::fabs(covered[e] - std::hypot(double(q.x) - p.x, double(q.y) - p.y)) > kSliver)
        return "outline edge " + std::to_string(e + 1) + " not covered";
      // An edge in line with another one shares that one's plane, and its
      // face. The roof takes two edges for one line when they turn by less
      // than 1e-4 in sine, so a point of the edge may lie off the other's
      // line by that much of its distance from it.
      bool inLine = false;
      for (size_t f = 0; f < n && !inLine; ++f) {
        const Pt &a = pts[f], &c = pts[(f + 1) % n];
        const double L = std::hypot(double(c.x) - a.x, double(c.y) - a.y);
        auto onLine = [&](const Pt& v) {
          const double off = std::fabs((double(v.x) - a.x) * (double(c.y) - a.y) - (double(v.y) - a.y) * (double(c.x) - a.x)) / L;
          const double from = std::min(std::hypot(double(v.x) - a.x, double(v.y) - a.y), std::hypot(double(v.x) - c.x, double(v.y) - c.y));
          return off <= kTol + 1e-4 * from;
        };
        inLine = f != e && eaves.count(int(f + 1)) && onLine(p) && onLine(q);
      }
      if (slopeOf(int(e + 1)) > 0 && !inLine && !eaves.count(int(e + 1)))
        return "edge " + std::to_string(e + 1) + " has no face";
    }
    return "";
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
      if (l.user3 == kRoofLineRidge) {
        EXPECT_NEAR(std::fabs(l.lin.pt1.x - l.lin.pt2.x), 1000, 0.05);
      }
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
std::vector<Pt> Reversed(std::vector<Pt> pts) {
  std::reverse(pts.begin(), pts.end());
  return pts;
}
}  // namespace

// Every staircase and every star of seeds 1..5000 ends in a closed roof at
// the slope. ROOF_SEEDS="first-last" runs another range.
TEST_F(RoofBuildTest, RandomOutlinesEndInClosedRoofs) {
  unsigned first = 1, last = 5000;
  if (const char* range = std::getenv("ROOF_SEEDS")) std::sscanf(range, "%u-%u", &first, &last);
  for (unsigned seed = first; seed <= last; ++seed) {
    TearDown();
    SetUp();
    const auto pts = RandomOutline(seed);
    Outline(pts);
    EXPECT_EQ(ClosedRoofFault(Build(), pts, [](int) { return 1.0f; }), "") << "seed " << seed;
  }
}

namespace {
// Slopes that turn flat at one level in loops larger than four sides, with
// flat and sloped sides mixed, and stars whose events crowd at one level.
struct StepCase {
  const char* name;
  std::vector<Pt> outline;
  std::vector<int> stepped;                       // the edges that take the steps; empty: all
  std::vector<std::pair<float, float>> steps;     // (angle, height); empty: the default slope
  int flatFaces;                                  // flat faces expected
  float flatAt;                                   // their height
};

const float kH100 = float(100 * std::tan(1.0));  // the default slope's rise over 100

std::vector<StepCase> StepCases() {
  const std::vector<Pt> tee{{0, 0}, {1200, 0}, {1200, 400}, {800, 400}, {800, 900}, {400, 900}, {400, 400}, {0, 400}};
  const std::vector<Pt> bump{{0, 0}, {1000, 0}, {1000, 600}, {700, 600}, {700, 800}, {300, 800}, {300, 600}, {0, 600}};
  const std::vector<Pt> ell{{0, 0}, {1000, 0}, {1000, 400}, {600, 400}, {600, 1000}, {0, 1000}};
  const std::vector<Pt> you{{0, 0}, {900, 0}, {900, 900}, {600, 900}, {600, 300}, {300, 300}, {300, 900}, {0, 900}};
  const std::vector<Pt> rect{{0, 0}, {1000, 0}, {1000, 800}, {0, 800}};
  // Two squares joined by a neck that closes before the flat level.
  const std::vector<Pt> dumbbell{{0, 0},      {600, 0},    {600, 200}, {1000, 200}, {1000, 0},  {1600, 0},
                                 {1600, 600}, {1000, 600}, {1000, 400}, {600, 400}, {600, 600}, {0, 600}};
  const std::pair<float, float> slope{1.0f, 0}, flat{0.0f, kH100};
  return {
      {"T, every side flat at one level", tee, {}, {slope, flat}, 1, kH100},
      {"bump, the long sides flat, the rest sloped", bump, {1, 3, 7}, {slope, flat}, 1, kH100},
      {"L, one side flat, the rest sloped", ell, {1}, {slope, flat}, 1, kH100},
      {"U, every side flat", you, {}, {slope, flat}, 1, kH100},
      {"mansard: steep, shallow, then flat", rect, {}, {{1.2f, 0}, {0.4f, 200}, {0.0f, 300}}, 1, 300},
      {"two squares past their neck, flat", dumbbell, {}, {slope, {0.0f, 150 * std::tan(1.0f)}}, 2,
       150 * std::tan(1.0f)},
      {"flat from the eaves", rect, {}, {{0.0f, 0}}, 1, 0},
      {"star seed 207", RandomOutline(207), {}, {}, 0, 0},
      // Split edges whose pieces each start a face above the step.
      {"star seed 207, shallower above its splits", RandomOutline(207), {}, {slope, {0.5f, 160}}, 0, 0},
      {"star seed 207, flat above its splits", RandomOutline(207), {}, {slope, {0.0f, 160}}, 2, 160},
      // An edge between two nearly parallel ones shrinks to nothing here.
      {"star seed 1965", RandomOutline(1965), {}, {}, 0, 0},
      // A sharp concave vertex reaches an edge a hair above the level of
      // another event, while it still lies farther than the tolerance from it.
      {"star seed 3931", RandomOutline(3931), {}, {}, 0, 0},
      {"star seed 4377", RandomOutline(4377), {}, {}, 0, 0},
      // Two valleys meet head on, a little apart, each on the other's
      // outgoing edge (their edges nearly parallel); run clockwise, each on
      // the other's incoming edge.
      {"star seed 22287", RandomOutline(22287), {}, {}, 0, 0},
      {"star seed 22287, clockwise", Reversed(RandomOutline(22287)), {}, {}, 0, 0},
      // Two valleys meet head on a few tolerances apart, each on the other's
      // incoming edge near its end.
      {"star seed 44579", RandomOutline(44579), {}, {}, 0, 0},
      {"star seed 39561", RandomOutline(39561), {}, {}, 0, 0},
      // ... and two that miss one place by a hair more than the tolerance.
      {"star seed 38517", RandomOutline(38517), {}, {}, 0, 0},
      // A long edge turns by less than 1e-4 in sine from a short one before
      // it: the two share one face, and the long edge's far end lies farther
      // off the short edge's line than the sides' tolerance.
      {"star seed 18021", RandomOutline(18021), {}, {}, 0, 0},
      // A loop closes in a point where its planes barely meet in one: the
      // edges that shrink there end at one point.
      {"star seed 28089", RandomOutline(28089), {}, {}, 0, 0},
      {"star seed 30491", RandomOutline(30491), {}, {}, 0, 0},
      // An edge shrinks to nothing a hair less than the tolerance above the
      // level at which it gets a new end, while still longer than the
      // tolerance: its neighbour ends there, or a valley splits it there.
      {"star seed 42001", RandomOutline(42001), {}, {}, 0, 0},
      {"star seed 38457", RandomOutline(38457), {}, {}, 0, 0},
      // A sharp spike between nearly parallel planes closes along its length
      // at one level: its two edges end there, their points far apart.
      {"star seed 91039", RandomOutline(91039), {}, {}, 0, 0},
  };
}
}  // namespace

TEST_F(RoofBuildTest, FlatLevelsAndCrowdedEventsEndInClosedRoofs) {
  for (const StepCase& c : StepCases()) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Outline(c.outline);
    const int n = int(c.outline.size());
    std::vector<bool> stepped(size_t(n + 1), c.stepped.empty() && !c.steps.empty());
    for (int e : c.stepped) stepped[size_t(e)] = true;
    if (!c.steps.empty()) {
      std::vector<uint8_t> t(74, 0);
      t[0] = uint8_t(c.steps.size());
      for (size_t k = 0; k < c.steps.size(); ++k) Put(t, 2 + 4 * k, c.steps[k].first), Put(t, 38 + 4 * k, c.steps[k].second);
      AddPacked("%STEPS", t);
      for (int e = 1; e <= n; ++e) {
        if (stepped[size_t(e)]) AddKeyedEdge(e, "STEPS");
        else AddEdge(e, 1.0f, 0);
      }
    }
    // user3 is the edge plus n for every step above the first.
    auto slopeOf = [&](int user3) {
      const int edge = (user3 - 1) % n + 1, step = (user3 - 1) / n;
      return stepped[size_t(edge)] ? c.steps[size_t(step)].first : 1.0f;
    };
    const Built b = Build();
    EXPECT_EQ(ClosedRoofFault(b, c.outline, slopeOf), "");
    int flat = 0;
    for (const TEntRec& f : b.slabs) {
      float angle;
      if (!PolygonSlopeAngle(f, angle) || std::fmin(angle, 3.14159265f - angle) > 1e-3f) continue;
      ++flat;
      for (int i = 0; i < f.ply.npnts; ++i) EXPECT_NEAR(f.ply.poly[i].z, c.flatAt, 0.05);
    }
    EXPECT_EQ(flat, c.flatFaces);
  }
}
