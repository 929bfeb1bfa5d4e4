// The area-fill pass (fillpass.h).

#include "kernel/expansion/hatch/fillpass.h"

#include <vector>

#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/symbols.h"
#include "kernel/expansion/areas/entfill.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/areas/plinepoints.h"
#include "kernel/expansion/faces/polytri.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"

namespace {

// Walks the layers of the current drawing and sends the entities that qualify by their fill
// attribute to the area-fill routines. FillPassLayers picks the layer order, FillLayer walks a
// layer's chain, FillCheck decides whether an entity is to be filled, and FillDispatch chooses
// how: directly, as triangles, as one joined outline, or by descending into a symbol. The walks
// share g_status, which FillPassLayers clears at its start; once a fill leaves it non-zero, the
// chain walks end and FillEntity and FillEntityMatrix do nothing. FillPassSelSet stands apart and
// hands its set's members straight to EntFill.
constexpr int kMaxChain = 1 << 22;
constexpr int kMaxSymbolDepth = 16;  // symbols nested deeper are taken as a loop

int16_t g_status = 0;
// FillEntity and FillEntityMatrix have no mode argument and read it here; FillDispatch sets it
// before each fill.
int16_t g_mode = 1;
// Current symbol nesting, counted by both SymbolHasFillColor and FillDispatch, so every increment
// needs its decrement before the function returns.
int g_depth = 0;

TPageFile* FileOf(const TEntRec& e) { return e.file ? e.file : CurDwgFile(); }

bool HasFillAttr(const TEntRec& e) {
  if (IsNil(e.firstAtr)) return false;
  TPageFile* file = FileOf(e);
  if (!file) return false;
  Str255 name;
  SetFillColorAtrName(name, Str255::cap);
  TAtrRec a;
  return AtrFindFrom(file, e.firstAtr, name, a);
}

// Results 1 and 2 count as "go on" and become 0; any other value is kept and, unless it is 0,
// stops the pass.
void Settle(int16_t r) { g_status = (r == 1 || r == 2) ? 0 : r; }

template <class F>
void WalkChain(TPageFile* file, TLglAddr at, F f) {
  TEntRec e;
  for (int n = 0; n < kMaxChain && !IsNil(at) && g_status == 0; ++n) {
    if (!EntGetFrom(e, at, file)) return;
    // The next address is taken before f runs, because f gets the record by reference and may
    // change it.
    const TLglAddr next = e.next;
    f(e);
    at = next;
  }
}

// The entities of a symbol's definition.
template <class F>
void SymbolEntities(const TEntRec& sym, F f) {
  TSymRec def;
  TPageFile* file = FileOf(sym);
  if (!file || !SymGetFrom(file, def, sym.sym.symdef)) return;
  WalkChain(file, def.firstEnt, f);
}

void Fill(const TEntRec& e, bool withMatrix, const TMat4& m) {
  if (withMatrix)
    FillEntityMatrix(e, m);
  else
    FillEntity(e);
}

struct TTriFill {
  bool withMatrix;
  const TMat4* m;
};
void OnTriangle(const TEntRec& t, const TTriSource&, void* user) {
  const TTriFill& f = *static_cast<TTriFill*>(user);
  // The triangulation may still deliver triangles after a stop; they are passed over here.
  if (g_status == 0) Fill(t, f.withMatrix, *f.m);
}

void FillPolygonWithHoles(const TEntRec& e, bool withMatrix, const TMat4& m) {
  TEntRec copy = e;
  // Ownership and chain links are cleared so that no triangle made from this copy appears linked
  // into the drawing.
  SetNil(copy.own);
  SetNil(copy.next);
  TTriFill f{withMatrix, &m};
  // The triangles carry the polygon's attributes, so they keep its fill colour.
  struct TKeep {
    const TEntRec* src;
    TTriFill* fill;
  } keep{&copy, &f};
  TriangulateWithHoles(
      copy,
      [](const TEntRec& t, const TTriSource& s, void* user) {
        TKeep& k = *static_cast<TKeep*>(user);
        // Each triangle starts as the whole source polygon and takes over only the geometry of t.
        // Its hole links are cleared, since the holes are already cut out.
        TEntRec tri = *k.src;
        tri.ply = t.ply;
        SetNil(tri.ply.firstHole);
        SetNil(tri.ply.lastHole);
        for (int i = 0; i < 3; ++i) tri.ply.isln[i] = 1;
        OnTriangle(tri, s, k.fill);
      },
      &keep);
}

bool LoopPoints(const TEntRec& pl, std::vector<TVec3>& pts) {
  std::vector<uint8_t> flags;
  if (WorkingView().kind != 0) return PlineToPoints(pl, pts, flags, 0);
  return PlineToPointsTol(pl.pln.firstVert, FileOf(pl), pts, flags, 0, 0);
}

// Joins all loops into one point list. With outer points A B C D and an inner loop p q r, the list
// is A B C D p q r p D: the step from D to p and the one back from p to D run over the same line,
// so the bridge encloses no area. Each further inner loop starts from D again.
void FillPolylineWithInner(const TEntRec& e, bool withMatrix, const TMat4& m) {
  std::vector<TVec3> outer, loop, all;
  if (!LoopPoints(e, outer) || outer.empty()) return;
  auto keep = [&](const TVec3& p, bool always) {
    if (always || p.x != 0 || p.y != 0) all.push_back(TVec3{p.x, p.y, 0});
  };
  for (size_t i = 0; i < outer.size(); ++i) keep(outer[i], withMatrix && i + 1 == outer.size());
  const TVec3 last = outer.back();
  TEntRec inner;
  TPageFile* file = FileOf(e);
  TLglAddr at = e.pln.firstHole;
  for (int n = 0; n < 65536 && !IsNil(at); ++n) {
    if (!EntGetFrom(inner, at, file)) break;
    if (LoopPoints(inner, loop) && !loop.empty()) {
      for (const TVec3& p : loop) keep(p, false);
      keep(loop.front(), false);
      keep(last, withMatrix);
    }
    at = inner.next;
  }
  TMat4 unit;
  MatrixUnit(unit);
  if (g_status != 0) return;
  // The break is polled once per joined outline, after the points are collected and before the
  // costly fill.
  if (CheckUserBreak() != 0) {
    g_status = -2;
    return;
  }
  Settle(EntFillPoints(e, all.data(), int(all.size()), withMatrix ? m : unit));
}

void FillXref(const TEntRec& e, int16_t mode, const TMat4& m) {
  IExpandPort& port = ExpandPort();
  TMat4 M;
  MatrixMultiply(e.sym.modmat, m, M);
  if (e.sym.handle <= 0) return;
  TPageFile* file = port.XrefFile(e);
  if (!file) return;
  TLglAddr at;
  if (!port.LyrFirstFrom(file, at)) return;
  TLyrData lyr;
  for (int n = 0; n < 65536 && !IsNil(at) && g_status == 0; ++n) {
    if (!port.GetLyrFrom(file, at, lyr)) return;
    // Only layers for which the reference entity carries an attribute of that name are filled.
    if (port.XrefHasLayerAtr(e, lyr.name))
      WalkChain(file, lyr.firstEnt, [&](TEntRec& ent) {
        // Attribute and symbol lookups go through FileOf, which would fall back to the current
        // drawing if the file were not set here.
        ent.file = file;
        FillCheck(ent, mode, true, M);
      });
    at = lyr.next;
  }
}

}  // namespace

