// Symbol references, deleting as one undo step, and the hatch and ZAK
// switches of the open drawing.
#include "kernel/database/dbextra.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/symbols.h"
#include "kernel/database/transfer.h"
#include "kernel/database/undo.h"
#include "kernel/database/walljunc.h"

namespace {

// Longest lists walked here; a longer one is a damaged chain.
constexpr int32_t kWalkMax = 1 << 22;
// Deepest nesting of symbol definitions followed.
constexpr int kNestMax = 64;
// Most partner walls one wall is settled with.
constexpr size_t kPartnersMax = 256;

TWallSettleProc g_settle = nullptr;

ISwitchBarPort* g_bar = nullptr;

using TAddrKey = std::pair<uint16_t, uint16_t>;
TAddrKey Key(const TLglAddr& a) { return {a.page, a.offset}; }

// Flags the definition at `at` and, once per call, those used in its body.
void MarkDef(TPageFile* f, const TLglAddr& at, std::vector<TAddrKey>& seen, int depth) {
  if (IsNil(at) || depth > kNestMax) return;
  if (std::find(seen.begin(), seen.end(), Key(at)) != seen.end()) return;
  seen.push_back(Key(at));
  TSymRec s;
  if (!SymGetFrom(f, s, at)) return;
  if (!s.refFlag) {
    s.refFlag = 1;
    SymUpdate(s);
  }
  TEntRec e;
  TLglAddr b = s.firstEnt;
  for (int32_t i = 0; i < kWalkMax && !IsNil(b); ++i) {
    if (!EntGetFrom(e, b, f)) return;
    if (e.kind == VXEntSym) MarkDef(f, e.sym.symdef, seen, depth + 1);
    b = e.next;
  }
}

// Walks a copy of the scan, handing each entity read to fn.
template <class Fn>
void EachOfScan(TEntScan s, Fn fn) {
  TEntRec e;
  for (TLglAddr a = ScanFirst(s); !IsNil(a); a = ScanNext(e, s)) {
    if (!ScanReadEnt(s.file, a, e)) return;
    fn(e);
  }
}

// The partner walls joined at the wall's junctions (addresses, each once).
std::vector<TLglAddr> PartnerWalls(const TEntRec& wall) {
  std::vector<TLglAddr> out;
  if (wall.kind != VXEntWall) return out;
  TEntScan parts;
  ScanInit(parts);
  parts.file = wall.file ? wall.file : CurDwgFile();
  ScanSetWallParts(parts, wall);
  TEntRec p, partner, back;
  for (TLglAddr a = ScanFirst(parts); !IsNil(a) && out.size() < kPartnersMax; a = ScanNext(p, parts)) {
    if (!ScanReadEnt(parts.file, a, p)) break;
    if (p.kind != VXEntWallJunc || !WallJuncGetPartner(p, partner, back)) continue;
    if (LglAddrEqual(partner.own, wall.own)) continue;
    if (std::none_of(out.begin(), out.end(), [&](const TLglAddr& x) { return LglAddrEqual(x, partner.own); }))
      out.push_back(partner.own);
  }
  return out;
}

}  // namespace

// The entity before it takes over the end of its group, the entity is
// noted, erased and deleted, then the partner walls are settled.
bool EntDeleteNoted(TEntRec& e) {
  TPageFile* f = CurDwgFile();
  TEntRec cur;
  if (!f || IsNil(e.own) || !EntGetFrom(cur, e.own, f)) return false;
  const std::vector<TLglAddr> partners = PartnerWalls(cur);
  if (cur.last && !IsNil(cur.prev)) {
    TEntRec p;
    if (EntGetFrom(p, cur.prev, f) && !p.last) {
      UndoNoteChangedEnt(p);
      EntSetGroupEndAt(f, p.own, true);
    }
  }
  TEntScan s;
  ScanInit(s);
  ScanSetEntity(s, cur.own);
  if (ScanDeleteEnts(s) != 1) return false;
  SetNil(e.own);
  WallPartnersSettle(partners);
  return true;
}

std::vector<TLglAddr> SelSetWallPartners(int16_t n) {
  std::vector<TLglAddr> out;
  TEntScan s;
  ScanInit(s);
  ScanSetSelection(s, n);
  ScanAddType(s, VXEntWall);
  EachOfScan(s, [&](const TEntRec& wall) {
    for (const TLglAddr& a : PartnerWalls(wall))
      if (std::none_of(out.begin(), out.end(), [&](const TLglAddr& x) { return LglAddrEqual(x, a); }))
        out.push_back(a);
  });
  return out;
}

void WallPartnersSettle(const std::vector<TLglAddr>& walls) {
  TPageFile* f = CurDwgFile();
  if (!g_settle || !f) return;
  TEntRec w;
  for (const TLglAddr& a : walls)
    if (EntGetFrom(w, a, f) && w.kind == VXEntWall) g_settle(w);
}

