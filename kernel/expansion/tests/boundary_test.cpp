// Boundary polylines on a drawing of a room of four joined walls and a room
// of four lines: both methods, the polylines kept through a save and a
// reopen with the rooms' areas, the failures that leave no entity, the
// one-segment append and the style switch of every polyline.

#include "kernel/expansion/areas/boundary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/undo.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/dbports.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/expport.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/walljoin.h"
#include "libs/vxformat/settings.h"

namespace {

// Rooms are drawn into a real drawing on its current layer, while the boundaries go to a separate
// layer, so listing that layer shows just what the calls produced. Boundary() wraps the call under
// test with a freshly initialised scan, and each test then checks the returned address, area and
// perimeter against figures worked out from the room's size. Tests of failing calls also look for
// leftovers: entities on the output layer or chunks still in use.
class BoundaryTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("ROOMS"), 0);
    // No port or store of a test is set, so the calls work on the open drawing.
    ExpandPortSet(nullptr);
    EntStoreSet(nullptr);
    SetPixelSize(1.0f);
    out_ = NewLayer("AREAS");
  }
  // Four walls of width 100 on the axes of the rectangle, joined at the corners.
  std::vector<TEntRec> WallRoom(float x0, float y0, float x1, float y1) {
    std::vector<TEntRec> out;
    WallRoomInto(x0, y0, x1, y1, out);
    return out;
  }
  // Fills a parameter instead of returning the walls because the ASSERT macros leave with a plain
  // return, which needs a void function. After a failure the list stays empty, so a caller can
  // check its size.
  void WallRoomInto(float x0, float y0, float x1, float y1, std::vector<TEntRec>& out) {
    TEntRec w[4] = {AddWall(Dwg()->pen, x0, y0, x1, y0), AddWall(Dwg()->pen, x1, y0, x1, y1),
                    AddWall(Dwg()->pen, x1, y1, x0, y1), AddWall(Dwg()->pen, x0, y1, x0, y0)};
    // Corner i is where wall i ends and wall i + 1 begins; the fourth is shared by the last wall
    // and the first.
    const TVec3 at[4] = {{x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    for (int i = 0; i < 4; ++i) {
      TEntRec& a = w[i];
      TEntRec& b = w[(i + 1) % 4];
      // Each wall takes part in two corners, so its stored record, already changed by the earlier
      // join, is fetched before the next one.
      a = Reread(a);
      b = Reread(b);
      ASSERT_TRUE(WallJoinCorner(a, b, at[i], false));
      ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
    }
    for (TEntRec& e : w) out.push_back(Reread(e));
  }
  void LineRoom(float x0, float y0, float x1, float y1) {
    const TVec3 p[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    for (int i = 0; i < 4; ++i) {
      TEntRec e;
      EntInit(e, VXEntLin);
      e.lin.pt1 = p[i];
      e.lin.pt2 = p[(i + 1) % 4];
      ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    }
  }
  bool Boundary(int16_t method, const TVec3& P, TLglAddr& addr, float& area, float& perimeter) {
    TEntScan scan;
    ScanInit(scan);
    return BoundaryPolyline(method, P, scan, 0, 250, addr, out_, area, perimeter);
  }
  TLglAddr out_;
};

TEST_F(BoundaryTest, RoomsOfWallsAndLinesKeepTheirAreasThroughASave) {
  WallRoom(0, 0, 4000, 3000);
  LineRoom(10000, 0, 14000, 3000);
  // The walls are 100 wide on their axes, so each inner face lies 50 inside: 4000 - 100 = 3900 by
  // 3000 - 100 = 2900. Lines have no width and give the full 4000 by 3000.
  const float wallRoom = 3900.0f * 2900.0f, lineRoom = 4000.0f * 3000.0f;
  struct Case {
    const char* name;
    int16_t method;
    TVec3 pick;
    float area;
    float perimeter;
  };
  // The wall walk is picked close to a wall, 70 from its inner face at y = 50. The contour trace
  // can start from the middle of the room.
  const Case cases[] = {
      {"walls, wall walk", kBoundaryWalls, {2000, 120, 0}, wallRoom, 2 * (3900.0f + 2900.0f)},
      {"walls, contour", 0, {2000, 1500, 0}, wallRoom, 2 * (3900.0f + 2900.0f)},
      {"lines, contour", 0, {12000, 1500, 0}, lineRoom, 2 * (4000.0f + 3000.0f)},
  };
  std::vector<float> areas;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLglAddr addr;
    float area = 0, perimeter = 0;
    ASSERT_TRUE(Boundary(c.method, c.pick, addr, area, perimeter));
    // The sign depends on the direction of the outline, so only the size is compared. The
    // tolerance grows with the room: about 1131 for 11310000.
    EXPECT_NEAR(std::fabs(area), c.area, c.area * 1e-4f);
    EXPECT_NEAR(perimeter, c.perimeter, 1);
    TEntRec pl;
    ASSERT_TRUE(EntGet(pl, addr));
    EXPECT_EQ(pl.kind, VXEntPln);
    EXPECT_EQ(pl.pln.pclos, 1);
    EXPECT_EQ(pl.pln.Typ, c.method == kBoundaryWalls ? 0 : 1);
    areas.push_back(c.area);
  }
  ASSERT_EQ(DwgSave(), kDwgOk);
  // Closing and opening again makes the areas below come from the saved file.
  CloseDrawingOnExit();
  ASSERT_EQ(Open("ROOMS"), kDwgOk);
  const TLglAddr layer = out_;  // layer addresses stay with the file
  const std::vector<TEntRec> plines = Entities(layer);
  ASSERT_EQ(plines.size(), areas.size());
  // Relies on the layer listing its entities in the order they were added, which is the order of
  // areas.
  for (size_t i = 0; i < plines.size(); ++i) {
    float area = 0;
    ASSERT_TRUE(PlineArea(plines[i], area, false));
    EXPECT_NEAR(std::fabs(area), areas[i], areas[i] * 1e-4f);
  }
}

TEST_F(BoundaryTest, FailuresLeaveNoPolyline) {
  LineRoom(0, 0, 4000, 3000);
  TLglAddr addr;
  float area, perimeter;
  // No wall near the point.
  EXPECT_FALSE(Boundary(kBoundaryWalls, {2000, 1500, 0}, addr, area, perimeter));
  EXPECT_TRUE(IsNil(addr));
  // Nothing within the rays' reach.
  EXPECT_FALSE(Boundary(0, {50000, 50000, 0}, addr, area, perimeter));
  EXPECT_TRUE(Entities(out_).empty());
}

TEST_F(BoundaryTest, WallWalkThatStopsOpenLeavesNoPolyline) {
  std::vector<TEntRec> walls = WallRoom(0, 0, 4000, 3000);
  ASSERT_EQ(walls.size(), 4u);
  // The far wall's junctions no longer name their partners: the walk along
  // the near walls finds no way on there.
  for (TEntRec& j : Juncs(walls[2])) {
    j.junc.Index = 99999;
    ASSERT_TRUE(EntRewrite(j));
  }
  // Counted after the junctions were rewritten, so an equal count at the end means the walk gave
  // back all it had allocated.
  const int before = UsedChunks();
  TLglAddr addr;
  float area, perimeter;
  EXPECT_FALSE(Boundary(kBoundaryWalls, {2000, 120, 0}, addr, area, perimeter));
  EXPECT_TRUE(IsNil(addr));
  EXPECT_TRUE(Entities(out_).empty());
  EXPECT_EQ(UsedChunks(), before);
}

TEST_F(BoundaryTest, WallWalkGoesRoundAFreeStandingWall) {
  AddWall(Dwg()->pen, 0, 0, 4000, 0);
  TLglAddr addr;
  float area, perimeter;
  ASSERT_TRUE(Boundary(kBoundaryWalls, {2000, 120, 0}, addr, area, perimeter));
  // The outline runs round the wall's own body: 4000 by 100, with a perimeter of 8200.
  EXPECT_NEAR(std::fabs(area), 4000.0f * 100.0f, 1);
  EXPECT_NEAR(perimeter, 2 * (4000.0f + 100.0f), 0.1f);
}

TEST_F(BoundaryTest, SecondPickTakesTheWalksWiderAperture) {
  AddWall(Dwg()->pen, 0, 0, 4000, 0);
  DwgSetI16(kS1PickAperture, 20);  // 20 units at one unit a pixel
  TLglAddr addr;
  // The pick at y = 400 is 350 from the wall's face at y = 50: out of reach for 20, within reach
  // for 1000.
  float area, perimeter;
  EXPECT_FALSE(Boundary(kBoundaryWalls, {2000, 400, 0}, addr, area, perimeter));
  EXPECT_TRUE(Entities(out_).empty());
  KernelGlobals->WallPickAperture = 1000;
  EXPECT_TRUE(Boundary(kBoundaryWalls, {2000, 400, 0}, addr, area, perimeter));
  // The stored pick setting must read the same after the wider search.
  EXPECT_EQ(DwgGetI16(kS1PickAperture), 20);
}

TEST_F(BoundaryTest, SegmentAppendClosesThePolyline) {
  TEntRec pl;
  EntInit(pl, VXEntPln);
  SetNil(pl.pln.firstVert);
  SetNil(pl.pln.lastVert);
  ASSERT_TRUE(EntAdd(pl, Dwg()->pen, out_));
  ASSERT_TRUE(PlineFromSegment(pl, {0, 0, 0}, {10, 0, 0}, 5, 20, 0, false));
  // The straight side goes out and a bulge of 1, a half circle of radius 5, comes back, so the
  // area is pi * 25 / 2, about 39.27. The last argument closes the polyline.
  ASSERT_TRUE(PlineFromSegment(pl, {10, 0, 0}, {0, 0, 0}, 5, 20, 1, true));
  TEntRec r;
  ASSERT_TRUE(EntGet(r, pl.own));
  EXPECT_EQ(r.pln.pclos, 1);
  EXPECT_EQ(r.pln.base, 5);
  EXPECT_EQ(r.pln.hite, 20);
  float area;
  ASSERT_TRUE(PlineArea(r, area, false));
  EXPECT_NEAR(std::fabs(area), 3.14159f * 25 / 2, 0.01f);
  // A polyline that is not stored any more takes nothing.
  TEntRec gone = r;
  ASSERT_TRUE(EntDelete(r));
  EXPECT_FALSE(PlineFromSegment(gone, {0, 0, 0}, {1, 0, 0}, 0, 0, 0, false));
}

TEST_F(BoundaryTest, StyleSwitchOfEveryPolylineIsOneUndoStep) {
  ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "U.JNL").string(), (dir_ / "R.JNL").string()));
  TLglAddr a1, a2;
  float area, perimeter;
  LineRoom(0, 0, 4000, 3000);
  LineRoom(5000, 0, 6000, 1000);
  ASSERT_TRUE(Boundary(0, {2000, 1500, 0}, a1, area, perimeter));
  ASSERT_TRUE(Boundary(0, {5500, 500, 0}, a2, area, perimeter));
  DwgSetCurLayer(out_);
  TEntRec e;
  // The comma expression reads the entity first and then takes its line type.
  const int16_t oldType = (EntGet(e, a1), e.linetype);
  const int before = UndoStepCount();
  PlineSetStyleAll(false);
  EXPECT_EQ(UndoStepCount(), before + 1);
  for (const TLglAddr& a : {a1, a2}) {
    ASSERT_TRUE(EntGet(e, a));
    EXPECT_EQ(e.linetype, 2);
    EXPECT_GT(e.factor, 0);
  }
  // A single step has to bring back both polylines, which one step for each would not do.
  ASSERT_TRUE(UndoStepGlobal());
  for (const TLglAddr& a : {a1, a2}) {
    ASSERT_TRUE(EntGet(e, a));
    EXPECT_EQ(e.linetype, oldType);
  }
  PlineSetStyleAll(true);
  ASSERT_TRUE(EntGet(e, a2));
  EXPECT_EQ(e.linetype, 1);
  EXPECT_EQ(e.factor, 0);
  UndoJournalsClose();
}

}  // namespace
