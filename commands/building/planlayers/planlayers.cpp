// The plan of a storey generated from its construction layer.
#include "commands/building/planlayers/planlayers.h"

#include "commands/building/planlayers/targetlayers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "commands/edit2d/editkit.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/hatchfile.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/entfill.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/hatch/hatching.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/transform.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/expansion/walls/walloutline.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/waco.h"

namespace {

// Turns the entities of a zone's source layer into plan geometry on four target layers.
// PlanLayersBuild finds the source and the targets, collects the entity addresses and sends walls
// to PlanWallToTargets, polylines to PlanPolyline and other kinds to PL2 as flattened copies. The
// array out, indexed by the kPlTarget constants, and the undo flag go along with each call; undo
// is off only when the targets are temporary layers bound for files. The settings blocks are
// read-only during a build and reach the wall-line walk through WallLinesPrepare.
constexpr float kUnitsPerMetre = 1000.0f / 0.79375f;
constexpr int16_t kMsgLetters = 6237;
constexpr int16_t kUndoPlan = 2909;
constexpr int kPlineKindExploded = 3;

// The appended digits guarantee four letters however short the message is: a message "AB" would
// give A, B, 1 and 2.
std::string Letters() { return GetMsgString(kMsgLetters) + "1234"; }

// Hatches a closed polyline with every line family of the named pattern.
void HatchOutline(TEntRec& pl, const std::string& pattern, float scale, float angle) {
  FileCtl f;
  if (HatchFileOpen(f) != 0) return;
  if (!HatchFileFind(f, ShortStr<8>(pattern))) {
    // The file is already open here, so this early return has to close it as well.
    HatchFileClose(f);
    return;
  }
  TEntScan scan{};
  ScanInit(scan);
  // Restricts the scan to this one polyline, so other entities of the layer do not act as
  // boundaries.
  ScanSetEntity(scan, pl.own);
  THatchLineBlock block{};
  block.store = 1;
  int16_t stop = 0;
  TVec3 min{}, max{};
  EntExtentsMerge(pl, min, max, 1);
  // Each line read is one family of the pattern and gets its own hatching pass; a nonzero stop
  // ends the loop early.
  while (stop == 0 && HatchFileReadLine(f, block.line))
    HatchBoundary(Dwg()->pen, scan, block, min.z, max.z, TVec3{0, 0, 0}, angle, scale, 1, Dwg()->pen.color, 4,
                  DwgCurLayer(), min, max, 0, stop, 0);
  HatchFileClose(f);
  // Rereads the record so that the caller goes on with the stored state of the polyline.
  EntGet(pl, pl.own);
}

std::string PatternOf(const THatch& h) {
  // Byte 0 is the length; the cap of 8 keeps a larger length byte from reading on past the name.
  return std::string(reinterpret_cast<const char*>(h.Pattern + 1), std::min<int>(h.Pattern[0], 8));
}

// The fill attribute: a colour 1..240 (another gives 1). True only when the
// attribute was new and the entity was written back with it.
bool SetFillColour(TEntRec& e, int16_t colour) {
  if (colour < 1 || colour > 240) colour = 1;
  Str255 name;
  SetFillColorAtrName(name, 12);
  TAtrRec a;
  if (AtrFindFrom(e.file, e.firstAtr, name, a) && a.kind == kAtrInt) {
    a.ival = colour;
    AtrUpdate(a);
    return false;
  }
  AtrInit(a, kAtrInt);
  StrFromView(a.name, 12, name.view());
  a.ival = colour;
  if (!AtrAdd(a, e.firstAtr, e.lastAtr)) return false;
  // The ends of the attribute list are fields of the entity record, so the record is written after
  // the add or the new attribute would not be reachable from it.
  return EntUpdate(e);
}

void WallLinesPrepare(const TEntRec& wall, const TWallLineBlock15& b15, const TWallLineBlock16& b16,
                      TWallLines& r) {
  WallLinesInit(wall, r);
  const bool lines = b15.flags[kPlWallLines] != 0;
  // One flag drives all these options, so they are on or off together.
  r.WithPartSymbols = r.WithOpeningDrawing = r.WithColour2Lines = r.WithSymbolLines = lines;
  // The sides and ends are the wall's outline edges.
  r.WithOutline = lines;
  r.WithKind3Symbols = b15.flags[kPlPen] != 0;
  // The block's length serves as the cut height; zero or a negative value keeps what WallLinesInit
  // set.
  if (b15.length > 0) r.CutHeight = b15.length;
  r.PlanFolder12 = ShortStr<8>(PlanName(b15.name1));
  r.PlanFolder3 = ShortStr<8>(PlanName(b15.name2));
  r.PartFolder12 = ShortStr<8>(PlanName(b16.names[0]));
  r.PartFolder3 = ShortStr<8>(PlanName(b16.names[1]));
  r.LayerFolder = ShortStr<8>(PlanName(b16.names[2]));
}

// A polyline of the construction onto the plan: hatched copy on PLH, the
// copy on PL2 flat or exploded into its segments.
void PlanPolyline(const TEntRec& src, const TLyrRec& source, const TLglAddr out[4], const TWallLineBlock15& b15,
                  bool undo) {
  THatch h{};
  // Only a closed polyline that carries a hatch gets the extra copy on PLH.
  if (b15.flags[kPlHatch] && src.pln.pclos && EntFindHatch(src, h)) {
    TEntRec copy;
    if (EntCopy(src, copy, 0) && EntMoveToLayer(copy, out[kPlTargetPLH])) {
      float base = 0, hite = 0;
      LyrGetWorkspace(source, base, hite);
      // The hatched copy is flat too: it lies at the base height of the source layer and has no
      // height of its own.
      copy.pln.base = base;
      copy.pln.hite = 0;
      EntUpdate(copy);
      // Polylines keep their own hatch scale and angle 0; b15.hatchScale and the hatch-along flag
      // act on walls only.
      HatchOutline(copy, PatternOf(h), h.Scale.get(), 0.0f);
      TargetEntityFinish(copy, copy.index != 0, undo);
    }
  }
  // A second copy, independent of the hatched one, so the lines reach PL2 whether or not a hatch
  // was made.
  TEntRec copy;
  if (!EntCopy(src, copy, 0) || !EntMoveToLayer(copy, out[kPlTargetPL2])) return;
  if (src.pln.Typ == kPlineKindExploded) {
    TLglAddr cursor = copy.own, first{}, last{};
    bool outline = true;
    TLineAttr pen;
    // The segments take the pen of the polyline, not that of the drawing.
    EntGetProps(copy, pen);
    while (PlineNextLoop(copy, cursor, first, last)) {
      TPolyvertRec v{};
      int guard = 0;
      // The guard ends the walk after 100000 vertices, should the chain never reach a nil address.
      for (TLglAddr a = first; !IsNil(a) && guard++ < 100000; a = v.next) {
        if (!PolyvertGetFrom(v, a, first, copy.file)) break;
        // The last vertex of an open outline starts no segment: four vertices give three lines
        // when open and four when closed. Loops after the first are not cut short here.
        if (v.last && outline && !copy.pln.pclos) break;
        TEntRec seg{};
        PolyvertToEnt(v, seg);
        EntSetProps(seg, pen);
        if (!EntAdd(seg, pen, out[kPlTargetPL2])) break;
        EntEnlarge(seg, TVec3{0, 0, 0}, TVec3{1, 1, 0});
        TargetEntityFinish(seg, true, undo);
      }
      outline = false;
    }
    // The copy served only as the source of the vertices and would otherwise lie on PL2 under its
    // own segments.
    EntDelete(copy);
    return;
  }
  // The z factor of 0 flattens the copy: a point at (5, 7, 3) goes to (5, 7, 0).
  EntEnlarge(copy, TVec3{0, 0, 0}, TVec3{1, 1, 0});
  TargetEntityFinish(copy, copy.index != 0, undo);
}

// The four targets of a typed name as layers of the drawing.
bool NamedTargets(const std::string& typed, TLglAddr out[4], bool undo) {
  for (int i = 0; i < 4; ++i)
    if (!TargetLayerNamed(PlanTargetName(typed, i), out[i], undo)) return false;
  return true;
}

// The zone's target layers.
bool ZoneTargets(PCStr zone, TLglAddr out[4], bool undo) {
  for (int i = 0; i < 4; ++i) {
    char g[4];
    PlanTargetGroup(i, g);
    if (!TargetLayerOfZone(zone, ShortStr<kZoneGroupLen>(g), out[i], undo)) return false;
  }
  return true;
}

}  // namespace

