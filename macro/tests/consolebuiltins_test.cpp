// The console built-ins of the console and its cells, on a console of the
// test's own: the Czech test text written as a macro holds it (OEM) reads
// back from the cells unchanged.
#include "app/shell/crtio.h"
#include "app/shell/crtscreen.h"
#include "macro/tests/builtin_fixture.h"

namespace {

using enum VmTable;

class ConsoleBuiltinTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    SetCrtConsole(&crt_);
    CrtInit(false, 0);
  }
  void TearDown() override {
    SetCrtConsole(nullptr);
    BuiltinTest::TearDown();
  }
  std::string Row(int r, int from, int n) const { return crt_.RowText(r).substr(size_t(from - 1), size_t(n)); }
  TCrt32 crt_;
};

TEST_F(ConsoleBuiltinTest, TextsCellsColoursAndTheCursor) {
  const std::string cz = CzechOem();
  VmPushInt(3);
  VmPushInt(5);
  PushStrVar(StrVar(cz));
  Call(C, 206);
  EXPECT_EQ(Row(5, 3, int(cz.size())), cz);
  VmPushInt(1);
  VmPushInt(2);
  VmPushByte(0xA7);  // "ž" in OEM 852
  Call(C, 205);
  EXPECT_EQ(uint8_t(Row(2, 1, 1)[0]), 0xA7);
  VmPushInt(10);
  VmPushInt(10);
  VmPushInt(12);
  VmPushInt(11);
  VmPushByte('#');
  Call(C, 211);
  EXPECT_EQ(Row(11, 10, 3), "###");
  EXPECT_EQ(Row(12, 10, 3), "   ");

  VmPushInt(4);
  Call(C, 192);
  Call(C, 193);
  EXPECT_EQ(VmPopInt16(), 4);
  Call(C, 202);  // kept, changed, taken back
  VmPushInt(9);
  Call(C, 192);
  Call(C, 203);
  Call(C, 193);
  EXPECT_EQ(VmPopInt16(), 4);

  VmPushInt(7);
  VmPushInt(9);
  Call(C, 200);
  const int32_t col = Var(2), row = Var(2);
  VmPushLong(col);
  VmPushLong(row);
  Call(C, 201);
  EXPECT_EQ(VmPeekInt(col), 7);
  EXPECT_EQ(VmPeekInt(row), 9);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ConsoleBuiltinTest, FramesInCodePage437SavedScreensAndRowsReadBack) {
  for (int16_t v : {20, 3, 30, 6, 1}) VmPushInt(v);
  VmPushBool(false);
  Call(C, 213);
  EXPECT_EQ(uint8_t(Row(3, 20, 1)[0]), 201);  // double frame corners and lines
  EXPECT_EQ(uint8_t(Row(3, 21, 1)[0]), 205);
  EXPECT_EQ(uint8_t(Row(6, 30, 1)[0]), 188);
  EXPECT_EQ(uint8_t(Row(4, 20, 1)[0]), 186);
  Call(C, 216);
  const std::string cz = CzechOem();
  VmPushInt(1);
  VmPushInt(10);
  PushStrVar(StrVar(cz));
  Call(C, 206);
  const int32_t s = StrVar("");
  VmPushInt(1);
  VmPushInt(10);
  PushStrVar(s);
  Call(B, 112);
  EXPECT_EQ(Str(s).substr(0, cz.size()), cz);
  EXPECT_EQ(Str(s).size(), 80u);
  Call(C, 217);  // the saved screen comes back: row 10 blank again
  EXPECT_EQ(Row(10, 1, 5), "     ");
  const int32_t c = Var(1);
  VmPushInt(20);
  VmPushInt(3);
  VmPushLong(c);
  Call(B, 106);
  EXPECT_EQ(VmPeekByte(c), 201);
  PushStrVar(StrVar("x"));
  Call(B, 109);
  EXPECT_EQ(VmPopInt16(), 0);
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
