// The entities of a layer by where they lie (invariants in the header).
#include "kernel/expansion/pick/spatialindex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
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
  int16_t kind;
};

struct TLayerGrid {
  uint32_t stamp = 0;
  TLglAddr first{}, last{};
  bool complete = false;
  std::vector<TItem> items;           // in list order
  std::vector<uint32_t> everywhere;   // items without a sure box, or over many cells
  float gx = 0, gy = 0, cell = 1;
  TVec3 lo{1, 1, 0}, hi{0, 0, 0};     // the sure boxes' bounds (empty: lo above hi)
  int nx = 0, ny = 0;
  std::vector<uint32_t> cellStart;    // nx * ny + 1 offsets into cellItems
  std::vector<uint32_t> cellItems;
  std::vector<uint32_t> seen;         // per item: the query that took it last
  uint32_t query = 0;
};

struct TIndex {
  const TPageFile* file = nullptr;
  bool on = true;
  std::unordered_map<uint32_t, TLayerGrid> layers;  // by the layer record's address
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

// Makes the layer's grid from one walk of its list.
void Make(TLayerGrid& g, const TPageFile* file, const TLyrRec& l) {
  // The vectors keep their storage from the last making (an edit changes a
  // few entities of many).
  const size_t before = g.items.size();
  g.items.clear();
  g.everywhere.clear();
  g.cellStart.clear();
  g.cellItems.clear();
  g.items.reserve(before + 16);
  g.complete = false;
  g.nx = g.ny = 0;
  g.query = 0;
  g.lo = TVec3{1, 1, 0}, g.hi = TVec3{0, 0, 0};
  g.stamp = DwgChangeCount();
  g.first = l.firstEnt;
  g.last = l.lastEnt;
  TEntRec e;
  TVec3 lo{1e30f, 1e30f, 0}, hi{-1e30f, -1e30f, 0};
  std::vector<uint8_t> sure;
  sure.reserve(before + 16);
  TLglAddr at = l.firstEnt;
  for (int32_t guard = 0; !IsNil(at); ++guard) {
    if (guard >= kWalkGuard || !ScanReadEnt(const_cast<TPageFile*>(file), at, e)) return;
    TVec3 a{}, b{};
    const bool box = SpatialBox(e, a, b);
    sure.push_back(box);
    if (box) {
      g.items.push_back({at, a.x, a.y, b.x, b.y, e.kind});
      Grow(lo, hi, a.x, a.y), Grow(lo, hi, b.x, b.y);
    } else {
      g.items.push_back({at, -INFINITY, -INFINITY, INFINITY, INFINITY, e.kind});
    }
    at = e.next;
  }
  g.complete = true;
  g.lo = lo, g.hi = hi;
  const size_t n = g.items.size();
  g.seen.assign(n, 0);
  if (lo.x > hi.x) {
    for (uint32_t i = 0; i < n; ++i) g.everywhere.push_back(i);
    return;
  }
  // About one item a cell.
  const float w = std::max(hi.x - lo.x, 1.0f), h = std::max(hi.y - lo.y, 1.0f);
  g.cell = std::max(std::sqrt(w * h / float(std::max<size_t>(n, 1))), std::max(w, h) / kGridMax);
  g.gx = lo.x, g.gy = lo.y;
  g.nx = std::clamp(int(w / g.cell) + 1, 1, kGridMax);
  g.ny = std::clamp(int(h / g.cell) + 1, 1, kGridMax);
  auto cellsOf = [&](const TItem& t, int& cx0, int& cy0, int& cx1, int& cy1) {
    cx0 = std::clamp(int((t.x0 - g.gx) / g.cell), 0, g.nx - 1);
    cy0 = std::clamp(int((t.y0 - g.gy) / g.cell), 0, g.ny - 1);
    cx1 = std::clamp(int((t.x1 - g.gx) / g.cell), 0, g.nx - 1);
    cy1 = std::clamp(int((t.y1 - g.gy) / g.cell), 0, g.ny - 1);
  };
  std::vector<uint32_t> count(size_t(g.nx) * size_t(g.ny) + 1, 0);
  std::vector<uint8_t> wide(n, 0);
  for (uint32_t i = 0; i < n; ++i) {
    int cx0, cy0, cx1, cy1;
    cellsOf(g.items[i], cx0, cy0, cx1, cy1);
    if (!sure[i] || (cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kWideCells) {
      wide[i] = 1;
      g.everywhere.push_back(i);
      continue;
    }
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
    cellsOf(g.items[i], cx0, cy0, cx1, cy1);
    for (int y = cy0; y <= cy1; ++y)
      for (int x = cx0; x <= cx1; ++x) g.cellItems[fill[size_t(y) * size_t(g.nx) + size_t(x)]++] = i;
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
    if (Meets(g.items[i], min, max)) hits.push_back(i);
  };
  for (uint32_t i : g.everywhere) take(i);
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
  std::sort(hits.begin(), hits.end());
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
  if (x.file != scan.file) {
    x.layers.clear();
    x.file = scan.file;
  }
  std::vector<TLyrRec> layers;
  if (!WalkedLayers(scan, layers)) return false;
  for (const TLyrRec& l : layers) {
    TLayerGrid& g = x.layers[Key(l.own)];
    if (g.stamp != DwgChangeCount() || !LglAddrEqual(g.first, l.firstEnt) || !LglAddrEqual(g.last, l.lastEnt) ||
        (g.items.empty() && !IsNil(l.firstEnt)))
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

void SpatialIndexClear() {
  Index().layers.clear();
  Index().file = nullptr;
}
