// Wall dimensions brought up to date with their walls: the range and both
// chains rebuilt from the wall's parts, what the user set kept, a lost end
// part deleting the dimension, and the operations of the undo journal.
#include "kernel/geometry/walldimupdate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kernel/geometry/tests/open_drawing.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"

namespace {

// The drawing port over the open drawing, recording what is drawn.
struct DimDrawPort : OpenDwgPort {
  std::vector<int16_t> modes;
  void DrawEnt(TEntRec&, int16_t mode, bool) override { modes.push_back(mode); }
};

class WallDimUpdateTest : public OpenDrawingTest {
 protected:
  void SetUp() override {
    OpenDrawingTest::SetUp();
    SetDwgPort(&draw_);
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    std::memcpy(layer_, l.name, 8);
    TLineAttr pen{};
    pen.linetype = 1;
    wall_ = AddWall(pen, 0, 0, 4000, 0, 300, 0, 2500);
  }

  TEntRec AddOpening(int16_t kind, float back, float front, float base, float hite, float depth) {
    return ::AddOpening(wall_, kind, back, front, base, hite, depth);
  }
  // A dimension over the wall from the part `startCadid` (0: the wall's back)
  // to `stopCadid` (0: its front), with only its inner closing record.
  TEntRec AddDim(int32_t startCadid, int32_t stopCadid, int16_t wallAlign = 0x70) {
    TEntRec d;
    DwgEntInit(d, VXEntWallDim);
    d.wdim.Bound = wall_.wall.Bound;
    d.wdim.Normal = TVec3{0, 1, 0};
    d.wdim.WallAlign = wallAlign;
    d.wdim.ExtType = 0xC;  // sill texts and recess labels shown
    d.wdim.InnerType = d.wdim.PartsType = 1;
    std::memcpy(d.wdim.WallLyr, layer_, 8);
    d.wdim.WallIndex = wall_.index;
    SetNil(d.wdim.firstPart), SetNil(d.wdim.lastPart);
    SetNil(d.wdim.firstInner), SetNil(d.wdim.lastInner);
    TWallDimPart closing;
    WallDimPartInit(closing);
    closing.PartCadid = startCadid;
    closing.StopCadid = stopCadid;
    EXPECT_TRUE(WallDimPartAddLast(closing, d.wdim.firstInner, d.wdim.lastInner));
    TLineAttr pen{};
    EntGetProps(d, pen);
    EXPECT_TRUE(EntAdd(d, pen, DwgCurLayer()));
    EXPECT_TRUE(EntAssignCadid(d));
    return d;
  }
  std::vector<TWallDimPart> Chain(const TLglAddr& first) {
    std::vector<TWallDimPart> out;
    TWallDimPart p;
    for (TLglAddr at = first; !IsNil(at) && out.size() < 50; at = p.next) {
      EXPECT_TRUE(WallDimPartGet(p, at));
      out.push_back(p);
    }
    return out;
  }

  DimDrawPort draw_;
  char layer_[8];
  TEntRec wall_;
};

TEST_F(WallDimUpdateTest, ChainsFollowTheWallAndKeepTheUsersMoves) {
  TEntRec window = AddOpening(1, 1000, 2000, 900, 2100, 300);
  TEntRec slot = AddOpening(4, 2500, 2600, 0, 500, 100);  // on the base, not up to the top
  TEntRec dim = AddDim(0, 0);
  uint8_t deleted = 9;
  ASSERT_TRUE(WallDimRebuild(dim, deleted));
  EXPECT_EQ(deleted, 0);
  std::vector<TWallDimPart> parts = Chain(dim.wdim.firstPart);
  ASSERT_EQ(parts.size(), 3u);  // the window, the slot and the closing record
  EXPECT_EQ(parts[0].PartCadid, window.index);
  EXPECT_EQ(parts[0].EdgeNear, 1000);
  EXPECT_EQ(parts[0].EdgeFar, 2000);
  EXPECT_EQ(parts[0].Bottom, 900);
  EXPECT_EQ(parts[0].Shown, 1);
  EXPECT_EQ(parts[1].PartCadid, slot.index);
  EXPECT_EQ(parts[1].RecessKind, 2 | 0x80);
  EXPECT_EQ(parts[1].PartDepth, 100);
  EXPECT_EQ(parts[2].textFlags[kSlotC], 1);
  EXPECT_EQ(Chain(dim.wdim.firstInner).size(), 1u);

  // The user moves the window's width text; then the wall is lengthened.
  parts[0].slotOfs[kSlotA] = TVec3{40, 25, 0};
  parts[0].textFlags[kSlotA] = 4;
  ASSERT_TRUE(WallDimPartPut(parts[0]));
  wall_ = Reread(wall_);
  wall_.wall.Bound.Front = 5000;
  ASSERT_TRUE(EntUpdate(wall_));
  ASSERT_TRUE(WallDimUpdate(layer_, dim.index, 3));
  EXPECT_TRUE(draw_.modes.empty()) << "operation 3 draws nothing";
  TEntRec d;
  ASSERT_TRUE(WallDimFind(d, layer_, dim.index));
  EXPECT_EQ(d.wdim.Bound.Front, 5000);
  parts = Chain(d.wdim.firstPart);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].slotOfs[kSlotA].x, 40);
  EXPECT_EQ(parts[0].textFlags[kSlotA], 4);
}

