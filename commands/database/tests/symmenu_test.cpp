// The symbol menu and the page files through the input gate: the scale
// menu keeps the factors between 0.01 and 9999 (the line-type factor not),
// the uniform scale sets all four, the switches say what they did and
// switching rotation by a second point off asks the angle; hiding the page
// ends the menu; without a page the menu opens one, and a page created
// there gets its header, grid and field lines and is shown; a file that is
// no page is refused. The placement settings are kept with the drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "shell/callstubs.h"
#include "testing/tempdir.h"
#include "shell/dispatch.h"
#include "commands/database/dbcmds.h"
#include "commands/database/symmenu.h"
#include "commands/database/symplace.h"
#include "commands/database/tests/symbol_session.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/layers.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kCmdSymbolMenu = 400;
int16_t SlotKey(int slot) { return int16_t(slot <= 10 ? 314 + slot : 329 + slot); }

// The file dialog (once) and the yes/no question answer at once.
std::string g_chosen;
uint8_t g_yes = 1;
int16_t FakeSelectFile(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  auto* rec = static_cast<TSelectFileArgRec*>(arg);
  // As the selection answers: the stub's cancel values stay unless a file was chosen.
  if (!g_chosen.empty()) rec->status = 0;
  if (!g_chosen.empty()) StrFromView(static_cast<unsigned char*>(rec->fullName), 255, g_chosen);
  g_chosen.clear();  // one answer: the next dialog is cancelled
  return kResultDone;
}
int16_t FakeYesNo(uint8_t mode, void*, void* arg) {
  if (mode == kModeEnter && arg) static_cast<TYesNoFlagArgRec*>(arg)->answer = g_yes;
  return kResultDone;
}

class SymbolMenuTest : public SymbolSessionFixture {
 protected:
  void SetUp() override {
    SymbolSessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDbCommands();
    RegisterCommand(504, FakeSelectFile);
    RegisterCommand(530, FakeYesNo);
    // The pages and symbol files live in the drawing's own test folder,
    // whose names `Short` keeps within the page path's 80 characters.
    KernelGlobals->ScreenAreas[2] = TScreenArea{0, 0, 300, 600};
    KernelGlobals->ScreenAreas[3] = TScreenArea{300, 0, 400, 600};  // 100 wide, 600 high
    SymInsertSettings() = TSymInsertSettings{};
    g_chosen.clear();
    g_yes = 1;
  }
  void TearDown() override {
    KernelGlobals->SymPageShown = 0;
    SymbolSessionFixture::TearDown();
  }
  void ShowAPage() { ShowPageWith(dir_, {}); }
  static std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(SymbolMenuTest, ScaleMenuClampsTheFactorsAndTheUniformScaleSetsAllFour) {
  ShowAPage();
  s.Start(kCmdSymbolMenu);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(413));
  ASSERT_TRUE(s.Key(SlotKey(14)).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1634));
  const TSymInsertSettings& set = SymInsertSettings();
  struct Case {
    int slot;
    const char* typed;
    float x, y, z, ltf;
  } cases[] = {
      {2, "0", 1, 0.01f, 1, 1},           {2, "12000", 1, 9999, 1, 1},   {1, "3", 3, 9999, 1, 1},
      {6, "2.5", 2.5f, 2.5f, 2.5f, 2.5f}, {6, "0.001", 0.01f, 0.01f, 0.01f, 0.01f},
      {4, "0", 0.01f, 0.01f, 0.01f, 0},  // the line-type factor is not clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + " " + c.typed);
    ASSERT_TRUE(s.Key(SlotKey(c.slot)).Run());
    for (int i = 0; i < 10; ++i) s.Key(8);
    ASSERT_TRUE(s.Text(c.typed).Key(13).Run());
    EXPECT_FLOAT_EQ(set.scaleX, c.x);
    EXPECT_FLOAT_EQ(set.scaleY, c.y);
    EXPECT_FLOAT_EQ(set.scaleZ, c.z);
    EXPECT_FLOAT_EQ(set.widthFactor, c.ltf);
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1634));
  }
  ASSERT_TRUE(s.Key(kKeyShiftF10).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(413));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SymbolMenuTest, SwitchesSayWhatTheyDidAndRotationByPointOffAsksTheAngle) {
  ShowAPage();
  s.Start(kCmdSymbolMenu);
  ASSERT_TRUE(s.Key(SlotKey(16)).Run());
  EXPECT_EQ(SymInsertSettings().explode, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8641));
  ASSERT_TRUE(s.Key(SlotKey(16)).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8642));
  ASSERT_TRUE(s.Key(SlotKey(13)).Run());
  EXPECT_EQ(SymInsertSettings().twoPoint, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1584));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(413));
  ASSERT_TRUE(s.Key(SlotKey(13)).Run());  // off: the angle is asked at once
  EXPECT_EQ(SymInsertSettings().twoPoint, 0);
  EXPECT_EQ(s.Prompt().rfind(ScriptedSession::Msg(414), 0), 0u) << s.Prompt();
  for (int i = 0; i < 10; ++i) s.Key(8);
  ASSERT_TRUE(s.Text("90").Key(13).Run());
  EXPECT_NEAR(SymInsertSettings().angle, 3.14159265f / 2, 1e-4);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1585));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());

  // Kept with the drawing.
  DwgKeptPut(*Dwg());
  SymInsertSettings() = TSymInsertSettings{};
  DwgKeptGet(*Dwg());
  EXPECT_NEAR(SymInsertSettings().angle, 3.14159265f / 2, 1e-4);
}

