// Finding entities by CADID text among 100,000 entities of one layer
// (through the layer's CADID index, kept with the changes) against reading
// them at their addresses: 1,000 look-ups a round; the look-up's counter
// "ratio" is its time per round over the address reads'.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "automation/qxobjects.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "testing/msgfile.h"

namespace {

// Compares finding entities by CADID text with reading them by address. Both benchmarks share one
// drawing, built on first use, whose CADID texts and addresses are kept in two lists under the
// same index. Each works on the same 1,000 random picks, and the look-up benchmark also runs
// untimed address rounds to work out its ratio.
constexpr int kEntities = 100000;
constexpr int kLookups = 1000;

struct TBigDrawing {
  std::vector<std::string> cadids;
  std::vector<TLglAddr> addresses;
  std::filesystem::path dir;

  TBigDrawing() {
    KernelGlobalsAlloc();
    // The process id keeps the folders of two simultaneous runs apart.
    dir = std::filesystem::temp_directory_path() / ("cadidbench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::map<int, std::string> m = {{102, "LAYER"}, {274, ".VX6"}, {135, "SOLID"}};
    LoadTestMessages(dir / "bench.msg", m, m.rbegin()->first);
    PageCacheCreate(256);
    DwgSettingsAlloc();
    DwgSettingsDefaults();
    DwgWorkFileCreate(ShortStr<255>((dir / "work.tmp").string()));
    DwgFirstLayerCreate();
    DwgSetName(ShortStr<255>(dir.string() + "/"), ShortStr<8>("BENCH"));
    TLyrRec cur;
    GetCurrentLyr(cur);
    for (int k = 0; k < kEntities; ++k) {
      TEntRec e;
      EntInit(e, VXEntLin);
      e.lin.pt1 = {float(k), 0, 0};
      e.lin.pt2 = {float(k), 1, 0};
      // A failure ends the filling early, but both lists still have equal length because they grow
      // together below.
      if (!EntAdd(e, Dwg()->pen, cur.own) || !EntAssignCadid(e)) break;
      addresses.push_back(e.own);
      cadids.push_back(qx::EntCadidText(e));
    }
  }
  ~TBigDrawing() {
    if (Dwg() && Dwg()->file) {
      PageFileClose(Dwg()->file, true);
      PageFileFree(Dwg()->file);
    }
    DwgSettingsFree();
    PageCacheFree();
    MsgFileFree();
    KernelGlobalsFree();
    // The folder goes last, after the work file in it has been closed.
    std::filesystem::remove_all(dir);
  }
  std::vector<int> Picks() const {
    // The fixed seed gives every caller the same picks, so both benchmarks touch the same
    // entities. At least one entity must exist, or the range below would be invalid.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> d(0, int(cadids.size()) - 1);
    std::vector<int> p(kLookups);
    for (int& i : p) i = d(rng);
    return p;
  }
};

TBigDrawing& Big() {
  static TBigDrawing b;
  return b;
}

double AddressRound(const std::vector<int>& picks) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i : picks) {
    TEntRec e;
    benchmark::DoNotOptimize(EntGet(e, Big().addresses[size_t(i)]));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_AddressReads(benchmark::State& state) {
  // Fetching the picks before the loop also builds the drawing, which keeps that cost out of the
  // timing.
  const std::vector<int> picks = Big().Picks();
  for (auto _ : state) benchmark::DoNotOptimize(AddressRound(picks));
}
BENCHMARK(BM_AddressReads)->Unit(benchmark::kMicrosecond);

void BM_CadidLookups(benchmark::State& state) {
  const std::vector<int> picks = Big().Picks();
  double cadidTime = 0, addressTime = 0;
  int rounds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i : picks) {
      TEntRec e;
      benchmark::DoNotOptimize(qx::EntityFromCadid(Big().cadids[size_t(i)], e));
    }
    cadidTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The address round runs while the benchmark's clock is stopped, so it does not add to the
    // reported look-up time.
    state.PauseTiming();
    addressTime += AddressRound(picks);
    ++rounds;
    state.ResumeTiming();
  }
  // Both sums cover the same number of rounds, so their quotient is the ratio per round: 6 ms
  // against 2 ms gives 3.
  state.counters["ratio"] = addressTime > 0 ? cadidTime / addressTime : 0;
  state.counters["entities"] = double(Big().cadids.size());
}
BENCHMARK(BM_CadidLookups)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
