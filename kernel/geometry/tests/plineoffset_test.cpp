// Offsetting closed outlines: squares either way round, an arc outline, a
// jagged comb, and outlines that collapse or cannot be offset.
#include "kernel/geometry/plineoffset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<TOffsetVertex> Outline(const std::vector<std::vector<float>>& pts) {
  std::vector<TOffsetVertex> v;
  for (const auto& p : pts) v.push_back(TOffsetVertex{{p[0], p[1], 0}, p.size() > 2 ? p[2] : 0.0f});
  return v;
}

double Area(const std::vector<TOffsetVertex>& v) {
  double a = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const TVec3& p = v[i].point;
    const TVec3& q = v[(i + 1) % v.size()].point;
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return a / 2;
}

struct Case {
  const char* name;
  std::vector<std::vector<float>> outline;
  float distance;
  std::vector<std::vector<float>> expected;  // x, y, bulge
};

TEST(PlineOffset, OutlinesOffsetOutwardWhateverTheirDirection) {
  const std::vector<Case> cases = {
      {"ccw square outward", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 10,
       {{-10, -10}, {110, -10}, {110, 110}, {-10, 110}}},
      {"cw square outward", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 10,
       {{-10, -10}, {-10, 110}, {110, 110}, {110, -10}}},
      {"square inward", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, -10, {{10, 10}, {90, 10}, {90, 90}, {10, 90}}},
      // A collinear middle vertex keeps its place, offset at a right angle.
      {"collinear vertex", {{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}}, 10,
       {{-10, -10}, {50, -10}, {110, -10}, {110, 110}, {-10, 110}}},
      // A stadium: two half circles of radius 50 joined by straight sides.
      {"stadium", {{0, 0, 0}, {100, 0, 1}, {100, 100, 0}, {0, 100, 1}}, 10,
       {{0, -10, 0}, {100, -10, 1}, {100, 110, 0}, {0, 110, 1}}},
      // A jagged comb: teeth 20 wide, the notches between them 20 wide.
      {"comb inward", {{0, 0}, {100, 0}, {100, 50}, {80, 50}, {80, 20}, {60, 20}, {60, 50}, {0, 50}}, -5,
       {{5, 5}, {95, 5}, {95, 45}, {85, 45}, {85, 15}, {55, 15}, {55, 45}, {5, 45}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TOffsetVertex> out;
    ASSERT_TRUE(OffsetOutline(Outline(c.outline), c.distance, 0.01f, out));
    ASSERT_EQ(out.size(), c.expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_NEAR(out[i].point.x, c.expected[i][0], 1e-3) << i;
      EXPECT_NEAR(out[i].point.y, c.expected[i][1], 1e-3) << i;
      EXPECT_NEAR(out[i].bulge, c.expected[i].size() > 2 ? c.expected[i][2] : 0, 1e-4) << i;
    }
  }
}

TEST(PlineOffset, TinySegmentsAreLeftOutAndShrunkArcsBecomeStraight) {
  std::vector<TOffsetVertex> out;
  // A doubled corner point is dropped.
  ASSERT_TRUE(OffsetOutline(Outline({{0, 0}, {100, 0}, {100, 0.001f}, {100, 100}, {0, 100}}), 10, 0.01f, out));
  EXPECT_EQ(out.size(), 4u);
  EXPECT_NEAR(Area(out), 120.0 * 120.0, 1);
  // Outward by more than a hollow side's radius: that side goes straight.
  ASSERT_TRUE(OffsetOutline(Outline({{0, 0}, {100, 0, -1}, {100, 20}, {0, 20}}), 15, 0.01f, out));
  ASSERT_EQ(out.size(), 4u);
  for (const TOffsetVertex& v : out) {
    EXPECT_EQ(v.bulge, 0.0f);
    EXPECT_TRUE(std::isfinite(v.point.x) && std::isfinite(v.point.y));
  }
}

TEST(PlineOffset, DegenerateOutlinesGiveNothing) {
  std::vector<TOffsetVertex> out;
  const std::vector<std::vector<std::vector<float>>> bad = {
      {},
      {{0, 0}, {100, 0}},
      // Three points of which two coincide: two segments remain.
      {{0, 0}, {100, 0}, {100, 0.001f}},
      {{0, 0}, {std::nanf(""), 0}, {100, 100}},
  };
  for (const auto& b : bad) {
    EXPECT_FALSE(OffsetOutline(Outline(b), 10, 0.01f, out)) << b.size();
    EXPECT_TRUE(out.empty());
  }
  // Inward past the middle: the square would turn inside out.
  EXPECT_FALSE(OffsetOutline(Outline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), -60, 0.01f, out));
  EXPECT_FALSE(OffsetOutline(Outline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), -50, 0.01f, out));
  std::vector<TOffsetVertex> many(kPlineOffsetMaxSegments + 1);
  for (int i = 0; i < int(many.size()); ++i) {
    const float a = float(i) * 6.2831853f / float(many.size());
    many[i] = TOffsetVertex{{1000 * std::cos(a), 1000 * std::sin(a), 0}, 0};
  }
  EXPECT_FALSE(OffsetOutline(many, 10, 0.01f, out));
  many.pop_back();
  EXPECT_TRUE(OffsetOutline(many, 10, 0.01f, out));
}

// A spike folding back on itself (a wall end drawn there and back) gives
// either no offset or finite vertices with the flat side offset.
TEST(PlineOffset, SpikeStaysFinite) {
  std::vector<TOffsetVertex> out;
  if (!OffsetOutline(Outline({{0, 0}, {100, 0}, {100, 100}, {50, 100}, {50, 200}, {50, 100}, {0, 100}}), 5, 0.01f,
                     out)) {
    EXPECT_TRUE(out.empty());
    return;
  }
  for (const TOffsetVertex& v : out) EXPECT_TRUE(std::isfinite(v.point.x) && std::isfinite(v.point.y));
  EXPECT_NEAR(out[0].point.x, -5, 1e-3);
  EXPECT_NEAR(out[0].point.y, -5, 1e-3);
}

}  // namespace