std::string PlanName(const uint8_t* s) {
  return std::string(reinterpret_cast<const char*>(s + 1), std::min<int>(s[0], 8));
}

void PlanNameSet(uint8_t* s, const std::string& v) {
  // Longer names are cut, so a nine-character name is stored as its first eight with a length byte
  // of 8.
  const std::string t = v.size() > 8 ? v.substr(0, 8) : v;
  // Clearing all 10 bytes keeps the tail of a longer earlier name out of the stored block.
  std::memset(s, 0, 10);
  s[0] = uint8_t(t.size());
  std::memcpy(s + 1, t.data(), t.size());
}

void PlanSettingsDefaults(TWallLineBlock15& b15, TWallLineBlock16& b16) {
  b15 = TWallLineBlock15{};
  b16 = TWallLineBlock16{};
  // On by default are the wall lines (0), layers of the drawing (5) and the class 3 pen (6);
  // hatch, hatch along, table and pieces are off.
  const uint8_t flags[8] = {255, 0, 0, 0, 0, 255, 255, 0};
  std::memcpy(b15.flags, flags, 8);
  // One metre, 1000 / 0.79375 or about 1259.84 units.
  b15.length = kUnitsPerMetre;
  b15.colour = 1, b15.lineType = 3, b15.width = 1;
  b15.penFactor = Dwg() ? Dwg()->pen.spacing : 0.0f;
  b15.penOvershoot = Dwg() ? Dwg()->pen.ovrshut : 0.0f;
  b15.hatchScale = 1.0f;
}

