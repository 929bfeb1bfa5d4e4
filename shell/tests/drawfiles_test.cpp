// The drawing files' logic without forms: definition files, the new
// drawing's set-up, the start checks, the recent list and caption, the save
// dialog's checks, the password and the swap file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <thread>
#include <chrono>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/autoclient.h"
#include "shell/deffiles.h"
#include "shell/drawfiletexts.h"
#include "shell/dwgload.h"
#include "shell/dwgpassword.h"
#include "shell/dwgsave.h"
#include "shell/shelltexts.h"
#include "shell/dwgstart.h"
#include "shell/cmdloop.h"
#include "shell/eventgate.h"
#include "shell/kernelwire.h"
#include "shell/newdwg.h"
#include "shell/programhost.h"
#include "shell/workstart.h"
#include "shell/stationcfg.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/instance.h"
#include "kernel/base/measures.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/dwgstate.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/save.h"
#include "kernel/database/undo.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "platform/sys/endsignals.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

struct TBox {
  std::string text;
  unsigned flags;
};
std::vector<TBox> g_boxes;
int g_answer = plat::IDYES;
int RecordBox(const std::string& text, const std::string&, unsigned flags) {
  g_boxes.push_back({text, flags});
  return g_answer;
}

class DrawFilesTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg", DwgTexts({{29, ".VXU"}, {1273, "SWAP"}}), 5000));
    old_ = plat::SetMessageBoxHandler(RecordBox);
    g_boxes.clear();
    g_answer = plat::IDYES;
    MainFileState() = TMainFileState{};
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(old_);
    if (Dwg() && Dwg()->open) DiscardDrawing();
    DrawingDbTest::TearDown();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  plat::MessageBoxHandler old_ = nullptr;
};

// ---- Definition files ------------------------------------------------------------------------

TEST_F(DrawFilesTest, ScaleListsKeepEighteenPairsAndEightCharacterNames) {
  std::string text = "0\r\n";
  for (int i = 1; i <= 20; ++i) text += std::to_string(i * 10) + "\r\n" + (i == 1 ? "A_VERY_LONG_NAME" : "S" + std::to_string(i)) + "\r\n";
  text += "-1\r\n";
  Write("many.lst", text);
  TScaleListEntry t[18];
  int16_t count = -1;
  ASSERT_TRUE(ScaleListRead(Str255(Path("many.lst")), t, count));
  EXPECT_EQ(count, 18);
  EXPECT_EQ(t[17].value, 180);
  EXPECT_EQ(std::string(t[0].name, 8), "A_VERY_L");
  EXPECT_EQ(std::string(t[1].name, 8), "S2      ");

  Write("three.lst", "0\r\n100\r\n1:100\r\n50\r\n1:50\r\n20\r\n1:20\r\n-1\r\n");
  ASSERT_TRUE(ScaleListRead(Str255(Path("three.lst")), t, count));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(t[3].value, 0);
  EXPECT_EQ(std::string(t[3].name, 8), "        ");

  // Into the open drawing and back out again.
  ASSERT_EQ(Open("Scales"), kDwgOk);
  ASSERT_TRUE(ScaleListLoad(Str255(Path("three.lst"))));
  EXPECT_EQ(Dwg()->zoomStepCount, 3);
  ASSERT_TRUE(ScaleListWrite(Str255(Path("out.lst"))));
  ASSERT_TRUE(ScaleListRead(Str255(Path("out.lst")), t, count));
  EXPECT_EQ(count, 3);
  EXPECT_NEAR(t[0].value, 100, 1e-3);
  EXPECT_NEAR(t[2].value, 20, 1e-3);

  // A file that is not there is reported and changes nothing.
  EXPECT_FALSE(ScaleListLoad(Str255(Path("none.lst"))));
  EXPECT_EQ(Dwg()->zoomStepCount, 3);
}

TEST_F(DrawFilesTest, ValueListsStopAtTheirTerminatorOrTheirLength) {
  TValueList l{};
  l.count = 3;
  l.value[0] = 1.5f, l.value[1] = 2, l.value[2] = 300;
  ASSERT_TRUE(ValueListWrite(l, Str255(Path("v.lst"))));
  TValueList r{};
  ASSERT_TRUE(ValueListRead17(r, Str255(Path("v.lst"))));
  EXPECT_EQ(r.count, 3);
  EXPECT_FLOAT_EQ(r.value[2], 300);
  // The reader without a terminator takes the -1 as one more value.
  ASSERT_TRUE(ValueListReadAll(r, Str255(Path("v.lst"))));
  ASSERT_EQ(r.count, 4);
  EXPECT_FLOAT_EQ(r.value[3], -1);

  std::string text = "0\r\n";
  for (int i = 1; i <= 20; ++i) text += std::to_string(i) + "\r\n";
  Write("long.lst", text);
  ASSERT_TRUE(ValueListRead17(r, Str255(Path("long.lst"))));
  EXPECT_EQ(r.count, 17);
  ASSERT_TRUE(ValueListRead18(r, Str255(Path("long.lst"))));
  EXPECT_EQ(r.count, 18);
}

TEST_F(DrawFilesTest, SelectionCriteriaGoToAFileAndBack) {
  ASSERT_EQ(Open("Crit"), kDwgOk);
  uint8_t b4[42] = {}, b5[78] = {}, b6[78] = {}, b8[35] = {};
  b4[0] = 1;
  const int16_t v = 1234;
  std::memcpy(b4 + 16, &v, 2);
  const float r = 2.5f;
  std::memcpy(b4 + 24, &r, 4);
  b4[28] = 1;  // block 6's text is written
  b6[0] = 3;
  std::memcpy(b6 + 1, "abc", 3);
  b8[34] = 1;
  ASSERT_TRUE(PutIdBlocks4to8(b4, b5, b6, b8));
  ASSERT_TRUE(SelCritSave(Str255(Path("c.sel")), Str255("Walls only")));
  // Byte 18 is off: lines 20, 21 and 23 stay empty.
  const std::string text = Read("c.sel");
  std::vector<std::string> lines;
  for (size_t p = 0, q; (q = text.find("\r\n", p)) != std::string::npos; p = q + 2) lines.push_back(text.substr(p, q - p));
  ASSERT_EQ(lines.size(), 59u);
  EXPECT_EQ(lines[1], "Walls only");
  EXPECT_EQ(lines[19], "");
  EXPECT_EQ(lines[22], "");
  EXPECT_EQ(lines[23], "abc");

  uint8_t z4[42] = {}, z5[78] = {}, z6[78] = {}, z8[35] = {};
  ASSERT_TRUE(PutIdBlocks4to8(z4, z5, z6, z8));
  Str255 title;
  ASSERT_TRUE(SelCritLoad(Str255(Path("c.sel")), title, Str255::cap));
  EXPECT_EQ(title.str(), "Walls only");
  ASSERT_TRUE(GetIdBlocks4to8(z4, z5, z6, z8));
  EXPECT_EQ(std::memcmp(z4, b4, 42), 0);
  EXPECT_EQ(std::memcmp(z6, b6, 4), 0);
  EXPECT_EQ(z8[34], 1);

  // Another version changes nothing.
  Write("bad.sel", "2\r\nX\r\n");
  EXPECT_FALSE(SelCritLoad(Str255(Path("bad.sel")), title, Str255::cap));
  EXPECT_TRUE(SelCritReadTitle(Str255(Path("c.sel")), title, Str255::cap));
}

TEST_F(DrawFilesTest, ANewDrawingTakesTheProgramsListsWhenTheUsersAreMissing) {
  ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg",
                               DwgTexts({{29, ".VXU"}, {526, "M.LST"}, {804, "V1.LST"}, {805, "V2.LST"}, {865, "V3.LST"}}), 5000));
  std::filesystem::create_directories(dir_ / "prog");
  std::filesystem::create_directories(dir_ / "user");
  SetConfigPath(6, (dir_ / "prog").string());
  SetConfigPath(12, (dir_ / "user").string());
  std::ofstream(dir_ / "prog" / "M.LST", std::ios::binary) << "0\r\n100\r\n1:100\r\n-1\r\n";
  std::ofstream(dir_ / "prog" / "V1.LST", std::ios::binary) << "0\r\n5\r\n-1.0\r\n";
  std::ofstream(dir_ / "user" / "V2.LST", std::ios::binary) << "0\r\n7\r\n8\r\n-1.0\r\n";
  // The third list only counts in the program's folder.
  std::ofstream(dir_ / "user" / "V3.LST", std::ios::binary) << "0\r\n9\r\n";
  ASSERT_EQ(Open("Setup"), kDwgOk);
  EXPECT_EQ(NewDrawingSetup(), kSetupNoValueList3);
  EXPECT_EQ(Dwg()->zoomStepCount, 1);
  EXPECT_EQ(KernelValueList(2).count, 2);
  std::ofstream(dir_ / "prog" / "V3.LST", std::ios::binary) << "0\r\n9\r\n";
  EXPECT_EQ(NewDrawingSetup(), kSetupOk);
  EXPECT_FALSE(IsNil(Dwg()->scratchLayer));
  EXPECT_EQ(Dwg()->settings[630], 1);
  EXPECT_EQ(DwgGetI16(364), 5);
  // The station's metric drawing: millimetres, texts 250 mm high (2.5 mm on
  // a plan at 1:100), the program's line types (so no file is asked for).
  EXPECT_EQ(KernelGlobals->UnitFormat, 7);
  Str255 length;
  LenToStr(length, 1259.8425f);
  EXPECT_EQ(length.str(), "1000 mm");
  for (int16_t kind = 0; kind < 3; ++kind) EXPECT_NEAR(DwgTextParams(kind).size * 0.79375f, 250.0f, 0.01f) << kind;
  EXPECT_EQ(Dwg()->LineTypeFile.str(), "VELMAR");
}

