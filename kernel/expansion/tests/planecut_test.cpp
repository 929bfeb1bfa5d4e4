// Plane cuts of faces and 3D lines: the plane-side helpers, the copies on
// the positive side, both sides, slabs, long clips, section faces and the
// lines of a selection, on small drawings made in the test.
#include "kernel/expansion/faces/planecut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <numbers>

#include "kernel/base/ckern.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/tests/drawing_fixture.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/planeside.h"

namespace {

constexpr int16_t kSet = 3;

// The plane x = 50, positive towards +x: the points (50, 0, 0), (50, 0, 1), (50, 1, 0).
const TVec3 kP1{50, 0, 0}, kP2{50, 0, 1}, kP3{50, 1, 0};

class PlaneCutTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    SetPixelSize(0.01f);  // a view: points within a hundredth of a unit meet
  }
  TEntRec Face(int16_t kind, const std::vector<TVec3>& pts, bool select = true) {
    TEntRec e;
    EntInit(e, kind);
    e.ply.npnts = int16_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) e.ply.poly[i] = pts[i], e.ply.isln[i] = 1;
    if (kind == VXEntSlb) e.ply.thick = TVec3{pts[0].x, pts[0].y, pts[0].z + 30};
    SetNil(e.ply.firstHole), SetNil(e.ply.lastHole);
    EXPECT_TRUE(EntAdd(e, TLineAttr{5, 1, 1, 0, 314.96f, 0}, DwgCurLayer()));
    if (select) {
      EXPECT_TRUE(SelSetAdd(kSet, e));
    }
    return e;
  }
  TEntRec Square(float z = 0, int16_t kind = VXEntPly) {
    return Face(kind, {{0, 0, z}, {100, 0, z}, {100, 100, z}, {0, 100, z}});
  }
  // The faces and lines of the current layer that the cut added (not in the set).
  std::vector<TEntRec> Added() {
    std::vector<TEntRec> out;
    TEntScan scan;
    ScanInit(scan);
    TEntRec e;
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
      EXPECT_TRUE(EntGet(e, a));
      if (!EntInSelSet(kSet, e)) out.push_back(e);
    }
    return out;
  }
  const TVec3 dir_{1, 0, 0};
};

TEST_F(PlaneCutTest, PlaneSideHelpers) {
  float plane[4];
  ASSERT_TRUE(PlaneFrom3PointsUnit(kP1, kP2, kP3, plane));
  EXPECT_FALSE(PlaneFrom3PointsUnit(kP1, kP1, kP3, plane));
  ASSERT_TRUE(PlaneFrom3PointsUnit(kP1, kP2, kP3, plane));
  EXPECT_EQ(PointPlaneSide(TVec3{60, 0, 0}, plane), 1);
  EXPECT_EQ(PointPlaneSide(TVec3{40, 0, 0}, plane), -1);
  EXPECT_EQ(PointPlaneSide(TVec3{50, 7, 3}, plane), 0);
  TEntRec sq = Square(), out;
  ASSERT_EQ(PolygonClipByPlane(plane, sq, out), 0);
  ASSERT_EQ(out.ply.npnts, 4);  // two corners on the positive side, two crossings
  for (int i = 0; i < 4; ++i) EXPECT_GE(out.ply.poly[i].x, 50 - 1e-3);
  TEntRec left = Face(VXEntPly, {{0, 0, 0}, {40, 0, 0}, {40, 10, 0}}, false);
  EXPECT_EQ(PolygonClipByPlane(plane, left, out), -1);
  EXPECT_EQ(out.ply.npnts, 0);
  TEntRec inPlane = Face(VXEntPly, {{50, 0, 0}, {50, 10, 0}, {50, 10, 10}}, false);
  EXPECT_EQ(PolygonPlaneSide(inPlane, plane), 2);
  // A 3D line from the negative to the positive side starts at its positive end.
  TEntRec l, r;
  EntInit(l, VXEntLn3);
  l.lin.pt1 = TVec3{0, 0, 0}, l.lin.pt2 = TVec3{100, 0, 0};
  ASSERT_EQ(Line3ClipByPlane(plane, l, r), 0);
  EXPECT_FLOAT_EQ(r.lin.pt1.x, 100);
  EXPECT_NEAR(r.lin.pt2.x, 50, 1e-3);
  l.kind = VXEntLin;
  EXPECT_EQ(Line3ClipByPlane(plane, l, r), -2);
  // Helpers of the vectors.
  EXPECT_FLOAT_EQ(SignedSqrt(-9), -3);
  EXPECT_TRUE(SameDirection(TVec3{2, 0, 0}, TVec3{5, 0, 0}));
  EXPECT_FALSE(SameDirection(TVec3{2, 0, 0}, TVec3{-5, 0, 0}));
  EXPECT_TRUE(PlaneNearVertical(1, 0, 0, 1e-4f));
  EXPECT_FALSE(PlaneNearVertical(0, 0, 1, 1e-4f));
}

