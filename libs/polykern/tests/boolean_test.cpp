// Polygon boolean operations: result codes and areas.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "libs/polykern/tests/outlines.h"
#include "libs/polykern/tests/testutil.h"

using namespace pkt;

namespace {

struct OpResult {
  bool accepted = false;
  int code = -1;
  std::vector<Poly> loops, holes;
  double loopArea() const {
    double s = 0;
    for (const auto& l : loops) s += std::fabs(signedArea(l));
    return s;
  }
  double holeArea() const {
    double s = 0;
    for (const auto& l : holes) s += std::fabs(signedArea(l));
    return s;
  }
};

OpResult run(const Poly& a, const Poly& b, int op, float tol = 0.01f) {
  OpResult r;
  auto pa = xyz(a), pb = xyz(b);
  int16_t code = int16_t(op);
  r.accepted = QxExplode_polyOp(pa.data(), int16_t(a.size()), pb.data(), int16_t(b.size()), &code, tol);
  r.code = code;
  float* pts;
  int16_t n;
  while (QxExplode_polyGetLoop(&pts, &n)) r.loops.push_back(fromFloats(pts, n));
  while (QxExplode_polyGetHole(&pts, &n)) r.holes.push_back(fromFloats(pts, n));
  QxExplodeExit();
  return r;
}

// The area the operation stands for, whichever result code it gave.
double netArea(const Poly& a, const Poly& b, int op, const OpResult& r) {
  const double A = std::fabs(signedArea(a)), B = std::fabs(signedArea(b));
  if (r.code == 1) return r.loopArea() - r.holeArea();
  switch (op) {
    case 1: return r.code == 0 ? 0 : r.code == 2 ? A : B;
    case 0:
    case 2: return r.code == 0 ? A + B : r.code == 2 ? B : A;
    default: return r.code == 0 ? A : r.code == 2 ? 0 : A - B;
  }
}

Poly uShape() {
  return {{0, 0}, {1000, 0}, {1000, 1000}, {800, 1000}, {800, 200}, {200, 200}, {200, 1000}, {0, 1000}};
}

Poly star(int n, double r0, double r1, double turn, double cx = 1000, double cy = 1000) {
  Poly p;
  for (int i = 0; i < 2 * n; ++i) {
    double a = M_PI * i / n + turn, r = i % 2 ? r1 : r0;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

struct BoolCase {
  std::string name;
  Poly a, b;
  int op;
  int code;      // expected result code, -1: any
  double area;   // expected net area
  int loops;     // expected outer loops when walked, -1: any
  int holes;     // expected hole loops when walked, -1: any
};

const Poly kSq = rect(0, 0, 1000, 1000);

std::vector<BoolCase> boolCases() {
  const Poly corner = rect(500, 500, 1500, 1500);
  const Poly inner = rect(200, 200, 400, 400);
  const Poly far = rect(3000, 0, 4000, 1000);
  const Poly hbar = rect(0, 400, 1000, 600), vbar = rect(400, 0, 600, 1000);
  const Poly lid = rect(0, 800, 1000, 1100);
  const Poly right = rect(1000, 0, 2000, 1000), stub = rect(1000, 200, 1500, 700);
  const Poly diag = rect(1000, 1000, 2000, 2000), notch = rect(0, 200, 300, 500);
  const Poly touchTri{{500, 0}, {700, 300}, {300, 300}};
  // An outline that crosses itself: two triangles meeting at (500, 500).
  const Poly bowTie{{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}};
  const Poly strip = rect(-100, 200, 1100, 800);
  return {
      {"corner_intersection", kSq, corner, 1, 1, 250000, 1, 0},
      {"corner_difference", kSq, corner, 3, 1, 750000, 1, 0},
      {"corner_difference_clockwise", kSq, corner, 4, 1, 750000, 1, 0},
      {"corner_union", kSq, corner, 0, 1, 1750000, 1, 0},
      {"corner_union_clockwise", kSq, corner, 2, 1, 1750000, 1, 0},
      {"inside_intersection", kSq, inner, 1, 3, 40000, -1, -1},
      {"inside_union", kSq, inner, 0, 3, 1e6, -1, -1},
      {"inside_difference", kSq, inner, 3, 3, 960000, -1, -1},
      {"around_intersection", inner, kSq, 1, 2, 40000, -1, -1},
      {"around_difference", inner, kSq, 3, 2, 0, -1, -1},
      {"apart_intersection", kSq, far, 1, 0, 0, -1, -1},
      {"apart_union", kSq, far, 0, 0, 2e6, -1, -1},
      {"apart_difference", kSq, far, 3, 0, 1e6, -1, -1},
      {"same_union", kSq, kSq, 0, 2, 1e6, -1, -1},
      {"same_intersection", kSq, kSq, 1, 2, 1e6, -1, -1},
      {"same_difference", kSq, kSq, 3, 2, 0, -1, -1},
      {"same_other_turn_intersection", kSq, reversed(kSq), 1, 2, 1e6, -1, -1},
      {"cross_intersection", hbar, vbar, 1, 1, 40000, 1, 0},
      {"cross_union", hbar, vbar, 0, 1, 360000, 1, 0},
      {"cross_difference", hbar, vbar, 3, 1, 160000, 2, 0},
      {"ring_union_has_hole", uShape(), lid, 0, 1, 740000, 1, 1},
      {"ring_union_clockwise", uShape(), lid, 2, 1, 740000, 1, 1},
      {"arms_intersection", uShape(), lid, 1, 1, 80000, 2, 0},
      {"arms_difference", uShape(), lid, 3, 1, 440000, 1, 0},
      {"lid_minus_arms", lid, uShape(), 3, 1, 220000, 1, 0},
      {"adjacent_intersection", kSq, right, 1, 0, 0, -1, -1},
      {"adjacent_union", kSq, right, 0, 1, 2e6, 1, 0},
      {"adjacent_difference", kSq, right, 3, 0, 1e6, -1, -1},
      {"partial_edge_union", kSq, stub, 0, 1, 1250000, 1, 0},
      {"partial_edge_intersection", kSq, stub, 1, 0, 0, -1, -1},
      {"vertex_touch_intersection", kSq, diag, 1, 0, 0, -1, -1},
      {"vertex_touch_union", kSq, diag, 0, 0, 2e6, -1, -1},
      {"vertex_touch_difference", kSq, diag, 3, 0, 1e6, -1, -1},
      {"inner_edge_intersection", kSq, notch, 1, -1, 90000, -1, -1},
      {"inner_edge_difference", kSq, notch, 3, -1, 910000, -1, -1},
      {"inner_edge_union", kSq, notch, 0, -1, 1e6, -1, -1},
      {"touching_hole_difference", kSq, touchTri, 3, -1, 940000, -1, -1},
      {"touching_hole_union", kSq, touchTri, 0, -1, 1e6, -1, -1},
      {"clockwise_inputs", reversed(kSq), reversed(corner), 1, 1, 250000, 1, 0},
      {"self_crossing_intersection", bowTie, strip, 1, 1, 420000, 2, 0},
      {"self_crossing_union", bowTie, strip, 0, 1, 800000, 1, 0},
      {"self_crossing_difference", bowTie, strip, 3, 1, 80000, 4, 0},
  };
}

class Boolean : public ::testing::TestWithParam<BoolCase> {};

TEST_P(Boolean, GivesTheExpectedArea) {
  const BoolCase& c = GetParam();
  OpResult r = run(c.a, c.b, c.op);
  ASSERT_TRUE(r.accepted);
  if (c.code >= 0) { EXPECT_EQ(r.code, c.code); }
  EXPECT_NEAR(netArea(c.a, c.b, c.op, r), c.area, 1.0);
  if (r.code == 1 && c.loops >= 0) { EXPECT_EQ(int(r.loops.size()), c.loops); }
  if (r.code == 1 && c.holes >= 0) { EXPECT_EQ(int(r.holes.size()), c.holes); }
  // Counter-clockwise operations trace outer loops counter-clockwise.
  const bool ccw = c.op == 0 || c.op == 1 || c.op == 3;
  for (const auto& l : r.loops) { EXPECT_EQ(signedArea(l) > 0, ccw); }
  for (const auto& h : r.holes) { EXPECT_EQ(signedArea(h) > 0, !ccw); }
}

INSTANTIATE_TEST_SUITE_P(Cases, Boolean, ::testing::ValuesIn(boolCases()),
                         [](const auto& info) { return info.param.name; });

// Many crossings: the operations must agree with each other.
TEST(BooleanIdentities, StarsAgreeAcrossOperations) {
  for (int k = 0; k < 6; ++k) {
    const Poly a = star(9 + k, 900, 350, 0.0);
    const Poly b = star(7 + k, 850, 400, 0.13 + 0.05 * k, 1150, 1040);
    const double A = signedArea(a), B = signedArea(b);
    const double inter = netArea(a, b, 1, run(a, b, 1));
    const double uni = netArea(a, b, 0, run(a, b, 0));
    const double diff = netArea(a, b, 3, run(a, b, 3));
    const double back = netArea(b, a, 3, run(b, a, 3));
    EXPECT_GT(inter, 0);
    EXPECT_NEAR(uni + inter, A + B, 1.0) << k;
    EXPECT_NEAR(diff + inter, A, 1.0) << k;
    EXPECT_NEAR(back + inter, B, 1.0) << k;
    EXPECT_NEAR(netArea(a, b, 2, run(a, b, 2)), uni, 1.0) << k;
    EXPECT_NEAR(netArea(a, b, 4, run(a, b, 4)), diff, 1.0) << k;
  }
}

// Polygons with holes, combined loop by loop as the drawing program does:
// the outline with the other polygon, then the hole cut from every piece.
double minusHole(const std::vector<Poly>& parts, const Poly& hole) {
  double s = 0;
  for (const auto& p : parts) s += netArea(p, hole, 3, run(p, hole, 3));
  return s;
}

TEST(BooleanWithHoles, SquareWithHoleAgainstABar) {
  const Poly outer = rect(0, 0, 1000, 1000), hole = rect(400, 400, 600, 600);
  const Poly bar = rect(500, 0, 1500, 1000);

  OpResult common = run(outer, bar, 1);
  ASSERT_EQ(common.code, 1);
  EXPECT_NEAR(minusHole(common.loops, hole), 480000, 1.0);

  OpResult rest = run(outer, bar, 3);
  ASSERT_EQ(rest.code, 1);
  EXPECT_NEAR(minusHole(rest.loops, hole), 480000, 1.0);

  // Joined: the union's outline keeps the part of the hole the bar misses.
  OpResult joined = run(outer, bar, 0);
  ASSERT_EQ(joined.code, 1);
  OpResult holeLeft = run(hole, bar, 3);
  ASSERT_EQ(holeLeft.code, 1);
  EXPECT_NEAR(joined.loopArea() - joined.holeArea() - holeLeft.loopArea(), 1480000, 1.0);
}

TEST(BooleanWithHoles, IslandAndHoleInsideTheOutline) {
  const Poly outer = rect(0, 0, 1000, 1000), hole = rect(400, 400, 600, 600);
  const Poly island = rect(100, 100, 300, 300);
  EXPECT_EQ(run(outer, island, 3).code, 3);  // a second hole for the caller
  EXPECT_EQ(run(hole, island, 1).code, 0);   // apart from the first
  // A bar across the hole splits the holed square's common part in two pieces.
  const Poly across = rect(450, -100, 550, 1100);
  OpResult common = run(outer, across, 1);
  ASSERT_EQ(common.code, 1);
  ASSERT_EQ(common.loops.size(), 1u);
  OpResult pieces = run(common.loops[0], hole, 3);
  ASSERT_EQ(pieces.code, 1);
  EXPECT_EQ(pieces.loops.size(), 2u);
  EXPECT_NEAR(pieces.loopArea(), 100000 - 20000, 1.0);
}

TEST(BooleanFaults, RefusedPolygonLeavesNothingForTheNextOperation) {
  auto sq = xyz(kSq), corner = xyz(rect(500, 500, 1500, 1500));
  auto flat = xyz({{0, 0}, {10, 0}, {10, 0.001}});  // collapses to two points
  int16_t code = 1;
  EXPECT_FALSE(QxExplode_polyOp(sq.data(), 4, flat.data(), 3, &code, 0.01f));
  EXPECT_EQ(code, 1);  // not written
  // No QxExplodeExit in between: the next operation still sees only its own polygons.
  auto a = xyz(rect(0, 0, 100, 100)), b = xyz(rect(50, 50, 150, 150));
  code = 1;
  ASSERT_TRUE(QxExplode_polyOp(a.data(), 4, b.data(), 4, &code, 0.01f));
  EXPECT_EQ(code, 1);
  float* pts;
  int16_t n;
  ASSERT_TRUE(QxExplode_polyGetLoop(&pts, &n));
  EXPECT_NEAR(signedArea(fromFloats(pts, n)), 2500, 1e-3);
  EXPECT_FALSE(QxExplode_polyGetLoop(&pts, &n));
  QxExplodeExit();
}

TEST(BooleanFaults, UnfetchedResultsDoNotMixWithTheNext) {
  auto a = xyz(kSq), b = xyz(rect(500, 500, 1500, 1500));
  int16_t code = 3;
  ASSERT_TRUE(QxExplode_polyOp(a.data(), 4, b.data(), 4, &code, 0.01f));
  code = 1;
  ASSERT_TRUE(QxExplode_polyOp(a.data(), 4, b.data(), 4, &code, 0.01f));
  float* pts;
  int16_t n;
  int loops = 0;
  while (QxExplode_polyGetLoop(&pts, &n)) {
    ++loops;
    EXPECT_NEAR(signedArea(fromFloats(pts, n)), 250000, 1e-2);
    for (int i = 0; i < n; ++i) { EXPECT_EQ(pts[3 * i + 2], 0.0f); }
  }
  EXPECT_EQ(loops, 1);
  QxExplodeExit();
}

TEST(BooleanFaults, BadInputIsRefused) {
  auto a = xyz(kSq);
  int16_t code = 1;
  EXPECT_FALSE(QxExplode_polyOp(nullptr, 4, a.data(), 4, &code, 0.01f));
  EXPECT_FALSE(QxExplode_polyOp(a.data(), 2, a.data(), 4, &code, 0.01f));
  EXPECT_FALSE(QxExplode_polyOp(a.data(), -5, a.data(), 4, &code, 0.01f));
  EXPECT_FALSE(QxExplode_polyOp(a.data(), 4, a.data(), 4, nullptr, 0.01f));
  auto bad = a;
  bad[4] = std::nanf("");
  EXPECT_FALSE(QxExplode_polyOp(bad.data(), 4, a.data(), 4, &code, 0.01f));
  // Points within the tolerance are one point: this triangle collapses.
  auto tiny = xyz({{0, 0}, {0.005, 0}, {0, 0.005}});
  EXPECT_FALSE(QxExplode_polyOp(tiny.data(), 3, a.data(), 4, &code, 0.01f));
  // An operation code above 4 gives result 0.
  auto b = xyz(rect(500, 500, 1500, 1500));
  code = 7;
  EXPECT_TRUE(QxExplode_polyOp(a.data(), 4, b.data(), 4, &code, 0.01f));
  EXPECT_EQ(code, 0);
  float* pts;
  int16_t n;
  EXPECT_FALSE(QxExplode_polyGetLoop(nullptr, &n));
  EXPECT_FALSE(QxExplode_polyGetHole(&pts, &n));
  QxExplodeExit();
}

// A count is 16-bit: an outline of more than 32,767 corners arrives with a
// negative count and is refused, the operation code left as it was.
TEST(BooleanCountLimit, CountsPastTheLimitAreRefused) {
  std::mt19937 g(5);
  const auto big = xyz(outlines::Jagged<Poly>(40000, 0, g, 0.02)), sq = xyz(kSq);
  for (int corners : {32768, 40000}) {
    int16_t code = 0;
    EXPECT_FALSE(QxExplode_polyOp(big.data(), static_cast<int16_t>(corners), sq.data(), 4, &code, 0.01f)) << corners;
    EXPECT_FALSE(QxExplode_polyOp(sq.data(), 4, big.data(), static_cast<int16_t>(corners), &code, 0.01f)) << corners;
    EXPECT_EQ(code, 0);
    float* pts;
    int16_t n;
    EXPECT_FALSE(QxExplode_polyGetLoop(&pts, &n));
    QxExplodeExit();
  }
}

// The union of two 30,000-corner outlines has an outline of about 60,000
// corners: it is handed out in parts of at most 32,767 corners that turn
// the operation's way and cover the union (its area by A + B - A and B).
TEST(BooleanCountLimit, LongResultLoopsComeInPartsThatCoverThem) {
  std::mt19937 g(77);
  const Poly a = outlines::Jagged<Poly>(30000, 0, g, 0.02), b = outlines::Jagged<Poly>(30000, 1.5 * outlines::kR, g, 0.02);
  const OpResult common = run(a, b, 1);
  ASSERT_TRUE(common.accepted);
  ASSERT_EQ(common.code, 1);
  const double want = std::fabs(signedArea(a)) + std::fabs(signedArea(b)) - common.loopArea();
  for (int op : {0, 2}) {
    SCOPED_TRACE("operation " + std::to_string(op));
    const OpResult r = run(a, b, op);
    ASSERT_TRUE(r.accepted);
    ASSERT_EQ(r.code, 1);
    EXPECT_GE(r.loops.size(), 2u);
    const double turn = op == 0 ? 1 : -1;
    for (const Poly& l : r.loops) EXPECT_GT(turn * signedArea(l), 0);
    for (const Poly& l : r.holes) EXPECT_LT(turn * signedArea(l), 0);
    EXPECT_NEAR(r.loopArea() - r.holeArea(), want, 1e-6 * want);
  }
}

TEST(BooleanFaults, SelfTouchingAndSpikedInputDoesNotCrash) {
  // A bow tie, a spike going out and back, and a loop through one point twice.
  const std::vector<Poly> odd = {
      {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}},
      {{0, 0}, {1000, 0}, {1000, 500}, {2000, 500}, {1000, 500}, {1000, 1000}, {0, 1000}},
      {{0, 0}, {500, 500}, {1000, 0}, {1000, 1000}, {500, 500}, {0, 1000}},
  };
  for (const auto& p : odd)
    for (int op = 0; op <= 4; ++op) {
      OpResult r = run(p, rect(300, -200, 700, 1200), op);
      EXPECT_TRUE(r.code >= 0 && r.code <= 3);
    }
}

}  // namespace

namespace {

// A histogram outline: columns of width 100 from x0, heights from y0.
Poly histogram(const std::vector<int>& heights, double x0, double y0) {
  Poly p{{x0, y0}, {x0 + 100.0 * heights.size(), y0}};
  for (size_t i = heights.size(); i-- > 0;) {
    const double x1 = x0 + 100.0 * (i + 1), xl = x0 + 100.0 * i, h = y0 + heights[i];
    if (p.back().y != h) p.push_back({x1, h});
    p.push_back({xl, h});
  }
  return p;
}

// Two histograms on the same column grid share edges and corners everywhere.
TEST(BooleanDegenerate, HistogramsWithSharedEdgesAndCorners) {
  unsigned seed = 7;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % n);
  };
  for (int round = 0; round < 60; ++round) {
    const int cols = 3 + next(8), shift = next(4), lift = 50 * next(3);
    std::vector<int> ha(cols), hb(cols);
    for (int& h : ha) h = 100 * (1 + next(5));
    for (int& h : hb) h = 100 * (1 + next(5));
    const Poly a = histogram(ha, 0, 0), b = histogram(hb, 100.0 * shift, lift);
    double inter = 0;
    for (int c = 0; c < cols; ++c) {
      const int cb = c - shift;
      if (cb < 0 || cb >= cols) continue;
      inter += 100.0 * std::max(0, std::min(ha[c], hb[cb] + lift) - lift);
    }
    const double A = signedArea(a), B = signedArea(b);
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_NEAR(netArea(a, b, 1, run(a, b, 1)), inter, 1.0);
    EXPECT_NEAR(netArea(a, b, 0, run(a, b, 0)), A + B - inter, 1.0);
    EXPECT_NEAR(netArea(a, b, 3, run(a, b, 3)), A - inter, 1.0);
    EXPECT_NEAR(netArea(b, a, 3, run(b, a, 3)), B - inter, 1.0);
    EXPECT_NEAR(netArea(a, b, 2, run(a, b, 2)), A + B - inter, 1.0);
    EXPECT_NEAR(netArea(a, b, 4, run(a, b, 4)), A - inter, 1.0);
  }
}

