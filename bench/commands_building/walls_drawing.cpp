// Writes a drawing of walls or houses for the hidden-line view in the window
// (bench/kernel_expansion/hidlines/window_hidlines_time.sh), the drawings of
// hidwalls_bench: N x N rooms of four joined walls with a window in each
// wall (26: 2,704 walls), or N x N houses under the hip roof the roof
// library (the build's, ROOFGENX_SO) computes.
//
//   walls_drawing FOLDER NAME rooms|houses N   -> FOLDER/NAME.vx6
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/save.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "platform/sys/paths.h"
#include "testing/wallhouses.h"

int main(int argc, char** argv) {
  const std::string kind = argc == 5 ? argv[3] : "";
  const int n = argc == 5 ? std::atoi(argv[4]) : 0;
  if ((kind != "rooms" && kind != "houses") || n < 1) {
    std::fprintf(stderr, "walls_drawing FOLDER NAME rooms|houses N\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::string name = argv[2];
  // The program's message file (bench/ and bin/ are siblings) gives the
  // drawing files' suffixes.
  KernelGlobalsAlloc();
  if (!MsgFileLoad(ShortStr<255>(plat::ProgramFolder() + "../bin/Velmar9.msg"))) {
    std::fprintf(stderr, "no message file beside the program\n");
    return 1;
  }
  PageCacheCreate(512);
  if (!DwgSettingsAlloc()) return 1;
  DwgSettingsDefaults();
  DwgSetName(ShortStr<255>(dir.string()), ShortStr<255>(name));
  const std::string work = (dir / (name + ".wrk")).string();
  if (DwgWorkFileCreate(ShortStr<255>(work)) != 0 || !DwgFirstLayerCreate()) return 1;
  Dwg()->fullName = Str255((dir / name).string());
  WallExpandInstall();
  bool made = false;
  if (kind == "rooms") {
    made = wallhouses::AddRooms(n);
  } else {
    SetRoofLibPath(std::string(ROOFGENX_SO));
    std::string error;
    const std::vector<TRoofSlab> roof = RoofLib() ? wallhouses::HouseRoof(*RoofLib(), error) : std::vector<TRoofSlab>{};
    if (roof.empty()) std::fprintf(stderr, "no roof: %s\n", RoofLib() ? error.c_str() : std::string(ROOFGENX_SO).c_str());
    made = !roof.empty() && wallhouses::AddHouses(n, roof);
  }
  if (!made) {
    std::fprintf(stderr, "the drawing could not be made\n");
    return 1;
  }
  LyrAllUpdateExtents();
  const int16_t saved = DwgSafeSave();
  CloseDrawingOnExit();
  DwgSettingsFree();
  std::filesystem::remove(work);
  if (saved != kSaveOk) {
    std::fprintf(stderr, "the drawing was not saved (%d)\n", saved);
    return 1;
  }
  return 0;
}
