// Length formatting and parsing in every unit format.
#include <benchmark/benchmark.h>

#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measures.h"
#include "kernel/base/shortstr.h"

namespace {

// A generator with a fixed seed gives the same lengths on every run; the unsigned arithmetic wraps
// at 32 bits by design. The first x is 87628868, its remainder 1628868, and the first length about
// 232695.43 units.
std::vector<float> Lengths(size_t n) {
  std::vector<float> v(n);
  uint32_t x = 12345;
  for (float& f : v) {
    x = x * 1664525u + 1013904223u;
    f = float(x % 2000000) / 7.0f;  // 0 .. about 225 m
  }
  return v;
}

void BM_LenToStr(benchmark::State& state) {
  KernelGlobalsAlloc();
  // The format lives in the globals, so it can be set only after they are allocated.
  KernelGlobals->UnitFormat = int16_t(state.range(0));
  const std::vector<float> lengths = Lengths(4096);
  Str255 out;
  size_t i = 0;
  for (auto _ : state) {
    // The mask replaces a modulo because 4096 is a power of two: index 4096 becomes 0.
    LenToStr(out, lengths[i++ & 4095]);
    benchmark::DoNotOptimize(out.b[0]);
  }
  state.SetItemsProcessed(state.iterations());
  KernelGlobalsFree();
}
// The range includes both ends, so formats 0 to 10 make eleven runs.
BENCHMARK(BM_LenToStr)->DenseRange(0, 10);

void BM_StrToDis(benchmark::State& state) {
  KernelGlobalsAlloc();
  KernelGlobals->UnitFormat = int16_t(state.range(0));
  const std::vector<float> lengths = Lengths(4096);
  std::vector<Str255> texts(lengths.size());
  // The texts are made before the loop, in the same format the parser will meet, so only parsing
  // is timed.
  for (size_t i = 0; i < lengths.size(); ++i) DisToStr(texts[i], lengths[i]);
  size_t i = 0;
  for (auto _ : state) {
    double v = 0;
    benchmark::DoNotOptimize(StrToDis(texts[i++ & 4095], v));
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
  KernelGlobalsFree();
}
BENCHMARK(BM_StrToDis)->DenseRange(0, 10);

void BM_DisToStrRoundTrip(benchmark::State& state) {
  KernelGlobalsAlloc();
  KernelGlobals->UnitFormat = 3;
  const std::vector<float> lengths = Lengths(4096);
  Str255 t;
  size_t i = 0;
  for (auto _ : state) {
    // Both directions are timed here, and one item is a format plus a parse.
    DisToStr(t, lengths[i++ & 4095]);
    double v = 0;
    benchmark::DoNotOptimize(StrToDis(t, v));
  }
  state.SetItemsProcessed(state.iterations());
  KernelGlobalsFree();
}
BENCHMARK(BM_DisToStrRoundTrip);

}  // namespace

