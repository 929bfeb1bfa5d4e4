// The one entry of the kernel base benchmarks; every *_bench.cpp of this
// folder only registers its benchmarks.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
