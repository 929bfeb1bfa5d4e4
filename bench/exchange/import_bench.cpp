// The DXF import on a drawing of 170,000 lines (written by
// bench/dwgdxfr/make_lines.py): the whole import run into a new drawing
// (reader loaded, file read, every line converted and stored), also as the
// user runs it (one undo step, every line noted in the undo journal), beside
// a minimal parse of the same file (read it, split it into code/value pairs,
// count the entities), and the ratios.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/support/dxfminimal.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "exchange/dxfimport.h"
#include "exchange/dxfsettings.h"
#include "kernel/base/paths.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"

namespace {

const std::filesystem::path& Scratch() {
  static std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("import-bench-" + std::to_string(getpid()));
  return dir;
}

const std::string& LinesFile() {
  static std::string path = [] {
    std::filesystem::create_directories(Scratch());
    std::string p = (Scratch() / "lines.dxf").string();
    std::string cmd = std::string("python3 '") + IMPORT_BENCH_SCRIPT + "' '" + p + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot write %s\n", p.c_str());
    return p;
  }();
  return path;
}

// A fresh scratch drawing with the import's settings: metres, every entity
// onto the current layer, no assignment file. False (the run skipped) when
// the drawing cannot be made.
bool OpenImportDrawing(benchmark::State& state) {
  const char* failed = ScratchDrawingOpen(Scratch() / "dwg", {{2390, "Metry"}, {1008, "ready"}});
  if (failed) {
    state.SkipWithError(failed);
    return false;
  }
  PathTablesAlloc();
  DxfRegSet("DXFIN_UNIT", "0.79375");
  DxfRegSet("DXFIN_ACT_LAYER", "TRUE");
  DxfRegSet("DXFIN_DFG", "");
  return true;
}

void BM_ImportLines(benchmark::State& state) {
  const std::string file = LinesFile();
  setenv("XDG_CONFIG_HOME", (Scratch() / "config").c_str(), 1);
  int64_t entities = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!OpenImportDrawing(state)) return;
    state.ResumeTiming();
    DwgImportRun(file);
    state.PauseTiming();
    TLyrRec l;
    if (GetCurrentLyr(l)) entities = l.cnt;
    ScratchDrawingClose(Scratch() / "dwg");
    state.ResumeTiming();
  }
  state.counters["entities"] = double(entities);
}
BENCHMARK(BM_ImportLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportLinesUndoable(benchmark::State& state) {
  const std::string file = LinesFile();
  setenv("XDG_CONFIG_HOME", (Scratch() / "config").c_str(), 1);
  int64_t entities = 0, steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!OpenImportDrawing(state)) return;
    UndoJournalsOpen(CurDwgFile(), (Scratch() / "UNDO1.JNL").string(), (Scratch() / "REDO1.JNL").string());
    state.ResumeTiming();
    DwgImportStart(file, 0);
    state.PauseTiming();
    steps = UndoStepCount();
    UndoJournalsClose();
    TLyrRec l;
    if (GetCurrentLyr(l)) entities = l.cnt;
    ScratchDrawingClose(Scratch() / "dwg");
    state.ResumeTiming();
  }
  state.counters["entities"] = double(entities);
  state.counters["undo steps"] = double(steps);
}
BENCHMARK(BM_ImportLinesUndoable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MinimalParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MinimalDxfParse(LinesFile()));
}
BENCHMARK(BM_MinimalParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("import / minimal parse: %.2f\n", r.Ratio("BM_ImportLines/iterations:3", "BM_MinimalParse"));
    std::printf("import in an undo step / minimal parse: %.2f\n",
                r.Ratio("BM_ImportLinesUndoable/iterations:3", "BM_MinimalParse"));
  });
  std::filesystem::remove_all(Scratch());
  return rc;
}
