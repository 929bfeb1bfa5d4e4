// Wall coordinate systems: relations, axis crossings, setters, moves,
// transforms and making an arc straight, with the wall error code.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>
#include <numbers>

#include "libs/drawdir/include/drawdir.h"

namespace {


TWaCo Straight(float nx, float ny, float axis, float back = 0, float front = 10) {
  TWaCo w;
  VXWaCoInit(&w);
  w.Nx = nx, w.Ny = ny, w.Axis = axis, w.Back = back, w.Front = front;
  return w;
}

TWaCo Arc(float cx, float cy, float r, float a1, float a2) {
  TWaCo w;
  VXWaCoInit(&w);
  VXWaCoSetArc(&w, TVec3{cx, cy, 0}, r, a1, a2);
  return w;
}

class DrawdirWallRelations : public ::testing::Test {
 protected:
  void SetUp() override { VXWaCoGetErr(); }
};

TEST_F(DrawdirWallRelations, CrossingsOfStraightAxes) {
  TWaCo a = Straight(1, 0, 2), b = Straight(0, 1, 3);
  TVec3 p = VXWaCoIntrsPoint(a, b, 1);
  EXPECT_FLOAT_EQ(p.x, 2);
  EXPECT_FLOAT_EQ(p.y, 3);
  EXPECT_EQ(p.z, 0);
  EXPECT_EQ(VXWaCoGetErr(), 0);
  EXPECT_FLOAT_EQ(VXWaCoIntrSign(a, b, p), 1);
  TVec3 q = VXWaCoIntrsPoint(a, b, -1);
  EXPECT_FLOAT_EQ(q.x, 2);
  EXPECT_FLOAT_EQ(q.y, 3);
  EXPECT_EQ(VXWaCoGetErr(), 3);  // the wrong side

  TWaCo c = Straight(1, 0, 5);
  EXPECT_TRUE(VXWaCoNoSection(a, c));
  EXPECT_TRUE(VXWaCoParallel(a, c));
  TVec3 r = VXWaCoIntrsPoint(a, c, 1);
  EXPECT_EQ(VXWaCoGetErr(), 4);
  EXPECT_FLOAT_EQ(r.x, 2);  // along-position 0 on a's axis
  EXPECT_FLOAT_EQ(r.y, 0);
  EXPECT_FALSE(VXWaCoNoSection(a, b));
}

TEST_F(DrawdirWallRelations, RelationsOfArcsAndLines) {
  // Circles touching from outside, one inside the other, and crossing.
  TWaCo c1 = Arc(0, 0, 5, 0, 1), c2 = Arc(10, 0, 5, 0, 1), c3 = Arc(1, 0, 2, 0, 1), c4 = Arc(6, 0, 5, 0, 1);
  EXPECT_TRUE(VXWaCoNoSection(c1, c2));
  EXPECT_TRUE(VXWaCoNoSection(c1, c3));
  EXPECT_FALSE(VXWaCoNoSection(c1, c4));
  TVec3 p = VXWaCoIntrsPoint(c1, c4, 1);
  EXPECT_NEAR(std::hypot(p.x, p.y), 5, 1e-4);
  EXPECT_NEAR(std::hypot(p.x - 6, p.y), 5, 1e-4);
  TVec3 q = VXWaCoIntrsPoint(c1, c4, VXWaCoIntrSign(c1, c4, p));
  EXPECT_NEAR(q.y, p.y, 1e-4);  // the crossing measure picks the same point
  EXPECT_EQ(VXWaCoGetErr(), 0);
  // An arc and a line: the line x = 3 cuts the circle of radius 5 at y = +-4.
  TWaCo l = Straight(1, 0, 3);
  TVec3 s = VXWaCoIntrsPoint(c1, l, 1);
  EXPECT_NEAR(s.x, 3, 1e-5);
  EXPECT_NEAR(std::fabs(s.y), 4, 1e-5);
  EXPECT_FALSE(VXWaCoNoSection(c1, l));
  EXPECT_TRUE(VXWaCoNoSection(c1, Straight(1, 0, 6)));
  EXPECT_FALSE(VXWaCoParallel(c1, l));  // mixed kinds never are
  EXPECT_TRUE(VXWaCoParallel(c1, Arc(0, 0, 7, 0, 1)));
  EXPECT_TRUE(VXWaCoEqDir(c1, c2));
  EXPECT_FALSE(VXWaCoEqDir(c1, Arc(0, 0, 5, 1, 0)));
}

TEST_F(DrawdirWallRelations, AlignedRangesAndSubSystems) {
  TWaCo a = Straight(0, -1, 0, 0, 10);
  TWaCo t = VXWaCoTurnDirection(a);
  EXPECT_TRUE(VXWaCoAligned(a, t, 1e-6f));
  EXPECT_TRUE(VXWaCoEqRange(a, t));
  EXPECT_FALSE(VXWaCoEqDir(a, t));
  TWaCo part = Straight(0, -1, 0, 2, 8);
  EXPECT_TRUE(VXWaCoSubSystem(a, part, 1e-6f));
  EXPECT_FALSE(VXWaCoSubSystem(part, a, 1e-6f));
  EXPECT_FALSE(VXWaCoSubSystem(a, Straight(0, -1, 1, 2, 8), 0.5f));
  EXPECT_TRUE(VXWaCoAligned(a, Straight(0, -1, 0.4f, 2, 8), 0.5f));
  // A normal off by 2e-7 is not parallel here (the program's kernel allows 4e-7).
  float d = 2e-7f;
  EXPECT_FALSE(VXWaCoParallel(Straight(1, 0, 0), Straight(std::sqrt(1 - d * d), d, 0)));
}

TEST_F(DrawdirWallRelations, InBetween) {
  TWaCo s = Straight(1, 0, 0, 0, 10);
  struct Case {
    TWaCo w;
    TVec3 q;
    bool in;
  } cases[] = {
      {s, {0, 10 + 0.9e-7f, 0}, true}, {s, {0, -0.9e-7f, 0}, true}, {s, {0, 10.01f, 0}, false},
      {s, {1.5f, 5, 0}, false},
      // An arc of radius 10, range 0..5: reduced by whole turns, upper end only.
      {Arc(0, 0, 10, 0, 0.5f), {10, 2 * std::numbers::pi_v<float> * 10 + 3, 0}, true},
      {Arc(0, 0, 10, 0, 0.5f), {10, 8, 0}, false},
      {Arc(0, 0, 10, 0, 0.5f), {10, -3, 0}, true},
  };
  for (const Case& k : cases) EXPECT_EQ(VXWaCoInBetween(k.w, 1, k.q) != 0, k.in) << k.q.x << " " << k.q.y;
}

TEST_F(DrawdirWallRelations, SettersAndReaders) {
  TWaCo w = Arc(0, 0, 4, 1, 0);
  EXPECT_FLOAT_EQ(w.Axis, -4);
  TVec3 c;
  float r, a1, a2;
  uint8_t ccw = 9;
  VXWacoGetArc(w, &c, &r, &a1, &a2, &ccw);
  EXPECT_FLOAT_EQ(r, 4);
  EXPECT_FLOAT_EQ(a1, 1);
  EXPECT_FLOAT_EQ(a2, 0);
  EXPECT_EQ(ccw, 0);
  w.Axis = 0;
  VXWacoGetArc(w, &c, &r, &a1, &a2, &ccw);
  EXPECT_EQ(VXWaCoGetErr(), 1);
  EXPECT_EQ(r, 0);

  TWaCo l;
  VXWaCoInit(&l);
  VXWaCoSetLine(&l, TVec3{0, 0, 0}, TVec3{10, 0, 3});
  EXPECT_FLOAT_EQ(l.Nx, 0);
  EXPECT_FLOAT_EQ(l.Ny, -1);
  EXPECT_FLOAT_EQ(l.Axis, 0);
  EXPECT_FLOAT_EQ(l.Back, 0);
  EXPECT_FLOAT_EQ(l.Front, 10);
  EXPECT_FLOAT_EQ(l.Hite, 3);
  TVec3 b, f;
  VXWaCoGetLine(l, &b, &f);
  EXPECT_NEAR(f.x, 10, 1e-5);
  EXPECT_NEAR(f.z, 3, 1e-5);
  VXWaCoSetLength(&l, -4);
  EXPECT_FLOAT_EQ(l.Front, 4);
  VXWaCoSetWidth(&l, 30);
  VXWaCoSetBase(&l, -1);
  EXPECT_EQ(l.Width, 30);
  EXPECT_EQ(l.Base, -1);
}

TEST_F(DrawdirWallRelations, MovesAndTurns) {
  TWaCo a = Arc(0, 0, 10, 0, 1);
  TWaCo m = VXWaCoMoveSidewards(a, -10);
  EXPECT_EQ(VXWaCoGetErr(), 8);
  EXPECT_FLOAT_EQ(m.Axis, 10);
  m = VXWaCoMoveSidewards(a, 10);
  EXPECT_FLOAT_EQ(m.Axis, 20);
  EXPECT_FLOAT_EQ(m.Front, 20);
  TWaCo three = Arc(0, 0, 10, 0, 1.5f * std::numbers::pi_v<float>);
  m = VXWaCoMoveParallel(three, 5);
  EXPECT_EQ(VXWaCoGetErr(), 9);
  EXPECT_FLOAT_EQ(m.Axis, 15);
  // A quarter arc moved out keeps its chord's along-length on the new circle.
  TWaCo q = Arc(0, 0, 10, 0, std::numbers::pi_v<float> / 2);
  m = VXWaCoMoveParallel(q, 10);
  EXPECT_EQ(VXWaCoGetErr(), 0);
  EXPECT_NEAR(VXWaCoLen2Sek(m, m.Front - m.Back), VXWaCoLen2Sek(q, q.Front - q.Back), 1e-3);
  TWaCo s = Straight(0, -1, 2, 0, 10);
  s.Hinge = 1;
  TWaCo t = VXWaCoTurnDirection(VXWaCoTurnDirection(s));
  EXPECT_EQ(std::memcmp(&t, &s, sizeof s), 0);
  TWaCo mv = VXWaCoMove(s, TVec3{3, 4, 5});
  EXPECT_FLOAT_EQ(mv.Axis, 2 - 4);
  EXPECT_FLOAT_EQ(mv.Back, 3);
  EXPECT_FLOAT_EQ(mv.Base, 5);
  mv = VXWaCoMove(a, TVec3{3, 4, 5});
  EXPECT_FLOAT_EQ(mv.Nx, 3);
  EXPECT_FLOAT_EQ(mv.Ny, 4);
}

TEST_F(DrawdirWallRelations, TransformsAndMakingStraight) {
  TMat4 mirror;
  VXMatrixSetScale(&mirror, -1, 1, 1);
  TWaCo s = Straight(0, -1, 0, 0, 10);
  TWaCo m = VXWaCoTransform(s, &mirror);
  EXPECT_EQ(m.Hinge, 2);  // bit 0 flipped, then turned (3): only bit 1 differs
  TVec3 b, f;
  VXWaCoGetLine(m, &b, &f);
  EXPECT_NEAR(b.x, -10, 1e-5);  // the mirror image, run the other way
  EXPECT_NEAR(f.x, 0, 1e-5);
  TWaCo a = Arc(0, 0, 10, 0, std::numbers::pi_v<float> / 2);
  m = VXWaCoTransform(a, &mirror);
  EXPECT_EQ(m.Hinge, 2);
  // A scale keeps an arc's angles and scales its height.
  TMat4 sc;
  VXMatrixSetScale(&sc, 2, 2, 2);
  a.Hite = 3;
  m = VXWaCoTransform(a, &sc);
  EXPECT_FLOAT_EQ(m.Axis, 20);
  EXPECT_NEAR(m.Front / m.Axis, std::numbers::pi_v<float> / 2, 1e-6);
  EXPECT_FLOAT_EQ(m.Hite, 6);

  TWaCo arc = Arc(0, 0, 10, 0, std::numbers::pi_v<float> / 2);
  arc.Width = 2, arc.Base = 4, arc.Hite = 9;
  TWaCo st = VXWaCoMakeStraight(arc);
  EXPECT_EQ(st.IsArc, 0);
  EXPECT_EQ(st.Base, 0);
  EXPECT_EQ(st.Hite, 1);
  // Left-back corner (9, 0), right-front (0, 11), across the tangent at 45 degrees.
  EXPECT_NEAR(st.Width, 2 / std::sqrt(2.0f), 1e-4);
  EXPECT_NEAR(st.Front - st.Back, 11 / std::sqrt(2.0f) + 9 / std::sqrt(2.0f), 1e-4);
  TWaCo same = VXWaCoMakeStraight(s);
  EXPECT_EQ(std::memcmp(&same, &s, sizeof s), 0);
}

}  // namespace
