// Fuzz target of the kernel's drawing open: the input is a ".VX6" drawing
// file (drawings come from other offices). It is opened as the user's open
// does (locked, copied to the work file, read through the page cache), its
// settings checked, every layer with its entities and their attributes
// read, a line added to the current layer, and the drawing closed again,
// which gives the file its name back. Nothing may crash, hang or write
// outside the drawing's own files.
//
//   build-fuzz/fuzz/dwgopen_fuzz -max_len=40000 fuzz/dwgopen/seeds/

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "testing/msgfile.h"

namespace {

struct QuietDb : IDbErrorPort {
  void ShowInfo(PCStr) override {}
  void WriteLog(PCStr) override {}
  void ErrorBox(PCStr) override {}
} g_db;

struct QuietUi : IDwgUiPort {
  void ImplausibleCoordinate(int16_t, int16_t) override {}
  void ShowPrompt(PCStr) override {}
  void ShowInfo(PCStr) override {}
  void Redraw() override {}
} g_ui;

std::filesystem::path g_dir;

// Walks of the target itself stay short: a damaged chain may run in a circle.
constexpr int kSteps = 2000;

}  // namespace

// The scratch folder goes with the process.
void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KernelGlobalsAlloc();
  g_dir = std::filesystem::temp_directory_path() / ("dwgopen_fuzz_" + std::to_string(getpid()));
  std::atexit(RemoveScratch);
  std::filesystem::create_directories(g_dir / "work");
  LoadTestMessages(g_dir / "fuzz.msg",
                   {{274, ".VX6"}, {2361, ".VXL"}, {1019, ".WRK"}, {29, ".VXU"}, {102, "LAYER"}}, 5000);
  PathTablesAlloc();
  SetConfigPath(0, g_dir.string() + "/");
  SetConfigPath(kPathTemp, (g_dir / "work").string() + "/");
  PageCacheCreate(64);
  KernelGlobals->DbErrorPort = &g_db;
  DwgSettingsAlloc();
  Dwg()->ui = &g_ui;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = g_dir / "fuzz.vx6";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  DwgSetName(ShortStr<255>(g_dir.string()), ShortStr<255>("fuzz"));
  if (DwgOpenNamed(false) == kDwgOk && Dwg()->open) {
    int steps = 0;
    TLyrRec l;
    for (TLglAddr la = Dwg()->firstLayer; !IsNil(la) && steps < kSteps && GetLyr(la, l); la = l.next) {
      TEntRec e;
      for (TLglAddr ea = l.firstEnt; !IsNil(ea) && ++steps < kSteps && EntGet(e, ea); ea = e.next) {
        TAtrRec a;
        for (TLglAddr aa = e.firstAtr; !IsNil(aa) && ++steps < kSteps && AtrGet(aa, a); aa = a.next) {
        }
      }
      ++steps;
    }
    TEntRec line;
    EntInit(line, VXEntLin);
    line.lin.pt1 = {0, 0, 0};
    line.lin.pt2 = {10, 10, 0};
    if (!IsNil(DwgCurLayer())) EntAdd(line, Dwg()->pen, DwgCurLayer());
  }
  CloseDrawingOnExit();
  for (const auto& f : std::filesystem::directory_iterator(g_dir))
    if (f.is_regular_file() && f.path().filename() != "fuzz.msg") std::filesystem::remove(f.path());
  for (const auto& f : std::filesystem::directory_iterator(g_dir / "work")) std::filesystem::remove_all(f.path());
  return 0;
}
