#pragma once
// The end-to-end journeys' look into a saved drawing: the number of its line
// entities over all layers, the drawing opened read-only through the
// drawing-file library; -1 when it cannot be opened. The file is named as
// the file system names it (UTF-8); the library takes platform texts.
#include <string>

#include "libs/drawdir/include/drawdir.h"
#include "libs/vxformat/entity.h"
#include "platform/sys/paths.h"

inline int DrawingLineCount(const char* file) {
  const int32_t f = VXOpenVx3(plat::FromNativePath(file).c_str(), 3);
  if (f < 0) return -1;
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
  return lines;
}
