// State files of a drawing, the open check with recovery after a crash,
// the station journal and the swap file.
#include <functional>
#include <sstream>

#include "kernel/database/dwgstate.h"
#include "kernel/database/journal.h"
#include "kernel/database/tests/save_fixture.h"
#include "platform/sys/paths.h"

namespace {

struct ChoosingPort : IDwgStatePort {
  bool readOnlyAnswer = false;
  int choice = -1;  // index, or -2: the first copy of state `want`
  int16_t want = 0;
  std::vector<std::string> asked;
  std::vector<TRecoveryCopy> offered;
  bool AskOpenReadOnly(PCStr station) override {
    asked.push_back(StrStd(station));
    return readOnlyAnswer;
  }
  int AskRecovery(const std::vector<TRecoveryCopy>& copies) override {
    offered = copies;
    if (choice != -2) return choice;
    for (size_t i = 0; i < copies.size(); ++i)
      if (copies[i].state == want) return int(i);
    return -1;
  }
};

}  // namespace

class DwgStateTest : public SaveTest {
 protected:
  void TearDown() override {
    DwgStateSetPort(nullptr);
    SaveTest::TearDown();
  }
  std::string Full(const char* name) { return (dir_ / name).string(); }
  void Touch(const std::string& leaf, const std::string& text = "x") {
    std::ofstream(dir_ / leaf, std::ios::binary) << text;
  }
  bool Check(Str255& name, uint8_t& ro) { return DwgOpenCheck(name, Str255::cap, ro); }
  ChoosingPort port_;
};

TEST_F(DwgStateTest, FiveTestsReportTheirFiles) {
  struct Case {
    std::vector<std::string> files;
    int16_t bits;
  } cases[] = {
      {{}, 0},
      {{"a.vx6"}, 0},
      {{"a.vxl"}, kStateLocked},
      {{"A.VXU"}, kStateInUse},
      {{"work/A.WRK"}, kStateWorkFile},
      {{"a.vx6", "a.asv"}, kStateAutoSave},
      {{"a.vx6", "a.vx$"}, kStateSaveCut},
      {{"a.bak"}, kStateSaveCut},      // backup without its drawing: a save cut short
      {{"a.vx6", "a.bak"}, 0},         // an ordinary backup
      {{"a.vxl", "A.VXU", "work/A.WRK", "a.asv", "a.vx$"}, 31},
  };
  for (const Case& c : cases) {
    for (const char* f : {"a.vx6", "a.vxl", "A.VXU", "work/A.WRK", "a.asv", "a.vx$", "a.bak"})
      std::filesystem::remove(dir_ / f);
    for (const std::string& f : c.files) Touch(f);
    std::vector<std::string> found;
    EXPECT_EQ(DwgFileStateFlags(ShortStr<255>(Full("A.VX6")), found), c.bits) << c.files.size();
    EXPECT_EQ(found.size(), size_t(__builtin_popcount(unsigned(c.bits))));
  }
}

TEST_F(DwgStateTest, OpenDrawingHasMarkerUntilClosed) {
  ASSERT_EQ(Open("M"), kDwgOk);
  EXPECT_TRUE(Exists("M.VXU"));
  ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  EXPECT_FALSE(Exists("M.VXU"));
  ASSERT_EQ(Open("M"), kDwgOk);
  DiscardDrawing();
  EXPECT_FALSE(Exists("M.VXU"));
  EXPECT_TRUE(Exists("M.vx6"));
  Str255 name(Full("M"));
  uint8_t ro = 1;
  EXPECT_TRUE(Check(name, ro));
  EXPECT_EQ(ro, 0);
}

TEST_F(DwgStateTest, DrawingOfAnotherStationOpensReadOnlyWhenAgreed) {
  Touch("o.vxl", "held");
  Touch("O.VXU", "PC7\tjana\r\n");
  Str255 name(Full("O"));
  uint8_t ro = 0;
  EXPECT_FALSE(Check(name, ro));  // nobody to ask
  DwgStateSetPort(&port_);
  EXPECT_FALSE(Check(name, ro));
  ASSERT_EQ(port_.asked.size(), 1u);
  EXPECT_EQ(port_.asked[0], "PC7");
  port_.readOnlyAnswer = true;
  EXPECT_TRUE(Check(name, ro));
  EXPECT_EQ(ro, 1);
  EXPECT_TRUE(Exists("o.vxl"));  // the other station's files are left alone
  EXPECT_TRUE(Exists("O.VXU"));
}