// The shipped prototype (default/VYKRES.vx6 beside the program) is the
// station's new drawing: opened, it has the new drawing's millimetres, line
// types, text size, walls standing in 3D and the station's scale list, so a
// drawing made from it is the drawing made without it.
TEST_F(DrawFilesTest, TheShippedPrototypeIsTheStationsNewDrawing) {
  ASSERT_TRUE(std::filesystem::exists("default/VYKRES.vx6")) << "the build writes the prototype beside the program";
  std::filesystem::copy_file("default/VYKRES.vx6", dir_ / "Proto.vx6");
  KernelGlobals->UnitFormat = 0;
  ASSERT_EQ(Open("Proto"), kDwgOk);
  EXPECT_EQ(KernelGlobals->UnitFormat, 7);
  EXPECT_EQ(Dwg()->LineTypeFile.str(), "VELMAR");
  EXPECT_EQ(Dwg()->WallDisplay, 3);  // faces with their openings
  for (int16_t kind = 0; kind < 3; ++kind) EXPECT_NEAR(DwgTextParams(kind).size * 0.79375f, 250.0f, 0.01f) << kind;
  bool plan = false;  // the scale list's 1:100
  for (int n = 0; n < 18; ++n) plan = plan || std::fabs(Dwg()->window.scaleTable[n].get() - 3200) < 0.5f;
  EXPECT_TRUE(plan);
}

// A drawing opens with the line-type file it names when the line-type
// folder has it; naming none, or a file that is not there, it gets the
// station's own and the info line's note says so.
TEST_F(DrawFilesTest, ADrawingWithoutItsLineTypeFileGetsTheStationsAndIsToldSo) {
  ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg",
                               DwgTexts({{1847, ".LIN"},
                                         {1849, "VELMAR"},
                                         {9740, plat::Utf8ToOem("Výkres neuvádí soubor typů čar;")},
                                         {9741, plat::Utf8ToOem("Soubor typů čar výkresu chybí:")},
                                         {9742, plat::Utf8ToOem("platí soubor stanice")}}),
                               10000));
  std::filesystem::create_directories(dir_ / "prog");
  SetConfigPath(6, (dir_ / "prog").string() + "/");
  std::ofstream(dir_ / "prog" / "VLASTNI.LIN", std::ios::binary) << "*A\r\n1\r\n";
  ASSERT_EQ(Open("Lines"), kDwgOk);
  const struct {
    const char* named;
    const char *taken, *note;
  } cases[] = {
      {"VLASTNI", "VLASTNI", ""},
      {"", "VELMAR", "Výkres neuvádí soubor typů čar; platí soubor stanice VELMAR.LIN."},
      {"CHYBI", "VELMAR", "Soubor typů čar výkresu chybí: CHYBI.LIN; platí soubor stanice VELMAR.LIN."},
  };
  for (const auto& c : cases) {
    Dwg()->LineTypeFile = c.named;
    std::string note;
    EXPECT_EQ(DrawingLineTypes(note), c.taken) << c.named;
    EXPECT_EQ(plat::OemToUtf8(note), c.note) << c.named;
    EXPECT_EQ(Dwg()->LineTypeFile.str(), c.taken) << c.named;
  }
}

// ---- Start checks ------------------------------------------------------------------------------

TEST_F(DrawFilesTest, ExistingFilesOfANewDrawingAreRemovedAllOrNone) {
  Write("plan.asv", "a");
  Write("plan.vx$", "b");
  Write("plan.vx6", "c");
  // No: nothing is removed.
  g_answer = plat::IDNO;
  EXPECT_FALSE(CheckExistingDrawingFiles(Path("plan.VX6")));
  EXPECT_TRUE(plat::FileExists(Path("plan.asv")));
  // Yes to both questions: every listed file and the drawing go.
  g_answer = plat::IDYES;
  g_boxes.clear();
  EXPECT_TRUE(CheckExistingDrawingFiles(Path("plan.VX6")));
  EXPECT_EQ(g_boxes.size(), 2u);
  EXPECT_NE(g_boxes[0].text.find("plan.asv"), std::string::npos);
  EXPECT_FALSE(plat::FileExists(Path("plan.asv")));
  EXPECT_FALSE(plat::FileExists(Path("plan.vx$")));
  EXPECT_FALSE(plat::FileExists(Path("plan.vx6")));
  // A drawing of an existing name with no working files still asks first.
  Write("hall.vx6", "c");
  g_boxes.clear();
  g_answer = plat::IDNO;
  EXPECT_FALSE(CheckExistingDrawingFiles(Path("hall.VX6")));
  EXPECT_EQ(g_boxes.size(), 1u);
  EXPECT_TRUE(plat::FileExists(Path("hall.vx6")));
  // A drawing in use at another station is refused.
  Write("used" + std::string(".VXU"), "OTHER\tuser\r\n");
  g_boxes.clear();
  EXPECT_FALSE(CheckExistingDrawingFiles(Path("used.VX6")));
  ASSERT_EQ(g_boxes.size(), 1u);
  // So is one a live process has open, also beside a save cut short; its
  // files stay.
  ASSERT_EQ(Open("Busy"), kDwgOk);
  Write("busy.vx$", "b");
  g_boxes.clear();
  g_answer = plat::IDYES;
  EXPECT_FALSE(CheckExistingDrawingFiles(Path("busy.VX6")));
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_TRUE(plat::FileExists(Path("Busy.VXU")));
  EXPECT_TRUE(plat::FileExists(Path("busy.vx$")));
}

TEST_F(DrawFilesTest, NewDrawingNamesSkipWorkingCopies) {
  Write("Novy_0.VX$", "x");
  EXPECT_EQ(DefaultNewDrawingName(dir_.string()), "Novy_1.VX6");
}

