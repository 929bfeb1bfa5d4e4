// The 3D faces of a storey's walls beside the plan lines of the same walls.
//
//   BM_StoreyFacesOnALayer  500 walls, each with a door, two windows and a
//                           recess, their faces made polygon entities on a
//                           layer (emptied before each round), as the 3D
//                           layers command stores them
//   BM_StoreyFacesCounted   the same faces handed to a procedure that counts
//                           them (the expansion alone)
//   BM_StoreyPlanLines      the same walls expanded into their plan lines
//                           through the wall-line state machine, counted
// The main prints the ratios of the faces to the plan lines.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/support/benchwalls.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/expansion/walls/wallpolygons.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr int kWalls = 500;

std::vector<TEntRec> g_walls;
TLglAddr g_layer;
size_t g_count = 0;

void CountFace(TDrawOpts&, const TEntRec&, const TEntRec&, uint8_t, const TMat4&) { ++g_count; }

// A storey of 500 walls in rows of 25, with their openings.
bool MakeWalls() {
  for (int i = 0; i < kWalls; ++i) {
    TEntRec w;
    if (!BenchWallWithOpenings(i, 25, w)) return false;
    g_walls.push_back(w);
  }
  TLyrRec l{};
  if (LyrAddNew(-1, l) != kLyrAddOk) return false;
  g_layer = l.own;
  return true;
}

void BM_StoreyFacesOnALayer(benchmark::State& state) {
  int32_t made = 0;
  for (auto _ : state) {
    LyrEmpty(g_layer);
    made = 0;
    for (const TEntRec& w : g_walls) {
      int32_t n = 0;
      WallToPolygons(w, false, g_layer, g_layer, &n);
      made += n;
    }
    benchmark::DoNotOptimize(made);
  }
  state.counters["polygons"] = double(made);
}
BENCHMARK(BM_StoreyFacesOnALayer)->Unit(benchmark::kMillisecond);

void BM_StoreyFacesCounted(benchmark::State& state) {
  TMat4 m;
  MatrixUnit(m);
  for (auto _ : state) {
    TDrawOpts o{};
    g_count = 0;
    for (TEntRec& w : g_walls) EntExpandPolygons(o, w, m, CountFace, 0);
    benchmark::DoNotOptimize(g_count);
  }
  state.counters["faces"] = double(g_count);
}
BENCHMARK(BM_StoreyFacesCounted)->Unit(benchmark::kMillisecond);

void BM_StoreyPlanLines(benchmark::State& state) {
  size_t lines = 0;
  for (auto _ : state) {
    lines = BenchPlanLineCount(g_walls);
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = double(lines);
}
BENCHMARK(BM_StoreyPlanLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wallpolys_bench";
  const char* failed = ScratchDrawingOpen(dir, {{102, "LAYER"}, {274, ".VX6"}});
  WallExpandInstall();
  if (!failed && !MakeWalls()) failed = "walls";
  if (failed) {
    std::fprintf(stderr, "the benchmark drawing (%s) could not be made in %s\n", failed, dir.string().c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (double r = reporter.Ratio("BM_StoreyFacesOnALayer", "BM_StoreyPlanLines"))
    std::printf("faces stored on a layer / plan lines: %.2f\n", r);
  if (double r = reporter.Ratio("BM_StoreyFacesCounted", "BM_StoreyPlanLines"))
    std::printf("faces counted / plan lines: %.2f\n", r);
  ScratchDrawingClose(dir);
  return 0;
}
