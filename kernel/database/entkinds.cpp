// What each entity kind holds beyond its stored fields, one row per kind:
// owned lists, height fields, the defaults of a fresh record and the plan
// outline procedure.
#include "kernel/database/entkinds.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <numbers>

#include "kernel/database/entoutlines.h"
#include "libs/geomcore/vecmat.h"

namespace {

// The offset counts from the start of TEntData, so it has to be added to the pointer from Bytes,
// which converts the record to that base first.
#define AT(member) uint16_t(offsetof(TEntData, member))

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// ---- Defaults of fresh records ----------------------------------------------------------------

void ArcDefaults(TEntRec& e) {
  e.arc.CCW = 1;
  // The rest of the record is zero at this point, so with this end angle a fresh circle or arc
  // covers the full turn.
  e.arc.Endang = kTwoPi;
}
// VXEntBsp uses this too, because the table reads both curve kinds through the bez part.
void CurveDefaults(TEntRec& e) { e.bez.ordr = 4; }
void MarkDefaults(TEntRec& e) { e.mrk.mrktyp = 1, e.mrk.mrksiz = 1; }
void EllipseDefaults(TEntRec& e) {
  e.ell.rads = TVec3{1.0f, 1.0f, 0.0f};
  e.ell.ang2 = kTwoPi;
}
void TextDefaults(TEntRec& e) { e.text.aspect = 1.0f; }
void SymDefaults(TEntRec& e) {
  SetNil(e.sym.symdef);
  geo::MatrixUnit(e.sym.modmat);
}
// The matrix needs the unit value, since a matrix left at zero would map every point to the
// origin.
void SolidDefaults(TEntRec& e) { geo::MatrixUnit(e.sol.modmat); }
void TorusDefaults(TEntRec& e) {
  geo::MatrixUnit(e.sol.modmat);
  e.sol.rad1 = e.sol.rad2 = 1.0f;
  e.sol.eang1 = e.sol.eang2 = kTwoPi;
  e.sol.division1 = e.sol.division2 = 4;
}
void DomeDefaults(TEntRec& e) {
  geo::MatrixUnit(e.sol.modmat);
  e.sol.rad = 1.0f;
  // A dome turns fully in its first angle and half a turn in its second, where a torus takes the
  // full turn in both.
  e.sol.eang1 = kTwoPi;
  e.sol.eang2 = std::numbers::pi_v<float>;
  e.sol.division1 = e.sol.division2 = 4;
}
void TruncConeDefaults(TEntRec& e) {
  geo::MatrixUnit(e.sol.modmat);
  e.sol.rad1 = e.sol.rad2 = 1.0f;
  e.sol.eang = kTwoPi;
  e.sol.division = 4;
}
void PolyDefaults(TEntRec& e) {  // 14, 23 and the hole records (28)
  // VXEntVod shares these defaults but has no owned list in the table, so the loop in
  // EntInitKindPart does not reach its hole addresses. For VXEntPly and VXEntSlb this repeats what
  // that loop did.
  SetNil(e.ply.firstHole), SetNil(e.ply.lastHole);
  e.ply.convex = 1;
  // The kind decides this flag, so e.kind must be set before the defaults run.
  e.ply.slab = e.kind == VXEntSlb ? 1 : 0;
}
void ContourDefaults(TEntRec& e) {
  e.cnt.cdivs = 10;
  e.cnt.cstiff = 1.0f;
}
void SurfDefaults(TEntRec& e) { e.srf.sdiv = e.srf.tdiv = 4; }
void PropDefaults(TEntRec& e) {
  for (auto& a : e.prp.table) SetNil(a);
}
void RevDefaults(TEntRec& e) {
  geo::MatrixUnit(e.rev.modmat);
  e.rev.eang = kTwoPi;
  e.rev.division1 = e.rev.division2 = 4;
}
void CarcassDefaults(TEntRec& e) { e.roh.rbart = 5; }
void WallDefaults(TEntRec& e) { WaCoInitDefault(e.wall.Bound); }
void WallDimDefaults(TEntRec& e) { WaCoInitDefault(e.wdim.Bound); }
void RoofDefaults(TEntRec& e) { WaCoInitDefault(e.roof.Bound); }
void OpeningDefaults(TEntRec& e) {
  WaCoInitDefault(e.wopen.Bound);
  SetNil(e.wopen.wall);
}
void JunctionDefaults(TEntRec& e) {
  WaCoInitDefault(e.junc.Bound);
  WaCoInitDefault(e.junc.Surf);
  SetNil(e.junc.wall);
  // The field is blank over its whole length and carries no terminating zero, so it must be read
  // by its size.
  std::memset(e.junc.LyrNm, ' ', sizeof e.junc.LyrNm);
}

// ---- The table ----------------------------------------------------------------------------------

struct TKindRow {
  // The array sizes are limits for the builder below: two lists and twelve keys per kind. Because
  // kRows is a constant expression, an extra owns or key call that runs past either array stops
  // the compilation instead of overwriting the neighbouring field.
  TOwnedList lists[2];
  int listCount;
  uint16_t base, hite;  // 0: none (offset 0 is the kind word)
  // Null means the kind has nothing to set beyond its nil lists, its two heights and the zeros
  // already in the record.
  void (*defaults)(TEntRec& e);
  TEntOutlineProc outline;
  TKeyField keys[12];
  int keyCount;
};

constexpr TOwnedList kHoles{TEntList::Holes, TListRecords::Entities, AT(ply.firstHole), AT(ply.lastHole)};

// Kinds 1..37; index 0 stands for every code outside (nothing).
constexpr auto kRows = [] {
  // The braces zero all rows, so a kind that gets no call below has no lists, no keys, no heights
  // and null procedures. Row 0 has to stay that way, as RowOf relies on it.
  std::array<TKindRow, kEntKindLast + 1> t{};
  auto heights = [&](int kind, uint16_t b, uint16_t h) { t[kind].base = b, t[kind].hite = h; };
  // Appends, so the order of the calls for a kind is the order in which EntOwnedLists gives its
  // lists: for VXEntPln the vertices come before the inner loops.
  auto owns = [&](int kind, TOwnedList l) { t[kind].lists[t[kind].listCount++] = l; };
  owns(VXEntPly, kHoles);
  owns(VXEntSlb, kHoles);
  owns(VXEntPln, {TEntList::Vertices, TListRecords::Vertices, AT(pln.firstVert), AT(pln.lastVert)});
  owns(VXEntPln, {TEntList::InnerLoops, TListRecords::Entities, AT(pln.firstHole), AT(pln.lastHole)});
  owns(VXEntRev, {TEntList::Profile, TListRecords::Vertices, AT(rev.firstVert), AT(rev.lastVert)});
  owns(VXEntWall, {TEntList::WallParts, TListRecords::Entities, AT(wall.firstChild), AT(wall.lastChild)});
  owns(VXEntWallDim, {TEntList::WallDimParts, TListRecords::DimParts, AT(wdim.firstPart), AT(wdim.lastPart)});
  owns(VXEntWallDim, {TEntList::WallDimInner, TListRecords::DimParts, AT(wdim.firstInner), AT(wdim.lastInner)});
  heights(VXEntCrc, AT(arc.base), AT(arc.hite));
  heights(VXEntArc, AT(arc.base), AT(arc.hite));
  heights(VXEntBez, AT(bez.base), AT(bez.hite));
  heights(VXEntBsp, AT(bez.base), AT(bez.hite));
  heights(VXEntEll, AT(ell.base), AT(ell.hite));
  heights(VXEntTxt, AT(text.base), AT(text.hite));
  heights(VXEntDim, AT(dim.base), AT(dim.hite));
  heights(VXEntPln, AT(pln.base), AT(pln.hite));
  heights(VXEntWall, AT(wall.Bound.Base), AT(wall.Bound.Hite));
  heights(VXEntWallOpen, AT(wopen.Bound.Base), AT(wopen.Bound.Hite));
  heights(VXEntWallJunc, AT(junc.Bound.Base), AT(junc.Bound.Hite));
  heights(VXEntWallDim, AT(wdim.Bound.Base), AT(wdim.Bound.Hite));
  // Key coordinates: points (x, y and, with z, z), radii, heights.
  auto key = [&](int kind, uint16_t at, int16_t coord) { t[kind].keys[t[kind].keyCount++] = {at, coord}; };
  auto point = [&](int kind, uint16_t at, bool z) {
    // The coordinates are consecutive four-byte floats, so with x at offset 40 the keys are 40 for
    // x, 44 for y and, when z is asked for, 48 for z.
    key(kind, at, 0), key(kind, uint16_t(at + 4), 1);
    if (z) key(kind, uint16_t(at + 8), 2);
  };
  auto baseHite = [&](int kind, uint16_t b, uint16_t h) { key(kind, b, 3), key(kind, h, 4); };
  for (int kind : {VXEntLin, VXEntLn3, VXEntAuxLine}) point(kind, AT(lin.pt1), true), point(kind, AT(lin.pt2), true);
  for (int kind : {VXEntCrc, VXEntArc}) {
    // Only x and y are listed for the centre; the elevation of these kinds is covered by the base
    // and height keys below.
    point(kind, AT(arc.Center), false);
    key(kind, AT(arc.Radius), 0);
    baseHite(kind, AT(arc.base), AT(arc.hite));
  }
  point(VXEntMrk, AT(mrk.mrkpnt), true);
  point(VXEntTxt, AT(text.start), false);
  baseHite(VXEntTxt, AT(text.base), AT(text.hite));
  // Four points with two keys each, plus base and height, make ten keys. This is the fullest row,
  // against room for twelve.
  for (uint16_t at : {AT(dim.dmpt1), AT(dim.dmpt2), AT(dim.dmpt3), AT(dim.dmtxtpt)}) point(VXEntDim, at, false);
  baseHite(VXEntDim, AT(dim.base), AT(dim.hite));
  point(VXEntWallDim, AT(wdim.Bound.Nx), false);
  baseHite(VXEntWallDim, AT(wdim.Bound.Base), AT(wdim.Bound.Hite));
  // Sets both procedures at once, so a second call for the same kind would replace the first
  // rather than add to it.
  auto ops = [&](int kind, void (*defaults)(TEntRec&), TEntOutlineProc outline) {
    t[kind].defaults = defaults, t[kind].outline = outline;
  };
  ops(VXEntLin, nullptr, LineOutline);
  ops(VXEntCrc, ArcDefaults, CircleOutline);
  ops(VXEntBez, CurveDefaults, CurveOutline);
  ops(VXEntArc, ArcDefaults, ArcOutline);
  ops(VXEntMrk, MarkDefaults, MarkOutline);
  ops(VXEntEll, EllipseDefaults, EllipseOutline);
  ops(VXEntTxt, TextDefaults, TextOutline);
  ops(VXEntLn3, nullptr, LineOutline);
  ops(VXEntBsp, CurveDefaults, CurveOutline);
  ops(VXEntDim, nullptr, DimOutline);
  ops(VXEntSym, SymDefaults, SymOutline);
  ops(VXEntXref, SymDefaults, SymOutline);
  ops(VXEntAr3, SolidDefaults, SolidOutline);
  ops(VXEntPly, PolyDefaults, PolyOutline);
  ops(VXEntPrp, PropDefaults, PropOutline);
  ops(VXEntCyl, SolidDefaults, SolidOutline);
  ops(VXEntCon, SolidDefaults, SolidOutline);
  ops(VXEntCnt, ContourDefaults, ContourOutline);
  ops(VXEntTor, TorusDefaults, SolidOutline);
  ops(VXEntDom, DomeDefaults, SolidOutline);
  ops(VXEntSrf, SurfDefaults, SurfOutline);
  ops(VXEntBlk, nullptr, BoxOutline);
  ops(VXEntSlb, PolyDefaults, PolyOutline);
  ops(VXEntTrn, TruncConeDefaults, SolidOutline);
  ops(VXEntPln, nullptr, PlineOutline);
  ops(VXEntRev, RevDefaults, RevOutline);
  ops(VXEntVod, PolyDefaults, PolyOutline);
  // This kind has defaults but no outline, so EntOutlineOf gives null for it although the kind is
  // valid.
  ops(VXEntRoh, CarcassDefaults, nullptr);
  ops(VXEntAuxLine, nullptr, LineOutline);
  ops(VXEntWall, WallDefaults, WallOutline);
  ops(VXEntWallOpen, OpeningDefaults, OpeningOutline);
  ops(VXEntWallJunc, JunctionDefaults, JunctionOutline);
  ops(VXEntWallDim, WallDimDefaults, WallDimOutline);
  ops(VXEntWallRoof, RoofDefaults, RoofOutline);
  return t;
}();

// Sends a kind that fails EntKindValid to the empty row 0. The functions below can therefore take
// a kind straight from a record without a range check of their own.
const TKindRow& RowOf(int16_t kind) { return kRows[EntKindValid(kind) ? kind : 0]; }

// The static_cast comes first so that the byte pointer is the start of the TEntData base, wherever
// that base lies inside TEntRec.
uint8_t* Bytes(TEntRec& e) { return reinterpret_cast<uint8_t*>(static_cast<TEntData*>(&e)); }
const uint8_t* Bytes(const TEntRec& e) { return reinterpret_cast<const uint8_t*>(static_cast<const TEntData*>(&e)); }

}  // namespace

