// Writing a building model of many records through the exchange writer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "qbf_out.h"

static void BM_WriteModel(benchmark::State& state) {
  const int records = int(state.range(0));
  std::string path = (std::filesystem::temp_directory_path() / "qbf_bench.qbf").string();
  TqbfWriter w;
  TQbfWallRec wall{};
  wall.Head = {1, 1, {}};
  wall.Thickness = 300;
  wall.Height = 2750;
  TQbfRoofEdgeRec edge{};
  edge.Head = {1, 1, {}};
  edge.EdgeAngle = 90;
  for (auto _ : state) {
    w.Open(path);
    for (int i = 0; i < records; ++i) {
      wall.WallNo = i + 1;
      wall.EndPoint.x = i * 1.5;
      if (i % 2) w.WriteWall(wall); else w.WriteRoofEdge(edge);
    }
    w.WriteFooter();
    w.Close();
  }
  state.SetItemsProcessed(state.iterations() * records);
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteModel)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_FormatReal(benchmark::State& state) {
  double v = 0.001;
  for (auto _ : state) {
    benchmark::DoNotOptimize(QbfFormatReal(v));
    v += 1.37;
  }
}
BENCHMARK(BM_FormatReal);

BENCHMARK_MAIN();
