// Triangles of a polygon as separate faces of the drawing.

#include "pictures/meshface.h"

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/drawprims.h"

// Adds one triangle of a triangulated polygon to the drawing as a three-point polygon, then draws
// and counts it. A triangle with a nonzero polygon index or a vertex outside 1 to count is skipped
// before anything is built, and the edge callback is not called for it.
void AddMeshTriangleFace(const TEntRec& triangle, const TTriSource& source, void* user) {
  auto* c = static_cast<TMeshFaceContext*>(user);
  if (!c || source.polygon[0] != 0 || source.polygon[1] != 0 || source.polygon[2] != 0) return;
  for (const int16_t v : source.vertex)
    if (v < 1 || v > c->count || !c->points) return;
  const uint8_t flag = c->displayMode == 4 ? 1 : 0;
  const uint8_t flags[3] = {flag, flag, flag};
  TEntRec e{};
  EntInit(e, VXEntPly);
  e.ply.npnts = 3;
  for (int i = 0; i < 3; ++i) {
    e.ply.poly[i] = c->points[source.vertex[i] - 1];
    e.ply.isln[i] = flags[i];
  }
  TLineAttr pen{};
  EntGetProps(triangle, pen);
  if (EntAdd(e, pen, DwgCurLayer())) {
    ++c->added;
    DrawEnt(e, 1, 0);
  }
  if (c->edges) c->edges(source, flags, c->edgeUser);
}
