// The net area of a roof face with many openings: dPolygonMitLoechernFlaeche
// (2,000 corners, 200 holes) beside Clipper's difference and area of the
// same input; the ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tessel.h"

namespace {

using Ring = std::vector<std::pair<double, double>>;

struct Eingabe {
  Ring aussen;
  std::vector<Ring> loecher;
  Eingabe() {
    for (int i = 0; i < 2000; ++i) {
      const double w = 2 * M_PI * i / 2000, r = 5000 * (1 + 0.03 * std::sin(17.0 * w));
      aussen.push_back({r * std::cos(w), r * std::sin(w)});
    }
    // Openings on a grid, each a small octagon.
    for (int i = 0; i < 200; ++i) {
      // Fifteen to a row: 200 holes fill 13 rows and five places of a 14th. Centres lie 400 apart
      // and the octagons reach 120, which leaves 160 between neighbours. The farthest centre,
      // (-3000, -2800), is about 4104 from the origin, so the holes stay inside the outline's
      // smallest radius of 4850.
      const double cx = -3000 + 400 * (i % 15), cy = -2800 + 400 * (i / 15);
      Ring h;
      for (int k = 7; k >= 0; --k)
        h.push_back({cx + 120 * std::cos(k * M_PI / 4), cy + 120 * std::sin(k * M_PI / 4)});
      loecher.push_back(h);
    }
  }
};

// The caller releases the returned list with PolyListeFreigeben.
tPolyListe liste(const Ring& r) {
  tPolyListe l{};
  bPolyListeAnlegen(int32_t(r.size()), &l);
  for (size_t i = 0; i < r.size(); ++i) {
    l.pPunkte[i].dX = r[i].first;
    l.pPunkte[i].dY = r[i].second;
  }
  return l;
}

const Eingabe& eingabe() {
  static Eingabe e;
  return e;
}

// Seconds per iteration; 0 means that side has not run. A repeated run overwrites the value.
double gTessel = 0, gClipper = 0;

void BM_Tessellator(benchmark::State& st) {
  const Eingabe& e = eingabe();
  tPolyListe a = liste(e.aussen);
  std::vector<tPolyListe> h;
  for (const Ring& r : e.loecher) h.push_back(liste(r));
  // Pointers are taken only once h is full, because a growing vector would move its elements and
  // leave them dangling.
  std::vector<tPolyListe*> z;
  for (auto& l : h) z.push_back(&l);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : st) benchmark::DoNotOptimize(dPolygonMitLoechernFlaeche(&a, int32_t(z.size()), z.data()));
  gTessel = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
            double(st.iterations());
  PolyListeFreigeben(&a);
  for (auto& l : h) PolyListeFreigeben(&l);
}

void BM_Clipper(benchmark::State& st) {
  const Eingabe& e = eingabe();
  auto path = [](const Ring& r) {
    ClipperLib::Path p;
    // Clipper works on integers, so 4850.1234 becomes 4850123. Its area comes out a million times
    // larger, which does not matter as only times are compared.
    for (auto [x, y] : r) p.push_back({ClipperLib::cInt(std::llround(x * 1000)), ClipperLib::cInt(std::llround(y * 1000))});
    return p;
  };
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : st) {
    // Building the paths and the clipper anew is part of the measured time.
    ClipperLib::Clipper c;
    c.AddPath(path(e.aussen), ClipperLib::ptSubject, true);
    for (const Ring& h : e.loecher) c.AddPath(path(h), ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(ClipperLib::ctDifference, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double a = 0;
    // Area is signed: holes in the result run the other way and count negative, so the sum is the
    // net area.
    for (const auto& p : out) a += ClipperLib::Area(p);
    benchmark::DoNotOptimize(a);
  }
  gClipper = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
             double(st.iterations());
}

BENCHMARK(BM_Tessellator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (gClipper > 0)
    std::printf("dPolygonMitLoechernFlaeche / Clipper difference and area: %.2f\n",
                gTessel / gClipper);
  return 0;
}
