// Layer files through the input gate, the file dialog and the yes/no
// question answered by stand-ins: a layer written to a file comes back as a
// new layer named after the file (a long or Czech name as the long name), a
// name clash is settled by replacing the old layer or by a new name, an
// existing file is overwritten only after yes, and file and layer names are
// checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "testing/fakeselectfile.h"
#include "testing/fakeyesno.h"
#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "shell/tests/officelink_queue.h"
#include "commands/database/dbcmds.h"
#include "commands/database/layerfiles.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/layers.h"
#include "platform/text/codepage.h"

namespace {

std::vector<std::pair<std::string, std::string>>& g_files = FileAnswers();
int& g_dialogs = FileDialogsAnswered();
std::vector<uint8_t>& g_answers = YesNoAnswers();  // the yes/no answers in turn

class LayerFilesTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDbCommands();
    RegisterCommand(504, FakeSelectFile);
    RegisterCommand(530, FakeYesNo);
    g_files.clear();
    g_answers.clear();
    g_dialogs = 0;
    files_ = dir_ / "layers";
    std::filesystem::create_directories(files_);
  }
  // The dialog's answer for a file (UTF-8) without extension in the folder.
  static std::pair<std::string, std::string> File(const std::filesystem::path& dir, const std::string& name) {
    return {plat::Utf8ToAnsi(name), plat::Utf8ToAnsi((dir / name).string())};
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    TLyrRec l;
    for (TLglAddr a = Dwg()->firstLayer; !IsNil(a) && GetLyr(a, l); a = l.next) {
      Str255 t;
      LyrDisplayName(l, t);
      out.push_back(t.str());
    }
    return out;
  }
  TLglAddr Find(const std::string& name) {
    TLglAddr at = kNilAddr;
    LyrFind(Str255(name), at);
    return at;
  }
  // Writes layer ZDI with two lines to ZDI.LY6 through the export.
  TLglAddr ExportWalls() {
    const TLglAddr walls = NewLayer("ZDI");
    AddLine(walls, 10);
    AddLine(walls, 20);
    g_files = {File(files_, "ZDI")};
    s.Start(kCmdLyrExport);
    EXPECT_TRUE(s.Key(kKeyF1 + 1).Run());  // ZDI on F2; written; the choice again
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1484));
    EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
    EXPECT_TRUE(std::filesystem::exists(files_ / "ZDI.LY6"));
    return walls;
  }
  // ZDI exported and imported again, the replacement refused; the layer
  // count before the import.
  size_t StartClashAnsweredNo() {
    ExportWalls();
    const size_t before = Names().size();
    g_files = {File(files_, "ZDI")};
    g_answers = {0};
    s.Start(kCmdLyrImport);
    return before;
  }
  ScriptedSession s;
  std::filesystem::path files_;
};

TEST_F(LayerFilesTest, AnExportedLayerComesBackUnderTheFileName) {
  const TLglAddr walls = ExportWalls();
  std::filesystem::copy_file(files_ / "ZDI.LY6", files_ / "STENY.LY6");
  const size_t before = Names().size();
  g_files = {File(files_, "STENY")};
  TOfficeLinkQueueScope office;
  s.Start(kCmdLyrImport);
  EXPECT_FALSE(s.Run());
  // The office link hears of the file and the layer it became at the next save.
  ASSERT_EQ(office.Imports().size(), 1u);
  const std::string queued = office.Imports()[0];
  EXPECT_EQ(queued.substr(queued.find_last_of("/\\") + 1), "STENY.LY6%STENY.LY6");
  ASSERT_EQ(Names().size(), before + 1);
  EXPECT_EQ(Names().back(), "STENY");
  EXPECT_EQ(Entities(Find("STENY")).size(), 2u);
  EXPECT_EQ(Entities(walls).size(), 2u);
}

TEST_F(LayerFilesTest, ALongOrCzechFileNameBecomesTheLongName) {
  ExportWalls();
  struct Case {
    std::string file;
  } cases[] = {{"DLOUHYNAZ"}, {"Příliš žluťoučký kůň úpěl ďábelské ódy"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::copy_file(files_ / "ZDI.LY6", files_ / (c.file + ".LY6"));
    g_files = {File(files_, c.file)};
    s.Start(kCmdLyrImport);
    EXPECT_FALSE(s.Run());
    TLyrRec l;
    ASSERT_TRUE(GetLyr(Dwg()->lastLayer, l));
    const std::string shortName(l.name, 8);
    EXPECT_NE(shortName.find('~'), std::string::npos) << shortName;
    Str255 t;
    LyrDisplayName(l, t);
    EXPECT_EQ(plat::OemToUtf8(t.str()), c.file);
    EXPECT_EQ(Entities(l.own).size(), 2u);
  }
}

TEST_F(LayerFilesTest, ANameClashReplacesTheOldLayerAfterYes) {
  const TLglAddr walls = ExportWalls();
  AddLine(walls, 30);  // the layer now differs from its file
  g_files = {File(files_, "ZDI")};
  g_answers = {1};
  s.Start(kCmdLyrImport);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(3102) + " ZDI" + ScriptedSession::Msg(3103));
  const TLglAddr now = Find("ZDI");
  ASSERT_FALSE(IsNil(now));
  EXPECT_FALSE(LglAddrEqual(now, walls));
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), now));  // the new layer became current
  EXPECT_EQ(Entities(now).size(), 2u);
  const std::vector<std::string> names = Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "ZDI"), 1) << testing::PrintToString(names);
}