// Random simple outlines around nearby centres: the operations agree.
TEST(BooleanDegenerate, RandomStarShapedOutlines) {
  unsigned seed = 11;
  auto rnd = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return ((seed >> 8) & 0xFFFF) / 65535.0;
  };
  for (int round = 0; round < 60; ++round) {
    auto outline = [&](double cx, double cy) {
      Poly p;
      const int n = 5 + int(rnd() * 40);
      for (int i = 0; i < n; ++i) {
        const double ang = 2 * M_PI * i / n, r = 300 + 700 * rnd();
        p.push_back({std::round(cx + r * std::cos(ang)), std::round(cy + r * std::sin(ang))});
      }
      return p;
    };
    const Poly a = outline(0, 0), b = outline(std::round(600 * rnd() - 300), std::round(600 * rnd() - 300));
    const double A = signedArea(a), B = signedArea(b);
    const double inter = netArea(a, b, 1, run(a, b, 1));
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_NEAR(netArea(a, b, 0, run(a, b, 0)) + inter, A + B, 2.0);
    EXPECT_NEAR(netArea(a, b, 3, run(a, b, 3)) + inter, A, 2.0);
    EXPECT_NEAR(netArea(b, a, 3, run(b, a, 3)) + inter, B, 2.0);
  }
}

