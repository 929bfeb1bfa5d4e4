// The entities of a layer by where they lie (invariants in the header).
#include "kernel/expansion/pick/spatialindex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int32_t kWalkGuard = 1 << 24;  // a damaged list that loops ends here
constexpr int kWideCells = 64;           // an item over more cells is tested by its box alone
constexpr int kGridMax = 1024;           // cells along one side at most

enum : int16_t { kLine = 1, kCircle = 2, kArc = 4, k3DLine = 8, kPline = 25 };

struct TItem {
  TLglAddr at;
  float x0, y0, x1, y1;
  double order;  // list order: an item with a smaller order stands earlier
  int16_t kind;
  bool dead;     // removed or replaced by a later item of the same entity
};

struct TLayerGrid {
  bool fresh = false;                // false: made again at the next query
  uint32_t untold = 0;               // DwgUntoldChangeCount when made
  TLglAddr first{}, last{};          // the list's ends as the told writes left them
  bool complete = false;
  std::vector<TItem> items;          // slots; made in list order
  std::unordered_map<uint32_t, uint32_t> slotOf;  // the live slot of an entity, by address
  size_t live = 0;
  std::vector<uint32_t> everywhere;  // items without a sure box, or over many cells
  std::vector<uint32_t> loose;       // items placed since the cells were made: tested by box
  float gx = 0, gy = 0, cell = 1;
  TVec3 lo{1, 1, 0}, hi{0, 0, 0};    // holds the sure boxes (empty: lo above hi)
  int nx = 0, ny = 0;
  std::vector<uint32_t> cellStart;   // nx * ny + 1 offsets into cellItems
  std::vector<uint32_t> cellItems;
  std::vector<uint32_t> seen;        // per item: the query that took it last
  uint32_t query = 0;
};

struct TIndex {
  const TPageFile* file = nullptr;
  bool on = true;
  std::unordered_map<uint32_t, TLayerGrid> layers;  // by the layer record's address
  uint32_t walks = 0;
};

TIndex& Index() {
  static TIndex index;
  return index;
}

uint32_t Key(const TLglAddr& a) { return uint32_t(a.page) << 16 | uint32_t(a.offset); }

void Grow(TVec3& min, TVec3& max, float x, float y) {
  min.x = std::min(min.x, x), min.y = std::min(min.y, y);
  max.x = std::max(max.x, x), max.y = std::max(max.y, y);
}

bool PlineBox(const TEntRec& e, TVec3& min, TVec3& max) {
  min = TVec3{1e30f, 1e30f, 0}, max = TVec3{-1e30f, -1e30f, 0};
  int loops = 0;
  TLglAddr first = e.pln.firstVert;
  TEntRec hole{};
  TLglAddr nextHole = e.pln.firstHole;
  for (;;) {
    TPolyvertRec v{};
    int guard = 0;
    for (TLglAddr a = first; !IsNil(a); a = v.next) {
      if (++guard > kWalkGuard || !PolyvertGetFrom(v, a, first, e.file)) return false;
      Grow(min, max, v.point.x, v.point.y);
      if (PolyvertIsArc(v)) {
        // The arc lies within its circle.
        TVec3 c{};
        float r = 0, a0 = 0, a1 = 0;
        bool ccw = false;
        BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, a0, a1, ccw);
        Grow(min, max, c.x - r, c.y - r);
        Grow(min, max, c.x + r, c.y + r);
      }
      if (v.last) break;
    }
    if (IsNil(nextHole) || ++loops > kWalkGuard) break;
    if (!PlineGetFrom(hole, nextHole, e.file)) return false;
    first = hole.pln.firstVert;
    nextHole = hole.next;
  }
  return min.x <= max.x && std::isfinite(min.x) && std::isfinite(max.x) && std::isfinite(min.y) &&
         std::isfinite(max.y);
}

