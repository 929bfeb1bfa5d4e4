// Walls draw as their plan lines with their construction layers: the
// wall-line state machine run to its end, each line, arc, polygon, text or
// symbol expanded as an entity of its own under the wall's matrix.
#include "kernel/expansion/walls/wallexpand.h"

#include "kernel/expansion/expand.h"
#include "kernel/expansion/walls/walldimtexts.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/expansion/walls/wallpolygons.h"
#include "kernel/geometry/waco.h"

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

// The characteristic points of a wall (what window and fence selections
// test): the corners of its outline at both ends and the middle of each
// side, so that an arc wall is judged by its bulge too.
void PointsWall(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  for (float side : {-1.0f, 1.0f})
    for (float end : {-1.0f, 0.0f, 1.0f}) {
      TVec3 q, p;
      WaCoGetPoint(e.wall.Bound, q, side, end, 0);
      WaCo2Wrld(e.wall.Bound, q, p);
      point(o, p, m, value);
    }
}

}  // namespace

void WallExpandInstall() {
  ExpandSetKindRoutines(VXEntWall, TKindRoutines{ExpandWall, PointsWall, WallPolygons});
  ExpandSetKindRoutines(VXEntWallDim, TKindRoutines{ExpandWallDim, PointsWallDim, nullptr});
}
