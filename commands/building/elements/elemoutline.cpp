// A building element made from the vertex chain point input collected, in
// an undo step of its own.
#include "commands/building/elements/elemoutline.h"

#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/polyvert.h"

// Turns a finished vertex chain into a stored and drawn polyline, or deletes the chain when the
// add fails, so the caller must not use the vertices after a false result.
bool ElementFromOutline(TLglAddr& first, TLglAddr& last, uint8_t closed, int16_t type, float base, float top,
                        int16_t undoLabel) {
  UndoBeginStep();
  TEntRec e;
  EntInit(e, VXEntPln);
  e.pln.firstVert = first;
  e.pln.lastVert = last;
  e.pln.pclos = closed;
  e.pln.Cover = 1;
  e.pln.Typ = type;
  e.pln.base = base;
  e.pln.hite = top;
  const bool added = EntAdd(e, Dwg()->pen, DwgCurLayer());
  if (added) {
    // The CADID is set after the add, so EntUpdate must write the record again to store it.
    EntAssignCadid(e);
    EntUpdate(e);
    LyrEndLastGroup(DwgCurLayer());
    UndoNoteAdded(e);
    if (EntGet(e, e.own)) DrawEnt(e, 1, 0);
  } else {
    PolyvertDeleteAll(CurDwgFile(), first, last);
    ReportAddFailed();
  }
  // Reached on both paths, so the step opened above is closed after a failed add too.
  UndoEndStep(undoLabel);
  return added;
}
