// A full disk while the work file grows: the user reads that the disk is
// full and in which folder, not an internal error number, and nothing the
// drawing held is lost: every entity added before stays, adding goes on once
// there is room again, and the drawing saves whole.
#include <signal.h>
#include <sys/resource.h>

#include "kernel/base/infoprompt.h"
#include "kernel/database/dwgwalk.h"
#include "kernel/database/undo.h"
#include "kernel/database/tests/save_fixture.h"
#include "platform/text/codepage.h"

namespace {

// Files of this process may not grow past `bytes` while it lives (as a full
// disk: writes past it fail with EFBIG instead of the process ending).
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    struct rlimit r = old_;
    r.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &r) == 0;
  }
  ~FileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }
  bool ok() const { return ok_; }

 private:
  struct rlimit old_ {};
  void (*oldHandler_)(int) = nullptr;
  bool ok_ = false;
};

// The info panel as the main window shows it.
struct InfoPanel : TInfoPromptPort {
  std::string info;
  void ShowInfoText(PCStr t) override { info = StrStd(t); }
  void ShowPromptText(PCStr) override {}
  void SetGaugeUsedColour(bool) override {}
  void WriteLog(PCStr) override {}
  void WaitInputEvent() override {}
};

class DiskFullTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    const std::map<int, std::string> texts = DwgTexts({
        {298, " on"}, {299, " off"}, {29, ".VXU"}, {1273, "ARCH"}, {2016, "Save error: "},
        {1158, "not saved"}, {1159, "save running"}, {1160, " (kept open)"}, {kMsgDbTrace, ", trace"},
        {kMsgAddFailed, "Nelze přidat do výkresu: není místo"},
        {kMsgDiskFullFile, "Na disku došlo místo: soubor "},
        {kMsgDiskFullFolder, " ve složce "},
        {kMsgDiskFullAdvice, " nelze zvětšit."}});
    MsgFileFree();
    ASSERT_TRUE(LoadTestMessages(dir_ / "diskfull.msg", texts, 7962));
  }
};

TEST_F(DiskFullTest, AFullDiskNamesTheFolderAndKeepsEveryEntity) {
  ASSERT_EQ(Open("PLAN"), 0);
  AddLines(40);
  ASSERT_EQ(DwgSafeSave(), kSaveOk);
  const int32_t before = Count();
  const int64_t workSize = plat::GetFileSize(FileCtlOsHandle(CurDwgFile()->file));
  ASSERT_GT(workSize, 0);

  int added = 0;
  bool refused = false;
  {
    FileSizeCap cap(rlim_t(workSize) + 4096);  // room for one more page, then the disk is full
    ASSERT_TRUE(cap.ok());
    for (int i = 0; i < 20000 && !refused; ++i) {
      TEntRec e;
      EntInit(e, VXEntLin);
      e.lin.pt1 = {float(i), 3, 0};
      e.lin.pt2 = {float(i) + 1, 4, 0};
      if (EntAdd(e, Dwg()->pen, DwgCurLayer()))
        ++added;
      else
        refused = true;
    }
  }
  ASSERT_TRUE(refused) << "the file never hit its cap";
  EXPECT_GT(added, 0);

  // The reason and the folder, never "internal error 21".
  ASSERT_FALSE(dbPort_.box.empty());
  const std::string told = dbPort_.box.back();
  EXPECT_NE(told.find("Na disku došlo místo"), std::string::npos) << told;
  EXPECT_NE(told.find((dir_ / "work").string()), std::string::npos) << told;
  for (const std::string& t : dbPort_.box) EXPECT_EQ(t.find("DB error"), std::string::npos) << t;
  // The command's own "cannot add" report carries the reason along.
  EXPECT_NE(StrStd(StoreFaultNoted()).find((dir_ / "work").string()), std::string::npos);
  InfoPanel panel;
  SetInfoPromptPort(&panel);
  ReportAddFailed();
  SetInfoPromptPort(nullptr);
  EXPECT_EQ(panel.info.rfind("Nelze přidat do výkresu: není místo: Na disku došlo místo: soubor PLAN.WRK ve složce ", 0),
            0u)
      << panel.info;
  EXPECT_EQ(StoreFaultNoted()[0], 0) << "told once";

  // Nothing lost: every entity added before the refusal is on the layer.
  EXPECT_EQ(Count(), before + added);
  EXPECT_EQ(int32_t(Entities(DwgCurLayer()).size()), before + added);

  // With room again the work goes on, and the drawing saves whole.
  AddLines(5);
  ASSERT_EQ(DwgSafeSave(), kSaveOk);
  // Saved under the drawing's locked name while it is open.
  const TDwgWalk w = DwgWalkFile((dir_ / "PLAN.VXL").string());
  EXPECT_TRUE(w.Whole()) << w.Text();
  EXPECT_EQ(w.entitiesWalked, before + added + 5);
}

}  // namespace

