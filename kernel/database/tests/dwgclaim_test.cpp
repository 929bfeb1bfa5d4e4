// One writer per drawing across processes: the claim through the in-use
// marker and how a marker is judged, what the open check does with a drawing
// another process holds or left by a crash, scratch copies nobody holds,
// processes opening one drawing at the same moment, and kills during the
// open's copy to the work file.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "kernel/database/dwgstate.h"
#include "kernel/database/fileclaim.h"
#include "kernel/database/tests/save_fixture.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A user who takes a read-only copy of a drawing in use, and goes on with
// the last saved drawing after a crash.
struct AgreeingPort : IDwgStatePort {
  int askedReadOnly = 0, askedRecovery = 0;
  std::string station;
  bool AskOpenReadOnly(PCStr s) override {
    ++askedReadOnly;
    station = StrStd(s);
    return true;
  }
  int AskRecovery(const std::vector<TRecoveryCopy>&) override {
    ++askedRecovery;
    return 0;
  }
};

void Touch(const fs::path& p, const std::string& text = "x") { std::ofstream(p, std::ios::binary) << text; }

bool WaitFor(const fs::path& p, int ms = 120000) {  // a limit only: a busy machine may be slow
  auto until = Clock::now() + std::chrono::milliseconds(ms);
  while (!fs::exists(p)) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

std::string Text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Files under a folder whose names are scratch names: "~", "~del" or "$$"
// at the end, an auto-save copy under way (".asv$"), or a hidden ".tmp" copy.
std::vector<std::string> ScratchFiles(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    bool scratch = n.back() == '~' || (n.size() > 2 && n.substr(n.size() - 2) == "$$") ||
                   (n[0] == '.' && n.size() > 4 && n.substr(n.size() - 4) == ".tmp") ||
                   (n.size() > 4 && n.substr(n.size() - 4) == "~del") ||
                   (n.size() > 4 && n.substr(n.size() - 5) == ".asv$");
    if (scratch) out.push_back(e.path().string());
  }
  return out;
}

bool AddLineAt(float x) {
  TEntRec e;
  EntInit(e, VXEntLin);
  e.lin.pt1 = {x, 1, 2};
  e.lin.pt2 = {x + 10, 5, 7};
  return EntAdd(e, Dwg()->pen, DwgCurLayer());
}

int32_t LineCount() {
  TLyrRec l;
  return GetLyr(DwgCurLayer(), l) ? l.cnt : -1;
}

// A child that holds a claim of `marker` (or, with an empty marker, holds
// nothing) until the file `end` appears; `ready` appears once it holds it.
struct Holder {
  std::string marker;
  fs::path ready, end;
};
int HoldClaim(void* arg) {
  auto* h = static_cast<Holder*>(arg);
  TFileClaim c;
  if (!h->marker.empty() && FileClaimTake(c, h->marker, false, nullptr) != kClaimTaken) return 1;
  Touch(h->ready);
  return WaitFor(h->end) ? 0 : 2;
}

// A child that opens drawing `name` for writing and keeps it open until
// `end` appears, or until it is killed.
struct Opener {
  fs::path dir;
  std::string name, station;
  fs::path ready, end;
};
int OpenAndHold(void* arg) {
  auto* o = static_cast<Opener*>(arg);
  KernelGlobals->StationName = o->station.c_str();
  DwgSetName(ShortStr<255>(o->dir.string()), ShortStr<255>(o->name));
  if (DwgOpenNamed(false) != kDwgOk) return 1;
  if (!o->ready.empty()) Touch(o->ready);
  if (o->end.empty()) {
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!WaitFor(o->end)) return 2;
  CloseDrawingOnExit();
  return 0;
}

}  // namespace

class DwgClaimTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    DwgStateSetPort(&agree_);
  }
  void TearDown() override {
    DwgStateSetPort(nullptr);
    SaveTest::TearDown();
  }
  std::string Full(const char* name) { return (dir_ / name).string(); }
  // A saved drawing `name` with `lines` lines and `pages` pages, closed.
  void MakeDrawing(const char* name, int lines, int16_t pages = 1) {
    ASSERT_EQ(Open(name), kDwgOk);
    if (pages > 1) {
      uint8_t* page = nullptr;
      ASSERT_TRUE(PageAppend(CurDwgFile(), int16_t(pages - 1), page));
    }
    for (int i = 0; i < lines; ++i) ASSERT_TRUE(AddLineAt(float(i)));
    ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  }
  bool Check(const char* name, uint8_t& ro) {
    Str255 full(Full(name));
    return DwgOpenCheck(full, Str255::cap, ro);
  }
  int Fork(int (*body)(void*), void* arg) {
    int pid = plat::ForkChild(body, arg);
    EXPECT_GT(pid, 0);
    return pid;
  }
  AgreeingPort agree_;
};

// A marker is judged by its lock, its host and its process; only a leftover
// is taken over, and a marker in use keeps its text.
TEST_F(DwgClaimTest, MarkerIsTakenOverOnlyWhenNoLiveProcessHoldsIt) {
  const std::string host = plat::HostName(), marker = (dir_ / "T.VXU").string();
  // A process that ran and ended: its id names no live process any more.
  int gone = Fork([](void*) { return 0; }, nullptr);
  ASSERT_EQ(plat::WaitProcess(gone), 0);
  // A live process that holds no lock.
  Holder idle{"", dir_ / "idle.ready", dir_ / "idle.end"};
  int idler = Fork(HoldClaim, &idle);
  ASSERT_TRUE(WaitFor(idle.ready));
  const std::string idlerStamp = plat::ProcessStartStamp(idler);
  ASSERT_FALSE(idlerStamp.empty());
  auto text = [&](const std::string& station, int pid, const std::string& h, const std::string& stamp) {
    return station + "\tpetr\t" + std::to_string(pid) + "\t" + h + "\t" + stamp + "\r\n";
  };
  struct Case {
    const char* what;
    std::string text;
    int16_t state;
  } cases[] = {
      {"ended process of this host", text("PC2", gone, host, "boot/1"), kClaimLeftover},
      {"live process without lock", text("PC2", idler, host, idlerStamp), kClaimInUse},
      {"its id taken by a later process", text("PC2", idler, host, idlerStamp + "0"), kClaimLeftover},
      {"another host", text("PC2", gone, host + "-other", "boot/1"), kClaimInUse},
      {"another host, this process's id", text("PC2", plat::CurrentProcessId(), host + "-other",
                                               plat::ProcessStartStamp(plat::CurrentProcessId())),
       kClaimInUse},
      {"older program, this station", "\tpetr\r\n", kClaimLeftover},
      {"older program, another station", "PC7\tjana\r\n", kClaimInUse},
  };
  for (const Case& c : cases) {
    Touch(marker, c.text);
    TClaimHolder h;
    EXPECT_EQ(FileClaimState(marker, &h), c.state) << c.what;
    TFileClaim claim;
    int16_t r = FileClaimTake(claim, marker, true, &h);
    if (c.state == kClaimInUse) {
      EXPECT_EQ(r, kClaimInUse) << c.what;
      EXPECT_EQ(Text(marker), c.text) << c.what;
    } else {
      EXPECT_EQ(r, kClaimTaken) << c.what;
      EXPECT_TRUE(FileClaimHeld(claim));
      EXPECT_EQ(ClaimMarkerRead(marker).pid, plat::CurrentProcessId()) << c.what;
      FileClaimRelease(claim);
      EXPECT_FALSE(fs::exists(marker)) << c.what;
    }
  }
  Touch(idle.end);
  EXPECT_EQ(plat::WaitProcess(idler), 0);

  // A claim held by a live process: in use whatever its text says; once the
  // process is gone (without giving it up) it is a leftover.
  fs::remove(marker);
  Holder live{marker, dir_ / "live.ready", dir_ / "live.end"};
  int holder = Fork(HoldClaim, &live);
  ASSERT_TRUE(WaitFor(live.ready));
  TClaimHolder h;
  TFileClaim claim;
  EXPECT_EQ(FileClaimTake(claim, marker, true, &h), kClaimInUse);
  EXPECT_EQ(h.pid, holder);
  EXPECT_EQ(h.host, host);
  EXPECT_FALSE(FileClaimHeld(claim));
  Touch(live.end);
  EXPECT_EQ(plat::WaitProcess(holder), 0);
  EXPECT_EQ(FileClaimTake(claim, marker, false, &h), kClaimLeftover);
  EXPECT_EQ(FileClaimTake(claim, marker, true, &h), kClaimTaken);
  FileClaimRelease(claim);
  EXPECT_TRUE(ScratchFiles(dir_).empty());
}