void PlanSettingsRead(TWallLineBlock15& b15, TWallLineBlock16& b16) {
  // When the read fails both blocks are reset, so the caller never works with half-filled
  // settings.
  if (!GetIdBlocks15and16(&b15, &b16)) PlanSettingsDefaults(b15, b16);
}

bool PlanSettingsWrite(const TWallLineBlock15& b15, const TWallLineBlock16& b16) {
  return PutIdBlocks15and16(&b15, &b16);
}

void PlanTargetGroup(int i, char group[4]) {
  static const char* const kGroups[4] = {"PL2", "PLA", "PLH", "PLS"};
  // Copies the closing zero too, so group needs room for 4 bytes; the mask wraps an index of 4 to
  // 0.
  std::memcpy(group, kGroups[i & 3], 4);
}

// A name of 8 characters leaves no room for the letter: its last character
// gives way, so that the four names stay distinct.
std::string PlanTargetName(const std::string& typed, int i) {
  // "GROUND01" is cut to "GROUND0" before the letter, while "PLAN" is kept whole and becomes five
  // characters.
  const std::string base = typed.size() > 7 ? typed.substr(0, 7) : typed;
  return base + Letters()[size_t(i & 3)];
}

void PlanWallToTargets(const TEntRec& wall, const TLglAddr out[4], const TWallLineBlock15& b15,
                       const TWallLineBlock16& b16, bool undo) {
  TWallLines r{};
  // A wall whose colour is not positive is never filled, whatever the setting.
  const bool fill = b15.fill != 0 && wall.color > 0;
  THatch h{};
  const bool hatch = b15.flags[kPlHatch] != 0 && EntFindHatch(wall, h);
  if (fill || hatch) {
    // The outline, made once, carries both the fill and the hatch.
    WallLinesPrepare(wall, b15, b16, r);
    TLglAddr pa;
    TEntRec pl;
    if (WallOutlinePolyline(wall, r, pa) && EntGet(pl, pa)) {
      EntMoveToLayer(pl, out[kPlTargetPLH]);
      if (fill) {
        pl.color = wall.color;
        EntUpdate(pl);
        // The fill is made only after the new attribute is stored and the record read again.
        if (SetFillColour(pl, wall.color) && EntGet(pl, pl.own)) EntFill(pl, 1);
      }
      if (hatch) {
        float scale = h.Scale.get();
        // The setting multiplies the wall's own scale, 2.0 * 1.5 = 3.0; zero or a negative value
        // leaves that scale alone.
        if (b15.hatchScale > 1e-6f) scale *= b15.hatchScale;
        TVec3 p1, p2;
        WaCoGetLine(wall.wall.Bound, p1, p2);
        // The direction of the wall's line in radians: from (0, 0) to (3, 3) it is about 0.785.
        const float angle = b15.flags[kPlHatchAlong] ? std::atan2(p2.y - p1.y, p2.x - p1.x) : 0.0f;
        HatchOutline(pl, PatternOf(h), scale, angle);
      }
      TargetEntityFinish(pl, pl.index != 0, undo);
    }
  }
  // Needed in both cases: without fill or hatch r is not set up yet, and after them the walk must
  // start from a fresh state.
  WallLinesPrepare(wall, b15, b16, r);
  if (b15.flags[kPlPieces]) {
    WallLinesCutEnds(wall, r);
    // Tries the layer numbers 1 to 19; a number without a band is skipped and does not end the
    // loop.
    for (int i = 1; i <= 19; ++i) {
      TEntRec band;
      if (WallLayerBandPolyline(wall, r, i, band)) {
        EntMoveToLayer(band, out[kPlTargetPLH]);
        TargetEntityFinish(band, band.index != 0, undo);
      }
    }
  }
  TEntRec line;
  while (WallLinesNext(wall, r, line, false)) {
    // Class, pen and attribute list are saved before EntAdd, which is given the drawing's pen and
    // files the record as a new entity.
    const int16_t kind = line.user0;
    const bool hadCadid = line.index != 0;
    const TLineAttr pen{line.color, line.linetype, line.width, line.attr, line.factor, line.ovrshut};
    const TLglAddr firstAtr = line.firstAtr, lastAtr = line.lastAtr;
    SetNil(line.next), SetNil(line.prev);
    if (!EntAdd(line, Dwg()->pen, out[kPlTargetPL2])) break;
    // The attributes are copied into a list of the new entity's own, which can only be done once
    // it has been added.
    if (!IsNil(firstAtr)) AtrCopyListLocal(firstAtr, lastAtr, line.firstAtr, line.lastAtr);
    line.color = pen.color, line.linetype = pen.linetype, line.width = pen.width;
    line.factor = pen.spacing, line.ovrshut = pen.ovrshut;
    // Class 3 lines take the block's pen over the one just restored, so this has to come second.
    if (kind == 3 && b15.flags[kPlPen]) {
      line.color = b15.colour, line.linetype = b15.lineType, line.width = b15.width;
      line.factor = b15.penFactor, line.ovrshut = b15.penOvershoot;
    }
    // Classes 2 and 3 go to PLA, 4 to PLS and the others stay on PL2, where each line was first
    // added.
    const int target = kind == 2 || kind == 3 ? kPlTargetPLA : kind == 4 ? kPlTargetPLS : kPlTargetPL2;
    if (target != kPlTargetPL2) EntMoveToLayer(line, out[target]);
    TargetEntityFinish(line, hadCadid, undo);
  }
}

