// The office link against a stand-in office-link library: nothing happens
// without the program, the start-up answers, a library lacking an entry is
// refused, and the notices in their order.
#include "shell/officelink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shell/cmdloop.h"
#include "shell/dwgload.h"
#include "shell/dwgsave.h"
#include "shell/dwgstart.h"
#include "shell/eventgate.h"
#include "kernel/base/instance.h"
#include "kernel/base/paths.h"
#include "kernel/database/save.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/base/strings.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

std::vector<std::string> gBoxes;
// The button that Box answers with; a test changes it before the step that may ask.
int gAnswer = plat::IDYES;
int Box(const std::string& t, const std::string&, unsigned) {
  gBoxes.push_back(t);
  return gAnswer;
}

// The stand-in library as the office link: loaded, reset, installed under
// a key of its own. The configuration folder is `dir`.
class OfficeStandin {
 public:
  void SetUp(const std::filesystem::path& dir) {
    home_ = dir;
    std::filesystem::create_directories(home_ / "program");
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    gBoxes.clear();
    gAnswer = plat::IDYES;
    old_ = plat::SetMessageBoxHandler(&Box);
    // The one text registered here, Czech for "Function %s in %s was not found". Static storage
    // keeps the table alive after SetUp returns.
    static const TResourceString texts[] = {{2015, "Funkce \"%s\" v \"%s\" nebyla nalezena."}};
    RegisterResourceStrings(texts, 1);
    lib_ = plat::LoadLibrary(DllPathFor("officestandin.dll"));
    ASSERT_TRUE(lib_);
    Reset();
    // The fresh state comes first, because this assignment would wipe the library name and key set
    // below.
    OfficeLink() = TOfficeLink{};
    OfficeLink().library = "officestandin.dll";
    OfficeLink().installKey = "OfficeStandinTest";
    unsetenv("OFFICE_STANDIN_INIT");
    unsetenv("OFFICE_STANDIN_FOLDER");
  }
  void TearDown() {
    // The unload has to come before the state is replaced, since the state holds the binding to be
    // unloaded.
    OfficeLinkUnload();
    OfficeLink() = TOfficeLink{};
    // Null when the load in SetUp failed; GoogleTest runs the tear-down in that case too.
    if (lib_) plat::FreeLibrary(lib_);
    plat::SetMessageBoxHandler(old_);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("OFFICE_STANDIN_INIT");
    unsetenv("OFFICE_STANDIN_FOLDER");
  }
  void Install() {
    // An empty file is enough, because the tests never run the program.
    std::ofstream(home_ / "program" / "ZazoziVozera.exe") << "";
    TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("Software\\OfficeStandinTest", true));
    ASSERT_TRUE(reg.WriteString("Path", (home_ / "program").string()));
  }
  // The text is copied into a std::string, so a result stays valid after a later Reset().
  std::string Log() { return plat::GetProc<const char* (*)()>(lib_, "OfficeStandinLog")(); }
  void Reset() { plat::GetProc<void (*)()>(lib_, "OfficeStandinReset")(); }

  std::filesystem::path home_;
  plat::LibHandle lib_ = nullptr;
  plat::MessageBoxHandler old_ = nullptr;
};