namespace {

// The last entity of the current layer; info message 6 when there is none.
bool LastOnCurrentLayer(TEntRec& e) {
  TLyrRec l;
  if (!CurDwgFile() || !GetCurrentLyr(l)) return false;
  if (IsNil(l.lastEnt) || !EntGet(e, l.lastEnt)) {
    InfoMsg(kMsgLayerEmpty);
    return false;
  }
  return true;
}

int16_t EnsureZak(uint8_t want) {
  TOpenDrawing* d = Dwg();
  if (!d) return 0;
  if (d->zak == want) return 1;
  if (!KernelGlobals || KernelGlobals->RootIdle != 1) {
    InfoMsg(kMsgZakBusy);
    return 0;
  }
  d->zak = want;
  if (g_bar) g_bar->SetZak(want != 0);
  InfoMsg(want ? kMsgZakOn : kMsgZakOff);
  return 1;
}

}  // namespace

// ---- Symbol references -------------------------------------------------------------

void SymMarkReferenced(const TEntScan& scan) {
  TPageFile* f = CurDwgFile();
  if (!f) return;
  std::vector<TAddrKey> seen;
  EachOfScan(scan, [&](const TEntRec& e) {
    if (e.kind == VXEntSym) MarkDef(f, e.sym.symdef, seen, 0);
  });
}

void SymCountRefs(const TEntScan& scan) {
  if (!CurDwgFile()) return;
  std::map<TAddrKey, int32_t> counts;
  TEntScan s = scan;
  ScanAddType(s, VXEntSym);
  EachOfScan(s, [&](const TEntRec& e) {
    if (e.kind == VXEntSym && !IsNil(e.sym.symdef)) ++counts[Key(e.sym.symdef)];
  });
  TSymRec d;
  TLglAddr at = SymFirst();
  for (int32_t i = 0; i < kWalkMax && !IsNil(at); ++i) {
    if (!SymGet(d, at)) return;
    auto it = counts.find(Key(at));
    const int16_t n = int16_t(std::min<int32_t>(it == counts.end() ? 0 : it->second, INT16_MAX));
    if (d.refCount != n) {
      d.refCount = n;
      SymUpdate(d);
    }
    at = d.next;
  }
}

// ---- Definitions from scans -------------------------------------------------------------