TEST_F(WallDimUpdateTest, TheRangeEndsAtItsPartsAndALostPartDeletes) {
  TEntRec a = AddOpening(1, 1000, 2000, 900, 2100, 300);
  AddOpening(2, 2500, 3100, 0, 2100, 300);  // reaches past the range's end
  AddOpening(2, 2000, 2400, 0, 2100, 300);  // both ends within, one on the start
  TEntRec c = AddOpening(2, 3000, 3500, 0, 2100, 300);
  TEntRec dim = AddDim(a.index, c.index);
  uint8_t deleted = 0;
  ASSERT_TRUE(WallDimRebuild(dim, deleted));
  EXPECT_EQ(dim.wdim.Bound.Back, 2000);
  EXPECT_EQ(dim.wdim.Bound.Front, 3000);
  std::vector<TWallDimPart> parts = Chain(dim.wdim.firstPart);
  ASSERT_EQ(parts.size(), 2u);  // the opening within and the closing record
  EXPECT_EQ(parts[0].EdgeNear, 2000);
  std::vector<TWallDimPart> inner = Chain(dim.wdim.firstInner);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].PartCadid, a.index);
  EXPECT_EQ(inner[0].StopCadid, c.index);

  TEntRec gone = AddDim(a.index, 999);  // no part 999
  ASSERT_TRUE(WallDimRebuild(gone, deleted));
  EXPECT_EQ(deleted, 1);
  TEntRec d;
  EXPECT_FALSE(WallDimFind(d, layer_, gone.index));
}

TEST_F(WallDimUpdateTest, AFailedWriteLeavesTheDimensionAsItWas) {
  AddOpening(1, 1000, 2000, 900, 2100, 300);
  TEntRec dim = AddDim(0, 0);
  uint8_t deleted = 0;
  ASSERT_TRUE(WallDimRebuild(dim, deleted));
  const TEntRec stored = dim;
  TEntRec broken = dim;
  broken.own = MakeLglAddr(900, 64);  // the dimension cannot be written there
  EXPECT_FALSE(WallDimRebuild(broken, deleted));
  EXPECT_TRUE(LglAddrEqual(broken.wdim.firstPart, stored.wdim.firstPart));
  EXPECT_TRUE(LglAddrEqual(broken.wdim.lastInner, stored.wdim.lastInner));
  // The old chains are still whole.
  EXPECT_EQ(Chain(stored.wdim.firstPart).size(), 2u);
  EXPECT_EQ(Chain(stored.wdim.firstInner).size(), 1u);
  TEntRec d;
  ASSERT_TRUE(WallDimFind(d, layer_, dim.index));
  EXPECT_TRUE(LglAddrEqual(d.wdim.firstPart, stored.wdim.firstPart));
}