int16_t& FillStatus() { return g_status; }

void FillEntity(const TEntRec& e) {
  if (g_status != 0) return;
  Settle(EntFill(e, g_mode));
}

void FillEntityMatrix(const TEntRec& e, const TMat4& m) {
  if (g_status != 0) return;
  Settle(EntFillMatrix(e, g_mode, m));
}

bool SymbolHasFillColor(const TEntRec& sym) {
  bool found = false;
  // A symbol that contains itself would recurse without end; at the limit it counts as having no
  // fill colour.
  if (g_depth >= kMaxSymbolDepth) return false;
  ++g_depth;
  TSymRec def;
  TPageFile* file = FileOf(sym);
  if (file && SymGetFrom(file, def, sym.sym.symdef)) {
    TEntRec e;
    TLglAddr at = def.firstEnt;
    for (int n = 0; n < kMaxChain && !IsNil(at) && !found; ++n) {
      if (!EntGetFrom(e, at, file)) break;
      found = HasFillAttr(e) || (e.kind == VXEntSym && SymbolHasFillColor(e));
      at = e.next;
    }
  }
  --g_depth;
  return found;
}

void FillDispatch(const TEntRec& e, int16_t mode, bool withMatrix, const TMat4& m) {
  g_mode = mode;
  switch (e.kind) {
    case VXEntSym: {
      if (g_depth >= kMaxSymbolDepth) return;
      TMat4 M;
      // The symbol's own matrix is combined with the outer one, so contents are always filled with
      // a matrix and withMatrix has no effect on a symbol.
      MatrixMultiply(e.sym.modmat, m, M);
      ++g_depth;
      // The contents go to FillDispatch, not FillCheck, so they are not tested for the attribute
      // one by one.
      SymbolEntities(e, [&](TEntRec& ent) { FillDispatch(ent, mode, true, M); });
      --g_depth;
      return;
    }
    case VXEntPly:
      if (IsNil(e.ply.firstHole))
        Fill(e, withMatrix, m);
      else
        FillPolygonWithHoles(e, withMatrix, m);
      return;
    case VXEntPln:
      if (IsNil(e.pln.firstHole))
        Fill(e, withMatrix, m);
      else
        FillPolylineWithInner(e, withMatrix, m);
      return;
    default:
      Fill(e, withMatrix, m);
  }
}

