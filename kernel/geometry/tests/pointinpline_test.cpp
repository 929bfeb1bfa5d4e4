// Point in polyline (with arcs and inner polylines) and in plane polygons.
#include "kernel/geometry/pointinpline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/tests/dwg_fixture.h"

namespace {

// Tests where a point lies relative to an outline: 1 is inside, 0 on the outline, -1 outside, and
// -2 means that the entity cannot be tested. Polylines go through the drawing file, with Loop
// writing the vertices and Pline the entity, because their outline is reached by address. Polygons
// carry their points in the record, so Poly builds them in memory. The on-outline results depend
// on the pixel size, which each group of tests sets before asking.
struct Pt {
  float x, y, bulge = 0;
};

class PointInTest : public DwgTest {
 protected:
  void SetUp() override {
    DwgTest::SetUp();
    SetPixelSize(0.01f);  // view tolerance 0.01
  }
  void Loop(std::initializer_list<Pt> pts, TLglAddr& f, TLglAddr& l) {
    f = l = kNilAddr;
    for (const Pt& p : pts) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = {p.x, p.y, 0};
      v.bulge = p.bulge;
      v.kind = p.bulge != 0 ? kVertArc : kVertStraight;
      ASSERT_TRUE(PolyvertAdd(v, f, l));
    }
  }
  TEntRec Pline(std::initializer_list<Pt> pts, bool closed = true) {
    TEntRec e;
    DwgEntInit(e, VXEntPln);
    e.file = file_;
    Loop(pts, e.pln.firstVert, e.pln.lastVert);
    SetNil(e.pln.firstHole), SetNil(e.pln.lastHole);
    e.pln.pclos = closed;
    TLglAddr own = kNilAddr;
    EXPECT_TRUE(BlockChainAlloc(file_, own, 3, true));
    e.own = own;
    EXPECT_TRUE(EntChainWrite(e));
    return e;
  }
};

struct InsideCase {
  const char* name;
  TVec3 P;
  // The same point is asked about twice, first ignoring the inner polylines and then counting
  // them.
  int16_t withoutHoles, withHoles;
};

class PlineInsideTable : public PointInTest, public testing::WithParamInterface<InsideCase> {};

// A 10 x 10 square whose right side bulges out in a half circle (centre
// (10, 5), radius 5), with an inner square 2..4 x 2..4.
TEST_P(PlineInsideTable, SquareWithArcAndHole) {
  TEntRec p = Pline({{0, 0}, {10, 0, 1}, {10, 10}, {0, 10}});
  TEntRec in;
  TLglAddr f, l;
  Loop({{2, 2}, {4, 2}, {4, 4}, {2, 4}}, f, l);
  // Must come before the vertex addresses are set, as it fills the inner record. It also links the
  // inner polyline into p, which is used below without being read again.
  ASSERT_TRUE(PlineAddTo(p, in));
  in.pln.firstVert = f;
  in.pln.lastVert = l;
  ASSERT_TRUE(PlinePut(in));
  const InsideCase& c = GetParam();
  EXPECT_EQ(PlinePointInside(p, c.P, false), c.withoutHoles);
  EXPECT_EQ(PlinePointInside(p, c.P, true), c.withHoles);
}

// The point (5, 5) is exactly 5 from the arc's centre (10, 5), but on the left half of the circle,
// which the arc does not cover, so it counts as inside and not on the outline. Within the hole the
// answer turns from 1 to -1, and on the hole's own edge it is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlineInsideTable,
    testing::Values(InsideCase{"Inside", {6, 7, 0}, 1, 1},
                    InsideCase{"InsideTheArcPart", {13, 5, 0}, 1, 1},
                    InsideCase{"OnTheArc", {15, 5, 0}, 0, 0},
                    InsideCase{"OnAVertex", {0, 10, 0}, 0, 0},
                    InsideCase{"OnAnEdge", {0, 5, 0}, 0, 0},
                    InsideCase{"OutsideBeyondTheArc", {16, 5, 0}, -1, -1},
                    InsideCase{"OutsideLeft", {-1, 5, 0}, -1, -1},
                    InsideCase{"OnTheArcsCircleOutsideItsRange", {5, 5, 0}, 1, 1},
                    InsideCase{"InsideTheHole", {3, 3, 0}, 1, -1},
                    InsideCase{"OnTheHolesOutline", {3, 2, 0}, 1, 0}),
    [](const testing::TestParamInfo<InsideCase>& i) { return std::string(i.param.name); });

TEST_F(PointInTest, OpenPolylineAndOtherKinds) {
  TEntRec p = Pline({{0, 0}, {10, 0}, {10, 10}}, false);
  // The point would be inside the triangle if it were closed; an open outline has no inside.
  EXPECT_EQ(PlinePointInside(p, {5, 2, 0}, false), -2);
  TEntRec l;
  DwgEntInit(l, VXEntLin);
  EXPECT_EQ(PlinePointInside(l, {5, 2, 0}, false), -2);
}