// The drawing was saved with 2 lines, then worked on (5 lines, written to
// the work file), then the program died. The work is offered, not lost.
TEST_F(DwgStateTest, CrashedDrawingIsRecoveredFromItsWorkFile) {
  ASSERT_EQ(Open("C"), kDwgOk);
  AddLines(2);
  ASSERT_EQ(DwgSafeSave(), kSaveOk);
  AddLines(3);
  ASSERT_TRUE(FlushDrawing());
  Crash();
  EXPECT_EQ(Open("C"), kDwgInUse);  // without the check the locked name blocks it
  Str255 name(Full("C"));
  uint8_t ro = 0;
  EXPECT_FALSE(Check(name, ro));  // nobody to ask: nothing is overwritten
  EXPECT_TRUE(Exists("work/C.WRK"));
  DwgStateSetPort(&port_);
  port_.choice = -2;
  port_.want = kStateWorkFile;
  ASSERT_TRUE(Check(name, ro));
  ASSERT_EQ(port_.offered.size(), 2u);
  EXPECT_EQ(port_.offered[0].state, 0);  // the last saved drawing, under its name again
  EXPECT_EQ(name.str(), Full("C") + "_r1");
  // Under its name as it was, case and all.
  EXPECT_TRUE(Exists("C.vx6"));
  EXPECT_FALSE(Exists("c.vx6"));
  EXPECT_FALSE(Exists("C.vxl"));
  EXPECT_FALSE(Exists("C.VXU"));
  EXPECT_FALSE(Exists("work/C.WRK"));
  DwgSetName(ShortStr<255>(dir_.string()), ShortStr<255>("C_r1"));
  ASSERT_EQ(DwgOpenNamed(false), kDwgOk);
  EXPECT_EQ(Count(), 5);
  CloseDrawingOnExit();
  ASSERT_EQ(Open("C"), kDwgOk);
  EXPECT_EQ(Count(), 2);
}

// A recovered drawing that crashes and is recovered again keeps one
// suffix, numbered on: "P_r1" gives "P_r2", then "P_r3" (the names taken
// are skipped), never "P_r1_r1".
TEST_F(DwgStateTest, ARecoveredDrawingRecoveredAgainKeepsOneNumberedSuffix) {
  DwgStateSetPort(&port_);
  port_.choice = -2;
  port_.want = kStateWorkFile;
  const struct {
    const char* drawing;
    const char* recovered;
  } cases[] = {{"P_r1", "P_r2"}, {"P_r2", "P_r3"}, {"P_r1", "P_r4"}, {"Q_r", "Q_r_r1"}, {"_r1", "_r1_r1"}};
  for (const auto& c : cases) {
    ASSERT_EQ(Open(c.drawing), kDwgOk) << c.drawing;
    AddLines(1);
    ASSERT_EQ(DwgSafeSave(), kSaveOk);
    AddLines(2);
    ASSERT_TRUE(FlushDrawing());
    Crash();
    Str255 name(Full(c.drawing));
    uint8_t ro = 0;
    ASSERT_TRUE(Check(name, ro)) << c.drawing;
    EXPECT_EQ(name.str(), Full(c.recovered)) << c.drawing;
    EXPECT_TRUE(Exists(std::string(c.recovered) + ".vx6")) << c.drawing;
  }
}

// The program ends (an ending signal) while the recovery question is open:
// the drawing's marker goes with the program's end, the copies the
// question offered stay for the next open, which offers them again.
TEST_F(DwgStateTest, AnEndDuringTheRecoveryQuestionLeavesNoMarker) {
  ASSERT_EQ(Open("E"), kDwgOk);
  AddLines(2);
  ASSERT_EQ(DwgSafeSave(), kSaveOk);
  AddLines(3);
  ASSERT_TRUE(FlushDrawing());
  Crash();
  // The program that asks is a new one: the dead one's work file is not its own.
  Dwg()->workFile = Str255();
  struct EndingPort : ChoosingPort {
    std::function<void()> during;
    int AskRecovery(const std::vector<TRecoveryCopy>& copies) override {
      offered = copies;
      during();
      return -1;
    }
  } ending;
  bool markerWhileAsked = false, markerAfterEnd = true;
  ending.during = [&] {
    markerWhileAsked = Exists("E.VXU");
    DwgLeaveForRecovery();  // the program's end for recovery
    markerAfterEnd = Exists("E.VXU");
  };
  DwgStateSetPort(&ending);
  Str255 name(Full("E"));
  uint8_t ro = 0;
  EXPECT_FALSE(Check(name, ro));
  EXPECT_TRUE(markerWhileAsked);  // held while the question is open
  EXPECT_FALSE(markerAfterEnd);
  EXPECT_FALSE(Exists("E.VXU"));
  EXPECT_TRUE(Exists("work/E.WRK"));
  // The next open offers the work again.
  DwgStateSetPort(&port_);
  port_.choice = -2;
  port_.want = kStateWorkFile;
  ASSERT_TRUE(Check(name, ro));
  EXPECT_EQ(name.str(), Full("E_r1"));
  EXPECT_FALSE(Exists("E.VXU"));
}

