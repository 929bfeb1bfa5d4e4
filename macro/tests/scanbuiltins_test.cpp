// The entity scan and selection-set built-ins through the dispatch.
#include "macro/tests/builtin_fixture.h"

#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"

namespace {

using enum VmTable;

// Scans and entities live in macro variables and are passed by address. Walk and Count pop what
// their built-ins push, so a test can end by checking for an empty stack.
class ScanBuiltinTest : public BuiltinTest {
 protected:
  int32_t NewScan() {
    const int32_t s = Var(kVmScanSize + kVmPolygonSize);
    VmPushLong(s);
    Call(Op, 188);
    return s;
  }
  // The addresses the scan yields, read as a macro reads them.
  std::vector<uint32_t> Walk(int32_t s) {
    // 185 gives the first address, 187 reads that entity into e and pushes whether it could, and
    // 186 gives the address after e. A nil address or a failed read ends the walk, and the limit
    // of 100 stops a chain that loops.
    std::vector<uint32_t> out;
    const int32_t e = Var(kVmEntSize);
    VmPushLong(s);
    Call(Op, 185);
    for (TLglAddr a = VmPopLgl(); !IsNil(a) && out.size() < 100;) {
      out.push_back(LglAddrToU32(a));
      VmPushLong(e);
      PushAddr(a);
      Call(Op, 187);
      if (!VmPopBool()) break;
      // 186 goes on from the entity held in e, so 187 must have filled e before this point.
      VmPushLong(e);
      VmPushLong(s);
      Call(Op, 186);
      a = VmPopLgl();
    }
    return out;
  }
  uint32_t Own(int32_t e) { return LglAddrToU32(Ent(e).own); }
  int16_t Count(int16_t set) {
    VmPushInt(set);
    Call(Op, 220);
    return VmPopInt16();
  }
};

TEST_F(ScanBuiltinTest, AScanYieldsTheLayersEntitiesInOrderAndNilAtTheEnd) {
  // Nothing is drawn yet, so the first address is already nil.
  EXPECT_TRUE(Walk(NewScan()).empty());
  const int32_t a = LineVar(1), b = LineVar(2), c = LineVar(3);
  EXPECT_EQ(Walk(NewScan()), (std::vector<uint32_t>{Own(a), Own(b), Own(c)}));
  // Only the entities inside the window.
  const int32_t s = NewScan();
  VmPushLong(s);
  // The corners go as low x, low y, high x, high y. The lines stand at x = 1, 2 and 3 and reach up
  // to y = 10, so 1.5 to 2.5 by -1 to 11 takes in only the second.
  VmPushReal(1.5f);
  VmPushReal(-1);
  VmPushReal(2.5f);
  VmPushReal(11);
  Call(Op, 193);
  EXPECT_EQ(Walk(s), std::vector<uint32_t>{Own(b)});
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ScanBuiltinTest, TheKindFilterAndOneLayer) {
  const int32_t a = LineVar(1);
  const TLglAddr other = NewLayer("OTHER");
  AddLine(other, 5);
  int32_t s = NewScan();
  VmPushLong(s);
  VmPushInt(4);  // arcs only
  Call(Op, 194);
  EXPECT_TRUE(Walk(s).empty());
  // Prepared afresh, so the arc filter is gone; with it, the line on the other layer would not be
  // found.
  s = NewScan();
  VmPushLong(s);
  PushAddr(other);
  Call(Op, 192);
  // Walk starts from the beginning each time, so the same scan can be walked twice. The assertion
  // also guards the index 0 below.
  ASSERT_EQ(Walk(s).size(), 1u);
  EXPECT_NE(Walk(s)[0], Own(a));
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ScanBuiltinTest, SelectionSetsCountMembersOnceAndRefuseSetsBeyondTheSixteen) {
  const int32_t a = LineVar(1), b = LineVar(2);
  // The same line is added twice, but the set counts it once.
  for (int i = 0; i < 2; ++i) {
    VmPushInt(3);
    VmPushLong(a);
    Call(Op, 217);
  }
  EXPECT_EQ(Count(3), 1);
  VmPushInt(3);
  VmPushLong(b);
  // 218 takes an entity out and pushes whether it was a member: false here for b, true further
  // down for a.
  Call(Op, 218);
  EXPECT_FALSE(VmPopBool());
  // The image carries the set's bit once it is read again.
  const int32_t again = Var(kVmEntSize);
  VmPushLong(again);
  VmPushLong(int32_t(Own(a)));
  Call(Op, 187);
  EXPECT_TRUE(VmPopBool());
  VmPushInt(3);
  VmPushLong(again);
  Call(Op, 219);
  EXPECT_TRUE(VmPopBool());
  // A scan of the set.
  const int32_t s = NewScan();
  VmPushLong(s);
  VmPushInt(3);
  Call(Op, 197);
  EXPECT_EQ(Walk(s), std::vector<uint32_t>{Own(a)});
  VmPushInt(3);
  VmPushLong(a);
  Call(Op, 218);
  EXPECT_TRUE(VmPopBool());
  EXPECT_EQ(Count(3), 0);
  EXPECT_TRUE(Errors().empty());
  // Valid sets are 0 to 15, so -1 and 16 lie just outside either end.
  for (int16_t bad : {int16_t(-1), int16_t(16), int16_t(300)}) {
    VmPushInt(bad);
    VmPushLong(a);
    Call(Op, 217);
    // Reading the errors also empties the list; otherwise the check after Count would find two.
    // Count still pushes a 0 for a bad set, which keeps the stack balanced.
    EXPECT_EQ(Errors(), std::vector<int16_t>{kVmErrIndex});
    EXPECT_EQ(Count(bad), 0);
    EXPECT_EQ(Errors(), std::vector<int16_t>{kVmErrIndex});
  }
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ScanBuiltinTest, RemovingFromAllSetsAndClearingASet) {
  const int32_t a = LineVar(1);
  for (int16_t set : {1, 5}) {
    VmPushInt(set);
    VmPushLong(a);
    Call(Op, 217);
  }
  VmPushLong(a);
  // Takes no set number: one call removes the line from both sets 1 and 5.
  Call(Op, 227);
  EXPECT_EQ(Count(1), 0);
  EXPECT_EQ(Count(5), 0);
  EXPECT_EQ(Ent(a).ss, 0);
  VmPushInt(2);
  VmPushLong(a);
  Call(Op, 217);
  VmPushInt(2);
  Call(Op, 216);
  EXPECT_EQ(Count(2), 0);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ScanBuiltinTest, AScanOfAnEmptySetMovesNothing) {
  LineVar(1);
  const int32_t s = NewScan();
  VmPushLong(s);
  // The line was never put into set 6. If an empty set counted as no filter, the move by 5 would
  // take its x from 1 to 6.
  VmPushInt(6);
  Call(Op, 197);
  const int32_t d = Var(12);
  VmPokePoint(d, {5, 5, 0});
  VmPushLong(s);
  VmPushLong(d);
  Call(A, 2);
  EXPECT_EQ(VmPopInt16(), 0);
  EXPECT_EQ(Entities(CurLayer())[0].lin.pt1.x, 1);
  EXPECT_TRUE(StackEmpty());
}

}  // namespace

namespace {

TEST_F(ScanBuiltinTest, DrawingAScanAndAnEntityWithoutAWindowBreaksNothing) {
  const int32_t a = LineVar(1);
  LineVar(2);
  const int32_t s = NewScan();
  VmPushLong(s);
  VmPushBool(false);
  VmPushBool(false);
  VmPushBool(true);
  VmPushInt(1);
  Call(A, 160);
  EXPECT_EQ(VmPopInt16(), 0);
  VmPushLong(a);
  VmPushInt(1);
  Call(Op, 130);
  const int32_t mn = Var(12), mx = Var(12);
  VmPushLong(s);
  VmPushLong(mn);
  VmPushLong(mx);
  // Writes the extent of the scanned entities into the two points: lines at x = 1 and x = 2 give
  // those as the low and high x, and 10 as the high y.
  Call(A, 229);
  EXPECT_EQ(VmPeekPoint(mn).x, 1);
  EXPECT_EQ(VmPeekPoint(mx).x, 2);
  EXPECT_EQ(VmPeekPoint(mx).y, 10);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
