// Saving a full drawing (4096 pages, 16 MiB): the safe save in the
// foreground, and the image a background save takes before its thread
// starts (the part the user waits for).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/save.h"

namespace {

// Builds a drawing filled to the page limit in a temporary folder named after the process id, then
// times saving it. Each benchmark sets up its own drawing with FullDrawing before the timed loop
// and ends in Done, on failure as well as on success. The safe save runs once per pass, while the
// other benchmark only fills a byte image in memory. Both work on the kernel's current drawing, so
// they cannot overlap.
const std::filesystem::path& BenchDir() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("save_bench_" + std::to_string(getpid()));
  return dir;
}

// A new drawing of 20,000 lines, grown to the page limit.
bool FullDrawing() {
  std::filesystem::create_directories(BenchDir());
  if (!DwgSettingsAlloc()) return false;
  DwgSettingsDefaults();
  DwgSetName(ShortStr<255>(BenchDir().string()), ShortStr<255>("full"));
  std::string work = (BenchDir() / "full.wrk").string();
  if (DwgWorkFileCreate(ShortStr<255>(work)) != 0 || !DwgFirstLayerCreate()) return false;
  Str255 name((BenchDir() / "full").string());
  Dwg()->fullName = name;
  TEntRec e;
  for (int i = 0; i < 20000; ++i) {
    EntInit(e, VXEntLin);
    e.lin.pt1 = {float(i), 0, 0};
    e.lin.pt2 = {float(i), 100, 0};
    if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) return false;
  }
  uint8_t* page = nullptr;
  TPageFile* f = CurDwgFile();
  // Asking for page 4095 directly takes the file to the limit without adding entities until it
  // gets there. The return below accepts exactly kMaxPages, so a smaller drawing is never timed.
  if (f->pageCount < kMaxPages && !PageAppend(f, int16_t(kMaxPages - 1), page)) return false;
  return f->pageCount == kMaxPages;
}

// Also runs after a FullDrawing that stopped halfway. The drawing is closed before its settings
// are freed, and the folder goes last because the work file lies in it.
void Done() {
  CloseDrawingOnExit();
  DwgSettingsFree();
  std::filesystem::remove_all(BenchDir());
}

void BM_SafeSaveFullDrawing(benchmark::State& state) {
  if (!FullDrawing()) {
    state.SkipWithError("full drawing");
    Done();
    return;
  }
  for (auto _ : state) {
    if (DwgSafeSave() != kSaveOk) {
      state.SkipWithError("save");
      break;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kMaxPages * kPageSize);
  Done();
}
BENCHMARK(BM_SafeSaveFullDrawing)->Unit(benchmark::kMillisecond);

void BM_BackgroundSaveImage(benchmark::State& state) {
  if (!FullDrawing()) {
    state.SkipWithError("full drawing");
    Done();
    return;
  }
  // Declared outside the loop so that one buffer serves all passes.
  std::vector<uint8_t> image;
  for (auto _ : state) {
    if (!DwgSaveImage(image)) {
      state.SkipWithError("image");
      break;
    }
    benchmark::DoNotOptimize(image.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kMaxPages * kPageSize);
  Done();
}
BENCHMARK(BM_BackgroundSaveImage)->Unit(benchmark::kMillisecond);

}  // namespace