TEST_F(PlaneCutTest, FacesGetCopiesOnThePositiveSide) {
  Square();
  Face(VXEntPly, {{0, 0, 0}, {40, 0, 0}, {40, 10, 0}});  // wholly negative: no copy
  ASSERT_TRUE(PlaneCut(kP1, kP2, kP3, kSet, kNilAddr, false, false, false, dir_));
  auto added = Added();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].ply.npnts, 4);
  EXPECT_EQ(added[0].color, 5);
  // Both sides: two more copies that share the crossing edge.
  ASSERT_TRUE(PlaneCut(kP1, kP2, kP3, kSet, kNilAddr, true, false, false, dir_));
  added = Added();
  EXPECT_EQ(added.size(), 4u);  // the first copy, then this run's positive copy, its negative copy and the triangle's
  // Degenerate plane: nothing.
  EXPECT_FALSE(PlaneCut(kP1, kP1, kP3, kSet, kNilAddr, false, false, false, dir_));
}

TEST_F(PlaneCutTest, SlabsKeepTheirThicknessAndLongClipsArePieces) {
  TEntRec slab = Square(0, VXEntSlb);
  ASSERT_TRUE(PlaneCutFaces(kP1, kP2, kP3, kSet, kNilAddr, false, false, dir_));
  auto added = Added();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].kind, VXEntSlb);
  EXPECT_NEAR(added[0].ply.thick.z - added[0].ply.poly[0].z, 30, 1e-3);
  EXPECT_NEAR(added[0].ply.thick.x, added[0].ply.poly[0].x, 1e-3);
  for (TEntRec& e : added) EntDelete(e);
  ASSERT_TRUE(EntGet(slab, slab.own));
  EntDelete(slab);
  // A 36-cornered disc that loses one corner to the cut keeps 35 corners and
  // two crossings: 37, stored as a fan of 36 and 3 corners.
  std::vector<TVec3> disc;
  for (int i = 0; i < 36; ++i)
    disc.push_back(TVec3{200 + 100 * std::cos(2 * std::numbers::pi_v<float> * i / 36 + 0.05f), 100 * std::sin(2 * std::numbers::pi_v<float> * i / 36 + 0.05f), 0});
  Face(VXEntPly, disc);
  ASSERT_TRUE(PlaneCutFaces(TVec3{100.5f, 0, 0}, TVec3{100.5f, 0, 1}, TVec3{100.5f, 1, 0}, kSet, kNilAddr, false, false, dir_));
  added = Added();
  ASSERT_EQ(added.size(), 2u);
  for (const TEntRec& e : added) EXPECT_LE(e.ply.npnts, 36);
  EXPECT_EQ(added[0].ply.npnts + added[1].ply.npnts, 37 + 2);  // the fan's shared corners
}

// The polygon kernel: the loop handed over comes back as one piece.
std::vector<float> g_loop;
uint8_t KInit(PkPolygon** h, int16_t n, const float* pts, const uint8_t*, int16_t, int16_t) {
  g_loop.assign(pts, pts + 3 * n);
  *h = reinterpret_cast<PkPolygon*>(&g_loop);
  return 1;
}
void KFree(PkPolygon*) {}
uint8_t KCut(PkPolygon*, int16_t, PkFaceProc proc, void* user) {
  std::vector<uint8_t> flags(g_loop.size() / 3, 1);
  proc(int32_t(g_loop.size() / 3), g_loop.data(), flags.data(), user);
  return 1;
}

