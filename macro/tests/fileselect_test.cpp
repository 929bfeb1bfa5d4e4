// The file selection sub-commands 504 and 505, driven through the command
// loop with a recording file dialog and module form in place of the main
// window's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/tempdir.h"
#include "shell/callstubs.h"
#include "shell/dialoghooks.h"
#include "shell/dispatch.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "macro/select/fileselect.h"
#include "platform/text/codepage.h"
#include "testing/scripted.h"

namespace {

// Runs sub-commands 504 and 505 from start to end with fake dialog hooks that record each request
// and give a prepared answer. Run504 and Run505 have a caller stub fill the argument record, then
// play it through a scripted session. The results come back in name, full, folder and the record's
// status and end key. The tests share g_log: the answer, or keys waiting in the key buffer, must
// be set before the run, and the recorded requests are read after it.
constexpr const char* kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
// Run504 passes these numbers, not texts, so the text SetUp loads under a filter's number decides
// which dialog 504 opens.
constexpr int16_t kMsgPen = 3001, kMsgPlt = 3002, kMsgTitle = 3003, kMsgVxx = 3004;
constexpr int kPathPens = 9;

struct DialogLog {
  std::vector<TFileDialogRequest> requests;
  std::string answer;  // empty: cancel
  // 0 leaves the request's filter index as the command set it.
  int answerIndex = 0;
  std::vector<std::string> moduleInitial;
  std::string moduleAnswer;
} g_log;

bool FileDialog(TFileDialogRequest& r, std::string& chosen) {
  // The copy is taken before the answer is applied, so the log keeps the filter index the command
  // asked for even when the dialog changes it below.
  g_log.requests.push_back(r);
  if (g_log.answer.empty()) return false;
  chosen = g_log.answer;
  if (g_log.answerIndex) r.filterIndex = g_log.answerIndex;
  return true;
}
int ModuleForm(const std::string& initial, std::string& chosen) {
  g_log.moduleInitial.push_back(initial);
  // 2 stands for a cancelled form and leaves chosen alone; 1 stands for a choice.
  if (g_log.moduleAnswer.empty()) return 2;
  chosen = g_log.moduleAnswer;
  return 1;
}

std::string Ansi(const std::string& utf8) { return plat::Utf8ToAnsi(utf8); }

class FileSelectTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    // The title is stored in the OEM code page, while the dialog is expected to receive it in
    // ANSI, so the tests also cover that conversion.
    ASSERT_TRUE(LoadTestMessages(dir_ / "select.msg",
                                 DwgTexts({{kMsgPen, ".pen"},
                                           {kMsgPlt, ".PLT"},
                                           {kMsgTitle, plat::Utf8ToOem("Výběr pera")},
                                           {kMsgVxx, ".VXX"}}),
                                 5000));
    std::filesystem::create_directories(dir_ / "pens");
    // No closing separator is given here, yet the tests append file names straight to what
    // PenFolder returns, so GetPath has to supply it.
    SetConfigPath(kPathPens, (dir_ / "pens").string());
    SetConfigPath(4, (dir_ / "macros").string());
    RegisterFileSelectCommands();
    g_log = DialogLog{};
    DialogHooks().runFileDialog = &FileDialog;
    DialogHooks().showModuleSelection = &ModuleForm;
    // Keys left over from another test would be taken as a typed file name, and the dialog would
    // not open.
    KeyBufClear();
    // The switch outlives a test, so it is put back before each one.
    FileSelectSetSinglePlotFormat(false);
  }
  void TearDown() override {
    DialogHooks() = TDialogHooks{};
    KeyBufClear();
    DrawingDbTest::TearDown();
  }

  std::string PenFolder() {
    Str255 p;
    GetPath(kPathPens, p);
    return p.str();
  }

  // 504 run to its end through the loop, as a command calls it.
  void Run504(int16_t filterMsg, uint8_t keepExtension, int16_t dialogKind = 1, int16_t filterIndex = 1) {
    // A run is expected to leave the kind at 0, so it has to be set anew before every run: 1
    // opens, 2 saves.
    KernelGlobals->FileDialogKind = dialogKind;
    int16_t r = 0;
    CallSelectFile(&name, filterMsg, kPathPens, kMsgTitle, &full, keepExtension, 0, 0, rec, r);
    // Set after the stub has filled the record, so that the stub cannot overwrite it.
    rec.filterIndex = filterIndex;
    // The stub only prepares the call and gives the sub-command to start. A failed ASSERT here
    // leaves this helper alone; the calling test goes on.
    ASSERT_EQ(r, 504);
    ScriptedSession s;
    s.Start(r, &rec);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(KernelGlobals->FileDialogKind, 0);
  }
  void Run505(const std::string& filter, uint8_t keepExtension) {
    KernelGlobals->FileDialogKind = 1;
    int16_t r = 0;
    // Unlike 504, this one takes the filter as text and the start folder in a variable, which also
    // receives the chosen folder.
    CallSelectFileEx(&name, &folder, Str255(filter), kMsgTitle, &full, keepExtension, 1, 1, rec5, r);
    rec5.filterIndex = 1;
    ASSERT_EQ(r, 505);
    ScriptedSession s;
    s.Start(r, &rec5);
    EXPECT_FALSE(s.Run());
  }

  // The stubs get the addresses of these and the results appear only once the session has run, so
  // they have to live as long as the test.
  Str255 name, full, folder;
  TSelectFileArgRec rec{};
  TSelectFileExArgRec rec5{};
};

