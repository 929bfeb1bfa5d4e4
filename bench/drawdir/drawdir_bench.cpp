// The page layer on a large file: filling a file chunk by chunk, and reading
// records scattered over it with small and large page caches.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "libs/drawdir/src/internal.h"

namespace {

// mkstemp creates the file as well as the name, so the name stays taken until Fill reopens it with
// O_TRUNC. The benchmark that asked for it removes it.
std::string TempFile() {
  char tmpl[] = "/tmp/drawdir-bench-XXXXXX";
  int fd = mkstemp(tmpl);
  if (fd >= 0) close(fd);
  return tmpl;
}

// A file of two header pages, then chunks allocated until it holds pages.
int Fill(const std::string& name, int pages, std::vector<TLglAddr>* addrs) {
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  std::vector<uint8_t> head(2 * kPageSize, 0);
  PageHeaderInitBlank(*PageHeaderOf(head.data()), 0);
  PageHeaderInitBlank(*PageHeaderOf(head.data() + kPageSize), 1);
  // Chunks 1 and up of both header pages are marked used, so VXFindUnused has to take its chunks
  // from the pages after them.
  for (int p = 0; p < 2; ++p)
    for (int c = 1; c < kChunksPerPage; ++c) PageMarkChunk(*PageHeaderOf(head.data() + p * kPageSize), c, true);
  drawdir::WriteAt(fd, 0, head.data(), head.size());
  drawdir::VXStartPageManage(fd);
  uint8_t rec[32] = {1};
  // The managed page count grows as chunks are taken. The loop ends with the chunk that brings it
  // to pages, so the last page need not be full.
  while (drawdir::ManagedPageCount(fd) < pages) {
    TLglAddr a = drawdir::VXFindUnused(fd);
    VXBlockWrite(a, rec, 32, fd);
    if (addrs) addrs->push_back(a);
  }
  return fd;
}

void BM_FillFile(benchmark::State& state) {
  std::string name = TempFile();
  for (auto _ : state) {
    int fd = Fill(name, int(state.range(0)), nullptr);
    drawdir::StopPageManage(fd);
    ::close(fd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * kPageSize);
  std::remove(name.c_str());
}
BENCHMARK(BM_FillFile)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_ScatteredReads(benchmark::State& state) {
  std::string name = TempFile();
  // The fill runs with 16 cached pages whatever the argument. The manager is then stopped and
  // started again around the change, so the reads begin under the measured cache size.
  VXSetPageCache(16);
  std::vector<TLglAddr> addrs;
  int fd = Fill(name, 4096, &addrs);
  drawdir::StopPageManage(fd);
  VXSetPageCache(int32_t(state.range(0)));
  drawdir::VXStartPageManage(fd);
  // The fixed seed gives each cache size the same sequence of addresses.
  std::mt19937 rng(1);
  std::uniform_int_distribution<size_t> pick(0, addrs.size() - 1);
  uint8_t buf[32];
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(VXBlockRead(addrs[pick(rng)], buf, 32, fd));
  state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
  drawdir::StopPageManage(fd);
  ::close(fd);
  // The cache size is set without a file, so it is put back for the benchmarks that run later in
  // this process.
  VXSetPageCache(16);
  std::remove(name.c_str());
}
BENCHMARK(BM_ScatteredReads)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace

// Both are defined beside their benchmarks, in files without a main of their own; this main runs
// all of them before printing ratios.
void PrintRecordRatios(const RatioReporter& r);
void PrintCopyRatios(const RatioReporter& r);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRecordRatios(reporter);
  PrintCopyRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
