// Saving: the safe save killed or failed at every file operation, backups,
// saving under another name, the error report, the background save and
// auto-save while the drawing changes.
#include <chrono>
#include <random>
#include <thread>

#include "kernel/database/tests/save_fixture.h"
#include "platform/sys/process.h"

namespace {

constexpr int kMaxOps = 400;

// What a save killed or failed at one operation left behind.
struct Outcome {
  bool fired;
  std::vector<uint8_t> target, backup, temp;
};

}  // namespace

class SafeSaveTest : public SaveTest {
 protected:
  // A drawing saved once with 3 lines (image a), then 2 lines more
  // (image b, not saved yet).
  void Prepare(const std::string& name, std::vector<uint8_t>& a, std::vector<uint8_t>& b) {
    ASSERT_EQ(Open(name.c_str()), kDwgOk);
    AddLines(3);
    ASSERT_EQ(DwgSafeSave(), kSaveOk);
    a = Bytes(dir_ / (name + ".vxl"));
    ASSERT_FALSE(a.empty());
    AddLines(2);
    ASSERT_TRUE(DwgSaveImage(b));
    ASSERT_NE(a, b);
  }
  Outcome Run(const std::string& name, int n, bool crash) {
    FaultFiles f;
    f.failAt = n;
    f.crash = crash;
    SaveFilesSet(&f);
    int16_t r = DwgSafeSave();
    SaveFilesSet(nullptr);
    Outcome o{f.fired.load(), Bytes(dir_ / (name + ".vxl")), Bytes(dir_ / (name + ".bak")),
              Bytes(dir_ / (name + ".vx$"))};
    EXPECT_EQ(r, o.fired ? kSaveFailed : kSaveOk) << n;
    return o;
  }
};

// Killed at operation N: the drawing's name holds the old or the new
// drawing at every instant, a recovery copy left beside it is whole, and
// the drawing opens after the crash.
TEST_F(SafeSaveTest, KilledAtEveryOperationLosesNoSavedDrawing) {
  int n = 1;
  for (; n < kMaxOps; ++n) {
    std::string name = "k" + std::to_string(n);
    std::vector<uint8_t> a, b;
    Prepare(name, a, b);
    Outcome o = Run(name, n, true);
    if (!o.fired) {
      EXPECT_EQ(o.target, b);
      EXPECT_EQ(o.backup, a);
      break;
    }
    EXPECT_TRUE(o.target == a || o.target == b) << n;
    if (!o.temp.empty()) {
      EXPECT_EQ(o.temp, b) << n;
    }
    if (!o.backup.empty()) {
      EXPECT_EQ(o.backup, a) << n;
    }
    Crash();
    // After the crash the drawing's file gets its name back from its locked name.
    std::filesystem::rename(dir_ / (name + ".vxl"), dir_ / (name + ".vx6"));
    ASSERT_EQ(Open(name.c_str()), kDwgOk) << n;
    int32_t c = Count();
    EXPECT_TRUE(c == 3 || c == 5) << n << " " << c;
    CloseDrawingOnExit();
  }
  EXPECT_GT(n, 5);  // the save has more steps than that
  EXPECT_LT(n, kMaxOps);
}

// A child process saves the drawing and its auto-save copy over and over,
// alternating the old and the new image, and is killed at pseudo-random
// moments (fixed seed). After every kill the drawing's name holds the old or
// the new drawing, and a copy under a recovery name (the new copy, the
// backup, the auto-save copy) is whole.
struct KillSaves {
  const std::vector<uint8_t>* images[2];
  std::string target, temp, backup, autoSave;
};

