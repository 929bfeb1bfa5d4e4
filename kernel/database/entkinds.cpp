// What each entity kind holds beyond its stored fields: owned lists and
// height fields, one row per kind.
#include "kernel/database/entkinds.h"

#include <array>
#include <cstddef>

namespace {

#define AT(member) uint16_t(offsetof(TEntData, member))

struct TKindHolds {
  TOwnedList lists[2];
  int listCount;
  uint16_t base, hite;  // 0: none (offset 0 is the kind word)
};

constexpr TOwnedList kHoles{TEntList::Holes, TListRecords::Entities, AT(ply.firstHole), AT(ply.lastHole)};

// Kinds 1..37; index 0 stands for every code outside (nothing).
constexpr auto kHolds = [] {
  std::array<TKindHolds, kEntKindLast + 1> t{};
  auto heights = [&](int kind, uint16_t b, uint16_t h) { t[kind].base = b, t[kind].hite = h; };
  t[VXEntPly] = {{kHoles}, 1, 0, 0};
  t[VXEntSlb] = {{kHoles}, 1, 0, 0};
  t[VXEntPln] = {{{TEntList::Vertices, TListRecords::Vertices, AT(pln.firstVert), AT(pln.lastVert)},
                  {TEntList::InnerLoops, TListRecords::Entities, AT(pln.firstHole), AT(pln.lastHole)}},
                 2, 0, 0};
  t[VXEntRev] = {{{TEntList::Profile, TListRecords::Vertices, AT(rev.firstVert), AT(rev.lastVert)}}, 1, 0, 0};
  t[VXEntWall] = {{{TEntList::WallParts, TListRecords::Entities, AT(wall.firstChild), AT(wall.lastChild)}},
                  1, 0, 0};
  t[VXEntWallDim] = {{{TEntList::WallDimParts, TListRecords::DimParts, AT(wdim.firstPart), AT(wdim.lastPart)},
                      {TEntList::WallDimInner, TListRecords::DimParts, AT(wdim.firstInner), AT(wdim.lastInner)}},
                     2, 0, 0};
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
  return t;
}();

const TKindHolds& HoldsOf(int16_t kind) { return kHolds[EntKindValid(kind) ? kind : 0]; }

uint8_t* Bytes(TEntRec& e) { return reinterpret_cast<uint8_t*>(static_cast<TEntData*>(&e)); }
const uint8_t* Bytes(const TEntRec& e) { return reinterpret_cast<const uint8_t*>(static_cast<const TEntData*>(&e)); }

}  // namespace

const TOwnedList* EntOwnedLists(int16_t kind, int& n) {
  const TKindHolds& h = HoldsOf(kind);
  n = h.listCount;
  return h.lists;
}

TLglAddr& EntListFirst(TEntRec& e, const TOwnedList& l) { return *reinterpret_cast<TLglAddr*>(Bytes(e) + l.first); }
TLglAddr& EntListLast(TEntRec& e, const TOwnedList& l) { return *reinterpret_cast<TLglAddr*>(Bytes(e) + l.last); }
const TLglAddr& EntListFirst(const TEntRec& e, const TOwnedList& l) {
  return *reinterpret_cast<const TLglAddr*>(Bytes(e) + l.first);
}

float* EntBaseField(TEntRec& e) {
  const TKindHolds& h = HoldsOf(e.kind);
  return h.base ? reinterpret_cast<float*>(Bytes(e) + h.base) : nullptr;
}
float* EntHiteField(TEntRec& e) {
  const TKindHolds& h = HoldsOf(e.kind);
  return h.hite ? reinterpret_cast<float*>(Bytes(e) + h.hite) : nullptr;
}
