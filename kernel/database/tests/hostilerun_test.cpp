// Long runs against what a crash or a broken disk leaves:
//  - drawings the program wrote, damaged at random (fixed seeds): each open
//    either gives a message or opens whole;
//  - the kernel's save and work killed at random moments: every copy the
//    next open offers passes the walk, and the last saved drawing opens whole.
// The counts are scaled for the test suite; the full runs take them from the
// environment: AD_DAMAGE_RUNS=200 and AD_KILL_RUNS=300.
#include <chrono>
#include <cstdlib>
#include <random>

#include "kernel/database/dwgstate.h"
#include "kernel/database/dwgwalk.h"
#include "kernel/database/tests/save_fixture.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"

namespace {

using Image = std::vector<uint8_t>;

int RunsFromEnv(const char* name, int scaled) {
  const char* v = std::getenv(name);
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : scaled;
}

void WriteImage(const std::filesystem::path& p, const Image& img) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(img.data()), std::streamsize(img.size()));
}

class HostileRunTest : public SaveTest {
 protected:
  // A drawing as the program writes one: three layers of lines, saved.
  void ProgramDrawing(const char* name) {
    ASSERT_EQ(Open(name), kDwgOk);
    AddLines(20);
    for (const char* layer : {"STENY", "OKNA"}) {
      const TLglAddr l = NewLayer(layer);
      for (int k = 0; k < 15; ++k) AddLine(l, float(k));
    }
    ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
    dbPort_.box.clear();
  }
  // Entities reachable through the layer chains, each read whole; bounded
  // by the records the file can hold.
  int64_t ReadAll() {
    int64_t n = 0;
    const int64_t bound = int64_t(CurDwgFile()->pageCount) * kChunksPerPage;
    TLyrRec l;
    for (TLglAddr la = Dwg()->firstLayer; !IsNil(la) && n < bound && GetLyr(la, l); la = l.next) {
      TEntRec e;
      for (TLglAddr ea = l.firstEnt; !IsNil(ea) && n < bound; ea = e.next) {
        if (!EntGet(e, ea)) return -1;
        ++n;
      }
    }
    return n;
  }
};

// One random damage of a drawing image, as a kill, a torn write or a bad
// disk leaves one.
void Damage(Image& img, std::mt19937& rng) {
  auto at = [&](size_t n) { return size_t(rng() % std::max<size_t>(n, 1)); };
  switch (rng() % 6) {
    case 0:  // bytes flipped anywhere
      for (int k = 1 + int(rng() % 8); k > 0; --k) img[at(img.size())] ^= uint8_t(1 + rng() % 255);
      break;
    case 1: {  // a chunk of noise
      const size_t c = at(img.size() / kChunkSize) * kChunkSize;
      for (size_t k = 0; k < size_t(kChunkSize) && c + k < img.size(); ++k) img[c + k] = uint8_t(rng());
      break;
    }
    case 2: {  // a page never written (zeros), not the header's
      const size_t p = 1 + at(img.size() / kPageSize - 1);
      std::fill(img.begin() + long(p * kPageSize), img.begin() + long(std::min(img.size(), (p + 1) * kPageSize)), 0);
      break;
    }
    case 3:  // cut at a page
      img.resize(std::max<size_t>(kPageSize, at(img.size() / kPageSize) * kPageSize));
      break;
    case 4:  // cut anywhere
      img.resize(at(img.size()));
      break;
    default:  // noise in the header page
      for (int k = 1 + int(rng() % 4); k > 0; --k) img[at(kPageSize)] = uint8_t(rng());
      break;
  }
}

// The walk reads every record whole: a drawing holding an entity of every
// kind, as the program stores them, passes it and opens in silence.
TEST_F(HostileRunTest, ADrawingOfEveryKindWalksWholeAndOpensInSilence) {
  ASSERT_EQ(Open("V"), kDwgOk);
  int stored = 0;
  for (int kind = kEntKindFirst; kind <= kEntKindLast; ++kind) {
    TEntRec e;
    EntInit(e, int16_t(kind));
    if (EntAdd(e, Dwg()->pen, DwgCurLayer())) ++stored;
  }
  EXPECT_GT(stored, 20);
  ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  const TDwgWalk w = DwgWalkFile((dir_ / "V.vx6").string());
  EXPECT_TRUE(w.Whole()) << plat::AnsiToUtf8(w.Text());
  EXPECT_EQ(w.entitiesWalked, stored);
  dbPort_.box.clear();
  ASSERT_EQ(Open("V"), kDwgOk);
  EXPECT_TRUE(DwgOpenDamage().empty()) << plat::AnsiToUtf8(DwgOpenDamage());
  EXPECT_EQ(ReadAll(), stored);
  DiscardDrawing();
}

