// Entity access helpers and the list of a wall's parts: adding, removing,
// copying and deleting parts in order along the wall.
#include "kernel/geometry/wallparts.h"

#include "kernel/database/chunkchain.h"
#include "kernel/geometry/dwgport.h"

namespace {

// Bounds each walk along a part chain to 65536 records, so next addresses that run in a circle
// still end it.
constexpr int kGuard = 1 << 16;

bool HasOwnSystem(int16_t kind) {
  return kind == VXEntWallOpen || kind == VXEntWallJunc || kind == VXEntWallRoof;
}

float OwnBack(const TEntRec& e) {
  switch (e.kind) {
    case VXEntWallOpen: return e.wopen.Bound.Back;
    case VXEntWallJunc: return e.junc.Bound.Back;
    case VXEntWallRoof: return e.roof.Bound.Back;
    default: return 0;
  }
}

}  // namespace

bool EntRewrite(TEntRec& ent) {
  TDwgPort* port = DwgPort();
  return port ? port->EntPutTo(ent) : EntChainWrite(ent);
}

bool EntGetAt(TEntRec& ent, const TLglAddr& addr, TPageFile* file) {
  TDwgPort* port = DwgPort();
  return port ? port->EntGetFrom(ent, addr, file) : EntChainRead(file, addr, ent);
}

bool EntGetCur(TEntRec& ent, const TLglAddr& addr) { return EntGetAt(ent, addr, DwgPortFile()); }

bool WallPartAdd(TEntRec& part, TEntRec& wall) {
  TDwgPort* port = DwgPort();
  if (!port || !wall.file || wall.kind != VXEntWall) return false;
  TLglAddr own = kNilAddr;
  // Storage is allocated before part or wall is touched, so a failure here leaves both as they
  // were.
  if (!BlockChainAlloc(wall.file, own, EntBlockCount(part), true)) return false;
  part.ss = 0;
  part.visLvl = 0;
  SetNil(part.firstAtr), SetNil(part.lastAtr);
  SetNil(part.next), SetNil(part.prev), SetNil(part.layer);
  part.own = own;
  part.file = wall.file;
  part.index = port->LyrNewCadid(wall.layer);
  if (part.kind == VXEntWallOpen) part.wopen.wall = wall.own;
  if (part.kind == VXEntWallJunc) part.junc.wall = wall.own;
  const float key = HasOwnSystem(part.kind) ? OwnBack(part) : wall.wall.Bound.Back;

  // Find the first part that sorts at or after the key.
  TEntRec before, stop;
  bool haveBefore = false, haveStop = false;
  TLglAddr a = wall.wall.firstChild;
  for (int n = 0; n < kGuard && EntGetAt(stop, a, wall.file); ++n) {
    // Parts without a system of their own never stop the walk. An equal Back does: with parts at
    // 1, 4 and 9, a new one at 4 goes between 1 and the old 4.
    if (HasOwnSystem(stop.kind) && OwnBack(stop) >= key) {
      haveStop = true;
      break;
    }
    before = stop;
    haveBefore = true;
    a = stop.next;
  }
  // Each neighbour found is rewritten with one link changed; a missing one moves that end of the
  // wall instead. In an empty wall both ends become the new part.
  if (haveBefore) {
    before.next = own;
    EntRewrite(before);
    part.prev = before.own;
  } else {
    wall.wall.firstChild = own;
  }
  if (haveStop) {
    stop.prev = own;
    EntRewrite(stop);
    part.next = stop.own;
  } else {
    wall.wall.lastChild = own;
  }
  return EntRewrite(part);
}

bool WallPartRemove(TEntRec& part, TEntRec& wall) {
  // A part with no neighbour on one side is that end of the list, so the wall takes its other
  // link; removing the sole part leaves both ends nil.
  if (IsNil(part.prev)) wall.wall.firstChild = part.next;
  if (IsNil(part.next)) wall.wall.lastChild = part.prev;
  TDwgPort* port = DwgPort();
  return port && port->EntFreeStorage(part);
}

bool WallPartsCopy(const TEntRec& src, TEntRec& dst) {
  TDwgPort* port = DwgPort();
  if (!port) return false;
  TEntRec part;
  TLglAddr a = src.wall.firstChild;
  for (int n = 0; n < kGuard && EntGetAt(part, a, src.file); ++n) {
    a = part.next;
    // WallPartAdd overwrites the links, address and attributes of the record it gets, so it works
    // on a copy and part keeps the source's values.
    TEntRec copy = part;
    if (!WallPartAdd(copy, dst)) return false;
    if (!IsNil(part.firstAtr)) {
      if (!port->AtrCopyList(src.file, part.firstAtr, dst.file, copy.firstAtr, copy.lastAtr)) return false;
      // WallPartAdd wrote the copy with nil attribute addresses, so the new list's ends need a
      // second write.
      if (!EntRewrite(copy)) return false;
    }
  }
  return true;
}

void WallPartsDelete(const TEntRec& wall) {
  TDwgPort* port = DwgPort();
  if (!port) return;
  TEntRec part;
  TLglAddr a = wall.wall.firstChild;
  for (int n = 0; n < kGuard && EntGetAt(part, a, wall.file); ++n) {
    a = part.next;
    port->EntFreeStorage(part);
  }
}

void EntRemove(TEntRec& ent, bool redraw) {
  TDwgPort* port = DwgPort();
  if (!port || IsNil(ent.own)) return;
  TEntRec again;
  if (!EntGetAt(again, ent.own, ent.file ? ent.file : port->CurrentFile())) return;
  if (redraw) port->DrawEnt(ent, 0, false);
  port->EntDelete(ent);
  // With the address nil, a second call on the same record returns at the first check.
  SetNil(ent.own);
}
