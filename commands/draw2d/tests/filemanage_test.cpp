// File management through the input gate, with the file selection and the
// yes/no question answered by stand-ins: files with Czech names are copied,
// deleted and renamed in the drawing folder, a copy onto itself and a rename
// in the templates folder are refused, and the info line names the files in
// the drawing's code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "shell/dwgsave.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;

// The selection's answers in turn (name without folder and extension, full
// name with extension, both UTF-8); none left: cancelled.
std::vector<std::pair<std::string, std::string>> g_files;
std::vector<uint8_t> g_dialogKinds;
int16_t FakeSelectFile(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  auto* rec = static_cast<TSelectFileArgRec*>(arg);
  g_dialogKinds.push_back(uint8_t(KernelGlobals->FileDialogKind));
  KernelGlobals->FileDialogKind = 0;
  if (g_files.empty()) {
    rec->status = 2;
    rec->endKey = kKeyShiftF10;
    return kResultDone;
  }
  rec->status = 0;
  StrFromView(static_cast<unsigned char*>(rec->name), 255, plat::Utf8ToAnsi(g_files.front().first));
  StrFromView(static_cast<unsigned char*>(rec->fullName), 255, plat::Utf8ToAnsi(g_files.front().second));
  g_files.erase(g_files.begin());
  return kResultDone;
}
std::vector<int16_t> g_answers;  // yes (1) or no (0) in turn; none left: yes
int16_t FakeYesNo(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  int16_t a = 1;
  if (!g_answers.empty()) a = g_answers.front(), g_answers.erase(g_answers.begin());
  static_cast<TYesNoArgRec*>(arg)->answer = a;
  return kResultDone;
}

const std::string kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

class FileManageTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterCommand(kCmdFileManage, CmdFileManage);
    RegisterCommand(504, FakeSelectFile);
    RegisterCommand(531, FakeYesNo);
    g_files.clear();
    g_answers.clear();
    g_dialogKinds.clear();
    dwgs_ = dir_ / "vykresy";
    templates_ = dir_ / "sablony";
    fs::create_directories(dwgs_);
    fs::create_directories(templates_);
    SetPath(0, plat::Utf8ToAnsi(dwgs_.string() + "/"));
    SetPath(1, plat::Utf8ToAnsi(templates_.string() + "/"));
  }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The selection's answer for a drawing file (UTF-8 stem) in the folder.
  static std::pair<std::string, std::string> Dwg6(const fs::path& dir, const std::string& stem) {
    return {stem, (dir / (stem + ".VX6")).string()};
  }
  // An info text as the info line shows it, turned back into UTF-8.
  std::string InfoUtf8() const { return plat::OemToUtf8(s.Info()); }
  fs::path dwgs_, templates_;
  ScriptedSession s;
};

TEST_F(FileManageTest, TheMenuStartsWithTheDrawingTypeMarkedAndAKeyMovesTheMark) {
  s.Start(kCmdFileManage);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(872));
  EXPECT_EQ(s.KeyLabel(6), "*VX6");
  EXPECT_EQ(s.KeyLabel(8), " LY6");
  ASSERT_TRUE(s.Key(kKeyF1 + 7).Run());
  EXPECT_EQ(s.KeyLabel(6), " VX6");
  EXPECT_EQ(s.KeyLabel(8), "*LY6");
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(FileManageTest, ACzechNamedDrawingIsCopiedAndThenTheNextSourceIsAsked) {
  Write(dwgs_ / (kCzech + ".VX6"), "drawing");
  g_files = {Dwg6(dwgs_, kCzech), Dwg6(dwgs_, "kopie " + kCzech)};
  s.Start(kCmdFileManage);
  ASSERT_TRUE(s.Key(kKeyF1).Run());
  EXPECT_EQ(Read(dwgs_ / ("kopie " + kCzech + ".VX6")), "drawing");
  EXPECT_EQ(Read(dwgs_ / (kCzech + ".VX6")), "drawing");
  // The source was chosen as an existing file, the target as a new name;
  // then the next source is asked for (cancelled: the menu again).
  EXPECT_EQ(g_dialogKinds, (std::vector<uint8_t>{1, 2, 1}));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(872));
  bool named = false;
  for (const std::string& i : s.InfoLog()) named |= plat::OemToUtf8(i).find(kCzech + ".VX6 do ") != std::string::npos;
  std::string all;
  for (const std::string& i : s.InfoLog()) all += plat::OemToUtf8(i) + "|";
  EXPECT_TRUE(named) << all;
}

