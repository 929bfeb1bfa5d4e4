// Parts of walls kept in order along the wall; entity removal.
#include "kernel/geometry/wallparts.h"

#include <gtest/gtest.h>

#include "kernel/geometry/tests/dwg_fixture.h"

namespace {

// Holds a single wall from 0 to 100, stored in its own blocks with an empty chain of parts. The
// functions under test update wall_ in memory, and Order reads the chain from there.
class WallPartsTest : public DwgTest {
 protected:
  void SetUp() override {
    DwgTest::SetUp();
    DwgEntInit(wall_, VXEntWall);
    wall_.file = file_;
    wall_.wall.Bound.Back = 0;
    wall_.wall.Bound.Front = 100;
    SetNil(wall_.wall.firstChild), SetNil(wall_.wall.lastChild);
    TLglAddr own = kNilAddr;
    // The record needs an address before EntRewrite can store it, so the blocks are allocated
    // first and the address is put into the wall.
    ASSERT_TRUE(BlockChainAlloc(file_, own, EntBlockCount(wall_), true));
    wall_.own = own;
    ASSERT_TRUE(EntRewrite(wall_));
  }
  TEntRec Opening(float back) {
    TEntRec o;
    DwgEntInit(o, VXEntWallOpen);
    o.wopen.Bound.Back = back;
    o.wopen.Bound.Front = back + 10;
    return o;
  }
  // Keys of the parts in list order (kind 37 parts give -1), checking the back links.
  std::vector<float> Order() {
    // The walk ends when a part cannot be read, normally at the nil link after the last one. The
    // final check against lastChild catches a chain that breaks off early.
    std::vector<float> keys;
    TEntRec p;
    TLglAddr prev = kNilAddr;
    for (TLglAddr a = wall_.wall.firstChild; EntGetAt(p, a, file_); a = p.next) {
      EXPECT_TRUE(LglAddrEqual(p.prev, prev));
      prev = p.own;
      keys.push_back(p.kind == VXEntWallOpen ? p.wopen.Bound.Back : -1);
    }
    EXPECT_TRUE(LglAddrEqual(prev, wall_.wall.lastChild));
    return keys;
  }
  TEntRec wall_;
};

TEST_F(WallPartsTest, PartsSortAlongTheWall) {
  TEntRec a = Opening(50);
  ASSERT_TRUE(WallPartAdd(a, wall_));
  EXPECT_TRUE(LglAddrEqual(wall_.wall.firstChild, wall_.wall.lastChild));
  EXPECT_TRUE(LglAddrEqual(a.wopen.wall, wall_.own));
  EXPECT_EQ(a.index, 1);
  TEntRec b = Opening(20), c = Opening(80), d = Opening(50);
  ASSERT_TRUE(WallPartAdd(b, wall_));
  ASSERT_TRUE(WallPartAdd(c, wall_));
  ASSERT_TRUE(WallPartAdd(d, wall_));  // equal Back: before the listed one
  EXPECT_EQ(Order(), (std::vector<float>{20, 50, 50, 80}));
  TEntRec first;
  ASSERT_TRUE(EntGetAt(first, wall_.wall.firstChild, file_));
  ASSERT_TRUE(EntGetAt(first, first.next, file_));
  // Two parts have Back 50, so the keys alone cannot tell them apart. The address shows that the
  // newcomer d went in front of a.
  EXPECT_TRUE(LglAddrEqual(first.own, d.own));
  // A dimension link sorts by the wall's Back: before every opening.
  TEntRec link;
  DwgEntInit(link, VXEntDimLink);
  ASSERT_TRUE(WallPartAdd(link, wall_));
  EXPECT_EQ(Order(), (std::vector<float>{-1, 20, 50, 50, 80}));
}

TEST_F(WallPartsTest, RemoveCopyDelete) {
  TEntRec a = Opening(10);
  ASSERT_TRUE(WallPartAdd(a, wall_));
  ASSERT_TRUE(WallPartRemove(a, wall_));
  // Removing the only part has to clear both ends of the chain. A leftover lastChild would point
  // to a part that is no longer listed.
  EXPECT_TRUE(IsNil(wall_.wall.firstChild) && IsNil(wall_.wall.lastChild));
  TEntRec b = Opening(10), c = Opening(30);
  ASSERT_TRUE(WallPartAdd(b, wall_));
  ASSERT_TRUE(WallPartAdd(c, wall_));
  ASSERT_TRUE(EntGetAt(b, b.own, file_));  // its next link changed when c came
  // Any address that is not nil will do here: it makes b a part with attributes, so that copying
  // it also asks for an attribute copy.
  b.firstAtr = b.lastAtr = MakeLglAddr(2, 64);
  ASSERT_TRUE(EntRewrite(b));

  TEntRec other = wall_;
  // The copy of the wall record still points to the original's parts. Its chain is emptied first
  // so that the copied parts form a chain of their own.
  SetNil(other.wall.firstChild), SetNil(other.wall.lastChild);
  ASSERT_TRUE(WallPartsCopy(wall_, other));
  // Order only walks wall_, so the two walls trade places for the check and are swapped back
  // afterwards.
  std::swap(other, wall_);
  EXPECT_EQ(Order(), (std::vector<float>{10, 30}));
  std::swap(other, wall_);
  EXPECT_EQ(dwg_.atrCopied.size(), 1u);
  dwg_.failAtrCopy = true;
  TEntRec third = wall_;
  SetNil(third.wall.firstChild), SetNil(third.wall.lastChild);
  // A failed attribute copy on one part fails the copy of the whole chain.
  EXPECT_FALSE(WallPartsCopy(wall_, third));

  WallPartsDelete(wall_);
  EXPECT_FALSE(BlockInUse(file_, b.own));
  EXPECT_FALSE(BlockInUse(file_, c.own));
}

TEST_F(WallPartsTest, EntRemoveErasesThenDeletes) {
  TEntRec a = Opening(10);
  ASSERT_TRUE(WallPartAdd(a, wall_));
  // EntRemove sets the address in the record to nil, so it is kept here for the checks on the
  // drawing call and the freed block.
  const TLglAddr own = a.own;
  EntRemove(a, true);
  EXPECT_TRUE(IsNil(a.own));
  ASSERT_EQ(dwg_.draws.size(), 1u);
  EXPECT_EQ(dwg_.draws[0].mode, 0);
  EXPECT_TRUE(LglAddrEqual(dwg_.draws[0].own, own));
  EXPECT_FALSE(BlockInUse(file_, own));
  EntRemove(a, true);  // no address: nothing
  EXPECT_EQ(dwg_.draws.size(), 1u);
}

}  // namespace
