// The entity expansion dispatchers: EntExpand, EntExpandPoints and
// EntExpandPolygons, with the symbol and reference-drawing instances and the
// visible attributes.

#include <cmath>

#include "kernel/expansion/expand.h"
#include "kernel/expansion/kindmask.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/geometry/matrix.h"

// The built-in routines of the kinds this module expands itself (kinds.cpp).
void ExpandBuiltinRoutines(TKindRoutines table[kEntKindLast + 1]);

namespace {

// Breaks entities down into lines, points or polygons: a dispatcher looks up the routine of the
// entity's kind and passes the caller's procedures on to it. Symbol and reference instances are
// handled here instead of through the table. They combine their placement with the incoming matrix
// and call the dispatcher again for each entity inside, so nesting is plain recursion. Depth,
// highlight and break state travel in the shared TDrawOpts, and whatever raises a counter there
// must lower it again. The routine table and the kind masks apply to all callers.
constexpr int kMaxChain = 1 << 22;  // a longer entity chain is taken as damaged

// The built-in routines are filled in on first access, also when that access is a registration. A
// registered routine therefore lands on top of them and is not overwritten later.
TKindRoutines* Table() {
  static TKindRoutines table[kEntKindLast + 1] = {};
  static bool ready = false;
  if (!ready) {
    ExpandBuiltinRoutines(table);
    ready = true;
  }
  return table;
}

// Applied to line kinds only: a line with attr 1 is expanded only while hatches are shown.
bool Starred(const TDrawOpts& o, const TEntRec& e) { return o.showHatches || e.attr != 1; }

// Bit n of ss stands for set n: ss = 5 belongs to sets 0 and 2. The unsigned cast keeps the sign
// bit from spreading in the shift. The set must not be negative; the caller passes only values
// above 0.
bool InExcludeSet(const TEntRec& e, int16_t set) { return set < 16 && (uint16_t(e.ss) >> set) & 1u; }

// The explode-output rule: symbol texts in the stroke font.
void ExplodeRule(TEntRec& ent) {
  // Changes the copy that was read for the walk, not the stored entity.
  if (ExpandSwitches().explodeOutput == 2 && ent.kind == VXEntTxt && ent.text.WinFontNum != 0)
    ent.text.WinFontNum = 0;
}

void PollBreak(TDrawOpts& o) {
  // Asks only until a break has been recorded. The result then stays in o, where the chain and
  // layer walks find it and stop at every level of nesting.
  if (o.pollBreak && o.breakResult == 0) o.breakResult = ExpandPort().CheckUserBreak();
}

// Walks an entity chain of a file from first along the next links.
template <class F>
void WalkChain(TDwgHandle file, TLglAddr at, TDrawOpts& o, bool stopOnBreak, F f) {
  TEntRec ent;
  // The count also ends a chain whose links run in a circle.
  for (int n = 0; n < kMaxChain && !IsNil(at); ++n) {
    if (stopOnBreak && o.breakResult != 0) break;
    if (!ExpandPort().EntGetFrom(file, at, ent)) break;
    // The link is saved before f runs, because f gets the record itself and may overwrite it, as
    // SymbolPolygons does when it reads other entities into it.
    const TLglAddr next = ent.next;
    f(ent);
    at = next;
  }
}

// Walks the layers of a reference drawing that the instance lists.
template <class F>
void WalkXrefLayers(const TEntRec& inst, TDrawOpts& o, F f) {
  IExpandPort& port = ExpandPort();
  if (inst.sym.handle <= 0) return;
  TPageFile* file = port.XrefFile(inst);
  if (!file) return;
  TLglAddr at;
  if (!port.LyrFirstFrom(file, at)) return;
  TLyrData lyr;
  for (int n = 0; n < 65536 && !IsNil(at); ++n) {
    if (o.breakResult != 0) break;
    if (!port.GetLyrFrom(file, at, lyr)) break;
    // A layer the instance does not list is passed over, but its record still supplies the link to
    // the next one.
    if (port.XrefHasLayerAtr(inst, lyr.name)) WalkChain(file, lyr.firstEnt, o, true, f);
    at = lyr.next;
  }
}

// An instance's entities come in the definition's coordinates with the
// placement in the matrix, which the plan must apply too (a plan drawing
// otherwise takes the points as they are); the switch is put back after.
struct TPlacedFrame {
  TDrawOpts& o;
  int16_t keep;
  // Nested instances each keep the value they found, so leaving an inner one gives the outer one
  // its setting back.
  explicit TPlacedFrame(TDrawOpts& opts) : o(opts), keep(opts.entMatrixSwitch) { o.entMatrixSwitch = 1; }
  ~TPlacedFrame() { o.entMatrixSwitch = keep; }
};

}  // namespace

namespace {
TExpandKindMasks g_kindMasks;
}  // namespace

