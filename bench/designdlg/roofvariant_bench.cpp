// A change of the cross slope applied by the roof variant dialog's rules on
// a hipped roof (16 by 10 m) with 10 dormers, followed by the recomputation
// the host makes when the roof is handed over, beside the bare work it
// rests on: one deep copy of the roof and one recomputation of it. Prints
// the ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/designdlg/roof_benchmarks.h"
#include "design/dialogs/roof/roofvariant.h"

namespace {

DACH_Struktur* HippedRoof() {
  const float xy[8] = {0, 0, 16, 0, 16, 10, 0, 10};
  DACH_Struktur* roof = nullptr;
  if (!Dach32CreateHandle(4, xy, &roof)) return nullptr;
  Dach32SetFormTyp(2, roof);
  Dach32AusmittlungMansarddachVieleck(1, roof);
  // Five dormers on each long face.
  std::vector<GAUBE*> dormers;
  for (int side : {0, 2})
    for (int k = 0; k < 5; ++k)
      if (GAUBE* g = benchroofs::ShedDormer(roof, side, xy[2 * side], xy[2 * side + 1], xy[2 * side + 2],
                                            xy[(2 * side + 3) % 8], 0.2 + 0.15 * k))
        dormers.push_back(g);
  benchroofs::SetDormers(roof, dormers);
  return roof;
}

DACH_Struktur* Roof() {
  static DACH_Struktur* roof = HippedRoof();
  return roof;
}

// The cross slope between 40 and 41 degrees, applied and recomputed.
double VariantChange(roofdlg::RoofVariant& v, int k) {
  v.v[roofdlg::kCrossN1] = 40 + (k & 1);
  v.ApplyChangedValue();
  v.roof->NeuBerechnen = 1;
  Dach32AusmittlungMansarddachVieleck(1, v.roof);
  v.ReadRoofValues();
  return v.roof->Konturseiten[0].Knicke[0].Neigung;
}

void BM_VariantChange(benchmark::State& state) {
  roofdlg::RoofVariant v(Roof(), 2);
  v.ReadRoofValues();
  int k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(VariantChange(v, k++));
}
BENCHMARK(BM_VariantChange)->Unit(benchmark::kMillisecond);

void BM_CopyAndRecompute(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(benchroofs::CopyAndRecompute(Roof()));
}
BENCHMARK(BM_CopyAndRecompute)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  roofdlg::RoofVariant v(Roof(), 2);
  v.ReadRoofValues();
  const double change = benchroofs::Seconds(20, [&](int k) { VariantChange(v, k); });
  const double base = benchroofs::Seconds(20, [](int) { benchroofs::CopyAndRecompute(Roof()); });
  std::printf("variant change: %.3f ms, one copy and recomputation: %.3f ms, ratio %.2f (%d dormers)\n",
              change * 1e3, base * 1e3, change / base, Roof()->Gauben ? Roof()->Gauben->Anzahl : 0);
  benchmark::Shutdown();
  return 0;
}
