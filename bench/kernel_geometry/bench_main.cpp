// Entry of the geometry benchmarks: runs them and prints the ratio of the
// wall-dimension update to reading the same dimensions by address.
#include <cstdio>

#include "bench/support/ratio_reporter.h"

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    if (double x = r.Ratio("BM_WallDimUpdate200", "BM_WallDimReadByAddress200"))
      std::printf("wall-dimension update / read by address: %.1f\n", x);
  });
}
