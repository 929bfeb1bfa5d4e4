// Number texts: integers and reals to text and back, on generated values.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "kernel/base/strings.h"

namespace {

constexpr size_t kValues = 4096;

// Values spread evenly over the whole 32-bit range, so about 95 percent have nine or ten digits
// and the timings reflect long numbers. The fixed seed repeats them on every run.
const std::vector<int32_t>& Ints() {
  static const std::vector<int32_t> v = [] {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int32_t> d(INT32_MIN, INT32_MAX);
    std::vector<int32_t> r(kValues);
    for (auto& x : r) x = d(rng);
    return r;
  }();
  return v;
}

// Reals over many magnitudes, as drawing lengths, angles and scale factors are.
const std::vector<float>& Reals() {
  static const std::vector<float> v = [] {
    std::mt19937 rng(54321);
    std::uniform_real_distribution<float> mant(1.0f, 10.0f);
    // Exponents -8 to 12 are inclusive, giving magnitudes from 1e-8 to about 1e13. Every third
    // value is negative: at index 3, mantissa 2.5 with exponent 3 gives -2500.
    std::uniform_int_distribution<int> ex(-8, 12);
    std::vector<float> r(kValues);
    for (size_t i = 0; i < r.size(); ++i)
      r[i] = mant(rng) * std::pow(10.0f, float(ex(rng))) * (i % 3 == 0 ? -1.0f : 1.0f);
    return r;
  }();
  return v;
}

void BM_LongIntToStr(benchmark::State& st) {
  const auto& v = Ints();
  Str255 s;
  size_t i = 0;
  for (auto _ : st) {
    // The index wraps after 4096 values, so a long run repeats the same set.
    LongIntToStr(v[i++ % kValues], s);
    benchmark::DoNotOptimize(s.b);
  }
}
BENCHMARK(BM_LongIntToStr);

void BM_StrToLongInt(benchmark::State& st) {
  std::vector<Str255> texts(kValues);
  // The input is this library's own output, written before the loop, so the parser sees just the
  // texts its counterpart makes.
  for (size_t i = 0; i < kValues; ++i) LongIntToStr(Ints()[i], texts[i]);
  int32_t out = 0;
  size_t i = 0;
  for (auto _ : st) {
    // Both the returned result and the parsed value are marked as used; otherwise the compiler
    // could drop work whose outcome nobody reads.
    benchmark::DoNotOptimize(StrToLongInt(texts[i++ % kValues], out));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_StrToLongInt);

void BM_RealToStr(benchmark::State& st) {
  const auto& v = Reals();
  Str255 s;
  size_t i = 0;
  for (auto _ : st) {
    RealToStr(s, v[i++ % kValues]);
    benchmark::DoNotOptimize(s.b);
  }
}
BENCHMARK(BM_RealToStr);

void BM_DoubleToStr(benchmark::State& st) {
  const auto& v = Reals();
  Str255 s;
  size_t i = 0;
  for (auto _ : st) {
    // Dividing in double gives a quotient with more significant digits than a float holds: 2500
    // becomes 833.333 and on.
    DoubleToStr(s, double(v[i++ % kValues]) / 3.0, 255);
    benchmark::DoNotOptimize(s.b);
  }
}
BENCHMARK(BM_DoubleToStr);

void BM_StrToReal(benchmark::State& st) {
  std::vector<Str255> texts(kValues);
  // RealToStr supplies the texts outside the timing, covering the same magnitudes and signs as
  // BM_RealToStr.
  for (size_t i = 0; i < kValues; ++i) RealToStr(texts[i], Reals()[i]);
  float out = 0;
  size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(StrToReal(texts[i++ % kValues], out));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_StrToReal);

void BM_StrToDouble(benchmark::State& st) {
  std::vector<Str255> texts(kValues);
  // These are the same quotients that BM_DoubleToStr formats, so the two benchmarks are two
  // directions of one job.
  for (size_t i = 0; i < kValues; ++i) DoubleToStr(texts[i], double(Reals()[i]) / 3.0);
  double out = 0;
  size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(StrToDouble(texts[i++ % kValues], out));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_StrToDouble);

}  // namespace
