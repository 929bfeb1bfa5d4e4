// The hole, polyline and vertex-list built-ins through the dispatch.
#include "macro/tests/builtin_fixture.h"

#include <cmath>

#include "kernel/database/entities.h"
#include "kernel/geometry/plinerec.h"

namespace {

using enum VmTable;

// Drives the hole, polyline and vertex-list built-ins by number: operands go on the machine stack
// in order, Call dispatches, and results are popped or read back from machine variables. A list is
// known by two variables holding the addresses of its first and last vertex, both nil while it is
// empty; Add builds lists through them. Each test ends by checking the stack, so a built-in that
// takes too few operands or leaves one behind fails even when its result is right.
class VertexBuiltinTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    first_ = Var(4);
    last_ = Var(4);
    VmPokeLgl(first_, kNilAddr);
    VmPokeLgl(last_, kNilAddr);
  }
  // A199 and A200: a straight vertex appended to the list.
  void Add(float x, float y) {
    // A199 fills the new record first, so only the point is changed before the record goes back
    // into the variable that A200 appends.
    const int32_t v = Var(kVmVertexSize);
    VmPushLong(v);
    Call(A, 199);
    TPolyvertRec r;
    VmPeekVertex(v, r);
    r.point = {x, y, 0};
    VmPokeVertex(v, r);
    VmPushLong(v);
    // The addresses of the two variables are pushed, not their contents, because appending changes
    // the list's ends. Calls that only read the list push the stored address with VmPeekLong.
    VmPushLong(first_);
    VmPushLong(last_);
    Call(A, 200);
  }
  float Measure(uint8_t n) {
    VmPushLong(VmPeekLong(first_));
    VmPushLong(0);
    Call(A, n);
    return VmPopReal();
  }
  int32_t first_ = 0, last_ = 0;
};

