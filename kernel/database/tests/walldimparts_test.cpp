// The part-record chains of wall dimensions in an open drawing: ordered
// insertion, reading back every field, and deleting a whole chain.
#include "kernel/database/walldimparts.h"

#include <gtest/gtest.h>

#include <vector>

#include "kernel/database/tests/open_dwg_fixture.h"

namespace {

class WallDimPartsTest : public DwgTest {
 protected:
  TLglAddr first = kNilAddr, last = kNilAddr;

  // The EdgeNear values along the chain, checking the back links on the way.
  std::vector<float> Walk() {
    std::vector<float> out;
    TLglAddr prev = kNilAddr;
    TWallDimPart p;
    for (TLglAddr at = first; !IsNil(at); at = p.next) {
      EXPECT_TRUE(WallDimPartGet(p, at, first));
      EXPECT_TRUE(LglAddrEqual(p.prev, prev));
      prev = p.own;
      out.push_back(p.EdgeNear);
      if (out.size() > 20) break;
    }
    EXPECT_TRUE(LglAddrEqual(prev, last));
    return out;
  }
  void Insert(float near) {
    TWallDimPart p;
    WallDimPartInit(p);
    p.EdgeNear = near;
    p.EdgeFar = near + 10;
    ASSERT_TRUE(WallDimPartInsert(p, first, last));
  }
};

TEST_F(WallDimPartsTest, InsertKeepsTheChainOrdered) {
  for (float v : {50.0f, 10.0f, 30.0f, 70.0f, 30.0f, 0.0f}) Insert(v);
  // Equal values go behind the ones already there.
  EXPECT_EQ(Walk(), (std::vector<float>{0, 10, 30, 30, 50, 70}));
  // A chain whose head cannot be read takes nothing.
  TLglAddr bad = MakeLglAddr(900, 64), badLast = bad;
  TWallDimPart p;
  WallDimPartInit(p);
  EXPECT_FALSE(WallDimPartInsert(p, bad, badLast));
  EXPECT_TRUE(IsNil(p.own));
}

TEST_F(WallDimPartsTest, EveryFieldReadsBack) {
  TWallDimPart p;
  WallDimPartInit(p);
  EXPECT_TRUE(IsNil(p.own) && IsNil(p.next) && IsNil(p.prev));
  EXPECT_EQ(p.file, CurDwgFile());
  p.EdgeFar = 900, p.EdgeNear = 100, p.Bottom = 80, p.Top = 2100;
  p.PartKind = 5, p.Shown = 1, p.CrossOffset = 12, p.DepthShift = -3;
  for (int i = 0; i < kSlotCount; ++i) {
    p.slotOfs[i] = TVec3{float(i), float(2 * i), 0};
    p.slotAng[i] = 0.1f * float(i);
    p.textFlags[i] = int16_t(i + 1);
  }
  p.RecessKind = 0x22, p.PartDepth = -150, p.PartCadid = 123456, p.StopCadid = -7;
  p.FloorLevel = 15;
  ASSERT_TRUE(WallDimPartAppend(p, first, last));
  TWallDimPart r;
  ASSERT_TRUE(WallDimPartGet(r, first, first));
  EXPECT_EQ(r.EdgeFar, 900);
  EXPECT_EQ(r.Top, 2100);
  EXPECT_EQ(r.PartKind, 5);
  EXPECT_EQ(r.slotOfs[3].y, 6);
  EXPECT_FLOAT_EQ(r.slotAng[4], 0.4f);
  EXPECT_EQ(r.textFlags[2], 3);
  EXPECT_EQ(r.RecessKind, 0x22);
  EXPECT_EQ(r.PartDepth, -150);
  EXPECT_EQ(r.PartCadid, 123456);
  EXPECT_EQ(r.StopCadid, -7);
  EXPECT_EQ(r.FloorLevel, 15);
  r.Top = 2200;
  ASSERT_TRUE(WallDimPartUpdate(r));
  ASSERT_TRUE(WallDimPartGet(p, first, first));
  EXPECT_EQ(p.Top, 2200);
  EXPECT_FALSE(WallDimPartGet(p, kNilAddr, first));
}

TEST_F(WallDimPartsTest, DeletingAChainFreesItsRecords) {
  Insert(10);
  const TLglAddr firstRecord = first;
  Insert(20);
  Insert(5);
  WallDimChainDelete(first, last);
  EXPECT_TRUE(IsNil(first) && IsNil(last));
  // The freed chunks are taken again by the next records.
  Insert(1);
  Insert(2);
  Insert(3);
  EXPECT_EQ(Walk(), (std::vector<float>{1, 2, 3}));
  bool reused = false;
  TWallDimPart p;
  for (TLglAddr at = first; !IsNil(at); at = p.next) {
    ASSERT_TRUE(WallDimPartGet(p, at, first));
    reused = reused || LglAddrEqual(p.own, firstRecord);
  }
  EXPECT_TRUE(reused);
}

}  // namespace