void FillCheck(const TEntRec& e, int16_t mode, bool withMatrix, const TMat4& m) {
  if (HasFillAttr(e)) {
    FillDispatch(e, mode, withMatrix, m);
  } else if (e.kind == VXEntXref) {
    FillXref(e, mode, m);
  } else if (e.kind == VXEntSym && SymbolHasFillColor(e)) {
    FillDispatch(e, mode, false, m);
  }
}

void FillLayer(const TLyrRec& l, int16_t mode) {
  TMat4 unit;
  MatrixUnit(unit);
  WalkChain(l.file ? l.file : CurDwgFile(), l.firstEnt, [&](TEntRec& e) {
    if (e.kind == VXEntSym) {
      // At layer level a symbol is judged by its contents alone; FillCheck would also accept an
      // attribute on the symbol itself.
      if (SymbolHasFillColor(e)) FillDispatch(e, mode, false, unit);
    } else {
      FillCheck(e, mode, false, unit);
    }
  });
}

void FillPassLayers(int16_t mode) {
  g_status = 0;
  const int16_t order = DisplaySettings().curLayerOrder;
  const TLglAddr cur = DwgCurLayer();
  TLyrRec l;
  // Order 0 fills the current layer first and order 1 last, in both cases without testing Visible.
  // With any other order it keeps its place in the chain.
  if (order == 0 && GetLyr(cur, l)) FillLayer(l, mode);
  TPageFile* file = CurDwgFile();
  if (!file) return;
  TLglAddr at = LyrFirst(file);
  for (int n = 0; n < 65536 && !IsNil(at) && g_status == 0; ++n) {
    if (!GetLyr(at, l)) break;
    // Keeps the current layer from being filled twice when it has its own turn before or after the
    // loop.
    const bool skip = (order == 0 || order == 1) && LglAddrEqual(at, cur);
    if (l.Visible != 0 && !skip) FillLayer(l, mode);
    at = l.next;
  }
  if (order == 1 && g_status == 0 && GetLyr(cur, l)) FillLayer(l, mode);
}

void FillPassSelSet(int16_t mode) {
  const int16_t set = DisplaySettings().fillSelSet;
  // A set number outside 0 to 15 means that there is nothing to fill.
  if (set < 0 || set > 15) return;
  TSelSetIter it;
  TEntRec e;
  for (TLglAddr at = SelSetFirst(set, it); !IsNil(at); at = SelSetNext(it)) {
    if (!EntGet(e, at) || !LyrIsOn(e.layer)) continue;
    const int16_t r = EntFill(e, mode);
    if (r != 0) {
      g_status = r;
      return;
    }
  }
}
