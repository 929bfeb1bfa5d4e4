// The layer built-ins and the redraw switch through the dispatch.
#include "macro/tests/builtin_fixture.h"

#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"

namespace {

using enum VmTable;

// Drives the layer built-ins as a macro would: a test pushes the arguments in order, calls by
// table and number, then pops the result or peeks it from a machine variable. Find and Name wrap
// the lookup and the reading of a name, and other tests use them to check their own results. Layer
// records are also read and written directly, to prepare a state or confirm what a call stored.
// The closing StackEmpty checks show that the calls took their arguments and left nothing behind.
class LayerBuiltinTest : public BuiltinTest {
 protected:
  TLglAddr Find(const std::string& name, bool& found) {
    const int32_t n = StrVar(name);
    const int32_t r = Var(4);
    PushStrVar(n);
    VmPushLong(r);
    Call(A, 23);
    found = VmPopBool();
    return VmPeekLgl(r);
  }
  std::string Name(const TLglAddr& l) {
    // The preset text shows whether the call wrote at all: for an address that names no layer it
    // comes back as "untouched".
    const int32_t r = StrVar("untouched", 20);
    PushAddr(l);
    PushStrVar(r);
    Call(Op, 205);
    return Str(r);
  }
};

TEST_F(LayerBuiltinTest, AWalkFromTheFirstLayerVisitsEveryLayerOnce) {
  const TLglAddr b = NewLayer("B");
  const TLglAddr c = NewLayer("C");
  std::vector<uint32_t> seen;
  Call(Op, 210);
  // The limit of 10 ends the walk if the chain of layers should ever loop; normally built-in 211
  // ends it.
  for (TLglAddr a = VmPopLgl(); seen.size() < 10;) {
    PushAddr(a);
    Call(Op, 211);
    if (VmPopBool()) break;
    seen.push_back(LglAddrToU32(a));
    PushAddr(a);
    Call(Op, 212);
    a = VmPopLgl();
  }
  // The current layer comes first here, then the new ones in the order they were made.
  EXPECT_EQ(seen, (std::vector<uint32_t>{LglAddrToU32(CurLayer()), LglAddrToU32(b), LglAddrToU32(c)}));
  // The next of nil (and of a layer that cannot be read) is the all-zero address.
  PushAddr(kNilAddr);
  Call(Op, 212);
  EXPECT_EQ(VmPopLong(), 0);
  VmPushLong(0x7F0000F0);
  Call(Op, 212);
  EXPECT_EQ(VmPopLong(), 0);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(LayerBuiltinTest, FindComparesEightCharactersWithoutRegardToTheCaseOfLatinLetters) {
  const TLglAddr wall = NewLayer("WALL");
  bool found = false;
  EXPECT_TRUE(LglAddrEqual(Find("wall", found), wall));
  EXPECT_TRUE(found);
  const TLglAddr longer = NewLayer("ABCDEFGH");
  // Only the first eight of the ten letters count, so this finds ABCDEFGH.
  EXPECT_TRUE(LglAddrEqual(Find("abcdefghij", found), longer));
  EXPECT_TRUE(found);
  const TLglAddr ended = Find("none", found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(IsNil(ended));
  EXPECT_TRUE(StackEmpty());
}

TEST_F(LayerBuiltinTest, ANewLayerKeepsItsCzechNameAndTheCurrentLayersSettings) {
  TLyrRec cur;
  ASSERT_TRUE(GetCurrentLyr(cur));
  // A changed colour shows that the new layer copies the current one instead of taking a default.
  cur.color = 5;
  ASSERT_TRUE(PutLyr(cur));
  const std::string czech = CzechOem();
  const int32_t n = StrVar(czech);
  const int32_t r = Var(4);
  PushStrVar(n);
  VmPushLong(r);
  Call(A, 24);
  EXPECT_TRUE(VmPopBool());
  const TLglAddr added = VmPeekLgl(r);
  TLyrRec l;
  ASSERT_TRUE(GetLyr(added, l));
  EXPECT_EQ(l.color, 5);
  EXPECT_EQ(l.Visible, 1);
  EXPECT_EQ(Name(added), czech.substr(0, 8));
  bool found = false;
  // The full text finds the layer although only its first eight bytes were stored, since the
  // search compares no more than that.
  EXPECT_TRUE(LglAddrEqual(Find(czech, found), added));
  EXPECT_TRUE(found);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(LayerBuiltinTest, RenameStoresEightCharactersAndTheNameComesBackTrimmed) {
  const TLglAddr l = NewLayer("OLD");
  PushAddr(l);
  PushStrVar(StrVar("a"));
  Call(Op, 206);
  TLyrRec rec;
  ASSERT_TRUE(GetLyr(l, rec));
  EXPECT_EQ(std::string(rec.name, 8), "a       ");
  EXPECT_EQ(Name(l), "a");
  // A name longer than the receiving variable is cut to it.
  PushAddr(l);
  PushStrVar(StrVar("LONGNAME"));
  Call(Op, 206);
  const int32_t small = StrVar("", 3);
  PushAddr(l);
  PushStrVar(small);
  Call(Op, 205);
  EXPECT_EQ(Str(small), "LON");
  EXPECT_TRUE(StackEmpty());
}

TEST_F(LayerBuiltinTest, TheCurrentLayerIsNeverSwitchedOffAndOthersAre) {
  const TLglAddr other = NewLayer("OTHER");
  // Both layers get the same request; for the current one it is ignored without an error.
  for (const TLglAddr& l : {CurLayer(), other}) {
    PushAddr(l);
    VmPushBool(false);
    VmPushBool(false);
    Call(A, 59);
  }
  auto on = [&](const TLglAddr& l) {
    PushAddr(l);
    Call(Op, 209);
    return VmPopBool();
  };
  EXPECT_TRUE(on(CurLayer()));
  EXPECT_FALSE(on(other));
  // On again with its entities drawn.
  AddLine(other, 3);
  PushAddr(other);
  VmPushBool(true);
  VmPushBool(true);
  Call(A, 59);
  EXPECT_TRUE(on(other));
  // Making it current: the layer routine takes it.
  PushAddr(other);
  // 203 takes the address and returns nothing; 204 takes nothing and pushes the current layer's
  // address.
  Call(Op, 203);
  Call(Op, 204);
  EXPECT_TRUE(LglAddrEqual(VmPopLgl(), other));
  EXPECT_TRUE(StackEmpty());
}

TEST_F(LayerBuiltinTest, AddressesThatNameNoLayerGiveNeutralResultsAndChangeNothing) {
  // Nil, a page far beyond the file, and two places in low pages where no layer record starts.
  const TLglAddr bad[] = {kNilAddr, MakeLglAddr(4000, 64), MakeLglAddr(0, 33), MakeLglAddr(1, 0)};
  for (const TLglAddr& a : bad) {
    PushAddr(a);
    Call(Op, 209);
    EXPECT_FALSE(VmPopBool());
    PushAddr(a);
    Call(B, 139);
    EXPECT_EQ(VmPopInt16(), 0);
    EXPECT_EQ(Name(a), "untouched");
    PushAddr(a);
    VmPushInt(7);
    Call(B, 140);
    PushAddr(a);
    PushStrVar(StrVar("X"));
    Call(Op, 206);
  }
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
  // The store did not grow for the far address.
  EXPECT_LT(CurDwgFile()->pageCount, 4000);
}

TEST_F(LayerBuiltinTest, FlagsAndExtentsOfALayer) {
  const TLglAddr l = NewLayer("F");
  PushAddr(l);
  VmPushInt(0x41);
  Call(B, 140);
  PushAddr(l);
  Call(B, 139);
  EXPECT_EQ(VmPopInt16(), 0x41);
  TLyrRec rec;
  ASSERT_TRUE(GetLyr(l, rec));
  rec.min = {1, 2, 3};
  rec.max = {4, 5, 6};
  ASSERT_TRUE(PutLyrBlocks(rec));
  const int32_t mn = Var(12), mx = Var(12);
  PushAddr(l);
  VmPushLong(mn);
  VmPushLong(mx);
  Call(B, 53);
  // Each corner is checked in a different coordinate: swapped corners would give 5 here and 3
  // below.
  EXPECT_EQ(VmPeekPoint(mn).y, 2);
  EXPECT_EQ(VmPeekPoint(mx).z, 6);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(LayerBuiltinTest, TheDatabaseLinkNamesOfAnEntityComeInPiecesOfEight) {
  const int32_t e = LineVar(0);
  // The variable starts non-empty, so the empty result below proves that the call wrote it.
  const int32_t out = StrVar("x");
  VmPushLong(out);
  VmPushLong(e);
  Call(B, 150);
  EXPECT_EQ(Str(out), "");
  TEntRec rec = Ent(e);
  for (const char* n : {"DB@STAVBA", "OTHER", "DB@OKNA"}) {
    TAtrRec a;
    AtrInit(a, 0);
    StrFromView(a.name, 12, n);
    ASSERT_TRUE(AtrAdd(a, rec.firstAtr, rec.lastAtr));
  }
  // AtrAdd updates the attribute links only in rec. The drawing and the machine's copy of the
  // entity both need them before the call, or the entity would still seem to have no attributes.
  ASSERT_TRUE(EntUpdateInPlace(rec));
  VmPokeEnt(e, rec);
  VmPushLong(out);
  VmPushLong(e);
  Call(B, 150);
  // The DB@ prefix is dropped and each name filled to eight: STAVBA with two blanks, OKNA with
  // four. OTHER lacks the prefix and is skipped.
  EXPECT_EQ(Str(out), "STAVBA  OKNA    ");
  EXPECT_TRUE(StackEmpty());
}

TEST_F(LayerBuiltinTest, TheAttributeButtonState) {
  // Both states are tried, so a built-in with a fixed answer would fail.
  for (uint8_t on : {1, 0}) {
    DbLinkAutoSet(on);
    Call(B, 141);
    EXPECT_EQ(VmPopBool(), on == 1);
  }
  EXPECT_TRUE(StackEmpty());
}

TEST_F(LayerBuiltinTest, TheQuickRedrawSwitch) {
  VmPushBool(true);
  Call(B, 195);
  EXPECT_EQ(KernelGlobals->VmRedrawQuick, 1);
  VmPushBool(false);
  Call(B, 195);
  EXPECT_EQ(KernelGlobals->VmRedrawQuick, 0);
}

}  // namespace