TEST_F(DrawFilesTest, RecentDrawingsMoveToTheTopAndPruneKeepsTheLastEntry) {
  Write("a.vx6", "a");
  RecentDrawingsAdd(Path("a.vx6"));
  RecentDrawingsAdd(Path("b.vx6"));
  RecentDrawingsAdd(Path("A.VX6"));
  ASSERT_EQ(MainFileState().recent.size(), 2u);
  // The entry names the file as it is on disk.
  EXPECT_EQ(MainFileState().recent[0], Path("a.vx6"));
  RecentDrawingsAdd(Path("c.vx6"));
  // b and c are missing; c is first and goes, b is the last entry and
  // stays.
  MainFileListPrune();
  ASSERT_EQ(MainFileState().recent.size(), 2u);
  EXPECT_EQ(MainFileState().recent[0], Path("a.vx6"));
  EXPECT_EQ(MainFileState().recent[1], Path("b.vx6"));
  // Lists of missing files and found ones ("-" missing): what pruning keeps.
  Write("e.vx6", "e");
  const struct {
    const char* list;
    const char* kept;
  } cases[] = {
      {"-", "-"}, {"--", "-"}, {"e-", "e-"}, {"-e", "e"}, {"-e-", "e-"}, {"e--e", "ee"}, {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    MainFileState().recent.clear();
    int missing = 0;
    for (const char* p = c.list; *p; ++p)
      MainFileState().recent.push_back(*p == 'e' ? Path("e.vx6") : Path("chybí" + std::to_string(missing++) + ".vx6"));
    MainFileListPrune();
    std::string kept;
    for (const std::string& e : MainFileState().recent) kept += e == Path("e.vx6") ? 'e' : '-';
    EXPECT_EQ(kept, c.kept);
  }
  MainFileState().recent = {Path("a.vx6")};
  // Named through "." and "..", the same file is the same entry, listed by
  // the folder it lies in.
  std::filesystem::create_directories(dir_ / "sub");
  RecentDrawingsAdd(Path("sub/.././a.vx6"));
  ASSERT_EQ(MainFileState().recent.size(), 1u);
  EXPECT_EQ(MainFileState().recent[0], plat::GetFinalPathName(Path("")) + "/a.vx6");
}

// A path the user reads has "/" between its folders, whatever a setting
// holds, and the file's name as it is on disk: a drawing saved as ".vx6" is
// not shown as ".VX6". The recent list and the caption show them so.
TEST_F(DrawFilesTest, ShownPathsHaveSlashesAndTheNameAsOnDisk) {
  const std::string house = plat::Utf8ToAnsi("Rodinný dům");
  std::ofstream(plat::NativePath(Path(house + ".vx6")), std::ios::binary) << "x";
  std::string backslashed = Path(house + ".VX6");
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  struct Case {
    std::string given, shown;
  } cases[] = {
      {backslashed, Path(house + ".vx6")},
      {Path(house + ".VX6"), Path(house + ".vx6")},
      {"dwg\\Plan.VX6", "dwg/Plan.VX6"},  // not on disk: as it stands, with "/"
  };
  for (const Case& c : cases) EXPECT_EQ(DrawingFileShown(c.given), c.shown) << c.given;
  EXPECT_EQ(plat::AnsiToUtf8(DrawingNameShown(backslashed)), "Rodinný dům.vx6");
  RecentDrawingsAdd(backslashed);
  ASSERT_EQ(MainFileState().recent.size(), 1u);
  EXPECT_EQ(MainFileState().recent[0], Path(house + ".vx6"));
  // Opened under the upper-case extension, the caption names the file on disk.
  RegisterDrawingFileCommands();
  ASSERT_EQ(Open("Plan"), kDwgOk);
  AddLine(CurLayer(), 1);
  ASSERT_EQ(DwgSafeSave(), 0);
  CloseDrawingOnExit();
  std::string onDisk;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    if (plat::AnsiUpper(e.path().filename().string()) == "PLAN.VX6") onDisk = e.path().filename().string();
  ASSERT_FALSE(onDisk.empty());
  ASSERT_EQ(DwgOpenForClient(Path("PLAN.VX6"), false), 0);
  EXPECT_NE(ShownWindowTitle().find("[" + onDisk + "]"), std::string::npos) << ShownWindowTitle();
  EXPECT_EQ(MainFileState().recent[0], Path(onDisk));
  CmdLoop().drawingOpen = false;
}

// The same file named with the kernel's "\\", a client's "/" or a doubled
// separator is one entry of the list, the newest name first.
TEST_F(DrawFilesTest, RecentDrawingsNameAFileOnceWhateverItsSeparators) {
  RecentDrawingsAdd("/home/jana/V\xFDkresy\\D\xF9m.VX6");
  RecentDrawingsAdd("/home/jana/V\xFDkresy/D\xF9m.VX6");
  RecentDrawingsAdd("/home/jana/V\xFDkresy//d\xF9m.vx6");
  RecentDrawingsAdd("/home/jana/V\xFDkresy/Jin\xFD.VX6");
  ASSERT_EQ(MainFileState().recent.size(), 2u);
  EXPECT_EQ(MainFileState().recent[1], "/home/jana/V\xFDkresy//d\xF9m.vx6");
}

TEST_F(DrawFilesTest, TheCaptionNamesTheDrawingAndItsReadOnlyState) {
  EXPECT_EQ(MainCaptionText("PLAN.VX6").rfind("VELMAR cad ", 0), 0u);
  EXPECT_NE(MainCaptionText("PLAN.VX6").find(" - [PLAN.VX6]"), std::string::npos);
  MainFileState().readOnly = 1;
  const std::string c = plat::AnsiToUtf8(MainCaptionText("PLAN.VX6"));
  EXPECT_NE(c.find("REŽIM POUZE PRO ČTENÍ <"), std::string::npos);
}

// ---- Save dialog's checks ---------------------------------------------------------------------

// The name keeps every letter as typed, case included; only the extension
// is put right. The names are ANSI, as the save dialog gives them.
TEST_F(DrawFilesTest, SaveNamesBecomeDrawingNamesKeepingTheirCase) {
  const struct {
    const char* typed;
    const char* file;
  } cases[] = {
      {"/x/plan", "/x/plan.VX6"},
      {"/x/Plan.vx6", "/x/Plan.vx6"},
      {"/x/PLAN.VX$", "/x/PLAN.VX6"},
      {"/x/plan.txt", "/x/plan.txt.VX6"},
      {"/x/Příliš žluťoučký kůň", "/x/Příliš žluťoučký kůň.VX6"},
      {"/x/PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ.vx6", "/x/PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ.vx6"},
      {"/x/příliš Žluťoučký kůň úpěl ďábelské ódy.Vx6", "/x/příliš Žluťoučký kůň úpěl ďábelské ódy.Vx6"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::AnsiToUtf8(SaveNameNormalize(plat::Utf8ToAnsi(c.typed))), c.file) << c.typed;
}

// Saved under a Czech name in several cases, the file on disk is named
// exactly as typed; the drawing's own name in another case still finds it.
TEST_F(DrawFilesTest, SavedFilesAreNamedExactlyAsTyped) {
  ASSERT_EQ(Open("Orig"), kDwgOk);
  AddLine(CurLayer(), 3);
  const char* const typed[] = {"Příliš žluťoučký kůň", "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ úpěl.vx6", "ďábelské Ódy.VX6"};
  const char* const onDisk[] = {"Příliš žluťoučký kůň.VX6", "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ úpěl.vx6", "ďábelské Ódy.VX6"};
  for (size_t i = 0; i < std::size(typed); ++i) {
    const std::string file = SaveNameNormalize(plat::Utf8ToAnsi(dir_.string() + "/" + typed[i]));
    ASSERT_EQ(SaveDrawingAs(Str255(file)), 0) << typed[i];
    EXPECT_TRUE(std::filesystem::exists(dir_ / std::filesystem::u8path(onDisk[i]))) << onDisk[i];
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    if (plat::AnsiSameText(e.path().extension().string(), ".vx6")) names.push_back(e.path().filename().string());
  for (const char* n : onDisk) EXPECT_EQ(std::count(names.begin(), names.end(), std::string(n)), 1) << n;
  // The same drawing named in capitals finds its file and keeps its name.
  DiscardDrawing();
  ASSERT_EQ(Open(plat::Utf8ToAnsi("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ").c_str()), kDwgOk);
  EXPECT_EQ(Entities(CurLayer()).size(), 1u);
  EXPECT_EQ(SaveNameAccept(Path(plat::Utf8ToAnsi("příliš žluťoučký kůň.vx6"))), true);
  DiscardDrawing();
  std::string listing;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) listing += e.path().filename().string() + "|";
  EXPECT_TRUE(std::filesystem::exists(dir_ / std::filesystem::u8path(onDisk[0]))) << listing;
  EXPECT_FALSE(std::filesystem::exists(dir_ / std::filesystem::u8path("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ.VX6")));
}

TEST_F(DrawFilesTest, SavingUnderANameAsksBeforeItsFilesAreRemovedAndRefusesAnotherStationsDrawing) {
  ASSERT_EQ(Open("Own"), kDwgOk);
  // The drawing's own name removes nothing and asks nothing.
  Write("Own.asv", "x");
  EXPECT_TRUE(SaveNameAccept(Path("OWN.VX6")));
  EXPECT_TRUE(g_boxes.empty());
  // Another name with working files: asked; No keeps them.
  Write("other.asv", "x");
  Write("other.bak", "x");
  g_answer = plat::IDNO;
  EXPECT_FALSE(SaveNameAccept(Path("OTHER.VX6")));
  EXPECT_TRUE(plat::FileExists(Path("other.asv")));
  g_answer = plat::IDYES;
  EXPECT_TRUE(SaveNameAccept(Path("OTHER.VX6")));
  EXPECT_FALSE(plat::FileExists(Path("other.asv")));
  EXPECT_TRUE(plat::FileExists(Path("other.bak")));
  // A drawing another station has open (its locked name exists) is refused
  // and its live file stays.
  Write("live.vxl", "x");
  g_boxes.clear();
  EXPECT_FALSE(SaveNameAccept(Path("LIVE.VX6")));
  EXPECT_EQ(g_boxes.size(), 1u);
  EXPECT_TRUE(plat::FileExists(Path("live.vxl")));
  EXPECT_TRUE(IsLockedDrawing(Str255(Path("live")), 274));
  EXPECT_FALSE(IsLockedDrawing(Str255(Path("live")), 308));
}

// ---- Password ---------------------------------------------------------------------------------

TEST_F(DrawFilesTest, ThePasswordIsKeptAsASaltedHash) {
  ASSERT_EQ(Open("Secret"), kDwgOk);
  EXPECT_FALSE(DwgHasPassword());
  EXPECT_TRUE(DwgPasswordMatches(""));
  ASSERT_TRUE(DwgPasswordSet("Tajne123"));
  EXPECT_TRUE(DwgHasPassword());
  EXPECT_TRUE(DwgPasswordMatches("Tajne123"));
  EXPECT_FALSE(DwgPasswordMatches("tajne123"));
  EXPECT_FALSE(DwgPasswordMatches("Tajne12"));
  // The block holds no trace of the text.
  uint8_t block[79] = {};
  uint8_t version = 0;
  ASSERT_TRUE(IdBlockGet(kKeptPasswordBlock, block, sizeof block, version));
  const std::string raw(reinterpret_cast<char*>(block), sizeof block);
  EXPECT_EQ(raw.find("Tajne"), std::string::npos);
  // Two drawings with one password get different hashes (the salt).
  uint8_t again[79] = {};
  ASSERT_TRUE(DwgPasswordSet("Tajne123"));
  ASSERT_TRUE(IdBlockGet(kKeptPasswordBlock, again, sizeof again, version));
  EXPECT_NE(std::memcmp(block, again, 49), 0);
  // Changing it needs the present one.
  EXPECT_FALSE(DwgPasswordChange("wrong", "Nove"));
  EXPECT_TRUE(DwgPasswordMatches("Tajne123"));
  EXPECT_TRUE(DwgPasswordChange("Tajne123", ""));
  EXPECT_FALSE(DwgHasPassword());
}

// ---- Work start --------------------------------------------------------------------------------

TEST_F(DrawFilesTest, FolderPathsAreCheckedAndCompleted) {
  Str255 p(dir_.string());
  EXPECT_EQ(CheckFolderPath(p, Str255::cap), 0);
  EXPECT_EQ(p.str().back(), '\\');
  Str255 blank(" x");
  EXPECT_EQ(CheckFolderPath(blank, Str255::cap), 0);
  EXPECT_TRUE(blank.empty());
  Str255 gone((dir_ / "gone").string());
  EXPECT_EQ(CheckFolderPath(gone, Str255::cap), -1);
}

TEST_F(DrawFilesTest, ASwapFolderWithoutWriteAccessIsReportedNotSearchedForever) {
  // A folder no one can create files in, whoever runs the test.
  SetConfigPath(11, "/proc/");
  EXPECT_FALSE(SwapFileStep());
  EXPECT_EQ(InstanceNumber(), 0);
  // A writable folder: the swap file of a live run (held open) is skipped.
  std::filesystem::create_directories(dir_ / "swap");
  SetConfigPath(11, (dir_ / "swap").string());
  Write("swap/SWAP1.swp", "x");
  const plat::FileHandle live = plat::CreateFile((dir_ / "swap/SWAP1.swp").string(), plat::kAccessReadWrite,
                                                 plat::kShareRead, plat::Disposition::OpenExisting);
  ASSERT_NE(live, plat::kInvalidHandle);
  ASSERT_TRUE(SwapFileStep());
  EXPECT_EQ(InstanceNumber(), 2);
  SwapFileClose();
  plat::CloseHandle(live);
}


// ---- Opening after a crash ------------------------------------------------------------------

TEST_F(DrawFilesTest, ADrawingLeftByACrashIsRecoveredWhenItIsRequestedFromTheRecentList) {
  RegisterDrawingFileCommands();  // the questions of the open check
  ASSERT_EQ(Open("Crash"), kDwgOk);
  AddLine(CurLayer(), 5);
  ASSERT_EQ(DwgSafeSave(), 0);
  const std::string saved = Read("Crash.vxl");
  CloseDrawingOnExit();
  // As a crash leaves it: the file under its locked name, this station's marker.
  std::filesystem::remove(dir_ / "Crash.vx6");
  Write("Crash.vxl", saved);
  Write("Crash.VXU", "\tuser\r\n");
  MainFileState().startRequest = 2;
  MainFileState().requestedFile = Path("Crash.VX6");
  std::string name;
  ASSERT_TRUE(ChooseDrawingStart(name));
  EXPECT_EQ(name, "Crash");
  EXPECT_TRUE(MainFileState().checked);
  // The saved drawing has its name back and opens with its line.
  EXPECT_TRUE(plat::FileExists(Path("Crash.vx6")));
  ASSERT_EQ(Open("Crash"), kDwgOk);
  EXPECT_EQ(Entities(CurLayer()).size(), 1u);
}


// ---- File items and the prototype ----------------------------------------------------------

int g_saveAsks = 0;
std::string g_saveFolder;
bool SaveRunner(std::string& name, int) {
  // First the drawing's own name, then another one.
  name = g_saveFolder + (g_saveAsks++ == 0 ? "Orig" : "Copy");
  return true;
}

// The file menu's save-as on the open drawing, the save dialog answering
// from ask `firstAsk` of SaveRunner on.
void SaveAsFromTheMenu(const std::filesystem::path& folder, int firstAsk) {
  CmdLoop().drawingOpen = true;
  g_saveAsks = firstAsk;
  g_saveFolder = folder.string() + "/";
  SetSaveDialogRunner(SaveRunner);
  TEventGate gate;
  EXPECT_TRUE(MainFileMenuItem(gate, "MnuDateiSpeichernunter"));
  SetSaveDialogRunner(nullptr);
  CmdLoop().drawingOpen = false;
}

// Save as with the drawing's own name saves it as Uložit does, asked once;
// with another name the drawing goes on under that name: the file is
// written, the recent list and the load's request name it (request 3, the
// drawing discarded and the new file opened in its place, its open saying
// that it was saved), and once opened there, a save writes the new file
// and the old one stays as it was.
TEST_F(DrawFilesTest, SaveAsWithTheOwnNameSavesOnceAndAnotherNameGoesOnThere) {
  ASSERT_EQ(Open("Orig"), kDwgOk);
  AddLine(CurLayer(), 3);
  const std::filesystem::path own = DwgSaveTarget();
  ASSERT_FALSE(own.empty());
  std::filesystem::remove(own);
  SaveAsFromTheMenu(dir_, 0);
  SaveThreadWait();
  EXPECT_EQ(g_saveAsks, 1);
  EXPECT_TRUE(std::filesystem::exists(own));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Copy.VX6"));
  EXPECT_EQ(MainFileState().startRequest, 0) << "the own name opens nothing anew";
  SaveAsFromTheMenu(dir_, 1);
  EXPECT_EQ(g_saveAsks, 2);
  const std::filesystem::path copy = dir_ / "Copy.VX6";
  ASSERT_TRUE(std::filesystem::exists(copy));
  ASSERT_FALSE(MainFileState().recent.empty());
  EXPECT_NE(MainFileState().recent[0].find("Copy.VX6"), std::string::npos);
  // The load takes the new file next, in place of the drawing.
  EXPECT_EQ(MainFileState().startRequest, 3);
  EXPECT_EQ(MainFileState().requestedFile, copy.string());
  EXPECT_EQ(MainFileState().savedAs, copy.string());
  AddLine(CurLayer(), 4);  // work after the Save As, never meant for the old file
  DiscardDrawing();
  const std::string oldBytes = Read("Orig.vx6");
  ASSERT_FALSE(oldBytes.empty()) << "the old drawing has its file back";
  std::string name;
  ASSERT_TRUE(ChooseDrawingStart(name));
  EXPECT_EQ(name, "Copy");
  EXPECT_EQ(MainFileState().startRequest, 0);
  ASSERT_EQ(Open("Copy"), kDwgOk);
  EXPECT_EQ(Dwg()->name.str(), "Copy");
  AddLine(CurLayer(), 5);
  const auto before = std::filesystem::last_write_time(DwgSaveTarget());
  ASSERT_EQ(StartSaveThread(true), kSaveOk);
  EXPECT_NE(std::filesystem::last_write_time(DwgSaveTarget()), before) << "the save wrote another file";
  EXPECT_EQ(Read("Orig.vx6"), oldBytes) << "the old drawing was written";
}

// Opening another drawing (Nový, Otevřít, the recent list) asks whether to
// save the open one every time: just saved, only opened, changed or not.
TEST_F(DrawFilesTest, OpeningAnotherDrawingAsksEveryTimeChangedOrNot) {
  RegisterShellResourceTexts();
  ASSERT_EQ(Open("Orig"), kDwgOk);
  AddLine(CurLayer(), 3);
  ASSERT_EQ(DwgSafeSave(), kSaveOk);
  Write("Other.VX6", std::string(4096, 'o'));
  struct Case {
    bool change;
    const char* item;  // a file menu item; empty: the recent list
  } cases[] = {{false, ""}, {true, ""}, {false, "MnuDateiNeu"}, {true, "MnuDateiNeu"}, {false, "MnuDateiOeffnen"}};
  for (const Case& c : cases) {
    if (c.change) AddLine(CurLayer(), 4);
    g_boxes.clear();
    g_answer = plat::IDCANCEL;
    MainFileState().startRequest = 0;
    CmdLoop().drawingOpen = true;
    TEventGate gate;
    if (*c.item) {
      EXPECT_TRUE(MainFileMenuItem(gate, c.item));
    } else {
      RecentFileOpen(gate, Path("Other.VX6"));
    }
    CmdLoop().drawingOpen = false;
    ASSERT_EQ(g_boxes.size(), 1u) << c.change << c.item;
    EXPECT_EQ(plat::AnsiToUtf8(g_boxes[0].text), "Uložit aktuální výkres před načtením nového výkresu?");
    // Storno keeps the drawing: nothing is requested.
    if (!*c.item) {
      EXPECT_EQ(MainFileState().startRequest, 0) << c.change;
    }
    EXPECT_TRUE(Dwg()->open);
  }
}

// Closing the program with a read-only drawing: kept only under another
// name when the user agrees; declined, nothing is asked or written.
TEST_F(DrawFilesTest, AReadOnlyDrawingIsKeptAtTheCloseOnlyUnderANewName) {
  RegisterShellResourceTexts();
  ASSERT_EQ(Open("Orig"), kDwgOk);
  AddLine(CurLayer(), 3);
  Dwg()->readOnly = 1;
  g_saveAsks = 1;  // the runner gives "Copy"
  g_saveFolder = dir_.string() + "/";
  SetSaveDialogRunner(SaveRunner);
  g_answer = plat::IDNO;
  EXPECT_FALSE(SaveReadOnlyUnderNewName());
  EXPECT_EQ(g_saveAsks, 1);  // no save dialog
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].text.find("Orig.VX$"), std::string::npos) << g_boxes[0].text;
  g_answer = plat::IDYES;
  EXPECT_TRUE(SaveReadOnlyUnderNewName());
  SetSaveDialogRunner(nullptr);
  EXPECT_EQ(g_saveAsks, 2);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Copy.VX6"));  // named as typed
}