class OfficeLinkTest : public testing::Test, public OfficeStandin {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this file side by side.
    OfficeStandin::SetUp(std::filesystem::path(testing::TempDir()) /
                         ("officelink-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())));
  }
  void TearDown() override {
    OfficeStandin::TearDown();
    std::filesystem::remove_all(home_);
  }
};

TEST_F(OfficeLinkTest, WithoutTheOfficeProgramNothingIsCalled) {
  EXPECT_TRUE(OfficeLinkStartup("/home/", "/p26/"));
  EXPECT_EQ(OfficeLink().state, 0);
  EXPECT_FALSE(OfficeLink().binding);
  // A notice sent while the link is off has to be dropped, which the empty log shows.
  OfficeLinkDrawingSaved("C:\\dum", "C:\\dum.VX6", 1);
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(gBoxes.empty());
  OfficeLink().library = "officenowhere.dll";
  Install();
  EXPECT_TRUE(OfficeLinkStartup("/home/", "/p26/"));
  EXPECT_EQ(OfficeLink().state, 0);  // no library: off without a message
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(OfficeLinkTest, StartUpAnswers) {
  Install();
  // The answer of the library's Init decides: 1 turns the link on. -1 asks, and Yes goes on
  // without the link while No stops the program. -3 shows a box and goes on, -2 stops without a
  // box, and an unknown value such as 7 goes on quietly with the link off.
  const struct {
    const char* init;
    int answer;
    bool continues;
    size_t boxes;
  } cases[] = {{"1", plat::IDYES, true, 0}, {"-1", plat::IDYES, true, 1}, {"-1", plat::IDNO, false, 1},
               {"-3", plat::IDYES, true, 1}, {"-2", plat::IDYES, false, 0}, {"7", plat::IDYES, true, 0}};
  for (const auto& c : cases) {
    gBoxes.clear();
    gAnswer = c.answer;
    setenv("OFFICE_STANDIN_INIT", c.init, 1);
    EXPECT_EQ(OfficeLinkStartup("/home/", "/p26/"), c.continues) << c.init;
    EXPECT_EQ(gBoxes.size(), c.boxes) << c.init;
    EXPECT_EQ(OfficeLinkActive(), std::string(c.init) == "1") << c.init;
    // Unloaded after each case, so the next start-up begins without a binding.
    OfficeLinkUnload();
  }
  // The log has grown over all the cases, so the line is searched for instead of comparing the
  // whole text.
  EXPECT_NE(Log().find("Init /home/ /p26/"), std::string::npos);
}

TEST_F(OfficeLinkTest, ALibraryLackingAnEntryIsRefused) {
  Install();
  OfficeLink().library = "officestandin_partial.dll";
  // True although the library is refused: the program goes on, with the link off.
  EXPECT_TRUE(OfficeLinkStartup("/home/", "/p26/"));
  EXPECT_EQ(OfficeLink().state, -4);
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_NE(gBoxes[0].find("Send_Info_DWFFile"), std::string::npos);
  // A DWF export is the notice that would need the missing entry, so it must not be attempted.
  OfficeLinkExported("C:\\dum", "C:\\dum.DWF");
  EXPECT_EQ(Log(), "");
}

TEST_F(OfficeLinkTest, NoticesInTheirOrder) {
  Install();
  ASSERT_TRUE(OfficeLinkStartup("/home/", "/p26/"));
  ASSERT_TRUE(OfficeLinkActive());
  // Drops the Init line of the start-up, so that the log below can be compared whole.
  Reset();
  OfficeLinkNewDrawing("C:\\projekty\\novy", "novy", true);
  // The link adds .VX6 to the name it is given. drawingFile keeps its length in byte 0 and the
  // characters from byte 1.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(OfficeLink().drawingFile + 1), OfficeLink().drawingFile[0]),
            "C:\\projekty\\novy.VX6");
  // Queued files wait for the next save and are sorted by extension. Of two layer files joined by
  // %, the second is logged in brackets; readme.txt has no notice of its kind and leaves no line.
  OfficeLinkQueueImport("plan.dxf");
  OfficeLinkQueueImport("a.LY6%b.LY6");
  OfficeLinkQueueImport("foto.jpg");
  OfficeLinkQueueImport("readme.txt");
  OfficeLinkQueueXref("okno.VX6", 1);
  OfficeLinkDrawingSaved("C:\\projekty\\novy", "C:\\projekty\\novy.VX6", 1);
  // The queue was emptied by the save before, so this one adds just its DrawingFile line.
  OfficeLinkDrawingSaved("C:\\projekty\\novy", "C:\\projekty\\novy.VX6", 1);
  OfficeLinkExported("C:\\projekty\\novy", "C:\\out\\novy.DWF");
  OfficeLinkPlotted("C:\\projekty\\novy", false, "Tisk z novy");
  EXPECT_EQ(Log(),
            "NewDrawingFile C:\\projekty\\novy.VX6\n"
            "DXFFile C:\\projekty\\novy PRJ-Kůň plan.dxf 0\n"
            "LayerFile C:\\projekty\\novy PRJ-Kůň a.LY6 [b.LY6] 0\n"
            "ImageFile C:\\projekty\\novy PRJ-Kůň foto.jpg 0\n"
            "XRef C:\\projekty\\novy PRJ-Kůň okno.VX6 1\n"
            "DrawingFile C:\\projekty\\novy.VX6 1\n"
            "DrawingFile C:\\projekty\\novy.VX6 1\n"
            "DWFFile C:\\projekty\\novy PRJ-Kůň C:\\out\\novy.DWF\n"
            "PlotFile 0 C:\\projekty\\novy PRJ-Kůň Tisk z novy\n");
}

// A linked project makes the folders of its entry pairs; each entry is
// resolved by its form, and the path table stays as it was.
TEST_F(OfficeLinkTest, TheProjectFolderMakesTheFoldersOfItsEntries) {
  Install();
  ASSERT_TRUE(PathTablesAlloc());
  CfgPathsInit((home_ / "program").string());
  const std::string project = (home_ / "Příliš žluťoučký kůň úpěl ďábelské ódy").string();
  // This folder is itself entry 16 of the table below, and it is the base that "^" stands for in
  // entry 8.
  const std::string lib16 = (home_ / "lib16").string();
  // The first character picks the base: "~" is the project folder, "^" the folder of entry 16. A
  // lone backslash or an empty text gives the program folder, and a full path is kept.
  // "~\export\dxf" thus becomes project + "/export/dxf/".
  const struct {
    int entry;
    std::string configured, folder;
  } cases[] = {
      {0, "~výkresy", project + "/výkresy/"},
      {13, "~\\export\\dxf", project + "/export/dxf/"},
      {8, "^symboly", lib16 + "/symboly/"},
      {9, "\\", (home_ / "program").string() + "/"},
      {21, (home_ / "pevná").string(), (home_ / "pevná").string() + "/"},
      {23, "", (home_ / "program").string() + "/"},
      {16, lib16, lib16 + "/"},
  };
  // All entries are set before any is resolved, since entry 8 depends on entry 16, which comes
  // last.
  for (const auto& c : cases) SetConfigPath(c.entry, c.configured);
  // No project named: nothing is made (the "~" entries would lie at the root).
  EXPECT_TRUE(OfficeLinkApplyProjectFolder(""));
  EXPECT_FALSE(plat::DirectoryExists("/výkresy"));
  // The project is passed with a closing backslash here, and the results still have a single
  // separator after it.
  for (const auto& c : cases) EXPECT_EQ(ResolvePathEntry(project + "\\", c.entry), c.folder) << c.entry;
  setenv("OFFICE_STANDIN_FOLDER", project.c_str(), 1);
  ASSERT_TRUE(OfficeLinkStartup("/home/", "/p26/"));
  ASSERT_TRUE(OfficeLinkActive());
  for (const auto& c : cases) {
    // Left out because this folder turns up anyway as the parent of entry 8's, so finding it would
    // prove nothing.
    if (c.entry == 16) continue;
    EXPECT_TRUE(plat::DirectoryExists(c.folder)) << c.folder;
  }
  // Still the unresolved form, with a closing backslash that the configured text did not have.
  EXPECT_EQ(std::string(ConfiguredPaths()->entry[0].view()), "~výkresy\\");
  PathTablesFree();
}

// The file menu's saves, a plot and an export with the link active.
class OfficeLinkSaveTest : public DrawingDbTest, public OfficeStandin {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    OfficeStandin::SetUp(DrawingDbTest::dir_);
    Install();
    ASSERT_TRUE(OfficeLinkStartup("/home/", "/p26/"));
    ASSERT_TRUE(OfficeLinkActive());
    Reset();
  }
  void TearDown() override {
    // The link is taken down first, so discarding the drawing can no longer send a notice through
    // it.
    OfficeStandin::TearDown();
    if (Dwg() && Dwg()->open) DiscardDrawing();
    DrawingDbTest::TearDown();
  }
  // Takes the place of the save dialog and answers with a name without extension. It is passed as
  // a plain function pointer, so the folder reaches it through the static folder_.
  static bool SaveRunner(std::string& name, int) {
    name = folder_ + "Kopie";
    return true;
  }
  void FileMenu(const char* item) {
    CmdLoop().drawingOpen = true;
    folder_ = DrawingDbTest::dir_.string() + "/";
    SetSaveDialogRunner(&SaveRunner);
    TEventGate gate;
    EXPECT_TRUE(MainFileMenuItem(gate, item));
    SetSaveDialogRunner(nullptr);
    // A copy is saved in the background, and the log may be read only after that has ended.
    SaveThreadWait();
    CmdLoop().drawingOpen = false;
  }
  static inline std::string folder_;
};