// Another process has the drawing open: the check offers read-only and
// leaves its files alone; the read-only copy opens. Once that process is
// killed its drawing is a leftover, recovered, and opens for writing. Also
// for a drawing and a station with Czech names (platform texts in ANSI).
TEST_F(DwgClaimTest, DrawingOfALiveProcessIsLeftAloneAndRecoveredAfterItDies) {
  const std::string czech = plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy");
  for (const auto& [name, station] : {std::pair<std::string, std::string>{"O", "PC2"},
                                      {czech, plat::Utf8ToAnsi("Kůň")}}) {
    const TDwgStateNames n = DwgStateNames(Full(name.c_str()));
    MakeDrawing(name.c_str(), 2);
    fs::create_directories(dir_ / "work2");
    Opener o{dir_, name, station, dir_ / "o.ready", {}};
    fs::remove(o.ready);
    SetConfigPath(kPathTemp, (dir_ / "work2").string());  // the other station's work folder
    int pid = Fork(OpenAndHold, &o);
    SetConfigPath(kPathTemp, (dir_ / "work").string());
    ASSERT_TRUE(WaitFor(o.ready));
    ASSERT_TRUE(plat::FileExists(n.locked));
    const TClaimHolder held = ClaimMarkerRead(n.marker);
    EXPECT_EQ(held.pid, pid);
    EXPECT_EQ(held.station, station);
    uint8_t ro = 0;
    agree_ = AgreeingPort{};
    ASSERT_TRUE(Check(name.c_str(), ro));
    EXPECT_EQ(ro, 1);
    EXPECT_EQ(agree_.askedReadOnly, 1);
    EXPECT_EQ(agree_.station, station);
    EXPECT_EQ(agree_.askedRecovery, 0);
    EXPECT_TRUE(plat::FileExists(n.locked));
    EXPECT_FALSE(plat::FileExists(n.dwg));
    EXPECT_EQ(ClaimMarkerRead(n.marker).pid, pid);
    EXPECT_EQ(Open(name.c_str()), kDwgInUse);  // never a second writer
    ASSERT_EQ(Open(name.c_str(), true), kDwgOk);
    EXPECT_EQ(Dwg()->readOnly, 1);
    EXPECT_EQ(Count(), 2);
    CloseDrawingOnExit();
    EXPECT_TRUE(plat::FileExists(n.locked));
    EXPECT_EQ(ClaimMarkerRead(n.marker).pid, pid);
    // Nor is it written over under its name by another drawing.
    MakeDrawing("P", 1);
    ASSERT_EQ(Open("P"), kDwgOk);
    EXPECT_EQ(SaveDrawingAs(ShortStr<255>(Full(name.c_str()))), kSaveFailed);
    CloseDrawingOnExit();
    EXPECT_FALSE(plat::FileExists(n.dwg));

    ASSERT_TRUE(plat::KillProcess(pid));
    ASSERT_EQ(plat::WaitProcess(pid), 128 + 9);
    agree_ = AgreeingPort{};
    ASSERT_TRUE(Check(name.c_str(), ro));
    EXPECT_EQ(ro, 0);
    EXPECT_EQ(agree_.askedReadOnly, 0);
    EXPECT_TRUE(plat::FileExists(n.dwg));
    EXPECT_FALSE(plat::FileExists(n.marker));
    ASSERT_EQ(Open(name.c_str()), kDwgOk);
    EXPECT_EQ(Dwg()->readOnly, 0);
    EXPECT_EQ(Count(), 2);
    CloseDrawingOnExit();
    EXPECT_EQ(ScratchFiles(dir_), std::vector<std::string>{});
  }
}

