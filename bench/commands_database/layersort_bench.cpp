// Sorting the layer list of a drawing by name: 500 layers of shuffled names
// (capitals and small letters, digits), the list put back in the same
// shuffled order before each run, then sorted through the drawing (each
// move rewrites the layers' links and the saved views' layer numbers). The
// baseline sorts the same 500 names, held in memory, with std::sort; the
// ratio is printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "commands/database/layerorder.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"

namespace {

constexpr int kLayers = 500;

struct TSortDwg {
  std::filesystem::path dir;
  std::vector<TLglAddr> shuffled;  // the order put back before each run
  std::vector<std::string> names;
  bool ok = false;

  void Build() {
    dir = std::filesystem::temp_directory_path() / ("layersort_bench_" + std::to_string(getpid()));
    if (ScratchDrawingOpen(dir, {}) != nullptr) return;
    std::mt19937 rng(4711);
    const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<int> pick(0, int(sizeof letters) - 2), len(3, 8);
    shuffled.push_back(Dwg()->firstLayer);
    for (int i = 1; i < kLayers; ++i) {
      std::string n;
      for (int k = len(rng); k > 0; --k) n += letters[pick(rng)];
      TLyrRec l;
      if (LyrAddNew(-1, l) != kLyrAddOk) return;
      LyrSetName(l, n.c_str(), int(n.size()));
      if (!PutLyr(l)) return;
      shuffled.push_back(l.own);
    }
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    TLyrRec l;
    for (const TLglAddr& a : shuffled)
      if (GetLyr(a, l)) names.emplace_back(l.name, 8);
    ok = true;
  }
  // The list in the shuffled order: each layer moved in front of the first.
  void Shuffle() {
    for (auto it = shuffled.rbegin(); it != shuffled.rend(); ++it)
      if (!LglAddrEqual(*it, Dwg()->firstLayer)) LyrMoveBefore(*it, Dwg()->firstLayer);
  }
  ~TSortDwg() {
    if (ok) ScratchDrawingClose(dir);
  }
};

TSortDwg& Data() {
  static TSortDwg d;
  if (!d.ok && d.shuffled.empty()) d.Build();
  return d;
}

void BM_LyrSortByName(benchmark::State& state) {
  TSortDwg& d = Data();
  if (!d.ok) {
    state.SkipWithError("drawing not built");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    d.Shuffle();
    state.ResumeTiming();
    LyrSortByName();
  }
  // The result checked once: names in byte order.
  TLyrRec a, b;
  for (TLglAddr at = Dwg()->firstLayer; GetLyr(at, a) && !IsNil(a.next) && GetLyr(a.next, b); at = a.next)
    if (std::memcmp(a.name, b.name, 8) > 0) state.SkipWithError("not sorted");
}
BENCHMARK(BM_LyrSortByName)->Unit(benchmark::kMillisecond);

void BM_BaselineSortNames(benchmark::State& state) {
  TSortDwg& d = Data();
  if (!d.ok) {
    state.SkipWithError("drawing not built");
    return;
  }
  for (auto _ : state) {
    std::vector<std::string> v = d.names;
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_BaselineSortNames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("layer list sorted in the drawing / names sorted in memory (500 layers): %.1f\n",
                r.Ratio("BM_LyrSortByName", "BM_BaselineSortNames"));
  });
}
