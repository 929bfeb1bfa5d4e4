// A roof's recomputation with 1, 10 and 50 dormers beside the same roof
// without dormers: a 40 m × 12 m hip roof, shed and gabled dormers in rows
// on its two long faces; the ratios to the bare roof are printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "dach_modell.h"
#include "gaube.h"
#include "libs/designcore/include/designcore.h"
#include "recompute.h"
#include "roofgenx.h"

namespace {

DACH_Struktur* dach(int32_t gauben) {
  const float xy[] = {0, 0, 40, 0, 40, 12, 0, 12};
  DACH_Struktur* d = nullptr;
  Dach32CreateHandle(4, xy, &d);
  DachGaubenListe* l = d->Gauben;
  l->Gauben = static_cast<GAUBE**>(heap_calloc(size_t(gauben) + 1, sizeof(GAUBE*)));
  l->Anzahl = gauben;
  for (int32_t i = 0; i < gauben; ++i) {
    GAUBE* g = static_cast<GAUBE*>(heap_calloc(1, sizeof(GAUBE)));
    g->lTyp = i % 2 ? GAUBE_STEHEND : GAUBE_SCHLEPP;
    int32_t err = 0;
    GaubeStandardwerte(g, &err);
    // 25 places 105 cm apart along each long face, 80 cm wide with side
    // overhangs of 10, without windows: the dormers stand clear of each other.
    const int32_t reihe = i / 2 % 25, seite = i / 2 / 25 == 0 ? i % 2 : 1 - i % 2;
    g->dBreite = 80;
    g->dUeberstandLinks = g->dUeberstandRechts = 10;
    g->lAnzahlFenster = 0;
    g->dHoehe = 200;
    g->dTraufhoehe = dGaubeTraufhoehe(g);
    g->dPosX = seite == 0 ? 700 + reihe * 105.0 : 3300 - reihe * 105.0;
    g->dPosY = seite == 0 ? 30 : 1170;
    l->Gauben[i] = g;
  }
  return d;
}

double rechnen(DACH_Struktur* d) {
  d->NeuBerechnen = 1;
  const auto t0 = std::chrono::steady_clock::now();
  BerechneDasDachNeu(d, 0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::map<int32_t, double>& zeiten() {
  static std::map<int32_t, double> z;
  return z;
}

void Neuberechnung(benchmark::State& state) {
  kq_set_sink([](int32_t, const char*, int32_t, int32_t, const char*, int32_t) { return 1; });
  const int32_t n = int32_t(state.range(0));
  DACH_Struktur* d = dach(n);
  double summe = 0;
  int64_t laeufe = 0;
  for (auto _ : state) {
    summe += rechnen(d);
    ++laeufe;
  }
  int32_t drin = 0;
  for (int32_t i = 0; i < n; ++i) drin += d->Gauben->Gauben[i]->bFlaechenOk == 1;
  state.counters["eingepasst"] = drin;
  zeiten()[n] = summe / double(laeufe);
  Dach32FreeHandle(&d);
}
BENCHMARK(Neuberechnung)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double bar = zeiten()[0];
  for (int32_t n : {1, 10, 50})
    if (bar > 0) std::printf("%2d dormers: %.2f times the roof without dormers\n", n, zeiten()[n] / bar);
  return 0;
}
