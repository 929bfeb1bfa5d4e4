// Fuzz target of the DXF import into a drawing: the input is a DXF (or any)
// file the user imports. A new drawing is opened as the program opens one,
// with its undo journals, and the import runs as the file menu runs it: the
// reader library found beside the program by name, layers made, every record
// converted and stored in the drawing in one undo step, the view fitted.
// Then every layer's entities and their attributes are read back, the step
// is undone, and the drawing is closed. Nothing may crash, hang, store half
// an entity or write outside the drawing's own files.
//
//   build-fuzz/fuzz/dxfimport_fuzz -max_len=30000 fuzz/dxfimport/seeds/

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "shell/panelport.h"
#include "exchange/dwgreader.h"
#include "exchange/dxfimport.h"
#include "exchange/dxfsettings.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dberror.h"
#include "kernel/database/defstore.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "platform/ui/msgbox.h"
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

// Questions are answered No, other boxes OK.
int AnswerBox(const std::string&, const std::string&, unsigned flags) {
  return (flags & 0xF) == plat::MB_YESNOCANCEL ? plat::IDNO : plat::IDOK;
}

std::filesystem::path g_dir;
constexpr int kSteps = 20000;  // a damaged chain may run in a circle

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  KernelGlobalsAlloc();
  g_dir = std::filesystem::temp_directory_path() / ("dxfimport_fuzz_" + std::to_string(getpid()));
  std::atexit(RemoveScratch);
  std::filesystem::create_directories(g_dir / "work");
  std::filesystem::create_directories(g_dir / "lang");
  std::filesystem::create_directories(g_dir / "fonts");
  setenv("XDG_CONFIG_HOME", (g_dir / "config").c_str(), 1);
  LoadTestMessages(g_dir / "fuzz.msg",
                   {{274, ".VX6"}, {2361, ".VXL"}, {1019, ".WRK"}, {29, ".VXU"}, {102, "LAYER"},
                    {4945, "@LONGNAME"}, {2155, "DB@"}, {135, "plna"}, {136, "teckovana"}, {137, "carkovana"},
                    {138, "cerchovana"}, {429, "SRAFY.PAT"}, {1325, ".chr"}, {2092, "@SRAFA"},
                    {2093, "@SRAFALINIE"}, {2099, "FONTFAKT.TXT"}, {3627, "DXF"}, {6787, "TTF_STYL"},
                    {6788, "TTF_FACE"}, {6789, "TTF_LOGFONT"}},
                   7900);
  PathTablesAlloc();
  SetConfigPath(0, g_dir.string() + "/");
  SetConfigPath(kPathTemp, (g_dir / "work").string() + "/");
  SetConfigPath(5, (g_dir / "fonts").string());
  SetConfigPath(6, (g_dir / "lang").string());
  std::ofstream(g_dir / "lang" / "SRAFY.PAT", std::ios::binary)
      << "*ANSI31,ANSI Iron\r\n45, 0,0, 0,3.175\r\n*ANSI37,ANSI Lead\r\n45, 0,0, 0,3.175\r\n135, 0,0, 0,3.175\r\n";
  PageCacheCreate(64);
  KernelGlobals->DbErrorPort = &g_db;
  DwgSettingsAlloc();
  Dwg()->ui = &g_ui;
  PanelPortInstall();
  plat::SetMessageBoxHandler(&AnswerBox);
  DxfRegSet("DXFIN_UNIT", "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = g_dir / "fuzz.dxf";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  DwgSetName(ShortStr<255>(g_dir.string()), ShortStr<255>("Import"));
  if (DwgOpenNamed(false) == kDwgOk && Dwg()->open &&
      UndoJournalsOpen(CurDwgFile(), (g_dir / "UNDO1.JNL").string(), (g_dir / "REDO1.JNL").string())) {
    DwgImportFile(file.string(), false);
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
    UndoJournalsClose();
  }
  UnloadDwgDxfReader();
  FontTableFree();
  DefStoreClose();
  CloseDrawingOnExit();
  for (const auto& f : std::filesystem::directory_iterator(g_dir))
    if (f.is_regular_file() && f.path().filename() != "fuzz.msg") std::filesystem::remove(f.path());
  for (const auto& f : std::filesystem::directory_iterator(g_dir / "work")) std::filesystem::remove_all(f.path());
  return 0;
}
