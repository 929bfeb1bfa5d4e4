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
      EXPECT_TRUE(WallDimPartGet(p, at));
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
    ASSERT_TRUE(WallDimPartInsertSorted(p, first, last));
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
  EXPECT_FALSE(WallDimPartInsertSorted(p, bad, badLast));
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
  ASSERT_TRUE(WallDimPartAddLast(p, first, last));
  TWallDimPart r;
  ASSERT_TRUE(WallDimPartGet(r, first));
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
  ASSERT_TRUE(WallDimPartPut(r));
  ASSERT_TRUE(WallDimPartGet(p, first));
  EXPECT_EQ(p.Top, 2200);
  EXPECT_FALSE(WallDimPartGet(p, kNilAddr));
}

TEST_F(WallDimPartsTest, DeletingAChainFreesItsRecords) {
  Insert(10);
  const TLglAddr firstRecord = first;
  Insert(20);
  Insert(5);
  WallDimPartFreeAll(nullptr, first, last);
  EXPECT_TRUE(IsNil(first) && IsNil(last));
  // The freed chunks are taken again by the next records.
  Insert(1);
  Insert(2);
  Insert(3);
  EXPECT_EQ(Walk(), (std::vector<float>{1, 2, 3}));
  bool reused = false;
  TWallDimPart p;
  for (TLglAddr at = first; !IsNil(at); at = p.next) {
    ASSERT_TRUE(WallDimPartGet(p, at));
    reused = reused || LglAddrEqual(p.own, firstRecord);
  }
  EXPECT_TRUE(reused);
}

// Inserting after a given part, in front, and after the last part; taking
// parts out at the front, in the middle and at the end.
TEST_F(WallDimPartsTest, AddAfterAndUnlink) {
  Insert(10);
  Insert(30);
  TWallDimPart p;
  WallDimPartInit(p);
  p.EdgeNear = 20;
  ASSERT_TRUE(WallDimPartAddAfter(p, first, first, last));  // after 10
  TWallDimPart front;
  WallDimPartInit(front);
  front.EdgeNear = 0;
  ASSERT_TRUE(WallDimPartAddAfter(front, kNilAddr, first, last));
  TWallDimPart tail;
  WallDimPartInit(tail);
  tail.EdgeNear = 40;
  ASSERT_TRUE(WallDimPartAddAfter(tail, last, first, last));
  EXPECT_EQ(Walk(), (std::vector<float>{0, 10, 20, 30, 40}));

  struct Case {
    float remove;
    std::vector<float> left;
  } cases[] = {{20, {0, 10, 30, 40}}, {0, {10, 30, 40}}, {40, {10, 30}}, {10, {30}}, {30, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remove);
    TWallDimPart r;
    TLglAddr at = first;
    while (!IsNil(at) && WallDimPartGet(r, at) && r.EdgeNear != c.remove) at = r.next;
    ASSERT_FALSE(IsNil(at));
    ASSERT_TRUE(WallDimPartUnlink(r, first, last));
    EXPECT_EQ(Walk(), c.left);
  }
  EXPECT_TRUE(IsNil(first) && IsNil(last));
}

TEST_F(WallDimPartsTest, InsertByKeyEdgeCases) {
  Insert(5);  // into an empty chain: first and last
  EXPECT_TRUE(LglAddrEqual(first, last));
  Insert(50);
  Insert(1);   // smaller than every key: in front
  Insert(20);  // between the last two: before the last part
  Insert(50);  // equal: after the equal part
  EXPECT_EQ(Walk(), (std::vector<float>{1, 5, 20, 50, 50}));
}

TEST_F(WallDimPartsTest, CopyListAndCheckedRead) {
  for (float v : {3.0f, 1.0f, 2.0f}) Insert(v);
  TLglAddr copyFirst = kNilAddr, copyLast = kNilAddr;
  ASSERT_TRUE(WallDimPartCopyList(first, copyFirst, CurDwgFile(), CurDwgFile(), copyLast));
  std::vector<float> copied;
  TWallDimPart p;
  for (TLglAddr at = copyFirst; !IsNil(at) && copied.size() < 10; at = p.next) {
    ASSERT_TRUE(WallDimPartGetChecked(p, at));
    copied.push_back(p.EdgeNear);
  }
  EXPECT_EQ(copied, (std::vector<float>{1, 2, 3}));
  EXPECT_FALSE(LglAddrEqual(copyFirst, first));
  EXPECT_TRUE(WallDimPartCopyList(kNilAddr, copyFirst, CurDwgFile(), CurDwgFile(), copyLast));
  EXPECT_FALSE(WallDimPartGetChecked(p, MakeLglAddr(900, 64)));
}

}  // namespace
