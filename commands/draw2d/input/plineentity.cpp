// A polyline entity made from the vertex list the polyline or contour
// input left in the drawing.
#include "commands/draw2d/input/plineentity.h"

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/polyvert.h"

bool PolylineEntityAdd(TLglAddr& first, TLglAddr& last, uint8_t closed, const TLglAddr& layer, TEntRec& e) {
  e = TEntRec{};
  EntInit(e, 25);
  e.pln.firstVert = first;
  e.pln.lastVert = last;
  e.pln.pclos = closed;
  EntSetBase(e, KernelGlobals->CurBase);
  EntSetHite(e, KernelGlobals->CurHite);
  const bool ok = EntAdd(e, Dwg()->pen, layer);
  if (ok) {
    DrawEnt(e, 1, 0);
  } else {
    ReportAddFailed();
    PolyvertDeleteAll(CurDwgFile(), first, last);
  }
  first = last = kNilAddr;
  return ok;
}
