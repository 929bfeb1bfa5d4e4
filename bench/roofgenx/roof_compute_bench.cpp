// The roof a user gets: BerechneDasDachNeu through the library's entries
// (faces, edge analysis, eaves repair, lining) beside CGAL's interior
// straight skeleton of the same wall outline, for jagged stars, smooth
// ellipses, orthogonal staircases and orthogonal outlines of columns with
// courtyards, of 100, 300, 1,000 and 2,000 corners. Both sides are timed in
// the CPU time of the thread that computes, each run alone, and the median
// of the runs is taken, so that other work on the machine moves neither
// side. At the end each row's ratio (roof / skeleton) is printed; the
// program fails when a roof is refused or an orthogonal ratio exceeds 1.5.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_with_holes_2.h>
#include <CGAL/create_straight_skeleton_from_polygon_with_holes_2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "libs/designcore/include/designcore.h"
#include "roofgenx.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;

struct Umriss {
  std::vector<float> aussen;               // metres, counter-clockwise
  std::vector<std::vector<float>> hoefe;  // metres, clockwise
};

// A jagged star: radii between 0.6 and 1 times 10 cm a corner, so that the
// spikes keep their shape as the corners grow.
Umriss stern(int n) {
  std::mt19937 z(20261231u + unsigned(n));
  std::uniform_real_distribution<double> jitter(-0.3, 0.3), anteil(0.6, 1.0);
  Umriss u;
  for (int i = 0; i < n; ++i) {
    const double w = (i + 0.5 + jitter(z)) * 2 * M_PI / n, q = 0.1 * n * anteil(z);
    u.aussen.push_back(float(q * std::cos(w)));
    u.aussen.push_back(float(q * std::sin(w)));
  }
  return u;
}

// An ellipse of 40 by 25 m whose corners lie up to 2 cm off the curve.
Umriss glatt(int n) {
  std::mt19937 z{unsigned(n)};
  std::uniform_real_distribution<double> zittern(-0.02, 0.02);
  Umriss u;
  for (int i = 0; i < n; ++i) {
    const double w = 2 * M_PI * i / n;
    u.aussen.push_back(float((40 + zittern(z)) * std::cos(w)));
    u.aussen.push_back(float((25 + zittern(z)) * std::sin(w)));
  }
  return u;
}

// A band of 1 m steps, 3 m wide, of n corners (n a multiple of 4).
Umriss treppe(int n) {
  std::vector<std::pair<float, float>> unten;
  for (int i = 0; i < n / 4; ++i) {
    unten.push_back({float(i), float(i)});
    unten.push_back({float(i + 1), float(i)});
  }
  Umriss u;
  for (auto& p : unten) {
    u.aussen.push_back(p.first);
    u.aussen.push_back(p.second);
  }
  for (auto it = unten.rbegin(); it != unten.rend(); ++it) {
    u.aussen.push_back(it->first);
    u.aussen.push_back(it->second + 3);
  }
  return u;
}

// An x-monotone orthogonal outline of n corners (n a multiple of 4): n / 4
// columns of 2 to 6 m on a 0.5 m grid, each with its own bottom and top,
// next columns overlapping by at least 1 m; a square courtyard of 3 m in
// every fifth column tall and wide enough for it.
Umriss spalten(int n) {
  std::mt19937 z(4242u + unsigned(n));
  std::uniform_int_distribution<int> breite(4, 12), unten(0, 12), hoehe(10, 30);
  const int m = n / 4;
  std::vector<int> x = {0}, b, t;
  for (int i = 0; i < m; ++i) {
    x.push_back(x.back() + breite(z));
    int bi = unten(z), ti = bi + hoehe(z);
    // Every column differs from the one before at the bottom and at the top,
    // so that each gives four corners.
    if (i > 0) {
      bi = std::min(bi, t.back() - 2);
      ti = std::max(ti, b.back() + 2);
      if (bi == b.back()) bi += bi + 1 < ti - 8 ? 1 : -1;
      if (ti == t.back()) ti += 1;
    }
    b.push_back(bi);
    t.push_back(ti);
  }
  Umriss u;
  auto an = [&](int px, int py) {
    u.aussen.push_back(float(px * 0.5));
    u.aussen.push_back(float(py * 0.5));
  };
  for (int i = 0; i < m; ++i) {
    an(x[size_t(i)], b[size_t(i)]);
    an(x[size_t(i) + 1], b[size_t(i)]);
  }
  for (int i = m - 1; i >= 0; --i) {
    an(x[size_t(i) + 1], t[size_t(i)]);
    an(x[size_t(i)], t[size_t(i)]);
  }
  for (int i = 2; i < m; i += 5) {
    const int w = x[size_t(i) + 1] - x[size_t(i)], h = t[size_t(i)] - b[size_t(i)];
    if (w < 10 || h < 16) continue;
    const double cx = (x[size_t(i)] + x[size_t(i) + 1]) * 0.25, cy = (b[size_t(i)] + t[size_t(i)]) * 0.25;
    u.hoefe.push_back({float(cx - 1.5), float(cy - 1.5), float(cx - 1.5), float(cy + 1.5),
                       float(cx + 1.5), float(cy + 1.5), float(cx + 1.5), float(cy - 1.5)});
  }
  return u;
}

