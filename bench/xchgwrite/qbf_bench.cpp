// Writing a building model of many records through the exchange writer,
// beside writing the same text line by line through one buffered stream;
// the ratio of the two times is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "qbf_out.h"

namespace {

constexpr int kRecords = 100000;

std::string BenchPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// Walls and roof edges by turns, then the footer.
void WriteModel(TqbfWriter& w, int records) {
  TQbfWallRec wall{};
  wall.Head = {1, 1, {}};
  wall.Thickness = 300;
  wall.Height = 2750;
  TQbfRoofEdgeRec edge{};
  edge.Head = {1, 1, {}};
  edge.EdgeAngle = 90;
  for (int i = 0; i < records; ++i) {
    wall.WallNo = i + 1;
    wall.EndPoint.x = i * 1.5;
    if (i % 2) w.WriteWall(wall); else w.WriteRoofEdge(edge);
  }
  w.WriteFooter();
}

void BM_WriteModel(benchmark::State& state) {
  const int records = int(state.range(0));
  std::string path = BenchPath("qbf_bench.qbf");
  TqbfWriter w;
  for (auto _ : state) {
    w.Open(path);
    WriteModel(w, records);
    w.Close();
  }
  state.SetItemsProcessed(state.iterations() * records);
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteModel)->Arg(kRecords)->Unit(benchmark::kMillisecond);

// The text the writer gives for the model, cut into its lines.
std::vector<std::string> ModelLines(int records) {
  std::string path = BenchPath("qbf_bench_ref.qbf");
  TqbfWriter w;
  w.Open(path);
  WriteModel(w, records);
  w.Close();
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::filesystem::remove(path);
  std::string text = all.str();
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.emplace_back(text, at, end - at);
    at = end;
  }
  return lines;
}

// The same text, one line at a time, through one stdio stream.
void BM_BufferedStreamSameText(benchmark::State& state) {
  const int records = int(state.range(0));
  std::vector<std::string> lines = ModelLines(records);
  std::string path = BenchPath("qbf_bench_plain.qbf");
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (const std::string& line : lines) std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
  state.SetItemsProcessed(state.iterations() * records);
  std::filesystem::remove(path);
}
BENCHMARK(BM_BufferedStreamSameText)->Arg(kRecords)->Unit(benchmark::kMillisecond);

void BM_FormatReal(benchmark::State& state) {
  double v = 0.001;
  for (auto _ : state) {
    benchmark::DoNotOptimize(QbfFormatReal(v));
    v += 1.37;
  }
}
BENCHMARK(BM_FormatReal);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    const std::string arg = "/" + std::to_string(kRecords);
    if (double v = r.Ratio("BM_WriteModel" + arg, "BM_BufferedStreamSameText" + arg))
      std::printf("exchange writer / one buffered stream, same text (%d records): %.2f\n", kRecords, v);
  });
}