TEST_F(FileSelectTest, APenFilterGivesItsPatternAndExtensionAndTheChosenFile) {
  const std::string other = (dir_ / "other.d").string() + "/";
  std::filesystem::create_directories(other);
  g_log.answer = other + "x.pen";
  Run504(kMsgPen, 0);
  ASSERT_EQ(g_log.requests.size(), 1u);
  const TFileDialogRequest& q = g_log.requests[0];
  EXPECT_EQ(q.kind, TFileDialogRequest::kOpen);
  EXPECT_EQ(q.filter, "*.pen|*.pen");
  EXPECT_EQ(q.defaultExtension, "pen");
  EXPECT_EQ(q.filterIndex, 1);
  EXPECT_EQ(q.title, Ansi("Výběr pera"));
  EXPECT_EQ(int(rec.status), 0);
  // The folder's dot stays; only the file's extension goes.
  EXPECT_EQ(full.str(), other + "x");
  EXPECT_EQ(name.str(), "x");
  // The new folder is the path entry's from now on.
  EXPECT_EQ(PenFolder(), other);
}

TEST_F(FileSelectTest, KeepExtensionKeepsItAndASaveDialogOpensInSaveMode) {
  g_log.answer = PenFolder() + "a.pen";
  Run504(kMsgPen, 1, 2);
  ASSERT_EQ(g_log.requests.size(), 1u);
  EXPECT_EQ(g_log.requests[0].kind, TFileDialogRequest::kSave);
  EXPECT_EQ(full.str(), PenFolder() + "a.pen");
}

TEST_F(FileSelectTest, PlotFiltersFollowTheSinglePlotFormatSwitch) {
  g_log.answer.clear();
  Run504(kMsgPlt, 0, 1, 3);
  ASSERT_EQ(g_log.requests.size(), 1u);
  EXPECT_EQ(g_log.requests[0].filter.substr(0, 8), "HP-GL/2 ");
  EXPECT_EQ(g_log.requests[0].filterIndex, 3);
  EXPECT_EQ(g_log.requests[0].defaultExtension, "plt");

  FileSelectSetSinglePlotFormat(true);
  Run504(kMsgPlt, 0, 1, 3);
  ASSERT_EQ(g_log.requests.size(), 2u);
  EXPECT_EQ(g_log.requests[1].filter, "(*.plt)|*.plt|");
  // The single format leaves one entry in the list, so the requested index 3 becomes 1.
  EXPECT_EQ(g_log.requests[1].filterIndex, 1);
}

TEST_F(FileSelectTest, AListFilterTakesItsFirstPatternsExtensionAndGivesBackTheChosenEntry) {
  g_log.answer = PenFolder() + "t.dbf";
  // The user picks the second entry, *.*; the default extension still comes from the first one,
  // and index 2 comes back in the record.
  g_log.answerIndex = 2;
  Run505(plat::Utf8ToOem("Tabulky (*.dbf)|*.dbf|Vše (*.*)|*.*"), 1);
  ASSERT_EQ(g_log.requests.size(), 1u);
  EXPECT_EQ(g_log.requests[0].defaultExtension, "dbf");
  EXPECT_EQ(g_log.requests[0].filter, Ansi("Tabulky (*.dbf)|*.dbf|Vše (*.*)|*.*"));
  EXPECT_EQ(rec5.filterIndex, 2);
}

