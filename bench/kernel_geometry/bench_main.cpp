// Entry of the geometry benchmarks: runs them and prints the ratios of the
// wall-dimension update to reading the same dimensions by address, and of
// finding the dimensions of changed walls to the in-memory baselines.
#include <cstdio>

#include "bench/support/ratio_reporter.h"

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    if (double x = r.Ratio("BM_WallDimUpdate200", "BM_WallDimReadByAddress200"))
      std::printf("wall-dimension update / read by address: %.1f\n", x);
    if (double x = r.Ratio("BM_WallDimFindAfterWallChange", "BM_BaselineFlatScan"))
      std::printf("wall dimensions of changed walls / flat-array scan: %.2f\n", x);
    if (double x = r.Ratio("BM_WallDimFindAfterWallChange", "BM_BaselineHashMap"))
      std::printf("wall dimensions of changed walls / hash map: %.1f\n", x);
  });
}
