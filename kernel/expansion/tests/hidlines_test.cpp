// The hidden-line engine on small hand-made scenes: visible pieces checked
// by hand, plane cutting, edge-on faces, faces over faces, joining in a cell
// and across cells, the id counter, the tolerance and the point test.

#include "kernel/expansion/hidden/hidlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace {

// A flat face at height z (plane z = const, facing the viewer).
THidFace Flat(std::vector<TVec3> pts, float z) {
  THidFace f{};
  f.cls = 1;
  f.facing = 1;
  f.n = int16_t(pts.size());
  f.min = {1e30f, 1e30f, 0};
  f.max = {-1e30f, -1e30f, 0};
  for (size_t k = 0; k < pts.size(); ++k) {
    f.p[k] = {pts[k].x, pts[k].y, z};
    f.flag[k] = 1;
    f.min = {std::min(f.min.x, pts[k].x), std::min(f.min.y, pts[k].y), 0};
    f.max = {std::max(f.max.x, pts[k].x), std::max(f.max.y, pts[k].y), 0};
  }
  f.plane[2] = 1;
  f.plane[3] = -z;
  return f;
}

THidFace Square(float x, float y, float s, float z) { return Flat({{x, y, 0}, {x + s, y, 0}, {x + s, y + s, 0}, {x, y + s, 0}}, z); }

THidGroup FaceGroup(std::vector<THidFace> faces, int entity = 1) {
  THidGroup g{};
  g.entity = TLglAddr{uint16_t(entity), 0};
  g.min = {1e30f, 1e30f, 0};
  g.max = {-1e30f, -1e30f, 0};
  for (const THidFace& f : faces) {
    const float lx = g.min.x, ly = g.min.y, hx = g.max.x, hy = g.max.y;  // packed fields
    g.min = {std::min(lx, float(f.min.x)), std::min(ly, float(f.min.y)), 0};
    g.max = {std::max(hx, float(f.max.x)), std::max(hy, float(f.max.y)), 0};
  }
  g.faces = std::move(faces);
  return g;
}

THidGroup EdgeGroup(std::vector<THidEdge> edges, int entity = 9) {
  THidGroup g{};
  g.entity = TLglAddr{uint16_t(entity), 0};
  g.flag = true;
  g.edges = std::move(edges);
  return g;
}

struct TSink : IHidLineSink {
  int drawn = 0, tooMany = 0;
  void Line(const THidOutLine&) override { ++drawn; }
  void TooManyCuts() override { ++tooMany; }
};

struct TSeg2 {
  float ax, ay, bx, by;
  bool hidden;
};

// The live lines as plan segments, each from its lower-left end, sorted.
std::vector<TSeg2> Segments(const THidRun& run) {
  std::vector<TSeg2> out;
  for (const THidOutLine& l : HidLiveLines(run)) {
    TSeg2 s{l.a.x, l.a.y, l.b.x, l.b.y, l.hidden != 0};
    if (s.bx < s.ax - 1e-4f || (std::fabs(s.bx - s.ax) < 1e-4f && s.by < s.ay)) {
      std::swap(s.ax, s.bx);
      std::swap(s.ay, s.by);
    }
    out.push_back(s);
  }
  std::sort(out.begin(), out.end(), [](const TSeg2& a, const TSeg2& b) {
    return std::tie(a.hidden, a.ax, a.ay, a.bx, a.by) < std::tie(b.hidden, b.ax, b.ay, b.bx, b.by);
  });
  return out;
}

void ExpectSegments(const THidRun& run, std::vector<TSeg2> want, const char* what) {
  std::vector<TSeg2> got = Segments(run);
  std::sort(want.begin(), want.end(), [](const TSeg2& a, const TSeg2& b) {
    return std::tie(a.hidden, a.ax, a.ay, a.bx, a.by) < std::tie(b.hidden, b.ax, b.ay, b.bx, b.by);
  });
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].ax, want[k].ax, 1e-3) << what << " line " << k;
    EXPECT_NEAR(got[k].ay, want[k].ay, 1e-3) << what << " line " << k;
    EXPECT_NEAR(got[k].bx, want[k].bx, 1e-3) << what << " line " << k;
    EXPECT_NEAR(got[k].by, want[k].by, 1e-3) << what << " line " << k;
    EXPECT_EQ(got[k].hidden, want[k].hidden) << what << " line " << k;
  }
}

