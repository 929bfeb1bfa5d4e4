// Reading every chunk of a full 4096-page file (16 MiB) through the page
// store, side by side with a plain sequential read of the same file; the
// ratio of the two times is printed at the end.
#include <benchmark/benchmark.h>

#include "bench/support/ratio_reporter.h"
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/database/pagestore.h"

namespace {

std::string g_path;

// Every page full, word 1 of chunk c of page p holds p * 128 + c.
void MakeFullFile() {
  g_path = (std::filesystem::temp_directory_path() /
            ("pagestore_bench_" + std::to_string(getpid()) + ".vx6"))
               .string();
  std::FILE* f = std::fopen(g_path.c_str(), "wb");
  std::vector<uint8_t> page(kPageSize);
  for (int p = 0; p < kMaxPages; ++p) {
    std::fill(page.begin(), page.end(), 0);
    TPageHeader& h = *PageHeaderOf(page.data());
    PageHeaderInitBlank(h, p);
    for (int c = 1; c < kChunksPerPage; ++c) {
      PageMarkChunk(h, c, true);
      PutLeI32(page.data() + c * kChunkSize + 4, p * 128 + c);
    }
    std::fwrite(page.data(), 1, page.size(), f);
  }
  std::fclose(f);
}

// Opens the file, reads word 1 of every chunk by its address, closes it.
void BM_StoreReadAllChunks(benchmark::State& state) {
  TPageFile* file = nullptr;
  PageFileAlloc(file);
  ShortStr<255> name(g_path);
  int64_t sum = 0;
  for (auto _ : state) {
    if (PageFileOpen(name, file) != kPfOk) {
      state.SkipWithError("open failed");
      break;
    }
    for (int p = 0; p < file->pageCount; ++p)
      for (int c = 1; c < kChunksPerPage; ++c) {
        TChunk* ch = BlockPtr(file, MakeLglAddr(uint16_t(p), uint16_t(c * kChunkSize)), false);
        sum += ChunkGetI32(*ch, 1);
      }
    PageFileClose(file, false);
    benchmark::DoNotOptimize(sum);
  }
  PageFileFree(file);
  state.SetBytesProcessed(int64_t(state.iterations()) * kMaxPages * kPageSize);
}
BENCHMARK(BM_StoreReadAllChunks)->Unit(benchmark::kMillisecond);

// Opens and closes the file (no page is read until one is needed).
void BM_StoreOpenClose(benchmark::State& state) {
  TPageFile* file = nullptr;
  PageFileAlloc(file);
  ShortStr<255> name(g_path);
  for (auto _ : state) {
    if (PageFileOpen(name, file) != kPfOk) {
      state.SkipWithError("open failed");
      break;
    }
    PageFileClose(file, false);
  }
  PageFileFree(file);
}
BENCHMARK(BM_StoreOpenClose)->Unit(benchmark::kMillisecond);

// Opens the file, reads it front to back in 64 KiB blocks, sums the same
// words, closes it.
void BM_PlainSequentialRead(benchmark::State& state) {
  std::vector<uint8_t> buf(16 * kPageSize);
  int64_t sum = 0;
  for (auto _ : state) {
    std::FILE* f = std::fopen(g_path.c_str(), "rb");
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
      for (size_t at = 0; at + kPageSize <= n; at += kPageSize)
        for (int c = 1; c < kChunksPerPage; ++c) sum += GetLeI32(buf.data() + at + c * kChunkSize + 4);
    std::fclose(f);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kMaxPages * kPageSize);
}
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  KernelGlobalsAlloc();
  PageCacheCreate(kDefaultCachePages);
  MakeFullFile();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (double r = reporter.Ratio("BM_StoreReadAllChunks", "BM_PlainSequentialRead"))
    std::printf("store / plain read time: %.2f\n", r);
  std::filesystem::remove(g_path);
  PageCacheFree();
  KernelGlobalsFree();
  benchmark::Shutdown();
  return 0;
}