void ExpandSetKindMasks(const TExpandKindMasks& masks) { g_kindMasks = masks; }
const TExpandKindMasks& ExpandKindMasks() { return g_kindMasks; }

// An empty member of r leaves the present routine in place, so one of the three can be replaced
// alone. Symbols and references are refused because the dispatchers branch off for them before
// they use the table.
bool ExpandSetKindRoutines(int kind, const TKindRoutines& r) {
  if (kind < kEntKindFirst || kind > kEntKindLast || kind == VXEntSym || kind == VXEntXref) return false;
  TKindRoutines& t = Table()[kind];
  if (r.expand) t.expand = r.expand;
  if (r.points) t.points = r.points;
  if (r.polygons) t.polygons = r.polygons;
  return true;
}

// Returns a copy, which a caller can keep before registering a routine of its own and register
// again later.
TKindRoutines ExpandKindRoutines(int kind) {
  if (kind < kEntKindFirst || kind > kEntKindLast) return TKindRoutines{};
  return Table()[kind];
}

// ---- EntExpand ----------------------------------------------------------------------

void EntExpand(TDrawOpts& o, TEntRec& e, int16_t value, uint8_t flag, const TMat4& m, TExpLineProc line,
               TExpPointProc point) {
  IExpandPort& port = ExpandPort();
  const TExpandSwitches& sw = ExpandSwitches();
  const bool dpl = sw.dplSwitch == 2;
  if (dpl) port.DplSetClip(true);
  // Overwrites the pen values in the caller's record. A zero highlight value leaves the entity's
  // own, and the spacing is used only together with a highlight line type.
  if (o.insideXref && o.hiliteOn) {
    if (o.hiliteColor != 0) e.color = o.hiliteColor;
    if (o.hiliteLinetype != 0) {
      e.linetype = o.hiliteLinetype;
      if (o.hiliteSpacing != 0) e.factor = o.hiliteSpacing;
    }
  }
  const bool ownValid = !IsNil(e.own);
  bool recording = false;
  // Only the outermost entity opens a display-list record; what lies inside an instance is
  // recorded as part of it. Value 1 records under the entity's address, value 0 deletes that
  // record.
  if (o.symDepth == 0 && dpl && flag && ownValid && !o.noRecording) {
    if (value == 1) {
      port.DplStart();
      port.DplSetPickId(e.own);
      recording = true;
    } else if (value == 0) {
      port.DplDelPickId(e.own);
    }
  }
  bool draw = true;
  if (ownValid && o.showHatches && e.hatched && !o.noHatch && port.EntHatchFound(e)) {
    // The port decides whether the outline is still drawn besides the hatch.
    draw = port.EntHatchBoundary(e);
    port.EntExpandHatch(o, e, value, flag, m, line, point);
  }
  if (sw.excludeSet > 0) draw = !InExcludeSet(e, sw.excludeSet);
  if (draw && e.kind >= kEntKindFirst && e.kind <= kEntKindLast && ExpandKindPasses(g_kindMasks.expand, e.kind)) {
    if (e.kind == VXEntSym) {
      ExpandSymbol(o, e, value, flag, m, line, point);
    } else if (e.kind == VXEntXref) {
      ExpandGroup(o, e, value, flag, m, line, point);
    } else if ((e.kind != VXEntLin && e.kind != VXEntLn3) || Starred(o, e)) {
      // A kind without a routine draws nothing.
      if (TKindExpand r = Table()[e.kind].expand) r(o, e, value, m, line, point);
    }
  }
  // Stands outside the draw test, so attributes are expanded even when the entity itself is held
  // back by the exclude set or a kind mask.
  if (o.attributes) EntExpandAttrs(o, e, value, m, line, point);
  // Closed only after the attributes, so that they belong to the same record.
  if (recording) {
    DplClearPickId();
    port.DplStop();
  }
  if (dpl) port.DplSetClip(false);
}

