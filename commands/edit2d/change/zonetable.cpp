// The zone table of the change command.
#include "commands/edit2d/change/zonetable.h"

#include "commands/edit2d/editkit.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/geometry/wallparts.h"
#include "kernel/database/layerops.h"
#include "platform/text/codepage.h"

#include <vector>

namespace {
// Fills the zone table editor from the drawing's layers and carries the confirmed rows back into
// walls, openings, junctions and polylines. ZoneTableShow has to come first: it creates the form
// and the sorted name list that ZoneTableApply reads, and ZoneTableApply frees the form at its
// end. A row is resolved to the zone's layers by group, and each such layer is made current before
// its entities move, because the entity scan works on the current layer. Deletions are found by
// comparing the opening list with the rows that are left.
constexpr int16_t kLabelChange = 3529;

bool ZoneParts(const TLyrRec& l, std::string& zone, std::string& group) {
  ShortStr<kZoneNameLen> z;
  ShortStr<kZoneGroupLen> g;
  ShortStr<kZoneSuffixLen> x;
  if (!LyrZoneParts(l, z, g, x)) return false;
  zone = StrStd(z);
  group = StrStd(g);
  return true;
}
std::string ZoneOf(const TLyrRec& l) {
  std::string z, g;
  ZoneParts(l, z, g);
  return z;
}

// Hands f a copy of each layer record in chain order. The guard ends the walk after 65536 layers
// should the chain run in a circle.
template <typename F>
void WalkLayers(F f) {
  int guard = 0;
  for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && guard < 65536; ++guard) {
    TLyrRec l;
    if (!GetLyr(at, l)) break;
    // Taken before f runs, since ZoneDeleteLayers deletes the layer inside f and the link must not
    // be read from it afterwards.
    const TLglAddr next = l.next;
    f(l);
    at = next;
  }
}

bool GroupLayer(const std::string& zone, void (*group)(PStr), TLyrRec& l) {
  ShortStr<kZoneGroupLen> g;
  group(g);
  return ZoneLyrGet(Str255(zone), g, true, l);
}

// The "CON" layer's levels, the zone made current; false when the name
// does not qualify or the layer has no working space.
bool ZoneConLevels(const std::string& zone, float& base, float& hite) {
  TLyrRec l;
  if (!GroupLayer(zone, ZoneGroupCON, l)) return false;
  std::string back = ZoneOf(l);
  if (back.empty() || back.size() > 4 || back[0] == ' ') return false;
  if (!ZoneLyrSetCurrentCON(Str255(back))) return false;
  return LyrGetWorkspace(l, base, hite);
}

// With workspace set the layer's own levels change too; without it, as for the DIM group, only its
// entities move. If the layer cannot be made current the entities stay where they were, as the
// scan would otherwise run over another layer.
void MoveLayer(TLyrRec& l, float base, float hite, float oldBase, bool workspace) {
  if (workspace) {
    UndoNoteLayerFwd(l);
    LyrSetWorkspace(l, base, hite);
    DwgSetF32(kS1BaseHeight, base);
    DwgSetF32(kS1TopHeight, hite);
  }
  if (!LyrSetCurrent(l.own, true)) return;
  ZoneLyrEntsSetLevels(base, hite, oldBase);
}
}  // namespace

TZoneTableFactory& ZoneTableFormFactory() {
  static TZoneTableFactory factory = nullptr;
  return factory;
}

bool ZoneNameQualifies(std::string& name) {
  if (name.empty() || name.size() > 4 || name[0] == ' ') return false;
  for (char& c : name)
    c = char(plat::CharUpper(plat::kAsciiCase, uint8_t(c)));
  return true;
}

void ZoneListInsert(TZoneList& list, const std::string& name) {
  if (list.count >= kZoneListMax) return;
  int i = 0;
  while (i < list.count && list.names[i] < name) ++i;
  if (i < list.count && list.names[i] == name) return;
  // Moves the tail up from the end so no name is overwritten: inserting B into A, C stops at slot
  // 1, shifts C to slot 2 and puts B between them.
  for (int j = list.count; j > i; --j) list.names[j] = list.names[j - 1];
  list.names[i] = name;
  ++list.count;
}

bool ZoneFloorThickness(const TLyrRec& l, float& thickness) {
  bool found = false;
  TEntRec e{};
  for (TLglAddr a = l.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) {
    if (e.kind == VXEntPln && e.pln.Typ == 2) {
      // The loop goes on after a hit, so a later floor polyline replaces the value of an earlier
      // one.
      thickness = e.pln.hite - e.pln.base;
      found = true;
    }
  }
  return found;
}

bool ZoneTableShow(TZoneTableState& z) {
  // An existing form means a table is still open; its state is left alone.
  if (z.form) return false;
  TZoneTableFactory make = ZoneTableFormFactory();
  if (!make || !Dwg()) return false;
  z.form = make();
  if (!z.form) return false;
  z.list = TZoneList{};
  WalkLayers([&](const TLyrRec& l) {
    std::string zone, group;
    if (!ZoneParts(l, zone, group)) return;
    std::string listed = zone;
    // Any layer of a zone can bring the name into the list, but a row needs a CON layer and a FLO
    // layer that both have working-space levels.
    if (ZoneNameQualifies(listed)) ZoneListInsert(z.list, listed);
    if (group != "CON") return;
    if (!ZoneLyrSetCurrentCON(Str255(zone))) return;
    float base, hite;
    if (!LyrGetWorkspace(l, base, hite)) return;
    TLyrRec flo;
    float fb, fh;
    if (!GroupLayer(zone, ZoneGroupFLO, flo) || !LyrGetWorkspace(flo, fb, fh)) return;
    float ceiling = 0;
    if (!ZoneFloorThickness(flo, ceiling)) ceiling = 0;
    z.form->AddZoneRow(zone, base, hite, ceiling);
  });
  z.form->FinishList();
  int32_t deleted = 0, created = 0;
  if (!z.form->RunZoneEditor(deleted, created)) {
    z.form.reset();
    return false;
  }
  z.deleted = deleted;
  z.inserted = created;
  return true;
}