// Scratch copies of the drawing that no process holds go without a word;
// one a live handle holds, and other drawings' files, stay.
TEST_F(DwgClaimTest, OpenCheckRemovesScratchCopiesNobodyHolds) {
  MakeDrawing("S", 1);
  const char* stale[] = {"work/.S.WRK.0123456789ab.tmp", "s.vx$~", "s.bak~", "s.asv$", "s.asv$~",
                         ".s.vx6.00000000beef.tmp", ".S.VXU.abcdefabcdef.tmp", ".s.bak~.0a0b0c0d0e0f.tmp",
                         "s.vx6~del"};
  for (const char* f : stale) Touch(dir_ / f);
  Touch(dir_ / ".t.vx6.0123456789ab.tmp");     // another drawing's
  Touch(dir_ / "work/.S.WRK.fedcba987654.tmp");  // a copy a live process writes
  plat::FileHandle held = plat::CreateFile((dir_ / "work/.S.WRK.fedcba987654.tmp").string(),
                                           plat::kAccessReadWrite, plat::kShareNone,
                                           plat::Disposition::OpenExisting);
  ASSERT_NE(held, plat::kInvalidHandle);
  uint8_t ro = 1;
  ASSERT_TRUE(Check("S", ro));
  EXPECT_EQ(ro, 0);
  EXPECT_EQ(agree_.askedReadOnly + agree_.askedRecovery, 0);
  for (const char* f : stale) EXPECT_FALSE(fs::exists(dir_ / f)) << f;
  EXPECT_TRUE(fs::exists(dir_ / ".t.vx6.0123456789ab.tmp"));
  EXPECT_TRUE(fs::exists(dir_ / "work/.S.WRK.fedcba987654.tmp"));
  EXPECT_FALSE(fs::exists(dir_ / "S.VXU"));
  // Once its process lets go of it, it is a leftover as well.
  plat::CloseHandle(held);
  ASSERT_TRUE(Check("S", ro));
  EXPECT_FALSE(fs::exists(dir_ / "work/.S.WRK.fedcba987654.tmp"));

  // Nothing left behind: nothing is asked, written or removed.
  std::vector<std::string> before;
  for (const auto& e : fs::recursive_directory_iterator(dir_)) before.push_back(e.path().string());
  ASSERT_TRUE(Check("S", ro));
  std::vector<std::string> after;
  for (const auto& e : fs::recursive_directory_iterator(dir_)) after.push_back(e.path().string());
  EXPECT_EQ(before, after);
  EXPECT_EQ(agree_.askedReadOnly + agree_.askedRecovery, 0);
}

// A child that opens drawing `name`, then saves it over and over (one line
// more each time, in the foreground and in the background by turns) until
// `end` appears; `ready` appears after its first save.
int SaveOverAndOver(void* arg) {
  auto* o = static_cast<Opener*>(arg);
  DwgSetName(ShortStr<255>(o->dir.string()), ShortStr<255>(o->name));
  if (DwgOpenNamed(false) != kDwgOk) return 1;
  for (int i = 0; !fs::exists(o->end); ++i) {
    if (!AddLineAt(float(i))) return 2;
    int16_t r = i % 2 ? StartSaveThread(true) : DwgSafeSave();
    if (r != kSaveOk) return 3;
    if (i == 0) Touch(o->ready);
  }
  return SaveAndCloseDrawing() == kSaveOk ? 0 : 4;
}