constexpr double kTol = 0.12;
const TVec3 kLo{-100, -100, 0}, kHi{100, 100, 0};

THidRun Compute(const std::vector<THidGroup>& faces, const std::vector<THidGroup>& edges,
                const THidLineOptions& o = {}) {
  THidRun run;
  TSink sink;
  HidComputeCell(faces, edges, o, kTol, kLo, kHi, 0, 0, run, sink);
  return run;
}

TEST(HidLines, LinesAgainstOneSquareTable) {
  struct TCase {
    const char* what;
    THidEdge edge;
    bool planeCut, drawHidden;
    std::vector<TSeg2> visible;  // besides the square's own four edges
  };
  const TCase cases[] = {
      {"behind, across", {{-5, 5, 0}, {15, 5, 0}}, false, false, {{-5, 5, 0, 5, false}, {10, 5, 15, 5, false}}},
      {"behind, drawn hidden", {{-5, 5, 0}, {15, 5, 0}}, false, true,
       {{-5, 5, 0, 5, false}, {10, 5, 15, 5, false}, {0, 5, 10, 5, true}}},
      {"in front", {{-5, 5, 20}, {15, 5, 20}}, false, false, {{-5, 5, 15, 5, false}}},
      {"beside", {{20, 0, 0}, {20, 10, 0}}, false, false, {{20, 0, 20, 10, false}}},
      {"wholly behind, inside", {{2, 5, 0}, {8, 5, 0}}, false, false, {}},
      {"on the face", {{2, 5, 10}, {8, 5, 10}}, false, false, {{2, 5, 8, 5, false}}},
      {"piercing, no plane cut", {{-5, 5, 0}, {15, 5, 20}}, false, false, {{-5, 5, 15, 5, false}}},
      {"piercing, plane cut", {{-5, 5, 0}, {15, 5, 20}}, true, false, {{-5, 5, 0, 5, false}, {5, 5, 15, 5, false}}},
      {"shorter than the tolerance", {{-5, 5, 0}, {-4.9f, 5, 0}}, false, false, {}},
  };
  for (const TCase& c : cases) {
    THidLineOptions o;
    o.planeCut = c.planeCut;
    o.drawHidden = c.drawHidden;
    const THidRun run = Compute({FaceGroup({Square(0, 0, 10, 10)})}, {EdgeGroup({c.edge})}, o);
    std::vector<TSeg2> want = c.visible;
    for (TSeg2 s : {TSeg2{0, 0, 10, 0, false}, {10, 0, 10, 10, false}, {0, 10, 10, 10, false}, {0, 0, 0, 10, false}})
      want.push_back(s);
    ExpectSegments(run, want, c.what);
  }
}

