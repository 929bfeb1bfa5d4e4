// PIF index search, insert and rebuild over a table of 20,000 records,
// beside the same work on a sorted in-memory vector of the same keys; the
// ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "exchange/paradox/pifindex.h"
#include "kernel/base/globals.h"

namespace {

// Compares an on-disk PIF index with a sorted vector holding the same keys, for search, insert and
// rebuild. One Fixture, built on first use, writes the table, closes it and creates the index over
// it; its keys feed both sides. The insert benchmarks undo each insertion untimed, so the table
// and vector keep their size and the later benchmarks see the same amount of data.
constexpr int kRecords = 20000;

struct Fixture {
  std::string base;
  std::vector<std::string> keys;
  TPifIndex index;

  Fixture() {
    if (!KernelGlobals) KernelGlobalsAlloc();
    base = (std::filesystem::temp_directory_path() / "pif_bench_parcels").string();
    const TPdxFieldDef f[] = {{"Parcela", kPdxAlpha, 12}, {"Plocha", kPdxNumber, 0}};
    PdxTableCreate(ShortStr<255>(base + ".db"), f, 2);
    TPdxTable t;
    t.name = base + ".db";
    PdxTableOpen(t);
    TPdxFieldCursor c;
    PdxFieldFirst(t, c);
    std::mt19937 rng(7);
    for (int i = 0; i < kRecords; ++i) {
      TPdxRecPos pos;
      PdxRecAppend(t, pos);
      // At most nine characters, such as 999999/96, so a key fits the 12-character field. The part
      // after the slash repeats every 97 records: i = 100 gives 3.
      keys.push_back(std::to_string(rng() % 1000000) + "/" + std::to_string(i % 97));
      PdxWriteFieldText(t, pos, c, ShortStr<255>(keys.back()));
    }
    // The table is closed before the index is created over the same files by name.
    PdxTableClose(t);
    PifSetNames(index, ShortStr<255>(base));
    PifCreate(index, ShortStr<255>(""));
  }
  ~Fixture() {
    // The index is closed before its files are removed.
    PifClose(index);
    std::filesystem::remove(base + ".db");
    std::filesystem::remove(base + ".PIF");
  }
};

Fixture& Shared() {
  // Built on the first call and destroyed at program exit, which removes the files. The first
  // benchmark to call it does so ahead of its timed loop.
  static Fixture f;
  return f;
}

void BM_PifSearch(benchmark::State& state) {
  Fixture& f = Shared();
  size_t i = 0;
  for (auto _ : state) {
    TPifPos p = 0;
    // Keys are asked for in the order they were written, not in sorted order, and start over after
    // the last.
    benchmark::DoNotOptimize(PifFindText(f.index, 0, ShortStr<255>(f.keys[i++ % f.keys.size()]), p));
  }
}
BENCHMARK(BM_PifSearch);

void BM_VectorSearch(benchmark::State& state) {
  // A sorted copy; the shared keys stay in record order, so both searches ask for the same
  // sequence.
  std::vector<std::string> sorted = Shared().keys;
  std::sort(sorted.begin(), sorted.end());
  const std::vector<std::string>& keys = Shared().keys;
  size_t i = 0;
  for (auto _ : state) {
    const std::string key = keys[i++ % keys.size()];
    benchmark::DoNotOptimize(std::lower_bound(sorted.begin(), sorted.end(), key));
  }
}
BENCHMARK(BM_VectorSearch);

// One record appended and entered into both orders; taken out again untimed.
void BM_PifInsert(benchmark::State& state) {
  Fixture& f = Shared();
  TPdxFieldCursor c;
  PdxFieldFirst(f.index.table, c);
  size_t i = 0;
  for (auto _ : state) {
    TPdxRecPos rec;
    PifRecAppend(f.index, rec);
    // The text goes into the record before PifAddRecord, so that the record already carries its
    // key when it is entered in the index.
    PdxWriteFieldText(f.index.table, rec, c, ShortStr<255>(f.keys[i++ % f.keys.size()]));
    TPifPos p = 0;
    PifAddRecord(f.index, rec, p);
    state.PauseTiming();
    // Reverse order of the insertion: first out of the index, then the record itself, or the index
    // would still refer to a dropped record.
    PifRemoveRecord(f.index, rec);
    PifRecDropLast(f.index);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PifInsert);

void BM_VectorInsert(benchmark::State& state) {
  std::vector<std::string> sorted = Shared().keys;
  std::sort(sorted.begin(), sorted.end());
  const std::vector<std::string>& keys = Shared().keys;
  size_t i = 0;
  for (auto _ : state) {
    const std::string& key = keys[i++ % keys.size()];
    // upper_bound places the new key after equal ones, and the returned iterator lets exactly this
    // copy be erased again.
    auto at = sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), key), key);
    state.PauseTiming();
    sorted.erase(at);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_VectorInsert);

void BM_PifRebuild(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(PifRebuildAll(f.index));
}
BENCHMARK(BM_PifRebuild)->Unit(benchmark::kMillisecond);

void BM_VectorRebuild(benchmark::State& state) {
  const std::vector<std::string>& keys = Shared().keys;
  for (auto _ : state) {
    // A fresh unsorted copy on each pass, included in the time; sorting in place would give later
    // passes sorted input.
    std::vector<std::string> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
  }
}
BENCHMARK(BM_VectorRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    // Each word completes a pair of benchmark names, such as BM_PifSearch and BM_VectorSearch, so
    // renaming a benchmark means changing this list too. A ratio of zero prints nothing.
    const char* what[] = {"Search", "Insert", "Rebuild"};
    for (const char* w : what)
      if (double v = r.Ratio(std::string("BM_Pif") + w, std::string("BM_Vector") + w))
        std::printf("PIF index / sorted vector, %s over %d records: %.1f\n", w, kRecords, v);
  });
}
