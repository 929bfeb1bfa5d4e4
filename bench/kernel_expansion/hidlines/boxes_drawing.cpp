// Writes a drawing of N x N vertical boxes for the hidden-line view in the
// window (bench/kernel_expansion/hidlines/window_hidlines_time.sh): the
// boxes of hidlines_bench, 40 mm on a pitch of 60 mm, 40, 60 and 80 mm
// high, 6 faces each (125 x 125 boxes: 93,750 faces).
//
//   boxes_drawing FOLDER NAME N   -> FOLDER/NAME.vx6
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/drawingfile.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "boxes_drawing FOLDER NAME N\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::string name = argv[2];
  const int n = std::atoi(argv[3]);
  if (n < 1) return 2;
  if (!BenchDrawingFileOpen(dir, name)) return 1;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      TEntRec e{};
      EntInit(e, 22);
      const float x = 60.0f * i, y = 60.0f * j, h = 40.0f + 20 * ((i + j) % 3);
      e.blk.spnt1 = {x, y, 0};
      e.blk.spnt2 = {x + 40, y, 0};
      e.blk.spnt3 = {x, y + 40, 0};
      e.blk.spnt4 = {x, y, h};
      if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) {
        std::fprintf(stderr, "the drawing is full after %d boxes\n", i * n + j);
        return 1;
      }
    }
  if (!BenchDrawingFileSave(dir, name)) return 1;
  return 0;
}
