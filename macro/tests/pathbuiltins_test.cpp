// The path, configuration, program and picture-file built-ins: the station
// file read and (after the question) written, programs refused without the
// user's yes, palette edits of POF files.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "kernel/base/paths.h"
#include "kernel/database/entops.h"
#include "macro/files/confine.h"
#include "macro/runmacro.h"
#include "macro/tests/builtin_fixture.h"

namespace fs = std::filesystem;

namespace {

using enum VmTable;

// Fixture that gives each test its own station folder with a small voxt.cfg and replaces the
// user's question with a recorder: asked_ collects the texts and answer_ is the reply. The reply
// starts as false, so a test that needs a yes must set answer_ before the Call that asks.
class PathBuiltinTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    // The station folder is a sibling of dir_, not a child, so a write to its voxt.cfg falls
    // outside the drawing's folders and raises the question.
    station_ = dir_.string() + "_station";
    fs::remove_all(station_);
    fs::create_directories(station_);
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before CfgPathsInit gets the folder.
    std::ofstream(station_ + "/voxt.cfg") << "[ROOT]\nLONGKEY=ABCDEFGHIJ\nCOUNT=12\n";
    CfgPathsInit(station_);
    MacroFilesForget();
    MacroConfineSetAsk([this](const std::string& q) {
      asked_.push_back(q);
      return answer_;
    });
  }
  void TearDown() override {
    // The callback captured this fixture, so it has to be gone before the fixture is destroyed.
    MacroConfineSetAsk(nullptr);
    CfgPathsInit("");
    fs::remove_all(station_);
    BuiltinTest::TearDown();
  }
  std::string station_;
  std::vector<std::string> asked_;
  bool answer_ = false;
};

