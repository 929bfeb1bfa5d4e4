// The roof designer's OK over a 100-corner outline beside the roof
// library's own computation of the same roof.
//
//   BM_RoofOkToRedrawnDrawing  from the editor's OK to the redrawn drawing:
//                              the roof computed, its slabs and plan symbol
//                              taken from the library, written onto the
//                              roof layer in one undo step with the stored
//                              form, and the drawing redrawn
//   BM_RoofLibraryCompute      the library's computation of the roof alone
// The main prints both times and their ratio. The roof library is the
// build's (libroofgenx.so in its bin folder, found from wherever the
// benchmark is started), or the file named by AD_ROOFGENX_LIB.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "commands/building/roofs/roofdesign.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/redraw.h"

namespace {

constexpr int kCorners = 100;
const TRoofLib* g_lib = nullptr;
DACH_Struktur* g_roof = nullptr;  // made, not computed
TLglAddr g_layer;

// A cog of 100 corners: 50 teeth round a circle of 12 m.
TRoofOutline Cog() {
  TRoofOutline o;
  for (int i = 0; i < kCorners; ++i) {
    const double a = 2 * M_PI * i / kCorners, r = i % 2 ? 11.0 : 12.0;
    o.outer.push_back({RoofMetresToUnits(r * std::cos(a)), RoofMetresToUnits(r * std::sin(a))});
  }
  return o;
}

DACH_Struktur* Copy() {
  DACH_Struktur* c = nullptr;
  g_lib->Dach32CopyHandle(g_roof, &c);
  return c;
}

void BM_RoofOkToRedrawnDrawing(benchmark::State& state) {
  int faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    DACH_Struktur* roof = Copy();
    state.ResumeTiming();
    std::vector<TRoofSlab> slabs;
    std::vector<float> symbol;
    TRoofStored stored;
    if (g_lib->BerechneDasDachNeu(roof, 0) != 1 || !RoofCollectSlabs(*g_lib, roof, slabs) ||
        !RoofFormOf(*g_lib, roof, stored.form)) {
      state.SkipWithError("the roof was not computed");
      break;
    }
    RoofCollectSymbol(*g_lib, roof, symbol);
    UndoBeginStep();
    const TRoofPlaced placed = RoofPlaceInDrawing(slabs, symbol, 3000, g_layer, 1);
    TEntRec holder;
    if (!placed.failed && EntGet(holder, placed.holder)) RoofStoreForm(holder, stored);
    UndoEndStep(9460);
    Redraw();
    faces = placed.faces;
    state.PauseTiming();
    g_lib->Dach32FreeHandle(&roof);
    LyrEmpty(g_layer);
    UndoJournalsRestart();
    state.ResumeTiming();
  }
  state.counters["faces"] = faces;
}
BENCHMARK(BM_RoofOkToRedrawnDrawing)->Unit(benchmark::kMillisecond);

void BM_RoofLibraryCompute(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    DACH_Struktur* roof = Copy();
    state.ResumeTiming();
    if (g_lib->BerechneDasDachNeu(roof, 0) != 1) {
      state.SkipWithError("the roof was not computed");
      break;
    }
    state.PauseTiming();
    g_lib->Dach32FreeHandle(&roof);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RoofLibraryCompute)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "roofdesign_bench";
  const char* failed = ScratchDrawingOpen(dir, {{9460, "Návrh střechy"}});
  const char* given = std::getenv("AD_ROOFGENX_LIB");
  const std::filesystem::path lib = given && *given ? std::filesystem::path(given) : std::filesystem::path(ROOFGENX_SO);
  SetRoofLibPath(lib.string());
  g_lib = RoofLib();
  if (!failed && !g_lib) failed = "roof library";
  if (!failed && !UndoJournalsOpen(CurDwgFile(), (dir / "UNDO.JNL").string(), (dir / "REDO.JNL").string()))
    failed = "undo journals";
  if (!failed && !RoofDesignLayer(g_layer)) failed = "roof layer";
  std::string error;
  TRoofSides sides;
  sides.eaves = 3000;
  sides.overhang = RoofMetresToUnits(0.5);
  if (!failed && !(g_roof = RoofMakeOverOutline(*g_lib, Cog(), sides, error))) failed = "roof";
  if (failed) {
    std::fprintf(stderr, "the benchmark (%s: %s) could not be set up in %s\n", failed, error.c_str(),
                 dir.string().c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ok = reporter.times["BM_RoofOkToRedrawnDrawing"], own = reporter.times["BM_RoofLibraryCompute"];
  std::printf("100 corners: OK to the redrawn drawing %.1f ms, the library's computation %.1f ms", ok, own);
  if (own > 0) std::printf(" (%.2f times)", ok / own);
  std::printf("\n");
  g_lib->Dach32FreeHandle(&g_roof);
  UndoJournalsClose();
  ScratchDrawingClose(dir);
  return 0;
}