TEST_F(VertexBuiltinTest, ASquareListCountsMeasuresAndReadsItsLastVertexRound) {
  VmPushLong(VmPeekLong(first_));
  Call(A, 205);
  EXPECT_EQ(VmPopInt16(), 0);
  for (auto [x, y] : {std::pair{0.f, 0.f}, {10.f, 0.f}, {10.f, 10.f}, {0.f, 10.f}}) Add(x, y);
  EXPECT_TRUE(Errors().empty());
  VmPushLong(VmPeekLong(first_));
  Call(A, 205);
  EXPECT_EQ(VmPopInt16(), 4);
  // The sign of the area is left out of the check. The length 40 includes the closing side from
  // (0,10) back to (0,0); the three drawn sides alone would give 30.
  EXPECT_NEAR(std::fabs(Measure(225)), 100, 1e-3);
  EXPECT_NEAR(Measure(226), 40, 1e-3);
  // The last vertex: its next point is the first vertex's point.
  const int32_t v = Var(kVmVertexSize);
  VmPushLong(v);
  VmPushLong(VmPeekLong(last_));
  // The first vertex's address is what lets the last vertex get a next point: (0,10) is followed
  // by (0,0).
  VmPushLong(VmPeekLong(first_));
  VmPushLong(0);
  Call(A, 201);
  EXPECT_TRUE(VmPopBool());
  TPolyvertRec r;
  VmPeekVertex(v, r);
  // (The record is packed: its fields are compared as values.)
  const TVec3 point = r.point, next = r.nextPoint;
  EXPECT_EQ(point.y, 10);
  EXPECT_EQ(next.x, 0);
  EXPECT_EQ(next.y, 0);
  EXPECT_TRUE(r.last != 0);
  // Deleting it leaves three.
  VmPushLong(v);
  VmPushLong(first_);
  VmPushLong(last_);
  Call(A, 202);
  VmPushLong(VmPeekLong(first_));
  Call(A, 205);
  EXPECT_EQ(VmPopInt16(), 3);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(VertexBuiltinTest, ReadingAVertexAtNilOrNowhereGivesFalse) {
  const int32_t v = Var(kVmVertexSize);
  // No vertex can be read at either address, yet all four operands must still be taken.
  for (uint32_t a : {0xFFFFu, 0x00400FA0u}) {
    VmPushLong(v);
    VmPushLong(int32_t(a));
    VmPushLong(0);
    VmPushLong(0);
    Call(A, 201);
    EXPECT_FALSE(VmPopBool());
  }
  EXPECT_TRUE(StackEmpty());
}

TEST_F(VertexBuiltinTest, TheCentroidOfAnOutlineLessItsHole) {
  for (auto [x, y] : {std::pair{0.f, 0.f}, {10.f, 0.f}, {10.f, 10.f}, {0.f, 10.f}}) Add(x, y);
  // These variables carry the sums from one outline to the next, so the same three must be passed
  // for the outline and its hole.
  const int32_t area = Var(4), moments = Var(12), centroid = Var(12);
  auto centroidOf = [&](int32_t first, bool start, bool add) {
    VmPushLong(VmPeekLong(first));
    VmPushLong(0);
    VmPushLong(area);
    VmPushLong(moments);
    VmPushLong(centroid);
    VmPushBool(start);
    VmPushBool(add);
    Call(A, 227);
  };
  centroidOf(first_, true, false);
  EXPECT_NEAR(VmPeekPoint(centroid).x, 5, 1e-3);
  // A hole in the left half moves it right.
  const int32_t outerFirst = first_;
  // Add works on whatever first_ and last_ name, so new nil variables start a second list and
  // leave the square's untouched.
  first_ = Var(4), last_ = Var(4);
  VmPokeLgl(first_, kNilAddr);
  VmPokeLgl(last_, kNilAddr);
  for (auto [x, y] : {std::pair{1.f, 1.f}, {4.f, 1.f}, {4.f, 9.f}, {1.f, 9.f}}) Add(x, y);
  centroidOf(first_, false, false);
  // The hole is 3 by 8 with its centre at x 2.5, so x becomes (100*5 - 24*2.5) / 76, about 5.79.
  EXPECT_GT(VmPeekPoint(centroid).x, 5.5f);
  EXPECT_NEAR(std::fabs(VmPeekReal(area)), 100 - 24, 1e-2);
  (void)outerFirst;
  // An empty list has area 0 and the zero point.
  VmPokeLgl(first_, kNilAddr);
  // Starting anew must also clear the 76 left in the area variable, even with no vertex to add.
  centroidOf(first_, true, false);
  EXPECT_EQ(VmPeekReal(area), 0);
  EXPECT_EQ(VmPeekPoint(centroid).x, 0);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(VertexBuiltinTest, AHalfCircleClockwiseHasBulgeMinusOne) {
  const int32_t c = Var(12), p1 = Var(12), p2 = Var(12), b = Var(4);
  VmPokePoint(c, {0, 0, 0});
  VmPushLong(c);
  VmPushReal(10);
  VmPushReal(0);
  VmPushReal(3.14159265f);
  VmPushBool(false);
  VmPushLong(p1);
  VmPushLong(p2);
  VmPushLong(b);
  Call(A, 207);
  // The bulge is the tangent of a quarter of the swept angle: 180 / 4 = 45 degrees gives 1,
  // negative for clockwise.
  EXPECT_NEAR(VmPeekReal(b), -1, 1e-4);
  EXPECT_NEAR(VmPeekPoint(p1).x, 10, 1e-4);
  // And back.
  const int32_t centre = Var(12), radius = Var(4), s = Var(4), e = Var(4), ccw = Var(1);
  VmPushLong(p1);
  VmPushLong(p2);
  // The bulge goes back as +1, so the same end points give the other half circle: radius still 10,
  // but counter-clockwise.
  VmPushReal(1);
  VmPushLong(centre);
  VmPushLong(radius);
  VmPushLong(s);
  VmPushLong(e);
  VmPushLong(ccw);
  Call(A, 206);
  EXPECT_NEAR(VmPeekReal(radius), 10, 1e-3);
  EXPECT_EQ(VmPeekByte(ccw), 1);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(VertexBuiltinTest, ATextEntityLeavesTheVertexAsItWas) {
  const int32_t e = Var(kVmEntSize), v = Var(kVmVertexSize);
  TEntRec t;
  EntInit(t, 7);
  VmPokeEnt(e, t);
  TPolyvertRec r;
  PolyvertInit(r);
  // A point other than zero shows the difference between a vertex left alone and one that was
  // cleared.
  r.point = {3, 4, 5};
  VmPokeVertex(v, r);
  VmPushLong(e);
  VmPushLong(v);
  VmPushBool(true);
  Call(A, 209);
  VmPeekVertex(v, r);
  const TVec3 point = r.point;
  EXPECT_EQ(point.y, 4);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(VertexBuiltinTest, HolesOfAPolygon) {
  TEntRec poly;
  EntInit(poly, VXEntPly);
  const TVec3 p[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  for (int i = 0; i < 4; ++i) poly.ply.poly[i] = p[i], poly.ply.isln[i] = 1;
  poly.ply.npnts = 4;
  ASSERT_TRUE(EntAdd(poly, Dwg()->pen, CurLayer()));
  const int32_t parent = Var(kVmEntSize), hole = Var(kVmEntSize);
  // Copied only after EntAdd, so that the variable holds the polygon as the drawing has it when
  // the hole is attached.
  VmPokeEnt(parent, poly);
  VmPushLong(parent);
  VmPushLong(hole);
  Call(A, 96);
  EXPECT_EQ(Ent(hole).kind, VXEntVod);
  VmPushLong(parent);
  VmPushLong(hole);
  Call(A, 97);
  EXPECT_TRUE(VmPopBool());
  TEntRec stored;
  // The count is taken from a fresh read of the drawing, since the local record does not follow
  // what the built-ins store.
  ASSERT_TRUE(EntGet(stored, poly.own));
  EXPECT_EQ(HoleCount(stored), 1);
  const int32_t read = Var(kVmEntSize);
  VmPushLong(read);
  PushAddr(stored.ply.firstHole);
  Call(A, 99);
  EXPECT_TRUE(VmPopBool());
  VmPushLong(read);
  PushAddr(kNilAddr);
  Call(A, 99);
  EXPECT_FALSE(VmPopBool());
  VmPushLong(parent);
  Call(A, 102);
  ASSERT_TRUE(EntGet(stored, poly.own));
  EXPECT_EQ(HoleCount(stored), 0);
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