// A drawing known by its content (handed over without ".vx6", opened
// read-only from its link in the work folder): the read-only boxes and the
// close's question name the user's file in its own folder, never the
// link, and Uložit jako and the close's Yes offer the drawing's name in
// that folder, where the save then lands; the file itself stays as it was.
std::string g_offered;
bool KeepOffered(std::string& name, int) {
  g_offered = name;
  return true;
}
TEST_F(DrawFilesTest, ADrawingKnownByItsContentIsNamedAndSavedInItsFilesFolder) {
  RegisterShellResourceTexts();
  const std::string leaf = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  const std::filesystem::path mail = dir_ / "pošta";
  std::filesystem::create_directories(mail);
  std::ofstream(mail / leaf, std::ios::binary) << "the user's file";
  const std::string user = plat::FromNativePath((mail / leaf).string());  // a platform text
  struct Case {
    const char* how;
    bool closing;  // the close's Yes, else the file menu's Uložit jako
  } cases[] = {{"Uložit jako", false}, {"Konec, Ano", true}};
  for (const Case& c : cases) {
    ASSERT_EQ(Open(plat::Utf8ToAnsi(leaf).c_str()), kDwgOk) << c.how;  // the link in the work folder
    AddLine(CurLayer(), 3);
    Dwg()->readOnly = 1;
    MainFileState().readOnly = 1;
    MainFileState().contentFile = user;
    SetPath(0, plat::FromNativePath(mail.string()) + "/");  // the drawings' folder: the file's, as the open leaves it
    // Uložit: the box names the user's file.
    g_boxes.clear();
    CmdLoop().drawingOpen = true;
    TEventGate gate;
    EXPECT_TRUE(MainFileMenuItem(gate, "MnuDateiSpeichern")) << c.how;
    CmdLoop().drawingOpen = false;
    ASSERT_EQ(g_boxes.size(), 1u) << c.how;
    EXPECT_NE(g_boxes[0].text.find("\"" + user + "\""), std::string::npos) << plat::AnsiToUtf8(g_boxes[0].text);
    EXPECT_EQ(g_boxes[0].text.find(Dwg()->fullName.str()), std::string::npos) << "the link is named";
    TProgramLoopHost host(nullptr);
    EXPECT_EQ(host.ReadOnlyFileName(), user);
    g_boxes.clear();
    g_offered.clear();
    SetSaveDialogRunner(KeepOffered);
    if (c.closing) {
      g_answer = plat::IDYES;
      EXPECT_TRUE(SaveReadOnlyUnderNewName()) << c.how;
      ASSERT_FALSE(g_boxes.empty());
      EXPECT_NE(g_boxes[0].text.find(user), std::string::npos) << plat::AnsiToUtf8(g_boxes[0].text);
    } else {
      CmdLoop().drawingOpen = true;
      TEventGate menu;
      EXPECT_TRUE(MainFileMenuItem(menu, "MnuDateiSpeichernunter")) << c.how;
      CmdLoop().drawingOpen = false;
      SaveThreadWait();
    }
    SetSaveDialogRunner(nullptr);
    EXPECT_EQ(g_offered, user + ".VX6") << c.how;
    EXPECT_TRUE(std::filesystem::exists(mail / (leaf + ".VX6")))
        << c.how << ": " << (g_boxes.empty() ? "" : g_boxes[0].text);
    EXPECT_EQ(Read("pošta/" + leaf), "the user's file") << c.how;
    std::filesystem::remove(mail / (leaf + ".VX6"));
    if (Dwg() && Dwg()->open) DiscardDrawing();
    MainFileState() = TMainFileState{};
  }
}