TEST_F(OfficeLinkSaveTest, SavesReportWaitingNoticesThenTheFileAndTheHistoryOnlyAfterAChange) {
  ASSERT_EQ(Open("Plan"), kDwgOk);
  AddLine(CurLayer(), 3);
  // Read before the first save: the waiting notices carry this name, the file notice the new one.
  const std::string dwg = Dwg()->fullName.str(), kopie = DrawingDbTest::dir_.string() + "/Kopie.VX6";  // as typed
  OfficeLinkQueueImport("plan.dxf");
  OfficeLinkQueueXref("okno.VX6", 2);
  FileMenu("MnuDateiSpeichernunter");
  EXPECT_EQ(Log(), "DXFFile " + dwg + " PRJ-Kůň plan.dxf 0\n" + "XRef " + dwg + " PRJ-Kůň okno.VX6 2\n" +
                       "DrawingFile " + kopie + " 1\n");
  // A save marks the drawing changed: the next save under a name notes the
  // history first; the background copy does not.
  Reset();
  FileMenu("MnuDateiSpeichern");
  FileMenu("MnuDateiSpeichernunter");
  FileMenu("MnuDateiKopie");
  // The final 2 marks the background copy, where a save under a name has 1. The history text is
  // expected in the ANSI code page.
  EXPECT_EQ(Log(), "UpdateHistory " + dwg + " " + plat::Utf8ToAnsi("Výkres byl změněn") + "\n" + "DrawingFile " + kopie + " 1\n" +
                       "DrawingFile " + kopie + " 2\n");
  // A loaded drawing is unchanged again.
  Reset();
  DwgAfterLoad();
  FileMenu("MnuDateiSpeichernunter");
  EXPECT_EQ(Log(), "DrawingFile " + kopie + " 1\n");
}