bool PlanTargetsHoldEntities(const TLglAddr& layer, const std::string& typed, const TWallLineBlock15& b15) {
  if (!typed.empty()) {
    // Layer files replace nothing in the drawing, so there is nothing to ask about.
    if (b15.flags[kPlMode] == 0) return false;
    for (int i = 0; i < 4; ++i) {
      TLglAddr at;
      // Only looks the layers up, and a layer that does not exist counts as empty.
      if (LyrFind(ShortStr<8>(PlanTargetName(typed, i)), at) && TargetLayerHoldsEntities(at)) return true;
    }
    return false;
  }
  ShortStr<kZoneNameLen> zone;
  TLyrRec source;
  // Without a source nothing would be replaced; PlanLayersBuild makes the same test and reports
  // it.
  if (!TargetSourceOf(layer, zone, source)) return false;
  for (int i = 0; i < 4; ++i) {
    char g[4];
    PlanTargetGroup(i, g);
    TLyrRec l;
    if (ZoneLyrGet(zone, ShortStr<kZoneGroupLen>(g), false, l) && TargetLayerHoldsEntities(l.own)) return true;
  }
  return false;
}

int16_t PlanLayersBuild(const TLglAddr& layer, const std::string& typed, const TWallLineBlock15& b15,
                        const TWallLineBlock16& b16) {
  ShortStr<kZoneNameLen> zone;
  TLyrRec source;
  if (!TargetSourceOf(layer, zone, source)) return kPlanNoSource;
  // Layer files are made on temporary layers; layers of the drawing take
  // the entities directly, in one undo step.
  const bool files = !typed.empty() && b15.flags[kPlMode] == 0;
  const bool undo = !files;
  TLglAddr out[4];
  TLyrRec temp[4];
  int made = 0;
  bool ok = true;
  if (undo) UndoBeginStep();
  if (files) {
    for (; made < 4 && ok; ++made) ok = LyrCreate(temp[made]);
    if (ok)
      for (int i = 0; i < 4; ++i) out[i] = temp[i].own;
    else
      --made;
  } else {
    ok = typed.empty() ? ZoneTargets(zone, out, undo) : NamedTargets(typed, out, undo);
  }
  int16_t result = kPlanBuilt;
  if (!ok) {
    result = kPlanNoTargets;
  } else {
    RedrawDrawing(false);
    // The addresses are gathered before anything is added, so the new entities cannot disturb the
    // running scan.
    std::vector<TLglAddr> all;
    TEntScan scan{};
    ScanInit(scan);
    ScanSetLayer(scan, source.own);
    TEntRec e{};
    for (TLglAddr at = ScanFirst(scan); !IsNil(at) && EntGet(e, at); at = ScanNext(e, scan)) all.push_back(at);
    for (const TLglAddr& at : all) {
      if (CheckUserBreak() != 0) {
        // ok stays true after a break, so files are still saved with what was made so far.
        result = kPlanBroken;
        break;
      }
      if (!EntGet(e, at)) continue;
      if (e.kind == VXEntWall) {
        PlanWallToTargets(e, out, b15, b16, undo);
      } else if (e.kind == VXEntPln) {
        PlanPolyline(e, source, out, b15, undo);
      } else {
        TEntRec copy;
        if (!EntCopy(e, copy, 0) || !EntMoveToLayer(copy, out[kPlTargetPL2])) continue;
        EntEnlarge(copy, TVec3{0, 0, 0}, TVec3{1, 1, 0});
        TargetEntityFinish(copy, copy.index != 0, undo);
      }
    }
  }
  // Runs after a failure too, with ok false, so that the temporary layers already made are not
  // left behind.
  if (files)
    for (int i = 0; i < made; ++i) TargetLayerSaveAndFree(temp[i], PlanTargetName(typed, i), ok);
  // Closes the step opened above; the one earlier return comes before that step begins.
  if (undo) UndoEndStep(kUndoPlan);
  return result;
}