// Closing the program while the kernel runs: Cancel keeps it, No gives the
// drawing up, Yes saves it first.
TEST_F(DrawFilesTest, TheCloseQuerySavesOnYesAndKeepsTheProgramOnCancel) {
  RegisterShellResourceTexts();
  EXPECT_TRUE(MainCloseQuery());  // no drawing: nothing to ask
  EXPECT_TRUE(g_boxes.empty());
  ASSERT_EQ(Open("Quit"), kDwgOk);
  AddLine(CurLayer(), 3);
  struct Case {
    int answer;
    bool allowed, saved;
  } cases[] = {{plat::IDCANCEL, false, false}, {plat::IDNO, true, false}, {plat::IDYES, true, true}};
  // The file the drawing is saved to.
  const std::filesystem::path target = DwgSaveTarget();
  for (const Case& c : cases) {
    g_boxes.clear();
    g_answer = c.answer;
    std::filesystem::remove(target);
    EXPECT_EQ(MainCloseQuery(), c.allowed) << c.answer;
    EXPECT_EQ(g_boxes.size(), 1u) << c.answer;  // the question only
    EXPECT_EQ(std::filesystem::exists(target), c.saved) << c.answer << " " << target;
  }
}

// Closing the program asks whether to save every time, also with a drawing
// saved and not changed since (Storno keeps it open); Soubor > Zavřít asks
// only about a drawing changed since it was saved.
TEST_F(DrawFilesTest, TheCloseQueryAsksEveryTimeAndTheCloseItemOnlyAfterAChange) {
  ASSERT_EQ(Open("Orig"), kDwgOk);
  AddLine(CurLayer(), 3);
  ASSERT_EQ(DwgSafeSave(), kSaveOk);
  g_boxes.clear();
  g_answer = plat::IDCANCEL;
  EXPECT_FALSE(MainCloseQuery());
  EXPECT_EQ(g_boxes.size(), 1u) << "an unchanged drawing is asked for";
  // The same after a background save that has ended.
  AddLine(CurLayer(), 3);
  ASSERT_EQ(StartSaveThread(true), kSaveOk);
  g_boxes.clear();
  EXPECT_FALSE(MainCloseQuery());
  EXPECT_EQ(g_boxes.size(), 1u);
  // Soubor > Zavřít: unchanged, closed without a question (No).
  g_boxes.clear();
  EXPECT_EQ(AskSaveBeforeClose(), plat::IDNO);
  EXPECT_TRUE(g_boxes.empty());
  AddLine(CurLayer(), 4);
  EXPECT_EQ(AskSaveBeforeClose(), plat::IDCANCEL);
  EXPECT_EQ(g_boxes.size(), 1u) << "a changed drawing is asked for";
  g_boxes.clear();
  EXPECT_FALSE(MainCloseQuery());
  EXPECT_EQ(g_boxes.size(), 1u);
}

// Soubor > Zavřít asks whether to save before closing, the program's close
// before ending; Storno of either keeps the drawing open.
TEST_F(DrawFilesTest, TheCloseItemAsksBeforeClosingAndTheProgramsCloseBeforeEnding) {
  RegisterShellResourceTexts();
  ASSERT_EQ(Open("Zavrit"), kDwgOk);
  AddLine(CurLayer(), 3);
  CmdLoop().drawingOpen = true;
  g_answer = plat::IDCANCEL;
  TEventGate gate;
  EXPECT_TRUE(MainFileMenuItem(gate, "MnuDateiZavrit"));
  EXPECT_FALSE(MainCloseQuery());
  CmdLoop().drawingOpen = false;
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(plat::AnsiToUtf8(g_boxes[0].text), "Uložit výkres před zavřením?");
  EXPECT_EQ(plat::AnsiToUtf8(g_boxes[1].text), "Uložit výkres před ukončením?");
  EXPECT_TRUE(Dwg()->open);
}

TEST_F(DrawFilesTest, TheDefaultPrototypeIsCopiedOnlyWhereNoDrawingIs) {
  std::filesystem::create_directories(dir_ / "proto");
  SetConfigPath(14, (dir_ / "proto").string());
  KernelGlobals->DefaultName = "BASE";
  // Missing prototype: warned, nothing copied.
  EXPECT_FALSE(DefaultPrototypeCopy("hall"));
  EXPECT_EQ(g_boxes.size(), 1u);
  std::ofstream(dir_ / "proto" / "BASE.VX6", std::ios::binary) << std::string(4096, 'p');
  EXPECT_TRUE(DefaultPrototypeCopy("hall"));
  EXPECT_TRUE(plat::FileExists(Path("hall.VX6")));
  // A drawing of that name exists: warned, kept.
  g_boxes.clear();
  EXPECT_FALSE(DefaultPrototypeCopy("hall"));
  EXPECT_EQ(g_boxes.size(), 1u);
}


TEST_F(DrawFilesTest, TheDefaultFontIsRomanWhenTheStationNamesNone) {
  SetConfigPath(5, plat::ProgramFolder() + "fonts/");
  CfgPathsInit(dir_.string() + "/");  // the station file of this test
  ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg", DwgTexts({{1224, "VOXTREL VECTOR FONT 1"}, {1325, ".chr"}}), 5000));
  struct Case {
    const char* setting;   // FONTNAME as the station file has it
    const char* kept;      // what the configuration reader kept of it
    size_t boxes;          // the note that ROMAN is used
  } cases[] = {
      {"ROMAN", "ROMAN", 0},
      {"", "", 1},
      {"ROMANLONG1", "ROMANLON", 1},  // more than 8 characters counts as none
  };
  for (const Case& c : cases) {
    {
      std::ofstream cfg(ConfigFileName(), std::ios::binary);
      cfg << "[ROOT]\r\nFONTNAME=" << c.setting << "\r\n";
    }
    KernelGlobals->FontName = c.kept;
    g_boxes.clear();
    EXPECT_TRUE(DefaultFontSetup()) << c.setting;
    EXPECT_EQ(g_boxes.size(), c.boxes) << c.setting;
    EXPECT_EQ(KernelGlobals->FontName.str(), "ROMAN") << c.setting;
  }
  FontTableFree();
  CfgPathsInit(plat::ProgramFolder());
}


// A font store that cannot be written (here a file size limit below its
// first page, as on a full temporary folder) fails the font's load: the
// box of a font that cannot be loaded, message 1422, the font's name and
// message 278, as an error under the program's caption, and no start.
struct TCaptionedBox {
  std::string text, caption;
  unsigned flags;
};
std::vector<TCaptionedBox> g_captioned;
int RecordCaptionedBox(const std::string& text, const std::string& caption, unsigned flags) {
  g_captioned.push_back({text, caption, flags});
  return plat::IDOK;
}

