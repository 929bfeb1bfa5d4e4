// Clipping polygons and slabs by a closed polyline, through the polygon
// kernel (the polyline's "@ClipInside" attribute) and by tracing the
// crossings, on a real open drawing with the real polygon kernel.

#include "kernel/expansion/areas/polyclip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/ckern.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/dbports.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/expport.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "libs/polykern/include/polykern.h"
#include "testing/polykern_linked.h"

namespace {

// Clips polygons and slabs by a closed polyline and measures the pieces that land on a layer of
// their own. Polygon stores an input and puts it in set 2, Pline stores the clipping outline,
// PlineClipPolygons cuts the set by it, and Out reads the pieces back from the layer made in
// SetUp. The attribute value given to Pline chooses the route: with one the polygon kernel cuts,
// without one the crossings are traced. The same strip is run through both routes, and both must
// leave an area of 1000.
class PolyClipTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("CLIP"), 0);
    ExpandPortSet(nullptr);
    EntStoreSet(nullptr);
    table_ = LinkedPolyKernel();
    // The kernel entries are handed over by address, so the table is a member and not a local, and
    // TearDown withdraws it before the fixture goes.
    CKernSetEntries(&table_);
    SetPixelSize(0.01f);
    out_ = NewLayer("OUT");
  }
  void TearDown() override {
    CKernSetEntries(nullptr);
    DrawingDbTest::TearDown();
  }
  // A polygon (or slab) of the points on the plane z = 0.1 x + 5, in set 2.
  TEntRec Polygon(const std::vector<TVec3>& pts, int16_t kind = VXEntPly) {
    TEntRec e;
    EntInit(e, kind);
    e.ply.npnts = int16_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      // The z passed in is ignored. A corner at x = 50 gets z = 10, so a test can work out the
      // height of any clipped corner from its x alone.
      e.ply.poly[i] = {pts[i].x, pts[i].y, 0.1f * pts[i].x + 5};
      e.ply.isln[i] = 1;
    }
    // thick is a point, not an offset: the first corner raised by 30. With that corner at x = 0 it
    // lies at z = 35.
    if (kind == VXEntSlb) e.ply.thick = {e.ply.poly[0].x, e.ply.poly[0].y, e.ply.poly[0].z + 30};
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    EXPECT_TRUE(SelSetAdd(2, e));
    return e;
  }
  // -100 means no attribute at all. It can't be -1, since that is a value one of the tests stores.
  TEntRec Pline(const std::vector<TVec3>& pts, int clipInside = -100) {
    TEntRec e;
    EntInit(e, VXEntPln);
    e.pln.pclos = 1;
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    for (const TVec3& p : pts) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = p;
      EXPECT_TRUE(PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert));
    }
    if (clipInside != -100) {
      TAtrRec atr;
      AtrInit(atr, 0);
      StrFromView(atr.name, 12, "@ClipInside");
      atr.ival = int16_t(clipInside);
      EXPECT_TRUE(AtrAdd(atr, e.firstAtr, e.lastAtr));
    }
    // The entity was stored before it had vertices or an attribute. The ends of both chains are
    // filled in on the local copy and have to be written back.
    EXPECT_TRUE(EntUpdate(e));
    return e;
  }
  std::vector<TEntRec> Out() { return Entities(out_); }
  // Shoelace sum over x and y, so the slope of the plane doesn't count and either direction of
  // travel gives a positive area. The 20 x 20 square of kMiddle gives 400 at whatever height it
  // lies.
  static float Area(const TEntRec& p) {
    double a = 0;
    for (int i = 0; i < p.ply.npnts; ++i) {
      const TVec3 &u = p.ply.poly[i], &v = p.ply.poly[(i + 1) % p.ply.npnts];
      a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return float(std::fabs(a) / 2);
  }
  int Holes(const TEntRec& p) {
    int n = 0;
    TEntRec h;
    // The walk ends at a nil address or at the first hole that can't be read.
    for (TLglAddr a = p.ply.firstHole; !IsNil(a) && HoleGetFrom(h, a, CurDwgFile()); a = h.next) ++n;
    return n;
  }
  PkEntryTable table_;
  TLglAddr out_;
};