void CellsOf(const TLayerGrid& g, const TItem& t, int& cx0, int& cy0, int& cx1, int& cy1) {
  cx0 = std::clamp(int((t.x0 - g.gx) / g.cell), 0, g.nx - 1);
  cy0 = std::clamp(int((t.y0 - g.gy) / g.cell), 0, g.ny - 1);
  cx1 = std::clamp(int((t.x1 - g.gx) / g.cell), 0, g.nx - 1);
  cy1 = std::clamp(int((t.y1 - g.gy) / g.cell), 0, g.ny - 1);
}

bool Sure(const TItem& t) { return std::isfinite(t.x0); }

// An item over more cells than kWideCells (or any item while there are no
// cells) is tested by its box alone.
bool Wide(const TLayerGrid& g, const TItem& t) {
  if (!Sure(t) || g.nx == 0) return true;
  int cx0, cy0, cx1, cy1;
  CellsOf(g, t, cx0, cy0, cx1, cy1);
  return (cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kWideCells;
}

// The cells of the live items, which are first put in list order and
// numbered afresh; the bounds are those of their sure boxes.
void Cells(TLayerGrid& g) {
  size_t n = 0;
  for (const TItem& t : g.items)
    if (!t.dead) g.items[n++] = t;
  g.items.resize(n);
  std::stable_sort(g.items.begin(), g.items.end(), [](const TItem& a, const TItem& b) { return a.order < b.order; });
  g.slotOf.clear();
  g.slotOf.reserve(n);
  g.live = n;
  TVec3 lo{1e30f, 1e30f, 0}, hi{-1e30f, -1e30f, 0};
  for (uint32_t i = 0; i < n; ++i) {
    TItem& t = g.items[i];
    t.order = double(i);
    g.slotOf[Key(t.at)] = i;
    if (Sure(t)) Grow(lo, hi, t.x0, t.y0), Grow(lo, hi, t.x1, t.y1);
  }
  g.everywhere.clear();
  g.loose.clear();
  g.cellStart.clear();
  g.cellItems.clear();
  g.seen.assign(n, 0);
  g.query = 0;
  g.nx = g.ny = 0;
  g.lo = TVec3{1, 1, 0}, g.hi = TVec3{0, 0, 0};
  if (lo.x > hi.x) {
    for (uint32_t i = 0; i < n; ++i) g.everywhere.push_back(i);
    return;
  }
  g.lo = lo, g.hi = hi;
  // About one item a cell.
  const float w = std::max(hi.x - lo.x, 1.0f), h = std::max(hi.y - lo.y, 1.0f);
  g.cell = std::max(std::sqrt(w * h / float(std::max<size_t>(n, 1))), std::max(w, h) / kGridMax);
  g.gx = lo.x, g.gy = lo.y;
  g.nx = std::clamp(int(w / g.cell) + 1, 1, kGridMax);
  g.ny = std::clamp(int(h / g.cell) + 1, 1, kGridMax);
  std::vector<uint32_t> count(size_t(g.nx) * size_t(g.ny) + 1, 0);
  std::vector<uint8_t> wide(n, 0);
  for (uint32_t i = 0; i < n; ++i) {
    if (Wide(g, g.items[i])) {
      wide[i] = 1;
      g.everywhere.push_back(i);
      continue;
    }
    int cx0, cy0, cx1, cy1;
    CellsOf(g, g.items[i], cx0, cy0, cx1, cy1);
    for (int y = cy0; y <= cy1; ++y)
      for (int x = cx0; x <= cx1; ++x) ++count[size_t(y) * size_t(g.nx) + size_t(x)];
  }
  g.cellStart.assign(count.size(), 0);
  for (size_t c = 1; c < count.size(); ++c) g.cellStart[c] = g.cellStart[c - 1] + count[c - 1];
  g.cellItems.assign(g.cellStart.back(), 0);
  std::vector<uint32_t> fill(g.cellStart.begin(), g.cellStart.end() - 1);
  for (uint32_t i = 0; i < n; ++i) {
    if (wide[i]) continue;
    int cx0, cy0, cx1, cy1;
    CellsOf(g, g.items[i], cx0, cy0, cx1, cy1);
    for (int y = cy0; y <= cy1; ++y)
      for (int x = cx0; x <= cx1; ++x) g.cellItems[fill[size_t(y) * size_t(g.nx) + size_t(x)]++] = i;
  }
}

TItem ItemOf(const TEntRec& e, const TLglAddr& at, double order) {
  TVec3 a{}, b{};
  if (SpatialBox(e, a, b)) return TItem{at, a.x, a.y, b.x, b.y, order, e.kind, false};
  return TItem{at, -INFINITY, -INFINITY, INFINITY, INFINITY, order, e.kind, false};
}

// Makes the layer's grid from one walk of its list.
void Make(TLayerGrid& g, const TPageFile* file, const TLyrRec& l) {
  ++Index().walks;
  // The vectors keep their storage from the last making.
  const size_t before = g.items.size();
  g.items.clear();
  g.items.reserve(before + 16);
  g.complete = false;
  g.fresh = true;
  g.untold = DwgUntoldChangeCount();
  g.first = l.firstEnt;
  g.last = l.lastEnt;
  TEntRec e;
  TLglAddr at = l.firstEnt;
  for (int32_t guard = 0; !IsNil(at); ++guard) {
    if (guard >= kWalkGuard || !ScanReadEnt(const_cast<TPageFile*>(file), at, e)) {
      Cells(g);
      return;
    }
    g.items.push_back(ItemOf(e, at, double(guard)));
    at = e.next;
  }
  g.complete = true;
  Cells(g);
}

// ---- following told writes -------------------------------------------------------------

void Kill(TLayerGrid& g, uint32_t slot) {
  g.items[slot].dead = true;
  g.slotOf.erase(Key(g.items[slot].at));
  --g.live;
}

// The entity `at` (stored as e, its list links as h) now stands between its
// neighbours: its old item dies and a new one takes an order between theirs.
void Place(TLayerGrid& g, const TEntRec& e, const TEntRec& h) {
  double kept = NAN;
  if (auto it = g.slotOf.find(Key(h.own)); it != g.slotOf.end()) {
    kept = g.items[it->second].order;
    Kill(g, it->second);
  }
  double lo = -INFINITY, hi = INFINITY;
  auto orderOf = [&](const TLglAddr& a, double& o) {
    auto it = g.slotOf.find(Key(a));
    if (it == g.slotOf.end()) return false;
    o = g.items[it->second].order;
    return true;
  };
  if ((!IsNil(h.prev) && !orderOf(h.prev, lo)) || (!IsNil(h.next) && !orderOf(h.next, hi)) || !(lo < hi)) {
    g.fresh = false;  // a neighbour it does not know: the list changed untold
    return;
  }
  double order;
  if (kept > lo && kept < hi) order = kept;
  else if (std::isinf(lo) && std::isinf(hi)) order = 0;
  else if (std::isinf(lo)) order = hi - 1;
  else if (std::isinf(hi)) order = lo + 1;
  else order = lo + (hi - lo) / 2;
  if (!(order > lo && order < hi)) {
    g.fresh = false;  // no room left between them: numbered afresh by a walk
    return;
  }
  if (IsNil(h.prev)) g.first = h.own;
  if (IsNil(h.next)) g.last = h.own;
  const uint32_t slot = uint32_t(g.items.size());
  g.items.push_back(ItemOf(e, h.own, order));
  g.seen.push_back(0);
  g.slotOf[Key(h.own)] = slot;
  ++g.live;
  const TItem& t = g.items.back();
  if (Sure(t)) {
    if (g.lo.x > g.hi.x) g.lo = TVec3{t.x0, t.y0, 0}, g.hi = TVec3{t.x1, t.y1, 0};
    Grow(g.lo, g.hi, t.x0, t.y0), Grow(g.lo, g.hi, t.x1, t.y1);
  }
  if (Wide(g, t)) g.everywhere.push_back(slot);
  else g.loose.push_back(slot);
  // Items tested by box alone and dead slots make the cells again, from the
  // items (no walk), when they grow past a share of the live ones.
  if (g.loose.size() + (g.items.size() - g.live) > 64 + g.live / 8) Cells(g);
}

void Remove(TLayerGrid& g, uint32_t slot, const TEntRec& e) {
  Kill(g, slot);
  if (LglAddrEqual(g.first, e.own)) g.first = e.next;
  if (LglAddrEqual(g.last, e.own)) g.last = e.prev;
  if (g.items.size() - g.live > 64 + g.live / 8) Cells(g);
}

void OnWrite(TEntWrite what, const TEntRec& e) {
  TIndex& x = Index();
  if (x.layers.empty() || !x.file || x.file != CurDwgFile()) return;
  const uint32_t key = Key(e.own);
  if (what == TEntWrite::kRemoved) {
    for (auto& [layer, g] : x.layers)
      if (auto it = g.slotOf.find(key); g.fresh && it != g.slotOf.end()) Remove(g, it->second, e);
    return;
  }
  // The links as stored now, not the caller's copy.
  TEntRec h;
  if (!EntGetHeader(h, e.own)) {
    for (auto& [layer, g] : x.layers) g.fresh = false;
    return;
  }
  const uint32_t home = IsNil(h.layer) ? 0xFFFFFFFFu : Key(h.layer);
  for (auto& [layer, g] : x.layers) {
    if (!g.fresh) continue;
    if (layer == home) Place(g, e, h);
    else if (g.slotOf.count(key)) g.fresh = false;  // moved to another layer
  }
}

bool Meets(const TItem& t, const TVec3& min, const TVec3& max) {
  return t.x0 <= max.x && t.x1 >= min.x && t.y0 <= max.y && t.y1 >= min.y;
}

void Query(TLayerGrid& g, const TVec3& min, const TVec3& max, std::vector<uint32_t>& hits) {
  hits.clear();
  if (++g.query == 0) std::fill(g.seen.begin(), g.seen.end(), 0), g.query = 1;
  auto take = [&](uint32_t i) {
    if (g.seen[i] == g.query) return;
    g.seen[i] = g.query;
    if (!g.items[i].dead && Meets(g.items[i], min, max)) hits.push_back(i);
  };
  for (uint32_t i : g.everywhere) take(i);
  for (uint32_t i : g.loose) take(i);
  if (g.nx > 0 && min.x <= g.gx + float(g.nx) * g.cell && max.x >= g.gx && min.y <= g.gy + float(g.ny) * g.cell &&
      max.y >= g.gy) {
    const int cx0 = std::clamp(int((min.x - g.gx) / g.cell), 0, g.nx - 1);
    const int cy0 = std::clamp(int((min.y - g.gy) / g.cell), 0, g.ny - 1);
    const int cx1 = std::clamp(int((max.x - g.gx) / g.cell), 0, g.nx - 1);
    const int cy1 = std::clamp(int((max.y - g.gy) / g.cell), 0, g.ny - 1);
    for (int y = cy0; y <= cy1; ++y)
      for (int x = cx0; x <= cx1; ++x) {
        const size_t c = size_t(y) * size_t(g.nx) + size_t(x);
        for (uint32_t k = g.cellStart[c]; k < g.cellStart[c + 1]; ++k) take(g.cellItems[k]);
      }
  }
  std::sort(hits.begin(), hits.end(), [&](uint32_t a, uint32_t b) { return g.items[a].order < g.items[b].order; });
}

// The layers the scan walks, in its order, as its walk enters them.
bool WalkedLayers(const TEntScan& s, std::vector<TLyrRec>& out) {
  auto enter = [&](const TLglAddr& at, TLyrRec& l) {
    if (!ScanReadLayer(s.file, at, l)) return false;
    if (s.kind == kScanLayersOn && l.Visible == 0) return false;
    if (s.usableOnly && !LyrUsableForScan(l)) return false;
    return true;
  };
  TLyrRec l;
  if (s.kind == kScanLayer) {
    if (enter(s.layer, l)) out.push_back(l);
    return true;
  }
  int guard = 0;
  for (TLglAddr at = ScanFirstLayer(s.file); !IsNil(at); ++guard) {
    if (guard > 100000) return false;
    if (enter(at, l)) {
      out.push_back(l);
      at = l.next;
    } else {
      if (!ScanReadLayer(s.file, at, l)) return true;  // the walk ends there too
      at = l.next;
    }
  }
  return true;
}

}  // namespace