TEST_F(HostileRunTest, EveryDamagedDrawingGivesAMessageOrOpensWhole) {
  ASSERT_NO_FATAL_FAILURE(ProgramDrawing("D"));
  const Image whole = FileBytes(dir_ / "D.vx6");
  ASSERT_GE(whole.size(), size_t(kPageSize));
  const int runs = RunsFromEnv("AD_DAMAGE_RUNS", 100);
  int refused = 0, named = 0, opened = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("damage seed " + std::to_string(run));
    std::mt19937 rng(uint32_t(7919 * run + 13));
    Image img = whole;
    Damage(img, rng);
    WriteImage(dir_ / "D.vx6", img);
    dbPort_.box.clear();
    const int16_t r = Open("D");
    if (r != kDwgOk) {
      ++refused;  // the open's code is the message the user reads
    } else if (!DwgOpenDamage().empty()) {
      ++named;
      EXPECT_FALSE(dbPort_.box.empty()) << "the damage is shown, not only kept";
    } else {
      // Opened without a word: the drawing must be whole.
      ++opened;
      const TDwgWalk w = DwgWalkImage(img);
      EXPECT_TRUE(w.Whole()) << plat::AnsiToUtf8(w.Text());
      EXPECT_EQ(ReadAll(), w.entitiesWalked);
    }
    if (Dwg()->open) DiscardDrawing();
    for (const char* leftover : {"D.vxl", "D.VXL"})
      if (std::filesystem::exists(dir_ / leftover)) std::filesystem::remove(dir_ / leftover);
  }
  EXPECT_EQ(refused + named + opened, runs);
  EXPECT_GT(named + refused, 0);
}

// The recovery's choice: records what is offered and goes on with the last
// saved drawing.
struct OfferedPort : IDwgStatePort {
  std::vector<TRecoveryCopy> offered;
  bool AskOpenReadOnly(PCStr) override { return false; }
  int AskRecovery(const std::vector<TRecoveryCopy>& copies) override {
    offered = copies;
    return copies.empty() ? -1 : 0;
  }
};

struct KillWork {
  std::string dir;
};

TEST_F(HostileRunTest, KillsDuringWorkAndSavesLeaveOnlyCopiesThatPassTheWalk) {
  ASSERT_NO_FATAL_FAILURE(ProgramDrawing("K"));
  const int runs = RunsFromEnv("AD_KILL_RUNS", 30);
  std::mt19937 rng(20270101);
  OfferedPort port;
  KillWork job{dir_.string()};
  int offeredCopies = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("kill " + std::to_string(run));
    // A program run: opens the drawing, works and saves until it is killed.
    const int pid = plat::ForkChild(
        [](void* arg) {
          auto* k = static_cast<KillWork*>(arg);
          DwgSetName(ShortStr<255>(k->dir), ShortStr<255>("K"));
          if (DwgOpenNamed(false) != kDwgOk) return 2;
          for (int i = 0;; ++i) {
            for (int n = 0; n < 40; ++n) {
              TEntRec e;
              EntInit(e, VXEntLin);
              e.lin.pt1 = {float(i), float(n), 0};
              e.lin.pt2 = {float(i) + 5, float(n), 0};
              if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) return 3;
            }
            if (i % 2 ? !FlushDrawing() : DwgSafeSave() != kSaveOk) return 4;
          }
        },
        &job);
    ASSERT_GT(pid, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(500 + rng() % 40000);
    while (std::chrono::steady_clock::now() < until) {
    }
    ASSERT_TRUE(plat::KillProcess(pid));
    const int code = plat::WaitProcess(pid);
    ASSERT_EQ(code, 128 + 9) << "the run ended by itself: " << code;

    // The next start: what the crash left is offered, each copy whole.
    port.offered.clear();
    DwgStateSetPort(&port);
    Str255 name((dir_ / "K").string());
    uint8_t ro = 0;
    ASSERT_TRUE(DwgOpenCheck(name, Str255::cap, ro));
    DwgStateSetPort(nullptr);
    // (The walk ran as each was offered; the copies not chosen are gone now.)
    for (const TRecoveryCopy& c : port.offered) {
      ++offeredCopies;
      EXPECT_TRUE(c.damage.empty()) << c.file << ": " << plat::AnsiToUtf8(c.damage);
    }
    // The last saved drawing opens whole, and is the start of the next run.
    dbPort_.box.clear();
    ASSERT_EQ(Open("K"), kDwgOk);
    EXPECT_TRUE(DwgOpenDamage().empty()) << plat::AnsiToUtf8(DwgOpenDamage());
    EXPECT_GE(ReadAll(), 50);
    ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  }
  EXPECT_GT(offeredCopies, 0) << "no kill left a copy to offer";
}

}  // namespace