const std::vector<TVec3> kBig{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
const std::vector<TVec3> kMiddle{{40, 40, 0}, {60, 40, 0}, {60, 60, 0}, {40, 60, 0}};

TEST_F(PolyClipTest, KernelCutsTheOutlineOutAsAHole) {
  Polygon(kBig);
  // Value 1 removes what lies inside the outline, value 0 keeps it.
  EXPECT_TRUE(PlineClipPolygons(Pline(kMiddle, 1), 2, out_));
  auto out = Out();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].ply.npnts, 4);
  EXPECT_EQ(Holes(out[0]), 1);
}

TEST_F(PolyClipTest, KernelKeepsTheOutlineAtThePlaneHeights) {
  Polygon(kBig);
  EXPECT_TRUE(PlineClipPolygons(Pline(kMiddle, 0), 2, out_));
  auto out = Out();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(Area(out[0]), 400, 1e-2);
  for (int i = 0; i < out[0].ply.npnts; ++i)
    EXPECT_NEAR(out[0].ply.poly[i].z, 0.1f * out[0].ply.poly[i].x + 5, 1e-3);
}

TEST_F(PolyClipTest, OtherAttributeValuesDoNothing) {
  Polygon(kBig);
  EXPECT_FALSE(PlineClipPolygons(Pline(kMiddle, 2), 2, out_));
  EXPECT_FALSE(PlineClipPolygons(Pline(kMiddle, -1), 2, out_));
  EXPECT_TRUE(Out().empty());
}

TEST_F(PolyClipTest, KernelCrossingGivesTheInsidePart) {
  Polygon({{0, 0, 0}, {100, 0, 0}, {100, 20, 0}, {0, 20, 0}});
  EXPECT_TRUE(PlineClipPolygons(Pline({{50, -10, 0}, {150, -10, 0}, {150, 50, 0}, {50, 50, 0}}, 0), 2, out_));
  auto out = Out();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(Area(out[0]), 1000, 1e-1);
}

// A ring of n points of radius r about c.
std::vector<TVec3> Ring(int n, TVec3 c, float r) {
  std::vector<TVec3> ring;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * 3.14159265f * float(i) / float(n);
    ring.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a), 0});
  }
  return ring;
}
// The wanted area is that of the ring's own corners, not of a circle: 60 corners at radius 20 give
// about 1254.3 against 1256.6, a gap wider than the tolerance of 0.5.
double RingArea(const std::vector<TVec3>& ring) {
  double a = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const TVec3 &u = ring[i], &v = ring[(i + 1) % ring.size()];
    a += double(u.x) * v.y - double(v.x) * u.y;
  }
  return std::fabs(a) / 2;
}

TEST_F(PolyClipTest, LongOutlinesAreCutIntoPiecesNotTruncated) {
  // Inside: the kept outline has 60 corners; crossing the right edge: the
  // kept half of a 100-gon has 51.
  const std::vector<TVec3> inside = Ring(60, {50, 50, 0}, 20), across = Ring(100, {100, 50, 0}, 20);
  for (const auto& [ring, want] : {std::pair{inside, RingArea(inside)}, std::pair{across, RingArea(across) / 2}}) {
    // The output layer is shared by both passes, so the pieces of the first must go before the
    // second is measured.
    for (const TEntRec& e : Out()) {
      TEntRec d = e;
      EntDelete(d);
    }
    Polygon(kBig);
    EXPECT_TRUE(PlineClipPolygons(Pline(ring, 0), 2, out_));
    auto out = Out();
    // A stored polygon holds at most 36 corners, so 60 or 51 need at least two pieces. The summed
    // area shows that the pieces neither overlap nor leave a gap.
    ASSERT_GE(out.size(), 2u);
    float total = 0;
    for (const TEntRec& p : out) {
      EXPECT_LE(p.ply.npnts, 36);
      total += Area(p);
    }
    EXPECT_NEAR(total, want, 0.5);
    // Otherwise the second pass would also clip the first pass's square and count the area twice.
    SelSetClear(2);
  }
}