void ExpandSymbol(TDrawOpts& o, TEntRec& e, int16_t value, uint8_t flag, const TMat4& m, TExpLineProc line,
                  TExpPointProc point) {
  IExpandPort& port = ExpandPort();
  // Raised before the limit is tested and lowered on every path. The limit also ends the recursion
  // of a symbol that contains itself: with nestLimit 5, a sixth level is not expanded.
  ++o.symDepth;
  TSymDefInfo def;
  if (o.symDepth <= o.nestLimit && port.SymGetFrom(e.file, e.sym.symdef, def)) {
    def.max.z = def.min.z;
    TLineAttr pen;
    DrawGetPen(o, pen, e);
    TMat4 M;
    // Combines the placement with the surrounding matrix, so placements add up through the levels.
    MatrixMultiply(e.sym.modmat, m, M);
    ++o.matNesting;
    TPlacedFrame placed(o);
    const float scale = std::fabs(MatrixScaleFactor(M, true));
    if (o.insertionPoint) point(o, TVec3{0, 0, 0}, 2, value, pen, M);
    // A scale near zero would spoil the division below; such an instance shows its insertion point
    // at most.
    if (scale > 1e-6f) {
      bool box = false;
      if (o.alwaysBox) {
        box = true;
      } else if (o.symBoxPixels != 0) {
        // The pixel limit converted into definition units. With symBoxPixels 4, pixelX 10 and
        // scale 2 it is 20, and a symbol no larger than that in both x and y becomes a plain box.
        const float size = o.symBoxPixels * o.pixelX / scale;
        box = std::fabs(def.max.x - def.min.x) <= size && std::fabs(def.max.y - def.min.y) <= size;
      }
      if (box) {
        const TVec3 a = def.min, b{def.max.x, def.min.y, def.min.z}, c{def.max.x, def.max.y, def.min.z},
                    d{def.min.x, def.max.y, def.min.z};
        line(o, a, b, value, pen, M);
        line(o, b, c, value, pen, M);
        line(o, c, d, value, pen, M);
        line(o, d, a, value, pen, M);
      } else if (o.contents && o.symEntities) {
        WalkChain(e.file, def.firstEnt, o, true, [&](TEntRec& ent) {
          ExplodeRule(ent);
          // The instance's line type spacing multiplies that of its contents: factor 2 under
          // spacing 3 gives 6. A spacing of zero is taken as unset, since it would wipe out the
          // factor.
          if (pen.spacing > 1e-6f) ent.factor *= pen.spacing;
          EntExpand(o, ent, value, flag, M, line, point);
          PollBreak(o);
        });
      }
    }
    --o.matNesting;
  }
  --o.symDepth;
}

void ExpandGroup(TDrawOpts& o, TEntRec& e, int16_t value, uint8_t flag, const TMat4& m, TExpLineProc line,
                 TExpPointProc point) {
  // The highlight is fetched before insideXref is set; a reference expanded while the flag is set
  // uses the values already in o. EntExpand applies them only under that flag.
  if (!o.insideXref) ExpandPort().XrefGetHilite(o.hiliteOn, o.hiliteColor, o.hiliteSpacing, o.hiliteLinetype);
  o.insideXref = 1;
  // Counts towards the nesting limit of symbols too, and keeps entities of the reference from
  // opening display-list records.
  ++o.symDepth;
  TMat4 M;
  MatrixMultiply(e.sym.modmat, m, M);
  ++o.matNesting;
  {
    TPlacedFrame placed(o);
    WalkXrefLayers(e, o, [&](TEntRec& ent) {
      ExplodeRule(ent);
      EntExpand(o, ent, value, flag, M, line, point);
    });
  }
  --o.symDepth;
  --o.matNesting;
  o.insideXref = 0;
}

void EntExpandAttrs(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                    TExpPointProc point) {
  IExpandPort& port = ExpandPort();
  TLglAddr at = e.firstAtr;
  TAtrData a;
  TEntRec text;
  for (int n = 0; n < 65536 && !IsNil(at); ++n) {
    if (!port.AtrGetFrom(e.file, at, a)) break;
    // Must come before the tests below, or a skipped attribute would be read again and again.
    at = a.next;
    if (!a.visible || (a.state & 1)) continue;
    if (e.kind == VXEntPln && e.pln.Typ == 1 && port.AtrPlineTtLabel(e, a)) {
      // Visibility is asked again because the label call above was handed the attribute record and
      // may have changed it.
      if (a.visible) port.AtrExpandTtLabel(a, o, e, value, m, line, point);
    } else if (port.AtrToTextEnt(e, a, text)) {
      SetNil(text.firstAtr);  // the text of an attribute has no attributes of its own
      // With no address of its own the text is neither recorded nor searched for a hatch.
      SetNil(text.own);
      EntExpand(o, text, value, 0, m, line, point);
    }
  }
}

// ---- EntExpandPoints ------------------------------------------------------------------

void EntExpandPoints(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  // Points come from the entity itself or an instance's contents; hatches, attributes, highlight
  // and the exclude set play no part here.
  if (e.kind < kEntKindFirst || e.kind > kEntKindLast) return;
  if (!ExpandKindPasses(g_kindMasks.points, e.kind)) return;
  if (e.kind == VXEntSym) return PointsSymbol(o, e, value, m, point);
  if (e.kind == VXEntXref) return PointsGroup(o, e, value, m, point);
  if (e.kind == VXEntLin && !Starred(o, e)) return;
  if (TKindPoints r = Table()[e.kind].points) r(o, e, value, m, point);
}

