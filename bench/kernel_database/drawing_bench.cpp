// Adding 100,000 lines to a new drawing and reading them back along the
// layer's list, through the page cache that the benchmark main made.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"

namespace {

constexpr int kLines = 100000;

void BM_DrawingAddAndReadLines(benchmark::State& state) {
  // The process id in the name keeps two runs at the same time from writing one file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("drawing_bench_" + std::to_string(getpid()) + ".wrk"))
                               .string();
  if (!DwgSettingsAlloc()) {
    state.SkipWithError("no drawing state");
    return;
  }
  for (auto _ : state) {
    // Each iteration resets the settings and creates the work file anew, so creation and closing
    // are part of the measured time.
    DwgSettingsDefaults();
    if (DwgWorkFileCreate(ShortStr<255>(path)) != 0 || !DwgFirstLayerCreate()) {
      state.SkipWithError("work file");
      break;
    }
    const TLglAddr layer = DwgCurLayer();
    TEntRec e;
    for (int i = 0; i < kLines; ++i) {
      EntInit(e, VXEntLin);
      e.lin.pt1 = {float(i), 0, 0};
      e.lin.pt2 = {float(i), 100, 0};
      if (!EntAdd(e, Dwg()->pen, layer)) {
        state.SkipWithError("add");
        break;
      }
    }
    TLyrRec l;
    // The layer record is read after the adds, so that firstEnt is the head of the finished list.
    GetLyr(layer, l);
    double sum = 0;
    int n = 0;
    // The step takes e.next from the entity just read. A failed read ends the loop early and shows
    // up in the count below. A complete walk sums to 4999950000, which a double holds exactly.
    for (TLglAddr at = l.firstEnt; !IsNil(at) && EntGet(e, at); at = e.next, ++n) sum += e.lin.pt1.x;
    benchmark::DoNotOptimize(sum);
    if (n != kLines) state.SkipWithError("read back fewer lines");
    PageFileClose(Dwg()->file, true);
  }
  // A line counts as one item although it is both written and read.
  state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
  DwgSettingsFree();
  std::filesystem::remove(path);
}
BENCHMARK(BM_DrawingAddAndReadLines)->Unit(benchmark::kMillisecond);

}  // namespace