TEST(HidLines, WhatLiesBehindAHoleIsSeen) {
  // A square face 0..20 at z 10; a line behind it at z 0, or in front at z 20.
  struct TCase {
    const char* what;
    float hole, holeSize;  // the hole's lower-left corner and size; size 0: none
    THidEdge edge;
    bool drawHidden;
    std::vector<TSeg2> visible;  // besides the outline's and the hole's edges
  };
  const TCase cases[] = {
      {"no hole", 0, 0, {{-5, 10, 0}, {25, 10, 0}}, false, {{-5, 10, 0, 10, false}, {20, 10, 25, 10, false}}},
      {"through the hole", 5, 10, {{-5, 10, 0}, {25, 10, 0}}, false,
       {{-5, 10, 0, 10, false}, {5, 10, 15, 10, false}, {20, 10, 25, 10, false}}},
      {"through the hole, drawn hidden", 5, 10, {{-5, 10, 0}, {25, 10, 0}}, true,
       {{-5, 10, 0, 10, false}, {5, 10, 15, 10, false}, {20, 10, 25, 10, false}, {0, 10, 5, 10, true},
        {15, 10, 20, 10, true}}},
      {"below the hole", 5, 10, {{-5, 2, 0}, {25, 2, 0}}, false, {{-5, 2, 0, 2, false}, {20, 2, 25, 2, false}}},
      {"wholly in the hole", 5, 10, {{6, 10, 0}, {14, 10, 0}}, false, {{6, 10, 14, 10, false}}},
      {"in front", 5, 10, {{-5, 10, 20}, {25, 10, 20}}, false, {{-5, 10, 25, 10, false}}},
      {"a hole of nearly all the face", 0.5f, 19, {{-5, 10, 0}, {25, 10, 0}}, false,
       {{-5, 10, 0, 10, false}, {0.5f, 10, 19.5f, 10, false}, {20, 10, 25, 10, false}}},
  };
  for (const TCase& c : cases) {
    THidFace f = Square(0, 0, 20, 10);
    std::vector<TSeg2> want = c.visible;
    for (TSeg2 s : {TSeg2{0, 0, 20, 0, false}, {20, 0, 20, 20, false}, {0, 20, 20, 20, false}, {0, 0, 0, 20, false}})
      want.push_back(s);
    if (c.holeSize > 0) {
      THidFace h = Square(c.hole, c.hole, c.holeSize, 10);
      h.cls = 2;
      f.holes.push_back(h);
      const float a = c.hole, b = c.hole + c.holeSize;
      for (TSeg2 s : {TSeg2{a, a, b, a, false}, {b, a, b, b, false}, {a, b, b, b, false}, {a, a, a, b, false}})
        want.push_back(s);
    }
    THidLineOptions o;
    o.drawHidden = c.drawHidden;
    const THidRun run = Compute({FaceGroup({f})}, {EdgeGroup({c.edge})}, o);
    ExpectSegments(run, want, c.what);
  }
}

TEST(HidLines, AHoleLetsAFaceBehindShowItsEdges) {
  // A face behind a holed one: its edges show where they pass the hole, and
  // the holed face's hole rim hides nothing of its own face.
  THidFace front = Square(0, 0, 20, 10);
  THidFace h = Square(5, 5, 10, 10);
  h.cls = 2;
  h.flag[1] = 0;  // the rim's right edge is not drawn
  front.holes.push_back(h);
  const THidRun run = Compute({FaceGroup({front}, 1), FaceGroup({Square(8, 8, 20, 0)}, 2)}, {});
  ExpectSegments(run,
                 {{0, 0, 20, 0, false},
                  {20, 0, 20, 20, false},
                  {0, 20, 20, 20, false},
                  {0, 0, 0, 20, false},
                  {5, 5, 15, 5, false},
                  {5, 15, 15, 15, false},
                  {5, 5, 5, 15, false},
                  // The back face's lower and left edges inside the hole, the rest beyond the front face.
                  {8, 8, 15, 8, false},
                  {8, 8, 8, 15, false},
                  {20, 8, 28, 8, false},
                  {28, 8, 28, 28, false},
                  {8, 28, 28, 28, false},
                  {8, 20, 8, 28, false}},
                 "a face behind a hole");
}

TEST(HidLines, SquareOverSquareHidesTheCornerBehind) {
  // A at z 10 over B at z 0, B shifted by half: B loses the parts of its
  // lower and left edges under A; A keeps all four edges.
  const THidRun run = Compute({FaceGroup({Square(0, 0, 10, 10)}, 1), FaceGroup({Square(5, 5, 10, 0)}, 2)}, {});
  ExpectSegments(run,
                 {{0, 0, 10, 0, false},
                  {10, 0, 10, 10, false},
                  {0, 10, 10, 10, false},
                  {0, 0, 0, 10, false},
                  {10, 5, 15, 5, false},
                  {15, 5, 15, 15, false},
                  {5, 15, 15, 15, false},
                  {5, 10, 5, 15, false}},
                 "two squares");
}

