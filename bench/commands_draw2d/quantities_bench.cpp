// The quantities sum over a plan users meet: 100,000 entities on one layer
// (lines with a height span, arcs, circles and a few polylines, with mixed
// colours so that the colour filter skips some). The baseline is a plain
// scan that reads every entity of the layer and touches its kind; main
// prints the ratio of the two.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/support/drawingslot.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "commands/draw2d/measure/measurecmds.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int kEntities = 100000;

struct TPlan {
  std::filesystem::path dir;
  bool ok = false, built = false;

  void Build() {
    built = true;
    dir = std::filesystem::temp_directory_path() / ("quantities_bench_" + std::to_string(getpid()));
    BenchDrawingTake(this, [](void* self) { static_cast<TPlan*>(self)->Close(); });
    if (ScratchDrawingOpen(dir, {}) != nullptr) return;
    std::mt19937 rng(815);
    std::uniform_real_distribution<float> pos(0, 60000), len(100, 6000), h(0, 3000);
    for (int i = 0; i < kEntities; ++i) {
      TEntRec e;
      const float x = pos(rng), y = pos(rng);
      if (i % 500 == 0) {
        EntInit(e, 25);
        for (int k = 0; k < 4; ++k) {
          TPolyvertRec v{};
          PolyvertInit(v);
          v.point = {x + (k == 1 || k == 2 ? 1000.0f : 0.0f), y + (k >= 2 ? 800.0f : 0.0f), 0};
          if (!PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert)) return;
        }
        e.pln.pclos = 1;
        e.pln.hite = h(rng);
      } else if (i % 7 == 0) {
        EntInit(e, i % 2 ? 4 : 2);
        e.arc.Center = {x, y, 0};
        e.arc.Radius = len(rng) / 4;
        e.arc.Startang = 0.3f;
        e.arc.Endang = 2.1f;
        e.arc.hite = h(rng);
      } else {
        EntInit(e, 1);
        e.lin.pt1 = {x, y, 0};
        e.lin.pt2 = {x + len(rng), y, h(rng)};
      }
      e.color = int16_t(1 + i % 3);
      if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) return;
    }
    ok = true;
  }
  void Close() {
    if (ok) ScratchDrawingClose(dir);
    ok = false;
  }
  ~TPlan() { BenchDrawingRelease(this); }
};

TPlan& Plan() {
  static TPlan p;
  if (!p.built) p.Build();
  return p;
}

void BM_Quantities(benchmark::State& state) {
  if (!Plan().ok) {
    state.SkipWithError("plan not built");
    return;
  }
  TQuantityFilter f;
  f.byColour = 1;
  f.colour = 2;
  for (auto _ : state) {
    TQuantityTotals t;
    QuantitiesSum(f, t);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_Quantities)->Unit(benchmark::kMillisecond);

// Every entity of the layer read, nothing summed.
void BM_BaselineScan(benchmark::State& state) {
  if (!Plan().ok) {
    state.SkipWithError("plan not built");
    return;
  }
  for (auto _ : state) {
    TEntScan scan{};
    ScanInit(scan);
    TEntRec e{};
    long kinds = 0;
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
      if (!EntGet(e, a)) break;
      kinds += e.kind;
    }
    benchmark::DoNotOptimize(kinds);
  }
}
BENCHMARK(BM_BaselineScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("quantities / plain scan, %d entities: %.2f\n", kEntities, r.Ratio("BM_Quantities", "BM_BaselineScan"));
  });
}