// The same folder appears in three encodings: UTF-8 in the test, the ANSI code page in the path
// table and the OEM code page in macro strings. A 21 reads the path entry into a variable and A 22
// stores a variable back, so both conversions are covered.
TEST_F(PathBuiltinTest, AFolderWithCzechLettersReachesTheMacroInItsCodePageAndBack) {
  const std::string folder = (dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy").string() + "/";
  SetPath(kPathTemp, plat::Utf8ToAnsi(folder));
  const int32_t s = StrVar("", 255);
  PushStrVar(s);
  VmPushInt(kPathTemp);
  Call(VmTable::A, 21);
  EXPECT_EQ(Str(s), plat::Utf8ToOem(folder));
  const int32_t t = StrVar(plat::Utf8ToOem(folder + "jiná/"), 255);
  PushStrVar(t);
  VmPushInt(kPathTemp);
  Call(VmTable::A, 22);
  Str255 p;
  GetPath(kPathTemp, p);
  EXPECT_EQ(plat::AnsiToUtf8(p.str()), folder + "jiná/");
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(PathBuiltinTest, TheStationFileIsReadCutToTheVariableAndWrittenOnlyWhenAllowed) {
  const int32_t s = StrVar("", 4);
  VmPushLong(StrVar("LONGKEY"));
  PushStrVar(s);
  Call(B, 80);
  EXPECT_EQ(VmPopInt16(), 0);
  // The variable holds four characters, so ABCDEFGHIJ arrives as ABCD, and the cut still counts as
  // success (0).
  EXPECT_EQ(Str(s), "ABCD");
  const int32_t v = Var(2);
  VmPushLong(StrVar("MISSING"));
  VmPushLong(v);
  Call(B, 81);
  EXPECT_EQ(VmPopInt16(), 1);

  // The station file lies outside the drawing's folders: asked, refused.
  VmPushLong(StrVar("COUNT"));
  VmPushInt(99);
  Call(B, 85);
  EXPECT_EQ(VmPopInt16(), 1);
  // A count of one also proves that the two reads above asked nothing.
  ASSERT_EQ(asked_.size(), 1u);
  VmPushLong(StrVar("COUNT"));
  VmPushLong(v);
  Call(B, 81);
  EXPECT_EQ(VmPopInt16(), 0);
  // The value is read back through B 81, which shows that the refused write left 12 in place.
  EXPECT_EQ(VmPeekInt(v), 12);
  answer_ = true;
  VmPushLong(StrVar("COUNT"));
  VmPushInt(99);
  Call(B, 85);
  EXPECT_EQ(VmPopInt16(), 0);
  VmPushLong(StrVar("COUNT"));
  VmPushLong(v);
  Call(B, 81);
  // The result is not checked here but must still be popped, or the StackEmpty check below would
  // fail.
  VmPopInt16();
  EXPECT_EQ(VmPeekInt(v), 99);
  EXPECT_TRUE(StackEmpty());
}

// answer_ stays false, so the program is refused: B 55 returns 0 after exactly one question, and A
// 147 then pushes false and leaves 0 in err.
TEST_F(PathBuiltinTest, AProgramStartsOnlyAfterTheUserSaidYes) {
  const int32_t err = Var(2);
  PushStrVar(StrVar(station_));
  PushStrVar(StrVar("/bin/true"));
  PushStrVar(StrVar(""));
  VmPushLong(err);
  Call(B, 55);
  EXPECT_EQ(VmPopInt16(), 0);
  ASSERT_EQ(asked_.size(), 1u);
  VmPushLong(StrVar("x"));
  VmPushLong(err);
  Call(A, 147);
  EXPECT_FALSE(VmPopBool());
  EXPECT_EQ(VmPeekLong(err), 0);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(PathBuiltinTest, PofPaletteAndPixelEdits) {
  // The file's name carries Czech text: the macro holds it in the drawing's code page.
  const fs::path pof = dir_ / fs::u8path("Příliš žluťoučký kůň.pof");
  const std::string pofName = plat::Utf8ToOem(dir_.string() + "/Příliš žluťoučký kůň.pof");
  {
    // Four header bytes, 768 palette bytes (256 entries of three) and six pixels make 778 bytes.
    std::string b(4 + 768 + 6, '\0');
    b[0] = 3, b[2] = 2;  // 3 x 2
    // Pixels start at 4 + 768 = 772. Two of them hold 5 and one holds 7, so replacing 5 must
    // change two and spare the third.
    b[772] = 5, b[775] = 5, b[776] = 7;
    std::ofstream(pof, std::ios::binary) << b;
  }
  VmPushLong(StrVar(pofName));
  // Palette entry 2 lies at 4 + 2 * 3 = 10, where the bytes 10, 20, 30 are later found as 0A 14
  // 1E.
  VmPushInt(2);
  VmPushInt(10);
  VmPushInt(20);
  VmPushInt(30);
  Call(C, 122);
  EXPECT_EQ(VmPopInt16(), 0);
  VmPushLong(StrVar(pofName));
  // C 123 takes the old pixel value and then the new one, and changes each pixel that holds the
  // old one.
  VmPushInt(5);
  VmPushInt(9);
  Call(C, 123);
  EXPECT_EQ(VmPopInt16(), 0);
  std::ifstream in(pof, std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(got.size(), 778u);
  EXPECT_EQ(got.substr(10, 3), std::string("\x0A\x14\x1E"));
  EXPECT_EQ(got[772], 9);
  EXPECT_EQ(got[775], 9);
  EXPECT_EQ(got[776], 7);
  // A missing file gives the open error; nothing is asked inside the folder.
  VmPushLong(StrVar((dir_ / "chybi.pof").string()));
  VmPushInt(0);
  VmPushInt(1);
  VmPushInt(2);
  VmPushInt(3);
  Call(C, 122);
  EXPECT_NE(VmPopInt16(), 0);
  // A failed open must not leave a new, empty file behind.
  EXPECT_FALSE(fs::exists(dir_ / "chybi.pof"));
  EXPECT_TRUE(asked_.empty());
  EXPECT_TRUE(StackEmpty());
}

}  // namespace

namespace {

TEST_F(PathBuiltinTest, ViewSettingsWallDimensionWordAndFlagBit) {
  int16_t word = 321;
  std::memcpy(Dwg()->view + 538, &word, 2);
  Dwg()->view[540] = 1;
  const int32_t v = Var(2);
  VmPushLong(v);
  Call(VmTable::A, 246);
  EXPECT_TRUE(VmPopBool());
  EXPECT_EQ(VmPeekInt(v), 321);
  // The bit as it was, then as the macro asked.
  Dwg()->view[632] = 0x01;
  // The rows depend on their order, because each starts from the bit the previous call left: clear
  // to set, set to set, set to clear.
  for (auto [on, before] : {std::pair{true, false}, std::pair{true, true}, std::pair{false, true}}) {
    VmPushBool(on);
    Call(VmTable::A, 252);
    EXPECT_EQ(VmPopBool(), before);
    EXPECT_EQ((Dwg()->view[632] & 4) != 0, on);
  }
  EXPECT_EQ(Dwg()->view[632] & 1, 1);  // the other bits stay
  EXPECT_TRUE(StackEmpty());
}

TEST_F(PathBuiltinTest, TheTextFontNameAndTheKernelSwitches) {
  const std::string before = DwgTextParams(0).font.str();
  PushStrVar(StrVar(plat::Utf8ToOem("Žluťoučký")));
  Call(A, 85);
  // The font name keeps eight characters, so the ninth letter is dropped. Each Czech letter is one
  // byte in the OEM code page, so the cut cannot split one.
  EXPECT_EQ(DwgTextParams(0).font.str(), plat::Utf8ToOem("Žluťoučk"));
  const int32_t s = StrVar("", 4);
  PushStrVar(s);
  Call(A, 84);
  EXPECT_EQ(Str(s), plat::Utf8ToOem("Žluť"));
  DwgTextParams(0).font = before;

  // The member pointer lets one loop check that each built-in sets its own word of KernelGlobals.
  // The word is cleared afterwards so the switch does not stay on.
  struct Case {
    uint8_t builtin;
    int16_t TKernelGlobals::*word;
  };
  for (const Case& c : {Case{250, &TKernelGlobals::LyrFileSwitch}, Case{68, &TKernelGlobals::ElemCmdWord}}) {
    VmPushInt(1);
    Call(c.builtin == 250 ? A : B, c.builtin);
    EXPECT_EQ(KernelGlobals->*c.word, 1) << int(c.builtin);
    KernelGlobals->*c.word = 0;
  }
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
