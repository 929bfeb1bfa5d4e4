// Entry of the geometry benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