TEST_F(DwgStateTest, CrashedDrawingIsRecoveredFromItsAutoSave) {
  ASSERT_EQ(Open("As"), kDwgOk);
  AddLines(4);
  ASSERT_EQ(SaveCopyInBackground(ShortStr<255>(DwgSideFile(".asv"))), kSaveOk);
  ASSERT_EQ(SaveThreadWait(), kSaveOk);
  Crash();
  std::filesystem::remove(dir_ / "work" / "As.WRK");  // the work file did not survive
  DwgStateSetPort(&port_);
  port_.choice = -2;
  port_.want = kStateAutoSave;
  Str255 name(Full("As"));
  uint8_t ro = 0;
  ASSERT_TRUE(Check(name, ro));
  EXPECT_EQ(port_.offered.size(), 1u);  // never saved: only the auto-save copy
  DwgSetName(ShortStr<255>(dir_.string()), ShortStr<255>("As_r1"));
  ASSERT_EQ(DwgOpenNamed(false), kDwgOk);
  EXPECT_EQ(Count(), 4);
}

// Cut short before the new copy takes the drawing's name: the drawing file
// holds the last saved drawing, its backup is made, and the whole new copy
// is offered.
TEST_F(DwgStateTest, SaveCutShortKeepsDrawingAndOffersNewCopy) {
  ASSERT_EQ(Open("S"), kDwgOk);
  AddLines(1);
  ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  ASSERT_EQ(Open("S"), kDwgOk);
  AddLines(2);
  FaultFiles f;
  f.failRenameTo = (dir_ / "S.vxl").string();  // the rename of the new copy over the drawing
  f.crash = true;
  SaveFilesSet(&f);
  ASSERT_EQ(DwgSafeSave(), kSaveFailed);
  SaveFilesSet(nullptr);
  Crash();
  ASSERT_TRUE(Exists("S.vxl"));
  ASSERT_TRUE(Exists("S.bak"));
  ASSERT_TRUE(Exists("S.vx$"));
  DwgStateSetPort(&port_);
  port_.choice = 0;  // go on with the last saved drawing
  Str255 name(Full("S"));
  uint8_t ro = 0;
  ASSERT_TRUE(Check(name, ro));
  bool offeredCopy = false;
  for (const TRecoveryCopy& c : port_.offered) offeredCopy = offeredCopy || c.state == kStateSaveCut;
  EXPECT_TRUE(offeredCopy);
  EXPECT_EQ(name.str(), Full("S"));
  EXPECT_FALSE(Exists("S.vx$"));
  ASSERT_EQ(Open("S"), kDwgOk);
  EXPECT_EQ(Count(), 1);
}

TEST_F(DwgStateTest, JournalAppendsOneLinePerEntry) {
  ASSERT_EQ(JournalFileName(), "");
  EXPECT_TRUE(JournalAddEntry(ShortStr<255>("S")));  // no station: nothing written
  KernelGlobals->StationName = "PC1";
  KernelGlobals->UserName = "petr";
  static std::time_t now = 1700000000;
  JournalSetClock([] { return now; });
  MarkTimeOfDay();
  ASSERT_EQ(Open("J"), kDwgOk);
  now += 90;
  ASSERT_TRUE(JournalAddEntry(ShortStr<255>("S")));
  now += 30;
  ASSERT_TRUE(JournalAddEntry(ShortStr<255>("bad\ttext\r\n")));
  JournalSetClock(nullptr);
  std::ifstream in(JournalFileName(), std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::vector<std::string>> lines;
  std::istringstream ls(all);
  for (std::string line; std::getline(ls, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    std::vector<std::string> fields;
    std::istringstream fs(line);
    for (std::string f; std::getline(fs, f, '\t');) fields.push_back(f);
    lines.push_back(fields);
  }
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].size(), 6u);
  EXPECT_EQ(lines[0][0].size(), 19u);  // YYYY-MM-DD HH:MM:SS
  EXPECT_EQ(lines[0][1], "petr");
  EXPECT_EQ(lines[0][2], "S");
  EXPECT_EQ(lines[0][3], Dwg()->dwgFile.str());
  EXPECT_EQ(lines[0][4], "90");
  EXPECT_EQ(lines[1][2], "bad text  ");
  EXPECT_EQ(lines[1][4], "120");
  EXPECT_EQ(lines[1][5], "30");
}