TEST_F(SymbolMenuTest, ThePurgeCountStaysOnTheInfoLine) {
  ShowAPage();
  s.Start(kCmdSymbolMenu);
  ASSERT_TRUE(s.Run());
  ASSERT_TRUE(s.Key(SlotKey(10)).Run());  // F10, yes: nothing to purge
  EXPECT_EQ(s.Info(), "0" + ScriptedSession::Msg(431));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(413));
}

TEST_F(SymbolMenuTest, HidingThePageEndsTheMenu) {
  ShowAPage();
  s.Start(kCmdSymbolMenu);
  EXPECT_FALSE(s.Key(SlotKey(2)).Run());
  EXPECT_EQ(KernelGlobals->SymPageShown, 0);
}

TEST_F(SymbolMenuTest, WithoutAPageTheMenuOpensOneAndCancellingEndsIt) {
  s.Start(kCmdSymbolMenu);
  EXPECT_FALSE(s.Run());  // the dialog cancelled
  EXPECT_EQ(KernelGlobals->SymPageShown, 0);
}

TEST_F(SymbolMenuTest, NewPageGetsHeaderGridAndFieldsAndIsShown) {
  // The page's full name (a text of 80 characters), under a long temporary
  // folder too.
  ShortNames names(dir_.string(), 80);
  const std::filesystem::path page = names("Příliš žluťoučký.pag");
  g_chosen = plat::Utf8ToAnsi(page.string());  // the kernel names files in the ANSI code page
  s.Start(kCmdSymbolMenu);
  ASSERT_TRUE(s.Run());  // created: the first field's name
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(387));
  ASSERT_TRUE(s.Text("COUNT").Key(13).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(391));
  ASSERT_TRUE(s.Key(SlotKey(2)).Run());
  ASSERT_TRUE(s.Text("MAKER").Key(13).Key(SlotKey(1)).Run());
  ASSERT_TRUE(s.Key(kKeyShiftF10).Run());  // no more fields: the page is shown, the menu follows
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(413));
  EXPECT_EQ(KernelGlobals->SymPageShown, 1);
  // 3 columns; the page area is 6 times as high as wide: 18 rows.
  EXPECT_EQ(FileText(page), ScriptedSession::Msg(18) + "\r\n\r\n3\r\n18\r\n#COUNT\r\nSMAKER\r\n*\r\n");
  EXPECT_EQ(KernelGlobals->SymPagePath.str(), plat::Utf8ToAnsi(page.string()));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SymbolMenuTest, AFileThatIsNoPageIsRefused) {
  const std::filesystem::path other = Short(dir_, "other.pag");
  std::ofstream(other, std::ios::binary) << "something else\r\n";
  g_chosen = other.string();
  s.Start(kCmdSymbolMenu);
  EXPECT_FALSE(s.Run());  // refused, the dialog again, cancelled
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1475));
  EXPECT_EQ(KernelGlobals->SymPageShown, 0);
}

// The page's grid from the menu: unchanged counts or a count of 0 leave the
// file alone; new counts rewrite lines 3 and 4 and nothing else.
TEST_F(SymbolMenuTest, PageGridRewritesOnlyTheCounts) {
  ShowAPage();
  const std::filesystem::path page = Short(dir_, "page1.pag");
  const std::string before = FileText(page);
  struct Case {
    const char *cols, *rows;
    bool changed;
  } cases[] = {{"2", "3", false}, {"4", "0", false}, {"4", "5", true}};
  s.Start(kCmdSymbolMenu);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cols) + "x" + c.rows);
    ASSERT_TRUE(s.Key(SlotKey(3)).Run());
    EXPECT_EQ(s.Prompt().rfind(ScriptedSession::Msg(19), 0), 0u) << s.Prompt();
    for (int i = 0; i < 4; ++i) s.Key(8);
    ASSERT_TRUE(s.Text(c.cols).Key(13).Run());
    EXPECT_EQ(s.Prompt().rfind(ScriptedSession::Msg(20), 0), 0u) << s.Prompt();
    for (int i = 0; i < 4; ++i) s.Key(8);
    ASSERT_TRUE(s.Text(c.rows).Key(13).Run());
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(413));
    if (!c.changed) {
      EXPECT_EQ(FileText(page), before);
      EXPECT_EQ(KernelGlobals->SymPageCols, 2);
    }
  }
  EXPECT_EQ(FileText(page), ScriptedSession::Msg(18) + "\r\n\r\n4\r\n5\r\n*\r\n");
  EXPECT_EQ(KernelGlobals->SymPageCols, 4);
  EXPECT_EQ(KernelGlobals->SymPageRows, 5);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "page1.$$$"));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

