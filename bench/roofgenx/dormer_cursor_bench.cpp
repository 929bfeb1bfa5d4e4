// The placing outline over 1,000 cursor moves beside one construction of
// the dormer per move (each kind on a 14 m × 10 m hip roof); the ratio of
// the two is printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "dach_modell.h"
#include "gaube.h"
#include "libs/designcore/include/designcore.h"
#include "recompute.h"
#include "roofgenx.h"

namespace {

constexpr int32_t kZuege = 1000;

// Owns one roof and one dormer for a whole benchmark run; the setup keeps a pointer to the roof,
// so the roof must outlive its use.
struct Lage {
  DACH_Struktur* dach = nullptr;
  GAUBE* g = nullptr;
  tGaubenSetup s{};
  explicit Lage(int32_t typ) {
    const float xy[] = {0, 0, 14, 0, 14, 10, 0, 10};
    Dach32CreateHandle(4, xy, &dach);
    BerechneDasDachNeu(dach, 0);
    s.lTyp = typ;
    s.lFlaeche = 0;
    s.lAnzahlPunkte = 2;
    s.pDach = dach;
    // The setup gets its two points before the dormer is created from it; the roof has been
    // computed by then.
    zug(0);
    GaubenCreateHandle(&s, &g);
  }
  ~Lage() {
    GaubenFreeHandle(g);
    Dach32FreeHandle(&dach);
  }
  // Cursor move k: along the front, 1 cm at a time.
  void zug(int32_t k) {
    // x runs from 4.00 to 6.99 m and starts again every 300 moves; the second point, 3.2 m further
    // on, reaches 10.19 m at most, inside the 14 m front.
    const float x = 4.0f + 0.01f * float(k % 300);
    const float p[4] = {x, 0.5f, x + 3.2f, 0.5f};
    for (int i = 0; i < 4; ++i) s.fPunkte[i] = p[i];
  }
};

std::map<int64_t, std::pair<double, double>>& zeiten() {
  static std::map<int64_t, std::pair<double, double>> z;
  return z;
}

void Cursor(benchmark::State& state) {
  kq_set_sink([](int32_t, const char*, int32_t, int32_t, const char*, int32_t) { return 1; });
  Lage l(int32_t(state.range(0)));
  // Seconds summed over all iterations. Each iteration runs both halves, so the library's own time
  // column shows them together.
  double cursor = 0, bau = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int32_t k = 0; k < kZuege; ++k) {
      l.zug(k);
      int32_t np = 0, ns = 0, ok = 0;
      int32_t* zahlen = nullptr;
      float* punkte = nullptr;
      // The arrays are released only after a successful call, and the release counts towards the
      // outline's time.
      if (GaubenFuelleCursor(&l.s, l.g, &np, &ns, &zahlen, &punkte, &ok))
        GaubenHeapFreeCursor(&np, ns, &zahlen, &punkte);
    }
    auto t1 = std::chrono::steady_clock::now();
    for (int32_t k = 0; k < kZuege; ++k) {
      // The same sweep in centimetres: k = 150 gives 550 here and 5.5 m in zug.
      l.g->dPosX = 400 + k % 300;
      tGaubenFlaechen w{};
      GaubenFlaechenInit(&w);
      int32_t err = 0;
      GaubeBerechnen(l.g, &w, l.dach, &err);
      GaubenFlaechenFreigeben(&w);
    }
    auto t2 = std::chrono::steady_clock::now();
    cursor += std::chrono::duration<double>(t1 - t0).count();
    bau += std::chrono::duration<double>(t2 - t1).count();
  }
  zeiten()[state.range(0)] = {cursor, bau};
}
// main divides the sums by 3, so this iteration count and that divisor must change together.
BENCHMARK(Cursor)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (auto& [typ, z] : zeiten())
    std::printf("kind %lld: 1,000 outlines %.1f ms, 1,000 constructions %.1f ms, ratio %.2f\n",
                static_cast<long long>(typ), z.first * 1000 / 3, z.second * 1000 / 3,
                z.second > 0 ? z.first / z.second : 0.0);
  return 0;
}
