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

#include "bench/support/drawingfile.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/walls/wallexpand.h"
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
  if (!BenchDrawingFileOpen(dir, name)) return 1;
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
  return BenchDrawingFileSave(dir, name) ? 0 : 1;
}