bool SpatialBox(const TEntRec& e, TVec3& min, TVec3& max) {
  // Attributes may show their texts anywhere.
  if (!IsNil(e.firstAtr)) return false;
  switch (e.kind) {
    case kLine:
    case k3DLine:
      min = TVec3{std::min(e.lin.pt1.x, e.lin.pt2.x), std::min(e.lin.pt1.y, e.lin.pt2.y), 0};
      max = TVec3{std::max(e.lin.pt1.x, e.lin.pt2.x), std::max(e.lin.pt1.y, e.lin.pt2.y), 0};
      break;
    case kCircle:
    case kArc: {
      const float r = std::fabs(e.arc.Radius);
      min = TVec3{e.arc.Center.x - r, e.arc.Center.y - r, 0};
      max = TVec3{e.arc.Center.x + r, e.arc.Center.y + r, 0};
      break;
    }
    case kPline:
      if (!PlineBox(e, min, max)) return false;
      break;
    default:
      return false;
  }
  return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(max.x) && std::isfinite(max.y);
}

namespace {
bool KindTaken(const TEntScan& s, int16_t kind) {
  if (!s.typeFilter) return true;
  if (kind < 1 || kind > 39) return false;
  return (s.types[kind >> 3] >> (kind & 7)) & 1;
}

// The fresh grids of the layers the scan walks; false when the index
// cannot answer for the scan.
bool Grids(const TEntScan& scan, std::vector<TLayerGrid*>& grids) {
  TIndex& x = Index();
  if (!x.on || !scan.file || scan.started) return false;
  if (scan.kind != kScanLayer && scan.kind != kScanLayersOn && scan.kind != kScanAllLayers) return false;
  if (scan.skipMarked || scan.skipAppended || scan.atrFilter || scan.window || scan.polygon) return false;
  static const bool hooked = (DwgEntWriteHookAdd(&OnWrite), true);
  (void)hooked;
  if (x.file != scan.file) {
    x.layers.clear();
    x.file = scan.file;
  }
  std::vector<TLyrRec> layers;
  if (!WalkedLayers(scan, layers)) return false;
  for (const TLyrRec& l : layers) {
    TLayerGrid& g = x.layers[Key(l.own)];
    if (!g.fresh || g.untold != DwgUntoldChangeCount() || !LglAddrEqual(g.first, l.firstEnt) ||
        !LglAddrEqual(g.last, l.lastEnt) || (g.live == 0 && !IsNil(l.firstEnt)))
      Make(g, scan.file, l);
    if (!g.complete) return false;
    grids.push_back(&g);
  }
  return true;
}
}  // namespace