void ZoneTableApply(TZoneTableState& z) {
  if (!z.form) return;
  IZoneTableForm& f = *z.form;
  // The total row is counted but is no zone: with 4 rows below the header, rows 1 to 3 are read.
  const int rows = f.ZoneRowCount() - 1;
  std::vector<std::string> rowNames;
  UndoBeginStep();
  for (int r = 1; r <= rows; ++r) {
    std::string name;
    float base, hite;
    if (!f.ReadZoneRow(r, name, base, hite)) continue;
    rowNames.push_back(name);
    float oldBase, oldHite;
    if (!ZoneConLevels(name, oldBase, oldHite)) continue;
    // Exact comparison against the CON layer's stored levels; a row that equals them in both
    // leaves its entities untouched.
    z.baseChanged = oldBase != base;
    z.hiteChanged = oldHite != hite;
    if (!z.baseChanged && !z.hiteChanged) continue;
    z.oldBase = oldBase;
    z.oldHite = oldHite;
    for (auto group : {ZoneGroupCON, ZoneGroupFLO, ZoneGroupROM}) {
      TLyrRec l;
      if (GroupLayer(name, group, l)) MoveLayer(l, base, hite, oldBase, true);
    }
    TLyrRec dim;
    if (GroupLayer(name, ZoneGroupDIM, dim)) MoveLayer(dim, base, hite, oldBase, false);
  }
  UndoEndStep(kLabelChange);
  if (z.deleted > 0) {
    for (const std::string& n : rowNames)
      for (int i = 0; i < z.list.count; ++i)
        if (z.list.names[i] == n) {
          // Names still in a row are blanked, so those left over are the candidates for deletion.
          // With A, B, C listed, rows A and C and one deletion, only B remains and its layers go.
          z.list.names[i].clear();
          break;
        }
    int32_t done = 0;
    for (int i = 0; i < z.list.count && done < z.deleted; ++i) {
      if (z.list.names[i].empty()) continue;
      ZoneDeleteLayers(z.list.names[i]);
      ++done;
    }
  }
  z.form.reset();
}

void ZoneEntSetLevels(TEntRec& e, float base, float hite, float oldBase) {
  // The undo note and the erasing both need the entity as it was, so they come before the levels
  // change.
  UndoNoteChanged(e);
  EditDraw(e, 0);
  switch (e.kind) {
    case VXEntPln:
      if (e.pln.Typ == 2) {
        // A floor lies on top of the zone and keeps its thickness: one 30 thick in a zone going to
        // 0 and 250 ends up at 250 to 280.
        const float own = e.pln.hite - e.pln.base;
        e.pln.base = hite;
        e.pln.hite = hite + own;
      } else if (e.pln.Typ == 1 || e.pln.Typ == 3) {
        e.pln.base = base;
        e.pln.hite = hite;
      }
      break;
    case VXEntWall:
      e.wall.Bound.Base = base;
      e.wall.Bound.Hite = hite;
      break;
    case VXEntWallJunc:
      e.junc.Bound.Base = base;
      e.junc.Bound.Hite = hite;
      e.junc.Surf.Base = base;
      e.junc.Surf.Hite = hite;
      break;
    case VXEntWallOpen: {
      const int16_t k = e.wopen.Kind;
      // The opening's height is kept in both cases below; kind 3 also keeps its distance from the
      // zone's base. With the base going from 0 to 100, a kind 3 opening at 90 to 210 moves to 190
      // to 310.
      const float own = e.wopen.Bound.Hite - e.wopen.Bound.Base;
      if (k == 1 || k == 2 || k == 4 || k == 5 || k == 6) {
        e.wopen.Bound.Base = base;
        e.wopen.Bound.Hite = base + own;
      } else if (k == 3) {
        e.wopen.Bound.Base = base + (e.wopen.Bound.Base - oldBase);
        e.wopen.Bound.Hite = e.wopen.Bound.Base + own;
      }
      break;
    }
    default: break;
  }
  // Parts of walls live in their wall's chain, not in a layer's.
  if (e.kind == VXEntWallOpen || e.kind == VXEntWallJunc) EntRewrite(e);
  else EntUpdate(e);
  EditDraw(e, 1);
}

int32_t ZoneLyrEntsSetLevels(float base, float hite, float oldBase) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, kScanLayer);
  int32_t count = 0;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    // The copy is changed while e stays as it was read, because ScanNext goes on from e.
    TEntRec r = e;
    ZoneEntSetLevels(r, base, hite, oldBase);
    ++count;
    if (e.kind == VXEntWall) {
      TEntRec p{};
      int guard = 0;
      for (TLglAddr pa = r.wall.firstChild; !IsNil(pa) && guard < 100000 && EntGetAt(p, pa, r.file); ++guard) {
        const TLglAddr next = p.next;
        ZoneEntSetLevels(p, base, hite, oldBase);
        ++count;
        pa = next;
      }
    }
    // Tested only after a wall's parts are through, so a break does not separate a wall from its
    // parts. Entities already moved stay moved.
    if (CheckUserBreak()) break;
  }
  ShowCountMsg(count);
  return count;
}

void ZoneDeleteLayers(const std::string& name) {
  WalkLayers([&](const TLyrRec& l) {
    std::string zone, group;
    if (!ZoneParts(l, zone, group) || zone != name) return;
    if (l.Visible) LyrDraw(l, 0);
    LyrDelete(l.own);
  });
}