// While another process saves its drawing again and again, the open check
// always finds it in use and never renames anything, and every read-only
// copy is a whole saved drawing; also when the two keep their markers in
// folders of their own (the held locked file tells it then, across each
// save's rename).
TEST_F(DwgClaimTest, ChecksWhileTheWriterSavesFindItInUse) {
  MakeDrawing("W", 1);
  for (bool ownMarkers : {false, true}) {
    fs::create_directories(dir_ / "work2");
    Opener o{dir_, "W", "PC2", dir_ / "w.ready", dir_ / "w.end"};
    fs::remove(o.ready);
    fs::remove(o.end);
    SetConfigPath(kPathTemp, (dir_ / "work2").string());
    if (ownMarkers) SetConfigPath(kMarkerFolder, (dir_ / "work2").string());
    int pid = Fork(SaveOverAndOver, &o);
    SetConfigPath(kPathTemp, (dir_ / "work").string());
    if (ownMarkers) SetConfigPath(kMarkerFolder, (dir_ / "work").string());
    ASSERT_TRUE(WaitFor(o.ready));
    int32_t last = 0;
    for (int round = 0; round < 30; ++round) {
      uint8_t ro = 0;
      agree_ = AgreeingPort{};
      ASSERT_TRUE(Check("W", ro)) << ownMarkers << " " << round;
      EXPECT_EQ(ro, 1) << ownMarkers << " " << round;
      EXPECT_EQ(agree_.askedRecovery, 0);
      EXPECT_FALSE(fs::exists(dir_ / "W.vx6")) << ownMarkers << " " << round;
      ASSERT_EQ(Open("W", ro != 0), kDwgOk) << ownMarkers << " " << round;
      EXPECT_EQ(Dwg()->readOnly, 1);
      const int32_t n = Count();
      EXPECT_GE(n, last) << round;  // a whole saved drawing, never an older one
      last = n;
      CloseDrawingOnExit();
    }
    Touch(o.end);
    ASSERT_EQ(plat::WaitProcess(pid), 0);
    EXPECT_TRUE(fs::exists(dir_ / "W.vx6"));
    EXPECT_EQ(ScratchFiles(dir_), std::vector<std::string>{});
    ASSERT_EQ(Open("W"), kDwgOk);
    EXPECT_GE(Count(), last);
    CloseDrawingOnExit();
  }
}

// ---- Processes opening one drawing at the same moment ---------------------------------------

namespace {

enum : int { kRanWriter = 0, kRanReadOnly = 1, kRanRefused = 2 };  // else: what failed

struct RaceJob {
  fs::path dir;
  int procs = 0, index = 0, lines = 0, saves = 0;
  Clock::time_point start;
  bool ownMarkerFolder = false;  // each station keeps its markers in a folder of its own
};

fs::path DoneFile(const RaceJob& j, int i) { return j.dir / ("done" + std::to_string(i)); }

int Racer(void* arg) {
  auto* j = static_cast<RaceJob*>(arg);
  static AgreeingPort port;
  DwgStateSetPort(&port);
  KernelGlobals->StationName = ("PC" + std::to_string(j->index)).c_str();
  const fs::path work = j->dir / ("work" + std::to_string(j->index));
  SetConfigPath(kPathTemp, work.string());
  if (j->ownMarkerFolder) SetConfigPath(kMarkerFolder, work.string());
  std::this_thread::sleep_until(j->start);
  DwgSetName(ShortStr<255>(j->dir.string()), ShortStr<255>("D"));
  Str255 full((j->dir / "D").string());
  uint8_t ro = 0;
  int16_t r = DwgOpenCheck(full, Str255::cap, ro) ? DwgOpenNamed(ro != 0) : int16_t(kDwgInUse);
  if (r == kDwgInUse) r = DwgOpenNamed(true);  // the user takes a read-only copy
  const bool writer = r == kDwgOk && !Dwg()->readOnly;
  if (r == kDwgOk && !writer) {
    // A read-only copy is the drawing as last saved, whole.
    int32_t n = LineCount();
    CloseDrawingOnExit();
    Touch(DoneFile(*j, j->index));
    return n == j->lines ? kRanReadOnly : 10;
  }
  Touch(DoneFile(*j, j->index));
  if (r != kDwgOk) return r == kDwgInUse ? kRanRefused : 11;
  // The writer keeps the drawing until every other process has tried.
  for (int i = 0; i < j->procs; ++i)
    if (!WaitFor(DoneFile(*j, i))) return 12;
  for (int s = 0; s < j->saves; ++s) {
    if (!AddLineAt(float(s)) || DwgSafeSave() != kSaveOk) return 13;
    std::vector<uint8_t> image;
    if (!DwgSaveImage(image) || FileBytes(Dwg()->lockedFile.str()) != image) return 14;
  }
  if (!AddLineAt(-1) || SaveAndCloseDrawing() != kSaveOk) return 15;
  return kRanWriter;
}

}  // namespace

