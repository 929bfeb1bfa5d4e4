// The DXF reader on a drawing of 170,000 lines (written by make_lines.py
// beside this file): the whole read as the import does it (open, header,
// blocks, model space, every record handed over and freed) beside a minimal
// parse of the same file (read it, split it into code/value pairs, count the
// entities), and the ratio of the two.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/dxfminimal.h"
#include "bench/support/ratio_reporter.h"
#include "libs/dwgdxfr/dwgdxfr.h"

namespace {

const std::string& LinesFile() {
  static std::string path = [] {
    std::string p = "/tmp/dwgdxfr-bench-lines-" + std::to_string(getpid()) + ".dxf";
    std::string cmd = std::string("python3 '") + DWGDXFR_BENCH_SCRIPT + "' '" + p + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot write %s\n", p.c_str());
    return p;
  }();
  return path;
}

std::string Pascal(const std::string& s) {
  std::string p(1, static_cast<char>(s.size() + 1));
  return p + s + '\0';
}

void BM_ReaderReadsLines(benchmark::State& state) {
  std::string name = Pascal(LinesFile()), support = Pascal(""), model = Pascal("*MODEL_SPACE");
  for (auto _ : state) {
    char error[DWGDXF_ERROR_ROOM] = {};
    if (InitAcad(name.c_str(), support.c_str(), error) == -1) {
      state.SkipWithError(error);
      return;
    }
    SetDxfFactor(1000.0f);
    TDwgHeaderInfo header{};
    ReadHeaderInfo(error, &header);
    int16_t status = 0;
    ReadBlocks(&status);
    ReadSpace(model.c_str(), error);
    int64_t n = 0;
    while (TDwgReaderEntity* e = GetEntity(&status)) {
      n += e->code;
      FreeEntity(e);
    }
    CloseAll(error);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ReaderReadsLines)->Unit(benchmark::kMillisecond);

// The baseline: read, split into code/value lines, count entities.
void BM_MinimalParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MinimalDxfParse(LinesFile()));
}
BENCHMARK(BM_MinimalParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("reader / minimal parse: %.2f\n", r.Ratio("BM_ReaderReadsLines", "BM_MinimalParse"));
  });
  std::remove(LinesFile().c_str());
  return rc;
}
