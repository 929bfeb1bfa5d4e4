// Transfers of scanned entities (transfer.h).
//
// Every walk runs on a copy of the caller's scan with appended entities
// skipped, takes the next address before it changes the entity at hand,
// and never handles one address twice (an entity moved onto a layer that
// the walk reaches later is not met again).

#include "kernel/database/transfer.h"

#include <unordered_set>

#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"

namespace {

ITransferPort* g_port = nullptr;

// Joins set n (membership chain and the entity's set bit).
bool JoinSet(int16_t n, TEntRec& e) {
  if (n < 0 || n > 15) return true;
  if ((uint16_t(e.ss) >> n) & 1) return true;
  return SelSetAdd(n, e);
}

// The walk: calls proc for each entity until it answers false; brk is set
// when the user stopped it.
template <typename Proc>
bool Walk(const TEntScan& scan, int16_t& brk, Proc proc) {
  TEntScan s = scan;
  ScanSkipAppended(s);
  brk = 0;
  std::unordered_set<uint32_t> done;
  TEntRec e;
  TLglAddr a = ScanFirst(s);
  while (!IsNil(a)) {
    if (!ScanReadEnt(s.file, a, e)) return false;
    TLglAddr next = ScanNext(e, s);
    if (done.insert(LglAddrToU32(a)).second && !proc(e)) return false;
    if (g_port && g_port->UserBreak()) {
      brk = 1;
      return true;
    }
    a = next;
  }
  return true;
}

bool MoveOne(TEntRec& e, const TVec3& v, const TLglAddr& layer) {
  UndoNoteChanged(e);
  g_port->Draw(e, 0);
  if (!g_port->Move(e, v)) return false;
  if (!IsNil(layer)) e.layer = layer;
  if (!EntUpdate(e)) return false;
  g_port->Draw(e, 1);
  return true;
}

bool CopyOne(const TEntRec& e, const TVec3& v, const TLglAddr& layer, int16_t set, TLglAddr* made = nullptr) {
  TEntRec c;
  if (!g_port->CopyToLayer(e, c, IsNil(layer) ? e.layer : layer)) return false;
  if (!g_port->Move(c, v) || !EntUpdate(c)) {
    EntDelete(c);
    return false;
  }
  UndoNoteAdded(c);
  if (made) *made = c.own;
  JoinSet(set, c);
  g_port->Draw(c, 1);
  return true;
}

}  // namespace

void TransferSetPort(ITransferPort* port) { g_port = port; }

bool ScanTransferEnts(const TEntScan& scan, const TVec3& v, const TLglAddr& layer, int16_t copy,
                      int16_t set, int32_t& count, int16_t& brk, uint8_t& lone) {
  count = 0;
  lone = 0;
  brk = 0;
  if (!g_port) return false;
  // Copies land on layers the walk may reach later: they are not met again.
  std::unordered_set<uint32_t> made;
  return Walk(scan, brk, [&](TEntRec& e) {
    if (made.count(LglAddrToU32(e.own))) return true;
    if (e.kind == VXEntWallOpen && IsNil(e.layer)) {
      lone = 1;  // an opening goes with its wall only
      return true;
    }
    if (e.kind == VXEntWallJunc && IsNil(e.layer)) return true;
    TLyrRec l;
    if (!IsNil(e.layer) && GetLyrFrom(e.file, e.layer, l) && !LyrIsUsable(l)) return true;
    TLglAddr c = kNilAddr;
    if (!(copy ? CopyOne(e, v, layer, set, &c) : MoveOne(e, v, layer))) return false;
    if (!IsNil(c)) made.insert(LglAddrToU32(c));
    count++;
    return true;
  });
}

