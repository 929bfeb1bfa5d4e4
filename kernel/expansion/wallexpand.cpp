// Walls draw as their plan lines: the wall-line state machine run to its
// end, each line, arc, polygon, text or symbol expanded as an entity of its
// own under the wall's matrix.
#include "kernel/expansion/wallexpand.h"

#include "kernel/expansion/auxgeom.h"
#include "kernel/expansion/drawprims.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/walllines.h"
#include "kernel/geometry/matrix.h"

namespace {

// Arcs and circles drawn as chords while their kinds have no routine.
void ExpandArcChords(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line) {
  TLineAttr pen;
  DrawGetPen(o, pen, e);
  TMat4 f;
  MatrixSetTrans(f, e.arc.Center.x, e.arc.Center.y, e.arc.base);
  TVec3 pts[36];
  int n = 0;
  CircleArcToPoints(e.kind == VXEntCrc ? 5 : 4, f, pts, n, 36, e.arc.Radius, e.arc.Startang, e.arc.Endang);
  for (int i = 0; i + 1 < n; ++i) line(o, pts[i], pts[i + 1], value, pen, m);
  if (e.kind == VXEntCrc && n > 2) line(o, pts[n - 1], pts[0], value, pen, m);
}

void ExpandWall(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                TExpPointProc point) {
  TWallLines r;
  WallLinesInit(e, r);
  TEntRec part;
  while (o.breakResult == 0 && WallLinesNext(e, r, part, false)) {
    part.file = e.file;
    if ((part.kind == VXEntArc || part.kind == VXEntCrc) && !ExpandKindRoutines(part.kind).expand)
      ExpandArcChords(o, part, value, m, line);
    else
      EntExpand(o, part, value, 0, m, line, point);
  }
}

}  // namespace

void WallExpandInstall() { ExpandSetKindRoutines(VXEntWall, TKindRoutines{ExpandWall, nullptr, nullptr}); }