// The result points into the constant table and stays valid for the whole run. For a kind without
// lists n is 0 and the pointer is still not null, so callers must go by n.
const TOwnedList* EntOwnedLists(int16_t kind, int& n) {
  const TKindRow& h = RowOf(kind);
  n = h.listCount;
  return h.lists;
}

// The offset is applied without looking at e.kind, so l must come from the row of the record's own
// kind. The reference is into the record itself, and assigning to it relinks the list.
TLglAddr& EntListFirst(TEntRec& e, const TOwnedList& l) { return *reinterpret_cast<TLglAddr*>(Bytes(e) + l.first); }
TLglAddr& EntListLast(TEntRec& e, const TOwnedList& l) { return *reinterpret_cast<TLglAddr*>(Bytes(e) + l.last); }
const TLglAddr& EntListFirst(const TEntRec& e, const TOwnedList& l) {
  return *reinterpret_cast<const TLglAddr*>(Bytes(e) + l.first);
}

// The pointer leads into e and is valid as long as the record is. Offset 0 can stand for "none"
// because no height field lies there.
float* EntBaseField(TEntRec& e) {
  const TKindRow& h = RowOf(e.kind);
  return h.base ? reinterpret_cast<float*>(Bytes(e) + h.base) : nullptr;
}
float* EntHiteField(TEntRec& e) {
  const TKindRow& h = RowOf(e.kind);
  return h.hite ? reinterpret_cast<float*>(Bytes(e) + h.hite) : nullptr;
}

void EntInitKindPart(TEntRec& e, float base, float hite) {
  // The row comes from e.kind, so the header must be filled before this call; with an invalid kind
  // the function changes nothing.
  const TKindRow& h = RowOf(e.kind);
  for (int i = 0; i < h.listCount; ++i) {
    SetNil(EntListFirst(e, h.lists[i]));
    SetNil(EntListLast(e, h.lists[i]));
  }
  if (float* b = EntBaseField(e)) *b = base;
  if (float* t = EntHiteField(e)) *t = hite;
  if (h.defaults) h.defaults(e);
}

TEntOutlineProc EntOutlineOf(int16_t kind) { return RowOf(kind).outline; }

const TKeyField* EntKeyFields(int16_t kind, int& n) {
  const TKindRow& r = RowOf(kind);
  n = r.keyCount;
  return r.keys;
}
// As with the list accessors, k must belong to the kind of e, since the bytes at that offset are
// read as a float whatever they hold.
float& EntKeyValue(TEntRec& e, const TKeyField& k) { return *reinterpret_cast<float*>(Bytes(e) + k.at); }
