// Opening a large drawing as the open sub-command does it (rename to the
// locked name, copy to the work file, header, layer owner flags, the set-up
// after a load, then close), beside a plain copy of the same file by the
// standard library: the copy is the floor of the open's work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "shell/dwgload.h"
#include "bench/support/ratio_reporter.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/save.h"
#include "testing/msgfile.h"

namespace {

namespace fs = std::filesystem;
// The process number keeps two runs at the same time out of each other's folder.
const fs::path kDir = fs::temp_directory_path() / ("dwgopen_bench_" + std::to_string(getpid()));

// 30 layers of very different sizes (1 to about 12,000 lines, 120,000 in all).
bool MakeDrawing() {
  fs::create_directories(kDir / "work");
  KernelGlobalsAlloc();
  // The benchmark below asks for suffixes by these numbers: 274 for the drawing and 2361 for its
  // locked name.
  LoadTestMessages(kDir / "bench.msg",
                   {{274, ".VX6"}, {2361, ".VXL"}, {1019, ".WRK"}, {102, "LAYER"}, {29, ".VXU"}}, 3000);
  PathTablesAlloc();
  SetConfigPath(0, kDir.string());
  SetConfigPath(11, (kDir / "work").string());
  PageCacheCreate(512);
  DwgSettingsAlloc();
  DwgSetName(Str255(kDir.string()), Str255("big"));
  if (DwgOpenNamed(false) != kDwgOk) return false;
  int total = 0;
  // The total is tested only between layers, so a layer once begun is finished. Layers 0 to 25 add
  // up to 120,451 lines, and the loop ends there.
  for (int l = 0; l < 30 && total < 120000; ++l) {
    // The first pass draws on the layer that is already current; each later one adds its own and
    // takes the address from the new record.
    TLglAddr layer = DwgCurLayer();
    if (l > 0) {
      TLyrRec r;
      if (LyrAddNew(-1, r) != 0) return false;
      layer = r.own;
    }
    // The remainder makes the sizes jump: layer 0 gets 1 line, layer 18 gets 11,989 and layer 19
    // only 1,358.
    const int n = 1 + (l * l * 37) % 12000;
    for (int i = 0; i < n; ++i, ++total) {
      TEntRec e;
      EntInit(e, VXEntLin);
      e.lin.pt1 = {float(i), float(l), 0};
      e.lin.pt2 = {float(i) + 50, float(l * 7 % 13), 0};
      if (!EntAdd(e, Dwg()->pen, layer)) return false;
    }
  }
  // The drawing has to be on disk and closed before the timing starts, since each pass opens it
  // from its file.
  return SaveAndCloseDrawing() == 0;
}

std::string DwgFile() { return (kDir / "big.vx6").string(); }

// Every pass needs big.vx6 under its own name at the start. The loop renames it to the locked name
// and has no rename back of its own, so the next pass depends on CloseDrawingOnExit having
// restored it.
void BM_OpenDrawing(benchmark::State& state) {
  for (auto _ : state) {
    DwgSetName(Str255(kDir.string()), Str255("big"));
    TOpenDrawing* d = Dwg();
    DwgFileWithSuffix(d->dwgFile, Str255::cap, 274);
    DwgFileWithSuffix(d->lockedFile, Str255::cap, 2361);
    DwgNameInFolder11(d->workFile, Str255::cap);
    if (FileRenameChecked(d->dwgFile, d->lockedFile) != kRenDone) {
      state.SkipWithError("rename");
      break;
    }
    d->locked = 1;
    // Copies of the names, so that the call does not work on strings inside the open drawing's
    // record while that record may change.
    const Str255 locked = d->lockedFile, work = d->workFile;
    if (DwgCopyAndOpen(locked, work) != kDwgOk) {
      state.SkipWithError("open");
      break;
    }
    d->locked = 1;
    LyrOwnerFlagsRefresh();
    DwgAfterLoad();
    CloseDrawingOnExit();
  }
  // Both benchmarks count the size of the same drawing file, which makes their bytes per second
  // comparable.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(DwgFile())));
}
BENCHMARK(BM_OpenDrawing)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state) {
  // The copy goes into the folder that also holds the work file, and each pass overwrites the one
  // before.
  const fs::path target = kDir / "work" / "copy.bin";
  for (auto _ : state) {
    fs::copy_file(DwgFile(), target, fs::copy_options::overwrite_existing);
    benchmark::DoNotOptimize(fs::file_size(target));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(DwgFile())));
  fs::remove(target);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!MakeDrawing()) {
    std::fprintf(stderr, "the drawing could not be made\n");
    return 1;
  }
  std::printf("drawing: %ju bytes\n", uintmax_t(fs::file_size(DwgFile())));
  const int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("open / plain copy: %.2f\n", r.Ratio("BM_OpenDrawing", "BM_PlainCopy"));
  });
  // The settings, page cache and path tables serve all passes, so they are freed only after the
  // last benchmark; the folder goes last.
  DwgSettingsFree();
  PageCacheFree();
  PathTablesFree();
  fs::remove_all(kDir);
  return rc;
}
