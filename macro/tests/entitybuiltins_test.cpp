// The entity record built-ins through the dispatch, on entities of a small
// drawing.
#include "macro/tests/builtin_fixture.h"

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/dimsettings.h"

#include <cmath>

namespace {

using enum VmTable;

// Run errors the tests expect: the first from adding a record whose kind is out of range, the
// second from asking a line for its text box.
constexpr int16_t kErrBadKind = 1276, kErrNotText = 1476;

// Operands go on the machine's stack in the order the built-in takes them, and a result is popped
// right after the call. The StackEmpty checks that close the tests therefore catch a built-in that
// takes too few operands or leaves something behind.
class EntityBuiltinTest : public BuiltinTest {
 protected:
  // A56 then opcode 178: a new entity of the kind, its image after the add.
  int32_t InitAndAdd(int16_t kind) {
    const int32_t at = Var(kVmEntSize);
    VmPushLong(at);
    VmPushInt(kind);
    Call(A, 56);
    // The record is a copy taken out of the machine's memory, so the end points count only once it
    // is poked back, and that must come before opcode 178 adds it.
    TEntRec e = Ent(at);
    if (kind == 1) e.lin.pt1 = {0, 0, 0}, e.lin.pt2 = {100, 0, 0};
    VmPokeEnt(at, e);
    VmPushLong(at);
    Call(Op, 178);
    return at;
  }
  // Reads the entity at address a into the variable at; the popped answer is false when there is
  // nothing to read.
  bool Get(int32_t at, const TLglAddr& a) {
    VmPushLong(at);
    PushAddr(a);
    Call(Op, 187);
    return VmPopBool();
  }
};

TEST_F(EntityBuiltinTest, AnAddedEntityGetsItsAddressAndReadsBack) {
  const int32_t at = InitAndAdd(1);
  const TEntRec e = Ent(at);
  EXPECT_FALSE(IsNil(e.own));
  EXPECT_TRUE(LglAddrEqual(e.layer, CurLayer()));
  ASSERT_EQ(Entities(CurLayer()).size(), 1u);
  // A second variable, so that the 100 below can only have come from the drawing and not from the
  // image left by the add.
  const int32_t copy = Var(kVmEntSize);
  EXPECT_TRUE(Get(copy, e.own));
  EXPECT_EQ(Ent(copy).lin.pt2.x, 100);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(EntityBuiltinTest, KindsOutsideTheTableAreNotAdded) {
  for (int16_t kind : {0, 38}) {
    const int32_t at = Var(kVmEntSize);
    TEntRec e;
    // The record is filled in as a valid kind first and only then given the bad one, so the kind
    // alone is the reason for the refusal.
    EntInit(e, 1);
    e.kind = kind;
    VmPokeEnt(at, e);
    VmPushLong(at);
    Call(Op, 178);
    EXPECT_EQ(Errors(), std::vector<int16_t>{kErrBadKind});
    EXPECT_EQ(Ent(at).kind, kind);
    EXPECT_TRUE(IsNil(Ent(at).own));
  }
  EXPECT_TRUE(Entities(CurLayer()).empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(EntityBuiltinTest, ATextIsAddedWithTheTextWeightAndThePenStaysAsItWas) {
  // A width other than the expected text weight of 1: had the text taken the pen's width, it would
  // read 4.
  Dwg()->pen.width = 4;
  const int32_t at = InitAndAdd(7);
  EXPECT_EQ(Dwg()->pen.width, 4);
  EXPECT_EQ(Ent(at).width, 1);  // the drawing's text line weight
  EXPECT_TRUE(StackEmpty());
}

TEST_F(EntityBuiltinTest, ReadingNilOrAddressesOfNothingGivesFalse) {
  const int32_t at = Var(kVmEntSize);
  // A failed read is an ordinary answer here: false, with no run error recorded.
  EXPECT_FALSE(Get(at, kNilAddr));
  EXPECT_FALSE(Get(at, MakeLglAddr(3000, 64)));
  EXPECT_FALSE(Get(at, MakeLglAddr(0, 7)));
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(EntityBuiltinTest, AMovedImageIsWrittenToTheDrawingByTheUpdate) {
  const int32_t at = LineVar(10);
  VmPushLong(at);
  VmPushReal(5);
  VmPushReal(7);
  VmPushReal(0);
  Call(Op, 182);
  // The move changes only the macro's image, 10 + 5 = 15; the stored line keeps 10 until opcode
  // 129 writes the image back.
  EXPECT_EQ(Ent(at).lin.pt1.x, 15);
  EXPECT_EQ(Entities(CurLayer())[0].lin.pt1.x, 10);
  VmPushLong(at);
  Call(Op, 129);
  EXPECT_EQ(Entities(CurLayer())[0].lin.pt1.x, 15);
  EXPECT_EQ(Entities(CurLayer())[0].lin.pt2.y, 17);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(EntityBuiltinTest, DeleteAndCopy) {
  const int32_t a = LineVar(1);
  const int32_t dst = Var(kVmEntSize);
  // Both values of the last flag make a stored copy with its own address. The second round
  // overwrites dst, so the delete below removes the second copy: 1 + 2 = 3 entities, then 2.
  for (bool spare : {false, true}) {
    VmPushLong(a);
    VmPushLong(dst);
    VmPushBool(true);
    VmPushBool(spare);
    Call(A, 57);
    EXPECT_FALSE(LglAddrEqual(Ent(dst).own, Ent(a).own));
    EXPECT_EQ(Ent(dst).lin.pt1.x, 1);
  }
  EXPECT_EQ(Entities(CurLayer()).size(), 3u);
  VmPushLong(dst);
  Call(Op, 131);
  EXPECT_EQ(Entities(CurLayer()).size(), 2u);
  // A copy of an entity that is not stored fails with its run error.
  const int32_t loose = Var(kVmEntSize);
  TEntRec e;
  EntInit(e, 1);
  VmPokeEnt(loose, e);
  VmPushLong(loose);
  VmPushLong(dst);
  VmPushBool(true);
  VmPushBool(false);
  Call(A, 57);
  EXPECT_EQ(Errors(), std::vector<int16_t>{1469});
  EXPECT_TRUE(StackEmpty());
}

TEST_F(EntityBuiltinTest, TheTextBoxOfALineIsARunError) {
  const int32_t at = LineVar(0);
  int32_t c[4];
  VmPushLong(at);
  // Four point variables of 12 bytes each for the corners; their addresses must leave the stack
  // even though the call fails.
  for (int32_t& p : c) VmPushLong(p = Var(12));
  Call(A, 81);
  EXPECT_EQ(Errors(), std::vector<int16_t>{kErrNotText});
  EXPECT_TRUE(StackEmpty());
}

TEST_F(EntityBuiltinTest, AddressesSplitIntoHalvesAndNilIsSetAndTested) {
  const int32_t hi = Var(2), lo = Var(2), a = Var(4);
  VmPushLong(int32_t(0x12345678));
  VmPushLong(hi);
  VmPushLong(lo);
  Call(Op, 183);
  EXPECT_EQ(VmPeekWord(hi), 0x1234);
  EXPECT_EQ(VmPeekWord(lo), 0x5678);
  VmPushLong(a);
  Call(Op, 202);
  // Nil as a long is high half 0 and low half 0xFFFF. Opcode 199 also takes a plain 0 for nil, as
  // the next test shows.
  EXPECT_EQ(uint32_t(VmPeekLong(a)), 0xFFFFu);
  VmPushLong(VmPeekLong(a));
  Call(Op, 199);
  EXPECT_TRUE(VmPopBool());
  VmPushLong(0);
  Call(Op, 199);
  EXPECT_TRUE(VmPopBool());
  VmPushLong(0x00200001);
  Call(Op, 199);
  EXPECT_FALSE(VmPopBool());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(EntityBuiltinTest, RotateEnlargeAndTheThreeDimensionalKinds) {
  const int32_t at = LineVar(10);
  const int32_t centre = Var(12);
  VmPokePoint(centre, {0, 0, 0});
  VmPushLong(at);
  VmPushLong(centre);
  // A quarter turn about the origin brings the old x of 10 into y; doubling from the same centre
  // then gives 20. Both are compared with a tolerance because the angle is a rounded float.
  VmPushReal(3.14159265f / 2);
  Call(A, 74);
  EXPECT_NEAR(Ent(at).lin.pt1.y, 10, 1e-3);
  VmPushLong(at);
  VmPushLong(centre);
  VmPushReal(2);
  VmPushReal(2);
  VmPushReal(1);
  Call(A, 75);
  EXPECT_NEAR(Ent(at).lin.pt1.y, 20, 1e-3);
  VmPushLong(at);
  Call(A, 219);
  EXPECT_FALSE(VmPopBool());
  EXPECT_TRUE(StackEmpty());
}

}  // namespace

namespace {

TEST_F(EntityBuiltinTest, ExpandingIntoALayerReplacesItsEntitiesWithLines) {
  const TLglAddr target = NewLayer("EXP");
  AddLine(target, 50);
  const int32_t at = Var(kVmEntSize);
  TEntRec rect;
  EntInit(rect, 1);
  rect.lin.pt1 = {0, 0, 0};
  rect.lin.pt2 = {10, 20, 0};
  VmPokeEnt(at, rect);
  // Both modes run into the same layer, and its entities are looked at only after the second.
  for (int16_t how : {int16_t(2), int16_t(0)}) {
    VmPushLong(at);
    PushAddr(target);
    VmPushInt(how);
    Call(A, 44);
    EXPECT_TRUE(VmPopBool());
  }
  const std::vector<TEntRec> made = Entities(target);
  ASSERT_FALSE(made.empty());
  for (const TEntRec& e : made) EXPECT_EQ(e.kind, 8);
  EXPECT_EQ(made.back().lin.pt2.y, 20);
  // A layer that cannot be read.
  VmPushLong(at);
  // Opcode 187 answers just false for this same address; the expansion also records a run error.
  PushAddr(MakeLglAddr(3000, 64));
  VmPushInt(0);
  Call(A, 44);
  EXPECT_FALSE(VmPopBool());
  EXPECT_EQ(Errors(), std::vector<int16_t>{1412});
  EXPECT_TRUE(StackEmpty());
}

// A238 makes a linear dimension image from the drawing's dimension
// settings; the drawing gets nothing.
TEST_F(EntityBuiltinTest, ADimensionFromPointsFollowsTheDrawingsDirectionSetting) {
  // The points are (0, 0) and (300, 400), so the three directions measure 300, 400 and, by the
  // 3-4-5 triangle, 500.
  struct Case {
    int16_t direction;
    float angle;     // expected text angle
    float measured;  // expected value
  } cases[] = {
      {0, 0, 300},                          // horizontal
      {1, float(M_PI / 2), 400},            // vertical
      {2, std::atan2(400.0f, 300.0f), 500}, // along p1-p2
      {7, 0, 300},                          // unknown: horizontal
  };
  const size_t before = Entities(DwgCurLayer()).size();
  for (const Case& c : cases) {
    TDimSettings d = DimSettingsGet();
    d.DimDirection = c.direction;
    d.DimAsEntity = 1;
    d.DimTextColour = 3;
    d.DimMarkColour = 40;  // outside 1..15: the pen's colour
    // The settings must be stored in the drawing before the call, since A238 gets only the image
    // and three points as operands.
    ASSERT_TRUE(DimSettingsPut(d));
    const int32_t e = Var(kVmEntSize), p1 = Var(12), p2 = Var(12), at = Var(12);
    VmPokePoint(p1, TVec3{0, 0, 0});
    VmPokePoint(p2, TVec3{300, 400, 0});
    VmPokePoint(at, TVec3{-100, 600, 0});
    for (int32_t a : {e, p1, p2, at}) VmPushLong(a);
    Call(A, 238);
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(StackEmpty());
    const TEntRec r = Ent(e);
    EXPECT_EQ(r.kind, VXEntDim) << c.direction;
    EXPECT_TRUE(IsNil(r.own)) << c.direction;
    EXPECT_NEAR(r.dim.dmang, c.angle, 1e-4) << c.direction;
    EXPECT_NEAR(r.dim.dmdis, c.measured, 1e-2) << c.direction;
    // The second point's y and the placing point's y are kept in every direction, whatever the
    // measured value.
    EXPECT_NEAR(r.dim.dmpt2.y, 400, 1e-4);
    EXPECT_NEAR(r.dim.dmpt3.y, 600, 1e-4);
    EXPECT_EQ(r.dim.txtclr, 3);
    EXPECT_EQ(r.dim.ticclr, Dwg()->pen.color);
  }
  EXPECT_EQ(Entities(DwgCurLayer()).size(), before);
}

}  // namespace
