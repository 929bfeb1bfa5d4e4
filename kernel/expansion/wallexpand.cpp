// Walls draw as their plan lines with their construction layers: the
// wall-line state machine run to its end, each line, arc, polygon, text or
// symbol expanded as an entity of its own under the wall's matrix.
#include "kernel/expansion/wallexpand.h"

#include "kernel/expansion/expand.h"
#include "kernel/expansion/walldimtexts.h"
#include "kernel/expansion/walllines.h"

namespace {

void ExpandWall(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                TExpPointProc point) {
  TWallLines r;
  WallLinesInit(e, r);
  WallLinesCutEnds(e, r);  // the construction layers, when the wall's link names a symbol
  TEntRec part;
  while (o.breakResult == 0 && WallLinesNext(e, r, part, false)) {
    part.file = e.file;
    EntExpand(o, part, value, 0, m, line, point);
  }
}

}  // namespace

void WallExpandInstall() {
  ExpandSetKindRoutines(VXEntWall, TKindRoutines{ExpandWall, nullptr, nullptr});
  ExpandSetKindRoutines(VXEntWallDim, TKindRoutines{ExpandWallDim, nullptr, nullptr});
}
