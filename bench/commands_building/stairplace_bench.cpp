// The stair command's OK for a straight stair of 100 risers beside the
// stair library's own generation of the same stair.
//
//   BM_StairOkToRedrawnDrawing  from the dialog's OK to the redrawn drawing:
//                               the stair built on a copy, its slabs and
//                               plan symbol taken from the library, written
//                               onto the stair layer in one undo step with
//                               the stored form, and the drawing redrawn
//   BM_StairLibraryGenerate     the library's generation of the stair alone
//                               (its slabs handed to a callback that keeps
//                               nothing)
// The main prints both times and their ratio. The stair library is the one
// beside the program (libfitout.so in the build's bin folder, where this
// benchmark is built).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "commands/building/stairs/stairlib.h"
#include "commands/building/stairs/stairstore.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/redraw.h"
#include "libs/designvis/include/designvis.h"

namespace {

constexpr int kRisers = 100;
TStairLib* g_lib = nullptr;
TREPPE* g_stair = nullptr;  // confirmed in its dialog
TLglAddr g_layer;

TREPPE* Copy() {
  TREPPE* c = nullptr;
  g_lib->CopyHandle(g_stair, &c);
  return c;
}

void BM_StairOkToRedrawnDrawing(benchmark::State& state) {
  int entities = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TREPPE* t = Copy();
    state.ResumeTiming();
    // As the command's OK: built on a copy of the confirmed stair.
    TREPPE* work = Copy();
    TStairOutput out;
    TStairStored stored;
    const bool built = StairBuild(*g_lib, work, out);
    g_lib->FreeHandle(work);
    if (!built || !StairFormOf(*g_lib, t, stored.record)) {
      state.SkipWithError("the stair was not built");
      break;
    }
    stored.id = StairNextId();
    UndoBeginStep();
    TLglAddr holderAt{0xFFFF, 0};
    entities = StairAddToDrawing(out, stored.place, g_layer, g_layer, stored.id, &stored.textures, &holderAt);
    TEntRec holder;
    if (entities > 0 && EntGet(holder, holderAt)) StairStoreForm(holder, stored);
    UndoEndStep(7540);
    Redraw();
    state.PauseTiming();
    g_lib->FreeHandle(t);
    LyrEmpty(g_layer);
    UndoJournalsRestart();
    state.ResumeTiming();
  }
  state.counters["entities"] = entities;
}
BENCHMARK(BM_StairOkToRedrawnDrawing)->Unit(benchmark::kMillisecond);

int g_groups = 0;
void Count(int32_t, const void*) { ++g_groups; }

void BM_StairLibraryGenerate(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TREPPE* t = Copy();
    state.ResumeTiming();
    g_lib->SetSlapCallback(0, &Count);
    const int32_t made = g_lib->Generate(t, nullptr, nullptr);
    g_lib->SetSlapCallback(0, nullptr);
    state.PauseTiming();
    g_lib->FreeHandle(t);
    state.ResumeTiming();
    if (made != 1) {
      state.SkipWithError("the library did not build the stair");
      break;
    }
  }
}
BENCHMARK(BM_StairLibraryGenerate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "stairplace_bench";
  const char* failed = ScratchDrawingOpen(dir, {{7540, "Schodiště"}});
  if (!failed && !(g_lib = StairLib())) failed = "stair library";
  if (!failed && !UndoJournalsOpen(CurDwgFile(), (dir / "UNDO.JNL").string(), (dir / "REDO.JNL").string()))
    failed = "undo journals";
  if (!failed) g_layer = DwgCurLayer();
  if (!failed && (g_lib->CreateHandle(0, &g_stair, 0, 0, 0) != 1 || !g_stair)) failed = "stair";
  if (!failed) {
    // 100 risers of 17 cm.
    TREPPEN_INFO info{};
    g_lib->EvalInfo(g_stair, &info, 1);
    info.Hoehe = 1700, info.Steigungen = kRisers;
    g_lib->EvalInfo(g_stair, &info, 0);
    g_lib->EvalInfo(g_stair, &info, 1);
    if (info.Steigungen != kRisers) failed = "100 risers";
  }
  if (failed) {
    std::fprintf(stderr, "the benchmark (%s) could not be set up in %s\n", failed, dir.string().c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ok = reporter.times["BM_StairOkToRedrawnDrawing"], own = reporter.times["BM_StairLibraryGenerate"];
  std::printf("100 risers: OK to the redrawn drawing %.2f ms, the library's generation %.2f ms", ok, own);
  if (own > 0) std::printf(" (%.2f times)", ok / own);
  std::printf("\n");
  g_lib->FreeHandle(g_stair);
  UndoJournalsClose();
  ScratchDrawingClose(dir);
  return 0;
}