TEST_F(SafeSaveTest, SaveKilledAtRandomMomentsLeavesWholeFiles) {
  // A drawing of 1024 pages, so that a save is written in several pieces
  // and a kill often lands between two of them.
  ASSERT_EQ(Open("kill"), kDwgOk);
  uint8_t* page = nullptr;
  ASSERT_TRUE(PageAppend(CurDwgFile(), 1023, page));
  ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  std::vector<uint8_t> a, b;
  Prepare("kill", a, b);
  ASSERT_EQ(a.size(), 1024u * kPageSize);
  KillSaves job{{&a, &b}, (dir_ / "kill.vxl").string(), (dir_ / "kill.vx$").string(),
                (dir_ / "kill.bak").string(), (dir_ / "kill.asv").string()};
  // The backup of the first save beside it holds the empty drawing; from here
  // on only the saves of the child make one.
  std::filesystem::remove(job.backup);
  std::mt19937 rng(20261219);
  for (int round = 0; round < 40; ++round) {
    int pid = plat::ForkChild(
        [](void* arg) {
          auto* k = static_cast<KillSaves*>(arg);
          for (int i = 0; i < 100000; ++i) {
            if (SafeWriteImage(*k->images[i % 2], k->target, k->temp, k->backup) != kSaveOk) return 1;
            if (SafeWriteImage(*k->images[i % 2], k->autoSave, k->autoSave + "$", std::string()) != kSaveOk)
              return 1;
          }
          return 0;
        },
        &job);
    ASSERT_GT(pid, 0);
    // The moment of the kill: up to a few saves into the run.
    auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 20000);
    while (std::chrono::steady_clock::now() < until) {
    }
    ASSERT_TRUE(plat::KillProcess(pid));
    ASSERT_EQ(plat::WaitProcess(pid), 128 + 9) << round;  // killed, not ended by a failed save
    std::vector<uint8_t> target = Bytes(job.target);
    EXPECT_TRUE(target == a || target == b) << round;
    for (const std::string& copy : {job.temp, job.backup, job.autoSave})
      if (std::filesystem::exists(copy)) {
        std::vector<uint8_t> c = Bytes(copy);
        EXPECT_TRUE(c == a || c == b) << round << " " << copy << " " << c.size();
      }
  }
  Crash();
  std::filesystem::rename(dir_ / "kill.vxl", dir_ / "kill.vx6");
  ASSERT_EQ(Open("kill"), kDwgOk);
  int32_t c = Count();
  EXPECT_TRUE(c == 3 || c == 5) << c;
}

// One operation fails: the save reports it, the drawing stays open with its
// changes, the file keeps the last saved drawing, and the next save works.
TEST_F(SafeSaveTest, FailingOperationKeepsDrawingOpenAndFileIntact) {
  int n = 1;
  for (; n < kMaxOps; ++n) {
    std::string name = "f" + std::to_string(n);
    std::vector<uint8_t> a, b;
    Prepare(name, a, b);
    Outcome o = Run(name, n, false);
    if (!o.fired) break;
    EXPECT_EQ(o.target, a) << n << " step " << SaveLastFailedStep();
    EXPECT_TRUE(o.temp.empty()) << n;
    ASSERT_TRUE(Dwg()->open);
    EXPECT_EQ(Count(), 5);
    AddLines(1);
    ASSERT_EQ(DwgSafeSave(), kSaveOk) << n;
    std::vector<uint8_t> c;
    ASSERT_TRUE(DwgSaveImage(c));
    EXPECT_EQ(Bytes(dir_ / (name + ".vxl")), c);
    CloseDrawingOnExit();
  }
  EXPECT_LT(n, kMaxOps);
}

TEST_F(SaveTest, BackupsRotateOneGenerationAndTempIsGone) {
  ASSERT_EQ(Open("Rot"), kDwgOk);
  std::vector<std::vector<uint8_t>> saved;
  for (int i = 0; i < 3; ++i) {
    AddLines(1);
    ASSERT_EQ(DwgSafeSave(), kSaveOk);
    saved.push_back(Bytes(dir_ / "Rot.vxl"));
  }
  EXPECT_EQ(Bytes(dir_ / "Rot.bak"), saved[1]);
  EXPECT_FALSE(Exists("Rot.vx$"));
  ASSERT_EQ(port_.saved.size(), 3u);
  CloseDrawingOnExit();
  EXPECT_EQ(Bytes(dir_ / "Rot.vx6"), saved[2]);
}

TEST_F(SaveTest, FailedSaveAndCloseClosesNothing) {
  ASSERT_EQ(Open("Keep"), kDwgOk);
  AddLines(2);
  FaultFiles f;
  f.failAt = 3;  // the write of the new copy
  SaveFilesSet(&f);
  EXPECT_EQ(SaveAndCloseDrawing(), kSaveFailed);
  SaveFilesSet(nullptr);
  EXPECT_EQ(SaveLastFailedStep(), kSaveStepWrite);
  ASSERT_TRUE(Dwg()->open);
  EXPECT_EQ(Count(), 2);
  EXPECT_TRUE(Exists("work/Keep.WRK"));
  ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  EXPECT_FALSE(Dwg()->open);
  EXPECT_TRUE(Exists("Keep.vx6"));
  EXPECT_FALSE(Exists("work/Keep.WRK"));
  ASSERT_EQ(Open("Keep"), kDwgOk);
  EXPECT_EQ(Count(), 2);
}

