// Fuzz target of the kernel's symbol and layer files (libraries that come
// from outside the office): the input is loaded into a new drawing as a
// symbol definition, as a layer file's entities and as its attributes; what
// arrived is read back (the definition and its body, the layer's entities
// and attributes), and the drawing is given up again. Nothing may crash,
// hang or write outside the drawing's own files.
//
//   build-fuzz/fuzz/libfiles_fuzz -max_len=40000 fuzz/libfiles/seeds/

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
#include "kernel/database/symbols.h"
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

void ReadLayer(const TLglAddr& layer) {
  TLyrRec l;
  if (!GetLyr(layer, l)) return;
  int steps = 0;
  TAtrRec a;
  for (TLglAddr aa = l.firstAtr; !IsNil(aa) && ++steps < kSteps && AtrGet(aa, a); aa = a.next) {
  }
  TEntRec e;
  for (TLglAddr ea = l.firstEnt; !IsNil(ea) && ++steps < kSteps && EntGet(e, ea); ea = e.next)
    for (TLglAddr aa = e.firstAtr; !IsNil(aa) && ++steps < kSteps && AtrGet(aa, a); aa = a.next) {
    }
}

}  // namespace

// The scratch folder goes with the process.
void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KernelGlobalsAlloc();
  g_dir = std::filesystem::temp_directory_path() / ("libfiles_fuzz_" + std::to_string(getpid()));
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
  const std::string file = (g_dir / "input.sm6").string();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  DwgSetName(ShortStr<255>(g_dir.string()), ShortStr<255>("fuzz"));
  if (DwgOpenNamed(false) == kDwgOk && Dwg()->open) {
    TSymRec sym{};
    if (SymReadFile(Str255(file), Str255("FUZZ"), sym)) {
      TSymRec back{};
      if (SymGetFrom(CurDwgFile(), back, sym.own)) (void)SymBodyCount(CurDwgFile(), back);
    }
    const TLglAddr layer = DwgCurLayer();
    if (!IsNil(layer)) {
      (void)LyrLoadFile(Str255(file), layer);
      (void)LyrLoadFileAttrs(Str255(file), layer);
      ReadLayer(layer);
    }
  }
  DiscardDrawing();
  for (const auto& f : std::filesystem::directory_iterator(g_dir))
    if (f.is_regular_file() && f.path().filename() != "fuzz.msg") std::filesystem::remove(f.path());
  for (const auto& f : std::filesystem::directory_iterator(g_dir / "work")) std::filesystem::remove_all(f.path());
  return 0;
}
