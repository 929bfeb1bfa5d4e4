// The contour trace of one room in a plan of about 50,000 lines and circles.
//
//   BM_TraceRoomGrid     the room around a picked point, each step looking
//                        only at the segments near it through the grid built
//                        once per trace
//   BM_TraceRoomRescan   the same trace walking every entity of the scan at
//                        every step
// The plan is a grid of 150 x 150 rooms whose walls are single lines, with a
// short dead-end line jutting into every seventh room and a circle in every
// thirteenth; the traced room holds a dead end. The main prints the ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/areas/contour.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int kRooms = 150;
constexpr float kRoom = 1000;
int g_entities = 0;

bool AddLine(float x0, float y0, float x1, float y1) {
  TEntRec e;
  EntInit(e, VXEntLin);
  e.lin.pt1 = {x0, y0, 0};
  e.lin.pt2 = {x1, y1, 0};
  ++g_entities;
  return EntAdd(e, Dwg()->pen, DwgCurLayer());
}

bool MakePlan() {
  for (int i = 0; i <= kRooms; ++i)
    for (int j = 0; j < kRooms; ++j) {
      if (!AddLine(j * kRoom, i * kRoom, (j + 1) * kRoom, i * kRoom)) return false;
      if (!AddLine(i * kRoom, j * kRoom, i * kRoom, (j + 1) * kRoom)) return false;
    }
  for (int i = 0; i < kRooms; ++i)
    for (int j = 0; j < kRooms; ++j) {
      const int k = i * kRooms + j;
      const float x = j * kRoom, y = i * kRoom;
      if (k % 7 == 0 && !AddLine(x, y + 500, x + 300, y + 520)) return false;
      if (k % 13 == 0) {
        TEntRec c;
        EntInit(c, VXEntCrc);
        c.arc.Center = {x + 700, y + 700, 0};
        c.arc.Radius = 100;
        ++g_entities;
        if (!EntAdd(c, Dwg()->pen, DwgCurLayer())) return false;
      }
    }
  return true;
}

void Trace(benchmark::State& state, TTraceSearch search) {
  // Room (75, 76): k = 75 * 150 + 76 is a multiple of 7, so it has a dead end.
  const TVec3 P{76 * kRoom + 500, 75 * kRoom + 300, 0};
  int16_t r = 0;
  for (auto _ : state) {
    TEntScan scan;
    ScanInit(scan);
    TLglAddr first, last;
    r = ContourTrace(P, first, last, scan, search);
    if (r == kTraceClosed) PolyvertDeleteAll(CurDwgFile(), first, last);
    benchmark::DoNotOptimize(r);
  }
  if (r != kTraceClosed) state.SkipWithError("the room did not close");
  state.counters["entities"] = g_entities;
}

void BM_TraceRoomGrid(benchmark::State& state) { Trace(state, TTraceSearch::Grid); }
BENCHMARK(BM_TraceRoomGrid)->Unit(benchmark::kMillisecond);
void BM_TraceRoomRescan(benchmark::State& state) { Trace(state, TTraceSearch::Rescan); }
BENCHMARK(BM_TraceRoomRescan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "contour_bench";
  const char* failed = ScratchDrawingOpen(dir, {{102, "LAYER"}, {274, ".VX6"}});
  SetPixelSize(1.0f);
  if (!failed && !MakePlan()) failed = "plan";
  if (failed) {
    std::fprintf(stderr, "the benchmark drawing (%s) could not be made in %s\n", failed, dir.string().c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (double r = reporter.Ratio("BM_TraceRoomRescan", "BM_TraceRoomGrid"))
    std::printf("trace by plain rescan / trace through the grid: %.1f\n", r);
  ScratchDrawingClose(dir);
  return 0;
}