TEST_F(FileManageTest, AnExistingTargetIsOverwrittenOnlyAfterYesAndNeverByItself) {
  Write(dwgs_ / "A.VX6", "new");
  Write(dwgs_ / "B.VX6", "old");
  struct Case {
    int16_t answer;
    std::string expected;
  };
  for (const Case& c : {Case{0, "old"}, Case{1, "new"}}) {
    g_files = {Dwg6(dwgs_, "A"), Dwg6(dwgs_, "B")};
    g_answers = {c.answer};
    s.Start(kCmdFileManage);
    ASSERT_TRUE(s.Key(kKeyF1).Run());
    EXPECT_EQ(Read(dwgs_ / "B.VX6"), c.expected) << c.answer;
    EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  }
  g_files = {Dwg6(dwgs_, "A"), Dwg6(dwgs_, "A")};
  s.Start(kCmdFileManage);
  ASSERT_TRUE(s.Key(kKeyF1).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1825));
  EXPECT_EQ(Read(dwgs_ / "A.VX6"), "new");
}

TEST_F(FileManageTest, DeletingAsksFirstAndReportsTheOutcome) {
  Write(dwgs_ / (kCzech + ".VX6"), "x");
  // No keeps the file; yes deletes it and names it.
  g_files = {Dwg6(dwgs_, kCzech), Dwg6(dwgs_, kCzech)};
  g_answers = {0, 1};
  s.Start(kCmdFileManage);
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());
  EXPECT_FALSE(fs::exists(dwgs_ / (kCzech + ".VX6")));
  bool named = false;
  for (const std::string& i : s.InfoLog())
    named |= plat::OemToUtf8(i).find(kCzech + ".VX6") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  // A file gone meanwhile is said so, and the menu comes back.
  g_files = {Dwg6(dwgs_, "chybí")};
  s.Start(kCmdFileManage);
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());
  EXPECT_NE(InfoUtf8().find("chybí.VX6" + plat::OemToUtf8(ScriptedSession::Msg(1012))), std::string::npos);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(872));
}

TEST_F(FileManageTest, RenamingTakesTheTypedNameAndTemplatesRefuseIt) {
  Write(dwgs_ / "stary.VX6", "x");
  g_files = {Dwg6(dwgs_, "stary")};
  s.Start(kCmdFileManage);
  ASSERT_TRUE(s.Key(kKeyF1 + 2).Run());
  EXPECT_TRUE(s.Editing());
  EXPECT_EQ(s.EditText(), "stary");
  for (int i = 0; i < 5; ++i) s.Key(8);
  // A name that leads into another folder is asked again.
  ASSERT_TRUE(s.Line("../jinam").Run());
  EXPECT_TRUE(s.Editing());
  EXPECT_TRUE(fs::exists(dwgs_ / "stary.VX6"));
  for (int i = 0; i < 8; ++i) s.Key(8);
  ASSERT_TRUE(s.Line(plat::Utf8ToAnsi("kůň")).Run());
  EXPECT_FALSE(fs::exists(dwgs_ / "stary.VX6"));
  EXPECT_EQ(Read(dwgs_ / "kůň.VX6"), "x");
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());

  // Shift+F1: the templates; rename is refused there.
  g_dialogKinds.clear();
  s.Start(kCmdFileManage);
  ASSERT_TRUE(s.Key(kKeyF1 + 25).Key(kKeyF1 + 2).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1014));
  EXPECT_TRUE(g_dialogKinds.empty());
}

}  // namespace