TEST_F(DrawFilesTest, AFontStoreThatCannotBeWrittenShowsTheBoxOfAFontNotLoaded) {
  SetConfigPath(5, plat::ProgramFolder() + "fonts/");
  CfgPathsInit(dir_.string() + "/");
  ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg", DwgTexts({{1224, "VOXTREL VECTOR FONT 1"}, {1325, ".chr"}}), 5000));
  RegisterDrawingFileTexts();
  {
    std::ofstream cfg(ConfigFileName(), std::ios::binary);
    cfg << "[ROOT]\r\nFONTNAME=ROMAN\r\n";
  }
  KernelGlobals->FontName = "ROMAN";
  FontTableFree();  // no store yet: the load makes it
  plat::IgnoreFileSizeLimit();
  rlimit was{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  rlimit low = was;
  low.rlim_cur = 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
  g_captioned.clear();
  const plat::MessageBoxHandler before = plat::SetMessageBoxHandler(RecordCaptionedBox);
  const bool ok = DefaultFontSetup();
  const bool unwritable = FontStoreUnwritable();
  plat::SetMessageBoxHandler(before);
  setrlimit(RLIMIT_FSIZE, &was);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(unwritable);
  ASSERT_EQ(g_captioned.size(), 1u);
  const std::string text = plat::AnsiToUtf8(g_captioned[0].text);
  EXPECT_EQ(g_captioned[0].text, plat::OemToChar(DrawingFileMsg(1422) + "ROMAN" + DrawingFileMsg(278)));
  EXPECT_NE(text.find("ROMAN"), std::string::npos) << text;
  EXPECT_EQ(text.find("úložiště"), std::string::npos) << text;
  EXPECT_EQ(plat::AnsiToUtf8(g_captioned[0].caption), "VELMAR");
  EXPECT_EQ(g_captioned[0].flags, unsigned(plat::MB_OK | plat::MB_ICONERROR));
  FontTableFree();
  CfgPathsInit(plat::ProgramFolder());
}


TEST_F(DrawFilesTest, TheThreeDTestSwitchFollowsTheRegistryValue) {
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  for (const auto& [value, on] : {std::pair<const char*, bool>{"0", true}, {"12", true}, {"x", false}, {"", false}}) {
    {
      TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
      ASSERT_TRUE(reg.OpenKey(RegistryProgramKey(), true));
      ASSERT_TRUE(reg.WriteString("D3-TEST", value));
    }
    EXPECT_EQ(D3TestSwitch(), on) << value;
    D3TestSwitchRead();
    EXPECT_EQ(D3TestByte(), on ? 1 : 0) << value;
  }
  unsetenv("XDG_CONFIG_HOME");
}


// The switches bar after a load shows the drawing's ZAK switch (the wall
// mode and the Architektura menu follow it), on or off as it was saved.
struct TZakBar : ISwitchBarPort {
  std::vector<bool> zak;
  void SetHatch(bool) override {}
  void SetZak(bool on) override { zak.push_back(on); }
};

TEST_F(DrawFilesTest, ALoadedDrawingShowsItsZakSwitchOnTheSwitchesBar) {
  ASSERT_EQ(Open("Plan"), kDwgOk);
  TZakBar bar;
  DbSwitchBarSetPort(&bar);
  for (uint8_t saved : {uint8_t(1), uint8_t(0)}) {
    Dwg()->zak = saved;
    bar.zak.clear();
    DwgAfterLoad();
    EXPECT_EQ(bar.zak, std::vector<bool>{saved != 0}) << int(saved);
  }
  DbSwitchBarSetPort(nullptr);
}


// A drawing opened after another (or at the start, with no new drawing set
// up before it) brings its own scales: what its plots and scaled lengths
// divide by is the table it was saved with, not the one before.
TEST_F(DrawFilesTest, ALoadedDrawingBringsItsScalesToTheKernel) {
  ASSERT_EQ(Open("Plan"), kDwgOk);
  for (int i = 0; i < 18; ++i) KernelGlobals->ScaleTable[i] = 99.0f;  // the drawing before
  for (int i = 0; i < 18; ++i) Dwg()->window.scaleTable[i].set(i < 11 ? 32.0f * float(i + 1) : 0.0f);
  Dwg()->window.scaleTable[11].set(-3.0f);  // damaged: no scale
  DwgAfterLoad();
  EXPECT_FLOAT_EQ(KernelGlobals->ScaleTable[0], 32.0f);
  EXPECT_FLOAT_EQ(KernelGlobals->ScaleTable[9], 320.0f);
  EXPECT_FLOAT_EQ(KernelGlobals->ScaleTable[11], 0.0f);
  EXPECT_FLOAT_EQ(KernelGlobals->ScaleTable[17], 0.0f);
}

std::vector<int> g_answers;
int ScriptedBox(const std::string& text, const std::string&, unsigned flags) {
  g_boxes.push_back({text, flags});
  if (g_answers.empty()) return plat::IDCANCEL;
  const int a = g_answers.front();
  g_answers.erase(g_answers.begin());
  return a;
}

TEST_F(DrawFilesTest, TheQuitOrNewQuestionSetsTheStartRequest) {
  plat::SetMessageBoxHandler(ScriptedBox);
  struct Case {
    std::vector<int> answers;
    int result;
    int16_t request;
  } cases[] = {
      {{plat::IDYES}, 3, 0},
      {{plat::IDNO, plat::IDYES}, 6, 1},
      {{plat::IDNO, plat::IDNO}, 7, 0},
  };
  for (const Case& c : cases) {
    g_answers = c.answers;
    MainFileState().startRequest = 5;
    const int r = AskQuitOrNew();
    EXPECT_EQ(r, c.result);
    if (r != 3) {
      EXPECT_EQ(MainFileState().startRequest, c.request);
    }
  }
  // Saving first is remembered only for Yes.
  g_answers = {plat::IDYES};
  EXPECT_EQ(AskSaveBeforeLoad(), plat::IDYES);
  EXPECT_TRUE(GetSaveFirstFlag());
  g_answers = {plat::IDCANCEL};
  EXPECT_EQ(AskSaveBeforeLoad(), plat::IDCANCEL);
  EXPECT_FALSE(GetSaveFirstFlag());
}

TEST_F(DrawFilesTest, FilesAreCopiedWithAReport) {
  Write("src.sm6", "symbol");
  EXPECT_EQ(FileCopyChecked(Str255(Path("src.sm6")), Str255(Path("dst.sm6"))), 0);
  EXPECT_EQ(Read("dst.sm6"), "symbol");
}


TEST_F(DrawFilesTest, TheShippedDefinitionFilesRead) {
  // The build puts the program's files beside the binaries (tests run there).
  const std::string data = plat::ProgramFolder();
  TScaleListEntry t[18];
  int16_t count = 0;
  ASSERT_TRUE(ScaleListRead(Str255(data + "MERITKA.LST"), t, count));
  EXPECT_GE(count, 10);
  TValueList v{};
  EXPECT_TRUE(ValueListRead17(v, Str255(data + "HODNOTY1.LST")));
  EXPECT_GT(v.count, 0);
  EXPECT_TRUE(ValueListRead18(v, Str255(data + "HODNOTY2.LST")));
  EXPECT_TRUE(ValueListReadAll(v, Str255(data + "HODNOTY3.LST")));
  // The default selection criteria are the drawing's defaults.
  ASSERT_EQ(Open("Shipped"), kDwgOk);
  Str255 title;
  ASSERT_TRUE(SelCritLoad(Str255(data + "userdef/VSECHNO.SEL"), title, Str255::cap));
  uint8_t b4[42], b5[78], b6[78], b8[35], d4[42], d5[78], d6[78], d8[35];
  ASSERT_TRUE(GetIdBlocks4to8(b4, b5, b6, b8));
  InitIdBlocks4to8(d4, d5, d6, d8);
  EXPECT_EQ(std::memcmp(b4, d4, 42), 0);
  EXPECT_EQ(std::memcmp(b8, d8, 35), 0);
}

}  // namespace

// ---- The automation client's open and what it hears ----------------------------------------

// The client's open looks at the new drawing before it leaves the open one:
// a file that is no drawing, or one another station holds, leaves the open
// drawing as it was; a drawing that opens replaces it, saved first.
TEST_F(DrawFilesTest, TheClientsOpenLeavesTheDrawingOnlyForOneThatOpens) {
  RegisterDrawingFileCommands();
  ASSERT_EQ(Open("First"), kDwgOk);
  AddLine(CurLayer(), 1);
  ASSERT_EQ(DwgSafeSave(), 0);
  CloseDrawingOnExit();
  ASSERT_EQ(Open("Second"), kDwgOk);
  AddLine(CurLayer(), 2);
  AddLine(CurLayer(), 3);
  Write("Junk.VX6", std::string(5000, 'x'));
  struct Case {
    std::string file, lockedAside;
    int16_t code;
  } refused[] = {{"Junk.VX6", "", 6}, {"First.vx6", "First.vxl", 3}};
  for (const Case& c : refused) {
    if (!c.lockedAside.empty()) Write(c.lockedAside, "held");
    EXPECT_EQ(DwgOpenForClient(Path(c.file), true), c.code) << c.file;
    if (!c.lockedAside.empty()) std::filesystem::remove(dir_ / c.lockedAside);
    ASSERT_TRUE(Dwg()->open) << c.file;
    EXPECT_EQ(Dwg()->name.str(), "Second") << c.file;
    EXPECT_EQ(Entities(CurLayer()).size(), 2u) << c.file;
  }
  EXPECT_EQ(DwgOpenForClient(Path("First.VX6"), true), 0);
  ASSERT_TRUE(Dwg()->open);
  EXPECT_EQ(Dwg()->name.str(), "First");
  EXPECT_EQ(Entities(CurLayer()).size(), 1u);
  EXPECT_TRUE(CmdLoop().drawingOpen);
  // The drawing left was saved under its own name with both lines.
  CloseDrawingOnExit();
  ASSERT_EQ(Open("Second"), kDwgOk);
  EXPECT_EQ(Entities(CurLayer()).size(), 2u);
  CmdLoop().drawingOpen = false;
}

