// The console built-ins of the console and its cells, on a console of the
// test's own: the Czech test text written as a macro holds it (OEM) reads
// back from the cells unchanged.
#include <fstream>

#include "shell/crtio.h"
#include "shell/crtscreen.h"
#include "shell/tests/crt_fixture.h"
#include "kernel/base/keys.h"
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

// A window record in macro memory, filled through C219.
class ConsoleWindowTest : public ConsoleBuiltinTest {
 protected:
  int32_t Window(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const std::string& title, int16_t scheme,
                 int16_t style, bool flag) {
    const int32_t w = Var(94);
    VmPushLong(w);
    for (int16_t v : {x1, y1, x2, y2}) VmPushInt(v);
    PushStrVar(StrVar(title));
    VmPushInt(scheme);
    VmPushInt(style);
    VmPushBool(flag);
    Call(C, 219);
    return w;
  }
  int16_t WinInt(uint8_t n, int32_t w) {
    VmPushLong(w);
    Call(C, n);
    return VmPopInt16();
  }
};

TEST_F(ConsoleWindowTest, RecordsKeepWhatTheMacroGave) {
  struct Case {
    int16_t scheme, style;
    uint8_t storedScheme, storedStyle;
  } cases[] = {{3, 1, 3, 1}, {8, 0, 8, 0}, {12, 2, 0, 0}, {0, 1, 0, 1}, {-1, 5, 0, 0}};
  for (const Case& c : cases) {
    const int32_t w = Window(10, 5, 30, 9, "okno", c.scheme, c.style, true);
    EXPECT_EQ(VmPeekByte(w + 91), c.storedScheme) << c.scheme;
    EXPECT_EQ(VmPeekByte(w + 90), c.storedStyle) << c.style;
    EXPECT_EQ(WinInt(224, w), c.storedStyle);
  }
  // Corners and flag read back; width and height are not clamped.
  const std::string cz = CzechOem();
  const int32_t w = Window(10, 8, 29, 5, cz + std::string(60, '.'), 1, 1, true);
  EXPECT_EQ(WinInt(222, w), 20);
  EXPECT_EQ(WinInt(223, w), -2);
  const int32_t v[4] = {Var(2), Var(2), Var(2), Var(2)}, flag = Var(1);
  VmPushLong(w);
  for (int32_t a : v) VmPushLong(a);
  VmPushLong(flag);
  Call(C, 220);
  EXPECT_EQ(VmPeekInt(v[0]), 10);
  EXPECT_EQ(VmPeekInt(v[3]), 5);
  EXPECT_EQ(VmPeekByte(flag), 1);
  // The title is cut to 80 characters and reads back unchanged.
  const int32_t t = StrVar("");
  VmPushLong(w);
  PushStrVar(t);
  Call(C, 225);
  EXPECT_EQ(Str(t), (cz + std::string(60, '.')).substr(0, 80));
  // Bit 7 of a stored style is not part of it.
  VmPokeByte(w + 90, 0x81);
  EXPECT_EQ(WinInt(224, w), 1);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ConsoleWindowTest, OpenWriteAndCloseAWindow) {
  const std::string cz = CzechOem();
  VmPushInt(1);
  VmPushInt(7);
  PushStrVar(StrVar("pod oknem"));
  Call(C, 206);
  const int32_t w = Window(5, 4, 50, 10, "Titulek", 0, 1, false);
  VmPushLong(w);
  VmPushBool(true);
  Call(C, 228);
  EXPECT_EQ(uint8_t(Row(4, 5, 1)[0]), 201);
  EXPECT_EQ(uint8_t(Row(10, 50, 1)[0]), 188);
  EXPECT_EQ(Row(4, (5 + 50 - 7) / 2, 7), "Titulek");
  EXPECT_EQ(Row(7, 6, 9), std::string(9, ' '));  // the inside is cleared
  // Window-relative text, and two characters one after the other.
  VmPushLong(w);
  VmPushInt(1);
  VmPushInt(1);
  PushStrVar(StrVar(cz));
  Call(C, 235);
  EXPECT_EQ(Row(5, 6, int(cz.size())), cz);
  const int32_t col = Var(2), row = Var(2);
  VmPokeInt(col, 3);
  VmPokeInt(row, 2);
  for (uint8_t ch : {uint8_t('A'), uint8_t(0xA7)}) {
    VmPushLong(w);
    VmPushLong(col);
    VmPushLong(row);
    VmPushByte(ch);
    Call(C, 236);
  }
  EXPECT_EQ(VmPeekInt(col), 5);
  EXPECT_EQ(Row(6, 8, 2), "A\xA7");
  // A new title redraws the top line with the frame's own line character.
  VmPushLong(w);
  PushStrVar(StrVar("Nový"));
  Call(C, 226);
  EXPECT_EQ(uint8_t(Row(4, 10, 1)[0]), 205);
  // Closing brings back what was under the window.
  VmPushLong(w);
  Call(C, 229);
  EXPECT_EQ(Row(7, 1, 9), "pod oknem");
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ConsoleWindowTest, FieldsAreEditedAndWrittenBack) {
  const std::string cz = CzechOem();
  const int32_t w = Window(1, 2, 79, 8, "", 0, 0, false);
  const int32_t f = Var(176);
  const auto fill = [&](const std::string& text, const std::string& ok, int16_t cursor, int16_t maxLen) {
    VmPushLong(f);
    VmPushInt(2);
    VmPushInt(60);
    VmPushInt(1);
    PushStrVar(StrVar(text));
    PushStrVar(StrVar(ok));
    VmPushInt(cursor);
    VmPushInt(1);
    VmPushInt(maxLen);
    Call(C, 248);
  };
  fill("", cz, 1, 60);
  EXPECT_EQ(VmPeekInt(f + 174), 60);
  for (unsigned char c : cz) KeyBufPut(c);
  KeyBufPut(13);
  VmPushLong(w);
  VmPushLong(f);
  Call(C, 250);
  EXPECT_EQ(VmPopInt16(), 13);
  Str255 text;
  VmPeekStr(f + 6, text, 80);
  EXPECT_EQ(text.str(), cz);
  EXPECT_EQ(VmPeekInt(f + 170), int16_t(cz.size() + 1));
  EXPECT_EQ(Row(3, 3, int(cz.size())), cz);

  // An empty set of allowed characters gives back the first key.
  fill("abc", "", 1, 10);
  KeyBufPut('k');
  VmPushLong(w);
  VmPushLong(f);
  Call(C, 250);
  EXPECT_EQ(VmPopInt16(), 'k');

  // A record whose words point outside the text is edited within it.
  fill("ab", "xyz", 1, 10);
  VmPokeInt(f + 170, -40);
  VmPokeInt(f + 172, -3);
  VmPokeInt(f + 174, 3000);
  for (int i = 0; i < 100; ++i) KeyBufPut('x');
  KeyBufPut(13);
  VmPushLong(w);
  VmPushLong(f);
  Call(C, 250);
  EXPECT_EQ(VmPopInt16(), 13);
  VmPeekStr(f + 6, text, 255);
  EXPECT_EQ(text.len(), 80);
  EXPECT_EQ(VmPeekInt(f + 174), 3000);  // the record's own word stays
  KeyBufClear();
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(ConsoleWindowTest, BusyMarkCountsPhases) {
  Call(C, 242);
  EXPECT_FALSE(VmPopBool());
  for (bool on : {true, true, false}) {
    VmPushBool(on);
    Call(C, 241);
  }
  Call(C, 242);
  EXPECT_TRUE(VmPopBool());
  VmPushBool(false);
  Call(C, 241);
  Call(C, 242);
  EXPECT_FALSE(VmPopBool());
  EXPECT_EQ(Row(25, 79, 1), " ");
  EXPECT_TRUE(StackEmpty());
}


// B92: a text file of a Czech name in the console's file browser, started on
// the line the macro names; Enter takes it back into the macro's variable,
// cut to the variable. A file that is not there answers -1, nothing taken.
TEST_F(ConsoleBuiltinTest, TextFileBrowsedAndLineTaken) {
  ASSERT_TRUE(LoadTestMessages(dir_ / "crt.msg", CrtTestTexts(), 2500));
  const std::string cz = CzechOem();
  const std::string utf8Name = (dir_ / "work" / "Příliš žluťoučký kůň.txt").string();
  std::ofstream(utf8Name, std::ios::binary) << "první\r\n" << cz << "\r\nPlzeň\r\n";
  struct Case {
    std::string file, line;
    int16_t cap, result;
    std::string taken;
  };
  const std::string oemName = plat::Utf8ToOem(utf8Name);
  for (const Case& c : {Case{oemName, cz, 80, 0, cz.substr(0, 15)},
                        Case{oemName, cz, 10, 0, cz.substr(0, 10)},
                        Case{oemName + "x", "beze změny", 80, -1, "beze změny"}}) {
    KeyBufClear();
    KeyBufPut(13);  // Enter takes the line the browser starts on
    const int32_t file = StrVar(c.file), line = StrVar(c.line, c.cap);
    PushStrVar(file);
    PushStrVar(line);
    Call(B, 92);
    EXPECT_EQ(VmPopInt16(), c.result) << c.file;
    EXPECT_EQ(Str(line), c.taken);
    EXPECT_EQ(Str(file), c.file);
  }
  KeyBufClear();
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
