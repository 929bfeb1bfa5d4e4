// The hidden-line scene of 20,000 faces (boxes of many sizes, scattered and
// overlapping, loose slanted triangles and faces seen edge-on) built for the
// whole view and for the 16 cells of a 4 x 4 grid, beside the bare polygon
// expansion of the same entities into a procedure that only counts (the
// scene's records go to its page store); prints the scene's cost over the
// expansion's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <random>
#include <vector>

#include "bench/kernel_expansion/hidscene/benchscene.h"
#include "bench/support/ratio_reporter.h"
#include "kernel/base/globals.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/expansion/hidden/hidscene.h"
#include "kernel/geometry/matrix.h"
#include "testing/boxfaces.h"

namespace {

using testfaces::Box;
using testfaces::Face;

// The set is made on the first call and kept for the whole run, so the three benchmarks work on
// the same entities and its building falls outside their timed loops. The fixed seed repeats the
// same draws in every run.
const std::vector<TEntRec>& Entities() {
  static std::vector<TEntRec> ents = [] {
    std::vector<TEntRec> v;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0, 1000), size(0.5f, 60), z(0, 30);
    // The bound counts faces, not boxes, because Box appends its faces to v: 15,000 faces over
    // 2,500 boxes is six a box. The later bounds are running totals too, so 4,000 triangles and
    // 1,000 vertical faces follow.
    while (v.size() < 15000) {  // 2,500 boxes
      const float x0 = pos(rng), y0 = pos(rng), z0 = z(rng);
      const float x1 = x0 + size(rng), y1 = y0 + size(rng), z1 = z0 + size(rng);
      Box(v, x0, y0, z0, x1, y1, z1);
    }
    while (v.size() < 19000) {  // slanted triangles
      const float x = pos(rng), y = pos(rng);
      // Braced lists are evaluated left to right, which fixes the order of the random draws. Each
      // corner draws its own height, and that is what slants the triangle.
      v.push_back(Face({{x, y, z(rng)}, {x + size(rng), y, z(rng)}, {x, y + size(rng), z(rng)}}));
    }
    while (v.size() < 20000) {  // vertical faces: edge-on in plan
      const float x = pos(rng), y = pos(rng), s = size(rng);
      v.push_back(Face({{x, y, 0}, {x + s, y, 0}, {x + s, y, 20}, {x, y, 20}}));
    }
    return v;
  }();
  return ents;
}

THidSceneView View() {
  THidSceneView v;
  // The first call sets the matrix and the second adds to it, so their order matters: about 30
  // degrees on axis 2, then about -55 degrees on axis 0.
  MatrixSetRotate(v.view, 2, 0.5236f);
  MatrixCatRotate(v.view, 0, -0.96f);
  v.winMin = {-600, -600, 0};
  v.winMax = {1400, 1400, 0};
  return v;
}

void BM_SceneOneCell(benchmark::State& st) {
  SimplePolygonsInstall();
  const auto& ents = Entities();
  const THidSceneView view = View();
  // Opening the store stays outside the timed loop. Both scene benchmarks use this file name,
  // which works because b is destroyed, and its store closed, before the next benchmark starts.
  TBenchScene b("hidscene_bench.tmp");
  for (auto _ : st) {
    HidBuildScene(b.scene, view, ents.data(), ents.size(), 0, 0);
    benchmark::DoNotOptimize(b.fields.faceCount);
  }
  st.counters["faces"] = double(b.fields.faceCount);
}
BENCHMARK(BM_SceneOneCell)->Unit(benchmark::kMillisecond);

void BM_SceneSixteenCells(benchmark::State& st) {
  SimplePolygonsInstall();
  const auto& ents = Entities();
  THidSceneView view = View();
  view.grid = true;
  view.columns = view.rows = 4;
  TBenchScene b("hidscene_bench.tmp");
  std::vector<THidBox> boxes;
  int32_t faces = 0;
  for (auto _ : st) {
    faces = 0;
    // The boxes are computed once a round and shared by the 16 builds. The call sits inside the
    // loop, so its cost counts towards the scene's time.
    HidEntityBoxes(view, ents.data(), ents.size(), boxes);
    for (int16_t r = 0; r < 4; ++r)
      for (int16_t c = 0; c < 4; ++c) {
        HidBuildScene(b.scene, view, ents.data(), ents.size(), c, r, boxes.data());
        // Each build leaves its own count in the fields, so the cells are summed here. Clearing
        // the sum every round keeps the reported figure that of one round.
        faces += b.fields.faceCount;
      }
    benchmark::DoNotOptimize(faces);
  }
  st.counters["faces"] = double(faces);
}
BENCHMARK(BM_SceneSixteenCells)->Unit(benchmark::kMillisecond);

// The polygon procedure has no parameter for a caller's own data, so the count has to be a global.
long g_count = 0;
void CountPolygon(TDrawOpts&, const TEntRec&, const TEntRec&, uint8_t, const TMat4&) { ++g_count; }

void BM_ExpandPolygonsCounting(benchmark::State& st) {
  SimplePolygonsInstall();
  const auto& ents = Entities();
  const THidSceneView view = View();
  TDrawOpts o;
  DrawOptsDefaults(o);
  for (auto _ : st) {
    g_count = 0;
    for (const TEntRec& src : ents) {
      // The shared set is const, so the expansion gets a copy to work on. The copying is timed
      // along with it.
      TEntRec e = src;
      EntExpandPolygons(o, e, view.view, CountPolygon, 0);
    }
    benchmark::DoNotOptimize(g_count);
  }
  st.counters["faces"] = double(g_count);
}
BENCHMARK(BM_ExpandPolygonsCounting)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    // Ratios are looked up by benchmark name, so renaming a function means changing these strings.
    // A result of 3.00 means the scene costs three times the expansion.
    std::printf("scene of one cell / counting expansion: %.2f\n",
                r.Ratio("BM_SceneOneCell", "BM_ExpandPolygonsCounting"));
    std::printf("scene of 16 cells / counting expansion: %.2f\n",
                r.Ratio("BM_SceneSixteenCells", "BM_ExpandPolygonsCounting"));
  });
}
