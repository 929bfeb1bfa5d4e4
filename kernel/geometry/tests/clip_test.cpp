// Window clipping by outcodes and near-plane clipping.
#include <gtest/gtest.h>

#include <limits>

#include "kernel/geometry/clip.h"

namespace {

// Every window test below uses this cube, so the expected cuts lie at 0 and 10 on each axis.
const TVec3 kMin{0, 0, 0}, kMax{10, 10, 10};

TEST(ClipOutcode, BitsPerSideAndNoNumbersCountBelow) {
  EXPECT_EQ(ClipOutcode(TVec3{5, 5, 50}, kMin, kMax, false), 0);  // z ignored in 2D
  EXPECT_EQ(ClipOutcode(TVec3{5, 5, 50}, kMin, kMax, true), kClipFar);
  // Bits add up over the axes: x -1 is left of 0, y 11 is above 10 and z -1 is before 0, so three
  // bits are set. In 2D the z bits would be missing.
  EXPECT_EQ(ClipOutcode(TVec3{-1, 11, -1}, kMin, kMax, true), kClipLeft | kClipTop | kClipNear);
  EXPECT_EQ(ClipOutcode(TVec3{11, -1, 5}, kMin, kMax, false), kClipRight | kClipBottom);
  EXPECT_EQ(ClipOutcode(TVec3{10, 0, 10}, kMin, kMax, true), 0);  // bounds are inside
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Every ordered comparison with NaN is false, so a plain x < min would give 0 here. The expected
  // left bit needs the test phrased so that a failed comparison counts as below.
  EXPECT_EQ(ClipOutcode(TVec3{nan, 5, 5}, kMin, kMax, false), kClipLeft);
}

struct ClipCase {
  const char* what;
  TVec3 a, b;
  bool threeD;
  bool visible;
  // Read only for visible cases; the rejected rows leave both empty.
  TVec3 wantA, wantB;
};

class ClipLineTable : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipLineTable, AgainstTheWindow0To10) {
  const ClipCase& c = GetParam();
  TVec3 a = c.a, b = c.b;
  ASSERT_EQ(ClipLine(a, b, kMin, c.threeD, kMax), c.visible) << c.what;
  if (!c.visible) return;
  EXPECT_NEAR(a.x, c.wantA.x, 1e-5) << c.what;
  EXPECT_NEAR(a.y, c.wantA.y, 1e-5) << c.what;
  EXPECT_NEAR(a.z, c.wantA.z, 1e-5) << c.what;
  EXPECT_NEAR(b.x, c.wantB.x, 1e-5) << c.what;
  EXPECT_NEAR(b.y, c.wantB.y, 1e-5) << c.what;
  EXPECT_NEAR(b.z, c.wantB.z, 1e-5) << c.what;
}

// In the row cut by a side and the far plane, x reaches 0 at t = 0.25, where z is 5, and z reaches
// 10 at t = 0.5, where x is 5. The row past a corner has no side in common at its ends: only after
// the cut at x = 0, where y is 11, are both ends above the window.
INSTANTIATE_TEST_SUITE_P(
    Windows, ClipLineTable,
    testing::Values(
        ClipCase{"inside", {1, 1, 0}, {9, 9, 0}, false, true, {1, 1, 0}, {9, 9, 0}},
        ClipCase{"on the edge", {0, 0, 0}, {0, 10, 0}, false, true, {0, 0, 0}, {0, 10, 0}},
        ClipCase{"crossing left to right", {-5, 5, 3}, {15, 5, 7}, false, true, {0, 5, 3}, {10, 5, 7}},
        ClipCase{"3D: cut by a side and the far plane", {-5, 5, 0}, {15, 5, 20}, true, true, {0, 5, 5}, {5, 5, 10}},
        ClipCase{"3D: z follows the x crossing", {-5, 5, 0}, {15, 5, 8}, true, true, {0, 5, 2}, {10, 5, 6}},
        ClipCase{"3D: crossing the far plane", {5, 5, 5}, {5, 5, 15}, true, true, {5, 5, 5}, {5, 5, 10}},
        ClipCase{"outside on one side", {-5, 1, 0}, {-1, 9, 0}, false, false, {}, {}},
        ClipCase{"outside past a corner", {-2, 8, 0}, {2, 14, 0}, false, false, {}, {}},
        ClipCase{"vertical inside the x range", {5, -5, 0}, {5, 15, 0}, false, true, {5, 0, 0}, {5, 10, 0}},
        ClipCase{"diagonal through the corners", {-1, -1, 0}, {11, 11, 0}, false, true, {0, 0, 0}, {10, 10, 0}}));

TEST(ClipLine, NoNumberIsRejectedWithoutLooping) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Interpolating with NaN gives NaN again, so a loop that cuts until no outcode is left would
  // never finish.
  TVec3 a{nan, 5, 0}, b{5, 5, 0};
  EXPECT_FALSE(ClipLine(a, b, kMin, false, kMax));
}

TEST(ClipSegNearPlane, ResultsAndTheCarriedValue) {
  const float d = 1.0f;
  TVec3 a{0, 0, -5}, b{10, 20, -3};
  float va = 1, vb = 2;
  // The visible side is z <= -d, so with d = 1 both -5 and -3 pass and the points stay as they
  // are. The value carried by A comes before d in the call and that of B after it.
  EXPECT_EQ(ClipSegNearPlane(a, b, va, d, vb), kNearInside);
  EXPECT_EQ(b.z, -3.0f);

  a = {0, 0, 1}, b = {10, 20, 2};
  EXPECT_EQ(ClipSegNearPlane(a, b, va, d, vb), kNearNone);

  // A behind the eye (z 3), B visible (z -5): A moves to z -1 at t = 0.5.
  a = {0, 0, 3}, b = {10, 20, -5};
  // The carried values are cut at the same t as the points: 100 + 0.5 * (200 - 100) = 150 for A,
  // while B keeps 200.
  va = 100, vb = 200;
  EXPECT_EQ(ClipSegNearPlane(a, b, va, d, vb), kNearMovedA);
  EXPECT_FLOAT_EQ(a.x, 5.0f);
  EXPECT_FLOAT_EQ(a.y, 10.0f);
  EXPECT_FLOAT_EQ(a.z, -1.0f);
  EXPECT_FLOAT_EQ(va, 150.0f);
  EXPECT_FLOAT_EQ(vb, 200.0f);

  // A exactly on the plane, B beyond: B moves onto A's level.
  a = {1, 2, -1}, b = {5, 5, 4};
  // The crossing is at A itself, so B takes over A's whole position and its value 7, not only its
  // z.
  va = 7, vb = 9;
  EXPECT_EQ(ClipSegNearPlane(a, b, va, d, vb), kNearMovedB);
  EXPECT_FLOAT_EQ(b.x, 1.0f);
  EXPECT_FLOAT_EQ(b.y, 2.0f);
  EXPECT_FLOAT_EQ(b.z, -1.0f);
  EXPECT_FLOAT_EQ(vb, 7.0f);
}

}  // namespace
