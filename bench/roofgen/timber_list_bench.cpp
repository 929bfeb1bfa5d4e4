// The older library's timber list of a 20 m x 12 m hip roof (every member's
// solid built and measured, equal pieces merged at a 5 cm step) beside
// summing the members' stored lengths. The ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "dach_modell.h"
#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "roofgen.h"

namespace {

DACH_Struktur* Dach() {
  const float xy[8] = {0, 0, 20, 0, 20, 12, 0, 12};
  DACH_Struktur* d = nullptr;
  Dach32CreateHandle(4, xy, &d);
  d->Generelles.MaxSparrenAbstand = 80;
  d->Generelles.HoeheOKKehlbalken = 150;
  d->NeuBerechnen = 1;
  BerechneDasDachNeu(d, 0);
  int32_t err = 0;
  HolzkonstruktionVerlegen(d, &err);
  return d;
}

double gZeit[2];

template <typename F>
void Messen(benchmark::State& state, int i, F&& f) {
  kq_set_sink([](int32_t, const char*, int32_t, int32_t, const char*, int32_t) { return 1; });
  DACH_Struktur* d = Dach();
  double summe = 0;
  int64_t laeufe = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(f(d));
    summe += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++laeufe;
  }
  state.counters["balken"] = d->AnzahlBalken;
  gZeit[i] = summe / double(laeufe);
  Dach32FreeHandle(&d);
}

void Holzliste_(benchmark::State& state) {
  Messen(state, 0, [](DACH_Struktur* d) {
    Holzliste h{1, 0.05f, 0, nullptr, nullptr};
    const int32_t n = DachOcxErzeugeHolzliste(d, &h) ? h.Anzahl : -1;
    DachOcxLoescheHolzliste(&h);
    return n;
  });
}
void Laengensumme(benchmark::State& state) {
  Messen(state, 1, [](DACH_Struktur* d) {
    double s = 0;
    for (int32_t i = 0; i < d->AnzahlBalken; ++i) s += DACH_Balken(&d->Balken[i]).fLaenge();
    return s;
  });
}
BENCHMARK(Holzliste_)->Unit(benchmark::kMicrosecond);
BENCHMARK(Laengensumme)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (gZeit[1] > 0) std::printf("20 x 12 m hip roof: timber list %.0f times summing the lengths\n", gZeit[0] / gZeit[1]);
  return 0;
}