// The New command notes the history of the drawing it leaves, changed or not.
TEST_F(OfficeLinkSaveTest, TheNewCommandNotesTheHistory) {
  ASSERT_EQ(Open("Plan"), kDwgOk);
  const std::string dwg = Dwg()->fullName.str();
  gAnswer = plat::IDNO;  // the drawing is not saved first
  FileMenu("MnuDateiNeu");
  // Only the first line is compared. Without a newline, npos + 1 wraps to 0 and gives an empty
  // text, so a missing notice fails the test.
  EXPECT_EQ(Log().substr(0, Log().find('\n') + 1),
            "UpdateHistory " + dwg + " " + plat::Utf8ToAnsi("Výkres byl založen") + "\n");
}

TEST_F(OfficeLinkSaveTest, PlotsAndExportsAreReportedTestPrintsNot) {
  ASSERT_EQ(Open("Plan"), kDwgOk);
  const std::string dwg = Dwg()->fullName.str();
  const std::string out = DrawingDbTest::dir_.string() + "/Příliš žluťoučký kůň úpěl ďábelské ódy";
  // The last argument marks a test print, which must leave no line in the log.
  OfficeLinkPlotEnded(false, "", true);
  OfficeLinkPlotEnded(true, out + ".plt", false);
  // Without a file name the notice gets a text made from the drawing's name, "Tisk z Plan".
  OfficeLinkPlotEnded(false, "", false);
  // The DXF line of an export ends in 1, that of an import in 0.
  OfficeLinkExportSaved("Plan", out + ".dxf");
  EXPECT_EQ(Log(), "PlotFile 1 " + dwg + " PRJ-Kůň " + out + ".plt\n" + "PlotFile 0 " + dwg + " PRJ-Kůň Tisk z Plan\n" +
                       "DXFFile " + dwg + " PRJ-Kůň " + out + ".dxf 1\n");
}

}  // namespace