TEST_F(WallDimUpdateTest, OperationsOfTheJournal) {
  TEntRec dim = AddDim(0, 0);
  draw_.modes.clear();
  EXPECT_TRUE(WallDimUpdate(layer_, dim.index, 2));
  EXPECT_EQ(draw_.modes, (std::vector<int16_t>{0, 1}));  // erased, then redrawn
  // Without its wall it cannot be rebuilt: it stays, drawn as it was.
  TEntRec orphan = AddDim(0, 0);
  orphan.wdim.WallIndex = 999;
  ASSERT_TRUE(EntUpdate(orphan));
  draw_.modes.clear();
  EXPECT_FALSE(WallDimUpdate(layer_, orphan.index, 2));
  EXPECT_EQ(draw_.modes, (std::vector<int16_t>{0, 1}));
  TEntRec kept;
  EXPECT_TRUE(WallDimFind(kept, layer_, orphan.index));
  EXPECT_FALSE(WallDimUpdate(layer_, dim.index, 7));
  EXPECT_FALSE(WallDimUpdate(layer_, 0, 3));
  EXPECT_FALSE(WallDimUpdate(layer_, dim.index, 0));
  TEntRec d;
  EXPECT_FALSE(WallDimFind(d, layer_, dim.index));
}

TEST_F(WallDimUpdateTest, JunctionsOfACornerAndSkewedNormals) {
  TLineAttr pen{};
  pen.linetype = 1;
  TEntRec other = AddWall(pen, 4000, 0, 4000, 3000, 300, 0, 2500);
  ASSERT_TRUE(WallJoinCorner(wall_, other, TVec3{4000, 0, 0}, false));
  ASSERT_TRUE(EntUpdate(wall_) && EntUpdate(other));
  wall_ = Reread(wall_);
  for (int orientation : {0, 1}) {
    TEntRec dim = AddDim(0, 0);
    dim.wdim.Orientation = int16_t(orientation);
    uint8_t deleted = 0;
    ASSERT_TRUE(WallDimRebuild(dim, deleted));
    std::vector<TWallDimPart> inner = Chain(dim.wdim.firstInner);
    ASSERT_EQ(inner.size(), 2u) << "the corner junction and the closing record";
    EXPECT_EQ(inner[0].PartKind, 1);
  }
  // A kind-4 junction on the face opposite the dimensioned one (hinge bit 0
  // clear: the left face; orientation 0: the right face dimensioned) moves
  // by the skew of Normal; over a range of no length it stays.
  TEntRec dim = AddDim(0, 0);
  TEntRec j;
  DwgEntInit(j, VXEntWallJunc);
  j.junc.Bound = wall_.wall.Bound;
  j.junc.Bound.Back = 1000, j.junc.Bound.Front = 1300;
  j.junc.Bound.Hinge = 0;
  j.junc.Kind = 4;
  dim.wdim.Normal = TVec3{0.6f, 0.8f, 0};
  TEntRec k = j;
  EXPECT_TRUE(WallDimJuncAccept(k, dim));
  const float s = k.junc.Bound.Back - 1000;
  EXPECT_NE(s, 0);
  EXPECT_NEAR(k.junc.Bound.Front - 1300, s, 1e-3);
  dim.wdim.Normal = TVec3{0, 1, 0};
  k = j;
  EXPECT_TRUE(WallDimJuncAccept(k, dim));
  EXPECT_NEAR(k.junc.Bound.Back, 1000, 1e-3);
  dim.wdim.Normal = TVec3{0.6f, 0.8f, 0};
  dim.wdim.Bound.Front = dim.wdim.Bound.Back;
  k = j;
  EXPECT_TRUE(WallDimJuncAccept(k, dim));
  EXPECT_EQ(k.junc.Bound.Back, 1000);
}

TEST(WallDimHelpers, BetweenAndSides) {
  EXPECT_TRUE(IsBetween(5, 0, 10));
  EXPECT_TRUE(IsBetween(5, 10, 0));
  EXPECT_TRUE(IsBetween(10, 0, 10));
  EXPECT_FALSE(IsBetween(10.01f, 10, 0));
  TEntRec p{};
  p.wall.Bound.Hinge = 0;
  EXPECT_TRUE(WallPartSideMatch(p, 1));
  EXPECT_FALSE(WallPartSideMatch(p, 0));
  p.wall.Bound.Hinge = 1;
  EXPECT_TRUE(WallPartSideMatch(p, 0));
}

}  // namespace
