// The flat import of foilxchg on a drawing users meet: 100,000 LINEs on 200
// layers and 10,000 INSERTs of blocks nested in blocks, read into the
// polyline tables (both passes, every insert placed), beside the shared pair
// splitter alone on the same file, and the ratio of the two.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/support/ratio_reporter.h"
#include "design/exchange/foilxchg/include/foilxchg.h"
#include "libs/designcore/include/designcore.h"
#include "libs/dwgdxfr/dxfpairs.h"

namespace {

const std::string& File() {
  static std::string path = [] {
    std::string p = "/tmp/foilxchg-bench-" + std::to_string(getpid()) + ".dxf";
    std::string s = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n10\n0\n20\n0\n0\nLINE\n8\nL0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
    // 99 blocks of 100 inserts of B0 each, and one insert of each in the drawing.
    for (int b = 1; b < 100; ++b) {
      s += "0\nBLOCK\n2\nB" + std::to_string(b) + "\n10\n0\n20\n0\n";
      for (int k = 0; k < 100; ++k)
        s += "0\nINSERT\n2\nB0\n8\nL" + std::to_string(k % 200) + "\n10\n" + std::to_string(k) + "\n20\n0\n50\n" +
             std::to_string(k) + "\n";
      s += "0\nENDBLK\n";
    }
    s += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int b = 1; b < 100; ++b) s += "0\nINSERT\n2\nB" + std::to_string(b) + "\n8\nL1\n10\n0\n20\n" + std::to_string(b * 10) + "\n";
    s += "0\nINSERT\n2\nB0\n8\nL2\n10\n5\n20\n5\n";
    for (int i = 0; i < 100000; ++i) {
      const std::string x = std::to_string(i % 1000), y = std::to_string(i / 1000);
      s += "0\nLINE\n8\nL" + std::to_string(i % 200) + "\n10\n" + x + ".5\n20\n" + y + ".25\n11\n" + x +
           ".75\n21\n" + y + ".5\n";
    }
    s += "0\nENDSEC\n0\nEOF\n";
    std::ofstream(p, std::ios::binary) << s;
    return p;
  }();
  return path;
}

int32_t Quiet(int32_t, const char*, int32_t, int32_t, const char*, int32_t) { return 1; }

void BM_FlatImport(benchmark::State& state) {
  kq_set_sink(Quiet);
  for (auto _ : state) {
    if (ImportReReadAFile(File().c_str(), nullptr) != 1) {
      state.SkipWithError("import failed");
      return;
    }
    ImportInfo info;
    ImportGetInfo(&info);
    benchmark::DoNotOptimize(info.polys);
    ImportReset();
  }
}
BENCHMARK(BM_FlatImport)->Unit(benchmark::kMillisecond);

// The baseline: read the file and split it into pairs.
void BM_SplitPairs(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream f(File(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    dwgdxf::PairList pairs;
    std::string error;
    dwgdxf::SplitPairs(bytes, pairs, error);
    benchmark::DoNotOptimize(pairs.size());
  }
}
BENCHMARK(BM_SplitPairs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("flat import / pair splitting: %.2f\n", r.Ratio("BM_FlatImport", "BM_SplitPairs"));
  });
  std::remove(File().c_str());
  return rc;
}