TEST_F(DwgStateTest, SwapFileTakesFirstFreeNumber) {
  Touch("work/ARCH1.swp");
  Touch("work/ARCH2.swp");
  // Two live runs hold theirs.
  const plat::FileHandle one = plat::CreateFile(Full("work/ARCH1.swp"), plat::kAccessReadWrite, plat::kShareRead,
                                                plat::Disposition::OpenExisting);
  const plat::FileHandle two = plat::CreateFile(Full("work/ARCH2.swp"), plat::kAccessReadWrite, plat::kShareRead,
                                                plat::Disposition::OpenExisting);
  ASSERT_NE(one, plat::kInvalidHandle);
  ASSERT_NE(two, plat::kInvalidHandle);
  ASSERT_TRUE(SwapFileCreate());
  plat::CloseHandle(one);
  plat::CloseHandle(two);
  EXPECT_EQ(InstanceNumber(), 3);
  EXPECT_TRUE(Exists("work/ARCH3.swp"));
  uint8_t* page = nullptr;
  ASSERT_TRUE(PageFetch(SwapFile(), 0, page, false));
  EXPECT_EQ(PageBitmapCount(*PageHeaderOf(page)), 128);
  SwapFileClose();
  EXPECT_FALSE(Exists("work/ARCH3.swp"));
  EXPECT_EQ(InstanceNumber(), 0);
}

// Runs that were killed left their swap files and journals: no one holds
// them, so the next run removes them; a live run's files stay, and so does
// a drawing's work file, which recovery reads.
TEST_F(DwgStateTest, SwapFileCreationRemovesWhatKilledRunsLeft) {
  for (const char* f : {"work/ARCH1.swp", "work/UNDO1.JNL", "work/REDO1.JNL", "work/ARCH2.swp", "work/UNDO2.JNL",
                        "work/REDO2.JNL", "work/ARCH7.swp", "work/UNDO7.JNL", "work/A.WRK"})
    Touch(f);
  std::vector<plat::FileHandle> live;
  for (const char* f : {"work/ARCH2.swp", "work/UNDO2.JNL", "work/REDO2.JNL"})
    live.push_back(plat::CreateFile(Full(f), plat::kAccessReadWrite, plat::kShareRead, plat::Disposition::OpenExisting));
  for (plat::FileHandle h : live) ASSERT_NE(h, plat::kInvalidHandle);
  ASSERT_TRUE(SwapFileCreate());
  EXPECT_EQ(InstanceNumber(), 1);
  for (const char* f : {"work/UNDO1.JNL", "work/REDO1.JNL", "work/ARCH7.swp", "work/UNDO7.JNL"})
    EXPECT_FALSE(Exists(f)) << f;
  for (const char* f : {"work/ARCH1.swp", "work/ARCH2.swp", "work/UNDO2.JNL", "work/REDO2.JNL", "work/A.WRK"})
    EXPECT_TRUE(Exists(f)) << f;
  SwapFileClose();
  for (plat::FileHandle h : live) plat::CloseHandle(h);
  EXPECT_FALSE(Exists("work/ARCH1.swp"));
}

// A drawing known by its content becomes a drawing of a folder through a
// link (else a copy) under its whole name; a file of that name already in
// the folder is nobody's to replace: it stays as it was and the name is
// refused.
TEST_F(DwgStateTest, ADrawingKnownByItsContentNeverReplacesAFileOfItsName) {
  std::filesystem::create_directories(dir_ / "dole" / "prace");
  const std::string file = (dir_ / "dole" / "Příliš žluťoučký kůň").string();
  std::ofstream(file, std::ios::binary) << "výkres";
  const std::string folder = (dir_ / "dole" / "prace").string() + "/";
  // The names go in and come out as platform texts.
  const std::string here = plat::NativePath(DrawingByContentLink(plat::FromNativePath(file), plat::FromNativePath(folder)));
  ASSERT_EQ(here, folder + "Příliš žluťoučký kůň.vx6");
  std::ifstream linked(here, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(linked), {}), "výkres");

  std::filesystem::create_directories(dir_ / "jina");
  const std::string other = (dir_ / "jina").string() + "/";
  std::ofstream(other + "Příliš žluťoučký kůň.vx6", std::ios::binary) << "vlastní výkres";
  EXPECT_EQ(DrawingByContentLink(plat::FromNativePath(file), plat::FromNativePath(other)), "");
  std::ifstream kept(other + "Příliš žluťoučký kůň.vx6", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "vlastní výkres");
}