bool SpatialIndexQuery(const TEntScan& scan, const TVec3& min, const TVec3& max, std::vector<TLglAddr>& out) {
  out.clear();
  std::vector<TLayerGrid*> grids;
  if (!Grids(scan, grids)) return false;
  std::vector<uint32_t> hits;
  for (TLayerGrid* g : grids) {
    Query(*g, min, max, hits);
    for (uint32_t i : hits)
      if (KindTaken(scan, g->items[i].kind)) out.push_back(g->items[i].at);
  }
  return true;
}

bool SpatialIndexBounds(const TEntScan& scan, TVec3& min, TVec3& max) {
  std::vector<TLayerGrid*> grids;
  if (!Grids(scan, grids)) return false;
  min = TVec3{1, 1, 0}, max = TVec3{0, 0, 0};
  for (TLayerGrid* g : grids) {
    if (g->lo.x > g->hi.x) continue;
    if (min.x > max.x) {
      min = g->lo, max = g->hi;
    } else {
      Grow(min, max, g->lo.x, g->lo.y);
      Grow(min, max, g->hi.x, g->hi.y);
    }
  }
  return true;
}

void SpatialIndexEnable(bool on) { Index().on = on; }

uint32_t SpatialIndexWalks() { return Index().walks; }

void SpatialIndexClear() {
  Index().layers.clear();
  Index().file = nullptr;
}
