// The terrain model over a grid of 100 x 100 cells from 10,000 and from
// 50,000 scattered points of a points file, beside one plain pass over the
// points per grid node that finds the nearest point (the least work any
// interpolation of every node from every point does); the ratios and the
// time between two polls of the break key are printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>
#include <unistd.h>

#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "commands/model3d/terrain.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/plangeom.h"

namespace {

// Counts cells, not nodes: 100 cells a side have 101 x 101 = 10,201 nodes.
constexpr int kGrid = 100;
constexpr float kSide = 384.0f * 300;  // 300 feet

// Set in main before the benchmarks run, because PointsFile writes into it.
std::filesystem::path g_dir;

std::vector<TVec3> Points(int n) {
  // The count is the seed, so the same n gives the same points to the terrain's file and to the
  // nearest-point pass, and the two times compare like with like.
  std::mt19937 rng{uint32_t(n)};
  std::uniform_real_distribution<float> u(0, kSide);
  std::vector<TVec3> p;
  for (int i = 0; i < n; ++i) {
    const float x = u(rng), y = u(rng);
    p.push_back({x, y, 2000 * std::sin(x / 9000) * std::cos(y / 7000)});
  }
  return p;
}

std::string PointsFile(int n) {
  const auto path = g_dir / ("points" + std::to_string(n) + ".txt");
  std::ofstream f(path);
  // The stream writes six significant digits by default, so 12345.678 goes out as 12345.7 and the
  // file's points differ slightly from those in memory.
  for (const TVec3& q : Points(n)) f << q.x << ' ' << q.y << ' ' << q.z << '\n';
  return path.string();
}

void Terrain(benchmark::State& st, int n) {
  // Written once before the loop, so making the file is not measured. The stream is closed when
  // PointsFile returns.
  const std::string file = PointsFile(n);
  for (auto _ : st) {
    st.PauseTiming();
    LyrEmpty(DwgCurLayer());
    // New parameters for each pass, so an error set by one pass cannot show up in the next.
    TTerrainParams p;
    p.source = kTerrainFromFile;
    p.path = file;
    p.unit = 1;
    st.ResumeTiming();
    bool broken = false;
    TerrainBuild(p, broken);
    if (p.error != 0) st.SkipWithError("the terrain was not built");
  }
}

void NearestPass(benchmark::State& st, int n) {
  const std::vector<TVec3> pts = Points(n);
  for (auto _ : st) {
    double sum = 0;
    // Both loops include kGrid, which takes in the nodes on the far borders. With 10,000 points a
    // pass makes 102,010,000 distance tests.
    for (int i = 0; i <= kGrid; ++i)
      for (int j = 0; j <= kGrid; ++j) {
        const float x = kSide * float(j) / kGrid, y = kSide * float(i) / kGrid;
        float best = 1e30f, z = 0;
        for (const TVec3& q : pts) {
          // Squared distances order the points as distances would, without a root. The largest
          // possible, about 2.7e10 across the square, is below the starting 1e30, so the first
          // point is always taken; on a tie the earlier one stays.
          const float d = (q.x - x) * (q.x - x) + (q.y - y) * (q.y - y);
          if (d < best) best = d, z = q.z;
        }
        sum += z;
      }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_Terrain10k(benchmark::State& st) { Terrain(st, 10000); }
void BM_Nearest10k(benchmark::State& st) { NearestPass(st, 10000); }
void BM_Terrain50k(benchmark::State& st) { Terrain(st, 50000); }
void BM_Nearest50k(benchmark::State& st) { NearestPass(st, 50000); }
// Ms takes the reported number as it is, so another unit here would falsify the break-key line.
BENCHMARK(BM_Terrain10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nearest10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Terrain50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nearest50k)->Unit(benchmark::kMillisecond);

double Ms(const RatioReporter& r, const char* name) {
  auto at = r.times.find(name);
  // A benchmark left out of the run, by a filter for example, gives 0 here.
  return at == r.times.end() ? 0.0 : at->second;  // the benchmarks report milliseconds
}

}  // namespace

int main(int argc, char** argv) {
  g_dir = std::filesystem::temp_directory_path() / ("terrain_bench_" + std::to_string(getpid()));
  if (const char* failed = ScratchDrawingOpen(g_dir, {})) {
    std::fprintf(stderr, "no drawing: %s\n", failed);
    return 1;
  }
  SetPixelSize(1);
  LyrSetOn(DwgCurLayer(), false, false);  // nothing is drawn
  // Terrain passes no grid size in its parameters; the grid is set through these settings of the
  // view, so they must be written before the run. Rows and columns use kGrid to match the nodes of
  // NearestPass.
  TTerrainSettings t;
  t.rows = t.cols = kGrid;
  t.base = 0;
  t.smooth = 10;
  TerrainSettingsWrite(Dwg()->view, t);
  const int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    const double nodes = double(kGrid + 1) * (kGrid + 1);
    std::printf("100 x 100 grid, 10,000 points: terrain / one nearest-point pass a node = %.1f\n",
                r.Ratio("BM_Terrain10k", "BM_Nearest10k"));
    std::printf("100 x 100 grid, 50,000 points: terrain / one nearest-point pass a node = %.1f\n",
                r.Ratio("BM_Terrain50k", "BM_Nearest50k"));
    // This is an average over the whole build: 1,020 ms over 10,201 nodes would give 0.20 ms for
    // two nodes.
    std::printf("break key polled every 2 nodes: about %.2f ms apart with 10,000 points, %.2f ms with 50,000\n",
                Ms(r, "BM_Terrain10k") * 2 / nodes, Ms(r, "BM_Terrain50k") * 2 / nodes);
  });
  ScratchDrawingClose(g_dir);
  return rc;
}
