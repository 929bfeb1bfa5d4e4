// The plan layers of a storey beside the plan lines of the same walls.
//
//   BM_StoreyPlanLayers  500 walls on zone A's construction layer, each with
//                        a door, two windows and a recess, their plan
//                        generated onto the zone's four plan layers as the
//                        command does it (the targets emptied first, one
//                        undo step with every entity noted)
//   BM_StoreyPlanLines   the same walls expanded into their plan lines
//                        through the wall-line state machine, counted
// The main prints the ratio of the two.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/support/benchwalls.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "commands/building/planlayers/planlayers.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr int kWalls = 500;

std::vector<TEntRec> g_walls;
TLglAddr g_con;


// A storey of 500 walls in rows of 25, with their openings, on the first
// layer made zone A's construction layer.
bool MakeWalls() {
  TLyrRec l;
  if (!GetLyr(DwgCurLayer(), l)) return false;
  if (!LyrSetZone(l, ShortStr<8>("A").b, ShortStr<3>("CON").b, ShortStr<8>("").b)) return false;
  g_con = l.own;
  for (int i = 0; i < kWalls; ++i) {
    TEntRec w;
    if (!BenchWallWithOpenings(i, 25, w)) return false;
    g_walls.push_back(w);
  }
  return true;
}

// The entities on zone A's four plan layers.
int PlanLayersCount() {
  int n = 0;
  for (const char* group : {"PL2", "PLA", "PLH", "PLS"}) {
    TLyrRec l;
    if (!ZoneLyrGet(ShortStr<8>("A"), ShortStr<3>(group), false, l)) continue;
    TEntRec e;
    for (TLglAddr a = l.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) ++n;
  }
  return n;
}

void BM_StoreyPlanLayers(benchmark::State& state) {
  TWallLineBlock15 b15;
  TWallLineBlock16 b16;
  PlanSettingsDefaults(b15, b16);
  for (auto _ : state) {
    const int16_t r = PlanLayersBuild(g_con, "", b15, b16);
    if (r != kPlanBuilt) {
      state.SkipWithError("the plan was not built");
      break;
    }
    // Undo steps are kept no longer than a session would keep them.
    state.PauseTiming();
    UndoJournalsRestart();
    state.ResumeTiming();
  }
  state.counters["entities"] = double(PlanLayersCount());
}
BENCHMARK(BM_StoreyPlanLayers)->Unit(benchmark::kMillisecond);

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
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "planlayers_bench";
  const char* failed = ScratchDrawingOpen(dir, {{102, "LAYER"}, {274, ".VX6"}});
  WallExpandInstall();
  if (!failed && !UndoJournalsOpen(CurDwgFile(), (dir / "UNDO.JNL").string(), (dir / "REDO.JNL").string()))
    failed = "undo journals";
  if (!failed && !MakeWalls()) failed = "walls";
  if (failed) {
    std::fprintf(stderr, "the benchmark drawing (%s) could not be made in %s\n", failed, dir.string().c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (double r = reporter.Ratio("BM_StoreyPlanLayers", "BM_StoreyPlanLines"))
    std::printf("plan layers / plan lines: %.2f\n", r);
  UndoJournalsClose();
  ScratchDrawingClose(dir);
  return 0;
}
