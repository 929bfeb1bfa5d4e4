// The selection sets' blocks, records and member bits kept in step.
#include <vector>

#include "kernel/database/selsets.h"
#include "kernel/database/tests/dwg_fixture.h"

namespace {

class SelSets : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("Sets"), kDwgOk);
    Dwg()->defaultSelSet = -1;
  }
  void TearDown() override {
    CloseDrawingOnExit();
    DrawingDbTest::TearDown();
  }
  // n lines on the current layer.
  std::vector<TEntRec> Lines(int n) {
    std::vector<TEntRec> v;
    for (int i = 0; i < n; ++i) {
      TEntRec e;
      EntInit(e, VXEntLin);
      e.lin.pt2 = TVec3{float(i + 1), 0, 0};
      EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
      v.push_back(e);
    }
    return v;
  }
  std::vector<TLglAddr> Members(int16_t n) {
    std::vector<TLglAddr> out;
    TSelSetIter it;
    for (TLglAddr a = SelSetFirst(n, it); !IsNil(a); a = SelSetNext(it)) out.push_back(a);
    return out;
  }
  static bool StoredBit(const TEntRec& e, int16_t n) {
    TEntRec h;
    return EntGetHeader(h, e.own) && EntInSelSet(n, h);
  }
};

TEST_F(SelSets, SevenFillABlockTheEighthLinksASecondBehindIt) {
  auto e = Lines(8);
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(SelSetAdd(3, e[i]));
  const TSelSetRec one = Dwg()->selSet[3];
  EXPECT_TRUE(LglAddrEqual(one.first, one.last));
  EXPECT_EQ(one.slotsUsed, 7);
  ASSERT_TRUE(SelSetAdd(3, e[7]));
  const TSelSetRec two = Dwg()->selSet[3];
  EXPECT_TRUE(LglAddrEqual(two.first, one.first));
  EXPECT_FALSE(LglAddrEqual(two.last, two.first));
  EXPECT_EQ(two.slotsUsed, 1);
  EXPECT_EQ(SelSetCount(3), 8);
  // Members come back in the order they were added, with their bits stored.
  auto m = Members(3);
  ASSERT_EQ(m.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(LglAddrEqual(m[size_t(i)], e[size_t(i)].own)) << i;
    EXPECT_TRUE(StoredBit(e[size_t(i)], 3)) << i;
  }
  // Adding a member again changes nothing.
  EXPECT_TRUE(SelSetAdd(3, e[0]));
  EXPECT_EQ(SelSetCount(3), 8);
}

TEST_F(SelSets, HolesAreSkippedAndEmptiedBlocksFreed) {
  auto e = Lines(9);
  for (auto& x : e) ASSERT_TRUE(SelSetAdd(5, x));
  ASSERT_TRUE(SelSetRemove(5, e[2]));  // a hole in the first block
  EXPECT_FALSE(StoredBit(e[2], 5));
  EXPECT_EQ(SelSetCount(5), 8);
  auto m = Members(5);
  ASSERT_EQ(m.size(), 8u);
  EXPECT_TRUE(LglAddrEqual(m[2], e[3].own));
  EXPECT_FALSE(SelSetRemove(5, e[2]));  // no member any more

  // Emptying the last block frees it; the next add takes a new block.
  const TLglAddr secondBlock = Dwg()->selSet[5].last;
  ASSERT_TRUE(SelSetRemove(5, e[7]));
  ASSERT_TRUE(SelSetRemove(5, e[8]));
  EXPECT_FALSE(BlockInUse(Dwg()->file, secondBlock));
  EXPECT_EQ(Dwg()->selSet[5].slotsUsed, 7);
  ASSERT_TRUE(SelSetAdd(5, e[2]));
  EXPECT_FALSE(LglAddrEqual(Dwg()->selSet[5].last, Dwg()->selSet[5].first));
  EXPECT_TRUE(LglAddrEqual(Members(5).back(), e[2].own));
}

TEST_F(SelSets, ClearFreesTheBlocksAndTheStoredBits) {
  auto e = Lines(10);
  for (auto& x : e) ASSERT_TRUE(SelSetAdd(1, x));
  const TLglAddr first = Dwg()->selSet[1].first;
  SelSetClear(1);
  EXPECT_EQ(SelSetCount(1), 0);
  EXPECT_TRUE(IsNil(Dwg()->selSet[1].first));
  EXPECT_EQ(Dwg()->selSet[1].slotsUsed, 7);
  EXPECT_FALSE(BlockInUse(Dwg()->file, first));
  for (auto& x : e) EXPECT_FALSE(StoredBit(x, 1));
  SelSetClear(1);  // an empty set only resets its record
  EXPECT_EQ(SelSetCount(1), 0);
}

TEST_F(SelSets, DeletingAnEntityTakesItOutOfItsSets) {
  auto e = Lines(3);
  ASSERT_TRUE(SelSetAdd(2, e[1]));
  ASSERT_TRUE(SelSetAdd(4, e[1]));
  ASSERT_TRUE(EntGet(e[1], e[1].own));
  ASSERT_TRUE(EntDelete(e[1]));
  EXPECT_EQ(SelSetCount(2), 0);
  EXPECT_EQ(SelSetCount(4), 0);
  EXPECT_TRUE(Members(2).empty());
}

}  // namespace
