// The DXF import on a drawing of 170,000 lines (written by
// bench/dwgdxfr/make_lines.py): the whole import run into a new drawing
// (reader loaded, file read, every line converted and stored), also as the
// user runs it (one undo step, every line noted in the undo journal), beside
// a minimal parse of the same file (read it, split it into code/value pairs,
// count the entities), and the ratios. Besides, a mixed drawing of 100,000
// entities of which 10,000 are texts in four styles, imported beside the
// minimal parse of its file.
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

// The generator's file `name` with its arguments `args`.
std::string WriteDxf(const std::string& name, const std::string& args) {
  std::filesystem::create_directories(Scratch());
  std::string p = (Scratch() / name).string();
  std::string cmd = std::string("python3 '") + IMPORT_BENCH_SCRIPT + "' '" + p + "'" + args;
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot write %s\n", p.c_str());
  return p;
}

const std::string& LinesFile() {
  static std::string path = WriteDxf("lines.dxf", "");
  return path;
}

constexpr int kMixedEntities = 100000, kMixedTexts = 10000;
const std::string& MixedFile() {
  static std::string path =
      WriteDxf("mixed.dxf", " " + std::to_string(kMixedEntities) + " " + std::to_string(kMixedTexts));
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

void Import(benchmark::State& state, const std::string& file) {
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
void BM_ImportLines(benchmark::State& state) { Import(state, LinesFile()); }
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

void BM_ImportMixed(benchmark::State& state) { Import(state, MixedFile()); }
BENCHMARK(BM_ImportMixed)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MinimalParseMixed(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MinimalDxfParse(MixedFile()));
}
BENCHMARK(BM_MinimalParseMixed)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("import / minimal parse: %.2f\n", r.Ratio("BM_ImportLines/iterations:3", "BM_MinimalParse"));
    std::printf("import in an undo step / minimal parse: %.2f\n",
                r.Ratio("BM_ImportLinesUndoable/iterations:3", "BM_MinimalParse"));
    std::printf("mixed import (%d entities, %d texts) / minimal parse: %.2f\n", kMixedEntities, kMixedTexts,
                r.Ratio("BM_ImportMixed/iterations:3", "BM_MinimalParseMixed"));
  });
  std::filesystem::remove_all(Scratch());
  return rc;
}
