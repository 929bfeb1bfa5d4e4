// The roof face layout beside the uniform inward offset of the same outline,
// repeated for as many levels as the layout cut: the ratio tells what the
// layout's plane and event work costs over plain offsetting.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "btlib.h"
#include "libs/designcore/include/designcore.h"

namespace {

// Corners in order round a closed outline. The first corner is not repeated at the end, and all
// three makers run counter-clockwise.
struct Umriss {
  std::vector<std::pair<double, double>> p;
};

Umriss rechteck() { return {{{0, 0}, {1000, 0}, {1000, 600}, {0, 600}}}; }
Umriss lform() {
  return {{{0, 0}, {1000, 0}, {1000, 400}, {400, 400}, {400, 1000}, {0, 1000}}};
}
// Odd corners lie near radius 700 and even ones near 1000, so n has to be even for the spikes to
// alternate across the closing side too; stern(24) has 12 spikes.
Umriss stern(int n) {
  Umriss u;
  for (int i = 0; i < n; ++i) {
    // Radii vary a little, so that the events come at many heights.
    double w = 2 * M_PI * i / n, r = ((i % 2) ? 700 : 1000) * (1 + 0.04 * std::sin(3.7 * i));
    u.p.push_back({r * std::cos(w), r * std::sin(w)});
  }
  return u;
}

// The corner array and each corner's section come from heap_calloc, one block per corner;
// ausmitteln hands the whole input to AusmittlungEingabeFreigeben after the layout.
tAusmittlungEingabe eingabe(const Umriss& u) {
  tAusmittlungEingabe in{};
  in.lAnzahl = static_cast<int32_t>(u.p.size());
  in.pEcken = static_cast<tAusmittlungEcke*>(heap_calloc(u.p.size(), sizeof(tAusmittlungEcke)));
  for (size_t i = 0; i < u.p.size(); ++i) {
    in.pEcken[i].dX = u.p[i].first;
    in.pEcken[i].dY = u.p[i].second;
    in.pEcken[i].lAnzahl = 1;
    in.pEcken[i].pAbschnitte =
        static_cast<tAusmittlungAbschnitt*>(heap_calloc(1, sizeof(tAusmittlungAbschnitt)));
    // Every side gets the same eave section, so the outline shrinks evenly on all sides and a
    // uniform offset is a fair baseline.
    in.pEcken[i].pAbschnitte[0] = {AUSM_ABSCHNITT_TRAUFE, 0, 45, -1};
  }
  return in;
}

// One layout; returns the levels it cut.
int32_t ausmitteln(const Umriss& u) {
  tAusmittlungEingabe in = eingabe(u);
  tAusmittlungErgebnis out{};
  bDachflaechenAusmitteln(&in, &out);
  AusmittlungErgebnisFreigeben(&out);
  AusmittlungEingabeFreigeben(&in);
  // The count belongs to the last run, so it has to be read before another layout starts.
  return lAusmittlungEbenenLetzterLauf();
}

// Each level is offset afresh from the untouched src, not from the level before: ebenen = 3 gives
// the distances -1, -2 and -3. The two allocations are part of the measured time.
void versetzen(const Umriss& u, int32_t ebenen) {
  tPolyListe src{}, dst{};
  bPolyListeAnlegen(static_cast<int32_t>(u.p.size()), &src);
  bPolyListeAnlegen(static_cast<int32_t>(u.p.size()), &dst);
  for (size_t i = 0; i < u.p.size(); ++i) {
    src.pPunkte[i].dX = u.p[i].first;
    src.pPunkte[i].dY = u.p[i].second;
  }
  int32_t status;
  for (int32_t e = 0; e < ebenen; ++e) {
    PolyListeGleichmaessigVersetzen(&src, &dst, -1.0 * (e + 1), &status);
    benchmark::DoNotOptimize(dst.pPunkte[0].dX);
    // dst is reused, so its count goes back to the corners it was allocated for, whatever the last
    // offset left there.
    dst.lAnzahl = static_cast<int32_t>(u.p.size());
  }
  PolyListeFreigeben(&src);
  PolyListeFreigeben(&dst);
}

// The outlines are built on the first call and then shared, which keeps their making out of the
// timed loops. The order has to match name(), and i has to stay within 0 to 3.
const Umriss& fall(int64_t i) {
  static const Umriss f[] = {rechteck(), lform(), stern(24), stern(200)};
  return f[i];
}
const char* name(int64_t i) {
  static const char* n[] = {"rectangle", "L", "star24", "star200"};
  return n[i];
}

void BM_Layout(benchmark::State& st) {
  const Umriss& u = fall(st.range(0));
  // An untimed run supplies the number of levels that the baseline must repeat.
  int32_t ebenen = ausmitteln(u);
  for (auto _ : st) benchmark::DoNotOptimize(ausmitteln(u));
  // The baseline in the same run: the offset repeated per level.
  auto t0 = std::chrono::steady_clock::now();
  int reps = 0;
  // The body runs before the clock is checked, so reps is at least 1 and the division below is
  // defined even when one pass takes longer than 200 ms.
  do {
    versetzen(u, ebenen);
    ++reps;
  } while (std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(200));
  double base = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
  auto t1 = std::chrono::steady_clock::now();
  int lr = 0;
  do {
    ausmitteln(u);
    ++lr;
  } while (std::chrono::steady_clock::now() - t1 < std::chrono::milliseconds(200));
  double lay = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count() / lr;
  st.counters["levels"] = ebenen;
  st.counters["offset_us"] = base * 1e6;
  // Both times are seconds per pass taken with the same kind of loop, not the framework's own
  // figure: 0.002 over 0.0005 gives 4.
  st.counters["ratio"] = lay / base;
  st.SetLabel(name(st.range(0)));
}

void BM_Offset(benchmark::State& st) {
  const Umriss& u = fall(st.range(0));
  int32_t ebenen = ausmitteln(u);
  // One iteration covers all levels, so its time compares with one whole layout.
  for (auto _ : st) versetzen(u, ebenen);
  st.SetLabel(name(st.range(0)));
}

BENCHMARK(BM_Layout)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Offset)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