struct Art {
  const char* name;
  Umriss (*machen)(int);
  bool orthogonal;
};
const Art kArten[] = {{"star", stern, false},
                      {"smooth", glatt, false},
                      {"staircase", treppe, true},
                      {"orthogonal with courtyards", spalten, true}};
const int kGroessen[] = {100, 300, 1000, 2000};

// The CPU time of this thread, in seconds.
double cpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string schluessel(const char* was, int art, int n) {
  return std::string(was) + " " + kArten[art].name + " " + std::to_string(n);
}
std::map<std::string, double> gZeit;
std::map<std::string, int> gFlaechen, gTraufseiten;
std::map<std::string, bool> gOk;

void BM_BerechneDasDachNeu(benchmark::State& st) {
  kq_set_sink([](int32_t, const char*, int32_t, int32_t, const char*, int32_t) { return 1; });
  const int art = int(st.range(0)), n = int(st.range(1));
  const Umriss u = kArten[art].machen(n);
  DACH_Struktur* d = nullptr;
  if (Dach32CreateHandle(int32_t(u.aussen.size() / 2), u.aussen.data(), &d) != 1) {
    st.SkipWithError("no roof handle");
    return;
  }
  for (const auto& hof : u.hoefe)
    if (Dach32SetzeInnenring(d, int32_t(hof.size() / 2), hof.data()) != 1) {
      st.SkipWithError("courtyard refused");
      Dach32FreeHandle(&d);
      return;
    }
  std::vector<double> zeiten;
  bool ok = true;
  for (auto _ : st) {
    d->NeuBerechnen = 1;
    const double t0 = cpu();
    ok = BerechneDasDachNeu(d, 0) == 1 && ok;
    zeiten.push_back(cpu() - t0);
  }
  const std::string k = schluessel("roof", art, n);
  gZeit[k] = median(zeiten);
  gOk[k] = ok;
  gFlaechen[k] = d->Eindeckung ? d->Eindeckung->AnzahlFlaechen : 0;
  gTraufseiten[k] = d->AnzahlHilfskontur;
  st.counters["faces"] = gFlaechen[k];
  st.SetLabel(std::string(kArten[art].name) + (ok ? "" : " REFUSED"));
  Dach32FreeHandle(&d);
}

void BM_CgalSkeleton(benchmark::State& st) {
  const int art = int(st.range(0)), n = int(st.range(1));
  const Umriss u = kArten[art].machen(n);
  CGAL::Polygon_2<K> aussen;
  for (size_t i = 0; i < u.aussen.size(); i += 2) aussen.push_back({u.aussen[i] * 100.0, u.aussen[i + 1] * 100.0});
  CGAL::Polygon_with_holes_2<K> pwh(aussen);
  for (const auto& hof : u.hoefe) {
    CGAL::Polygon_2<K> h;
    for (size_t i = 0; i < hof.size(); i += 2) h.push_back({hof[i] * 100.0, hof[i + 1] * 100.0});
    pwh.add_hole(h);
  }
  std::vector<double> zeiten;
  for (auto _ : st) {
    const double t0 = cpu();
    auto ss = CGAL::create_interior_straight_skeleton_2(pwh, K());
    zeiten.push_back(cpu() - t0);
    benchmark::DoNotOptimize(ss);
  }
  gZeit[schluessel("skeleton", art, n)] = median(zeiten);
  st.SetLabel(kArten[art].name);
}

void groessen(benchmark::internal::Benchmark* b) {
  for (int art = 0; art < int(std::size(kArten)); ++art)
    for (int n : kGroessen) b->Args({art, n});
}

BENCHMARK(BM_BerechneDasDachNeu)->Apply(groessen)->Unit(benchmark::kMillisecond)->MinTime(0.3)->MeasureProcessCPUTime();
BENCHMARK(BM_CgalSkeleton)->Apply(groessen)->Unit(benchmark::kMillisecond)->MinTime(0.3)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  int fehler = 0;
  std::printf("\nCPU time, median of the runs: BerechneDasDachNeu / CGAL straight skeleton of the same outline\n");
  for (int art = 0; art < int(std::size(kArten)); ++art)
    for (int n : kGroessen) {
      const std::string r = schluessel("roof", art, n), s = schluessel("skeleton", art, n);
      if (!gZeit.count(r) || !gZeit.count(s)) continue;
      const double q = gZeit[s] > 0 ? gZeit[r] / gZeit[s] : 0.0;
      const bool zuLangsam = kArten[art].orthogonal && q > 1.5;
      fehler += !gOk[r] || zuLangsam ? 1 : 0;
      std::printf("%s, %d corners: roof %.2f ms (%s, %d faces over %d eaves sides), skeleton %.2f ms, "
                  "roof / skeleton %.2f%s\n",
                  kArten[art].name, n, gZeit[r] * 1e3, gOk[r] ? "computed" : "REFUSED", gFlaechen[r],
                  gTraufseiten[r], gZeit[s] * 1e3, q, zuLangsam ? " (above 1.5)" : "");
    }
  return fehler == 0 ? 0 : 1;
}
