// A 30-riser polygonal spiral stair of 30 plan points generated all in one
// beside a straight stair of 30 risers, and the type-2 plan symbols of the
// polygonal stair and of a 30-step curved stair beside the straight stair's;
// the three ratios are printed at the end. Both stairs are solid and without railings, so that the same
// parts (treads and their bodies) are built.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "design/fitout/include/treppe.h"
#include "design/fitout/include/treppeninfo.h"
#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace {

constexpr int kRuns = 50;
constexpr int32_t kSteigungen = 30;
// poly 3D, straight 3D, poly symbol, straight symbol, curved symbol
double g_times[5] = {0, 0, 0, 0, 0};

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void OhneGelaender(TREPPE* t) { t->GelaenderLinks.lArt = t->GelaenderRechts.lArt = 0; }

// 30 plan points on a circle of radius 150, 10 degrees apart: a flight
// winding 290 degrees round a well.
TREPPE* PolygonTreppe() {
  TREPPE* t = nullptr;
  Treppen32CreateHandle(15, &t, 0, 0, 0);
  TreppeSlotIntSetzen(t, 192, 30);
  for (int32_t i = 0; i < 30; ++i) {
    const double a = i * 10.0 * fitout::kGrad;
    TreppeSlotFloatSetzen(t, 196 + 4 * i, static_cast<float>(150 * std::cos(a)));
    TreppeSlotFloatSetzen(t, 316 + 4 * i, static_cast<float>(150 * std::sin(a)));
  }
  TreppeSlotIntSetzen(t, 460, 1);
  TreppeSlotIntSetzen(t, 444, kSteigungen);
  TreppeSlotFloatSetzen(t, 464, kSteigungen * 17.5f);
  OhneGelaender(t);
  Treppen32TestTreppeTypPolyOK(t);
  return t;
}

TREPPE* GeradeTreppe() {
  TREPPE* t = nullptr;
  Treppen32CreateHandle(1, &t, 0, 0, 0);
  TreppeSlotSetzen(t, 192, kSteigungen * 17.5);
  TreppeSlotSetzen(t, 368, (kSteigungen - 1) * 28.0);
  TreppeSlotSetzen(t, 200, (kSteigungen - 1) * 28.0);
  TreppeSlotSetzen(t, 248, 0);
  int32_t error = 0;
  fitout::TreppeBerechnen(t, &error);
  OhneGelaender(t);
  return t;
}

// A curved stair of 30 steps on its default walking-line radius: the walking
// line of 29 goings of 28 cm sweeps the angle it needs.
TREPPE* BogenTreppe() {
  TREPPE* t = nullptr;
  Treppen32CreateHandle(8, &t, 0, 0, 0);
  TreppeSlotSetzen(t, 200, kSteigungen * 17.5);
  TreppeSlotSetzen(t, 264, 28.0);
  TreppeSlotSetzen(t, 192, (kSteigungen - 1) * 28.0);
  TreppeSlotSetzen(t, 256, 0);
  TreppeSlotSetzen(t, 288, TreppeSlot(t, 192) * 180 / (TreppeSlot(t, 400) * 3.141592653589793));
  int32_t error = 0;
  fitout::TreppeBerechnen(t, &error);
  OhneGelaender(t);
  return t;
}

void Erzeugen(TREPPE* t, double* seconds) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) benchmark::DoNotOptimize(Treppen32Erzeugen(t, nullptr, nullptr));
  *seconds = Seconds(t0);
}

void Symbol(TREPPE* t, double* seconds) {
  TreppeErsatz2D_SetTyp(2, t);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) {
    TREPPE_ERSATZ2D r{};
    benchmark::DoNotOptimize(TreppeErsatz2D_Erzeugen(t, &r));
    TreppeErsatz2D_HeapFree(&r);
  }
  *seconds = Seconds(t0);
}

void Stille() {
  kq_set_sink(
      [](int32_t, const char*, int32_t, int32_t, const char*, int32_t) -> int32_t { return 1; });
}

void PolygonAllesInEinem(benchmark::State& state) {
  Stille();
  TREPPE* t = PolygonTreppe();
  for (auto _ : state) Erzeugen(t, &g_times[0]);
  Treppen32FreeHandle(t);
}
void GeradeAllesInEinem(benchmark::State& state) {
  Stille();
  TREPPE* t = GeradeTreppe();
  for (auto _ : state) Erzeugen(t, &g_times[1]);
  Treppen32FreeHandle(t);
}
void PolygonSymbol(benchmark::State& state) {
  Stille();
  TREPPE* t = PolygonTreppe();
  for (auto _ : state) Symbol(t, &g_times[2]);
  Treppen32FreeHandle(t);
}
void GeradeSymbol(benchmark::State& state) {
  Stille();
  TREPPE* t = GeradeTreppe();
  for (auto _ : state) Symbol(t, &g_times[3]);
  Treppen32FreeHandle(t);
}

void BogenSymbol(benchmark::State& state) {
  Stille();
  TREPPE* t = BogenTreppe();
  state.counters["steps"] = TreppeSlot(t, 256);
  for (auto _ : state) Symbol(t, &g_times[4]);
  Treppen32FreeHandle(t);
}

BENCHMARK(PolygonAllesInEinem)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GeradeAllesInEinem)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PolygonSymbol)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GeradeSymbol)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BogenSymbol)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_times[1] > 0)
    std::printf(
        "30-riser polygonal spiral stair of 30 plan points all in one: %.1f times the "
        "straight stair\n",
        g_times[0] / g_times[1]);
  if (g_times[3] > 0)
    std::printf("type-2 symbol of that polygonal stair: %.1f times the straight stair's\n",
                g_times[2] / g_times[3]);
  if (g_times[3] > 0)
    std::printf("type-2 symbol of a 30-step curved stair: %.1f times the straight stair's\n",
                g_times[4] / g_times[3]);
  benchmark::Shutdown();
  return 0;
}