TEST_F(SaveTest, ReadOnlyDrawingIsNeverWritten) {
  ASSERT_EQ(Open("Ro"), kDwgOk);
  ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  std::filesystem::rename(dir_ / "Ro.vx6", dir_ / "Ro.vxl");  // held elsewhere
  auto before = Bytes(dir_ / "Ro.vxl");
  ASSERT_EQ(Open("Ro", true), kDwgOk);
  AddLines(1);
  EXPECT_EQ(DwgSafeSave(), -2);
  EXPECT_EQ(SaveAndCloseDrawing(), -2);
  EXPECT_EQ(StartSaveThread(true), -2);
  EXPECT_EQ(Bytes(dir_ / "Ro.vxl"), before);
}

TEST_F(SaveTest, SaveAsWritesDrawingFileAndKeepsBackup) {
  ASSERT_EQ(Open("Src"), kDwgOk);
  AddLines(2);
  std::string as = (dir_ / "Copy.dwg").string();
  ASSERT_EQ(SaveDrawingAs(ShortStr<255>(as)), kSaveOk);
  EXPECT_TRUE(Exists("Copy.VX6"));
  AddLines(1);
  ASSERT_EQ(SaveDrawingAs(ShortStr<255>(as)), kSaveOk);
  EXPECT_TRUE(Exists("Copy.bak"));
  EXPECT_EQ(Count(), 3);  // still the open drawing
  // Another station has "Busy" open: its file carries the locked name.
  std::ofstream(dir_ / "Busy.VXL") << "held";
  EXPECT_EQ(SaveDrawingAs(ShortStr<255>((dir_ / "Busy").string())), kSaveFailed);
  EXPECT_FALSE(Exists("Busy.VX6"));
  CloseDrawingOnExit();
  DwgSetName(ShortStr<255>(dir_.string()), ShortStr<255>("Copy"));
  ASSERT_EQ(DwgOpenNamed(false), kDwgOk);
  EXPECT_EQ(Count(), 3);
}

TEST_F(SaveTest, SaveErrorReportNamesFileAndCode) {
  ReportSaveError(ShortStr<255>("C:\\DWG\\A.VX6"), kSaveFailed);
  ReportSaveError(ShortStr<255>("C:\\DWG\\A.VX6"), kSaveRunning);
  ASSERT_EQ(port_.errors.size(), 2u);
  EXPECT_EQ(port_.errors[0].first, "Save error: C:\\DWG\\A.VX6 not saved (kept open)");
  EXPECT_FALSE(port_.errors[0].second);
  EXPECT_EQ(port_.errors[1].first, "Save error: C:\\DWG\\A.VX6 save running (kept open)");
  EXPECT_TRUE(port_.errors[1].second);
  // A path too long for the text gives up its middle; the file's name and
  // the message's end stay.
  const std::string deep = "/tmp/" + std::string(300, 'x') + "/zamceno/Plan od Jany.VX6";
  for (const std::string& n : {deep.substr(deep.size() - 250), deep.substr(deep.size() - 120)}) {
    port_.errors.clear();
    ReportSaveError(ShortStr<255>(n), kSaveFailed);
    ASSERT_EQ(port_.errors.size(), 1u);
    const std::string& t = port_.errors[0].first;
    EXPECT_LE(t.size(), 255u);
    EXPECT_EQ(t.rfind("Save error: ", 0), 0u) << t;
    EXPECT_NE(t.find("/zamceno/Plan od Jany.VX6 not saved (kept open)"), std::string::npos) << t;
    EXPECT_EQ(t.find("..."), n.size() > 200 ? 20u : std::string::npos) << t;
  }
}

// ---- Background save and auto-save -------------------------------------------------------

// Holds the save thread at its first file operation until released.
struct GateFiles : FaultFiles {
  std::atomic<bool> open{false}, reached{false};
  plat::FileHandle Create(const std::string& name) override {
    reached = true;
    while (!open) std::this_thread::yield();
    return FaultFiles::Create(name);
  }
};

TEST_F(SaveTest, BackgroundSaveWritesStateOfItsStartWhileDrawingChanges) {
  ASSERT_EQ(Open("Bg"), kDwgOk);
  AddLines(4);
  std::vector<uint8_t> atStart;
  ASSERT_TRUE(DwgSaveImage(atStart));
  GateFiles g;
  SaveFilesSet(&g);
  ASSERT_EQ(StartSaveThread(), kSaveOk);
  while (!g.reached) std::this_thread::yield();
  EXPECT_TRUE(SaveThreadRunning());
  EXPECT_EQ(StartSaveThread(), kSaveRunning);
  EXPECT_EQ(DwgSafeSave(), kSaveRunning);
  AddLines(3);  // the drawing changes while the copy is written
  ASSERT_TRUE(FlushDrawing());
  g.open = true;
  EXPECT_EQ(SaveThreadWait(), kSaveOk);
  SaveFilesSet(nullptr);
  EXPECT_FALSE(Dwg()->isNew);
  EXPECT_EQ(Bytes(dir_ / "Bg.vxl"), atStart);
  EXPECT_EQ(Count(), 7);
  // What it wrote opens as the drawing of 4 lines.
  DiscardDrawing();
  ASSERT_EQ(Open("Bg"), kDwgOk);
  EXPECT_EQ(Count(), 4);
}

