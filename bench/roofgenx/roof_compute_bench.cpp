// A roof over a jagged 100-corner free outline (a star with radii between
// 0.6 and 1 times 20 m, one slope on every side): BerechneDasDachNeu through
// the library's entries beside CGAL's interior straight skeleton of the same
// outline; both times and their ratio are printed at the end.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "dach_modell.h"
#include "libs/designcore/include/designcore.h"
#include "roofgenx.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;

// Corners in metres, counter-clockwise, from a fixed seed.
const std::vector<float>& umriss() {
  static const std::vector<float> xy = [] {
    std::mt19937 z(20261231);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3), anteil(0.6, 1.0);
    std::vector<float> v;
    const int n = 100;
    for (int i = 0; i < n; ++i) {
      const double w = (i + 0.5 + jitter(z)) * 2 * M_PI / n, r = 20 * anteil(z);
      v.push_back(float(r * std::cos(w)));
      v.push_back(float(r * std::sin(w)));
    }
    return v;
  }();
  return xy;
}

double gDach = 0, gSkelett = 0;
int32_t gFlaechen = 0, gOk = 0;

void BM_BerechneDasDachNeu(benchmark::State& st) {
  kq_set_sink([](int32_t, const char*, int32_t, int32_t, const char*, int32_t) { return 1; });
  const std::vector<float>& xy = umriss();
  DACH_Struktur* d = nullptr;
  if (Dach32CreateHandle(int32_t(xy.size() / 2), xy.data(), &d) != 1) {
    st.SkipWithError("no roof handle");
    return;
  }
  double summe = 0;
  int64_t laeufe = 0;
  for (auto _ : st) {
    d->NeuBerechnen = 1;
    const auto t0 = std::chrono::steady_clock::now();
    gOk = BerechneDasDachNeu(d, 0);
    summe += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++laeufe;
  }
  gDach = summe / double(laeufe);
  gFlaechen = d->Eindeckung ? d->Eindeckung->AnzahlFlaechen : 0;
  st.counters["faces"] = gFlaechen;
  Dach32FreeHandle(&d);
}

void BM_CgalSkeleton(benchmark::State& st) {
  const std::vector<float>& xy = umriss();
  std::vector<K::Point_2> p;
  for (size_t i = 0; i < xy.size(); i += 2) p.emplace_back(xy[i] * 100.0, xy[i + 1] * 100.0);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : st) {
    auto ss = CGAL::create_interior_straight_skeleton_2(p.begin(), p.end(), K());
    benchmark::DoNotOptimize(ss);
  }
  gSkelett = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
             double(st.iterations());
}

BENCHMARK(BM_BerechneDasDachNeu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalSkeleton)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("BerechneDasDachNeu, 100 corners: %.2f ms (%s, %d faces)\n", gDach * 1e3,
              gOk == 1 ? "computed" : "FAILED", gFlaechen);
  std::printf("CGAL straight skeleton, same outline: %.2f ms\n", gSkelett * 1e3);
  if (gSkelett > 0) std::printf("BerechneDasDachNeu / CGAL skeleton: %.1f\n", gDach / gSkelett);
  return gOk == 1 ? 0 : 1;
}
