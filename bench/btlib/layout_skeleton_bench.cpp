// The roof face layout beside CGAL's interior straight skeleton of the same
// outline (one slope of 45 degrees on every side): jagged stars and
// orthogonal staircases of 100 to 2,000 corners. At the end each row's
// ratio (layout / skeleton) and the growth of both, fitted as corners^k over
// the sizes, are printed.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "btlib.h"
#include "libs/designcore/include/designcore.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Umriss = std::vector<std::pair<double, double>>;

// Radii between 0.6 and 1 times r, r growing with the corners (10 cm a
// corner), so that the spikes keep their shape; centimetres.
Umriss stern(int n) {
  std::mt19937 z(20261231u + unsigned(n));
  std::uniform_real_distribution<double> jitter(-0.3, 0.3), anteil(0.6, 1.0);
  Umriss u;
  for (int i = 0; i < n; ++i) {
    const double w = (i + 0.5 + jitter(z)) * 2 * M_PI / n, q = 10.0 * n * anteil(z);
    u.push_back({q * std::cos(w), q * std::sin(w)});
  }
  return u;
}

// A band of 1 m steps, 3 m wide, of n corners (n a multiple of 4).
Umriss treppe(int n) {
  Umriss unten, u;
  for (int i = 0; i < n / 4; ++i) {
    unten.push_back({100.0 * i, 100.0 * i});
    unten.push_back({100.0 * (i + 1), 100.0 * i});
  }
  u = unten;
  for (auto it = unten.rbegin(); it != unten.rend(); ++it) u.push_back({it->first, it->second + 300});
  return u;
}

const int kGroessen[] = {100, 300, 1000, 2000};

Umriss fall(int art, int n) { return art == 0 ? stern(n) : treppe(n); }
const char* artName(int art) { return art == 0 ? "star" : "staircase"; }

int ausmitteln(const Umriss& u) {
  tAusmittlungEingabe in{};
  in.lAnzahl = static_cast<int32_t>(u.size());
  in.pEcken = static_cast<tAusmittlungEcke*>(heap_calloc(u.size(), sizeof(tAusmittlungEcke)));
  for (size_t i = 0; i < u.size(); ++i) {
    in.pEcken[i].dX = u[i].first;
    in.pEcken[i].dY = u[i].second;
    in.pEcken[i].lAnzahl = 1;
    in.pEcken[i].pAbschnitte =
        static_cast<tAusmittlungAbschnitt*>(heap_calloc(1, sizeof(tAusmittlungAbschnitt)));
    in.pEcken[i].pAbschnitte[0] = {AUSM_ABSCHNITT_TRAUFE, 0, 45, -1};
  }
  tAusmittlungErgebnis out{};
  const int ok = bDachflaechenAusmitteln(&in, &out);
  AusmittlungErgebnisFreigeben(&out);
  AusmittlungEingabeFreigeben(&in);
  return ok;
}

std::map<std::string, double> gZeit;
std::map<std::string, int> gOk;
std::string schluessel(const char* was, int art, int n) {
  return std::string(was) + " " + artName(art) + " " + std::to_string(n);
}

void BM_Layout(benchmark::State& st) {
  const int art = int(st.range(0)), n = int(st.range(1));
  const Umriss u = fall(art, n);
  int ok = 1;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : st) ok &= ausmitteln(u);
  gZeit[schluessel("layout", art, n)] =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(st.iterations());
  gOk[schluessel("layout", art, n)] = ok;
  st.SetLabel(std::string(artName(art)) + (ok ? "" : " FAILED"));
}

void BM_Skeleton(benchmark::State& st) {
  const int art = int(st.range(0)), n = int(st.range(1));
  const Umriss u = fall(art, n);
  std::vector<K::Point_2> p;
  for (auto& c : u) p.emplace_back(c.first, c.second);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : st) {
    auto ss = CGAL::create_interior_straight_skeleton_2(p.begin(), p.end(), K());
    benchmark::DoNotOptimize(ss);
  }
  gZeit[schluessel("skeleton", art, n)] =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(st.iterations());
  st.SetLabel(artName(art));
}

void groessen(benchmark::internal::Benchmark* b) {
  for (int art = 0; art < 2; ++art)
    for (int n : kGroessen) b->Args({art, n});
}

BENCHMARK(BM_Layout)->Apply(groessen)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_Skeleton)->Apply(groessen)->Unit(benchmark::kMillisecond)->MinTime(0.2);

// The exponent k of t = c * n^k, least squares over the sizes in logs.
double wachstum(const char* was, int art) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int m = 0;
  for (int n : kGroessen) {
    const double t = gZeit[schluessel(was, art, n)];
    if (!(t > 0)) continue;
    const double x = std::log(double(n)), y = std::log(t);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    ++m;
  }
  return m < 2 ? 0 : (m * sxy - sx * sy) / (m * sxx - sx * sx);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  int fehler = 0;
  for (int art = 0; art < 2; ++art) {
    for (int n : kGroessen) {
      const double l = gZeit[schluessel("layout", art, n)], s = gZeit[schluessel("skeleton", art, n)];
      const bool ok = gOk[schluessel("layout", art, n)] == 1;
      fehler += ok ? 0 : 1;
      std::printf("%s, %d corners: layout %.2f ms%s, skeleton %.2f ms, layout / skeleton %.1f\n",
                  artName(art), n, l * 1e3, ok ? "" : " (FAILED)", s * 1e3, s > 0 ? l / s : 0.0);
    }
    std::printf("%s growth: layout n^%.2f, skeleton n^%.2f\n", artName(art), wachstum("layout", art),
                wachstum("skeleton", art));
  }
  return fehler == 0 ? 0 : 1;
}
