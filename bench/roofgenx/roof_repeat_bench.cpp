// A roof computed three times on one handle, as the roof editor's preview
// computes it: exact circles of 5, 10 and 20 m at 300 to 2,000 sides through
// BerechneDasDachNeu, beside CGAL's interior straight skeleton of the same
// outline computed three times. Each row gives the three computations' CPU
// times (the computing thread's), whether each gave what the first gave,
// the most working memory the face layout held, the most steps of work the
// last layout run of a computation took (the lining's where the covering
// computed; the budget counts steps, not time) and the process's
// peak resident memory so far; at the end each row's ratio (the three roof
// computations / the three skeletons). The program fails when a later
// computation differs from the first or a layout run passes the budget of
// steps by more than one search's candidates.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_with_holes_2.h>
#include <CGAL/create_straight_skeleton_from_polygon_with_holes_2.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "btlib.h"
#include "dach_modell.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/clock.h"
#include "roofgenx.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;

const int kRadien[] = {5, 10, 20};
const int kSeiten[] = {300, 600, 1000, 1500, 2000, 2300};

// The computing thread's CPU time.
double cpu() { return plat::ThreadCpuSeconds(); }

long spitzeMb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss / 1024;
}

std::vector<float> kreis(int radius, int n) {
  std::vector<float> xy;
  for (int i = 0; i < n; ++i) {
    const double w = 2 * M_PI * i / n;
    xy.push_back(float(radius * std::cos(w)));
    xy.push_back(float(radius * std::sin(w)));
  }
  return xy;
}

// The covering the computation left, as numbers.
std::vector<double> ergebnis(DACH_Struktur* d) {
  std::vector<double> v;
  const DachGeometrie& g = *d->Eindeckung;
  v.push_back(g.AnzahlFlaechen);
  for (int32_t i = 0; i < g.AnzahlPunkte; ++i) v.insert(v.end(), {g.Punkte[i].X, g.Punkte[i].Y, g.Punkte[i].Z});
  return v;
}

struct Zeile {
  double zeit[3] = {};
  int ok[3] = {};
  bool gleich = true;
  double layoutMb = 0;
  int64_t schritte = 0;
  long spitze = 0;
  int flaechen = 0;
  double skelett = 0;
};
std::map<std::pair<int, int>, Zeile> gZeilen;

void BM_DreimalAufEinemHandle(benchmark::State& st) {
  kq_set_sink([](int32_t, const char*, int32_t, int32_t, const char*, int32_t) { return 1; });
  const int r = int(st.range(0)), n = int(st.range(1));
  const std::vector<float> xy = kreis(r, n);
  Zeile& z = gZeilen[{r, n}];
  for (auto _ : st) {
    DACH_Struktur* d = nullptr;
    if (Dach32CreateHandle(n, xy.data(), &d) != 1) {
      st.SkipWithError("no roof handle");
      return;
    }
    std::vector<double> erstes;
    for (int mal = 0; mal < 3; ++mal) {
      d->NeuBerechnen = 1;
      const double t0 = cpu();
      z.ok[mal] = BerechneDasDachNeu(d, 0);
      z.zeit[mal] = cpu() - t0;
      int64_t bytes = 0, schritte = 0;
      AusmittlungAufwandLetzterLauf(&bytes, &schritte, nullptr);
      z.layoutMb = std::max(z.layoutMb, double(bytes) / (1 << 20));
      z.schritte = std::max(z.schritte, schritte);
      const std::vector<double> e = z.ok[mal] ? ergebnis(d) : std::vector<double>{};
      if (mal == 0) erstes = e;
      else if (e != erstes || z.ok[mal] != z.ok[0]) z.gleich = false;
    }
    z.flaechen = z.ok[0] ? d->Eindeckung->AnzahlFlaechen : 0;
    Dach32FreeHandle(&d);
  }
  z.spitze = spitzeMb();
  st.SetLabel(z.ok[0] ? "computed" : "refused");
}

void BM_CgalSkeleton(benchmark::State& st) {
  const int r = int(st.range(0)), n = int(st.range(1));
  const std::vector<float> xy = kreis(r, n);
  CGAL::Polygon_2<K> aussen;
  for (size_t i = 0; i < xy.size(); i += 2) aussen.push_back({xy[i] * 100.0, xy[i + 1] * 100.0});
  CGAL::Polygon_with_holes_2<K> pwh(aussen);
  for (auto _ : st) {
    double summe = 0;
    for (int mal = 0; mal < 3; ++mal) {
      const double t0 = cpu();
      auto ss = CGAL::create_interior_straight_skeleton_2(pwh, K());
      summe += cpu() - t0;
      benchmark::DoNotOptimize(ss);
    }
    gZeilen[{r, n}].skelett = summe;
  }
}

void groessen(benchmark::internal::Benchmark* b) {
  for (int r : kRadien)
    for (int n : kSeiten) b->Args({r, n});
}

BENCHMARK(BM_DreimalAufEinemHandle)->Apply(groessen)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CgalSkeleton)->Apply(groessen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  int fehler = 0;
  int64_t grenzeSchritte = 0;
  AusmittlungAufwandGrenzen(nullptr, &grenzeSchritte);
  std::printf("\nThree computations on one handle (CPU time) / three CGAL straight skeletons of the same circle\n");
  for (const auto& [k, z] : gZeilen) {
    const double summe = z.zeit[0] + z.zeit[1] + z.zeit[2];
    const bool zuViel = z.schritte > grenzeSchritte + 100000;
    fehler += !z.gleich || zuViel ? 1 : 0;
    std::printf("circle of %d m, %d sides: %s, %d faces; roof %.0f / %.0f / %.0f ms (%s), layout memory %.1f MB, "
                "%.1f million steps, peak %ld MB; skeleton %.0f ms; ratio %.2f\n",
                k.first, k.second, z.ok[0] ? "computed" : "refused", z.flaechen, z.zeit[0] * 1e3, z.zeit[1] * 1e3,
                z.zeit[2] * 1e3, z.gleich ? "same each time" : "DIFFERENT", z.layoutMb, double(z.schritte) / 1e6,
                z.spitze, z.skelett * 1e3,
                z.skelett > 0 ? summe / z.skelett : 0.0);
  }
  return fehler == 0 ? 0 : 1;
}