TEST_F(FileSelectTest, ACancelledDialogLeavesEverythingAndStoresNoFolder) {
  name = "keep";
  const std::string before = PenFolder();
  Run504(kMsgPen, 0);
  EXPECT_EQ(int(rec.status), 2);
  EXPECT_EQ(rec.endKey, 349);
  EXPECT_EQ(name.str(), "keep");
  EXPECT_TRUE(full.empty());
  EXPECT_EQ(PenFolder(), before);
  // The proposed name went to the dialog.
  EXPECT_EQ(g_log.requests[0].fileName, "keep");
}

TEST_F(FileSelectTest, WithoutTheMainWindowNothingIsChosen) {
  // With both hooks empty the command has no dialog to call and ends just like a cancel.
  DialogHooks() = TDialogHooks{};
  Run504(kMsgPen, 0);
  EXPECT_EQ(int(rec.status), 2);
  EXPECT_EQ(rec.endKey, 349);
}

TEST_F(FileSelectTest, WaitingKeysGiveTheNameWithTheDefaultExtensionInTheStartFolder) {
  // The leading bracket does not become part of the name: the keys give "plan", and the filter's
  // "pen" is added in full but not in name.
  for (char c : std::string("[plan\r")) KeyBufPut(int16_t(c == '\r' ? 13 : c));
  Run504(kMsgPen, 1);
  EXPECT_TRUE(g_log.requests.empty());
  EXPECT_EQ(int(rec.status), 0);
  EXPECT_EQ(full.str(), PenFolder() + "plan.pen");
  EXPECT_EQ(name.str(), "plan");
}

TEST_F(FileSelectTest, CzechLettersTypedAheadBecomeTheFileNamesLetters) {
  // Keys come in the drawing's code page; file names are platform texts.
  const std::string oem = plat::Utf8ToOem(kCzech);
  // Going through unsigned char keeps letters above 127 positive; a signed char would give
  // negative key codes.
  for (unsigned char c : oem) KeyBufPut(int16_t(c));
  KeyBufPut(13);
  Run504(kMsgPen, 1);
  EXPECT_EQ(int(rec.status), 0);
  EXPECT_EQ(full.str(), PenFolder() + Ansi(kCzech) + ".pen");
  EXPECT_EQ(plat::AnsiToUtf8(name.str()), kCzech);
}

TEST_F(FileSelectTest, CzechNamesFromTheDialogPassUnchanged) {
  // A name from the dialog is already ANSI. Converting it as if it were typed keys would spoil its
  // accented letters.
  const std::string chosen = PenFolder() + Ansi(kCzech) + ".pen";
  g_log.answer = chosen;
  Run504(kMsgPen, 1);
  EXPECT_EQ(full.str(), chosen);
  EXPECT_EQ(plat::AnsiToUtf8(name.str()), kCzech);
}

TEST_F(FileSelectTest, TheExitKeyInTheRingCancels) {
  // Text typed before the exit key is dropped, and no dialog opens either.
  KeyBufPut('a');
  KeyBufPut(349);
  Run504(kMsgPen, 1);
  EXPECT_EQ(int(rec.status), 2);
  EXPECT_EQ(rec.endKey, 349);
  EXPECT_TRUE(g_log.requests.empty());
}

TEST_F(FileSelectTest, ATypedFolderOpensTheDialogThere) {
  // The typed path fits the field: under a long temporary folder the
  // folder is named short.
  ShortNames names(dir_.string(), 60);
  // Typed text ending in a slash is not taken as the chosen file; it becomes the dialog's start
  // folder.
  const std::string there = names("typed") + "/";
  for (char c : there) KeyBufPut(int16_t(c));
  KeyBufPut(13);
  g_log.answer.clear();
  Run504(kMsgPen, 0);
  ASSERT_EQ(g_log.requests.size(), 1u);
  EXPECT_EQ(g_log.requests[0].folder, there);
}

