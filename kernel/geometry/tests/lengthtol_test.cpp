// The kernel's one length tolerance: the results at its edge stay those of
// the fixed 1e-6 the kernel started with, and a value the 3D diagnostics set
// reaches every length test alike.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/geometry/lengthtol.h"
#include "kernel/geometry/vecmath.h"

namespace {

const float kTol = kLengthTolStart;
const float kAbove = std::nextafter(kTol, 1.0f), kBelow = std::nextafter(kTol, 0.0f);

// What each test answers for a length l: true when l counts as a length.
struct EdgeCase {
  const char* name;
  bool (*counts)(float l);
  float length;
  bool want;
};

bool Normalizes(float l) {
  TVec3 out;
  VectorNormalize(TVec3{l, 0, 0}, out);
  return out.x != 0;
}
bool SetsLength(float l) {
  TVec3 out;
  VectorSetLen(TVec3{0, l, 0}, 10.0f, out);
  return out.y != 0;
}
bool BoxHasWidth(float l) {
  TVec3 a{0, 0, 0}, b{l, 5, 0};
  return BoxNormalize(a, b);
}
bool AngleRangeStays(float l) {
  float s = 1.0f, e = 1.0f + l;
  AngRangeFix(s, e);
  return s != 0.0f;
}

class LengthTolEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(LengthTolEdge, ResultsAtTheEdgeAreThoseOfTheStartValue) {
  ASSERT_EQ(LengthTolerance(), 1e-6f);
  const EdgeCase& c = GetParam();
  EXPECT_EQ(c.counts(c.length), c.want) << c.name << " at " << c.length;
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, LengthTolEdge,
    testing::Values(EdgeCase{"normalise: exactly the tolerance is no length", Normalizes, kTol, false},
                    EdgeCase{"normalise: just above", Normalizes, kAbove, true},
                    EdgeCase{"set length: exactly the tolerance is a length", SetsLength, kTol, true},
                    EdgeCase{"set length: just below", SetsLength, kBelow, false},
                    EdgeCase{"box: width of exactly the tolerance", BoxHasWidth, kTol, true},
                    EdgeCase{"box: just below", BoxHasWidth, kBelow, false},
                    EdgeCase{"angle range: a span of 2e-6 stays", AngleRangeStays, 2e-6f, true},
                    EdgeCase{"angle range: a span below the tolerance is a full circle", AngleRangeStays, 5e-7f,
                             false}));

TEST(LengthTol, AValueTheDiagnosticsSetReachesEveryLengthTest) {
  LengthTolerance() = 1e-3f;
  EXPECT_FALSE(Normalizes(5e-4f));
  EXPECT_FALSE(SetsLength(5e-4f));
  EXPECT_FALSE(BoxHasWidth(5e-4f));
  EXPECT_FALSE(AngleRangeStays(5e-4f));
  EXPECT_FLOAT_EQ(LengthToleranceSq(), 1e-6f);
  LengthTolerance() = kLengthTolStart;
  EXPECT_TRUE(Normalizes(5e-4f));
  EXPECT_TRUE(AngleRangeStays(5e-4f));
}

}  // namespace