TEST(HidLines, EdgeOnFaceHidesNothing) {
  THidFace f = Square(0, 0, 10, 10);
  f.facing = 0;
  const THidRun run = Compute({FaceGroup({f})}, {EdgeGroup({{{-5, 5, 0}, {15, 5, 0}}})});
  const auto segs = Segments(run);
  EXPECT_TRUE(std::any_of(segs.begin(), segs.end(), [](const TSeg2& s) {
    return std::fabs(s.ax + 5) < 1e-3 && std::fabs(s.bx - 15) < 1e-3;
  }));
}

TEST(HidLines, OwnEdgesAndSharedEdgesStayVisible) {
  // A box corner seen from above: the top at z 10 and a slanted side sharing
  // its lower edge; the shared edge lies on both outlines.
  THidFace top = Square(0, 0, 10, 10);
  THidFace side = Flat({{0, -5, 0}, {10, -5, 0}, {10, 0, 0}, {0, 0, 0}}, 0);
  // The side rises from z 0 at y -5 to z 10 at y 0: plane -2y + z = 0... as
  // a*x + b*y + c*z + d = 0 with a unit-ish normal towards the viewer.
  side.p[0].z = side.p[1].z = 0;
  side.p[2].z = side.p[3].z = 10;
  const float n = std::sqrt(5.0f);
  side.plane[0] = 0;
  side.plane[1] = -2 / n;
  side.plane[2] = 1 / n;
  side.plane[3] = -10 / n;
  const THidRun run = Compute({FaceGroup({top, side})}, {});
  // Seven distinct edges, the shared one twice (once per face).
  EXPECT_EQ(HidLiveLines(run).size(), 8u);
}

TEST(HidLines, JoiningInOneCell) {
  const std::vector<THidGroup> edges = {EdgeGroup({{{0, 0, 0}, {5, 0, 0}}, {{5.05f, 0, 0}, {10, 0, 0}}})};
  THidLineOptions o;
  EXPECT_EQ(HidLiveLines(Compute({}, edges, o)).size(), 2u);
  o.joinFlags = kHidJoinCell;
  ExpectSegments(Compute({}, edges, o), {{0, 0, 10, 0, false}}, "joined");
  // Lines that are apart by more than the join tolerance stay apart.
  const std::vector<THidGroup> apart = {EdgeGroup({{{0, 0, 0}, {5, 0, 0}}, {{5.5f, 0, 0}, {10, 0, 0}}})};
  EXPECT_EQ(HidLiveLines(Compute({}, apart, o)).size(), 2u);
}

TEST(HidLines, PiecesJoinAcrossCellBorders) {
  // One line over two columns, clipped to each cell's window.
  const std::vector<THidGroup> edges = {EdgeGroup({{{2, 5, 0}, {20, 5, 0}}})};
  for (int16_t flags : {int16_t(0), int16_t(kHidJoinAcross)}) {
    THidLineOptions o;
    o.windowClip = true;
    o.grid = true;
    o.columns = 2;
    o.rows = 1;
    o.joinFlags = flags;
    THidRun run;
    TSink sink;
    HidComputeCell({}, edges, o, kTol, {0, 0, 0}, {10, 10, 0}, 0, 0, run, sink);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0].border, kHidBorderRight);
    EXPECT_EQ(run.lines[0].id[0], 1);
    HidComputeCell({}, edges, o, kTol, {10, 0, 0}, {20, 10, 0}, 1, 0, run, sink);
    EXPECT_EQ(sink.drawn, 2);
    if (flags) {
      ExpectSegments(run, {{2, 5, 20, 5, false}}, "joined across");
      EXPECT_EQ(HidLiveLines(run)[0].border, kHidBorderRight | kHidBorderLeft);
    } else {
      ExpectSegments(run, {{2, 5, 10, 5, false}, {10, 5, 20, 5, false}}, "apart");
    }
  }
}

