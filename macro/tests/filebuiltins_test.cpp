// The file and directory built-ins through the dispatch: text and binary
// files in the macro's file variable, the kept handles, and the folders in
// which a macro may change files.
#include <filesystem>
#include <fstream>

#include "kernel/base/fileio.h"
#include "macro/files/confine.h"
#include "macro/runmacro.h"
#include "macro/tests/confine_fixture.h"
#include "testing/tempdir.h"

namespace fs = std::filesystem;

namespace {

using enum VmTable;

class FileBuiltinTest : public ConfinedBuiltinTest {
 protected:
  void SetUp() override {
    ConfinedBuiltinTest::SetUp();
    MacroFilesForget();
  }
  void TearDown() override {
    MacroFilesCloseAll();
    ConfinedBuiltinTest::TearDown();
  }
  int32_t FileVar() { return Var(144); }
  int16_t Create(int32_t f, const std::string& name, bool text = true) {
    VmPushLong(f);
    PushStrVar(StrVar(name));
    VmPushBool(text);
    Call(Op, 151);
    return VmPopInt16();
  }
  int16_t OpenFile(int32_t f, const std::string& name, bool text, int16_t mode) {
    VmPushLong(f);
    PushStrVar(StrVar(name));
    VmPushBool(text);
    VmPushInt(mode);
    Call(Op, 150);
    return VmPopInt16();
  }
  int16_t OnFile(uint8_t op, int32_t f) {
    VmPushLong(f);
    Call(Op, op);
    return VmPopInt16();
  }
  int16_t Named(uint8_t n, const std::string& name) {
    PushStrVar(StrVar(name));
    Call(A, n);
    return VmPopInt16();
  }
};

TEST_F(FileBuiltinTest, ATextFileCarriesTheCzechTextAndItsNumbers) {
  const std::string name = (dir_ / "vystup.txt").string();
  const int32_t f = FileVar();
  ASSERT_EQ(Create(f, name), 0);
  const std::string cz = CzechOem();
  VmPushLong(f);
  PushStrVar(StrVar(cz));
  Call(Op, 160);
  EXPECT_EQ(VmPopInt16(), 0);
  EXPECT_EQ(OnFile(162, f), 0);
  VmPushLong(f);
  VmPushInt(-12);
  Call(Op, 158);
  EXPECT_EQ(VmPopInt16(), 0);
  EXPECT_EQ(OnFile(152, f), 0);
  EXPECT_EQ(Slurp(name), cz + "\r\n-12");

  ASSERT_EQ(OpenFile(f, name, true, 0), 0);
  const int32_t s = StrVar("", 255), v = Var(2);
  VmPushLong(f);
  PushStrVar(s);
  Call(Op, 155);
  EXPECT_EQ(VmPopInt16(), 0);
  EXPECT_EQ(Str(s), cz);
  EXPECT_EQ(OnFile(157, f), 0);
  VmPushLong(f);
  VmPushLong(v);
  Call(Op, 153);
  EXPECT_EQ(VmPopInt16(), 0);
  EXPECT_EQ(VmPeekInt(v), -12);
  VmPushLong(f);
  Call(Op, 163);
  VmPopBool();
  EXPECT_EQ(OnFile(152, f), 0);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(FileBuiltinTest, BadWordsModesAndForgedHandles) {
  const fs::path name = dir_ / "cisla.txt";
  std::ofstream(name) << "12x 5";
  const int32_t f = FileVar(), v = Var(2);
  // A text file with a mode: -5, nothing opened.
  EXPECT_EQ(OpenFile(f, name.string(), true, 1), -5);
  ASSERT_EQ(OpenFile(f, name.string(), true, 0), 0);
  VmPushLong(f);
  VmPushLong(v);
  Call(Op, 153);
  EXPECT_EQ(VmPopInt16(), -3);
  OnFile(152, f);

  // A record whose handle the machine did not open reaches no file: here
  // the handle of a file the kernel holds open.
  FileCtl kernelFile;
  ASSERT_EQ(FileCtlCreate(kernelFile, (dir_ / "kernel.bin").string(), false), 0);
  FileCtl forged{};
  forged.handle = kernelFile.handle;
  forged.text = 0;
  VmPoke(&forged, f, int(sizeof forged));
  VmPushLong(f);
  VmPushInt(0x4142);
  Call(Op, 158);
  EXPECT_NE(VmPopInt16(), 0);
  FileCtlClose(kernelFile);
  EXPECT_EQ(fs::file_size(dir_ / "kernel.bin"), 0u);

  // A46 keeps two bytes for the line end.
  ASSERT_EQ(OpenFile(f, name.string(), true, 0), 0);
  VmPushLong(f);
  VmPushInt(80);
  Call(A, 46);
  FileCtl rec;
  VmPeek(&rec, f, int(sizeof rec));
  EXPECT_EQ(rec.recLen, 82);
  // Left open: the end of the run closes it.
  MacroFilesCloseAll();
  EXPECT_EQ(FileCtlClose(rec), 1) << "the handle was closed already";
  EXPECT_TRUE(StackEmpty());
}

// A macro that writes its file variable's read-ahead position or count
// beyond the variable's buffer reads nothing from beyond it: the run stops
// with the bad-memory error, the string variable as it was.
TEST_F(FileBuiltinTest, AReadAheadBeyondTheBufferStopsTheRun) {
  const fs::path name = dir_ / "radky.txt";
  std::ofstream(name) << "abc\r\n";
  const int32_t f = FileVar();
  struct Case {
    uint16_t pos, count;
  } cases[] = {{200, 40}, {100, 60}, {60000, 5}};
  for (const Case& c : cases) {
    ASSERT_EQ(OpenFile(f, name.string(), true, 0), 0);
    FileCtl rec;
    VmPeek(&rec, f, int(sizeof rec));
    rec.bufPos = c.pos;
    rec.bufCount = c.count;
    VmPoke(&rec, f, int(sizeof rec));
    const int32_t s = StrVar("před", 255);
    VmPushLong(f);
    PushStrVar(s);
    Call(Op, 155);
    EXPECT_EQ(Errors(), std::vector<int16_t>{kVmErrBadCode}) << c.pos;
    EXPECT_EQ(Str(s), "před") << c.pos;
    EXPECT_TRUE(StackEmpty()) << c.pos;
    MacroFilesCloseAll();
  }
}

TEST_F(FileBuiltinTest, ChangesStayInsideTheDrawingProjectAndTemporaryFolders) {
  fs::create_symlink(outside_, dir_ / "ven");
  struct Case {
    const char* what;
    std::string path;
    bool answer;
    bool written;
    int asks;
  } cases[] = {
      {"drawing folder", (dir_ / "a.txt").string(), false, true, 0},
      {"temporary folder", (dir_ / "work" / "b.txt").string(), false, true, 0},
      {"outside, refused", outside_ + "/c.txt", false, false, 1},
      {"outside, allowed", outside_ + "/d.txt", true, true, 1},
      {"a link leading out", (dir_ / "ven" / "e.txt").string(), false, false, 1},
      {"dot-dot leading out", (dir_ / "work" / ".." / ".." / fs::path(outside_).filename() / "f.txt").string(), false,
       false, 1},
      {"dot-dot staying in", (dir_ / "work" / ".." / "g.txt").string(), false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    asked_ = 0;
    answer_ = c.answer;
    const int32_t f = FileVar();
    const int16_t st = Create(f, c.path);
    EXPECT_EQ(st == 0, c.written);
    EXPECT_EQ(fs::exists(c.path), c.written);
    EXPECT_EQ(asked_, c.asks);
    if (st == 0) OnFile(152, f);
  }
  // An allowed path is asked for once per run.
  asked_ = 0;
  answer_ = false;
  const int32_t f = FileVar();
  EXPECT_EQ(Create(f, outside_ + "/d.txt"), 0);
  OnFile(152, f);
  EXPECT_EQ(asked_, 0);
  MacroFilesForget();  // the next run
  EXPECT_NE(Create(f, outside_ + "/d.txt"), 0);
  EXPECT_EQ(asked_, 1);

  // Deleting, copying onto, renaming and folders are confined as well.
  std::ofstream(outside_ + "/keep.txt") << "x";
  EXPECT_EQ(Named(105, outside_ + "/keep.txt"), -1);
  EXPECT_TRUE(fs::exists(outside_ + "/keep.txt"));
  PushStrVar(StrVar((dir_ / "a.txt").string()));
  PushStrVar(StrVar(outside_ + "/keep.txt"));
  Call(A, 106);
  EXPECT_EQ(VmPopInt16(), 1);
  EXPECT_EQ(Slurp(outside_ + "/keep.txt"), "x");
  PushStrVar(StrVar(outside_ + "/keep.txt"));
  PushStrVar(StrVar((dir_ / "moved.txt").string()));
  Call(A, 107);
  EXPECT_EQ(VmPopInt16(), -1);
  EXPECT_NE(Named(25, outside_ + "/novy"), 0);
  EXPECT_FALSE(fs::exists(outside_ + "/novy"));
  EXPECT_EQ(Named(25, (dir_ / "novy").string()), 0);
  EXPECT_EQ(Named(25, (dir_ / "novy").string()), 5);
  EXPECT_EQ(Named(27, (dir_ / "novy").string()), 0);
  EXPECT_EQ(Named(105, (dir_ / "a.txt").string()), 0);
  // Reading is not confined.
  ASSERT_EQ(OpenFile(f, outside_ + "/keep.txt", true, 0), 0);
  OnFile(152, f);
  EXPECT_TRUE(StackEmpty());
}

// MakeDir makes the whole name: its first 79 bytes were another folder.
TEST_F(FileBuiltinTest, MakeDirMakesTheWholeNameBeyondSeventyNineCharacters) {
  const fs::path deep = dir_ / std::string(90, 'm');
  EXPECT_EQ(Named(25, deep.string()), 0);
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_EQ(Named(25, deep.string()), 5);
  EXPECT_EQ(Named(27, deep.string()), 0);
  EXPECT_FALSE(fs::exists(deep));
  for (const fs::directory_entry& e : fs::directory_iterator(dir_))  // no cut folder beside it
    EXPECT_NE(e.path().filename().string().rfind("mm", 0), 0u) << e.path();
  EXPECT_TRUE(StackEmpty());
}

TEST_F(FileBuiltinTest, DirectorySearchWritesOnlyWhatItFound) {
  std::ofstream(dir_ / "work" / "JEDNA.TXT") << "1";
  const int32_t r = Var(80), name = StrVar("beze", 20), attr = Var(2);
  VmPokeInt(attr, 77);
  // The search record holds a mask of at most 76 characters: under a long
  // temporary folder the folder is named short.
  ShortNames names((dir_ / "work").string(), 76);
  PushStrVar(StrVar(names("*.TXT")));
  VmPushInt(0);
  VmPushLong(r);
  Call(A, 103);
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    PushStrVar(name);
    VmPushLong(attr);
    VmPushLong(r);
    Call(A, 104);
    if (!VmPopBool()) break;
    seen.push_back(Str(name));
  }
  EXPECT_EQ(seen, std::vector<std::string>{"JEDNA.TXT"});
  EXPECT_EQ(Str(name), "JEDNA.TXT");
  Call(B, 66);
  EXPECT_TRUE(StackEmpty());
}

// The macro names its files in the drawing's OEM code page; on disk the
// names are UTF-8, and a search hands them back in the OEM code page.
TEST_F(FileBuiltinTest, CzechFileNamesAreUtf8OnDisk) {
  // The drawing's folder (the shortest one a macro may write in): a search
  // record holds a mask of at most 76 characters, so under a long temporary
  // folder the folder is named short.
  ShortNames names(dir_.string(), 60);
  const std::string folder = names("");
  const std::string utf8 = "Příliš žluťoučký.txt", renamed = "kůň úpěl ďábelské ódy.txt";
  ASSERT_LE((folder + plat::Utf8ToOem("Příliš*.txt")).size(), 76u) << "the temporary folder's name is too long";
  const int32_t f = FileVar();
  ASSERT_EQ(Create(f, folder + plat::Utf8ToOem(utf8)), 0);
  const std::string cz = CzechOem();
  VmPushLong(f);
  PushStrVar(StrVar(cz));
  Call(Op, 160);
  EXPECT_EQ(VmPopInt16(), 0);
  EXPECT_EQ(OnFile(152, f), 0);
  EXPECT_TRUE(fs::exists(fs::u8path(folder + utf8)));
  EXPECT_EQ(Slurp(folder + utf8), cz);

  ASSERT_EQ(OpenFile(f, folder + plat::Utf8ToOem(utf8), true, 0), 0);
  EXPECT_EQ(OnFile(152, f), 0);
  PushStrVar(StrVar(folder + plat::Utf8ToOem(utf8)));
  Call(A, 108);
  EXPECT_TRUE(VmPopBool());

  // A search finds it by its OEM name.
  const int32_t r = Var(80), name = StrVar("", 80), attr = Var(2);
  PushStrVar(StrVar(folder + plat::Utf8ToOem("Příliš*.txt")));
  VmPushInt(0);
  VmPushLong(r);
  Call(A, 103);
  PushStrVar(name);
  VmPushLong(attr);
  VmPushLong(r);
  Call(A, 104);
  EXPECT_TRUE(VmPopBool());
  EXPECT_EQ(Str(name), plat::Utf8ToOem(utf8));
  Call(B, 66);

  PushStrVar(StrVar(folder + plat::Utf8ToOem(utf8)));
  PushStrVar(StrVar(folder + plat::Utf8ToOem(renamed)));
  Call(A, 107);
  EXPECT_EQ(VmPopInt16(), 0);
  EXPECT_FALSE(fs::exists(fs::u8path(folder + utf8)));
  EXPECT_TRUE(fs::exists(fs::u8path(folder + renamed)));
  EXPECT_EQ(Named(105, folder + plat::Utf8ToOem(renamed)), 0);
  EXPECT_FALSE(fs::exists(fs::u8path(folder + renamed)));
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
