// Generating a timber U winder stair with newel posts all in one (100
// times, slab groups to designvis) beside a timber straight stair of the
// same riser count and height; the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "design/fitout/include/treppe.h"
#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace {

constexpr int kRuns = 100;
double g_winder = 0, g_straight = 0;
int32_t g_risers = 0;

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Quiet() {
  kq_set_sink([](int32_t, const char*, int32_t, int32_t, const char*, int32_t) -> int32_t { return 1; });
}

// The U winder of a 2.8 m storey in its standard area; both sides have
// railings, the inner one with newel posts at the turns.
TREPPE* Winder() {
  TREPPE* t = nullptr;
  Treppen32CreateHandle(10, &t, 0, 0, 0);
  g_risers = static_cast<int32_t>(TreppeSlot(t, 280));
  return t;
}

// A straight timber stair of the same risers and height.
TREPPE* Straight() {
  TREPPE* t = nullptr;
  Treppen32CreateHandle(0, &t, 0, 0, 0);
  TreppeSlotSetzen(t, 192, 280);
  TreppeSlotSetzen(t, 368, (g_risers - 1) * 28);
  TreppeSlotSetzen(t, 200, (g_risers - 1) * 28);
  TreppeSlotSetzen(t, 248, g_risers);
  TreppeSlotSetzen(t, 256, 28);
  TreppeSlotSetzen(t, 272, 280.0 / g_risers);
  return t;
}

void Run(TREPPE* t, double* seconds, benchmark::State& state) {
  // A stair that fails would be timed for nothing.
  if (Treppen32Erzeugen(t, nullptr, nullptr) != 1) {
    state.SkipWithError("the stair is not generated");
    Treppen32FreeHandle(t);
    return;
  }
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) benchmark::DoNotOptimize(Treppen32Erzeugen(t, nullptr, nullptr));
    *seconds = Seconds(t0);
  }
  Treppen32FreeHandle(t);
}

void UWinderAllInOne(benchmark::State& state) {
  Quiet();
  Run(Winder(), &g_winder, state);
}

void StraightAllInOne(benchmark::State& state) {
  Quiet();
  Run(Straight(), &g_straight, state);
}

BENCHMARK(UWinderAllInOne)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StraightAllInOne)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_straight > 0)
    std::printf("U winder with newel posts (%d risers): %.2f times the straight stair\n", g_risers,
                g_winder / g_straight);
  benchmark::Shutdown();
  return 0;
}
