// The timber construction of two roofs, a 60-corner outline (a circle of
// 8 m radius) and a 20 m ×
// 12 m hip roof at 80 cm spacing, beside the bare rafter grid: each face's
// outline cut by its grid lines alone. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "recompute.h"
#include "roof_geo.h"
#include "roofgenx.h"

namespace {

// Builds the roof both benchmarks work on: art 0 gives the round outline, any other value the
// rectangle. The handle passes to the caller, and messen gives it back with Dach32FreeHandle.
DACH_Struktur* dach(int32_t art) {
  std::vector<float> xy;
  if (art == 0) {
    // 60 corners on a circle of 8 m radius.
    for (int32_t i = 0; i < 60; ++i) {
      // Corners lie 6 degrees apart. Adding 8 moves the circle into the range 0 to 16, so corner
      // 15 comes out at about (8, 16).
      const double w = 2 * M_PI * i / 60;
      xy.push_back(float(8 + 8 * std::cos(w)));
      xy.push_back(float(8 + 8 * std::sin(w)));
    }
  } else {
    // x and y alternate, so these eight numbers are four corners; the handle call gets the count
    // of pairs, not of floats.
    xy = {0, 0, 20, 0, 20, 12, 0, 12};
  }
  DACH_Struktur* d = nullptr;
  Dach32CreateHandle(int32_t(xy.size() / 2), xy.data(), &d);
  // The spacing must be set before the recompute below, or the roof would be worked out without
  // it.
  d->Generelles.MaxSparrenAbstand = 80;
  d->NeuBerechnen = 1;
  BerechneDasDachNeu(d, 0);
  return d;
}

// The bare grid: every face's plan outline cut by lines 80 cm apart.
int32_t raster(DACH_Struktur* d) {
  int32_t stuecke = 0;
  for (int32_t f = 0; f < d->Eindeckung->AnzahlFlaechen; ++f) {
    tPolyListe l{};
    int32_t err = 0;
    DachFlaecheAlsPolyListe(f, d, &l, &err);
    double r = 0;
    DachFlaecheRichtung(f, d, &r, &err);
    // A face with an error or a direction above 499 adds nothing to the count. Its list has to be
    // freed here as well, because continue passes over the free at the end of the loop.
    if (err || r > 499) {
      PolyListeFreigeben(&l);
      continue;
    }
    const double c = std::cos(r * M_PI / 180), s = std::sin(r * M_PI / 180);
    // The limits start crossed over, so a face without corners keeps lo above hi and gets no grid
    // line.
    double lo = 1e300, hi = -1e300;
    for (int32_t k = 0; k < l.lAnzahl; ++k) {
      // u is the corner's distance along the direction r. With r = 90, c is 0 and s is 1, so u is
      // just dY.
      const double u = l.pPunkte[k].dX * c + l.pPunkte[k].dY * s;
      lo = std::fmin(lo, u);
      hi = std::fmax(hi, u);
    }
    std::vector<tPolarStrecke> teile(size_t(l.lAnzahl / 2 + 2));
    tPolyListe* listen[] = {&l};
    // Each line passes through the point at distance u along r and runs at right angles to it. A
    // face reaching from 0 to 500 gets lines at 0, 80 and so on up to 480, seven in all.
    for (double u = lo; u < hi; u += 80) {
      int32_t n = 0;
      // Set anew for each line, since the call takes the pointer's address; the buffer itself
      // serves the whole face.
      tPolarStrecke* p = teile.data();
      PolyListenLinienSchnitte(u * c, u * s, r + 90, 1, listen, 8, &n, &p);
      stuecke += n;
    }
    PolyListeFreigeben(&l);
  }
  return stuecke;
}

// Mean seconds per pass, keyed by name and roof number, such as "holz0" or "raster1". messen fills
// it and main reads it after the runs.
std::map<std::string, double>& zeiten() {
  static std::map<std::string, double> z;
  return z;
}

// Times f on one roof that is built before the loop and freed after it, so neither counts towards
// the mean.
template <typename F>
void messen(benchmark::State& state, const std::string& name, F&& f) {
  kq_set_sink([](int32_t, const char*, int32_t, int32_t, const char*, int32_t) { return 1; });
  DACH_Struktur* d = dach(int32_t(state.range(0)));
  double summe = 0;
  int64_t laeufe = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(f(d));
    summe += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++laeufe;
  }
  state.counters["balken"] = d->AnzahlBalken;
  // The library may call a benchmark several times while it looks for an iteration count; each
  // call overwrites the entry, so the last one stands.
  zeiten()[name + std::to_string(state.range(0))] = summe / double(laeufe);
  Dach32FreeHandle(&d);
}

void Holzkonstruktion(benchmark::State& state) {
  messen(state, "holz", [](DACH_Struktur* d) {
    int32_t err = 0;
    HolzkonstruktionVerlegen(d, &err);
    return err;
  });
}
void Sparrenraster(benchmark::State& state) { messen(state, "raster", raster); }
// The argument picks the roof in dach and is also the index into main's list of names, so the two
// must keep the same order.
BENCHMARK(Holzkonstruktion)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sparrenraster)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const char* namen[] = {"60-corner outline", "20 x 12 m hip roof"};
  for (int32_t i = 0; i < 2; ++i) {
    // A benchmark left out by a filter has no entry; the lookup then yields 0 and the ratio is
    // passed over instead of dividing by zero.
    const double r = zeiten()["raster" + std::to_string(i)];
    if (r > 0)
      std::printf("%s: timber %.1f times the bare rafter grid\n", namen[i],
                  zeiten()["holz" + std::to_string(i)] / r);
  }
  return 0;
}