TEST_F(PlaneCutTest, SectionFacesCloseACutBox) {
  // The four sides of a box 100 x 100 x 100, cut by the plane z = 50 (normal up).
  Face(VXEntPly, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}});
  Face(VXEntPly, {{100, 0, 0}, {100, 100, 0}, {100, 100, 100}, {100, 0, 100}});
  Face(VXEntPly, {{100, 100, 0}, {0, 100, 0}, {0, 100, 100}, {100, 100, 100}});
  Face(VXEntPly, {{0, 100, 0}, {0, 0, 0}, {0, 0, 100}, {0, 100, 100}});
  PkEntryTable t{};
  t.InitPolygon = KInit;
  t.FreePolygon = KFree;
  t.QxMisc_Triangulate = KCut;
  CKernSetEntries(&t);
  const bool ok = PlaneCutFaces(TVec3{0, 0, 50}, TVec3{1, 0, 50}, TVec3{0, 1, 50}, kSet, kNilAddr, true, false, dir_);
  CKernSetEntries(nullptr);
  ASSERT_TRUE(ok);
  const auto added = Added();
  ASSERT_EQ(added.size(), 5u);  // four cut sides and the section face
  const TEntRec& section = added.back();
  EXPECT_EQ(section.ply.npnts, 4);
  for (int i = 0; i < section.ply.npnts; ++i) EXPECT_NEAR(section.ply.poly[i].z, 50, 1e-3);
}

TEST_F(PlaneCutTest, ExtendedFacesReachThePlaneAndTheirOldCapGoes) {
  // A box from x = 0 to 100: four sides along x and the caps at both ends.
  Face(VXEntPly, {{0, 0, 0}, {100, 0, 0}, {100, 0, 50}, {0, 0, 50}});
  Face(VXEntPly, {{0, 50, 0}, {100, 50, 0}, {100, 50, 50}, {0, 50, 50}});
  Face(VXEntPly, {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}});
  Face(VXEntPly, {{0, 0, 50}, {100, 0, 50}, {100, 50, 50}, {0, 50, 50}});
  Face(VXEntPly, {{0, 0, 0}, {0, 50, 0}, {0, 50, 50}, {0, 0, 50}});
  Face(VXEntPly, {{100, 0, 0}, {100, 50, 0}, {100, 50, 50}, {100, 0, 50}});
  // The plane x = 150, its positive side towards -x.
  ASSERT_TRUE(PlaneCutFaces(TVec3{150, 0, 0}, TVec3{150, 1, 0}, TVec3{150, 0, 1}, kSet, kNilAddr, false, true,
                            TVec3{1, 0, 0}));
  const auto added = Added();
  ASSERT_EQ(added.size(), 5u);  // four stretched sides and the cap at x = 0
  int sidesToPlane = 0;
  for (const TEntRec& e : added) {
    float hi = -1e9f, lo = 1e9f;
    for (int i = 0; i < e.ply.npnts; ++i) hi = std::fmax(hi, e.ply.poly[i].x), lo = std::fmin(lo, e.ply.poly[i].x);
    if (std::fabs(hi - 150) < 1e-2 && std::fabs(lo) < 1e-2) ++sidesToPlane;
    EXPECT_FALSE(std::fabs(lo - 100) < 1e-2 && std::fabs(hi - 100) < 1e-2) << "the old cap at x = 100 stays";
  }
  EXPECT_EQ(sidesToPlane, 4);
}

TEST_F(PlaneCutTest, LinesOfASelectionWhoseFirstIsALine) {
  TEntRec a, b;
  EntInit(a, VXEntLn3);
  a.lin.pt1 = TVec3{0, 0, 0}, a.lin.pt2 = TVec3{100, 0, 0};
  a.user2 = 7;
  ASSERT_TRUE(EntAdd(a, TLineAttr{5, 1, 1, 0, 314.96f, 0}, DwgCurLayer()));
  ASSERT_TRUE(EntGet(a, a.own));
  a.user2 = 7;
  ASSERT_TRUE(EntUpdate(a));
  ASSERT_TRUE(SelSetAdd(kSet, a));
  EntInit(b, VXEntLn3);
  b.lin.pt1 = TVec3{0, 5, 0}, b.lin.pt2 = TVec3{10, 5, 0};  // wholly negative
  ASSERT_TRUE(EntAdd(b, TLineAttr{5, 1, 1, 0, 314.96f, 0}, DwgCurLayer()));
  ASSERT_TRUE(SelSetAdd(kSet, b));
  Square();  // a face after the lines: not cut
  ASSERT_TRUE(PlaneCut(kP1, kP2, kP3, kSet, kNilAddr, false, false, false, dir_));
  const auto added = Added();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].kind, VXEntLn3);
  EXPECT_NEAR(added[0].lin.pt1.x, 50, 1e-3);
  EXPECT_FLOAT_EQ(added[0].lin.pt2.x, 100);
  EXPECT_EQ(added[0].user2, 7);
  EXPECT_EQ(SelSetFirstKind(kSet), VXEntLn3);
  EXPECT_EQ(SelSetFirstKind(9), -1);
}

}  // namespace