// The client's open of a drawing another program holds answers 3 (in use),
// leaving the open drawing as it was; once that program is killed the same
// open gives the drawing its name back and opens it (0), also when the
// client names it through a link, or a link to that link, in another
// folder: the link leads nowhere while the drawing has its locked name.
TEST_F(DrawFilesTest, TheClientsOpenAnswersInUseForAHeldDrawingAndOpensAKilledHoldersOne) {
  namespace fs = std::filesystem;
  RegisterDrawingFileCommands();
  const std::string czech = plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy");
  ASSERT_EQ(Open(czech.c_str()), kDwgOk);
  AddLine(CurLayer(), 1);
  ASSERT_EQ(DwgSafeSave(), 0);
  CloseDrawingOnExit();
  fs::create_directories(dir_ / "outside");
  fs::create_symlink(fs::path("..") / plat::AnsiToUtf8(czech + ".vx6"), dir_ / "outside" / "link.vx6");
  fs::create_symlink("link.vx6", dir_ / "outside" / "link2.vx6");
  struct Holder {
    fs::path dir, ready;
    std::string name;
  } h{dir_, dir_ / "held.ready", czech};
  const int pid = plat::ForkChild(
      [](void* arg) {
        auto* h = static_cast<Holder*>(arg);
        DwgSetName(ShortStr<255>(h->dir.string()), ShortStr<255>(h->name));
        if (DwgOpenNamed(false) != kDwgOk) return 1;
        std::ofstream(h->ready) << "x";
        for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      },
      &h);
  ASSERT_GT(pid, 0);
  for (int i = 0; i < 6000 && !fs::exists(h.ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(h.ready));
  ASSERT_TRUE(fs::exists(dir_ / plat::AnsiToUtf8(czech + ".vxl")));
  ASSERT_EQ(Open("Second"), kDwgOk);
  AddLine(CurLayer(), 2);
  AddLine(CurLayer(), 3);
  for (const std::string& via : {Path(czech + ".vx6"), Path("outside/link.vx6"), Path("outside/link2.vx6")}) {
    EXPECT_EQ(DwgOpenForClient(via, true), 3) << via;
    ASSERT_TRUE(Dwg()->open) << via;
    EXPECT_EQ(Dwg()->name.str(), "Second") << via;
    EXPECT_EQ(Entities(CurLayer()).size(), 2u) << via;
  }
  ASSERT_TRUE(plat::KillProcess(pid));
  ASSERT_EQ(plat::WaitProcess(pid), 128 + 9);
  EXPECT_EQ(DwgOpenForClient(Path("outside/link2.vx6"), true), 0);
  ASSERT_TRUE(Dwg()->open);
  EXPECT_EQ(Dwg()->name.str(), czech);
  EXPECT_EQ(Entities(CurLayer()).size(), 1u);
  EXPECT_EQ(Dwg()->readOnly, 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "outside" / "link.vx6"));
  EXPECT_FALSE(fs::exists(dir_ / "outside" / "link.vxl"));
  // The dead program had changed nothing: its work copy, equal to the
  // drawing, leaves no copy of its own.
  EXPECT_FALSE(fs::exists(dir_ / plat::AnsiToUtf8(czech + "_r1.vx6")));
  CmdLoop().drawingOpen = false;
}

// A drawing file whose name does not end in ".VX6" is refused as no
// drawing before the open one is left: no new empty drawing of that name
// with ".VX6" added, no marker of another drawing. A drawing with a dot in
// its name opens and is marked under its whole name.
TEST_F(DrawFilesTest, TheClientsOpenTakesOnlyADrawingFileAndMarksItUnderItsWholeName) {
  RegisterDrawingFileCommands();
  ASSERT_EQ(Open("report.dat"), kDwgOk);
  AddLine(CurLayer(), 1);
  ASSERT_EQ(DwgSafeSave(), 0);
  CloseDrawingOnExit();
  ASSERT_TRUE(plat::FileExists(Path("report.dat.vx6")));
  for (const char* copy : {"report.dat", "report.VX6x", ".VX6"})
    std::filesystem::copy_file(dir_ / "report.dat.vx6", dir_ / copy);
  ASSERT_EQ(Open("Second"), kDwgOk);
  AddLine(CurLayer(), 2);
  AddLine(CurLayer(), 3);
  std::filesystem::remove(dir_ / "report.dat.vx6");
  for (const std::string file : {"report.dat", "report.VX6x", ".VX6"}) {
    EXPECT_EQ(DwgOpenForClient(Path(file), true), 6) << file;
    ASSERT_TRUE(Dwg()->open) << file;
    EXPECT_EQ(Dwg()->name.str(), "Second") << file;
    EXPECT_EQ(Entities(CurLayer()).size(), 2u) << file;
    EXPECT_FALSE(plat::FileExists(Path("report.dat.vx6"))) << file;
    EXPECT_FALSE(plat::FileExists(Path("report.dat.VX6"))) << file;
    EXPECT_FALSE(plat::FileExists(Path("report.VXU"))) << file;
  }
  std::filesystem::rename(dir_ / "report.dat", dir_ / "report.dat.VX6");
  ASSERT_EQ(DwgOpenForClient(Path("report.dat.VX6"), true), 0);
  ASSERT_TRUE(Dwg()->open);
  EXPECT_EQ(Dwg()->name.str(), "report.dat");
  EXPECT_EQ(Entities(CurLayer()).size(), 1u);
  EXPECT_TRUE(plat::FileExists(Path("report.dat.VXU")));
  EXPECT_FALSE(plat::FileExists(Path("report.VXU")));
  // The names of a drawing's state files keep every dot of its name.
  for (const std::string& full : {Path("report.dat"), Path("report.dat.VX6"), Path("report.dat.vx6")})
    EXPECT_EQ(DwgStateNames(full).marker, Path("report.dat.VXU")) << full;
  EXPECT_EQ(DwgStateNames(Path("report")).marker, Path("report.VXU"));
  CmdLoop().drawingOpen = false;
}

// The info line as an open leaves it.
struct TOpenInfoLine : TInfoPromptPort {
  std::string last;
  void ShowInfoText(PCStr t) override { last = plat::OemToChar(StrStd(t)); }
  void ShowPromptText(PCStr) override {}
  void SetGaugeUsedColour(bool) override {}
  void WriteLog(PCStr) override {}
  void WaitInputEvent() override {}
};

// What a closed drawing leaves goes with it in the program's host: its
// undo steps (the undo bar greys Zpět and Obnov) and the prompt line that
// still named it.
TEST_F(DrawFilesTest, TheHostClearsTheUndoStepsAndThePromptOfAClosedDrawing) {
  struct TUndoButtons : IUndoStatePort {
    bool canUndo = false, canRedo = true;
    void UndoStateChanged(bool u, bool r, PCStr, PCStr) override { canUndo = u, canRedo = r; }
  } bar;
  struct TPromptLine : TOpenInfoLine {
    std::string prompt = "?";
    void ShowPromptText(PCStr t) override { prompt = StrStd(t); }
  } line;
  ASSERT_EQ(Open("Zavreny"), kDwgOk);
  UndoSetStatePort(&bar);
  ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), Path("UNDO.JNL"), Path("REDO.JNL")));
  UndoBeginStep();
  UndoNoteAdded(AddLine(CurLayer(), 3));
  UndoEndStep(0);
  ASSERT_TRUE(bar.canUndo);
  TInfoPromptPort* const saved_port = InfoPromptPort();
  SetInfoPromptPort(&line);
  DiscardDrawing();
  TProgramLoopHost(nullptr).ClearDrawingState();
  SetInfoPromptPort(saved_port);
  EXPECT_FALSE(bar.canUndo);
  EXPECT_FALSE(bar.canRedo);
  EXPECT_EQ(UndoStepCount(), 0);
  EXPECT_EQ(line.prompt, "");
  UndoJournalsClose();
  UndoSetStatePort(nullptr);
}

// A drawing whose current layer cannot be read opens for a client with its
// own result code (8, not 0) and its damage named on the info line and to
// the client, not in silence; a box
// would hold the client's call until someone closed it, so there is none.
// A whole one opens without a word of damage.
TEST_F(DrawFilesTest, ADamagedDrawingOpensForAClientNamingItsDamage) {
  RegisterDrawingFileCommands();
  ASSERT_EQ(Open("Whole"), kDwgOk);
  AddLine(CurLayer(), 1);
  ASSERT_EQ(DwgSafeSave(), 0);
  CloseDrawingOnExit();
  std::string image = Read("Whole.vx6");
  ASSERT_GE(image.size(), 4096u);
  Write("Dmg.vx6", image);
  // The current layer at an address beyond the file (settings block 1 at
  // 256 in page 0, its current layer at 686 in it).
  const uint8_t far[4] = {0x84, 0x03, 0x40, 0x00};
  image.replace(256 + 686, 4, reinterpret_cast<const char*>(far), 4);
  Write("Dmg.vx6", image);
  KernelGlobals->DbErrorPort = nullptr;  // the program's own: no port
  TOpenInfoLine line;
  TInfoPromptPort* const saved_port = InfoPromptPort();
  SetInfoPromptPort(&line);
  g_boxes.clear();
  EXPECT_EQ(DwgOpenForClient(Path("Whole.vx6"), false), 0);
  EXPECT_EQ(line.last.find(plat::Utf8ToAnsi("poškozen")), std::string::npos) << plat::AnsiToUtf8(line.last);
  // Not success: its own code, and the damage text for the client.
  EXPECT_EQ(DwgOpenForClient(Path("Dmg.vx6"), false), kClientOpenDamaged);
  EXPECT_NE(DwgOpenDamage().find(plat::Utf8ToAnsi("nelze přečíst")), std::string::npos);
  SetInfoPromptPort(saved_port);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(line.last.rfind(plat::Utf8ToAnsi("Výkres Dmg je poškozen: "), 0), 0u) << plat::AnsiToUtf8(line.last);
  EXPECT_NE(line.last.find(plat::Utf8ToAnsi("aktuální hladinu (adresa 0384:0040) nelze přečíst")),
            std::string::npos)
      << plat::AnsiToUtf8(line.last);
  EXPECT_TRUE(Dwg()->open);
  CmdLoop().drawingOpen = false;
}