// Self-crossing outlines combined as they are, and again with a corner of
// the second put on an edge of the first where the two cross: the first
// pair meets in plain crossings only, the second also at a corner, which
// the overlay handles with its whole graph of faces. Both must give the
// same result.
TEST(BooleanCrossings, PlainCrossingsGiveWhatTheWholeGraphGives) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    std::mt19937 g(seed);
    const Poly a = outlines::RandomCorners<Poly>(40, 0, g);
    const Poly plain = outlines::RandomCorners<Poly>(40, outlines::kR / 3, g);
    // The crossing of the second outline's first edge with an edge of the
    // first nearest its start, as a corner of its own.
    Poly cornered = plain;
    const Pt p = plain[0], q = plain[1];
    double best = 2;
    Pt at{};
    for (size_t i = 0; i < a.size(); ++i) {
      const Pt r = a[i], s = a[(i + 1) % a.size()];
      const double d = (q.x - p.x) * (s.y - r.y) - (q.y - p.y) * (s.x - r.x);
      if (d == 0) continue;
      const double t = ((r.x - p.x) * (s.y - r.y) - (r.y - p.y) * (s.x - r.x)) / d;
      const double u = ((r.x - p.x) * (q.y - p.y) - (r.y - p.y) * (q.x - p.x)) / d;
      if (t > 0.01 && t < 0.99 && u > 0.01 && u < 0.99 && t < best) best = t, at = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    }
    ASSERT_LT(best, 2) << seed;
    cornered.insert(cornered.begin() + 1, at);
    for (int op = 0; op < 5; ++op) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " op " + std::to_string(op));
      const OpResult x = run(a, plain, op), y = run(a, cornered, op);
      ASSERT_TRUE(x.accepted && y.accepted);
      EXPECT_EQ(x.code, y.code);
      EXPECT_EQ(x.loops.size(), y.loops.size());
      EXPECT_EQ(x.holes.size(), y.holes.size());
      // The corner lies within the float rounding of the crossing.
      EXPECT_NEAR(x.loopArea(), y.loopArea(), 50.0);
      EXPECT_NEAR(x.holeArea(), y.holeArea(), 50.0);
    }
  }
}

}  // namespace