struct RaceCase {
  int16_t pages;
  int procs, rounds;
  bool ownMarkerFolders = false;
};

class DwgClaimRaceTest : public DwgClaimTest, public testing::WithParamInterface<RaceCase> {};

// Every round: all processes start at one moment, with seeded delays of up
// to 2 ms; exactly one writes, the others get a whole read-only copy or are
// refused, every save of the writer is whole, and nothing is left behind.
// Also when every station keeps its markers in a folder of its own: then
// the lock of the drawing file tells them apart.
TEST_P(DwgClaimRaceTest, ExactlyOneProcessWrites) {
  const RaceCase rc = GetParam();
  constexpr int kSaves = 1;
  MakeDrawing("D", 3, rc.pages);
  int lines = 3;
  std::mt19937 rng(uint32_t(20261228 + rc.pages * 10 + rc.procs));
  for (int i = 0; i < rc.procs; ++i) fs::create_directories(dir_ / ("work" + std::to_string(i)));
  for (int round = 0; round < rc.rounds; ++round) {
    std::vector<RaceJob> jobs(size_t(rc.procs));
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(30);
    std::vector<int> pids;
    for (int i = 0; i < rc.procs; ++i) {
      jobs[size_t(i)] = RaceJob{dir_, rc.procs, i, lines, kSaves,
                                start + std::chrono::microseconds(rng() % 2000), rc.ownMarkerFolders};
      pids.push_back(Fork(Racer, &jobs[size_t(i)]));
    }
    int writers = 0;
    for (int pid : pids) {
      int code = plat::WaitProcess(pid);
      EXPECT_TRUE(code == kRanWriter || code == kRanReadOnly || code == kRanRefused)
          << "round " << round << " code " << code;
      writers += code == kRanWriter;
    }
    ASSERT_EQ(writers, 1) << "round " << round;
    lines += kSaves + 1;
    for (int i = 0; i < rc.procs; ++i) fs::remove(DoneFile(jobs[0], i));
    EXPECT_TRUE(fs::exists(dir_ / "D.vx6")) << round;
    EXPECT_FALSE(fs::exists(dir_ / "D.vxl")) << round;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      EXPECT_NE(e.path().filename(), "D.VXU") << round << " " << e.path();
    EXPECT_TRUE(DwgFileIntact((dir_ / "D.vx6").string())) << round;
    EXPECT_EQ(ScratchFiles(dir_), std::vector<std::string>{}) << round;
  }
  ASSERT_EQ(Open("D"), kDwgOk);
  EXPECT_EQ(Count(), lines);
  EXPECT_EQ(CurDwgFile()->pageCount, rc.pages);
  CloseDrawingOnExit();
}

INSTANTIATE_TEST_SUITE_P(Stations, DwgClaimRaceTest,
                         testing::Values(RaceCase{10, 2, 16}, RaceCase{10, 5, 10}, RaceCase{4000, 2, 3},
                                         RaceCase{4000, 5, 2}, RaceCase{10, 5, 8, true}),
                         [](const testing::TestParamInfo<RaceCase>& i) {
                           return std::to_string(i.param.pages) + "pages_" + std::to_string(i.param.procs) +
                                  "processes" + (i.param.ownMarkerFolders ? "_ownMarkerFolders" : "");
                         });