// Removing a cell's entry: the later entries move up one cell; an entry of
// two symbols asks for both files, one of one symbol once; symbol files
// outside the symbol folder are never deleted.
class PageRemoveTest : public SymbolMenuTest {
 protected:
  void SetUp() override {
    SymbolMenuTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterCommand(530, CountingYesNo);
    g_asks = 0;
    g_no = false;
    symbols_ = UseSymbolFolder();
    // Entries E0..E7 of a page of 2 columns and 4 rows (cells 50 by 150).
    std::string text = ScriptedSession::Msg(18) + "\r\n\r\n2\r\n4\r\n*\r\n";
    for (int i = 0; i < 8; ++i) text += (i == 6 ? std::string("E6|F6") : "E" + std::to_string(i)) + "\r\n";
    page_ = Short(dir_, "page1.pag");
    std::ofstream(page_, std::ios::binary) << text;
    for (const char* f : {"E5", "E6", "F6"}) std::ofstream(symbols_ / (std::string(f) + ".SM6")) << "x";
    KernelGlobals->SymPagePath = page_.string();
    KernelGlobals->SymPageCols = 2;
    KernelGlobals->SymPageRows = 4;
    KernelGlobals->SymPageShown = 1;
  }
  static int16_t CountingYesNo(uint8_t mode, void*, void* arg) {
    if (mode == kModeEnter && arg) static_cast<TYesNoFlagArgRec*>(arg)->answer = g_no ? 0 : 1, ++g_asks;
    return kResultDone;
  }
  // The drawing point of cell n (the page lies right of x = 300).
  static std::pair<float, float> Cell(int n) { return {300 + 25 + 50 * (n % 2), 600 - 75 - 150 * (n / 2)}; }
  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    std::istringstream in(FileText(page_));
    std::string line;
    bool entries = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (entries) out.push_back(line);
      if (line == "*") entries = true;
    }
    return out;
  }
  static inline int g_asks = 0;
  static inline bool g_no = false;
  std::filesystem::path symbols_, page_;
};

TEST_F(PageRemoveTest, RemovingCellFiveMovesTheLaterEntriesUp) {
  s.Start(kCmdSymbolMenu);
  ASSERT_TRUE(s.Key(SlotKey(6)).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(378));
  const auto [x, y] = Cell(5);
  ASSERT_TRUE(s.Click(x, y).Run());  // removed; delete E5's file: yes
  EXPECT_EQ(g_asks, 2);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4", "E6|F6", "E7"}));
  EXPECT_FALSE(std::filesystem::exists(symbols_ / "E5.SM6"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "page1.$$$"));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(378));  // the next cell
  // E6|F6 now stands in cell 5: two files asked for.
  ASSERT_TRUE(s.Click(x, y).Run());
  EXPECT_EQ(g_asks, 5);
  EXPECT_FALSE(std::filesystem::exists(symbols_ / "E6.SM6"));
  EXPECT_FALSE(std::filesystem::exists(symbols_ / "F6.SM6"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4", "E7"}));
  EXPECT_TRUE(s.Key(kKeyShiftF10).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(413));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(PageRemoveTest, CellsWithoutEntriesAndNoChangeNothing) {
  const std::string before = FileText(page_);
  s.Start(kCmdSymbolMenu);
  ASSERT_TRUE(s.Key(SlotKey(6)).Run());
  KernelGlobals->SymPageRows = 5;  // a fifth row (cells 120 high) beyond the entries
  ASSERT_TRUE(s.Click(325, 60).Run());
  EXPECT_EQ(g_asks, 0);
  KernelGlobals->SymPageRows = 4;
  ASSERT_TRUE(s.Click(100, 100).Run());  // beside the page
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(382));
  g_no = true;
  const auto [x5, y5] = Cell(5);
  ASSERT_TRUE(s.Click(x5, y5).Run());
  EXPECT_EQ(g_asks, 1);
  EXPECT_EQ(FileText(page_), before);
  EXPECT_TRUE(std::filesystem::exists(symbols_ / "E5.SM6"));
  EXPECT_TRUE(s.Key(kKeyShiftF10).Run());
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(PageRemoveTest, SymbolFilesOutsideTheSymbolFolderStay) {
  const std::filesystem::path outside = dir_ / "OUTSIDE.SM6";
  std::ofstream(outside) << "x";
  std::string text = ScriptedSession::Msg(18) + "\r\n\r\n2\r\n4\r\n*\r\n" + (dir_ / "OUTSIDE").string() +
                     "\r\n../OUTSIDE\r\n";
  std::ofstream(page_, std::ios::binary) << text;
  s.Start(kCmdSymbolMenu);
  ASSERT_TRUE(s.Key(SlotKey(6)).Run());
  const auto [x, y] = Cell(0);
  ASSERT_TRUE(s.Click(x, y).Run());  // the absolute path
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8467));
  ASSERT_TRUE(s.Click(x, y).Run());  // the path that climbs out of the folder
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8467));
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_TRUE(Entries().empty() || Entries() == std::vector<std::string>{""});
  EXPECT_TRUE(s.Key(kKeyShiftF10).Run());
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

}  // namespace