TEST_F(FileSelectTest, MacrosAreChosenFromTheModuleTreeInOpenModeOnly) {
  name = "wall";
  g_log.moduleAnswer = (dir_ / "macros" / "WALL.vxx").string();
  Run504(kMsgVxx, 1);
  ASSERT_EQ(g_log.moduleInitial.size(), 1u);
  EXPECT_EQ(g_log.moduleInitial[0], "wall");
  EXPECT_TRUE(g_log.requests.empty());
  EXPECT_EQ(int(rec.status), 0);
  EXPECT_EQ(full.str(), g_log.moduleAnswer);

  // In save mode it is a save dialog.
  Run504(kMsgVxx, 1, 2);
  // The log is not cleared between the two runs, so a count still at 1 shows that the second run
  // did not open the module form.
  EXPECT_EQ(g_log.moduleInitial.size(), 1u);
  ASSERT_EQ(g_log.requests.size(), 1u);
  EXPECT_EQ(g_log.requests[0].kind, TFileDialogRequest::kSave);
}

TEST_F(FileSelectTest, FiltersAndTheirDefaultExtensions) {
  struct Case {
    const char* filter;
    const char* dialog;
    const char* ext;
  };
  // The pattern keeps the case of its letters while the extension is lowered: .VX6 gives *.VX6 and
  // vx6. A bare * yields no extension.
  const Case cases[] = {
      {".pen", "*.pen|*.pen", "pen"},
      {".VX6", "*.VX6|*.VX6", "vx6"},
      {"*.flt", "*.flt|*.flt", "flt"},
      {"Pera (*.pen)|*.pen", "Pera (*.pen)|*.pen", "pen"},
      {"Vše|*", "Vše|*", ""},
  };
  for (const Case& c : cases) {
    std::string dialog, ext;
    // The Czech entries go in and come out as the same bytes, so this step must not convert code
    // pages.
    FileSelectFilterParts(c.filter, dialog, ext);
    EXPECT_EQ(dialog, c.dialog) << c.filter;
    EXPECT_EQ(ext, c.ext) << c.filter;
  }
}

TEST_F(FileSelectTest, FontsAndPicturesOpenTheirOwnDialogs) {
  // No answer is set, so both dialogs are cancelled; the requests are recorded all the same. The
  // upper-case .CHR is recognised too.
  Run505(".CHR", 0);
  Run505(".bmp", 0);
  ASSERT_EQ(g_log.requests.size(), 2u);
  EXPECT_EQ(g_log.requests[0].kind, TFileDialogRequest::kPreviewOpen);
  EXPECT_EQ(g_log.requests[1].kind, TFileDialogRequest::kPictureOpen);
  EXPECT_EQ(g_log.requests[1].defaultExtension, "bmp");
  // The prefix is 18 bytes in ANSI, where é takes one byte; in UTF-8 it would be 19.
  EXPECT_EQ(g_log.requests[1].filter.substr(0, 18), Ansi("Obrazové soubory ("));
}

TEST_F(FileSelectTest, TheExtendedSelectionStoresTheFolderOnlyForARecordedPathEntry) {
  const std::string chosenFolder = (dir_ / "elsewhere").string() + "/";
  g_log.answer = chosenFolder + Ansi(kCzech) + ".lin";
  const std::string before = PenFolder();
  folder = before;
  // Set after the PenFolder call, because GetPath records its entry and 505 would then store the
  // chosen folder.
  KernelGlobals->LastPathEntry = -1;
  Run505(".lin", 0);
  EXPECT_EQ(int(rec5.status), 0);
  EXPECT_EQ(folder.str(), chosenFolder);
  EXPECT_EQ(plat::AnsiToUtf8(name.str()), kCzech);
  EXPECT_EQ(PenFolder(), before);

  // After a GetPath of the entry the choice is kept for it.
  Str255 start;
  GetPath(kPathPens, start);
  // The first run replaced folder with the chosen one, so the start folder is put back to match
  // the recorded entry.
  folder = start;
  Run505(".lin", 0);
  EXPECT_EQ(PenFolder(), chosenFolder);
}

TEST_F(FileSelectTest, TheMacroMachinesMarkKeeps504FromStoringTheFolder) {
  const std::string other = (dir_ / "other").string() + "/";
  g_log.answer = other + "y.pen";
  const std::string before = PenFolder();
  KernelGlobals->LastPathEntry = -1;
  Run504(kMsgPen, 0);
  // The choice itself still succeeds; only the storing of its folder is left out.
  EXPECT_EQ(int(rec.status), 0);
  EXPECT_EQ(PenFolder(), before);
}

}  // namespace
