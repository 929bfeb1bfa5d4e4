// The number-text, user-value and entity-identity built-ins.
#include "kernel/base/expr.h"
#include "macro/tests/builtin_fixture.h"

namespace {

using enum VmTable;

class NumberTextTest : public BuiltinTest {
 protected:
  // The last two arguments are addresses of string variables. The built-in reads the scale text
  // through them and writes both results back.
  void Fit(float lo, float hi, int16_t digits, int32_t scale, int32_t offset) {
    VmPushReal(lo);
    VmPushReal(hi);
    VmPushInt(digits);
    VmPushInt(0);
    VmPushLong(scale);
    VmPushLong(offset);
    Call(B, 122);
  }
  // The digits go to a fresh string variable whose address is pushed last, so each call starts
  // from an empty result.
  std::string Code(float v, int32_t scale, int32_t offset, int16_t digits) {
    const int32_t r = StrVar("");
    VmPushReal(v);
    VmPushLong(scale);
    VmPushLong(offset);
    VmPushInt(digits);
    VmPushLong(r);
    Call(B, 123);
    return Str(r);
  }
};

TEST_F(NumberTextTest, HexadecimalFieldsFromAFittedScale) {
  const int32_t scale = StrVar("1000"), offset = StrVar("");
  // Two hexadecimal digits hold at most 255, so the fitted scale is 255 / (255 - 0) = 1 and the
  // offset is -0 x 1 = 0.
  Fit(0, 255, 2, scale, offset);  // 255 x 1000 needs more than two digits: 255 / 255
  EXPECT_EQ(Str(scale), "1.0000000000000000");
  EXPECT_EQ(Str(offset), "0.");
  EXPECT_EQ(Code(128, scale, offset, 2), "80");
  // The value 10.4 x 1 + 0 comes to 10, written as "0A" with a leading zero to fill the field.
  EXPECT_EQ(Code(10.4f, scale, offset, 2), "0A");
  EXPECT_EQ(Code(1000, scale, offset, 2), "FF");  // beyond the field: all F
  EXPECT_EQ(Code(-50, scale, offset, 2).substr(0, 1), "*");
  // A scale that fits already is kept; only the offset follows.
  const int32_t small = StrVar("2");
  // The range needs (20 - 10) x 2 = 20, well within four digits, so the scale stays 2 and the
  // offset is -10 x 2 = -20.
  Fit(10, 20, 4, small, offset);
  EXPECT_EQ(Str(small), "2.0000000000000000");
  EXPECT_EQ(Str(offset), "-20.000000000000000");
  // No range: scale and offset 0.
  Fit(5, 5, 4, small, offset);
  EXPECT_EQ(Str(small), "0.");
  EXPECT_EQ(Str(offset), "0.");
  EXPECT_TRUE(StackEmpty());
}

TEST_F(NumberTextTest, TextSumsUserValuesAndIdentity) {
  ASSERT_TRUE(ExprValuesInit());
  const int32_t t = StrVar("12.5");
  VmPushLong(t);
  // Both 12.5 and 0.25 are exact in binary, so the sum can be compared digit by digit.
  VmPushReal(0.25f);
  Call(B, 124);
  EXPECT_EQ(Str(t), "12.750000000000000");
  VmPushInt(3);
  VmPushReal(7.5f);
  Call(B, 167);
  VmPushInt(3);
  Call(B, 168);
  EXPECT_FLOAT_EQ(VmPopReal(), 7.5f);
  // Number 20 lies outside the user values: setting it has no effect and reading it gives 0.
  VmPushInt(20);
  VmPushReal(1);
  Call(B, 167);
  VmPushInt(20);
  Call(B, 168);
  EXPECT_FLOAT_EQ(VmPopReal(), 0);

  const int32_t e = LineVar(5);
  VmPushLong(e);
  Call(B, 93);
  // The line may already have an identity. Call 94 must then keep it, and only a line without one
  // gets a new number; call 158 takes it away again.
  const int32_t before = VmPopLong();
  VmPushLong(e);
  Call(B, 94);
  VmPushLong(e);
  Call(B, 93);
  const int32_t given = VmPopLong();
  EXPECT_NE(given, 0);
  if (before != 0) {
    EXPECT_EQ(given, before);
  }
  VmPushLong(e);
  Call(B, 158);
  VmPushLong(e);
  Call(B, 93);
  EXPECT_EQ(VmPopLong(), 0);

  // Not metric: nothing evaluated.
  KernelGlobals->UnitFormat = 1;
  const int32_t v = Var(4), mark = Var(1);
  // The 9 is a sentinel: it must survive the call that evaluates nothing, and the mark byte must
  // stay 0. With the other unit format the mark becomes 1.
  VmPokeReal(v, 9);
  PushStrVar(StrVar("=2+3"));
  VmPushInt(0);
  VmPushLong(v);
  VmPushLong(mark);
  Call(B, 96);
  EXPECT_EQ(VmPopInt16(), 0);
  EXPECT_FLOAT_EQ(VmPeekReal(v), 9);
  EXPECT_EQ(VmPeekByte(mark), 0);
  KernelGlobals->UnitFormat = 7;
  PushStrVar(StrVar("=2+3"));
  VmPushInt(0);
  VmPushLong(v);
  VmPushLong(mark);
  Call(B, 96);
  EXPECT_EQ(VmPopInt16(), 0);
  EXPECT_EQ(VmPeekByte(mark), 1);
  EXPECT_TRUE(StackEmpty());
  ExprValuesFree();
}

}  // namespace
