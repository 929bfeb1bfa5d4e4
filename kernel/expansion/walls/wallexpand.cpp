// Walls draw as their plan lines with their construction layers: the
// wall-line state machine run to its end, each line, arc, polygon, text or
// symbol expanded as an entity of its own under the wall's matrix.
#include "kernel/expansion/walls/wallexpand.h"

#include "kernel/expansion/expand.h"
#include "kernel/expansion/walls/walldimtexts.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/expansion/walls/wallpolygons.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallents.h"

namespace {

// The line procedure the visible edges of a wall's faces go to.
struct TEdgeOut {
  TExpLineProc line;
  int16_t value;
  TLineAttr pen;
};
thread_local TEdgeOut* g_edges = nullptr;

void FaceEdges(TDrawOpts& o, const TEntRec& f, const TEntRec&, uint8_t, const TMat4& m) {
  const int n = f.ply.npnts;
  for (int i = 0; i < n && g_edges; ++i)
    if (f.ply.isln[i]) g_edges->line(o, f.ply.poly[i], f.ply.poly[(i + 1) % n], g_edges->value, g_edges->pen, m);
}

void ExpandWall3D(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line) {
  TEdgeOut out{line, value, {}};
  EntPenGet(e, out.pen);
  TEdgeOut* const outer = g_edges;
  g_edges = &out;
  const uint16_t faces = o.wallFaces, d = o.wallDisplay;
  o.wallFaces = uint16_t((d & kWallShowOpenings ? 0 : kWallFacesWhole) | (d & kWallShowRoofs ? 0 : kWallFacesFlatTop) |
                         (d & kWallShowSplitEdges ? kWallFacesAllEdges : 0));
  const uint8_t hidden = o.hiddenLine;
  o.hiddenLine = 0;  // edges, not faces for the hidden-line scene
  WallPolygons(o, e, m, FaceEdges, 0);
  o.hiddenLine = hidden;
  o.wallFaces = faces;
  g_edges = outer;
}

void ExpandWall(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                TExpPointProc point) {
  const uint16_t d = o.wallDisplay;
  if ((d & kWallShow3D) && o.viewKind != 0) return ExpandWall3D(o, e, value, m, line);
  if (d & kWallShowAxis) {
    TEntRec axis;
    WaCoToEntity(e.wall.Bound, axis);
    EntCopyProps(e, axis);
    axis.file = e.file;
    return EntExpand(o, axis, value, 0, m, line, point);
  }
  // Bit 5 (kWallShowFull) and neither bit: the plan lines in full.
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