// ---- Kills during the open's copy -------------------------------------------------------------

// The size of the scratch copy of `work` under way (its hidden sibling),
// -1 when there is none.
int64_t ScratchCopySize(const fs::path& work) {
  const std::string prefix = "." + work.filename().string() + ".";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(work.parent_path(), ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind(prefix, 0) != 0 || n.size() < prefix.size() + 4 || n.substr(n.size() - 4) != ".tmp") continue;
    const auto size = fs::file_size(e.path(), ec);
    return ec ? 0 : int64_t(size);
  }
  return -1;
}

// The opening process is killed at a random place of the drawing while it
// copies it to its work file; the next open of the station finds no scratch
// copy left and opens the drawing with what was saved. The opener is
// stopped first and killed only while it stands still, so whether the kill
// landed in the copy is known for sure however busy the machine is; rounds
// whose copy ended before the stop are run again.
TEST_F(DwgClaimTest, KilledDuringWorkFileCopyLeavesNothingAndOpensAgain) {
  MakeDrawing("K", 4, 4000);
  const int64_t total = int64_t(fs::file_size(dir_ / "K.vx6"));
  ASSERT_GT(total, 0);
  const fs::path work = dir_ / "work" / "K.WRK";
  std::mt19937 rng(20261228);
  constexpr int kRounds = 12;
  int killedInCopy = 0;
  for (int round = 0; killedInCopy < kRounds; ++round) {
    ASSERT_LT(round, 20 * kRounds) << "the copy was never caught under way";
    const int64_t at = int64_t(rng() % uint64_t(total));
    Opener o{dir_, "K", "", {}, {}};
    int pid = Fork(OpenAndHold, &o);
    // Once its scratch copy holds `at` bytes, or its copy is done (the limit
    // only keeps a broken open from hanging the test).
    const auto until = Clock::now() + std::chrono::seconds(120);
    while (ScratchCopySize(work) < at && !fs::exists(work) && Clock::now() < until) std::this_thread::yield();
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the opener ended by itself: " << status;
    const bool inCopy = ScratchCopySize(work) >= 0;
    ASSERT_TRUE(plat::KillProcess(pid));
    ASSERT_EQ(plat::WaitProcess(pid), 128 + 9);
    killedInCopy += inCopy;
    uint8_t ro = 1;
    ASSERT_TRUE(Check("K", ro)) << round;
    EXPECT_EQ(ro, 0);
    EXPECT_EQ(ScratchFiles(dir_), std::vector<std::string>{}) << round;
    ASSERT_EQ(Open("K"), kDwgOk) << round;
    EXPECT_EQ(Count(), 4) << round;
    CloseDrawingOnExit();
    EXPECT_FALSE(fs::exists(dir_ / "K.VXU")) << round;
    EXPECT_FALSE(fs::exists(dir_ / "K.vxl")) << round;
  }
}

