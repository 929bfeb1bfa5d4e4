// The hidden lines of an isometric view of N x N boxes (about 1,000, 10,000
// and 100,000 faces) computed in one cell and in the 16 cells of a 4 x 4
// grid, with joining off and on, beside the hidden-line scene build of the
// same view and cells alone; prints the engine's cost over the scene build's
// and how the time grows with the faces (the slope of log time over log
// faces, fitted through the three sizes: 1 grows linearly, 2 as the square).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/kernel_expansion/hidscene/benchscene.h"
#include "bench/support/ratio_reporter.h"
#include "kernel/base/globals.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/expansion/hidden/hidlines.h"
#include "kernel/expansion/hidden/hidscene.h"
#include "kernel/geometry/matrix.h"
#include "testing/boxfaces.h"

namespace {

// N x N boxes of 40 units on a pitch of 60, of three heights.
const std::vector<TEntRec>& Boxes(int n) {
  static std::map<int, std::vector<TEntRec>> sets;
  std::vector<TEntRec>& v = sets[n];
  if (v.empty())
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        testfaces::Box(v, i * 60.0f, j * 60.0f, 0, i * 60.0f + 40, j * 60.0f + 40, 20.0f + 20 * ((i + j) % 3));
  return v;
}

THidSceneView View(int n, int cells) {
  THidSceneView v;
  MatrixSetRotate(v.view, 2, 0.7853982f);
  MatrixCatRotate(v.view, 0, -0.9553166f);
  const float size = n * 60.0f * 1.5f;
  v.winMin = {-size, -size, 0};
  v.winMax = {size, size, 0};
  v.grid = cells > 1;
  v.columns = v.rows = int16_t(cells > 1 ? 4 : 1);
  return v;
}

struct TCountSink : IHidLineSink {
  long lines = 0;
  void Line(const THidOutLine&) override { ++lines; }
};

// Arguments: boxes per side (13: 1,014 faces; 41: 10,086 faces; 129: 99,846
// faces), cells (1 or 16), joining (0 off, 1 in cells and across them).
void Run(benchmark::State& st, bool engine) {
  SimplePolygonsInstall();
  const int n = int(st.range(0)), cells = int(st.range(1));
  const auto& ents = Boxes(n);
  const THidSceneView view = View(n, cells);
  TBenchScene b("hidlines_bench.tmp");
  std::vector<THidBox> boxes;
  HidEntityBoxes(view, ents.data(), ents.size(), boxes);
  THidLineOptions o;
  o.grid = view.grid;
  o.columns = view.columns;
  o.rows = view.rows;
  o.windowClip = view.grid;
  o.joinFlags = st.range(2) ? int16_t(kHidJoinCell | kHidJoinAcross) : int16_t(0);
  long faces = 0, lines = 0;
  for (auto _ : st) {
    THidRun run;
    TCountSink sink;
    faces = 0;
    for (int16_t c = 0; c < view.columns; ++c)
      for (int16_t r = 0; r < view.rows; ++r) {
        HidBuildScene(b.scene, view, ents.data(), ents.size(), c, r, boxes.data());
        faces += b.fields.faceCount;
        if (!engine) continue;
        std::vector<THidGroup> fg, eg;
        HidSceneGroups(b.scene, true, fg);
        HidSceneGroups(b.scene, false, eg);
        TVec3 lo, hi;
        HidCellWindow(view, c, r, lo, hi);
        HidComputeCell(fg, eg, o, 0.12, lo, hi, c, r, run, sink);
      }
    lines = long(HidLiveLines(run).size());
    benchmark::DoNotOptimize(lines);
  }
  st.counters["faces"] = double(faces);
  st.counters["lines"] = double(lines);
}

void BM_HiddenLines(benchmark::State& st) { Run(st, true); }
void BM_SceneBuild(benchmark::State& st) { Run(st, false); }

BENCHMARK(BM_HiddenLines)->ArgsProduct({{13, 41, 129}, {1, 16}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneBuild)->ArgsProduct({{13, 41, 129}, {1, 16}, {0}})->Unit(benchmark::kMillisecond);
// The scene of the window's benchmark (window_hidlines_time.sh): 125 x 125
// boxes, 93,750 faces, one cell, joining in the cell as the window's
// settings have it.
BENCHMARK(BM_HiddenLines)->Args({125, 1, 1})->Unit(benchmark::kMillisecond);

const int kSides[] = {13, 41, 129};
const double kFaces[] = {1014, 10086, 99846};

// The least-squares slope of log time over log faces; 0 without all three times.
double GrowthSlope(const RatioReporter& r, int cells, int join) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int k = 0; k < 3; ++k) {
    auto t = r.times.find("BM_HiddenLines/" + std::to_string(kSides[k]) + "/" + std::to_string(cells) + "/" +
                          std::to_string(join));
    if (t == r.times.end() || t->second <= 0) return 0;
    const double x = std::log(kFaces[k]), y = std::log(t->second);
    sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  return (3 * sxy - sx * sy) / (3 * sxx - sx * sx);
}

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    for (int n : kSides)
      for (int cells : {1, 16})
        for (int join : {0, 1}) {
          const std::string a = "BM_HiddenLines/" + std::to_string(n) + "/" + std::to_string(cells) + "/" +
                                std::to_string(join);
          const std::string b = "BM_SceneBuild/" + std::to_string(n) + "/" + std::to_string(cells) + "/0";
          std::printf("%d x %d boxes, %2d cells, joining %s: hidden lines / scene build %.2f\n", n, n, cells,
                      join ? "on " : "off", r.Ratio(a, b));
        }
    for (int cells : {1, 16})
      for (int join : {0, 1})
        if (double g = GrowthSlope(r, cells, join))
          std::printf("hidden lines, %2d cells, joining %s: time grows as faces^%.2f (1k, 10k, 100k faces)\n", cells,
                      join ? "on " : "off", g);
  });
}