bool ScanMoveCopy(const TEntScan& scan, const TVec3& v, PCStr zone, int16_t set, int16_t copy) {
  if (!g_port) return false;
  int16_t brk = 0;
  // Copies land on layers the walk may reach later: they are not met again.
  std::unordered_set<uint32_t> made;
  return Walk(scan, brk, [&](TEntRec& e) {
    if (made.count(LglAddrToU32(e.own))) return true;
    if ((e.kind == VXEntWallOpen || e.kind == VXEntWallJunc) && IsNil(e.layer)) return true;
    TLyrRec l;
    if (!IsNil(e.layer) && GetLyrFrom(e.file, e.layer, l) && !LyrIsUsable(l)) return true;
    // The layer of the target zone in the group of the entity's own layer.
    TLglAddr target = kNilAddr;
    ShortStr<kZoneNameLen> z;
    ShortStr<kZoneGroupLen> g;
    ShortStr<kZoneSuffixLen> sfx;
    if (zone && zone[0] > 0 && !IsNil(e.layer) && LyrZoneParts(l, z.b, g.b, sfx.b)) {
      TLyrRec t;
      if (!ZoneLyrGet(zone, g.b, true, t)) return false;
      target = t.own;
    }
    if (!copy) return MoveOne(e, v, target);
    TLglAddr c = kNilAddr;
    if (!CopyOne(e, v, target, set, &c)) return false;
    made.insert(LglAddrToU32(c));
    return true;
  });
}

bool ScanMoveOpenings(const TEntScan& scan, const TVec3& v, int16_t copy, int32_t& count, int16_t& brk) {
  count = 0;
  brk = 0;
  if (!g_port) return false;
  return Walk(scan, brk, [&](TEntRec& e) {
    if (e.kind != VXEntWallOpen) return true;
    if (!(copy ? CopyOne(e, v, e.layer, -1) : MoveOne(e, v, kNilAddr))) return false;
    count++;
    return true;
  });
}

int32_t ScanDeleteEnts(const TEntScan& scan) {
  int32_t count = 0;
  int16_t brk = 0;
  Walk(scan, brk, [&](TEntRec& e) {
    UndoNoteDeleted(e);
    if (g_port) g_port->Draw(e, 0);
    if (EntDelete(e)) count++;
    return true;
  });
  return count;
}

int32_t SelSetDeleteEnts(int16_t n) {
  TEntScan s;
  ScanInit(s);
  ScanSetSelection(s, n);
  UndoBeginStep();
  // The walls left beside the deleted ones lose their junctions with them,
  // noted in this step, as a single wall's delete settles its partners;
  // left alone, their junction parts went on naming walls that are gone.
  const std::vector<TLglAddr> partners = SelSetWallPartners(n);
  int32_t count = ScanDeleteEnts(s);
  WallPartnersSettle(partners);
  UndoEndStep(kMsgDeleteStep);
  return count;
}

int32_t SelSetAddScan(const TEntScan& scan, int16_t n, bool takeOpenings, bool takeJunctions) {
  int32_t added = 0;
  int16_t brk = 0;
  auto take = [&](TEntRec& e) {
    bool was = (uint16_t(e.ss) >> n) & 1;
    if (JoinSet(n, e) && !was) added++;
  };
  Walk(scan, brk, [&](TEntRec& e) {
    take(e);
    if (e.kind == VXEntWall && (takeOpenings || takeJunctions)) {
      TEntScan parts = scan;
      ScanSetWallParts(parts, e);
      // The wall was taken: its parts come with it wherever they lie.
      parts.window = parts.polygon = parts.crossing = 0;
      TEntRec p;
      for (TLglAddr a = ScanFirst(parts); !IsNil(a); a = ScanNext(p, parts)) {
        if (!ScanReadEnt(parts.file, a, p)) break;
        if ((p.kind == VXEntWallOpen && takeOpenings) || (p.kind == VXEntWallJunc && takeJunctions)) take(p);
      }
    }
    return true;
  });
  return added;
}

bool SelSetHoldsLike(int16_t n, const TLglAddr& at, const TEntRec& like) {
  TEntRec e;
  TPageFile* f = like.file ? like.file : CurDwgFile();
  if (n < 0 || n > 15 || !ScanReadEnt(f, at, e)) return false;
  return ((uint16_t(e.ss) >> n) & 1) && e.kind == like.kind && LglAddrEqual(e.layer, like.layer);
}
