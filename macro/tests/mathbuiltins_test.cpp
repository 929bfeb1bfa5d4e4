// The math, geometry and matrix built-ins through the dispatch.
#include <cmath>

#include "macro/tests/builtin_fixture.h"

namespace {

using enum VmTable;
// Calls single built-ins and instruction codes directly, without a program: arguments are pushed
// in order, Call runs the entry, and the result is popped or read from memory. Points, matrices
// and other results in memory are passed by address, so the tests reserve variables with Var and
// read them afterwards. An empty stack at the end of each test shows that every call took all its
// arguments, including calls that ended in a run error.
constexpr float kPi = 3.14159265f;

class MathBuiltinTest : public BuiltinTest {
 protected:
  // Gives the address of a new 12-byte variable, three 4-byte reals, which is what the built-ins
  // expect in place of the point itself.
  int32_t Point(float x, float y, float z = 0) {
    const int32_t at = Var(12);
    VmPokePoint(at, TVec3{x, y, z});
    return at;
  }
  int32_t Matrix(const TMat4& m) {
    const int32_t at = Var(64);
    VmPokeMatrix(at, m);
    return at;
  }
  // Fits only calls that succeed. A call that ends in a run error pushes nothing, so those cases
  // push and check by hand.
  float Real1(uint8_t op, float x) {
    VmPushReal(x);
    Call(Op, op);
    return VmPopReal();
  }
};

TEST_F(MathBuiltinTest, RealFunctionsAndTheirRunErrors) {
  EXPECT_FLOAT_EQ(Real1(79, 3), 9);
  EXPECT_FLOAT_EQ(Real1(78, 0), 0);
  EXPECT_FLOAT_EQ(Real1(82, std::exp(2.0f)), 2);
  // 2 lies outside the arc sine's range and is treated as 1, giving half of pi and no error.
  EXPECT_NEAR(Real1(170, 2), kPi / 2, 1e-6);
  EXPECT_NEAR(Real1(171, 1), 0, 1e-6);
  VmPushReal(2);
  VmPushReal(10);
  Call(Op, 80);
  EXPECT_NEAR(VmPopReal(), 1024, 1e-3);
  // A base of 0 has no logarithm: a result that is not a number, no stop.
  VmPushReal(0);
  VmPushReal(2);
  Call(Op, 80);
  EXPECT_TRUE(std::isnan(VmPopReal()));
  EXPECT_TRUE(Errors().empty());
  // Negative root and logarithm of 0: the run error, nothing pushed.
  VmPushReal(-1);
  Call(Op, 78);
  EXPECT_EQ(Errors(), std::vector<int16_t>{1274});
  VmPushReal(0);
  Call(Op, 82);
  EXPECT_EQ(Errors(), std::vector<int16_t>{1275});
  EXPECT_TRUE(StackEmpty());

  const int32_t a = Var(4);
  for (auto [in, out] : {std::pair{-0.5f, 2 * kPi - 0.5f}, {7.0f, 7.0f - 2 * kPi}}) {
    // The angle is changed in place and brought into one full turn: -0.5 becomes about 5.783 and 7
    // about 0.717.
    VmPokeReal(a, in);
    VmPushLong(a);
    Call(A, 235);
    EXPECT_NEAR(VmPeekReal(a), out, 1e-5);
  }
  // Start equal to end is the full circle.
  VmPushReal(1);
  VmPushReal(3);
  VmPushReal(3);
  Call(A, 13);
  EXPECT_TRUE(VmPopBool());
  VmPushReal(5);
  VmPushReal(1);
  VmPushReal(2);
  Call(A, 13);
  EXPECT_FALSE(VmPopBool());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(MathBuiltinTest, PointsSegmentsAndCircles) {
  const int32_t a = Point(0, 0), b = Point(10, 0), r = Point(0, 0);
  VmPushLong(a);
  VmPushLong(b);
  Call(Op, 90);
  EXPECT_FLOAT_EQ(VmPopReal(), 10);
  VmPushLong(a);
  VmPushLong(b);
  VmPushLong(r);
  Call(A, 233);
  EXPECT_FLOAT_EQ(VmPeekPoint(r).x, 5);
  // Start point, angle and distance: a quarter turn and 3 units from the origin give (0, 3).
  VmPushLong(a);
  VmPushReal(kPi / 2);
  VmPushReal(3);
  VmPushLong(r);
  Call(Op, 91);
  EXPECT_NEAR(VmPeekPoint(r).y, 3, 1e-5);

  // Places on the segment a-b.
  for (auto [x, place] : {std::pair{15.0f, -2}, {0.0f, 1}, {5.0f, 0}, {-4.0f, -1}}) {
    // The answer is a code for the place along a to b: -1 before a, 0 between the ends, 1 on an
    // end point and -2 beyond b.
    VmPushLong(a);
    VmPushLong(b);
    VmPushLong(Point(x, 0));
    Call(A, 155);
    EXPECT_EQ(VmPopInt16(), place) << x;
  }
  // The circle through three collinear points does not exist.
  const int32_t c = Point(0, 0), rad = Var(4);
  VmPushLong(a);
  VmPushLong(Point(5, 0));
  VmPushLong(b);
  VmPushLong(c);
  VmPushLong(rad);
  Call(A, 14);
  EXPECT_FALSE(VmPopBool());
  // These three lie on a half circle over the segment from 0 to 10, so the centre is (5, 0) and
  // the radius 5.
  VmPushLong(Point(0, 0));
  VmPushLong(Point(10, 0));
  VmPushLong(Point(5, 5));
  VmPushLong(c);
  VmPushLong(rad);
  Call(A, 14);
  EXPECT_TRUE(VmPopBool());
  EXPECT_NEAR(VmPeekReal(rad), 5, 1e-4);
  EXPECT_NEAR(VmPeekPoint(c).x, 5, 1e-4);
  // A line that misses the circle.
  const int32_t x1 = Point(0, 0), x2 = Point(0, 0);
  VmPushLong(Point(0, 0));
  VmPushReal(1);
  VmPushLong(Point(-5, 3));
  VmPushLong(Point(5, 3));
  VmPushLong(x1);
  VmPushLong(x2);
  VmPushBool(false);
  Call(A, 71);
  EXPECT_EQ(VmPopInt16(), 0);
  // Crossing segments meet at their middle.
  VmPushLong(Point(0, 0));
  VmPushLong(Point(10, 10));
  VmPushLong(Point(0, 10));
  VmPushLong(Point(10, 0));
  VmPushLong(x1);
  VmPushBool(true);
  Call(A, 69);
  EXPECT_TRUE(VmPopBool());
  EXPECT_NEAR(VmPeekPoint(x1).x, 5, 1e-4);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(MathBuiltinTest, PolygonsCheckTheirPointCount) {
  const int32_t poly = Var(36 * 12);
  const TVec3 square[4] = {{10, 10, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}};  // clockwise
  VmPoke(square, poly, sizeof square);
  const int32_t mn = Point(0, 0), mx = Point(0, 0);
  VmPushLong(poly);
  VmPushInt(4);
  VmPushLong(mn);
  VmPushLong(mx);
  Call(A, 169);
  EXPECT_FLOAT_EQ(VmPeekPoint(mx).x, 10);
  // A169 also rewrites the polygon it is given: the first vertex was (10, 10) and is now (0, 0).
  // Callers that rely on their own vertex order must keep a copy.
  TVec3 first = VmPeekPoint(poly);
  EXPECT_FLOAT_EQ(first.x + first.y, 0);  // starts at the lowest vertex
  for (auto [x, where] : {std::pair{5.0f, 1}, {20.0f, -1}}) {
    VmPushLong(Point(x, 5));
    VmPushLong(poly);
    VmPushInt(4);
    // A170 takes the box with the maximum first, the reverse of A169 above, and needs the values
    // A169 has just filled in.
    VmPushLong(mx);
    VmPushLong(mn);
    Call(A, 170);
    EXPECT_EQ(VmPopInt16(), where);
  }
  // More points than the variable holds.
  VmPushLong(Point(5, 5));
  VmPushLong(poly);
  // The variable has room for 36 points. The count is refused with the index error before any
  // answer is pushed.
  VmPushInt(37);
  VmPushLong(mx);
  VmPushLong(mn);
  Call(A, 170);
  EXPECT_EQ(Errors(), std::vector<int16_t>{80});
  EXPECT_TRUE(StackEmpty());
}

TEST_F(MathBuiltinTest, MatricesInTheRowVectorConvention) {
  TMat4 seven{};
  // Filled with a value no real result would have throughout, so an untouched matrix can be told
  // from a cleared one.
  for (float& v : seven.m) v = 7;
  const int32_t m = Matrix(seven);
  // An unknown axis leaves the matrix as it was.
  VmPushLong(m);
  VmPushReal(1);
  VmPushInt(3);
  Call(A, 35);
  EXPECT_EQ(VmPeekMatrix(m).m[5], 7);

  VmPushLong(m);
  VmPushReal(1);
  VmPushReal(2);
  VmPushReal(3);
  Call(A, 34);
  // The shift stands in elements 12 to 14, the last row, as fits points multiplied from the left
  // as rows.
  EXPECT_EQ(VmPeekMatrix(m).m[12], 1);
  EXPECT_EQ(VmPeekMatrix(m).m[14], 3);
  VmPushLong(m);
  VmPushReal(kPi / 2);
  VmPushInt(2);
  Call(A, 61);  // then a quarter turn about z
  const int32_t r = Point(0, 0);
  VmPushLong(Point(1, 0, 0));
  VmPushLong(m);
  VmPushLong(r);
  Call(A, 39);
  const TVec3 p = VmPeekPoint(r);
  EXPECT_NEAR(p.x, -2, 1e-5);  // (1,0,0) + (1,2,3) = (2,2,3) turned: (-2,2,3)
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);

  const int32_t inv = Matrix(seven), det = Var(4);
  VmPushLong(m);
  VmPushLong(inv);
  VmPushLong(det);
  Call(A, 66);
  EXPECT_TRUE(VmPopBool());
  // A turn and a shift keep volumes, so the determinant is 1. The zero matrix below has no inverse
  // and is answered with false, not with a run error.
  EXPECT_NEAR(VmPeekReal(det), 1, 1e-5);
  TMat4 zero{};
  VmPushLong(Matrix(zero));
  VmPushLong(inv);
  VmPushLong(det);
  Call(A, 66);
  EXPECT_FALSE(VmPopBool());
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