namespace {

// The same with the undo journals beside the work file: the steps taken
// before the disk filled undo and redo as they were.
TEST_F(DiskFullTest, StepsTakenBeforeTheDiskFilledStillUndo) {
  ASSERT_EQ(Open("KROKY"), 0);
  ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO1.JNL").string(), (dir_ / "REDO1.JNL").string()));
  auto step = [](int i) {
    UndoBeginStep();
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {float(i), 1, 0};
    e.lin.pt2 = {float(i) + 3, 2, 0};
    const bool ok = EntAdd(e, Dwg()->pen, DwgCurLayer());
    if (ok) UndoNoteAdded(e);
    UndoEndStepText(ShortStr<8>("ADD"));
    return ok;
  };
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(step(i));
  const int32_t before = Count();
  int added = 0;
  {
    const int64_t workSize = plat::GetFileSize(FileCtlOsHandle(CurDwgFile()->file));
    FileSizeCap cap(rlim_t(workSize) + 4096);
    ASSERT_TRUE(cap.ok());
    for (int i = 0; i < 20000 && step(100 + i); ++i) ++added;
  }
  EXPECT_EQ(Count(), before + added);
  // Undone step by step, the drawing comes back to what it held before.
  int undone = 0;
  while (Count() > before - 10 && UndoStepGlobal()) ++undone;
  EXPECT_EQ(Count(), before - 10);
  EXPECT_GE(undone, 10);
  while (RedoStep()) {
  }
  EXPECT_EQ(Count(), before + added);
  UndoJournalsClose();
}

}  // namespace

namespace {

// Before any port takes the reports (the start of a program), a full disk
// is said on the error output, in UTF-8 as every output, with the file's
// name and folder as they are on disk.
TEST_F(DiskFullTest, WithoutAPortTheReportIsUtf8OnTheErrorOutput) {
  // The message file's texts as the shipped one holds them: OEM.
  MsgFileFree();
  ASSERT_TRUE(LoadTestMessages(dir_ / "oem.msg",
                               {{kMsgDiskFullFile, plat::Utf8ToOem("Na disku došlo místo: soubor ")},
                                {kMsgDiskFullFolder, plat::Utf8ToOem(" ve složce ")},
                                {kMsgDiskFullAdvice, plat::Utf8ToOem(" nelze zvětšit.")}},
                               7962));
  IDbErrorPort* const before = KernelGlobals->DbErrorPort;
  KernelGlobals->DbErrorPort = nullptr;
  testing::internal::CaptureStderr();
  ReportDbDiskFull("/tmp/Příliš žluťoučký kůň/QF12.TMP");
  const std::string said = testing::internal::GetCapturedStderr();
  KernelGlobals->DbErrorPort = before;
  EXPECT_EQ(said, "Na disku došlo místo: soubor QF12.TMP ve složce /tmp/Příliš žluťoučký kůň/ nelze zvětšit.\n");
}

}  // namespace