void PointsSymbol(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  ++o.symDepth;
  TSymDefInfo def;
  // The depth limit is fixed at 5 here and does not follow nestLimit.
  if (o.symDepth <= 5 && ExpandPort().SymGetFrom(e.file, e.sym.symdef, def)) {
    TMat4 M;
    MatrixMultiply(e.sym.modmat, m, M);
    if (o.insertionPoint) point(o, TVec3{0, 0, 0}, M, value);
    if (o.contents && o.symEntities) {
      WalkChain(e.file, def.firstEnt, o, true, [&](TEntRec& ent) {
        EntExpandPoints(o, ent, value, M, point);
        PollBreak(o);
      });
    }
  }
  --o.symDepth;
}

void PointsGroup(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  ++o.symDepth;
  TMat4 M;
  MatrixMultiply(e.sym.modmat, m, M);
  ++o.matNesting;
  {
    TPlacedFrame placed(o);
    WalkXrefLayers(e, o, [&](TEntRec& ent) {
      EntExpandPoints(o, ent, value, M, point);
    });
  }
  --o.symDepth;
  --o.matNesting;
}

// ---- EntExpandPolygons -----------------------------------------------------------------

void EntExpandPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  // The range ends at VXEntWallJunc, so a polygon routine registered for a higher kind is not
  // called from here.
  if (e.kind < kEntKindFirst || e.kind > VXEntWallJunc) return;
  if (!ExpandKindPasses(g_kindMasks.polygons, e.kind)) return;
  if (e.kind == VXEntSym) return SymbolPolygons(o, e, m, proc, withNormals);
  if (e.kind == VXEntXref) return GroupPolygons(o, e, m, proc, withNormals);
  if (e.kind == VXEntLin && !Starred(o, e)) return;
  const TExpandSwitches& sw = ExpandSwitches();
  const bool sil = sw.shading && sw.kernelShadeOption;
  const bool cull = sw.shading && sw.viewShadeOption;
  // The table's routine is the starting point, and the shading options may replace it for the
  // solids below, even when it was registered from outside. Silhouettes take precedence over
  // culling. Cylinders, cones and truncated cones are culled only when closed: an open cylinder
  // with viewShadeOption alone keeps the table's routine.
  TKindPolygons r = Table()[e.kind].polygons;
  switch (e.kind) {
    case VXEntCyl:
      if (sil) r = CylinderSilhouettePolygons;
      else if (cull && e.sol.clos) r = CylinderCullPolygons;
      break;
    case VXEntCon:
      if (sil) r = ConeSilhouettePolygons;
      else if (cull && e.sol.clos) r = ConeCullPolygons;
      break;
    case VXEntTor:
      if (sil) r = TorusSilhouettePolygons;
      else if (cull) r = TorusCullPolygons;
      break;
    case VXEntBlk:
      if (cull) r = SkewBoxCullPolygons;
      break;
    case VXEntSlb:
      if (cull) r = SlabCullPolygons;
      break;
    case VXEntTrn:
      if (sil) r = TruncConeSilhouettePolygons;
      else if (cull && e.sol.clos) r = TruncConeCullPolygons;
      break;
    default:
      break;
  }
  if (r) r(o, e, m, proc, withNormals);
}

void SymbolPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  IExpandPort& port = ExpandPort();
  ++o.symDepth;
  TSymDefInfo def;
  if (o.symDepth <= 5 && port.SymGetFrom(e.file, e.sym.symdef, def)) {
    TMat4 M;
    MatrixMultiply(e.sym.modmat, m, M);
    // Saved now, because the loop below reads the symbol's entities over e.
    const TLglAddr own = e.own;
    TPageFile* file = e.file;
    // The instance record itself is the read buffer; it is read back afterwards.
    TLglAddr at = def.firstEnt;
    for (int n = 0; n < kMaxChain && !IsNil(at) && o.breakResult == 0; ++n) {
      if (!port.EntGetFrom(file, at, e)) break;
      const TLglAddr next = e.next;
      // A nested symbol overwrites e as well and restores only its own record, which is why the
      // next link was taken beforehand.
      EntExpandPolygons(o, e, M, proc, withNormals);
      PollBreak(o);
      at = next;
    }
    // Gives the caller its instance back by reading it from the file, so changes made to e only in
    // memory are lost. It runs after a break too.
    if (!port.EntGetFrom(file, own, e)) port.ReportDbError(100);
  }
  --o.symDepth;
}

void GroupPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  ++o.symDepth;
  TMat4 M;
  MatrixMultiply(e.sym.modmat, m, M);
  ++o.matNesting;
  {
    TPlacedFrame placed(o);
    // Unlike SymbolPolygons, this reads into the walk's own record, so e stays as it was and needs
    // no reading back.
    WalkXrefLayers(e, o, [&](TEntRec& ent) {
      EntExpandPolygons(o, ent, M, proc, withNormals);
    });
  }
  --o.symDepth;
  --o.matNesting;
}
