// A change of the cross slope applied by the roof variant dialog's rules on
// a hipped roof (16 by 10 m) with 10 dormers, followed by the recomputation
// the host makes when the roof is handed over, beside the bare work it
// rests on: one deep copy of the roof and one recomputation of it. Prints
// the ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/designdlg/dormer_roofs.h"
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

// The baseline: one copy and one full recomputation of the same roof.
double CopyAndRecompute() {
  DACH_Struktur* copy = nullptr;
  Dach32CopyHandle(Roof(), &copy);
  copy->NeuBerechnen = 1;
  Dach32AusmittlungMansarddachVieleck(1, copy);
  const double n = copy->Eindeckung->AnzahlFlaechen;
  Dach32FreeHandle(&copy);
  return n;
}

void BM_CopyAndRecompute(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CopyAndRecompute());
}
BENCHMARK(BM_CopyAndRecompute)->Unit(benchmark::kMillisecond);

template <class F>
double Seconds(int runs, F f) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) f(i);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / runs;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  roofdlg::RoofVariant v(Roof(), 2);
  v.ReadRoofValues();
  const double change = Seconds(20, [&](int k) { VariantChange(v, k); });
  const double base = Seconds(20, [](int) { CopyAndRecompute(); });
  std::printf("variant change: %.3f ms, one copy and recomputation: %.3f ms, ratio %.2f (%d dormers)\n",
              change * 1e3, base * 1e3, change / base, Roof()->Gauben ? Roof()->Gauben->Anzahl : 0);
  benchmark::Shutdown();
  return 0;
}