TEST_F(LayerFilesTest, ANameClashAnsweredNoAsksForAnotherName) {
  const size_t before = StartClashAnsweredNo();
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(3101));
  struct Case {
    const char* typed;
    int16_t info;
  } refused[] = {{"a b", 1179}, {"X.Y", 1179}, {"X*", 1179}, {"zdi", 1178}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.typed);
    for (int i = 0; i < 40; ++i) s.Key(8);
    ASSERT_TRUE(s.Text(c.typed).Key(13).Run());
    EXPECT_EQ(s.Info(), ScriptedSession::Msg(c.info));
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(3101));
  }
  for (int i = 0; i < 40; ++i) s.Key(8);
  EXPECT_FALSE(s.Text("NOVA").Key(13).Run());
  EXPECT_EQ(Names().size(), before + 1);
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), Find("NOVA")));
}

TEST_F(LayerFilesTest, LeavingTheNameQuestionKeepsTheDrawing) {
  const size_t before = StartClashAnsweredNo();
  ASSERT_TRUE(s.Run());
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  EXPECT_EQ(Names().size(), before);
}

TEST_F(LayerFilesTest, MissingAndForeignFilesAreRefused) {
  std::ofstream(files_ / "JINY.LY6", std::ios::binary) << std::string(8192, 'x');  // pages, but no banner
  const size_t before = Names().size();
  g_files = {File(files_, "CHYBI"), File(files_, "JINY")};
  s.Start(kCmdLyrImport);
  EXPECT_FALSE(s.Run());  // missing: the dialog again; then the foreign file ends it
  EXPECT_EQ(g_dialogs, 2);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1398));
  EXPECT_EQ(Names().size(), before);
}

TEST_F(LayerFilesTest, AnExistingFileIsOverwrittenOnlyAfterYes) {
  ExportWalls();
  auto text = [&] {
    std::ifstream in(files_ / "ZDI.LY6", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = text();
  AddLine(Find("ZDI"), 30);
  g_files = {File(files_, "ZDI"), File(files_, "ZDI")};
  g_answers = {0, 1};
  s.Start(kCmdLyrExport);
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());  // no: the layer choice again
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1484));
  EXPECT_EQ(text(), before);
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());  // yes: written
  EXPECT_NE(text(), before);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(LayerFilesTest, AFileNameWithACommaBringsTheDialogBack) {
  g_files = {File(files_, "A,B")};
  s.Start(kCmdLyrExport);
  ASSERT_TRUE(s.Key(kKeyF1).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(114));
  EXPECT_EQ(g_dialogs, 2);  // the dialog again (cancelled: the choice)
  EXPECT_FALSE(std::filesystem::exists(files_ / "A,B.LY6"));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST(LayerNames, ValidNamesAndFileNames) {
  struct Name {
    const char* name;
    bool ok;
  } names[] = {{"WALLS   ", true}, {" WALLS  ", false}, {"A B     ", false}, {"A.B     ", false},
               {"A*      ", false}, {"A?      ", false}, {"A:B     ", false}, {"A/B     ", false},
               {"A\\B     ", false}, {"A\"B     ", false}, {"A\x01     ", false}, {"A\x9f     ", false},
               {"12345678", true}};
  for (const Name& n : names) EXPECT_EQ(LyrNameValid(n.name), n.ok) << n.name;
  struct File {
    std::string name;
    int16_t message;  // 0 good
  } files[] = {{"", 112}, {std::string(81, 'A'), 111}, {std::string(80, 'A'), 0}, {"A,B", 114},
               {"A+B", 114}, {"A B", 114}, {"A.B", 114}, {"STENY-1_2", 0}, {"\xd8\xed\xb9", 0}};
  for (const File& f : files) {
    int16_t why = 0;
    EXPECT_EQ(FileNameCheck(f.name, why), f.message == 0) << f.name;
    if (f.message) {
      EXPECT_EQ(why, f.message) << f.name;
    }
  }
}

}  // namespace
