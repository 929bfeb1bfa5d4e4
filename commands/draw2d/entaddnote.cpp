// A new entity added, drawn and noted for undo.
#include "commands/draw2d/entaddnote.h"

#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"

bool EntAddDrawNoted(TEntRec& e, const TLineAttr& pen) {
  if (!EntAdd(e, pen, DwgCurLayer())) {
    ReportAddFailed();
    return false;
  }
  DrawEnt(e, 1, 0);
  UndoNoteAdded(e);
  return true;
}