TEST_F(PolyClipTest, VerticalPolygonsGiveNoPiece) {
  TEntRec e;
  EntInit(e, VXEntPly);
  e.ply.npnts = 4;
  // Built by hand, because Polygon would replace these heights. In plan the wall is a line within
  // kMiddle, so the empty result can't come from lying outside the outline.
  const TVec3 wall[4] = {{45, 50, 0}, {55, 50, 0}, {55, 50, 10}, {45, 50, 10}};
  for (int i = 0; i < 4; ++i) e.ply.poly[i] = wall[i], e.ply.isln[i] = 1;
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  ASSERT_TRUE(SelSetAdd(2, e));
  PlineClipPolygons(Pline(kMiddle, 0), 2, out_);
  EXPECT_TRUE(Out().empty());
}

TEST_F(PolyClipTest, TracingKeepsThePartInsideThePolyline) {
  Polygon({{0, 0, 0}, {100, 0, 0}, {100, 20, 0}, {0, 20, 0}});
  EXPECT_TRUE(PlineClipPolygons(Pline({{50, -10, 0}, {150, -10, 0}, {150, 50, 0}, {50, 50, 0}}), 2, out_));
  auto out = Out();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(Area(out[0]), 1000, 1e-1);
  for (int i = 0; i < out[0].ply.npnts; ++i) {
    EXPECT_GE(out[0].ply.poly[i].x, 50 - 1e-3);
    EXPECT_NEAR(out[0].ply.poly[i].z, 0.1f * out[0].ply.poly[i].x + 5, 1e-3);
  }
}

TEST_F(PolyClipTest, TracingCopiesAPolygonInsideThePolyline) {
  // The outlines don't cross here, so there is nothing to trace and the whole polygon has to come
  // through.
  Polygon(kMiddle);
  EXPECT_TRUE(PlineClipPolygons(Pline(kBig), 2, out_));
  auto out = Out();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(Area(out[0]), 400, 1e-2);
}

TEST_F(PolyClipTest, SlabsKeepTheirThicknessOffset) {
  Polygon({{0, 0, 0}, {100, 0, 0}, {100, 20, 0}, {0, 20, 0}}, VXEntSlb);
  EXPECT_TRUE(PlineClipPolygons(Pline({{50, -10, 0}, {150, -10, 0}, {150, 50, 0}, {50, 50, 0}}), 2, out_));
  auto out = Out();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, VXEntSlb);
  // The corners at x = 0 are cut away, so thick must move with the new first corner: one at x = 50
  // has z = 10 and needs thick at 40, not the old 35.
  EXPECT_NEAR(out[0].ply.thick.z - out[0].ply.poly[0].z, 30, 1e-3);
}

TEST(PointArrays, HoldAThousandPoints) {
  TPpolyarr a;
  for (int i = 0; i < kPolyArrMax; ++i) ASSERT_TRUE(a.AddXY(float(i), 1));
  // A full array refuses the point and keeps its length.
  EXPECT_FALSE(a.AddXY(0, 0));
  EXPECT_EQ(a.len, kPolyArrMax);
  EXPECT_EQ(a.pts[5].z, 0.0f);
  const TVec3 pts[2] = {{1, 2, 3}, {4, 5, 6}};
  // Replaces the contents instead of appending, and drops the heights 3 and 6 to zero.
  a.SetFromPoints(pts, 2);
  EXPECT_EQ(a.len, 2);
  EXPECT_EQ(a.pts[1].z, 0.0f);
}

}  // namespace
