// Restoring and rebuilding 1,000 windows from their save blocks (standard,
// general and Terra in turn) beside decoding the same blocks alone (the
// block read into a record, no geometry or renderer work); the ratio is
// printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "design/fitout/include/fitout.h"
#include "libs/designcore/include/designcore.h"
#include "window_intern.h"

namespace {

// Makes one save block for each of three window kinds, then times two loops over them. Both
// benchmarks build their blocks before the clock starts and leave the seconds of their last repeat
// in a global, which main divides after the run.
constexpr int kWindows = 1000;

// The position in the result is the window kind: DecodeOnly uses i % 3 both as index and as kind,
// so another order here would decode blocks as the wrong kind.
std::vector<std::vector<uint8_t>> Blocks() {
  std::vector<std::vector<uint8_t>> out;
  for (int t = 0; t < 3; ++t) {
    FENSTER* w = nullptr;
    FENSTER_ERGEBNIS r{};
    FensterErzeuge(t, &w, 0.3f, 2.5f, &r);
    int32_t n = 0;
    FensterHoleSpeichernInfo(w, &n);
    std::vector<uint8_t> b(static_cast<size_t>(n));
    FensterHoleBytesZumSpeichern(w, b.data());
    out.push_back(b);
    FensterLoescheFensterErgebnis(&r);
    FensterLoesche(&w);
  }
  return out;
}

double g_restore = 0, g_decode = 0;

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void RestoreAndRebuild(benchmark::State& state) {
  kq_set_sink([](int32_t, const char*, int32_t, int32_t, const char*, int32_t) -> int32_t { return 1; });
  const auto blocks = Blocks();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kWindows; ++i) {
      // Of 1,000 windows, kind 0 gets 334 and kinds 1 and 2 get 333 each; DecodeOnly cycles alike,
      // so both times cover the same mix.
      const auto& b = blocks[i % 3];
      FENSTER* w = nullptr;
      FENSTER_ERGEBNIS r{};
      benchmark::DoNotOptimize(
          FensterRekonstruierenBeimLaden(&w, 0.3f, b.data(), static_cast<int32_t>(b.size()), &r));
      FensterLoescheFensterErgebnis(&r);
      FensterLoesche(&w);
    }
    g_restore = Seconds(t0);
  }
}

void DecodeOnly(benchmark::State& state) {
  const auto blocks = Blocks();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kWindows; ++i) {
      // The decoder starts 20 bytes into the block, and the length drops by 20 as well so that its
      // range still ends with the block.
      const auto& b = blocks[i % 3];
      FENSTER_KONSTRUKTION* r =
          fitout::KonstruktionDekodieren(i % 3, b.data() + 20, static_cast<int32_t>(b.size()) - 20);
      benchmark::DoNotOptimize(r);
      fitout::KonstruktionLoeschen(r);
    }
    g_decode = Seconds(t0);
  }
}

BENCHMARK(RestoreAndRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DecodeOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_decode > 0)
    std::printf("restore and rebuild: %.1f times decoding the blocks alone\n", g_restore / g_decode);
  benchmark::Shutdown();
  return 0;
}