// A save that hangs (a frozen file system: its first write waits) says on
// the info line that it runs, not the result of the save before; once the
// file system answers, the line tells the result.
TEST_F(DrawFilesTest, AHangingSaveSaysItRuns) {
  RegisterShellResourceTexts();
  ASSERT_EQ(Open("Hang"), kDwgOk);
  AddLine(CurLayer(), 3);
  TOpenInfoLine line;
  TInfoPromptPort* const saved_port = InfoPromptPort();
  SetInfoPromptPort(&line);
  CmdLoop().drawingOpen = true;
  TEventGate gate;
  auto saveAndReport = [&] {
    EXPECT_TRUE(MainFileMenuItem(gate, "MnuDateiSpeichern"));
    bool said = false;
    for (int i = 0; i < 500 && !said; ++i) {
      said = SaveEndedReport();
      if (!said) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(said);
  };
  saveAndReport();
  EXPECT_EQ(plat::AnsiToUtf8(line.last), "Výkres Hang.VX6 je uložen.");
  struct FrozenFiles : ISaveFiles {
    std::atomic<bool> frozen{true}, waiting{false};
    bool Write(plat::FileHandle h, const void* buf, uint32_t n) override {
      waiting = true;
      while (frozen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return ISaveFiles::Write(h, buf, n);
    }
  } files;
  SaveFilesSet(&files);
  struct Thaw {  // however the test ends, the save ends and the files are the real ones again
    FrozenFiles& f;
    ~Thaw() {
      f.frozen = false;
      SaveThreadWait();
      SaveFilesSet(nullptr);
    }
  } thaw{files};
  AddLine(CurLayer(), 4);
  EXPECT_TRUE(MainFileMenuItem(gate, "MnuDateiSpeichern"));
  for (int i = 0; i < 500 && !files.waiting; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(files.waiting);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(SaveEndedReport());
  EXPECT_EQ(plat::AnsiToUtf8(line.last), "Ukládá se výkres Hang.VX6...");
  files.frozen = false;
  bool said = false;
  for (int i = 0; i < 500 && !said; ++i) {
    said = SaveEndedReport();
    if (!said) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(said);
  SaveFilesSet(nullptr);
  EXPECT_EQ(plat::AnsiToUtf8(line.last), "Výkres Hang.VX6 je uložen.");
  SetInfoPromptPort(saved_port);
  CmdLoop().drawingOpen = false;
}

// Every save the user starts ends with its result on the info line, and
// closing while a background save runs waits for it (saying so) instead of
// refusing: the drawing is saved whole; the question whether to save comes
// as it always does, and nothing else.
TEST_F(DrawFilesTest, ABackgroundSaveSaysItsResultAndTheCloseWaitsForIt) {
  RegisterShellResourceTexts();
  ASSERT_EQ(Open("Bg"), kDwgOk);
  AddLine(CurLayer(), 3);
  TOpenInfoLine line;
  TInfoPromptPort* const saved_port = InfoPromptPort();
  SetInfoPromptPort(&line);
  ASSERT_EQ(StartSaveThread(false), 0);
  bool said = false;
  for (int i = 0; i < 500 && !said; ++i) {
    said = SaveEndedReport();
    if (!said) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(said);
  EXPECT_EQ(plat::AnsiToUtf8(line.last), "Výkres Bg.VX6 je uložen.");
  EXPECT_FALSE(SaveThreadRunning());
  // Another save, and the close at once: waited for, not refused.
  AddLine(CurLayer(), 4);
  ASSERT_EQ(StartSaveThread(false), 0);
  g_boxes.clear();
  g_answer = plat::IDNO;
  EXPECT_TRUE(MainCloseQuery());
  SetInfoPromptPort(saved_port);
  ASSERT_EQ(g_boxes.size(), 1u);  // not "saving in the background": the question alone
  EXPECT_EQ(plat::AnsiToUtf8(g_boxes[0].text), "Uložit výkres před ukončením?");
  EXPECT_FALSE(SaveThreadRunning());
  EXPECT_EQ(plat::AnsiToUtf8(line.last), "Výkres Bg.VX6 je uložen.");
  DiscardDrawing();
  ASSERT_EQ(Open("Bg"), kDwgOk);
  EXPECT_EQ(Entities(CurLayer()).size(), 2u);
  CmdLoop().drawingOpen = false;
}

struct TClosedHeard {
  bool saved;
  std::string oldName, newName;
};
std::vector<TClosedHeard> g_closed;

TEST_F(DrawFilesTest, ClientsHearWhichDrawingWasLeftForWhich) {
  TAutomationClient c;
  c.listening = [] { return true; };
  c.drawingClosed = [](bool saved, const std::string& o, const std::string& n) { g_closed.push_back({saved, o, n}); };
  SetAutomationClient(c);
  g_closed.clear();
  ASSERT_EQ(Open("Orig"), kDwgOk);
  const std::string orig = ClientDrawingName();
  EXPECT_NE(orig.find("Orig.VX6"), std::string::npos) << orig;
  // Save-as: the drawing goes on under the new name, the client hears it
  // left unsaved.
  SaveAsFromTheMenu(dir_, 1);
  ASSERT_EQ(g_closed.size(), 1u);
  EXPECT_FALSE(g_closed[0].saved);
  EXPECT_EQ(g_closed[0].oldName, orig);
  EXPECT_NE(plat::AnsiUpper(g_closed[0].newName).find("COPY"), std::string::npos) << g_closed[0].newName;
  // Closed by the file menu, then another drawing chosen: told once, when
  // the next one is known.
  NoteDrawingLeft(true);
  CloseDrawingOnExit();
  MainFileState().startRequest = 2;
  MainFileState().requestedFile = Path("Next.VX6");
  std::string name;
  ASSERT_TRUE(ChooseDrawingStart(name));
  ASSERT_EQ(g_closed.size(), 2u);
  EXPECT_TRUE(g_closed[1].saved);
  EXPECT_EQ(g_closed[1].oldName, orig);
  EXPECT_NE(g_closed[1].newName.find("Next"), std::string::npos) << g_closed[1].newName;
  MainFileState().startRequest = 2;
  ASSERT_TRUE(ChooseDrawingStart(name));
  EXPECT_EQ(g_closed.size(), 2u);
  SetAutomationClient(TAutomationClient{});
}

// Every way of saving writes the view the drawing is seen in: zoomed and
// panned, saved with Uložit (the menu item of Ctrl+S), on closing, or by
// the safe save of the other paths, and opened again, the drawing shows
// that view, not the view its view kind's record held before (a new
// drawing's 1:1 at the origin).
TEST_F(DrawFilesTest, EverySaveWritesTheViewTheDrawingIsSeenIn) {
  SavePortInstall();
  const struct {
    const char* how;
    float x, y, zoom;
  } cases[] = {{"Uložit", 1234.0f, -567.0f, 3.5f}, {"zavřít s uložením", -80.0f, 40.0f, 0.25f},
               {"bezpečné uložení", 9000.0f, 12.5f, 7.0f}};
  for (const auto& c : cases) {
    ASSERT_EQ(Open("Pohled"), kDwgOk) << c.how;
    ASSERT_TRUE(ViewStateDefaults()) << c.how;
    Dwg()->viewKind = 0;
    ASSERT_EQ(DwgSafeSave(), kSaveOk) << c.how;  // the drawing's view record at 1:1
    WorkViewSetPanZoom(c.x, c.y, c.zoom, 0);
    if (std::string(c.how) == "Uložit") {
      CmdLoop().drawingOpen = true;
      TEventGate gate;
      EXPECT_TRUE(MainFileMenuItem(gate, "MnuDateiSpeichern")) << c.how;
      CmdLoop().drawingOpen = false;
      ASSERT_EQ(SaveThreadWait(), kSaveOk) << c.how;
      DiscardDrawing();
    } else if (std::string(c.how) == "zavřít s uložením") {
      ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk) << c.how;
    } else {
      ASSERT_EQ(DwgSafeSave(), kSaveOk) << c.how;
      DiscardDrawing();
    }
    ASSERT_EQ(Open("Pohled"), kDwgOk) << c.how;
    WorkViewSetPanZoom(0, 0, 1.0f, 0);  // what the open's set-up starts from
    DwgAfterLoad();
    EXPECT_FLOAT_EQ(ViewOriginX(), c.x) << c.how;
    EXPECT_FLOAT_EQ(ViewOriginY(), c.y) << c.how;
    EXPECT_FLOAT_EQ(Dwg()->window.values[2].get(), c.zoom) << c.how;
    DiscardDrawing();
    for (const char* ext : {".VX6", ".BAK", ".bak"}) std::filesystem::remove(dir_ / (std::string("Pohled") + ext));
  }
  SaveSetPort(nullptr);
}
