// A side change applied by the roof editor (written, checked against the
// dormers on a copy, restored or kept) on a roof of 20 sides with 10
// dormers, beside the bare work it rests on: one deep copy of the roof and
// one recomputation of it. Prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bench/designdlg/roof_benchmarks.h"
#include "dach_modell.h"
#include "design/dialogs/roof/roofside.h"
#include "roofgen.h"

namespace {

struct SilentUi : roofdlg::RoofUi {
  void Message(int32_t) override {}
  bool AskOkCancel(int32_t) override { return true; }
};

// A regular 20-gon of radius 15 m with a shed dormer on every other side.
DACH_Struktur* BigRoof() {
  constexpr int n = 20;
  constexpr double r = 15.0, pi = 3.14159265358979323846;
  float xy[2 * n];
  for (int i = 0; i < n; ++i) {
    xy[2 * i] = float(r * std::cos(-2 * pi * i / n));
    xy[2 * i + 1] = float(r * std::sin(-2 * pi * i / n));
  }
  DACH_Struktur* roof = nullptr;
  if (!Dach32CreateHandle(n, xy, &roof) || !Dach32AusmittlungMansarddachVieleck(1, roof)) return roof;
  std::vector<GAUBE*> dormers;
  for (int i = 0; i < n && dormers.size() < 10; i += 2)
    if (GAUBE* g = benchroofs::ShedDormer(roof, i, xy[2 * i], xy[2 * i + 1], xy[(2 * i + 2) % (2 * n)],
                                          xy[(2 * i + 3) % (2 * n)], 0.5))
      dormers.push_back(g);
  benchroofs::SetDormers(roof, dormers);
  return roof;
}

DACH_Struktur* Roof() {
  static DACH_Struktur* roof = BigRoof();
  return roof;
}

// The editor's apply: the first side's slope between 40 and 41 degrees.
double ApplyOnce(roofdlg::RoofSideEditor& e, int k) {
  e.side.n1 = 40 + (k & 1);
  e.TransferSide(0, 1);
  e.Settle();
  return e.roof()->Konturseiten[0].Knicke[0].Neigung;
}

void BM_ApplySideChange(benchmark::State& state) {
  SilentUi ui;
  roofdlg::RoofSideEditor e(Roof(), 1, 1, -2, ui);
  e.TransferSide(0, 0);
  int k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ApplyOnce(e, k++));
  state.counters["dormers"] = e.roof()->Gauben ? e.roof()->Gauben->Anzahl : 0;
}
BENCHMARK(BM_ApplySideChange)->Unit(benchmark::kMillisecond);

void BM_CopyAndRecompute(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(benchroofs::CopyAndRecompute(Roof()));
}
BENCHMARK(BM_CopyAndRecompute)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  SilentUi ui;
  roofdlg::RoofSideEditor e(Roof(), 1, 1, -2, ui);
  e.TransferSide(0, 0);
  const double apply = benchroofs::Seconds(20, [&](int k) { ApplyOnce(e, k); });
  const double base = benchroofs::Seconds(20, [](int) { benchroofs::CopyAndRecompute(Roof()); });
  std::printf("apply a side change: %.3f ms, one copy and recomputation: %.3f ms, ratio %.2f (%d dormers)\n",
              apply * 1e3, base * 1e3, apply / base, e.roof()->Gauben ? e.roof()->Gauben->Anzahl : 0);
  benchmark::Shutdown();
  return 0;
}
