// The entities of a layer by CADID (invariants in the header).
#include "kernel/database/cadidindex.h"

#include <unordered_map>
#include <vector>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"

namespace {

constexpr int32_t kWalkGuard = 1 << 24;  // a damaged list that loops ends here

struct THolder {
  TLglAddr at;
  int16_t kind;
  bool walked;  // seen in the layer's list, not only noted as written
};

struct TLayerTable {
  uint32_t stamp = 0;     // the change count the table was made at
  bool complete = false;  // the walk read the whole list
  // Every holder of each CADID, in list order (nearly always one).
  std::unordered_map<int32_t, std::vector<THolder>> byCadid;
};

struct TIndex {
  const TPageFile* file = nullptr;
  std::unordered_map<uint32_t, TLayerTable> layers;  // by the layer record's address
};

TIndex& Index() {
  static TIndex index;
  return index;
}

uint32_t Key(const TLglAddr& a) { return uint32_t(a.page) << 16 | uint32_t(a.offset); }

// The walk as the callers' walks read the list: every entity whole, up to
// the first that cannot be read.
void Make(TLayerTable& t, const TLglAddr& layer) {
  t.byCadid.clear();
  t.complete = false;
  t.stamp = DwgChangeCount();
  TLyrRec l;
  if (!GetLyr(layer, l)) return;
  TEntRec e;
  TLglAddr at = l.firstEnt;
  for (int32_t guard = 0; !IsNil(at); ++guard) {
    if (guard >= kWalkGuard || !EntGet(e, at)) return;
    if (e.index != 0) t.byCadid[e.index].push_back({at, e.kind, true});
    at = e.next;
  }
  t.complete = true;
}

// The noted holder is still the entity with that CADID and kind in the
// layer's list.
bool Verify(const TLglAddr& layer, const TLglAddr& at, int32_t cadid, int16_t kind) {
  TEntRec h;
  if (!EntGetHeader(h, at) || h.index != cadid || (kind != 0 && h.kind != kind) || !LglAddrEqual(h.layer, layer))
    return false;
  if (IsNil(h.prev)) {
    TLyrRec l;
    return GetLyr(layer, l) && LglAddrEqual(l.firstEnt, at);
  }
  TEntRec p;
  return EntGetHeader(p, h.prev) && LglAddrEqual(p.next, at) && LglAddrEqual(p.layer, layer);
}

enum class TLookup { kOne, kNone, kMany, kUnsure };

TLookup Lookup(const TLayerTable& t, int32_t cadid, int16_t kind, TLglAddr& at) {
  auto it = t.byCadid.find(cadid);
  if (it == t.byCadid.end()) return TLookup::kNone;
  if (it->second.size() > 1) return TLookup::kMany;
  const THolder& h = it->second.front();
  if (!h.walked) return TLookup::kUnsure;  // a written record need not be in the list
  if (kind != 0 && h.kind != kind) return TLookup::kNone;
  at = h.at;
  return TLookup::kOne;
}

}  // namespace

TCadidAnswer CadidIndexFind(const TLglAddr& layer, int32_t cadid, int16_t kind, TLglAddr& at) {
  if (cadid == 0 || IsNil(layer)) return TCadidAnswer::kWalk;
  TIndex& x = Index();
  const TPageFile* file = CurDwgFile();
  if (!file) return TCadidAnswer::kWalk;
  if (x.file != file) {
    x.layers.clear();
    x.file = file;
  }
  auto [it, added] = x.layers.try_emplace(Key(layer));
  TLayerTable& t = it->second;
  if (added) Make(t, layer);
  for (int pass = 0; pass < 2; ++pass) {
    const bool fresh = t.stamp == DwgChangeCount();
    switch (Lookup(t, cadid, kind, at)) {
      case TLookup::kOne:
        if (Verify(layer, at, cadid, kind)) return TCadidAnswer::kFound;
        break;
      case TLookup::kNone:
        if (fresh) return t.complete ? TCadidAnswer::kAbsent : TCadidAnswer::kWalk;
        break;
      case TLookup::kMany:
        return TCadidAnswer::kWalk;
      case TLookup::kUnsure:
        break;
    }
    if (fresh) return TCadidAnswer::kWalk;  // a fresh table that fails to verify: the list is damaged
    Make(t, layer);
  }
  return TCadidAnswer::kWalk;
}

void CadidIndexNoteWrite(const TPageFile* file, const TLglAddr& layer, int32_t cadid, int16_t kind,
                         const TLglAddr& at) {
  TIndex& x = Index();
  if (cadid == 0 || !file || file != x.file) return;
  auto t = x.layers.find(Key(layer));
  if (t == x.layers.end()) return;
  std::vector<THolder>& holders = t->second.byCadid[cadid];
  for (THolder& h : holders)
    if (LglAddrEqual(h.at, at)) {
      h.kind = kind;
      return;
    }
  holders.push_back({at, kind, false});
}

void CadidIndexClear() {
  Index().layers.clear();
  Index().file = nullptr;
}