TEST_F(SaveTest, BackgroundSaveFailureIsCollectedAndNothingReplaced) {
  ASSERT_EQ(Open("Bf"), kDwgOk);
  ASSERT_EQ(DwgSafeSave(), kSaveOk);
  auto before = Bytes(dir_ / "Bf.vxl");
  AddLines(2);
  FaultFiles f;
  f.failAt = 4;  // the sync of the copy, in the thread
  SaveFilesSet(&f);
  EXPECT_EQ(StartSaveThread(true), kSaveFailed);
  SaveFilesSet(nullptr);
  EXPECT_FALSE(SaveThreadRunning());
  EXPECT_EQ(Bytes(dir_ / "Bf.vxl"), before);
  EXPECT_FALSE(Exists("Bf.vx$"));
  // Preparing fails (the work file cannot be synced): 1158 at once.
  FaultFiles p;
  p.failAt = 1;
  SaveFilesSet(&p);
  EXPECT_EQ(StartSaveThread(), kSaveFailed);
  SaveFilesSet(nullptr);
  EXPECT_FALSE(SaveThreadRunning());
}

namespace {
int successes = 0;
void CountSuccess() { ++successes; }
}  // namespace

TEST_F(SaveTest, WhatFollowsABackgroundSaveRunsOnlyOnceItSucceeded) {
  ASSERT_EQ(Open("Bs"), kDwgOk);
  AddLines(2);
  successes = 0;
  SaveThreadOnSuccess(CountSuccess);  // no save running: nothing is kept
  ASSERT_EQ(StartSaveThread(), kSaveOk);
  SaveThreadOnSuccess(CountSuccess);
  EXPECT_EQ(SaveThreadWait(), kSaveOk);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(SaveThreadWait(), kSaveOk);  // collected once only
  EXPECT_EQ(successes, 1);
  // A save that fails in its thread runs nothing.
  AddLines(1);
  FaultFiles f;
  f.failAt = 4;  // the sync of the copy, in the thread
  SaveFilesSet(&f);
  ASSERT_EQ(StartSaveThread(), kSaveOk);
  SaveThreadOnSuccess(CountSuccess);
  EXPECT_EQ(SaveThreadWait(), kSaveFailed);
  SaveFilesSet(nullptr);
  EXPECT_EQ(successes, 1);
}

namespace {
int64_t fakeNow = 0;
int64_t FakeClock() { return fakeNow; }
}  // namespace

TEST_F(SaveTest, AutoSaveWritesCopyAfterIntervalOnly) {
  fakeNow = 1000;
  AutoSaveSetClock(FakeClock);
  ASSERT_EQ(Open("Auto"), kDwgOk);
  AddLines(2);
  AutoSaveSetInterval(0);
  fakeNow += 10 * 60000;
  EXPECT_FALSE(AutoSaveCheck());  // off
  AutoSaveSetInterval(5);
  AutoSaveRestart();
  fakeNow += 4 * 60000;
  EXPECT_FALSE(AutoSaveCheck());
  std::vector<uint8_t> atStart;
  ASSERT_TRUE(DwgSaveImage(atStart));
  fakeNow += 60000;
  ASSERT_TRUE(AutoSaveCheck());
  AddLines(1);  // changes go on while it writes
  EXPECT_EQ(SaveThreadWait(), kSaveOk);
  EXPECT_EQ(Bytes(dir_ / "Auto.asv"), atStart);
  EXPECT_FALSE(Exists("Auto.asv$"));
  EXPECT_FALSE(Exists("Auto.vxl"));  // the drawing's own file is not touched
  EXPECT_TRUE(Dwg()->isNew);
  EXPECT_FALSE(AutoSaveCheck());  // the interval starts again
  // A failing auto-save is reported when it is collected.
  FaultFiles f;
  f.failAt = 3;
  SaveFilesSet(&f);
  fakeNow += 5 * 60000;
  ASSERT_TRUE(AutoSaveCheck());
  while (SaveThreadRunning() && port_.errors.empty()) AutoSaveCheck();
  SaveFilesSet(nullptr);
  ASSERT_EQ(port_.errors.size(), 1u);
  EXPECT_NE(port_.errors[0].first.find("Auto.asv"), std::string::npos);
  // Saving the drawing makes the auto-save copy obsolete.
  ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  EXPECT_FALSE(Exists("Auto.asv"));
}