TEST_F(PointInTest, ClockwiseArcOutlines) {
  // A disc of radius 1 run clockwise as two half circles.
  TEntRec p = Pline({{1, 0, -1}, {-1, 0, -1}});
  // A clockwise outline must not swap inside and outside.
  EXPECT_EQ(PlinePointInside(p, {0.2f, 0.3f, 0}, false), 1);
  EXPECT_EQ(PlinePointInside(p, {0, -1, 0}, false), 0);
  EXPECT_EQ(PlinePointInside(p, {2, 0, 0}, false), -1);
}

TEST(AngleHelpers, IntoTurnAndInArc) {
  float a = -1.0f;
  AngleIntoTurn(a);
  EXPECT_NEAR(a, 2 * 3.14159265f - 1, 1e-5);
  // At this size a float does not change when 2 pi is subtracted, so reducing the angle by
  // repeated subtraction would not end. Only the range is checked, since the remainder has no
  // useful meaning.
  a = 1e30f;
  AngleIntoTurn(a);
  EXPECT_GE(a, 0.0f);
  EXPECT_LE(a, 6.2832f);
  a = NAN;
  AngleIntoTurn(a);
  EXPECT_EQ(a, 0.0f);
  // The arc runs from 6.0 up through 2 pi to 0.5. A plain test for start <= x <= end would miss
  // 0.1, which lies on it, while 3.0 below must be rejected.
  float x = 0.1f, s = 6.0f, e = 0.5f;  // the arc crosses 0
  EXPECT_TRUE(AngleInArc(x, s, e));
  x = 3.0f, s = 6.0f, e = 0.5f;
  EXPECT_FALSE(AngleInArc(x, s, e));
}

// The record is zeroed and belongs to no file, which is enough because the polygon tests use only
// the kind, the points and their count.
TEntRec Poly(std::initializer_list<TVec3> pts, int16_t kind = VXEntPly) {
  TEntRec e{};
  e.kind = kind;
  int i = 0;
  for (const TVec3& p : pts) e.ply.poly[i++] = p;
  e.ply.npnts = int16_t(i);
  return e;
}

struct PolyCase {
  const char* name;
  TVec3 P;
  int16_t result;
};
class PolygonTable : public testing::TestWithParam<PolyCase> {};

TEST_P(PolygonTable, SlopedSquare) {
  // Set here because this suite does not derive from PointInTest, whose SetUp does it for the
  // polylines.
  SetPixelSize(0.01f);
  // z = 0.5 x + 1 over the square 0..4.
  const TEntRec sq = Poly({{0, 0, 1}, {4, 0, 3}, {4, 4, 3}, {0, 4, 1}});
  TVec3 out;
  EXPECT_EQ(PolygonPointInside(sq, GetParam().P, out), GetParam().result);
  // The z of the given point plays no part; the output gets the height of the plane there. This
  // holds outside as well: x = 5 gives 3.5.
  EXPECT_NEAR(out.z, 0.5f * GetParam().P.x + 1, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, PolygonTable,
                         testing::Values(PolyCase{"Inside", {1, 3, 0}, 1}, PolyCase{"OnEdge", {4, 2, 0}, 0},
                                         PolyCase{"OnVertex", {0, 4, 0}, 0},
                                         PolyCase{"Outside", {5, 2, 0}, -1}),
                         [](const testing::TestParamInfo<PolyCase>& i) { return std::string(i.param.name); });

TEST(PolygonPoint, VerticalAndOtherKinds) {
  SetPixelSize(0.01f);
  // All points have y = 0, so the polygon stands upright and has no single height for a given x
  // and y. Fitting the plane fails, and with it the point test.
  const TEntRec wall = Poly({{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}});
  TVec3 out;
  EXPECT_EQ(PolygonPointInside(wall, {1, 0, 0}, out), -2);
  float pl[3];
  EXPECT_FALSE(PolygonFitPlane(wall, pl));
  TEntRec two = Poly({{0, 0, 0}, {1, 0, 0}});
  EXPECT_FALSE(PolygonFitPlane(two, pl));
  // The same triangle as the slab below: as a hole it is refused, as a slab it is tested, so the
  // kind alone decides.
  TEntRec hole = Poly({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, VXEntVod);
  EXPECT_EQ(PolygonPointInside(hole, {0.2f, 0.2f, 0}, out), -2);
  TEntRec slab = Poly({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, VXEntSlb);
  EXPECT_EQ(PolygonPointInside(slab, {0.2f, 0.2f, 0}, out), 1);
}

}  // namespace