// A drawing named through a link, and through a link to that link, in
// another folder: while a live process holds it (the link leads nowhere
// then, the drawing having its locked name) it is found and offered
// read-only under the target's name; once that process is killed it is
// found, gets its name back, and opens for writing. What the dead process
// left in its work file is kept as a drawing of its own when no one can be
// asked; a copy equal to the drawing only goes.
TEST_F(DwgClaimTest, ADrawingThroughLinksIsFoundWhileHeldAndAfterItsHolderIsKilled) {
  const std::string czech = plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy");
  MakeDrawing(czech.c_str(), 2);
  MakeDrawing("Other", 5);
  const TDwgStateNames n = DwgStateNames(Full(czech.c_str()));
  fs::create_directories(dir_ / "outside");
  const fs::path link = dir_ / "outside" / "link.vx6", link2 = dir_ / "outside" / "link2.VX6";
  fs::create_symlink(fs::path("..") / plat::AnsiToUtf8(czech + ".vx6"), link);
  fs::create_symlink("link.vx6", link2);
  const std::string viaLink = plat::Utf8ToAnsi(link.string()), viaLink2 = plat::Utf8ToAnsi(link2.string());
  EXPECT_EQ(DwgLinkResolved(viaLink), n.dwg);
  EXPECT_EQ(DwgLinkResolved(viaLink2.substr(0, viaLink2.size() - 4)), n.dwg.substr(0, n.dwg.size() - 4));
  EXPECT_EQ(DwgLinkResolved(n.dwg), n.dwg);

  fs::create_directories(dir_ / "work2");
  Opener o{dir_, czech, "PC2", dir_ / "o.ready", {}};
  SetConfigPath(kPathTemp, (dir_ / "work2").string());  // the other station's work folder
  int pid = Fork(OpenAndHold, &o);
  SetConfigPath(kPathTemp, (dir_ / "work").string());
  ASSERT_TRUE(WaitFor(o.ready));
  ASSERT_FALSE(fs::exists(link)) << "the held drawing's link should lead nowhere";
  for (const std::string& via : {viaLink, viaLink2}) {
    EXPECT_TRUE(DwgFileFound(via)) << via;
    EXPECT_FALSE(DwgNameRestore(via)) << via;  // a live holder's stays locked
    EXPECT_EQ(DwgLinkResolved(via), n.dwg) << via;
    agree_ = AgreeingPort{};
    Str255 name(via.substr(0, via.size() - 4));
    uint8_t ro = 0;
    ASSERT_TRUE(DwgOpenCheck(name, Str255::cap, ro)) << via;
    EXPECT_EQ(ro, 1) << via;
    EXPECT_EQ(agree_.askedReadOnly, 1) << via;
    EXPECT_EQ(agree_.station, "PC2") << via;
    EXPECT_EQ(name.str(), n.dwg.substr(0, n.dwg.size() - 4)) << via;
    EXPECT_TRUE(DwgLeftoversKeep(via));  // a live program's: untouched
    EXPECT_TRUE(plat::FileExists(n.locked));
  }

  ASSERT_TRUE(plat::KillProcess(pid));
  ASSERT_EQ(plat::WaitProcess(pid), 128 + 9);
  EXPECT_TRUE(DwgFileFound(viaLink2));
  ASSERT_TRUE(DwgNameRestore(viaLink2));
  EXPECT_TRUE(fs::is_symlink(link2) && fs::is_symlink(link) && fs::exists(link));
  EXPECT_TRUE(plat::FileExists(n.dwg));
  EXPECT_FALSE(plat::FileExists(n.locked));
  // The dead run's work: one copy that holds other work, one equal to the
  // drawing.
  fs::copy_file(dir_ / "Other.vx6", plat::AnsiToUtf8(n.work));
  fs::copy_file(plat::AnsiToUtf8(n.dwg), plat::AnsiToUtf8(n.autoSave));
  ASSERT_TRUE(DwgLeftoversKeep(viaLink));
  EXPECT_FALSE(plat::FileExists(n.work));
  EXPECT_FALSE(plat::FileExists(n.autoSave));
  const std::string kept = n.dwg.substr(0, n.dwg.size() - 4) + "_r1.vx6";
  ASSERT_TRUE(plat::FileExists(kept));
  EXPECT_EQ(Text(plat::AnsiToUtf8(kept)), Text(dir_ / "Other.vx6"));
  EXPECT_FALSE(plat::FileExists(n.dwg.substr(0, n.dwg.size() - 4) + "_r2.vx6"));
  uint8_t ro = 1;
  agree_ = AgreeingPort{};
  Str255 name(viaLink.substr(0, viaLink.size() - 4));
  ASSERT_TRUE(DwgOpenCheck(name, Str255::cap, ro));
  EXPECT_EQ(ro, 0);
  EXPECT_EQ(agree_.askedRecovery, 0);
  ASSERT_EQ(Open(czech.c_str()), kDwgOk);
  EXPECT_EQ(Count(), 2);
  CloseDrawingOnExit();
  EXPECT_TRUE(fs::is_symlink(link));
}
