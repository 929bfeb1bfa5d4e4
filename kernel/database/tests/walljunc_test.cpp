// Tests of wall measures and of a wall junction's links to its wall and its
// partner.
#include "kernel/database/walljunc.h"

#include <cmath>

#include "open_dwg_fixture.h"
#include "kernel/database/entities.h"

namespace {

// The same fields serve both shapes. For a straight wall nx, ny is the normal and back and front
// are the ends along the wall; for an arc the size of `axis` is the radius, so -200 gives 200.
TEntRec Wall(bool arc, float nx, float ny, float axis, float width, float back, float front,
             float base, float hite) {
  TEntRec e{};
  e.kind = VXEntWall;
  e.wall.Bound = TWaCo{uint8_t(arc), nx, ny, axis, width, back, front, base, hite, 0};
  SetNil(e.wall.firstChild);
  SetNil(e.wall.lastChild);
  return e;
}

// Length is front minus back, 400 - 100 = 300, for arcs as well: 214.159 + 100. Area is length
// times width, 300 * 30 = 9000, and leaves out the height. A wall of width 0 has no length even
// though its ends lie 10 apart, and an entity of another kind has no measures.
TEST(WallMeasures, ByKindAndShape) {
  TEntRec straight = Wall(false, 0, 1, 0, 30, 100, 400, 0, 250);
  TEntRec arc = Wall(true, 0, 0, -200, 20, -100, 214.159f, 0, 100);
  TEntRec thin = Wall(false, 1, 0, 0, 0, 0, 10, 0, 1);
  TEntRec line{};
  line.kind = 1;
  float v = 0;
  ASSERT_TRUE(WallLength(straight, v));
  EXPECT_FLOAT_EQ(v, 300);
  ASSERT_TRUE(WallArea(straight, v));
  EXPECT_FLOAT_EQ(v, 9000);
  ASSERT_TRUE(WallLength(arc, v));
  EXPECT_NEAR(v, 314.159f, 1e-3);
  ASSERT_TRUE(WallArcRadius(arc, v));
  EXPECT_FLOAT_EQ(v, 200);
  EXPECT_FALSE(WallArcRadius(straight, v));
  EXPECT_FALSE(WallAngle(arc, v));
  EXPECT_FALSE(WallLength(thin, v));
  EXPECT_FALSE(WallLength(line, v));
  EXPECT_FALSE(WallArea(line, v));
}

// The angle is that of the wall's direction, at right angles to its normal, so opposite normals
// give the same angle. The normal (0.707, -0.707) belongs to a wall running along (0.707, 0.707),
// which is pi / 4. The range includes 0 but not pi.
TEST(WallMeasures, AngleOfStraightWallsModuloPi) {
  struct Case {
    float nx, ny, angle;
  } cases[] = {{0, -1, 0}, {0, 1, 0}, {1, 0, float(M_PI / 2)}, {-1, 0, float(M_PI / 2)},
               {-0.70710678f, -0.70710678f, float(3 * M_PI / 4)}, {0.70710678f, -0.70710678f, float(M_PI / 4)}};
  for (const Case& c : cases) {
    float a = -1;
    ASSERT_TRUE(WallAngle(Wall(false, c.nx, c.ny, 0, 1, 0, 1, 0, 1), a));
    EXPECT_NEAR(a, c.angle, 1e-6) << c.nx << " " << c.ny;
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, float(M_PI));
  }
}

class WallJuncTest : public DwgTest {
 protected:
  // Works on a copy and returns it with the address it got in the drawing, so callers must take
  // the result, as in `ja = Add(ja)`.
  TEntRec Add(TEntRec e) {
    TLineAttr pen{};
    pen.linetype = 1;
    EXPECT_TRUE(EntAdd(e, pen, DwgCurLayer()));
    return e;
  }
};

TEST_F(WallJuncTest, JunctionFindsItsWallAndPartner) {
  TEntRec a = Add(Wall(false, 0, 1, 0, 30, 0, 500, 0, 250));
  TEntRec b = Add(Wall(false, 1, 0, 0, 30, 0, 400, 0, 250));
  TEntRec ja;
  EntInit(ja, VXEntWallJunc);
  // `junc.wall` names the wall the junction sits on; WallJuncSetWall then links it to the other
  // wall.
  ja.junc.wall = a.own;
  ASSERT_TRUE(WallJuncSetWall(ja, b));
  EXPECT_NE(ja.junc.Index, 0);
  ja = Add(ja);
  TEntRec jb;
  EntInit(jb, VXEntWallJunc);
  jb.junc.wall = b.own;
  ASSERT_TRUE(EntGet(a, TLglAddr(a.own)));
  ASSERT_TRUE(WallJuncSetWall(jb, a));
  jb = Add(jb);
  // EntUpdate below writes the whole record, so b is read afresh first instead of storing an old
  // copy.
  ASSERT_TRUE(EntGet(b, TLglAddr(b.own)));
  // jb becomes b's only part, both first and last. This is what lets the partner search from ja
  // find it.
  b.wall.firstChild = b.wall.lastChild = jb.own;
  ASSERT_TRUE(EntUpdate(b));

  TEntRec w;
  ASSERT_TRUE(WallJuncGetWall(ja, w));
  EXPECT_TRUE(LglAddrEqual(w.own, b.own));
  TEntRec partner, pj;
  // The search goes from ja to wall b and then through b's parts to jb, the junction linked back
  // to a.
  ASSERT_TRUE(WallJuncGetPartner(ja, partner, pj));
  EXPECT_TRUE(LglAddrEqual(partner.own, b.own));
  EXPECT_TRUE(LglAddrEqual(pj.own, jb.own));
  // b's junction has no partner junction on a (a has no parts).
  EXPECT_FALSE(WallJuncGetPartner(jb, partner, pj));
  TEntRec none;
  EntInit(none, VXEntWallJunc);
  EXPECT_FALSE(WallJuncGetWall(none, w));
}

}  // namespace