TEST(HidLines, BorderIdCounterRestartsAfter32766) {
  THidLineOptions o;
  o.windowClip = true;
  THidRun run;
  run.idLow = 32765;
  TSink sink;
  const std::vector<THidGroup> edges = {EdgeGroup({{{0, 5, 0}, {20, 5, 0}}, {{0, 6, 0}, {20, 6, 0}}})};
  HidComputeCell({}, edges, o, kTol, {0, 0, 0}, {10, 10, 0}, 0, 0, run, sink);
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_EQ(run.lines[0].id[0], 32766);
  EXPECT_EQ(run.lines[0].id[1], 0);
  EXPECT_EQ(run.lines[1].id[0], 1) << "the 32767th bordered line restarts the low id";
  EXPECT_EQ(run.lines[1].id[1], 1);
}

TEST(HidLines, BreakStopsTheCell) {
  struct TBreak : TSink {
    bool Break() override { return true; }
  } sink;
  THidRun run;
  HidComputeCell({}, {EdgeGroup({{{0, 0, 0}, {5, 0, 0}}, {{0, 1, 0}, {5, 1, 0}}})}, {}, kTol, kLo, kHi, 0, 0, run,
                 sink);
  EXPECT_TRUE(run.stop);
  EXPECT_EQ(run.lines.size(), 1u);
}

TEST(HidLines, PlaneSidePointInPolygonAndTolerance) {
  const THidFace f = Square(0, 0, 10, 10);
  EXPECT_EQ(HidPlaneSide({5, 5, 11}, f.plane, kTol), 1);
  EXPECT_EQ(HidPlaneSide({5, 5, 9}, f.plane, kTol), -1);
  EXPECT_EQ(HidPlaneSide({5, 5, 10.05f}, f.plane, kTol), 0);
  const float edgeOn[4] = {1, 0, 0, 0};
  EXPECT_EQ(HidPlaneSide({5, 5, -50}, edgeOn, kTol), 1);
  EXPECT_EQ(HidPointInPolygon(f.p, f.n, {5, 5, 0}, kTol), 1);
  EXPECT_EQ(HidPointInPolygon(f.p, f.n, {15, 5, 0}, kTol), -1);
  EXPECT_EQ(HidPointInPolygon(f.p, f.n, {10, 5, 0}, kTol), 0);
  EXPECT_EQ(HidPointInPolygon(f.p, f.n, {0.05f, 0.05f, 0}, kTol), 0);
  EXPECT_DOUBLE_EQ(HidTolerance(0, 100), 0.12);
  EXPECT_DOUBLE_EQ(HidTolerance(20, 100), 0.2);
  EXPECT_DOUBLE_EQ(HidTolerance(1000, 100), 0.35);
}

