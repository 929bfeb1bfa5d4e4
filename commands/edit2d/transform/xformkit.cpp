// The shared transform walk and the transfer port of the database's moves.
#include "commands/edit2d/transform/xformkit.h"

#include "shell/kernelwire.h"

#include "commands/edit2d/editkit.h"
#include "kernel/base/keys.h"
#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"
#include "kernel/database/transfer.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/dbports.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/transform.h"

// Hands each entity of a scan, or a fresh copy of it, to the transform callback, then stores,
// draws and counts the result. The callback works on target, while the source record e stays as
// read because ScanNext goes on from it. In place, the old picture is taken off and the undo note
// made before the change. A copy is noted as added only once it has been transformed and stored.
int32_t XformScan(const TEntScan& scan, const TXformWalk& w, const std::function<bool(TEntRec&)>& xf) {
  if (!w.copy && w.noteFirst) UndoNoteChangedScan(scan);
  TEntScan walk = scan;
  int32_t count = 0;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    TEntRec target{};
    if (w.copy) {
      if (!EntCopy(e, target, 0)) {
        if (w.stopOnFail) break;
        continue;
      }
      if (w.newCadid) EntAssignCadid(target);
      else EntInheritCadid(target, e);
    } else {
      target = e;
      DrawEnt(target, 0, 0);
      if (!w.noteFirst) UndoNoteChanged(target);
    }
    const bool ok = xf(target);
    if (!ok && w.stopOnFail) {
      if (w.copy) {
        // The copy has no undo note yet, so deleting it here leaves nothing of it in the step.
        EntDelete(target);
      } else {
        EntUpdate(target);
        DrawEnt(target, 1, 0);
      }
      break;
    }
    EntUpdate(target);
    if (w.copy) {
      UndoNoteAdded(target);
      if (w.copySet >= 0) SelSetAdd(w.copySet, target);
      if (w.collectSet >= 0) SelSetAdd(w.collectSet, target);
    }
    if (target.kind == VXEntWall && w.wallSet >= 0) SelSetAdd(w.wallSet, target);
    DrawEnt(target, 1, 0);
    ++count;
    // Asked after the entity is finished, so a break leaves no entity half done and the count is
    // right.
    if (CheckUserBreak() != 0) break;
  }
  return count;
}

void CollectInto(int16_t from, int16_t to) {
  ForEachInSet(from, [&](TEntRec& e) {
    SelSetAdd(to, e);
    SelSetRemove(from, e);
  });
}

void EditTransferPortInstall() { TransferPortInstall(); }
