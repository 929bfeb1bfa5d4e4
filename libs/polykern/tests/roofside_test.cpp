// Roof-side solver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "libs/polykern/include/polykern.h"

namespace {

// Tests the roof-side solver from a table: each case holds seven values, a flag for each, the
// expected return code and the expected values afterwards. solve passes the values by address and
// the flags by value, so the solver's results land in the same array that went in. Two separate
// tests cover a null value and a vertical slope.
struct RoofCase {
  std::string name;
  float v[7];
  int32_t f[7];
  int32_t code;
  float out[7];  // NAN: not checked
};

int32_t solve(float v[7], const int32_t f[7]) {
  return CalcDachSeite(&v[0], f[0], &v[1], f[1], &v[2], f[2], &v[3], f[3], &v[4], f[4], &v[5], f[5], &v[6], f[6]);
}

// NAN can stand for "not checked" because no expected result is NAN. It never equals itself, so it
// has to be found with std::isnan.
const float N = NAN;
// A rise of 3 over 4 keeps the expected values round. In slope_known_base_not_one the base is 500
// - 400 * 3/4 = 200 and the second height 200 * 3/4 = 150.
const float kAtan34 = 0.6435011f;  // atan(3/4)

class RoofSide : public ::testing::TestWithParam<RoofCase> {};

TEST_P(RoofSide, SolvesTheCase) {
  const RoofCase& c = GetParam();
  float v[7];
  // The solver writes into its arguments and the case is constant, so it works on a copy.
  std::copy(c.v, c.v + 7, v);
  EXPECT_EQ(solve(v, c.f), c.code);
  for (int i = 0; i < 7; ++i)
    if (!std::isnan(c.out[i])) { EXPECT_NEAR(v[i], c.out[i], 1e-3) << "value " << i; }
}

// Values: 0, 1 heights; 2 slope; 3 thickness; 4, 6 distances; 5 base height.
const RoofCase kCases[] = {
    {"consistent_without_solving", {301, 151, kAtan34, 0, 400, 1, 200}, {1, 0, 0, 0, 0, 0, 0}, 0,
     {301, 151, kAtan34, 0, 400, 1, 200}},
    {"negatives_come_back_positive", {-301, -151, -kAtan34, -5, -400, -1, -200}, {1, 0, 0, 0, 0, 0, 0}, 0,
     {301, 151, kAtan34, 5, 400, 1, 200}},
    {"inconsistent_slope", {300, 150, 0.5f, 0, 400, 0, 200}, {1, 0, 0, 0, 0, 0, 0}, 8, {N, N, N, N, N, N, N}},
    {"flag4_set_no_solving", {301, 151, kAtan34, 0, 400, 1, 200}, {0, 0, 0, 0, 1, 1, 0}, 0,
     {301, 151, kAtan34, 0, 400, 1, 200}},
    {"flag5_zero_no_solving", {301, 151, kAtan34, 0, 400, 1, 200}, {0, 0, 0, 0, 0, 0, 0}, 0,
     {301, 151, kAtan34, 0, 400, 1, 200}},
    {"slope_known_no_second_height", {301, 0, kAtan34, 0, 400, 0, 0}, {0, 0, 0, 0, 0, 1, 0}, 5,
     {301, N, kAtan34, N, 400, 1, N}},
    {"slope_known_base_one", {1, 0, kAtan34, 0, 0, 0, 200}, {0, 0, 0, 0, 0, 1, 1}, 8,
     {1, 150, kAtan34, 0, 0, 1, 200}},
    {"flat_slope_base_one_keeps_distance", {1, 0, 0, 0, 400, 0, 200}, {0, 0, 0, 0, 0, 1, 1}, 8,
     {1, 0, 0, 0, 400, 1, 200}},
    {"slope_wanted_full", {301, 100, 0, 0, 400, 1, 200}, {0, 1, 1, 0, 0, 1, 1}, 8,
     {301, 451, kAtan34, 0, 400, 1, 200}},
    {"slope_known_base_not_one", {500, 0, kAtan34, 0, 400, 0, 200}, {0, 0, 0, 0, 0, 1, 1}, 6,
     {500, 150, kAtan34, 0, 400, 200, 200}},
    {"slope_wanted_second_height_not_below", {300, 400, 0, 0, 400, 0, 0}, {0, 1, 1, 0, 0, 1, 0}, 1,
     {N, N, N, N, N, N, N}},
    {"slope_wanted_no_first_height", {300, 100, 0, 0, 400, 0, 0}, {0, 0, 1, 0, 0, 1, 0}, 1, {N, N, N, N, N, N, N}},
    {"slope_wanted_no_distance", {301, 100, 0, 0, 400, 1, 0}, {0, 1, 1, 0, 0, 1, 0}, 4,
     {301, 100, kAtan34, 0, 400, 1, 0}},
    {"slope_wanted_small_rise", {1.5f, 1, 0, 0, 400, 1, 0}, {0, 1, 1, 0, 0, 1, 1}, 8, {N, N, 0, N, N, N, N}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RoofSide, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

TEST(RoofSideArgs, NullValueIsRefusedWithoutWriting) {
  float v[7] = {-1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(CalcDachSeite(&v[0], 0, &v[1], 0, &v[2], 0, nullptr, 0, &v[4], 0, &v[5], 0, &v[6], 0),
            PK_DACH_BAD_ARGUMENT);
  // Negative values make good markers, since the solver returns negatives as positives: even a
  // change of sign before the refusal would show.
  for (float x : v) { EXPECT_EQ(x, -1.0f); }
}

TEST(RoofSideArgs, VerticalSlopeWithZeroDistance) {
  // atan2 of a positive height over 0 is pi/2: the first check passes only then.
  float v[7] = {300, 100, float(M_PI / 2), 0, 0, 100, 0};
  // The first height gives atan2(300 - 100, 0) = pi/2, which matches the slope. The second gives
  // atan2(100 - 100, 0) = 0, which does not.
  const int32_t f[7] = {1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(solve(v, f), 8);  // the second height (0 over 0 distance) disagrees
}

}  // namespace
