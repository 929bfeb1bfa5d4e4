// Generating a 20-riser timber stair with balusters on both sides all in one
// (100 times, slab groups to designvis) beside filling the pool with the
// same number of plain boxes; the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "design/fitout/include/treppe.h"
#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace {

// Times kRuns generations of one stair, then kRuns fillings of a pool with boxes. StairAllInOne
// has to run first, because it leaves in g_elements the count that PlainBoxes loops to; the
// registration order below provides for that. As both loops use kRuns, the quotient also holds for
// a single stair.
constexpr int kRuns = 100;
double g_stair = 0, g_boxes = 0;
int32_t g_elements = 0;

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

TREPPE* Stair() {
  TREPPE* t = nullptr;
  Treppen32CreateHandle(0, &t, 0, 0, 0);
  TreppeSlotSetzen(t, 192, 350);
  // 20 risers have 19 goings between them: 19 * 28 = 532.
  TreppeSlotSetzen(t, 368, 19 * 28);
  TreppeSlotSetzen(t, 200, 19 * 28);
  TreppeSlotSetzen(t, 248, 0);
  int32_t error = 0;
  fitout::TreppeBerechnen(t, &error);
  return t;
}

void StairAllInOne(benchmark::State& state) {
  kq_set_sink([](int32_t, const char*, int32_t, int32_t, const char*, int32_t) -> int32_t { return 1; });
  TREPPE* t = Stair();
  int32_t n = 0, k = 0, error = 0;
  tPolyElement* e = nullptr;
  tPolyKoor* c = nullptr;
  // An untimed generation just to learn the element count; its buffers are released before the
  // clock starts.
  fitout::TreppeGenerieren(t, &n, &e, &k, &c, &error);
  g_elements = n;
  fitout::TreppenElementeFreigeben(&n, &e, &k, &c);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) benchmark::DoNotOptimize(Treppen32Erzeugen(t, nullptr, nullptr));
    g_stair = Seconds(t0);
  }
  Treppen32FreeHandle(t);
}

void PlainBoxes(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) {
      // Each run starts with an empty pool and releases it within the timed span, so the baseline
      // includes the release.
      int32_t n = 0, k = 0;
      tPolyElement* e = nullptr;
      tPolyKoor* c = nullptr;
      for (int32_t j = 0; j < g_elements; ++j)
        benchmark::DoNotOptimize(pPolyElementQuader(1, 1, 1, 1, 0, 0, 0, 0, &n, &e, &k, &c));
      fitout::TreppenElementeFreigeben(&n, &e, &k, &c);
    }
    g_boxes = Seconds(t0);
  }
}

BENCHMARK(StairAllInOne)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainBoxes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_boxes > 0)
    std::printf("20-riser stair all in one (%d elements): %.1f times filling the pool with boxes\n",
                g_elements, g_stair / g_boxes);
  benchmark::Shutdown();
  return 0;
}
