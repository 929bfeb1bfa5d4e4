// A 4000 x 3000 POF put onto a 1600 x 1000 window at pixel scales 1, 4 and
// -4 by the streamed raster output, beside a plain decode of all its rows
// into memory. Each case reports its time as a ratio to the decode.
//
//   build/bench/pictures_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "pictures/picraster.h"
#include "pictures/pof/pof.h"

namespace {

struct TCountSink : IPictureSink {
  int64_t pixels = 0;
  void PutRow(int32_t, int32_t, int32_t n, const uint8_t* v) override {
    pixels += n;
    benchmark::DoNotOptimize(v[0]);
  }
  void SetPaletteEntry(int, uint8_t, uint8_t, uint8_t) override {}
  void PutRgb(int32_t, int32_t, int32_t, int32_t, const uint32_t*, bool) override {}
  bool GetRgb(int32_t, int32_t, int32_t, int32_t, uint32_t*) override { return false; }
};

const std::string& BigPof() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "picture_bench_4000x3000.pof").string();
    image::TRaster r;
    image::Allocate(r, 4000, 3000, 8);
    for (size_t i = 0; i < r.pixels.size(); ++i) r.pixels[i] = uint8_t(i * 7 + i / 4000);
    pof::PofWriteFile(p, r);
    return p;
  }();
  return path;
}

double DecodeSeconds() {
  static const double s = [] {
    const auto t0 = std::chrono::steady_clock::now();
    constexpr int kRuns = 5;
    for (int i = 0; i < kRuns; ++i) {
      image::TRaster r;  // a fresh picture each time, as a plain decode makes it
      pof::PofReadFile(BigPof(), r);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kRuns;
  }();
  return s;
}

void BM_PofDecode(benchmark::State& state) {
  for (auto _ : state) {
    image::TRaster r;
    benchmark::DoNotOptimize(pof::PofReadFile(BigPof(), r));
  }
}

void BM_PofRaster(benchmark::State& state) {
  TPictureRasterArgs a;
  a.file = BigPof();
  a.areaWidth = 1600, a.areaHeight = 1000;
  a.scale = int16_t(state.range(0));
  const double base = DecodeSeconds();
  TCountSink sink;
  const auto t0 = std::chrono::steady_clock::now();
  int64_t runs = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DrawPictureRaster(sink, a));
    ++runs;
  }
  const double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(runs);
  state.counters["ratio_to_decode"] = per / base;
  state.counters["pixels"] = double(sink.pixels) / double(runs);
}

BENCHMARK(BM_PofDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PofRaster)->Arg(1)->Arg(4)->Arg(-4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