// Random scenes: hundreds of slanted, holed, edge-on and overlapping faces, a
// group over the whole scene and loose edges, under every option; the lines
// found through the group grid are the lines of testing every group in turn,
// field by field and in the same order.
TEST(HidLines, GroupGridGivesTheLinesOfTestingEveryGroup) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-90, 90), size(0.5f, 25), tilt(-0.6f, 0.6f), height(-40, 40);
  auto face = [&](float x, float y, float s, int corners) {
    std::vector<TVec3> pts;
    for (int k = 0; k < corners; ++k) {
      const float a = 6.2831853f * float(k) / float(corners) + tilt(rng);
      pts.push_back({x + s * std::cos(a), y + s * std::sin(a), 0});
    }
    THidFace f = Flat(pts, 0);
    // A slanted plane a x + b y + c z + d = 0 with c > 0, the corners on it.
    const double a = tilt(rng), b = tilt(rng), c = 1, d = height(rng), n = std::sqrt(a * a + b * b + c * c);
    f.plane[0] = float(a / n);
    f.plane[1] = float(b / n);
    f.plane[2] = float(c / n);
    f.plane[3] = float(d / n);
    for (int k = 0; k < f.n; ++k) f.p[k].z = float(-(a * f.p[k].x + b * f.p[k].y + d) / c);
    if (rng() % 9 == 0) f.facing = 0;
    if (rng() % 7 == 0) f.flag[rng() % f.n] = 0;
    if (rng() % 6 == 0) {
      THidFace h = Flat({{x - s / 4, y - s / 4, 0}, {x + s / 4, y - s / 4, 0}, {x + s / 4, y + s / 4, 0},
                         {x - s / 4, y + s / 4, 0}},
                        0);
      h.cls = 2;
      for (int k = 0; k < h.n; ++k) h.p[k].z = float(-(a * h.p[k].x + b * h.p[k].y + d) / c);
      f.holes.push_back(h);
    }
    return f;
  };
  for (int scene = 0; scene < 12; ++scene) {
    std::vector<THidGroup> faces, edges;
    const int groups = 40 + int(rng() % 200);
    for (int g = 0; g < groups; ++g) {
      std::vector<THidFace> fs;
      const float x = pos(rng), y = pos(rng);
      for (int k = 0, n = 1 + int(rng() % 4); k < n; ++k)
        fs.push_back(face(x + pos(rng) / 10, y + pos(rng) / 10, size(rng), 3 + int(rng() % 4)));
      faces.push_back(FaceGroup(fs, g + 1));
    }
    faces.push_back(FaceGroup({face(0, 0, 120, 5)}, 999));  // over every cell of the grid
    THidGroup empty = FaceGroup({}, 998);                   // a group without faces
    empty.flag = true;
    faces.insert(faces.begin() + groups / 2, empty);
    std::vector<THidEdge> loose;
    for (int k = 0; k < 60; ++k) {
      const TVec3 a{pos(rng), pos(rng), height(rng)};
      const float l = k % 10 == 0 ? 150.0f : size(rng);
      loose.push_back({a, {a.x + l * tilt(rng), a.y + l * tilt(rng), height(rng)}});
      if (k % 3 == 0) {  // a collinear piece on from its end, for the joining
        const THidEdge& e = loose.back();
        const TVec3 b = e.b, d{e.b.x - e.a.x, e.b.y - e.a.y, 0};
        loose.push_back({b, {b.x + d.x / 2, b.y + d.y / 2, b.z}});
      }
    }
    edges.push_back(EdgeGroup(loose));
    THidLineOptions o;
    o.planeCut = scene % 2 == 1;
    o.drawHidden = scene % 3 != 0;
    o.windowClip = scene % 4 >= 2;
    o.joinFlags = scene % 2 == 0 ? int16_t(kHidJoinCell) : int16_t(0);
    THidLineOptions brute = o;
    brute.noIndex = true;
    // The last scenes in the four cells of a 2 x 2 grid, joined across them.
    auto compute = [&](const THidLineOptions& opts) {
      if (scene < 8) return Compute(faces, edges, opts);
      THidLineOptions g = opts;
      g.grid = g.windowClip = true;
      g.columns = g.rows = 2;
      g.joinFlags = int16_t(g.joinFlags | kHidJoinAcross);
      THidRun run;
      TSink sink;
      for (int16_t c = 0; c < 2; ++c)
        for (int16_t r = 0; r < 2; ++r)
          HidComputeCell(faces, edges, g, kTol, {float(-100 + 100 * c), float(-100 + 100 * r), 0},
                         {float(100 * c), float(100 * r), 0}, c, r, run, sink);
      return run;
    };
    const THidRun indexed = compute(o), every = compute(brute);
    ASSERT_EQ(indexed.lines.size(), every.lines.size()) << "scene " << scene;
    ASSERT_GT(indexed.lines.size(), 100u) << "scene " << scene;
    if (o.joinFlags) {
      EXPECT_TRUE(std::any_of(every.lines.begin(), every.lines.end(), [](const THidOutLine& l) { return l.dead; }))
          << "scene " << scene << " joins nothing";
    }
    for (size_t k = 0; k < every.lines.size(); ++k) {
      const THidOutLine &x = indexed.lines[k], &y = every.lines[k];
      const bool same = std::memcmp(&x.a, &y.a, sizeof x.a) == 0 && std::memcmp(&x.b, &y.b, sizeof x.b) == 0 &&
                        x.hidden == y.hidden && x.border == y.border && x.group == y.group &&
                        x.faces == y.faces && x.dead == y.dead && x.id[0] == y.id[0] && x.id[1] == y.id[1];
      ASSERT_TRUE(same) << "scene " << scene << " line " << k;
    }
  }
}

}  // namespace
