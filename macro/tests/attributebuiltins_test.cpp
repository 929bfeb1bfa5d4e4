// The attribute and symbol built-ins through the dispatch.
#include "macro/tests/builtin_fixture.h"

#include "kernel/database/attributes.h"
#include "kernel/database/symbols.h"

#include <cstddef>

namespace {

using enum VmTable;

// The helpers work on machine variables by address: NewAtr builds an attribute there, ReadStr
// fetches one of its texts through a built-in, and Atr copies the whole record out. Arguments are
// pushed in the order the built-in expects, and each result is popped before the next call. The
// StackEmpty checks therefore also catch a built-in that takes or leaves the wrong number of
// bytes.
class AttributeBuiltinTest : public BuiltinTest {
 protected:
  int32_t NewAtr(int16_t kind, const std::string& name) {
    const int32_t t = Var(kVmAtrSize);
    VmPushLong(t);
    VmPushInt(kind);
    Call(B, 43);
    VmPushLong(t);
    PushStrVar(StrVar(name));
    Call(B, 30);
    return t;
  }
  // The output variable is new and empty on each call, so whatever text comes back was put there
  // by built-in n. PushStrVar passes cap along with the address.
  std::string ReadStr(uint8_t n, int32_t t, int16_t cap = 255) {
    const int32_t out = StrVar("", cap);
    VmPushLong(t);
    PushStrVar(out);
    Call(B, n);
    return Str(out);
  }
  // A copy, not a view: built-ins that run later do not change it, which lets a test hold the
  // state from before a call.
  TAtrRec Atr(int32_t t) {
    TAtrRec a;
    VmPeekAtr(t, a);
    return a;
  }
};

TEST_F(AttributeBuiltinTest, NamesAndStringValuesAreCutAndKeepTheirCzechLetters) {
  const std::string czech = CzechOem();
  const int32_t t = NewAtr(2, czech);
  EXPECT_EQ(ReadStr(20, t), czech.substr(0, 12));
  // The OEM text has 38 one-byte characters, so three rounds give 114 and the resize leaves 100,
  // more than the 80 the value keeps.
  std::string hundred;
  while (hundred.size() < 100) hundred += czech;
  hundred.resize(100);
  VmPushLong(t);
  PushStrVar(StrVar(hundred));
  Call(B, 25);
  EXPECT_EQ(ReadStr(28, t), hundred.substr(0, 80));
  VmPushLong(t);
  Call(B, 22);
  EXPECT_EQ(VmPopInt16(), 2);
  EXPECT_TRUE(StackEmpty());
}

// A hostile macro sets a text's length byte to 255 over a field of 12 or
// 80 characters: the run stops with the bad-memory error and the string it
// reads into holds nothing from beyond the field.
TEST_F(AttributeBuiltinTest, ATextLongerThanItsFieldStopsTheRunAndGivesNothingBeyondIt) {
  // lengthAt is the offset of the text's length byte, with the characters right after it; field is
  // how many characters the record has room for.
  struct Case {
    const char* what;
    uint8_t builtin;
    size_t lengthAt;
    size_t field;
  } cases[] = {
      {"name", 20, offsetof(TAtrData, name), kAtrNameLen},
      {"string value", 28, offsetof(TAtrData, s.str), kAtrStrLen},
  };
  for (const Case& c : cases) {
    const int32_t t = NewAtr(2, "JMENO");
    VmPokeByte(t + int32_t(c.lengthAt), 255);
    // The bound stops the filling at the end of this variable, since 254 characters could
    // otherwise run into whatever is laid out next in machine memory.
    for (int i = 1; i < 255; ++i)
      if (t + int32_t(c.lengthAt) + i < t + kVmAtrSize) VmPokeByte(t + int32_t(c.lengthAt) + i, 'N');
    const int32_t out = StrVar("před", 255);
    VmPushLong(t);
    PushStrVar(out);
    Call(B, c.builtin);
    // Errors also empties the list and sets the machine running again, so the second case does not
    // inherit the stop from the first.
    EXPECT_EQ(Errors(), std::vector<int16_t>{kVmErrBadCode}) << c.what;
    EXPECT_LE(Str(out).size(), c.field) << c.what;
    EXPECT_TRUE(StackEmpty()) << c.what;
  }
}

TEST_F(AttributeBuiltinTest, AnIntegerChangesOnlyTheFirstTwoBytesOfARealsValue) {
  const int32_t t = NewAtr(1, "R");
  VmPushLong(t);
  VmPushReal(1.5f);
  Call(B, 24);
  const TAtrRec before = Atr(t);
  VmPushLong(t);
  VmPushInt(-2);
  Call(B, 23);
  const TAtrRec after = Atr(t);
  EXPECT_EQ(after.ival, -2);
  // The integer shares its storage with the real. On a little-endian machine 1.5 is 00 00 C0 3F;
  // storing -2 makes it FE FF C0 3F, so bytes 2 and 3 must match the earlier copy.
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&before.rl);
  const uint8_t* a = reinterpret_cast<const uint8_t*>(&after.rl);
  EXPECT_EQ(a[2], b[2]);
  EXPECT_EQ(a[3], b[3]);
  VmPushLong(t);
  Call(B, 26);
  EXPECT_EQ(VmPopInt16(), -2);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(AttributeBuiltinTest, AnEntitysAttributesAreAddedFoundAndRemoved) {
  const int32_t e = LineVar(0);
  VmPushLong(e);
  Call(B, 120);
  EXPECT_TRUE(IsNil(VmPopLgl()));
  const std::string czech = CzechOem();
  const int32_t t = NewAtr(2, czech);
  VmPushLong(t);
  PushStrVar(StrVar(czech));
  Call(B, 25);
  VmPushLong(e);
  VmPushLong(t);
  Call(B, 38);
  EXPECT_TRUE(Errors().empty());
  // Ent reads the variable again, so B38 has to update the macro's own copy of the entity and not
  // just the drawing.
  EXPECT_FALSE(IsNil(Ent(e).firstAtr));
  // Found by its name in the drawing, as a fresh variable.
  const int32_t found = Var(kVmAtrSize);
  VmPushLong(e);
  // The search uses all 38 characters although the stored name was cut to 12, so a long name must
  // still match its shortened form.
  PushStrVar(StrVar(czech));
  VmPushLong(found);
  Call(B, 42);
  EXPECT_TRUE(VmPopBool());
  EXPECT_EQ(ReadStr(28, found), czech.substr(0, 80));
  // A database link comes first among the links only.
  const int32_t link = NewAtr(7, "DB@OKNA");
  VmPushLong(e);
  VmPushLong(link);
  Call(B, 38);
  VmPushLong(e);
  Call(B, 120);
  // The address is read from the link's variable after B38, which must have written the
  // attribute's place in the drawing back into it.
  EXPECT_TRUE(LglAddrEqual(VmPopLgl(), Atr(link).own));
  VmPushLong(link);
  Call(B, 121);
  EXPECT_TRUE(IsNil(VmPopLgl()));
  // Removed again.
  VmPushLong(e);
  VmPushLong(found);
  Call(B, 40);
  VmPushLong(e);
  PushStrVar(StrVar(czech));
  VmPushLong(found);
  Call(B, 42);
  EXPECT_FALSE(VmPopBool());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(AttributeBuiltinTest, AnAttributeOnAnEntityThatIsNotStoredIsARunError) {
  const int32_t e = Var(kVmEntSize);
  TEntRec loose;
  EntInit(loose, 1);
  VmPokeEnt(e, loose);
  VmPushLong(e);
  // NewAtr runs while the entity's address already lies on the stack. This works because its calls
  // pop just what they pushed, leaving that address below the attribute's.
  VmPushLong(NewAtr(0, "X"));
  Call(B, 38);
  EXPECT_EQ(Errors(), std::vector<int16_t>{1423});
  EXPECT_TRUE(StackEmpty());
}

TEST_F(AttributeBuiltinTest, LayerAndDrawingAttributes) {
  const TLglAddr l = NewLayer("ATR");
  const int32_t t = NewAtr(0, "POCET");
  VmPushLong(t);
  VmPushInt(12);
  Call(B, 23);
  PushAddr(l);
  VmPushLong(t);
  Call(B, 48);
  const int32_t found = Var(kVmAtrSize);
  PushAddr(l);
  PushStrVar(StrVar("POCET"));
  VmPushLong(found);
  Call(B, 50);
  EXPECT_TRUE(VmPopBool());
  EXPECT_EQ(Atr(found).ival, 12);
  // A layer that cannot be read: B49 pushes nothing, B50 false.
  const int32_t top = KernelGlobals->VmStackTop;
  PushAddr(MakeLglAddr(2000, 64));
  Call(B, 49);
  // The level is compared with the one before the arguments were pushed: the address is taken, and
  // no nil stands in for a result.
  EXPECT_EQ(KernelGlobals->VmStackTop, top);
  PushAddr(MakeLglAddr(2000, 64));
  PushStrVar(StrVar("POCET"));
  VmPushLong(found);
  Call(B, 50);
  EXPECT_FALSE(VmPopBool());
  // The drawing's own list.
  const int32_t d = NewAtr(2, "VYKRES");
  VmPushLong(d);
  PushStrVar(StrVar(CzechOem()));
  Call(B, 25);
  VmPushLong(d);
  Call(B, 44);
  PushStrVar(StrVar("VYKRES"));
  VmPushLong(found);
  Call(B, 46);
  EXPECT_TRUE(VmPopBool());
  // The variable last held POCET from the layer, so this text can only have come from the
  // drawing's list.
  EXPECT_EQ(ReadStr(28, found), CzechOem().substr(0, 80));
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(AttributeBuiltinTest, SymbolDefinitionsAreWalkedAndFoundByTheirCzechName) {
  const std::string name = CzechOem();
  TSymRec def;
  ASSERT_TRUE(SymAppend(Str255(name.substr(0, 63)), def));
  const int32_t sym = Var(kVmSymSize);
  Call(B, 0);
  const TLglAddr first = VmPopLgl();
  // The definition was appended straight to the drawing database, so its address there is the
  // reference for what the built-ins give.
  EXPECT_TRUE(LglAddrEqual(first, def.own));
  VmPushLong(sym);
  PushAddr(first);
  Call(B, 1);
  EXPECT_TRUE(VmPopBool());
  const int32_t out = StrVar("");
  VmPushLong(sym);
  PushStrVar(out);
  Call(B, 3);
  EXPECT_EQ(Str(out), name.substr(0, 63));
  const int32_t other = Var(kVmSymSize);
  PushStrVar(StrVar(name));
  VmPushLong(other);
  Call(B, 5);
  EXPECT_TRUE(VmPopBool());
  VmPushLong(other);
  Call(B, 4);
  EXPECT_TRUE(LglAddrEqual(VmPopLgl(), def.own));
  // No match: false, the variable as it was.
  const int32_t untouched = Var(kVmSymSize);
  PushStrVar(StrVar("NIC"));
  VmPushLong(untouched);
  Call(B, 5);
  EXPECT_FALSE(VmPopBool());
  TSymRec u;
  VmPeekSym(untouched, u);
  // Var zeroes its bytes, so a name length still at 0 shows that the failed search wrote no name.
  EXPECT_EQ(u.name[0], 0);
  // Nil: false.
  VmPushLong(sym);
  PushAddr(kNilAddr);
  Call(B, 1);
  EXPECT_FALSE(VmPopBool());
  // An attribute that no definition carries: false after the whole list.
  const int32_t t = Var(kVmAtrSize);
  VmPushLong(sym);
  PushAddr(first);
  PushStrVar(StrVar("ZADNY"));
  VmPushLong(t);
  Call(B, 15);
  EXPECT_FALSE(VmPopBool());
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
