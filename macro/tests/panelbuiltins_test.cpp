// The panel built-ins: a form defined, filled and read back through the
// dispatch, with the cuts of labels and button labels and the refusal of
// numbers outside the defined counts.
#include "shell/formpanel.h"
#include "macro/tests/builtin_fixture.h"

namespace {

using enum VmTable;

class PanelBuiltinTest : public BuiltinTest {
 protected:
  // The form block has to exist before any panel built-in is called, and the base fixture must be
  // up first.
  void SetUp() override {
    BuiltinTest::SetUp();
    ASSERT_TRUE(FormBlockAlloc());
  }
  // The rectangle is the same in each test; only the three counts vary. They set the limits that
  // later field, label and button numbers are checked against.
  void Define(int16_t buttons, int16_t texts, int16_t fields) {
    for (int16_t v : {int16_t(10), int16_t(20), int16_t(300), int16_t(200), buttons, texts, fields}) VmPushInt(v);
    Call(C, 150);
  }
  // Pushes the head every field definition starts with.
  void Head(int16_t n, const std::string& label) {
    // Only the common arguments are pushed here. The caller adds those of its field kind and then
    // makes the call, so nothing else may be pushed in between.
    VmPushInt(n);
    VmPushInt(12);
    VmPushInt(34);
    VmPushInt(10);
    VmPushLong(StrVar(label));
  }
};

TEST_F(PanelBuiltinTest, FieldsOfEveryKindAreSetAndReadBack) {
  Define(1, 1, 6);
  const std::string czech = CzechOem();
  // Fields count from 1 in the macro and from 0 in the form block, so field 1 is elements[0]. The
  // 40 is the longest input and the 20 the width shown.
  Head(1, "Text");
  VmPushInt(40);
  VmPushInt(20);
  VmPushLong(StrVar(czech));
  Call(C, 153);
  Head(2, "Reálné");
  VmPushInt(8);
  VmPushInt(8);
  VmPushReal(2.5f);
  Call(C, 154);
  Head(3, "Délka");
  VmPushInt(8);
  VmPushReal(1200.f);
  Call(C, 155);
  Head(4, "Úhel");
  VmPushInt(8);
  VmPushReal(0.5f);
  Call(C, 156);
  Head(5, "Celé");
  VmPushInt(5);
  VmPushInt(5);
  VmPushInt(-17);
  Call(C, 157);
  Head(6, "Ano/ne");
  VmPushInt(4);
  VmPushBool(true);
  Call(C, 166);
  ASSERT_TRUE(Errors().empty());
  ASSERT_TRUE(StackEmpty());
  const TFormBlock& b = *FormBlock();
  // The fields were defined in the order of their type codes, so the type equals the field number.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(b.elements[k].type, k + 1) << k;
  EXPECT_EQ(b.elements[0].fieldWidth, 20);
  EXPECT_EQ(b.elements[0].maxInput, 40);

  // The variables match the size of what each reader writes: a string, a four-byte real, a
  // two-byte integer and a single byte.
  const int32_t s = StrVar("", 255), r = Var(4), i = Var(2), y = Var(1);
  VmPushInt(1);
  VmPushLong(s);
  Call(C, 161);
  EXPECT_EQ(Str(s), czech);
  // The three real readers are one operation.
  struct Real {
    uint8_t reader;
    int16_t field;
    float value;
  };
  // Field 2 is read through all three built-ins and must give the same value; the other rows read
  // a length and an angle through a reader of the group.
  for (const Real& c : {Real{162, 2, 2.5f}, Real{163, 2, 2.5f}, Real{164, 2, 2.5f}, Real{163, 3, 1200.f},
                        Real{164, 4, 0.5f}}) {
    VmPushInt(c.field);
    VmPushLong(r);
    Call(C, c.reader);
    EXPECT_FLOAT_EQ(VmPeekReal(r), c.value) << int(c.reader) << " " << c.field;
  }
  VmPushInt(5);
  VmPushLong(i);
  Call(C, 165);
  EXPECT_EQ(VmPeekInt(i), -17);
  VmPushInt(6);
  VmPushLong(y);
  Call(C, 167);
  EXPECT_EQ(VmPeekByte(y), 1);

  // The setters change the values only.
  VmPushInt(1);
  VmPushLong(StrVar("jiný"));
  Call(C, 170);
  for (uint8_t setter : {171, 172, 173}) {
    // The setter number gives the field: 171 sets field 2, 172 field 3 and 173 field 4. The
    // setter's own number is the value, so a mix-up between fields would show.
    VmPushInt(int16_t(setter - 169));
    VmPushReal(float(setter));
    Call(C, setter);
  }
  VmPushInt(5);
  VmPushInt(99);
  Call(C, 174);
  VmPushInt(6);
  VmPushBool(false);
  Call(C, 175);
  EXPECT_EQ(b.elements[0].text.str(), "jiný");
  EXPECT_FLOAT_EQ(b.elements[1].real, 171.f);
  EXPECT_FLOAT_EQ(b.elements[2].real, 172.f);
  EXPECT_FLOAT_EQ(b.elements[3].real, 173.f);
  EXPECT_EQ(b.elements[4].integer, 99);
  EXPECT_EQ(b.elements[5].yes, 0);
  // A cleared yes/no field is still a yes/no field, as its type must survive the setter.
  EXPECT_EQ(b.elements[5].type, kElemYesNo);
  Call(C, 176);
  EXPECT_EQ(VmPopInt16(), b.panel.currentElement);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(PanelBuiltinTest, LabelsAreCutToTwentyAndButtonLabelsToEight) {
  Define(2, 1, 1);
  VmPushInt(1);
  VmPushInt(5);
  VmPushInt(6);
  VmPushLong(StrVar("abcdefghijklmnopqrstuvwxyz"));
  Call(C, 151);
  VmPushInt(2);
  VmPushInt(5);
  VmPushInt(6);
  // Converting to OEM first makes each letter one byte, so cutting to eight gives "Uložit_a". In
  // UTF-8 the "ž" takes two bytes and the cut would fall one letter earlier.
  VmPushLong(StrVar(plat::Utf8ToOem("Uložit_a_zavřít")));
  VmPushLong(StrVar("nápověda"));
  Call(C, 152);
  Head(1, plat::Utf8ToOem("Popisek delší než dvacet znaků"));
  VmPushInt(4);
  VmPushInt(4);
  VmPushInt(7);
  Call(C, 157);
  ASSERT_TRUE(Errors().empty());
  const TFormBlock& b = *FormBlock();
  EXPECT_EQ(b.labels[0].text.str(), "abcdefghijklmnopqrst");
  // The expected text is cut after the conversion as well, so both sides count OEM bytes.
  EXPECT_EQ(b.elements[0].label.str(), plat::Utf8ToOem("Popisek delší než dvacet znaků").substr(0, 20));
  EXPECT_EQ(b.buttons[1].label.str(), plat::Utf8ToOem("Uložit_a"));
  EXPECT_TRUE(StackEmpty());
}

TEST_F(PanelBuiltinTest, NumbersOutsideTheDefinedCountsAreRunErrors) {
  Define(1, 1, 2);
  ASSERT_TRUE(Errors().empty());
  struct Case {
    const char* what;
    int16_t n;
    uint8_t builtin;
  };
  // The form has two fields, so the numbers tried are the one below the first, the one just past
  // the last and one far beyond.
  for (const Case& c : {Case{"field 0", 0, 174}, Case{"field 3", 3, 174}, Case{"field 31", 31, 174}}) {
    VmPushInt(c.n);
    VmPushInt(5);
    Call(C, c.builtin);
    EXPECT_EQ(Errors(), std::vector<int16_t>{kVmErrIndex}) << c.what;
    // A refused call must still take its arguments off the stack, or the next built-in would read
    // them as its own.
    EXPECT_TRUE(StackEmpty()) << c.what;
  }
  const int32_t v = Var(2);
  // The 77 shows that a refused read leaves the caller's variable alone.
  VmPokeInt(v, 77);
  VmPushInt(3);
  VmPushLong(v);
  Call(C, 165);
  EXPECT_EQ(Errors(), std::vector<int16_t>{kVmErrIndex});
  EXPECT_EQ(VmPeekInt(v), 77);
  // Only one text was defined, so label 2 is refused just as a field number would be.
  VmPushInt(2);
  VmPushInt(5);
  VmPushInt(6);
  VmPushLong(StrVar("text"));
  Call(C, 151);
  EXPECT_EQ(Errors(), std::vector<int16_t>{kVmErrIndex});
  // A definition larger than the form holds keeps the previous one.
  Define(1, 1, kFormElements + 1);
  EXPECT_EQ(Errors(), std::vector<int16_t>{kVmErrIndex});
  // The count from the first definition still stands, so the oversized one was refused before it
  // changed the panel.
  EXPECT_EQ(FormBlock()->panel.elementCount, 2);
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