namespace {

ISymBodyPort* g_body = nullptr;

// The definition at `at` is `target` or uses it in its body, however deep.
bool DefUses(TPageFile* f, const TLglAddr& at, const TLglAddr& target, std::vector<TAddrKey>& seen,
             int depth) {
  if (IsNil(at)) return false;
  if (LglAddrEqual(at, target)) return true;
  if (depth > kNestMax || std::find(seen.begin(), seen.end(), Key(at)) != seen.end()) return false;
  seen.push_back(Key(at));
  TSymRec s;
  if (!SymGetFrom(f, s, at)) return false;
  TEntRec e;
  TLglAddr b = s.firstEnt;
  for (int32_t i = 0; i < kWalkMax && !IsNil(b); ++i) {
    if (!EntGetFrom(e, b, f)) return false;
    if (e.kind == VXEntSym && DefUses(f, e.sym.symdef, target, seen, depth + 1)) return true;
    b = e.next;
  }
  return false;
}

// Frees the body of a definition and resets its count and extents.
bool SymEmptyBody(TPageFile* f, TSymRec& sym) {
  TEntRec e;
  TLglAddr b = sym.firstEnt;
  for (int32_t i = 0; i < kWalkMax && !IsNil(b); ++i) {
    if (!EntGetFrom(e, b, f)) return false;
    b = e.next;
    if (!EntFreeStorage(e)) return false;
  }
  SetNil(sym.firstEnt);
  SetNil(sym.lastEnt);
  sym.entCount = 0;
  sym.min = TVec3{1e30f, 1e30f, 1e30f};
  sym.max = TVec3{-1e30f, -1e30f, -1e30f};
  return SymUpdate(sym);
}

TVec3 Sub(const TVec3& a, const TVec3& b) { return TVec3{a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

void SymSetBodyPort(ISymBodyPort* port) { g_body = port; }

bool SymCreateFromScan(TSymRec& sym, const TEntScan& scan, const TVec3& ref, PCStr name, uint8_t delEnts,
                       uint8_t /*sw2*/, uint8_t /*sw3*/, uint8_t /*sw4*/, uint8_t /*sw5*/) {
  std::vector<TLglAddr> ents;
  EachOfScan(scan, [&](const TEntRec& e) { ents.push_back(e.own); });
  return SymCreateFromList(sym, ents, ref, name, delEnts, true);
}

bool SymCreateFromList(TSymRec& sym, const std::vector<TLglAddr>& ents, const TVec3& ref, PCStr name,
                       uint8_t delEnts, bool undo) {
  TPageFile* f = CurDwgFile();
  if (!f || !g_body || !name || name[0] == 0) return false;
  std::vector<TLglAddr> uses;  // definitions the new body uses directly
  TEntRec e, copy;
  for (const TLglAddr& a : ents)
    if (EntGetFrom(e, a, f) && e.kind == VXEntSym) uses.push_back(e.sym.symdef);
  if (ents.empty()) return false;
  const TLglAddr existing = SymFindFrom(f, SymFirst(), name);
  if (!IsNil(existing)) {
    for (const TLglAddr& u : uses) {
      std::vector<TAddrKey> seen;
      if (DefUses(f, u, existing, seen, 0)) return false;
    }
    if (!SymGet(sym, existing) || !SymEmptyBody(f, sym)) return false;
  } else if (!SymAppend(name, sym)) {
    return false;
  }
  const TVec3 back{-ref.x, -ref.y, -ref.z};
  const bool moved = ref.x != 0 || ref.y != 0 || ref.z != 0;
  // Every entity is copied before any is deleted: the undo step restores the
  // deleted ones at their own chunks, which a body copy made after a delete
  // could have taken. Openings and junctions of a wall that is taken too come
  // along with the wall's copy.
  std::vector<TLglAddr> walls;
  for (const TLglAddr& a : ents)
    if (EntGetFrom(e, a, f) && e.kind == VXEntWall) walls.push_back(a);
  auto partOfTakenWall = [&](const TEntRec& p) {
    const TLglAddr* w = p.kind == VXEntWallOpen ? &p.wopen.wall : p.kind == VXEntWallJunc ? &p.junc.wall : nullptr;
    return w && std::any_of(walls.begin(), walls.end(), [&](const TLglAddr& x) { return LglAddrEqual(x, *w); });
  };
  if (undo) UndoBeginStep();
  bool ok = true;
  for (const TLglAddr& a : ents) {
    if (!EntGetFrom(e, a, f) || partOfTakenWall(e)) continue;
    TVec3 mn, mx;
    if (!g_body->Box(e, mn, mx)) mn = mx = ref;  // no extents: the reference point
    if (!SymAddEnt(sym, e, Sub(mn, ref), Sub(mx, ref))) {
      ok = false;
      break;
    }
    if (moved) {
      if (!EntGetFrom(copy, sym.lastEnt, f) || !g_body->Move(copy, back) || !EntPutTo(copy)) {
        ok = false;
        break;
      }
    }
  }
  if (ok && delEnts)
    for (const TLglAddr& a : ents)
      if (EntGetFrom(e, a, f) && !EntDeleteNoted(e)) ok = false;  // parts went with their wall
  if (undo) UndoEndStep(kMsgSymCreateStep);
  TSymRec stored;
  if (SymGet(stored, sym.own)) sym = stored;
  return ok;
}

// ---- Deleting as one undo step -------------------------------------------------------

void EntDeleteSetWallSettle(TWallSettleProc proc) { g_settle = proc; }

bool EntDeleteUndoable(TEntRec& e) {
  UndoBeginStep();
  const bool ok = EntDeleteNoted(e);
  UndoEndStep(kMsgDeleteStep);
  return ok;
}

bool EntDeleteLastOnLayer() {
  TEntRec e;
  if (!LastOnCurrentLayer(e)) return false;
  return EntDeleteUndoable(e);
}

bool DeleteLastEntGroup() {
  TEntRec e;
  if (!LastOnCurrentLayer(e)) return false;
  // The members first: deleting changes the links the group walk follows.
  std::vector<TLglAddr> members;
  TEntScan s;
  ScanInit(s);
  ScanSetGroup(s, e);
  EachOfScan(s, [&](const TEntRec& m) { members.push_back(m.own); });
  if (members.empty()) members.push_back(e.own);
  UndoBeginStep();
  bool ok = true;
  TEntRec m;
  for (const TLglAddr& a : members) {
    if (!EntGet(m, a) || !EntDeleteNoted(m)) ok = false;
  }
  UndoEndStep(kMsgDeleteStep);
  return ok;
}

void UndoBeginStepClean() {
  SelSetClear(kSelSetScratch);
  TOpenDrawing* d = Dwg();
  if (d && CurDwgFile() && !IsNil(d->scratchLayer) && LglAddrValid(d->scratchLayer)) {
    // Only an unlinked layer: a stale address naming one of the drawing's
    // own layers must not empty it.
    TLyrRec l;
    if (GetLyr(d->scratchLayer, l) && LyrPosition(d->scratchLayer) < 0) LyrEmpty(d->scratchLayer);
  }
  UndoBeginStep();
}

// ---- Switches ------------------------------------------------------------------------------

void DbSwitchBarSetPort(ISwitchBarPort* port) { g_bar = port; }
ISwitchBarPort* DbSwitchBarPort() { return g_bar; }

void ToggleHatchDisplay() {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  d->hatchDisplay = d->hatchDisplay ? 0 : 1;
  InfoMsg(d->hatchDisplay ? kMsgHatchOn : kMsgHatchOff);
  if (g_bar) g_bar->SetHatch(d->hatchDisplay != 0);
  if (d->ui) d->ui->Redraw();
}

int16_t EnsureZakOn() { return EnsureZak(1); }
int16_t EnsureZakOff() { return EnsureZak(0); }
