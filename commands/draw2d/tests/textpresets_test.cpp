// The text parameter presets: saving under a name (asked before an old one
// is replaced, the file kept sorted), loading with a size relative to the
// plot scale, deleting, the pages of names on the keys, and the file being
// replaced through a temporary file so that a failed write keeps it whole.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "commands/draw2d/tests/subcmd_doubles.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "commands/draw2d/text/textpresets.h"
#include "kernel/base/keys.h"
#include "kernel/base/strings.h"

namespace {

class TextPresetsTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    SubCmdDoubles::Install();
    std::filesystem::create_directories(dir_ / "presets");
    SetConfigPath(6, (dir_ / "presets").string() + "/");
    file_ = TextPresetFileName();
    KernelGlobals->ScaleIndex = 1;
    KernelGlobals->ScaleTable[0] = 50;
  }
  std::vector<TTextPreset> Read() {
    std::vector<TTextPreset> list;
    EXPECT_TRUE(TextPresetsRead(file_, list));
    return list;
  }
  void WriteNames(int n) {
    std::ofstream f(file_, std::ios::binary);
    for (int i = 0; i < n; ++i) f << "*N" << (i < 10 ? "0" : "") << i << "\r\n1.0\r\n0.0\r\n1\r\n0.0\r\n1.0\r\n1.0\r\nroman\r\n0\r\n1.0\r\n";
  }
  int FilesInFolder() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / "presets")) n += e.is_regular_file() ? 1 : 0;
    return n;
  }
  std::string file_;
};

// Limits the size of files this process writes for as long as it lives
// (the signal such a write raises is ignored, so the write fails instead).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = old_;
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldSignal_)(int) = nullptr;
};

TEST_F(TextPresetsTest, SavedPresetsReplaceTheirNameAfterAskingAndStaySorted) {
  { std::ofstream(file_, std::ios::binary) << "junk line\r\n"; }
  DwgTextParams(0).size = 200;
  ScriptedSession s;
  s.Start(kCmdTextPresets);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(2), ScriptedSession::Msg(3914, 8));
  s.Key(kKeyF1 + 1).Line("zeta").Key(kKeyF1 + 1).Line("alpha").Run();
  auto list = Read();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].nameLine, "*ALPHA");
  EXPECT_EQ(list[1].nameLine, "*ZETA");
  // The same name in another case: asked first, then replaced.
  DwgTextParams(0).size = 300;
  SubCmdDoubles::Answers().push_back(true);
  s.Key(kKeyF1 + 1).Line("Zeta").Run();
  list = Read();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(StrToRealDef(list[1].values[0], 0), 300);
  EXPECT_EQ(FilesInFolder(), 1) << "no temporary file is left behind";
  // A "no" keeps the old one.
  DwgTextParams(0).size = 400;
  s.Key(kKeyF1 + 1).Line("alpha").Run();  // the double answers no
  EXPECT_EQ(StrToRealDef(Read()[0].values[0], 0), 200);
  s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
}

TEST_F(TextPresetsTest, ARelativeSizeFollowsThePlotScaleAndNamesAreFoundInAnyCase) {
  DwgTextParams(0).size = 100;
  TextCmdSettings().sizeRelative = 1;
  KernelGlobals->ScaleTable[0] = 50;
  ASSERT_TRUE(TextPresetsWrite(file_, {TextPresetFromSettings("big")}));
  DwgTextParams(0).size = 1;
  KernelGlobals->ScaleTable[0] = 100;
  ScriptedSession s;
  s.Start(kCmdTextPresets);
  s.Key(kKeyF1).Line("BiG").Run();
  EXPECT_FLOAT_EQ(DwgTextParams(0).size, 200);
  // A name that is not there.
  s.Key(kKeyF1).Line("none").Run();
  bool told = false;
  for (const std::string& t : s.InfoLog()) told = told || t.find("none") != std::string::npos;
  EXPECT_TRUE(told);
  // A stored scale of 0 keeps the saved size.
  auto list = Read();
  list[0].values[8] = "0";
  ASSERT_TRUE(TextPresetsWrite(file_, list));
  s.Key(kKeyShiftF10).Key(kKeyF1).Line("big").Run();
  EXPECT_FLOAT_EQ(DwgTextParams(0).size, 100);
}

TEST_F(TextPresetsTest, SeventyNamesListFiftyNineOnPagesOfFifteen) {
  WriteNames(70);
  ScriptedSession s;
  s.Start(kCmdTextPresets);
  s.Key(kKeyF1).Run();
  EXPECT_EQ(s.KeyLabel(1), "N00");
  EXPECT_EQ(s.KeyLabel(17), ScriptedSession::Msg(3299, 8));
  EXPECT_EQ(s.KeyLabel(16), "");
  s.Key(kKeyShiftF1 + 6).Key(kKeyShiftF1 + 6).Key(kKeyShiftF1 + 6).Run();
  EXPECT_EQ(s.KeyLabel(1), "N45");
  EXPECT_EQ(s.KeyLabel(14), "N58");
  EXPECT_EQ(s.KeyLabel(15), "");
  EXPECT_EQ(s.KeyLabel(17), "");
  EXPECT_EQ(s.KeyLabel(16), ScriptedSession::Msg(3300, 8));
  // F3 deletes: the first name on the keys.
  s.Key(kKeyShiftF10).Key(kKeyF1 + 2).Key(kKeyF1).Run();
  EXPECT_EQ(Read().size(), 69u);
  EXPECT_EQ(TextPresetFind(Read(), "N00"), -1);
}

TEST_F(TextPresetsTest, DeletingTheOnlyPresetLeavesAnEmptyFile) {
  ASSERT_TRUE(TextPresetsWrite(file_, {TextPresetFromSettings("one")}));
  ScriptedSession s;
  s.Start(kCmdTextPresets);
  s.Key(kKeyF1 + 2).Line("one").Run();
  EXPECT_TRUE(std::filesystem::exists(file_));
  EXPECT_EQ(std::filesystem::file_size(file_), 0u);
}

TEST_F(TextPresetsTest, AFailedWriteKeepsTheOldFileWhole) {
  ASSERT_TRUE(TextPresetsWrite(file_, {TextPresetFromSettings("one")}));
  const auto before = Read();
  // Writes beyond a few bytes fail (the file-size limit): the new content
  // cannot be written whole.
  {
    FileSizeLimit limit(8);
    EXPECT_FALSE(TextPresetsWrite(file_, {TextPresetFromSettings("two"), TextPresetFromSettings("three")}));
  }
  EXPECT_EQ(FilesInFolder(), 1) << "no temporary file is left behind";
  const auto after = Read();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].nameLine, before[0].nameLine);
}

TEST_F(TextPresetsTest, AMissingFileIsCreatedWhenTheUserAgrees) {
  SubCmdDoubles::Answers().push_back(true);
  ScriptedSession s;
  s.Start(kCmdTextPresets);
  ASSERT_TRUE(s.Run());
  EXPECT_TRUE(std::filesystem::exists(file_));
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3913, 8));
  std::filesystem::remove(file_);
  s.Start(kCmdTextPresets);
  EXPECT_FALSE(s.Run());  // declined: the command ends
  EXPECT_FALSE(std::filesystem::exists(file_));
}

}  // namespace
