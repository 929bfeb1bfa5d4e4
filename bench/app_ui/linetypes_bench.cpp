// Loading a large, jagged line-type file (200 types, up to 30 segment lines
// each, words that are no numbers, long lines cut at 80 characters) into the
// definitions store, beside a plain standard-library reading of the same
// lines with strtod as the outside baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/linetypes.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "kernel/base/paths.h"
#include "kernel/database/defstore.h"

namespace {

const std::filesystem::path kDir = std::filesystem::temp_directory_path() / "linetypes_bench";

std::string File() { return (kDir / "BIG.LIN").string(); }

void WriteFile() {
  std::ofstream out(File(), std::ios::binary);
  unsigned seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int t = 0; t < 200; ++t) {
    out << (t % 3 ? '*' : '>') << "TYPE" << t << "   ," << std::string(next() % 120, 'x') << "\r\n";
    out << (next() % 40) / 10.0 + 0.1 << " spacing\r\n";
    const int segs = int(next() % 30) + 1;
    for (int s = 0; s < segs; ++s) {
      if (next() % 17 == 0) out << "junk " << int(next() % 90) << "\r\n";
      else out << int(next() % 180) - 90 << "  " << int(next() % 200) - 100 << "\r\n";
    }
  }
}

void BM_LineTypeFileLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LineTypeFileLoad(File()));
}
BENCHMARK(BM_LineTypeFileLoad);

// The same lines read and their numbers converted, nothing stored.
void BM_StdReadAndParse(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(File(), std::ios::binary);
    std::string line;
    double sum = 0;
    while (std::getline(in, line)) {
      if (line.size() > 80) line.resize(80);
      const char* p = line.c_str();
      char* end = nullptr;
      for (int i = 0; i < 2; ++i) {
        const double v = std::strtod(p, &end);
        sum += end == p ? 1.0 : v;
        while (*end && *end != ' ') ++end;
        p = end;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_StdReadAndParse);

}  // namespace

int main(int argc, char** argv) {
  if (const char* failed = ScratchDrawingOpen(kDir, {{1847, ".LIN"}, {1849, "VELMAR"}})) {
    std::fprintf(stderr, "scratch drawing: %s\n", failed);
    return 1;
  }
  DefStoreCreate(Str255((kDir / "defs.tmp").string()));
  WriteFile();
  const int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("line-type file load / std read and parse: %.2f\n", r.Ratio("BM_LineTypeFileLoad", "BM_StdReadAndParse"));
  });
  DefStoreClose();
  ScratchDrawingClose(kDir);
  return rc;
}
