// The end-to-end journeys' look into a saved drawing: "dwglines FILE" opens
// the drawing read-only through the drawing-file library and prints the
// number of its line entities, over all layers. Exit 1 when it cannot be
// opened.
#include <cstdio>

#include "libs/drawdir/include/drawdir.h"
#include "libs/vxformat/entity.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dwglines FILE\n");
    return 2;
  }
  const int32_t f = VXOpenVx3(argv[1], 3);
  if (f < 0) return 1;
  int lines = 0;
  VXLyrRec layer;
  for (bool more = VXLyrFirst(&layer, f) != 0; more;) {
    for (TLglAddr a = layer.firstEnt; !VXIsNil(a);) {
      VXEntRec e;
      if (!VXEntGet(&e, a, f) || !VXEntGetLinks(&e, f)) break;
      if (e.kind == VXEntLin) ++lines;
      a = VXEntNext(&e);
    }
    VXLyrRec next;
    more = VXLyrNext(&layer, &next, f) != 0;
    layer = next;
  }
  VXCloseVx3(f);
  std::printf("%d\n", lines);
  return 0;
}
